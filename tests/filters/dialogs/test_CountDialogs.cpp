// The dialogs of the counting filters: sum parity, remainder counts, the turntable, last-digit
// matches, last-digit counts and position remainders.
#include "TCheckGroup.h"
#include "TPosModFilter.h"
#include "TfraLotCodeCheck.h"
#include "TfrmFltModCount.h"
#include "TfrmFltSumOdd.h"
#include "TfrmFltTurntable.h"
#include "TfrmGwCountFlt.h"
#include "TfrmGwMatch.h"
#include "TfrmHisCondBase.h"
#include "TfrmPosModFlt.h"
#include "dialog_support.h"
#include "history_fixture.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace dv;
using namespace dvtest;

namespace {
// Drives the dialogs through their own controls and compares the text lines they build, the ticks
// they restore and the messages they show. A round trip sets the controls, clicks the add button,
// reads the line from FLines, then loads that line into a second dialog and clicks its row to get
// the same controls back. Other tests feed in malformed lines, incomplete settings and answers
// from a scripted assistant. A ScriptedModal collects the message texts, so an empty list at the
// end of a round trip means that nothing was refused on the way. The assistant hook is shared by
// all dialogs, so a test holds it only through a scoped object.
const QString kNoValue = QStringLiteral("对不起，请至少选择一个以上保留值！");
const QString kNoDigit = QStringLiteral("对不起，请至少选择一个尾数值！");
const QString kReversed = QStringLiteral("对不起，最小范围值不能最大范围值，请重新设置！");

// The assistant answers `answer` and records what it was asked.
struct Assistant {
    QString caption, aide;
    // Stays -1 until the hook is called, which tells "never asked" from "asked with topic 0".
    int help = -1;
    explicit Assistant(const QString& answer) {
        // The answer is captured by value because the constructor's parameter is gone when a
        // button later calls the hook. `this` is captured as a pointer, so the object has to stay
        // in place and alive while the hook is installed.
        TFltDialogHooks::SetFltAssistant([this, answer](const QString& c, const QString& a, int h) {
            caption = c;
            aide = a;
            help = h;
            return answer;
        });
    }
    // An empty hook replaces the lambda, which would otherwise write into a destroyed object when
    // a later test presses an assistant button.
    ~Assistant() { TFltDialogHooks::SetFltAssistant({}); }
};
} // namespace

// ---------------------------------------------------------------------------------------------
// Sum parity

TEST(SumOddDialog, ControlsMakeTheLineAndTheLineComesBack) {
    ScriptedModal modal;
    struct Case {
        QString item, mask;
        bool odd;
        QString line;
    };
    // The line is item, "|", seven position flags, ":", then 1 for odd or 0 for even. The second
    // case, 邻号间距和 with only the last two positions and even, gives "邻号间距和|nnnnnYY:0".
    const QList<Case> cases = {
        {"号码和值", "YYYYYnn", true, "号码和值|YYYYYnn:1"},
        {"邻号间距和", "nnnnnYY", false, "邻号间距和|nnnnnYY:0"},
        {"尾号位积和", "YnYnYnY", true, "尾号位积和|YnYnYnY:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        TfrmFltSumOdd d;
        Select(d.cbxFZType, c.item);
        d.fraCheck->SetPosMask(c.mask);
        (c.odd ? d.rdbOdd : d.rdbEven)->setChecked(true);
        d.btnAdd->click();
        // An assertion that ends the test, since reading back a line that was built wrongly would
        // only add misleading failures.
        ASSERT_EQ(d.FLines, QStringList{c.line});
        // The second dialog starts with the opposite parity, so the radio check below can pass
        // only if loading the line really switches it.
        TfrmFltSumOdd back;
        (c.odd ? back.rdbEven : back.rdbOdd)->setChecked(true);
        back.LoadFilterText(c.line, true);
        ClickRow(&back, 0);
        EXPECT_EQ(back.cbxFZType->currentText(), c.item);
        EXPECT_EQ(back.fraCheck->GetPosMask(), c.mask);
        EXPECT_EQ(back.rdbOdd->isChecked(), c.odd);
    }
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST(SumOddDialog, NoPositionWarnsAndTheAssistantGetsNoHelpTopic) {
    ScriptedModal modal;
    TfrmFltSumOdd d;
    EXPECT_TRUE(d.rdbOdd->isChecked());
    EXPECT_EQ(d.cbxFZType->count(), 3);
    // isVisibleTo asks whether the button would show if the dialog did. Plain isVisible would be
    // false for every control here, because the dialog is never shown.
    EXPECT_FALSE(d.btnHisErr->isVisibleTo(&d));
    EXPECT_FALSE(d.btnBatFltAide->isVisibleTo(&d));
    d.fraCheck->SetPosMask("nnnnnnn");
    d.btnAdd->click();
    EXPECT_TRUE(d.FLines.isEmpty());
    EXPECT_EQ(modal.texts(), QStringList{QStringLiteral("对不起，请至少选择一个号码位！")});
    Assistant a("1~3");
    // The aide is still empty afterwards, which shows that the hook was not reached.
    d.btnHisFlt->click(); // no position: warned again, not opened
    EXPECT_TRUE(a.aide.isEmpty());
    d.fraCheck->SetPosMask("YYYYYnn");
    d.btnHisFlt->click();
    // The aide is the line without its ":" part, as the parity plays no role in the question.
    EXPECT_EQ(a.aide, "号码和值|YYYYYnn");
    EXPECT_EQ(a.help, 0);
    // a line without "|" changes nothing
    d.LineToControls("尾号位积和:0");
    EXPECT_EQ(d.cbxFZType->currentText(), "号码和值");
    EXPECT_TRUE(d.rdbOdd->isChecked());
}

// ---------------------------------------------------------------------------------------------
// Remainder counts

TEST(ModCountDialog, ControlsMakeTheLineAndTheLineComesBack) {
    ScriptedModal modal;
    struct Case {
        QString div, remainders;
        bool once, blue;
        QString counts, line;
    };
    // The character after the divisor carries the counting mode: "/" for rdbReCalc and "\" for
    // rdbOnceCalc. The blue box turns the mask from YYYYYnn into YYYYYYY. So divisor 3, remainder
    // 0, once, with blue and count 7 becomes "YYYYYYY|3\0:7".
    const QList<Case> cases = {
        {"10", "1,3,5", false, false, "0,1,2", "YYYYYnn|10/1,3,5:0,1,2"},
        {"3", "0", true, true, "7", "YYYYYYY|3\\0:7"},
        {"19", "1,13", false, false, "3", "YYYYYnn|19/1,13:3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        TfrmFltModCount d;
        // The divisor goes first: choosing another one rebuilds the remainder boxes unticked, so
        // ticks made earlier would be lost.
        Select(d.cbxDiv, c.div);
        Tick(d.ckgMod, c.remainders);
        (c.once ? d.rdbOnceCalc : d.rdbReCalc)->setChecked(true);
        d.chkBlue->setChecked(c.blue);
        Tick(d.chkgrpVal, c.counts);
        d.btnAdd->click();
        ASSERT_EQ(d.FLines, QStringList{c.line});

        TfrmFltModCount back;
        back.LoadFilterText(c.line, true);
        ClickRow(&back, 0);
        EXPECT_EQ(back.cbxDiv->currentText(), c.div);
        // Loading has to resize the remainder list before it ticks: divisor 19 needs boxes 0 to
        // 18, or remainder 13 would have no box.
        EXPECT_EQ(back.ckgMod->Count(), c.div.toInt());
        EXPECT_EQ(Ticked(back.ckgMod), c.remainders); // 13 does not tick 3
        EXPECT_EQ(back.rdbOnceCalc->isChecked(), c.once);
        EXPECT_EQ(back.chkBlue->isChecked(), c.blue);
        EXPECT_EQ(Ticked(back.chkgrpVal), c.counts);
        // shown, the dialog keeps the loaded remainders
        back.show();
        EXPECT_EQ(Ticked(back.ckgMod), c.remainders);
        back.hide();
    }
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST(ModCountDialog, DivisorRemaindersNumbersAndWarnings) {
    ScriptedModal modal;
    TfrmFltModCount d;
    EXPECT_EQ(d.cbxDiv->currentText(), "10");
    EXPECT_EQ(d.cbxDiv->count(), 17); // 3..19
    Tick(d.ckgMod, "1,3");
    // The numbers run from 1 to 33 and are listed in ascending order, not grouped by remainder: 11
    // leaves 1 and 13 leaves 3 when divided by 10.
    EXPECT_EQ(d.edtCodes->text(), "01 03 11 13 21 23 31 33");
    Select(d.cbxDiv, "3");
    EXPECT_EQ(d.ckgMod->Count(), 3);
    EXPECT_EQ(Ticked(d.ckgMod), ""); // a new divisor starts unticked
    EXPECT_EQ(d.edtCodes->text(), "");
    Tick(d.ckgMod, "0");
    EXPECT_EQ(d.edtCodes->text(), "03 06 09 12 15 18 21 24 27 30 33");

    // Here a remainder is ticked but no count. The next attempt has a count but no remainder, so
    // each click lacks exactly one setting and its message is unambiguous.
    d.btnAdd->click();
    EXPECT_EQ(modal.texts(), QStringList{kNoValue});
    Tick(d.ckgMod, "");
    Tick(d.chkgrpVal, "1");
    d.btnAdd->click();
    EXPECT_EQ(modal.texts().last(), QStringLiteral("对不起，请先选择要统计的余数！"));
    EXPECT_TRUE(d.FLines.isEmpty());
    // "|" before position 7: nothing changes
    d.LineToControls("YYYYn|5/1:1");
    EXPECT_EQ(d.cbxDiv->currentText(), "3");

    Assistant a("2~4");
    Tick(d.ckgMod, "2");
    // The assistant's range ticks disabled boxes as well: 2~4 includes 3, and 3 appears in the
    // result below. It also clears the earlier tick on 1.
    d.chkgrpVal->SetItemEnabled(3, false);
    d.btnHisFlt->click();
    EXPECT_EQ(a.aide, "YYYYYnn|3/2");
    EXPECT_EQ(a.help, help::ModCountFilter);
    EXPECT_EQ(Ticked(d.chkgrpVal), "2,3,4");
}

// ---------------------------------------------------------------------------------------------
// Turntable

TEST(TurntableDialog, ControlsMakeTheLineAndTheLineComesBack) {
    ScriptedModal modal;
    struct Case {
        QList<int> boxes; // 1-based
        QString min, max, line;
    };
    // Boxes 1 to 4 are the circles A to D, and 5 to 12 are the lines a1, a2, b1, b2 and so on to
    // d2. Boxes 1 and 7 with 1 and 3 therefore give "A圈+b1线:1~3". Names are joined in box order.
    const QList<Case> cases = {
        {{1, 7}, "1", "3", "A圈+b1线:1~3"},
        {{4}, "0", "4", "D圈:0~4"},
        {{5, 6, 7, 8, 9, 10, 11, 12}, "2", "2", "a1线+a2线+b1线+b2线+c1线+c2线+d1线+d2线:2~2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        TfrmFltTurntable d;
        for (int b : c.boxes) d.chkRange[b - 1]->setChecked(true);
        Select(d.cbxMin, c.min);
        Select(d.cbxMax, c.max);
        d.btnAdd->click();
        ASSERT_EQ(d.FLines, QStringList{c.line});
        TfrmFltTurntable back;
        // None of the cases uses box 2, so this leftover tick fails the comparison unless loading
        // clears it.
        back.chkRange[1]->setChecked(true);
        back.LoadFilterText(c.line, true);
        ClickRow(&back, 0);
        QList<int> ticked;
        for (int i = 0; i < 12; ++i)
            if (back.chkRange[i]->isChecked()) ticked << i + 1;
        EXPECT_EQ(ticked, c.boxes);
        EXPECT_EQ(back.cbxMin->currentText(), c.min);
        EXPECT_EQ(back.cbxMax->currentText(), c.max);
    }
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST(TurntableDialog, DrawingFollowsTheNamesAlsoWhenALineIsLoaded) {
    ScriptedModal modal;
    TfrmFltTurntable d;
    const QColor mark = TTurntableView::MarkColor();
    EXPECT_EQ(d.imgTurntable->Marked(), 0u);
    // circle A holds 1, 31, 13, 21, 11, 27, 7, 17; line b1 holds 14, 19, 2, 31
    d.LineToControls("A圈+b1线:1~3");
    // 31 lies on both the circle and the line, so the 8 and 4 numbers make 11 distinct marked
    // shapes.
    for (int n : {1, 31, 13, 21, 11, 27, 7, 17, 14, 19, 2}) EXPECT_EQ(d.imgTurntable->ShapeColor(n), mark) << n;
    for (int n : {18, 32, 28, 3}) EXPECT_EQ(d.imgTurntable->ShapeColor(n), QColor(Qt::white)) << n;
    // a click on a box repaints
    d.chkRange[0]->setChecked(false);
    EXPECT_EQ(d.imgTurntable->ShapeColor(1), QColor(Qt::white));
    EXPECT_EQ(d.imgTurntable->ShapeColor(31), mark);
    // whole names only: a name inside another text ticks nothing
    d.LineToControls("XA圈+b1线x:0~1");
    for (QCheckBox* b : d.chkRange) EXPECT_FALSE(b->isChecked()) << b->text().toStdString();
    EXPECT_EQ(d.imgTurntable->Marked(), 0u);
    // ":" first: nothing changes
    d.LineToControls(":2~3");
    // The 0 comes from the line before, whose range was taken over although none of its names
    // matched. The rejected line would have set 2.
    EXPECT_EQ(d.cbxMin->currentText(), "0");
}

TEST(TurntableDialog, EmptyAndReversedRangesAndTheAssistant) {
    ScriptedModal modal;
    TfrmFltTurntable d;
    EXPECT_EQ(d.cbxMin->currentText() + "~" + d.cbxMax->currentText(), "0~4");
    d.btnAdd->click(); // nothing ticked: no line and no message
    EXPECT_TRUE(d.FLines.isEmpty());
    EXPECT_TRUE(modal.texts().isEmpty());
    // One box is ticked so that the range check is reached. With nothing ticked, the click ends
    // silently before it.
    d.chkRange[2]->setChecked(true);
    Select(d.cbxMin, "5");
    Select(d.cbxMax, "2");
    d.btnAdd->click();
    EXPECT_TRUE(d.FLines.isEmpty());
    EXPECT_EQ(modal.texts(), QStringList{kReversed});

    Assistant a("1~3");
    // The range is still 5~2 here. The assistant opens all the same, because it needs only the
    // names, and its answer replaces both ends.
    d.btnHisFlt->click();
    EXPECT_EQ(a.aide, "C圈");
    EXPECT_EQ(a.help, 0);
    EXPECT_EQ(d.cbxMin->currentText() + "~" + d.cbxMax->currentText(), "1~3");
    EXPECT_FALSE(d.btnHisErr->isVisibleTo(&d));
}

// ---------------------------------------------------------------------------------------------
// Last-digit matches

TEST(GwMatchDialog, ControlsMakeTheLineAndTheLineComesBack) {
    ScriptedModal modal;
    struct Case {
        QStringList groups; // ticked digits of lists 1..7
        QString counts, line;
    };
    // Each list's digits are written without separators and the lists are parted by commas, so
    // empty lists keep their place: digits 9 in list 6 and 0,9 in list 7 give ",,,,,9,09". After
    // the ":" the commas separate counts instead.
    const QList<Case> cases = {
        {{"0,1,2,3", "4,5", "", "", "", "", ""}, "1,2", "0123,45,,,,,:1,2"},
        {{"1,3", "1,3", "1,3", "1,3", "1,3", "", ""}, "5", "13,13,13,13,13,,:5"},
        {{"", "", "", "", "", "9", "0,9"}, "0,7", ",,,,,9,09:0,7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        TfrmGwMatch d;
        for (int i = 0; i < 7; ++i) Tick(d.lstGwCode[i], c.groups[i]);
        Tick(d.chkgrpVal, c.counts);
        d.btnAdd->click();
        ASSERT_EQ(d.FLines, QStringList{c.line});
        TfrmGwMatch back;
        // No case has 5 in the seventh list, so this tick must vanish on loading, also where that
        // list's part of the line is empty.
        Tick(back.lstGwCode[6], "5");
        back.LoadFilterText(c.line, true);
        ClickRow(&back, 0);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(Ticked(back.lstGwCode[i]), c.groups[i]) << i;
        EXPECT_EQ(Ticked(back.chkgrpVal), c.counts);
    }
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST(GwMatchDialog, WarningsInTheirOrderAndTheAssistant) {
    ScriptedModal modal;
    TfrmGwMatch d;
    // Digits are missing too, yet a single message appears: the first failed check ends the
    // attempt.
    d.btnAdd->click(); // the counts are asked first
    EXPECT_EQ(modal.texts(), QStringList{kNoValue});
    Tick(d.chkgrpVal, "1");
    d.btnAdd->click();
    EXPECT_EQ(modal.texts().last(), kNoDigit);
    EXPECT_TRUE(d.FLines.isEmpty());
    Assistant a("0~1");
    Tick(d.lstGwCode[0], "7");
    d.btnHisFlt->click();
    // One digit and six commas: the aide keeps all seven places and drops the counts.
    EXPECT_EQ(a.aide, "7,,,,,,");
    EXPECT_EQ(a.help, help::GwMatchFilter);
    EXPECT_EQ(Ticked(d.chkgrpVal), "0,1");
}

// ---------------------------------------------------------------------------------------------
// Last-digit counts

TEST(GwCountDialog, ControlsMakeTheLineAndTheLineComesBack) {
    ScriptedModal modal;
    struct Case {
        bool seven, every;
        QString digits, counts, line;
    };
    // The eighth character is the mode, "\" for rdbNoInc and "/" for rdbIsInc, and chkIncludeSpec
    // decides between YYYYYnn and YYYYYYY. There is one digit list for all positions, so its
    // digits are separated by commas, unlike in the match dialog.
    const QList<Case> cases = {
        {false, false, "1,3,5", "1,2", "YYYYYnn\\1,3,5:1,2"},
        {true, true, "0,9", "0", "YYYYYYY/0,9:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        TfrmGwCountFlt d;
        d.chkIncludeSpec->setChecked(c.seven);
        (c.every ? d.rdbIsInc : d.rdbNoInc)->setChecked(true);
        Tick(d.lstSum, c.digits);
        Tick(d.chkgrpVal, c.counts);
        d.btnAdd->click();
        ASSERT_EQ(d.FLines, QStringList{c.line});
        TfrmGwCountFlt back;
        Tick(back.lstSum, "8");
        back.LoadFilterText(c.line, true);
        ClickRow(&back, 0);
        EXPECT_EQ(back.chkIncludeSpec->isChecked(), c.seven);
        EXPECT_EQ(back.rdbIsInc->isChecked(), c.every);
        EXPECT_EQ(Ticked(back.lstSum), c.digits);
        EXPECT_EQ(Ticked(back.chkgrpVal), c.counts);
    }
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST(GwCountDialog, TypedLinesButtonsAndWarnings) {
    ScriptedModal modal;
    TfrmGwCountFlt d;
    EXPECT_EQ(d.windowTitle(), "尾数个数");
    EXPECT_TRUE(d.rdbNoInc->isChecked());
    // any eighth character but "/" counts each digit once; a digit outside 0-9 is skipped
    d.LineToControls("YYYYYnn?1,12, 3 ,:2,12");
    EXPECT_TRUE(d.rdbNoInc->isChecked());
    EXPECT_EQ(Ticked(d.lstSum), "1,3");
    EXPECT_EQ(Ticked(d.chkgrpVal), "2");
    EXPECT_EQ(d.ControlsToLine(), "YYYYYnn\\1,3:2"); // written back with "\"

    d.btnSelectAll->click();
    EXPECT_EQ(Ticked(d.lstSum), "0,1,2,3,4,5,6,7,8,9");
    Tick(d.lstSum, "0,5");
    d.btnRevSelect->click();
    EXPECT_EQ(Ticked(d.lstSum), "1,2,3,4,6,7,8,9");
    d.btnClearAll->click();
    EXPECT_EQ(Ticked(d.lstSum), "");
    // The counts still hold the 2 from the typed line, so only the digits are missing. The second
    // attempt turns this round.
    d.btnAdd->click();
    EXPECT_EQ(modal.texts(), QStringList{kNoDigit});
    Tick(d.lstSum, "4");
    Tick(d.chkgrpVal, "");
    d.btnAdd->click();
    EXPECT_EQ(modal.texts().last(), kNoValue);

    Assistant a("3~9");
    // No count is ticked at this point, which does not keep the assistant from opening. Its range
    // 3~9 reaches past the last count box, and only 3 to 7 are ticked.
    d.btnHisFlt->click();
    EXPECT_EQ(a.aide, "YYYYYnn\\4");
    EXPECT_EQ(Ticked(d.chkgrpVal), "3,4,5,6,7");
}

// ---------------------------------------------------------------------------------------------
// Position remainders

TEST(PosModDialog, ControlsMakeTheLineAndTheLineComesBack) {
    ScriptedModal modal;
    struct Case {
        QString div;
        QStringList groups;
        QString counts, line;
    };
    // The divisor and "/" come before seven comma-separated groups, with the remainders of a group
    // run together: divisor 9 with 0 at the first position and 1,2,3 at the second gives
    // "9/0,123,,,,,". This stays readable because even divisor 10 leaves single-digit remainders.
    const QList<Case> cases = {
        {"9", {"0", "1,2,3", "", "", "", "", ""}, "1,2", "9/0,123,,,,,:1,2"},
        {"3", {"0", "0", "0", "0", "0", "", ""}, "5", "3/0,0,0,0,0,,:5"},
        {"10", {"", "", "", "", "", "0,9", "5"}, "0", "10/,,,,,09,5:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        TfrmPosModFlt d;
        Select(d.cbxDiv, c.div);
        for (int i = 0; i < 7; ++i) Tick(d.lstMod[i], c.groups[i]);
        Tick(d.chkgrpVal, c.counts);
        d.btnAdd->click();
        ASSERT_EQ(d.FLines, QStringList{c.line});
        TfrmPosModFlt back;
        back.LoadFilterText(c.line, true);
        ClickRow(&back, 0);
        EXPECT_EQ(back.cbxDiv->currentText(), c.div);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(Ticked(back.lstMod[i]), c.groups[i]) << i;
        EXPECT_EQ(Ticked(back.chkgrpVal), c.counts);
    }
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST(PosModDialog, LoadingALineRedoesTheEnablingOfItsDivisor) {
    ScriptedModal modal;
    TfrmPosModFlt d;
    EXPECT_EQ(d.cbxDiv->currentText(), "9");
    // A divisor n leaves 0 to n-1, so with 9 the box for 8 is the last one enabled.
    EXPECT_FALSE(d.lstMod[0]->IsItemEnabled(9));
    EXPECT_TRUE(d.lstMod[0]->IsItemEnabled(8));
    d.LineToControls("3/0,12,,,,,:5");
    for (TCheckGroup* l : d.lstMod) {
        EXPECT_TRUE(l->IsItemEnabled(2));
        EXPECT_FALSE(l->IsItemEnabled(3));
    }
    // a remainder the divisor cannot leave is no part of the line
    Select(d.cbxDiv, "9");
    // Changing the divisor here only enables and disables boxes, and the ticks survive. After the
    // switch to 4 the 5 is still ticked but disabled and drops out of the line, while the second
    // list keeps 1,2 from the loaded line.
    Tick(d.lstMod[0], "1,5");
    Select(d.cbxDiv, "4");
    EXPECT_EQ(d.ControlsToLine(), "4/1,12,,,,,:5");
    // "/" neither second nor third: nothing changes
    d.LineToControls("123/0,,,,,,:1");
    EXPECT_EQ(d.cbxDiv->currentText(), "4");
    // nothing the divisor allows ticked
    for (TCheckGroup* l : d.lstMod) Tick(l, "");
    // 7 cannot remain after dividing by 4, so this tick sits on a disabled box and counts as none.
    // The count 5 is still set from the loaded line, which leaves the remainders as the only thing
    // to warn about.
    Tick(d.lstMod[2], "7");
    d.btnAdd->click();
    EXPECT_EQ(modal.texts(), QStringList{QStringLiteral("对不起，请至少选择一个余数值！")});
}

TEST(PosModDialog, AnIssuesDrawTicksItsOwnRemainders) {
    ScriptedModal modal;
    // Declared before the dialogs, so the draws exist when they read them and outlive both dialogs
    // at the end of the test.
    THistoryDb db; // 37 draws, the current issue 2024038
    TfrmPosModFlt d;
    d.show();
    QApplication::processEvents();
    // The steps below pick entries from this list, so the test stops here if it was not filled.
    ASSERT_EQ(d.cbxIssue->count(), 37);
    EXPECT_EQ(d.cbxIssue->itemText(0), HistoryIssue(37)); // newest first
    EXPECT_EQ(d.cbxIssue->currentIndex(), 0);               // the current issue is no draw yet
    // draw 3: 03 05 10 15 28 + 07 12, divisor 9: 3 5 1 6 1 7 3
    Tick(d.lstMod[0], "8");
    d.cbxIssue->setCurrentIndex(d.cbxIssue->findText(HistoryIssue(3)));
    d.cbxIssueChange();
    const QStringList expected = {"3", "5", "1", "6", "1", "7", "3"};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(Ticked(d.lstMod[k]), expected[k]) << k;
    d.hide();
    // the current issue in the list: the issue after it (the draw before) is chosen
    CurIssue = HistoryIssue(20);
    TfrmPosModFlt e;
    // Called without showing the dialog: filling the list also chooses the entry.
    e.FillIssues();
    EXPECT_EQ(e.cbxIssue->currentText(), HistoryIssue(19));
}

TEST(PosModDialog, HistoryButtonAndAssistant) {
    ScriptedModal modal;
    TfrmPosModFlt d;
    Tick(d.chkgrpVal, "1,2");
    // Registered before the click, because the history dialog runs modally inside it and the
    // script has to be in place by then.
    modal.onDialog([](QDialog* w) {
        auto* g = dynamic_cast<TfrmHisCondPosMod*>(w);
        EXPECT_NE(g, nullptr);
        // Leaves before the null pointer is used. A fatal assertion is not possible here, since it
        // returns nothing while this lambda must return a result code.
        if (!g) return int(QDialog::Rejected);
        // The history dialog receives the divisor and the ticked counts, separated by "|".
        EXPECT_EQ(g->InitText, "9|1,2");
        g->pageChip->setCurrentIndex(1);
        // With divisor 9 this draw leaves 3 7 2 2 8 2 3, for example 35 - 27 = 8 at the fifth
        // position. These are the groups of the line expected below.
        g->AddChipLines({"03 07 11 20 35 + 02 12"});
        g->cbxRedType->setCurrentIndex(1);
        g->cbxRedCount->setCurrentIndex(6); // all seven positions
        g->btnCreateFlt->click();
        g->btnOK->click();
        return g->result();
    });
    d.btnHisConn->click();
    EXPECT_EQ(d.FLines, QStringList{"9/3,7,2,2,8,2,3,:1,2"});
    // The generated line has a comma after its seventh group, which lines built from the controls
    // do not have. Preparing the filter checks that this form is accepted too.
    TPosModFilter f;
    f.FltText = d.FLines.join("\r\n");
    EXPECT_TRUE(f.Prepare());

    Assistant a("0~2");
    Tick(d.lstMod[3], "4");
    d.btnHisFlt->click();
    // The other six groups are empty, so the generated line went into the list of conditions
    // without ticking any remainder boxes.
    EXPECT_EQ(a.aide, "9/,,,4,,,");
    EXPECT_EQ(a.help, help::PosModFilter);
    EXPECT_EQ(Ticked(d.chkgrpVal), "0,1,2");
}
