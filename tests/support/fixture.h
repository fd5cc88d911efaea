// The headless fixture: a fresh engine and game state per test (with the game scene
// registered), a simulated clock, input injection, a captured log and a temporary data folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/headless/headless.h"

namespace testing_support {

// Puts the game code's process-wide state back to its start (session::resetForTests).
void resetGameState();

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  eng::Engine& engine() { return eng::Engine::get(); }
  eng::Scene& scene() { return eng::Engine::get().scene(); }
  void step(int frames = 1) { headless.step(frames); }
  void runFor(float seconds) { headless.runFor(seconds); }
  bool runUntil(const std::function<bool()>& pred, float limitSeconds) {
    return headless.runUntil(pred, limitSeconds);
  }
  bool logged(std::string_view fragment) const { return eng::Log::contains(fragment); }

  eng::Headless headless;
  std::filesystem::path dataDir;
};

// Path of a file under tests/fixtures.
std::filesystem::path fixture(const std::string& relative);

}  // namespace testing_support
