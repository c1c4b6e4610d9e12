// The bet page of the main window: controls <-> bet project, method label, issue list, and
// the setting dialogs it opens.
#include "../core/db_fixture.h"
#include "TfraBetPage.h"
#include "TfraBitChip.h"
#include "TfraLotFsChip.h"
#include "TfrmCoolImmit.h"
#include "TfrmFZDJSet.h"
#include "TfrmWHDJSet.h"
#include "TfrmSelectBall.h"
#include "unt_AChipFunc.h"
#include "unt_Chip.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "dv_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using dv::TfraBetPage;

// Checks that the bet page translates between its controls and a TChip project in both directions.
// ShowChip puts a project into the controls, and FillChip, GetChipMethod and GetChipSetting read
// them back. The page is built on its own, without the main window, and InitPanels has to run
// before it is used. Other tests cover the issue list filled from the fixture's database and the
// dialogs that write their result into the page's edits. The page also works on globals such as
// CurIssue, CurChipText, ProjModified and IniFile, so tests reset or replace those they depend on.
class BetPage : public dvtest::DbFixture {
protected:
    // The base fixture goes first, since the rows and the ini path below rely on it. Of the three
    // issues only the first has drawn numbers.
    void SetUp() override {
        DbFixture::SetUp();
        AddIssue("2024001", QDateTime(QDate(2024, 3, 8), QTime(20, 0)), "01 02 03 04 05", "01 02");
        AddIssue("2024002", QDateTime(QDate(2024, 3, 11), QTime(20, 0)));
        AddIssue("2024003", QDateTime(QDate(2024, 3, 13), QTime(20, 0)));
        savedIni_ = IniFile;
        // Points the global settings at a file in the fixture's directory, so the switches a test
        // writes stay out of the regular settings.
        IniFile = TExtIniFile::ForPath(dir_.path() + "/dazezo.ini");
    }
    // Undone in reverse order: the global settings are put back before the base fixture is torn
    // down.
    void TearDown() override {
        IniFile = savedIni_;
        DbFixture::TearDown();
    }
    // Holds the previous settings object alive while the global points elsewhere.
    std::shared_ptr<TExtIniFile> savedIni_;
};

// One project to send through the page. The setting string has a format of its own for each
// method, and an empty one is valid where the method needs no parameters.
struct ProjectCase {
    int selectMode;
    const char* compound; // the compound, or the positional text in mode 1
    const char* method;
    const char* setting;
};

// Every method page, shown from a project and read back into a fresh one.
TEST_F(BetPage, EveryMethodRoundTripsThroughTheControls) {
    // Shrink settings join their parts with colons: wheel, then the compound size for a compound
    // shrink, then optional bankers, as in 中7保6:复8式:01. Overlay groups are separated by
    // semicolons, each with its own min-max range.
    const ProjectCase cases[] = {
        {0, "01 02 03 04 05 06 07 + 01 02", "普通胆拖", "01 02"},
        {0, "01 02 03 04 05 06 07 + 01 02", "普通胆拖", ""},
        {0, "01 02 03 04 05 06 07 08 + 01 02", "分组叠加", "01 02 03:1-2;04 05 06:0-3"},
        {0, "01 02 03 04 05 06 07 08 + 01 02", "尾号叠加", "123:1-3;78:0-2"},
        {0, "01 02 03 04 05 06 07 08 09 10 + 01 02", "标准缩水", "中5保4"},
        {0, "01 02 03 04 05 06 07 08 09 10 + 01 02", "标准缩水", "中6保5:03 04"},
        {0, "01 02 03 04 05 06 07 08 09 10 + 01 02", "复式缩水", "中5保4:复6式"},
        {0, "01 02 03 04 05 06 07 08 09 10 + 01 02", "复式缩水", "中7保6:复8式:01"},
        {0, "01 02 03 04 05 06 07 08 + 01 02", "标准注水", "2-5"},
        {0, "01 02 03 04 05 06 07 08 + 01 02", "标准注水", "0-6"},
        {0, "01 02 03 04 05 06 07 08 + 01 02", "冷号注水", "20 21 22:0-2"},
        {0, "01 02 03 04 05 06 + 01 02", "全排列", ""},
        {1, "01 02,03,04 05,06,07,01,02 03", "普通胆拖", ""},
        {1, "01,02,03,04,05,06,07", "全排列", ""},
    };
    for (const ProjectCase& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " / " + c.setting);
        // A new page for each case, so a control left over from the case before can't make a
        // broken one pass.
        TfraBetPage page;
        page.InitPanels();
        TChip in;
        in.Issue = "2024003";
        in.SelectMode = c.selectMode;
        in.ChipText = QString::fromUtf8(c.compound);
        if (c.selectMode == 1) {
            // The positional text is saved first, because the next call overwrites ChipText with
            // the bet text made from the groups.
            in.PosSelect = in.ChipText;
            TAChipFunc::GroupsToChipStr(in.PosSelect, in.ChipText);
        }
        in.ChipMethod = QString::fromUtf8(c.method);
        in.ChipSetting = QString::fromUtf8(c.setting);
        EXPECT_TRUE(page.ShowChip(in));
        // Showing a project also makes its issue the current one, although the list would select
        // another by default.
        EXPECT_EQ(CurIssue, "2024003");

        TChip out;
        // Starts from an empty project, so whatever matches below was read from the controls.
        page.FillChip(out);
        EXPECT_EQ(out.Issue, in.Issue);
        EXPECT_EQ(out.SelectMode, in.SelectMode);
        EXPECT_EQ(out.ChipText, in.ChipText);
        EXPECT_EQ(CurChipText, in.ChipText);
        EXPECT_EQ(out.ChipMethod, in.ChipMethod);
        EXPECT_EQ(out.ChipSetting, in.ChipSetting);
        EXPECT_EQ(out.ResultFile, CurTZFile);
        if (c.selectMode == 1) {
            EXPECT_EQ(out.PosSelect + ",", in.PosSelect + ",");
        }
    }
}

TEST_F(BetPage, ShrinkAndImmitSettingsAreReadAsTheirParts) {
    TfraBetPage page;
    page.InitPanels();
    page.pageChipMode->setCurrentIndex(1);
    page.chkJDSS->setChecked(true);
    page.edtJDSS->setText("03 04");
    // The bankers come last in the setting, after the wheel chosen by default.
    EXPECT_EQ(page.GetChipSetting(), "中5保4:03 04");
    page.rdbFSSS->setChecked(true);
    // The compound size is inserted between wheel and bankers, so the position of the bankers
    // depends on the method.
    EXPECT_EQ(page.GetChipSetting(), "中5保4:复6式:03 04");
    page.chkJDSS->setChecked(false);
    // The edit still holds 03 04; the unchecked box alone keeps it out of the setting.
    EXPECT_EQ(page.GetChipSetting(), "中5保4:复6式");

    // Two parts of a compound shrink uncheck "加胆缩水".
    page.chkJDSS->setChecked(true);
    TChip chip;
    chip.ChipMethod = "复式缩水";
    chip.ChipSetting = "中6保5:复7式";
    page.ShowChip(chip);
    EXPECT_FALSE(page.chkJDSS->isChecked());
    EXPECT_EQ(page.cbxFSSS->currentText(), "中6保5");
    EXPECT_EQ(page.cbxFSSSCount->currentText(), "复7式");
    EXPECT_FALSE(page.edtJDSS->isEnabled());

    chip.ChipMethod = "标准注水";
    // For this method the setting is a plain min-max pair, split at the dash into the two combo
    // boxes.
    chip.ChipSetting = "1-4";
    page.ShowChip(chip);
    EXPECT_EQ(page.pageChipMode->currentIndex(), 2);
    EXPECT_EQ(page.cbxShotMin->currentText(), "1");
    EXPECT_EQ(page.cbxShotMax->currentText(), "4");
    EXPECT_TRUE(page.rdbStdImmit->isChecked());
    EXPECT_FALSE(page.edtCoolImmit->isEnabled());

    // An unknown method name lands on the shrink page as a compound shrink.
    chip.ChipMethod = "加胆缩水";
    // The third part, 05, is what checks the banker box again and fills its edit.
    chip.ChipSetting = "中5保3:复6式:05";
    page.ShowChip(chip);
    EXPECT_EQ(page.pageChipMode->currentIndex(), 1);
    EXPECT_TRUE(page.rdbFSSS->isChecked());
    EXPECT_TRUE(page.chkJDSS->isChecked());
    EXPECT_EQ(page.edtJDSS->text(), "05");
}

TEST_F(BetPage, MethodLabelAndEnabling) {
    TfraBetPage page;
    page.InitPanels();
    EXPECT_EQ(page.lblChipMod->text(), "普通胆拖(中5保5)");
    EXPECT_TRUE(page.edtPTDT->isEnabled());
    EXPECT_FALSE(page.edtFZDJ->isEnabled());
    // Reset first, so the flag found set afterwards can only come from the radio button.
    ProjModified = false;
    page.rdbWHDJ->setChecked(true);
    EXPECT_TRUE(ProjModified);
    EXPECT_EQ(page.lblChipMod->text(), "尾号叠加(中5保5)");
    EXPECT_TRUE(page.edtWHDJ->isEnabled());
    EXPECT_FALSE(page.edtPTDT->isEnabled());
    page.pageChipMode->setCurrentIndex(1);
    EXPECT_EQ(page.lblChipMod->text(), "标准缩水(中5保4)");
    page.cbxBZSS->setCurrentText("中3保3");
    // The label follows the wheel combo at once, without a change of method or page.
    EXPECT_EQ(page.lblChipMod->text(), "标准缩水(中3保3)");
    page.rdbFSSS->setChecked(true);
    // Each shrink method has a wheel combo of its own, so the 中3保3 picked for the standard shrink
    // doesn't carry over.
    EXPECT_EQ(page.lblChipMod->text(), "复式缩水(中5保4)");
    EXPECT_FALSE(page.cbxBZSS->isEnabled());
    page.pageChipMode->setCurrentIndex(2);
    EXPECT_EQ(page.lblChipMod->text(), "冷号注水(中5保5)");
    EXPECT_FALSE(page.cbxShotMin->isEnabled());
    page.pageChipMode->setCurrentIndex(3);
    EXPECT_EQ(page.lblChipMod->text(), "全排列(中5保5)");
    EXPECT_EQ(page.GetChipSetting(), "");

    // The positional page gives its groups as a bet text and its raw text as the selection.
    page.pageCode->setCurrentIndex(1);
    page.fraBitChip->SetChipText("01 02,03,04,05,06,07,08");
    // The first five groups are front positions and the last two back positions: 01 02,03,04,05,06
    // becomes the front part and 07,08 the back part.
    EXPECT_EQ(page.GetCompoundText(), "01 02 03 04 05 06 + 07 08");
    EXPECT_EQ(page.GetSelectionText(), "01 02,03,04,05,06,07,08");
    page.resize(380, 620);
    page.show();
    // Lets the page finish its layout and painting at the new size before the picture is taken.
    QApplication::processEvents();
    dvtest::grabToPng(&page, "bet_page_positional");
}

TEST_F(BetPage, IssueListSelectsTodaysIssueOrTheFirst) {
    TfraBetPage page;
    page.InitPanels();
    QStringList items;
    for (int i = 0; i < page.cbxIssue->count(); ++i) items << page.cbxIssue->itemText(i);
    // Newest issue first, the reverse of the order in which the rows were added.
    EXPECT_EQ(items, (QStringList{"2024003", "2024002", "2024001"}));
    EXPECT_EQ(page.cbxIssue->currentText(), "2024002");
    EXPECT_EQ(CurIssue, "2024002");
    EXPECT_EQ(page.lblIssueTime->text(), "2024-03-11 截止");
    page.cbxIssue->setCurrentIndex(0);
    EXPECT_EQ(page.lblIssueTime->text(), "2024-03-13 截止");

    // The switch takes effect only when the list is refreshed. It hides the issue after the
    // current one, which leaves two of three.
    IniFile->WriteBool("SYSTEM", "chkShowExceed", false);
    page.mnuDataRefreshIssueClick();
    EXPECT_EQ(page.cbxIssue->count(), 2);

    // A list without today's issue selects its first item.
    TLotIssue::SetNow(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
    // Turned on again so that 2024003 is back in the list and can be its first item.
    IniFile->WriteBool("SYSTEM", "chkShowExceed", true);
    page.mnuDataRefreshIssueClick();
    EXPECT_EQ(page.cbxIssue->currentText(), "2024003");
}

TEST_F(BetPage, BankerPickerIsLimitedToTheCompound) {
    dvtest::ScriptedModal modal;
    TfraBetPage page;
    page.InitPanels();
    page.fraChip->SetChipText("01 02 03 04 05 06 07 08 + 01 02");
    page.edtPTDT->setText("02");
    QString caption, start;
    bool onlyCompound = true, outsideOnly = true;
    int max = 0;
    // The handler plays the user. It stores what the dialog showed in the captured locals, and the
    // checks follow after the click has returned.
    modal.onDialog([&](QDialog* d) {
        auto* pick = static_cast<dv::TfrmSelectBall*>(d);
        caption = pick->windowTitle();
        start = pick->GetSelected();
        max = pick->fraChip->MaxSelect();
        // The comparison binds tighter than &=, so one ball in the wrong state turns the flag
        // false for good.
        for (int n = 1; n <= 35; ++n) onlyCompound &= pick->fraChip->Ball(1, n)->isEnabled() == (n <= 8);
        // 09 is outside the compound and its ball is disabled, so the picker drops it and 01 03
        // comes back.
        pick->SetSelected("01 03 09");
        return int(QDialog::Accepted);
    });
    page.btnPTDT->click();
    EXPECT_EQ(caption, QStringLiteral("选择红球胆码"));
    EXPECT_EQ(start, "02");
    EXPECT_EQ(max, 4); // a bet of five front numbers leaves room for four bankers
    EXPECT_TRUE(onlyCompound);
    EXPECT_EQ(page.edtPTDT->text(), "01 03");

    // The shrink bankers follow the opposite rule: only numbers outside the compound can be
    // picked, so here 01 is dropped and 09 10 stay.
    modal.onDialog([&](QDialog* d) {
        auto* pick = static_cast<dv::TfrmSelectBall*>(d);
        for (int n = 1; n <= 35; ++n) outsideOnly &= pick->fraChip->Ball(1, n)->isEnabled() == (n > 8);
        pick->SetSelected("01 09 10");
        return int(QDialog::Accepted);
    });
    page.btnJDSS->click();
    EXPECT_TRUE(outsideOnly);
    EXPECT_EQ(page.edtJDSS->text(), "09 10");
    page.btnJDSS->click(); // cancelled
    EXPECT_EQ(page.edtJDSS->text(), "09 10");
}

TEST_F(BetPage, ColdNumberDialogSkipsTheCompound) {
    dvtest::ScriptedModal modal;
    TfraBetPage page;
    page.InitPanels();
    page.pageChipMode->setCurrentIndex(2);
    // Starts on the other method, so the cold radio button found checked at the end was set by
    // accepting the dialog.
    page.rdbStdImmit->setChecked(true);
    page.fraChip->SetChipText("01 02 03 04 05 06 + 01 02");
    page.edtCoolImmit->setText("20 21 22:1-3");
    bool compoundDisabled = false;
    QString cmin;
    modal.onDialog([&](QDialog* d) {
        auto* cool = static_cast<dv::TfrmCoolImmit*>(d);
        // Balls 1 and 7 lie on either side of the rule: 01 is in the compound and 07 is the first
        // number after it.
        compoundDisabled = !cool->fraChip->Ball(1, 1)->isEnabled() && cool->fraChip->Ball(1, 7)->isEnabled();
        cmin = cool->cbxMin->currentText();
        cool->fraChip->SetFrontText("01 30 31 32");
        cool->btnOK->click();
        return int(QDialog::Accepted);
    });
    page.btnCoolImmit->click();
    EXPECT_TRUE(compoundDisabled);
    EXPECT_EQ(cmin, "1");
    // 01 is refused as part of the compound, the new numbers replace 20 21 22, and the range 1-3
    // loaded from the old text is kept.
    EXPECT_EQ(page.edtCoolImmit->text(), "30 31 32:1-3");
    EXPECT_TRUE(page.rdbCoolImmit->isChecked());
    EXPECT_EQ(CurChipText, "01 02 03 04 05 06 + 01 02");
}

} // namespace

namespace {

TEST_F(BetPage, OverlayDialogsFillTheirEditsAndChooseTheirMethod) {
    dvtest::ScriptedModal modal;
    TfraBetPage page;
    page.InitPanels();
    page.fraChip->SetChipText("01 02 03 04 05 06 07 08 + 01 02");
    page.edtFZDJ->setText("01 02:1-2;06 07:0-1");
    bool restricted = false;
    QStringList shown;
    modal.onDialog([&](QDialog* d) {
        auto* fz = static_cast<dv::TfrmFZDJSet*>(d);
        // Unlike the cold numbers, overlay groups must come from inside the compound, so ball 8 is
        // enabled and ball 9 is not.
        restricted = fz->fraChip->Ball(1, 8)->isEnabled() && !fz->fraChip->Ball(1, 9)->isEnabled();
        // The semicolon-separated edit text arrives as one line for each group.
        shown = fz->FLines;
        fz->fraChip->SetFrontText("03 04 05 09");
        fz->btnAdd->click();
        fz->btnOK->click();
        return int(QDialog::Accepted);
    });
    page.btnFZDJ->click();
    EXPECT_TRUE(restricted);
    EXPECT_EQ(shown, (QStringList{"01 02:1-2", "06 07:0-1"}));
    // The new group is appended to the two already there. 09 is dropped, and the range 1-3 is the
    // one the dialog offers for the three numbers left.
    EXPECT_EQ(page.edtFZDJ->text(), "01 02:1-2;06 07:0-1;03 04 05:1-3");
    EXPECT_TRUE(page.rdbFZDJ->isChecked());
    EXPECT_EQ(page.GetChipMethod(), "分组叠加");

    modal.onDialog([&](QDialog* d) {
        auto* wh = static_cast<dv::TfrmWHDJSet*>(d);
        // The check boxes are indexed by the tail digit itself, so the digits 1, 3 and 7 end up as
        // 137 in the setting.
        for (int digit : {1, 3, 7}) wh->chkTail[size_t(digit)]->setChecked(true);
        wh->btnAdd->click();
        wh->btnOK->click();
        return int(QDialog::Accepted);
    });
    page.btnWHDJ->click();
    EXPECT_EQ(page.edtWHDJ->text(), "137:1-4");
    // Accepting this dialog moves the method on from the group overlay chosen by the dialog
    // before.
    EXPECT_TRUE(page.rdbWHDJ->isChecked());
    page.btnWHDJ->click(); // cancelled: the edit keeps its text
    EXPECT_EQ(page.edtWHDJ->text(), "137:1-4");
}

} // namespace
