// The real game scene drawn on the software renderer at 1920 x 1080: four computer seats play a
// whole game of the 100-point board of the collection on the simulated 60 Hz clock, and every
// frame is drawn and timed. Reports the median, the 99th percentile, the slowest frame and the
// share of frames over 16.7 ms. BM_FloorTwoCopies is the floor measured in the same run: two
// opaque full-screen copies, what any frame costs at least (background and board).
// BM_RenderWholeGame/0 draws the board's whole shadow under the board, as before the shadow was
// cut to the strips around the board, for comparison in the same run.
//
//   ninja -C build bench_render_game && SDL_VIDEODRIVER=dummy ./build/bench_render_game
//
// A whole game is about 23,500 frames; VELMORA_BENCH_FRAMES=N stops after its first N frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/core/engine.h"
#include "engine/headless/headless.h"
#include "engine/render/components.h"
#include "engine/render/offscreen_renderer.h"
#include "game_setup.h"
#include "session/session.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

double at(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  const auto i = static_cast<size_t>(q * double(sorted.size() - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

void BM_RenderWholeGame(benchmark::State& st) {
  if (!bench::loadGameOnce()) {
    st.SkipWithError("the game cannot be loaded");
    return;
  }
  eng::OffscreenRenderer r(kWidth, kHeight);
  r.renderer().setPrescaleMinPixels(1);  // as the window's software renderer
  const bool strips = st.range(0) != 0;
  eng::Headless h;
  std::vector<double> ms;
  const char* cap = std::getenv("VELMORA_BENCH_FRAMES");
  const size_t maxFrames = cap ? std::strtoull(cap, nullptr, 10) : 0;
  std::uint64_t seed = 1;
  for (auto _ : st) {
    session::replay(bench::computerGame(seed++));
    r.drawFrame();  // uploads
    while (session::playState().winner == 0 && eng::time().time < 7200 &&
           (maxFrames == 0 || ms.size() < maxFrames)) {
      h.step();
      if (!strips)
        if (eng::GameObject* shadow = eng::find("MapShadow"))
          if (auto* s = shadow->getComponent<eng::SpriteRenderer>()) s->coveredBy = nullptr;
      const auto t0 = std::chrono::steady_clock::now();
      r.drawFrame();
      const auto t1 = std::chrono::steady_clock::now();
      ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
  }
  session::endPlay();
  std::sort(ms.begin(), ms.end());
  const auto over = std::count_if(ms.begin(), ms.end(), [](double v) { return v > 16.7; });
  st.counters["frames"] = benchmark::Counter(double(ms.size()));
  st.counters["median_ms"] = at(ms, 0.5);
  st.counters["p99_ms"] = at(ms, 0.99);
  st.counters["max_ms"] = ms.empty() ? 0 : ms.back();
  st.counters["over16.7ms_%"] = ms.empty() ? 0 : 100.0 * double(over) / double(ms.size());
  st.SetLabel(strips ? "shadow strips" : "whole shadow");
}
BENCHMARK(BM_RenderWholeGame)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// Two opaque full-screen pictures copied one to one.
void BM_FloorTwoCopies(benchmark::State& st) {
  eng::Engine::reset();
  eng::OffscreenRenderer r(kWidth, kHeight);
  auto pic = std::make_shared<eng::Texture>(kWidth, kHeight);
  auto& px = pic->pixels();
  for (size_t i = 0; i < px.size(); ++i) px[i] = (i % 4 == 3) ? 255 : std::uint8_t(i * 7);
  pic->touch();
  const eng::Rect all{0, 0, float(kWidth), float(kHeight)};
  r.renderer().drawTexture(*pic, all, {255, 255, 255, 255});  // upload
  for (auto _ : st) {
    r.renderer().drawTexture(*pic, all, {255, 255, 255, 255});
    r.renderer().drawTexture(*pic, all, {255, 255, 255, 255});
  }
}
BENCHMARK(BM_FloorTwoCopies)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
