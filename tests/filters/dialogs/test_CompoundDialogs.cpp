// The dialogs whose lines name compounds picked on the ball grid: cold numbers, match count,
// intersection and average hit. Lines out of the controls and back, the warnings, imports with
// bad lines, exports, the statistics buttons, and each dialog through its filter's EditSettings.
#include "TCoolFilter.h"
#include "TfraLotFsChip.h"
#include "TfrmFltCool.h"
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
#include <gtest/gtest.h>

using namespace dv;
using namespace dvtest;

namespace {

// The main window's compound for the life of the object.
class TCurrentChip {
public:
    explicit TCurrentChip(const QString& text) : FSaved(CurChipText) { CurChipText = text; }
    ~TCurrentChip() { CurChipText = FSaved; }

private:
    QString FSaved;
};

// The texts cut off at the dialog's size, but for the ball grid's own small buttons (whose hint
// asks for more than their short captions need).
QStringList CutOffOutsideGrid(QWidget* top) {
    QStringList grid;
    for (TfraLotFsChip* f : top->findChildren<TfraLotFsChip*>())
        for (QPushButton* b : f->findChildren<QPushButton*>()) grid << b->text();
    QStringList out;
    for (const QString& t : CutOffTexts(top))
        if (!grid.contains(t)) out << t;
    return out;
}

bool BallEnabled(TfraLotFsChip* f, int zone, int n) { return f->Ball(zone, n)->isEnabled(); }

} // namespace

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
    for (int i = 0; i < 3; ++i) {
        d.fraChip->ClearAll();
        Select(d.cbxMin, "5");
        ClickRow(&d, i);
        EXPECT_EQ(d.fraChip->GetChipText(), cases[i].chip);
        EXPECT_EQ(d.cbxMin->currentText(), cases[i].min);
        EXPECT_EQ(d.cbxMax->currentText(), cases[i].max);
    }
    EXPECT_EQ(d.CompoundList(), QStringList({"01 03 + 02", "02 04 06 08", "01 02 03 04 05 06 07 08 + 01 02 03"}));
    const QString png = GrabDialog(&d, "dialog_cool");
    EXPECT_TRUE(hasContent(png, 500));
    EXPECT_TRUE(CutOffOutsideGrid(&d).isEmpty()) << CutOffOutsideGrid(&d).join(" | ").toStdString();
}

TEST(CoolDialog, ALineWithNumbersOutsideTheCurrentCompoundLoadsWhole) {
    ScriptedModal modal;
    TCurrentChip chip("01 02 03 04 05 06");
    TfrmFltCool d;
    d.LoadFilterText("20 21 + 05:0~1\r\n01 02:1~2", true);
    ClickRow(&d, 0);
    EXPECT_EQ(d.fraChip->GetChipText(), "20 21 + 05");
    EXPECT_TRUE(BallEnabled(d.fraChip, 1, 3));   // the compound's numbers stay on offer
    EXPECT_FALSE(BallEnabled(d.fraChip, 1, 22)); // others do not
    d.btnReplace->click();
    EXPECT_EQ(d.FLines[0], "20 21 + 05:0~1");
    ClickRow(&d, 1);
    EXPECT_EQ(d.fraChip->GetChipText(), "01 02");
    EXPECT_FALSE(BallEnabled(d.fraChip, 1, 20)); // the last line's numbers are not kept on offer
}

TEST(CoolDialog, WarningsKeepTheLineOut) {
    ScriptedModal modal;
    TCurrentChip chip("01 02 03 04 05 06");
    TfrmFltCool d;
    d.btnAdd->click();
    d.fraChip->SetChipText("01 02");
    Select(d.cbxMin, "3");
    Select(d.cbxMax, "1");
    d.btnAdd->click();
    d.LineToControls("01 02:9~x"); // range items that do not exist: no selection
    d.btnAdd->click();
    EXPECT_EQ(modal.texts(), QStringList({"对不起，请选择冷号复式！", "对不起，最小范围值不能最大范围值，请重新设置！",
                                          "对不起，请设置冷号个数的范围！"}));
    EXPECT_TRUE(d.FLines.isEmpty());
    // the assistant needs a compound too
    d.fraChip->ClearAll();
    d.btnHisFlt->click();
    EXPECT_EQ(modal.texts().last(), "对不起，请选择冷号复式！");
}

TEST(CoolDialog, ImportDropsBadBetsWithTheirCountAndExportWritesTheCompounds) {
    ScriptedModal modal;
    TCurrentChip chip("01 02 03 04 05 06");
    TfrmFltCool d;
    d.LoadFilterText("01 02:0~1\r\n03 04:1~2", true);
    TBetFile file({"01 02 03 04 05 + 01 02", "01 02 36", "05", "06 07 08 09 10 11", "ab cd", "11 12 13 14 15 + 13"});
    Select(d.cbxMin, "1");
    Select(d.cbxMax, "3");
    modal.answer(kOk, file.Path()).answer(kOk).answer(kNo);
    d.btnLoadFile->click();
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
    TModalSeam::ClearLog();
    modal.answer(kOk, bad.Path());
    d.btnLoadFile->click();
    EXPECT_EQ(modal.texts().last(), "对不起，要导入的文件中没有任何合法的投注！");
    EXPECT_EQ(d.FLines.size(), 3);

    const QString out = file.Folder() + "/out.txt";
    modal.answer(kOk, out);
    d.btnSaveFile->click();
    EXPECT_EQ(TShareFunc::LoadFileText(out), "01 02 03 04 05 + 01 02\r\n05\r\n06 07 08 09 10 11\r\n");
    EXPECT_EQ(modal.requests().last().fileName, "双色球投注结果.txt");
}

TEST(CoolDialog, StatisticsButtonsNeedBetsInTheResult) {
    ScriptedModal modal;
    TCurrentChip chip("01 02 03 04 05 06");
    TfrmFltCool d;
    d.LoadFilterText("01 02:0~1", true);
    {
        TResultFixture empty;
        d.btnResultStat->click();
        d.btnHitSort->click();
        EXPECT_EQ(modal.texts(), QStringList({"对不起，投注结果为空，请先进行投注操作！", "对不起，投注结果为空，请先进行投注操作！"}));
    }
    TResultFixture result({"01 02 03 04 05 + 01 02", "01 07 08 09 10 + 01 02"});
    QString page;
    modal.onDialog([&](QDialog* w) {
        if (auto* h = qobject_cast<TfrmHitStat*>(w)) page = QString::fromUtf8(TTextFile::ReadBytes(h->PagePath()));
        return int(QDialog::Rejected);
    });
    d.btnResultStat->click();
    EXPECT_TRUE(page.contains("<td>结果注数</td><td>0</td><td>1</td><td>1</td>")) << page.toStdString();
    QString sorted;
    TFltDialogHooks::SetHitSort([&](const QString& compounds) { sorted = compounds; });
    d.btnHitSort->click();
    TFltDialogHooks::SetHitSort({});
    EXPECT_EQ(sorted, "01 02\r\n");
}

TEST(CoolDialog, EditSettingsTakesTheTextBackOnOkOnly) {
    ScriptedModal modal;
    TCurrentChip chip("01 02 03 04 05 06");
    TCoolFilter f;
    f.FltText = "E|1-3\r\n01 02:0~1";
    modal.onDialog([](QDialog* w) {
        auto* d = qobject_cast<TfrmFltCool*>(w);
        EXPECT_EQ(d->windowTitle(), "冷号过滤");
        EXPECT_TRUE(d->chkCanErr->isChecked());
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
    EXPECT_EQ(f.FltText, "E|1-3\r\n01 02:0~1\r\n03 04 05:0~2");
}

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
