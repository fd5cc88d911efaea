#include "session/watch.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace session {

namespace {

struct Watched {
  bool on = false;
  PlayOptions options;
  WatchState state;
  int holdAt = -1;  // turn after which the game is held
};
Watched w;
int generation = 0;

void apply() {
  eng::Engine::get().playbackSpeed = w.state.paused ? 0.f : w.state.speed;
}

void turnEnded(const GameLogic::TurnRecord& r) {
  w.state.turn = r.turn;
  // The end of the file holds the game: what comes after it was never played.
  if (r.turn >= w.state.turns || r.turn == w.holdAt) {
    w.holdAt = -1;
    w.state.paused = true;
    apply();
  }
}

}  // namespace

PlayOptions watch(const GameFile& file, const PlayOptions& o, float speed) {
  w = Watched{};
  w.on = true;
  w.options = o;
  w.options.onTurn = turnEnded;
  w.options.stopAfter = 0;
  w.state.speed = std::clamp(speed, 0.25f, 8.f);
  w.state.turns = static_cast<int>(file.turns.size());
  ++generation;
  apply();
  return w.options;
}

bool watching() {
  return w.on;
}

const WatchState& watchState() {
  return w.state;
}

void watchPause(bool paused) {
  if (!w.on || w.state.catchingUp) return;
  // Past the file's last turn there is nothing to watch.
  w.state.paused = paused || w.state.turn >= w.state.turns;
  apply();
}

void watchSpeed(float speed) {
  w.state.speed = std::clamp(speed, 0.25f, 8.f);
  apply();
}

void watchStep(int turns) {
  if (!w.on || w.state.catchingUp || turns == 0) return;
  if (turns > 0) {
    if (w.state.turn >= w.state.turns) return;
    w.holdAt = std::min(w.state.turns, w.state.turn + turns);
    w.state.paused = false;
    apply();
    return;
  }
  // A game only goes forward: it is played again from its start, up to the turn asked for.
  const int target = std::max(0, w.state.turn + turns);
  w.state.turn = 0;
  w.state.paused = true;
  w.state.catchingUp = true;
  ++generation;
  replay(w.options);
  auto& e = eng::Engine::get();
  e.playbackSpeed = 0;
  // Back at the start, the board is built and the first turn offered before the game holds.
  const double start = e.time.unscaledTime;
  e.catchingUp = [target, start] {
    const bool there =
        target > 0 ? w.state.turn >= target : eng::Engine::get().time.unscaledTime - start >= 1.5;
    if (playState().failed || there) w.state.catchingUp = false;
    return w.state.catchingUp;
  };
}

int watchGeneration() {
  return generation;
}

void endWatch() {
  if (!w.on) return;
  w = Watched{};
  auto& e = eng::Engine::get();
  e.playbackSpeed = 1;
  e.catchingUp = nullptr;
}

}  // namespace session
