// The main window by keyboard: Tab moves through the window as it reads.
#include "TfrmMain.h"
#include "dv_test_support.h"

#include <QApplication>
#include <QFile>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// The controls Tab reaches, in order, from the first after the window.
QStringList tabStops(QWidget* window) {
    QStringList out;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->isVisibleTo(window) || !w->isEnabled())
            continue;
        QString name = w->objectName();
        if (auto* bar = qobject_cast<QTabBar*>(w)) name = bar->parentWidget()->objectName() + ".tabs";
        out << name;
    }
    return out;
}

TEST(KeyboardUse, TabGoesThroughTheSidesFromLeftToRightThenTheForumAndTheToolbar) {
    dvtest::ScriptedModal modal;
    QFile::remove(dvtest::programFolder() + "/LastProj.tmp");
    dv::TfrmMain w;
    w.show();
    QApplication::processEvents();
    const QStringList stops = tabStops(&w);
    // Landmarks of each part of the window, in the order the eye meets them.
    const QStringList landmarks = {"cbxIssue",        "pageCode.tabs",  "edtBallInput1", "btnInvert2",  "rdbPTDT",
                                   "btnChipMenu",     "btnChip",        "pgcFilter.tabs", "btnSelectFltA", "chkComm1",
                                   "chkComm16",       "chkTotalErr",    "btnFltMenu",     "btnFilter",   "lstResult",
                                   "btnJumpPage",     "btnRefreshBbsInfo", "tbtnLogin",   "tbtnExit"};
    qsizetype at = -1;
    for (const QString& l : landmarks) {
        const qsizetype next = stops.indexOf(l);
        ASSERT_GE(next, 0) << l.toStdString() << " is not reached by Tab";
        EXPECT_GT(next, at) << l.toStdString() << " comes too early: " << stops.join(" ").toStdString();
        at = next;
    }
}

} // namespace
