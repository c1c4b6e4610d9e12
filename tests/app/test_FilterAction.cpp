// The filter run without the window: split in the copy, both output files, the summary, and a
// cancel or an error that leaves the result and the filtered-out file as they were.
#include "app_test_filters.h"
#include "unt_ChipStream.h"
#include "unt_FilterAction.h"
#include "unt_FilterFactory.h"
#include "unt_TextFile.h"
#include "dv_test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using dv::TFilterAction;

// Creates the folder on every call; mkpath also succeeds when it is already there.
QString dir() {
    const QString d = dvtest::programFolder() + "/action";
    QDir().mkpath(d);
    return d;
}

// The stream being filtered, the split copy and the rejected bets. The initialisers call dir(), so
// making a Paths creates the folder but removes no old file; the tests do that themselves.
struct Paths {
    QString cur = dir() + "/~CurTZ.tmp", temp = dir() + "/~TempTZ.tmp", flt = dir() + "/~FltTZ.tmp";
};

// Cancels at the n-th poll.
class CancelAt : public dv::IProgressSink {
public:
    explicit CancelAt(int n) : FLeft(n) {}
    void SetMax(int64_t) override {}
    void SetPosition(int64_t) override {}
    void SetInfo(const QString& t) override { Infos << t; }
    // Counts down before comparing: with n = 1 the first poll cancels, with n = 3 the third. The
    // "<=" keeps the answer true for later polls, so a caller that asks again is not told to go
    // on.
    bool Cancelled() override { return --FLeft <= 0; }
    QStringList Infos;

private:
    int FLeft;
};

// Builds a factory with one filter that rejects the bets holding the number. The type has to be
// registered before CreateFilter can find it by name, and the text set before PrepareAll reads it.
// EXPECT is used because ASSERT cannot stand in a function that returns a value.
std::unique_ptr<dv::TFilterFactory> factoryRejecting(int number) {
    dvtest::RegisterHoldsNumber({"分组号码过滤"});
    auto f = std::make_unique<dv::TFilterFactory>();
    f->CreateFilter("分组号码过滤")->FltText = QString::number(number);
    EXPECT_TRUE(f->PrepareAll());
    return f;
}

// The one compound is C(7,5) * C(2,2) = 21 bets. C(6,4) = 15 of them hold 07, so rejecting 7 keeps
// 6, with one thread as with eight. No bet holds 20, so the last row keeps all 21.
TEST(FilterAction, SplitsCompoundsInTheCopyAndWritesBothFiles) {
    struct Case {
        int rejectNumber;
        int threads;
        int64_t kept;
        const char* tail;
    };
    // 01..07 + 01 02: 21 bets; 14 of them hold 07, 6 hold 01 and ... (C(6,4)=15 hold 01).
    const Case cases[] = {
        {7, 1, 6, "\r\n\r\n特别提醒：\r\n使用过滤功能后将不能保证您中奖,\r\n投注结果是否中奖将取决于你的过滤条件！"},
        {7, 8, 6, "\r\n\r\n特别提醒：\r\n使用过滤功能后将不能保证您中奖,\r\n投注结果是否中奖将取决于你的过滤条件！"},
        {20, 8, 21, "\r\n\r\n特别提醒：\r\n使用过滤功能后将不能保证您中奖,\r\n投注结果是否中奖将取决于你的过滤条件！"},
    };
    for (const Case& c : cases) {
        Paths p;
        // A stream opened on an existing file takes up its records, so bets of the previous case
        // would be counted again.
        QFile::remove(p.cur);
        QFile::remove(p.flt);
        TChipStream result(p.cur);
        result.AppendChipText("01 02 03 04 05 06 07 + 01 02");
        ASSERT_EQ(result.CompoundCount, 1);
        auto f = factoryRejecting(c.rejectNumber);
        dv::TFilterRun::TOptions opt;
        opt.Threads = c.threads;
        // Chunks of 4 split the 21 records into several pieces, the last one with a single record,
        // so order and totals across chunks are put to the test.
        opt.ChunkRecords = 4;
        // The count before is the label's text, whatever the stream says.
        const TFilterAction::TResult r = TFilterAction::Run(result, *f, p.temp, p.flt, dv::NullProgress(), "21", opt);
        ASSERT_EQ(r.Outcome, TFilterAction::TOutcome::Done) << r.Message.toStdString();
        EXPECT_EQ(r.Message, QStringLiteral("过滤前为：21 注。\r\n过滤后为：%1 注。").arg(c.kept) + QString::fromUtf8(c.tail));
        EXPECT_EQ(result.TotalBets, c.kept);
        EXPECT_EQ(result.RecordCount, c.kept);
        EXPECT_EQ(result.CompoundCount, 0);
        // The file is a 32-byte header plus 7 bytes for each single bet: 6 kept bets give 32 + 42
        // = 74 bytes.
        EXPECT_EQ(QFile(p.cur).size(), 32 + 7 * c.kept);
        TChipStream filtered(p.flt);
        EXPECT_EQ(filtered.TotalBets, 21 - c.kept);
        EXPECT_EQ(QFile(p.flt).size(), 32 + 7 * (21 - c.kept));
        // Runs only over rejected bets; when 20 is the number there are none and the loop is
        // empty.
        for (int64_t i = 0; i < filtered.RecordCount; ++i)
            EXPECT_TRUE(filtered.GetChipText(i).contains("07")) << filtered.GetChipText(i).toStdString();
        // The copy keeps all 21 split bets after the run: filtering reads it but takes nothing
        // out.
        TChipStream copy(p.temp);
        EXPECT_EQ(copy.RecordCount, 21);
        EXPECT_EQ(copy.CompoundCount, 0);
    }
}

// Both bets hold 01, so nothing is left and the usual closing reminder gives way to the one about
// the conditions.
TEST(FilterAction, RejectingEveryBetRemindsToCheckTheConditions) {
    Paths p;
    QFile::remove(p.cur);
    TChipStream result(p.cur);
    result.AppendChipText("01 02 03 04 05 + 01 02");
    result.AppendChipText("01 03 05 07 09 + 03 04");
    auto f = factoryRejecting(1);
    const TFilterAction::TResult r = TFilterAction::Run(result, *f, p.temp, p.flt, dv::NullProgress(), "2");
    ASSERT_EQ(r.Outcome, TFilterAction::TOutcome::Done);
    EXPECT_EQ(r.Message, QStringLiteral("过滤前为：2 注。\r\n过滤后为：0 注。\r\n\r\n特别提醒：请检查您的过滤条件设置是否正确！\r\n"
                                        "原因分析：您可以使用过滤校验功能对过滤条件进行检验！"));
    // An emptied result is still a valid stream file: the header without records.
    EXPECT_EQ(QFile(p.cur).size(), 32);
}

TEST(FilterAction, CancelOrErrorLeavesResultAndFilteredOutFileAsTheyWere) {
    struct Case {
        const char* what;
        int cancelAtPoll; // 0: no cancel
        bool badFltPath;
        TFilterAction::TOutcome outcome;
    };
    // The poll numbers fit how often Run asks for a cancel. If that changes, a row may cancel in
    // another stage than its text says.
    const Case cases[] = {
        {"cancel in the split", 1, false, TFilterAction::TOutcome::Cancelled},
        {"cancel in the run", 3, false, TFilterAction::TOutcome::Cancelled},
        {"filtered-out file cannot be written", 0, true, TFilterAction::TOutcome::Failed},
    };
    for (const Case& c : cases) {
        Paths p;
        QFile::remove(p.cur);
        QFile::remove(p.flt);
        // The temporary stream is gone at the end of the statement, before the file's bytes are
        // read for the comparison.
        TChipStream(p.flt).AppendChipText("02 04 06 08 10 + 05 06"); // an earlier run's rejected bet
        const QByteArray oldFlt = dv::TTextFile::ReadBytes(p.flt);
        TChipStream result(p.cur);
        // C(12,5) * C(4,2) = 792 * 6 = 4752 bets, enough for many chunks of 16.
        result.AppendChipText("01 02 03 04 05 06 07 08 09 10 11 12 + 01 02 03 04");
        // Puts the header on disk before the snapshot of the bytes, so the comparison does not
        // depend on when the stream would write it.
        result.WriteHeader();
        const QByteArray before = dv::TTextFile::ReadBytes(p.cur);
        auto f = factoryRejecting(7);
        dv::TFilterRun::TOptions opt;
        opt.Threads = 2;
        opt.ChunkRecords = 16;
        // Only the rejected bets' path is bad; the split copy can still be written, so the failure
        // belongs to that output.
        const QString flt = c.badFltPath ? dir() + "/missing-folder/~FltTZ.tmp" : p.flt;
        std::unique_ptr<dv::IProgressSink> progress;
        if (c.cancelAtPoll) progress = std::make_unique<CancelAt>(c.cancelAtPoll);
        const TFilterAction::TResult r =
            TFilterAction::Run(result, *f, p.temp, flt, progress ? *progress : dv::NullProgress(), "4752", opt);
        EXPECT_EQ(r.Outcome, c.outcome) << c.what;
        EXPECT_TRUE(r.Message.endsWith(QStringLiteral("\r\n投注结果保持过滤前的内容不变。"))) << c.what << r.Message.toStdString();
        if (c.cancelAtPoll) EXPECT_TRUE(r.Message.startsWith(QStringLiteral("过滤操作被取消！"))) << c.what;
        else EXPECT_TRUE(r.Message.startsWith(QStringLiteral("过滤操作失败："))) << c.what;
        // The file and the counts held by the open stream are checked separately, since either
        // could change without the other.
        EXPECT_EQ(dv::TTextFile::ReadBytes(p.cur), before) << c.what;
        EXPECT_EQ(result.TotalBets, 4752) << c.what;
        EXPECT_EQ(result.CompoundCount, 1) << c.what;
        EXPECT_EQ(dv::TTextFile::ReadBytes(p.flt), oldFlt) << c.what;
        EXPECT_EQ(QDir(dir()).entryList({".*"}, QDir::Files | QDir::Hidden).size(), 0) << c.what; // no half-written files
    }
}

} // namespace
