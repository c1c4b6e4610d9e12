// The setting dialog of the remainder ratio filter: the divisor offering its remainders, lines
// out of the rows and back, a past draw's own pattern, the select-all buttons, incomplete lines
// and the edit of a filter through the modal seam with the dialog's own caption.
#include "TCheckGroup.h"
#include "TModScaleFilter.h"
#include "TfrmFltModScale.h"
#include "catalogue_support.h"
#include "dialog_seam_support.h"
#include "history_fixture.h"
#include "unt_HelpContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace dv;
using dvtest::ScriptedModal;

namespace {

// "r=count" of each ticked remainder, "(r)" for a box that is offered but unticked.
QString remainderRows(const TfrmFltModScale& d) {
    QStringList out;
    for (int r = 0; r < TfrmFltModScale::kRemainders; ++r) {
        const TfrmFltModScale::TRow& row = d.Row(r);
        if (row.Mod->isChecked()) out << QStringLiteral("%1=%2").arg(r).arg(row.Count->currentText());
        else if (row.Mod->isEnabled()) out << QStringLiteral("(%1)").arg(r);
    }
    return out.join(u' ');
}

// Chooses an item of a combo box as the user does (the choice's own signal follows).
void choose(QComboBox* combo, const QString& text) {
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
    Q_EMIT combo->activated(i);
}

} // namespace

TEST(ModScaleDialog, TheDivisorOffersItsRemaindersAndTheRowsBringTheirCounts) {
    TfrmFltModScale d;
    EXPECT_EQ(d.cbxDiv->currentText(), "10");
    EXPECT_EQ(d.cbxDiv->itemText(0), "2");
    EXPECT_EQ(remainderRows(d), "(0) (1) (2) (3) (4) (5) (6) (7) (8) (9)");
    EXPECT_FALSE(d.Row(0).Count->isEnabled());
    d.Row(2).Mod->setChecked(true);
    d.Row(7).Mod->setChecked(true);
    EXPECT_TRUE(d.Row(2).Count->isEnabled());
    EXPECT_EQ(d.chkgrpVal->Count(), 3);
    // a new divisor: every row unticked, only the remainders below it offered
    d.Row(2).Count->setCurrentIndex(3);
    choose(d.cbxDiv, "4");
    EXPECT_EQ(remainderRows(d), "(0) (1) (2) (3)");
    EXPECT_EQ(d.Row(2).Count->currentText(), "0");
    EXPECT_FALSE(d.Row(7).Mod->isEnabled());
    EXPECT_EQ(d.chkgrpVal->Count(), 1);
    // 全选 flips the offered boxes by the first one
    d.btnSelectAll->click();
    EXPECT_EQ(remainderRows(d), "0=0 1=0 2=0 3=0");
    EXPECT_EQ(d.chkgrpVal->Count(), 5);
    d.chkgrpVal->SetChecked(3, true);
    d.btnCountSelectAll->click(); // the first count unticked: all ticked
    EXPECT_EQ(d.CountsText(), "0,1,2,3,4");
    d.btnCountSelectAll->click();
    EXPECT_EQ(d.CountsText(), "");
    d.btnSelectAll->click();
    EXPECT_EQ(remainderRows(d), "(0) (1) (2) (3)");
}

TEST(ModScaleDialog, LinesGoFromTheRowsAndComeBack) {
    ScriptedModal modal;
    TfrmFltModScale d;
    struct Case {
        QString line;
        QString rows;
        bool back;
        QString counts, written;
    };
    const Case cases[] = {
        {"R10|0=1,3=2:1,2", "0=1 (1) (2) 3=2 (4) (5) (6) (7) (8) (9)", false, "1,2", "R10|0=1,3=2:1,2"},
        {"B3|0=0:1", "0=0 (1) (2)", true, "1", "B3|0=0:1"},
        // a remainder the divisor cannot leave is not taken (nor offered)
        {"R4|1=2,6=1,3=0:0", "(0) 1=2 (2) 3=0", false, "0", "R4|1=2,3=0:0"},
        {"R7|6=5:0", "(0) (1) (2) (3) (4) (5) 6=5", false, "0", "R7|6=5:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        d.LineToControls(c.line);
        EXPECT_EQ(remainderRows(d), c.rows);
        EXPECT_EQ(d.chkIncludeSpec->isChecked(), c.back);
        EXPECT_EQ(d.CountsText(), c.counts);
        EXPECT_EQ(d.ControlsToLine(), c.written);
        EXPECT_TRUE(dvtest::Prepared<TModScaleFilter>(c.written));
    }
    // a line of one character changes nothing
    d.LineToControls("R");
    EXPECT_EQ(d.ControlsToLine(), "R7|6=5:0");
    EXPECT_TRUE(dvtest::Messages(modal).isEmpty());

    // no remainder ticked, no count ticked: nothing is added
    d.LineToControls("R7|:0");
    d.btnAddClick();
    d.LineToControls("R7|2=1:");
    d.btnAddClick();
    EXPECT_TRUE(d.FLines.isEmpty());
    EXPECT_EQ(dvtest::Messages(modal), QStringList({TfrmCondCountBase::IncompleteText(), TfrmCondCountBase::IncompleteText()}));
}

TEST(ModScaleDialog, APastDrawShowsItsOwnPattern) {
    ScriptedModal modal;
    // 03 10 13 22 35 leave 3, 0, 3, 2, 5 by 10; with 01 02 also 1 and 2
    dvtest::THistoryDb db({"01 02 03 04 05 + 06 07", "03 10 13 22 35 + 01 02"});
    TfrmFltModScale d;
    d.show();
    QApplication::processEvents();
    ASSERT_EQ(d.cbxIssue->count(), 2);
    EXPECT_EQ(d.cbxIssue->itemText(0), "2024002"); // newest first
    EXPECT_EQ(d.cbxIssue->currentText(), "2024002"); // the last draw before the current issue
    // the show picks the issue, and the rows stay as they were
    EXPECT_EQ(d.Row(3).Count->currentText(), "0");
    choose(d.cbxIssue, "2024002");
    QStringList counts;
    for (int r = 0; r < 10; ++r) counts << d.Row(r).Count->currentText();
    EXPECT_EQ(counts.join(','), "1,0,1,2,0,1,0,0,0,0");
    d.chkIncludeSpec->setChecked(true);
    choose(d.cbxDiv, "3"); // by 3 the seven numbers leave 0, 1, 1, 1, 2, 1, 2
    choose(d.cbxIssue, "2024002");
    counts.clear();
    for (int r = 0; r < 10; ++r) counts << d.Row(r).Count->currentText();
    EXPECT_EQ(counts.join(','), "1,4,2,0,0,0,0,0,0,0");
    choose(d.cbxIssue, "2024001"); // 01 02 03 04 05 06 07 by 3
    EXPECT_EQ(d.Row(0).Count->currentText() + d.Row(1).Count->currentText() + d.Row(2).Count->currentText(), "232");
    d.hide();
}

TEST(ModScaleDialog, EditingAFilterKeepsTheDialogsCaptionAndTakesItsTextOnOk) {
    ScriptedModal modal;
    dvtest::ScriptedAssistant assistant("2~2");
    TModScaleFilter f;
    f.FltText = "R10|0=1,3=2:2";
    EXPECT_TRUE(dvtest::EditThroughSeam<TfrmFltModScale>(modal, f, [&](TfrmFltModScale& d) {
        EXPECT_EQ(d.windowTitle(), "余数比例过滤");
        EXPECT_EQ(d.TypeKey(), "余数比例");
        EXPECT_EQ(d.HelpContext, help::ModScaleFilter);
        EXPECT_FALSE(d.btnHisConn->isVisible());
        dvtest::ClickRow(&d, 0);
        EXPECT_EQ(d.ControlsToLine(), "R10|0=1,3=2:2");
        // both statements hold on 03 10 13 22 35
        d.edtAChip->setText("03 10 13 22 35 + 01 02");
        d.btnFltValidate->click();
        EXPECT_EQ(d.lblFltResult->text(), "保留");
        // the assistant under the type's name ticks the counts of its range
        d.btnHisFlt->click();
        EXPECT_EQ(assistant.calls.last().caption, "余数比例");
        EXPECT_EQ(assistant.calls.last().text, "R10|0=1,3=2");
        EXPECT_EQ(d.CountsText(), "2");
        d.LineToControls("B3|0=0:1");
        d.btnAddClick();
        EXPECT_EQ(dvtest::CutOffTexts(&d), QStringList());
        EXPECT_TRUE(dvtest::hasContent(dvtest::GrabDialog(&d, "mod-scale"), 200));
        return true;
    }));
    EXPECT_EQ(f.FltText, "R10|0=1,3=2:2\r\nB3|0=0:1");
    EXPECT_TRUE(dvtest::Messages(modal).isEmpty()) << dvtest::Messages(modal).join("|").toStdString();
}
