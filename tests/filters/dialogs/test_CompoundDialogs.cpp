// The dialogs whose lines name compounds picked on the ball grid: cold numbers, match count,
// intersection and average hit. Lines out of the controls and back, the warnings, imports with
// bad lines, exports, the statistics buttons, and each dialog through its filter's EditSettings.
#include "TCheckGroup.h"
#include "TCoolFilter.h"
#include "TIntersectDeleteFilter.h"
#include "TShotAvgFilter.h"
#include "TShotNumFilter.h"
#include "TfraLotFsChip.h"
#include "TfrmFltCool.h"
#include "TfrmFltIntersection.h"
#include "TfrmFltShotAvg.h"
#include "TfrmFltShotNum.h"
#include "TfrmHitStat.h"
#include "dialog_support.h"
#include "result_fixture.h"
#include "unt_LotteryVar.h"
#include "unt_TextFile.h"

#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace dv;
using namespace dvtest;

namespace {

// The main window's compound for the life of the object.
class TCurrentChip {
public:
    // The initialiser copies the old global text before the body overwrites it, and the destructor
    // puts it back. The tests declare this object ahead of the dialog, so the compound is in place
    // when the dialog is built and stays until the dialog is gone.
    explicit TCurrentChip(const QString& text) : FSaved(CurChipText) { CurChipText = text; }
    ~TCurrentChip() { CurChipText = FSaved; }

private:
    QString FSaved;
};

// The texts cut off at the dialog's size, but for the ball grid's own small buttons (whose hint
// asks for more than their short captions need).
QStringList CutOffOutsideGrid(QWidget* top) {
    // Captions are gathered first because CutOffTexts returns bare texts without their widgets.
    // The filtering is therefore by text alone: a label elsewhere in the dialog with the same
    // caption as a grid button is left out of the result too.
    QStringList grid;
    for (TfraLotFsChip* f : top->findChildren<TfraLotFsChip*>())
        for (QPushButton* b : f->findChildren<QPushButton*>()) grid << b->text();
    QStringList out;
    for (const QString& t : CutOffTexts(top))
        if (!grid.contains(t)) out << t;
    return out;
}

// Zone 1 holds the front numbers and zone 2 the back numbers; n is the number on the ball, counted
// from 1.
bool BallEnabled(TfraLotFsChip* f, int zone, int n) { return f->Ball(zone, n)->isEnabled(); }

} // namespace

// Adds three lines from the controls, then clicks each row to see that the same controls come
// back. The grid offers only the numbers of the current compound, here front 01-08 and back 01-03,
// so front 09 and back 04 are disabled.
TEST(CoolDialog, LinesOutOfTheBallGridAndBack) {
    ScriptedModal modal;
    TCurrentChip chip("01 02 03 04 05 06 07 08 + 01 02 03");
    TfrmFltCool d;
    EXPECT_TRUE(d.CheckDuplicates);
    EXPECT_TRUE(BallEnabled(d.fraChip, 1, 8));
    EXPECT_FALSE(BallEnabled(d.fraChip, 1, 9));
    EXPECT_FALSE(BallEnabled(d.fraChip, 2, 4));
    struct Case {
        QString chip, min, max, line;
    };
    // Each line is the compound, a colon, then min~max. The cases cover front with back numbers,
    // front numbers alone with the range 0~0, and the whole current compound.
    const Case cases[] = {
        {"01 03 + 02", "1", "2", "01 03 + 02:1~2"},
        {"02 04 06 08", "0", "0", "02 04 06 08:0~0"},
        {"01 02 03 04 05 06 07 08 + 01 02 03", "3", "7", "01 02 03 04 05 06 07 08 + 01 02 03:3~7"},
    };
    for (const Case& c : cases) {
        d.fraChip->SetChipText(c.chip);
        Select(d.cbxMin, c.min);
        Select(d.cbxMax, c.max);
        d.btnAdd->click();
        EXPECT_EQ(d.FLines.last(), c.line);
    }
    EXPECT_TRUE(modal.texts().isEmpty());
    // The grid is emptied and the minimum set to 5, which no case uses, before each click. A row
    // that failed to load would then show up instead of passing on values left by the previous
    // one.
    for (int i = 0; i < 3; ++i) {
        d.fraChip->ClearAll();
        Select(d.cbxMin, "5");
        ClickRow(&d, i);
        EXPECT_EQ(d.fraChip->GetChipText(), cases[i].chip);
        EXPECT_EQ(d.cbxMin->currentText(), cases[i].min);
        EXPECT_EQ(d.cbxMax->currentText(), cases[i].max);
    }
    // The compounds come back in line order with the part from the colon onwards removed.
    EXPECT_EQ(d.CompoundList(), QStringList({"01 03 + 02", "02 04 06 08", "01 02 03 04 05 06 07 08 + 01 02 03"}));
    const QString png = GrabDialog(&d, "dialog_cool");
    EXPECT_TRUE(hasContent(png, 500));
    EXPECT_TRUE(CutOffOutsideGrid(&d).isEmpty()) << CutOffOutsideGrid(&d).join(" | ").toStdString();
}

// A saved line may hold numbers that the current compound lacks. Loading it must enable them for
// as long as that line is shown, or replacing the line unchanged would lose numbers.
TEST(CoolDialog, ALineWithNumbersOutsideTheCurrentCompoundLoadsWhole) {
    ScriptedModal modal;
    TCurrentChip chip("01 02 03 04 05 06");
    TfrmFltCool d;
    d.LoadFilterText("20 21 + 05:0~1\r\n01 02:1~2", true);
    ClickRow(&d, 0);
    EXPECT_EQ(d.fraChip->GetChipText(), "20 21 + 05");
    EXPECT_TRUE(BallEnabled(d.fraChip, 1, 3));   // the compound's numbers stay on offer
    EXPECT_FALSE(BallEnabled(d.fraChip, 1, 22)); // others do not
    // Nothing was edited, so writing the controls back over row 0 must give the identical line,
    // 20, 21 and back 05 included.
    d.btnReplace->click();
    EXPECT_EQ(d.FLines[0], "20 21 + 05:0~1");
    ClickRow(&d, 1);
    EXPECT_EQ(d.fraChip->GetChipText(), "01 02");
    EXPECT_FALSE(BallEnabled(d.fraChip, 1, 20)); // the last line's numbers are not kept on offer
}

// Each click on the add button meets one fault: no compound, then a minimum of 3 above a maximum
// of 1, then a range with nothing selected. Each gives its own message and leaves the list empty.
TEST(CoolDialog, WarningsKeepTheLineOut) {
    ScriptedModal modal;
    TCurrentChip chip("01 02 03 04 05 06");
    TfrmFltCool d;
    d.btnAdd->click();
    d.fraChip->SetChipText("01 02");
    Select(d.cbxMin, "3");
    Select(d.cbxMax, "1");
    d.btnAdd->click();
    // The text still carries the compound 01 02, so the missing range is the only thing left to
    // complain about.
    d.LineToControls("01 02:9~x"); // range items that do not exist: no selection
    d.btnAdd->click();
    // The log keeps the messages in the order of the clicks, so this comparison also proves that
    // each click raised exactly one.
    EXPECT_EQ(modal.texts(), QStringList({"对不起，请选择冷号复式！", "对不起，最小范围值不能最大范围值，请重新设置！",
                                          "对不起，请设置冷号个数的范围！"}));
    EXPECT_TRUE(d.FLines.isEmpty());
    // the assistant needs a compound too
    d.fraChip->ClearAll();
    d.btnHisFlt->click();
    EXPECT_EQ(modal.texts().last(), "对不起，请选择冷号复式！");
}

// Three of the six file lines are bad: 36 is above the front limit of 35, "ab cd" holds no
// numbers, and 13 is above the back limit of 12. The list starts with two lines, which is why the
// dialog has something to ask about clearing.
TEST(CoolDialog, ImportDropsBadBetsWithTheirCountAndExportWritesTheCompounds) {
    ScriptedModal modal;
    TCurrentChip chip("01 02 03 04 05 06");
    TfrmFltCool d;
    d.LoadFilterText("01 02:0~1\r\n03 04:1~2", true);
    TBetFile file({"01 02 03 04 05 + 01 02", "01 02 36", "05", "06 07 08 09 10 11", "ab cd", "11 12 13 14 15 + 13"});
    Select(d.cbxMin, "1");
    Select(d.cbxMax, "3");
    // The answers are used up in order: the path for the file picker, OK for the report of the
    // counts, No for the question whether to clear the list first.
    modal.answer(kOk, file.Path()).answer(kOk).answer(kNo);
    d.btnLoadFile->click();
    // No keeps the two old lines and the good bets follow them with the picked range 1~3. The
    // single number 05 gets 0~1 instead, since one number can never be hit three times.
    EXPECT_EQ(d.FLines, QStringList({"01 02:0~1", "03 04:1~2", "01 02 03 04 05 + 01 02:1~3", "05:0~1", "06 07 08 09 10 11:1~3"}));
    ASSERT_EQ(modal.requests().size(), 3);
    EXPECT_EQ(modal.requests()[0].filter, TfrmFileBase::QtFilter("投注结果文件(*.txt)|*.txt|超级媒体文件(*.slm)|*.slm"));
    EXPECT_EQ(modal.texts()[1], "文件导入完毕，本次共导入合法投注 3 条，忽略不合法的投注 3 条！");
    EXPECT_EQ(modal.texts()[2], "导入文件前需要先清空原有数据吗？");
    // answered Yes, the list is replaced
    modal.answer(kOk, file.Path()).answer(kOk).answer(kYes);
    d.btnLoadFile->click();
    EXPECT_EQ(d.FLines.size(), 3);
    // a file with no bet at all
    TBetFile bad({"xx", "99 98"});
    // The log is emptied so that the last text can only come from this import. A file without one
    // good bet must leave the three lines alone, hence the second size check.
    TModalSeam::ClearLog();
    modal.answer(kOk, bad.Path());
    d.btnLoadFile->click();
    EXPECT_EQ(modal.texts().last(), "对不起，要导入的文件中没有任何合法的投注！");
    EXPECT_EQ(d.FLines.size(), 3);

    // The output goes into the temporary folder of the bet file, so it disappears together with
    // that object.
    const QString out = file.Folder() + "/out.txt";
    modal.answer(kOk, out);
    d.btnSaveFile->click();
    // The export drops the ranges and writes one compound per line, with CR LF after the last one
    // as well.
    EXPECT_EQ(TShareFunc::LoadFileText(out), "01 02 03 04 05 + 01 02\r\n05\r\n06 07 08 09 10 11\r\n");
    EXPECT_EQ(modal.requests().last().fileName, "双色球投注结果.txt");
}

// Both buttons must refuse an empty result with the same message. With bets present, one opens the
// statistics page and the other hands the compounds to the sort hook.
TEST(CoolDialog, StatisticsButtonsNeedBetsInTheResult) {
    ScriptedModal modal;
    TCurrentChip chip("01 02 03 04 05 06");
    TfrmFltCool d;
    d.LoadFilterText("01 02:0~1", true);
    {
        // The inner scope matters: the fixture's destructor clears the result host. Were this
        // object still alive when the next fixture installs itself, its later destruction would
        // remove the host the rest of the test relies on.
        TResultFixture empty;
        d.btnResultStat->click();
        d.btnHitSort->click();
        EXPECT_EQ(modal.texts(), QStringList({"对不起，投注结果为空，请先进行投注操作！", "对不起，投注结果为空，请先进行投注操作！"}));
    }
    TResultFixture result({"01 02 03 04 05 + 01 02", "01 07 08 09 10 + 01 02"});
    QString page;
    // The page is read inside the handler, while the statistics dialog still exists, and kept in a
    // local for the check after the click.
    modal.onDialog([&](QDialog* w) {
        if (auto* h = qobject_cast<TfrmHitStat*>(w)) page = QString::fromUtf8(TTextFile::ReadBytes(h->PagePath()));
        return int(QDialog::Rejected);
    });
    d.btnResultStat->click();
    // Against the compound 01 02 the first bet hits both numbers and the second only 01. The row
    // therefore counts 0 bets with no hit, 1 with one hit and 1 with two.
    EXPECT_TRUE(page.contains("<td>结果注数</td><td>0</td><td>1</td><td>1</td>")) << page.toStdString();
    QString sorted;
    TFltDialogHooks::SetHitSort([&](const QString& compounds) { sorted = compounds; });
    d.btnHitSort->click();
    // The hook captures the local string by reference, so it is removed before that string goes
    // out of scope.
    TFltDialogHooks::SetHitSort({});
    // The sort receives the compounds without their ranges, each ended by CR LF.
    EXPECT_EQ(sorted, "01 02\r\n");
}

// The leading E|1-3 line is not a compound: it shows up as the ticked error box and must return as
// the first line of the text. The first run confirms with OK, the second deletes everything and
// rejects.
TEST(CoolDialog, EditSettingsTakesTheTextBackOnOkOnly) {
    ScriptedModal modal;
    TCurrentChip chip("01 02 03 04 05 06");
    TCoolFilter f;
    f.FltText = "E|1-3\r\n01 02:0~1";
    modal.onDialog([](QDialog* w) {
        auto* d = qobject_cast<TfrmFltCool*>(w);
        EXPECT_EQ(d->windowTitle(), "冷号过滤");
        EXPECT_TRUE(d->chkCanErr->isChecked());
        // No range is picked here, so the added line takes what the two boxes already hold, which
        // gives 0~2 in the expected text.
        d->fraChip->SetChipText("03 04 05");
        d->btnAdd->click();
        d->btnOK->click();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(f.EditSettings());
    EXPECT_EQ(f.FltText, "E|1-3\r\n01 02:0~1\r\n03 04 05:0~2");
    EXPECT_TRUE(f.Prepare());
    modal.onDialog([](QDialog* w) {
        qobject_cast<TfrmFltCool*>(w)->btnDeleteAll->click();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(f.EditSettings());
    // The deletion happened only in the dialog's own list, so the filter still has the text of the
    // confirmed run.
    EXPECT_EQ(f.FltText, "E|1-3\r\n01 02:0~1\r\n03 04 05:0~2");
}

// The bet hits 01 02 03 three times, outside 0~1, so the first line fails. It also hits 01 02 + 01
// three times, back number included, but that lies within 0~3. One failing line is enough to
// filter the bet out, and the result list shows the hit count of each line.
TEST(CoolDialog, SimulationJudgesTheBetAgainstTheLines) {
    ScriptedModal modal;
    TCurrentChip chip("01 02 03 04 05 06");
    TfrmFltCool d;
    d.LoadFilterText("01 02 03:0~1\r\n01 02 + 01:0~3", true);
    d.edtAChip->setText("01 02 03 04 05 + 01 02");
    d.btnFltValidate->click();
    EXPECT_EQ(d.lblFltResult->text(), "滤除");
    EXPECT_EQ(d.lblFltTimes->text(), "1");
    ASSERT_EQ(d.lstResult->count(), 2);
    EXPECT_EQ(d.lstResult->item(0)->text(), "3");
    EXPECT_EQ(d.lstResult->item(1)->text(), "3");
}

// ---- intersection ----------------------------------------------------------------------------

TEST(IntersectionDialog, CompoundLinesOutOfTheGridAndBackWithoutAnOwnRange) {
    ScriptedModal modal;
    TfrmFltIntersection d;
    // Unlike the cold number dialog, this one accepts the same compound twice, so the two clicks
    // below add two equal lines without a question.
    EXPECT_FALSE(d.CheckDuplicates);
    EXPECT_TRUE(d.chkCanErr->isHidden());
    EXPECT_TRUE(d.edtCanErr1->isHidden());
    EXPECT_EQ(d.lblInfo->text(), "注：跟以上任一复式相同的注将被滤除");
    d.fraChip->SetChipText("01 02 03 04 05 06 + 01 02");
    d.btnAdd->click();
    d.btnAdd->click(); // no duplicate question here
    d.btnSelectAll->click();
    // Counting blanks checks the whole selection at once: 34 between the 35 front numbers, 11
    // between the 12 back numbers and 2 around the plus sign make 47.
    EXPECT_EQ(d.fraChip->GetChipText().count(u' '), 35 + 12 - 2 + 2); // 47 numbers and " + "
    // An empty grid gives an empty line, and adding that is silently ignored, whereas the cold
    // number dialog warns.
    d.btnClearAll->click();
    EXPECT_EQ(d.ControlsToLine(), "");
    d.btnAdd->click(); // nothing to add, nothing said
    EXPECT_EQ(d.FLines, QStringList({"01 02 03 04 05 06 + 01 02", "01 02 03 04 05 06 + 01 02"}));
    EXPECT_TRUE(modal.texts().isEmpty());
    ClickRow(&d, 0);
    EXPECT_EQ(d.fraChip->GetChipText(), "01 02 03 04 05 06 + 01 02");
    d.fraChip->SetChipText("10 11 12 13 14");
    // Row 0 is still selected from the click above, so it is the line that gets replaced.
    d.btnReplace->click();
    EXPECT_EQ(d.FLines[0], "10 11 12 13 14");
    const QString png = GrabDialog(&d, "dialog_intersection");
    EXPECT_TRUE(hasContent(png, 500));
    EXPECT_TRUE(CutOffOutsideGrid(&d).isEmpty()) << CutOffOutsideGrid(&d).join(" | ").toStdString();
}

// Runs the same compound through the deleting and the keeping filter. A bet matches when all its
// numbers lie in 01-06 + 01 02: front 07 or back 03 breaks the match. A match is removed by the
// first type and kept by the second, so their verdicts are opposite.
TEST(IntersectionDialog, BothTypesOpenItAndItsSimulationRunsTheirFilter) {
    ScriptedModal modal;
    struct Case {
        bool keep;
        QString bet, result;
    };
    const Case cases[] = {{false, "01 02 03 04 05 + 01 02", "滤除"}, {false, "01 02 03 04 07 + 01 02", "保留"},
                          {true, "01 02 03 04 05 + 01 02", "保留"}, {true, "01 02 03 04 05 + 01 03", "滤除"}};
    for (const Case& c : cases) {
        // The conditional converts the keeping filter's pointer to the base type, so both kinds
        // run through the same code below.
        std::unique_ptr<TIntersectDeleteFilter> f =
            c.keep ? std::make_unique<TIntersectKeepFilter>() : std::make_unique<TIntersectDeleteFilter>();
        f->FltText = "01 02 03 04 05 06 + 01 02";
        // The dialog is usable only inside the handler, so its texts are copied out here and
        // compared after EditSettings returns.
        QString result, note;
        modal.onDialog([&](QDialog* w) {
            auto* d = qobject_cast<TfrmFltIntersection*>(w);
            note = d->lblInfo->text();
            d->edtAChip->setText(c.bet);
            d->btnFltValidate->click();
            result = d->lblFltResult->text();
            d->btnOK->click();
            return int(QDialog::Accepted);
        });
        EXPECT_TRUE(f->EditSettings());
        EXPECT_EQ(result, c.result) << c.bet.toStdString() << " keep " << c.keep;
        EXPECT_EQ(note, c.keep ? "注：跟以上任一复式相同的注将被保留" : "注：跟以上任一复式相同的注将被滤除");
        EXPECT_EQ(f->FltText, "01 02 03 04 05 06 + 01 02");
    }
}

// Saving an empty list gives a message instead of a file. The import then drops the one line with
// back number 13 and keeps the other two in file order, and the export writes them back unchanged,
// as these lines have no range to strip.
TEST(IntersectionDialog, ImportAppendsTheGoodBetsAndSaveNeedsAList) {
    ScriptedModal modal;
    TfrmFltIntersection d;
    d.btnSaveFile->click();
    EXPECT_EQ(modal.texts(), QStringList{"对不起，投注集合为空！"});
    TBetFile file({"01 02 03 04 05 06 + 01 02", "01 02 03 04 05 06 + 13", "07 08 09 10 11"});
    modal.answer(kOk, file.Path()).answer(kOk);
    d.btnLoadFile->click();
    EXPECT_EQ(d.FLines, QStringList({"01 02 03 04 05 06 + 01 02", "07 08 09 10 11"}));
    EXPECT_EQ(modal.texts().last(), "文件导入完毕，本次共导入合法投注 2 条，忽略不合法的投注 1 条！");
    const QString out = file.Folder() + "/inter.txt";
    modal.answer(kOk, out);
    d.btnSaveFile->click();
    EXPECT_EQ(modal.requests().last().fileName, "交集投注结果.txt");
    EXPECT_EQ(TShareFunc::LoadFileText(out), "01 02 03 04 05 06 + 01 02\r\n07 08 09 10 11\r\n");
}

// ---- match count -----------------------------------------------------------------------------

TEST(ShotNumDialog, CompoundAndTickedCountsMakeTheLineAndComeBack) {
    ScriptedModal modal;
    TfrmFltShotNum d;
    EXPECT_TRUE(d.pnlItem->isHidden());
    EXPECT_EQ(d.lblVal->text(), "号码命中（匹配）个数");
    // A bet has 5 front and 2 back numbers, so the possible match counts run from 0 to 7, which
    // makes eight boxes.
    EXPECT_EQ(d.chkgrpVal->Count(), 8);
    EXPECT_TRUE(d.btnResultStat->isVisibleTo(&d));
    struct Case {
        QString chip, ticked, line;
    };
    // The ticked counts follow the colon as a comma list and need not be adjacent, as 0,4 shows. A
    // compound of back numbers alone starts with the blank and plus sign.
    const Case cases[] = {{"01 05 09 13 17 21 25 29 33", "1,2", "01 05 09 13 17 21 25 29 33:1,2"},
                          {"01 02 03 + 01 12", "0,4", "01 02 03 + 01 12:0,4"},
                          {" + 05 06", "2", " + 05 06:2"}}; // back numbers alone
    for (const Case& c : cases) {
        d.fraChip->ClearAll();
        d.fraChip->SetChipText(c.chip);
        Tick(d.chkgrpVal, c.ticked);
        d.btnAdd->click();
        EXPECT_EQ(d.FLines.last(), c.line);
    }
    // Count 7 is ticked before each click because neither of these lines contains it; a leftover
    // tick would make the comparison fail.
    for (int i = 0; i < 2; ++i) {
        d.fraChip->ClearAll();
        Tick(d.chkgrpVal, "7");
        ClickRow(&d, i);
        EXPECT_EQ(d.fraChip->GetChipText(), cases[i].chip);
        EXPECT_EQ(Ticked(d.chkgrpVal), cases[i].ticked);
    }
    EXPECT_TRUE(modal.texts().isEmpty());
    // The first click has no compound. The second has one but no ticked count, so each reaches a
    // different warning.
    d.fraChip->ClearAll();
    d.btnAdd->click();
    d.fraChip->SetChipText("01");
    Tick(d.chkgrpVal, "");
    d.btnAdd->click();
    EXPECT_EQ(modal.texts(), QStringList({"对不起，请至少选择一个以上投注号码！", "对不起，请至少选择一个以上保留值！"}));
    const QString png = GrabDialog(&d, "dialog_shotnum");
    EXPECT_TRUE(hasContent(png, 500));
    EXPECT_TRUE(CutOffOutsideGrid(&d).isEmpty()) << CutOffOutsideGrid(&d).join(" | ").toStdString();
}

// With nothing ticked, imported lines get the counts 1,2,3. Numbers need their leading zero: "3 4
// 5" is rejected while "03 04" is accepted. The last line fails because 00 and 13 both lie outside
// the back numbers 01-12.
TEST(ShotNumDialog, ImportTakesTheTickedCountsOrOneToThree) {
    ScriptedModal modal;
    TfrmFltShotNum d;
    TBetFile file({"01 02 03 04 05 06 07", "3 4 5", "03 04", "01 02 03 04 05 06 + 00 13"});
    Tick(d.chkgrpVal, "");
    modal.answer(kOk, file.Path()).answer(kOk);
    d.btnLoadFile->click();
    EXPECT_EQ(d.FLines, QStringList({"01 02 03 04 05 06 07:1,2,3", "03 04:1,2,3"}));
    EXPECT_EQ(modal.texts().last(), "文件导入完毕，本次共导入合法投注 2 条，忽略不合法的投注 2 条！");
    Tick(d.chkgrpVal, "2,5");
    TBetFile more({"08 09 10 11", "12"});
    modal.answer(kOk, more.Path()).answer(kNo);
    d.btnLoadFile->click();
    // The ticked 2,5 goes to the compound of four numbers, but the single number 12 gets 0,1, the
    // only counts it can reach.
    EXPECT_EQ(d.FLines.mid(2), QStringList({"08 09 10 11:2,5", "12:0,1"}));
    const QString out = file.Folder() + "/out.txt";
    modal.answer(kOk, out);
    d.btnSaveFile->click();
    EXPECT_EQ(TShareFunc::LoadFileText(out), "01 02 03 04 05 06 07\r\n03 04\r\n08 09 10 11\r\n12\r\n");
}

// Opens the statistics from inside the edited dialog, so two modal dialogs are nested and each
// needs its own handler.
TEST(ShotNumDialog, EditSettingsAndTheStatisticsOfItsCompounds) {
    ScriptedModal modal;
    TResultFixture result({"01 02 03 04 05 + 01 02"});
    TShotNumFilter f;
    f.FltText = "01 02 03:1,2";
    QString page;
    modal.onDialog([&](QDialog* w) {
        auto* d = qobject_cast<TfrmFltShotNum*>(w);
        EXPECT_EQ(d->windowTitle(), "号码匹配过滤");
        EXPECT_EQ(d->HelpContext, 448);
        // This click opens the statistics dialog, which the second handler below answers. It comes
        // before the new compound is added, so the page covers 01 02 03 alone.
        d->btnResultStat->click();
        d->fraChip->SetChipText("01 02 + 01");
        Tick(d->chkgrpVal, "3");
        d->btnAdd->click();
        d->btnOK->click();
        return int(QDialog::Accepted);
    });
    // Queued before EditSettings runs, although it is needed only once the first handler is
    // already at work.
    modal.onDialog([&](QDialog* w) {
        if (auto* h = qobject_cast<TfrmHitStat*>(w)) page = QString::fromUtf8(TTextFile::ReadBytes(h->PagePath()));
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(f.EditSettings());
    EXPECT_EQ(f.FltText, "01 02 03:1,2\r\n01 02 + 01:3");
    // The single bet contains 01, 02 and 03, so the columns for 0, 1 and 2 hits are zero and the
    // one for 3 hits holds 1.
    EXPECT_TRUE(page.contains("<td>结果注数</td><td>0</td><td>0</td><td>0</td><td>1</td>"));
    ASSERT_TRUE(f.Prepare());
}

// ---- average hit -----------------------------------------------------------------------------

TEST(ShotAvgDialog, RangeLineAndCompoundsInAndOut) {
    // Here the range belongs to the whole condition, not to each compound: it lives in two edits
    // and forms the first line of the text, while the list holds bare compounds.
    ScriptedModal modal;
    TfrmFltShotAvg d;
    EXPECT_TRUE(d.chkCanErr->isHidden());
    EXPECT_EQ(d.edtMinVal->text(), "1.2");
    EXPECT_EQ(d.edtMaxVal->text(), "4.8");
    EXPECT_EQ(d.edtMinVal->maxLength(), 6);
    // Semicolons separate the lines as well as CR LF does. The range part goes to the edits and
    // only the two compounds reach the list; reading the condition back joins everything with CR
    // LF.
    d.LoadFilterText("1.5~2.25;01 02 03 + 01;04 05 06", true);
    EXPECT_EQ(d.edtMinVal->text(), "1.5");
    EXPECT_EQ(d.edtMaxVal->text(), "2.25");
    EXPECT_EQ(d.FLines, QStringList({"01 02 03 + 01", "04 05 06"}));
    d.fraChip->SetChipText("07 08 09");
    d.btnAdd->click();
    EXPECT_EQ(d.GetConditionText(), "1.5~2.25\r\n01 02 03 + 01\r\n04 05 06\r\n07 08 09");
    ClickRow(&d, 0);
    EXPECT_EQ(d.fraChip->GetChipText(), "01 02 03 + 01");
    // a text without a range line keeps the edits and takes every line as a compound
    d.SetConditionText("10 11 12", true);
    EXPECT_EQ(d.edtMaxVal->text(), "2.25");
    EXPECT_EQ(d.FLines, QStringList{"10 11 12"});
    // the numeric key filter
    QTest::keyClicks(d.edtMinVal, "x");
    EXPECT_EQ(d.edtMinVal->text(), "1.5");
    EXPECT_TRUE(modal.texts().isEmpty());
    const QString png = GrabDialog(&d, "dialog_shotavg");
    EXPECT_TRUE(hasContent(png, 500));
    EXPECT_TRUE(CutOffOutsideGrid(&d).isEmpty()) << CutOffOutsideGrid(&d).join(" | ").toStdString();
}

// OK is pressed three times: with no compounds, with an empty minimum, and with a valid condition.
// The first two must give a message and leave the dialog unaccepted; only the third lets
// EditSettings take the text.
TEST(ShotAvgDialog, OkWithAnInvalidConditionKeepsTheDialogOpen) {
    ScriptedModal modal;
    TShotAvgFilter f;
    f.FltText = "1.2~4.8\r\n01 02 03";
    bool stayed = false, staysOnBadRange = false;
    modal.onDialog([&](QDialog* w) {
        auto* d = qobject_cast<TfrmFltShotAvg*>(w);
        d->btnDeleteAll->click();
        d->btnOK->click();
        // Recorded straight after the click, because the final successful OK changes both values.
        stayed = d->Cancelled && d->result() != QDialog::Accepted;
        d->fraChip->SetChipText("01 02 03 04 05 06");
        d->btnAdd->click();
        d->edtMinVal->setText("");
        d->btnOK->click();
        staysOnBadRange = d->Cancelled;
        d->edtMinVal->setText("1.2");
        d->edtMaxVal->setText("1.6");
        d->btnOK->click();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(f.EditSettings());
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(staysOnBadRange);
    // The first entry of the log belongs to the edited dialog itself, so the comparison starts at
    // the second.
    EXPECT_EQ(modal.texts().mid(1), QStringList({"对不起，媒体推荐投注不能为空！", "对不起，请输入正确的平均命中范围值！"}));
    EXPECT_EQ(f.FltText, "1.2~1.6\r\n01 02 03 04 05 06");
    ASSERT_TRUE(f.Prepare());
    // The prepared filter holds the range as whole numbers in units of 1/10000, so 1.6 becomes
    // 16000.
    EXPECT_EQ(f.RangeMax(), 16000);
}

TEST(ShotAvgDialog, AssistantsAndSimulation) {
    ScriptedModal modal;
    TfrmFltShotAvg d;
    d.btnHisFlt->click();
    EXPECT_EQ(modal.texts(), QStringList{"对不起，媒体推荐投注不能为空！"});
    QStringList asked;
    TFltDialogHooks::SetFltAssistant([&](const QString& caption, const QString& aide, int help) {
        asked << caption + u'|' + aide + u'|' + QString::number(help);
        // The blanks around the numbers are deliberate: the edits must end up with 1.25 and 3.5
        // without them.
        return QStringLiteral(" 1.25 ~ 3.5 ");
    });
    d.LoadFilterText("1.2~1.6\r\n01 02 03 04 05 06\r\n01 07 08 09 10\r\n02 03 11 12 13", true);
    d.btnHisFlt->click();
    EXPECT_EQ(d.edtMinVal->text(), "1.25");
    EXPECT_EQ(d.edtMaxVal->text(), "3.5");
    d.btnHisStat->click();
    TFltDialogHooks::SetFltAssistant({});
    // The filter assistant is given the compounds without the range line, while the statistics
    // button sends a fixed text instead. Both pass the same help number.
    EXPECT_EQ(asked, QStringList({"平均命中过滤|01 02 03 04 05 06\r\n01 07 08 09 10\r\n02 03 11 12 13|30069",
                                  "历史媒体平均命中统计|历史开奖-历史媒体|30069"}));
    // hits 3, 1 and 2: the average 2.0000 lies in 1.25-3.5; in 1.2-1.6 it does not
    d.edtAChip->setText("01 02 03 20 21 + 01 02");
    d.btnFltValidate->click();
    EXPECT_EQ(d.lblFltResult->text(), "保留");
    // Only the range edits change, so the opposite verdict shows that the simulation reads them
    // afresh on each click.
    d.edtMinVal->setText("1.2");
    d.edtMaxVal->setText("1.6");
    d.btnFltValidate->click();
    EXPECT_EQ(d.lblFltResult->text(), "滤除");
    // The row shows the average of (3 + 1 + 2) / 3 = 2, not the 3 hits of the first compound.
    EXPECT_EQ(d.lstResult->item(0)->text(), "2");
}
