// The result distribution: one indicator's values over the single bets of the result, the
// table rows of its page and the window with its tabs, mask, chart and page.
#include "TfraLotCodeCheck.h"
#include "TfrmResultStat.h"
#include "unt_LotFunc.h"
#include "unt_ResultStat.h"
#include "unt_StatPage.h"
#include "unt_TextFile.h"
#include "chart_check.h"
#include "dv_test_support.h"
#include "html_check.h"
#include "result_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabBar>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <map>

namespace {

using dv::TResultStat;
using dvtest::BetMask;
using dvtest::ResultFile;

// Builds the item as the window would for a tab: the divisor comes from the tab table and stays 0
// for a caption that is no remainder tab. A failure is reported with EXPECT because ASSERT cannot
// be used in a function that returns a value.
dv::TResultStatItem Item(const char* caption, const char* mask = "YYYYYYY") {
    dv::TPosMask m{};
    dv::TLtcFuncBase::ParseMask(QString::fromLatin1(mask), m);
    int divisor = 0;
    for (const dv::TResultStatTab& t : TResultStat::Tabs())
        if (QString::fromUtf8(t.Caption) == QString::fromUtf8(caption)) divisor = t.Divisor;
    dv::TResultStatItem s;
    EXPECT_TRUE(TResultStat::ItemOf(QString::fromUtf8(caption), divisor, m, s)) << caption;
    return s;
}

// Bets whose seven numbers add up to 90 and 95 (back 01 02).
const uint64_t kSum90 = BetMask({10, 15, 18, 20, 24}, {1, 2});
// Differs from the bet above in one number, 25 in place of 20, hence 92 + 3 = 95.
const uint64_t kSum95 = BetMask({10, 15, 18, 24, 25}, {1, 2});

// Compares Compute with a loop over the bets split beforehand, for each tab under three masks. The
// masks take all seven positions, the five fronts alone, and every second position.
TEST(ResultStat, EveryTabCountsTheSplitBetsAsAPlainLoopDoes) {
    const std::vector<uint64_t> records = dvtest::RandomResult(11, 90);
    const std::vector<uint64_t> singles = dvtest::PlainSplit(records);
    ResultFile r(records);
    const QByteArray before = r.Bytes();
    for (const char* mask : {"YYYYYYY", "YYYYYnn", "nYnYnYn"}) {
        for (const dv::TResultStatTab& tab : TResultStat::Tabs()) {
            SCOPED_TRACE(std::string(tab.Caption) + " " + mask);
            const dv::TResultStatItem item = Item(tab.Caption, mask);
            std::map<int, int64_t> plain;
            for (uint64_t s : singles) {
                TBinChipD codes;
                TAChipFunc::MaskToCodes(s, codes);
                // Remainder tabs have no indicator of their own: the masked sum is taken first and
                // then divided. The other tabs go through their IndexID.
                const int v = tab.Divisor > 0 ? dv::TLotFunc::GetCodeSumMasked(codes, item.Mask) % tab.Divisor
                                              : dv::TLotFunc::GetIndexValue(item.IndexID, codes, item.Mask);
                ++plain[v];
            }
            // One thread with a large chunk, then three threads with chunks of 5, must agree, so
            // partial counts with different lowest and highest values have to be merged correctly.
            for (const dv::TScanOptions& o : {dv::TScanOptions{1, 1 << 16}, dv::TScanOptions{3, 5}}) {
                dv::TResultDistribution d;
                ASSERT_TRUE(TResultStat::Compute(r.Stream(), item, d, dv::NullProgress(), o).Ok);
                EXPECT_EQ(d.Bets, int64_t(singles.size()));
                EXPECT_EQ(d.Lowest, plain.begin()->first);
                EXPECT_EQ(d.Highest, plain.rbegin()->first);
                // Walks the values that do not occur as well; they must read as 0. The map is
                // asked with count first, because plain[v] would insert the missing key.
                for (int v = d.Lowest; v <= d.Highest; ++v)
                    EXPECT_EQ(d.CountOf(v), plain.count(v) ? plain[v] : 0) << v;
            }
        }
    }
    EXPECT_EQ(r.Bytes(), before); // the result is not split
}

// The same bet stands twice in the result and counts twice; duplicates are not folded together.
TEST(ResultStat, ThreeBetsOnTheSumGiveTheBarsAndThePercentages) {
    ResultFile r({kSum90, kSum90, kSum95});
    dv::TResultDistribution d;
    ASSERT_TRUE(TResultStat::Compute(r.Stream(), Item("号码和值"), d).Ok);
    EXPECT_EQ(d.Lowest, 90);
    EXPECT_EQ(d.Highest, 95);
    // Counts[i] belongs to the value Lowest + i: index 0 is 90 and index 5 is 95, with zeros kept
    // for the gap. The table below has a column for each of them.
    EXPECT_EQ(d.Counts, std::vector<int64_t>({2, 0, 0, 0, 0, 1}));
    const auto tables = dvtest::ParseTables(TResultStat::BuildRows("号码和值", d));
    ASSERT_EQ(tables.size(), 1u);
    const auto& t = tables[0];
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0], QStringList({"号码和值", "90", "91", "92", "93", "94", "95", "合计"}));
    EXPECT_EQ(t[1], QStringList({"结果注数", "2", "0", "0", "0", "0", "1", "3"}));
    // Shares are taken of all bets: 2 / 3 = 66.67 and 1 / 3 = 33.33.
    EXPECT_EQ(t[2], QStringList({"百分比(%)", "66.67", "0.00", "0.00", "0.00", "0.00", "33.33", "100.00"}));
}

// With no bets there is no lowest or highest value to list, so the value columns vanish, CountOf
// still answers 0, and the total share is shown as 100.00 without a division by zero bets.
TEST(ResultStat, AnEmptyResultGivesOnlyTheHeadsAndTheTotals) {
    ResultFile r;
    dv::TResultDistribution d;
    ASSERT_TRUE(TResultStat::Compute(r.Stream(), Item("AC值"), d).Ok);
    EXPECT_EQ(d.Bets, 0);
    EXPECT_EQ(d.CountOf(0), 0);
    const auto t = dvtest::ParseTables(TResultStat::BuildRows("AC值", d))[0];
    EXPECT_EQ(t[0], QStringList({"AC值", "合计"}));
    EXPECT_EQ(t[1], QStringList({"结果注数", "0"}));
    EXPECT_EQ(t[2], QStringList({"百分比(%)", "100.00"}));
}

TEST(ResultStat, ValuesBeyondTheOldCounterTableAreCountedAndRemaindersUseTheMask) {
    // The seven numbers of the largest bet add up to 188: all of it is counted and listed.
    ResultFile r({BetMask({31, 32, 33, 34, 35}, {11, 12}), BetMask({1, 2, 3, 4, 5}, {1, 2})});
    dv::TResultDistribution d;
    ASSERT_TRUE(TResultStat::Compute(r.Stream(), Item("号码和值"), d).Ok);
    EXPECT_EQ(d.Lowest, 18);
    // 31 + 32 + 33 + 34 + 35 = 165, plus 11 + 12 = 188. The small bet gives 15 + 3 = 18, so the
    // counts span 171 values.
    EXPECT_EQ(d.Highest, 188);
    EXPECT_EQ(d.CountOf(188), 1);
    EXPECT_TRUE(TResultStat::BuildRows("号码和值", d).contains("<td>188</td>"));

    // The remainder of the five front numbers alone: (31+32+33+34+35) mod 5 = 0, 15 mod 5 = 0;
    // with the back numbers 188 mod 5 = 3 and 18 mod 5 = 3.
    dv::TResultDistribution front, all;
    ASSERT_TRUE(TResultStat::Compute(r.Stream(), Item("和值除5余数", "YYYYYnn"), front).Ok);
    ASSERT_TRUE(TResultStat::Compute(r.Stream(), Item("和值除5余数"), all).Ok);
    EXPECT_EQ(front.Lowest, 0);
    EXPECT_EQ(front.Highest, 0);
    EXPECT_EQ(front.CountOf(0), 2);
    EXPECT_EQ(all.Lowest, 3);
    EXPECT_EQ(all.CountOf(3), 2);
}

// Checks how a caption becomes an item: an unknown one is refused, blanks around it are trimmed,
// and the divisor passed in is kept.
TEST(ResultStat, OnlyTheTabsOfTheTableComputeSomething) {
    dv::TResultStatItem s;
    EXPECT_FALSE(TResultStat::ItemOf("没有这个指标", 0, {}, s));
    EXPECT_TRUE(TResultStat::ItemOf(" 奇号个数 ", 0, {}, s));
    EXPECT_EQ(s.Name, "奇号个数");
    EXPECT_GT(s.IndexID, 0);
    EXPECT_TRUE(TResultStat::ItemOf("和值除7余数", 7, {}, s));
    EXPECT_EQ(s.Divisor, 7);
    EXPECT_EQ(TResultStat::Tabs().size(), 14u);
}

// ---- the window ---------------------------------------------------------------------------

TEST(ResultStatWindow, OpensOnTheNamedTabWithTheMaskAndWritesThePage) {
    // The dialog is run by the handler below instead of waiting for a user, so the checks on the
    // open window have to stand inside that handler.
    dvtest::ScriptedModal modal;
    // A compound record: its six single bets are counted, the result stays compound.
    ResultFile r({BetMask({1, 2, 3, 4, 5, 6}, {1, 2}), kSum90});
    const QByteArray before = r.Bytes();
    // Set by the handler. Without the check at the end, a window that never opened would skip all
    // inner checks and still pass.
    bool shown = false;
    modal.onDialog([&](QDialog* d) {
        auto* w = qobject_cast<dv::TfrmResultStat*>(d);
        EXPECT_NE(w, nullptr);
        if (!w) return int(QDialog::Rejected);
        shown = true;
        EXPECT_EQ(w->windowTitle(), "投注结果分布统计");
        EXPECT_EQ(w->tabItems->tabText(w->tabItems->currentIndex()), "和值除5余数");
        EXPECT_EQ(w->fraPosMask->GetPosMask(), "YYYYYnn");
        EXPECT_EQ(w->HelpTopic, 4711);
        // Five of six front numbers can be chosen in 6 ways, so the compound record gives 6 bets,
        // and the single one makes 7.
        EXPECT_EQ(w->Distribution().Bets, 7);
        // Front sums 15..20 of the compound and 87 of the single bet, modulo 5.
        EXPECT_EQ(dvtest::ChartValues(w->chtStat, dv::TStatChartView::kBarSeries), std::vector<double>({2, 1, 2, 1, 1}));
        EXPECT_EQ(w->chtStat->Title(), "和值除5余数");
        const QString page = QString::fromUtf8(dv::TTextFile::ReadBytes(dv::TStatPage::WorkFile()));
        EXPECT_TRUE(page.contains("<h1>和值除5余数</h1>"));
        // Both placeholders of the page template must have been replaced before the page was
        // written.
        EXPECT_FALSE(page.contains("#content#"));
        EXPECT_FALSE(page.contains("#updatetime#"));
        EXPECT_TRUE(page.contains("<td nowrap>7</td>"));
        EXPECT_TRUE(w->webStat->toPlainText().contains("结果注数"));
        // Another tab while the window is up counts again.
        w->show();
        // Selecting a tab is enough to count again and to write the same work file anew; no click
        // on refresh is needed.
        w->tabItems->setCurrentIndex(0);
        EXPECT_EQ(w->chtStat->Title(), "奇号个数");
        EXPECT_TRUE(QString::fromUtf8(dv::TTextFile::ReadBytes(dv::TStatPage::WorkFile())).contains("<h1>奇号个数</h1>"));
        // Objects handed to deleteLater are destroyed now, so that none of them is still drawn in
        // the picture; processEvents alone may leave them for a later turn of the loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents(); // the chart's scene is drawn from the event loop
        EXPECT_TRUE(dvtest::hasContent(dvtest::grabToPng(w, "result-stat"), 200));
        return int(QDialog::Accepted);
    });
    dv::TfrmResultStat::ShowResultStat("和值除5余数", "YYYYYnn", 4711, r.Stream());
    EXPECT_TRUE(shown);
    EXPECT_EQ(r.Bytes(), before);
}

// Neither the name nor the mask passed in is usable: the window falls back to the first tab, and
// the count of 7 shows that all positions are taken.
TEST(ResultStatWindow, AnUnknownNameComputesTheFirstTabAndRefreshFollowsTheMask) {
    dvtest::ScriptedModal modal;
    ResultFile r({BetMask({1, 3, 5, 7, 9}, {1, 3}), BetMask({2, 4, 6, 8, 10}, {2, 4})});
    modal.onDialog([&](QDialog* d) {
        auto* w = static_cast<dv::TfrmResultStat*>(d);
        EXPECT_EQ(w->tabItems->currentIndex(), 0);
        // Odd numbers over all seven positions: 7 and 0.
        EXPECT_EQ(w->Distribution().Lowest, 0);
        EXPECT_EQ(w->Distribution().Highest, 7);
        // Only the two back numbers count now: 01 03 gives two odd numbers, 02 04 none. Hence one
        // bet at 0, none at 1 and one at 2 once refresh is clicked.
        w->fraPosMask->SetPosMask("nnnnnYY");
        w->btnRefresh->click();
        EXPECT_EQ(w->Distribution().Lowest, 0);
        EXPECT_EQ(w->Distribution().Highest, 2);
        EXPECT_EQ(w->Distribution().Counts, std::vector<int64_t>({1, 0, 1}));
        return int(QDialog::Rejected);
    });
    dv::TfrmResultStat::ShowResultStat("没有这个指标", "short", 0, r.Stream());
    // The fallback is silent: no message about a failure may have been shown.
    EXPECT_TRUE(modal.texts().filter("失败").isEmpty());
}

} // namespace
