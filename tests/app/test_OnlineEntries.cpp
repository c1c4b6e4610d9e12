// The main window's data-server pieces against loopback stand-ins: the list it starts with, the
// hidden server search, the hardware address, the help download and the plug-in download.
#include "TfraFltSide.h"
#include "TfrmMain.h"
#include "dv_online_fixture.h"
#include "dv_sign_fixture.h"
#include "unt_CodeSign.h"
#include "unt_MainContext.h"
#include "unt_NetFunc.h"
#include "unt_SmartChip.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

using dv::TfrmMain;
using dvtest::HttpAnswer;
using dvtest::TestServer;

namespace {

// Each test writes its own dazezo.ini into the program folder and then builds a TfrmMain, because
// the window takes its server list from that file. The file is shared by the whole program, so it
// is removed before and after each test. A leftover "uslast" or server list would otherwise decide
// where the next window begins.
class MainOnline : public dvtest::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        home_ = dvtest::programFolder();
        QFile::remove(home_ + "/dazezo.ini");
    }
    // Undoes the set-up in reverse order: the fixture's own file goes before the base class takes
    // its environment down.
    void TearDown() override {
        QFile::remove(home_ + "/dazezo.ini");
        OnlineTest::TearDown();
    }
    // Replaces the whole file. The body lands directly below the [SYSTEM] keys, so callers pass
    // bare "key=value" lines, each ended with CRLF.
    void settings(const QString& body) {
        dv::TTextFile::WriteGbk(home_ + "/dazezo.ini", "[SYSTEM]\r\nchkCheckInternet=0\r\nAutoLoadProj=0\r\n" + body);
    }
    QString home_;
};

} // namespace

TEST_F(MainOnline, StartsWithTrimmedRootsAndTheAdapterAddress) {
    settings("daturl= http://a.example ;http://b.example:81// ;\r\nuslast=1\r\n");
    dvtest::ScriptedModal modal;
    TfrmMain w;
    EXPECT_EQ(w.Context().ServerList, (QStringList{"http://a.example/", "http://b.example:81/"}));
    EXPECT_EQ(w.Context().ServerRoot, "http://b.example:81/");
    EXPECT_EQ(w.Context().LocalNetAddr, TNetFunc::GetMacAddress(0));
    // A root set by hand is brought to the same form, with one slash at the end, because page
    // paths are appended to it without a leading slash.
    w.SetServerRoot("http://c.example");
    EXPECT_EQ(w.Context().ServerRoot, "http://c.example/");

    // The search entry exists in the online menu and stays hidden.
    QAction* a = w.Action("actConnTest");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), QStringLiteral("搜索数据更新服务器"));
    EXPECT_FALSE(a->isVisible());
    auto* menu = w.findChild<QMenu*>("mnuUpdate");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions().contains(a));
}

TEST_F(MainOnline, ServerSearchMakesTheFoundRootCurrent) {
    TestServer working;
    working.on("/data/ConnTest.asp", HttpAnswer::Text("ok"));
    // The dead root stands first and "uslast=0" points at it, so the search has to get past a
    // failure before it finds the working one.
    const QString dead = TestServer::deadRoot();
    settings(QStringLiteral("daturl=%1;%2\r\nuslast=0\r\n").arg(dead, working.root()));
    {
        dvtest::ScriptedModal modal;
        // Runs the dialog's own event loop instead of returning a ready-made result, so the search
        // has time to ask the servers before the dialog ends.
        modal.onDialog([](QDialog* d) { return d->exec(); });
        TfrmMain w;
        w.RunAction("actConnTest");
        EXPECT_EQ(w.Context().ServerRoot, working.root());
        EXPECT_EQ(modal.texts().last(), QStringLiteral("已搜索到当前可用的服务器，您可以执行数据更新操作了。"));
        // The position of the found root is stored too: in "dead;working" the working one has
        // index 1.
        EXPECT_EQ(::IniFile->ReadInteger("SYSTEM", "uslast", -1), 1);
    }
    // Nothing answers: the root stays.
    settings(QStringLiteral("daturl=%1;%1\r\nuslast=0\r\n").arg(dead));
    dvtest::ScriptedModal modal;
    modal.onDialog([](QDialog* d) { return d->exec(); });
    TfrmMain w;
    w.RunAction("actConnTest");
    EXPECT_EQ(w.Context().ServerRoot, dead);
    EXPECT_EQ(modal.texts().last(), QStringLiteral("未找到可用的数据更新服务器，请稍候再试!!!"));
}

TEST_F(MainOnline, AMissingHelpFileComesFromTheCurrentServerAsItIs) {
    TestServer srv;
    // The text begins like a zip archive on purpose: the bytes must reach the disk unchanged, not
    // be unpacked.
    srv.on("/Down/dazezo/dazezo.chm", HttpAnswer::Text("PK not unpacked"));
    settings(QStringLiteral("daturl=%1\r\n").arg(srv.root()));
    // Every local source of help has to be gone, that is the folder, the chm file and the shipped
    // pages, or no download would be needed.
    QDir(home_ + "/help").removeRecursively();
    QFile::remove(home_ + "/dazezo.chm");
    dvtest::NoShippedData noBook; // the help pages the build ships are not there either
    dvtest::ScriptedModal modal;
    modal.answer(QMessageBox::Yes);
    {
        TfrmMain w;
        // The call names no window, yet the download depends on an open one. The second half of
        // the test makes the same call after the window is destroyed.
        TLotControl::ShowHelp(101);
        ASSERT_EQ(srv.requests().size(), 1);
        EXPECT_EQ(srv.requests().at(0).target, "/Down/dazezo/dazezo.chm");
        EXPECT_EQ(readAll(home_ + "/dazezo.chm"), "PK not unpacked");
    }
    // The downloaded file is removed again. If it stayed, the second call could find it, and an
    // empty request log would prove nothing.
    QFile::remove(home_ + "/dazezo.chm");
    // After the window closed, nothing downloads for it.
    srv.clearLog();
    dvtest::ScriptedModal later;
    later.answer(QMessageBox::Yes);
    TLotControl::ShowHelp(101);
    EXPECT_TRUE(srv.requests().isEmpty());
}

// A missing filter plug-in comes from below the server's plug-in folder and is put in place
// only when its signature verifies.
TEST_F(MainOnline, AMissingPluginIsInstalledOnlyWithAValidSignature) {
    const dvtest::TestSigner signer;
    // Makes this signer's key the one the configuration accepts. The second TestSigner in the
    // table has a key of its own, so its signature is well formed but does not verify.
    signer.installInto(configFile_);
    const QByteArray lib = readAll(QStringLiteral(DV_TEST_PLUGIN_DIR) + "/dvtest_flt_full.dll");
    ASSERT_FALSE(lib.isEmpty());
    const QString target = home_ + "/com/flt/sub/full.dll";
    struct Case {
        const char* what;
        QByteArray signature; // empty: the server has no signature
        bool served, installed;
    };
    const Case cases[] = {{"signed", signer.sign(lib), true, true},
                          {"signed by another key", dvtest::TestSigner().sign(lib), true, false},
                          {"no signature", {}, true, false},
                          {"not on the server", {}, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before installed. Otherwise the second case would find the first
        // one's file, and no question or download would follow.
        QDir(home_ + "/com/flt/sub").removeRecursively();
        TestServer srv;
        if (c.served) srv.on("/Down/dazezo/dll/sub/full.dll", HttpAnswer::Text(lib));
        if (!c.signature.isEmpty()) srv.on("/Down/dazezo/dll/sub/full.dll.sig", HttpAnswer::Text(c.signature));
        settings(QStringLiteral("daturl=%1\r\n").arg(srv.root()));
        dvtest::ScriptedModal modal;
        modal.answer(QMessageBox::Yes);
        TfrmMain w;
        ::IniFile->EraseSection("过滤插件");
        ::IniFile->WriteString("过滤插件", "测试过滤插件", "测试过滤插件&_&1.2&_&Com\\Flt\\sub\\full.dll");
        w.show();
        // The section was emptied before the one entry was written, so row 0 is certainly this
        // plug-in.
        ASSERT_EQ(w.FltSide()->DllRows().size(), 1u);
        w.FltSide()->DllRows()[0].Button->click();
        ASSERT_FALSE(modal.texts().isEmpty());
        EXPECT_EQ(modal.texts()[0], "【测试过滤插件】过滤插件还未安装，是否从服务器下载该插件？");
        ASSERT_FALSE(srv.requests().isEmpty());
        // The entry's path "Com\Flt\sub\full.dll" loses its "Com\Flt\" part and gets forward
        // slashes, which gives ".../dll/sub/full.dll" on the server. On disk the same entry means
        // com/flt/sub/full.dll.
        EXPECT_EQ(srv.requests().at(0).target, "/Down/dazezo/dll/sub/full.dll");
        EXPECT_EQ(QFileInfo::exists(target), c.installed);
        // Whatever the outcome, no partial download may stay beside the target.
        EXPECT_FALSE(QFileInfo::exists(target + ".part"));
        if (c.installed) {
            EXPECT_EQ(readAll(target), lib);
            EXPECT_TRUE(dv::TCodeSign::CheckInstalled(target));
        } else if (c.served) {
            // A file that arrived but was refused must be reported with the plug-in's name. For a
            // file the server does not have, the wording is left open.
            EXPECT_TRUE(modal.texts().last().contains("测试过滤插件")) << modal.texts().last().toStdString();
        }
        ::IniFile->EraseSection("过滤插件");
        // Clears the modified mark, so that closing does not depend on unsaved changes.
        w.SetProjModified(false);
        w.close();
    }
    QDir(home_ + "/com/flt/sub").removeRecursively();
}
