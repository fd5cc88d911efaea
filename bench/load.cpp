// From the start of a game's load to its game scene, for each game of the collection, four
// computer seats, with the limit measured in the same run: decoding the game's board picture,
// pictures and sounds from their files on one core (BM_DecodeOneCore) and on as many threads
// as the decode pool has (BM_DecodeThreads).
//
// BM_LoadHeadless steps the headless clock as fast as it goes; BM_LoadAt60Hz runs one frame
// every 1/60 s of real time, as a window paced to its display does, so its time is a person's
// wait. Both report the frames the load took and `x 1 core`, their time over the one-core
// decode of the same game measured beside it. Every iteration starts with the interface
// pictures kept and none of the game's files, so each load decodes all of them.
//
//   ninja -C build bench_load && ./build/bench_load
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/audio_clip.h"
#include "engine/core/decode_pool.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/texture.h"
#include "engine/headless/headless.h"
#include "engine/sdl/window.h"
#include "scenes/game_scene.h"
#include "session/session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kGames[] = {"Q73100001", "Q73100002", "Q73100003"};
constexpr unsigned kThreads = 4;

fs::path root() {
  return eng::defaultAssetsDir() / "Resources";
}

// What a played game decodes: the board picture, every picture and every sound.
struct Files {
  std::vector<fs::path> pictures, sounds;
};
Files filesOf(const std::string& game) {
  Files f;
  f.pictures.push_back(root() / game / "game_sprite.jpg");
  std::error_code ec;
  for (const char* dir : {"images", "sounds"})
    for (const auto& e : fs::directory_iterator(root() / game / dir, ec))
      (dir[0] == 'i' ? f.pictures : f.sounds).push_back(e.path());
  return f;
}

double seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// Decodes the files of `f` on `threads` threads; false when one of them does not decode.
bool decodeAll(const Files& f, unsigned threads) {
  const size_t n = f.pictures.size() + f.sounds.size();
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < n;) {
      const bool decoded = i < f.pictures.size()
                               ? eng::Texture::load(f.pictures[i]) != nullptr
                               : eng::AudioClip::load(f.sounds[i - f.pictures.size()]) != nullptr;
      if (!decoded) ok = false;
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  return ok;
}

// The one-core decode time of a game, the best of five, measured once per run.
double oneCoreSeconds(const std::string& game) {
  static std::map<std::string, double> known;
  auto [it, fresh] = known.try_emplace(game, 1e9);
  if (fresh) {
    const Files f = filesOf(game);
    for (int i = 0; i < 5; ++i) {
      const auto t0 = Clock::now();
      decodeAll(f, 1);
      it->second = std::min(it->second, seconds(t0));
    }
  }
  return it->second;
}

void BM_DecodeOneCore(benchmark::State& st, const char* game) {
  const Files f = filesOf(game);
  for (auto _ : st)
    if (!decodeAll(f, 1)) st.SkipWithError("a file does not decode");
}

void BM_DecodeThreads(benchmark::State& st, const char* game) {
  const Files f = filesOf(game);
  for (auto _ : st)
    if (!decodeAll(f, kThreads)) st.SkipWithError("a file does not decode");
}

void setUp() {
  static bool done = [] {
    eng::Engine::reset();
    eng::Log::toStderr(false);
    registerGameScene();
    return true;
  }();
  (void)done;
}

// What a run that has shown the game scene of another game keeps: the interface pictures and
// none of the files of `game`, so a load from there decodes every one of them.
eng::Resources warmResources(const char* game) {
  const bool wait = eng::decodePool().framesWait();
  eng::decodePool().setFramesWait(true);
  eng::resources() = eng::Resources{};
  eng::resources().setRoot(root());
  session::PlayOptions other;
  other.game = std::string(game) == kGames[0] ? kGames[1] : kGames[0];
  other.seats = {1, 1, 1, 1};
  other.quiet = true;
  if (session::startPlay(other)) {
    eng::Headless h;
    h.runUntil([] { return session::playState().loaded || session::playState().failed; }, 60);
    h.step();
    session::endPlay();
  }
  eng::decodePool().setFramesWait(wait);
  return eng::resources();
}

// Loads `game` until its scene is entered, one frame per `pace` seconds of real time (0: as
// fast as the headless clock goes).
void loadGame(benchmark::State& st, const char* game, double pace) {
  setUp();
  session::PlayOptions o;
  o.game = game;
  o.seats = {1, 1, 1, 1};
  o.quiet = true;
  o.haveSeed = true;
  o.seed = 1;
  const double limit = oneCoreSeconds(game);
  const eng::Resources warm = warmResources(game);
  eng::decodePool().setFramesWait(pace == 0);
  std::uint64_t frames = 0;
  double total = 0;
  for (auto _ : st) {
    st.PauseTiming();
    eng::resources() = warm;
    st.ResumeTiming();
    const auto t0 = Clock::now();
    const state::Status started = session::startPlay(o);
    if (!started) {
      st.SkipWithError(started.failure().message().c_str());
      break;
    }
    const std::uint64_t before = eng::time().frameCount;
    auto next = Clock::now();
    for (;;) {
      eng::Engine::get().frame(1.0f / 60.0f);
      if (session::playState().loaded || session::playState().failed ||
          eng::time().frameCount - before >= 100000)
        break;
      if (pace > 0) {
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(pace));
        std::this_thread::sleep_until(next);
      }
    }
    total += seconds(t0);
    frames += eng::time().frameCount - before;
    if (!session::playState().loaded) {
      st.SkipWithError("the game was not loaded");
      break;
    }
    st.PauseTiming();
    session::endPlay();
    st.ResumeTiming();
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(st.iterations(), 1));
  st.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / n);
  st.counters["ms"] = benchmark::Counter(total / n * 1e3);
  st.counters["1 core ms"] = benchmark::Counter(limit * 1e3);
  st.counters["x 1 core"] = benchmark::Counter(total / n / limit);
  eng::decodePool().setFramesWait(true);
}

// The same in a real window (SDL, a display server), from the start of the first frame after
// the load was started to the frame in which the game scene is entered, ten loads in one
// window; skipped without a display. Run under a private Xvfb, e.g.
// `xvfb-run -a -s "-screen 0 1920x1080x24" ./build/bench_load --benchmark_filter=Window`.
struct WindowLoads {
  bool active = false, started = false;
  int left = 0;
  Clock::time_point t0;
  std::uint64_t frame0 = 0;
  std::vector<double> waits;
  std::vector<std::uint64_t> frames;
  session::PlayOptions o;
  eng::Resources warm;
};
WindowLoads windowLoads;

bool startWindowLoad() {
  WindowLoads& w = windowLoads;
  eng::resources() = w.warm;
  w.started = false;
  return bool(session::startPlay(w.o));
}

void BM_LoadInWindow(benchmark::State& st, const char* game) {
  setUp();
  if (!eng::sdl::displayAvailable()) {
    st.SkipWithError("no display");
    return;
  }
  static const bool hooked = [] {
    WindowLoads& w = windowLoads;
    eng::Engine::get().addServiceHook([&w] {
      if (w.active && !w.started) {
        w.started = true;
        w.t0 = Clock::now();
        w.frame0 = eng::time().frameCount;
      }
    });
    // Told in the frame the game scene is entered, before it is drawn.
    eng::Engine::get().addPostFrameHook([&w] {
      if (!w.active || !w.started || !session::playState().loaded) return;
      w.waits.push_back(seconds(w.t0));
      w.frames.push_back(eng::time().frameCount - w.frame0 + 1);
      if (--w.left <= 0 || !startWindowLoad()) {
        w.active = false;
        eng::platform().quit();
      }
    });
    return true;
  }();
  (void)hooked;
  WindowLoads& w = windowLoads;
  w.warm = warmResources(game);
  w.o = {};
  w.o.game = game;
  w.o.seats = {1, 1, 1, 1};
  w.o.quiet = true;
  w.waits.clear();
  w.frames.clear();
  eng::decodePool().setFramesWait(false);
  eng::sdl::WindowOptions win;
  win.quitAfterSeconds = 30;
  for (auto _ : st) {
    w.left = 10;
    w.active = startWindowLoad();
    eng::sdl::runWindow(win);
    eng::platform().quitRequested = false;
    session::endPlay();
    w.active = false;
  }
  eng::decodePool().setFramesWait(true);
  if (w.waits.size() < 10) {
    st.SkipWithError("the game was not loaded");
    return;
  }
  std::vector<double> sorted = w.waits;
  std::sort(sorted.begin(), sorted.end());
  double frames = 0;
  for (auto f : w.frames) frames += double(f);
  const double limit = oneCoreSeconds(game);
  st.counters["frames"] = benchmark::Counter(frames / double(w.frames.size()));
  st.counters["min ms"] = benchmark::Counter(sorted.front() * 1e3);
  st.counters["ms"] = benchmark::Counter(sorted[sorted.size() / 2] * 1e3);
  st.counters["max ms"] = benchmark::Counter(sorted.back() * 1e3);
  st.counters["1 core ms"] = benchmark::Counter(limit * 1e3);
  st.counters["x 1 core"] = benchmark::Counter(sorted[sorted.size() / 2] / limit);
}

void BM_LoadHeadless(benchmark::State& st, const char* game) {
  loadGame(st, game, 0);
}
void BM_LoadAt60Hz(benchmark::State& st, const char* game) {
  loadGame(st, game, 1.0 / 60.0);
}

const bool registered = [] {
  for (const char* g : kGames) {
    const std::string name(g);
    benchmark::RegisterBenchmark(("BM_DecodeOneCore/" + name).c_str(), BM_DecodeOneCore, g)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_DecodeThreads/" + name).c_str(), BM_DecodeThreads, g)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("BM_LoadHeadless/" + name).c_str(), BM_LoadHeadless, g)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("BM_LoadAt60Hz/" + name).c_str(), BM_LoadAt60Hz, g)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(10);
    benchmark::RegisterBenchmark(("BM_LoadInWindow/" + name).c_str(), BM_LoadInWindow, g)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
