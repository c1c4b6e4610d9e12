// The dialogs that read the draw history: draw history (with its draw grid), hot/warm/cold
// numbers, inheritance (with the one-draw frame) and history items, over the fixture history of
// 37 draws with the current issue after the last one.
#include "TCodeInheritFilter.h"
#include "THisItemFilter.h"
#include "THotCodeFilter.h"
#include "TKjRecFilter.h"
#include "TfraLotDsChip.h"
#include "TfrmFltCodeInherit.h"
#include "TfrmFltHisItem.h"
#include "TfrmFltHotCode.h"
#include "TfrmFltKjRecord.h"
#include "dialog_support.h"
#include "unt_FltDialogHooks.h"

#include "../history_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <gtest/gtest.h>

using namespace dv;
using namespace dvtest;

namespace {
// Collects one column's displayed texts from top to bottom in the model's own order, so first()
// and last() can prove the sorting.
QStringList Rows(const QAbstractItemModel* m, int column) {
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, column).data().toString();
    return out;
}
} // namespace

// ---- draw history ----------------------------------------------------------------------------

TEST(KjRecordDialog, BoxesMakeTheStoredLinesAndTheFilterReadsThem) {
    // Box i stands for 5 - i front numbers, so boxes 0 and 2 write D5 and D3. The saved text is
    // then given to a real filter, which proves that both sides agree on the format.
    ScriptedModal modal;
    THistoryDb db;
    TfrmFltKjRecord d;
    EXPECT_EQ(d.chkDis[0]->text(), "滤除与任一开奖结果中5个前区号码的投注结果（5+2,5+1,5+0）");
    EXPECT_EQ(d.chkDis[4]->text(), "滤除与任一开奖结果中1个前区号码的投注结果（1+2,1+1,1+0）");
    EXPECT_EQ(d.GetConditionText(), "");
    d.chkDis[0]->setChecked(true);
    d.chkDis[2]->setChecked(true);
    EXPECT_EQ(d.GetConditionText(), "D5;D3;");
    d.chkCanErr->setChecked(true);
    // The upper error limit becomes the 2 in the leading "E|0-2" line, which SaveFilterText puts
    // before the condition text.
    d.edtCanErr2->setValue(2);
    EXPECT_EQ(d.SaveFilterText(), "E|0-2\r\nD5;D3;");
    TKjRecFilter f;
    f.FltText = d.SaveFilterText();
    ASSERT_TRUE(f.Prepare()) << f.PrepareErrorText().toStdString();
    // Bit n stands for Dn: D5 and D3 give 32 + 8 = 40.
    EXPECT_EQ(f.ChosenCounts(), (1u << 5) | (1u << 3));
    d.SetConditionText("D4;D1;", true);
    // D4 and D1 belong to boxes 4 - 3 = 1 and 4. Boxes 0 and 2 were ticked before, so this also
    // proves that loading clears old ticks.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d.chkDis[size_t(i)]->isChecked(), i == 1 || i == 4) << i;
    EXPECT_TRUE(d.btnHisErr->isHidden());
    EXPECT_EQ(d.pageFlt->tabText(0), " 过滤设置 ");
    const QString png = GrabDialog(&d, "dialog_kjrecord");
    EXPECT_TRUE(hasContent(png, 500));
    EXPECT_TRUE(CutOffTexts(&d).isEmpty()) << CutOffTexts(&d).join(" | ").toStdString();
}

// Adds an issue with empty results to the 37 draws, opens the dialog twice, and afterwards
// searches the database for leftover tables.
TEST(KjRecordDialog, DrawGridIsReadOnlyNewestFirstAndLeavesNoTableBehind) {
    ScriptedModal modal;
    THistoryDb db;
    // an undrawn issue is not shown
    ASSERT_TRUE(db.Db().ExecSQL("INSERT INTO FL_Issue (LotIssue, EndTime, Result, Result2) VALUES ('2024038', ?, '', '')",
                                {TdmLottery::DateTimeText(QDateTime(QDate(2024, 3, 12), QTime(20, 0)))}));
    // The dialog is destroyed at the end of each round, so the second round shows that the grid
    // can be built again after a first use, and the search below runs with no dialog alive.
    for (int round = 0; round < 2; ++round) {
        TfrmFltKjRecord d;
        const QAbstractItemModel* m = d.dbgKJHis->model();
        ASSERT_EQ(m->rowCount(), 37);
        EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "期号");
        EXPECT_EQ(Rows(m, 0).first(), "2024037");
        EXPECT_EQ(Rows(m, 0).last(), "2024001");
        EXPECT_EQ(Rows(m, 1).first(), "03 05 10 15 28 + 01 02");
        EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    }
    QSqlQuery q(db.Db().conShare());
    // sqlite_master lists the tables stored in the database itself; temporary tables are listed
    // elsewhere and would not be counted here.
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE '%KjResult%'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}

// EditSettings blocks while its dialog is open, so the handler is registered first and does the
// user's part. It stores the result labels in a list outside, to be compared after the dialog has
// closed.
TEST(KjRecordDialog, EditSettingsAndSimulationAgainstTheHistory) {
    ScriptedModal modal;
    THistoryDb db;
    TKjRecFilter f;
    f.FltText = "D5;";
    QStringList results;
    modal.onDialog([&](QDialog* w) {
        auto* d = qobject_cast<TfrmFltKjRecord*>(w);
        EXPECT_EQ(d->windowTitle(), "开奖历史过滤");
        EXPECT_TRUE(d->chkDis[0]->isChecked());
        // the front numbers of draws 3 and 37
        d->edtAChip->setText("03 05 10 15 28 + 11 12");
        // The ticket shares all five front numbers with two draws, so D5 is hit twice: it is
        // filtered out and the times label shows 2.
        d->btnFltValidate->click();
        results << d->lblFltResult->text() << d->lblFltTimes->text();
        d->chkCanErr->setChecked(true);
        // Two hits now lie inside the allowed 0-2, so the same ticket is kept.
        d->edtCanErr2->setValue(2);
        d->btnFltValidate->click();
        results << d->lblFltResult->text();
        // Ticked after the last validation, so it changes only the text taken over on OK.
        d->chkDis[1]->setChecked(true);
        d->btnOK->click();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(f.EditSettings());
    EXPECT_EQ(results, QStringList({"滤除", "2", "保留"}));
    EXPECT_EQ(f.FltText, "E|0-2\r\nD5;D4;");
}

// ---- hot, warm and cold numbers --------------------------------------------------------------

TEST(HotCodeDialog, RowsOutAndBackAndTheirRangesFollowTheirBoxes) {
    // Rows 0, 1 and 2 write the codes RH, WH and LH. The test saves ticked rows, prepares a filter
    // from the text, then loads a different text over the same dialog.
    ScriptedModal modal;
    THistoryDb db;
    TfrmFltHotCode d;
    EXPECT_EQ(d.cbxIssueCount1->currentText(), "20");
    EXPECT_EQ(d.cbxIssueCount1->count(), 100);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(d.cbxMin[size_t(k)]->isEnabled());
    // With no row ticked the text is empty, and even the draw count line is left out.
    EXPECT_EQ(d.GetConditionText(), "");
    d.chkCode[0]->setChecked(true);
    d.chkCode[2]->setChecked(true);
    EXPECT_TRUE(d.cbxMin[0]->isEnabled());
    EXPECT_FALSE(d.cbxMin[1]->isEnabled());
    Select(d.cbxMin[2], "0");
    Select(d.cbxMax[2], "2");
    // Row 0 keeps its preset range 1~4, row 2 has the chosen 0~2, and the unticked row 1 writes no
    // line.
    EXPECT_EQ(d.GetConditionText(), "LWR:20\r\nRH:1~4\r\nLH:0~2\r\n");
    THotCodeFilter f;
    f.FltText = d.SaveFilterText();
    ASSERT_TRUE(f.Prepare()) << f.PrepareErrorText().toStdString();
    EXPECT_EQ(f.DrawCount(), 20);

    // as stored in a slot: ";" for the line breaks; a lower-case code is not restored
    d.LoadFilterText("LWR:10;WH:2~3;rh:1~4;", true);
    EXPECT_EQ(d.cbxIssueCount1->currentText(), "10");
    // This row was ticked before the load, so the load must have cleared it, and the lower-case
    // "rh" did not tick it again.
    EXPECT_FALSE(d.chkCode[0]->isChecked());
    EXPECT_TRUE(d.chkCode[1]->isChecked());
    EXPECT_FALSE(d.chkCode[2]->isChecked());
    EXPECT_EQ(d.cbxMin[1]->currentText(), "2");
    EXPECT_EQ(d.cbxMax[1]->currentText(), "3");
    EXPECT_TRUE(d.cbxMax[1]->isEnabled());
    EXPECT_FALSE(d.cbxMax[2]->isEnabled());
    const QString png = GrabDialog(&d, "dialog_hotcode");
    EXPECT_TRUE(hasContent(png, 500));
    EXPECT_TRUE(CutOffTexts(&d).isEmpty()) << CutOffTexts(&d).join(" | ").toStdString();
}

// The number edits are recomputed when the draw count changes. A scripted assistant then records
// what a row's history button asks and returns a range for that row.
TEST(HotCodeDialog, NumberEditsFollowTheDrawCountAndHistoryButtonsAskTheAssistant) {
    ScriptedModal modal;
    THistoryDb db;
    TfrmFltHotCode d;
    Select(d.cbxIssueCount1, "1");
    // one draw: its five numbers are hot (1 against 5/35), the others cold
    EXPECT_EQ(d.edtCode[0]->text(), "03 05 10 15 28");
    EXPECT_EQ(d.edtCode[1]->text(), "");
    // 35 front numbers less the 5 drawn leave 30.
    EXPECT_EQ(d.edtCode[2]->text().split(' ').size(), 30);
    QStringList asked;
    // The hook is static and holds a reference to the local list, so it has to be cleared before
    // the test ends.
    TFltDialogHooks::SetFltAssistant([&](const QString& caption, const QString& aide, int help) {
        asked << caption + u'|' + aide + u'|' + QString::number(help);
        return QStringLiteral("2~5");
    });
    Select(d.cbxIssueCount1, "20");
    d.chkCode[2]->setChecked(true);
    d.btnHisFlt[2]->click();
    TFltDialogHooks::SetFltAssistant({});
    // The question joins the chosen draw count with the row's own name, so it must be asked after
    // the count is set back to 20.
    EXPECT_EQ(asked, QStringList{"冷温热过滤|20期冷号|454"});
    EXPECT_EQ(d.cbxMin[2]->currentText(), "2");
    EXPECT_EQ(d.cbxMax[2]->currentText(), "5");
    EXPECT_EQ(d.cbxMax[0]->currentText(), "4"); // the other rows stay
}

// ---- inheritance -----------------------------------------------------------------------------

TEST(CodeInheritDialog, IssueKindAndRangeMakeTheLineAndComeBack) {
    ScriptedModal modal;
    THistoryDb db;
    TfrmFltCodeInherit d;
    ASSERT_EQ(d.cbxHisIssue->count(), 37);
    EXPECT_EQ(d.cbxHisIssue->itemText(0), "2024037");
    EXPECT_EQ(d.fraChip->GetChipText(), "03 05 10 15 28 + 01 02");
    EXPECT_EQ(d.cbxMin->currentText(), "1");
    EXPECT_EQ(d.cbxMax->currentText(), "3");
    // Choosing an issue refills the number frame with that issue's draw.
    d.cbxHisIssue->setCurrentIndex(2);
    EXPECT_EQ(d.fraChip->GetChipText(), "16 21 25 26 30 + 04 08");
    struct Case {
        int kind;
        QString min, max, line;
    };
    const Case cases[] = {{0, "1", "2", "YC2:16 21 25 26 30 + 04 08:1~2"},
                          {1, "0", "7", "JO2:16 21 25 26 30 + 04 08:0~7"},
                          {2, "3", "3", "ZH2:16 21 25 26 30 + 04 08:3~3"}};
    for (const Case& c : cases) {
        d.cbxFzType->setCurrentIndex(c.kind);
        Select(d.cbxMin, c.min);
        Select(d.cbxMax, c.max);
        d.btnAdd->click();
        EXPECT_EQ(d.FLines.last(), c.line);
    }
    // The assistant's text is the line's prefix alone, without draw or range.
    EXPECT_EQ(d.GetAideText(), "ZH2");
    // a line from elsewhere: its own draw in the frame, the issue list at its generation
    d.LineToControls("YC5:03 11 17 24 30 + 04 09:1~2");
    EXPECT_EQ(d.cbxFzType->currentIndex(), 0);
    // Moving the issue list refills the frame, so after a load the frame has to end up with the
    // line's own numbers, not those of the issue at row 5.
    EXPECT_EQ(d.cbxHisIssue->currentIndex(), 5);
    EXPECT_EQ(d.fraChip->GetChipText(), "03 11 17 24 30 + 04 09");
    EXPECT_EQ(d.cbxMax->currentText(), "2");
    // unknown kinds (the filter reads them case by case) and a ":" too early change nothing
    for (const QString& line : {QStringLiteral("yc0:01 02 03 04 05 + 01 02:0~1"), QStringLiteral("Y:01 02")}) {
        d.LineToControls(line);
        EXPECT_EQ(d.fraChip->GetChipText(), "03 11 17 24 30 + 04 09");
    }
    // Row 1 holds the second line added above, "JO2:...", hence kind 1 and issue row 2.
    ClickRow(&d, 1);
    EXPECT_EQ(d.cbxFzType->currentIndex(), 1);
    EXPECT_EQ(d.cbxHisIssue->currentIndex(), 2);
    EXPECT_TRUE(modal.texts().isEmpty());
    const QString png = GrabDialog(&d, "dialog_codeinherit");
    EXPECT_TRUE(hasContent(png, 500));
    EXPECT_TRUE(CutOffTexts(&d).isEmpty()) << CutOffTexts(&d).join(" | ").toStdString();
}

// Covers the frame's list that sets every position at once, then two refusals: a minimum above the
// maximum, and an incomplete draw. Neither may add a line.
TEST(CodeInheritDialog, AllListCoversEveryFrontNumberAndBadRangesAreRefused) {
    ScriptedModal modal;
    THistoryDb db;
    TfrmFltCodeInherit d;
    ASSERT_EQ(d.fraChip->CodeAll()->count(), 35);
    // Row n stands for number n + 1. Row 34 gives 35, which only the front lists take, so the back
    // numbers stay; row 11 gives 12, which fits both.
    d.fraChip->CodeAll()->activated(34);
    EXPECT_EQ(d.fraChip->GetChipText(), "35 35 35 35 35 + 01 02");
    d.fraChip->CodeAll()->activated(11);
    EXPECT_EQ(d.fraChip->GetChipText(), "12 12 12 12 12 + 12 12");
    Select(d.cbxMin, "4");
    Select(d.cbxMax, "2");
    d.btnAdd->click();
    // The line also brings the valid range 0~1, so the range check passes and only the missing
    // number can stop the add.
    d.LineToControls("JO1:01 02 03 04 05 + 01:0~1"); // a back list left without a number
    d.btnAdd->click();
    EXPECT_EQ(modal.texts(), QStringList({"对不起，最小范围值不能最大范围值，请重新设置！", "对不起，请选择完整的开奖号码！"}));
    EXPECT_TRUE(d.FLines.isEmpty());
}

// Adds a second line to a filter that already has one, with its range supplied by the assistant.
// The error line and the first condition must come through unchanged.
TEST(CodeInheritDialog, EditSettingsGivesAFilterThatPrepares) {
    ScriptedModal modal;
    THistoryDb db;
    TCodeInheritFilter f;
    f.FltText = "E|0-1\r\nYC0:03 05 10 15 28 + 01 02:1~2";
    QString aide;
    modal.onDialog([&](QDialog* w) {
        auto* d = qobject_cast<TfrmFltCodeInherit*>(w);
        EXPECT_EQ(d->windowTitle(), "号码遗传过滤");
        // Set inside the handler and cleared there again, because it writes to a local of this
        // test.
        TFltDialogHooks::SetFltAssistant([&](const QString&, const QString& a, int) {
            aide = a;
            return QStringLiteral("0~2");
        });
        // Only the kind changes. Issue row 0 stays, so the assistant is asked for "JO0".
        d->cbxFzType->setCurrentIndex(1);
        d->btnHisFlt->click();
        TFltDialogHooks::SetFltAssistant({});
        d->btnAdd->click();
        d->btnOK->click();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(f.EditSettings());
    EXPECT_EQ(aide, "JO0");
    EXPECT_EQ(f.FltText, "E|0-1\r\nYC0:03 05 10 15 28 + 01 02:1~2\r\nJO0:03 05 10 15 28 + 01 02:0~2");
    EXPECT_TRUE(f.Prepare());
}

// ---- history items ---------------------------------------------------------------------------

TEST(HisItemDialog, IssueAndIndicatorMakeTheLineAndComeBack) {
    ScriptedModal modal;
    THistoryDb db;
    TfrmFltHisItem d;
    ASSERT_EQ(d.cbxFzType->count(), 47);
    EXPECT_EQ(d.cbxFzType->currentText(), "奇号个数");
    EXPECT_EQ(d.cbxFzType->itemText(46), "号码散度");
    EXPECT_EQ(d.btnHisFlt->text(), "历史走势");
    EXPECT_EQ(d.ControlsToLine(), "G0:奇号个数");
    d.LineToControls("G1:号码和值");
    EXPECT_EQ(d.cbxHisIssue->currentText(), "2024036");
    EXPECT_EQ(d.fraChip->GetChipText(), "03 06 12 31 32 + 06 10");
    EXPECT_EQ(d.cbxFzType->currentText(), "号码和值");
    d.btnAdd->click();
    modal.answer(kNo);
    d.btnAdd->click(); // the same line again: asked, and No keeps it out
    EXPECT_EQ(d.FLines, QStringList{"G1:号码和值"});
    EXPECT_EQ(modal.texts(), QStringList{"当前过滤条件已经存在，确实需要再次添加吗？"});
    const QString png = GrabDialog(&d, "dialog_hisitem");
    EXPECT_TRUE(hasContent(png, 500));
    EXPECT_TRUE(CutOffTexts(&d).isEmpty()) << CutOffTexts(&d).join(" | ").toStdString();
}

// Two clicks on the add-all button must leave one line per indicator, all for the issue chosen
// beforehand.
TEST(HisItemDialog, AllButtonAddsEveryIndicatorOnceAndTheFilterPrepares) {
    ScriptedModal modal;
    THistoryDb db;
    THisItemFilter f;
    QString asked;
    modal.onDialog([&](QDialog* w) {
        auto* d = qobject_cast<TfrmFltHisItem*>(w);
        d->cbxHisIssue->setCurrentIndex(1);
        d->btnAddAll->click();
        d->btnAddAll->click();
        EXPECT_EQ(d->FLines.size(), 47);
        // The last added line is selected: 47 lines end at row 46.
        EXPECT_EQ(d->SelectedRow(), 46);
        EXPECT_EQ(d->FLines.first(), "G1:奇号个数");
        Select(d->cbxFzType, "AC值");
        TFltDialogHooks::SetFltAssistant([&](const QString& caption, const QString& aide, int help) {
            asked = caption + u'|' + aide + u'|' + QString::number(help);
            return QStringLiteral("1~2");
        });
        d->btnHisFlt->click();
        TFltDialogHooks::SetFltAssistant({});
        d->btnOK->click();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(f.EditSettings());
    // The assistant is asked for the indicator's name alone, without the "G1:" prefix.
    EXPECT_EQ(asked, "历史指标排除过滤|AC值|30074");
    // The lines have no place for a range, so the answer "1~2" adds nothing and the text stays at
    // 47 lines.
    EXPECT_EQ(SplitTextLines(f.FltText).size(), 47);
    EXPECT_TRUE(f.Prepare()) << f.PrepareErrorText().toStdString();
}
