// Set-up shared by the benchmarks that play whole games of the 100-point game of the collection
// between four computer seats on the headless backend.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "scenes/game_scene.h"
#include "session/session.h"

namespace bench {

inline constexpr const char* kGame = "Q73100003";

// Reads the game once per process and plays its first game to the end, so that what a game
// uses is loaded before anything is measured; false when the game cannot be played.
inline bool loadGameOnce() {
  static const bool loaded = [] {
    eng::Engine::reset();
    eng::Log::toStderr(false);
    eng::Engine::get().resources.setRoot(eng::defaultAssetsDir() / "Resources");
    session::PlayOptions o;
    o.game = kGame;
    o.seats = {1, 1, 1, 1};
    o.quiet = true;
    o.haveSeed = true;
    o.seed = 1;
    registerGameScene();
    if (!session::startPlay(o)) return false;
    const bool ok = session::runHeadless(7200);
    session::endPlay();
    return ok;
  }();
  return loaded;
}

// Options of a replay of the loaded game between four computer seats with the given seed.
inline session::PlayOptions computerGame(std::uint64_t seed, bool modern = false) {
  session::PlayOptions o;
  o.seats = {1, 1, 1, 1};
  o.rules.modern = modern;
  o.haveSeed = true;
  o.seed = seed;
  return o;
}

}  // namespace bench
