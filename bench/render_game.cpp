// The real game scene drawn on the software renderer at 1920 x 1080: four computer seats play a
// whole game of the 100-point board of the collection on the simulated 60 Hz clock, and every
// frame is drawn and timed. Reports the median, the 99th percentile, the slowest frame and the
// share of frames over 16.7 ms, in wall-clock time and in the thread's CPU time (apart from the
// other programs of a shared machine), the latter also for the frames in which the board
// stands still and those in which it zooms or pans, and what the slowest frames show. The floor,
// two opaque full-screen copies (what any frame costs at least: background and board), is
// measured between the game's frames (cpu_floor_*, and the 99th percentile over its median) and
// on its own in BM_FloorTwoCopies. BM_RenderWholeGame/1/1 draws into a surface of the window's
// pixel format (B, G, R, as the window's software renderer on X11) instead of the off-screen
// one's; BM_RenderWholeGame/0/0 draws the board's whole shadow under the board, as before the
// shadow was cut to the strips around the board, for comparison in the same run.
//
//   ninja -C build bench_render_game && SDL_VIDEODRIVER=dummy ./build/bench_render_game
//
// A whole game is about 23,500 frames; VELMORA_BENCH_FRAMES=N stops after its first N frames.
// To compare what two builds draw: VELMORA_BENCH_HASHES=FILE writes a hash of every frame's
// pixels (R, G, B, A), one line a frame; VELMORA_BENCH_SHOTS=FOLDER with
// VELMORA_BENCH_SHOT_FRAMES=N,M,... writes those frames as PNGs (frame-N.png). Both cost time
// outside the timed drawing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/headless/headless.h"
#include "engine/render/components.h"
#include "engine/render/offscreen.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/ui/canvas.h"
#include "game_setup.h"
#include "session/session.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

double at(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  const auto i = static_cast<size_t>(q * double(sorted.size() - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

// Milliseconds of CPU time this thread has used: what a frame costs apart from the other
// programs of a shared machine taking the core away.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Frame times of one kind, and their figures as counters under a prefix.
struct Times {
  std::vector<double> ms;
  void report(benchmark::State& st, const std::string& prefix) {
    std::sort(ms.begin(), ms.end());
    const auto over = std::count_if(ms.begin(), ms.end(), [](double v) { return v > 16.7; });
    st.counters[prefix + "frames"] = benchmark::Counter(double(ms.size()));
    st.counters[prefix + "median_ms"] = at(ms, 0.5);
    st.counters[prefix + "p99_ms"] = at(ms, 0.99);
    st.counters[prefix + "max_ms"] = ms.empty() ? 0 : ms.back();
    st.counters[prefix + "over16.7ms_%"] =
        ms.empty() ? 0 : 100.0 * double(over) / double(ms.size());
  }
};

// The floor: two opaque full-screen pictures copied one to one (the background and the board),
// what any frame costs at least.
struct Floor {
  eng::OffscreenRenderer r;
  std::shared_ptr<eng::Texture> pic = std::make_shared<eng::Texture>(kWidth, kHeight);
  explicit Floor(Uint32 format = SDL_PIXELFORMAT_RGBA32) : r(kWidth, kHeight, format) {
    auto& px = pic->pixels();
    for (size_t i = 0; i < px.size(); ++i) px[i] = (i % 4 == 3) ? 255 : std::uint8_t(i * 7);
    pic->touch();
    draw();  // upload
  }
  void draw() {
    const eng::Rect all{0, 0, float(kWidth), float(kHeight)};
    r.renderer().drawTexture(*pic, all, {255, 255, 255, 255});
    r.renderer().drawTexture(*pic, all, {255, 255, 255, 255});
    SDL_RenderFlush(r.renderer().sdl());
  }
};

// What a frame shows beyond the still board: "zoom/pan", "die" (the die moves or turns), and
// the active panels of the shown canvases, by name.
std::string frameKind(bool moved, eng::Mat4& lastDie) {
  std::string kind = moved ? "zoom/pan" : "";
  auto add = [&kind](const std::string& what) { kind += (kind.empty() ? "" : " + ") + what; };
  if (eng::GameObject* die = eng::find("transfKubik")) {
    const eng::Mat4 now = die->transform().localToWorld();
    if (std::memcmp(&now, &lastDie, sizeof now) != 0) add("die");
    lastDie = now;
  }
  for (eng::ui::Canvas* c : eng::ui::Canvas::shownRoots())
    for (const eng::Transform* child : c->transform().children())
      if (child->gameObject().activeSelf()) add(child->gameObject().name());
  return kind.empty() ? "board still" : kind;
}

// The kinds of the slowest frames: how many of the frames over `threshold` ms each kind has, and
// the median and slowest frame of each kind.
void printSlowKinds(const std::vector<double>& ms, const std::vector<std::string>& kinds,
                    double threshold, const char* by) {
  std::map<std::string, std::vector<double>> all, slow;
  for (size_t i = 0; i < ms.size(); ++i) {
    all[kinds[i]].push_back(ms[i]);
    if (ms[i] > threshold) slow[kinds[i]].push_back(ms[i]);
  }
  std::printf("Frames over %.2f ms (CPU) by %s: slow / all, median of all, slowest\n", threshold,
              by);
  for (auto& [kind, every] : all) {
    std::sort(every.begin(), every.end());
    std::printf("  %5zu / %6zu  %6.2f ms  %6.2f ms  %s\n", slow[kind].size(), every.size(),
                at(every, 0.5), every.back(), kind.c_str());
  }
}

// A hash of a picture's pixels, eight bytes at a time.
std::uint64_t pixelHash(const eng::Texture& t) {
  const auto& px = t.pixels();
  std::uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i + 8 <= px.size(); i += 8) {
    std::uint64_t v;
    std::memcpy(&v, px.data() + i, 8);
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  return h;
}

// Frame numbers of a comma-separated list.
std::vector<size_t> frameList(const char* text) {
  std::vector<size_t> out;
  for (const char* p = text; p && *p;) {
    char* end = nullptr;
    out.push_back(std::strtoull(p, &end, 10));
    p = (end && *end == ',') ? end + 1 : nullptr;
  }
  return out;
}

// The kinds of work the renderer did in a frame.
std::string frameWork(const eng::SdlRenderer::FrameWork& w) {
  std::string out;
  auto add = [&out](const char* what, long long pixels) {
    if (pixels <= 0) return;
    out += (out.empty() ? "" : " + ") + std::string(what);
  };
  add("copy rows made", w.copyRows);
  add("uploads", w.uploaded);
  add("resampled", w.resampled);
  add("turned fills", w.filled);
  add("SDL blends", w.blended);
  return out.empty() ? "plain copies" : out;
}

// Mean pixels of each kind of work, in thousands, over the frames slower than `threshold` and
// over all frames.
void printWork(const std::vector<double>& ms, const std::vector<eng::SdlRenderer::FrameWork>& w,
               double threshold) {
  struct Sum {
    double n = 0, copyRows = 0, uploaded = 0, resampled = 0, filled = 0, blended = 0;
    void add(const eng::SdlRenderer::FrameWork& f) {
      ++n;
      copyRows += double(f.copyRows);
      uploaded += double(f.uploaded);
      resampled += double(f.resampled);
      filled += double(f.filled);
      blended += double(f.blended);
    }
    void print(const char* what) const {
      const double k = n > 0 ? 1e-3 / n : 0;
      std::printf(
          "  %-22s %6.0f frames: copy rows %6.1f, uploads %6.1f, resampled %6.1f, "
          "turned fills %6.1f, SDL blends %6.1f (K pixels a frame)\n",
          what, n, copyRows * k, uploaded * k, resampled * k, filled * k, blended * k);
    }
  } slow, all;
  for (size_t i = 0; i < ms.size(); ++i) {
    all.add(w[i]);
    if (ms[i] > threshold) slow.add(w[i]);
  }
  std::printf("Work of the renderer, mean a frame:\n");
  slow.print("over the 99th pct.");
  all.print("all frames");
}

void BM_RenderWholeGame(benchmark::State& st) {
  if (!bench::loadGameOnce()) {
    st.SkipWithError("the game cannot be loaded");
    return;
  }
  // The window's software renderer draws into its surface, B, G, R order on X11.
  const bool windowFormat = st.range(1) != 0;
  eng::OffscreenRenderer r(kWidth, kHeight,
                           windowFormat ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32);
  r.renderer().setPrescaleMinPixels(1);  // as the window's software renderer
  const bool strips = st.range(0) != 0;
  eng::Headless h;
  // Wall-clock times of every frame, CPU times of every frame, and CPU times of the frames in
  // which the board stood still or moved (zoomed or panned since the frame before).
  Times wall, cpu, still, moving;
  const char* cap = std::getenv("VELMORA_BENCH_FRAMES");
  const size_t maxFrames = cap ? std::strtoull(cap, nullptr, 10) : 0;
  const char* hashFile = std::getenv("VELMORA_BENCH_HASHES");
  FILE* hashes = hashFile ? std::fopen(hashFile, "w") : nullptr;
  const char* shotFolder = std::getenv("VELMORA_BENCH_SHOTS");
  const std::vector<size_t> shots = frameList(std::getenv("VELMORA_BENCH_SHOT_FRAMES"));
  std::vector<std::string> kinds, works;
  std::vector<eng::SdlRenderer::FrameWork> work;
  // The floor is measured between the game's frames, every so many, so that it sees the same
  // machine as they do.
  Floor floor(windowFormat ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32);
  Times floorCpu;
  std::uint64_t seed = 1;
  for (auto _ : st) {
    session::replay(bench::computerGame(seed++));
    r.drawFrame();  // uploads
    eng::Vec3 lastScale, lastPlace;
    eng::Mat4 lastDie;
    while (session::playState().winner == 0 && eng::time().time < 7200 &&
           (maxFrames == 0 || wall.ms.size() < maxFrames)) {
      h.step();
      if (eng::Engine::get().sceneUnstarted()) continue;  // the window keeps its last picture
      if (!strips)
        if (eng::GameObject* shadow = eng::find("MapShadow"))
          if (auto* s = shadow->getComponent<eng::SpriteRenderer>()) s->coveredBy = nullptr;
      bool moved = false;
      if (eng::GameObject* board = eng::find("GameGeneral")) {
        const eng::Vec3 scale = board->transform().localScale();
        const eng::Vec3 place = board->transform().localPosition();
        moved = scale.x != lastScale.x || place.x != lastPlace.x || place.y != lastPlace.y;
        lastScale = scale;
        lastPlace = place;
      }
      const double c0 = threadCpuMs();
      const auto t0 = std::chrono::steady_clock::now();
      r.drawFrame();
      const auto t1 = std::chrono::steady_clock::now();
      const double c1 = threadCpuMs();
      wall.ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      cpu.ms.push_back(c1 - c0);
      (moved ? moving : still).ms.push_back(c1 - c0);
      kinds.push_back(frameKind(moved, lastDie));
      work.push_back(r.renderer().frameWork());
      works.push_back(frameWork(work.back()));
      const size_t frame = cpu.ms.size() - 1;
      const bool shot = shotFolder && std::find(shots.begin(), shots.end(), frame) != shots.end();
      if (hashes || shot) {
        const auto pic = r.capture();
        if (hashes)
          std::fprintf(hashes, "%zu %016llx\n", frame, (unsigned long long)pixelHash(*pic));
        if (shot)
          eng::savePng(*pic, std::string(shotFolder) + "/frame-" + std::to_string(frame) + ".png");
      }
      if (cpu.ms.size() % 50 == 0) {
        const double f0 = threadCpuMs();
        floor.draw();
        floorCpu.ms.push_back(threadCpuMs() - f0);
      }
    }
  }
  {
    std::vector<double> sorted = cpu.ms;
    std::sort(sorted.begin(), sorted.end());
    printSlowKinds(cpu.ms, kinds, at(sorted, 0.99), "what they show");
    printSlowKinds(cpu.ms, works, at(sorted, 0.99), "the renderer's work");
    printWork(cpu.ms, work, at(sorted, 0.99));
  }
  if (hashes) std::fclose(hashes);
  session::endPlay();
  floorCpu.report(st, "cpu_floor_");
  {
    std::vector<double> sorted = cpu.ms;
    std::sort(sorted.begin(), sorted.end());
    st.counters["cpu_p99_over_floor"] = at(sorted, 0.99) / at(floorCpu.ms, 0.5);
  }
  wall.report(st, "");
  cpu.report(st, "cpu_");
  still.report(st, "cpu_still_");
  moving.report(st, "cpu_moving_");
  st.SetLabel(std::string(strips ? "shadow strips" : "whole shadow") +
              (windowFormat ? ", window's pixel format" : ""));
}
BENCHMARK(BM_RenderWholeGame)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Two opaque full-screen pictures copied one to one.
void BM_FloorTwoCopies(benchmark::State& st) {
  eng::Engine::reset();
  Floor floor;
  for (auto _ : st) floor.draw();
}
BENCHMARK(BM_FloorTwoCopies)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
