// The real main window, offscreen, in the test's program folder.
#include "TfrmMain.h"
#include "dv_test_support.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using dv::TfrmMain;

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
    for (auto* b : w.findChild<QWidget*>("tbrMain")->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (!b->text().isEmpty() && b->objectName().startsWith("tbtn")) tools << b->text();
    EXPECT_EQ(tools, QStringList({"会员登录", "参与合买", "帐户充值", "过关统计", "中奖查询", "数据维护", "统计图表",
                                  " 退 出 "}));
    EXPECT_EQ(w.findChild<QPushButton*>("btnChip")->text(), "投注 >>");
    EXPECT_EQ(w.findChild<QPushButton*>("btnFilter")->text(), "过滤 >>");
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
    w.RunAction("actDataStatView");
    ASSERT_EQ(modal.texts().size(), 1);
    EXPECT_EQ(modal.texts().front(), TfrmMain::NotAvailableText());
    w.close();
}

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
