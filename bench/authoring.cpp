// The authors' tools: the exact balance of the 100-point sample game (four seats, Classic,
// with and without strict end) and a whole check of it.
//
//   ninja -C build bench_authoring && ./build/bench_authoring
#include <benchmark/benchmark.h>

#include "authoring/checker.h"
#include "authoring/exact_answer.h"
#include "authoring/game_package.h"
#include "engine/core/resources.h"

namespace {

const auto kGame = eng::defaultAssetsDir() / "Resources" / "Q73100003";

void BM_ExactAnswer(benchmark::State& st) {
  const auto doc = authoring::readPackageDocument(kGame, "en");
  if (!doc.board) {
    st.SkipWithError("the game cannot be read");
    return;
  }
  for (auto _ : st) {
    auto a = authoring::exactAnswer(*doc.board, 4, st.range(0) != 0, false);
    benchmark::DoNotOptimize(a.turnsMean);
  }
}

void BM_Check(benchmark::State& st) {
  for (auto _ : st) {
    auto r = authoring::checkGame(kGame);
    benchmark::DoNotOptimize(r.findings.size());
  }
}

}  // namespace

BENCHMARK(BM_ExactAnswer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
