// What entering the game scene costs on the headless backend: from session::replay (the
// scene of the game before is dropped, the new one built and started) to the frame in which
// the board's points stand, four computer seats on the 100-point game of the collection.
// Every iteration is the same game (seed 1), so the cost of one iteration is also a steady
// figure under callgrind (toggle collection on `*enterGameScene*`).
//
//   ninja -C build bench_scene_entry && ALSOFT_DRIVERS=null ./build/bench_scene_entry
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "board/set_resources.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/headless/headless.h"
#include "game_setup.h"
#include "session/session.h"

namespace {

// The board builder of the active scene once it has built the points.
bool boardBuilt() {
  eng::GameObject* logic = eng::find("GameLogic");
  const SetResources* board = logic ? logic->getComponent<SetResources>() : nullptr;
  return board && board->onLoadData;
}

// One entry: the frame that swaps the scenes, then the frames up to the built board. Kept out
// of line, so that callgrind can collect it alone.
[[gnu::noinline]] bool enterGameScene(eng::Headless& h, const session::PlayOptions& o) {
  session::replay(o);
  h.step(1);
  return h.runUntil(boardBuilt, 5);
}

void BM_GameSceneEntry(benchmark::State& st) {
  eng::AudioDevice::get().disable();
  if (!bench::loadGameOnce()) {
    st.SkipWithError("the game cannot be loaded");
    return;
  }
  const session::PlayOptions o = bench::computerGame(1, st.range(0) != 0);
  eng::Headless h;
  std::uint64_t frames = 0;
  for (auto _ : st) {
    const std::uint64_t before = eng::time().frameCount;
    if (!enterGameScene(h, o)) {
      st.SkipWithError("the board was not built");
      break;
    }
    frames += eng::time().frameCount - before;
  }
  st.counters["objects"] = benchmark::Counter(double(eng::engine().scene().objects().size()));
  session::endPlay();
  st.counters["frames"] = benchmark::Counter(
      double(frames) / double(std::max<benchmark::IterationCount>(st.iterations(), 1)));
}

BENCHMARK(BM_GameSceneEntry)->ArgName("modern")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
