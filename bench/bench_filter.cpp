// The filter run kernel over the full space of single bets: the 16 default common rows, read
// from a bet stream, kept and rejected bets written to two streams.
#include "ComFltForm.h"
#include "Filter_Comm_Base.h"
#include "unt_ChipStream_Base.h"
#include "unt_FilterFactory.h"
#include "unt_FilterRun.h"
#include "bench_fullspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

namespace {

using namespace dvbench;

// The default rows with the back zone switched on wherever a row offers it: front-only AC
// values never reach the default minimum 7, so the plain defaults reject every bet.
QString BackZoneText() {
    QString text;
    for (const dv::TCommFltItem& it : dv::CommFltItems())
        text += QStringLiteral("%1|%2:%3~%4;").arg(it.HasBackZone ? "B" : "R", it.Name).arg(it.DefaultMin).arg(it.DefaultMax);
    return text;
}

struct Figures {
    double seconds = 0, peakMB = 0;
    int64_t kept = 0;
};
std::map<std::string, Figures> g_figures;
double g_copySeconds = 0;

// tolerantTail: rows 9-16 tolerant with the total tolerance 0..2, rows 1-8 strict.
void RunFullSpace(benchmark::State& state, const QString& text, bool tolerantTail, const std::string& label) {
    WriteFullSpace();
    const int threads = int(state.range(0));
    dv::TFilterFactory factory;
    auto* comm = static_cast<dv::TCommFilterBase*>(factory.CreateFilter(QStringLiteral("常用过滤")));
    comm->FltText = text;
    if (tolerantTail) {
        for (size_t i = 8; i < dv::CommFltItems().size(); ++i) comm->ErrItems += dv::CommFltItems()[i].Name + u'|';
        factory.SetTotalErr(true, 0, 2);
    }
    if (!factory.PrepareAll()) {
        state.SkipWithError("preparation failed");
        return;
    }
    dv::TFilterRun::TOptions opt;
    opt.Threads = threads;
    dv::TFilterRunResult res;
    Figures best{1e9, 0, 0};
    for (auto _ : state) {
        ResetPeakMemory();
        const auto t0 = std::chrono::steady_clock::now();
        res = dv::TFilterRun::RunFile(factory, InputPath(), Folder() + "/kept.slf", Folder() + "/rejected.slf",
                                      dv::NullProgress(), opt);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!res.Ok) {
            state.SkipWithError(res.Error.toStdString().c_str());
            return;
        }
        const double mb = PeakMemoryMB();
        if (s < best.seconds) best = Figures{s, best.peakMB, res.Kept};
        best.peakMB = std::max(best.peakMB, mb);
    }
    g_figures[label + " / " + (threads == 1 ? std::string("1 thread") : std::to_string(threads) + " threads")] = best;
    state.counters["kept"] = double(res.Kept);
    state.counters["rejected"] = double(res.Rejected);
    state.counters["run_MB"] = best.peakMB;
    state.counters["threads"] = threads;
}

// The same bytes through read and write, 4 MB at a time: the floor of any run that reads the
// input and writes it out again.
void BM_PlainCopy(benchmark::State& state) {
    WriteFullSpace();
    double best = 1e9;
    std::vector<char> buf(size_t(4) << 20);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QFile in(InputPath()), out(Folder() + "/copy.slf");
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (qint64 n; (n = in.read(buf.data(), qint64(buf.size()))) > 0;) out.write(buf.data(), n);
        out.close();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    g_copySeconds = best;
    QFile::remove(Folder() + "/copy.slf");
}

void BM_FilterRunFullSpace(benchmark::State& state) {
    RunFullSpace(state, dv::DefaultCommFilterText(), false, "16 rows strict");
}
void BM_FilterRunFullSpaceTolerant(benchmark::State& state) {
    RunFullSpace(state, dv::DefaultCommFilterText(), true, "rows 1-8 strict, 9-16 tolerant, total 0..2");
}
void BM_FilterRunFullSpaceBackZone(benchmark::State& state) {
    RunFullSpace(state, BackZoneText(), false, "16 rows with back zone");
}
// One cheap row that reads the back numbers: every bet is judged by itself, so this shows the
// kernel's per-bet path (verdicts, the split into both outputs) rather than the filter's.
void BM_FilterRunFullSpaceOneBackRow(benchmark::State& state) {
    RunFullSpace(state, QStringLiteral("B|号码和值:70~110;"), false, "1 row over all 7 numbers");
}
void BM_FilterRunFullSpaceOneRow(benchmark::State& state) {
    RunFullSpace(state, QStringLiteral("R|号码和值:60~100;"), false, "1 row over the front numbers");
}

int AllCores() { return int(std::max(1u, std::thread::hardware_concurrency())); }

} // namespace

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_FilterRunFullSpaceTolerant)->Arg(1)->Arg(AllCores())->Unit(benchmark::kMillisecond)
    ->Iterations(5)->UseRealTime();
BENCHMARK(BM_FilterRunFullSpace)->Arg(1)->Arg(AllCores())->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FilterRunFullSpaceOneRow)->Arg(1)->Arg(AllCores())->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FilterRunFullSpaceOneBackRow)->Arg(1)->Arg(AllCores())->Unit(benchmark::kMillisecond)
    ->Iterations(3)->UseRealTime();
BENCHMARK(BM_FilterRunFullSpaceBackZone)->Arg(1)->Arg(4)->Arg(8)->Arg(AllCores())->Unit(benchmark::kMillisecond)
    ->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nfilter run, 21425712 single bets, stream in, kept and rejected streams out\n"
                "(best time; the most memory any run added to the process):\n");
    std::printf("  %-58s %9s %9s %10s\n", "case / threads", "ms", "peak MB", "kept");
    std::printf("  %-58s %9.1f\n", "plain copy of the input file", g_copySeconds * 1000);
    for (const auto& [k, f] : g_figures)
        std::printf("  %-58s %9.1f %9.1f %10lld\n", k.c_str(), f.seconds * 1000, f.peakMB, (long long)f.kept);
    return 0;
}
