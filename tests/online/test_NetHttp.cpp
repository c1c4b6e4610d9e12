// The HTTP layer against the loopback stand-in: schemes, status, time-outs, caps, files,
// encoding, cancel, cookies, proxy.
#include "dv_online_fixture.h"

#include "unt_NetHttp.h"

#include <QThread>

using namespace dv;
using dvtest::HttpAnswer;
using dvtest::TestServer;

namespace {

// Runs the HTTP layer against a local TestServer: tests register answers by path, send requests
// through TNet::Fetch, TNetCall or TDownFile, then check the result and, where the outgoing bytes
// matter, the server's request log. Slow cases are built so that their answers would take far
// longer than the time allowed, so a pass shows that the client itself ended the wait. File cases
// also read the disk afterwards, because a failed transfer must leave it as it was. The proxy test
// goes one step further back and begins with the settings file that decides the route.
class NetHttp : public dvtest::OnlineTest {};

// Sets nothing but the address, so the other fields keep the defaults of TNetRequest and a test
// shows just the fields it depends on.
TNetRequest get(const QString& url) {
    TNetRequest r;
    r.Url = url;
    return r;
}

} // namespace

TEST_F(NetHttp, OnlyWebAddressesAreAskedFor) {
    TestServer srv;
    srv.on("/x", HttpAnswer::Text("x"));
    const QString port = QString::number(srv.port());
    // Covers a foreign scheme, a missing scheme, a missing host and an empty address. Three of
    // them point at the live port and a path it serves, so one that got through would leave an
    // entry in the log.
    for (const QString& url : {"ftp://127.0.0.1:" + port + "/x", QString("file:///etc/passwd"),
                               "127.0.0.1:" + port + "/x", QString("http:///x"), QString(),
                               "gopher://127.0.0.1:" + port + "/x"}) {
        const TNetResult r = TNet::Fetch(get(url));
        EXPECT_EQ(r.Error, TNetError::BadUrl) << url.toStdString();
    }
    // The error code alone could be set after a connection was made; the empty log shows that the
    // refusal came before anything was sent to this server.
    EXPECT_TRUE(srv.requests().isEmpty());
    EXPECT_TRUE(TNet::Fetch(get(srv.root() + "x")).Ok());
    // The scheme is matched without regard to case, so HTTP: must pass the same test as http:.
    EXPECT_TRUE(TNet::Fetch(get(srv.root().replace("http:", "HTTP:") + "x")).Ok());
}

TEST_F(NetHttp, AnswersOutside2xxFailWithoutTheirBody) {
    TestServer srv;
    struct Case { int status; bool ok; };
    // The line is drawn at 2xx and not at the error codes: 204 succeeds though it stands for no
    // content, while 304 fails though it is no server error.
    for (const Case c : {Case{200, true}, Case{203, true}, Case{204, true}, Case{304, false}, Case{404, false},
                         Case{500, false}, Case{503, false}}) {
        // The same path is registered again on each pass, so the status check below holds only if
        // the newest answer replaces the earlier one.
        srv.on("/page", HttpAnswer::Text("error page text", c.status));
        const TNetResult r = TNet::Fetch(get(srv.root() + "page"));
        EXPECT_EQ(r.Ok(), c.ok) << c.status;
        EXPECT_EQ(r.Status, c.status);
        if (!c.ok) {
            EXPECT_EQ(r.Error, TNetError::Status) << c.status;
            // The server did send "error page text". Dropping it keeps a caller that looks at Body
            // alone from taking an error page for data.
            EXPECT_TRUE(r.Body.isEmpty()) << c.status;
        }
    }
    // A refused connection is a network failure, quickly.
    QElapsedTimer t;
    t.start();
    // A refusal has to be reported as Network and not as Timeout, and the limit of one second
    // shows that no time-out was waited for.
    EXPECT_EQ(TNet::Fetch(get(TestServer::deadRoot() + "page")).Error, TNetError::Network);
    EXPECT_LT(t.elapsed(), 1000);
}

TEST_F(NetHttp, ConnectAndReadTimeOutsEndSilentServers) {
    TestServer srv;
    HttpAnswer late = HttpAnswer::Text("late");
    // Three seconds is more than the 2500 ms allowed below for two requests together, so waiting
    // for this answer would fail the test.
    late.delayMs = 3000;
    srv.on("/late", late);
    HttpAnswer stalls = HttpAnswer::Text(QByteArray(4000, 'a'));
    // The first 1000 of 4000 bytes come, then nothing for 3 seconds. This tests silence in the
    // middle of a body, where /late tests silence before the headers.
    stalls.chunkBytes = 1000;
    stalls.chunkDelayMs = 3000;
    srv.on("/stalls", stalls);
    // Slow but never silent for long: the read time-out is a silence, not a total.
    HttpAnswer steady = HttpAnswer::Text(QByteArray(1000, 'b'));
    // Ten pieces 60 ms apart take more than half a second in all, yet no planned gap comes near
    // the 250 ms read limit set further down.
    steady.chunkBytes = 100;
    steady.chunkDelayMs = 60;
    srv.on("/steady", steady);

    QElapsedTimer t;
    t.start();
    TNetResult r = TNet::Fetch(get(srv.root() + "late"));
    EXPECT_EQ(r.Error, TNetError::Timeout);
    // Status tells the two time-outs apart: 0 means that no status line arrived, while the stalled
    // answer below keeps the 200 it received before going quiet.
    EXPECT_EQ(r.Status, 0);
    r = TNet::Fetch(get(srv.root() + "stalls"));
    EXPECT_EQ(r.Error, TNetError::Timeout);
    EXPECT_EQ(r.Status, 200);
    // The clock was started before the first of the two requests, so this bounds both time-outs
    // added together.
    EXPECT_LT(t.elapsed(), 2500);

    TNetRequest slow = get(srv.root() + "steady");
    slow.ReadTimeoutMs = 250;
    r = TNet::Fetch(slow);
    EXPECT_TRUE(r.Ok()) << r.ErrorText.toStdString();
    EXPECT_EQ(r.Body, QByteArray(1000, 'b'));
    // A total time-out ends it anyway.
    slow.TotalTimeoutMs = 200;
    // The read limit is still 250 ms and the gaps are 60 ms, so the total of 200 ms is what ends
    // this transfer, which needs more than 500 ms.
    EXPECT_EQ(TNet::Fetch(slow).Error, TNetError::Timeout);
}

TEST_F(NetHttp, AnswersOverTheCapAreRefused) {
    TestServer srv;
    // The cap is inclusive: with MaxBytes at 1000, an answer of 1000 bytes passes and one of 1001
    // is refused.
    srv.on("/exact", HttpAnswer::Text(QByteArray(1000, 'x')));
    srv.on("/over", HttpAnswer::Text(QByteArray(1001, 'x')));
    HttpAnswer unannounced = HttpAnswer::Text(QByteArray(5000, 'y'));
    // With no length announced, the client cannot refuse from the headers and has to count what
    // arrives. At 500 bytes a piece, the third one takes the count past 1000.
    unannounced.announceLength = false;
    unannounced.chunkBytes = 500;
    srv.on("/unannounced", unannounced);

    TNetRequest r = get(srv.root() + "exact");
    r.MaxBytes = 1000;
    EXPECT_TRUE(TNet::Fetch(r).Ok());
    r.Url = srv.root() + "over";
    EXPECT_EQ(TNet::Fetch(r).Error, TNetError::TooLarge);
    r.Url = srv.root() + "unannounced";
    EXPECT_EQ(TNet::Fetch(r).Error, TNetError::TooLarge);
    // Without a cap of its own a text gets the configured one (64 KiB in the tests).
    srv.on("/big", HttpAnswer::Text(QByteArray(65537, 'z')));
    // 64 * 1024 is 65536, so this answer is a single byte over the configured cap.
    EXPECT_EQ(TNet::Fetch(get(srv.root() + "big")).Error, TNetError::TooLarge);
}

TEST_F(NetHttp, TargetFileIsReplacedOnlyByAWholeAnswer) {
    TestServer srv;
    srv.on("/good", HttpAnswer::Text("new content"));
    HttpAnswer cut = HttpAnswer::Text(QByteArray(3000, 'c'));
    // The connection ends after 1200 of 3000 bytes. That must count as Truncated, since a short
    // file taken for a whole one would replace good content.
    cut.dropAfterBytes = 1200;
    srv.on("/cut", cut);
    srv.on("/missing", HttpAnswer::Text("no such file", 404));

    const QString file = workFile("whole/target.dat");
    // The file needs known content first, or the checks could not tell a file left alone from one
    // that was emptied or never written.
    dv::TTextFile::WriteBytes(file, "old content");
    // All three fetches aim at the same file, so their order matters: the two failures must come
    // before the success that overwrites "old content".
    auto fetchTo = [&](const QString& path) {
        TNetRequest r = get(srv.root() + path);
        r.TargetFile = file;
        return TNet::Fetch(r);
    };
    EXPECT_EQ(fetchTo("cut").Error, TNetError::Truncated);
    EXPECT_EQ(readAll(file), "old content");
    EXPECT_EQ(fetchTo("missing").Error, TNetError::Status);
    EXPECT_EQ(readAll(file), "old content");
    const TNetResult ok = fetchTo("good");
    EXPECT_TRUE(ok.Ok());
    // With a target file the content goes to disk and Body stays empty, so callers must read the
    // file.
    EXPECT_TRUE(ok.Body.isEmpty());
    EXPECT_EQ(readAll(file), "new content");
    // No partial or temporary file stays behind.
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), QStringList{"target.dat"});
}

TEST_F(NetHttp, AddressesAndQueryValuesGoOutAsGbkBytes) {
    TestServer srv;
    srv.on("/data/DownIssue.asp", HttpAnswer::Text("ok"));
    TNetQuery q;
    // Values are escaped byte by byte after conversion to GBK, so 超 becomes %B3%AC. The & and =
    // inside a value become %26 and %3D and cannot split the pair; a space becomes %20 and a real
    // plus %2B. An empty value keeps its name, as in "NetAddr=".
    q.Add("softid", 89).Add("LotName", QStringLiteral("超级大乐透")).Add("x", "a&b=c").Add("sp", "a b+c")
        .Add("UserPixel", "1024*768").Add("NetAddr", "");
    EXPECT_EQ(q.Text(), "softid=89&LotName=%B3%AC%BC%B6%B4%F3%C0%D6%CD%B8&x=a%26b%3Dc&sp=a%20b%2Bc"
                        "&UserPixel=1024*768&NetAddr=");
    ASSERT_TRUE(TNet::Fetch(get(srv.root() + "data/DownIssue.asp?" + q.Text())).Ok());
    ASSERT_EQ(srv.requests().size(), 1);
    // The finished query must not be escaped a second time on its way out: %B3 has to arrive as
    // %B3 and not as %25B3.
    EXPECT_EQ(srv.requests().at(0).target, "/data/DownIssue.asp?" + q.Text().toLatin1());

    // Texts given whole (addresses from a server's answer): non-ASCII as GBK, unsafe characters
    // encoded, encodings already present kept.
    struct Case { QString tail; QByteArray target; };
    // An existing escape such as %3A is kept because two hex digits follow the percent sign. In
    // "pct=50%" none follow, so that sign is itself escaped and gives 50%25.
    const Case cases[] = {
        {QStringLiteral("down\\SoftUpdate.exe"), "/down%5CSoftUpdate.exe"},
        {QStringLiteral("data/大乐透.sql?a=1&b=乐 透"), "/data/%B4%F3%C0%D6%CD%B8.sql?a=1&b=%C0%D6%20%CD%B8"},
        {QStringLiteral("p?newurl=http%3A%2F%2Fx&pct=50%"), "/p?newurl=http%3A%2F%2Fx&pct=50%25"},
        {QStringLiteral("p?q=\"<x>\""), "/p?q=%22%3Cx%3E%22"},
    };
    for (const Case& c : cases) {
        // Emptying the log for every case lets the checks below expect one request and read it at
        // index 0.
        srv.clearLog();
        // Answers are registered by path without the query: "/p?q=..." is registered as "/p". A
        // target without a question mark gives -1 from indexOf and is used whole.
        srv.on(c.target.left(c.target.indexOf('?') < 0 ? c.target.size() : c.target.indexOf('?')),
               HttpAnswer::Text("ok"));
        const TNetResult r = TNet::Fetch(get(srv.root() + c.tail));
        EXPECT_TRUE(r.Ok()) << c.tail.toStdString() << " " << r.ErrorText.toStdString();
        ASSERT_EQ(srv.requests().size(), 1) << c.tail.toStdString();
        EXPECT_EQ(srv.requests().at(0).target, c.target) << c.tail.toStdString();
    }
}

TEST_F(NetHttp, CancelStopsTheTransferAtOnce) {
    TestServer srv;
    HttpAnswer slow = HttpAnswer::Text(QByteArray(10000, 's'));
    // A hundred pieces 100 ms apart would take about ten seconds, so neither half of this test can
    // pass by simply reaching the end.
    slow.chunkBytes = 100;
    slow.chunkDelayMs = 100;
    srv.on("/slow", slow);

    // Asynchronous: Abort gives one Finished with Cancelled.
    TNetCall call(get(srv.root() + "slow"));
    int finished = 0;
    QObject::connect(&call, &TNetCall::Finished, [&] { ++finished; });
    QObject::connect(&call, &TNetCall::Progress, [&](qint64 received, qint64) {
        // Abort is called from inside the call's own Progress signal, so the call must bear being
        // ended there. Waiting for 300 bytes makes sure that the transfer is already under way.
        if (received >= 300) call.Abort();
    });
    call.Start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return call.IsDone(); }, 3000));
    // Keeps the event loop running a little longer, so that a second Finished arriving late would
    // still be counted.
    QTest::qWait(50);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(call.Result().Error, TNetError::Cancelled);

    // Waiting: the cancel check ends the wait within its poll.
    QElapsedTimer t;
    t.start();
    TNetWait wait;
    // Starts to answer true after 200 ms. Fetch then has until 800 ms to notice, which leaves room
    // for its polling interval.
    wait.Cancelled = [&] { return t.elapsed() > 200; };
    const QString file = workFile("cancelled.dat");
    TNetRequest r = get(srv.root() + "slow");
    r.TargetFile = file;
    EXPECT_EQ(TNet::Fetch(r, wait).Error, TNetError::Cancelled);
    EXPECT_LT(t.elapsed(), 800);
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(NetHttp, PostsCarryTheirBodyAndSharedCookiesTravel) {
    TestServer srv;
    HttpAnswer login = HttpAnswer::Text("welcome");
    login.headers = {{"Set-Cookie", "sid=abc123; Path=/"}};
    srv.on("/client/yzm.yzm", login);
    srv.on("/client/rbc.svc", HttpAnswer::Text("<r/>"));

    // Both requests hold the same store: the cookie set by the first answer is kept there and the
    // second request picks it up. Only "sid=abc123" goes back, since Path is an instruction to the
    // client.
    auto store = std::make_shared<TNetCookieStore>();
    TNetRequest captcha = get(srv.root() + "client/yzm.yzm");
    captcha.Cookies = store;
    ASSERT_TRUE(TNet::Fetch(captcha).Ok());

    TNetRequest post = get(srv.root() + "client/rbc.svc");
    post.Method = "POST";
    post.ContentType = "application/x-www-form-urlencoded";
    // The body is already form-encoded and must go out byte for byte; escaping %3D again would
    // change the message.
    post.Body = "message=eJw%3D&checkor=0123";
    post.Cookies = store;
    post.Headers = {{"User-Agent", "tester"}};
    const TNetResult r = TNet::Fetch(post);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.Body, "<r/>");
    const auto seen = srv.requestsTo("/client/rbc.svc");
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, "message=eJw%3D&checkor=0123");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].header("Cookie"), "sid=abc123");
    EXPECT_EQ(seen[0].header("User-Agent"), "tester");

    // Without a shared store nothing carries over.
    TNetRequest alone = post;
    // Copying the request also copied its pointer to the store, so it has to be cleared here. The
    // reset affects this copy alone.
    alone.Cookies.reset();
    ASSERT_TRUE(TNet::Fetch(alone).Ok());
    EXPECT_TRUE(srv.requestsTo("/client/rbc.svc").at(1).header("Cookie").isEmpty());
}

TEST_F(NetHttp, HeadersOnlyAndRedirects) {
    TestServer srv;
    HttpAnswer page = HttpAnswer::Text(QByteArray(2000, 'p'));
    page.headers = {{"Last-Modified", "Wed, 21 Oct 2015 07:28:00 GMT"}};
    // 2000 bytes in pieces of 10 with 2 seconds between them would take over six minutes, so
    // returning within a second shows that the body was not waited for.
    page.chunkBytes = 10;
    page.chunkDelayMs = 2000;  // the body would take long
    srv.on("/mini.htm", page);
    HttpAnswer moved = HttpAnswer::Text("", 302);
    moved.headers = {{"Location", "/mini2.htm"}};
    srv.on("/old.htm", moved);
    srv.on("/mini2.htm", HttpAnswer::Text("second"));
    HttpAnswer offWeb = HttpAnswer::Text("", 302);
    // The scheme rule must hold for the target of a redirect too, not just for the address first
    // asked for.
    offWeb.headers = {{"Location", "file:///etc/passwd"}};
    srv.on("/trap.htm", offWeb);

    QElapsedTimer t;
    t.start();
    TNetRequest r = get(srv.root() + "mini.htm");
    r.HeadersOnly = true;
    const TNetResult head = TNet::Fetch(r);
    EXPECT_TRUE(head.Ok());
    EXPECT_EQ(head.LastModified, QDateTime(QDate(2015, 10, 21), QTime(7, 28), Qt::UTC));
    EXPECT_LT(t.elapsed(), 1000);

    const TNetResult followed = TNet::Fetch(get(srv.root() + "old.htm"));
    EXPECT_TRUE(followed.Ok()) << followed.ErrorText.toStdString();
    EXPECT_EQ(followed.Body, "second");
    // The Location was given without a host and is resolved against the server that sent it;
    // FinalUrl reports where the answer came from in the end.
    EXPECT_EQ(followed.FinalUrl.path(), "/mini2.htm");
    EXPECT_FALSE(TNet::Fetch(get(srv.root() + "trap.htm")).Ok());
}

TEST_F(NetHttp, ProxyComesFromTheSettings) {
    struct Case { const char* ini; TNetProxyMode mode; const char* host; int port; };
    // A proxy of one's own needs both rdbUseProxy=1 and an address; with the address empty,
    // rdbUseSysProxy decides, and when that is absent the system proxy is used. Spaces around the
    // address are trimmed, and a port that is no number, like "abc", becomes 80.
    const Case cases[] = {
        {"", TNetProxyMode::System, "", 0},
        {"rdbUseProxy=1\r\nedtProxyIP=10.1.2.3\r\nedtProxyPort=3128\r\n", TNetProxyMode::Settings, "10.1.2.3", 3128},
        {"rdbUseProxy=1\r\nedtProxyIP= proxy.lan \r\nedtProxyPort=abc\r\n", TNetProxyMode::Settings, "proxy.lan", 80},
        {"rdbUseProxy=1\r\nedtProxyIP=\r\nrdbUseSysProxy=0\r\n", TNetProxyMode::None, "", 0},
        {"rdbUseProxy=0\r\nedtProxyIP=10.1.2.3\r\nrdbUseSysProxy=1\r\n", TNetProxyMode::System, "", 0},
        {"rdbUseSysProxy=0\r\nrdbNotUseProxy=1\r\n", TNetProxyMode::None, "", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each case a file of its own, so no case can read the settings of
        // another.
        const QString path = workFile(QStringLiteral("proxy%1.ini").arg(n++));
        dv::TTextFile::WriteGbk(path, QStringLiteral("[SYSTEM]\r\n") + c.ini);
        auto ini = TExtIniFile::ForPath(path);
        QNetworkProxy own;
        EXPECT_EQ(TNet::ProxyModeOf(*ini, &own), c.mode) << c.ini;
        if (c.mode == TNetProxyMode::Settings) {
            EXPECT_EQ(own.hostName(), c.host);
            EXPECT_EQ(own.port(), c.port);
        }
    }

    // A proxy of the settings really carries the request: the stand-in, as proxy, sees the
    // whole address of a host that does not exist.
    TestServer proxy;
    // A client sends a proxy the full address in the request line, so the answer is registered
    // under that and not under a path.
    proxy.on("http://nowhere.dedivantiro.example/page", HttpAnswer::Text("via proxy"));
    settings_->WriteBool("SYSTEM", "rdbUseProxy", true);
    settings_->WriteString("SYSTEM", "edtProxyIP", "127.0.0.1");
    settings_->WriteString("SYSTEM", "edtProxyPort", QString::number(proxy.port()));
    const TNetResult r = TNet::Fetch(get("http://nowhere.dedivantiro.example/page"));
    EXPECT_TRUE(r.Ok()) << r.ErrorText.toStdString();
    EXPECT_EQ(r.Body, "via proxy");
    // Requests that ask for no proxy do not use it.
    TNetRequest direct = get(TestServer::deadRoot() + "page");
    direct.Proxy = TNetProxyMode::None;
    EXPECT_EQ(TNet::Fetch(direct).Error, TNetError::Network);
    // The count is still the one from the proxied request, which shows that the direct one went
    // past the proxy.
    EXPECT_EQ(proxy.requests().size(), 1);
}

TEST_F(NetHttp, WaitingWorksOnAnyThread) {
    TestServer srv;
    srv.on(dvtest::pages::SoftAd, HttpAnswer::Text(gbk(QStringLiteral("ad1.image=a.jpg"))));
    srv.on(dvtest::pages::SoftUpdateExe, HttpAnswer::Text("MZ"));
    QString text;
    bool saved = false;
    const QString file = workFile("SoftUpdate.exe");
    // QThread::create runs this function without starting an event loop on the new thread, so the
    // blocking calls must do their own waiting there. The main thread reads text and saved only
    // after the worker has finished, so they need no lock.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        text = TDownFile::GetUrlText(srv.root() + "data/ad/softad.asp?softid=89&ver=1.13");
        saved = TDownFile::DownloadUrlToFile(srv.root() + "down\\SoftUpdate.exe", file);
    }));
    worker->start();
    // Waits while still handling this thread's events, which a plain wait on the worker would not
    // do.
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker->isFinished(); }, 5000));
    EXPECT_EQ(text, QStringLiteral("ad1.image=a.jpg"));
    EXPECT_TRUE(saved);
    EXPECT_EQ(readAll(file), "MZ");
}
