// Speed of the bet codec and of the combination enumeration.
#include "unt_AChipFunc.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

// A fixed set of single bets and compounds, as texts and records.
struct Sample {
    std::vector<QString> texts;
    TArrBinChipF chips;
    explicit Sample(int fronts, int backs)
    {
        QRandomGenerator rng(7);
        for (int i = 0; i < 1024; ++i) {
            uint64_t m = 0;
            while (FrontBitCount(m) < fronts) m |= uint64_t(1) << rng.bounded(35);
            while (BackBitCount(m) < backs) m |= uint64_t(1) << (40 + rng.bounded(12));
            chips.push_back(MaskChip(m));
            texts.push_back(TAChipFunc::BinChipToStr(chips.back()));
        }
    }
};

void BM_ParseSingleBet(benchmark::State& state)
{
    const Sample s(5, 2);
    TBinChipF chip;
    size_t i = 0;
    for (auto _ : state) {
        TAChipFunc::StrToBinChip(s.texts[i++ & 1023], chip);
        benchmark::DoNotOptimize(chip);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseSingleBet);

void BM_PrintSingleBet(benchmark::State& state)
{
    const Sample s(5, 2);
    size_t i = 0;
    for (auto _ : state) {
        QString t = TAChipFunc::BinChipToStr(s.chips[i++ & 1023]);
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrintSingleBet);

void BM_ParseCompound(benchmark::State& state)
{
    const Sample s(12, 5);
    TBinChipF chip;
    size_t i = 0;
    for (auto _ : state) {
        TAChipFunc::StrToBinChip(s.texts[i++ & 1023], chip);
        benchmark::DoNotOptimize(chip);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseCompound);

void BM_GetChipCountCompound(benchmark::State& state)
{
    const Sample s(int(state.range(0)), 4);
    size_t i = 0;
    for (auto _ : state) {
        int32_t n = TAChipFunc::GetChipCount(s.chips[i++ & 1023]);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetChipCountCompound)->Arg(8)->Arg(20)->Arg(35);

void BM_GetStrChipCountCompound(benchmark::State& state)
{
    const Sample s(12, 4);
    size_t i = 0;
    for (auto _ : state) {
        int32_t n = TAChipFunc::GetStrChipCount(s.texts[i++ & 1023]);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetStrChipCountCompound);

} // namespace

BENCHMARK_MAIN();
