/*
 * Tests batch filtering from the list file to the filtered bets. List entries become projects,
 * each a path and a tolerant flag; PrepareAll builds them, MakeGroup joins them into one filter,
 * and TBatchFltRun::Run leaves the kept bets in the result, writes the rejected ones to a second
 * file and keeps a snapshot in the undo list. Expected results are worked out here from the sum of
 * a bet's front numbers: a project written as "3|0" rejects sums divisible by 3. The run tests
 * share two files in the program folder, which the fixture deletes before each test.
 */
#include "dv_test_support.h"
#include "batch_test_types.h"
#include "filter_test_types.h"
#include "unt_AChipFunc.h"
#include "unt_AppPath.h"
#include "unt_BatchFltFactory.h"
#include "unt_ChipStream.h"
#include "unt_TextFile.h"
#include "unt_UnDoList.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace dv;

using namespace dvtest;

namespace {

// The order of the records counts as well. The sizes are compared first, which keeps b[i] in
// range.
bool SameRecords(const TArrBinChipF& a, const std::vector<TBinChipF>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ChipMask(a[i]) != ChipMask(b[i])) return false;
    return true;
}

// Lets the given number of polls pass and then cancels: 0 cancels at the first poll, 3 at the
// fourth. The counter keeps falling, so later polls go on answering true. It is a plain int
// without a lock, and the test that uses it runs on one thread.
class CancelAfter : public IProgressSink {
public:
    explicit CancelAfter(int polls) : FLeft(polls) {}
    void SetMax(int64_t) override {}
    void SetPosition(int64_t) override {}
    void SetInfo(const QString&) override {}
    bool Cancelled() override { return FLeft-- <= 0; }

private:
    int FLeft;
};

} // namespace

TEST(BatchListFile, EntryLinesOfEveryKind) {
    struct Case {
        QString line;
        QString path;
        int state;
    };
    // The state is the second number of a line with a header; a bare path has state 0. Two paths
    // hold "---" themselves, so a parser that cut at the last "---" would shorten them. The third
    // line has 003 in the first of the two "---" fields, which must change neither the state nor
    // the path.
    const Case cases[] = {
        {"@1 1 --- --- /home/u/a.kqp", "/home/u/a.kqp", 1},
        {"@1 0 --- --- /home/u/方案---二.flt", "/home/u/方案---二.flt", 0},
        {"@1 2 003 --- /x/b.flt", "/x/b.flt", 2},
        {"&1 1 /x/c.flt", "/x/c.flt", 1},
        {"  /x/plain---name.flt  ", "/x/plain---name.flt", 0},
        {"@1 1 /x/short.flt", "@1 1 /x/short.flt", 0}, // not the control's form: a plain path
    };
    for (const Case& c : cases) {
        const TBatchListEntry e = TBatchListFile::ParseEntry(c.line);
        EXPECT_EQ(e.Path, c.path) << c.line.toStdString();
        EXPECT_EQ(e.State, c.state) << c.line.toStdString();
    }
}

TEST(BatchListFile, ToleranceLineAndRoundTrip) {
    const QString path = Dir() + QStringLiteral("/round.kqb");
    // The last line has no line break; a blank line in the middle is no entry.
    ASSERT_TRUE(TTextFile::WriteGbk(path, QStringLiteral("E|1-2\r\n@1 1 --- --- /a---b.kqp\r\n\r\n&1 0 /c.flt")));
    TBatchListFile::TContent c;
    ASSERT_TRUE(TBatchListFile::Read(path, c));
    EXPECT_TRUE(c.ErrOn);
    EXPECT_EQ(c.ErrMin, 1);
    EXPECT_EQ(c.ErrMax, 2);
    ASSERT_EQ(c.Entries.size(), 2u);
    EXPECT_EQ(c.Entries[0].Path, QStringLiteral("/a---b.kqp"));
    EXPECT_EQ(c.Entries[0].State, 1);
    EXPECT_EQ(c.Entries[1].Path, QStringLiteral("/c.flt"));

    // Every written line ends with CR LF, so a line added later starts on its own line.
    c.Entries.push_back({QStringLiteral("/d.flt"), true, 0});
    ASSERT_TRUE(TBatchListFile::Write(path, c));
    const QString text = TTextFile::ReadGbk(path);
    // The entry read as "&1 0 /c.flt" is written back in the "@" form with both "---" fields, so a
    // list has one form once it is saved.
    EXPECT_EQ(text, QStringLiteral("E|1-2\r\n@1 1 --- --- /a---b.kqp\r\n@1 0 --- --- /c.flt\r\n@1 0 --- --- /d.flt\r\n"));
    TBatchListFile::TContent back;
    ASSERT_TRUE(TBatchListFile::Read(path, back));
    ASSERT_EQ(back.Entries.size(), 3u);
    EXPECT_EQ(back.Entries[2].Path, QStringLiteral("/d.flt"));

    // A line break in a path stays inside its one entry.
    TBatchListFile::TContent broken;
    broken.Entries.push_back({QStringLiteral("/e\r\n@1 0 --- --- /x.flt"), true, 0});
    ASSERT_TRUE(TBatchListFile::Write(path, broken));
    ASSERT_TRUE(TBatchListFile::Read(path, back));
    ASSERT_EQ(back.Entries.size(), 1u);
    EXPECT_EQ(back.Entries[0].Path, QStringLiteral("/e  @1 0 --- --- /x.flt"));

    // Without the tolerance line the first entry is an entry.
    c.ErrOn = false;
    // The file now holds the broken entry, so the three entries of c are written again; the load
    // below reads them too.
    ASSERT_TRUE(TBatchListFile::Write(path, c));
    ASSERT_TRUE(TBatchListFile::Read(path, back));
    EXPECT_FALSE(back.ErrOn);
    EXPECT_EQ(back.Entries.size(), 3u);

    TBatchFltFactory f;
    EXPECT_FALSE(f.LoadFromFile(Dir() + QStringLiteral("/missing.kqb")));
    ASSERT_TRUE(f.LoadFromFile(path));
    ASSERT_EQ(f.Projects.size(), 3u);
    EXPECT_EQ(f.Projects[0].FileName, QStringLiteral("/a---b.kqp"));
    EXPECT_TRUE(f.Projects[0].Tolerant);
    EXPECT_FALSE(f.Projects[1].Tolerant);
}

// The batch rule on fixed verdicts: tolerant projects count toward the range, an untolerant
// one rejects at once, and the count must reach the minimum.
TEST(BatchRule, RangeAndTolerance) {
    struct Case {
        std::vector<int> rejects; // per project: 1 rejects
        std::vector<bool> tolerant;
        int min, max;
        bool rejected;
    };
    // Where both projects are tolerant, the count alone decides: two rejections lie outside 0..1
    // but inside 2..3, so the same verdicts reject in the second case and keep in the seventh. In
    // the fifth, 0..5 would take any count, yet the untolerant project rejects.
    const Case cases[] = {
        {{1, 0}, {true, true}, 0, 1, false},
        {{1, 1}, {true, true}, 0, 1, true},
        {{0, 0}, {true, true}, 0, 1, false},
        {{1, 0}, {false, true}, 0, 1, true},  // unticked: whatever the range
        {{0, 1}, {true, false}, 0, 5, true},
        {{0, 0}, {true, true}, 2, 3, true},   // 0 < 2
        {{1, 1}, {true, true}, 2, 3, false},
        {{1, 0}, {true, true}, 0, 0, true},   // tolerance off: 0..0
    };
    for (const Case& c : cases) {
        TFilterGroup g;
        for (size_t i = 0; i < c.rejects.size(); ++i) {
            auto f = dvtest::ConstFilter(c.rejects[i]);
            // Set before the move: after AddOwned f no longer holds the filter.
            f->InTotalErr = c.tolerant[i];
            g.AddOwned(std::move(f));
        }
        g.SetRange(c.min, c.max);
        EXPECT_EQ(g.Rejects(TBetText(QStringLiteral("01 02 03 04 05 + 01 02"))), c.rejected)
            << c.min << ".." << c.max;
    }
}

TEST(BatchFactory, PrepareFailureNamesTheProject) {
    const QString good = WriteProject(QStringLiteral("good"), QStringLiteral("2|0"));
    const QString bad = WriteProject(QStringLiteral("bad"), QStringLiteral("bad"));
    dvtest::ScriptedModal modal;
    // No refuses to go on without the broken project, so PrepareAll stops there and never builds
    // the third.
    modal.answer(QMessageBox::No);
    TBatchFltFactory f;
    f.SetProjects({{good, false}, {bad, true}, {good, true}}, false, 0, 0);
    EXPECT_FALSE(f.PrepareAll());
    EXPECT_EQ(f.LastError, QStringLiteral("过滤条件设置错误，批量过滤操作被取消！\r\n") + bad);
    EXPECT_EQ(f.FailedIndex, 1);
    EXPECT_EQ(f.Factories.size(), 2u); // up to and including the failing one
}

TEST(BatchFactory, CollectProjectsChecksTheResultAndTheFiles) {
    const QString cur = TAppPath::ProgramFolder() + QStringLiteral("/~CurTZ.tmp");
    const QString p = WriteProject(QStringLiteral("collect"), QStringLiteral("2|0"));
    QFile::remove(cur);
    TArrFltProject projects;
    QString error;
    EXPECT_FALSE(CollectBatchProjects({{p, true, 1}}, cur, projects, error));
    EXPECT_EQ(error, QStringLiteral("对不起，投注结果为空，请先进行投注操作！"));
    { TChipStream s(cur); }
    // The stream above created the result file and closed it again at its brace, so this call gets
    // past the first check and fails on the empty list.
    EXPECT_FALSE(CollectBatchProjects({}, cur, projects, error));
    EXPECT_EQ(error, QStringLiteral("对不起，请选择添加方案文件后再进行批量过滤！"));
    const QString missing = Dir() + QStringLiteral("/gone---.flt");
    EXPECT_FALSE(CollectBatchProjects({{p, true, 1}, {missing, true, 0}}, cur, projects, error));
    EXPECT_EQ(error, QStringLiteral("方案文件不存在，请检查或删除后重试！\r\n") + missing);
    // One missing file fails the whole list; the good first project is not handed out alone.
    EXPECT_TRUE(projects.empty());
    ASSERT_TRUE(CollectBatchProjects({{p, true, 1}, {p, true, 0}}, cur, projects, error));
    ASSERT_EQ(projects.size(), 2u);
    EXPECT_TRUE(projects[0].Tolerant);
    EXPECT_FALSE(projects[1].Tolerant);
}

class BatchRunTest : public ::testing::Test {
protected:
    QString cur = TAppPath::ProgramFolder() + QStringLiteral("/~CurTZ.tmp");
    QString flt = TAppPath::ProgramFolder() + QStringLiteral("/~FltTZ.tmp");
    std::unique_ptr<TChipStream> result;
    std::unique_ptr<TUnDoList> undo;
    std::vector<TBinChipF> singles;

    void SetUp() override {
        result.reset();
        QFile::remove(cur);
        QFile::remove(flt);
        result = std::make_unique<TChipStream>(cur);
        undo = std::make_unique<TUnDoList>(result.get());
        singles = RandomSingles(3000, 7);
    }
    void TearDown() override {
        // undo was given a bare pointer to result, so it goes first.
        undo.reset();
        result.reset();
    }
    // Expected verdicts: three tolerant mod projects and an untolerant one, range min..max.
    static bool Expected(const TBinChipF& r, int min, int max) {
        const int s = FrontSum(r);
        if (s % 7 == 0) return true; // the untolerant project
        // Sum 30 is divisible by 2, 3 and 5, so n is 3: rejected for 1..2, kept for 0..3. Sum 17
        // gives 0 and fails a minimum of 1, and sum 35 never gets here, since 7 divides it.
        const int n = (s % 2 == 0) + (s % 3 == 0) + (s % 5 == 0);
        return n > max || n < min;
    }
    TBatchFltFactory& Prepared(TBatchFltFactory& f, int min, int max) {
        f.SetProjects({{WriteProject("p2", "2|0"), true},
                       {WriteProject("p3", "3|0", true), true},
                       {WriteProject("p7", "7|0"), false},
                       {WriteProject("p5", "5|0"), true}},
                      true, min, max);
        EXPECT_TRUE(f.PrepareAll()) << f.LastError.toStdString();
        return f;
    }
};

TEST_F(BatchRunTest, KeepsAndRejectsByTheBatchRuleOnAnyNumberOfThreads) {
    result->AppendChips(singles.data(), int64_t(singles.size()));
    std::vector<TBinChipF> keep, reject;
    for (const auto& r : singles) (Expected(r, 1, 2) ? reject : keep).push_back(r);

    TBatchFltFactory f;
    Prepared(f, 1, 2);
    auto group = f.MakeGroup();
    QByteArray keptOne, rejectedOne;
    for (int threads : {1, 0}) {
        // A pass leaves only the kept bets behind, so each one starts by restoring all 3000.
        result->WriteAllChips(TArrBinChipF(singles.begin(), singles.end()));
        TFilterRun::TOptions o;
        o.Threads = threads;
        // 3000 bets in chunks of 128 make 24 chunks, the last with 56 bets, so the kept and
        // rejected bets have to be joined in their old order across many chunk borders.
        o.ChunkRecords = 128;
        const TBatchRunResult r = TBatchFltRun::Run(*group, *result, undo.get(), flt, NullProgress(), o);
        ASSERT_TRUE(r.Ok) << r.Message.toStdString();
        EXPECT_EQ(r.Before, 3000);
        EXPECT_EQ(r.Kept, int64_t(keep.size()));
        EXPECT_TRUE(SameRecords(result->ReadAllChips(), keep));
        TChipStream out(flt);
        EXPECT_TRUE(SameRecords(out.ReadAllChips(), reject));
        EXPECT_EQ(r.Message, QStringLiteral("过滤前为：3000 注。\r\n过滤后为：%1 注。\r\n\r\n特别提醒：\r\n使用过滤功能后将不能保证您中奖,"
                                            "\r\n投注结果是否中奖将取决于你的过滤条件！").arg(keep.size()));
        // The whole files are compared, header included, so the header is written out first. The
        // pass with 1 thread comes first and supplies the bytes the other must match.
        result->WriteHeader();
        const QByteArray k = TTextFile::ReadBytes(cur), j = TTextFile::ReadBytes(flt);
        if (threads == 1) {
            keptOne = k;
            rejectedOne = j;
        } else {
            EXPECT_EQ(k, keptOne);
            EXPECT_EQ(j, rejectedOne);
        }
    }
    // The snapshot holds the result as it was before the run.
    ASSERT_TRUE(undo->CanUnDo());
    undo->UnDo();
    EXPECT_EQ(result->RecordCount, 3000);
}

TEST_F(BatchRunTest, CompoundRecordsAreSplitFirst) {
    // 6 front numbers x 3 back numbers: 6 x 3 = 18 single bets, and one single bet.
    result->AppendChipText(QStringLiteral("01 02 03 04 05 06 + 01 02 03"));
    result->AppendChipText(QStringLiteral("05 10 15 20 25 + 03 04"));
    ASSERT_GT(result->CompoundCount, 0);
    TBatchFltFactory f;
    // With three tolerant projects the count cannot leave 0..3, so only the untolerant project can
    // reject. The front sums here are 15 to 20 and 75, none divisible by 7.
    Prepared(f, 0, 3);
    auto group = f.MakeGroup();
    const TBatchRunResult r = TBatchFltRun::Run(*group, *result, undo.get(), flt, NullProgress());
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_EQ(r.Before, 19);
    EXPECT_EQ(result->CompoundCount, 0);
    TChipStream out(flt);
    EXPECT_EQ(r.Kept + out.RecordCount, 19);
    EXPECT_EQ(result->RecordCount, r.Kept);
    for (const auto& c : result->ReadAllChips()) EXPECT_FALSE(Expected(c, 0, 3));
    // Undo gives back the compound record.
    undo->UnDo();
    EXPECT_EQ(result->RecordCount, 2);
    EXPECT_GT(result->CompoundCount, 0);
}

TEST_F(BatchRunTest, CancelLeavesTheResultAndTheFilteredOutFile) {
    // The compound record makes a split necessary and gives 21 x 3 = 63 single bets. With 0 polls
    // the cancel already comes during that split.
    result->AppendChipText(QStringLiteral("01 02 03 04 05 06 07 + 01 02 03"));
    result->AppendChips(singles.data(), int64_t(singles.size()));
    result->WriteHeader();
    const QByteArray before = TTextFile::ReadBytes(cur);
    // An earlier run's rejected bets.
    {
        TChipStream old(flt);
        old.AppendChipText(QStringLiteral("01 02 03 04 05 + 01 02"));
    }
    const QByteArray oldFlt = TTextFile::ReadBytes(flt);
    TBatchFltFactory f;
    Prepared(f, 0, 3);
    auto group = f.MakeGroup();
    for (int polls : {0, 3}) { // during the split, during the judging
        CancelAfter cancel(polls);
        TFilterRun::TOptions o;
        o.ChunkRecords = 64;
        o.Threads = 1;
        const TBatchRunResult r = TBatchFltRun::Run(*group, *result, undo.get(), flt, cancel, o);
        EXPECT_FALSE(r.Ok);
        EXPECT_TRUE(r.Cancelled);
        EXPECT_EQ(r.Message, QStringLiteral("批量过滤操作被取消！"));
        result->WriteHeader();
        EXPECT_EQ(TTextFile::ReadBytes(cur), before);
        EXPECT_EQ(TTextFile::ReadBytes(flt), oldFlt);
        // A snapshot of a run that changed nothing would make undo a step without effect.
        EXPECT_FALSE(undo->CanUnDo());
    }
}

TEST_F(BatchRunTest, NothingKeptGivesTheReminder) {
    result->AppendChips(singles.data(), 10);
    TBatchFltFactory f;
    Prepared(f, 4, 4); // no bet is rejected by all four
    auto group = f.MakeGroup();
    // The undo list may be null; the run then still succeeds. Ok stays true with nothing kept, and
    // only the message differs.
    const TBatchRunResult r = TBatchFltRun::Run(*group, *result, nullptr, flt, NullProgress());
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Kept, 0);
    EXPECT_EQ(r.Message, QStringLiteral("过滤前为：10 注。\r\n过滤后为：0 注。\r\n\r\n特别提醒：请检查您的过滤条件设置是否正确！"
                                        "\r\n原因分析：您可以使用过滤校验功能对过滤条件进行检验！"));
}

TEST_F(BatchRunTest, BatchOfBatches) {
    result->AppendChips(singles.data(), int64_t(singles.size()));
    // Batch A: p2, p3 tolerant, range 0..1. Batch B: p5 untolerant.
    TBatchListFile::TContent a, b;
    a.ErrOn = true;
    a.ErrMin = 0;
    a.ErrMax = 1;
    // A rejects a bet only when both its projects do, since 2 is above its maximum of 1; that is a
    // sum divisible by 6. B rejects sums divisible by 5.
    a.Entries = {{WriteProject("q2", "2|0"), true, 1}, {WriteProject("q3", "3|0"), true, 1}};
    b.Entries = {{WriteProject("q5", "5|0"), true, 0}};
    const QString fa = Dir() + QStringLiteral("/a---1.kqb"), fb = Dir() + QStringLiteral("/b.kqb");
    ASSERT_TRUE(TBatchListFile::Write(fa, a));
    ASSERT_TRUE(TBatchListFile::Write(fb, b));
    auto expected = [](const TBinChipF& r, int min, int max) {
        const int s = FrontSum(r);
        const int n = int(s % 2 == 0 && s % 3 == 0) + int(s % 5 == 0);
        // Each batch counts as one project of the outer range. Sum 30 is rejected by both: 2 fails
        // 0..0 and passes 1..2. Sum 17 is rejected by neither and passes 0..0 but fails 1..2.
        return n > max || n < min;
    };
    for (auto [min, max] : {std::pair{0, 0}, std::pair{1, 2}}) {
        result->WriteAllChips(TArrBinChipF(singles.begin(), singles.end()));
        TBatBatFltFactory bb;
        bb.SetProjects({{fa, true}, {fb, true}}, true, min, max);
        ASSERT_TRUE(bb.PrepareAll()) << bb.LastError.toStdString();
        auto group = bb.MakeGroup();
        const TBatchRunResult r = TBatchFltRun::Run(*group, *result, undo.get(), flt, NullProgress());
        ASSERT_TRUE(r.Ok);
        std::vector<TBinChipF> keep;
        for (const auto& s : singles)
            if (!expected(s, min, max)) keep.push_back(s);
        EXPECT_TRUE(SameRecords(result->ReadAllChips(), keep)) << min << ".." << max;
    }
    TBatBatFltFactory bad;
    const QString missing = Dir() + QStringLiteral("/none.kqb");
    bad.SetProjects({{fa, true}, {missing, false}}, false, 0, 0);
    EXPECT_FALSE(bad.PrepareAll());
    EXPECT_EQ(bad.LastError, QStringLiteral("过滤条件设置错误，过滤操作被取消！\r\n") + missing);
}
