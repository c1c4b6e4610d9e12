// Long work on the real main window: while a job runs nothing else starts or changes the
// result, and a cancelled shrink gives the result back as it was.
#include "TfraBetPage.h"
#include "TfraFltSide.h"
#include "TfraLotFsChip.h"
#include "TfraResultSide.h"
#include "TfrmChipEdit.h"
#include "TfrmCommFlt.h"
#include "TfrmProgress.h"
#include "unt_ChipStream.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"
#include "unt_ResultModel.h"
#include "app_main_window.h"
#include "dv_test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Window : dvtest::MainWindowFixture {
    TChipStream& stream() { return *w.Context().ResultStream; }
    void bet(const QString& text) {
        w.BetPage()->fraChip->SetChipText(text);
        w.findChild<QPushButton*>("btnChip")->click();
    }
    // Two or three odd front numbers, the condition of the main road.
    void oddCondition() {
        dv::TfrmCommFlt* comm = w.CommFltFrame();
        if (!comm->RowCheck(1)->isChecked()) comm->RowCheck(1)->click();
        comm->RowMin(1)->setCurrentIndex(comm->RowMin(1)->findText("2"));
        comm->RowMax(1)->setCurrentIndex(comm->RowMax(1)->findText("3"));
    }
};

// The filter run alone, as the reference: its result file and summary.
struct Alone {
    QByteArray result;
    QString summary;
};

Alone filterAlone() {
    Window x;
    ShowChipInfo = false;
    x.bet("01 02 03 04 05 06 07 08 09 10 11 12 + 01 02 03");
    x.oddCondition();
    ShowFltInfo = true;
    x.w.RunAction("actFilter");
    Alone a{fileBytes(CurTZFile), x.modal.texts().value(x.modal.texts().size() - 1)};
    ShowChipInfo = true;
    return a;
}

TEST(LongWork, WhatArrivesDuringAFilterRunIsRefusedAndTheRunEndsAsAlone) {
    const Alone alone = filterAlone();
    ASSERT_TRUE(alone.summary.startsWith("过滤前为：2376 注。")) << alone.summary.toStdString();

    Window x;
    ShowChipInfo = false;
    x.bet("01 02 03 04 05 06 07 08 09 10 11 12 + 01 02 03");
    x.oddCondition();
    // Other balls on the grid, as a user would pick them while waiting.
    x.w.BetPage()->fraChip->SetChipText("20 21 22 23 24 25 + 05 06");
    // Whatever the edit dialog is asked, it would accept a changed bet.
    int edits = 0;
    x.modal.onDialog([&](QDialog* d) {
        ++edits;
        if (auto* e = qobject_cast<dv::TfrmChipEdit*>(d)) e->SetChipText("30 31 32 33 34 + 11 12");
        return int(QDialog::Accepted);
    });
    dv::TfrmProgress* progress = dv::TfrmProgress::Instance();
    bool tried = false, modalWhileUp = false;
    QTimer meddler;
    meddler.setInterval(0);
    QObject::connect(&meddler, &QTimer::timeout, [&] {
        if (tried || !progress->isVisible() || !progress->lblInfo->text().contains("过滤")) return;
        tried = true;
        modalWhileUp = progress->windowModality() == Qt::ApplicationModal;
        x.w.findChild<QPushButton*>("btnChip")->click();        // "投注 >>"
        x.w.RunAction("actChip");                                // its shortcut F5
        QTableView* list = x.w.ResultSide()->lstResult;           // a double-click on a bet
        const QRect row = list->visualRect(x.w.ResultSide()->Model()->index(0, 1));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
        x.w.RunAction("actResultClear");
        x.w.RunAction("actUnDo");
        x.w.RunAction("actFilter");
        x.w.ResultSide()->btnNextPage->click();
    });
    meddler.start();
    ShowFltInfo = true;
    x.w.RunAction("actFilter");
    meddler.stop();
    ASSERT_TRUE(tried) << "the run never let window messages through";
    EXPECT_TRUE(modalWhileUp);
    EXPECT_EQ(edits, 0);
    // Only the run's own summary was shown: no bet report, no question, no edit.
    EXPECT_EQ(x.modal.texts(), QStringList{alone.summary});
    EXPECT_EQ(fileBytes(CurTZFile), alone.result);
    EXPECT_EQ(x.w.ResultSide()->lblResultCount->text(), "1800");
    EXPECT_EQ(x.w.ResultSide()->Model()->Value(0), "01 02 03 04 05 + 01 02");
    // Afterwards the actions work again.
    x.w.RunAction("actUnDo");
    EXPECT_EQ(x.w.ResultSide()->lblResultCount->text(), "2376");
    ShowChipInfo = true;
}

TEST(LongWork, CancelledOrFailedShrinkLeavesTheCompoundsAsTheyWere) {
    Window x;
    x.stream().Clear();
    x.stream().AppendChipText("01 02 03 04 05 06 07 08 + 01 02 03");
    x.stream().AppendChipText("10 11 12 13 14 + 04 05");
    x.stream().WriteHeader();
    x.w.ShowResultPage(QString(), 1, true);
    const QByteArray before = fileBytes(CurTZFile);
    const struct { const char* name; bool fail; } cases[] = {{"cancel", false}, {"failure", true}};
    for (const auto& c : cases) {
        dv::TfraResultSide::SetShrinkRoutine([&](int, const QString&) -> int64_t {
            EXPECT_EQ(x.stream().CompoundCount, 0); // the shrink sees single bets
            if (c.fail) throw std::runtime_error("磁盘已满");
            return -1;
        });
        x.w.ResultSide()->actResultFreeShrinkExecute(1);
        EXPECT_EQ(x.modal.texts().back(), c.fail ? QStringLiteral("磁盘已满") : QStringLiteral("缩水操作被用户取消！"))
            << c.name;
        EXPECT_EQ(fileBytes(CurTZFile), before) << c.name;
        EXPECT_EQ(x.stream().RecordCount, 2) << c.name;
        EXPECT_EQ(x.stream().CompoundCount, 1) << c.name;
        EXPECT_EQ(x.w.ResultSide()->lblResultCount->text(), "169") << c.name;
        EXPECT_FALSE(QFile::exists(CurTZFile + ".shrink")) << c.name;
    }
    dv::TfraResultSide::SetShrinkRoutine({});
}

} // namespace
