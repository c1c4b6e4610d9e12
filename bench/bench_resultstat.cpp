// Result statistics over every single bet of the game (21425712 bets): the counts of the
// result analysis (per front number, and of every 1-, 2- and 3-number combination) and the
// distribution of one indicator. Each as the split writes the bets (the back pairs of a front
// combination together) and shuffled (no two neighbours share their front numbers), on all
// cores and on one.
#include "bench_fullspace.h"
#include "unt_ChipStream.h"
#include "unt_LotFunc.h"
#include "unt_ResultAnlyse.h"
#include "unt_ResultStat.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

QString ShuffledPath() { return dvbench::Folder() + "/full_shuffled.slf"; }

// The full space in a fixed random order.
void WriteShuffled() {
    dvbench::WriteFullSpace();
    if (QFile(ShuffledPath()).size() == QFile(dvbench::InputPath()).size()) return;
    QFile in(dvbench::InputPath());
    in.open(QIODevice::ReadOnly);
    QByteArray bytes = in.readAll();
    const int64_t n = (bytes.size() - 32) / 7;
    auto* rec = reinterpret_cast<TBinChipF*>(bytes.data() + 32);
    std::mt19937_64 rng(31);
    for (int64_t i = n - 1; i > 0; --i) std::swap(rec[i], rec[std::uniform_int_distribution<int64_t>(0, i)(rng)]);
    QFile out(ShuffledPath());
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
}

TChipStream& Stream(bool shuffled) {
    static std::unique_ptr<TChipStream> ordered, mixed;
    auto& s = shuffled ? mixed : ordered;
    if (!s) {
        if (shuffled) WriteShuffled();
        else dvbench::WriteFullSpace();
        s = std::make_unique<TChipStream>(shuffled ? ShuffledPath() : dvbench::InputPath());
    }
    return *s;
}

// range(0): k; range(1): shuffled; range(2): threads (0 all cores).
void BM_ResultCombos(benchmark::State& state) {
    TChipStream& s = Stream(state.range(1) != 0);
    const dv::TScanOptions o{int(state.range(2)), 1 << 16};
    dv::TComboCounts c;
    for (auto _ : state) {
        if (!dv::TResultAnlyse::CountCombos(s, int(state.range(0)), c, dv::NullProgress(), o).Ok)
            state.SkipWithError("scan");
        benchmark::DoNotOptimize(c.Counts.data());
    }
    state.counters["bets"] = double(c.TotalBets);
    state.counters["first"] = double(c.Counts.empty() ? 0 : c.Counts.front());
}
BENCHMARK(BM_ResultCombos)
    ->ArgsProduct({{1, 2, 3}, {0, 1}, {0}})
    ->Args({3, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ResultCodes(benchmark::State& state) {
    TChipStream& s = Stream(state.range(0) != 0);
    dv::TCodeCounts c;
    for (auto _ : state) {
        if (!dv::TResultAnlyse::CountCodes(s, 1, s.RecordCount, c).Ok) state.SkipWithError("scan");
        benchmark::DoNotOptimize(c.Counters.data());
    }
    state.counters["bets"] = double(c.TotalBets);
}
BENCHMARK(BM_ResultCodes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// range(0): tab index; range(1): shuffled; range(2): threads; all seven positions unless
// range(3) asks for the front only.
void BM_ResultStat(benchmark::State& state) {
    TChipStream& s = Stream(state.range(1) != 0);
    const dv::TResultStatTab& tab = dv::TResultStat::Tabs()[size_t(state.range(0))];
    dv::TPosMask mask{1, 1, 1, 1, 1, 1, 1};
    if (state.range(3)) mask[5] = mask[6] = 0;
    dv::TResultStatItem item;
    dv::TResultStat::ItemOf(QString::fromUtf8(tab.Caption), tab.Divisor, mask, item);
    const dv::TScanOptions o{int(state.range(2)), 1 << 16};
    dv::TResultDistribution d;
    for (auto _ : state) {
        if (!dv::TResultStat::Compute(s, item, d, dv::NullProgress(), o).Ok) state.SkipWithError("scan");
        benchmark::DoNotOptimize(d.Counts.data());
    }
    state.SetLabel(tab.Caption);
    state.counters["bets"] = double(d.Bets);
}
// 奇号个数, 号码和值, AC值, 和值除7余数.
BENCHMARK(BM_ResultStat)
    ->ArgsProduct({{0, 7, 10, 13}, {0, 1}, {0}, {0}})
    ->Args({7, 1, 1, 0})
    ->Args({7, 1, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
