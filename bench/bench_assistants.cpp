// The assistants' long work: the tolerance assistant over 300 draws of the shipped history with
// the forty built-in types each with one condition line (the whole set, as the total-tolerance
// assistant counts it), and the hit sort of the full space of single bets against 100 media
// compounds in both directions, with the bet-to-media list sorted by a count and by the bets.
#include "TdmLottery.h"
#include "unt_ChipStream.h"
#include "unt_FilterCatalogue.h"
#include "unt_FilterFactory.h"
#include "unt_FltErrStat.h"
#include "unt_HistoryArray.h"
#include "unt_HitSort.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"
#include "bench_fullspace.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using namespace dvbench;

// One condition line of each built-in type (with the header line a type needs before it).
const std::vector<std::pair<QString, QString>>& OneLineFilters() {
    // Built once on first use. The first string is passed to CreateFilter, so it must match a
    // registered type name exactly; the second becomes FltText, with \r\n between lines.
    static const std::vector<std::pair<QString, QString>> t = {
        {"常用过滤", "R|号码和值:60~160;"},
        {"分组号码过滤", "奇号个数|YYYYYnn:1,2,3,4"},
        {"号码和值过滤", "K-号码和值|YYYYYnn:60~130"},
        {"连续号码过滤", "连号个数|YYYYYnn:0,1"},
        {"号码组合过滤", "D-\\0**"},
        {"号码尾数过滤", "K-尾数最大值|YYYYYnn:6~9"},
        {"冷号过滤", "03 07 12 19 25 31:0~1"},
        {"定位过滤", "D-0* ** ** ** **"},
        {"交集滤除", "01 02 03 04 05 06 07 08 09 10 + 01 02 03 04 05 06"},
        {"交集保留", "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 + 01 02 03 04 05 06 07 08"},
        {"开奖历史过滤", "D5"},
        {"号码匹配过滤", "01 05 09 13 17 21 25 29 33:1,2"},
        {"平均命中过滤", "0.8~2.2\r\n01 03 05 07 09 11 + 01 02"},
        {"号码遗传过滤", "YC0:04 15 17 24 31 + 06 09:0~2"},
        {"断点过滤", "K-断点数|YYYYYnn:4"},
        {"数字特征过滤", "D-数字奇偶特征:11111"},
        {"超级媒体过滤", "Y|体坛周报|03 08 12 19 27 31 + 05 09|0-2|0-3|保留"},
        {"超级媒体对比过滤", "甲|01 03 09 15 22 27 + 04 11,乙|02 03 10 15 28 33 + 01 11\r\n"
                             "甲|01 03 09 15 22 27 + 04 11-乙|02 03 10 15 28 33 + 01 11:-2~2|-4~4"},
        {"历史指标排除过滤", "G0:号码和值"},
        {"和值奇偶过滤", "号码和值|YYYYYnn:1"},
        {"余数个数过滤", "YYYYYnn|3/0:1,2,3"},
        {"号码区间过滤", "YYYYYnn|01-12:1,2,3"},
        {"号码等级和过滤", "K-1=01 02 03 04 05 06 07,2=08 09 10 11 12 13 14,3=15 16 17 18 19 20 21|5-13"},
        {"遗漏总值过滤", "K-遗漏总值过滤|YYYYYnn:10~80"},
        {"遗漏区间过滤", "YYYYYnn|0-5:1,2,3"},
        {"冷温热号过滤", "LWR:20\r\nRH:0~3"},
        {"散度偏度过滤", "K-号码散度|YYYYYnn:3~12"},
        {"号码生克过滤", "07生01 12 33"},
        {"号码搭配过滤", "07|01 12 33:0,1"},
        {"行列组合过滤", "YYYYYYY\r\nR1R2:1~4"},
        {"江恩螺旋过滤", "YYYYYnn\r\nR3R4C3C4:0~3"},
        {"衡值轮盘阵过滤", "A圈:0~3"},
        {"尾数匹配过滤", "0123,45678,,,,,:0,1"},
        {"高级常规过滤", "B-奇号个数|2,3,4,5:1"},
        {"位势间距", "1=0-3|2=0-5|3=0-5:0,1,2,3"},
        {"尾数类型", "YYYYYnn-号码和值|1*0**2:0,1,2"},
        {"位势号码", "1=1-8|5=28-35:1,2"},
        {"尾数个数", "YYYYYnn\\1,3,5:0,1,2"},
        {"定位余数", "3/0,1,2,0,1,,:0,1,2"},
        {"余数比例", "R3|0=1,1=2:0,1"},
    };
    return t;
}

// The shipped draw history (a copy), the issue after its last draw as the current issue.
bool OpenHistory(TdmLottery& db) {
    // The process id keeps benchmark processes running at the same time from sharing one copy.
    // main builds the same name again to delete the file, so the two must stay alike.
    const QString copy = Folder() + QStringLiteral("/assistants-%1.db").arg(QCoreApplication::applicationPid());
    QDir().mkpath(Folder());
    // QFile::copy does not overwrite an existing file, so a copy left under this name has to go
    // first.
    QFile::remove(copy);
    if (!QFile::copy(QStringLiteral(DV_BIN_DIR) + "/data/dazezo.db", copy) || !db.OpenDatabase(copy)) return false;
    // The global points at the caller's object, which therefore has to outlive the benchmarks;
    // main keeps it on its stack until it returns.
    dmLottery = &db;
    for (const QString& issue : TLotIssue::GetIssueList(true).split(QStringLiteral("\r\n"))) {
        // Issues whose result is blank are passed over, and the first one in the list with a
        // result decides the current issue.
        if (TLotIssue::GetResultByOffset(issue, 0).trimmed().isEmpty()) continue;
        const QString next = TLotIssue::GetNextIssue(issue);
        // With no next issue known, a z is appended, which gives a text that sorts directly behind
        // the last issue.
        CurIssue = next.isEmpty() ? issue + u'z' : next;
        return true;
    }
    return false;
}

// Stays 0 when the command line filters the tolerance benchmark out; main then leaves out its
// summary line.
int g_setSize = 0;
// Starts far above any real run so that the first measurement replaces it through std::min.
double g_tolSeconds = 1e9;

// Counts the set over the last 300 draws, as the total-tolerance assistant does (progress and
// preparation included).
void BM_ToleranceAllTypes300Draws(benchmark::State& state) {
    dv::TFilterFactory factory;
    // The set is filled once, outside the timed loop. main must have registered the catalogue
    // types before this runs.
    for (const auto& [type, text] : OneLineFilters()) factory.CreateFilter(type)->FltText = text;
    g_setSize = factory.GetCount();
    dv::THistoryArray history;
    // The count test also guards the index Count() - 300 used below.
    if (!history.Load() || history.Count() < 300) {
        state.SkipWithError("no draw history");
        return;
    }
    dv::TFltErrStat stat;
    stat.Kind = 0;
    stat.Factory = &factory;
    stat.MaxIssue = history[history.Count() - 1].Issue;
    // Both ends belong to the range: with 2952 draws, indexes 2652 to 2951 make exactly 300.
    stat.MinIssue = history[history.Count() - 300].Issue;
    for (auto _ : state) {
        // The library reports an average over the iterations, so a separate clock is kept here to
        // find the best one for the summary in main.
        const auto t0 = std::chrono::steady_clock::now();
        if (!stat.ComputeErrCounts(history, dv::NullProgress())) {
            state.SkipWithError("a filter could not be prepared");
            return;
        }
        g_tolSeconds = std::min(g_tolSeconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["draws"] = double(stat.Values.size());
    state.counters["filters"] = g_setSize;
}
// The iteration count is fixed because one pass is long, and wall-clock time is reported so that
// work on other threads is included.
BENCHMARK(BM_ToleranceAllTypes300Draws)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// 100 media compounds of 6 to 10 front and 1 to 3 back numbers.
const std::vector<uint64_t>& Compounds() {
    static const std::vector<uint64_t> c = [] {
        // The fixed seed yields the same 100 compounds in each process, which keeps timings
        // comparable between runs.
        QRandomGenerator rng(100);
        std::vector<uint64_t> out;
        for (int i = 0; i < 100; ++i) {
            uint64_t m = 0;
            // bounded(5) returns 0 to 4, so f is 6 to 10, and b is 1 to 3. The loops below test
            // the bit count rather than the number of draws, since drawing a number twice sets no
            // new bit.
            const int f = 6 + int(rng.bounded(5)), b = 1 + int(rng.bounded(3));
            while (std::popcount(m & kFrontMaskBits) < f) m |= uint64_t(1) << rng.bounded(35);
            while (std::popcount(m & kBackMaskBits) < b) m |= uint64_t(1) << (40 + rng.bounded(12));
            out.push_back(m);
        }
        return out;
    }();
    return c;
}

TChipStream& FullStream() {
    // Runs ahead of the static below, so the input is in place before the stream is first opened.
    // Later calls repeat this step but reuse the open stream.
    WriteFullSpace();
    static TChipStream s(InputPath());
    return s;
}

int AllCores() { return int(std::max(1u, std::thread::hardware_concurrency())); }

void BM_HitSortMediaToBet(benchmark::State& state) {
    dv::TStreamChipSource source(FullStream());
    dv::THitScanOptions opt;
    // The benchmark argument is the thread setting, registered below as 0 and 1.
    opt.Threads = int(state.range(0));
    std::vector<dv::THitCounts> counts;
    for (auto _ : state)
        if (!dv::THitSort::CountMediaHits(source, Compounds(), counts, dv::NullProgress(), opt).Ok)
            state.SkipWithError("read failed");
    state.counters["bets"] = double(source.Count());
}
BENCHMARK(BM_HitSortMediaToBet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_HitSortBetToMedia(benchmark::State& state) {
    dv::TStreamChipSource source(FullStream());
    dv::THitScanOptions opt;
    opt.Threads = int(state.range(0));
    dv::TBetHitTable table;
    for (auto _ : state) {
        // Resetting in each iteration means that run_MB, read after the loop, describes the last
        // iteration alone.
        ResetPeakMemory();
        if (!dv::THitSort::CountBetHits(source, Compounds(), table, dv::NullProgress(), opt).Ok)
            state.SkipWithError("read failed");
    }
    state.counters["table_MB"] = double(table.Bytes()) / (1024.0 * 1024.0);
    state.counters["run_MB"] = PeakMemoryMB();
}
BENCHMARK(BM_HitSortBetToMedia)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// Sorting the 21425712 rows of the bet-to-media list by a count (as text) and by the bets.
void BM_HitSortBetListSort(benchmark::State& state) {
    // The rows keep a pointer to this source, so it must live as long as they do. Being the
    // earlier static, it is also destroyed after them.
    static dv::TStreamChipSource source(FullStream());
    // Counting happens once, outside the timed loop, and the table is moved into the rows to avoid
    // a second copy of it.
    static dv::THitSortRows rows = [] {
        dv::TBetHitTable table;
        dv::THitSort::CountBetHits(source, Compounds(), table, dv::NullProgress());
        dv::THitSortRows r;
        r.SetBets(&source, std::move(table));
        return r;
    }();
    const int column = int(state.range(0));
    // The rows are static, so a sort starts from the order the previous iteration or the previous
    // column left behind, not from the original one.
    for (auto _ : state) rows.Sort(column, true);
}
BENCHMARK(BM_HitSortBetListSort)->Arg(5)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TdmLottery db;
    // A missing history does not stop the program: the hit sort does not use it, and the tolerance
    // benchmark checks for itself.
    if (!OpenHistory(db)) std::printf("no draw history\n");
    // Has to come before the benchmarks run, since they create filters by type name.
    dv::RegisterCatalogueFilters();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_setSize > 0)
        std::printf("\ntolerance assistant, %d filters of the 40 built-in types, 300 draws: %.2f s (best)\n", g_setSize,
                    g_tolSeconds);
    // 21425712 is C(35, 5) * C(12, 2) = 324632 * 66, the number of single bets.
    std::printf("hit sort: 21425712 single bets, 100 compounds, all cores = %d\n", AllCores());
    QFile::remove(Folder() + QStringLiteral("/assistants-%1.db").arg(QCoreApplication::applicationPid()));
    return 0;
}
