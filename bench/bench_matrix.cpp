// Time to make a wheel file on demand (8 search chains on the machine's cores) for the
// hardest kinds the bet page offers over 20 numbers.
#include "unt_WheelMatrix.h"

#include <benchmark/benchmark.h>

namespace {

void MakeWheel(benchmark::State& state) {
    const dv::TWheelKey key{int(state.range(0)), 20, int(state.range(1)), int(state.range(2))};
    size_t lines = 0;
    for (auto _ : state) {
        const auto w = dv::TWheelMatrix::Generate(key);
        lines = w.size();
        benchmark::DoNotOptimize(lines);
    }
    if (lines == 0) state.SkipWithError("no wheel");
    state.counters["lines"] = double(lines);
}

} // namespace

// K, N, M over n = 20.
BENCHMARK(MakeWheel)
    ->Args({5, 5, 4})
    ->Args({5, 4, 4})
    ->Args({5, 6, 3})
    ->Args({5, 6, 5})
    ->Args({6, 4, 4})
    ->Args({6, 5, 5})
    ->Args({6, 5, 2})
    ->Args({6, 7, 6})
    ->Args({7, 6, 6})
    ->Args({8, 7, 6})
    ->Args({8, 7, 4})
    ->Args({3, 4, 3})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

BENCHMARK_MAIN();
