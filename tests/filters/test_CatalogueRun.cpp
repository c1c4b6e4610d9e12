// Every catalogue type in one filter set through the run kernel (all cores, one thread, bet by
// bet without dependency masks, and the factory's own per-bet decision give the same bets), in
// filter files, batch filtering and the history validation.
#include "catalogue_support.h"

#include "unt_BatchFltFactory.h"
#include "unt_ChipStream.h"
#include "unt_FltValidateReport.h"
#include "unt_LotIssue.h"
#include "unt_ShareFunc.h"
#include "unt_TextFile.h"
#include "unt_UnDoList.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

using namespace dvtest;

namespace {

// A typical filter of each type (a few lines, front-only and back-reading ones mixed).
const std::vector<std::pair<QString, QString>>& TypicalFilters() {
    // Each text holds one condition per CRLF line. A mask has five front and two back positions
    // and takes those marked Y, so YYYYYnn reads the front numbers and nnnnnYY the back ones. The
    // first string must be the registered type name, since the tests pass it to CreateFilter and
    // write it as a file key. A type added to the catalogue needs a row here, or the count check
    // in the first test fails.
    static const std::vector<std::pair<QString, QString>> t = {
        {"和值奇偶过滤", "号码和值|YYYYYnn:1\r\n邻号间距和|YYYYYnn:0\r\n号码和值|nnnnnYY:1"},
        {"余数个数过滤", "E|0-1\r\nYYYYYnn|3/0:1,2,3\r\nYYYYYnn|10\\1,3,5:0,1,2\r\nYYYYYYY|4/2:0,1,2,3"},
        {"号码区间过滤", "YYYYYnn|01-12:1,2,3\r\nYYYYYnn|25-35:0,1,2\r\nnnnnnYY|01-06:1"},
        {"分组号码过滤", "奇号个数|YYYYYnn:1,2,3,4\r\n大号个数|YYYYYnn:1,2,3,4\r\n质号个数|YYYYYYY:1,2,3"},
        {"连续号码过滤", "连号个数|YYYYYnn:0,1\r\n奇号连续|YYYYYnn:0,1,2\r\n最大升序连号|YYYYYnn:1,2"},
        {"号码等级和过滤", "K-1=01 02 03 04 05 06 07,2=08 09 10 11 12 13 14,3=15 16 17 18 19 20 21|5-13\r\n"
                           "D-4=30 31 32 33 34 35|8-20"},
        {"号码生克过滤", "07生01 12 33\r\n10克11 12\r\n20生21 22 23 24"},
        {"号码搭配过滤", "07|01 12 33:0,1\r\n15|16 17 18 19 20:0,1,2\r\n30|31 32 33 34 35:0,1"},
        {"衡值轮盘阵过滤", "A圈:0~3\r\nB圈+C圈:1~4\r\nd1线:0~1"},
        {"尾数匹配过滤", "0123,45678,,,,,:0,1\r\n13579,13579,13579,13579,13579,,:1,2,3,4\r\n,,,,,123,456:0,1"},
        {"尾数个数", "YYYYYnn\\1,3,5:0,1,2\r\nYYYYYYY/0,5:0,1,2\r\nYYYYYnn/2,4,6,8:0,1,2,3"},
        {"定位余数", "3/0,1,2,0,1,,:0,1,2\r\n9/012,345,678,012,345,,:0,1,2,3\r\n2/,,,,,1,0:0,1"},
        {"号码和值过滤", "K-号码和值|YYYYYnn:60~130\r\nK-尾数和值|YYYYYnn:15~35\r\nD-邻号间距和|YYYYYnn:0~10"},
        {"断点过滤", "K-断点数|YYYYYYY:5,6\r\nK-奇偶断点|YYYYYnn:0,1,2\r\nK-大小断点|YYYYYYY:0,1"},
        {"遗漏总值过滤", "K-遗漏总值过滤|YYYYYnn:5~14\r\nD-遗漏总值过滤|nnnnnYY:6"},
        {"散度偏度过滤", "K-号码散度|YYYYYnn:3~12\r\nK-号码偏度|YYYYYnn:2~10\r\nK-号码偏度|nnnnnYY:0~5"},
        {"号码尾数过滤", "K-尾数最大值|YYYYYnn:6~9\r\nK-尾数和值|YYYYYnn:10~35\r\nD-尾数组数|YYYYYnn:1,2"},
        {"号码组合过滤", "D-\\0**\r\nD-\\5**\r\nK-/***\r\nD-\\*4*"},
        {"定位过滤", "D-0* ** ** ** **\r\nD-** ** ** ** 1*\r\nD-** ** ** ** ** + *1 *2"},
        {"数字特征过滤", "D-数字奇偶特征:11111\r\nD-数字奇偶特征:00000\r\nK-尾号大小特征:*******"},
        {"行列组合过滤", "YYYYYYY\r\nR1R2:0~5\r\nR0:0~3\r\nC0:0~3"},
        {"江恩螺旋过滤", "YYYYYnn\r\nR3R4C3:0~3\r\nR0:1~4"},
        {"高级常规过滤", "R-奇号个数|1,2,3,4/B-大号个数|2,3,4,5/R-AC值|5,6,7,8,9:2,3\r\nR-连号个数|0,1,2:1\r\nB-奇号个数|1,2,3,4,5:1"},
        {"位势间距", "1=0-3|2=0-5|3=0-5:0,1,2,3\r\n4=0-4|5=0-7:1,2"},
        {"尾数类型", "YYYYYnn-号码和值|1*0**2:0,1,2\r\n尾数和值|*0*1*:0,1,2\r\nnnnnnYY-号码和值|1*****:0,1"},
        {"位势号码", "1=1-8|5=28-35:1,2\r\n6=1-5|7=6-12:1,2"},
        {"余数比例", "R3|0=1,1=2:0,1\r\nB10|0=0,1=0:0,1,2"},
        {"冷号过滤", "03 07 12 19 25 31:0~2\r\n01 02 03 04 05 06 07 08 + 01 02:0~3"},
        {"交集滤除", "01 02 03 04 05 06 07 08 09 10 + 01 02 03 04 05 06\r\n20 21 22 23 24 25 26 27 + 07 08 09 10 11 12"},
        {"交集保留", "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 + "
                     "01 02 03 04 05 06 07 08 09 10\r\n10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 "
                     "30 31 32 33 34 35 + 03 04 05 06 07 08 09 10 11 12"},
        {"开奖历史过滤", "D4\r\nD5"},
        {"号码匹配过滤", "01 05 09 13 17 21 25 29 33:0,1,2,3\r\n02 04 06 08 10 12 + 01 02:0,1,2,3"},
        {"平均命中过滤", "0.3~2.4\r\n01 03 05 07 09 11 + 01 02\r\n10 12 14 16 18 20\r\n21 23 25 27 29 31 33 + 03"},
        {"号码遗传过滤", "YC0:03 06 12 31 32 + 06 10:0~2\r\nJO1:16 21 25 26 30 + 04 08:1~7"},
        {"超级媒体过滤", "S|0-1\r\nY|体坛周报|03 08 12 19 27 31 + 05 09|0-2|0-3|保留\r\n"
                         "Y|南方体育|01 02 03 04 05 06 07|3-5|3-5|删除\r\nn|x|01|0-0|0-0|保留"},
        {"超级媒体对比过滤", "甲|01 03 09 15 22 27 + 04 11,乙|02 03 10 15 28 33 + 01 11,丙|05 06 07 08 09 + 12\r\n"
                             "甲|01 03 09 15 22 27 + 04 11-乙|02 03 10 15 28 33 + 01 11:-3~3|-4~4\r\n"
                             "甲|01 03 09 15 22 27 + 04 11-丙|05 06 07 08 09 + 12:-3~3|-4~4\r\n"
                             "乙|02 03 10 15 28 33 + 01 11-丙|05 06 07 08 09 + 12:-3~3|-4~4"},
        {"历史指标排除过滤", "G0:号码和值\r\nG1:AC值"},
        {"遗漏区间过滤", "YYYYYnn|0-5:1,2,3,4\r\nnnnnnYY|0-3:0,1"},
        {"冷温热号过滤", "LWR:10\r\nRH:0~3\r\nLH:0~4"},
    };
    return t;
}

struct RunOutput {
    std::vector<TBinChipF> Kept, Rejected;
};

// Runs the prepared factory over the bets and hands back both halves. A failed run is reported but
// does not stop the caller, which then compares whatever reached the sinks.
RunOutput RunSet(dv::TFilterFactory& factory, const std::vector<TBinChipF>& bets, const dv::TFilterRun::TOptions& o) {
    VectorSink kept, rejected;
    const dv::TFilterRunResult r =
        dv::TFilterRun::Run(factory, bets.data(), int64_t(bets.size()), kept, rejected, dv::NullProgress(), o);
    EXPECT_TRUE(r.Ok) << r.Error.toStdString();
    return {kept.Records, rejected.Records};
}

} // namespace

// The history types read the fixture's draws.
using CatalogueRun = CatalogueHistory;

// Feeds one prepared factory the same bets in four ways, so a fault in chunking, threading or the
// dependency masks shows as a difference. The loop at the end does not call TFilterRun.
TEST_F(CatalogueRun, AllTypesGiveTheSameBetsOnAllCoresOnOneThreadAndBetByBet) {
    dv::RegisterCatalogueFilters();
    dv::TFilterFactory factory;
    for (const auto& [type, text] : TypicalFilters()) {
        dv::TFilter* f = factory.CreateFilter(type);
        // A type name that gives no filter, or one that is no line filter, ends the test here
        // before f is used.
        ASSERT_NE(dynamic_cast<dv::TLineFilter*>(f), nullptr) << type.toStdString();
        f->FltText = text;
        f->InTotalErr = true;
    }
    // Every type of the catalogue takes part.
    EXPECT_EQ(size_t(factory.GetCount()), dv::CatalogueTypes().size());
    // A failing filter in four may be tolerated, or hardly a bet stays with this many types.
    factory.SetTotalErr(true, 0, factory.GetCount() / 4);
    ASSERT_TRUE(factory.PrepareAll());

    std::vector<TBinChipF> bets = SplitOrderBets(60);
    for (uint64_t m : RandomBets(4000, 99)) bets.push_back(MaskChip(m));

    dv::TFilterRun::TOptions all;
    all.Threads = 0;
    // The 4000 random bets alone fill four chunks of 1000, so the parallel run has several partial
    // results to put in order.
    all.ChunkRecords = 1000;
    dv::TFilterRun::TOptions one = all;
    one.Threads = 1;
    dv::TFilterRun::TOptions plain = one;
    // Each set of options is copied from the one before, so plain differs from one only in this
    // switch, and a difference between b and c points to the dependency masks.
    plain.UseCountDepends = false;
    const RunOutput a = RunSet(factory, bets, all);
    const RunOutput b = RunSet(factory, bets, one);
    const RunOutput c = RunSet(factory, bets, plain);
    EXPECT_EQ(a.Kept, b.Kept);
    EXPECT_EQ(a.Rejected, b.Rejected);
    EXPECT_EQ(a.Kept, c.Kept);
    EXPECT_EQ(a.Kept.size() + a.Rejected.size(), bets.size());
    // Some of each, or the comparison says little.
    EXPECT_GT(a.Kept.size(), bets.size() / 20);
    EXPECT_GT(a.Rejected.size(), bets.size() / 20);

    // The factory's own decision through the current-bet buffers.
    std::vector<TBinChipF> kept;
    for (const TBinChipF& bet : bets) {
        // IsRejected gets only a default-built TBetText, so the bet reaches it through these two
        // globals. Both must describe the same bet, FltChipF as the packed record and FltChipD as
        // its numbers.
        FltChipF = bet;
        TAChipFunc::BinChipToCodes(bet, FltChipD);
        if (!factory.IsRejected(dv::TBetText())) kept.push_back(bet);
    }
    // The loop keeps input order and == compares order too, so the parallel run must also return
    // its bets in input order.
    EXPECT_EQ(kept, a.Kept);
}

namespace {
// The process number keeps test programs running side by side apart. mkpath also succeeds when the
// directory exists, so every call may repeat it.
QString WorkDir() {
    const QString d = QDir::tempPath() + QStringLiteral("/dv_catalogue_run_%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(d);
    return d;
}
// A single-filter file as the dialogs save it: section "过滤", the type name as the key.
QString WriteFlt(const QString& name, const QString& type, const QString& text) {
    const QString path = WorkDir() + "/" + name + ".flt";
    // The value has to stay on one line, so each CRLF between conditions becomes a semicolon:
    // lines A and B are written as A;B. QString(text) makes a copy because replace changes the
    // string in place.
    TShareFunc::SaveFileText(path, "[过滤]\r\n" + type + "=" + QString(text).replace("\r\n", ";") + "\r\n");
    return path;
}
} // namespace

TEST_F(CatalogueRun, EveryTypesTextComesBackThroughFilterFilesAndPreparesTheSameLines) {
    dv::RegisterCatalogueFilters();
    dv::TFilterFactory set;
    for (const auto& [type, text] : TypicalFilters()) {
        dv::TFilterFactory single;
        QString error;
        // The same file name serves every type in turn, so each file is loaded before the next
        // call writes over it.
        ASSERT_TRUE(single.LoadFromFile(WriteFlt("one", type, text), &error)) << error.toStdString();
        ASSERT_EQ(single.GetCount(), 1);
        auto* f = dynamic_cast<dv::TLineFilter*>(single.GetFilter(0));
        ASSERT_NE(f, nullptr) << type.toStdString();
        EXPECT_EQ(f->FltName, type);
        EXPECT_EQ(dv::SplitTextLines(f->FltText), dv::SplitTextLines(text)) << type.toStdString();
        ASSERT_TRUE(f->Prepare()) << type.toStdString() << f->PrepareErrorText().toStdString();
        // Each condition explains itself with its own line; a list that is one condition as a
        // whole has a caption of its own.
        const bool wholeList = type == "交集滤除" || type == "交集保留" || type == "平均命中过滤";
        // LineIndex leads from a condition to its source line, so condition i need not come from
        // line i. For the three whole-list types the loop body never runs.
        for (int i = 0; i < f->ConditionCount() && !wholeList; ++i)
            EXPECT_EQ(f->Condition(i).Caption, f->Lines[f->Condition(i).LineIndex]) << type.toStdString();
        set.CreateFilter(type)->FltText = text;
    }
    // The whole set in one project file (packed lines) reads back every text.
    const QString kqp = WorkDir() + "/all.kqp";
    QString error;
    ASSERT_TRUE(set.SaveToFile(kqp, &error)) << error.toStdString();
    dv::TFilterFactory again;
    ASSERT_TRUE(again.LoadFromFile(kqp, &error));
    ASSERT_EQ(again.GetCount(), set.GetCount());
    for (int i = 0; i < set.GetCount(); ++i) {
        EXPECT_EQ(again.GetFilter(i)->FltName, set.GetFilter(i)->FltName);
        EXPECT_EQ(dv::SplitTextLines(again.GetFilter(i)->FltText), dv::SplitTextLines(set.GetFilter(i)->FltText));
    }
    ASSERT_TRUE(again.PrepareAll());
}

// The expected bets are worked out from each project's own filter, then compared with two batch
// runs over a stream file, whose results must also agree byte for byte.
TEST_F(CatalogueRun, BatchFilteringLoadsFilterFilesOfTheTypesAndRunsThemOnAllCores) {
    dv::RegisterCatalogueFilters();
    const QString projects[] = {
        WriteFlt("p1", "号码区间过滤", "YYYYYnn|01-12:1,2,3"),
        WriteFlt("p2", "和值奇偶过滤", "号码和值|YYYYYnn:1"),
        WriteFlt("p3", "遗漏总值过滤", "K-遗漏总值过滤|YYYYYnn:8~15"),
    };
    dv::TBatchFltFactory batch;
    // p1 strict, p2 and p3 tolerant: one tolerant rejection is allowed.
    batch.SetProjects({{projects[0], false}, {projects[1], true}, {projects[2], true}}, true, 0, 1);
    // Must come before the loop below, which calls CheckBet on the filters inside the batch's own
    // factories.
    ASSERT_TRUE(batch.PrepareAll()) << batch.LastError.toStdString();
    // Expected from the prepared filters of each project, bet by bet.
    std::vector<TBinChipF> bets;
    for (uint64_t m : RandomBets(2000, 5)) bets.push_back(MaskChip(m));
    std::vector<TBinChipF> keep;
    for (const TBinChipF& b : bets) {
        int rejecting[3];
        for (int p = 0; p < 3; ++p) {
            int32_t own = 0, super = 0;
            dv::TFilter* f = batch.Factories[size_t(p)]->GetFilter(0);
            f->CheckBet(dv::TBet(ChipMask(b)), own, super);
            // CheckBet gives two counts and ErrCountOf turns them into the filter's errors. Above
            // zero means rejection, stored as 0 or 1 so that the tolerant projects can be added
            // up.
            rejecting[p] = f->ErrCountOf(own, super) > 0;
        }
        // In the order p1, p2, p3: 0 1 0 is kept, 0 1 1 has two tolerant rejections and is
        // dropped, 1 0 0 fails the strict project and is dropped.
        if (!rejecting[0] && rejecting[1] + rejecting[2] <= 1) keep.push_back(b);
    }
    ASSERT_GT(keep.size(), 100u);
    ASSERT_LT(keep.size(), bets.size());
    auto group = batch.MakeGroup();
    const QString cur = WorkDir() + "/cur.slf", out = WorkDir() + "/out.slf";
    QByteArray first;
    // One thread comes first because its file becomes the reference for the pass on all cores.
    for (int threads : {1, 0}) {
        // A run leaves only the kept bets in this file, so it is removed to let the second pass
        // begin with the full list again.
        QFile::remove(cur);
        TChipStream result(cur);
        result.AppendChips(bets.data(), int64_t(bets.size()));
        dv::TFilterRun::TOptions o;
        o.Threads = threads;
        o.ChunkRecords = 100;
        const dv::TBatchRunResult r = dv::TBatchFltRun::Run(*group, result, nullptr, out, dv::NullProgress(), o);
        ASSERT_TRUE(r.Ok) << r.Message.toStdString();
        // The run filters the stream in place: it now holds just the kept bets, still in input
        // order.
        EXPECT_EQ(result.ReadAllChips(), TArrBinChipF(keep.begin(), keep.end()));
        result.WriteHeader();
        if (threads == 1) first = dv::TTextFile::ReadBytes(cur);
        else EXPECT_EQ(dv::TTextFile::ReadBytes(cur), first);
    }
}

// Validation goes through past issues, each needing the missing counts of its own time, and must
// leave the current issue and its counts in place at the end.
TEST_F(CatalogueRun, HistoryValidationReadsEachDrawsOwnHistory) {
    dv::RegisterCatalogueFilters();
    dv::TFilterFactory factory;
    // Into 2024002 the draw 06-10 had missed 5 in all, into 2024003 the draw 01 10 20 30 35 7;
    // before 2024001 there is no history.
    factory.CreateFilter("遗漏总值过滤")->FltText = "K-遗漏总值过滤|YYYYYnn:5";
    // Allows no number from 01 to 09. Each of the three draws has at least one, so this filter
    // fails them all and only the first filter's result varies.
    factory.CreateFilter("号码区间过滤")->FltText = "YYYYYnn|01-09:0";
    ASSERT_TRUE(factory.PrepareAll());
    TArrIssue draws;
    TLotIssue::GetIssueInfos("2024001", "2024003", draws);
    // Reversing swaps the outer two draws while 2024002 stays in the middle, so the single √
    // belongs to the second pair of cells.
    std::reverse(draws.begin(), draws.end());
    ASSERT_EQ(draws.size(), 3u);
    const QString page = WorkDir() + "/check.htm";
    const dv::TValidateResult r = dv::TFltValidateReport::BuildHistoryPage(factory, draws, true, page, dv::NullProgress());
    ASSERT_TRUE(r.Ok) << r.Text.toStdString();
    QStringList cells;
    // Picks the result cells by their red or blue font and captures the mark inside, so other
    // cells of the page are passed over.
    const QRegularExpression cell("<td><font color=(?:red|blue)>([^<]*)</font></td>");
    for (auto it = cell.globalMatch(dv::TTextFile::FromGbk(dv::TTextFile::ReadBytes(page))); it.hasNext();)
        cells << it.next().captured(1);
    // Per draw: the missing-count filter, then the interval filter (01-09: 5, 5 and 1 numbers).
    EXPECT_EQ(cells.mid(0, 6), QStringList({"×", "×", "√", "×", "×", "×"})) << cells.join(' ').toStdString();
    // Afterwards the filter holds the counts going into the current issue again.
    EXPECT_EQ(CurIssue, "2024004");
    int32_t own = 0, super = 0;
    // The line still allows only 5 while the sum going into 2024004 is 12, so one error is due.
    factory.GetFilter(0)->CheckBet(Bet("02 07 14 21 31 + 02 04"), own, super); // 2 + 1 + 3 + 3 + 3 = 12
    EXPECT_EQ(own, 1);
    // The rejection above shows only that the sum is not 5; accepting 12 pins the value. The new
    // text has to be prepared before CheckBet can use it.
    factory.GetFilter(0)->FltText = "K-遗漏总值过滤|YYYYYnn:12";
    ASSERT_TRUE(factory.GetFilter(0)->Prepare());
    // own still holds 1 from the call before, so the 0 expected next also shows that CheckBet sets
    // the count and does not add to it.
    factory.GetFilter(0)->CheckBet(Bet("02 07 14 21 31 + 02 04"), own, super);
    EXPECT_EQ(own, 0);
    QDir(WorkDir()).removeRecursively();
}
