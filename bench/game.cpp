// Whole games per second on the headless backend: four computer seats on the 100-point game
// of the collection, Classic and Modern, the real game scene on the simulated 60 Hz clock.
// The game is read once; every iteration enters the game scene afresh and plays to the win.
//
//   ninja -C build bench_game && ./build/bench_game
#include <benchmark/benchmark.h>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/headless/headless.h"
#include "game_setup.h"
#include "session/session.h"
#include "state/balance.h"

namespace {

// As the headless player: nothing is heard without a window.
bool loadGameOnce() {
  eng::AudioDevice::get().disable();
  return bench::loadGameOnce();
}

void playGames(benchmark::State& st, bool modern) {
  if (!loadGameOnce()) {
    st.SkipWithError("the game cannot be loaded");
    return;
  }
  session::PlayOptions o;
  o.seats = {1, 1, 1, 1};
  o.modern = modern;
  o.haveSeed = true;
  eng::Headless h;
  std::uint64_t frames = 0, seed = 1;
  for (auto _ : st) {
    o.seed = seed++;
    const std::uint64_t before = eng::time().frameCount;
    session::replay(o);
    if (!h.runUntil([] { return session::playState().winner != 0; }, 7200)) {
      st.SkipWithError("a game did not end");
      break;
    }
    frames += eng::time().frameCount - before;
  }
  session::endPlay();
  st.SetItemsProcessed(static_cast<int64_t>(st.iterations()));
  st.counters["frames/game"] = benchmark::Counter(
      static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(st.iterations(), 1)));
  st.counters["ns/frame"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  st.counters["games/s"] =
      benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}

void BM_GameClassic(benchmark::State& st) {
  playGames(st, false);
}
void BM_GameModern(benchmark::State& st) {
  playGames(st, true);
}

// One frame of the game scene in which nothing happens: a person's turn, the die waiting for
// the swipe, nobody touching the screen.
void BM_IdleGameFrame(benchmark::State& st) {
  if (!loadGameOnce()) {
    st.SkipWithError("the game cannot be loaded");
    return;
  }
  Balance::SetReset();
  Balance::numPlayers = 2;
  Balance::onAI = {0, 0, 1, 1, 1};
  Balance::optOnTwoPg = false;
  eng::loadScene("004_Game");
  eng::Headless h;
  h.runFor(3);
  if (Balance::numStep != 1 || Balance::currentPlayer != 1) {
    st.SkipWithError("the game did not reach the person's throw");
    return;
  }
  for (auto _ : st) h.step();
}

BENCHMARK(BM_IdleGameFrame);
BENCHMARK(BM_GameClassic)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_GameModern)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
