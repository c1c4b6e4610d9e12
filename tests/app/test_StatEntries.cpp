// The statistics windows from the main window: "数据统计图表" by menu, tool bar and Ctrl+F2,
// "统计参数设置", and the league pages by Ctrl+F1.
#include "TfrmChipAssistant.h"
#include "TfrmHisStat.h"
#include "TfrmMain.h"
#include "TfrmStatConfig.h"
#include "dv_test_support.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_StatChart.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using dv::TfrmMain;

// Opens the statistics windows through the main window's actions, tool button and shortcuts, with
// handlers queued beforehand to inspect a modal dialog while it is open. One handler answers one
// dialog, and the modal log then shows which dialogs came and in what order. The league window
// must leave that log empty because it is modeless.
TEST(StatEntries, EveryEntryOpensItsWindow) {
    dvtest::ScriptedModal modal;
    TfrmMain w;
    w.show();
    QApplication::processEvents();
    w.activateWindow();

    // The history window, three ways, each time modal and on the desktop.
    int opened = 0;
    auto expectHistoryWindow = [&](QDialog* d) {
        auto* f = qobject_cast<dv::TfrmHisStat*>(d);
        EXPECT_NE(f, nullptr);
        // EXPECT does not stop the handler, and ASSERT cannot be used where a value is returned,
        // so a wrong dialog type is turned away by hand.
        if (!f) return int(QDialog::Rejected);
        EXPECT_EQ(f->parentWidget(), nullptr);
        d->show();
        QApplication::processEvents();
        EXPECT_EQ(f->cbxIssueMax->currentText(), ::CurIssue);
        EXPECT_GE(f->ItemID, 0);
        // An item may show text or a chart; only both being empty is an error.
        EXPECT_FALSE(f->webStat->toPlainText().isEmpty() && f->Chart1->Points(0).empty());
        if (opened == 0) dvtest::grabToPng(f, "main_his_stat");
        ++opened;
        return int(QDialog::Rejected);
    };
    // Queued three times, once for each way of opening.
    modal.onDialog(expectHistoryWindow).onDialog(expectHistoryWindow).onDialog(expectHistoryWindow);
    w.RunAction("actDataStatView");
    w.findChild<QToolButton*>("tbtnDataStatView")->click();
    w.activateWindow();
    // Key shortcuts act only in the active window, and activation is asynchronous.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(modal.texts(), QStringList({"frmHisStat", "frmHisStat", "frmHisStat"}));

    // The settings dialog of the system menu.
    dv::TModalSeam::ClearLog();
    modal.onDialog([](QDialog* d) {
        auto* f = qobject_cast<dv::TfrmStatConfig*>(d);
        EXPECT_NE(f, nullptr);
        if (!f) return int(QDialog::Rejected);
        f->edtDefaultIssues->setValue(45);
        // The real button closes the dialog, so result() passes on what it decided.
        f->btnOK->click();
        return f->result();
    });
    w.RunAction("actSysStatConfig");
    EXPECT_EQ(modal.texts(), QStringList{"frmStatConfig"});
    EXPECT_EQ(::IniFile->ReadInteger("LotStat", "DefaultIssues", 0), 45);
    ::IniFile->EraseSection("LotStat");

    // The league pages: modeless, one window however often asked for.
    dv::TModalSeam::ClearLog();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F1, Qt::ControlModifier);
    w.RunAction("actChipAssistant");
    int windows = 0;
    // Counting top-level windows reveals a second instance that a lookup of the first would miss.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<dv::TfrmChipAssistant*>(t)) {
            ++windows;
            EXPECT_TRUE(a->isVisible());
            EXPECT_FALSE(a->isModal());
        }
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(modal.texts().isEmpty()) << modal.texts().join("|").toStdString();
    w.close();
}

} // namespace
