// Speed of the bet methods over the whole front space: 35 numbers, C(35, 5) = 324632 records
// written with one bulk write.
#include "unt_Chip.h"
#include "unt_ChipStream.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& benchDir() {
    // Qt replaces the XXXXXX with a unique suffix and deletes the directory when this static is
    // destroyed at exit.
    static QTemporaryDir d(QDir::tempPath() + "/dv-bench-XXXXXX");
    return d;
}

// Two back numbers allow a single back pair, so the bet count equals the number of front
// combinations, 324632.
const QString kAll = QStringLiteral(
    "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 + 01 02");

void RunMethod(benchmark::State& state, const char* method, const char* setting) {
    TChipStream stream(benchDir().path() + "/~CurTZ.tmp");
    TChip chip;
    chip.SetResultStream(&stream);
    chip.ChipText = kAll;
    chip.ChipMethod = QString::fromUtf8(method);
    chip.ChipSetting = QString::fromUtf8(setting);
    int64_t bets = 0;
    for (auto _ : state) {
        bets = chip.Execute();
        benchmark::DoNotOptimize(bets);
    }
    // Checks the returned count and the stream together. As the loop calls Execute many times,
    // this also requires that a call replaces the records instead of adding to them.
    if (bets != 324632 || stream.RecordCount != 324632) state.SkipWithError("wrong bet count");
    state.counters["bets"] = double(bets);
    // Lets the library report a rate in bets per second.
    state.SetItemsProcessed(state.iterations() * bets);
}

} // namespace

BENCHMARK_CAPTURE(RunMethod, DanTuo_NoBanker, "普通胆拖", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunMethod, GroupDanTuo_NoBanker, "分组胆拖", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunMethod, DanFullCombine_NoBanker, "设胆全排", "")->Unit(benchmark::kMillisecond);
// The groups hold 17 and 18 numbers, and 0-5 from each excludes nothing: the sum of C(17, k) *
// C(18, 5 - k) for k = 0..5 is again 324632.
BENCHMARK_CAPTURE(RunMethod, GroupOverlay, "分组叠加",
                  "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17:0-5;18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 "
                  "33 34 35:0-5")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunMethod, LastDigitOverlay, "尾号叠加", "0123456789:0-5")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunMethod, FullCombine, "全排列", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunMethod, StandardImmit, "标准注水", "5-5")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunMethod, ColdImmit, "冷号注水", ":0-0")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
