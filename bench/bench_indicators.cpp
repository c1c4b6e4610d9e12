// Every indicator id up to 207 over all 324632 front combinations, in both families.
// Argument 0: the id; argument 1: 0 = with-back family (withBack off), 1 = masked family ("YYYYYnn").
#include "unt_ChipFeature.h"
#include "unt_LotFunc.h"

#include <benchmark/benchmark.h>

namespace {

// Built on the first call and then shared by all benchmarks here, so callers fetch it before their
// timed loop. Each upper limit leaves room for the larger numbers still to come: a stops at 31
// because 32 to 35 must follow. Numbers within a record are therefore strictly ascending, and the
// list holds C(35,5) = 324632 records, the size reserved.
const TArrBinChipD& AllFronts() {
    static const TArrBinChipD all = [] {
        TArrBinChipD v;
        v.reserve(324632);
        for (int a = 1; a <= 31; ++a)
            for (int b = a + 1; b <= 32; ++b)
                for (int c = b + 1; c <= 33; ++c)
                    for (int d = c + 1; d <= 34; ++d)
                        for (int e = d + 1; e <= 35; ++e) {
                            TBinChipD x;
                            x[0] = uint8_t(a), x[1] = uint8_t(b), x[2] = uint8_t(c), x[3] = uint8_t(d),
                            x[4] = uint8_t(e);
                            v.push_back(x);
                        }
        return v;
    }();
    return all;
}

// One iteration is a whole sweep. The family is chosen outside the inner loops, so no branch per
// record is timed, and the sum keeps the calls from being optimised away.
void BM_IndicatorSweep(benchmark::State& state) {
    const int id = int(state.range(0));
    const bool masked = state.range(1) != 0;
    const TArrBinChipD& all = AllFronts();
    const dv::TPosMask mask = dv::TLotFunc::MaskOf(false);
    for (auto _ : state) {
        int64_t sum = 0;
        if (masked)
            for (const TBinChipD& c : all) sum += dv::TLotFunc::GetIndexValue(id, c, mask);
        else
            for (const TBinChipD& c : all) sum += dv::TLotFunc::GetChipIndexValue(id, c, false);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(all.size()));
}
// The product gives 207 * 2 = 414 benchmarks, so the minimum time of each is kept very short.
BENCHMARK(BM_IndicatorSweep)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 207, 1), {0, 1}})
    ->ArgNames({"id", "masked"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.02);

// A scattered per-line mask takes the general path.
void BM_IndicatorSweepScatteredMask(benchmark::State& state) {
    const int id = int(state.range(0));
    const TArrBinChipD& all = AllFronts();
    // Zeroed first, then filled from the text before timing starts, so parsing is not part of the
    // figure.
    dv::TPosMask mask{};
    dv::TLotFunc::ParseMask("YnYnYnY", mask);
    for (auto _ : state) {
        int64_t sum = 0;
        for (const TBinChipD& c : all) sum += dv::TLotFunc::GetIndexValue(id, c, mask);
        benchmark::DoNotOptimize(sum);
    }
}
// Seven chosen ids stand in for the whole range here.
BENCHMARK(BM_IndicatorSweepScatteredMask)->Arg(1)->Arg(21)->Arg(28)->Arg(51)->Arg(68)->Arg(81)->Arg(101)
    ->Unit(benchmark::kMillisecond);

// Sweeps the same records as the indicator benchmarks, so the times per sweep can be compared
// directly.
void BM_CombinIndexSweep(benchmark::State& state) {
    const TArrBinChipD& all = AllFronts();
    for (auto _ : state) {
        int64_t sum = 0;
        for (const TBinChipD& c : all) sum += dv::TChipFeature::CombinIndex(c);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_CombinIndexSweep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
