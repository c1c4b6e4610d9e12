// The main window's update entries against a stand-in data server: draws after the shipped
// history arrive in one step and show on the bet side and in the statistics table; the software
// update hands over to the updater once the window has closed.
#include "TdmLottery.h"
#include "TfrmDownLoad.h"
#include "TfraBetPage.h"
#include "TfrmMain.h"
#include "Tfrm_UpdateInfo.h"
#include "dv_online_fixture.h"
#include "dv_sign_fixture.h"
#include "unt_CodeSign.h"
#include "unt_LotteryData.h"
#include "unt_MainContext.h"
#include "unt_NetFunc.h"
#include "unt_OnlineClock.h"
#include "unt_SoftUpdate.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

using dv::TfrmMain;
using dvtest::HttpAnswer;
using dvtest::TestServer;
namespace pages = dvtest::pages;

namespace {

// Runs the main window's online actions against a local test server and checks the requests sent,
// the messages shown and the rows left in the database. The fixture prepares the server address,
// the settings file and the signing key before a test builds its window. A test registers its
// pages, queues the dialog handlers, runs an action and compares. The database outlives the
// window, so tests that add draws or change a memo undo it at the end.
class UpdateEntries : public dvtest::OnlineTest {
protected:
    void SetUp() override {
        // The base comes first: the signer then installs its key into the configuration file, and
        // the settings need the server's address.
        OnlineTest::SetUp();
        signer_.installInto(configFile_);
        home_ = dvtest::programFolder();
        srv_.on(pages::ConnTest, HttpAnswer::Text("ok"));
        // The automatic update check is off by default here, so it cannot add requests or dialogs
        // to a test. The last test turns it on.
        settings(QStringLiteral("daturl=%1\r\nautoupdate=0\r\n").arg(srv_.root()));
    }
    void TearDown() override {
        QFile::remove(home_ + "/dazezo.ini");
        // A pending updater is process-wide state and would otherwise carry over into the next
        // test. The base is torn down last.
        dv::TSoftUpdate::ClearPendingUpdater();
        OnlineTest::TearDown();
    }
    void settings(const QString& body) {
        // The whole file is written anew, so every call must bring its own daturl line.
        dv::TTextFile::WriteGbk(home_ + "/dazezo.ini", "[SYSTEM]\r\nchkCheckInternet=0\r\nAutoLoadProj=0\r\n" + body);
    }
    QString serve(const QByteArray& path, const QString& script) {
        srv_.on(path, HttpAnswer::Text(gbk(script)));
        // root() ends with a slash and the path starts with one, so the path's first character is
        // dropped when the two are joined.
        return srv_.root() + QString::fromLatin1(path.mid(1));
    }
    static void runSearch(dvtest::ScriptedModal& modal) {
        // Lets the server search dialog run its real event loop instead of answering for it. One
        // handler serves one dialog, so call this again before each action that searches.
        modal.onDialog([](QDialog* d) { return d->exec(); });
    }

    dvtest::TestSigner signer_;
    TestServer srv_;
    QString home_;
};

TEST_F(UpdateEntries, DrawDataDownloadBringsTheNewDrawsEverywhere) {
    // Counted from today, so the new draw still lies ahead whenever the test runs.
    const QString next = QDate::currentDate().addDays(3).toString("yyyy-MM-dd");
    srv_.on(pages::SoftOpen, HttpAnswer::Text("result=1<br>recid=7"));
    const QString s1 = serve("/files/s1.sql",
                             "-- 开奖数据\r\n"
                             "INSERT INTO FL_Issue (LotIssue, EndTime, Result, Result2, Sale) VALUES ('2026135', "
                             "'2026-11-25 20:00:00', '03 09 12 20 33', '02 11', 310000000)\r\n"
                             "INSERT INTO FL_Issue (LotIssue, EndTime, Result, Result2) VALUES ('2026136', "
                             "'2026-11-28 20:00:00', '01 05 12 22 35', '03 07')\r\n");
    const QString s3 = serve("/files/s3.sql", "INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('2026137', '" + next
                                                  + " 20:00:00')\r\n");
    // The list mixes both separators, "<br>" and ";". The second address is not served, so its
    // download fails between two good ones.
    srv_.on(pages::DownIssue, HttpAnswer::Text((s1 + "<br>" + srv_.root() + "files/missing.sql;" + s3).toLatin1()));

    dvtest::ScriptedModal modal;
    runSearch(modal);
    // Ok closes the failure message of the missing script; Yes accepts the jump to the current
    // issue, which the check of the bet side below depends on.
    modal.answer(QMessageBox::Ok).answer(QMessageBox::Yes);
    dv::TManualClock clock;  // the window's own start report and banner stay out of the requests counted
    TfrmMain w;
    w.show();
    ASSERT_EQ(w.BetPage()->cbxIssue->findText("2026137"), -1);
    w.RunAction("actDataDownloadKJ");

    EXPECT_EQ(modal.texts(), (QStringList{"frmFindSvr", dv::TDownFile::NetFailText(),
                                          QStringLiteral("彩票期号及开奖数据更新成功，感谢使用！\r\n需要立即刷新到当前彩票期号吗？")}));
    ASSERT_EQ(srv_.requestsTo(pages::SoftOpen).size(), 1);
    // Only the beginning is compared, because the screen size that follows depends on the machine.
    EXPECT_TRUE(srv_.requestsTo(pages::SoftOpen).at(0).query.startsWith(
        "softid=89&ver=1.13&agent=0&NetAddr=" + TNetFunc::GetMacAddress(0).toLatin1() + "&UserPixel="));
    ASSERT_EQ(srv_.requestsTo(pages::DownIssue).size(), 1);
    EXPECT_EQ(srv_.requestsTo(pages::DownIssue).at(0).query,
              "softid=89&ver=1.13&MyAgentID=0&LotID=23529&LotName=%B3%AC%BC%B6%B4%F3%C0%D6%CD%B8&NetAddr="
                  + TNetFunc::GetMacAddress(0).toLatin1());
    EXPECT_EQ(srv_.requestsTo("/files/s3.sql").size(), 1) << "a failed script download stops nothing";

    // The draws, their statistics rows and the bet side's current issue.
    EXPECT_EQ(dmLottery->QueryStr("SELECT Result FROM FL_Issue WHERE LotIssue = '2026136'", ""), "01 05 12 22 35");
    // The two draws that carry results must have their statistics rows without a further step.
    EXPECT_EQ(dmLottery->QueryInt("SELECT COUNT(*) FROM FL_KJStat WHERE LotIssue IN ('2026135', '2026136')", 0), 2);
    EXPECT_EQ(w.BetPage()->cbxIssue->currentText(), "2026137");
    // The work file for downloaded scripts must be gone after the run.
    EXPECT_FALSE(QFile::exists(home_ + "/~down.sql"));
    EXPECT_TRUE(w.Context().StartReportAccepted);

    // A script with a forbidden statement is refused whole; the report is not sent again.
    const QString bad = serve("/files/bad.sql", "INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('2026138', '" + next
                                                    + " 21:00:00')\r\nDROP TABLE FL_KJStat\r\n");
    srv_.on(pages::DownIssue, HttpAnswer::Text(bad.toLatin1()));
    dv::TModalSeam::ClearLog();
    runSearch(modal);
    w.RunAction("actDataDownloadKJ");
    const QStringList texts = modal.texts();
    ASSERT_EQ(texts.size(), 3) << texts.join("|").toStdString();
    // The message names the offending line, here the second, so the provider can find it.
    EXPECT_TRUE(texts[1].contains(QStringLiteral("第 2 行"))) << texts[1].toStdString();
    EXPECT_EQ(texts[2], QStringLiteral("彩票数据更新完毕，但本次未更新任何数据！\r\n"
                                       "可能您的彩票期号已经更新，或者服务商未提供最新数据下载！"));
    // The fallback -1 keeps a failed query apart from a true count of 0.
    EXPECT_EQ(dmLottery->QueryInt("SELECT COUNT(*) FROM FL_Issue WHERE LotIssue = '2026138'", -1), 0);
    // The accepted start report is remembered in the window's context, so the second run sends
    // none.
    EXPECT_EQ(srv_.requestsTo(pages::SoftOpen).size(), 1);

    // A server message is shown as it is, and nothing is fetched.
    srv_.on(pages::DownIssue, HttpAnswer::Text(gbk(QStringLiteral("[i]服务器维护中，请稍后再试"))));
    dv::TModalSeam::ClearLog();
    // Emptied so that only the requests of the next run are counted.
    srv_.clearLog();
    runSearch(modal);
    w.RunAction("actDataDownloadKJ");
    // Entry 0 is the search dialog, entry 1 the server's text.
    EXPECT_EQ(modal.texts().value(1), QStringLiteral("[i]服务器维护中，请稍后再试"));
    EXPECT_EQ(srv_.requests().size(), 2); // the connection test and the page

    // Taken out again so that other tests find the history as it was shipped.
    for (const char* issue : {"2026135", "2026136", "2026137"}) ASSERT_TRUE(dv::TLotteryData::DeleteDraw(issue));
    w.close();
}

TEST_F(UpdateEntries, ACancelledScriptDownloadStopsTheUpdate) {
    srv_.on(pages::SoftOpen, HttpAnswer::Text("result=1"));
    // About 200 kB in pieces of 10000 bytes, 50 ms apart, take roughly a second, long enough for
    // the cancel to fall into the transfer. The content is one SQL comment line.
    HttpAnswer slow = HttpAnswer::Text("-- " + QByteArray(200000, '-'));
    slow.chunkBytes = 10000;
    slow.chunkDelayMs = 50;
    srv_.on("/files/slow.sql", slow);
    const QString next = serve("/files/next.sql", "UPDATE FL_Issue SET Memo = 'x' WHERE LotIssue = '2026134'\r\n");
    srv_.on(pages::DownIssue, HttpAnswer::Text((srv_.root() + "files/slow.sql;" + next).toLatin1()));
    // RunAction returns only when the update is over, so the cancel has to come from a timer that
    // fires in the event processing inside it. Waiting for a progress above 0 makes sure that data
    // is already flowing.
    QTimer probe;
    probe.setInterval(30);
    QObject::connect(&probe, &QTimer::timeout, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<dv::TfrmDownLoad*>(top); d && d->isVisible() && d->ProgressBar1->value() > 0)
                d->btnCancel->click();
    });
    probe.start();
    dvtest::ScriptedModal modal;
    runSearch(modal);
    TfrmMain w;
    w.RunAction("actDataDownloadKJ");
    EXPECT_EQ(modal.texts(), QStringList{"frmFindSvr"}) << "a cancel is the user's own doing";
    EXPECT_TRUE(srv_.requestsTo("/files/next.sql").isEmpty());
    // The second script would have set this memo, so an empty one shows that it did not run.
    EXPECT_TRUE(dmLottery->QueryStr("SELECT Memo FROM FL_Issue WHERE LotIssue = '2026134'", "").isEmpty());
}

TEST_F(UpdateEntries, WithoutAnAcceptedStartReportNothingIsDownloaded) {
    // The server refuses the start report, so the action ends before the search dialog and no
    // handler is queued for one.
    srv_.on(pages::SoftOpen, HttpAnswer::Text("result=0"));
    dvtest::ScriptedModal modal;
    TfrmMain w;
    w.RunAction("actDataDownloadKJ");
    EXPECT_EQ(modal.texts(), QStringList{QStringLiteral("网络忙或数据服务器不可用，请稍后再试！")});
    EXPECT_TRUE(srv_.requestsTo(pages::DownIssue).isEmpty());
    // The hidden entries are in the online menu and stay hidden.
    for (const char* name : {"actDataSmartUpdate", "actDataLotRuleUpdate", "actDataHistoryDown", "actDataIssueDown"}) {
        // The pointer is used on the next line, so a missing action has to stop the test here.
        ASSERT_NE(w.Action(name), nullptr) << name;
        EXPECT_FALSE(w.Action(name)->isVisible()) << name;
    }
}

TEST_F(UpdateEntries, RuleUpdateRunsTheRuleScript) {
    // The rule script sits at a fixed page of the server, so the returned address is not needed.
    serve(pages::LotRule, "UPDATE FL_Issue SET Memo = '规则已更新' WHERE LotIssue = '2026134'\r\n");
    dvtest::ScriptedModal modal;
    runSearch(modal);
    TfrmMain w;
    w.RunAction("actDataLotRuleUpdate");
    EXPECT_EQ(modal.texts(), (QStringList{"frmFindSvr", QStringLiteral("恭喜，彩票玩法在线升级成功！")}));
    EXPECT_EQ(dmLottery->QueryStr("SELECT Memo FROM FL_Issue WHERE LotIssue = '2026134'", ""), QStringLiteral("规则已更新"));
    EXPECT_FALSE(QFile::exists(home_ + "/~team.sql"));
    // The cancel test expects the memo of this draw to be empty.
    ASSERT_TRUE(dmLottery->ExecSQL("UPDATE FL_Issue SET Memo = NULL WHERE LotIssue = '2026134'"));
}

TEST_F(UpdateEntries, SmartUpdateRunsAtOnceAndTheBetSideFollows) {
    const QString next = QDate::currentDate().addDays(2).toString("yyyy-MM-dd");
    const QString script = serve("/files/u1.sql", "INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('2026140', '" + next
                                                      + " 20:00:00')\r\n");
    // The update list is an XML packet whose row names the address of the script and the local
    // path for it.
    srv_.on(pages::Update, HttpAnswer::Text(("<?xml version=\"1.0\"?><DATAPACKET><ROWDATA><ROW DataType=\"1\" UpdateURL=\""
                                             + script + "\" LocalPath=\"data\\u1.sql\"/></ROWDATA></DATAPACKET>")
                                                .toLatin1()));
    dvtest::ScriptedModal modal;
    runSearch(modal);
    TfrmMain w;
    w.show();
    w.RunAction("actDataSmartUpdate");
    EXPECT_EQ(modal.texts(), (QStringList{"frmFindSvr", QStringLiteral("恭喜，本次媒体数据下载成功！")}));
    // The bet side moves to the new issue without a question: the message list above holds no
    // refresh prompt.
    EXPECT_EQ(w.BetPage()->cbxIssue->currentText(), "2026140");
    ASSERT_TRUE(dv::TLotteryData::DeleteDraw("2026140"));
}

TEST_F(UpdateEntries, AcceptedSoftwareUpdateClosesTheWindowBeforeTheUpdaterStarts) {
    const QString log = workFile("updater-args.txt");
    qputenv("DVTEST_UPDATER_LOG", log.toUtf8());
    const QByteArray updater = dv::TTextFile::ReadBytes(QStringLiteral(DV_TEST_UPDATER));
    srv_.on(pages::SoftUpdateExe, HttpAnswer::Text(updater));
    // The signature is served beside the program under the same name plus ".sig". It is made with
    // the key that SetUp installed.
    srv_.on(QByteArray(pages::SoftUpdateExe) + ".sig", HttpAnswer::Text(signer_.sign(updater)));
    srv_.on(pages::SoftUpgrade, HttpAnswer::Text("result=1;ver=1.20;url=http://dl.example/v1.20.exe;Info="));
    // With the old file gone, the comparison of its content below proves a fresh download.
    QFile::remove(dv::TSoftUpdate::UpdaterFile());

    // Automatic after the first show when "autoupdate" is on: the timer only starts the check.
    settings(QStringLiteral("daturl=%1\r\n").arg(srv_.root()));
    dvtest::ScriptedModal modal;
    // Starts at -1 so that a dialog that never opened cannot pass for level 0.
    int loopLevel = -1;
    modal.onDialog([&](QDialog* d) {
        // Level 0 means the check runs straight from event processing and not inside a nested
        // event loop, which would still be on the stack while the window closes.
        loopLevel = QThread::currentThread()->loopLevel();
        EXPECT_NE(qobject_cast<dv::Tfrm_UpdateInfo*>(d), nullptr);
        return dv::Tfrm_UpdateInfo::kUpdate;
    });
    TfrmMain w;
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 5000)) << modal.texts().join("|").toStdString();
    EXPECT_EQ(loopLevel, 0);
    EXPECT_EQ(srv_.requestsTo(pages::SoftUpgrade).size(), 1);
    EXPECT_EQ(dv::TTextFile::ReadBytes(dv::TSoftUpdate::UpdaterFile()), updater);
    // The updater is only noted as pending at this point; it must not run while the program is
    // still busy closing.
    EXPECT_FALSE(QFile::exists(log));
    // The explicit call is what launches it, after the window has gone.
    ASSERT_TRUE(dv::TSoftUpdate::StartPendingUpdater());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(log); }, 5000));
    // The updater logs one argument per line in GBK. The expected list is built from this
    // program's path and the address the server gave.
    EXPECT_EQ(dv::TTextFile::FromGbk(dv::TTextFile::ReadBytes(log)).split('\n', Qt::SkipEmptyParts),
              dv::TSoftUpdate::UpdaterArguments(QCoreApplication::applicationFilePath(), "http://dl.example/v1.20.exe"));
    qunsetenv("DVTEST_UPDATER_LOG");
}

} // namespace
