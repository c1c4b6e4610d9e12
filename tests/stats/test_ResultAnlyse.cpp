// Result analysis: counts per front number over a range of records, counts of the 1-, 2- and
// 3-number combinations over the single bets of the result, and the dialog around them.
#include "TJorviListView.h"
#include "TfrmAnlyse.h"
#include "TfrmProgress.h"
#include "unt_ResultAnlyse.h"
#include "unt_TextFile.h"
#include "chart_check.h"
#include "dv_test_support.h"
#include "result_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using dv::TResultAnlyse;
using dvtest::BetMask;
using dvtest::ResultFile;

// Cancels at its first report after the start.
class CancelSoon : public dv::IProgressSink {
public:
    void SetMax(int64_t) override {}
    void SetPosition(int64_t p) override { started_ = started_ || p > 0; }
    void SetInfo(const QString&) override {}
    bool Cancelled() override { return true; }

private:
    bool started_ = false;
};

// The progress window with its Cancel pressed at once.
class CancelledProgress : public dv::TfrmProgress {
public:
    bool Cancelled() override { return true; }
};

TEST(ResultAnlyse, CombinationCountsAreThoseOfTheSplitResultCountedPlainly) {
    for (quint32 seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const std::vector<uint64_t> records = dvtest::RandomResult(seed, 120);
        const std::vector<uint64_t> singles = dvtest::PlainSplit(records);
        ResultFile r(records);
        const QByteArray before = r.Bytes();
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE(k);
            const QStringList& texts = TResultAnlyse::ComboTexts(k);
            ASSERT_EQ(texts.size(), TResultAnlyse::ComboCount(k));
            // Every thread count and chunk size gives the same counts (runs of equal fronts
            // cross chunk borders with a chunk of 7).
            for (const dv::TScanOptions& o : {dv::TScanOptions{1, 1 << 16}, dv::TScanOptions{4, 7}, dv::TScanOptions{}}) {
                dv::TComboCounts c;
                ASSERT_TRUE(TResultAnlyse::CountCombos(r.Stream(), k, c, dv::NullProgress(), o).Ok);
                EXPECT_EQ(c.TotalBets, int64_t(singles.size()));
                ASSERT_EQ(c.Counts.size(), size_t(texts.size()));
                for (int q = 0; q < texts.size(); ++q) {
                    std::vector<int> nums;
                    for (const QString& t : texts[q].split(' ')) nums.push_back(t.toInt());
                    const uint64_t combo = BetMask(nums, {});
                    int64_t plain = 0;
                    for (uint64_t s : singles) plain += (s & combo) == combo;
                    ASSERT_EQ(c.Counts[size_t(q)], plain) << texts[q].toStdString();
                }
            }
        }
        // The result itself is not split.
        EXPECT_EQ(r.Bytes(), before);
    }
}

TEST(ResultAnlyse, CombinationsStandInTextOrder) {
    EXPECT_EQ(TResultAnlyse::ComboTexts(1).first(), "01");
    EXPECT_EQ(TResultAnlyse::ComboTexts(1).last(), "35");
    EXPECT_EQ(TResultAnlyse::ComboTexts(2).mid(0, 3), QStringList({"01 02", "01 03", "01 04"}));
    EXPECT_EQ(TResultAnlyse::ComboTexts(2)[34], "02 03");
    EXPECT_EQ(TResultAnlyse::ComboTexts(3).last(), "33 34 35");
    EXPECT_EQ(TResultAnlyse::ComboCount(3), 6545);
}

TEST(ResultAnlyse, CodeCountsOverARangeCountRecordsBetsAndMoney) {
    // One compound record of six front and two back numbers: six bets, twelve money units, one
    // compound record, one for each of its numbers.
    ResultFile one({BetMask({1, 2, 3, 4, 5, 6}, {1, 2})});
    dv::TCodeCounts c;
    ASSERT_TRUE(TResultAnlyse::CountCodes(one.Stream(), 1, 1, c).Ok);
    EXPECT_EQ(c.TotalBets, 6);
    EXPECT_EQ(c.Money(), 12);
    EXPECT_EQ(c.CompoundRecords, 1);
    EXPECT_EQ(c.SingleRecords, 0);
    for (int n = 1; n <= 35; ++n) EXPECT_EQ(c.Counters[size_t(n)], n <= 6 ? 1 : 0) << n;

    // Random records over ranges, against a plain loop over the same records.
    const std::vector<uint64_t> records = dvtest::RandomResult(9, 300);
    ResultFile r(records);
    const struct { int64_t first, last; } ranges[] = {{1, 300}, {17, 233}, {300, 300}, {1, 1}};
    for (const auto& g : ranges) {
        SCOPED_TRACE(g.first);
        for (const dv::TScanOptions& o : {dv::TScanOptions{1, 1 << 16}, dv::TScanOptions{3, 11}}) {
            dv::TCodeCounts got;
            ASSERT_TRUE(TResultAnlyse::CountCodes(r.Stream(), g.first, g.last, got, dv::NullProgress(), o).Ok);
            dv::TCodeCounts want;
            for (int64_t i = g.first; i <= g.last; ++i) {
                const uint64_t m = records[size_t(i - 1)];
                const int bets = ChipBetCount(m);
                want.TotalBets += bets;
                (bets < 2 ? want.SingleRecords : want.CompoundRecords) += 1;
                for (int n = 1; n <= 35; ++n) want.Counters[size_t(n)] += (m >> (n - 1)) & 1;
            }
            EXPECT_EQ(got.Counters, want.Counters);
            EXPECT_EQ(got.TotalBets, want.TotalBets);
            EXPECT_EQ(got.SingleRecords, want.SingleRecords);
            EXPECT_EQ(got.CompoundRecords, want.CompoundRecords);
        }
    }
    // A start past the end counts nothing.
    dv::TCodeCounts none;
    ASSERT_TRUE(TResultAnlyse::CountCodes(r.Stream(), 50, 10, none).Ok);
    EXPECT_EQ(none.TotalBets, 0);
    EXPECT_EQ(none.SingleRecords + none.CompoundRecords, 0);
}

TEST(ResultAnlyse, RangeTextsAreReadAsWholeNumbersAndClamped) {
    const struct {
        bool all;
        const char* start;
        const char* end;
        bool ok;
        int64_t first, last;
    } cases[] = {
        {true, "x", "y", true, 1, 40},     // the whole result, the edits do not matter
        {false, "0", "999", true, 1, 40},  // clamped to the result
        {false, "-5", "12", true, 1, 12},
        {false, " 7 ", "9", true, 7, 9},
        {false, "30", "20", true, 30, 20}, // start after end: nothing is counted
        {false, "1.5", "9", false, 0, 0},
        {false, "3", "", false, 0, 0},
        {false, "a", "9", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "|" + c.end);
        int64_t first = 0, last = 0;
        QString message;
        EXPECT_EQ(TResultAnlyse::ReadRange(c.all, c.start, c.end, 40, first, last, message), c.ok);
        if (c.ok) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        } else {
            EXPECT_EQ(message, "对不起，请输入正确的统计范围（必须为整数数字）！");
        }
    }
    int n = -1;
    EXPECT_TRUE(TResultAnlyse::ReadExportCount("", n));
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(TResultAnlyse::ReadExportCount(" 200 ", n));
    EXPECT_EQ(n, 200);
    for (const char* bad : {"3O", "-1", "2.5", "abc"}) EXPECT_FALSE(TResultAnlyse::ReadExportCount(bad, n)) << bad;
}

TEST(ResultAnlyse, ACancelledCountGivesNothing) {
    ResultFile r(dvtest::RandomResult(4, 500));
    dv::TComboCounts c;
    CancelSoon cancel;
    const dv::TScanResult res = TResultAnlyse::CountCombos(r.Stream(), 2, c, cancel, dv::TScanOptions{2, 16});
    EXPECT_TRUE(res.Cancelled);
    EXPECT_FALSE(res.Ok);
    EXPECT_TRUE(c.Counts.empty());
}

// ---- the dialog ---------------------------------------------------------------------------

TEST(ResultAnlyseWindow, PageOneCountsTheChosenRangeAndRefusesBadNumbers) {
    dvtest::ScriptedModal modal;
    ResultFile r({BetMask({1, 2, 3, 4, 5, 6}, {1, 2}), BetMask({1, 7, 8, 9, 10}, {3, 4}),
                  BetMask({2, 7, 8, 9, 11}, {5, 6})});
    dv::TfrmAnlyse dlg(r.Stream());
    EXPECT_EQ(dlg.edtEnd->text(), "3");
    EXPECT_TRUE(dlg.rdbAll->isChecked());
    EXPECT_TRUE(dlg.btnStat->isDefault());
    dlg.btnStat->click();
    EXPECT_EQ(dlg.edtTotalBets->text(), "8");
    EXPECT_EQ(dlg.edtMoney->text(), "16");
    EXPECT_EQ(dlg.edtSingle->text(), "2");
    EXPECT_EQ(dlg.edtCompound->text(), "1");
    const std::vector<double> bars = dvtest::ChartValues(dlg.chtCode, dv::TStatChartView::kBarSeries);
    ASSERT_EQ(bars.size(), 35u);
    EXPECT_EQ(dvtest::ChartLabels(dlg.chtCode, dv::TStatChartView::kBarSeries).first(), "01");
    EXPECT_EQ(bars[0], 2);  // 01 in the first two records
    EXPECT_EQ(bars[6], 2);  // 07
    EXPECT_EQ(bars[10], 1); // 11
    EXPECT_EQ(bars[34], 0);

    // Records 2 to 3 only.
    dlg.rdbRange->setChecked(true);
    dlg.edtStart->setText("2");
    dlg.edtEnd->setText("99");
    dlg.btnStat->click();
    EXPECT_EQ(dlg.edtTotalBets->text(), "2");
    EXPECT_EQ(dlg.edtCompound->text(), "0");
    EXPECT_EQ(dvtest::ChartValues(dlg.chtCode, dv::TStatChartView::kBarSeries)[0], 1);

    // A typo is refused and the totals stay.
    dlg.edtEnd->setText("3x");
    dlg.btnStat->click();
    EXPECT_EQ(modal.texts().back(), "对不起，请输入正确的统计范围（必须为整数数字）！");
    EXPECT_EQ(dlg.edtTotalBets->text(), "2");

    // Start after end: zero totals.
    dlg.edtStart->setText("3");
    dlg.edtEnd->setText("2");
    dlg.btnStat->click();
    EXPECT_EQ(dlg.edtTotalBets->text(), "0");
    EXPECT_EQ(dlg.edtMoney->text(), "0");
    dlg.show();
    EXPECT_TRUE(dvtest::hasContent(dvtest::grabToPng(&dlg, "result-anlyse-codes"), 200));
}

TEST(ResultAnlyseWindow, PageTwoListsSortsAndExportsTheCombinations) {
    dvtest::ScriptedModal modal;
    ResultFile r({BetMask({1, 2, 3, 4, 5}, {1, 2}), BetMask({1, 2, 3, 4, 6}, {1, 2}),
                  BetMask({1, 2, 7, 8, 9}, {1, 2, 3})}); // 1 + 1 + 3 single bets
    dv::TfrmAnlyse dlg(r.Stream());
    dlg.pgcAnlyse->setCurrentIndex(1);
    EXPECT_TRUE(dlg.rdbCode2->isChecked());
    EXPECT_EQ(dlg.cbxExportCount->currentText(), "30");
    dlg.btnStat->click();
    ASSERT_EQ(dlg.lvwCombo->topLevelItemCount(), 595);
    const QTreeWidgetItem* first = dlg.lvwCombo->topLevelItem(0);
    EXPECT_EQ(first->text(0), "1");
    EXPECT_EQ(first->text(1), "01 02");
    EXPECT_EQ(first->text(2), "5");
    EXPECT_EQ(first->text(3), "100.00");
    EXPECT_EQ(dlg.lvwCombo->topLevelItem(1)->text(3), "40.00"); // 01 03 in two of five bets

    // Only the pairs that occur: those of the three records.
    dlg.chkOnlyHit->setChecked(true);
    dlg.btnStat->click();
    QStringList listed;
    for (int i = 0; i < dlg.lvwCombo->topLevelItemCount(); ++i) listed << dlg.lvwCombo->topLevelItem(i)->text(1);
    EXPECT_EQ(listed.size(), 10 + 4 + 9); // pairs of 1-5, the new ones with 6, the new ones with 7 8 9
    EXPECT_TRUE(listed.contains("08 09"));
    EXPECT_FALSE(listed.contains("05 06"));

    // Sorted by count, largest first (a click on the title twice), the export follows that order.
    dlg.lvwCombo->ColumnClick(2);
    dlg.lvwCombo->ColumnClick(2);
    EXPECT_EQ(dlg.lvwCombo->topLevelItem(0)->text(1), "01 02");
    EXPECT_EQ(dlg.lvwCombo->topLevelItem(0)->text(2), "5");
    const QString file = r.Path() + ".txt";
    dlg.cbxExportCount->setEditText("2");
    modal.answer(QMessageBox::Ok, file);
    ASSERT_TRUE(dlg.btnExportClick());
    const QList<dv::ModalRequest> saves = [&] {
        QList<dv::ModalRequest> out;
        for (const dv::ModalRequest& q : modal.requests())
            if (q.kind == dv::ModalKind::SaveFile) out << q;
        return out;
    }();
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].fileName, "超级大乐透投注结果.txt");
    EXPECT_TRUE(saves[0].filter.contains("*.txt"));
    const QStringList lines = dv::TTextFile::ReadGbk(file).split("\r\n");
    ASSERT_EQ(lines.size(), 3); // two lines and the end
    EXPECT_EQ(lines[0], "01 02");
    EXPECT_EQ(lines[2], "");
    // More than the list: every row; a count that is no number is refused before any dialog.
    dlg.cbxExportCount->setEditText("100000");
    modal.answer(QMessageBox::Ok, file);
    modal.answer(QMessageBox::Yes); // the overwrite question
    ASSERT_TRUE(dlg.btnExportClick());
    EXPECT_EQ(dv::TTextFile::ReadGbk(file).count("\r\n"), dlg.lvwCombo->topLevelItemCount());
    const int asked = int(modal.requests().size());
    dlg.cbxExportCount->setEditText("2O");
    EXPECT_FALSE(dlg.btnExportClick());
    EXPECT_EQ(int(modal.requests().size()), asked + 1);
    EXPECT_EQ(modal.texts().back(), "对不起，请输入正确的导出条数（必须为整数数字）！");

    // The three-number list; a cancelled count keeps the rows listed before.
    dlg.rdbCode3->setChecked(true);
    dlg.chkOnlyHit->setChecked(false);
    dlg.btnStat->click();
    ASSERT_EQ(dlg.lvwCombo->topLevelItemCount(), 6545);
    dv::TfrmProgress* real = dv::TfrmProgress::Instance();
    CancelledProgress cancel;
    dv::TfrmProgress::SetInstance(&cancel);
    dlg.rdbCode1->setChecked(true);
    dlg.btnStat->click();
    dv::TfrmProgress::SetInstance(real);
    EXPECT_EQ(dlg.lvwCombo->topLevelItemCount(), 6545);
    dlg.show();
    EXPECT_TRUE(dvtest::hasContent(dvtest::grabToPng(&dlg, "result-anlyse-combos"), 200));
}

} // namespace
