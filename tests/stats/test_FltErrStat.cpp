// The counts of the tolerance assistant: past draws through the real filters against hand
// counts, the preparation question once, the program's bet under test and current issue put
// back on every path, and the plug-in answers.
#include "assistant_fixture.h"

#include "ComFltForm.h"
#include "unt_AChipFunc.h"
#include "html_check.h"
#include "unt_FilterFactory.h"
#include "unt_FltErrStat.h"
#include "unt_HistoryArray.h"

#include <QMessageBox>
#include <gtest/gtest.h>

using dv::TFltErrStat;
using namespace dvtest;

namespace {

// Cancels after the given number of positions were reported past the first.
class CancelAfter : public dv::IProgressSink {
public:
    explicit CancelAfter(int64_t at) : at_(at) {}
    void SetMax(int64_t) override {}
    void SetPosition(int64_t p) override { pos_ = p; }
    void SetInfo(const QString&) override {}
    bool Cancelled() override { return pos_ >= at_; }

private:
    int64_t at_;
    int64_t pos_ = 0;
};

class FltErrStat : public AssistantFixture {
protected:
    dv::THistoryArray History() { return LoadHistory(); }
    TFltErrStat Stat(int kind, const QString& min = StatIssue(1), const QString& max = StatIssue(30)) {
        TFltErrStat s;
        s.Kind = kind;
        s.MinIssue = min;
        s.MaxIssue = max;
        return s;
    }
    static std::vector<int32_t> ValuesOf(const TFltErrStat& s) {
        std::vector<int32_t> v;
        for (const dv::TIssueVal& x : s.Values) v.push_back(x.Value);
        return v;
    }
};

// One filter: each draw from the second on is judged with the draws before it, as the filter
// run would judge a bet in that draw's issue; the oldest draw of the history is never listed.
TEST_F(FltErrStat, DrawHistoryFilterCountsEveryDrawAgainstTheDrawsBeforeIt) {
    dv::TFilterFactory factory;
    dv::TFilter* kj = factory.CreateFilter("开奖历史过滤");
    kj->FltText = "D2";
    ASSERT_TRUE(kj->Prepare());
    TFltErrStat s = Stat(1);
    s.Filter = kj;
    s.ItemID = 621;
    s.ItemCaption = "开奖历史过滤";
    const QString issueBefore = ::CurIssue;
    ASSERT_TRUE(s.ComputeErrCounts(History(), dv::NullProgress()));

    const std::vector<THandDraw> d = HandDraws();
    std::vector<int32_t> hand;
    for (size_t i = 1; i < d.size(); ++i) {
        int n = 0;
        for (size_t j = 0; j < i; ++j) n += SharedCount(d[i].Front, d[j].Front) == 2;
        hand.push_back(n);
    }
    EXPECT_EQ(ValuesOf(s), hand);
    ASSERT_EQ(s.Values.size(), 29u);
    EXPECT_EQ(s.Values.front().Issue, "24002");
    EXPECT_EQ(s.Values.front().Result, "10 14 26 27 30 + 03 12");
    const auto [mn, mx] = std::minmax_element(hand.begin(), hand.end());
    EXPECT_EQ(s.SummaryText(), QString("%1~%2").arg(*mn).arg(*mx));
    EXPECT_EQ(::CurIssue, issueBefore);
    // The filter is prepared for the current issue again: a bet is judged against all 30 draws.
    TAChipFunc::StrToBinChip("08 09 12 15 35", FltChipF);
    TAChipFunc::BinChipToCodes(FltChipF, FltChipD);
    int32_t own = 0, super = 0;
    kj->CheckChip(dv::TBetText(), own, super);
    int n = 0;
    for (const THandDraw& x : d) n += SharedCount({8, 9, 12, 15, 35}, x.Front) == 2;
    EXPECT_EQ(own, n);
}

// The whole set: each filter's statistics count, added up in list order; the common
// conditions count one per row a draw breaks.
TEST_F(FltErrStat, WholeSetAddsTheFiltersCountsPerDraw) {
    dv::TFilterFactory factory;
    auto comm = std::make_unique<dv::TCommFilter>();
    comm->FltText = "R|奇号个数:2~3;R|号码和值:70~120;";
    factory.AddFilter(std::move(comm));
    factory.CreateFilter("开奖历史过滤")->FltText = "D3";
    dvtest::ScriptedModal modal;
    TFltErrStat s = Stat(0);
    s.Factory = &factory;
    s.ItemCaption = "总容错";
    ASSERT_TRUE(s.ComputeErrCounts(History(), dv::NullProgress()));
    EXPECT_TRUE(modal.texts().isEmpty());

    const std::vector<THandDraw> d = HandDraws();
    std::vector<int32_t> hand;
    for (size_t i = 0; i < d.size(); ++i) {
        int odd = 0, sum = 0;
        for (int x : d[i].Front) {
            odd += x % 2;
            sum += x;
        }
        int n = (odd < 2 || odd > 3) + (sum < 70 || sum > 120);
        int shared3 = 0;
        for (size_t j = 0; j < i; ++j) shared3 += SharedCount(d[i].Front, d[j].Front) == 3;
        n += shared3 > 0;  // a filter that counts as one
        hand.push_back(n);
    }
    EXPECT_EQ(ValuesOf(s), hand) << "the oldest draw is listed too: the set is no one filter";
}

// A filter that cannot be prepared is asked about once, before the loop over the draws.
TEST_F(FltErrStat, ThePreparationQuestionComesOnceBeforeTheLoop) {
    for (const int answer : {int(QMessageBox::Yes), int(QMessageBox::No)}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        dv::TFilterFactory factory;
        auto good = std::make_unique<ProbeFilter>();
        good->FltName = "甲";
        good->Count = [] { return 2; };
        factory.AddFilter(std::move(good));
        auto bad = std::make_unique<ProbeFilter>();
        bad->FltName = "乙";
        bad->FailAt = ::CurIssue;  // fails for the program's current issue
        bad->ReadsIssue = true;
        factory.AddFilter(std::move(bad));
        dvtest::ScriptedModal modal;
        modal.answer(answer);
        TFltErrStat s = Stat(0);
        s.Factory = &factory;
        const bool ok = s.ComputeErrCounts(History(), dv::NullProgress());
        ASSERT_EQ(modal.texts().size(), 1) << modal.texts().join("|").toStdString();
        EXPECT_EQ(modal.texts()[0], "乙 过滤条件设置错误，忽略并继续吗？");
        if (answer == QMessageBox::Yes) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(ValuesOf(s), std::vector<int32_t>(30, 2)) << "counted without the filter left out";
            EXPECT_TRUE(s.FailedIssues.isEmpty());
        } else {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(s.Values.empty());
            EXPECT_TRUE(s.LastError().isEmpty()) << "the user stopped: nothing more to say";
        }
    }
}

// The program's current issue and bet under test are borrowed: they are put back whether the
// count ends, is cancelled or fails, and filters that read the current issue are prepared for
// each draw's issue and at the end for the program's again.
TEST_F(FltErrStat, CurrentIssueAndBetUnderTestArePutBackOnEveryPath) {
    struct Case {
        const char* name;
        QString throwAt;
        int64_t cancelAt;  // 0: none
    };
    for (const Case& c : {Case{"to the end", {}, 0}, Case{"cancelled", {}, 5}, Case{"failing", StatIssue(4), 0}}) {
        SCOPED_TRACE(c.name);
        TAChipFunc::StrToBinChip("01 02 03 04 05 + 01 02", FltChipF);
        TAChipFunc::BinChipToCodes(FltChipF, FltChipD);
        const TBinChipF f0 = FltChipF;
        const TBinChipD d0 = FltChipD;
        const QString issue0 = ::CurIssue;
        ProbeFilter probe;
        probe.FltName = "探针";
        probe.ReadsIssue = true;
        probe.ThrowAt = c.throwAt;
        probe.Count = [] { return BufferFrontCount(); };
        TFltErrStat s = Stat(1, StatIssue(1), StatIssue(10));
        s.Filter = &probe;
        CancelAfter cancel(c.cancelAt ? c.cancelAt : 1000);
        if (!c.throwAt.isEmpty()) {
            EXPECT_THROW(s.ComputeErrCounts(History(), cancel), std::runtime_error);
        } else {
            ASSERT_TRUE(s.ComputeErrCounts(History(), cancel));
            EXPECT_EQ(s.Cancelled, c.cancelAt > 0);
            EXPECT_EQ(s.Values.size(), c.cancelAt ? size_t(c.cancelAt) : 10u);
        }
        EXPECT_EQ(::CurIssue, issue0);
        EXPECT_EQ(FltChipF, f0);
        EXPECT_EQ(FltChipD, d0);
        ASSERT_FALSE(probe.PreparedFor.isEmpty());
        EXPECT_EQ(probe.PreparedFor.last(), issue0) << "prepared for the program's issue again";
        EXPECT_EQ(probe.PreparedFor.first(), StatIssue(1));
    }
}

// A draw whose filters cannot be prepared is left out, and the draws are named in one message.
TEST_F(FltErrStat, DrawsWhoseFiltersCannotBePreparedAreLeftOut) {
    ProbeFilter probe;
    probe.FltName = "探针";
    probe.ReadsIssue = true;
    probe.FailAt = StatIssue(3);
    probe.Count = [] { return 1; };
    TFltErrStat s = Stat(1, StatIssue(1), StatIssue(5));
    s.Filter = &probe;
    ASSERT_TRUE(s.ComputeErrCounts(History(), dv::NullProgress()));
    QStringList listed;
    for (const dv::TIssueVal& v : s.Values) listed << v.Issue;
    EXPECT_EQ(listed, QStringList({"24001", "24002", "24004", "24005"}));
    EXPECT_EQ(s.FailedIssues, QStringList{StatIssue(3)});
    EXPECT_EQ(TFltErrStat::FailedIssuesText(s.FailedIssues), "在统计第2024003期数据时出现错误，请检查历史数据是否完整！");
    EXPECT_EQ(TFltErrStat::FailedIssuesText({"2024001", "2024002"}),
              "在统计第2024001、2024002期数据时出现错误，请检查历史数据是否完整！");
}

// Without "包含后区" the draws are bets of their five front numbers; the range runs either way.
TEST_F(FltErrStat, BackNumbersOnlyWhenIncludedAndTheRangeEitherWayRound) {
    ProbeFilter probe;
    probe.Count = [] { return BufferBackCount(); };
    for (const bool back : {true, false}) {
        TFltErrStat s = Stat(1, StatIssue(8), StatIssue(3));
        s.Filter = &probe;
        s.IncludeBack = back;
        ASSERT_TRUE(s.ComputeErrCounts(History(), dv::NullProgress()));
        EXPECT_EQ(ValuesOf(s), std::vector<int32_t>(6, back ? 2 : 0));
        ASSERT_EQ(s.Values.size(), 6u);
        EXPECT_EQ(s.Values.front().Issue, "24008") << "newest first when typed that way";
        EXPECT_EQ(s.Values.front().Result, back ? "11 17 24 25 32 + 07 09" : "11 17 24 25 32");
    }
}

// Values beyond 99999 / 10000 still give their own range, a count above 500 stays out of the
// histogram only, and an empty range proposes nothing.
TEST_F(FltErrStat, RangeHistogramTableAndEmptyRange) {
    ProbeFilter probe;
    probe.Count = [] { return ::CurIssue == StatIssue(2) ? 600 : ::CurIssue == StatIssue(3) ? 12 : 10; };
    TFltErrStat s = Stat(1, StatIssue(1), StatIssue(4));
    s.Filter = &probe;
    s.ItemCaption = "探<针>";
    ASSERT_TRUE(s.ComputeErrCounts(History(), dv::NullProgress()));
    EXPECT_EQ(ValuesOf(s), std::vector<int32_t>({10, 600, 12, 10}));
    EXPECT_EQ(s.SummaryText(), "10~600");
    std::vector<std::pair<QString, int>> bars;
    for (const dv::THistogramBar& b : s.Histogram()) bars.emplace_back(b.Label, b.Count);
    EXPECT_EQ(bars, (std::vector<std::pair<QString, int>>{{"10", 2}, {"12", 1}}));
    const QString rows = s.ErrTableRows();
    EXPECT_EQ(MarkupFault(rows), "");
    const std::vector<QStringList> cells = ParseRows(rows);
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_EQ(cells[0], QStringList({"期号", "开奖结果", "探<针>"}));
    EXPECT_EQ(cells[2], QStringList({"24002", "10 14 26 27 30 + 03 12", "600"}));
    EXPECT_EQ(cells[5], cells[0]);
    EXPECT_EQ(cells[6].value(0), "合计");
    EXPECT_EQ(cells[6].value(1), "最小值：10, 最大值：600, 平均值：158.0000");

    TFltErrStat none = Stat(1, StatIssue(31), StatIssue(31));
    none.Filter = &probe;
    ASSERT_TRUE(none.ComputeErrCounts(History(), dv::NullProgress()));
    EXPECT_TRUE(none.Values.empty());
    EXPECT_EQ(none.SummaryText(), "");
    EXPECT_EQ(none.AverageText(), "0.0000");
}

TEST(FltErrStatPlugin, AnswersReadEntryByEntryAndBadEntriesAreSkipped) {
    struct Case {
        const char* answer;
        std::vector<std::tuple<QString, QString, int32_t>> values;
        int skipped;
    };
    const Case cases[] = {
        {"2024001-01 02 03 04 05+01 02=3;2024002-06 07 08 09 10+03 04=0",
         {{"24001", "01 02 03 04 05+01 02", 3}, {"24002", "06 07 08 09 10+03 04", 0}}, 0},
        {"2024001-01 02 03 04 05+01 02=x;2024002-06 07 08 09 10+03 04=7;", {{"24002", "06 07 08 09 10+03 04", 7}}, 1},
        {"no dash=1;2024003-11 12 13 14 15+05 06;2024004-a=-2", {{"24004", "a", -2}}, 2},
        {"", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        int skipped = -1;
        const dv::TArrIssueVal v = TFltErrStat::ParsePluginAnswer(QString::fromUtf8(c.answer), skipped);
        std::vector<std::tuple<QString, QString, int32_t>> got;
        for (const dv::TIssueVal& x : v) got.emplace_back(x.Issue, x.Result, x.Value);
        EXPECT_EQ(got, c.values);
        EXPECT_EQ(skipped, c.skipped);
    }
}

TEST_F(FltErrStat, APluginMissingFromTheSetIsSaidSo) {
    dv::TFilterFactory factory;
    TFltErrStat s = Stat(1);
    s.Factory = &factory;
    s.ItemCaption = "某插件";
    EXPECT_FALSE(s.LoadPluginErrCounts("x"));
    EXPECT_EQ(s.LastError(), "当前过滤条件中没有过滤插件“某插件”，无法统计它的历史容错！");
}

} // namespace
