// The broadcast window: the once-a-day rule on the settings and the one window with its page.
#include "TfrmBroadcast.h"
#include "dv_online_fixture.h"
#include "unt_OnlineClock.h"
#include "unt_ShareFunc.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTextDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>

using dv::TBroadcastRule;
using dv::TfrmBroadcast;
using dvtest::HttpAnswer;
using dvtest::TestServer;

namespace {

// Makes a one-colour picture in memory. PNG is lossless, so the exact colour can be looked for
// again in a screenshot.
QByteArray png(int w, int h, QColor color) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// The picture the page's document holds for an address (as the page names it), null when none.
QImage pictureOf(TfrmBroadcast* w, const QUrl& url) {
    // The document may hold something other than a decoded image under an address; that counts as
    // no picture, so callers can simply test isNull() or the size.
    const QVariant v = w->WebBrowser1->document()->resource(QTextDocument::ImageResource, url);
    return v.userType() == QMetaType::QImage ? v.value<QImage>() : QImage();
}

// Counts exact matches only; a pixel blended by scaling or smoothing is not counted.
int pixelsOf(const QImage& img, QColor color) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == color;
    return n;
}

// A text that does not fit the format, the empty one included, gives an invalid QDateTime. The
// tables use "" this way for an unknown page date.
QDateTime at(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd HH:mm:ss"); }

// There is at most one broadcast window, and the settings file lies in the program folder, so both
// would carry over between tests unless they are cleared here.
class Broadcast : public dvtest::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        ini_ = TExtIniFile::ForPath(dvtest::programFolder() + "/broadcast-test.ini");
        ini_->EraseSection("Broadcast");
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT leaves its window open. It is deleted before the
        // base class takes down what the window may still be using.
        if (auto* w = TfrmBroadcast::Instance()) delete w;
        OnlineTest::TearDown();
    }
    std::shared_ptr<TExtIniFile> ini_;
};

} // namespace

// The page shows if its date is known and either it was not yet shown today or it is newer than
// the stored date. Showing writes the day; the page date is written only when it is newer. In the
// second row the day is new but the page of 1 February is older than the stored 1 March, so only
// the day is written. In the fifth, one second newer is enough to show it twice in a day.
TEST(BroadcastRule, OnceADayAndAgainWhenThePageChanged) {
    struct Case {
        const char* page;    // the page's Last-Modified ("" unknown)
        const char* stored;  // "LastModified"
        const char* shown;   // "LastShowDate"
        bool show, writeDate, writeModified;
    };
    const QDate today(2026, 3, 2);
    const Case cases[] = {
        {"", "2026-03-01 08:00:00", "2026-03-01", false, false, false},                  // date unknown: never
        {"2026-02-01 08:00:00", "2026-03-01 08:00:00", "2026-03-01", true, true, false},  // first time today, old page
        {"2026-03-01 20:00:00", "2026-03-01 08:00:00", "2026-03-01", true, true, true},   // first time today, newer page
        {"2026-03-02 08:00:00", "2026-03-02 08:00:00", "2026-03-02", false, false, false}, // unchanged, shown today
        {"2026-03-02 08:00:01", "2026-03-02 08:00:00", "2026-03-02", true, true, true},    // changed since
        {"2026-02-01 08:00:00", "2026-03-02 08:00:00", "2026-03-02", false, false, false}, // older than stored
    };
    for (const Case& c : cases) {
        // Today is passed in, so the rows give the same result on whatever day the test runs.
        const auto d = TBroadcastRule::Decide(at(c.page), at(c.stored), QDate::fromString(c.shown, "yyyy-MM-dd"), today);
        EXPECT_EQ(d.Show, c.show) << c.page << " " << c.stored << " " << c.shown;
        EXPECT_EQ(d.WriteShowDate, c.writeDate) << c.page;
        EXPECT_EQ(d.WriteModified, c.writeModified) << c.page;
    }
}

// Runs the same rule through the settings, where each call depends on what the calls before it
// stored, so their order matters.
TEST_F(Broadcast, SettingsKeepTheRuleAcrossStarts) {
    const QDateTime morning = at("2026-03-02 09:00:00");
    const QDateTime page = at("2026-03-01 18:30:00");
    // No settings yet: shown; the day and the page's date (newer than the default, a week ago) kept.
    EXPECT_TRUE(TBroadcastRule::Apply(*ini_, page, morning));
    EXPECT_EQ(ini_->ReadString("Broadcast", "LastShowDate", ""), "2026-03-02");
    EXPECT_EQ(ini_->ReadString("Broadcast", "LastModified", ""), "2026-03-01 18:30:00");
    // The same page at a second start that day: not again.
    EXPECT_FALSE(TBroadcastRule::Apply(*ini_, page, morning.addSecs(3600)));
    // Later than the stored 1 March 18:30, so the page shows a second time on the same day.
    const QDateTime changed = at("2026-03-02 10:15:00");
    EXPECT_TRUE(TBroadcastRule::Apply(*ini_, changed, morning.addSecs(7200)));
    EXPECT_EQ(ini_->ReadString("Broadcast", "LastModified", ""), "2026-03-02 10:15:00");
    // At 11:30 the stored date equals the page's, and equal is not newer.
    EXPECT_FALSE(TBroadcastRule::Apply(*ini_, changed, morning.addSecs(9000)));
    // The next day: shown again.
    EXPECT_TRUE(TBroadcastRule::Apply(*ini_, changed, morning.addDays(1)));
    EXPECT_EQ(ini_->ReadString("Broadcast", "LastShowDate", ""), "2026-03-03");
    // Unknown date: nothing, nothing written.
    ini_->EraseSection("Broadcast");
    // With the section erased, a known date would be shown as on a first start, so only the
    // invalid date can hold it back.
    EXPECT_FALSE(TBroadcastRule::Apply(*ini_, QDateTime(), morning));
    EXPECT_EQ(ini_->ReadString("Broadcast", "LastShowDate", ""), "");
    // Unreadable stored values count as their defaults.
    ini_->WriteString("Broadcast", "LastShowDate", "gestern");
    EXPECT_TRUE(TBroadcastRule::Apply(*ini_, page, morning));
}

// Follows the one window through a good page, an error page and a close during loading. The spy
// stays connected throughout, so its entries add up: index 0 is the first page, index 1 the
// second.
TEST_F(Broadcast, OneWindowShowsThePageOrANote) {
    TestServer srv;
    srv.on("/mini/a.htm", HttpAnswer::Text(gbk(QStringLiteral("<html><body><h3>系统广播</h3><p>第26135期开奖直播</p>"
                                                                 "<a href=\"more.htm\">详情</a> <a href=\"file:///etc/passwd\">x</a>"
                                                                 "</body></html>"))));
    srv.on("/mini/gone.htm", HttpAnswer::Text("<html><body>Server Error: secret stack</body></html>", 500));
    QStringList opened;
    TShareFunc::SetUrlOpener([&](const QUrl& u) {
        opened << u.toString();
        return true;
    });

    TfrmBroadcast* w = TfrmBroadcast::OpenPage(srv.root() + "mini/a.htm");
    ASSERT_NE(w, nullptr);
    // Connected only after OpenPage, so the test relies on PageLoaded coming later, out of the
    // event loop that wait() runs.
    QSignalSpy loaded(w, &TfrmBroadcast::PageLoaded);
    ASSERT_TRUE(loaded.wait(3000));
    EXPECT_TRUE(loaded.at(0).at(0).toBool());
    EXPECT_EQ(w->objectName(), "frmBroadcast");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantiro系统广播"));
    EXPECT_EQ(w->size(), QSize(483, 389));
    // The browser leaves 3 pixels on each side (3 + 477 = 480 of 483), 28 above and 37 below.
    EXPECT_EQ(w->WebBrowser1->geometry(), QRect(3, 28, 477, 324));
    EXPECT_TRUE(w->WebBrowser1->toPlainText().contains(QStringLiteral("第26135期开奖直播")));
    EXPECT_FALSE(w->mask().isEmpty());
    dvtest::grabToPng(w, "broadcast");

    // Links of the page: web addresses relative to it open, others do not.
    Q_EMIT w->WebBrowser1->anchorClicked(QUrl("more.htm"));
    Q_EMIT w->WebBrowser1->anchorClicked(QUrl("file:///etc/passwd"));
    // The relative link is resolved against the page's folder, /mini/. The file link was dropped
    // without reaching the opener.
    EXPECT_EQ(opened, QStringList{srv.root() + "mini/more.htm"});

    // A second opening reuses the window; an error page is not shown as the page.
    EXPECT_EQ(TfrmBroadcast::OpenPage(srv.root() + "mini/gone.htm"), w);
    ASSERT_TRUE(loaded.wait(3000));
    EXPECT_FALSE(loaded.at(1).at(0).toBool());
    // The whole text is compared, so nothing of the server's error body may appear.
    EXPECT_EQ(w->WebBrowser1->toPlainText(), TfrmBroadcast::FailText());

    // Closing while the page is on its way: the window goes and its fetch with it.
    srv.on("/mini/slow.htm", [](const dvtest::HttpRequestSeen&) {
        HttpAnswer a = HttpAnswer::Text("<p>late</p>");
        // Long enough for the window to be closed before the answer is sent.
        a.delayMs = 200;
        return a;
    });
    TfrmBroadcast::OpenPage(srv.root() + "mini/slow.htm");
    EXPECT_TRUE(w->Loading());
    // QPointer turns null when the window is destroyed. From the click on, w may dangle and only
    // this pointer can be asked.
    QPointer<TfrmBroadcast> gone(w);
    w->btnClose->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, 1000));
    EXPECT_EQ(TfrmBroadcast::Instance(), nullptr);
    QTest::qWait(300);  // the late answer arrives at nobody
    // The opener holds a reference to the local list, so it must be removed before the list goes
    // out of scope.
    TShareFunc::SetUrlOpener({});
}

// A page from the network must not be able to pull in local files.
TEST_F(Broadcast, ThePageReadsNothingOfThisComputer) {
    const QString picture = dvtest::programFolder() + "/secret.png";
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    // The file has to exist, otherwise the empty results below would prove nothing.
    ASSERT_TRUE(img.save(picture));
    TestServer srv;
    srv.on("/p.htm", HttpAnswer::Text(QStringLiteral("<html><body><p>x</p><img src=\"%1\"><img src=\"%2\"></body></html>")
                                          .arg(QUrl::fromLocalFile(picture).toString(), picture)
                                          .toUtf8()));
    TfrmBroadcast* w = TfrmBroadcast::OpenPage(srv.root() + "p.htm");
    QSignalSpy loaded(w, &TfrmBroadcast::PageLoaded);
    ASSERT_TRUE(loaded.wait(3000));
    QTextDocument* doc = w->WebBrowser1->document();
    for (const QUrl& u : {QUrl::fromLocalFile(picture), QUrl(picture)})
        EXPECT_TRUE(doc->resource(QTextDocument::ImageResource, u).toByteArray().isEmpty()) << u.toString().toStdString();
}

// Serves two good pictures and four that must be refused, plus a local file that must not be
// requested at all.
TEST_F(Broadcast, ThePagesPicturesShowFromWebAddressesOnly) {
    const QString local = dvtest::programFolder() + "/local.png";
    QImage(8, 8, QImage::Format_RGB32).save(local);
    TestServer srv;
    srv.on("/img/abs.png", HttpAnswer::Text(png(40, 30, Qt::red)));
    srv.on("/mini/rel.png", HttpAnswer::Text(png(20, 10, Qt::blue)));
    srv.on("/mini/text.png", HttpAnswer::Text("<html>not a picture</html>"));
    srv.on("/mini/drawing.svg", HttpAnswer::Text("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                                 "<rect width=\"10\" height=\"10\" fill=\"red\"/></svg>"));
    // The body is a valid picture, so only the 404 status can be the reason to refuse it.
    srv.on("/mini/error.png", HttpAnswer::Text(png(5, 5, Qt::green), 404));
    QByteArray huge = png(3, 3, Qt::green);
    // The padding alone is as long as the limit, so the small PNG in front takes the total just
    // over it. The picture itself is valid, so its size is what gets it refused.
    huge.append(QByteArray(TfrmBroadcast::kMaxPictureBytes, '\0'));
    srv.on("/mini/huge.png", HttpAnswer::Text(huge));
    const QString absolute = srv.root() + "img/abs.png";
    srv.on("/mini/pics.htm",
           HttpAnswer::Text(gbk(QStringLiteral("<html><body><p>开奖直播</p><img src=\"%1\"> <img src=\"rel.png\"> <img src=\"rel.png\">"
                                           "<img src=\"%2\"><img src=\"text.png\"><img src=\"drawing.svg\"><img src=\"error.png\"><img src=\"huge.png\">"
                                           "</body></html>")
                                .arg(absolute, QUrl::fromLocalFile(local).toString()))));

    TfrmBroadcast* w = TfrmBroadcast::OpenPage(srv.root() + "mini/pics.htm");
    QSignalSpy loaded(w, &TfrmBroadcast::PageLoaded);
    QSignalSpy pictures(w, &TfrmBroadcast::PictureLoaded);
    ASSERT_TRUE(loaded.wait(3000));
    // The page has eight img tags, but rel.png appears twice and the local file is not fetched,
    // which leaves six. PictureLoaded also comes for pictures that fail, so the count reaches six
    // even though only two are good.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pictures.count() == 6 && !w->LoadingPictures(); }, 5000)) << pictures.count();
    QTest::qWait(50);  // the page is laid out again

    EXPECT_EQ(pictureOf(w, QUrl(absolute)).size(), QSize(40, 30));
    // The picture is found both under the name the page uses and under its full address.
    EXPECT_EQ(pictureOf(w, QUrl("rel.png")).size(), QSize(20, 10));
    EXPECT_EQ(pictureOf(w, QUrl(srv.root() + "mini/rel.png")).size(), QSize(20, 10));
    EXPECT_EQ(srv.requestsTo("/mini/rel.png").size(), 1);  // named twice, fetched once
    for (const char* none : {"text.png", "drawing.svg", "error.png", "huge.png"}) EXPECT_TRUE(pictureOf(w, QUrl(none)).isNull()) << none;
    EXPECT_TRUE(pictureOf(w, QUrl::fromLocalFile(local)).isNull());
    int okCount = 0;
    // The second signal argument tells whether the picture was accepted; only abs.png and rel.png
    // are.
    for (const QList<QVariant>& args : pictures) okCount += args.at(1).toBool();
    EXPECT_EQ(okCount, 2);

    // Shown as well as held: the browser paints both pictures.
    const QImage shot = QImage(dvtest::grabToPng(w, "broadcast-pictures")).convertToFormat(QImage::Format_RGB32);
    // abs.png covers 40 x 30 = 1200 pixels if painted in its natural size.
    EXPECT_GE(pixelsOf(shot, Qt::red), 40 * 30);
    // rel.png stands twice on the page, so 2 x 200 = 400 blue pixels are expected although it was
    // fetched once.
    EXPECT_GE(pixelsOf(shot, Qt::blue), 2 * 20 * 10);

    // The same page again fetches its pictures again.
    TfrmBroadcast::OpenPage(srv.root() + "mini/pics.htm");
    ASSERT_TRUE(loaded.wait(3000));
    // The spy still holds the first six signals, so the second round ends at twelve.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pictures.count() == 12 && !w->LoadingPictures(); }, 5000)) << pictures.count();
    EXPECT_EQ(pictureOf(w, QUrl("rel.png")).size(), QSize(20, 10));
    // The request log was not cleared: one fetch per page load, so pictures are not carried over
    // from one load to the next.
    EXPECT_EQ(srv.requestsTo("/mini/rel.png").size(), 2);
}

// The page names ten pictures more than the limit, each under its own address, so none is saved by
// being a repeat.
TEST_F(Broadcast, APageOfManyPicturesFetchesOnlySoMany) {
    TestServer srv;
    QString html = "<html><body>";
    for (int i = 0; i < TfrmBroadcast::kMaxPictures + 10; ++i) {
        srv.on(QByteArray("/p/") + QByteArray::number(i) + ".png", HttpAnswer::Text(png(2, 2, Qt::red)));
        html += QString("<img src=\"p/%1.png\">").arg(i);
    }
    srv.on("/many.htm", HttpAnswer::Text((html + "</body></html>").toUtf8()));
    TfrmBroadcast* w = TfrmBroadcast::OpenPage(srv.root() + "many.htm");
    QSignalSpy loaded(w, &TfrmBroadcast::PageLoaded);
    QSignalSpy pictures(w, &TfrmBroadcast::PictureLoaded);
    ASSERT_TRUE(loaded.wait(3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pictures.count() >= TfrmBroadcast::kMaxPictures && !w->LoadingPictures(); }, 5000));
    // Leaves time for a surplus request to show up; without the pause, one that came late would be
    // missed.
    QTest::qWait(100);
    int fetched = 0;
    // Counts picture requests only; the page itself is in the same log.
    for (const auto& r : srv.requests()) fetched += r.path.startsWith("/p/");
    EXPECT_EQ(fetched, TfrmBroadcast::kMaxPictures);
    // Pictures over the limit are not reported as failures either; they give no signal.
    EXPECT_EQ(pictures.count(), TfrmBroadcast::kMaxPictures);
    // The first picture on the page is among those fetched.
    EXPECT_EQ(pictureOf(w, QUrl("p/0.png")).size(), QSize(2, 2));
}

// Covers the two ways a picture fetch is cut short, by opening another page and by closing the
// window.
TEST_F(Broadcast, ClosingWithAPictureOnItsWayEndsItsFetch) {
    TestServer srv;
    srv.on("/slowpic.png", [](const dvtest::HttpRequestSeen&) {
        HttpAnswer a = HttpAnswer::Text(png(10, 10, Qt::red));
        // Keeps the picture on its way after the page has loaded, since PageLoaded does not wait
        // for pictures.
        a.delayMs = 300;
        return a;
    });
    srv.on("/pic.htm", HttpAnswer::Text("<html><body><p>x</p><img src=\"slowpic.png\"></body></html>"));
    TfrmBroadcast* w = TfrmBroadcast::OpenPage(srv.root() + "pic.htm");
    QSignalSpy loaded(w, &TfrmBroadcast::PageLoaded);
    ASSERT_TRUE(loaded.wait(3000));
    // The page and the picture make two requests. Waiting for both makes sure the fetch has really
    // reached the server before it is dropped.
    ASSERT_TRUE(srv.waitForRequests(2, 3000));
    EXPECT_TRUE(w->LoadingPictures());
    // A new page drops the old page's pictures.
    srv.on("/plain.htm", HttpAnswer::Text("<html><body><p>y</p></body></html>"));
    QSignalSpy pictures(w, &TfrmBroadcast::PictureLoaded);
    TfrmBroadcast::OpenPage(srv.root() + "plain.htm");
    // Checked before any events run, so OpenPage itself must drop the old fetches, not the arrival
    // of the new page.
    EXPECT_FALSE(w->LoadingPictures());
    ASSERT_TRUE(loaded.wait(3000));
    // Longer than the 300 ms delay of the picture.
    QTest::qWait(400);  // the old page's picture would have arrived by now
    EXPECT_EQ(pictures.count(), 0);
    EXPECT_TRUE(pictureOf(w, QUrl("slowpic.png")).isNull());
    // And closing drops them too.
    TfrmBroadcast::OpenPage(srv.root() + "pic.htm");
    ASSERT_TRUE(loaded.wait(3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->LoadingPictures(); }, 1000));
    QPointer<TfrmBroadcast> gone(w);
    w->btnClose->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, 1000));
    QTest::qWait(400);  // the late picture arrives at nobody
    // The spy has listened since before the plain page was opened, so zero covers both dropped
    // fetches.
    EXPECT_EQ(pictures.count(), 0);
}
