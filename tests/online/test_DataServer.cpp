// Data-server access: the list, the plain fetches, fail-over, the connection test and the search.
#include "dv_online_fixture.h"

#include "TfrmFindSvr.h"
#include "unt_DataServer.h"
#include "unt_DownFile.h"

#include <QLabel>
#include <optional>

using namespace dv;
using dvtest::HttpAnswer;
using dvtest::TestServer;

namespace {

// Runs the server list, the fetches and the server search against small local HTTP servers, and
// checks what those servers were asked as well as what the caller got. The fixture supplies an ini
// file whose SYSTEM/uslast entry is the link between the parts: the search stores the list index
// of the root it found there, and LastIndex() reads it back. The tests set connected_ to play an
// online or offline machine. Answers arrive through the event loop, so a test starts a request and
// then waits with qWaitFor until a callback or signal has left its mark.
class DataServer : public dvtest::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        settingsFile_ = workFile("dazezo.ini");
        ini_ = TExtIniFile::ForPath(settingsFile_);
    }
    // The default of -99 lies outside the indexes used here, so an entry that was not written
    // cannot be mistaken for one.
    int uslast() { return ini_->ReadInteger("SYSTEM", "uslast", -99); }

    QString settingsFile_;
    std::shared_ptr<TExtIniFile> ini_;
};

// One call of the soft-info callback: the text received, the root it was tried on, and that root's
// place in the list as given, not in the order of trying.
struct Attempt {
    QString text;
    QString root;
    int index;
};

} // namespace

TEST_F(DataServer, ServerListIsTrimmedAndEachRootEndsInOneSlash) {
    struct Case { QString daturl; QStringList roots; };
    const QStringList builtIn = dvtest::testBuiltInRoots();
    const Case cases[] = {
        {"", builtIn},
        {"http://", builtIn},                       // 7 characters
        {"http://a", {"http://a/"}},                // 8 characters
        {" http://a.cn/ ; http://b.cn:81// ;;\thttp://c.cn/x \r\n", {"http://a.cn/", "http://b.cn:81/", "http://c.cn/x/"}},
        {";;;;  ;;;;", builtIn},                    // long enough but no root in it
    };
    for (const Case& c : cases) EXPECT_EQ(TDataServer::ServerList(c.daturl), c.roots) << c.daturl.toStdString();

    // A stored index counts if it lies within the list: with 3 roots "2" is kept, while "3", "-1",
    // an empty entry and text that is no number lead to 0.
    struct Last { const char* stored; int count; int index; };
    for (const Last l : {Last{"", 3, 0}, Last{"2", 3, 2}, Last{"3", 3, 0}, Last{"-1", 3, 0}, Last{"x", 3, 0}}) {
        ini_->WriteString("SYSTEM", "uslast", l.stored);
        EXPECT_EQ(TDataServer::LastIndex(*ini_, l.count), l.index) << l.stored;
    }
    EXPECT_EQ(TDataServer::FixRoot("http://a"), "http://a/");
    EXPECT_EQ(TDataServer::FixRoot("http://a/"), "http://a/");
    EXPECT_EQ(TDataServer::FixRoot(""), "/");
    // Letter case is ignored when a root is looked up, and -1 reports that it is not in the list.
    EXPECT_EQ(TDataServer::IndexOf({"http://a/", "http://B/"}, "HTTP://b/"), 1);
    EXPECT_EQ(TDataServer::IndexOf({"http://a/"}, "http://c/"), -1);
}

TEST_F(DataServer, ShippedConfigurationNamesSixBuiltInRoots) {
    // Without this variable the configuration is looked up in its regular place, so the test sees
    // the shipped file and not the one of the fixture.
    qunsetenv("DEDIVANTIRO_ONLINE_INI");
    const QStringList roots = TDataServer::ServerList(QString());
    ASSERT_EQ(roots.size(), 6) << TOnlineConfig::FileName().toStdString();
    int withPort = 0;
    for (const QString& r : roots) {
        EXPECT_TRUE(r.startsWith("http://") && r.endsWith('/')) << r.toStdString();
        // port() gives -1 for an address that names no port, so this counts the roots with an
        // explicit one.
        withPort += QUrl(r).port() > 0;
    }
    EXPECT_EQ(withPort, 2);
    EXPECT_FALSE(TOnlineConfig::AgentKey().isEmpty());
    EXPECT_FALSE(TOnlineConfig::HomePage().isEmpty());
}

// A text fetch decodes GBK to a QString, a file download stores the bytes as they came. An error
// page or an unreachable server gives an empty text, so a caller cannot tell these apart.
TEST_F(DataServer, PlainFetchesGiveGbkTextOrNothing) {
    TestServer srv;
    srv.on("/data/a.asp", HttpAnswer::Text(gbk(QStringLiteral("开奖数据<br>第二行"))));
    srv.on("/data/gone.asp", HttpAnswer::Text("<html>404</html>", 404));
    EXPECT_EQ(TDownFile::GetUrlText(srv.root() + "data/a.asp"), QStringLiteral("开奖数据<br>第二行"));
    EXPECT_EQ(srv.requests().at(0).header("User-Agent"), "Internet Explorer 6.0");
    EXPECT_EQ(TDownFile::GetUrlText(srv.root() + "data/gone.asp"), QString());
    EXPECT_EQ(TDownFile::GetUrlText(TestServer::deadRoot() + "data/a.asp"), QString());

    const QString file = workFile("down.sql");
    EXPECT_FALSE(TDownFile::DownloadUrlToFile(srv.root() + "data/gone.asp", file));
    // A failed download must not leave the error page or an empty file behind, since a later step
    // could take it for data.
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(TDownFile::DownloadUrlToFile(srv.root() + "data/a.asp", file));
    EXPECT_EQ(readAll(file), gbk(QStringLiteral("开奖数据<br>第二行")));
}

// Blanks and line ends around the answer are ignored, but letter case is not: " \t ok \r\n\r\n"
// counts as working and "OK" does not.
TEST_F(DataServer, ConnectionTestWantsExactlyOk) {
    struct Case { const char* answer; bool working; };
    for (const Case c : {Case{"ok", true}, Case{"ok\r\n", true}, Case{" \t ok \r\n\r\n", true}, Case{"OK", false},
                         Case{"Ok", false}, Case{"ok!", false}, Case{"", false}, Case{"o k", false}})
        EXPECT_EQ(TConnTestThread::IsWorkingAnswer(c.answer), c.working) << c.answer;

    // Over the wire: the path, and an "ok" page with an error status does not count.
    TestServer good, broken;
    good.on("/data/ConnTest.asp", HttpAnswer::Text("ok\r\n"));
    broken.on("/data/ConnTest.asp", HttpAnswer::Text("ok", 500));
    for (TestServer* s : {&good, &broken}) {
        TConnTestThread probe;
        probe.SetServer(s->root(), 0);
        // The optional separates "no answer yet" from the answer false, which a plain bool could
        // not do in the wait below.
        std::optional<bool> working;
        QObject::connect(&probe, &TConnTestThread::Answered, [&](bool w) { working = w; });
        probe.Start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return working.has_value(); }, 2000));
        EXPECT_EQ(*working, s == &good);
        EXPECT_EQ(s->requests().at(0).target, "/data/ConnTest.asp");
    }
}

TEST_F(DataServer, SoftInfoRequestFailsOverInListOrder) {
    TestServer failing, refusing, accepting, never;
    failing.on("/data/soft/SoftOpen.asp", HttpAnswer::Text("result=1", 500));
    refusing.on("/data/soft/SoftOpen.asp", HttpAnswer::Text("result=0"));
    accepting.on("/data/soft/SoftOpen.asp", HttpAnswer::Text("result=1"));
    never.on("/data/soft/SoftOpen.asp", HttpAnswer::Text("result=1"));
    // The list holds one server for each way a try can end: nothing listening, an error status, an
    // answer the callback rejects, one it accepts, and a last one that must stay unasked.
    const QString dead = TestServer::deadRoot();
    // "uslast" points at the refusing root: it goes first, then 0, 1, 3 ...; 4 is never reached.
    const QStringList servers = {dead, failing.root(), refusing.root(), accepting.root(), never.root()};

    QObject context;
    QList<Attempt> seen;
    bool ended = false;
    auto* t = new TDownSoftInfoThread(&context);
    // The request object deletes itself when it is done, while its context still lives, so its
    // destruction serves as the end signal.
    QObject::connect(t, &QObject::destroyed, [&] { ended = true; });
    // The return value steers the fail-over: false moves on to the next root, true ends the
    // request. A failed fetch also reaches the callback, as an empty text.
    t->SetRequest("data/soft/SoftOpen.asp?softid=89&ver=1.13", [&](const QString& text, const QString& root, int i) {
        seen.append({text, root, i});
        return text == "result=1";
    }, "1");
    t->SetServers(servers, 2, true);
    t->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 5000));
    ASSERT_EQ(seen.size(), 4);
    const QList<int> order = {seen[0].index, seen[1].index, seen[2].index, seen[3].index};
    // Starting at 2 gives the order 2, 0, 1, 3: the preferred root first, then the others in list
    // order without a second try of 2.
    EXPECT_EQ(order, (QList<int>{2, 0, 1, 3}));
    EXPECT_EQ(seen[0].text, "result=0");
    EXPECT_EQ(seen[1].text, "");  // nothing listens
    EXPECT_EQ(seen[2].text, "");  // status 500
    EXPECT_EQ(seen[3].root, accepting.root());
    EXPECT_EQ(accepting.requests().at(0).target, "/data/soft/SoftOpen.asp?softid=89&ver=1.13");
    EXPECT_TRUE(never.requests().isEmpty());
}

// In mode "2" the request is a complete address, so the roots merely set the number of tries and
// are passed to the callback. It rejects each answer, hence three roots make three requests to the
// one address.
TEST_F(DataServer, SoftInfoModeTwoFetchesTheSameAddressEachTime) {
    TestServer list;
    list.on("/bbs/list.xml", HttpAnswer::Text("<data/>"));
    const QStringList servers = {"http://127.0.0.1:9/", "http://127.0.0.1:9/b/", "http://127.0.0.1:9/c/"};
    QObject context;
    QStringList roots;
    bool ended = false;
    auto* t = new TDownSoftInfoThread(&context);
    QObject::connect(t, &QObject::destroyed, [&] { ended = true; });
    t->SetRequest(list.root() + "bbs/list.xml", [&](const QString&, const QString& root, int) {
        roots << root;
        return false;
    }, "2");
    t->SetServers(servers, 7, true);  // out of range: the first root first
    t->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 5000));
    EXPECT_EQ(roots, servers);
    EXPECT_EQ(list.requestsTo("/bbs/list.xml").size(), 3);
}

TEST_F(DataServer, BackgroundRequestsOfflineOrOrphanedCallNothing) {
    TestServer srv;
    HttpAnswer slow = HttpAnswer::Text("late");
    slow.delayMs = 200;
    srv.on("/page", slow);

    // Offline with the check on: no request, no callback; with the check off it is sent.
    connected_ = false;
    int calls = 0;
    bool ended = false;
    {
        QObject context;
        auto* t = new TDownSoftInfoThread(&context);
        QObject::connect(t, &QObject::destroyed, [&] { ended = true; });
        t->SetRequest("page", [&](const QString&, const QString&, int) { return ++calls > 0; }, "1");
        t->SetServers({srv.root()}, 0, true);
        t->Start();
        // The request still ends and deletes itself when offline, so waiting for its destruction
        // proves that the callback was skipped and not just late.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 1000));
    }
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(srv.requests().isEmpty());

    // The string fetch reports offline as an empty text with the caller's data.
    QStringList got;
    {
        QObject context;
        auto* s = new TDownStrThread(&context);
        s->SetRequest(srv.root() + "page", [&](const QString& text, const QString& data) { got << text << data; }, "0");
        s->Start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !got.isEmpty(); }, 1000));
    }
    EXPECT_EQ(got, (QStringList{"", "0"}));
    EXPECT_TRUE(srv.requests().isEmpty());

    connected_ = true;
    // The earlier result has to go first, or the wait below would end at once on the old entries.
    got.clear();
    {
        QObject context;
        auto* s = new TDownStrThread(&context);
        s->SetRequest(srv.root() + "page", [&](const QString& text, const QString& data) { got << text << data; }, "1");
        s->Start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !got.isEmpty(); }, 2000));
    }
    EXPECT_EQ(got, (QStringList{"late", "1"}));

    // A context that goes away takes its request with it: no callback into it afterwards.
    got.clear();
    srv.clearLog();
    {
        // The context sits in a pointer so that it can be destroyed in the middle of a request.
        auto context = std::make_unique<QObject>();
        auto* s = new TDownStrThread(context.get());
        s->SetRequest(srv.root() + "page", [&](const QString& text, const QString&) { got << text; }, "1");
        s->Start();
        // The context is dropped after the server has seen the request and within the 200 ms
        // before it answers, so a real fetch is under way at that moment.
        ASSERT_TRUE(srv.waitForRequests(1, 1000));
        context.reset();
    }
    // 400 ms is twice the server's delay; a callback that survived its context would have come by
    // then.
    QTest::qWait(400);
    EXPECT_TRUE(got.isEmpty());
}

// The current root is tried alone first. Since it answers, the list is not searched: FoundIndex()
// stays -1, the other server hears nothing and uslast keeps its value.
TEST_F(DataServer, WorkingCurrentRootCostsOneRequest) {
    TestServer current, other;
    current.on("/data/ConnTest.asp", HttpAnswer::Text("ok"));
    other.on("/data/ConnTest.asp", HttpAnswer::Text("ok"));
    ini_->WriteInteger("SYSTEM", "uslast", 1);
    TServerSearch search;
    QStringList finished;
    QObject::connect(&search, &TServerSearch::Finished, [&](const QString& r) { finished << r; });
    search.Start({other.root(), current.root()}, current.root(), ini_);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 2000));
    EXPECT_EQ(finished, QStringList{current.root()});
    EXPECT_EQ(search.FoundIndex(), -1);
    EXPECT_EQ(search.Requests(), 1);
    EXPECT_TRUE(other.requests().isEmpty());
    EXPECT_EQ(uslast(), 1);
}

// The current root is dead, so the whole list is tried at once. Of the two that answer properly,
// index 3 needs 50 ms and index 2 needs 250 ms: speed decides, not list order. The 404 page and
// the upper-case "OK" do not count.
TEST_F(DataServer, SearchTakesTheFirstWorkingRootAndStopsTheOthers) {
    TestServer notFound, lateOk, fastOk, wrong;
    notFound.on("/data/ConnTest.asp", HttpAnswer::Text("ok", 404));
    HttpAnswer late = HttpAnswer::Text("ok");
    late.delayMs = 250;
    lateOk.on("/data/ConnTest.asp", late);
    HttpAnswer fast = HttpAnswer::Text("ok\r\n");
    fast.delayMs = 50;
    fastOk.on("/data/ConnTest.asp", fast);
    wrong.on("/data/ConnTest.asp", HttpAnswer::Text("OK"));
    const QString dead = TestServer::deadRoot();
    const QStringList servers = {dead, notFound.root(), lateOk.root(), fastOk.root(), wrong.root()};

    TServerSearch search;
    QStringList finished;
    QObject::connect(&search, &TServerSearch::Finished, [&](const QString& r) { finished << r; });
    search.Start(servers, dead, ini_);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 2000));
    EXPECT_EQ(finished, QStringList{fastOk.root()});
    EXPECT_EQ(search.FoundIndex(), 3);
    EXPECT_EQ(uslast(), 3);
    // The current root alone, then every root at once.
    EXPECT_EQ(search.Requests(), 1 + 5);
    // The slower root was asked as well, which shows that the probes ran side by side and that a
    // late answer really is on its way.
    EXPECT_EQ(lateOk.requests().size(), 1);
    // The later "ok" finds its probe gone: nothing changes.
    ini_->WriteInteger("SYSTEM", "uslast", 4);
    // The wait outlasts the 250 ms answer. The 4 just stored would be overwritten if that answer
    // still counted.
    QTest::qWait(400);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(uslast(), 4);
}

// A search can end without a root in two ways: all probes have failed, or its own time limit has
// run out. Both report an empty root and leave uslast as it was.
TEST_F(DataServer, SearchEndsEmptyWhenNothingWorks) {
    TestServer wrong, silent;
    wrong.on("/data/ConnTest.asp", HttpAnswer::Text("fail"));
    HttpAnswer never = HttpAnswer::Text("ok");
    never.delayMs = 5000;
    silent.on("/data/ConnTest.asp", never);
    ini_->WriteInteger("SYSTEM", "uslast", 1);

    struct Case { QStringList servers; int atMostMs; };
    const QString dead = TestServer::deadRoot();
    // Every root answered badly: no need to wait. One root silent: the search's own wait ends
    // it, long before the probe's own time-outs.
    writeConfig(5000, 5000, 800);
    // The first limit of 700 ms lies below the 800 ms search wait, so passing it shows an early
    // end. The second allows for the full 800 ms but stays far below the 5000 ms of the silent
    // server.
    const Case cases[] = {{{dead, wrong.root()}, 700}, {{wrong.root(), silent.root()}, 1500}};
    for (const Case& c : cases) {
        TServerSearch search;
        // An empty root is the expected result here, so the optional is needed to tell it from a
        // search that has not finished.
        std::optional<QString> finished;
        QObject::connect(&search, &TServerSearch::Finished, [&](const QString& r) { finished = r; });
        QElapsedTimer t;
        t.start();
        search.Start(c.servers, wrong.root(), ini_);
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.has_value(); }, 4000));
        EXPECT_EQ(*finished, QString());
        EXPECT_LT(t.elapsed(), c.atMostMs);
        EXPECT_FALSE(search.IsRunning());
    }
    EXPECT_EQ(uslast(), 1);
}

TEST_F(DataServer, SearchWindowShowsItsPanelAndReturnsTheRoot) {
    TestServer srv;
    HttpAnswer ok = HttpAnswer::Text("ok");
    // The 150 ms delay keeps the window open long enough for the picture taken after 120 ms.
    ok.delayMs = 150;
    srv.on("/data/ConnTest.asp", ok);
    ::IniFile = ini_;
    dvtest::ScriptedModal modal;
    QString picture;
    // The handler runs the real dialog loop, which the search and the timer both need. With the
    // dialog as the timer's context, no picture is attempted once it is gone.
    modal.onDialog([&](QDialog* d) {
        QTimer::singleShot(120, d, [&, d] { picture = dvtest::grabToPng(d, "frmFindSvr"); });
        return d->exec();
    });
    const QString root = TfrmFindSvr::Execute({TestServer::deadRoot(), srv.root()}, TestServer::deadRoot(), true);
    EXPECT_EQ(root, srv.root());
    EXPECT_EQ(uslast(), 1);
    ASSERT_EQ(modal.requests().size(), 1);
    EXPECT_EQ(modal.requests().at(0).kind, ModalKind::Dialog);
    EXPECT_EQ(modal.requests().at(0).caption, QStringLiteral("正在搜索数据更新服务器，请稍候．．．"));
    EXPECT_TRUE(dvtest::hasContent(picture, 20));
    const QImage img(picture);
    EXPECT_EQ(img.size(), QSize(284, 40));

    // Escape during the search: no root, the probes stop.
    dvtest::ScriptedModal cancel;
    cancel.onDialog([&](QDialog* d) {
        // The window is rejected at 130 ms, before the server's answer at 150 ms, so the empty
        // result comes from the cancelled search.
        QTimer::singleShot(130, d, [d] { d->reject(); });
        return d->exec();
    });
    srv.clearLog();
    EXPECT_EQ(TfrmFindSvr::Execute({srv.root()}, TestServer::deadRoot(), true), QString());

    // Offline with the check on: the warning, and nothing is asked.
    connected_ = false;
    srv.clearLog();
    dvtest::ScriptedModal offline;
    EXPECT_EQ(TfrmFindSvr::Execute({srv.root()}, srv.root(), true), QString());
    EXPECT_EQ(offline.texts(), QStringList{TDownFile::NetFailText()});
    EXPECT_EQ(offline.requests().at(0).kind, ModalKind::Warning);
    // An empty log shows that the offline check comes before the first probe, even though the
    // current root is in the list and would have answered.
    EXPECT_TRUE(srv.requests().isEmpty());
    ::IniFile.reset();
}
