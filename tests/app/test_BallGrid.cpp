// Ball grid, positional entry, ball picker and the smart-pick dialogs, offscreen.
#include "TfraBitChip.h"
#include "TfraLotFsChip.h"
#include "TfrmInput.h"
#include "TfrmSelectBall.h"
#include "TfrmSmartRedChip.h"
#include "TdmLottery.h"
#include "unt_ChipAssistantHook.h"
#include "unt_FltDialogHooks.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"
#include "unt_SmartChip.h"
#include "dv_test_support.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using dv::TBallLabel;
using dv::TfraLotFsChip;

// Answers the input dialog with a text and OK.
std::function<int(QDialog*)> typeInto(const QString& text) {
    // The text is captured by value because the handler runs after typeInto has returned. A dialog
    // of another type is rejected untouched, and pressing btnOK lets the input dialog run its own
    // OK code before the result is handed back.
    return [text](QDialog* d) {
        auto* in = qobject_cast<dv::TfrmInput*>(d);
        if (!in) return int(QDialog::Rejected);
        in->edtVal->setText(text);
        in->btnOK->click();
        return int(QDialog::Accepted);
    };
}

// Sends a real mouse click to the widget, so a disabled ball ignores it as it would for a user.
// The test of the enabled lists depends on that.
void click(TBallLabel* ball) { QTest::mouseClick(ball, Qt::LeftButton); }

TEST(BallGrid, LenientNumberReading) {
    // Digits that stand together are read in pairs and any separator ends a number. In the last
    // text "0103" gives 1 and 3, "1115" gives 11 and 15, and "2230" gives 22 and 30.
    const QList<int> nine{1, 3, 6, 11, 15, 16, 18, 22, 30};
    for (const char* text : {"010306111516182230", "01 03 06 11 15 16 18 22 30", "01,03,06,11,15,16,18,22,30",
                             "01-03-06-11-15-16-18-22-30", " 0103,06-1115 16 18,2230 "})
        EXPECT_EQ(TfraLotFsChip::ReadNumbers(QString::fromUtf8(text)), nine) << text;
    EXPECT_EQ(TfraLotFsChip::ReadNumbers("1 3 6"), (QList<int>{1, 3, 6}));
    // Pairs are taken from the left and an odd digit at the end stands alone: 12, then 3.
    EXPECT_EQ(TfraLotFsChip::ReadNumbers("123"), (QList<int>{12, 3}));
    EXPECT_TRUE(TfraLotFsChip::ReadNumbers("").isEmpty());
}

TEST(BallGrid, TypedNumbersSelectTheSameBallsInEveryForm) {
    for (const char* text : {"010306111516182230", "01,03,06,11,15,16,18,22,30", "01-03-06-11-15-16-18-22-30"}) {
        dvtest::ScriptedModal modal;
        modal.onDialog(typeInto(QString::fromUtf8(text)));
        TfraLotFsChip grid;
        // Neither 02 nor 35 is in the typed text, so the result shows that typing replaces the
        // zone's selection and does not add to it.
        grid.SetFrontText("02 35");
        grid.btnInputCode[1]->click();
        EXPECT_EQ(grid.GetFrontText(), "01 03 06 11 15 16 18 22 30") << text;
        ASSERT_EQ(modal.requests().size(), 1);
        EXPECT_EQ(modal.requests()[0].caption, QStringLiteral("输入红球号码"));
    }
    // A text with "+" typed into the front zone sets both zones; the back zone reads its own.
    dvtest::ScriptedModal modal;
    // The handlers are used in the order they are queued: the first answers the front zone's
    // button, the second the back zone's. Index 1 of the button arrays is the front zone and 2 the
    // back zone.
    modal.onDialog(typeInto("0102030405+0112")).onDialog(typeInto("03 04"));
    TfraLotFsChip grid;
    grid.btnInputCode[1]->click();
    EXPECT_EQ(grid.GetChipText(), "01 02 03 04 05 + 01 12");
    grid.btnInputCode[2]->click();
    EXPECT_EQ(grid.GetChipText(), "01 02 03 04 05 + 03 04");
    EXPECT_EQ(modal.requests()[1].caption, QStringLiteral("输入蓝球号码"));
}

TEST(BallGrid, RandomCountsAreClampedAndCheckedForIntegers) {
    // Counts outside a zone are moved to its nearest bound: 40 becomes 35, 20 becomes 12 and -3
    // becomes 0. Text that is no integer is refused with a message instead, marked by selected =
    // -1.
    struct Case {
        int zone;
        const char* typed;
        int selected; // -1: unchanged
        const char* message;
    } cases[] = {
        {1, "40", 35, nullptr}, {1, "7", 7, nullptr}, {1, "0", 0, nullptr}, {1, "-3", 0, nullptr},
        {2, "20", 12, nullptr}, {2, "3", 3, nullptr}, {1, "abc", -1, "对不起，请输入一个整数！"},
    };
    for (const Case& c : cases) {
        dvtest::ScriptedModal modal;
        QString defaultShown;
        modal.onDialog([&](QDialog* d) {
            // The default has to be read before typeInto overwrites the edit. The captured locals
            // outlive the handler, which runs inside the button's click below.
            defaultShown = static_cast<dv::TfrmInput*>(d)->edtVal->text();
            return typeInto(QString::fromUtf8(c.typed))(d);
        });
        TfraLotFsChip grid;
        grid.SetChipText("01 02 + 05");
        grid.btnRandomBall[size_t(c.zone)]->click();
        const QString zone = c.zone == 1 ? grid.GetFrontText() : grid.GetBackText();
        const int count = int(TfraLotFsChip::ReadNumbers(zone).size());
        if (c.selected < 0) {
            EXPECT_EQ(grid.GetChipText(), "01 02 + 05") << c.typed;
        } else {
            // Which numbers come up is random, so just their count can be compared.
            EXPECT_EQ(count, c.selected) << c.typed;
            // The other zone keeps its selection.
            EXPECT_EQ(c.zone == 1 ? grid.GetBackText() : grid.GetFrontText(), c.zone == 1 ? "05" : "01 02");
        }
        EXPECT_EQ(defaultShown, c.zone == 1 ? "16" : "8");
        EXPECT_EQ(modal.requests()[0].caption, QStringLiteral("输入选号个数"));
        if (c.message) {
            ASSERT_EQ(modal.texts().size(), 2);
            EXPECT_EQ(modal.texts()[1], QString::fromUtf8(c.message));
        }
    }
    // RandomPick asks for nothing and uses the same counts that the input dialog offers as
    // defaults, 16 front and 8 back.
    TfraLotFsChip grid;
    grid.RandomPick();
    EXPECT_EQ(TfraLotFsChip::ReadNumbers(grid.GetFrontText()).size(), 16);
    EXPECT_EQ(TfraLotFsChip::ReadNumbers(grid.GetBackText()).size(), 8);
}

TEST(BallGrid, ClicksColoursMaximumAndChangeCallback) {
    dvtest::ScriptedModal modal;
    TfraLotFsChip grid;
    int changes = 0;
    grid.SetOnChange([&] { ++changes; });
    click(grid.Ball(1, 5));
    click(grid.Ball(2, 1));
    EXPECT_EQ(grid.Ball(1, 5)->Color(), QColor(255, 128, 0));
    EXPECT_EQ(grid.Ball(2, 1)->Color(), QColor(103, 206, 211));
    EXPECT_EQ(grid.Ball(1, 6)->Color(), TfraLotFsChip::UnselectedColor());
    EXPECT_EQ(grid.GetChipText(), "05 + 01");
    EXPECT_EQ(changes, 2);
    click(grid.Ball(1, 5)); // a second click unselects
    // With an empty front zone the separator stays, hence the leading space. A grid with nothing
    // selected gives an empty text without it, as the test of the clear buttons shows.
    EXPECT_EQ(grid.GetChipText(), " + 01");
    EXPECT_EQ(changes, 3);

    // The maximum counts both zones; the refused click changes nothing and reports nothing.
    grid.SetMaxSelect(3);
    click(grid.Ball(1, 1));
    click(grid.Ball(1, 2));
    click(grid.Ball(1, 3));
    EXPECT_EQ(grid.GetChipText(), "01 02 + 01");
    EXPECT_EQ(changes, 5);
    ASSERT_EQ(modal.texts().size(), 1);
    EXPECT_EQ(modal.texts()[0], QStringLiteral("对不起，您最多只能选择 3 个号码！"));
    EXPECT_EQ(modal.requests()[0].kind, dv::ModalKind::Warning);
    click(grid.Ball(1, 1)); // unselecting is always allowed
    EXPECT_EQ(grid.GetChipText(), "02 + 01");
}

TEST(BallGrid, EnabledListsDecideWhatCanBeClickedAndSelected) {
    TfraLotFsChip grid;
    // With true the listed balls are the enabled ones and the rest are disabled; with false it is
    // the other way round. The list is read like typed numbers, so "0102" below means 01 and 02.
    grid.SetFrontEnabled("01 02", true);
    for (int n = 1; n <= 35; ++n) EXPECT_EQ(grid.Ball(1, n)->isEnabled(), n <= 2) << n;
    click(grid.Ball(1, 3));
    click(grid.Ball(1, 2));
    EXPECT_EQ(grid.GetFrontText(), "02");
    grid.SetFrontEnabled("0102", false);
    for (int n = 1; n <= 35; ++n) EXPECT_EQ(grid.Ball(1, n)->isEnabled(), n > 2) << n;
    // A disabled ball named in a text is shown unselected.
    grid.SetFrontText("01 03 04");
    EXPECT_EQ(grid.GetFrontText(), "03 04");
    EXPECT_EQ(grid.Ball(1, 1)->Color(), TfraLotFsChip::UnselectedColor());
    // Sets both zones in one call and replaces the earlier front list: ball 4, enabled until here,
    // is no longer in it.
    grid.SetEnabledCodes("05 + 01 02", true);
    EXPECT_TRUE(grid.Ball(2, 2)->isEnabled());
    EXPECT_FALSE(grid.Ball(2, 3)->isEnabled());
    EXPECT_FALSE(grid.Ball(1, 4)->isEnabled());
}

TEST(BallGrid, SetTextAllClearInvertAndHiddenZones) {
    TfraLotFsChip grid;
    EXPECT_TRUE(grid.SetChipText("05 07 + 01"));
    EXPECT_EQ(grid.GetChipText(), "05 07 + 01");
    // Two front numbers cannot fill the five a bet needs, so the count is 0.
    EXPECT_EQ(grid.GetInfoText(), QStringLiteral("2 个前区号码，1 个后区号码，共 0 注"));
    // A blank text is reported as not set and leaves the selection alone, so it cannot be used to
    // clear the grid.
    EXPECT_FALSE(grid.SetChipText("   "));
    EXPECT_EQ(grid.GetChipText(), "05 07 + 01");
    // 36 and 00 lie outside the front zone and are dropped without a message, while 05 from the
    // same text is taken.
    grid.SetFrontText("36 00 05");
    EXPECT_EQ(grid.GetFrontText(), "05");

    grid.btnInvert[2]->click();
    EXPECT_EQ(grid.GetBackText(), "02 03 04 05 06 07 08 09 10 11 12");
    grid.btnClear[2]->click();
    EXPECT_EQ(grid.GetBackText(), "");
    // Selecting all passes over disabled balls, so 12 stays out of the result.
    grid.SetBackEnabled("12", false);
    grid.btnSelectAll[2]->click();
    EXPECT_EQ(grid.GetBackText(), "01 02 03 04 05 06 07 08 09 10 11");
    grid.ClearAll();
    EXPECT_EQ(grid.GetChipText(), "");
    grid.SelectAll();
    EXPECT_EQ(TfraLotFsChip::ReadNumbers(grid.GetFrontText()).size(), 35);

    // A hidden zone does not count in the bet text (the pickers show one zone only).
    grid.SetChipText("01 02 03 04 05 + 01 02");
    // Hiding the panel takes the back zone and the “+” out of the bet text but keeps its
    // selection, which GetBackText still returns.
    grid.pnlSpecCode->hide();
    EXPECT_EQ(grid.GetChipText(), "01 02 03 04 05");
    EXPECT_EQ(grid.GetBackText(), "01 02");
}

TEST(BallGrid, QuickEntryTakesTwoDigitNumbersOfItsZone) {
    TfraLotFsChip grid;
    // The second digit completes a number: it is selected and the edit empties itself for the next
    // one.
    QTest::keyClicks(grid.edtBallInput[1], "07");
    EXPECT_EQ(grid.GetFrontText(), "07");
    EXPECT_TRUE(grid.edtBallInput[1]->text().isEmpty());
    QTest::keyClicks(grid.edtBallInput[1], "3");
    EXPECT_EQ(grid.edtBallInput[1]->text(), "3"); // waits for the second digit
    QTest::keyClicks(grid.edtBallInput[1], "5");
    // 36 has two digits but is no front number, so it is discarded and the edit is ready for 07.
    // The back zone treats 13 the same way, although the front zone would take it.
    QTest::keyClicks(grid.edtBallInput[1], "36");
    QTest::keyClicks(grid.edtBallInput[1], "07"); // already selected: stays selected
    EXPECT_EQ(grid.GetFrontText(), "07 35");
    QTest::keyClicks(grid.edtBallInput[2], "13");
    QTest::keyClicks(grid.edtBallInput[2], "12");
    EXPECT_EQ(grid.GetBackText(), "12");
    QTest::keyClicks(grid.edtBallInput[2], "x");
    EXPECT_TRUE(grid.edtBallInput[2]->text().isEmpty());
}

TEST(BallPicker, ShowsOneZoneAndPicksWithinTheMaximum) {
    dvtest::ScriptedModal modal;
    dv::TfrmSelectBall dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("选择号码"));
    // isHidden is asked because the dialog is not shown here: isVisible would be false for both
    // panels.
    EXPECT_FALSE(dlg.fraChip->pnlBaseCode->isHidden());
    EXPECT_TRUE(dlg.fraChip->pnlSpecCode->isHidden());
    dlg.SetMaxSelect(2);
    dlg.SetEnabledBalls("01 02 03", true);
    // 09 is not among the enabled balls, so just 01 is selected. That leaves one place of the two:
    // 02 takes it and the click on 03 brings the message.
    dlg.SetSelected("01 09");
    EXPECT_EQ(dlg.GetSelected(), "01");
    click(dlg.fraChip->Ball(1, 2));
    click(dlg.fraChip->Ball(1, 3));
    EXPECT_EQ(dlg.GetSelected(), "01 02");
    EXPECT_EQ(modal.texts(), QStringList{QStringLiteral("对不起，您最多只能选择 2 个号码！")});
    // Zone 1 is the back zone. The enabled list set for the front zone does not bar 11 here.
    dlg.SetZone(1);
    EXPECT_TRUE(dlg.fraChip->pnlBaseCode->isHidden());
    dlg.SetSelected("11");
    EXPECT_EQ(dlg.GetSelected(), "11");
}

TEST(BitChip, PositionsPickerAndTrendMenu) {
    dvtest::ScriptedModal modal;
    dv::TfraBitChip bits;
    EXPECT_TRUE(bits.SetChipText("01 02,03,04,05,06,07"));
    EXPECT_EQ(bits.edtCode[1]->text(), "01 02");
    EXPECT_EQ(bits.edtCode[7]->text(), "");
    EXPECT_EQ(bits.GetChipText(), "01 02,03,04,05,06,07,");
    // Positions 1 to 5 are the front zone and hold 01 02, 03, 04, 05 and 06, which makes 6
    // numbers. Position 6 holds 07, the one back number, and position 7 is empty, which is why the
    // bet text ends with a comma.
    EXPECT_TRUE(bits.GetInfoText().startsWith(QStringLiteral("6 个前区号码，1 个后区号码，共 ")));

    // "选号" of position 7 opens the back zone from the edit's text.
    int changes = 0;
    bits.SetOnChange([&] { ++changes; });
    bits.edtCode[7]->setText("03");
    bool backShown = false;
    QString start, caption;
    modal.onDialog([&](QDialog* d) {
        auto* pick = static_cast<dv::TfrmSelectBall*>(d);
        backShown = pick->Zone() == 1 && pick->fraChip->pnlBaseCode->isHidden();
        // Read before SetSelected changes it, so start is what the dialog took over from the edit.
        start = pick->GetSelected();
        caption = pick->windowTitle();
        pick->SetSelected("03 11");
        return int(QDialog::Accepted);
    });
    bits.btnCode[7]->click();
    EXPECT_TRUE(backShown);
    EXPECT_EQ(start, "03");
    EXPECT_EQ(caption, QStringLiteral("选择投注号码"));
    EXPECT_EQ(bits.edtCode[7]->text(), "03 11");
    EXPECT_EQ(changes, 1);
    bits.btnCode[2]->click(); // cancelled: nothing changes
    EXPECT_EQ(bits.edtCode[2]->text(), "03");
    EXPECT_EQ(changes, 1);

    QStringList trends;
    for (QAction* a : bits.pmnTrend->actions()) trends << a->toolTip();
    EXPECT_EQ(trends, (QStringList{"号码走势", "尾数走势", "奇偶走势", "质合走势", "012路走势", "尾数大小"}));
    QString got;
    // The hook is static and the lambda refers to the local got, so it must be reset before the
    // test ends.
    dv::TFltDialogHooks::SetFltAssistant([&](const QString& caption, const QString& aide, int help) {
        got = caption + "|" + aide + "|" + QString::number(help);
        return QString();
    });
    // The click decides the position the shared trend menu works for, here 第4位. The opened menu is
    // hidden again, and its actions can still be triggered from code.
    bits.btnStat[4]->click();
    bits.pmnTrend->hide();
    bits.pmnTrend->actions()[2]->trigger();
    dv::TFltDialogHooks::SetFltAssistant({});
    EXPECT_EQ(got, QStringLiteral("奇偶走势|第4位|0"));
}

// The smart picks run on the shipped draw history.
class SmartPick : public ::testing::Test {
protected:
    // dmLottery is a plain global pointer to a database this fixture owns, and it is set after the
    // file has been opened. CurIssue becomes the first line of the issue list; its old value is
    // kept to be put back.
    void SetUp() override {
        db_ = std::make_unique<TdmLottery>();
        ASSERT_TRUE(db_->OpenDatabase(QStringLiteral(DV_BIN_DIR) + "/data/dazezo.db"));
        dmLottery = db_.get();
        saved_ = CurIssue;
        CurIssue = TLotIssueOne::GetIssueList(true).section(QStringLiteral("\r\n"), 0, 0);
        ASSERT_FALSE(CurIssue.isEmpty());
    }
    void TearDown() override {
        CurIssue = saved_;
        // The global pointer is cleared before the database is destroyed, so it does not point to
        // a dead object in between.
        dmLottery = nullptr;
        db_.reset();
    }
    std::unique_ptr<TdmLottery> db_;
    QString saved_;
};

TEST_F(SmartPick, DialogsCallTheirPicksWithTheirParameters) {
    dv::TfrmSmartBlueChip blue;
    EXPECT_EQ(blue.windowTitle(), QStringLiteral("蓝球智能选号"));
    EXPECT_EQ(blue.IssueCount(), 20);
    EXPECT_EQ(blue.cbxIssueCount->count(), 50);
    EXPECT_EQ(blue.tkbChip1->minimum(), 1);
    // The list begins at 1, so index 29 stands for 30 issues, the count the expected picks are
    // called with.
    blue.cbxIssueCount->setCurrentIndex(29);
    blue.tkbChip1->setValue(4);
    // The slider's value is not the number the pick gets: 4 on the slider goes with 5 here, and 2
    // goes with 6 in the red dialog below.
    EXPECT_EQ(blue.Pick(), TLotIssue::PickGoldenBack(CurIssue, 30, 5, "1,3,5", 12));
    // Two empty texts would also compare equal, so the pick is checked for content as well.
    EXPECT_FALSE(blue.Pick().isEmpty());
    blue.SetMethodIndex(1);
    EXPECT_EQ(blue.Pick(), TSmartChip::PickBackByCount(CurIssue, 30, 3));

    dv::TfrmSmartRedChip red;
    EXPECT_EQ(red.windowTitle(), QStringLiteral("红球智能选号"));
    ASSERT_EQ(red.Methods().size(), 3);
    EXPECT_TRUE(red.grpParam->isEnabled());
    red.tkbChip1->setValue(2);
    EXPECT_EQ(red.Pick(), TLotIssue::PickGoldenFront(CurIssue, 20, 6, "1,3,5,7", 35));
    red.SetMethodIndex(1);
    EXPECT_FALSE(red.grpParam->isEnabled());
    EXPECT_EQ(red.Pick(), TSmartChip::GetSpiralHotCodes(CurIssue, true));
    red.SetMethodIndex(2);
    EXPECT_EQ(red.Pick(), TSmartChip::GetSpiralHotCodes(CurIssue, false));
    red.SetMethodIndex(0);
    EXPECT_TRUE(red.grpParam->isEnabled());
}

TEST_F(SmartPick, HistoryButtonsNameTheirMethod) {
    dvtest::ScriptedModal modal;
    QStringList calls;
    // The hook is static and writes to the local list, so it is taken out again before the test
    // ends.
    dv::TChipAssistantHook::Set([&](const QString& n, const QString& p) { calls << n + "|" + p; });
    dv::TfrmSmartBlueChip blue;
    blue.tkbChip1->setValue(3);
    blue.btnHistory->click();
    blue.SetMethodIndex(1);
    blue.btnHistory->click();
    dv::TfrmSmartRedChip red;
    red.tkbChip1->setValue(5);
    for (int m = 0; m < 3; ++m) {
        red.SetMethodIndex(m);
        red.btnHistory->click();
    }
    dv::TChipAssistantHook::Set({});
    // The brackets hold the issue count, 20 by default, and here the slider's value as it stands,
    // 3 or 5. The two spiral methods have no such parameters and pass a fixed text instead.
    EXPECT_EQ(calls, (QStringList{"Vantiro幸运蓝球|[20,3]", "蓝球常规智能选号|[20,3]", "红球黄金分割选号|[20,5]",
                                  "江恩螺旋热线码选号|热线码|YYYYYYY", "江恩螺旋热线码选号|热线码|YYYYYnn"}));
    // With the hook gone the same button has nothing to call and shows the missing text, which is
    // the one box of this test.
    red.btnHistory->click();
    EXPECT_EQ(modal.texts(), QStringList{dv::TChipAssistantHook::MissingText()});
}

TEST_F(SmartPick, ZoneButtonTakesThePickOnlyOnOk) {
    dvtest::ScriptedModal modal;
    QString picked;
    modal.onDialog([&](QDialog* d) {
        auto* red = qobject_cast<dv::TfrmSmartRedChip*>(d);
        if (!red) return int(QDialog::Rejected);
        red->SetMethodIndex(2);
        // The expected numbers come from the dialog itself before it is accepted, so the test does
        // not depend on what the draw history yields.
        picked = red->Pick();
        return int(QDialog::Accepted);
    });
    TfraLotFsChip grid;
    // Starting with the whole zone selected shows that the pick replaces the selection: if it were
    // added, all 35 would remain.
    grid.SetFrontText("01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35");
    grid.btnSmart[1]->click();
    EXPECT_EQ(grid.GetFrontText(), picked);
    grid.SetBackText("01");
    grid.btnSmart[2]->click(); // cancelled
    EXPECT_EQ(grid.GetBackText(), "01");
}

} // namespace
