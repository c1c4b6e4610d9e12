/*
 * Drives the batch filter dialogs through their widgets, with scripted answers for the message
 * boxes they open. The first test follows a list file into the list widget and back to disk; the
 * others press OK and check the bets. For those, BatchDialogRun hands the result stream, the undo
 * list and a reload callback to the dialogs through SetHost, which must happen before btnOKClick
 * and be undone before these objects go. Expected counts come from the bets' front sums.
 */
#include "TfrmBaseBatchFlt.h"
#include "batch_test_types.h"
#include "dv_test_support.h"
#include "unt_ChipStream.h"
#include "unt_LotteryVar.h"
#include "unt_TextFile.h"
#include "unt_UnDoList.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace dv;
using namespace dvtest;

namespace {
QString Work(const QString& name) { return TAppPath::ProgramFolder() + u'/' + name; }
} // namespace

TEST(BatchFltDialog, ListFileWithToleranceLineAndDuplicates) {
    const QString list = Dir() + "/dialog.kqb";
    ASSERT_TRUE(TTextFile::WriteGbk(list, "E|1-2\r\n@1 1 --- --- /p/a---b.flt\r\n@1 0 --- --- /p/c.kqp\r\n"));
    TfrmBatchFlt w;
    w.LoadList(list);
    EXPECT_TRUE(w.chkCanErr->isChecked());
    EXPECT_EQ(w.edtCanErr1->value(), 1);
    EXPECT_EQ(w.edtCanErr2->value(), 2);
    ASSERT_EQ(w.lstFileList->count(), 2);
    EXPECT_EQ(w.lstFileList->item(0)->text(), QStringLiteral("/p/a---b.flt"));
    EXPECT_EQ(w.lstFileList->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(w.lblFileCount->text(), QStringLiteral("0/2"));

    dvtest::ScriptedModal modal;
    // The first answer supplies two paths, one per line; the second says No to adding /p/c.kqp
    // again. So only /p/d.flt joins the list, which grows from 2 to 3.
    modal.answer(QMessageBox::Ok, "/p/c.kqp\r\n/p/d.flt").answer(QMessageBox::No);
    w.btnAddFileClick();
    EXPECT_EQ(modal.texts().last(), QStringLiteral("该过滤方案文件已经存在，确实需要再次添加吗？\r\n/p/c.kqp"));
    ASSERT_EQ(w.lstFileList->count(), 3);
    EXPECT_EQ(w.lstFileList->item(2)->text(), QStringLiteral("/p/d.flt"));
    EXPECT_EQ(w.lstFileList->item(2)->checkState(), Qt::Unchecked);

    // The third row moves up one place, ahead of /p/c.kqp, and the saved file below has to keep
    // that order.
    w.lstFileList->setCurrentRow(2);
    w.MoveSelected(-1);
    EXPECT_EQ(w.lstFileList->item(1)->text(), QStringLiteral("/p/d.flt"));
    w.SaveList(list);
    EXPECT_EQ(TTextFile::ReadGbk(list),
              QStringLiteral("E|1-2\r\n@1 1 --- --- /p/a---b.flt\r\n@1 0 --- --- /p/d.flt\r\n@1 0 --- --- /p/c.kqp\r\n"));

    dvtest::ScriptedModal keep; // answers No
    w.btnDeleteAllClick();
    EXPECT_EQ(w.lstFileList->count(), 3);
    EXPECT_EQ(keep.texts(), QStringList{"确实要删除列表中的全部文件吗？\r\n备注：这些文件只是从列表中删除，不会被从硬盘删除！"});
}

class BatchDialogRun : public ::testing::Test {
protected:
    std::unique_ptr<TChipStream> result;
    std::unique_ptr<TUnDoList> undo;
    int reloads = 0;
    std::vector<TBinChipF> bets = RandomSingles(500, 21);
    void SetUp() override {
        QFile::remove(Work("~CurTZ.tmp"));
        result = std::make_unique<TChipStream>(Work("~CurTZ.tmp"));
        result->AppendChips(bets.data(), int64_t(bets.size()));
        undo = std::make_unique<TUnDoList>(result.get());
        TfrmBaseBatchFlt::SetHost({result.get(), undo.get(), [this] { ++reloads; }});
    }
    void TearDown() override {
        // The host holds bare pointers to both objects, so it is emptied first; undo then goes
        // before the result it points to.
        TfrmBaseBatchFlt::SetHost({});
        undo.reset();
        result.reset();
    }
};

TEST_F(BatchDialogRun, RunsTheListAndReportsTheCounts) {
    TfrmBatchFlt w;
    w.AddEntry({WriteProject("d2", "2|0"), true, 1});
    w.AddEntry({WriteProject("d3", "3|0"), true, 1});
    w.chkCanErr->setChecked(true);
    w.edtCanErr1->setValue(0);
    w.edtCanErr2->setValue(1);
    int64_t kept = 0;
    // With the range 0..1 a bet falls only when both projects reject it, so its sum is divisible
    // by 2 and 3. Sum 20 is kept, sum 30 is not.
    for (const auto& b : bets) kept += !(FrontSum(b) % 6 == 0);
    dvtest::ScriptedModal modal;
    w.btnOKClick();
    ASSERT_EQ(modal.texts().size(), 1);
    EXPECT_TRUE(modal.texts()[0].startsWith(QStringLiteral("过滤前为：500 注。\r\n过滤后为：%1 注。").arg(kept)));
    EXPECT_EQ(result->RecordCount, kept);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(undo->CanUnDo());
}

TEST_F(BatchDialogRun, AMissingOrBrokenProjectStopsBeforeAnyBetIsTouched) {
    result->WriteHeader();
    const QByteArray before = TTextFile::ReadBytes(Work("~CurTZ.tmp"));
    TfrmBatchFlt w;
    const QString missing = Dir() + "/nowhere---.flt";
    w.AddEntry({WriteProject("e2", "2|0"), true, 1});
    w.AddEntry({missing, true, 0});
    dvtest::ScriptedModal modal;
    w.btnOKClick();
    // The box about the missing file is the only one, so nothing else was asked or reported.
    EXPECT_EQ(modal.texts(), QStringList{"方案文件不存在，请检查或删除后重试！\r\n" + missing});

    w.lstFileList->clear();
    const QString bad = WriteProject("ebad", "bad");
    w.AddEntry({bad, false, 0});
    dvtest::ScriptedModal modal2; // "忽略并继续吗？" answered No
    w.btnOKClick();
    EXPECT_EQ(modal2.texts().last(), "过滤条件设置错误，过滤操作被取消！\r\n" + bad);
    result->WriteHeader();
    EXPECT_EQ(TTextFile::ReadBytes(Work("~CurTZ.tmp")), before);
    // Neither of the two failed runs left a snapshot.
    EXPECT_FALSE(undo->CanUnDo());

    w.lstFileList->clear();
    dvtest::ScriptedModal modal3;
    w.btnOKClick();
    EXPECT_EQ(modal3.texts(), QStringList{"对不起，请选择添加方案文件后再进行批量过滤！"});
}

TEST_F(BatchDialogRun, BatchOfBatchesAndTheLastListOnClose) {
    TBatchListFile::TContent a;
    a.Entries = {{WriteProject("f2", "2|0"), true, 0}};
    const QString fa = Dir() + "/f.kqb";
    ASSERT_TRUE(TBatchListFile::Write(fa, a));
    // A list left by an earlier test would be loaded into the first dialog and add entries to the
    // run.
    QFile::remove(Work("LastBB.tmp"));
    int64_t kept = 0;
    // The one project in the batch is untolerant, so every even sum is rejected.
    for (const auto& b : bets) kept += FrontSum(b) % 2 != 0;
    {
        TfrmBatBatFlt w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("批量批量方案过滤"));
        w.show();
        w.AddEntry({fa, true, 0});
        dvtest::ScriptedModal modal;
        w.btnOKClick();
        EXPECT_EQ(result->RecordCount, kept);
        dvtest::grabToPng(&w, "BatBatFlt");
        w.close();
    }
    // Read after the dialog has been closed and destroyed; the new dialog must then show this same
    // entry.
    EXPECT_EQ(TTextFile::ReadGbk(Work("LastBB.tmp")), "@1 0 --- --- " + fa + "\r\n");
    TfrmBatBatFlt again;
    again.show();
    ASSERT_EQ(again.lstFileList->count(), 1);
    EXPECT_EQ(again.lstFileList->item(0)->text(), fa);
    again.close();
}
