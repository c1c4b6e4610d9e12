// The catalogue's filter types over the full space of single bets (stream in, kept and
// rejected streams out): each type with a typical filter of a few lines beside the common
// filter with one row, in the same process, on all cores and on one thread; then every type
// in one filter set. The history types read a copy of the shipped draw history (2952 draws)
// with the current issue after its last draw; the media comparison also runs with all pairs
// of 150 media (11175 lines).
#include "Filter_Comm_Base.h"
#include "TdmLottery.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"
#include "unt_MediaFiles.h"
#include "unt_FilterCatalogue.h"
#include "unt_FilterFactory.h"
#include "unt_FilterRun.h"
#include "bench_fullspace.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

namespace {

using namespace dvbench;

// A typical filter of each type: a few lines, as the dialogs write them.
const std::vector<std::pair<QString, QString>>& TypicalFilters() {
    // The type name has three uses: it is passed to CreateFilter, it labels the benchmark, and
    // Build searches for it. A name should therefore appear once and differ from the special
    // labels below.
    static const std::vector<std::pair<QString, QString>> t = {
        {"和值奇偶过滤", "号码和值|YYYYYnn:1\r\n邻号间距和|YYYYYnn:0\r\n尾号位积和|YYYYYnn:1"},
        {"余数个数过滤", "YYYYYnn|3/0:1,2,3\r\nYYYYYnn|10\\1,3,5:0,1,2\r\nYYYYYnn|4/2:0,1,2,3\r\nYYYYYnn|5/0,1:1,2,3,4"},
        {"号码区间过滤", "YYYYYnn|01-12:1,2,3\r\nYYYYYnn|13-24:1,2,3\r\nYYYYYnn|25-35:0,1,2,3\r\nYYYYYnn|01-07:0,1,2"},
        {"分组号码过滤", "奇号个数|YYYYYnn:1,2,3,4\r\n大号个数|YYYYYnn:1,2,3,4\r\n质号个数|YYYYYnn:1,2,3"},
        {"连续号码过滤", "连号个数|YYYYYnn:0,1\r\n奇号连续|YYYYYnn:0,1,2\r\n最大升序连号|YYYYYnn:1,2"},
        {"号码等级和过滤", "K-1=01 02 03 04 05 06 07,2=08 09 10 11 12 13 14,3=15 16 17 18 19 20 21|5-13\r\n"
                           "D-4=30 31 32 33 34 35|8-20\r\nK-1=01 03 05 07 09 11 13 15 17|0-4"},
        {"号码生克过滤", "07生01 12 33\r\n10克11 12\r\n20生21 22 23 24\r\n30克31 32"},
        {"号码搭配过滤", "07|01 12 33:0,1\r\n15|16 17 18 19 20:0,1,2\r\n30|31 32 33 34 35:0,1"},
        {"衡值轮盘阵过滤", "A圈:0~3\r\nB圈+C圈:1~4\r\nd1线:0~1\r\nD圈:0~2"},
        {"尾数匹配过滤", "0123,45678,,,,,:0,1\r\n13579,13579,13579,13579,13579,,:1,2,3,4\r\n02468,,,,02468,,:0,1"},
        {"尾数个数", "YYYYYnn\\1,3,5:0,1,2\r\nYYYYYnn/0,5:0,1,2\r\nYYYYYnn/2,4,6,8:0,1,2,3"},
        {"定位余数", "3/0,1,2,0,1,,:0,1,2\r\n9/012,345,678,012,345,,:0,1,2,3\r\n4/0,1,2,3,0,,:0,1,2"},
        {"号码和值过滤", "K-号码和值|YYYYYnn:60~130\r\nK-尾数和值|YYYYYnn:15~35\r\nD-邻号间距和|YYYYYnn:0~10"},
        {"断点过滤", "K-断点数|YYYYYnn:4\r\nK-奇偶断点|YYYYYnn:0,1\r\nK-大小断点|YYYYYYY:0,1"},
        {"遗漏总值过滤", "K-遗漏总值过滤|YYYYYnn:10~80\r\nD-遗漏总值过滤|YYYYYnn:0~5\r\nK-遗漏总值过滤|YYnnnnn:0~40"},
        {"散度偏度过滤", "K-号码散度|YYYYYnn:3~12\r\nK-号码偏度|YYYYYnn:2~10\r\nK-号码散度|YYYnnnn:1~20"},
        {"号码尾数过滤", "K-尾数最大值|YYYYYnn:6~9\r\nK-尾数和值|YYYYYnn:10~35\r\nD-尾数组数|YYYYYnn:1,2"},
        {"号码组合过滤", "D-\\0**\r\nD-\\5**\r\nK-\\***\r\nD-\\*4*"},
        {"定位过滤", "D-0* ** ** ** **\r\nD-** ** ** ** 1*\r\nD-** 3* ** ** **"},
        {"数字特征过滤", "D-数字奇偶特征:11111\r\nD-数字奇偶特征:00000\r\nK-尾号大小特征:*****"},
        {"行列组合过滤", "YYYYYYY\r\nR1R2:1~4\r\nR5R6C1:1~4\r\nR0:0~3\r\nC0:0~3"},
        {"江恩螺旋过滤", "YYYYYnn\r\nR3R4C3C4:0~3\r\nR1R6:0~3\r\nR0:1~4"},
        {"高级常规过滤", "R-奇号个数|1,2,3,4/B-大号个数|2,3,4,5/R-AC值|5,6,7,8,9:2,3\r\n"
                         "R-连号个数|0,1,2/R-最大邻号间距|5,6,7,8,9,10,11,12,13,14,15,16,17,18:1,2\r\nB-奇号个数|2,3,4,5:1"},
        {"位势间距", "1=0-3|2=0-5|3=0-5:0,1,2,3\r\n4=0-4|5=0-7:1,2\r\n2=0,1|4=0,1:0,1"},
        {"尾数类型", "YYYYYnn-号码和值|1*0**2:0,1,2\r\nYYYYYnn-尾数和值|*0*1*:0,1,2\r\nnnnnnYY-号码和值|1*****:0,1"},
        {"位势号码", "1=1-8|5=28-35:1,2\r\n2=5-15|3=10-25|4=18-30:2,3\r\n6=1-5|7=6-12:1,2"},
        {"余数比例", "R3|0=1,1=2:0,1\r\nR10|0=0,5=0:1,2\r\nB4|0=1,1=2:0,1"},
        {"冷号过滤", "03 07 12 19 25 31:0~1\r\n02 09 14 22 30 + 03 08:0~2\r\n05 11 17 28 33 35:0~2"},
        {"交集滤除", "01 02 03 04 05 06 07 08 09 10 + 01 02 03 04 05 06\r\n20 21 22 23 24 25 26 27 + 07 08 09 10 11 12\r\n"
                     "05 10 15 20 25 30 35 + 01 12"},
        {"交集保留", "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 + 01 02 03 04 05 06 07 08\r\n"
                     "15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 + 05 06 07 08 09 10 11 12"},
        {"开奖历史过滤", "D5;D4;"},
        {"号码匹配过滤", "01 05 09 13 17 21 25 29 33:1,2\r\n02 04 06 08 10 12 14 + 01 02:0,1,2\r\n10 20 30 + 05:0,1"},
        {"平均命中过滤", "0.8~2.2\r\n01 03 05 07 09 11 + 01 02\r\n10 12 14 16 18 20\r\n21 23 25 27 29 31 33 + 03\r\n"
                         "02 06 13 19 24 35 + 11 12"},
        {"号码遗传过滤", "YC0:04 15 17 24 31 + 06 09:0~2\r\nJO0:04 15 17 24 31 + 06 09:1~5\r\nZH1:10 11 25 30 32 + 09 10:1~6"},
        {"超级媒体过滤", "S|0-1\r\nY|体坛周报|03 08 12 19 27 31 + 05 09|0-2|0-3|保留\r\n"
                         "Y|南方体育|01 02 03 04 05 06 07|3-5|3-5|删除\r\nY|足彩310|10 14 18 22 26 30 + 01 02 03|1-4|0-5|保留"},
        {"超级媒体对比过滤", "甲|01 03 09 15 22 27 + 04 11,乙|02 03 10 15 28 33 + 01 11,丙|05 06 07 08 09 + 12\r\n"
                             "甲|01 03 09 15 22 27 + 04 11-乙|02 03 10 15 28 33 + 01 11:-2~2|-4~4\r\n"
                             "甲|01 03 09 15 22 27 + 04 11-丙|05 06 07 08 09 + 12:-2~2|-4~4\r\n"
                             "乙|02 03 10 15 28 33 + 01 11-丙|05 06 07 08 09 + 12:-2~2|-4~4"},
        {"历史指标排除过滤", "G0:号码和值\r\nG0:AC值\r\nG1:奇号个数"},
        {"遗漏区间过滤", "YYYYYnn|0-5:1,2,3\r\nYYYYYnn|10-40:0,1,2\r\nnnnnnYY|0-3:0,1"},
        {"冷温热号过滤", "LWR:20\r\nRH:0~3\r\nWH:1~4\r\nLH:0~3"},
    };
    return t;
}

// All pairs of 150 media, as "添加全部" writes them.
const QString kMedia150Label = QStringLiteral("超级媒体对比过滤 (150 media, 11175 lines)");
QString Media150Text() {
    // Seeded, so that the lines and the number of kept bets are the same in each run.
    QRandomGenerator rng(150);
    TArrMediaChip media;
    for (int i = 0; i < 150; ++i) {
        uint64_t m = 0;
        // Gives 6 to 10 front and 1 to 3 back numbers. The loops below count set bits, so a number
        // drawn twice is simply drawn again.
        const int f = 6 + int(rng.bounded(5)), b = 1 + int(rng.bounded(3));
        while (std::popcount(m & kFrontMaskBits) < f) m |= uint64_t(1) << rng.bounded(35);
        while (std::popcount(m & kBackMaskBits) < b) m |= uint64_t(1) << (40 + rng.bounded(12));
        media.push_back({QStringLiteral("媒体%1").arg(i + 1), TAChipFunc::MaskToStr(m)});
    }
    // The first line lists all media and the pair lines follow, C(150, 2) = 150 * 149 / 2 = 11175
    // of them. The limits are the -2~2 and -4~4 also used in the typical filter.
    return dv::TMediaFiles::CompMediaLine(media) + QStringLiteral("\r\n")
         + dv::TMediaFiles::AllPairLines(media, {-2, 2, -4, 4}).join(QStringLiteral("\r\n"));
}


// This single row is the yardstick: the summary in main divides the time of each filter by the
// time of this one.
const QString kCommonOneRow = QStringLiteral("R|号码和值:60~160;");
const QString kCommonLabel = QStringLiteral("常用过滤 (1 row)");
// The common filter with its 16 rows beside the advanced common filter with the same 16
// indicators as conditions of one line that must all hold (so both keep the same bets), front
// zone and back zone where a row offers it.
const QString kCommon16Label = QStringLiteral("常用过滤 (16 rows)");
const QString kCommon16BackLabel = QStringLiteral("常用过滤 (16 rows, back zone)");
const QString kSupComm16Label = QStringLiteral("高级常规过滤 (16 conditions)");
const QString kSupComm16BackLabel = QStringLiteral("高级常规过滤 (16, back zone)");

QString Common16Text(bool back) {
    QString text;
    // A row without a back zone stays on R even when back is set. SupComm16Text has to choose the
    // zone in the same way, or the two filters would no longer keep the same bets.
    for (const dv::TCommFltItem& it : dv::CommFltItems())
        text += QStringLiteral("%1|%2:%3~%4;").arg(back && it.HasBackZone ? "B" : "R", it.Name).arg(it.DefaultMin).arg(it.DefaultMax);
    return text;
}
QString SupComm16Text(bool back) {
    QStringList conds;
    for (const dv::TCommFltItem& it : dv::CommFltItems()) {
        QStringList values;
        // The advanced filter takes a list of values where the common one takes a range, so limits
        // of 2 and 5 are written out as 2,3,4,5.
        for (int v = it.DefaultMin; v <= it.DefaultMax; ++v) values << QString::number(v);
        conds << QStringLiteral("%1-%2|%3").arg(back && it.HasBackZone ? "B" : "R", it.Name, values.join(u','));
    }
    // The trailing 16 asks for all conditions to hold, so it must equal the number of rows in
    // CommFltItems. With more rows than that, the comparison with the common filter would no
    // longer be like for like.
    return conds.join(u'/') + QStringLiteral(":16");
}
const QString kAllLabel = QStringLiteral("all types in one set");

struct Figures {
    // seconds is lowered with std::min and peakMB raised with std::max, so they start at opposite
    // extremes.
    double seconds = 1e9, peakMB = 0;
    int64_t kept = 0;
};
// Keyed by label and thread count. RunCase fills it while the benchmarks run, and main reads it
// afterwards to print its tables.
std::map<std::pair<QString, int>, Figures> g_figures;

// Output streams of this process only: other benchmark processes share the input file.
QString OutFolder() {
    // The folder is created on the first call and the path is then reused. main deletes the folder
    // once the runs are over.
    static const QString f = [] {
        const QString d = Folder() + QStringLiteral("/catalogue-%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(d);
        return d;
    }();
    return f;
}

int AllCores() { return int(std::max(1u, std::thread::hardware_concurrency())); }

// Fills the factory with the filters of the label: the common row, one type, or all types.
bool Build(dv::TFilterFactory& factory, const QString& label) {
    // Filters are added to what the factory already holds, so callers pass an empty one.
    if (label == kCommonLabel) {
        factory.CreateFilter(QStringLiteral("常用过滤"))->FltText = kCommonOneRow;
    } else if (label == kCommon16Label || label == kCommon16BackLabel) {
        factory.CreateFilter(QStringLiteral("常用过滤"))->FltText = Common16Text(label == kCommon16BackLabel);
    } else if (label == kSupComm16Label || label == kSupComm16BackLabel) {
        factory.CreateFilter(QStringLiteral("高级常规过滤"))->FltText = SupComm16Text(label == kSupComm16BackLabel);
    } else if (label == kMedia150Label) {
        // Cached, because the text has 11175 pair lines and is needed again for the second thread
        // setting.
        static const QString text = Media150Text();
        factory.CreateFilter(QStringLiteral("超级媒体对比过滤"))->FltText = text;
    } else {
        // The set of all types holds the common filter too, with one row.
        if (label == kAllLabel) factory.CreateFilter(QStringLiteral("常用过滤"))->FltText = kCommonOneRow;
        for (const auto& [type, text] : TypicalFilters()) {
            // A single-type label lets just its own entry through, while the combined label lets
            // all of them through.
            if (label != kAllLabel && label != type) continue;
            dv::TFilter* f = factory.CreateFilter(type);
            f->FltText = text;
            // Set just for the combined set, where the limits given to SetTotalErr below apply.
            // With 39 entries in the table they are 0 and 39 / 4 = 9.
            f->InTotalErr = label == kAllLabel;
        }
        // All types together: some failing filters are allowed, or hardly a bet stays.
        if (label == kAllLabel) factory.SetTotalErr(true, 0, int(TypicalFilters().size()) / 4);
    }
    // A false result makes RunCase skip the case, which happens to the history types when no draw
    // history could be opened.
    return factory.PrepareAll();
}

void RunCase(benchmark::State& state, const QString& label, int threads) {
    WriteFullSpace();
    dv::TFilterFactory factory;
    // Filters are created and prepared before the loop, so the times cover the filter run but not
    // the preparation.
    if (!Build(factory, label)) {
        state.SkipWithError("preparation failed");
        return;
    }
    dv::TFilterRun::TOptions opt;
    opt.Threads = threads;
    // The reference stays valid while other cases add entries, because inserting into a std::map
    // does not move existing elements.
    Figures& best = g_figures[{label, threads}];
    dv::TFilterRunResult res;
    for (auto _ : state) {
        // Placed before the clock starts, so the reset is not part of the seconds kept for the
        // summary.
        ResetPeakMemory();
        const auto t0 = std::chrono::steady_clock::now();
        // All cases write to the same two file names in turn, so the disk holds the output of one
        // run at a time.
        res = dv::TFilterRun::RunFile(factory, InputPath(), OutFolder() + "/kept.slf", OutFolder() + "/rejected.slf",
                                      dv::NullProgress(), opt);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!res.Ok) {
            state.SkipWithError(res.Error.toStdString().c_str());
            return;
        }
        // The summary shows the fastest pass but the largest memory peak. The library's own figure
        // is an average and can therefore be higher than the time printed by main.
        best.seconds = std::min(best.seconds, s);
        best.peakMB = std::max(best.peakMB, PeakMemoryMB());
        best.kept = res.Kept;
    }
    state.counters["kept"] = double(res.Kept);
    state.counters["run_MB"] = best.peakMB;
}

void Register(const QString& label) {
    // Registers each label twice, since the summary in main looks up a one-thread figure for every
    // row measured on all cores.
    for (int threads : {AllCores(), 1}) {
        const std::string name = "catalogue/" + label.toStdString() + "/threads:" + std::to_string(threads);
        // label and threads are captured by value because the lambda is called long after Register
        // has returned.
        benchmark::RegisterBenchmark(name.c_str(), [label, threads](benchmark::State& s) { RunCase(s, label, threads); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(threads == 1 ? 2 : 3)
            ->UseRealTime();
    }
}

// The shipped draw history (a copy), and the issue after its last draw as the current issue.
bool OpenHistory(TdmLottery& db) {
    const QString copy = Folder() + "/dazezo.db";
    QDir().mkpath(Folder());
    // QFile::copy fails when the target exists, so the copy from an earlier run is removed first.
    QFile::remove(copy);
    if (!QFile::copy(QStringLiteral(DV_BIN_DIR) + "/data/dazezo.db", copy) || !db.OpenDatabase(copy)) return false;
    // The global keeps pointing at the caller's object until main sets it back to null.
    dmLottery = &db;
    for (const QString& issue : TLotIssue::GetIssueList(true).split(QStringLiteral("\r\n"))) {
        // Skips issues that have no result yet; the first issue with a result is the one the
        // current issue follows.
        if (TLotIssue::GetResultByOffset(issue, 0).trimmed().isEmpty()) continue;
        const QString next = TLotIssue::GetNextIssue(issue);
        // If no next issue is known, the appended z makes a text that sorts after the last issue.
        CurIssue = next.isEmpty() ? issue + u'z' : next;
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TdmLottery db;
    // The run goes on without a history: types that need it report a failed preparation, and the
    // others are still measured.
    if (!OpenHistory(db)) std::printf("no draw history: the history types fail preparation\n");
    std::printf("current issue %s\n", CurIssue.toUtf8().constData());
    // Build creates filters by name, so the types must be registered before any case runs.
    dv::RegisterCatalogueFilters();
    Register(kCommonLabel);
    for (const auto& t : TypicalFilters()) Register(t.first);
    // These four labels are compared in pairs at the end: the advanced filter against the common
    // one, first front only, then with the back zone.
    for (const QString& l : {kCommon16Label, kSupComm16Label, kCommon16BackLabel, kSupComm16BackLabel}) Register(l);
    Register(kMedia150Label);
    Register(kAllLabel);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The kept and rejected streams are no longer needed, as the tables below are printed from
    // g_figures alone.
    QDir(OutFolder()).removeRecursively();

    const int all = AllCores();
    // A copy, so lookups made later in this function cannot affect it. If the command line
    // filtered this case out, operator[] inserts an entry with the starting values.
    const Figures common = g_figures[{kCommonLabel, all}];
    std::printf("\ncatalogue filters, 21425712 single bets, stream in, kept and rejected streams out (best time):\n");
    std::printf("  %-26s %12s %12s %12s %9s %10s\n", "filter", "1 thread ms", "all cores ms", "x common", "peak MB",
                "kept");
    for (const auto& [key, f] : g_figures) {
        // One row is printed per label: the all-cores entry leads and the one-thread entry is
        // fetched beside it.
        if (key.second != all) continue;
        // This lookup may insert an entry while the map is being walked. That is allowed for
        // std::map, whose iterators stay valid on insertion.
        const Figures one = g_figures[{key.first, 1}];
        // Labels are passed as UTF-8 bytes and %-26s pads by bytes, not by characters. The cast is
        // there because %lld expects long long, while int64_t is plain long on some platforms.
        std::printf("  %-26s %12.1f %12.1f %12.2f %9.1f %10lld\n", key.first.toUtf8().constData(),
                    one.seconds * 1000, f.seconds * 1000, common.seconds > 0 ? f.seconds / common.seconds : 0,
                    f.peakMB, (long long)f.kept);
    }
    std::printf("  (all cores: %d)\n", all);
    {
        dv::TFilterFactory set;
        // Built again just to count its filters: the 39 typical ones and the common filter make
        // 40.
        Build(set, kAllLabel);
        std::printf("  the set of all types holds %d filters of the 40 built-in types\n", set.GetCount());
    }
    // The advanced common filter against the common filter with the same 16 indicators.
    for (const auto& [sup, comm] : {std::pair{kSupComm16Label, kCommon16Label}, std::pair{kSupComm16BackLabel, kCommon16BackLabel}}) {
        for (int threads : {all, 1}) {
            // The printed figure is a / b, so a value above 1 means the advanced filter took
            // longer than the common one for the same indicators.
            const Figures a = g_figures[{sup, threads}], b = g_figures[{comm, threads}];
            std::printf("  %s / %s, %d thread(s): %.2f\n", sup.toUtf8().constData(), comm.toUtf8().constData(), threads,
                        b.seconds > 0 ? a.seconds / b.seconds : 0);
        }
    }
    // db is destroyed when main returns, so the global is cleared first and is not left pointing
    // at a dead object.
    dmLottery = nullptr;
    return 0;
}
