// The help book: a page for every context a window opens, and each window opening its own.
#include "TfraBetPage.h"
#include "TfraLotFsChip.h"
#include "TfraResultSide.h"
#include "TfrmAllInOne.h"
#include "TfrmAnlyse.h"
#include "TfrmBaseBatchFlt.h"
#include "TfrmBaseConfig.h"
#include "TfrmBatFltSet.h"
#include "TfrmChipAssistant.h"
#include "TfrmChipEdit.h"
#include "TfrmCommFlt.h"
#include "TfrmCoolImmit.h"
#include "TfrmDllFltManage.h"
#include "TfrmFZDJSet.h"
#include "TfrmFltRange.h"
#include "TfrmFltBitDis.h"
#include "TfrmFltModScale.h"
#include "TfrmFltPosCode.h"
#include "TfrmFltScrew.h"
#include "TfrmGwType.h"
#include "TfrmSupComm.h"
#include "TfrmFltSupMComp.h"
#include "TfrmFltSupMedia.h"
#include "TfrmFltValidateBase.h"
#include "TfrmHisStat.h"
#include "TfrmLotteryData.h"
#include "TfrmMTStat.h"
#include "TfrmMain.h"
#include "TfrmMtChipEdit.h"
#include "TfrmRandSelect.h"
#include "TfrmResultPrint.h"
#include "TfrmResultStat.h"
#include "TfrmSelectBall.h"
#include "TfrmShotQuery.h"
#include "TfrmStatConfig.h"
#include "TfrmValidate26.h"
#include "TfrmWHDJSet.h"
#include "unt_AppPath.h"
#include "unt_HelpContext.h"
#include "unt_MainContext.h"
#include "unt_ShareFunc.h"
#include "unt_SmartChip.h"
#include "unt_TextFile.h"
#include "dv_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWindow>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

// The context of the page the help window shows (0 when it shows none).
int shownContext() {
    QTextBrowser* w = TShareFunc::HelpWindow();
    if (!w || !w->isVisible()) return 0;
    return QFileInfo(w->source().toLocalFile()).completeBaseName().toInt();
}

void closeHelp() {
    if (QTextBrowser* w = TShareFunc::HelpWindow()) w->close();
    QApplication::processEvents();
}

TEST(Help, EveryContextHasAShippedPageThatSaysWhatItsWindowIsFor) {
    ASSERT_FALSE(dv::help::Topics().empty());
    for (const dv::help::TTopic& t : dv::help::Topics()) {
        const QString page = QStringLiteral(DV_BIN_DIR "/help/dazezo/%1.htm").arg(t.Context);
        ASSERT_TRUE(QFileInfo(page).isFile()) << page.toStdString();
        const QString text = QString::fromUtf8(dv::TTextFile::ReadBytes(page));
        const QRegularExpressionMatch title = QRegularExpression("<title>([^<]+)</title>").match(text);
        ASSERT_TRUE(title.hasMatch()) << t.Context;
        EXPECT_TRUE(title.captured(1).contains(QString::fromUtf8(t.Window))) << t.Context;
        for (const char* section : {"用途", "控件", "示例"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(section))) << t.Context << " " << section;
        // Links stay inside the book.
        for (const QRegularExpressionMatch& m : QRegularExpression("href=\"(\\d+)\\.htm\"").globalMatch(text))
            EXPECT_TRUE(QFileInfo::exists(QStringLiteral(DV_BIN_DIR "/help/dazezo/%1.htm").arg(m.captured(1))))
                << t.Context << " links to " << m.captured(1).toStdString();
    }
}

struct HelpCase {
    const char* name;
    int context;
    std::function<QWidget*(dv::TfrmMain&)> make;
    bool helpButton = true; // without one (or a help link) only F1 opens the help
};

TEST(Help, EachWindowsHelpButtonOpensItsOwnContext) {
    // The pages come from beside the program: the program folder has none of its own.
    dvtest::ScriptedModal modal;
    QFile::remove(dvtest::programFolder() + "/LastProj.tmp");
    dv::TfrmMain w;
    w.show();
    using namespace dv;
    const HelpCase cases[] = {
        {"chip edit", help::ChipEdit, [](TfrmMain& m) { return new TfrmChipEdit(&m); }},
        {"cold numbers", help::ColdImmit, [](TfrmMain& m) { return new TfrmCoolImmit(&m); }},
        {"media bet", help::MediaChipEdit, [](TfrmMain& m) { return new TfrmMtChipEdit(&m); }},
        {"overlay groups", help::OverlayGroups, [](TfrmMain& m) { return new TfrmFZDJSet(&m); }},
        {"tail overlay", help::TailOverlay, [](TfrmMain& m) { return new TfrmWHDJSet(&m); }},
        {"ball picker", help::SelectBall, [](TfrmMain& m) { return new TfrmSelectBall(&m); }},
        {"settings", help::Config, [](TfrmMain& m) { return new TfrmBaseConfig(&m); }},
        {"print", help::Print, [](TfrmMain& m) { return new TfrmResultPrint(&m, &m); }},
        {"merge", help::Merge, [](TfrmMain& m) { return new TfrmAllInOne(&m); }},
        {"free selection", help::RandSelect, [](TfrmMain& m) { return new TfrmRandSelect(&m, &m); }},
        {"validation selection", help::Validate26, [](TfrmMain& m) { return new TfrmValidate26(&m); }},
        {"win query", help::ShotQuery, [](TfrmMain& m) { return new TfrmShotQuery(&m); }},
        {"draw data", help::LotteryData, [](TfrmMain& m) { return new TfrmLotteryData(&m); }},
        {"batch fitting", help::BatchFitting, [](TfrmMain& m) { return new TfrmBatFltSet(&m); }},
        {"filter validation", help::FltValidate, [](TfrmMain& m) { return new TfrmFltValidate(&m); }},
        {"batch filter", help::BatchFilter, [](TfrmMain& m) { return new TfrmBatchFlt(&m); }},
        {"plug-in manager", help::PluginManager, [](TfrmMain& m) { return new TfrmDllFltManage(&m); }},
        {"history statistics", help::HisStat, [](TfrmMain&) { return new TfrmHisStat(nullptr); }},
        {"league pages", help::ChipAssistant, [](TfrmMain& m) { return new TfrmChipAssistant(&m); }},
        {"row-column filter", help::RangeFilter, [](TfrmMain& m) { return new TfrmFltRange(&m); }},
        {"spiral filter", help::ScrewFilter, [](TfrmMain& m) { return new TfrmFltScrew(&m); }},
        {"super media filter", help::SupMedia, [](TfrmMain& m) { return new TfrmFltSupMedia(&m); }},
        {"media comparison filter", help::SupMComp, [](TfrmMain& m) { return new TfrmFltSupMComp(&m); }},
        {"result analysis", help::ResultAnlyse, [](TfrmMain& m) { return new TfrmAnlyse(*m.Context().ResultStream, &m); }},
        {"result distribution", help::ResultStat,
         [](TfrmMain& m) { return new TfrmResultStat(*m.Context().ResultStream, &m); }},
        {"media statistics", help::MediaStat, [](TfrmMain& m) { return new TfrmMTStat(&m); }, false},
        {"advanced common filter", help::SupCommFilter, [](TfrmMain& m) { return new TfrmSupComm(&m); }},
        {"position gap filter", help::BitDisFilter, [](TfrmMain& m) { return new TfrmFltBitDis(&m); }},
        {"position number filter", help::PosCodeFilter, [](TfrmMain& m) { return new TfrmFltPosCode(&m); }},
        {"remainder ratio filter", help::ModScaleFilter, [](TfrmMain& m) { return new TfrmFltModScale(&m); }},
        {"last-digit type filter", help::GwTypeFilter, [](TfrmMain& m) { return new TfrmGwType(&m); }},
    };
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.name);
        closeHelp();
        std::unique_ptr<QWidget> dlg(c.make(w));
        dlg->show();
        QApplication::processEvents();
        if (!c.helpButton) {
            EXPECT_EQ(dlg->findChild<QAbstractButton*>("btnHelp"), nullptr);
        } else if (auto* b = dlg->findChild<QAbstractButton*>("btnHelp")) {
            b->click();
        } else {
            // The print window's help is a link.
            QLabel* link = nullptr;
            for (QLabel* l : dlg->findChildren<QLabel*>())
                if (l->text().contains(QStringLiteral("[帮助]"))) link = l;
            ASSERT_NE(link, nullptr);
            emit link->linkActivated("help");
        }
        if (c.helpButton) { EXPECT_EQ(shownContext(), c.context); }
        // F1 does the same.
        closeHelp();
        if (qobject_cast<TfrmBase*>(dlg.get())) {
            dlg->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
            QTest::keyClick(dlg.get(), Qt::Key_F1);
            EXPECT_EQ(shownContext(), c.context) << "F1";
        }
        dlg->close();
    }
    closeHelp();
    EXPECT_TRUE(modal.requests().isEmpty() || modal.texts().filter("帮助").isEmpty()) << modal.texts().join("|").toStdString();
    w.SetProjModified(false);
    w.close();
}

TEST(Help, F1InTheStatisticsSettingsOpensTheirPage) {
    dvtest::ScriptedModal modal;
    dv::TfrmStatConfig dlg;
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QTest::keyClick(&dlg, Qt::Key_F1);
    EXPECT_EQ(shownContext(), dv::help::StatConfig);
    closeHelp();
    EXPECT_TRUE(modal.texts().isEmpty()) << modal.texts().join("|").toStdString();
}

TEST(Help, F1OnTheMainWindowOpensThePageOfTheSideInUse) {
    dvtest::ScriptedModal modal;
    QFile::remove(dvtest::programFolder() + "/LastProj.tmp");
    dv::TfrmMain w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const struct { const char* name; QWidget* focus; int context; } cases[] = {
        {"ball grid", w.BetPage()->cbxIssue, dv::help::BetSide},
        {"common conditions", w.CommFltFrame()->RowCheck(1), dv::help::FilterSide},
        {"result list", w.ResultSide()->lstResult, dv::help::ResultSide},
        {"no side", nullptr, dv::help::Main},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closeHelp(); // the help window took the focus: the main window gets it back
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        if (c.focus) c.focus->setFocus();
        else if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        w.RunAction("actHelp");
        EXPECT_EQ(shownContext(), c.context);
    }
    closeHelp();
    w.SetProjModified(false);
    w.close();
}

// Opened from a modal dialog, the help window belongs to it and takes clicks: a real click on a
// link (through the window system, which drops input to blocked windows) follows it.
TEST(Help, HelpOpenedFromAModalDialogIsUsable) {
    dvtest::ScriptedModal modal;
    QFile::remove(dvtest::programFolder() + "/LastProj.tmp");
    dv::TfrmMain w;
    w.show();
    dv::TfrmShotQuery dlg(&w);
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.findChild<QAbstractButton*>("btnHelp")->click();
    QTextBrowser* help = TShareFunc::HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(shownContext(), dv::help::ShotQuery);
    EXPECT_EQ(help->parentWidget(), &dlg);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    const QTextCursor link = help->document()->find(QStringLiteral("返回使用帮助首页"));
    ASSERT_FALSE(link.isNull());
    QTextCursor at(help->document());
    at.setPosition((link.selectionStart() + link.selectionEnd()) / 2);
    const QPoint inView = help->cursorRect(at).center();
    const QPoint inWindow = help->viewport()->mapTo(help->window(), inView);
    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, inWindow);
    QApplication::processEvents();
    EXPECT_EQ(shownContext(), dv::help::Main);
    closeHelp();
    dlg.close();
    w.SetProjModified(false);
    w.close();
}

// The program folder's own copy of a page comes first; a missing page still says so.
TEST(Help, TheProgramFoldersPageWinsAndAMissingPageSaysSo) {
    dvtest::ScriptedModal modal;
    const QString own = dvtest::programFolder() + "/help/dazezo/602.htm";
    ASSERT_TRUE(dv::TTextFile::WriteBytes(own, "<html><head><meta charset=\"utf-8\"><title>本机说明</title></head>"
                                               "<body>自己的页面</body></html>"));
    TLotControl::ShowHelp(dv::help::ShotQuery);
    ASSERT_NE(TShareFunc::HelpWindow(), nullptr);
    EXPECT_EQ(TShareFunc::HelpWindow()->windowTitle(), "本机说明");
    QFile::remove(own);
    closeHelp();
    TLotControl::ShowHelp(9999);
    ASSERT_EQ(modal.requests().size(), 1);
    EXPECT_EQ(modal.requests()[0].kind, dv::ModalKind::Info);
    EXPECT_TRUE(modal.texts()[0].startsWith("找不到帮助页面：")) << modal.texts()[0].toStdString();
}

} // namespace
