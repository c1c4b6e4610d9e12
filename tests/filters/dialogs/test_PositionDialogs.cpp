// The setting dialogs of the position gap and position number filters: rows and the count items
// they bring, lines out of the rows and back, incomplete and refused lines, the pickers and
// assistants, the hidden generator and the edit of a filter through the modal seam.
#include "TBitDisFilter.h"
#include "TCheckGroup.h"
#include "TPosCodeFilter.h"
#include "TfrmFltBitDis.h"
#include "TfrmFltPosCode.h"
#include "catalogue_support.h"
#include "dialog_seam_support.h"
#include "unt_HelpContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>

using namespace dv;
using dvtest::ScriptedModal;

namespace {

// Compared in full with what the dialog shows when a row's lowest number lies above its highest,
// so a reworded message in the dialog must be changed here too.
const QString kRangeMessage = QStringLiteral("对不起，最小范围值不能最大范围值，请重新设置！");

// Lists the offered counts whether ticked or not; the ticked ones are read with CheckedTexts
// instead.
QStringList countItems(const TfrmCondCountBase& d) {
    QStringList out;
    for (int i = 0; i < d.chkgrpVal->Count(); ++i) out << d.chkgrpVal->ItemText(i);
    return out;
}

// Joins the ticked rows as "k=values" in row order, so one comparison also catches a row that
// stayed ticked by mistake. An empty string means that no row is ticked.
QString gapRows(const TfrmFltBitDis& d) {
    QStringList out;
    for (int k = 1; k <= TfrmFltBitDis::kGaps; ++k)
        if (d.Row(k).Dis->isChecked()) out << QString::number(k) + u'=' + d.Row(k).Val->text();
    return out.join(u' ');
}

// The same for the position rows, as "k=lowest~highest". The "~" is this helper's own; a written
// line has "-" there.
QString positionRows(const TfrmFltPosCode& d) {
    QStringList out;
    for (int k = 1; k <= TfrmFltPosCode::kPositions; ++k)
        if (d.Row(k).Dis->isChecked())
            out << QString::number(k) + u'=' + d.Row(k).Min->currentText() + u'~' + d.Row(k).Max->currentText();
    return out.join(u' ');
}

} // namespace

TEST(PositionDialogs, TickedRowsEnableTheirControlsAndBringTheirCountItems) {
    TfrmFltBitDis gaps;
    TfrmFltPosCode positions;
    // With n rows ticked, from 0 to n conditions can hold, so the items run from 0 to n. A new
    // dialog has no ticked row and offers just "0".
    EXPECT_EQ(countItems(gaps), QStringList({"0"}));
    EXPECT_FALSE(gaps.Row(2).Val->isEnabled());
    EXPECT_FALSE(gaps.Row(2).Set->isEnabled());
    // Rows 1, 3 and 4 leave a hole on purpose: the items follow how many rows are ticked (three,
    // so 0 to 3), not their numbers. Row 1 must be among them, as the select-all button below goes
    // by its state.
    for (int k : {1, 3, 4}) gaps.Row(k).Dis->setChecked(true);
    EXPECT_EQ(countItems(gaps), QStringList({"0", "1", "2", "3"}));
    EXPECT_TRUE(gaps.Row(3).Stat->isEnabled());
    gaps.btnSelectAll->click(); // row 1 ticked: all unticked
    EXPECT_EQ(gapRows(gaps), "");
    // Row 1 is now unticked, so the click ticks all five rows, which gives the six items 0 to 5.
    gaps.btnSelectAll->click();
    EXPECT_EQ(countItems(gaps).size(), 6);

    // position rows: front 1-35 from 6 to 15, back 1-12 from 6 to 9
    for (int k = 1; k <= 7; ++k) {
        const TfrmFltPosCode::TRow& r = positions.Row(k);
        EXPECT_EQ(r.Min->count(), k <= 5 ? 35 : 12) << k;
        EXPECT_EQ(r.Min->itemText(0), "1");
        EXPECT_EQ(r.Min->currentText(), "6");
        EXPECT_EQ(r.Max->currentText(), k <= 5 ? "15" : "9");
        EXPECT_FALSE(r.Min->isEnabled());
    }
    positions.btnSelectAll->click();
    EXPECT_EQ(countItems(positions).size(), 8);
    EXPECT_TRUE(positions.Row(7).Max->isEnabled());
}

TEST(PositionDialogs, LinesGoFromTheRowsAndComeBack) {
    ScriptedModal modal;
    TfrmFltBitDis gaps;
    struct GapCase {
        QString line, rows;
        QStringList counts;
        QString written;
    };
    // Each part before the colon is one row and the counts follow it. A range is written back as
    // single values: 2-6 becomes 2,3,4,5,6. The last case gives row 5 before row 4 and gets them
    // back in row order.
    const GapCase gapCases[] = {
        {"1=0,1,2|3=2-6:1,2", "1=0,1,2 3=2,3,4,5,6", {"1", "2"}, "1=0,1,2|3=2,3,4,5,6:1,2"},
        // a gap outside 1-5 is left out; counts beyond the rows have no item
        {"7=1|2=3:1,5", "2=3", {"1"}, "2=3:1"},
        {"5=30|4=0:0", "4=0 5=30", {"0"}, "4=0|5=30:0"},
    };
    // One dialog takes the cases in turn, so LineToControls must also clear what the line before
    // left: after the first case rows 1 and 3 have to be unticked for "2=3" to stand alone.
    for (const GapCase& c : gapCases) {
        SCOPED_TRACE(c.line.toStdString());
        gaps.LineToControls(c.line);
        EXPECT_EQ(gapRows(gaps), c.rows);
        EXPECT_EQ(gaps.chkgrpVal->CheckedTexts(false), c.counts);
        EXPECT_EQ(gaps.ControlsToLine(), c.written);
    }
    TfrmFltPosCode positions;
    struct PosCase {
        QString line, rows;
        QStringList counts;
        QString written;
    };
    // Here a range stays a range, as a row holds just its two ends. Row 8 does not exist and is
    // dropped, 01-09 loses its leading zeros, and rows 7 and 6 come back in row order.
    const PosCase posCases[] = {
        {"1=1-6|5=30-35|6=1-4:2,3", "1=1~6 5=30~35 6=1~4", {"2", "3"}, "1=1-6|5=30-35|6=1-4:2,3"},
        {"8=1-5|2=01-09:1", "2=1~9", {"1"}, "2=1-9:1"},
        {"7=3-12|6=1-4:0", "6=1~4 7=3~12", {"0"}, "6=1-4|7=3-12:0"},
    };
    for (const PosCase& c : posCases) {
        SCOPED_TRACE(c.line.toStdString());
        positions.LineToControls(c.line);
        EXPECT_EQ(positionRows(positions), c.rows);
        EXPECT_EQ(positions.chkgrpVal->CheckedTexts(false), c.counts);
        EXPECT_EQ(positions.ControlsToLine(), c.written);
    }
    EXPECT_TRUE(dvtest::Messages(modal).isEmpty());
    // what the dialogs write the filters read
    for (const QString text : {"1=0,1,2|3=2,3,4,5,6:1,2\r\n4=0|5=30:0"})
        EXPECT_TRUE(dvtest::Prepared<TBitDisFilter>(text));
    // The two lines are joined with \r\n, the separator between the lines of a filter's text.
    EXPECT_TRUE(dvtest::Prepared<TPosCodeFilter>("1=1-6|5=30-35|6=1-4:2,3\r\n6=1-4|7=3-12:0"));
}

TEST(PositionDialogs, IncompleteOrRefusedRowsAddNoLine) {
    ScriptedModal modal;
    TfrmFltBitDis gaps;
    gaps.btnAddClick(); // no gap ticked
    gaps.LineToControls("2=3:");
    gaps.btnAddClick(); // no count ticked
    gaps.LineToControls("2=3:1");
    gaps.Row(4).Dis->setChecked(true);
    // Ticked after row 4, because ticking a row changes the count items. The line then lacks
    // nothing but row 4's values.
    gaps.chkgrpVal->SetChecked(1, true);
    gaps.btnAddClick(); // a ticked gap without values
    EXPECT_TRUE(gaps.FLines.isEmpty());
    EXPECT_EQ(dvtest::Messages(modal), QStringList({TfrmCondCountBase::IncompleteText(), TfrmCondCountBase::IncompleteText(),
                                                    TfrmFltBitDis::NoValuesText()}));

    TfrmFltPosCode positions;
    // The reversed range loads without a message; it is refused when the line is added.
    positions.LineToControls("1=10-5:1");
    positions.btnAddClick(); // the lowest number above the highest
    positions.LineToControls("6=1-13:1"); // 13 is no back number: its box keeps no choice
    positions.btnAddClick();
    EXPECT_TRUE(positions.FLines.isEmpty());
    const QStringList texts = dvtest::Messages(modal);
    // The modal's log is shared by both dialogs: three messages from the gaps, then two from the
    // positions. The assert stops the test before texts[3] and texts[4] are read from a shorter
    // list.
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts[3], kRangeMessage);
    EXPECT_EQ(texts[4], "对不起，请选择后区1的号码范围！");
    // The same row with its ends in order is accepted, so the refusals above came from the values
    // and do not block later adds.
    positions.LineToControls("1=5-10:1");
    positions.btnAddClick();
    EXPECT_EQ(positions.FLines, QStringList({"1=5-10:1"}));
}

TEST(PositionDialogs, PickersAndAssistantsFillTheRowsAndTheCounts) {
    ScriptedModal modal;
    dvtest::ScriptedAssistant assistant("2~4");
    TfrmFltBitDis gaps;
    gaps.LineToControls("3=5,6:1");
    // the picker offers every gap a bet can take, 0 to 30
    dvtest::PickerSeen seen;
    // The picker's answer is set up before the click that opens it. What the picker offered and
    // had ticked is kept in seen.
    dvtest::PickValues(modal, seen, {"0", "30"});
    gaps.Row(3).Set->click();
    ASSERT_FALSE(seen.values.isEmpty());
    EXPECT_EQ(seen.values.first(), "0");
    EXPECT_EQ(seen.values.last(), "30");
    // Five of 35 numbers leave 30 unpicked, so no gap can exceed 30, and 0 to 30 makes 31 values.
    EXPECT_EQ(seen.values.size(), 31);
    EXPECT_EQ(seen.ticked, QStringList({"5", "6"}));
    EXPECT_EQ(gaps.Row(3).Val->text(), "0,30");
    // 图: the gap's trend
    gaps.Row(3).Stat->click();
    ASSERT_EQ(assistant.calls.size(), 1);
    EXPECT_EQ(assistant.calls[0].caption, "位势间距走势");
    EXPECT_EQ(assistant.calls[0].text, "间距3");
    EXPECT_EQ(assistant.calls[0].help, help::BitDisFilter);
    EXPECT_EQ(gaps.Row(3).Val->text(), "2,3,4");
    // 过滤助手: the conditions under the type's name; the range ticks exactly those counts
    gaps.Row(1).Dis->setChecked(true);
    gaps.Row(1).Val->setText("0,1");
    // Count 0 is ticked beforehand to show that the assistant's range 1~2 replaces the ticks
    // instead of adding to them.
    gaps.chkgrpVal->SetChecked(0, true);
    assistant.answer("1~2");
    gaps.btnHisFlt->click();
    EXPECT_EQ(assistant.calls.last().caption, "位势间距");
    EXPECT_EQ(assistant.calls.last().text, "1=0,1|3=2,3,4");
    EXPECT_EQ(gaps.chkgrpVal->CheckedTexts(false), QStringList({"1", "2"}));

    TfrmFltPosCode positions;
    positions.Row(6).Dis->setChecked(true);
    // A position row takes the two ends of the range into its boxes, where a gap row spells out
    // each value.
    assistant.answer("2~5");
    positions.Row(6).Stat->click();
    EXPECT_EQ(assistant.calls.last().caption, "号码走势");
    EXPECT_EQ(assistant.calls.last().text, "第6位");
    EXPECT_EQ(assistant.calls.last().help, help::PosCodeFilter);
    EXPECT_EQ(positionRows(positions), "6=2~5");
    assistant.answer("0~0");
    positions.btnHisFlt->click();
    EXPECT_EQ(assistant.calls.last().caption, "位势号码");
    EXPECT_EQ(assistant.calls.last().text, "6=2-5");
    EXPECT_EQ(positions.chkgrpVal->CheckedTexts(false), QStringList({"0"}));
    EXPECT_TRUE(dvtest::Messages(modal).isEmpty());
}

TEST(PositionDialogs, TheGeneratorStaysHiddenItsLinesAreNotOfThisGrammar) {
    ScriptedModal modal;
    TfrmFltBitDis gaps;
    TfrmFltPosCode positions;
    // The casts give both pointers the common base type, without which the braced list has no
    // single element type to loop over.
    for (TfrmCondCountBase* d : {static_cast<TfrmCondCountBase*>(&gaps), static_cast<TfrmCondCountBase*>(&positions)}) {
        // Shown first, because a button in a hidden dialog is never visible and the check below
        // would pass whatever the dialog did.
        d->show();
        QApplication::processEvents();
        EXPECT_FALSE(d->btnHisConn->isVisible());
        // the program may still run it: the gap-combination generator opens
        QString opened;
        // Rejecting the generator ends it without a result, so FLines must still be empty
        // afterwards.
        modal.onDialog([&](QDialog* g) {
            opened = g->objectName();
            return int(QDialog::Rejected);
        });
        d->btnHisConnClick();
        EXPECT_EQ(opened, "frmHisCondDisComb");
        EXPECT_TRUE(d->FLines.isEmpty());
        d->hide();
    }
}

TEST(PositionDialogs, EditingAFilterShowsItsLinesAndTakesTheDialogsTextOnOk) {
    ScriptedModal modal;
    TBitDisFilter gaps;
    gaps.FltText = "1=0|2=3:2";
    EXPECT_TRUE(dvtest::EditThroughSeam<TfrmFltBitDis>(modal, gaps, [](TfrmFltBitDis& d) {
        EXPECT_EQ(d.windowTitle(), "位势间距");
        EXPECT_EQ(d.HelpContext, help::BitDisFilter);
        EXPECT_EQ(d.FLines, QStringList({"1=0|2=3:2"}));
        // gaps of 01 05 12 20 35: 0, 3, 6, 7, 14; both conditions hold
        d.edtAChip->setText("01 05 12 20 35 + 01 02");
        // A gap is the count of numbers skipped: 01 skips none, 05 after 01 skips 5-1-1=3.
        // Conditions 1=0 and 2=3 both hold, and the line asks for 2, so the bet is kept.
        d.btnFltValidate->click();
        EXPECT_EQ(d.lblFltResult->text(), "保留");
        // The fifth gap is 35-20-1=14, so this condition holds once while the line allows 0. The
        // first line still holds, yet the one failing line drops the bet.
        d.LineToControls("5=14:0");
        d.btnAddClick();
        d.btnFltValidate->click();
        EXPECT_EQ(d.lblFltResult->text(), "滤除");
        EXPECT_EQ(dvtest::CutOffTexts(&d), QStringList());
        EXPECT_TRUE(dvtest::hasContent(dvtest::GrabDialog(&d, "position-gaps"), 200));
        return true;
    }));
    EXPECT_EQ(gaps.FltText, "1=0|2=3:2\r\n5=14:0");

    TPosCodeFilter positions;
    positions.FltText = "1=1-6|5=30-35:2";
    EXPECT_TRUE(dvtest::EditThroughSeam<TfrmFltPosCode>(modal, positions, [](TfrmFltPosCode& d) {
        EXPECT_EQ(d.windowTitle(), "位势号码");
        EXPECT_EQ(d.HelpContext, help::PosCodeFilter);
        d.edtAChip->setText("03 09 15 22 33 + 02 08");
        // 03 lies in 1-6 and 33 in 30-35, so two conditions hold, as the line asks.
        d.btnFltValidate->click();
        EXPECT_EQ(d.lblFltResult->text(), "保留");
        // The click loads the line into the rows and makes it the one that btnReplaceClick
        // overwrites below.
        dvtest::ClickRow(&d, 0);
        EXPECT_EQ(positionRows(d), "1=1~6 5=30~35");
        EXPECT_EQ(dvtest::CutOffTexts(&d), QStringList());
        EXPECT_TRUE(dvtest::hasContent(dvtest::GrabDialog(&d, "position-numbers"), 200));
        // This changes the rows alone; FLines follows with the replace, which leaves the new line
        // in place of the old one and not after it.
        d.LineToControls("6=1-4|7=1-4:0");
        d.btnReplaceClick();
        return true;
    }));
    EXPECT_EQ(positions.FltText, "6=1-4|7=1-4:0");
    EXPECT_TRUE(dvtest::Messages(modal).isEmpty()) << dvtest::Messages(modal).join("|").toStdString();
}
