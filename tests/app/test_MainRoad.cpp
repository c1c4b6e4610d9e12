// The main road on the real main window: a bet in the result, a common condition, the filter
// run with its summary and work files, paging, undo, redo and saving the result as text.
#include "TfraFltSide.h"
#include "TfraResultSide.h"
#include "TfrmCommFlt.h"
#include "TfrmMain.h"
#include "TfraBetPage.h"
#include "TfraLotFsChip.h"
#include "TfrmProgress.h"
#include "unt_ChipStream.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"
#include "unt_ResultModel.h"
#include "unt_TextFile.h"
#include "dv_test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Head {
    int32_t total, records, size, compounds;
};

Head readHead(const QString& path, qint64* fileSize = nullptr) {
    QFile f(path);
    Head h{-1, -1, -1, -1};
    if (!f.open(QIODevice::ReadOnly)) return h;
    if (fileSize) *fileSize = f.size();
    const QByteArray b = f.read(16);
    if (b.size() == 16) std::memcpy(&h, b.constData(), 16);
    return h;
}

const QString kSummary = QStringLiteral(
    "过滤前为：2376 注。\r\n过滤后为：1800 注。\r\n\r\n特别提醒：\r\n使用过滤功能后将不能保证您中奖,\r\n"
    "投注结果是否中奖将取决于你的过滤条件！");

TEST(MainRoad, BetFilterPageUndoRedoSave) {
    // The shipped draw history, and no project of an earlier window.
    const QString data = dvtest::programFolder() + "/data";
    QDir().mkpath(data);
    QFile::remove(data + "/dazezo.db");
    ASSERT_TRUE(QFile::copy(QStringLiteral(DV_BIN_DIR) + "/data/dazezo.db", data + "/dazezo.db"));
    QFile::remove(dvtest::programFolder() + "/LastProj.tmp");
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    w.resize(1280, 800);
    w.show();
    QApplication::processEvents();
    dv::TfraResultSide* result = w.ResultSide();
    dv::TfraFltSide* filter = w.FltSide();
    ASSERT_NE(result, nullptr);
    ASSERT_NE(filter, nullptr);
    TChipStream& stream = *w.Context().ResultStream;

    // The balls: 12 front numbers and 3 back numbers, then "投注 >>".
    for (int n = 1; n <= 12; ++n) QTest::mouseClick(w.BetPage()->fraChip->Ball(1, n), Qt::LeftButton);
    for (int n = 1; n <= 3; ++n) QTest::mouseClick(w.BetPage()->fraChip->Ball(2, n), Qt::LeftButton);
    EXPECT_EQ(CurChipText, "01 02 03 04 05 06 07 08 09 10 11 12 + 01 02 03");
    w.findChild<QPushButton*>("btnChip")->click();
    QApplication::processEvents();
    EXPECT_EQ(result->lblResultCount->text(), "2376");
    EXPECT_EQ(result->lblTotalPage->text(), "1");
    EXPECT_EQ(stream.RecordCount, 792); // a front combination with the three back numbers each
    EXPECT_GT(stream.CompoundCount, 0);
    dvtest::grabToPng(&w, "main_road_bet");
    const int afterBet = modal.texts().size();

    // One common condition: 2 or 3 odd numbers in front (600 of the 792 front combinations).
    dv::TfrmCommFlt* comm = w.CommFltFrame();
    ASSERT_EQ(comm->parentWidget(), filter->tabComm);
    EXPECT_EQ(filter->pgcFilter->tabText(0), "常规");
    comm->RowCheck(1)->click();
    comm->RowMin(1)->setCurrentIndex(comm->RowMin(1)->findText("2"));
    comm->RowMax(1)->setCurrentIndex(comm->RowMax(1)->findText("3"));
    ASSERT_EQ(comm->GetFilterText(), "R|奇号个数:2~3;");

    ShowFltInfo = true;
    w.findChild<QPushButton*>("btnFilter")->click();
    ASSERT_EQ(modal.texts().size(), afterBet + 1) << modal.texts().join("|").toStdString();
    EXPECT_EQ(modal.texts().back(), kSummary);
    EXPECT_EQ(w.findChild<QLabel*>("stpInfo")->text(), "过滤完毕");

    qint64 size = 0;
    Head cur = readHead(CurTZFile, &size);
    EXPECT_EQ(size, 32 + 1800 * 7);
    EXPECT_EQ(cur.total, 1800);
    EXPECT_EQ(cur.records, 1800);
    EXPECT_EQ(cur.size, 7);
    EXPECT_EQ(cur.compounds, 0);
    Head flt = readHead(FltTZFile, &size);
    EXPECT_EQ(size, 32 + 576 * 7);
    EXPECT_EQ(flt.total, 576);
    EXPECT_EQ(flt.records, 576);
    EXPECT_EQ(flt.size, 7);
    EXPECT_EQ(flt.compounds, 0);
    // The copy taken at the start holds the result split into single bets.
    Head temp = readHead(TempTZFile, &size);
    EXPECT_EQ(temp.records, 2376);

    // Pages of 1000 through the model.
    EXPECT_EQ(result->lblResultCount->text(), "1800");
    EXPECT_EQ(result->lblTotalPage->text(), "2");
    EXPECT_EQ(result->Model()->LineCount(), 1000);
    EXPECT_EQ(result->Model()->Key(0), " 1");
    EXPECT_EQ(result->Model()->Value(0), "01 02 03 04 05 + 01 02");
    dvtest::grabToPng(&w, "main_road_filtered");
    result->btnNextPage->click();
    EXPECT_EQ(result->edtCurPage->text(), "2");
    EXPECT_EQ(result->Model()->LineCount(), 800);
    EXPECT_EQ(result->Model()->Key(799), " 1800");
    result->btnNextPage->click(); // stays on the last page
    EXPECT_EQ(result->edtCurPage->text(), "2");
    result->btnPriorPage->click();
    result->btnPriorPage->click();
    EXPECT_EQ(result->edtCurPage->text(), "1");

    // Undo brings back the bet as it was, redo the filtered result.
    QAction* undo = w.Action("actUnDo");
    QAction* redo = w.Action("actReDo");
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(result->lblResultCount->text(), "2376");
    EXPECT_EQ(stream.RecordCount, 792);
    EXPECT_TRUE(redo->isEnabled());
    redo->trigger();
    EXPECT_EQ(result->lblResultCount->text(), "1800");
    EXPECT_EQ(stream.RecordCount, 1800);

    // Save as text: GBK with CR LF, one bet a line.
    QDir().mkpath(dvtest::programFolder() + "/road");
    const QString out = dvtest::programFolder() + "/road/result.txt";
    QFile::remove(out);
    modal.answer(0, out);
    w.RunAction("actSaveResult");
    EXPECT_EQ(modal.texts().back(), "投注结果保存成功！");
    const QByteArray bytes = dv::TTextFile::ReadBytes(out);
    EXPECT_TRUE(bytes.startsWith("01 02 03 04 05 + 01 02\r\n01 02 03 04 05 + 01 03\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 1800);
    EXPECT_EQ(bytes.count('\n'), 1800);
    w.close();
}

TEST(MainRoad, CancelOfTheRunKeepsTheResultAndSaysSo) {
    QFile::remove(dvtest::programFolder() + "/LastProj.tmp");
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    w.show();
    TChipStream& stream = *w.Context().ResultStream;
    stream.AppendChipText("01 02 03 04 05 06 07 08 09 10 11 12 + 01 02 03");
    stream.WriteHeader();
    QFile cur(CurTZFile);
    ASSERT_TRUE(cur.open(QIODevice::ReadOnly));
    const QByteArray bytes = cur.readAll();
    cur.close();
    w.ShowResultPage(QString(), 1, true);
    if (!w.CommFltFrame()->RowCheck(1)->isChecked()) w.CommFltFrame()->RowCheck(1)->click();

    // The user presses "取消" while the bets are judged.
    dv::TfrmProgress* progress = dv::TfrmProgress::Instance();
    QTimer clicker;
    clicker.setInterval(0);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        if (progress->isVisible() && progress->lblInfo->text() == "正在进行过滤处理，请稍等 ...") progress->btnCancel->click();
    });
    clicker.start();
    ShowFltInfo = false; // a cancel is told all the same
    w.RunAction("actFilter");
    clicker.stop();
    ShowFltInfo = true;
    ASSERT_EQ(modal.texts().size(), 1);
    EXPECT_EQ(modal.texts().back(), "过滤操作被取消！\r\n投注结果保持过滤前的内容不变。");
    ASSERT_TRUE(cur.open(QIODevice::ReadOnly));
    EXPECT_EQ(cur.readAll(), bytes);
    EXPECT_EQ(w.ResultSide()->lblResultCount->text(), "2376");
    EXPECT_EQ(stream.CompoundCount, 1);
    EXPECT_FALSE(progress->isVisible());
    w.SetProjModified(false);
    w.close();
}

} // namespace
