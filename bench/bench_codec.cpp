// Speed of the bet codec and of the combination enumeration.
#include "unt_AChipFunc.h"
#include "unt_Combination.h"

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

// Runs op on the sample's items in turn, one item an iteration.
template <class Op>
void OverSample(benchmark::State& state, Op op)
{
    size_t i = 0;
    for (auto _ : state) op(i++ & 1023);
    state.SetItemsProcessed(state.iterations());
}

void ParseBets(benchmark::State& state, int fronts, int backs)
{
    const Sample s(fronts, backs);
    TBinChipF chip;
    OverSample(state, [&](size_t i) {
        TAChipFunc::StrToBinChip(s.texts[i], chip);
        benchmark::DoNotOptimize(chip);
    });
}

void BM_ParseSingleBet(benchmark::State& state) { ParseBets(state, 5, 2); }
BENCHMARK(BM_ParseSingleBet);

void BM_PrintSingleBet(benchmark::State& state)
{
    const Sample s(5, 2);
    OverSample(state, [&](size_t i) {
        QString t = TAChipFunc::BinChipToStr(s.chips[i]);
        benchmark::DoNotOptimize(t);
    });
}
BENCHMARK(BM_PrintSingleBet);

void BM_ParseCompound(benchmark::State& state) { ParseBets(state, 12, 5); }
BENCHMARK(BM_ParseCompound);

void BM_GetChipCountCompound(benchmark::State& state)
{
    const Sample s(int(state.range(0)), 4);
    OverSample(state, [&](size_t i) {
        int32_t n = TAChipFunc::GetChipCount(s.chips[i]);
        benchmark::DoNotOptimize(n);
    });
}
BENCHMARK(BM_GetChipCountCompound)->Arg(8)->Arg(20)->Arg(35);

void BM_GetStrChipCountCompound(benchmark::State& state)
{
    const Sample s(12, 4);
    OverSample(state, [&](size_t i) {
        int32_t n = TAChipFunc::GetStrChipCount(s.texts[i]);
        benchmark::DoNotOptimize(n);
    });
}
BENCHMARK(BM_GetStrChipCountCompound);

// "01".."35", one a line, as the combination takes its items.
QString FrontLabels()
{
    QString labels;
    for (int i = 1; i <= 35; ++i) labels += QStringLiteral("\r\n%1").arg(i, 2, 10, QLatin1Char('0'));
    return labels;
}

// All 324632 front combinations of 35 numbers as bet records: enumerate, then build records.
void BM_EnumerateAll5of35AsRecords(benchmark::State& state)
{
    const QString labels = FrontLabels();
    TArrBinChipF chips;
    for (auto _ : state) {
        TCombination comb(35, 0, 5);
        comb.SetItems(labels);
        comb.Execute(0);
        comb.GetBinChips(chips);
        benchmark::DoNotOptimize(chips.data());
    }
    state.SetItemsProcessed(state.iterations() * 324632);
    state.counters["records"] = double(chips.size());
}
BENCHMARK(BM_EnumerateAll5of35AsRecords)->Unit(benchmark::kMillisecond);

// The same with a banker rule (two bankers, at least one kept).
void BM_EnumerateBankers(benchmark::State& state)
{
    const QString labels = FrontLabels();
    TArrBinChipF chips;
    for (auto _ : state) {
        TCombination comb(35, 2, 5);
        comb.SetItems(labels);
        comb.SetDanText(QStringLiteral("07 21"));
        comb.SetDanRange(1, 2);
        comb.Execute(2);
        comb.GetBinChips(chips);
        benchmark::DoNotOptimize(chips.data());
    }
    state.counters["records"] = double(chips.size());
}
BENCHMARK(BM_EnumerateBankers)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
