// Bad input on the real main window: files that are no project, typos in the number entry,
// ranges the wrong way round. Each gets a clear message and changes nothing.
#include "TfraBetPage.h"
#include "TfraFltSide.h"
#include "TfraLotFsChip.h"
#include "TfraResultSide.h"
#include "TfrmCommFlt.h"
#include "TfrmInput.h"
#include "unt_ChipStream.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"
#include "unt_ResultModel.h"
#include "unt_TextFile.h"
#include "unt_UnDoList.h"
#include "app_main_window.h"
#include "dv_test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// The base fixture has shown the window and run its events before a test body starts, and on the
// way out it clears the modified flag and closes. The helpers work on the live widgets, so a test
// sees what a user's entry would cause.
struct Window : dvtest::MainWindowFixture {
    dv::TfraBetPage* page() { return w.BetPage(); }
    dv::TfrmCommFlt* comm() { return w.CommFltFrame(); }
    // A click toggles the row's box, so it is clicked when unticked and a second call for the same
    // row just changes the range. min and max must be texts of the lists: findText gives -1 for
    // anything else, which leaves the box without a selection.
    void setRow(int row, const QString& min, const QString& max) {
        if (!comm()->RowCheck(row)->isChecked()) comm()->RowCheck(row)->click();
        comm()->RowMin(row)->setCurrentIndex(comm()->RowMin(row)->findText(min));
        comm()->RowMax(row)->setCurrentIndex(comm()->RowMax(row)->findText(max));
    }
    // What a project load may change, as one text.
    QString state() {
        dv::TfraFltSide* f = w.FltSide();
        // One joined string lets a test compare everything at once, and a failed comparison prints
        // both states in full. A new setting that a load can change has to be added here, or the
        // tests below will not notice it.
        return QStringList{page()->cbxIssue->currentText(), QString::number(page()->pageChipMode->currentIndex()),
                           page()->lblChipMod->text(), page()->fraChip->GetChipText(), comm()->GetFilterText(),
                           f->chkTotalErr->isChecked() ? "Y" : "N", f->cbxTotalErr1->currentText(),
                           f->cbxTotalErr2->currentText()}
            .join('|');
    }
};

TEST(BadInput, AProjectThatDoesNotParseChangesNothing) {
    Window x;
    // The index is held to the end of a short list: two issues give 1, and an empty list gives -1,
    // which is no selection.
    x.page()->cbxIssue->setCurrentIndex(std::min(3, x.page()->cbxIssue->count() - 1));
    x.page()->fraChip->SetChipText("01 02 03 04 05 06 + 01 02");
    x.page()->pageChipMode->setCurrentIndex(1);
    x.setRow(1, "2", "3");
    x.w.FltSide()->chkTotalErr->setChecked(true);
    x.w.FltSide()->cbxTotalErr1->setCurrentIndex(1);
    x.w.FltSide()->cbxTotalErr2->setCurrentIndex(5);
    // Taken once, after the last setting and before the first file. Each file is compared with
    // this same text, so a change that one load leaves behind also fails the files after it.
    const QString before = x.state();

    const QString dir = dvtest::programFolder() + "/user";
    QDir().mkpath(dir);
    QByteArray noise(4096, '\0');
    // bounded(256) gives 0 to 255, so every byte value can occur. The global generator is seeded
    // differently in every run, so a failure with this file may not come back with the same bytes.
    for (char& c : noise) c = char(QRandomGenerator::global()->bounded(256));
    const struct { const char* name; QByteArray bytes; } files[] = {
        {"empty.kqp", QByteArray()},
        {"noise.kqp", noise},
        {"filters.kqp", QStringLiteral("[过滤]\r\n常用过滤=R|奇号个数:0~1;\r\n").toLocal8Bit()},
        // A sound bet part with a total tolerance that does not read: the bet part waits too.
        {"badtotal.kqp", QString::fromUtf8("[投注]\r\n彩票期号=07001\r\n选号方式=0\r\n投注复式=11 12 13 14 15 16 + 03 04\r\n"
                                           "投注方式=全排列\r\n投注设置=\r\n\r\n[容错]\r\n总容错=Y|x-3\r\n")
                             .toLocal8Bit()},
    };
    for (const auto& f : files) {
        const QString path = dir + "/" + f.name;
        ASSERT_TRUE(dv::TTextFile::WriteBytes(path, f.bytes));
        // With the flag cleared, no question about saving can come before the file dialog. That
        // keeps the scripted path at request 0 and the failure message at text 1.
        x.w.SetProjModified(false);
        dv::TModalSeam::ClearLog();
        x.modal.answer(0, path);
        x.w.RunAction("actFileLoadProj");
        // value(1) yields an empty string when no second box came up, so a missing message fails
        // the comparison instead of reading past the end of the list.
        EXPECT_EQ(x.modal.texts().value(1), "投注方案调出失败，请检查文件是否正确！") << f.name;
        EXPECT_EQ(x.state(), before) << f.name;
    }

    // A project that parses still loads, whole.
    const QString good = dir + "/good.kqp";
    // The file has no filter section and its total tolerance is N, while the window still holds
    // row 1 with 2 to 3 and a ticked tolerance. The checks below therefore show that a good load
    // also clears what the file does not mention.
    ASSERT_TRUE(dv::TTextFile::WriteGbk(good, "[投注]\r\n彩票期号=07001\r\n选号方式=0\r\n投注复式=11 12 13 14 15 16 + 03 04\r\n"
                                              "投注方式=全排列\r\n投注设置=\r\n\r\n[容错]\r\n总容错=N|0-4\r\n"));
    x.w.SetProjModified(false);
    dv::TModalSeam::ClearLog();
    x.modal.answer(0, good);
    x.w.RunAction("actFileLoadProj");
    EXPECT_EQ(x.modal.texts().size(), 1); // only the file dialog
    EXPECT_EQ(x.page()->fraChip->GetChipText(), "11 12 13 14 15 16 + 03 04");
    // The stored 选号方式=0 is page index 3, so the number in the file is not the index of the page.
    EXPECT_EQ(x.page()->pageChipMode->currentIndex(), 3);
    EXPECT_TRUE(x.comm()->GetFilterText().isEmpty());
    EXPECT_FALSE(x.w.FltSide()->chkTotalErr->isChecked());
}

TEST(BadInput, ATypoInTheNumberEntryIsNamedAndTheSelectionStays) {
    Window x;
    x.page()->fraChip->SetChipText("01 02 03 04 05 06 + 01 02");
    // A text with several faults gets one message: in the first case the repeated “+” is named,
    // not 36, 00 or 13. The entry is also stricter than TfraLotFsChip::ReadNumbers, which takes a
    // single digit such as "2" as a number.
    const struct { const char* typed; const char* problem; } cases[] = {
        {"+ 36 00 + 13 +", "“+”只能出现一次，它把前区号码和后区号码分开。"},
        {"01 02 36 + 01 02", "前区号码“36”不在01-35之间。"},
        {"01 02 03 + 00 05", "后区号码“00”不在01-12之间。"},
        {"01 02 03 + 13", "后区号码“13”不在01-12之间。"},
        {"01 2 03 + 01 02", "“2”不是两位数的号码。"},
        {"01 0a + 01 02", "“0a”不是号码。"},
    };
    for (const auto& c : cases) {
        // The handler must be queued before the action runs, because RunAction returns after the
        // boxes have been answered. The static_cast relies on the input dialog being the first
        // dialog the action opens.
        x.modal.onDialog([&](QDialog* d) {
            auto* in = static_cast<dv::TfrmInput*>(d);
            in->edtVal->setText(QString::fromUtf8(c.typed));
            in->btnOK->click();
            return int(QDialog::Accepted);
        });
        dv::TModalSeam::ClearLog();
        x.w.RunAction("actCodeInput");
        // ASSERT, not EXPECT, because the next checks index request 1 and would read past the list
        // if the warning had not come.
        ASSERT_EQ(x.modal.texts().size(), 2) << c.typed;
        EXPECT_EQ(x.modal.requests()[1].kind, dv::ModalKind::Warning);
        EXPECT_EQ(x.modal.texts()[1], QStringLiteral("对不起，输入的投注号码有误：\r\n\r\n") + QString::fromUtf8(c.problem)
                                          + QStringLiteral("\r\n\r\n请按数字格式重新输入，前区号码01-35，后区号码01-12，前后区之间用“+”隔开。"))
            << c.typed;
        EXPECT_EQ(x.page()->fraChip->GetChipText(), "01 02 03 04 05 06 + 01 02") << c.typed;
    }
    // Each form the prompt names goes onto the grid.
    for (const char* typed : {"010306111516182230+0102", "01,03,06,11,15,16,18,22,30 + 01 02"}) {
        x.modal.onDialog([&](QDialog* d) {
            auto* in = static_cast<dv::TfrmInput*>(d);
            in->edtVal->setText(QString::fromUtf8(typed));
            in->btnOK->click();
            return int(QDialog::Accepted);
        });
        dv::TModalSeam::ClearLog();
        x.w.RunAction("actCodeInput");
        // A single request means that the input dialog was not followed by a warning.
        EXPECT_EQ(x.modal.texts().size(), 1) << typed;
        EXPECT_EQ(x.page()->fraChip->GetChipText(), "01 03 06 11 15 16 18 22 30 + 01 02") << typed;
    }
}

TEST(BadInput, ANewProjectEmptiesTheResultItShows) {
    Window x;
    // Six front numbers taken five at a time with both back numbers make 6 bets, which is the
    // count expected after the undo.
    x.w.Context().ResultStream->AppendChipText("01 02 03 04 05 06 + 01 02");
    x.w.Context().ResultStream->WriteHeader();
    x.w.ShowResultPage(QString(), 1, true);
    x.w.SetProjModified(false);
    x.w.RunAction("actFileNewProj");
    EXPECT_EQ(x.w.ResultSide()->lblResultCount->text(), "0");
    EXPECT_EQ(x.w.Context().ResultStream->TotalBets, 0);
    // Saving now saves what the list shows: nothing.
    dv::TModalSeam::ClearLog();
    x.w.RunAction("actSaveResult");
    // The whole list is compared, so the test also fails if a file dialog opens before or after
    // this message.
    EXPECT_EQ(x.modal.texts(), QStringList{"对不起，投注结果为空，请先进行投注操作！"});
    // The earlier bets are one undo away.
    ASSERT_TRUE(x.w.Action("actUnDo")->isEnabled());
    x.w.RunAction("actUnDo");
    EXPECT_EQ(x.w.ResultSide()->lblResultCount->text(), "6");
}

TEST(BadInput, ACommonRangeTheWrongWayRoundIsRefusedBeforeTheRun) {
    Window x;
    // A reference to the window's own result stream, so TotalBets further down is the count as the
    // filter run left it.
    TChipStream& s = *x.w.Context().ResultStream;
    s.AppendChipText("01 02 03 04 05 06 + 01 02");
    s.WriteHeader();
    x.w.ShowResultPage(QString(), 1, true);
    x.setRow(3, "150", "70"); // 150 ≤ 号码和值 ≤ 70
    // Guards the row number: if the rows were reordered, 150 and 70 would land on another
    // condition and the message check would prove nothing about this one.
    ASSERT_EQ(x.comm()->ItemName(3), "号码和值");
    dv::TModalSeam::ClearLog();
    x.w.RunAction("actFilter");
    EXPECT_EQ(x.modal.texts(), QStringList{"对不起，最小范围值不能最大范围值，请重新设置！"})
        << x.modal.texts().join("|").toStdString();
    EXPECT_EQ(s.TotalBets, 6);
    // Focus is checked just when the window is active, since focusWidget depends on activation and
    // an offscreen run may not give it.
    EXPECT_EQ(QApplication::focusWidget() == x.comm()->RowMin(3) || !x.w.isActiveWindow(), true);
    // The right way round it runs.
    x.setRow(3, "60", "160");
    dv::TModalSeam::ClearLog();
    // Set before the run, as the summary box is what the test reads: its count before filtering,
    // 6, shows that this time the filter went through.
    ShowFltInfo = true;
    x.w.RunAction("actFilter");
    ASSERT_EQ(x.modal.texts().size(), 1) << x.modal.texts().join("|").toStdString();
    EXPECT_TRUE(x.modal.texts()[0].startsWith("过滤前为：6 注。")) << x.modal.texts()[0].toStdString();
}

} // namespace
