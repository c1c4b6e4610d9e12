// The main road without the window: the full permutation of 01-35 + 01-12 bet into the result,
// then the filter run of the filter action with the 16 default common rows (split, copy,
// judging on all cores, both output files), then the first page of the result list.
#include "Filter_Comm_Base.h"
#include "unt_Chip.h"
#include "unt_ChipStream.h"
#include "unt_FilterAction.h"
#include "unt_FilterFactory.h"
#include "unt_ResultModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

namespace {

// Scratch folder for the three stream files. main also exports it as DEDIVANTIRO_HOME and deletes
// it at the end, so nothing worth keeping may be put there.
QString Folder() { return QDir::tempPath() + "/dv_bench_filterrun"; }

const QString kAll = QStringLiteral(
    "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 + "
    "01 02 03 04 05 06 07 08 09 10 11 12");

// The default rows with the back zone on where a row offers it (the plain defaults reject
// every bet: front-only AC values never reach the default minimum).
QString BackZoneText() {
    // Each row becomes one "zone|name:min~max;" entry. The two-argument arg() fills zone and name
    // in one pass, so a percent sign inside a name cannot be taken for a placeholder.
    QString text;
    for (const dv::TCommFltItem& it : dv::CommFltItems())
        text += QStringLiteral("%1|%2:%3~%4;").arg(it.HasBackZone ? "B" : "R", it.Name).arg(it.DefaultMin).arg(it.DefaultMax);
    return text;
}

struct Times {
    // Seconds for each stage; the page time is turned into milliseconds only when it is printed.
    double bet = 0, filter = 0, page = 0;
    int64_t kept = 0;
};
// Filled at the end of each RunRoad and read by main after all benchmarks. The keys sort as text,
// so "default rows/16" is printed before "default rows/8".
std::map<std::string, Times> g_best;

// Times the three stages between four clock readings. The filter is prepared once before the loop,
// so its preparation is in no figure and all rounds share the same factory.
void RunRoad(benchmark::State& state, const QString& text, const std::string& label) {
    QDir().mkpath(Folder());
    const QString cur = Folder() + "/~CurTZ.tmp", temp = Folder() + "/~TempTZ.tmp", flt = Folder() + "/~FltTZ.tmp";
    dv::TFilterFactory factory;
    factory.CreateFilter(QStringLiteral("常用过滤"))->FltText = text;
    if (!factory.PrepareAll()) {
        state.SkipWithError("preparation failed");
        return;
    }
    dv::TFilterRun::TOptions opt;
    opt.Threads = int(state.range(0));
    // The huge start values make the first finished round replace them.
    Times best{1e9, 1e9, 1e9, 0};
    for (auto _ : state) {
        // Removed before the stream is created on this path, so a round does not start from the
        // bets of the one before.
        QFile::remove(cur);
        TChipStream result(cur);
        const auto t0 = std::chrono::steady_clock::now();
        // The bet: the bet project of the bet action, full permutation of 01-35 + 01-12.
        TChip chip;
        chip.SetResultStream(&result);
        chip.ChipText = kAll;
        chip.ChipMethod = QStringLiteral("全排列");
        // The expected count is C(35,5) * C(12,2) = 324632 * 66 = 21425712. Any other result ends
        // the benchmark, since its times would not be comparable.
        if (chip.Execute() != 21425712) {
            state.SkipWithError(("bet failed: " + chip.GetLastError()).toStdString().c_str());
            return;
        }
        const auto t1 = std::chrono::steady_clock::now();
        const dv::TFilterAction::TResult r =
            dv::TFilterAction::Run(result, factory, temp, flt, dv::NullProgress(), QString::number(result.TotalBets), opt);
        const auto t2 = std::chrono::steady_clock::now();
        dv::TResultModel model;
        model.ShowPage(result, 1);
        const auto t3 = std::chrono::steady_clock::now();
        // Checked after the last clock reading, so the check adds nothing to a stage; a run that
        // is not Done never reaches the best times.
        if (r.Outcome != dv::TFilterAction::TOutcome::Done) {
            state.SkipWithError(r.Message.toStdString().c_str());
            return;
        }
        auto s = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
        // Rounds are compared by bet plus filter, and the winner is stored whole. With rounds of 2
        // + 3 s and 1 + 5 s the first is kept, although its bet was slower; the page time is
        // likewise that round's own, not the lowest seen.
        if (s(t0, t2) < best.bet + best.filter) best = Times{s(t0, t1), s(t1, t2), s(t2, t3), r.Kept};
        state.counters["kept"] = double(r.Kept);
        state.counters["rejected"] = double(r.Rejected);
        // The counters are overwritten each round and so show the last one, while the closing
        // table shows the best.
        state.counters["page_ms"] = s(t2, t3) * 1000;
    }
    state.counters["threads"] = double(opt.Threads);
    g_best[label + "/" + std::to_string(opt.Threads)] = best;
}

void BM_BetAndFilterDefaultRows(benchmark::State& state) { RunRoad(state, dv::DefaultCommFilterText(), "default rows"); }
void BM_BetAndFilterBackZone(benchmark::State& state) { RunRoad(state, BackZoneText(), "rows with back zone"); }

// hardware_concurrency may return 0 when the number is unknown; the lower bound turns that into
// one thread.
int AllCores() { return int(std::max(1u, std::thread::hardware_concurrency())); }

} // namespace

// The work is spread over several threads, so wall-clock time is reported instead of the main
// thread's CPU time.
BENCHMARK(BM_BetAndFilterDefaultRows)->Arg(8)->Arg(AllCores())->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BetAndFilterBackZone)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
    // Set before the application object and the benchmarks exist, so that code reading the
    // variable at any later point finds the scratch folder.
    qputenv("DEDIVANTIRO_HOME", QFile::encodeName(Folder()));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nbet 01-35 + 01-12 (21425712 bets), filter run, first page (best of 3):\n");
    std::printf("  %-26s %8s %8s %10s %9s %10s\n", "case/threads", "bet s", "filter s", "bet+flt s", "page ms", "kept");
    for (const auto& [k, t] : g_best)
        std::printf("  %-26s %8.3f %8.3f %10.3f %9.2f %10lld\n", k.c_str(), t.bet, t.filter, t.bet + t.filter,
                    t.page * 1000, (long long)t.kept);
    // By now the streams, all local to RunRoad, have been destroyed, so the folder can go.
    QDir(Folder()).removeRecursively();
    return 0;
}
