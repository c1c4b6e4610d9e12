// What a new user meets first: Qt's own texts in Chinese, file dialogs in the user folder, boxes
// over the window they belong to.
#include "TfrmFileBase.h"
#include "unt_AppMain.h"
#include "unt_AppPath.h"
#include "unt_CurLotInit.h"
#include "unt_LotteryVar.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"
#include "dv_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FreshStart, StandardButtonsAndFileDialogsSpeakChinese) {
    ASSERT_TRUE(dv::InstallQtTranslations()) << "Qt's Chinese translations are not installed";
    {
        QMessageBox box(QMessageBox::Question, "系统提示", "[是] [否]",
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "是(&Y)");
        EXPECT_EQ(box.button(QMessageBox::No)->text(), "否(&N)");
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "取消");
        QFileDialog dlg;
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        auto* lookIn = dlg.findChild<QLabel*>("lookInLabel");
        ASSERT_NE(lookIn, nullptr);
        EXPECT_EQ(lookIn->text(), "查找范围：");
        auto* buttons = dlg.findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Save)->text(), "保存(&S)");
    }
    dv::RemoveQtTranslations();
    QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Yes);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "&Yes");
}

TEST(FreshStart, FileDialogsStartInTheUserFolderUntilTheUserChoosesAnother) {
    TLotteryInit::InitCurrentLottery();
    EXPECT_EQ(ChipDir, dv::TAppPath::ProgramFolder() + "/user/");
    EXPECT_TRUE(QFileInfo(ChipDir).isDir()); // made at the first start
    QTemporaryDir other;
    const QString missing = other.path() + "/gone";
    dvtest::ScriptedModal modal;
    modal.answer(0, QString()).answer(0, QString()).answer(0, other.filePath("a.kqp"));
    QString file;
    // No folder of its own, and one that no longer exists: the user folder.
    dv::TfrmFileBase::OpenFileDialogFor(nullptr, "投注方案文件(*.kqp)|*.kqp", QString(), false, file);
    dv::TfrmFileBase::SaveFileDialogFor(nullptr, "投注方案文件(*.kqp)|*.kqp", missing, "x", "kqp", file);
    // The user picks a file elsewhere: later dialogs without a folder start there.
    dv::TfrmFileBase::OpenFileDialogFor(nullptr, "投注方案文件(*.kqp)|*.kqp", QString(), false, file);
    dv::TfrmFileBase::OpenFileDialogFor(nullptr, "投注方案文件(*.kqp)|*.kqp", QString(), false, file);
    // A folder of its own that exists is kept.
    dv::TfrmFileBase::OpenFileDialogFor(nullptr, "投注方案文件(*.kqp)|*.kqp", QDir::tempPath(), false, file);
    const QList<dv::ModalRequest> r = modal.requests();
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[0].folder, ChipDir);
    EXPECT_EQ(r[1].folder, ChipDir);
    EXPECT_EQ(r[2].folder, ChipDir);
    EXPECT_EQ(r[3].folder, other.path());
    EXPECT_EQ(r[4].folder, QDir::tempPath());

    // The default folder of the settings has gone since: the user folder, not the folder the
    // program was started from.
    const QString kept = ChipDir;
    ChipDir = missing + "/";
    dv::TModalSeam::ForgetChosenFolder();
    dvtest::ScriptedModal gone;
    gone.answer(0, QString());
    dv::TfrmFileBase::OpenFileDialogFor(nullptr, "投注方案文件(*.kqp)|*.kqp", QString(), false, file);
    ASSERT_EQ(gone.requests().size(), 1);
    EXPECT_EQ(QDir::cleanPath(gone.requests()[0].folder), dv::TAppPath::ProgramFolder() + "/user");
    ChipDir = kept;
}

TEST(FreshStart, BoxesBelongToTheModalDialogInFrontElseTheMainWindow) {
    dvtest::ScriptedModal modal;
    QMainWindow main;
    main.resize(600, 400);
    main.show();
    dv::TModalSeam::SetMainWindow(&main);
    QWidget stray; // a window that is not shown (yet) never holds a box
    TShareFunc::ShowInfoBox("a");
    QDialog dlg(&main);
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.show();
    QApplication::processEvents();
    TShareFunc::ShowWarningBox("b");
    TShareFunc::AskBox("c", QMessageBox::Yes | QMessageBox::No, &stray);
    TShareFunc::AskBox("d", QMessageBox::Yes | QMessageBox::No, &main); // the caller's own window
    dlg.hide();
    QApplication::processEvents();
    TShareFunc::ShowErrorBox("e");
    TShareFunc::ShowErrorBox("f", &stray);
    dv::TModalSeam::SetMainWindow(nullptr);
    const QList<dv::ModalRequest> r = modal.requests();
    ASSERT_EQ(r.size(), 6);
    EXPECT_TRUE(r[0].owner == &main || r[0].owner == QApplication::activeWindow()) << "a";
    EXPECT_EQ(r[1].owner, &dlg);
    EXPECT_EQ(r[2].owner, &dlg);
    EXPECT_EQ(r[3].owner, &main);
    for (int i : {4, 5}) {
        EXPECT_NE(r[i].owner, &dlg) << i;
        EXPECT_NE(r[i].owner, &stray) << i;
        EXPECT_NE(r[i].owner, nullptr) << i;
    }
}

} // namespace
