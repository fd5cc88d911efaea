// A real window waiting on a person's throw: the game scene of a shipped game, a person and
// a computer seat, 1280 x 720, nothing pressed. Reports the share of one core the whole
// process used (every thread, user and system time) over 20 s of that wait, after 3 s of the
// scene settling; the frames of the game's clock a second, and of them those the engine ran
// and those drawn and presented. `helpArrow:1`
// keeps the arrow that bobs above the die until a person's first throw.
//
// BM_FirstFrame: from the start of the window to the first frame of the start-up scene shown.
//
// Run under a display server without a GPU, e.g.
//   Xvfb :46 -screen 0 1920x1080x24 & DISPLAY=:46 taskset -c 5 ./build/bench_window_wait
// SDL_RENDER_DRIVER=software|opengl|opengles2 picks SDL's renderer; without it the window
// chooses (engine/sdl/window.h).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/scenes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/sdl/window.h"
#include "scenes/game_scene.h"
#include "session/session.h"
#include "state/balance.h"
#include "state/scene_names.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

constexpr double kSettle = 3, kMeasured = 20;

struct Wait {
  bool active = false, measuring = false;
  Clock::time_point loadedAt, from;
  double cpuFrom = 0, cpu = 0, wall = 0;
  std::uint64_t frameFrom = 0, frames = 0;
  eng::sdl::WindowStats stats, statsFrom, statsTo;
};
Wait wait;

void BM_WaitingWindow(benchmark::State& st) {
  static const bool hooked = [] {
    eng::Engine::reset();
    eng::Log::toStderr(false);
    eng::resources().setRoot(eng::defaultAssetsDir() / "Resources");
    registerGameScene();
    eng::Engine::get().addServiceHook(
        [] {
          Wait& w = wait;
          if (!w.active || !session::playState().loaded) return;
          const auto now = Clock::now();
          if (w.loadedAt == Clock::time_point{}) w.loadedAt = now;
          const double since = std::chrono::duration<double>(now - w.loadedAt).count();
          if (!w.measuring && since >= kSettle) {
            w.measuring = true;
            w.from = now;
            w.cpuFrom = cpuSeconds();
            w.frameFrom = eng::time().frameCount;
            w.statsFrom = w.stats;
          } else if (w.measuring && since >= kSettle + kMeasured) {
            w.cpu = cpuSeconds() - w.cpuFrom;
            w.wall = std::chrono::duration<double>(now - w.from).count();
            w.frames = eng::time().frameCount - w.frameFrom;
            w.statsTo = w.stats;
            w.active = false;
            eng::platform().quit();
          }
        },
        [] { return true; });  // looks at the clock only: the scene may sleep
    return true;
  }();
  (void)hooked;
  if (!eng::sdl::displayAvailable()) {
    st.SkipWithError("no display");
    return;
  }
  for (auto _ : st) {
    wait = Wait{};
    session::PlayOptions o;
    o.game = "Q73100001";
    o.seats = {0, 1};
    o.quiet = true;
    o.haveSeed = true;
    o.seed = 1;
    const state::Status started = session::startPlay(o);
    if (!started) {
      st.SkipWithError(started.failure().message().c_str());
      return;
    }
    Balance::onStartHelp = st.range(0) == 0;  // the help was given: no arrow
    wait.active = true;
    eng::sdl::WindowOptions win;
    win.quitAfterSeconds = 90;
    win.stats = &wait.stats;
    eng::sdl::runWindow(win);
    eng::platform().quitRequested = false;
    session::endPlay();
  }
  if (wait.wall <= 0) {
    st.SkipWithError("the game scene was not reached");
    return;
  }
  st.counters["cpu %"] = benchmark::Counter(100 * wait.cpu / wait.wall);
  auto perSecond = [](std::uint64_t n) { return benchmark::Counter(double(n) / wait.wall); };
  st.counters["frames/s"] = perSecond(wait.frames);
  st.counters["ran/s"] = perSecond(wait.statsTo.ran - wait.statsFrom.ran);
  st.counters["presented/s"] = perSecond(wait.statsTo.presented - wait.statsFrom.presented);
}

// From the start of runWindow (video system, window, renderer) to the first frame of the
// start-up scene on the screen, the scene loaded as the program loads it.
void BM_FirstFrame(benchmark::State& st) {
  static eng::sdl::WindowStats* watched = nullptr;
  static const bool hooked = [] {
    velmora::registerScenes();
    eng::Engine::get().addServiceHook(
        [] {
          if (watched && watched->presented > 0) eng::platform().quit();
        },
        [] { return true; });
    return true;
  }();
  (void)hooked;
  if (!eng::sdl::displayAvailable()) {
    st.SkipWithError("no display");
    return;
  }
  std::vector<double> firsts;
  for (auto _ : st) {
    eng::sdl::WindowStats stats;
    watched = &stats;
    eng::loadScene(scene::loading);
    eng::sdl::WindowOptions win;
    win.quitAfterSeconds = 10;
    win.stats = &stats;
    eng::sdl::runWindow(win);
    eng::platform().quitRequested = false;
    watched = nullptr;
    firsts.push_back(stats.firstPresent);
  }
  std::sort(firsts.begin(), firsts.end());
  st.counters["first frame ms"] = benchmark::Counter(firsts[firsts.size() / 2] * 1e3);
}

BENCHMARK(BM_FirstFrame)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_WaitingWindow)
    ->ArgName("helpArrow")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
