/*
 * Gives each test a fresh engine, game state and data folder. SetUp resets before it configures,
 * because a reset afterwards could undo the paths and language set here. TearDown resets the game
 * state and engine before it deletes the folder they were using.
 */
#include "support/fixture.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "content/game_cache.h"
#include "engine/core/decode_pool.h"
#include "scenes/game_scene.h"

namespace testing_support {

namespace {
std::atomic<int> counter{0};
}

void HeadlessTest::SetUp() {
  eng::Engine::reset();
  resetGameState();
  eng::Log::toStderr(std::getenv("VELMORA_TEST_LOG") != nullptr);
  eng::Log::startCapture();
  // The process id separates test programs running at once, and the counter separates tests within
  // one.
  dataDir = std::filesystem::temp_directory_path() /
            ("velmora-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  engine().platform.setDataPath(dataDir);
  content::GameCache::setRoot(dataDir / "cache");
  engine().platform.setSystemLanguage("English");
  engine().platform.openLinks = false;
  engine().resources.setRoot(eng::defaultAssetsDir() / "Resources");
  registerGameScene();
}

void HeadlessTest::TearDown() {
  resetGameState();
  eng::Engine::reset();
  eng::Log::stopCapture();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

std::filesystem::path fixture(const std::string& relative) {
  return std::filesystem::path(VELMORA_TEST_FIXTURES) / relative;
}

}  // namespace testing_support
