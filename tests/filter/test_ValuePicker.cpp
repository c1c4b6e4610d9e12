/*
 * Tests two small value choosers: the frame of seven position boxes, which reads and writes masks
 * of Y and n, and the dialog that ticks numbers within a range. The dialog tests set its controls,
 * call its click handlers directly and compare the ticked values as comma-separated text. The last
 * test runs the dialog through its static entry with scripted answers.
 */
#include "TfraLotCodeCheck.h"
#include "TfrmSetFltBound.h"
#include "dv_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using dv::TfraLotCodeCheck;
using dv::TfrmSetFltBound;

TEST(PosMaskFrame, MasksReadOnlyUpperCaseY) {
    TfraLotCodeCheck f;
    EXPECT_EQ(f.GetPosMask(), "nnnnnnn");
    f.SetPosMask("YYYYYnn");
    EXPECT_EQ(f.GetPosMask(), "YYYYYnn");
    f.SetAllChecked(true);
    f.SetPosMask("nYnYn"); // five characters: boxes 6 and 7 stay
    EXPECT_EQ(f.GetPosMask(), "nYnYnYY");
    f.SetPosMask("yyyyyyy"); // lower case: every box unticked
    EXPECT_EQ(f.GetPosMask(), "nnnnnnn");
    f.findChild<QWidget*>("btnSelectAll")->setProperty("x", 1);
    f.ToggleAll();
    EXPECT_EQ(f.GetPosMask(), "YYYYYYY");
    // Box 1 alone decides the new state for the whole frame, so clearing it makes the next toggle
    // tick everything.
    f.Box(1)->setChecked(false);
    f.ToggleAll();
    EXPECT_EQ(f.GetPosMask(), "YYYYYYY"); // the opposite of box 1
    EXPECT_EQ(f.Box(7)->text(), "07");
    dvtest::grabToPng(&f, "TfraLotCodeCheck");
}

TEST(ValuePicker, CurrentTextTicksListedValues) {
    // Fill offers 0 to 12, so 13 is not listed and ticks nothing.
    const struct { const char* current; const char* ticked; } cases[] = {
        {"3,5", "3,5"}, {"13", ""}, {"", ""}, {"0,12", "0,12"},
    };
    for (const auto& c : cases) {
        TfrmSetFltBound dlg;
        dlg.Fill(0, 12, c.current);
        EXPECT_EQ(dlg.TickedText(), c.ticked) << c.current;
        EXPECT_EQ(dlg.cbxMin->currentText(), "0");
        EXPECT_EQ(dlg.cbxMax->currentText(), "12");
    }
}

TEST(ValuePicker, QuickSettings) {
    TfrmSetFltBound dlg;
    dlg.Fill(0, 35, "");
    dlg.cbxSetType->setCurrentIndex(0);
    dlg.cbxMin->setCurrentText("3");
    dlg.cbxMax->setCurrentText("6");
    dlg.QuickSetClick(0);
    EXPECT_EQ(dlg.TickedText(), "3,4,5,6");
    dlg.cbxSetType->setCurrentIndex(1);
    EXPECT_TRUE(dlg.pnlGwSet->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.pnlBoundSet->isVisibleTo(&dlg));
    dlg.chkgrpGwVal[8]->setChecked(true);
    // Argument 1 adds to the ticks already set; 38 would match too but lies beyond 35.
    dlg.QuickSetClick(1); // add 8, 18, 28
    EXPECT_EQ(dlg.TickedText(), "3,4,5,6,8,18,28");
    dlg.chkgrpGwVal[8]->setChecked(false);
    dlg.chkgrpGwVal[4]->setChecked(true);
    // Argument 2 removes matches. Of the four values just 4 was ticked, so the others change
    // nothing.
    dlg.QuickSetClick(2); // clear 4, 14, 24, 34
    EXPECT_EQ(dlg.TickedText(), "3,5,6,8,18,28");
    // last-digit classes: 阴 (0 3 4 6 7) only
    dlg.cbxSetType->setCurrentIndex(2);
    dlg.chkgrpGwType[6]->setChecked(true);
    // Argument 0 replaces the earlier ticks: 5, 8, 18 and 28 are gone.
    dlg.QuickSetClick(0);
    EXPECT_EQ(dlg.TickedText(), "0,3,4,6,7,10,13,14,16,17,20,23,24,26,27,30,33,34");
    dlg.chkgrpGwType[6]->setChecked(false);
    dlg.chkgrpGwType[4]->setChecked(true); // 质: 1 2 3 5 7
    // Only the last digit counts: 21 ends in 1 and matches, 9 does not.
    EXPECT_TRUE(dlg.MatchUnitsClass(21));
    EXPECT_FALSE(dlg.MatchUnitsClass(9));
    dlg.SelectButtonClick(2);
    // The selection was inverted: 18 of the 36 values from 0 to 35 were ticked, so the other 18
    // are now.
    EXPECT_EQ(dlg.TickedText().split(',').size(), 36 - 18);
    dlg.SelectButtonClick(1);
    EXPECT_EQ(dlg.TickedText(), "");
    dvtest::grabToPng(&dlg, "TfrmSetFltBound");
}

TEST(ValuePicker, OkNeedsATickAndCancelKeepsTheText) {
    dvtest::ScriptedModal modal;
    modal.onDialog([&](QDialog* d) {
        auto* dlg = static_cast<TfrmSetFltBound*>(d);
        dlg->SelectButtonClick(1);
        dlg->btnOKClick();
        EXPECT_EQ(dlg->result(), 0); // stays open
        // The list starts at 1, so rows 2 and 4 hold the values 3 and 5.
        dlg->chkValue->item(2)->setCheckState(Qt::Checked);
        dlg->chkValue->item(4)->setCheckState(Qt::Checked);
        dlg->btnOKClick();
        return dlg->result();
    });
    modal.onDialog([](QDialog*) { return int(QDialog::Rejected); });
    QString text;
    TfrmSetFltBound::SelectValues(1, 9, text, "1");
    EXPECT_EQ(text, "3,5");
    EXPECT_TRUE(modal.texts().contains("请选择至少一个号码值！"));
    TfrmSetFltBound::SelectValues(1, 9, text, "7,8");
    // After a cancel the text is the current value passed in, not the 3,5 left from the first
    // call.
    EXPECT_EQ(text, "7,8");
}
