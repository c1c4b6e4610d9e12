// The real main window, offscreen, in the test's program folder.
#include "TdmLottery.h"
#include "TfrmInput.h"
#include "TfraBetPage.h"
#include "TfraLotFsChip.h"
#include "TfrmMain.h"
#include "unt_Chip.h"
#include "unt_FilterFactory.h"
#include "TfrmTextViewer.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"
#include "unt_OnlineClock.h"
#include "unt_ShareFunc.h"
#include "unt_TextFile.h"
#include "dv_test_support.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QUrl>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using dv::TfrmMain;

// One expected row of the action table: object name, text and shortcut. Name and shortcut are
// plain ASCII and go through fromLatin1, the caption holds Chinese and must go through fromUtf8.
// An empty shortcut makes an empty key sequence, so "" asserts that the action has no shortcut at
// all, and an empty caption likewise asserts that it has no text.
struct ActionCase {
    const char* name;
    const char* caption;
    const char* shortcut;
};

TEST(MainWindow, CaptionMenusActionsAndShortcuts) {
    dvtest::ScriptedModal modal;
    TfrmMain w;
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.objectName(), "frmMain");
    // Anchored at both ends, so nothing may stand between the product name and the version. An
    // agent name left in user.dat would be put there and fail this test; that is why the test
    // writing agents removes the file when it is done.
    EXPECT_TRUE(QRegularExpression("^dediVantiro 1\\.13 Build \\d{6}$").match(w.windowTitle()).hasMatch())
        << w.windowTitle().toStdString();

    const ActionCase actions[] = {
        {"actFileNewProj", "新建投注方案", ""},
        {"actFileLoadProj", "调出投注方案", "Ctrl+O"},
        {"actFileSaveProj", "保存投注方案", "Ctrl+S"},
        {"actLoadResult", "调出投注结果", "F11"},
        {"actSaveResult", "保存投注结果", "F12"},
        {"actFileExit", "退出(&X)", ""},
        {"actFileLoadFltSet", "调出过滤设置", ""},
        {"actFileSaveFltSet", "保存过滤设置", ""},
        {"actFileLoadChipSet", "调出投注设置", ""},
        {"actFileSaveChipSet", "保存投注设置", ""},
        {"actDataDownloadKJ", "期号及开奖数据下载", ""},
        {"actSoftUpdate", "软件在线升级", ""},
        {"actPrint", "打印", "F7"},
        {"actQueryWinResult", "中奖查询", "F3"},
        {"actUnDo", "投注结果恢复", "Ctrl+Z"},
        {"actReDo", "投注结果重做", "Ctrl+Shift+Z"},
        {"actLoadFltChip", "载入被滤除的投注结果", "Ctrl+Alt+Z"},
        {"actBuyOnline", "在线合买代购", ""},
        {"actDataStatView", "数据统计图表", "Ctrl+F2"},
        {"actDataBouns", "开奖记录维护", "Ctrl+E"},
        {"actDataStat", "历史数据统计", ""},
        {"actSysFilterDll", "过滤插件管理", ""},
        {"actSysConfig", "系统设置", ""},
        {"actSysStatConfig", "统计参数设置", ""},
        {"actMediaModal", "媒体过滤模板", ""},
        {"actMCompModal", "媒体对比模板", ""},
        {"actHelp", "帮助", "F1"},
        {"actHelpHomePage", "公司主页", ""},
        {"actHelpGuestBook", "留言板", ""},
        {"actHelpBBS", "产品论坛", ""},
        {"actChip", "投注", "F5"},
        {"actFilter", "过滤", "F6"},
        {"actCodeInput", "号码录入", "Ctrl+I"},
        {"actRandSelect", "自由选注", "Ctrl+Alt+R"},
        {"actChipAssistant", "投注助手", "Ctrl+F1"},
        {"actResultBbpe", "", "Ctrl+Alt+Y"},
        {"actResultBbpe2", "", "Ctrl+Alt+J"},
    };
    // A missing action ends the test, because the lines after the lookup dereference it. A wrong
    // text or shortcut is just recorded, so one run lists all such differences by action name.
    for (const ActionCase& c : actions) {
        QAction* a = w.findChild<QAction*>(QString::fromLatin1(c.name));
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut))) << c.name;
    }

    // Menu bar: titles in order, and the entries of a few menus.
    QStringList titles;
    for (QAction* m : w.menuBar()->actions()) titles << m->text();
    EXPECT_EQ(titles, QStringList({"文件(&F)", "在线更新(&U)", "投注结果(&R)", "购买彩票(&C)", "数据图表(&I)",
                                   "系统(&S)", "使用帮助(&H)"}));
    // Texts of a menu in menu order, separators left out. The menu is looked up by object name and
    // dereferenced directly, so the name passed in must belong to a menu of this window.
    auto entries = [&](const char* menu) {
        QStringList out;
        for (QAction* a : w.findChild<QMenu*>(QString::fromLatin1(menu))->actions())
            if (!a->isSeparator()) out << a->text();
        return out;
    };
    EXPECT_EQ(entries("mnuFile"), QStringList({"新建投注方案", "调出投注方案", "保存投注方案", "调出投注结果",
                                              "保存投注结果", "退出(&X)"}));
    EXPECT_EQ(entries("mnuSystem"), QStringList({"过滤插件管理", "系统设置", "统计参数设置", "媒体过滤模板",
                                                "媒体对比模板", "记事本", "计算器"}));
    EXPECT_EQ(entries("popChip"), QStringList({"调出投注方案", "保存投注方案", "智能选号", "随机选号", "选择全部号码",
                                              "清除全部号码", "号码录入", "投注结果还原"}));
    EXPECT_EQ(entries("mnuMyAccount"), QStringList({"基本信息", "帐户充值", "帐户提款", "帐户明细", "投注记录"}));

    // Tool bar and the run buttons of the two sides.
    QStringList tools;
    // Direct children alone are taken, so a button nested deeper in another widget does not count.
    // They come in child order, which ties the expected list to the order of the buttons as well
    // as to their texts.
    for (auto* b : w.findChild<QWidget*>("tbrMain")->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (!b->text().isEmpty() && b->objectName().startsWith("tbtn")) tools << b->text();
    EXPECT_EQ(tools, QStringList({"会员登录", "参与合买", "帐户充值", "过关统计", "中奖查询", "数据维护", "统计图表",
                                  " 退 出 "}));
    EXPECT_EQ(w.findChild<QPushButton*>("btnChip")->text(), "投注 >>");
    EXPECT_EQ(w.findChild<QPushButton*>("btnFilter")->text(), "过滤 >>");
    // Asks just for the existence of these widgets; whether they are visible depends on settings
    // and is checked elsewhere.
    for (const char* n : {"pnlChipArea", "pnlFltArea", "pnlResultArea", "stpInfo", "prgShare", "stpChip",
                          "stpUserID", "pnlAd", "pnlBBS"})
        EXPECT_NE(w.findChild<QWidget*>(QString::fromLatin1(n)), nullptr) << n;

    dvtest::grabToPng(&w, "main_window");
    w.close();
}

TEST(MainWindow, UnbuiltFunctionSaysSo) {
    dvtest::ScriptedModal modal;
    TfrmMain w;
    w.show();
    // An entry whose window is not built yet (the statistics ones are all built by now).
    QString unbuilt;
    // Keeps the last enabled action that has no handler. The name stays empty when there is none,
    // and the test then goes on with the hidden notes alone, so building the remaining windows
    // does not break it.
    for (const QString& name : w.ActionNames())
        if (!w.HasActionHandler(name) && w.Action(name)->isEnabled()) unbuilt = name;
    // Number of messages logged before the two notes, used below as their offset. With an unbuilt
    // entry n is 1, the log must hold 3 texts and the notes are texts 1 and 2; without one n is 0
    // and they are texts 0 and 1.
    int n = 0;
    if (!unbuilt.isEmpty()) {
        w.RunAction(unbuilt);
        ASSERT_EQ(modal.texts().size(), 1) << unbuilt.toStdString();
        EXPECT_EQ(modal.texts().front(), TfrmMain::NotAvailableText());
        n = 1;
    }
    // The two hidden notes come out of their scrambled form.
    w.RunAction("actResultBbpe");
    w.RunAction("actResultBbpe2");
    ASSERT_EQ(modal.texts().size(), n + 2);
    EXPECT_EQ(modal.texts()[n], "多谢使用 dediVantiro，祝您好运！");
    EXPECT_EQ(modal.texts()[n + 1], "号码选得好，不如心态好：理性投注，量力而行。");
    w.close();
}

// Each template file is deleted before its action runs, so finding it afterwards proves that the
// action made it. The dialog is rejected, which shows that the creation does not depend on the
// user confirming anything.
TEST(MainWindow, TemplateMenusEditTheirFiles) {
    struct Case { const char* action; const char* file; const char* title; };
    const Case cases[] = {
        {"actMediaModal", "/data/KQMTSet.mtm", "媒体过滤模板"},
        {"actMCompModal", "/data/KQCompSet.mtm", "媒体对比模板"},
    };
    for (const Case& c : cases) {
        const QString path = dvtest::programFolder() + QString::fromLatin1(c.file);
        QFile::remove(path);
        dvtest::ScriptedModal modal;
        TfrmMain w;
        w.show();
        // Filled from inside the dialog handler. If no dialog opens it stays empty and the title
        // check fails.
        QString seenTitle;
        modal.onDialog([&](QDialog* d) {
            seenTitle = d->windowTitle();
            return int(QDialog::Rejected);
        });
        w.RunAction(QString::fromLatin1(c.action));
        EXPECT_EQ(seenTitle, QString::fromUtf8(c.title));
        EXPECT_TRUE(QFileInfo::exists(path)) << c.file; // created on first use
        w.close();
    }
}

} // namespace

namespace {

using dv::TfrmMain;

QString home() { return dvtest::programFolder(); }

// With both settings files gone the window has to come up on built-in values. The window lives in
// an inner block so that the file checks at the end run after it has been closed and destroyed.
TEST(MainWindowLife, FirstStartDefaultsAndWorkFilesGoAtTheEnd) {
    QFile::remove(home() + "/dazezo.ini");
    QFile::remove(home() + "/user.dat");
    dvtest::ScriptedModal modal;
    // A stale work file of an earlier run is removed at the end too.
    dv::TTextFile::WriteBytes(home() + "/~Old.tmp", "x");
    {
        TfrmMain w;
        auto* once = w.findChild<dv::TClockTimer*>("TimerOnce");
        auto* loop = w.findChild<dv::TClockTimer*>("TimerLoop");
        ASSERT_TRUE(once && loop);
        // On a slow machine the single shot may already have fired by the time we look.
        QSignalSpy onceFired(once, &dv::TClockTimer::timeout);
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.Context().ServerList, dv::TMainContext::DefaultServerList());
        EXPECT_EQ(w.Context().ServerRoot, dv::TMainContext::DefaultServerList().at(0));
        EXPECT_TRUE(w.Context().CheckNet);
        EXPECT_TRUE(QFileInfo::exists(home() + "/~CurTZ.tmp"));
        EXPECT_NE(::dmLottery, nullptr);
        EXPECT_TRUE(::dmLottery->IsOpen());
        // The fifth character of the rule stands for this button, and in "011101" it is 0. The
        // check has to come after show(): a child of a hidden window reports itself invisible
        // whatever the rule says.
        EXPECT_FALSE(w.findChild<QWidget*>("btnHomePageLink")->isVisible()); // "011101": hidden
        EXPECT_EQ(QApplication::applicationName(), "dediVantiro");
        // Showing points the banner at its page and starts the two online timers.
        EXPECT_EQ(w.Context().AdPage, w.Context().ServerRoot + "data/ad/softad.asp?softid=89&ver=1.13");
        // A single shot goes inactive once it has fired, so being active is not enough as a check.
        // The spy was connected before show() and counts a shot that went off in the meantime;
        // either result proves that the timer was started.
        EXPECT_TRUE(once->isSingleShot());
        EXPECT_TRUE(once->isActive() || onceFired.count() == 1);
        EXPECT_EQ(once->interval(), 500);
        EXPECT_TRUE(loop->isActive());
        EXPECT_EQ(loop->interval(), 5000);
        w.close();
        // The window object still exists here, so it is close(), not the destructor, that has to
        // release the data module and reset the global pointer.
        EXPECT_EQ(::dmLottery, nullptr);
    }
    EXPECT_FALSE(QFileInfo::exists(home() + "/~CurTZ.tmp"));
    EXPECT_FALSE(QFileInfo::exists(home() + "/~Old.tmp"));
    // Neither the first start nor the close may show a message; the log is printed if one did.
    EXPECT_TRUE(modal.texts().isEmpty()) << modal.texts().join("|").toStdString();
}

TEST(MainWindowLife, ServerListAndIndexFromSettings) {
    // "daturl" is the server list separated by semicolons, "uslast" the zero-based index of the
    // server to use, followed by the list and index expected from them.
    struct Case { const char* daturl; const char* uslast; QStringList servers; int current; };
    const QStringList defaults = dv::TMainContext::DefaultServerList();
    const Case cases[] = {
        {"http://a/;http://b/;http://c/", "2", {"http://a/", "http://b/", "http://c/"}, 2},
        {"http://a/;http://b/", "5", {"http://a/", "http://b/"}, 0},   // out of range
        {"http://a/;http://b/", "-1", {"http://a/", "http://b/"}, 0},
        {"a;b", "1", defaults, 1},                                       // shorter than 8: built-in list
    };
    for (const Case& c : cases) {
        QFile::remove(home() + "/dazezo.ini");
        // Has to be written before the window is constructed. The window is not shown in this
        // test, so the values checked below must already have been read by the constructor.
        dv::TTextFile::WriteGbk(home() + "/dazezo.ini", QString("[SYSTEM]\ndaturl=%1\nuslast=%2\nchkCheckInternet=0\n")
                                                        .arg(c.daturl, c.uslast));
        dvtest::ScriptedModal modal;
        TfrmMain w;
        EXPECT_EQ(w.Context().ServerList, c.servers) << c.daturl;
        EXPECT_EQ(w.Context().ServerRoot, c.servers.at(c.current)) << c.daturl;
        // Follows from chkCheckInternet=0; without a settings file the same flag is true.
        EXPECT_FALSE(w.Context().CheckNet);
    }
    QFile::remove(home() + "/dazezo.ini");
}

TEST(MainWindowLife, CaptionCarriesTheAgent) {
    // A plain agent name gets the brackets 【】 around it, a name that already has them is not
    // wrapped twice, and one with round brackets goes in as it is. Version type "0" adds the build
    // number, "1" ends the caption after the version.
    struct Case { const char* agent; const char* versionType; const char* caption; bool scramble; };
    const Case cases[] = {
        {"星彩", "0", "dediVantiro【星彩】 1.13 Build ", true},
        {"【星彩】", "1", "dediVantiro【星彩】 1.13", true},
        {"星彩(北京)", "1", "dediVantiro星彩(北京) 1.13", true},
        {"not-scrambled", "1", "dediVantiro 1.13", false},  // not a scrambled text: no agent
    };
    for (const Case& c : cases) {
        QFile::remove(home() + "/dazezo.ini");
        // Used just for its key, so that the agent is scrambled here with the key the context
        // itself provides and no copy of the key has to be kept in the test.
        dv::TMainContext probe;
        const QString stored = c.scramble ? TShareFunc::HexScramble(QString::fromUtf8(c.agent), probe.AgentNameKey())
                                          : QString::fromUtf8(c.agent);
        // Both values go into a single arg() call, which fills the places in one pass; a percent
        // sign inside the stored text can then not be taken for a second place.
        dv::TTextFile::WriteGbk(home() + "/user.dat",
                                QString("[SYSTEM]\nagent=%1\nVersionType=%2\nVisibleRule=000010\n").arg(stored, c.versionType));
        dvtest::ScriptedModal modal;
        TfrmMain w;
        w.show();
        const QString want = QString::fromUtf8(c.caption);
        // The build number changes, so for these cases only the beginning and the length are
        // compared. The first caption has 27 characters up to and including the space after
        // "Build"; six digits make a title of 33.
        if (want.endsWith("Build ")) {
            EXPECT_TRUE(w.windowTitle().startsWith(want)) << w.windowTitle().toStdString();
            EXPECT_EQ(w.windowTitle().size(), want.size() + 6);
        } else {
            EXPECT_EQ(w.windowTitle(), want);
        }
        // The fifth character of "VisibleRule" shows the home-page button with its caption.
        auto* homeBtn = w.findChild<QPushButton*>("btnHomePageLink");
        // The rule written above is "000010", whose fifth character is 1, the opposite of the
        // first-start case where the button stays hidden.
        EXPECT_TRUE(homeBtn->isVisible());
        EXPECT_EQ(homeBtn->text(), "Vantiro首页");
        w.close();
    }
    // Left behind, this file would put an agent into the caption of the next window opened in this
    // program folder and break the exact title check.
    QFile::remove(home() + "/user.dat");
}

TEST(MainWindowLife, ClosingWithChangesAsks) {
    const QString question = QStringLiteral(
        "当前投注方案被修改，是否需要将当前投注方案保存？\r\n\r\n[是] 保存当前投注方案，继续操作\r\n"
        "[否] 不保存当前投注方案，继续操作\r\n[取消] 取消当前操作\r\n");
    // The button pressed in the question, and whether close() then goes through.
    struct Case { int answer; bool closes; };
    const Case cases[] = {
        {QMessageBox::Cancel, false},
        {QMessageBox::Yes, false},  // then the save dialog is cancelled: nothing saved, the window stays
        {QMessageBox::No, true},
    };
    for (const Case& c : cases) {
        dvtest::ScriptedModal modal;
        // Just the question gets an answer. In the Yes case the save dialog that follows finds
        // none and counts as cancelled, so the close is given up instead of losing the changes.
        modal.answer(c.answer);
        TfrmMain w;
        w.show();
        w.SetProjModified(true);
        EXPECT_EQ(w.close(), c.closes);
        EXPECT_EQ(w.isVisible(), !c.closes);
        // At least one text rather than exactly one, since answering Yes leads on to a further
        // dialog. The question is compared with the first entry for the same reason.
        ASSERT_GE(modal.texts().size(), 1);
        EXPECT_EQ(modal.texts().front(), question);
        // Clears the mark before the final close; otherwise the window would ask again and no
        // answer is left in the script.
        w.SetProjModified(false);
        w.close();
    }
}

} // namespace

namespace {

TEST(MainWindowTools, NotebookCalculatorHelpAndWebPages) {
    dvtest::ScriptedModal modal;
    QStringList opened;
    // The opener is static and so shared by the whole process. The lambda refers to the local
    // list, so it has to be taken out again before this test returns; it reports success, and no
    // browser is started.
    TShareFunc::SetUrlOpener([&](const QUrl& u) {
        opened << u.toString();
        return true;
    });
    dv::TfrmMain w;
    w.show();

    // Notebook: the program's own text window; saving writes GBK with CR LF.
    w.RunAction("mnuToolNotebook");
    auto* viewer = w.findChild<dv::TfrmTextViewer*>("frmTextViewer");
    ASSERT_NE(viewer, nullptr);
    // The edit works with bare line feeds. Saving has to turn them into CR LF and reading has to
    // turn them back, which is why the file is compared with "\r\n" and the edit with "\n".
    viewer->Editor()->setPlainText("一行\n二行");
    const QString note = dvtest::programFolder() + "/user/note.txt";
    ASSERT_TRUE(viewer->SaveFile(note));
    EXPECT_EQ(dv::TTextFile::ReadBytes(note), dv::TTextFile::ToGbk("一行\r\n二行"));
    // Emptied first, so that the text found after loading can only have come from the file.
    viewer->Editor()->clear();
    ASSERT_TRUE(viewer->OpenFile(note));
    EXPECT_EQ(viewer->Editor()->toPlainText(), "一行\n二行");
    // A report of millions of bets is not put into the edit (that takes minutes and gigabytes):
    // the user learns where the file is, and the text shown stays.
    const QString big = dvtest::programFolder() + "/user/big.txt";
    {
        QFile f(big);
        // One byte above the limit is the smallest size that must be refused. resize() sets the
        // length without the test having to write that many bytes.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(dv::TfrmTextViewer::kMaxOpenBytes + 1));
    }
    EXPECT_FALSE(viewer->OpenFile(big));
    ASSERT_EQ(modal.texts().size(), 1);
    // The size named in the message goes with kMaxOpenBytes: whoever changes the limit has to
    // change the 33 MB here too.
    EXPECT_EQ(modal.texts().back(), QStringLiteral("文件太大（33 MB），无法在记事本中打开：\r\n%1\r\n请用其他文本编辑程序查看该文件。")
                                        .arg(QDir::toNativeSeparators(big)));
    EXPECT_EQ(viewer->Editor()->toPlainText(), "一行\n二行");
    // The refused file must not become the current one either, or the next save would go to the
    // wrong place.
    EXPECT_EQ(viewer->FileName(), note);
    QFile::remove(big);
    // Empties the message log so that the counts below start again: the calculator message is then
    // the first text and the help message the second.
    dv::TModalSeam::ClearLog();
    viewer->close();

    // Calculator: a missing program says so.
    ::IniFile->WriteString("SYSTEM", "CalcProgram", "/nonexistent/calculator");
    // The program path was written to the settings after the window had been built, so the action
    // has to read it when it is run, not at start.
    w.RunAction("mnuToolCalc");
    ASSERT_EQ(modal.texts().size(), 1);
    EXPECT_EQ(modal.texts().back(), "对不起，欲打开的程序不存在！");

    // Help without the pages: the information box names the page of topic 101.
    {
        dvtest::NoShippedData noBook;
        QDir().mkpath(dvtest::programFolder() + "/help/dazezo"); // the book, without its pages
        w.RunAction("actHelp");
    }
    ASSERT_EQ(modal.texts().size(), 2);
    EXPECT_TRUE(modal.texts().back().contains("101.htm")) << modal.texts().back().toStdString();

    ::IniFile->WriteString("SYSTEM", "BBSUrl", "http://forum.example/x");
    // The forum address comes from the "BBSUrl" setting written just before; the home page is
    // opened without any setting made for it here. The list keeps the order of the two calls.
    w.RunAction("actHelpBBS");
    w.RunAction("actHelpHomePage");
    EXPECT_EQ(opened, QStringList({"http://forum.example/x", "http://www.dedivantiro.example/"}));
    // Removes the lambda while the list it refers to still exists; a later test opening a link
    // would otherwise write into a dead variable.
    TShareFunc::SetUrlOpener({});
    ::IniFile->EraseSection("SYSTEM");
    w.close();
}

} // namespace

namespace {

// A filter side that can refuse to build its conditions.
struct FakeFilterSide : dv::IFilterSide {
    // What BuildFilterFactory answers. False sends a save down its failure path.
    bool buildOk = true;
    // Counts how often the window asks the side to display the factory's conditions.
    int shown = 0;
    int cleared = 0;
    // Leaves the factory untouched, so the conditions a test puts there directly are the ones that
    // reach the file.
    bool BuildFilterFactory() override { return buildOk; }
    void StoreTotalErr() override {}
    void ShowFilterFactory() override { ++shown; }
    void ClearAllFilters() override { ++cleared; }
};

TEST(MainWindowFiles, FilterSetRoundTripAndFailedSaveKeepsOldFile) {
    // The last project an earlier window of this process left would load into the filter side.
    QFile::remove(dvtest::programFolder() + "/LastProj.tmp");
    // Must be gone before the folder is listed further down, because the expected listing is built
    // as that list plus this one name.
    QDir(dvtest::programFolder() + "/user").remove("set.kqp");
    dvtest::ScriptedModal modal;
    // Declared before the window: a failed assertion ends the test early, and the window's
    // close still saves through its filter side.
    FakeFilterSide side;
    dv::TfrmMain w;
    w.SetFilterSide(&side);
    w.show();
    dv::TFilterFactory& f = *w.Context().FilterFactory;
    f.Clear();
    // The condition text has two lines joined by CR LF. It has to come back from the line-based
    // file as one text with the same line break.
    f.CreateFilter("常用过滤")->FltText = "E|0-1\r\nS|0-0";
    f.SetTotalErr(true, 1, 3);
    const QString file = dvtest::programFolder() + "/user/set.kqp";
    // Taken before the first save, so that any extra file a failed save leaves in the listing
    // shows up as a difference.
    const QStringList userFiles = QDir(dvtest::programFolder() + "/user").entryList(QDir::Files);
    ASSERT_TRUE(w.SaveProjectParts(file, false, true));
    const QByteArray saved = dv::TTextFile::ReadBytes(file);
    EXPECT_TRUE(dv::TTextFile::FromGbk(saved).contains("[过滤]")) << dv::TTextFile::FromGbk(saved).toStdString();

    f.Clear();
    // -1 means not found. The lookup is static and yet follows the factory of the open window: the
    // same name gives 0 once the set is loaded, while a name with one extra blank stays unknown,
    // so names are compared exactly.
    EXPECT_EQ(dv::TfrmMainBase::FindFilterIndex("常用过滤"), -1);
    ASSERT_TRUE(w.LoadFltSet(file));
    // Counted since the window was opened: the save does not redraw the filter side, the load does
    // so exactly once.
    EXPECT_EQ(side.shown, 1);
    ASSERT_EQ(f.GetCount(), 1);
    EXPECT_EQ(f.GetFilter(0)->FltText, "E|0-1\r\nS|0-0");
    EXPECT_TRUE(f.TotalErrOn);
    EXPECT_EQ(f.TotalErrMax, 3);
    EXPECT_EQ(dv::TfrmMainBase::FindFilterIndex("常用过滤"), 0);
    EXPECT_EQ(dv::TfrmMainBase::FindFilterIndex("常用过滤 "), -1);

    // A save whose conditions cannot be built leaves the earlier file whole (and no part file).
    side.buildOk = false;
    EXPECT_FALSE(w.SaveProjectParts(file, false, true));
    EXPECT_EQ(dv::TTextFile::ReadBytes(file), saved);
    // Appending puts the new name at the end while entryList returns names in order, so the
    // expected list has to be sorted before the two can be compared.
    QStringList expected = userFiles + QStringList({"set.kqp"});
    expected.sort();
    EXPECT_EQ(QDir(dvtest::programFolder() + "/user").entryList(QDir::Files), expected);

    // A file that is not a filter set leaves the factory as it was.
    dv::TTextFile::WriteGbk(dvtest::programFolder() + "/user/bad.kqp", "[容错]\n总容错=Y|x-3\n");
    // One filter is loaded at this point. A loader that emptied the factory before it had checked
    // the file would leave 0 and be caught here.
    const int before = f.GetCount();
    EXPECT_FALSE(w.LoadFltSet(dvtest::programFolder() + "/user/bad.kqp"));
    EXPECT_EQ(f.GetCount(), before);
    side.buildOk = true;
    w.SetFilterSide(nullptr);
    w.close();
}

} // namespace

namespace {

// The bet side as the number entry will supply it.
class BetSideWindow : public dv::TfrmMain {
public:
    // Text the window offers as the present numbers; the entry dialog must open with it.
    QString compound = "01 02 03 04 05 + 01 02";
    // Last text handed on by the entry dialog. Empty means that nothing was handed on.
    QString given;
protected:
    QString GetCompoundText() override { return compound; }
    // Records the text and reports success, but does not change compound, so a second entry starts
    // from the same numbers as the first.
    bool SetCompoundText(const QString& text) override {
        given = text;
        return true;
    }
};

TEST(MainWindowTools, NumberEntryByText) {
    dvtest::ScriptedModal modal;
    QString caption, prompt, shown;
    modal.onDialog([&](QDialog* d) {
        // The cast is unchecked and rests on this action opening the number entry as its first
        // dialog.
        auto* in = static_cast<dv::TfrmInput*>(d);
        caption = in->windowTitle();
        prompt = in->lblInfo->text();
        shown = in->edtVal->text();
        // The prefilled text was read just before; this line replaces it, so the order of the two
        // matters.
        in->edtVal->setText("01 03 06 11 15 16");
        in->btnOK->click();
        return int(QDialog::Accepted);
    });
    BetSideWindow w;
    w.show();
    w.RunAction("actCodeInput");
    EXPECT_EQ(caption, "输入投注");
    EXPECT_TRUE(prompt.startsWith("请按数字格式输入投注复式")) << prompt.toStdString();
    EXPECT_EQ(shown, "01 02 03 04 05 + 01 02");
    EXPECT_EQ(w.given, "01 03 06 11 15 16");
    // Cancelled: nothing is handed on.
    w.given.clear();
    // The handler above was registered once and has been used up by the first entry, so this
    // dialog ends as cancelled. The record was cleared first, since the earlier text would still
    // be in it.
    w.RunAction("actCodeInput");
    EXPECT_TRUE(w.given.isEmpty());
    w.close();
}

} // namespace

namespace {

TEST(MainWindowTools, SettingsAboutAndStatisticsRebuild) {
    dvtest::ScriptedModal modal;
    QStringList dialogs;
    // Notes which dialog came up and turns it down, so that the settings are not changed by the
    // test.
    auto record = [&](QDialog* d) {
        dialogs << d->objectName();
        return int(QDialog::Rejected);
    };
    // One registration for each of the three actions run below.
    modal.onDialog(record).onDialog(record).onDialog(record);
    dv::TfrmMain w;
    w.show();
    w.RunAction("actSysConfig");
    w.RunAction("mnuAbout");
    w.RunAction("actSysFilterDll");
    EXPECT_EQ(dialogs, QStringList({"frmConfig", "frmAbout", "frmDllFltManage"}));

    const QString ask = QStringLiteral("系统将对历史数据进行重新统计分析，这可能需要几分钟。\r\n您确实需要继续执行该功能吗？");
    modal.answer(QMessageBox::No);
    w.RunAction("actDataStat");
    modal.answer(QMessageBox::Yes);
    w.RunAction("actDataStat");
    const QStringList t = modal.texts();
    ASSERT_GE(t.size(), 3);
    // Only the last three texts are compared, as earlier steps may have logged some. The order
    // tells the two answers apart: had No started the work too, the closing message would stand
    // between the two questions.
    EXPECT_EQ(t.mid(t.size() - 3), QStringList({ask, ask, "恭喜，本次历史数据统计完毕！"}));
    w.close();
}

} // namespace

namespace {

TEST(MainWindowFiles, ProjectSaveReloadAndLastProject) {
    const QString home = dvtest::programFolder();
    const QString file = home + "/user/方案一.kqp";
    QFile::remove(home + "/LastProj.tmp");
    QFile::remove(home + "/dazezo.ini");
    {
        dvtest::ScriptedModal modal;
        // The filter set is the factory's, not built from the filter side. The side outlives
        // the window, whose close saves through it even when an assertion ends the test early.
        FakeFilterSide side;
        dv::TfrmMain w;
        w.SetFilterSide(&side);
        w.show();
        TChip& chip = *w.Context().Chip;
        // The bet part is what the bet page shows: saving fills the project from it.
        QComboBox* issues = w.BetPage()->cbxIssue;
        // Which issues the box already lists depends on the draw data, so the issue is added only
        // when missing and then selected by its text.
        if (issues->findText("2026001") < 0) issues->addItem("2026001");
        issues->setCurrentIndex(issues->findText("2026001"));
        w.BetPage()->fraChip->SetChipText("01 02 03 04 05 06+01 02");
        w.Context().FilterFactory->CreateFilter("常用过滤")->FltText = "E|0-2";
        // Set on purpose: the check after saving would prove nothing if the project had not been
        // marked as changed.
        w.SetProjModified(true);

        modal.answer(0, file);  // the save dialog
        w.RunAction("actFileSaveProj");
        EXPECT_EQ(modal.texts().last(), "保存投注方案成功！");
        EXPECT_FALSE(w.IsProjModified());
        const QString text = dv::TTextFile::ReadGbk(file);
        EXPECT_TRUE(text.contains("[投注]") && text.contains("[过滤]")) << text.toStdString();
        EXPECT_EQ(::IniFile->ReadString("SYSTEM", "ChipProjPath", ""), home + "/user/");

        // Chip, filters and bet page are all moved away from the saved state, the page to seven
        // front numbers instead of six, so a load that skipped one of them would be noticed. The
        // changed mark is cleared to keep the question about saving out of the load.
        chip.Reset();
        w.Context().FilterFactory->Clear();
        w.BetPage()->fraChip->SetChipText("01 02 03 04 05 06 07+01 02");
        w.SetProjModified(false);
        modal.answer(0, file);  // the open dialog
        w.RunAction("actFileLoadProj");
        // The text was entered without blanks around the plus and comes back in the normal form
        // with them. The status line below counts 6 bets: five out of six front numbers can be
        // chosen in 6 ways, two out of two back numbers in 1.
        EXPECT_EQ(chip.ChipText, "01 02 03 04 05 06 + 01 02");
        // The status line and the current numbers follow the loaded balls.
        EXPECT_EQ(w.findChild<QLabel*>("stpChip")->text(), "原式：6 个前区号码，2 个后区号码，共 6 注");
        EXPECT_EQ(CurChipText, "01 02 03 04 05 06 + 01 02");
        EXPECT_FALSE(w.IsProjModified());
        EXPECT_EQ(chip.Issue, "2026001");
        EXPECT_EQ(w.BetPage()->fraChip->GetChipText(), "01 02 03 04 05 06 + 01 02");
        ASSERT_EQ(w.Context().FilterFactory->GetCount(), 1);
        EXPECT_EQ(w.Context().FilterFactory->GetFilter(0)->FltText, "E|0-2");

        // A missing file and an unwritable place say so.
        modal.answer(0, home + "/user/none.kqp");
        w.RunAction("actFileLoadProj");
        EXPECT_EQ(modal.texts().last(), "投注方案调出失败，请检查文件是否正确！");
        // No folder can be created under /proc, not even by root, so this save fails on any Linux
        // account.
        modal.answer(0, "/proc/dv-no-such-dir/x.kqp");
        w.RunAction("actFileSaveProj");
        EXPECT_EQ(modal.texts().last(), "保存投注方案失败，请检查设置条件是否正确！");
        EXPECT_EQ(dv::TTextFile::ReadGbk(file), text); // the good project stays
        w.close();
    }
    // Closing wrote the last project; the next start reads it back.
    ASSERT_TRUE(QFileInfo::exists(home + "/LastProj.tmp"));
    {
        dvtest::ScriptedModal modal;
        dv::TfrmMain w;
        w.show();
        EXPECT_EQ(w.Context().Chip->ChipText, "01 02 03 04 05 06 + 01 02");
        EXPECT_EQ(w.Context().FilterFactory->GetCount(), 1);
        EXPECT_FALSE(w.IsProjModified());
        // Five front numbers instead of six: if this close wrote the last project despite the
        // setting, the six-number text looked for below would be gone from the file.
        w.Context().Chip->ChipText = "01 02 03 04 05+01 02";
        ::IniFile->WriteBool("SYSTEM", "AutoLoadProj", false);
        w.close();
    }
    // With "AutoLoadProj" off the last project is neither written nor read.
    EXPECT_TRUE(dv::TTextFile::ReadGbk(home + "/LastProj.tmp").contains("01 02 03 04 05 06 + 01 02"));
    {
        dvtest::ScriptedModal modal;
        dv::TfrmMain w;
        w.show();
        // The last project still holds its six numbers on disk, so an empty chip shows that the
        // file was not read.
        EXPECT_TRUE(w.Context().Chip->ChipText.isEmpty());
        EXPECT_EQ(w.Context().FilterFactory->GetCount(), 0);
        w.close();
    }
    // The settings now carry AutoLoadProj off; removing them gives later windows the default
    // again.
    QFile::remove(home + "/dazezo.ini");
}


} // namespace

namespace {

TEST(MainWindowLife, WakeRestoresAMinimisedWindow) {
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    w.showMinimized();
    // Lets the window system apply the minimised state first; otherwise there might be nothing to
    // restore when BringToFront runs.
    QApplication::processEvents();
    w.BringToFront();
    QApplication::processEvents();
    EXPECT_FALSE(w.windowState().testFlag(Qt::WindowMinimized));
    EXPECT_TRUE(w.isVisible());
    w.close();
}

} // namespace

namespace {

TEST(MainWindowFiles, NewProjectAndFailedFilterSetLoad) {
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    w.show();
    const QString cur = dvtest::programFolder() + "/~CurTZ.tmp";
    // Content of the result work file before either attempt; a new project resets the plan but
    // must not touch these bytes.
    const QByteArray before = dv::TTextFile::ReadBytes(cur);
    w.SetProjModified(true);
    modal.answer(QMessageBox::Cancel);
    w.RunAction("actFileNewProj");
    EXPECT_TRUE(w.IsProjModified()); // cancelled: nothing changes
    modal.answer(QMessageBox::No);
    w.RunAction("actFileNewProj");
    EXPECT_FALSE(w.IsProjModified());
    EXPECT_EQ(dv::TTextFile::ReadBytes(cur), before); // the result file itself stays
    // Each of the two attempts asked exactly once, and the refused one led to no further message.
    EXPECT_EQ(modal.texts().size(), 2);

    // A filter set that does not load says so and leaves the factory as it was.
    dv::TTextFile::WriteGbk(dvtest::programFolder() + "/user/bad.kqp", "[容错]\n总容错=Y|x-3\n");
    // Compared with the count before the load instead of 0, because a last project read at start
    // may already have brought filters in.
    const int count = w.Context().FilterFactory->GetCount();
    modal.answer(0, dvtest::programFolder() + "/user/bad.kqp");
    w.RunAction("actFileLoadFltSet");
    EXPECT_EQ(modal.texts().last(), "过滤设置调出失败，请检查文件是否正确！");
    EXPECT_EQ(w.Context().FilterFactory->GetCount(), count);
    w.close();
}

} // namespace
