// Engine frame cost: an idle frame of a populated scene, the same with running tweens, and the
// cost per component that is called every frame.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/physics.h"

namespace {

struct Idle : eng::Component {};
struct Ticking : eng::Component {
  int n = 0;
  void update() override { ++n; }
};

eng::Routine waitLong() {
  co_await eng::waitSeconds(1e6f);
}

void populate(int objects, int invokes, int routines) {
  eng::Engine::reset();
  eng::Log::toStderr(false);
  auto& scene = eng::Engine::get().scene();
  std::vector<Idle*> comps;
  for (int i = 0; i < objects; ++i)
    comps.push_back(&scene.create("o" + std::to_string(i)).addComponent<Idle>());
  for (int i = 0; i < invokes; ++i) comps[size_t(i) % comps.size()]->invoke("later", 1e6f, [] {});
  for (int i = 0; i < routines; ++i) comps[size_t(i) % comps.size()]->startRoutine(waitLong());
  eng::Engine::get().frame(1.f / 60);  // starts
}

// 1,000 objects, 200 pending delayed calls, 100 waiting routines: nothing is due.
void BM_IdleFrame(benchmark::State& state) {
  populate(1000, 200, 100);
  auto& e = eng::Engine::get();
  for (auto _ : state) e.frame(1.f / 60);
  eng::Engine::reset();
}
BENCHMARK(BM_IdleFrame);

// Making and destroying N objects, each with a collider and a component called every frame
// (a quiz question's answers): the cost per object must not grow with N.
void BM_CreateAndDestroy(benchmark::State& state) {
  eng::Engine::reset();
  eng::Log::toStderr(false);
  auto& e = eng::Engine::get();
  const int n = int(state.range(0));
  for (auto _ : state) {
    std::vector<eng::GameObject*> made;
    made.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
      auto& o = e.scene().create("answer");
      o.addComponent<Ticking>();
      o.addComponent<eng::BoxCollider>();
      made.push_back(&o);
    }
    e.frame(1.f / 60);
    for (eng::GameObject* o : made) eng::destroy(*o);
    e.frame(1.f / 60);
  }
  state.SetItemsProcessed(state.iterations() * n);
  eng::Engine::reset();
}
BENCHMARK(BM_CreateAndDestroy)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same scene with 100 position tweens running.
void BM_FrameWith100Tweens(benchmark::State& state) {
  populate(1000, 200, 100);
  auto& e = eng::Engine::get();
  auto& scene = e.scene();
  std::vector<eng::GameObject*> movers;
  for (int i = 0; i < 100; ++i) movers.push_back(&scene.create("m"));
  for (auto _ : state) {
    state.PauseTiming();
    if (e.liveTweens() == 0)
      for (auto* m : movers) eng::tween::move(*m, {10, 0, 0}, 1e6f);
    state.ResumeTiming();
    e.frame(1.f / 60);
  }
  eng::Engine::reset();
}
BENCHMARK(BM_FrameWith100Tweens);

// Per-frame cost of components that override update(); divide by the argument.
void BM_UpdatingComponents(benchmark::State& state) {
  eng::Engine::reset();
  auto& scene = eng::Engine::get().scene();
  for (int i = 0; i < state.range(0); ++i) scene.create("t").addComponent<Ticking>();
  auto& e = eng::Engine::get();
  e.frame(1.f / 60);
  for (auto _ : state) e.frame(1.f / 60);
  state.counters["ns_per_component"] =
      benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  eng::Engine::reset();
}
BENCHMARK(BM_UpdatingComponents)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
