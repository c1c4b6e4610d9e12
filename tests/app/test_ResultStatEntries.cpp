// The statistics windows of the result and the media, opened from the main window's menus, the
// result list's pop-up and the "结果统计" buttons of the filter dialogs.
#include "TfraLotCodeCheck.h"
#include "TfraResultSide.h"
#include "TfrmAnlyse.h"
#include "TfrmMTStat.h"
#include "TfrmMain.h"
#include "TfrmResultStat.h"
#include "unt_ChipStream.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_MainContext.h"
#include "unt_ResultModel.h"
#include "dv_test_support.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Each test builds one of these, so it starts with an empty result in a visible main window. The
// order of the members matters: modal is built before w and destroyed after it, so it is there for
// dialogs raised while the main window is built, closed or destroyed.
struct Window {
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    TChipStream* stream = nullptr;
    Window() {
        // The members exist before this body runs, so the file is removed after w is constructed
        // but before it is shown.
        QFile::remove(dvtest::programFolder() + "/LastProj.tmp");
        w.show();
        // Borrowed pointer: the main window's context owns the stream, so it is valid only as long
        // as w.
        stream = w.Context().ResultStream.get();
        stream->Clear();
        w.ShowResultPage(QString(), 1, true);
    }
    ~Window() {
        // Clears the modified flag before closing, because fill and the actions may have left the
        // project marked as changed.
        w.SetProjModified(false);
        w.close();
    }
    void fill(const QStringList& bets) {
        // Replaces the whole result instead of adding to it, then refreshes the page so that the
        // list model has the new rows before a test selects them.
        stream->Clear();
        for (const QString& b : bets) stream->AppendChipText(b);
        w.ShowResultPage(QString(), 1, true);
    }
};

QStringList captions(const QMenu* m) {
    QStringList out;
    for (const QAction* a : m->actions()) out << a->text();
    return out;
}

TEST(ResultStatEntries, TheResultMenusOfferBothResultStatistics) {
    Window x;
    QMenu* result = nullptr;
    for (QAction* a : x.w.menuBar()->actions())
        if (a->text() == "投注结果(&R)") result = a->menu();
    ASSERT_NE(result, nullptr);
    const QStringList menu = captions(result);
    // The two entries must be neighbours. If both were missing, the sides would be -1 and 0, so
    // that case fails too.
    EXPECT_EQ(menu.indexOf("结果分布统计"), menu.indexOf("号码分布统计") + 1);
    const QStringList popup = captions(x.w.ResultSide()->popResult);
    EXPECT_TRUE(popup.contains("号码分布统计"));
    EXPECT_TRUE(popup.contains("结果分布统计"));
}

TEST(ResultStatEntries, ResultAnalysisOpensOnTheTopRecordOfTheSelection) {
    Window x;
    x.w.RunAction("actResultCodeStat");
    EXPECT_EQ(x.modal.texts(), QStringList({"对不起，投注结果为空，请先进行投注操作！"}));

    x.fill({"01 02 03 04 05 + 01 02", "01 02 03 04 06 + 01 02", "01 02 03 04 07 08 + 01 02 03"});
    auto* side = x.w.ResultSide();
    // The current row is 2 but the selection covers rows 1 and 2. The dialog must take its start
    // from the top of the selection: zero-based row 1 is record 2.
    side->lstResult->setCurrentIndex(side->Model()->index(2, 1));
    side->lstResult->selectionModel()->select(QItemSelection(side->Model()->index(1, 0), side->Model()->index(2, 1)),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QString start, end;
    x.modal.onDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<dv::TfrmAnlyse*>(d);
        // Another kind of dialog is refused, which leaves start and end empty and makes the checks
        // at the end fail.
        if (!dlg) return int(QDialog::Rejected);
        start = dlg->edtStart->text();
        end = dlg->edtEnd->text();
        dlg->btnStat->click();
        // The total covers all three records, not just the range 2 to 3: one bet, one bet, and 6
        // front groups times 3 back pairs, together 20. The range alone would give 19.
        EXPECT_EQ(dlg->edtTotalBets->text(), QString::number(1 + 1 + 6 * 3));
        return int(QDialog::Accepted);
    });
    x.w.RunAction("actResultCodeStat");
    EXPECT_EQ(start, "2");
    EXPECT_EQ(end, "3");
}

TEST(ResultStatEntries, ResultDistributionOpensOnTheFirstIndicatorOverAllPositions) {
    Window x;
    x.fill({"01 02 03 04 05 06 + 01 02"});
    // Takes the bytes of the stream's file before the action, for the comparison after the window
    // has closed.
    const QByteArray before = [&] {
        QFile f(x.stream->FileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    bool opened = false;
    x.modal.onDialog([&](QDialog* d) {
        auto* w = qobject_cast<dv::TfrmResultStat*>(d);
        if (!w) return int(QDialog::Rejected);
        opened = true;
        EXPECT_EQ(w->tabItems->currentIndex(), 0);
        EXPECT_EQ(w->fraPosMask->GetPosMask(), "YYYYYYY");
        EXPECT_EQ(w->HelpTopic, dv::help::ResultStat);
        // Six front numbers hold 6 groups of five and the two back numbers one pair, so the one
        // record counts as 6 bets.
        EXPECT_EQ(w->Distribution().Bets, 6);
        return int(QDialog::Accepted);
    });
    x.w.RunAction("mnuItem1");
    EXPECT_TRUE(opened);
    // Counting the split bets leaves the result and its list as they were.
    QFile f(x.stream->FileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(x.stream->RecordCount, 1);
    // A message box would show up here as a request of another kind.
    for (const dv::ModalRequest& r : x.modal.requests()) EXPECT_EQ(r.kind, dv::ModalKind::Dialog) << r.text.toStdString();
}

TEST(ResultStatEntries, FilterDialogsOpenTheDistributionWithTheirIndicatorAndMask) {
    Window x;
    ASSERT_TRUE(dv::TFltDialogHooks::HasResultStat());
    dv::TFltDialogHooks::ShowResultStat("号码和值", "YYYYYnn", 30016);
    EXPECT_EQ(x.modal.texts(), QStringList({"对不起，投注结果为空，请先进行投注操作！"}));

    x.fill({"01 02 03 04 05 + 01 02", "03 04 05 06 07 + 01 02"});
    QString shown;
    x.modal.onDialog([&](QDialog* d) {
        auto* w = qobject_cast<dv::TfrmResultStat*>(d);
        if (!w) return int(QDialog::Rejected);
        // The mask takes in the five front positions and leaves out both back ones, so the sums
        // are 1+2+3+4+5 = 15 and 3+4+5+6+7 = 25. With the backs they would be 18 and 28.
        shown = QString("%1|%2|%3|%4-%5")
                    .arg(w->tabItems->tabText(w->tabItems->currentIndex()), w->fraPosMask->GetPosMask())
                    .arg(w->HelpTopic)
                    .arg(w->Distribution().Lowest)
                    .arg(w->Distribution().Highest);
        return int(QDialog::Accepted);
    });
    dv::TFltDialogHooks::ShowResultStat("号码和值", "YYYYYnn", 30016);
    EXPECT_EQ(shown, "号码和值|YYYYYnn|30016|15-25");
}

TEST(ResultStatEntries, MediaStatisticsOpensFromTheDataMenu) {
    Window x;
    QString name;
    x.modal.onDialog([&](QDialog* d) {
        name = d->objectName() + "|" + d->windowTitle();
        return int(QDialog::Accepted);
    });
    x.w.RunAction("mnuMediaStat");
    EXPECT_EQ(name, "frmMTStat|媒体数据统计分析");
}

TEST(ResultStatEntries, TheMediaFilterKeepsOneMediaStatisticsWindowBesideIt) {
    Window x;
    ASSERT_TRUE(dv::TFltDialogHooks::HasMediaStat());
    dv::TFltDialogHooks::ShowMediaStat();
    auto* first = x.w.findChild<dv::TfrmMTStat*>("frmMTStat");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    dv::TFltDialogHooks::ShowMediaStat();
    // The second call must reuse the window that is already open.
    EXPECT_EQ(x.w.findChildren<dv::TfrmMTStat*>().size(), 1);
    QPointer<dv::TfrmMTStat> gone(first);
    first->close();
    // Closing deletes the window through a deferred delete, which needs an event loop. None runs
    // here, so the pending deletions are delivered by hand before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    for (const dv::ModalRequest& r : x.modal.requests()) EXPECT_NE(r.kind, dv::ModalKind::Dialog) << r.text.toStdString();
}

} // namespace
