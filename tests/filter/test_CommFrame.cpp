/*
 * Drives a sixteen-row filter form and the batch-fitting dialog through their widgets and compares
 * the text that comes out. Ticked rows become entries such as "R|name:min~max;", the form reads
 * the same text back, and one test passes it on to the filter that judges bets. The dialog tests
 * read a temporary draw database, which a fixture publishes through the global dmLottery, so the
 * fixture is declared first and outlives the form. Modal windows are answered by a scripted modal,
 * which must exist before the click that opens one.
 */
#include "ComFltForm.h"
#include "Filter_Comm_Base.h"
#include "TdmLottery.h"
#include "TfrmBatFltSet.h"
#include "TfrmCommFlt.h"
#include "TfrmInput.h"
#include "dv_test_support.h"
#include "unt_AChipFunc.h"
#include "unt_AppPath.h"
#include "unt_LotteryVar.h"
#include "unt_TextFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using dv::TfrmCommFlt;

namespace {
// Rows count from 1, not 0. A row that is not ticked adds nothing to the filter text, so the full
// text needs this first.
void TickAll(TfrmCommFlt& f) {
    for (int i = 1; i <= 16; ++i) f.RowCheck(i)->setChecked(true);
}
} // namespace

TEST(CommFrame, StartsUntickedAndGivesTheDefaultRows) {
    TfrmCommFlt f;
    EXPECT_EQ(f.Hint(), "常用过滤");
    EXPECT_TRUE(f.GetFilterText().isEmpty());
    for (int i = 1; i <= 16; ++i) {
        EXPECT_FALSE(f.RowCheck(i)->isChecked());
        EXPECT_FALSE(f.RowMin(i)->isEnabled());
        EXPECT_FALSE(f.RowCanErr(i)->isEnabled());
        EXPECT_FALSE(f.RowIncBlue(i)->isEnabled());
    }
    EXPECT_EQ(f.RowMin(3)->itemText(0), "21"); // sums start at the smallest reachable value
    EXPECT_EQ(f.RowMax(3)->currentText(), "160");
    EXPECT_EQ(f.RowMin(4)->itemText(0), "3");
    EXPECT_EQ(f.RowMin(4)->currentText(), "18");
    // Ticking is enough to get the whole default text: the ranges already stand at their defaults
    // while the rows are still disabled.
    TickAll(f);
    EXPECT_EQ(f.GetFilterText(), dv::DefaultCommFilterText());
    EXPECT_TRUE(f.GetFilterText().startsWith("R|奇号个数:2~4;R|大号个数:1~3;R|号码和值:60~160;"));
    // rows 10, 12, 15, 16 have no back zone: never enabled
    for (int i : {10, 12, 15, 16}) EXPECT_FALSE(f.RowIncBlue(i)->isEnabled()) << i;
    EXPECT_TRUE(f.RowIncBlue(1)->isEnabled());
    // One click ticks the back-zone box of the rows that have one. The others keep "R|", as rows
    // 11 and 12 show side by side in the text below.
    f.findChild<QPushButton*>("btnIncBlue")->click();
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(f.RowIncBlue(i)->isChecked(), i != 10 && i != 12 && i != 15 && i != 16) << i;
    EXPECT_TRUE(f.GetFilterText().contains("B|AC值:7~15;R|连号个数:0~3;"));
    // Every row is ticked at this point, so the click clears them all and the text becomes empty.
    f.findChild<QPushButton*>("btnSelectFltA")->click();
    EXPECT_TRUE(f.GetFilterText().isEmpty());
    dvtest::grabToPng(&f, "TfrmCommFlt");
}

TEST(CommFrame, TextAndTolerantRowsRoundTrip) {
    TfrmCommFlt f;
    // Cleared first, so that a true value afterwards can come only from SetFilterText.
    ProjModified = false;
    f.SetFilterText("B|号码和值:60~160;R|AC值:5~9;尾数和值:20~30;");
    EXPECT_TRUE(ProjModified);
    EXPECT_TRUE(f.RowCheck(3)->isChecked());
    EXPECT_TRUE(f.RowIncBlue(3)->isChecked());
    EXPECT_TRUE(f.RowCheck(11)->isChecked());
    EXPECT_FALSE(f.RowIncBlue(11)->isChecked());
    EXPECT_TRUE(f.RowCheck(4)->isChecked());
    EXPECT_FALSE(f.RowCheck(1)->isChecked());
    // Entries come out in row order 3, 4, 11, not in the order they were given, and the entry
    // without a zone prefix returns as "R|".
    EXPECT_EQ(f.GetFilterText(), "B|号码和值:60~160;R|尾数和值:20~30;R|AC值:5~9;");
    f.SetFilterText("R|AC值:5~9;");
    EXPECT_FALSE(f.RowCheck(3)->isChecked()); // a missing item unticks its row

    // Tolerant boxes count only while the total tolerance is on.
    f.SetErrItems("AC值|号码和值|");
    // The mark is stored while the tolerance is off; it is just not reported until
    // SetCanErrEnabled(true).
    EXPECT_TRUE(f.RowCanErr(11)->isChecked());
    EXPECT_TRUE(f.GetErrItems().isEmpty());
    f.SetCanErrEnabled(true);
    EXPECT_TRUE(f.RowCanErr(11)->isEnabled());
    EXPECT_FALSE(f.RowCanErr(3)->isEnabled()); // row not ticked
    EXPECT_EQ(f.GetErrItems(), "AC值|");
    // Some boxes are still clear, so the click sets them all, even in rows that are not ticked and
    // whose box is disabled.
    f.findChild<QPushButton*>("btnCanErrA")->click();
    for (int i = 1; i <= 16; ++i) EXPECT_TRUE(f.RowCanErr(i)->isChecked()) << i; // row 1 was off
}

TEST(CommFrame, FrameTextRunsThroughTheFilter) {
    TfrmCommFlt f;
    // For the bet below, 3, 5 and 17 are the odd front numbers, which gives 3. The front sum is
    // 57, and the back numbers 2 and 9 bring it to 68.
    f.SetFilterText("R|奇号个数:3~3;B|号码和值:68~68;");
    dv::TCommFilter flt;
    flt.FltText = f.GetFilterText();
    ASSERT_TRUE(flt.Prepare());
    // The filter takes the bet from these two globals, which is why an empty TBetText is enough.
    // FltChipD is derived from FltChipF, so the order matters.
    TAChipFunc::StrToBinChip("03 04 05 17 28 + 02 09", FltChipF);
    TAChipFunc::BinChipToCodes(FltChipF, FltChipD);
    EXPECT_EQ(flt.GetErrCount(dv::TBetText()), 0);
}

namespace {
// A small draw history: issues 2024001..2024010, first numbers 1..10.
struct History {
    // Declared before db: members are destroyed in reverse order, so the database object goes
    // before its folder is deleted.
    QTemporaryDir dir;
    TdmLottery db;
    History() {
        EXPECT_TRUE(db.OpenDatabase(dir.path() + "/h.db"));
        // The first number equals the end of the issue, so 2024006 draws "06 20 21 22 23" and a
        // test can tell from a bet which issue it came from.
        for (int i = 1; i <= 10; ++i) {
            QSqlQuery q(db.conShare());
            q.prepare("INSERT INTO FL_Issue (LotIssue, EndTime, Result, Result2) VALUES (?, ?, ?, ?)");
            q.addBindValue(QString("20240%1").arg(i, 2, 10, QChar('0')));
            q.addBindValue(QString("2024-01-%1 20:00:00").arg(i, 2, 10, QChar('0')));
            q.addBindValue(QString("%1 20 21 22 23").arg(i, 2, 10, QChar('0')));
            q.addBindValue(QString("01 02"));
            EXPECT_TRUE(q.exec());
        }
        dmLottery = &db;
    }
    // db is destroyed right after this body, so the global pointer must be dropped here or it
    // would dangle.
    ~History() { dmLottery = nullptr; }
};
} // namespace

// Drives the shared input dialog: types the text and confirms.
std::function<int(QDialog*)> Typed(const QString& text) {
    // The text is captured by value because the handler runs after this function has returned. The
    // cast requires that the next dialog to open is the input dialog.
    return [text](QDialog* d) {
        auto* in = static_cast<dv::TfrmInput*>(d);
        in->edtVal->setText(text);
        in->btnOK->click();
        return in->result();
    };
}

TEST(BatchFitDialog, IssueRangeAndCoverage) {
    History h;
    CurIssue = "2024009";
    dvtest::ScriptedModal modal;
    QStringList shown;
    modal.onDialog([&](QDialog* d) {
        auto* dlg = static_cast<dv::TfrmBatFltSetBase*>(d);
        // the entry after the current issue, and DefaultIssues - 1 further (clamped to the oldest)
        EXPECT_EQ(dlg->cbxIssueMax->currentText(), "2024008");
        EXPECT_EQ(dlg->cbxIssueMin->currentText(), "2024001");
        EXPECT_EQ(dlg->grdIssue->rowCount(), 8);
        EXPECT_EQ(dlg->grdIssue->item(0, 0)->text(), "2024001");
        // a later "from" than "to": the same range, newest first
        dlg->cbxIssueMin->setCurrentText("2024006");
        dlg->cbxIssueMax->setCurrentText("2024003");
        EXPECT_EQ(dlg->grdIssue->rowCount(), 4);
        EXPECT_EQ(dlg->grdIssue->item(0, 0)->text(), "2024006");
        EXPECT_EQ(dlg->grdIssue->item(0, 1)->text(), "06 20 21 22 23 + 01 02");
        dlg->edtOverlayRate->setValue(95);
        dlg->findChild<QPushButton*>("btnOK")->click();
        return dlg->result();
    });
    dv::TBatFltSet set;
    ASSERT_TRUE(dv::TfrmBatFltSetBase::Execute(&dv::TfrmBatFltSet::CreateForm, set));
    // The rate is kept in hundredths of a percent: 95 in the dialog becomes 9500.
    EXPECT_EQ(set.OverlayRate, 9500);
    // The two ends are put in ascending order here although the dialog was given them reversed;
    // the bets keep the dialog's order, newest first.
    EXPECT_EQ(set.IssueMin, "2024003");
    EXPECT_EQ(set.IssueMax, "2024006");
    ASSERT_EQ(set.ChipList.size(), 4);
    EXPECT_EQ(set.ChipList[0], "06 20 21 22 23 + 01 02");
    ASSERT_EQ(set.Chips.size(), 4u);
    // Number n sits at bit n - 1, so 03 is 0x04. The mask 0xFF covers 1 to 8 and leaves out 20 to
    // 23.
    EXPECT_EQ(ChipMask(set.Chips[3]) & 0xFF, 0x04u); // 03 first
    // Each draw keeps its own issue, in the order of the bets.
    EXPECT_EQ(set.Issues, QStringList({"2024006", "2024005", "2024004", "2024003"}));
}

TEST(BatchFitDialog, ManualListChecksAndImports) {
    History h;
    const QString good = dv::TAppPath::Resolve("user/good.txt");
    const QString mixed = dv::TAppPath::Resolve("user/mixed.txt");
    QDir().mkpath(QFileInfo(good).path());
    dv::TTextFile::WriteGbk(good, "01 02 03 04 05 + 01 02\r\n06 07 08 09 10 + 03 04\r\n");
    // The second line has six front numbers and is not a single bet, so this file yields one bet.
    dv::TTextFile::WriteGbk(mixed, "01 02 03 04 05 + 01 02\r\n01 02 03 04 05 06 + 01 02\r\n");
    dvtest::ScriptedModal modal;
    modal.onDialog([&](QDialog* d) {
        auto* dlg = static_cast<dv::TfrmBatFltSetBase*>(d);
        dlg->pageChip->setCurrentIndex(1);
        dlg->btnOKClick(); // empty list: a warning, the dialog stays
        EXPECT_EQ(dlg->result(), 0);
        modal.answer(0, good);
        dlg->btnLoadChipClick();
        EXPECT_EQ(dlg->lstChip->count(), 2);
        // Answers are used up in order: first the file name, then No to clearing the list, so 2
        // bets plus 1 make 3.
        modal.answer(0, mixed).answer(QMessageBox::No);
        dlg->btnLoadChipClick();
        EXPECT_EQ(dlg->lstChip->count(), 3);
        // The input dialog opens inside the handler of the outer one, so its own handler has to be
        // set before the click.
        modal.onDialog(Typed("11 12 13 14 15 + 05 06"));
        dlg->btnInput1Click();
        EXPECT_EQ(dlg->lstChip->count(), 4);
        EXPECT_EQ(dlg->lblChipListInfo->text(), "0/4");
        modal.onDialog(Typed("11,12,13,14,15+05,06")); // not a bet of this game
        dlg->btnInput1Click();
        modal.onDialog(Typed("01 02 03 04 05 06 + 01 02"));
        dlg->btnInput1Click();
        EXPECT_EQ(dlg->lstChip->count(), 4);
        dlg->btnOKClick();
        return dlg->result();
    });
    dv::TBatFltSet set;
    ASSERT_TRUE(dv::TfrmBatFltSetBase::Execute(&dv::TfrmBatFltSet::CreateForm, set));
    EXPECT_EQ(set.Chips.size(), 4u);
    EXPECT_EQ(set.ChipList.last(), "11 12 13 14 15 + 05 06");
    EXPECT_TRUE(set.Issues.isEmpty()); // bets by hand have no issue
    const QStringList texts = modal.texts();
    EXPECT_TRUE(texts.contains("对不起，请输入一个单式投注结果！"));
    EXPECT_TRUE(texts.contains("对不起，开奖号码不能为空！"));
    EXPECT_TRUE(texts.contains("导入文件前需要先清空原有数据吗？"));
    EXPECT_TRUE(texts.contains("文件导入完毕，本次共导入合法单式结果 1 条！"));
    // the first import had only bet texts: no information
    EXPECT_EQ(texts.filter("文件导入完毕").size(), 1);
}

TEST(BatchFitDialog, FrameAideRewritesTheTickedRows) {
    History h;
    TfrmCommFlt f;
    f.SetFilterText("R|最小号码:1~15;");
    dvtest::ScriptedModal modal;
    modal.onDialog([&](QDialog* d) {
        auto* dlg = static_cast<dv::TfrmBatFltSetBase*>(d);
        dlg->cbxIssueMin->setCurrentText("2024003");
        dlg->cbxIssueMax->setCurrentText("2024006");
        dlg->edtOverlayRate->setValue(100);
        dvtest::grabToPng(dlg, "TfrmBatFltSet");
        dlg->btnOKClick();
        return dlg->result();
    });
    f.btnBatFltAideClick();
    // The draws 2024003 to 2024006 have the smallest numbers 3, 4, 5 and 6. Coverage of 100 % may
    // drop none of them, so 1~15 narrows to 3~6.
    EXPECT_EQ(f.GetFilterText(), "R|最小号码:3~6;");
    EXPECT_TRUE(modal.texts().contains("批量过滤助手完成，本次成功更新 1 条过滤条件的参数值！"));

    TfrmCommFlt empty;
    dvtest::ScriptedModal modal2;
    // With no row ticked the aide stops at the message, and no dialog opens.
    empty.btnBatFltAideClick();
    EXPECT_EQ(modal2.texts(), QStringList{"对不起，请选择要处理的常用过滤项目！"});
}

TEST(CommFrame, LabelOpensTheFilterAssistant) {
    TfrmCommFlt f;
    f.RowCheck(1)->setChecked(true);
    QLabel* label = f.findChild<QLabel*>("lblCommFlt1");
    ASSERT_NE(label, nullptr);
    {
        dvtest::ScriptedModal modal;
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_EQ(modal.texts(), QStringList{"过滤助手窗口暂不可用。"});
    }
    QString asked;
    dv::TfrmCommFltBase::SetFltAssistant([&](const QString& flt, const QString& item, int) {
        asked = flt + "/" + item;
        return QString("3~5");
    });
    // Ticked before the click because the zone is part of the item name the assistant receives;
    // the "3~5" it returns becomes the row's range.
    f.RowIncBlue(1)->setChecked(true);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(asked, "常用过滤/B|奇号个数");
    EXPECT_EQ(f.GetFilterText(), "B|奇号个数:3~5;");
    // The assistant is static and holds a reference to the local variable asked, so it must be
    // removed before the test ends.
    dv::TfrmCommFltBase::SetFltAssistant(nullptr);
}
