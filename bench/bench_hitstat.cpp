// The hit statistics of a result against the compounds of a filter dialog: the full space of
// single bets (21425712, read from its stream file with positioned reads) against 200
// compounds of 10 to 16 front and 2 to 4 back numbers, in one pass on all cores and on one.
#include "unt_FilterRun.h"
#include "unt_HitStat.h"
#include "bench_fullspace.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using namespace dvbench;

// Builds each compound as a bit mask: front number n is bit n - 1, back number n is bit 39 + n.
// The fixed seed gives the same compounds on every run. A number drawn twice sets the same bit
// again, so the loops go on until the bit count is reached, not for a fixed number of draws.
std::vector<uint64_t> Compounds(int n) {
    QRandomGenerator rnd(24);
    std::vector<uint64_t> out;
    for (int i = 0; i < n; ++i) {
        uint64_t m = 0;
        // bounded(7) yields 0 to 6, hence 10 to 16 fronts; bounded(3) yields 0 to 2, hence 2 to 4
        // backs.
        const int fronts = 10 + int(rnd.bounded(7)), backs = 2 + int(rnd.bounded(3));
        while (std::popcount(m & ((uint64_t(1) << 35) - 1)) < fronts) m |= uint64_t(1) << rnd.bounded(35);
        while (std::popcount(m >> 40) < backs) m |= uint64_t(1) << (40 + rnd.bounded(12));
        out.push_back(m);
    }
    return out;
}

// Best times for the closing line: slot 0 for the run on all cores, slot 1 for the single thread.
double g_seconds[2] = {0, 0};

void HitStatFullSpace(benchmark::State& state) {
    WriteFullSpace();
    const int threads = int(state.range(0));
    const std::vector<uint64_t> compounds = Compounds(200);
    // Opened once and reused by all rounds, so opening is not timed.
    dv::TFileChipSource source;
    if (!source.Open(InputPath())) {
        state.SkipWithError("no full-space stream");
        return;
    }
    double best = 1e9;
    int64_t checksum = 0;
    for (auto _ : state) {
        std::vector<dv::THitStat::THistogram> hist;
        QString error;
        const auto t0 = std::chrono::steady_clock::now();
        if (!dv::THitStat::Count(source, compounds, hist, dv::NullProgress(), error, {threads, 1 << 16})) {
            state.SkipWithError("count failed");
            return;
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        // Restarted each round. It folds the histograms into one number that depends on the
        // counts: h[2] = 10 and h[3] = 4 add 22.
        checksum = 0;
        for (const auto& h : hist) checksum += h[2] + 3 * h[3];
        benchmark::DoNotOptimize(checksum);
    }
    // Argument 1 goes to slot 1 and argument 0 to slot 0, the order main prints them in.
    g_seconds[threads == 1 ? 1 : 0] = best;
    state.counters["bets"] = 21425712;
    state.counters["compounds"] = 200;
    state.counters["seconds"] = best;
}

BENCHMARK(HitStatFullSpace)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("hit statistics, 21425712 bets x 200 compounds: %.3f s on all %u cores, %.3f s on one\n", g_seconds[0],
                std::thread::hardware_concurrency(), g_seconds[1]);
    benchmark::Shutdown();
    return 0;
}
