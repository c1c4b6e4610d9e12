// The media dialogs as the main window opens them: the advanced slots with the real ball grid
// and media bet dialog, the template editors' picker, and the batch page of the super media
// dialog running saved media files through the main window's filter run (undo snapshot
// included), which waits while another job runs.
#include "TSupMTFilter.h"
#include "TfraFltSide.h"
#include "TfraLotFsChip.h"
#include "TfraResultSide.h"
#include "TfrmFltSupMComp.h"
#include "TfrmFltSupMedia.h"
#include "TfrmIniEditor.h"
#include "TfrmMain.h"
#include "TfrmMtChipEdit.h"
#include "unt_ChipStream.h"
#include "unt_FilterCatalogue.h"
#include "unt_FilterFactory.h"
#include "unt_FltDialogHooks.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"
#include "unt_MediaFiles.h"
#include "unt_MediaTemplates.h"
#include "unt_ProgressSink.h"
#include "unt_TextFile.h"
#include "app_test_filters.h"
#include "dv_test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using dv::TfraFltSide;

using dvtest::slotOf;

const QString kTitan = "01 03 09 15 22 27 + 04 11";

} // namespace

TEST(MediaDialogEntries, TheSlotsOpenTheMediaDialogsWithTheBallGridAndTheMediaBetDialog) {
    QFile::remove(dvtest::programFolder() + "/LastProj.tmp");
    dvtest::registerCatalogueTypes();
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    w.show();
    TfraFltSide* side = w.FltSide();

    const int media = slotOf("超级媒体过滤");
    ASSERT_GT(media, 0);
    QLineEdit* edit = side->Slot(media).Edit;
    const QString first = "Y|体坛周报|" + kTitan + "|2-4|0-6|保留";
    edit->setText(first);
    modal.onDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<dv::TfrmFltSupMedia*>(d);
        EXPECT_NE(dlg, nullptr) << d->objectName().toStdString();
        if (!dlg) return int(QDialog::Rejected);
        dlg->show();
        QApplication::processEvents();
        EXPECT_EQ(dlg->windowTitle(), "超级媒体过滤");
        EXPECT_EQ(dlg->FLines, QStringList{first});
        // the real ball grid: six front balls clicked
        auto* grid = qobject_cast<dv::TfraLotFsChip*>(dlg->fraChip);
        EXPECT_NE(grid, nullptr);
        if (!grid) return int(QDialog::Rejected);
        dlg->rdbEditMod->setChecked(true);
        grid->ClearAll();
        for (int n = 1; n <= 6; ++n) QTest::mouseClick(grid->Ball(1, n), Qt::LeftButton);
        dlg->cbxMTName->setCurrentText("南方体育");
        dlg->btnAdd->click();
        EXPECT_EQ(dlg->FLines.size(), 2);
        // a line without a compound clears the grid
        dlg->LineToControls("Y|足彩310||2-4|0-6|保留");
        EXPECT_EQ(grid->GetChipText(), "");
        dlg->LineToControls(dlg->FLines[1]);
        EXPECT_EQ(grid->GetChipText(), "01 02 03 04 05 06");
        dvtest::grabToPng(dlg, "supmedia_from_slot");
        dlg->btnOK->click();
        return dlg->result();
    });
    side->Slot(media).Button->click();
    EXPECT_TRUE(edit->text().contains(first));
    EXPECT_TRUE(edit->text().contains("Y|南方体育|01 02 03 04 05 06|2-4|0-6|保留")) << edit->text().toStdString();

    const int comp = slotOf("超级媒体对比过滤");
    ASSERT_GT(comp, 0);
    side->Slot(comp).Edit->setText(";");
    // the comparison dialog, and inside it the media bet dialog of the main window's side
    modal.onDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<dv::TfrmFltSupMComp*>(d);
        EXPECT_NE(dlg, nullptr) << d->objectName().toStdString();
        if (!dlg) return int(QDialog::Rejected);
        dlg->show();
        dlg->btnMTAdd->click();
        EXPECT_EQ(dlg->Media().size(), 1u);
        if (!dlg->Media().empty()) {
            EXPECT_EQ(dlg->Media()[0].MediaName, "体坛_周报");
            EXPECT_EQ(dlg->Media()[0].ChipText, kTitan);
        }
        dvtest::grabToPng(dlg, "supmcomp_from_slot");
        return int(QDialog::Rejected);
    });
    modal.onDialog([&](QDialog* d) {
        auto* bet = qobject_cast<dv::TfrmMtChipEdit*>(d);
        EXPECT_NE(bet, nullptr) << d->objectName().toStdString();
        if (!bet) return int(QDialog::Rejected);
        bet->cbxMTName->setCurrentText("体坛|周报");
        bet->chkAutoAdd->setChecked(false);
        bet->SetChipText(kTitan);
        bet->btnOK->click();
        return bet->result();
    });
    side->Slot(comp).Button->click();
    // closed: the slot keeps its text
    EXPECT_EQ(side->Slot(comp).Edit->text(), ";");
    w.SetProjModified(false);
    w.close();
}

TEST(MediaDialogEntries, TheTemplatePickerIsTheTemplateEditorsWindow) {
    dvtest::ScriptedModal modal;
    dv::TfrmMain w; // installs the hooks
    const QString path = dv::TMediaTemplates::FilePath(dv::TMediaTemplates::MediaFilter);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(dv::TTextFile::WriteGbk(path, "[稳健]\r\n体坛周报=2-5@_@1-6\r\n[激进]\r\n体坛周报=3-4@_@2-5\r\n"));
    modal.onDialog([](QDialog* d) {
        auto* f = qobject_cast<dv::TfrmIniEditor*>(d);
        EXPECT_NE(f, nullptr);
        if (!f) return int(QDialog::Rejected);
        f->Templates()->setCurrentRow(1);
        return f->Confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    dv::TfrmFltSupMedia dlg(&w);
    dlg.LoadFilterText("Y|体坛周报|" + kTitan + "|2-4|0-6|保留", true);
    dlg.btnApplyMod->click();
    EXPECT_EQ(dlg.FLines, QStringList{"Y|体坛周报|" + kTitan + "|3-4|2-5|保留"});
    w.SetProjModified(false);
}

TEST(MediaDialogEntries, TheBatchPageRunsSavedMediaFilesThroughTheMainWindowsFilterRun) {
    QFile::remove(dvtest::programFolder() + "/LastProj.tmp");
    dvtest::registerCatalogueTypes();
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    w.show();
    TChipStream& stream = *w.Context().ResultStream;
    // 56 bets; 10 of them share only 2 numbers with 01-05 (06 07 08 and two of 01-05)
    stream.AppendChipText("01 02 03 04 05 06 07 08 + 01 02");
    stream.WriteHeader();
    w.ShowResultPage(QString(), 1, true);
    ASSERT_EQ(w.ResultSide()->lblResultCount->text(), "56");
    QDir().mkpath(dvtest::programFolder() + "/data/mt");
    const QString slm = dvtest::programFolder() + "/data/mt/批量.slm";
    ASSERT_TRUE(dv::TMediaFiles::SaveSlm(slm, "Y|甲|01 02 03 04 05|0-2|0-7|删除"));

    dv::TfrmFltSupMedia dlg(&w);
    dlg.SetBatchFiles({slm});
    // while another job runs the batch waits
    {
        dv::TJobScope job;
        modal.answer(QMessageBox::Ok);
        EXPECT_FALSE(dlg.BatchFilterClick());
        EXPECT_EQ(modal.texts().back(), "对不起，当前正在执行其他操作，请稍候再试！");
        EXPECT_EQ(stream.TotalBets, 56);
    }
    ShowFltInfo = true;
    modal.answer(QMessageBox::Ok);
    EXPECT_TRUE(dlg.BatchFilterClick());
    EXPECT_TRUE(modal.texts().back().startsWith("过滤前为：56 注。\r\n过滤后为：46 注。")) << modal.texts().back().toStdString();
    EXPECT_EQ(stream.TotalBets, 46);
    EXPECT_EQ(w.ResultSide()->lblResultCount->text(), "46");
    // the main window's filter set now is the batch
    dv::TFilterFactory& f = *w.Context().FilterFactory;
    ASSERT_EQ(f.GetCount(), 1);
    EXPECT_EQ(f.GetFilter(0)->FltName, "超级媒体过滤");
    EXPECT_EQ(f.GetFilter(0)->FltText, slm);
    // the run took its undo snapshot
    QAction* undo = w.Action("actUnDo");
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(w.ResultSide()->lblResultCount->text(), "56");
    // a listed file that is gone: the run asks whether to go on without it (No cancels)
    dlg.SetBatchFiles({dvtest::programFolder() + "/data/mt/没有.slm"});
    modal.answer(QMessageBox::No).answer(QMessageBox::Ok);
    EXPECT_FALSE(dlg.BatchFilterClick());
    EXPECT_EQ(modal.texts().back(), "过滤条件设置错误，过滤操作被取消！");
    EXPECT_EQ(w.ResultSide()->lblResultCount->text(), "56");
    w.SetProjModified(false);
    w.close();
}
