// The bet edit dialogs and the cold-number dialog.
#include "TfraLotFsChip.h"
#include "TfrmChipEdit.h"
#include "TfrmCoolImmit.h"
#include "TfrmFZDJSet.h"
#include "TfrmMtChipEdit.h"
#include "TfrmSelectBall.h"
#include "TfrmSmartRedChip.h"
#include "TfrmWHDJSet.h"
#include "dv_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// OK clears Cancelled only for a text it accepts. A refused text leaves the flag set and shows
// InvalidText once. The smallest accepted bet has five front and two back numbers, and the rows
// below fall short in one zone or in both.
TEST(ChipEdit, RefusesABetWithoutOneSingleBetInEachZone) {
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {
        {"01 02 03 04 05 + 01 02", true},
        {"01 02 03 04 05 06 07 + 01 02 03", true},
        {"01 02 03 04 + 01 02", false},
        {"01 02 03 04 05 + 01", false},
        {"01 02 03 04 05", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Both objects are new for each row, so a flag cleared or a message logged by one case
        // cannot decide the next.
        dvtest::ScriptedModal modal;
        dv::TfrmChipEdit dlg;
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("投注结果编辑"));
        dlg.SetChipText(QString::fromUtf8(c.text));
        dlg.btnOK->click();
        EXPECT_EQ(!dlg.Cancelled, c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_TRUE(modal.texts().isEmpty());
            EXPECT_EQ(dlg.GetChipText(), QString::fromUtf8(c.text));
        } else {
            EXPECT_EQ(modal.texts(), QStringList{dv::TfrmChipEditBase::InvalidText()}) << c.text;
        }
    }
}

// The label must be recounted on every change of the selection, whether it comes from a text or
// from a single ball.
TEST(ChipEdit, InfoLabelFollowsTheTextAndTheClicks) {
    dv::TfrmChipEdit dlg;
    EXPECT_EQ(dlg.lblInfo->text(), QStringLiteral("您选择了 0 个号码，共 0 注"));
    dlg.SetChipText("01 02 03 04 05 06 + 01 02");
    // A compound counts C(front,5) * C(back,2) single bets: here C(6,5) * C(2,2) = 6 * 1 = 6.
    EXPECT_EQ(dlg.lblInfo->text(), QStringLiteral("6 个前区号码，2 个后区号码，共 6 注"));
    // Calls the mouse handler directly with ball 3 of zone 2, the back zone. Back 01 and 02 are
    // already chosen, so the bets become C(6,5) * C(3,2) = 6 * 3 = 18.
    dlg.fraChip->lblChipMouseDown(dlg.fraChip->Ball(2, 3));
    EXPECT_EQ(dlg.lblInfo->text(), QStringLiteral("6 个前区号码，3 个后区号码，共 18 注"));
    // Cancel keeps the cancelled flag.
    dlg.btnCancel->click();
    EXPECT_TRUE(dlg.Cancelled);
}

// NoSharp is false here, so the base dialog takes two front numbers and no back number without a
// message, where TfrmChipEdit insists on a full single bet.
TEST(ChipEdit, BaseAcceptsIncompleteBetsUnlessSharpIsRefused) {
    dvtest::ScriptedModal modal;
    dv::TfrmChipEditBase base;
    EXPECT_EQ(base.windowTitle(), QStringLiteral("投注复式编辑"));
    EXPECT_FALSE(base.NoSharp);
    base.SetChipText("01 02");
    base.btnOK->click();
    EXPECT_FALSE(base.Cancelled);
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST(ChipEdit, MediaDialogShowsItsNames) {
    dv::TfrmMtChipEdit dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("媒体投注编辑"));
    ASSERT_EQ(dlg.cbxMTName->count(), 9);
    EXPECT_EQ(dlg.cbxMTName->itemText(0), QStringLiteral("彩民周刊"));
    EXPECT_EQ(dlg.cbxMTName->itemText(8), QStringLiteral("羊城体育"));
    EXPECT_TRUE(dlg.chkAutoAdd->isChecked());
    dlg.SetChipText("01 02 03 04 05 + 01 02");
    // Exactly five and two numbers make C(5,5) * C(2,2) = 1 bet.
    EXPECT_EQ(dlg.lblInfo->text(), QStringLiteral("5 个前区号码，2 个后区号码，共 1 注"));
}

// The text is "numbers:min-max" for the front zone alone, which is why the back panel is hidden.
// The steps build on each other: each SetText is judged against what the one before it left in the
// controls.
TEST(CoolImmit, TextWritesAndReadsTheRange) {
    dv::TfrmCoolImmit dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("冷号注水"));
    EXPECT_TRUE(dlg.fraChip->pnlSpecCode->isHidden());
    EXPECT_EQ(dlg.cbxMin->currentText(), "0");
    EXPECT_EQ(dlg.cbxMax->currentText(), "2");
    EXPECT_EQ(dlg.cbxMax->count(), 9);
    dlg.fraChip->SetFrontText("03 17 29");
    EXPECT_EQ(dlg.GetText(), "03 17 29:0-2");

    // Two numbers put the ":" at position 6: ignored.
    dlg.SetText("01 02:1-3");
    // An ignored text changes nothing at all: its range 1-3 is dropped together with its numbers.
    EXPECT_EQ(dlg.GetText(), "03 17 29:0-2");
    // Outer spaces are trimmed before the ":" is looked for. Three numbers take 8 characters, so
    // the ":" is at position 9 and the text is read.
    dlg.SetText(" 04 05 06:1-3 ");
    EXPECT_EQ(dlg.GetText(), "04 05 06:1-3");
    // The two halves are applied separately: the numbers are taken, while the unusable range
    // leaves 1-3 standing.
    dlg.SetText("07 08 09:9-x");
    EXPECT_EQ(dlg.GetText(), "07 08 09:1-3");

    // "号码全选" and "号码全清" act on the front zone.
    dlg.findChild<QPushButton*>("btnSelectAll")->click();
    EXPECT_EQ(dv::TfraLotFsChip::ReadNumbers(dlg.fraChip->GetFrontText()).size(), 35);
    dlg.findChild<QPushButton*>("btnClearAll")->click();
    // An empty selection still writes the ":" and the range.
    EXPECT_EQ(dlg.GetText(), ":1-3");
}

} // namespace

namespace {

// One dialog goes through all steps, so the expected lines depend on their order and on ranges
// left by earlier steps.
TEST(OverlayDialogs, GroupLinesRoundTripThroughTheControls) {
    dvtest::ScriptedModal modal;
    dv::TfrmFZDJSet dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("分组叠加投注"));
    EXPECT_EQ(dlg.cbxMin->currentText(), "1");
    EXPECT_EQ(dlg.cbxMax->currentText(), "3");
    EXPECT_EQ(dlg.cbxMax->count(), 6);
    EXPECT_TRUE(dlg.chkCanErr->isHidden());
    EXPECT_EQ(dlg.btnLoad->text(), QStringLiteral("调出条件"));
    EXPECT_EQ(dlg.btnSave->text(), QStringLiteral("保存条件"));

    dlg.LineToControls("01 02 03:2-4");
    EXPECT_EQ(dlg.fraChip->GetFrontText(), "01 02 03");
    EXPECT_EQ(dlg.ControlsToLine(), "01 02 03:2-4");
    dlg.LineToControls(":0-1"); // no numbers before ":": ignored
    EXPECT_EQ(dlg.ControlsToLine(), "01 02 03:2-4");
    dlg.btnAdd->click();
    dlg.fraChip->SetFrontText("10 11");
    // Only the minimum is changed. The maximum is still the 4 read from "2-4", so the second line
    // ends in 0-4.
    dlg.cbxMin->setCurrentText("0");
    dlg.btnAdd->click();
    EXPECT_EQ(dlg.GetConditionText(), "01 02 03:2-4\r\n10 11:0-4");
    // Nothing selected: nothing is added, the user is told.
    dlg.fraChip->ClearZone(1);
    dlg.btnAdd->click();
    EXPECT_EQ(dlg.FLines.size(), 2);
    // This is the first message of the whole test; the ignored line and the two good additions
    // were silent.
    EXPECT_EQ(modal.texts().size(), 1);
    dlg.findChild<QPushButton*>("btnSelectAll")->click();
    EXPECT_EQ(dv::TfraLotFsChip::ReadNumbers(dlg.fraChip->GetFrontText()).size(), 35);
}

TEST(OverlayDialogs, TailLinesWriteTheDigitsTogether) {
    dv::TfrmWHDJSet dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("尾号叠加投注"));
    EXPECT_EQ(dlg.cbxMin->currentText(), "1");
    EXPECT_EQ(dlg.cbxMax->currentText(), "4");
    for (int d : {1, 3, 7}) dlg.chkTail[size_t(d)]->setChecked(true);
    EXPECT_EQ(dlg.ControlsToLine(), "137:1-4");
    // Reading a line replaces the ticks instead of adding to them, so 1, 3 and 7 must go. The loop
    // therefore checks all ten boxes, not just 0 and 5.
    dlg.LineToControls("05:0-6");
    for (int d = 0; d <= 9; ++d) EXPECT_EQ(dlg.chkTail[size_t(d)]->isChecked(), d == 0 || d == 5) << d;
    EXPECT_EQ(dlg.ControlsToLine(), "05:0-6");
    // The argument 0 ticks every digit and leaves the range alone.
    dlg.SelectDigits(0);
    EXPECT_EQ(dlg.ControlsToLine(), "0123456789:0-6");
    dlg.findChild<QPushButton*>("btnClearAll")->click();
    for (QCheckBox* box : dlg.chkTail) EXPECT_FALSE(box->isChecked());
}

} // namespace


namespace {

// Each dialog once on screen, for a look at its layout and its Chinese texts.
TEST(BetDialogs, EveryDialogRenders) {
    dv::TfrmChipEdit edit;
    edit.SetChipText("01 02 03 04 05 06 + 01 02");
    dv::TfrmMtChipEdit media;
    dv::TfrmCoolImmit cool;
    cool.SetText("20 21 22:0-2");
    dv::TfrmFZDJSet fz;
    fz.SetConditionText("01 02 03:1-3\r\n04 05 06:0-2", true);
    dv::TfrmWHDJSet wh;
    dv::TfrmSelectBall pick;
    dv::TfrmSmartRedChip red;
    dv::TfrmSmartBlueChip blue;
    // The list holds pointers to the local dialogs above, which outlive the loop.
    const std::pair<QWidget*, const char*> all[] = {{&edit, "frmChipEdit"}, {&media, "frmMtChipEdit"},
                                                    {&cool, "frmCoolImmit"}, {&fz, "frmFZDJSet"},
                                                    {&wh, "frmWHDJSet"},     {&pick, "frmSelectBall"},
                                                    {&red, "frmSmartRedChip"}, {&blue, "frmSmartBlueChip"}};
    for (const auto& [w, name] : all) {
        w->show();
        // Lets the pending show, layout and paint events run before the picture is taken.
        QApplication::processEvents();
        EXPECT_FALSE(dvtest::grabToPng(w, name).isEmpty());
        w->hide();
    }
}

} // namespace
