// The main window's online start against loopback servers, on a manual clock: the start report
// and what its answer changes, the two timers, the banner, the forum panel, the pop-up messages
// and the broadcast window, and that nothing calls into a closed window.
#include "TfrmBroadcast.h"
#include "TfrmMain.h"
#include "TfrmMsnTip.h"
#include "dv_online_fixture.h"
#include "unt_AdImage.h"
#include "unt_MainContext.h"
#include "unt_NetFunc.h"
#include "unt_OnlineClock.h"
#include "unt_ProgressSink.h"
#include "unt_ShareFunc.h"
#include "unt_SoftOpen.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

using dv::TfrmMain;
using dvtest::HttpAnswer;
using dvtest::HttpRequestSeen;
using dvtest::TestServer;

// GoogleTest finds PrintTo through the argument's namespace, so the function has to stand where
// QString does. The two macros open that namespace if Qt was built with one and expand to nothing
// otherwise. With it, a failed comparison prints readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// The window with its purchase-menu rebuilds and update checks recorded.
class RecordingMain : public TfrmMain {
public:
    // Puts a counter in place of the automatic update check, so a test can see how often the
    // window asks for one without any check being made.
    RecordingMain() {
        SetAutoUpdateCheck([this] { ++updateChecks; });
    }
    std::vector<int> menus;
    int updateChecks = 0;

protected:
    // Records the kind and does not call the base class, so no menu is really built in these
    // tests. While TfrmMain's own constructor runs, C++ does not yet dispatch to this override, so
    // the list holds only calls made after construction.
    void BuildBuyMenu(int kind) override { menus.push_back(kind); }
};

// Builds a forum list with titles numbered from 1. The third entry has a relative address, the
// others an absolute one with "HTTPS" in capitals, so one list covers both address rules. The
// bytes are GBK to agree with the encoding named in the XML header. Different prefixes let a test
// tell which list a label came from.
QByteArray forumXml(int count, const QString& prefix = QStringLiteral("帖子")) {
    QString body;
    for (int i = 1; i <= count; ++i)
        body += QStringLiteral("<item Title=\"%1%2\" Url=\"%3\"/>")
                    .arg(prefix)
                    .arg(i)
                    .arg(i == 3 ? QStringLiteral("topic/3.htm") : QStringLiteral("HTTPS://bbs.example/t/%1").arg(i));
    return dv::TTextFile::ToGbk(QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?><bbs><data>") + body +
                                QStringLiteral("</data></bbs>"));
}

// Tests here follow one pattern: write the settings, create the manual clock, then the modal
// script, then the window, and advance the clock. Two kinds of time are in play. The window's
// timers move only with clock.Advance(), while requests to the loopback servers need real time and
// a running event loop, which waitFor() gives them. The program folder, the banner list, the URL
// opener and the broadcast window are shared by the whole process, so set-up and tear-down reset
// them.
class OnlineStart : public dvtest::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        home_ = dvtest::programFolder();
        // These files carry state from one start to the next. A kept BBSInfo.xml, for example,
        // would fill the forum labels before any server was asked.
        for (const char* f : {"/dazezo.ini", "/user.dat", "/soft/BBSInfo.xml", "/soft/~BBSInfo.xml"}) QFile::remove(home_ + f);
        QDir(home_ + "/soft/ad").removeRecursively();
        // The banner list is static and outlives the windows, so deleting the folder on disk is
        // not enough.
        dv::TAdImage::SetAdList({});
        // Gives the relative forum addresses and the question label known targets, written before
        // a test builds its window.
        auto cfg = TExtIniFile::ForPath(configFile_);
        cfg->WriteString("Links", "ForumBase", "http://bbs.example/");
        cfg->WriteString("Links", "UserAskUrl", "http://bbs.example/ask/");
        // Addresses are collected in opened_ instead of reaching a browser. The lambda holds a
        // pointer to this fixture, so TearDown must take it out before the fixture is destroyed.
        TShareFunc::SetUrlOpener([this](const QUrl& u) {
            opened_ << u.toString();
            return true;
        });
    }
    void TearDown() override {
        TShareFunc::SetUrlOpener({});
        // A test that stops at a failed ASSERT may leave the broadcast window behind. It is
        // deleted here so that the next test starts without an instance.
        if (auto* b = dv::TfrmBroadcast::Instance()) delete b;
        QFile::remove(home_ + "/dazezo.ini");
        QFile::remove(home_ + "/user.dat");
        OnlineTest::TearDown();
    }
    void settings(const QString& body) {
        // The connection check is switched off unless the body names the key itself. Adding it
        // regardless would put the key into the section twice.
        const QString check = body.contains("chkCheckInternet") ? QString() : QStringLiteral("chkCheckInternet=0\r\n");
        dv::TTextFile::WriteGbk(home_ + "/dazezo.ini", "[SYSTEM]\r\nAutoLoadProj=0\r\n" + check + body);
    }
    // Lets events run until the server saw n requests for the path.
    static bool waitFor(const TestServer& srv, const char* path, int n = 1, int ms = 3000) {
        // Counts the requests since the last clearLog() and keeps events running meanwhile. It
        // returns false once the time is up, which the broadcast test uses to show that a second
        // request did not come.
        return QTest::qWaitFor([&] { return srv.requestsTo(path).size() >= n; }, ms);
    }
    static QString setting(const char* key) { return ::IniFile->ReadString("SYSTEM", QString::fromLatin1(key), "<none>"); }
    // QUrl decodes percent escapes as UTF-8, so this suits ASCII values. The pop-up test compares
    // its GBK member name in the raw query instead.
    static QString query(const HttpRequestSeen& r, const char* key) {
        return QUrlQuery(QString::fromLatin1(r.query)).queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    }
    QString home_;
    QStringList opened_;
};

} // namespace

TEST_F(OnlineStart, StartReportFailsOverAndItsAnswerSetsTheWindowUp) {
    TestServer refusing, accepting;
    // The refusal carries a purchase address too. Since BuyTcUrl later comes from the second
    // server, nothing of a refused answer may be left in force.
    refusing.on(dvtest::pages::SoftOpen, HttpAnswer::Text("result=0<br>BuyTcUrl=http://wrong/"));
    // Each field tests one rule. "x" is a single character and too short for a purchase address,
    // "ftp:" is not a web address, the empty daturl and UserAskUrl must not wipe out the present
    // values, and an unknown key must do no harm.
    const QString answer = QStringLiteral(
        "result=1<br>recid=88<br>BuyFcUrl=x<br>BuyTcUrl=http://buy.example/tc<br>BuyKpUrl=http://buy.example/kp<br>"
        "SaleUrlRoot=ftp://sale.example<br>miniurl=http:/<br>daturl=<br>LoopInteval=5<br>"
        "SoftLinkXML=%1bbs.xml<br>SoftLinkUrl=http://bbs.example/forum<br>UserAskUrl=<br>unknown=1\r\n")
                               .arg(accepting.root());
    accepting.on(dvtest::pages::SoftOpen, HttpAnswer::Text(gbk(answer)));
    // Eight entries are just enough: the forum test below shows that a list of seven is not used.
    accepting.on("/bbs.xml", HttpAnswer::Text(forumXml(8)));
    const QString daturl = refusing.root() + ";" + accepting.root();
    // A purchase site is stored beforehand, so the rejected ftp address has an earlier value to
    // leave in place.
    settings(QStringLiteral("daturl=%1\r\nuslast=0\r\nSaleUrlRoot=http://sale.before/\r\n").arg(daturl));
    dv::TTextFile::WriteGbk(home_ + "/user.dat", "[SYSTEM]\r\nagentid=25\r\n");

    // Created before the window, so that its timers run on this clock, and therefore destroyed
    // after it.
    dv::TManualClock clock;
    dvtest::ScriptedModal modal;
    RecordingMain w;
    w.show();
    EXPECT_EQ(w.menus, (std::vector<int>{0, 1, 2, 3}));  // at show
    // The start is due 500 ms after show: nothing at 499, the report with the one millisecond that
    // follows.
    clock.Advance(499);
    EXPECT_TRUE(refusing.requests().isEmpty());
    clock.Advance(1);
    // The second server is asked only after the first has refused, so its request also shows that
    // the refusal was handled.
    ASSERT_TRUE(waitFor(accepting, dvtest::pages::SoftOpen));
    // The report: the root of "uslast" first, then the next one, with the same request.
    const QByteArray want = QStringLiteral("/data/soft/SoftOpen.asp?softid=89&ver=1.13&agent=25&NetAddr=%1&UserPixel=%2*%3")
                                .arg(TNetFunc::GetMacAddress(0))
                                .arg(dv::TSoftOpen::ScreenSize().width())
                                .arg(dv::TSoftOpen::ScreenSize().height())
                                .toLatin1();
    ASSERT_EQ(refusing.requestsTo(dvtest::pages::SoftOpen).size(), 1);
    EXPECT_EQ(refusing.requestsTo(dvtest::pages::SoftOpen).at(0).target, want);
    EXPECT_EQ(accepting.requestsTo(dvtest::pages::SoftOpen).at(0).target, want);
    // A request seen by the server does not mean that its answer was handled. The checks below
    // need the window to have read it, so they wait for the flag.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Context().StartReportAccepted; }, 3000));

    EXPECT_EQ(w.StartRecID(), 88);
    EXPECT_EQ(w.Context().ServerRoot, accepting.root());
    EXPECT_EQ(setting("uslast"), "1");
    // Purchase addresses of two characters or more are kept and their menus rebuilt.
    EXPECT_EQ(setting("BuyFcUrl"), "<none>");
    EXPECT_EQ(setting("BuyTcUrl"), "http://buy.example/tc");
    EXPECT_EQ(setting("BuyKpUrl"), "http://buy.example/kp");
    // The first four entries date from show. Two addresses were kept, so exactly two rebuilds
    // follow, kinds 1 and 3; the refused "x" causes none.
    EXPECT_EQ(w.menus, (std::vector<int>{0, 1, 2, 3, 1, 3}));
    // Not a web address: the purchase site stays; an empty list leaves the stored one.
    EXPECT_EQ(w.Context().SaleUrlRoot, "http://sale.before/");
    EXPECT_EQ(setting("SaleUrlRoot"), "http://sale.before/");
    EXPECT_EQ(setting("daturl"), daturl);
    EXPECT_EQ(w.Context().BroadcastUrl, "http:/");
    // Replaces the default of 30 minutes that the next test sees when no answer is accepted.
    EXPECT_EQ(w.Context().LoopMinutes, 5);
    EXPECT_EQ(w.Context().SoftLinkUrl, "http://bbs.example/forum");
    EXPECT_EQ(w.findChild<QLabel*>("lblSoftLinkUrl")->property("address").toString(), "http://bbs.example/forum");
    // The empty UserAskUrl in the answer leaves the label on the address from the configuration.
    EXPECT_EQ(w.findChild<QLabel*>("lblUserAskUrl")->property("address").toString(), dv::TOnlineConfig::UserAskUrl());

    // The forum-link address came with it: the list is asked for at once.
    ASSERT_TRUE(waitFor(accepting, "/bbs.xml"));
    // lblSoftLink7 is the last of the eight labels, so its appearance means that the list was
    // filled to the end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.findChild<QLabel*>("lblSoftLink7")->isVisible(); }, 3000));

    // The loop: first at 5 s, then every 5 minutes, each tick the forum and the pop-ups.
    accepting.clearLog();
    // The clock stands at 500 ms, so 4499 more make 4999, and the next millisecond reaches the
    // first tick at 5 s.
    clock.Advance(4499);
    EXPECT_TRUE(accepting.requests().isEmpty());
    clock.Advance(1);
    ASSERT_TRUE(waitFor(accepting, "/bbs.xml") && waitFor(accepting, dvtest::pages::PopMessage));
    // The first tick changes the interval from the short start delay to the loop time: 5 * 60000 =
    // 300000 ms.
    EXPECT_EQ(w.TimerLoop()->interval(), 5 * 60000);
    accepting.clearLog();
    clock.Advance(5 * 60000 - 1);
    EXPECT_TRUE(accepting.requests().isEmpty());
    clock.Advance(1);
    EXPECT_TRUE(waitFor(accepting, "/bbs.xml") && waitFor(accepting, dvtest::pages::PopMessage));
    // The one-shot ran once; the banner runs; the automatic check ran once.
    EXPECT_FALSE(w.TimerOnce()->isActive());
    EXPECT_TRUE(w.AdImage1()->Active());
    EXPECT_EQ(w.updateChecks, 1);
    // This server's log was not cleared during the test, so the count covers the loop ticks too:
    // they do not repeat the start report.
    EXPECT_EQ(refusing.requestsTo(dvtest::pages::SoftOpen).size(), 1);
    w.close();
}

TEST_F(OnlineStart, NoServerAcceptsOrTheComputerIsOffline) {
    // "reports" is the number of start reports that must reach srv, "checks" the number of
    // automatic update checks.
    struct Case { const char* settings; bool connected; int reports; int checks; };
    TestServer srv;
    // The page contains "result=1" but comes with status 404, so the status has to be looked at
    // before the text.
    srv.on(dvtest::pages::SoftOpen, HttpAnswer::Text("<html>result=1</html>", 404));
    // The second root is dead, so the list is exhausted without an accepted answer.
    const QString list = QStringLiteral("daturl=%1;%2\r\n").arg(srv.root(), TestServer::deadRoot());
    // The third case is online and reports, but "autoupdate=0" turns the automatic check off. The
    // report and the check are thus shown to be independent of each other.
    const Case cases[] = {
        {"chkCheckInternet=1\r\n", false, 0, 1},  // offline with the check: no report; banner and check still run
        {"chkCheckInternet=0\r\n", false, 1, 1},  // without the check the report goes out
        {"chkCheckInternet=1\r\nautoupdate=0\r\n", true, 1, 0},
    };
    for (const Case& c : cases) {
        srv.clearLog();
        settings(list + QString::fromLatin1(c.settings));
        // The connection state the fixture pretends to have. It matters only with
        // chkCheckInternet=1: the first two cases are both offline, and only the first holds its
        // report back.
        connected_ = c.connected;
        dv::TManualClock clock;
        dvtest::ScriptedModal modal;
        RecordingMain w;
        w.show();
        clock.Advance(500);
        // There is no event to wait for when a request must not come, so a fixed stretch of real
        // time gives a wrong one the chance to arrive.
        QTest::qWait(300);
        EXPECT_EQ(int(srv.requestsTo(dvtest::pages::SoftOpen).size()), c.reports) << c.settings;
        EXPECT_TRUE(w.AdImage1()->Active()) << c.settings;
        EXPECT_EQ(w.updateChecks, c.checks) << c.settings;
        // Refused everywhere (an error page is never read as an answer): nothing changes.
        EXPECT_FALSE(w.Context().StartReportAccepted);
        // After a failed round through the list, the first root stays current and no position is
        // stored.
        EXPECT_EQ(w.Context().ServerRoot, srv.root());
        EXPECT_EQ(setting("uslast"), "<none>");
        EXPECT_EQ(w.Context().LoopMinutes, 30);
        // Takes the clock from 500 to 5500 ms, past the first loop tick at 5 s. Without an
        // accepted answer the interval then becomes the default, 30 * 60000 = 1800000 ms.
        clock.Advance(5000);
        EXPECT_EQ(w.TimerLoop()->interval(), 30 * 60000);
        w.close();
    }
}

TEST_F(OnlineStart, TheStartWaitsForALongJobToEnd) {
    TestServer srv;
    srv.on(dvtest::pages::SoftOpen, HttpAnswer::Text("result=1<br>recid=5"));
    settings(QStringLiteral("daturl=%1\r\n").arg(srv.root()));
    dv::TManualClock clock;
    dvtest::ScriptedModal modal;
    RecordingMain w;
    w.show();
    {
        // A filter run shows its progress and lets the timer through.
        dv::TJobScope job;
        // The start falls due while the job is running. It has to be put off as a whole: report,
        // update check and banner.
        clock.Advance(500);
        QTest::qWait(100);
        EXPECT_TRUE(srv.requestsTo(dvtest::pages::SoftOpen).isEmpty());
        EXPECT_EQ(w.updateChecks, 0);
        EXPECT_FALSE(w.AdImage1()->Active());
    }
    // The job ended with the block above. The start was postponed and not dropped, so it must come
    // within the next 500 ms without any other push.
    clock.Advance(500);
    EXPECT_TRUE(waitFor(srv, dvtest::pages::SoftOpen));
    EXPECT_EQ(w.updateChecks, 1);
    EXPECT_TRUE(w.AdImage1()->Active());
    w.close();
}

TEST_F(OnlineStart, ClosingTheWindowEndsItsRequests) {
    TestServer srv;
    // Holds the answer back for 250 ms, so that the window can be closed between request and
    // answer. The fields are ones whose effect would show: a stored purchase address, a menu
    // rebuild and a new loop time.
    srv.on(dvtest::pages::SoftOpen, [](const HttpRequestSeen&) {
        HttpAnswer a = HttpAnswer::Text("result=1<br>BuyTcUrl=http://late.example/<br>LoopInteval=7");
        a.delayMs = 250;
        return a;
    });
    settings(QStringLiteral("daturl=%1\r\n").arg(srv.root()));
    dv::TManualClock clock;
    dvtest::ScriptedModal modal;
    {
        RecordingMain w;
        w.show();
        clock.Advance(500);
        // The request must have reached the server before the window closes, or the test would
        // only show that nothing was sent.
        ASSERT_TRUE(waitFor(srv, dvtest::pages::SoftOpen));
        w.close();
        EXPECT_FALSE(w.TimerLoop()->isActive());
        // 400 ms is longer than the delay of 250 ms, so the answer has been sent by the time the
        // checks run.
        QTest::qWait(400);  // the answer comes back to nobody
        EXPECT_FALSE(w.Context().StartReportAccepted);
        // Only the four menus from show; a late answer would have added a fifth.
        EXPECT_EQ(w.menus.size(), 4u);
    }
    // Looked up after the window is destroyed, so a value written during its destruction would be
    // noticed as well.
    EXPECT_EQ(TExtIniFile::ForPath(home_ + "/dazezo.ini")->ReadString("SYSTEM", "BuyTcUrl", "<none>"), "<none>");
}

TEST_F(OnlineStart, ForumPanelKeepsEightLinksAndAShortListIsNotUsed) {
    TestServer srv;
    // Ten entries for eight labels: the last two must be left out without an error.
    srv.on("/bbs.xml", HttpAnswer::Text(forumXml(10)));
    settings(QStringLiteral("daturl=%1\r\n").arg(srv.root()));
    dv::TManualClock clock;
    dvtest::ScriptedModal modal;
    TfrmMain w;
    w.show();
    // The address normally comes with the answer to the start report. The clock is not advanced in
    // this test, so no report goes out and the address is set by hand.
    w.Context().SoftLinkXml = srv.root() + "bbs.xml";
    // Looks a label up by its object name and gives null if there is none, which is how the
    // absence of a ninth label is checked below.
    auto label = [&](int i) { return w.findChild<QLabel*>(QStringLiteral("lblSoftLink%1").arg(i)); };
    w.findChild<QToolButton*>("btnRefreshBbsInfo")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return label(0)->isVisible(); }, 3000));
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(label(i)->isVisible()) << i;
        // Labels count from 0 and titles from 1, so lblSoftLink0 shows "帖子1".
        EXPECT_EQ(label(i)->text(), QStringLiteral("· 帖子%1").arg(i + 1));
        // Rows are 18 pixels apart and start at 2: label 0 lies at 2, label 7 at 7 * 18 + 2 = 128.
        EXPECT_EQ(label(i)->y(), i * 18 + 2);
    }
    EXPECT_EQ(w.findChild<QLabel*>("lblSoftLink8"), nullptr);
    // An address beginning with "http" in any case stays; a relative one gets the forum's base. The
    // label leads through the server's redirect page.
    EXPECT_EQ(label(0)->property("address").toString(), "HTTPS://bbs.example/t/1");
    // "topic/3.htm" was joined to the ForumBase from SetUp, which already ends with a slash.
    EXPECT_EQ(label(2)->property("address").toString(), "http://bbs.example/topic/3.htm");
    // The target is escaped down to its dots ("%2E"), so it travels as one single value of
    // "newurl". The comparison is exact, and a change of escaping will show here.
    EXPECT_EQ(label(2)->property("link").toString(),
              srv.root() + "data/soft/SoftLink.asp?softid=89&newurl=http%3A%2F%2Fbbs%2Eexample%2Ftopic%2F3%2Ehtm");
    EXPECT_EQ(label(0)->toolTip(), QStringLiteral("帖子1"));
    QTest::mouseClick(label(2), Qt::LeftButton);
    // The click follows "link", not "address". The expected text goes through QUrl as well,
    // because the opener recorded it in that form.
    EXPECT_EQ(opened_, QStringList{QUrl(label(2)->property("link").toString()).toString()});
    EXPECT_EQ(readAll(home_ + "/soft/BBSInfo.xml"), forumXml(10));
    dvtest::grabToPng(&w, "main_forum_links");

    // Seven links: downloaded, not used; the list in use is shown again.
    srv.on("/bbs.xml", HttpAnswer::Text(forumXml(7, "新")));
    srv.clearLog();
    w.RefreshBBSLinks();
    ASSERT_TRUE(waitFor(srv, "/bbs.xml"));
    // A download first lands in ~BBSInfo.xml, and BBSInfo.xml holds the list in use. Nothing
    // changes on screen for a short list, so the wait watches the first file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return readAll(home_ + "/soft/~BBSInfo.xml") == forumXml(7, "新"); }, 3000));
    EXPECT_EQ(readAll(home_ + "/soft/BBSInfo.xml"), forumXml(10));
    EXPECT_EQ(label(0)->text(), QStringLiteral("· 帖子1"));
    EXPECT_EQ(label(7)->text(), QStringLiteral("· 帖子8"));

    // An error page is not kept and changes nothing; every root is asked in turn.
    srv.on("/bbs.xml", HttpAnswer::Text(forumXml(9, "错"), 500));
    srv.clearLog();
    w.RefreshBBSLinks();
    ASSERT_TRUE(waitFor(srv, "/bbs.xml"));
    // Nothing visible is expected, so a short fixed wait lets the answer be handled before the old
    // state is checked.
    QTest::qWait(100);
    // The error page did not even reach the download file: it still holds the seven links from the
    // step before.
    EXPECT_EQ(readAll(home_ + "/soft/~BBSInfo.xml"), forumXml(7, "新"));
    EXPECT_EQ(label(0)->text(), QStringLiteral("· 帖子1"));

    // A list whose entry has no title leaves that label as it was.
    srv.on("/bbs.xml", HttpAnswer::Text(dv::TTextFile::ToGbk(QStringLiteral(
                           "<?xml version=\"1.0\" encoding=\"gb2312\"?><x><data><i Title=\"甲\" Url=\"http://a/\"/>"
                           "<i Title=\"\" Url=\"http://b/\"/><i Title=\"丙\" Url=\"http://c/\"/><i Title=\"丁\" Url=\"http://d/\"/>"
                           "<i Title=\"戊\" Url=\"http://e/\"/><i Title=\"己\" Url=\"http://f/\"/><i Title=\"庚\" Url=\"http://g/\"/>"
                           "<i Title=\"辛\" Url=\"http://h/\"/></data></x>"))));
    // Eight entries, one with an empty title, still count as a full list. The root and entry
    // elements have other names here than in forumXml(), so the reader may not depend on those
    // names.
    w.RefreshBBSLinks();
    ASSERT_TRUE(QTest::qWaitFor([&] { return label(0)->text() == QStringLiteral("· 甲"); }, 3000));
    // In this window the label had a text from the earlier list and keeps it. In a newly built
    // window, checked at the end, the same entry leaves the label hidden.
    EXPECT_EQ(label(1)->text(), QStringLiteral("· 帖子2"));
    EXPECT_EQ(label(2)->text(), QStringLiteral("· 丙"));

    // "▼" folds the panel to its title bar and back.
    auto* panel = w.findChild<QWidget*>("pnlBBS");
    auto* fold = w.findChild<QToolButton*>("SpeedButton1");
    // 166 is the height of the open panel. It must come back exactly after folding, so the value
    // may not drift from one click to the next.
    EXPECT_EQ(panel->maximumHeight(), 166);
    fold->click();
    EXPECT_EQ(fold->text(), QStringLiteral("▲"));
    EXPECT_LT(panel->maximumHeight(), 40);
    fold->click();
    EXPECT_EQ(fold->text(), QStringLiteral("▼"));
    EXPECT_EQ(panel->maximumHeight(), 166);
    w.close();

    // The next start shows the kept list at once; the untitled entry's label stays hidden.
    TfrmMain again;
    EXPECT_EQ(again.findChild<QLabel*>("lblSoftLink0")->text(), QStringLiteral("· 甲"));
    // This window is not shown, and isVisible() would be false for each of its labels. isHidden()
    // asks for the label's own state and so works here.
    EXPECT_FALSE(again.findChild<QLabel*>("lblSoftLink0")->isHidden());
    EXPECT_TRUE(again.findChild<QLabel*>("lblSoftLink1")->isHidden());
    EXPECT_EQ(again.findChild<QLabel*>("lblSoftLink7")->text(), QStringLiteral("· 辛"));
    again.close();
}

TEST_F(OnlineStart, PopUpMessagesFromTheLoopTick) {
    TestServer srv;
    // "@_@" separates the messages and "|" the fields within one: title, text, address. The second
    // message leaves its address empty to reach the fallback.
    srv.on(dvtest::pages::PopMessage,
           HttpAnswer::Text(gbk(QStringLiteral("开奖提醒|第26135期今晚开奖$_$请留意|http://news.example/1@_@第二条|没有地址|"))));
    settings(QStringLiteral("daturl=%1\r\n").arg(srv.root()));
    // A fixed date and time make the request's date and the stored arrival time exact values.
    dv::TManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(20, 15, 0)));
    dvtest::ScriptedModal modal;
    TfrmMain w;
    // The name is not ASCII, so the query shows which encoding the window uses for it.
    w.SetMemberNameSource([] { return QStringLiteral("张三"); });
    w.show();
    clock.Advance(5000);
    ASSERT_TRUE(waitFor(srv, dvtest::pages::PopMessage));
    // Copied out of the log, because clearLog() empties it further down.
    const HttpRequestSeen r = srv.requestsTo(dvtest::pages::PopMessage).at(0);
    // The name goes out as escaped GBK bytes, and the agent is empty as long as there is no
    // user.dat. No message has arrived yet, so "udata" begins five days back: 2026-03-02 less 5
    // days is 2026-02-25.
    EXPECT_EQ(r.query, QStringLiteral("softid=89&ver=1.13&isbeta=0&username=%D5%C5%C8%FD&agent=&LotID=23529&udata=2026-02-25"
                                      "&NetAddr=%1&UserPixel=%2*%3&OperSystem=-1")
                           .arg(TNetFunc::GetMacAddress(0))
                           .arg(dv::TSoftOpen::ScreenSize().width())
                           .arg(dv::TSoftOpen::ScreenSize().height())
                           .toLatin1());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.OnlineWindows().isEmpty(); }, 3000));
    auto* tip = qobject_cast<dv::TfrmMsnTip*>(w.OnlineWindows().at(0));
    ASSERT_NE(tip, nullptr);
    // Becomes null by itself when the window is deleted, so the test can tell reuse from deletion
    // without touching a dead pointer.
    QPointer<dv::TfrmMsnTip> alive(tip);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->lblCaption->text(), QStringLiteral("开奖提醒"));
    // The arrival is stored in manual time: 20:15:00 plus the 5 s up to the first tick.
    EXPECT_EQ(::IniFile->ReadString("MsnTip", "LastShowDate", ""), "2026-03-02 20:15:05");
    dvtest::grabToPng(tip, "main_msntip");

    // Closed, and 10 s later the second message with the home page as its address.
    tip->btnClose->click();
    clock.Advance(10000);
    // The same window is used for the next message; closing it only put it away.
    ASSERT_TRUE(alive);
    EXPECT_EQ(tip->lblCaption->text(), QStringLiteral("第二条"));
    EXPECT_EQ(tip->btnUrl->toolTip(), dv::TOnlineConfig::HomePage());

    // The next request asks from the last arrival on; an agent copy names its agent.
    dv::TTextFile::WriteGbk(home_ + "/user.dat", "[SYSTEM]\r\nagentid=25\r\n");
    srv.clearLog();
    // The clock stands at 20:15:15. Loop ticks fall at 20:15:05 and every 30 minutes after it, so
    // this step holds exactly one tick, at 20:45:05.
    clock.Advance(30 * 60000);
    ASSERT_TRUE(waitFor(srv, dvtest::pages::PopMessage));
    const HttpRequestSeen next = srv.requestsTo(dvtest::pages::PopMessage).at(0);
    EXPECT_EQ(query(next, "udata"), "2026-03-02 20:15:05");
    // user.dat was written while the window was open, so the agent is read again for each request.
    // Here it is sent as "Soft_25", whereas the start report sends the bare 25.
    EXPECT_EQ(query(next, "agent"), "Soft_25");
    // The server gives the same answer again, and a second window joins the first instead of
    // replacing it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.OnlineWindows().size() == 2; }, 3000));

    // The pop-up windows go with the main window.
    w.close();
    // The deletion may come with a later turn of the event loop, hence a wait instead of an
    // immediate check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 1000));
}

TEST_F(OnlineStart, BroadcastAtMostOnceADay) {
    TestServer srv;
    srv.on(dvtest::pages::SoftOpen, HttpAnswer::Text(gbk(QStringLiteral("result=1<br>miniurl=%1mini.htm").arg(srv.root()))));
    HttpAnswer page = HttpAnswer::Text(gbk(QStringLiteral("<html><body><p>系统广播：第26135期</p></body></html>")));
    // The window takes the page's date from this header. The check below compares it in UTC, so
    // the time zone of the computer does not matter.
    page.headers = {{"Last-Modified", "Sun, 01 Mar 2026 10:00:00 GMT"}};
    srv.on("/mini.htm", page);
    // Written once, outside the loop: the date of the last broadcast has to survive from one start
    // to the next.
    settings(QStringLiteral("daturl=%1\r\n").arg(srv.root()));
    dv::TManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0)));
    struct Start { int addDays; bool shown; };
    // First start of the day, second start of the same day, first start of the next day.
    for (const Start s : {Start{0, true}, Start{0, false}, Start{1, true}}) {
        // Puts the clock back to 9:00 of the wanted day, as each round moves it on.
        clock.SetNow(QDateTime(QDate(2026, 3, 2).addDays(s.addDays), QTime(9, 0, 0)));
        srv.clearLog();
        dvtest::ScriptedModal modal;
        TfrmMain w;
        w.show();
        clock.Advance(500);
        // The report, the page's date, and (when shown) the page.
        ASSERT_TRUE(waitFor(srv, "/mini.htm"));
        // The first request only fetches the page's date, and the second loads the page into the
        // window. On the repeated start the wait must run out, so false is the right result there.
        EXPECT_EQ(waitFor(srv, "/mini.htm", 2, 500), s.shown) << s.addDays;
        EXPECT_EQ(dv::TfrmBroadcast::Instance() != nullptr, s.shown) << s.addDays;
        EXPECT_EQ(w.Context().BroadcastModified.toUTC(), QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0), Qt::UTC));
        // The repeated start leaves the date as it was, 2026-03-02; the next day's start stores
        // 2026-03-03.
        EXPECT_EQ(::IniFile->ReadString("Broadcast", "LastShowDate", ""),
                  QDate(2026, 3, 2).addDays(s.addDays).toString("yyyy-MM-dd"));
        if (auto* b = dv::TfrmBroadcast::Instance()) {
            QSignalSpy loaded(b, &dv::TfrmBroadcast::PageLoaded);
            // The page may have finished before the spy was connected. Waiting is right only while
            // it still loads, as the signal would not come again.
            if (b->Loading()) loaded.wait(3000);
            if (s.addDays == 1) dvtest::grabToPng(b, "main_broadcast");
        }
        w.close();
        // The broadcast window goes with the main one. The next round relies on this, because it
        // reads "shown" from whether an instance exists.
        EXPECT_TRUE(QTest::qWaitFor([] { return dv::TfrmBroadcast::Instance() == nullptr; }, 1000));
    }
}

TEST_F(OnlineStart, HomePageButtonAndLinkLabelsOpenWebAddressesOnly) {
    struct Case { const char* home; bool opens; };
    // The address comes from the agent's file, so its scheme has to be checked. With "file:" the
    // button still appears under its caption, but a click opens nothing.
    for (const Case c : {Case{"http://agent.example/", true}, Case{"file:///etc/passwd", false}}) {
        settings("SaleUrlRoot=http://sale.settings/\r\n");
        dv::TTextFile::WriteGbk(home_ + "/user.dat",
                                QStringLiteral("[SYSTEM]\r\nVisibleRule=000010\r\nHomePageUrl=%1\r\nHomePageCaption=代理首页\r\n")
                                    .arg(c.home));
        opened_.clear();
        dvtest::ScriptedModal modal;
        TfrmMain w;
        w.show();
        auto* button = w.findChild<QPushButton*>("btnHomePageLink");
        ASSERT_TRUE(button->isVisible());
        EXPECT_EQ(button->text(), QStringLiteral("代理首页"));
        // The agent file names no purchase site: the settings' one.
        EXPECT_EQ(w.Context().SaleUrlRoot, "http://sale.settings/");
        button->click();
        EXPECT_EQ(opened_, c.opens ? QStringList{c.home} : QStringList{}) << c.home;
        w.close();
    }
    // Starts over without an agent file, to show that the button depends on it.
    settings("");
    QFile::remove(home_ + "/user.dat");
    opened_.clear();
    dvtest::ScriptedModal modal;
    TfrmMain w;
    w.show();
    EXPECT_FALSE(w.findChild<QPushButton*>("btnHomePageLink")->isVisible());
    QTest::mouseClick(w.findChild<QLabel*>("lblUserAskUrl"), Qt::LeftButton);
    EXPECT_EQ(opened_, QStringList{dv::TOnlineConfig::UserAskUrl()});
    w.close();
}

TEST_F(OnlineStart, BannerOfTheServerRotatesInTheWindow) {
    TestServer srv;
    // Two banners whose pictures lie on the same server, so the list and both images can be
    // fetched from it.
    srv.on(dvtest::pages::SoftAd,
           HttpAnswer::Text(gbk(QStringLiteral("ad1.image=%1p/1.jpg\r\nad1.text=一号\r\nad1.url=http://ad.example/1\r\n"
                                               "ad1.staytime=2\r\nad2.image=%1p/2.jpg\r\nad2.text=二号\r\n"
                                               "ad2.url=http://ad.example/2\r\nad2.staytime=2\r\n")
                                    .arg(srv.root()))));
    srv.on("/p/1.jpg", HttpAnswer::Text(dvtest::bannerJpeg(QColor(200, 40, 40))));
    srv.on("/p/2.jpg", HttpAnswer::Text(dvtest::bannerJpeg(QColor(40, 120, 200))));
    settings(QStringLiteral("daturl=%1\r\n").arg(srv.root()));
    dv::TManualClock clock;
    dvtest::ScriptedModal modal;
    TfrmMain w;
    w.show();
    // The window owns the banner. The pointer is still good after w.close(), because the window
    // itself lives to the end of the test.
    dv::TAdImage* banner = w.AdImage1();
    EXPECT_EQ(banner->AdHostUrl(), srv.root() + "data/ad/softad.asp?softid=89&ver=1.13");
    EXPECT_EQ(banner->AdLocalDir(), home_ + "/soft/ad/");
    EXPECT_FALSE(banner->Active());
    clock.Advance(500);
    // The manual clock stands still while the files arrive in real time. Advancing before ad.dat
    // exists would turn a banner that has nothing to show yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(home_ + "/soft/ad/ad.dat"); }, 3000));
    clock.Advance(1000);
    EXPECT_EQ(banner->toolTip(), QStringLiteral("二号"));
    // One change further, the list of two starts over from its first entry.
    clock.Advance(3000);
    EXPECT_EQ(banner->toolTip(), QStringLiteral("一号"));
    QTest::mouseClick(banner, Qt::LeftButton);
    // A banner opens its own address directly, unlike the forum labels, which lead through the
    // server's redirect page.
    EXPECT_EQ(opened_, QStringList{"http://ad.example/1"});
    dvtest::grabToPng(&w, "main_banner");
    w.close();
    EXPECT_FALSE(banner->Active());
}
