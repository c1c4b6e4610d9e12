// The dialogs that pick numbers for grades and number pairs: grade sum (with the ball picker),
// generation-restraint and pairing (A can never be one of B).
#include "TCheckGroup.h"
#include "TCodeGradeFilter.h"
#include "THMDPFilter.h"
#include "TXsxkFilter.h"
#include "TfraLotFsChip.h"
#include "TfrmFltCodeGrade2.h"
#include "TfrmFltHMDP.h"
#include "TfrmFltXSXK.h"
#include "TfrmSelectBall.h"
#include "dialog_support.h"
#include "unt_FltDialogHooks.h"

#include "../catalogue_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace dv;
using namespace dvtest;

namespace {

// Builds the text that grade 0 shows in a fresh dialog: 01 to 35, padded to two digits and joined
// by single spaces. It is compared as plain text, so padding and separators have to match the
// dialog's exactly.
QString AllFront() {
    QStringList n;
    for (int i = 1; i <= 35; ++i) n << QStringLiteral("%1").arg(i, 2, 10, QChar('0'));
    return n.join(' ');
}

// Sums up the filled fields of grades 1 to 11 as "grade=numbers", in grade order and not in the
// order of a loaded line, so "K-5=10 11,2=10 12" reads back as "2=12,5=10 11". Grade 0 is left
// out; the tests look at it separately.
QString Grades(const TfrmFltCodeGrade2& d) {
    QStringList out;
    for (int g = 1; g < 12; ++g)
        if (!d.edtCode[size_t(g)]->text().isEmpty()) out << QStringLiteral("%1=").arg(g) + d.edtCode[size_t(g)]->text();
    return out.join(',');
}

// Drives the ball picker: checks which balls it offers, picks the numbers and presses OK.
std::function<int(QDialog*)> Pick(const QString& numbers, QStringList* offered = nullptr) {
    // The handler runs later, when a button click opens the picker, so the numbers are copied into
    // it. The list behind the offered pointer must still exist at that click.
    return [numbers, offered](QDialog* w) {
        auto* p = qobject_cast<TfrmSelectBall*>(w);
        EXPECT_TRUE(p);
        // EXPECT_TRUE only records the failure and goes on, so this return keeps a null pointer
        // from being used below.
        if (!p) return int(QDialog::Rejected);
        if (offered) {
            // Cleared first, so one list can serve several picks and hold only the latest offer.
            offered->clear();
            for (int n = 1; n <= 35; ++n)
                if (p->fraChip->Ball(1, n)->isEnabled()) *offered << QStringLiteral("%1").arg(n, 2, 10, QChar('0'));
        }
        p->SetSelected(numbers);
        return int(QDialog::Accepted);
    };
}

} // namespace

// ---- grade sum -------------------------------------------------------------------------------

TEST(CodeGradeDialog, PickerMovesNumbersBetweenGradeZeroAndTheGrade) {
    ScriptedModal modal;
    TfrmFltCodeGrade2 d;
    EXPECT_EQ(d.edtCode[0]->text(), AllFront());
    EXPECT_EQ(d.cbxMin->currentText(), "2");
    EXPECT_EQ(d.cbxMax->currentText(), "48");
    EXPECT_EQ(d.cbxMax->count(), 78);
    EXPECT_TRUE(d.rdbKeep->isChecked());
    EXPECT_FALSE(d.btnCode[0]);
    QStringList offered;
    // The handler has to be set before the click, because the click opens the modal dialog and the
    // handler answers it from inside that call.
    modal.onDialog(Pick("01 02 03 04 05", &offered));
    d.btnCode[3]->click();
    // Every number still sits in grade 0, so all 35 are on offer; moving five of them to grade 3
    // leaves 30 behind.
    EXPECT_EQ(offered.size(), 35);
    EXPECT_EQ(d.edtCode[3]->text(), "01 02 03 04 05");
    EXPECT_EQ(d.edtCode[0]->text().split(' ').size(), 30);
    // grade 5 is offered grade 0's numbers and its own, never those of grade 3
    modal.onDialog(Pick("06 07", &offered));
    d.btnCode[5]->click();
    EXPECT_EQ(offered.size(), 30);
    EXPECT_FALSE(offered.contains("01"));
    // a second pick of grade 3 gives numbers back to grade 0
    modal.onDialog(Pick("01 02", &offered));
    d.btnCode[3]->click();
    // Grade 0 is down to 28 after grade 5 took two, and grade 3 adds its own five: 33. Keeping
    // only 01 and 02 sends 03, 04 and 05 back to grade 0, in sorted position ahead of 08.
    EXPECT_EQ(offered.size(), 33);
    EXPECT_EQ(Grades(d), "3=01 02,5=06 07");
    EXPECT_TRUE(d.edtCode[0]->text().startsWith("03 04 05 08"));
    // cancelled: nothing changes
    modal.onDialog([](QDialog*) { return int(QDialog::Rejected); });
    d.btnCode[3]->click();
    EXPECT_EQ(Grades(d), "3=01 02,5=06 07");
    Select(d.cbxMin, "2");
    Select(d.cbxMax, "15");
    d.btnAdd->click();
    ASSERT_EQ(d.FLines.size(), 1);
    // The written line names all twelve grades, the empty ones as "g=", and ends with the chosen
    // sum range.
    EXPECT_TRUE(d.FLines[0].startsWith("K-0=03 04 05 08 "));
    EXPECT_TRUE(d.FLines[0].endsWith(",1=,2=,3=01 02,4=,5=06 07,6=,7=,8=,9=,10=,11=|2-15"));
    TCodeGradeFilter f;
    f.FltText = d.FLines[0];
    EXPECT_TRUE(f.Prepare());
    const QString png = GrabDialog(&d, "dialog_codegrade");
    EXPECT_TRUE(hasContent(png, 500));
    EXPECT_TRUE(CutOffTexts(&d).isEmpty()) << CutOffTexts(&d).join(" | ").toStdString();
}

TEST(CodeGradeDialog, LoadedLinesShowDeleteForDOnlyAndKeepEveryNumberInOneGrade) {
    ScriptedModal modal;
    TfrmFltCodeGrade2 d;
    struct Case {
        QString line;
        bool del;
        QString grades;  // grades 1-11 after loading
        QString min, max;
    };
    const Case cases[] = {
        {"D-0=01 02,3=03 04 05|2-15", true, "3=03 04 05", "2", "15"},
        {"d-3=03 04 05,0=|1-9", true, "3=03 04 05", "1", "9"},
        {"K-3=01 02 03 04 05|2-15", false, "3=01 02 03 04 05", "2", "15"},
        {"X-3=01 02|0-77", false, "3=01 02", "0", "77"},
        // a number in two grades belongs to the first one of the line, as for the filter
        {"K-0=01 02,3=01 03,7=03 09|5-6", false, "3=03,7=09", "5", "6"},
        {"K-5=10 11,2=10 12|5-6", false, "2=12,5=10 11", "5", "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // One dialog serves all cases, so the fields of grades 1 to 11 are emptied first; what
        // Grades() reads afterwards was put there by this load.
        for (int g = 1; g < 12; ++g) d.edtCode[size_t(g)]->clear();
        d.LineToControls(c.line);
        EXPECT_EQ(d.rdbDelete->isChecked(), c.del);
        EXPECT_EQ(d.rdbKeep->isChecked(), !c.del);
        EXPECT_EQ(Grades(d), c.grades);
        // grade 0 holds exactly the numbers of no other grade
        int count = 0;
        // Empty fields are skipped because splitting an empty string gives one empty item, which
        // would count as a number.
        for (int g = 0; g < 12; ++g)
            if (!d.edtCode[size_t(g)]->text().isEmpty()) count += int(d.edtCode[size_t(g)]->text().split(' ').size());
        // Numbers the line does not name must land in grade 0 even when the line leaves that grade
        // empty: "d-3=03 04 05,0=" puts 32 there and 3 in grade 3.
        EXPECT_EQ(count, 35);
        EXPECT_EQ(d.cbxMin->currentText(), c.min);
        EXPECT_EQ(d.cbxMax->currentText(), c.max);
    }
    // the dialog's line keeps the loaded line's meaning: same sums for the filter
    d.LineToControls("K-0=01 02,3=01 03,7=03 09|5-6");
    TCodeGradeFilter typed, written;
    typed.FltText = "K-0=01 02,3=01 03,7=03 09|5-6";
    written.FltText = d.ControlsToLine();
    ASSERT_TRUE(typed.Prepare());
    ASSERT_TRUE(written.Prepare());
    // The first bet holds all three numbers in question. With the first grade winning, 01, 03 and
    // 09 count 0, 3 and 7, a sum of 10; with the last one winning it would be 3, 7 and 7, a sum of
    // 17.
    for (const char* bet : {"01 03 09 20 30 + 01 02", "02 03 04 05 06 + 01 02", "09 10 11 12 13 + 01 02"}) {
        int32_t a = 0, b = 0, s = 0;
        typed.CheckBet(TBet(BetMask(bet)), a, s);
        written.CheckBet(TBet(BetMask(bet)), b, s);
        EXPECT_EQ(a, b) << bet;
    }
}

TEST(CodeGradeDialog, SimulationAssistantAndEditSettings) {
    ScriptedModal modal;
    TCodeGradeFilter f;
    f.FltText = "K-3=01 02 03 04 05|2-15";
    QStringList seen;
    // The handler runs while EditSettings() is waiting on the dialog. What it sees is collected in
    // order and compared in one go after the call.
    modal.onDialog([&](QDialog* w) {
        auto* d = qobject_cast<TfrmFltCodeGrade2*>(w);
        seen << d->windowTitle() << QString::number(d->HelpContext);
        ClickRow(d, 0);
        // 01, 02 and 03 are in grade 3 and give 9, 20 and 30 are in grade 0 and give nothing, and
        // the back numbers are not added. 9 lies within 2-15, so the bet is kept.
        d->edtAChip->setText("01 02 03 20 30 + 01 02"); // grade sum 9
        d->btnFltValidate->click();
        seen << d->lblFltResult->text() << d->lstResult->item(0)->text();
        TFltDialogHooks::SetFltAssistant([&](const QString&, const QString& aide, int) {
            // The assistant gets the grades alone, without the "K-" prefix or the "|2-15" range.
            // Grade 0 starts at 06 because 01 to 05 belong to grade 3.
            seen << aide.left(8) << aide.right(12);
            return QStringLiteral("3~12");
        });
        d->btnHisFlt->click();
        // The hook is set through a static call and its lambda refers to the local list, so it is
        // removed before that list goes out of scope.
        TFltDialogHooks::SetFltAssistant({});
        d->rdbDelete->setChecked(true);
        // Replace writes the controls into the clicked row, so it has to follow both the
        // assistant's new range and the switch to delete; OK then hands the list to the filter.
        d->btnReplace->click();
        d->btnOK->click();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(f.EditSettings());
    EXPECT_EQ(seen, QStringList({"号码等级和过滤", "30060", "保留", "9", "0=06 07 ", "=,9=,10=,11="}));
    EXPECT_TRUE(f.FltText.startsWith("D-0=06 07 "));
    EXPECT_TRUE(f.FltText.endsWith("|3-12"));
    EXPECT_TRUE(f.Prepare());
}

// ---- generation and restraint ----------------------------------------------------------------

TEST(XsxkDialog, LinesOutAndBackAndANeverOneOfB) {
    ScriptedModal modal;
    TfrmFltXSXK d;
    EXPECT_EQ(d.cbxCodeA->count(), 35);
    EXPECT_EQ(d.cbxCodeA->currentText(), "01");
    // isHidden() is asked because the dialog has not been shown: isVisible() would be false for
    // every child, hidden on purpose or not.
    EXPECT_TRUE(d.fraChip->pnlSpecCode->isHidden());
    EXPECT_TRUE(d.fraChip->btnSmart[1]->isHidden());
    EXPECT_TRUE(d.rdbXS->isChecked());
    // A starts at 01, so 01 is blocked as a B from the beginning.
    EXPECT_FALSE(d.fraChip->Ball(1, 1)->isEnabled());
    d.btnAdd->click();
    EXPECT_EQ(modal.texts(), QStringList{"对不起，至少需要选择一个号码B！"});
    d.fraChip->SetFrontText("02 12 33");
    d.btnAdd->click();
    d.rdbXK->setChecked(true);
    d.btnAdd->click();
    EXPECT_EQ(d.FLines, QStringList({"01生02 12 33", "01克02 12 33"}));
    // A becomes one of the chosen B: it leaves B
    Select(d.cbxCodeA, "12");
    EXPECT_EQ(d.fraChip->GetChipText(), "02 33");
    // 01 stopped being A when 12 was chosen, so it can be picked as a B again.
    EXPECT_TRUE(d.fraChip->Ball(1, 1)->isEnabled());
    struct Case {
        QString line, a;
        bool xs;
        QString b;
    };
    const Case cases[] = {{"07克01 12 33", "07", false, "01 12 33"},
                          {"07生07 12", "07", true, "12"}, // A is never shown as B
                          {"35生01", "35", true, "01"}};
    // The cases share one dialog, so the change from 克 to 生 also shows that loading sets the radio
    // buttons back.
    for (const Case& c : cases) {
        d.LineToControls(c.line);
        EXPECT_EQ(d.cbxCodeA->currentText(), c.a);
        EXPECT_EQ(d.rdbXS->isChecked(), c.xs);
        EXPECT_EQ(d.fraChip->GetChipText(), c.b);
        EXPECT_FALSE(d.fraChip->Ball(1, c.a.toInt())->isEnabled());
    }
    const QString png = GrabDialog(&d, "dialog_xsxk");
    EXPECT_TRUE(hasContent(png, 500));
}

TEST(XsxkDialog, HistoryStatisticsAndEditSettings) {
    ScriptedModal modal;
    TXsxkFilter f;
    f.FltText = "07生01 12";
    int item = 0;
    QString result;
    modal.onDialog([&](QDialog* w) {
        auto* d = qobject_cast<TfrmFltXSXK*>(w);
        d->btnHisFlt->click(); // not installed: the not-available box
        // The same button is clicked with and without the hook: the first click brings the message
        // box, the second passes the window's id to the hook.
        TFltDialogHooks::SetStatWindow([&](int id) { item = id; });
        d->btnHisFlt->click();
        TFltDialogHooks::SetStatWindow({});
        // The front holds 07 but neither 01 nor 12, which breaks "07生01 12", so the bet is
        // dropped. The result is read before the line is turned into a 克 line below.
        d->edtAChip->setText("03 07 15 22 30 + 01 02"); // A without B (the back 01 does not count)
        d->btnFltValidate->click();
        result = d->lblFltResult->text();
        ClickRow(d, 0);
        d->rdbXK->setChecked(true);
        d->btnReplace->click();
        d->btnOK->click();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(f.EditSettings());
    EXPECT_EQ(item, 2640);
    EXPECT_EQ(result, "滤除");
    EXPECT_TRUE(modal.texts().contains(TFltDialogHooks::StatWindowMissingText()));
    EXPECT_EQ(f.FltText, "07克01 12");
    EXPECT_TRUE(f.Prepare());
}

// ---- pairing ---------------------------------------------------------------------------------

TEST(HmdpDialog, LinesOutAndBackWithTheirCounts) {
    ScriptedModal modal;
    TfrmFltHMDP d;
    EXPECT_EQ(d.chkgrpVal->Count(), 7);
    EXPECT_TRUE(d.fraChip->pnlSpecCode->isHidden());
    d.LineToControls("07|01 12 33:1,2");
    EXPECT_EQ(d.cbxCodeA->currentText(), "07");
    EXPECT_EQ(d.fraChip->GetChipText(), "01 12 33");
    EXPECT_EQ(Ticked(d.chkgrpVal), "1,2");
    EXPECT_FALSE(d.fraChip->Ball(1, 7)->isEnabled());
    EXPECT_EQ(d.ControlsToLine(), "07|01 12 33:1,2");
    // "|" elsewhere than third: nothing changes
    d.LineToControls("7|01 02:0");
    // The bar is second in the line above and fourth in this one. Neither line is taken, not even
    // in part, so the controls still give the earlier line.
    d.LineToControls("070|01:0");
    EXPECT_EQ(d.ControlsToLine(), "07|01 12 33:1,2");
    d.LineToControls("20|01 21:0,6");
    EXPECT_EQ(Ticked(d.chkgrpVal), "0,6");
    // A moves onto 21, which was one of the B numbers, so only 01 is left in B.
    Select(d.cbxCodeA, "21");
    EXPECT_EQ(d.fraChip->GetChipText(), "01");
    // Each refusal is reached on its own: first B is empty while counts are ticked, then B holds
    // 05 but no count is ticked. The assistant button is not stopped by the missing counts and
    // reports that no assistant is installed.
    d.fraChip->ClearAll();
    d.btnAdd->click();
    d.fraChip->SetFrontText("05");
    Tick(d.chkgrpVal, "");
    d.btnAdd->click();
    d.btnHisFlt->click();
    EXPECT_EQ(modal.texts(), QStringList({"对不起，请选择号码 B ！", "对不起，请至少选择一个以上保留值！",
                                          TFltDialogHooks::FltAssistantMissingText()}));
    EXPECT_TRUE(d.FLines.isEmpty());
    const QString png = GrabDialog(&d, "dialog_hmdp");
    EXPECT_TRUE(hasContent(png, 500));
}

TEST(HmdpDialog, AssistantTicksTheRangeAndEditSettingsGivesAFilterThatPrepares) {
    ScriptedModal modal;
    THMDPFilter f;
    f.FltText = "07|01 12 33:1,2";
    QString aide;
    int item = 0;
    modal.onDialog([&](QDialog* w) {
        auto* d = qobject_cast<TfrmFltHMDP*>(w);
        EXPECT_EQ(d->HelpContext, 30059);
        ClickRow(d, 0);
        // The assistant is given the line without its counts. Its answer "1~3" ticks 1, 2 and 3,
        // and Replace then writes them as ":1,2,3".
        TFltDialogHooks::SetFltAssistant([&](const QString&, const QString& a, int) {
            aide = a;
            return QStringLiteral("1~3");
        });
        d->btnHisFlt->click();
        TFltDialogHooks::SetFltAssistant({});
        TFltDialogHooks::SetStatWindow([&](int id) { item = id; });
        d->btnHisStat->click();
        TFltDialogHooks::SetStatWindow({});
        d->btnReplace->click();
        d->btnOK->click();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(f.EditSettings());
    EXPECT_EQ(aide, "07|01 12 33");
    EXPECT_EQ(item, 2641);
    EXPECT_EQ(f.FltText, "07|01 12 33:1,2,3");
    EXPECT_TRUE(f.Prepare());
}
