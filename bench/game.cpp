// Whole games per second on the headless backend: four computer seats on the 100-point game
// of the collection, Classic and Modern, the real game scene on the simulated 60 Hz clock.
// The game is read once; every iteration enters the game scene afresh and plays to the win.
// Beside them, in the same run, the limit: a loop of the board's rules alone.
//
//   ninja -C build bench_game && ./build/bench_game
#include <benchmark/benchmark.h>

#include <vector>

#include "authoring/race_model.h"
#include "board/board_reader.h"
#include "board/board_strings.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/headless/headless.h"
#include "game_setup.h"
#include "session/session.h"
#include "state/balance.h"
#include "state/scene_names.h"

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
  o.rules.modern = modern;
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
// Every frame runs (as in a window); st.range(0) = 1 shows the help arrow above the die, which
// bobs until a person's first throw, 0 the usual turn after it.
void BM_IdleGameFrame(benchmark::State& st) {
  if (!loadGameOnce()) {
    st.SkipWithError("the game cannot be loaded");
    return;
  }
  Balance::SetReset();
  Balance::onStartHelp = st.range(0) == 0;
  Balance::numPlayers = 2;
  Balance::onAI = {0, 0, 1, 1, 1};
  Balance::optOnTwoPg = false;
  eng::loadScene(scene::game);
  eng::Headless h;
  h.runFor(3);
  if (Balance::numStep != 1 || Balance::currentPlayer != 1) {
    st.SkipWithError("the game did not reach the person's throw");
    return;
  }
  auto& e = eng::Engine::get();
  for (auto _ : st) e.frame(h.frameSeconds());
}

// The limit beside the whole games: the same board's rules alone, four seats throwing the die
// in turn until one reaches the end, with every outcome of every throw looked up in a table
// made once (extra throws, missed turns, quiz points picking an outcome at random; in Modern
// each seat moves the token further behind). No scene, no clock, no frames.
void bareRules(benchmark::State& st, bool modern) {
  if (!loadGameOnce()) {
    st.SkipWithError("the game cannot be loaded");
    return;
  }
  board::BoardDescription board;
  if (board::readBoard(board::BoardStrings::fromStore(), board, nullptr)) {
    st.SkipWithError("the board cannot be read");
    return;
  }
  const authoring::RaceModel model(board, modern);
  const authoring::RaceModel::Graph graph = model.explore();
  struct Outcome {
    int to;
    authoring::ThrowEnd end;
  };
  // outcomes[state * 6 + die - 1]: every way the throw can end.
  std::vector<std::vector<Outcome>> outcomes(size_t(model.stateCount()) * 6);
  for (int s = 0; s < model.stateCount(); ++s) {
    if (!graph.reached[size_t(s)]) continue;
    for (int d = 0; d < 6; ++d)
      for (const auto& o : graph.outcomes[size_t(s)][size_t(d)])
        outcomes[size_t(s) * 6 + size_t(d)].push_back(
            {o.end == authoring::ThrowEnd::finished ? 0 : model.indexOf(o.to), o.end});
  }
  constexpr int kSeats = 4;
  const int tokensPerSeat = modern ? 2 : 1;
  eng::Random random(1);
  std::uint64_t throws = 0;
  for (auto _ : st) {
    int token[kSeats][2] = {};
    bool missNext[kSeats] = {};
    int winner = -1;
    for (int seat = 0; winner < 0; seat = (seat + 1) % kSeats) {
      if (missNext[seat]) {
        missNext[seat] = false;
        continue;
      }
      for (bool again = true; again && winner < 0;) {
        again = false;
        ++throws;
        int& t = tokensPerSeat == 2 &&
                         model.state(token[seat][1]).point < model.state(token[seat][0]).point
                     ? token[seat][1]
                     : token[seat][0];
        const auto& outs = outcomes[size_t(t) * 6 + size_t(random.range(1, 7) - 1)];
        if (outs.empty()) continue;
        const Outcome& o =
            outs.size() == 1 ? outs[0] : outs[size_t(random.range(0, int(outs.size())))];
        switch (o.end) {
          case authoring::ThrowEnd::finished:
            winner = seat;
            break;
          case authoring::ThrowEnd::extraThrow:
            again = true;
            [[fallthrough]];
          case authoring::ThrowEnd::plain:
            t = o.to < 0 ? t : o.to;
            break;
          case authoring::ThrowEnd::missedTurn:
            t = o.to < 0 ? t : o.to;
            missNext[seat] = true;
            break;
        }
      }
    }
    benchmark::DoNotOptimize(winner);
  }
  st.counters["throws/game"] =
      benchmark::Counter(double(throws) / double(std::max<int64_t>(st.iterations(), 1)));
  st.counters["games/s"] =
      benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}

void BM_BareRulesClassic(benchmark::State& st) {
  bareRules(st, false);
}
void BM_BareRulesModern(benchmark::State& st) {
  bareRules(st, true);
}

BENCHMARK(BM_IdleGameFrame)->ArgName("helpArrow")->Arg(0)->Arg(1);
BENCHMARK(BM_GameClassic)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_GameModern)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BareRulesClassic);
BENCHMARK(BM_BareRulesModern);

}  // namespace

BENCHMARK_MAIN();
