// The filter run kernel over the full space of single bets: the 16 default common rows, read
// from a bet stream, kept and rejected bets written to two streams.
#include "ComFltForm.h"
#include "Filter_Comm_Base.h"
#include "unt_ChipStream_Base.h"
#include "unt_FilterRun.h"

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

QString Folder() { return QDir::tempPath() + "/dv_bench_filter"; }
QString InputPath() { return Folder() + "/full.slf"; }

// Every single bet of 01-35 + 01-12, front combinations outside, back pairs inside, as the
// split writes them.
void WriteFullSpace() {
    QDir().mkpath(Folder());
    if (QFile(InputPath()).size() == 32 + 21425712LL * 7) return;
    QFile f(InputPath());
    f.open(QIODevice::WriteOnly);
    TChipFileHead head;
    head.TotalBets = head.RecordCount = 21425712;
    f.write(reinterpret_cast<const char*>(&head), sizeof head);
    std::vector<TBinChipF> buf;
    buf.reserve(66 * 4096);
    int a[5];
    for (a[0] = 0; a[0] < 35; ++a[0])
        for (a[1] = a[0] + 1; a[1] < 35; ++a[1])
            for (a[2] = a[1] + 1; a[2] < 35; ++a[2])
                for (a[3] = a[2] + 1; a[3] < 35; ++a[3])
                    for (a[4] = a[3] + 1; a[4] < 35; ++a[4]) {
                        uint64_t front = 0;
                        for (int x : a) front |= uint64_t(1) << x;
                        for (int b1 = 0; b1 < 12; ++b1)
                            for (int b2 = b1 + 1; b2 < 12; ++b2)
                                buf.push_back(MaskChip(front | uint64_t(1) << (40 + b1) | uint64_t(1) << (40 + b2)));
                        if (buf.size() >= 66 * 4096) {
                            f.write(reinterpret_cast<const char*>(buf.data()), qint64(buf.size() * 7));
                            buf.clear();
                        }
                    }
    f.write(reinterpret_cast<const char*>(buf.data()), qint64(buf.size() * 7));
}

std::map<int, double> g_seconds;

// The default rows with the back zone switched on wherever a row offers it: front-only AC
// values never reach the default minimum 7, so the plain defaults reject every bet.
QString BackZoneText() {
    QString text;
    for (const dv::TCommFltItem& it : dv::CommFltItems())
        text += QStringLiteral("%1|%2:%3~%4;").arg(it.HasBackZone ? "B" : "R", it.Name).arg(it.DefaultMin).arg(it.DefaultMax);
    return text;
}

void RunFullSpace(benchmark::State& state, const QString& text, bool record) {
    WriteFullSpace();
    const int threads = int(state.range(0));
    dv::TFilterFactory factory;
    dv::TFilter* comm = factory.CreateFilter(QStringLiteral("常用过滤"));
    comm->FltText = text;
    if (!factory.PrepareAll()) {
        state.SkipWithError("preparation failed");
        return;
    }
    dv::TFilterRun::TOptions opt;
    opt.Threads = threads;
    dv::TFilterRunResult res;
    double best = 1e9;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        res = dv::TFilterRun::RunFile(factory, InputPath(), Folder() + "/kept.slf", Folder() + "/rejected.slf",
                                      dv::NullProgress(), opt);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        best = std::min(best, s);
        if (!res.Ok) {
            state.SkipWithError(res.Error.toStdString().c_str());
            return;
        }
    }
    if (record) g_seconds[threads] = best;
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["kept"] = double(res.Kept);
    state.counters["rejected"] = double(res.Rejected);
    state.counters["peak_rss_MB"] = double(ru.ru_maxrss) / 1024.0;
    state.counters["threads"] = threads;
}

void BM_FilterRunFullSpace(benchmark::State& state) { RunFullSpace(state, dv::DefaultCommFilterText(), true); }
void BM_FilterRunFullSpaceBackZone(benchmark::State& state) { RunFullSpace(state, BackZoneText(), false); }

int AllCores() { return int(std::max(1u, std::thread::hardware_concurrency())); }

} // namespace

BENCHMARK(BM_FilterRunFullSpaceBackZone)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FilterRunFullSpace)->Arg(1)->Arg(8)->Arg(AllCores())->Unit(benchmark::kMillisecond)
    ->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_seconds.empty()) {
        std::printf("\nfilter run, 21425712 bets, 16 default common rows (best of 3):\n");
        std::printf("  %-10s %-10s\n", "threads", "seconds");
        for (auto [t, s] : g_seconds) std::printf("  %-10d %-10.3f\n", t, s);
        const int all = AllCores();
        if (g_seconds.count(1) && g_seconds.count(8) && g_seconds.count(all))
            std::printf("  one thread %.3f s | 8 threads %.3f s (%.1fx) | all %d cores %.3f s (%.1fx)\n", g_seconds[1],
                        g_seconds[8], g_seconds[1] / g_seconds[8], all, g_seconds[all], g_seconds[1] / g_seconds[all]);
    }
    return 0;
}
