// The result-tool windows on the real main window, offscreen, driven through the modal seam.
#include "TfraLotDsChip.h"
#include "TfrmAllInOne.h"
#include "TfrmFltCallback.h"
#include "TfrmMain.h"
#include "TfrmProgress.h"
#include "TfrmRandSelect.h"
#include "TfrmResultPrint.h"
#include "TfrmShotQuery.h"
#include "TfrmTextViewer.h"
#include "TfrmValidate26.h"
#include "unt_AChipFunc.h"
#include "unt_BetOutput.h"
#include "unt_ChipStream.h"
#include "unt_AppPath.h"
#include "unt_ExtIniFile.h"
#include "unt_FuncTableModel.h"
#include "unt_ShareFunc.h"
#include "unt_SoftReg.h"
#include "unt_FltCallback.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"
#include "unt_ResultTools.h"
#include "unt_TextFile.h"
#include "unt_UnDoList.h"
#include "dv_test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QToolButton>
#include <QTest>
#include <QPointer>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace dv;

namespace {

// Seeds the main window's result stream with known bets, works one tool window at a time through
// its button handlers, and compares the stream, the labels and the logged messages. Put fills a
// stream, Lines reads it back, and Main owns the window and counts list reloads. The message log
// is shared by the whole process, so it is cleared before a step whose messages are compared.
// Several tests close a window and build it again to see that its choices were kept. The scripted
// modal is declared before Main so that it is in place while the window is built and outlives it.
QStringList Lines(const TChipStream& s) {
    QStringList l;
    s.GetChipTexts(l);
    return l;
}

// Turns each text into a chip and then into a 64-bit mask, and hands the whole list to WriteMasks,
// the writer of the tools themselves. The parse result is not looked at, so pass well-formed bets.
// A second Put replaces the earlier bets: the validation test relies on it to get down to one bet.
void Put(TChipStream& s, const QStringList& bets) {
    std::vector<uint64_t> m;
    for (const QString& t : bets) {
        TBinChipF c{};
        TAChipFunc::StrToBinChip(t, c);
        m.push_back(ChipMask(c));
    }
    TResultTools::WriteMasks(s, m);
}

// The texts of the message boxes shown (dialogs left out).
QStringList Boxes(const dvtest::ScriptedModal& m) {
    QStringList l;
    // texts() on the modal also lists dialogs by name, so tests that open a dialog through the
    // seam filter here to compare message boxes alone.
    for (const dv::ModalRequest& r : m.requests())
        if (r.kind != dv::ModalKind::Dialog) l << r.text;
    return l;
}

// A main window with its context, the reload counted.
struct Main {
    Main() {
        // The hook is global and captures this, so only one Main may live at a time. It is set in
        // the constructor body, after the window exists, so reloads during the window's
        // construction are not counted.
        TResultTools::SetShowResultPage([this](TfrmMainBase*, int page, bool counts) {
            ++reloads;
            lastPage = page;
            EXPECT_TRUE(counts);
        });
    }
    // Runs before the members are destroyed: the hook is gone by the time the window goes down,
    // and no later reload can reach a dead object.
    ~Main() { TResultTools::SetShowResultPage({}); }
    TChipStream& R() { return *w.Context().ResultStream; }
    TfrmMain w;
    // Put does not raise the count; only reloads requested by the tools do.
    int reloads = 0, lastPage = 0;
};

TEST(LotDsChip, SevenListsShowOneDraw) {
    TfraLotDsChip f;
    EXPECT_EQ(f.GetChipText(), "01 02 03 04 05 + 01 02");
    int changes = 0;
    // The number of notifications per assignment is left open; the test asks only for at least
    // one.
    f.SetOnChange([&] { ++changes; });
    f.SetChipText("03 11 17 24 30 + 04 09");
    EXPECT_EQ(f.GetChipText(), "03 11 17 24 30 + 04 09");
    EXPECT_GE(changes, 1);
    // The text is read as two-digit numbers without needing separators: "0311" gives 03 to list 0
    // and 11 to list 1, and nothing is left for list 2.
    f.SetChipText("0311");
    EXPECT_EQ(f.Code(1)->currentText(), "11");
    EXPECT_EQ(f.Code(2)->currentIndex(), -1); // shorter text: the rest without a selection
    // Emits the signal directly, as a user's pick would. The index is zero-based, so 10 means
    // number 11, which exists in the front and back lists alike and is set in all seven.
    f.CodeAll()->activated(10);
    EXPECT_EQ(f.Code(0)->currentText(), "11");
    EXPECT_EQ(f.Code(6)->currentText(), "11");
    // Index 30 means 31: the front lists take it, while the back lists end at 12 and stay at 11
    // from the step before.
    f.CodeAll()->activated(30);
    EXPECT_EQ(f.Code(4)->currentText(), "31");
    EXPECT_EQ(f.Code(5)->currentText(), "11"); // beyond 12: the back lists keep their numbers
    EXPECT_EQ(f.CodeAll()->count(), 35);
    f.CodeAll()->activated(34);
    // Index 34 is 35, the highest front number. The back still shows 11 from the first pick, and
    // equal numbers in several lists are accepted by the frame.
    EXPECT_EQ(f.GetChipText(), "35 35 35 35 35 + 11 11");
    dvtest::grabToPng(&f, "TfraLotDsChip");
}

TEST(ResultPrint, SettingsDefaultsTicketProgramsAndSettingsPrint) {
    dvtest::ScriptedModal modal;
    Main m;
    // One single bet and one compound with six front numbers, so that the report and the ticket
    // file have both kinds to deal with.
    Put(m.R(), {"01 02 03 04 05 + 01 02", "01 02 03 04 05 06 + 01 02"});
    {
        TfrmResultPrint dlg(&m.w, &m.w);
        EXPECT_EQ(dlg.windowTitle(), "投注结果打印");
        EXPECT_EQ(dlg.cbxFSCol->currentText(), "2");
        EXPECT_EQ(dlg.cbxDSCol->currentText(), "4");
        EXPECT_EQ(dlg.cbxEmptyRowDis->currentText(), "5");
        EXPECT_EQ(dlg.cbxSeparatorChar->currentText(), "-");
        // Depends on the machine: the message is expected only where no printer is installed, so
        // the test passes with or without one.
        if (dlg.cbPrinter->count() == 0) { EXPECT_TRUE(modal.texts().contains("你的系统没有安装打印机，无法打印输出！")); }
        dlg.show();
        dlg.pgcMain->setCurrentIndex(1);
        dvtest::grabToPng(&dlg, "TfrmResultPrint");

        // Missing program.
        modal.requests();
        dv::TModalSeam::ClearLog();
        dlg.btnPrintBillClick();
        EXPECT_EQ(modal.texts(), QStringList{TBetOutput::TicketMissingText(TBetOutput::Ticket::Bill)});

        // A stand-in ticket program writes what it was given.
        const QString script = dvtest::programFolder() + "/fake printer.sh";
        // The script's own name contains a blank, so starting it also proves that a program path
        // with blanks survives.
        const QString out = dvtest::programFolder() + "/args.txt";
        // It writes beside and renames, so the whole list appears at once however slow it runs.
        TTextFile::WriteBytes(script, ("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + out + ".part'\nmv '"
                                       + out + ".part' '" + out + "'\n").toUtf8());
        // A freshly written file has no execute permission, and the script could not be started
        // without it.
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        // Must be set before the key is written, so that the write and the lookup during the click
        // use the same ini in the test folder. It is unset below to keep later tests out of it.
        qputenv("DEDIVANTIRO_MACHINE_INI", (dvtest::programFolder() + "/machine.ini").toUtf8());
        ASSERT_TRUE(TSoftReg::WriteHklmString("\\software\\KQPrinter", "path", script));
        // A file left by an earlier run would end the wait at once and its old arguments would be
        // compared.
        QFile::remove(out);
        dv::TModalSeam::ClearLog();
        dlg.btnPrintToMacClick();
        QElapsedTimer started;
        // The ticket program runs on its own after the click returns, so its output is polled
        // every 20 ms for up to 60 seconds. On a timeout the comparison of the arguments fails.
        started.start();
        while (!QFileInfo::exists(out) && started.elapsed() < 60000) QThread::msleep(20);
        const QStringList args = QString::fromUtf8(TTextFile::ReadBytes(out)).split('\n', Qt::SkipEmptyParts);
        // Blanks in the path of the bet file are passed as '|'. The order of the arguments is part
        // of what the ticket program relies on.
        EXPECT_EQ(args, QStringList({TAppPath::Resolve("~投注结果.txt").replace(' ', '|'), "0", "超级大乐透", "1",
                                     TBetOutput::FixedToken()}));
        EXPECT_TRUE(modal.texts().isEmpty());
        // The second line of the bet file is the compound, written unsplit. value() gives an empty
        // text if the file is too short, so the check fails without a crash.
        EXPECT_EQ(TChipStream::ReadLines(TAppPath::Resolve("~投注结果.txt")).value(1), "01 02 03 04 05 06 + 01 02");
        qunsetenv("DEDIVANTIRO_MACHINE_INI");

        // The text report in the viewer: usable while the print window is modal (a real click
        // through the window system closes it).
        dlg.hide();
        // Qt ignores a change of modality on a visible window, which is why the dialog is hidden
        // before and shown again after.
        dlg.setWindowModality(Qt::ApplicationModal);
        dlg.show();
        TfrmTextViewer* v = dlg.btnTextClick();
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->Editor()->toPlainText().contains("[投注处理结果]"));
        // The chosen '-' joins the numbers within each part. The single bet is first in the stream
        // but carries number 2 in the report.
        EXPECT_TRUE(v->Editor()->toPlainText().contains(" 2: 01-02-03-04-05 + 01-02")) << v->Editor()->toPlainText().toStdString();
        dvtest::grabToPng(v, "TfrmResultPrint_report");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
        // The viewer may delete itself when closed. The guarded pointer turns null then, so the
        // check below accepts both a deleted and a hidden viewer.
        QPointer<TfrmTextViewer> alive(v);
        auto* close = v->findChild<QPushButton*>("btnClose");
        // The click goes to the native window, not to the button: Qt drops it there if the modal
        // dialog blocks the viewer, whereas a click sent to the widget would get through. The
        // button's centre is therefore mapped to window coordinates.
        QTest::mouseClick(v->windowHandle(), Qt::LeftButton, {}, close->mapTo(v, close->rect().center()));
        QApplication::processEvents();
        EXPECT_TRUE(alive.isNull() || !alive->isVisible());

        // Nothing asked for: an empty text.
        for (QCheckBox* c : {dlg.cbxSetTeam, dlg.cbxSetChip, dlg.cbxSetFilter}) c->setChecked(false);
        v = dlg.btnPrintSetClick();
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->Editor()->toPlainText().isEmpty());
        v->close();
        dlg.cbxSetTeam->setChecked(true);
        // Index 0 is "1", away from the default "4", so the value found in the reopened window can
        // only come from the saved settings.
        dlg.cbxDSCol->setCurrentIndex(0);
        v = dlg.btnPrintSetClick();
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->Editor()->toPlainText().startsWith("[投注结果信息]"));
        v->close();

        // The spreadsheet is opened with the desktop's program.
        QUrl opened;
        // The opener is global and holds a reference to the local URL, so it is reset right after
        // the click.
        TShareFunc::SetUrlOpener([&](const QUrl& u) {
            opened = u;
            return true;
        });
        dlg.btnExcelClick();
        TShareFunc::SetUrlOpener({});
        EXPECT_TRUE(QFileInfo::exists(dlg.LastXlsx));
        EXPECT_EQ(opened.toLocalFile(), dlg.LastXlsx);
        // The export outlives the program's work files and never replaces an earlier one.
        EXPECT_FALSE(QFileInfo(dlg.LastXlsx).fileName().startsWith('~'));
        const QString first = dlg.LastXlsx;
        // No program for spreadsheets: the user is told where the file went.
        dv::TModalSeam::ClearLog();
        TShareFunc::SetUrlOpener([](const QUrl&) { return false; });
        dlg.btnExcelClick();
        TShareFunc::SetUrlOpener({});
        ASSERT_EQ(modal.texts().size(), 1);
        EXPECT_TRUE(modal.texts().back().contains(QDir::toNativeSeparators(dlg.LastXlsx))) << modal.texts().back().toStdString();
        // Two exports in a row must get different names, and the first file must still be there
        // afterwards.
        EXPECT_NE(dlg.LastXlsx, first);
        EXPECT_TRUE(QFileInfo::exists(first));
        // Closing comes before the second window is built, which then has to show the choices made
        // here.
        dlg.reject();
    }
    // The settings come back.
    TfrmResultPrint again(&m.w, &m.w);
    EXPECT_EQ(again.cbxDSCol->currentText(), "1");
    EXPECT_FALSE(again.cbxSetChip->isChecked());
    EXPECT_TRUE(again.cbxSetTeam->isChecked());
}

TEST(ShotQueryWindow, QueryListsWinnersAndChecksTheTypedDraw) {
    dvtest::ScriptedModal modal;
    Main m;
    TfrmShotQuery dlg(&m.w);
    dlg.show();
    QApplication::processEvents();
    // The issue list is filled from the shipped draws, so an empty or cut-off history shows here
    // before a draw is selected.
    ASSERT_GT(dlg.lstIssue->count(), 2000);
    dlg.SelectIssue("2026134");
    EXPECT_EQ(dlg.edtChip->text(), "04 15 17 24 31 + 06 09");
    EXPECT_EQ(dlg.fraChip->GetChipText(), "04 15 17 24 31 + 06 09");
    dv::TModalSeam::ClearLog();
    // Nothing has been put into the result yet, so the query ends with a message before it looks
    // at the draw.
    dlg.btnQueryClick();
    EXPECT_EQ(modal.texts(), QStringList{"对不起，请先进行投注操作！"});

    Put(m.R(), {"04 15 17 24 31 + 06 09", "04 15 17 24 31 06 + 01 02", "01 02 03 05 06 + 01 02"});
    // Four front numbers instead of five: the typed draw is checked before any compound is split.
    dlg.edtChip->setText("04 15 17 24 + 06 09");
    dv::TModalSeam::ClearLog();
    dlg.btnQueryClick();
    ASSERT_EQ(modal.texts().size(), 1);
    EXPECT_TRUE(modal.texts()[0].startsWith("对不起，请正确输入开奖号码"));

    dlg.edtChip->setText("04 15 17 24 31 + 06 09");
    dv::TModalSeam::ClearLog();
    const int before = m.reloads;
    dlg.btnQueryClick();
    EXPECT_EQ(m.reloads, before + 1); // the compound was split and the list reloaded
    // Six front numbers give six single bets, one for each number left out: 1 + 6 + 1 = 8 records.
    EXPECT_EQ(m.R().RecordCount, 8);
    EXPECT_TRUE(m.w.Context().UnDoList->CanUnDo());
    ASSERT_EQ(modal.texts().size(), 1);
    // 52, then six of 5 + 0 or 4 + 0 from the split compound. The shipped draws carry no prize
    // amounts: the floating first prize is unknown, not 0 元, and stays out of the sums.
    EXPECT_EQ(dlg.lblBonus->text(), "浮动\n浮动");
    EXPECT_EQ(modal.texts()[0], "本次查询结果如下：\r\n\r\n一等奖  1 个，奖金浮动（金额未知）\r\n三等奖  1 个，共 10000 元\r\n"
                                "七等奖  5 个，共 500 元\r\n"
                                "\r\n所查期号的开奖记录中没有浮动奖金的金额，以上金额不含浮动奖金。\r\n");
    // One first prize, one 5 + 0 from leaving out 06, and five 4 + 0 from leaving out a drawn
    // number make 7 rows. The third bet hits nothing and is not listed. The footer adds 10000 + 5
    // × 100 = 10500.
    EXPECT_EQ(dlg.model->rowCount(), 7);
    EXPECT_EQ(dlg.model->index(0, 3).data().toString(), "浮动");
    EXPECT_EQ(dlg.model->index(1, 3).data().toString(), "100"); // a seventh prize of the split compound
    EXPECT_EQ(dlg.lblFooter->text(), "合计  7    总奖金：10500 元（不含 1 注浮动奖金，金额未知）");
    dvtest::grabToPng(&dlg, "TfrmShotQuery");

    // The grid as CSV and HTML, in the grid's order.
    const QString csv = dvtest::programFolder() + "/list.csv", htm = dvtest::programFolder() + "/list.htm";
    // The second argument chooses the format: 2 writes CSV, 3 writes HTML. Both are read back as
    // GBK.
    ASSERT_TRUE(dlg.ExportGrid(csv, 2));
    const QStringList rows = TTextFile::ReadGbk(csv).split("\r\n", Qt::SkipEmptyParts);
    // The header line and the seven winners.
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0], "\"注号\",\"投注结果\",\"中奖等级\",\"奖金\"");
    EXPECT_EQ(rows[1], "\"1\",\"04 15 17 24 31 + 06 09\",\"一等奖\",\"浮动\"");
    ASSERT_TRUE(dlg.ExportGrid(htm, 3));
    EXPECT_TRUE(TTextFile::ReadGbk(htm).contains("<td>三等奖</td><td>10000</td>"));
    // The prize filter index is kept at closing.
    dlg.cbxRange->setCurrentIndex(2);
    dlg.reject();
    // The fallback 0 differs from the expected 2, so a value that was never written fails the
    // check.
    EXPECT_EQ(::IniFile->ReadInteger("frmShotQuery", "CurRW", 0), 2);
}

namespace {
// The progress dialog of the program, cancelled at its first poll.
struct CancellingProgress : TfrmProgress {
    bool Cancelled() override { return true; }
};
} // namespace

// Only single bets are queried: when the split of the compounds is cancelled or fails, the
// query stops there and the result stays as it was.
TEST(ShotQueryWindow, CancelledOrFailedSplitEndsTheQuery) {
    dvtest::ScriptedModal modal;
    Main m;
    TfrmShotQuery dlg(&m.w);
    dlg.show();
    dlg.SelectIssue("2026134");
    // 324632 single bets: the split polls for a cancel on the way.
    Put(m.R(), {"01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 "
                "31 32 33 34 35 + 06 09"});
    ASSERT_GT(m.R().CompoundCount, 0);
    const int rowsBefore = dlg.model->rowCount();
    // The regular dialog is remembered and put back straight after the click, because the
    // replacement lives on this function's stack.
    TfrmProgress* const program = TfrmProgress::Instance();
    CancellingProgress cancelling;
    TfrmProgress::SetInstance(&cancelling);
    dv::TModalSeam::ClearLog();
    dlg.btnQueryClick();
    TfrmProgress::SetInstance(program);
    // A cancel is silent: no message, and the one compound record stays unsplit.
    EXPECT_TRUE(modal.texts().isEmpty());
    EXPECT_EQ(m.R().RecordCount, 1);
    EXPECT_EQ(dlg.model->rowCount(), rowsBefore); // no query ran

    {
        // No room on the disk for the single bets.
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        // A write past the file size limit raises SIGXFSZ, which ends the process by default.
        // Ignored, the write just fails with an error that the split can report.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // Only the soft limit is lowered, so the old value can be set again without special
        // rights. 4096 bytes cannot hold 324632 bets, even at one byte each.
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        dv::TModalSeam::ClearLog();
        dlg.btnQueryClick();
        // Restored before the checks, since the limit holds for the files of the whole process.
        setrlimit(RLIMIT_FSIZE, &old);
    }
    ASSERT_EQ(modal.texts().size(), 1);
    EXPECT_TRUE(modal.texts()[0].startsWith("对不起，复式分解失败！")) << modal.texts()[0].toStdString();
    EXPECT_EQ(m.R().RecordCount, 1);
    EXPECT_EQ(dlg.model->rowCount(), rowsBefore); // no query ran
    // The failure path must take back the wait cursor too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(FltCallbackWindow, RecoverNeedsATickAndBringsTheBetsBack) {
    dvtest::ScriptedModal modal;
    Main m;
    Put(m.R(), {"30 31 32 33 34 + 11 12"});
    {
        // The stream lives in its own block so that the file of rejected bets is closed before the
        // window reads it.
        TChipStream rej(FltTZFile);
        Put(rej, {"01 02 03 04 05 + 01 02", "01 02 03 04 06 + 01 02", "01 02 03 04 07 + 01 02"});
    }
    TfrmFltCallback dlg(&m.w, &m.w);
    dlg.show();
    QApplication::processEvents();
    EXPECT_EQ(dlg.lblTotal->text(), "3");
    EXPECT_EQ(dlg.lblSelect->text(), "0");
    // Without a tick the click is refused and the result keeps its one bet.
    dlg.btnCallbackClick();
    EXPECT_EQ(modal.texts(), QStringList{"对不起，请先选择您要回收的投注！"});
    EXPECT_EQ(m.R().RecordCount, 1);
    dlg.fraChip->SetChipText("01 02 03 04 06 07 + 01 02"); // six numbers: the frame shows the first five
    dlg.model->SetChecked(0, true);
    dlg.model->SetChecked(2, true);
    EXPECT_EQ(dlg.lblSelect->text(), "2");
    dvtest::grabToPng(&dlg, "TfrmFltCallback");
    dv::TModalSeam::ClearLog();
    dlg.btnCallbackClick();
    EXPECT_EQ(modal.texts(), QStringList{"本次总计回收投注数：2注"});
    // The recovered bets go behind the existing one, the lower row first: row 2 (07) comes before
    // row 0 (05).
    EXPECT_EQ(Lines(m.R()), QStringList({"30 31 32 33 34 + 11 12", "01 02 03 04 07 + 01 02", "01 02 03 04 05 + 01 02"}));
    EXPECT_EQ(m.R().TotalBets, 3);
    EXPECT_EQ(dlg.lblTotal->text(), "1");
    // Exactly one reload for both bets; the refused click caused none.
    EXPECT_EQ(m.reloads, 1);
    // Undo goes back to the result before the recovery.
    EXPECT_TRUE(m.w.Context().UnDoList->CanUnDo());
    dlg.reject();
    TfrmFltCallback again(&m.w, &m.w);
    // The remaining count is read anew from the file, so the two recovered bets were really taken
    // out of it.
    EXPECT_EQ(again.lblTotal->text(), "1");
    // A loaded result makes the rejected bets go.
    modal.answer(0, QString());
    m.w.RunAction("actLoadResult");
    EXPECT_FALSE(QFileInfo::exists(FltTZFile));
}

TEST(RandSelectWindow, StartReportsAndTheChoicesComeBack) {
    dvtest::ScriptedModal modal;
    Main m;
    QStringList six;
    for (int i = 1; i <= 6; ++i) six << QString::asprintf("%02d 20 21 22 23 + 01 02", i);
    Put(m.R(), six);
    {
        TfrmRandSelect dlg(&m.w, &m.w);
        EXPECT_EQ(dlg.pageType->currentIndex(), 2);
        dlg.edtRowID->setText("5");
        dlg.AddRow();
        dlg.edtRowID->setText("2");
        dlg.AddRow();
        // Row 2 was added after row 5 but is listed first: the list is kept in ascending order.
        EXPECT_EQ(dlg.lstRows->item(0)->text(), "2");
        dlg.show();
        dvtest::grabToPng(&dlg, "TfrmRandSelect");
        ASSERT_TRUE(dlg.btnStartClick());
        // With rows 2 and 5 listed, the six bets come down to four.
        EXPECT_EQ(modal.texts(), QStringList{TRandSelectFunc::ReportText(6, 4)});
        EXPECT_EQ(m.R().TotalBets, 4);
        EXPECT_EQ(m.reloads, 1);
        ASSERT_TRUE(m.w.Context().UnDoList->CanUnDo());
        dlg.pageType->setCurrentIndex(0);
        dlg.rdbEquality->setChecked(true);
        // One bet costs 2 yuan, so an amount of 1 cannot buy any. The start is refused and the
        // four bets stay.
        dlg.edtMoney1->setText("1");
        dv::TModalSeam::ClearLog();
        EXPECT_FALSE(dlg.btnStartClick());
        EXPECT_EQ(modal.texts(), QStringList{"对不起，投注金额不能少于一注的金额（2元）！"});
        EXPECT_EQ(m.R().TotalBets, 4);
        dlg.reject();
    }
    TfrmRandSelect again(&m.w, &m.w);
    EXPECT_EQ(again.pageType->currentIndex(), 0);
    EXPECT_TRUE(again.rdbEquality->isChecked());
    // Choices are kept at closing even when the start with them was refused.
    EXPECT_EQ(again.edtMoney1->text(), "1");
    // A single undo leads back to six bets, so the refused start added no step of its own.
    m.w.Context().UnDoList->UnDo();
    EXPECT_EQ(Lines(m.R()), six);
}

TEST(MergeWindow, MergeReturnAndBackReplacement) {
    dvtest::ScriptedModal modal;
    Main m;
    Put(m.R(), {"01 02 03 04 05 + 01 02", "11 12 13 14 15 + 01 02"});
    TTextFile::WriteGbk(dvtest::programFolder() + "/b.txt", "01 02 03 04 05 + 01 02\r\n");
    {
        TfrmAllInOne dlg(&m.w);
        // No source has been added yet, so there is nothing to merge.
        dlg.btnMergeClick();
        EXPECT_EQ(modal.texts(), QStringList{"当前投注结果小于2注，无法进行合并处理！"});
        dv::TModalSeam::ClearLog();
        EXPECT_FALSE(dlg.btnReturnClick());
        EXPECT_EQ(modal.texts(), QStringList{"对不起，合并后的投注结果为空！"});
        dlg.btnCurResultClick();
        ASSERT_TRUE(dlg.AddFile(dvtest::programFolder() + "/b.txt"));
        // The current result has two bets and the file repeats the first: two different bets
        // remain, the repeated one with a count of 2.
        dlg.btnMergeClick();
        EXPECT_EQ(dlg.destModel->rowCount(), 2);
        dlg.SortColumn(2);
        EXPECT_EQ(dlg.SortMarks[2], 1);
        // A second click on the same column turns the order round, mark 1 to mark 2, and brings
        // the highest count to the top.
        dlg.SortColumn(2);
        EXPECT_EQ(dlg.SortMarks[2], 2);
        EXPECT_EQ(dlg.destModel->Cell_(0, 2), "2");
        // Only bets found at least twice are returned, which leaves the one present in both
        // sources.
        dlg.edtMin->setValue(2);
        dlg.show();
        dvtest::grabToPng(&dlg, "TfrmAllInOne");
        ASSERT_TRUE(dlg.btnReturnClick());
        EXPECT_EQ(Lines(m.R()), QStringList{"01 02 03 04 05 + 01 02"});
        EXPECT_EQ(m.R().CompoundCount, 0);
    }
    ASSERT_TRUE(m.w.Context().UnDoList->CanUnDo());

    // The back numbers: 01 02 and 01 03 copied over the one record.
    dv::TModalSeam::ClearLog();
    modal.onDialog([](QDialog* d) {
        auto* b = qobject_cast<TfrmBlueReplace*>(d);
        b->SetSelectedBacks({1});
        b->btnAddClick();
        // Three back numbers give three pairs; the single number before was refused with a message
        // and added nothing.
        b->SetSelectedBacks({1, 2, 3});
        b->btnAddClick();
        EXPECT_EQ(b->Items(), QStringList({"01 02", "01 03", "02 03"}));
        b->lstSpecCode->setCurrentRow(2);
        // Deleting a list item takes it out of its QListWidget, so only 01 02 and 01 03 are left
        // for the replacement.
        delete b->lstSpecCode->currentItem();
        b->show();
        dvtest::grabToPng(b, "TfrmBlueReplace");
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(TResultTools::RunBlueReplace(&m.w));
    EXPECT_EQ(Boxes(modal), QStringList{"对不起!您选择的后区号码不能小于2个。"});
    // Each record is written once per pair: one record and two pairs make two bets.
    EXPECT_EQ(Lines(m.R()), QStringList({"01 02 03 04 05 + 01 02", "01 02 03 04 05 + 01 03"}));
    EXPECT_EQ(m.R().TotalBets, 2);
    dv::TModalSeam::ClearLog();
    // Accepted without a pair in the list, the tool reports it and returns false.
    modal.onDialog([](QDialog*) { return int(QDialog::Accepted); });
    EXPECT_FALSE(TResultTools::RunBlueReplace(&m.w));
    EXPECT_EQ(Boxes(modal), QStringList{"请选择进行替换的后区号码！"});
}

TEST(Validate26Window, EntrySplitsValidatesAndShowsTheStatistics) {
    dvtest::ScriptedModal modal;
    Main m;
    Put(m.R(), {"01 02 03 04 05 06 + 01 02"});
    modal.onDialog([](QDialog* d) {
        auto* v = qobject_cast<TfrmValidate26*>(d);
        EXPECT_EQ(v->pgcFlt->currentIndex(), 3);
        EXPECT_FALSE(v->grpErr->isEnabled());
        EXPECT_EQ(v->lblCount->text(), "6");
        v->btnStatClick();
        EXPECT_EQ(v->statModel->rowCount(), 7);
        // Any two of the six singles share exactly four front numbers, so each bet has five
        // partners in this column and the average is 30 / 6 = 5.
        EXPECT_EQ(v->statModel->Cell_(0, 1), "5"); // the six singles share four numbers pairwise
        EXPECT_EQ(v->statModel->Cell_(6, 0), "平均匹配个数：");
        EXPECT_EQ(v->statModel->Cell_(6, 1), "5");
        v->show();
        dvtest::grabToPng(v, "TfrmValidate26");
        v->pgcFlt->setCurrentIndex(0);
        v->chkShot[0]->setChecked(true);
        v->edtShotA[0]->setValue(6);
        v->edtShotB[0]->setValue(150);
        EXPECT_TRUE(v->btnOKClick());
        v->accept();
        return int(QDialog::Accepted);
    });
    TResultTools::RunValidate26(&m.w);
    EXPECT_EQ(m.R().RecordCount, 0);
    EXPECT_EQ(Boxes(modal), QStringList{"处理后总投注数为：0注"});
    // One reload for the split on entry and one for the validated result.
    EXPECT_EQ(m.reloads, 2);
    // One undo goes back over both the validation and the split.
    m.w.Context().UnDoList->UnDo();
    EXPECT_EQ(m.R().RecordCount, 1); // back to the compound before the split
    // One bet: a row of zeros and an average of zeros; the page index is kept.
    Put(m.R(), {"01 02 03 04 05 + 01 02"});
    TfrmValidate26 v(&m.w);
    v.show();
    EXPECT_EQ(v.pgcFlt->currentIndex(), 0);
    EXPECT_TRUE(v.chkShot[0]->isChecked());
    v.btnStatClick();
    ASSERT_EQ(v.statModel->rowCount(), 2);
    // A lone bet has no partner to be compared with, so the averages must come out as zero as
    // well.
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(v.statModel->Cell_(0, c), "0");
        EXPECT_EQ(v.statModel->Cell_(1, c), "0");
    }
}

} // namespace
