// The catalogue's filter types over the full space of single bets (stream in, kept and
// rejected streams out): each type with a typical filter of a few lines beside the common
// filter with one row, in the same process, on all cores and on one thread; then every type
// in one filter set.
#include "Filter_Comm_Base.h"
#include "unt_FilterCatalogue.h"
#include "unt_FilterFactory.h"
#include "unt_FilterRun.h"
#include "bench_fullspace.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

namespace {

using namespace dvbench;

// A typical filter of each type: a few lines, as the dialogs write them.
const std::vector<std::pair<QString, QString>>& TypicalFilters() {
    static const std::vector<std::pair<QString, QString>> t = {
        {"和值奇偶过滤", "号码和值|YYYYYnn:1\r\n邻号间距和|YYYYYnn:0\r\n尾号位积和|YYYYYnn:1"},
        {"余数个数过滤", "YYYYYnn|3/0:1,2,3\r\nYYYYYnn|10\\1,3,5:0,1,2\r\nYYYYYnn|4/2:0,1,2,3\r\nYYYYYnn|5/0,1:1,2,3,4"},
        {"号码区间过滤", "YYYYYnn|01-12:1,2,3\r\nYYYYYnn|13-24:1,2,3\r\nYYYYYnn|25-35:0,1,2,3\r\nYYYYYnn|01-07:0,1,2"},
    };
    return t;
}

const QString kCommonOneRow = QStringLiteral("R|号码和值:60~160;");
const QString kCommonLabel = QStringLiteral("常用过滤 (1 row)");
const QString kAllLabel = QStringLiteral("all types in one set");

struct Figures {
    double seconds = 1e9, peakMB = 0;
    int64_t kept = 0;
};
std::map<std::pair<QString, int>, Figures> g_figures;

int AllCores() { return int(std::max(1u, std::thread::hardware_concurrency())); }

// Fills the factory with the filters of the label: the common row, one type, or all types.
bool Build(dv::TFilterFactory& factory, const QString& label) {
    if (label == kCommonLabel) {
        factory.CreateFilter(QStringLiteral("常用过滤"))->FltText = kCommonOneRow;
    } else {
        for (const auto& [type, text] : TypicalFilters()) {
            if (label != kAllLabel && label != type) continue;
            dv::TFilter* f = factory.CreateFilter(type);
            f->FltText = text;
            f->InTotalErr = label == kAllLabel;
        }
        // All types together: two failing filters are allowed, or hardly a bet stays.
        if (label == kAllLabel) factory.SetTotalErr(true, 0, 2);
    }
    return factory.PrepareAll();
}

void RunCase(benchmark::State& state, const QString& label, int threads) {
    WriteFullSpace();
    dv::TFilterFactory factory;
    if (!Build(factory, label)) {
        state.SkipWithError("preparation failed");
        return;
    }
    dv::TFilterRun::TOptions opt;
    opt.Threads = threads;
    Figures& best = g_figures[{label, threads}];
    dv::TFilterRunResult res;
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
        best.seconds = std::min(best.seconds, s);
        best.peakMB = std::max(best.peakMB, PeakMemoryMB());
        best.kept = res.Kept;
    }
    state.counters["kept"] = double(res.Kept);
    state.counters["run_MB"] = best.peakMB;
}

void Register(const QString& label) {
    for (int threads : {AllCores(), 1}) {
        const std::string name = "catalogue/" + label.toStdString() + "/threads:" + std::to_string(threads);
        benchmark::RegisterBenchmark(name.c_str(), [label, threads](benchmark::State& s) { RunCase(s, label, threads); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(threads == 1 ? 2 : 3)
            ->UseRealTime();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    dv::RegisterCatalogueFilters();
    Register(kCommonLabel);
    for (const auto& t : TypicalFilters()) Register(t.first);
    Register(kAllLabel);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const int all = AllCores();
    const Figures common = g_figures[{kCommonLabel, all}];
    std::printf("\ncatalogue filters, 21425712 single bets, stream in, kept and rejected streams out (best time):\n");
    std::printf("  %-26s %12s %12s %12s %9s %10s\n", "filter", "1 thread ms", "all cores ms", "x common", "peak MB",
                "kept");
    for (const auto& [key, f] : g_figures) {
        if (key.second != all) continue;
        const Figures one = g_figures[{key.first, 1}];
        std::printf("  %-26s %12.1f %12.1f %12.2f %9.1f %10lld\n", key.first.toUtf8().constData(),
                    one.seconds * 1000, f.seconds * 1000, common.seconds > 0 ? f.seconds / common.seconds : 0,
                    f.peakMB, (long long)f.kept);
    }
    std::printf("  (all cores: %d)\n", all);
    return 0;
}
