/*
 * Exercises the configuration dialog and the about dialog against real ini files and folders. The
 * constructor fills the controls from the SYSTEM section, and applying checks the entries, writes
 * them back and passes them on to the running program through globals such as ChipDir and through
 * the UnDoList and CheckNet pointers set by the caller. Modal windows are worked by functions
 * given to ScriptedModal, which also records message boxes. The globals outlive a test, so their
 * state has to be kept in mind when tests are added or reordered.
 */
#include "TfrmAbout.h"
#include "TfrmBaseConfig.h"
#include "dv_test_support.h"
#include "unt_AppPath.h"
#include "unt_ChipStream.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"
#include "unt_TextFile.h"
#include "unt_UnDoList.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace dv;

namespace {
// The file is removed before the ini object is made, so values from an earlier run cannot pass for
// defaults. Each test uses a file name of its own.
std::shared_ptr<TExtIniFile> freshIni(const char* name) {
    const QString path = TAppPath::Resolve(QString::fromLatin1(name));
    QFile::remove(path);
    return TExtIniFile::ForPath(path);
}
} // namespace

TEST(ConfigDialog, DefaultsThenApplyWritesEveryKey) {
    auto ini = freshIni("config-defaults.ini");
    TfrmConfig dlg(nullptr, ini);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("系统配置"));
    ASSERT_EQ(dlg.pageConfig->count(), 3);
    EXPECT_EQ(dlg.pageConfig->tabText(0), QStringLiteral(" 常规设置 "));
    EXPECT_EQ(dlg.pageConfig->tabText(1), QStringLiteral(" 投注设置 "));
    EXPECT_EQ(dlg.pageConfig->tabText(2), QStringLiteral(" 网络配置 "));
    EXPECT_EQ(dlg.btnApply->text(), QStringLiteral("应 用"));
    EXPECT_EQ(dlg.btnHelp->text(), QStringLiteral("帮 助"));
    EXPECT_EQ(dlg.pageConfig->currentIndex(), 0);
    for (QCheckBox* c : {dlg.chkShowExceed, dlg.chkAutoUpdate, dlg.chkScan360, dlg.chkShowChipInfo, dlg.chkShowFltInfo,
                         dlg.chkAutoLoadProj, dlg.chkReDo, dlg.chkCheckInternet})
        EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_FALSE(dlg.chkUncombineBeforeFlt->isChecked());
    // The default folder carries a trailing slash, in the edit as well as in the ini file.
    EXPECT_EQ(dlg.edtChipDir->text(), TAppPath::ProgramFolder() + "/user/");
    EXPECT_EQ(dlg.edtRedoTimes->value(), 5);
    EXPECT_EQ(dlg.edtRedoTimes->minimum(), 1);
    EXPECT_TRUE(dlg.rdbUseSysProxy->isChecked());
    // The address can be edited only while the dialog's own proxy is chosen; the default is that
    // of the system.
    EXPECT_FALSE(dlg.edtProxyIP->isEnabled());
    EXPECT_TRUE(dlg.rdbClearFlt4Load[0]->isChecked());
    EXPECT_TRUE(dlg.rdbSaveFlt2Batch[0]->isChecked());
    EXPECT_EQ(dlg.rdbClearFlt4Load[2]->text(), QStringLiteral("否"));
    EXPECT_TRUE(dlg.lblScreen->text().contains(QStringLiteral(" × ")));
    EXPECT_TRUE(dlg.lblMemory->text().endsWith(QStringLiteral(" MB")));
    // Draws each page once. The pictures are not judged here; the loop ends on the last page, so
    // the page to be stored is chosen again below.
    for (int i = 0; i < 3; ++i) {
        dlg.pageConfig->setCurrentIndex(i);
        dvtest::grabToPng(&dlg, QStringLiteral("frmConfig-%1").arg(i));
    }
    // Applying stores the current page, hence the "1" for pageConfig below; the start value 0
    // would not show that it was written.
    dlg.pageConfig->setCurrentIndex(1);

    QTest::mouseClick(dlg.btnApply, Qt::LeftButton);
    // Switches are compared as raw text: true is stored as "1 " with a trailing blank and false as
    // "0". Numbers and radio groups have no such blank.
    const struct { const char* key; const char* value; } written[] = {
        {"pageConfig", "1"}, {"chkShowExceed", "1 "}, {"autoupdate", "1 "}, {"Scan360", "1 "},
        {"ShowChipInfo", "1 "}, {"ShowFltInfo", "1 "}, {"UncombineBeforeFlt", "0"}, {"AutoLoadProj", "1 "},
        {"chkReDo", "1 "}, {"edtRedoTimes", "5"}, {"rdbUseProxy", "0"}, {"edtProxyIP", ""}, {"edtProxyPort", ""},
        {"rdbUseSysProxy", "1 "}, {"rdbNotUseProxy", "0"}, {"chkCheckInternet", "1 "}, {"ClearFlt4Load", "0"},
        {"SaveFlt2Batch", "0"},
    };
    // The fallback "missing" tells a key that was never written from one written empty, such as
    // edtProxyIP.
    for (const auto& w : written)
        EXPECT_EQ(ini->ReadString("SYSTEM", w.key, "missing"), QString::fromLatin1(w.value)) << w.key;
    EXPECT_EQ(ini->ReadString("SYSTEM", "DefaultChipDir", "missing"), TAppPath::ProgramFolder() + "/user/");
}

TEST(ConfigDialog, StoredValuesAndApplyingThem) {
    auto ini = freshIni("config-stored.ini");
    ini->WriteInteger("SYSTEM", "ClearFlt4Load", 2);
    // Outside the choices 0 to 2, to see that the dialog falls back to the first one.
    ini->WriteInteger("SYSTEM", "SaveFlt2Batch", 7);
    ini->WriteBool("SYSTEM", "rdbUseProxy", true);
    ini->WriteBool("SYSTEM", "rdbUseSysProxy", false);
    ini->WriteString("SYSTEM", "edtProxyIP", "10.0.0.1");
    // With redo off, the number of steps must be locked as well.
    ini->WriteBool("SYSTEM", "chkReDo", false);
    ini->WriteInteger("SYSTEM", "pageConfig", 2);
    ini->WriteBool("SYSTEM", "ShowFltInfo", false);

    TChipStream stream(TAppPath::Resolve("~CurTZ.tmp"));
    TUnDoList undo(&stream);
    bool checkNet = false;
    TfrmConfig dlg(nullptr, ini);
    // Given before the dialog is applied, because applying writes through both pointers.
    dlg.UnDoList = &undo;
    dlg.CheckNet = &checkNet;
    EXPECT_TRUE(dlg.rdbClearFlt4Load[2]->isChecked());
    EXPECT_TRUE(dlg.rdbSaveFlt2Batch[0]->isChecked()); // another value leaves "提示"
    EXPECT_TRUE(dlg.rdbUseProxy->isChecked());
    EXPECT_TRUE(dlg.edtProxyIP->isEnabled());
    EXPECT_EQ(dlg.edtProxyIP->text(), QStringLiteral("10.0.0.1"));
    EXPECT_FALSE(dlg.edtRedoTimes->isEnabled());
    EXPECT_EQ(dlg.pageConfig->currentIndex(), 2);
    EXPECT_FALSE(dlg.chkShowFltInfo->isChecked());

    // The controls follow their switches.
    dlg.rdbNotUseProxy->setChecked(true);
    EXPECT_FALSE(dlg.edtProxyIP->isEnabled());
    EXPECT_FALSE(dlg.edtProxyPort->isEnabled());
    dlg.chkReDo->setChecked(true);
    EXPECT_TRUE(dlg.edtRedoTimes->isEnabled());
    dlg.edtRedoTimes->setValue(8);
    // The choice is stored as its index in the button array, so 1 is expected in the ini file
    // below.
    dlg.rdbSaveFlt2Batch[1]->setChecked(true);
    QTemporaryDir base;
    const QString bets = base.path() + "/bets"; // not there yet: made when applied
    dlg.edtChipDir->setText(bets);

    dvtest::ScriptedModal modal;
    // Clicks OK from within the modal call, so applying and closing take the same path as for a
    // user.
    modal.onDialog([&](QDialog* d) {
        EXPECT_EQ(d, &dlg);
        QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
        return d->result();
    });
    EXPECT_EQ(TModalSeam::Exec(&dlg), int(QDialog::Accepted));
    EXPECT_EQ(ini->ReadInteger("SYSTEM", "SaveFlt2Batch", -1), 1);
    EXPECT_EQ(ini->ReadInteger("SYSTEM", "edtRedoTimes", -1), 8);
    EXPECT_TRUE(undo.Enabled);
    EXPECT_EQ(undo.MaxCount(), 8);
    // Eight steps mean eight undo files, the last of them ~undo8.tmp.
    ASSERT_EQ(undo.FileNames.size(), 8);
    EXPECT_EQ(undo.FileNames.last(), TAppPath::Resolve("~undo8.tmp"));
    EXPECT_TRUE(checkNet);
    // The folder was typed without a closing slash; applying adds it and creates the folder.
    EXPECT_EQ(ChipDir, bets + "/");
    EXPECT_TRUE(QFileInfo(ChipDir).isDir());
    EXPECT_FALSE(ShowFltInfo);

    // Cancel keeps what is stored.
    TfrmConfig again(nullptr, ini);
    // Changed but never applied, so the 8 from the first dialog must survive.
    again.edtRedoTimes->setValue(3);
    QTest::mouseClick(again.btnCancel, Qt::LeftButton);
    EXPECT_EQ(again.result(), int(QDialog::Rejected));
    EXPECT_EQ(ini->ReadInteger("SYSTEM", "edtRedoTimes", -1), 8);
}

TEST(ConfigDialog, ADefaultFolderThatCannotBeMadeIsRefusedARelativeOneLivesInTheProgramFolder) {
    auto ini = freshIni("config-badfolder.ini");
    QTemporaryDir base;
    // A plain file used as the parent: no folder can be created below it, whatever rights the user
    // has.
    const QString file = base.path() + "/afile";
    ASSERT_TRUE(TTextFile::WriteBytes(file, "x"));
    // ChipDir is global and will be changed here, so it is put back at the end.
    const QString before = ChipDir;
    TfrmConfig dlg(nullptr, ini);
    dlg.edtChipDir->setText(file + "/bets");
    dlg.edtRedoTimes->setValue(9);
    dvtest::ScriptedModal modal;
    modal.onDialog([&](QDialog* d) {
        d->show();
        // The first click is refused, and the page with the folder edit comes to the front. The
        // second, with a usable folder, closes the dialog; both happen within one modal call.
        QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible()); // refused: the dialog stays for another folder
        EXPECT_EQ(dlg.pageConfig->currentIndex(), 1);
        dlg.edtChipDir->setText("MyBets");
        QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
        return d->result();
    });
    EXPECT_EQ(TModalSeam::Exec(&dlg), int(QDialog::Accepted));
    // The requests also contain the dialog itself, so only the warnings are collected. Exactly one
    // is expected, from the first try.
    QStringList boxes;
    for (const auto& r : modal.requests())
        if (r.kind == ModalKind::Warning) boxes << r.text;
    EXPECT_EQ(boxes, QStringList{QStringLiteral("文件默认打开与保存路径不存在，也无法建立：\r\n%1/bets/\r\n请选择一个可以使用的文件夹。")
                                     .arg(QDir::toNativeSeparators(file))});
    EXPECT_NE(before, ChipDir);
    // The second try, relative: under the program folder, as the next start reads it.
    EXPECT_EQ(ChipDir, TAppPath::ProgramFolder() + "/MyBets/");
    EXPECT_TRUE(QFileInfo(ChipDir).isDir());
    // The ini file keeps the relative name as typed, and only ChipDir holds the full path.
    EXPECT_EQ(ini->ReadString("SYSTEM", "DefaultChipDir", ""), "MyBets");
    EXPECT_EQ(ini->ReadInteger("SYSTEM", "edtRedoTimes", -1), 9);
    // This folder was made in the real program folder, not in the temporary one, so the test has
    // to remove it itself.
    QDir(ChipDir).removeRecursively();
    ChipDir = before;
}

TEST(ConfigDialog, AProxyWithoutAddressOrWithABadPortIsRefused) {
    auto ini = freshIni("config-proxy.ini");
    TfrmConfig dlg(nullptr, ini);
    dlg.rdbUseProxy->setChecked(true);
    const QString noHost = QStringLiteral("请填写代理服务器的地址。");
    const QString badPort = QStringLiteral("代理服务器的端口必须是 1 到 65535 之间的整数。");
    // An empty refusal marks an accepted case. 0 and 65536 lie just outside the range of ports,
    // "99999x" is no number, and blanks around a valid port do no harm.
    const struct { const char* host; const char* port; QString refusal; } cases[] = {
        {"", "3128", noHost},        {"proxy.lan", "", badPort},     {"proxy.lan", "99999x", badPort},
        {"proxy.lan", "0", badPort}, {"proxy.lan", "65536", badPort}, {"proxy.lan", " 3128 ", QString()},
    };
    for (const auto& c : cases) {
        // Written afresh in each round: if it is still there after a refusal, nothing was stored.
        ini->WriteString("SYSTEM", "edtProxyPort", "unchanged");
        dlg.edtProxyIP->setText(c.host);
        dlg.edtProxyPort->setText(c.port);
        // A new script per round, so that texts() holds only the messages of this case.
        dvtest::ScriptedModal modal;
        EXPECT_EQ(dlg.ApplySettings(), c.refusal.isEmpty()) << c.host << c.port;
        EXPECT_EQ(modal.texts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal}) << c.host << c.port;
        EXPECT_EQ(ini->ReadString("SYSTEM", "edtProxyPort", ""), c.refusal.isEmpty() ? QString(c.port) : "unchanged");
    }
    // Not using a proxy of its own: the edits are not judged.
    dlg.rdbNotUseProxy->setChecked(true);
    // Would be refused as a port if the proxy were in use.
    dlg.edtProxyPort->setText("abc");
    dvtest::ScriptedModal modal;
    EXPECT_TRUE(dlg.ApplySettings());
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST(ConfigDialog, FolderPickerFillsTheFolderEdit) {
    auto ini = freshIni("config-folder.ini");
    TfrmConfig dlg(nullptr, ini);
    const QString target = TAppPath::Resolve("user/picked");
    // The picker chooses among existing folders, so the target has to be there first.
    QDir().mkpath(target);
    dvtest::ScriptedModal modal;
    modal.onDialog([&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        EXPECT_TRUE(fd);
        // Leaves at once if another dialog turned up, since the lines below would use a null
        // pointer. The casts to int give both returns the same type, which the lambda needs.
        if (!fd) return int(QDialog::Rejected);
        EXPECT_EQ(fd->windowTitle(), QStringLiteral("选择目录"));
        EXPECT_EQ(fd->fileMode(), QFileDialog::Directory);
        fd->setDirectory(target);
        fd->selectFile(target);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(dlg.btnSelectDir, Qt::LeftButton);
    // The edit has a closing slash that the target lacks; cleanPath evens that out, and the next
    // line checks the slash on its own.
    EXPECT_EQ(QDir::cleanPath(dlg.edtChipDir->text()), QDir::cleanPath(target));
    EXPECT_TRUE(dlg.edtChipDir->text().endsWith(u'/'));
}

TEST(AboutDialog, ShowsProductVersionAndLink) {
    QUrl opened;
    // Catches the address instead of starting a browser. The opener is shared by the whole process
    // and refers to a local variable, so it must not stay in place after this test.
    TShareFunc::SetUrlOpener([&](const QUrl& u) {
        opened = u;
        return true;
    });
    TfrmAbout dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("关于..."));
    dlg.SetInfo("dediVantiro", "1.13", "https://dedivantiro.example/");
    dvtest::ScriptedModal modal;
    modal.onDialog([&](QDialog* d) {
        d->show();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("关于 dediVantiro"));
        EXPECT_EQ(dlg.lblProduct->text(), QStringLiteral("dediVantiro"));
        EXPECT_EQ(dlg.lblVersion->text(), QStringLiteral("版本号: V1.13"));
        EXPECT_TRUE(dlg.lblHomePage->text().contains(QStringLiteral("https://dedivantiro.example/")));
        EXPECT_EQ(dlg.lblDate->text().size(), 10); // yyyy-MM-dd of the program file
        EXPECT_FALSE(dlg.lblVendor->text().isEmpty());
        dvtest::grabToPng(d, "frmAbout");
        // Sends the label's signal directly, which avoids having to hit the link text with the
        // mouse.
        emit dlg.lblHomePage->linkActivated(QStringLiteral("https://dedivantiro.example/"));
        QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
        return d->result();
    });
    EXPECT_EQ(TModalSeam::Exec(&dlg), int(QDialog::Accepted));
    EXPECT_EQ(opened, QUrl("https://dedivantiro.example/"));
    EXPECT_EQ(modal.texts(), QStringList{QStringLiteral("frmAbout")}); // the dialog itself, no box

    // No program to show web pages: the click says so and where the link leads.
    TShareFunc::SetUrlOpener([](const QUrl&) { return false; });
    emit dlg.lblHomePage->linkActivated(QStringLiteral("https://dedivantiro.example/"));
    // The first recorded text is the about dialog from above, so mid(1) leaves just the message of
    // this click.
    EXPECT_EQ(modal.texts().mid(1), QStringList{QStringLiteral("没有找到可以打开该网页的浏览器，请在浏览器中打开以下地址：\r\n"
                                                               "https://dedivantiro.example/")});
    // Takes the failing opener out again, so that later tests in the same process do not inherit
    // it.
    TShareFunc::SetUrlOpener({});
}
