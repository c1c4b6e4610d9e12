// The advertising banner: the list, its pictures and cache against a loopback server, and the
// rotation on a manual clock.
#include "dv_online_fixture.h"
#include "unt_AdImage.h"
#include "unt_OnlineClock.h"
#include "unt_ShareFunc.h"

#include <QImage>
#include <QSignalSpy>
#include <QUrl>

using dv::TAdDownThread;
using dv::TAdImage;
using dv::TArrImgAdRec;
using dvtest::bannerJpeg;
using dvtest::HttpAnswer;
using dvtest::TestServer;

namespace {

class AdBanner : public dvtest::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        dir_ = dvtest::programFolder() + "/soft/ad-test/";
        QDir(dir_).removeRecursively();
        TAdImage::SetAdList({});
    }
    void TearDown() override {
        TAdImage::SetAdList({});
        TShareFunc::SetUrlOpener({});
        OnlineTest::TearDown();
    }
    // Runs one fetch of the banner to its end.
    TArrImgAdRec fetch(TAdImage& banner) {
        QSignalSpy arrived(&banner, &TAdImage::ListArrived);
        banner.SetActive(true);  // offline, the cache is read at once
        if (arrived.isEmpty()) { EXPECT_TRUE(arrived.wait(3000)); }
        banner.SetActive(false);
        return TAdImage::AdList();
    }
    QString dir_;
};

} // namespace

TEST_F(AdBanner, ListLinesGiveTheAdvertisementsAndTheirFiles) {
    // Nine lines: only numbers 1 and 2 are looked up, whatever the lines carry.
    const QString nine = "ad3.image=http://x/3.jpg\r\n"
                         "ad1.IMAGE=HTTP://Img.Example/A.JPG\r\nad1.text=第一\r\nad1.url=http://go/1\r\nad1.staytime=5\r\n"
                         "ad2.image=Local.JPG\r\nad2.text=second\r\nad2.staytime=abc\r\nad3.text=third\r\n";
    TArrImgAdRec list = TAdDownThread::ParseAdList(nine, "/f/ad");
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].Image, "http://img.example/a.jpg");
    EXPECT_EQ(list[0].LocalFile, "/f/ad/~ad1.jpg");
    EXPECT_EQ(list[0].Text, QStringLiteral("第一"));
    EXPECT_EQ(list[0].Url, "http://go/1");
    EXPECT_EQ(list[0].StayTime, 5);
    EXPECT_EQ(list[1].LocalFile, "/f/ad/local.jpg");  // a listed file name lives in the folder
    EXPECT_EQ(list[1].StayTime, 2);                    // not a number
    EXPECT_TRUE(list[1].Url.isEmpty());

    // A number without an image is left out; a listed name that reaches outside the folder is never taken.
    const QString odd = "ad1.image=\r\nad1.text=t\r\nad1.url=u\r\nad1.staytime=1\r\n"
                        "ad2.image=../../dazezo.ini\r\nad2.text=t\r\nad2.url=u\r\nad2.staytime=1\r\n"
                        "ad3.image=sub/x.jpg\r\nad3.text=t\r\nad3.url=u\r\nad3.staytime=1\r\n"
                        "ad4.image=c:\\x.jpg\r\nad4.text=t\r\nad4.url=u\r\nad4.staytime=1\r\n"
                        "ad5.image=https://img.example/5.png\r\nad5.text=t\r\nad5.url=u\r\nad5.staytime=1\r\n";
    list = TAdDownThread::ParseAdList(odd, "/f/ad/");
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].LocalFile, "/f/ad/~ad5.jpg");
    EXPECT_TRUE(TAdDownThread::ParseAdList("", "/f").isEmpty());
    EXPECT_TRUE(TAdDownThread::ParseAdList("ad1.image=http://x/1.jpg\r\nad1.text=a\r\nad1.url=b\r\n", "/f").isEmpty());
}

TEST_F(AdBanner, PicturesGetTheProgramsOwnNamesAndCompleteSetsAreCached) {
    TestServer srv;
    const QString list = QStringLiteral("ad1.image=%1img/../Evil.jpg\r\nad1.text=中奖号码\r\nad1.url=http://go.example/1\r\n"
                                        "ad1.staytime=3\r\nad2.image=%1img/b.jpg\r\nad2.text=二\r\nad2.url=http://go.example/2\r\n"
                                        "ad2.staytime=x\r\n")
                             .arg(srv.root());
    srv.on("/data/ad/softad.asp", HttpAnswer::Text(gbk(list)));
    srv.on("/evil.jpg", HttpAnswer::Text(bannerJpeg(Qt::red)));
    srv.on("/img/b.jpg", HttpAnswer::Text(bannerJpeg(Qt::blue)));
    TAdImage banner;
    banner.SetAdHostUrl(srv.root() + "data/ad/softad.asp?softid=89&ver=1.13");
    banner.SetAdLocalDir(dir_);  // missing: made for the pictures
    const TArrImgAdRec got = fetch(banner);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(srv.requestsTo("/data/ad/softad.asp").at(0).query, "softid=89&ver=1.13");
    EXPECT_EQ(readAll(dir_ + "~ad1.jpg"), bannerJpeg(Qt::red));
    EXPECT_EQ(readAll(dir_ + "~ad2.jpg"), bannerJpeg(Qt::blue));
    EXPECT_EQ(QDir(dir_).entryList(QDir::Files, QDir::Name), (QStringList{"ad.dat", "~ad1.jpg", "~ad2.jpg"}));
    EXPECT_EQ(readAll(dir_ + "ad.dat"), gbk(QStringLiteral("ad1.image=~ad1.jpg\r\nad1.text=中奖号码\r\nad1.url=http://go.example/1\r\n"
                                                           "ad1.staytime=3\r\nad2.image=~ad2.jpg\r\nad2.text=二\r\n"
                                                           "ad2.url=http://go.example/2\r\nad2.staytime=2\r\n")));

    // A picture that does not arrive: the list is shown, the cache stays as it was.
    const QByteArray cache = readAll(dir_ + "ad.dat");
    srv.on("/data/ad/softad.asp", HttpAnswer::Text(gbk(QStringLiteral("ad1.image=%1img/c.jpg\r\nad1.text=c\r\nad1.url=u\r\n"
                                                                          "ad1.staytime=1\r\nad2.image=%1img/b.jpg\r\n"
                                                                          "ad2.text=b\r\nad2.url=u\r\nad2.staytime=1\r\n")
                                                           .arg(srv.root()))));
    const TArrImgAdRec partial = fetch(banner);
    ASSERT_EQ(partial.size(), 2);
    EXPECT_EQ(partial[0].Text, "c");
    EXPECT_EQ(readAll(dir_ + "ad.dat"), cache);
    // The picture that failed left its old file whole.
    EXPECT_EQ(readAll(dir_ + "~ad1.jpg"), bannerJpeg(Qt::red));
}

TEST_F(AdBanner, OfflineOrAnErrorPageTheCacheIsShown) {
    TestServer srv;
    QDir().mkpath(dir_);
    dv::TTextFile::WriteGbk(dir_ + "ad.dat", "ad1.image=~ad1.jpg\r\nad1.text=cached\r\nad1.url=http://c/\r\nad1.staytime=4\r\n");
    // An error page that looks like a list is not read as one.
    srv.on("/data/ad/softad.asp",
           HttpAnswer::Text("ad1.image=http://evil/x.jpg\r\nad1.text=evil\r\nad1.url=http://evil/\r\nad1.staytime=1\r\n", 500));
    TAdImage banner;
    banner.SetAdHostUrl(srv.root() + "data/ad/softad.asp");
    banner.SetAdLocalDir(dir_);
    TArrImgAdRec got = fetch(banner);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].Text, "cached");
    EXPECT_EQ(got[0].LocalFile, dir_ + "~ad1.jpg");
    EXPECT_EQ(srv.requests().size(), 1);

    connected_ = false;
    srv.clearLog();
    TAdImage::SetAdList({});
    got = fetch(banner);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].Text, "cached");
    EXPECT_TRUE(srv.requests().isEmpty());

    // No cache either: nothing, and the design-time picture stays.
    QFile::remove(dir_ + "ad.dat");
    EXPECT_TRUE(fetch(banner).isEmpty());
}

TEST_F(AdBanner, RotationOnTheSecondTick) {
    dv::TManualClock clock;
    QDir().mkpath(dir_);
    QImage pic(8, 8, QImage::Format_RGB32);
    pic.fill(Qt::green);
    pic.save(dir_ + "~ad1.jpg", "JPG");
    pic.save(dir_ + "~ad2.jpg", "JPG");
    TAdImage::SetAdList({{"http://x/1.jpg", dir_ + "~ad1.jpg", "one", "http://one/", 1},
                         {"http://x/2.jpg", dir_ + "~ad2.jpg", "two", "http://two/", 0},
                         {"http://x/3.jpg", dir_ + "~missing.jpg", "three", "http://three/", 1}});
    TAdImage banner;
    banner.SetAdLinkUrl("http://design/");
    banner.RotationTimer()->start();

    // Tick by tick: which advertisement's hint is shown.
    QStringList shown;
    for (int tick = 0; tick < 9; ++tick) {
        clock.Advance(1000);
        shown << banner.toolTip();
    }
    // The second one first, for 0 + 1 ticks; "three" has no file, so its tick leaves "two" in
    // place; "one" stays 1 + 1 ticks.
    EXPECT_EQ(shown, (QStringList{"two", "two", "one", "one", "two", "two", "one", "one", "two"}));
    EXPECT_EQ(banner.AdLinkUrl(), "http://two/");

    // One advertisement: reloaded every staytime + 1 ticks.
    TAdImage::SetAdList({{"http://x/1.jpg", dir_ + "~ad1.jpg", "only", "http://only/", 2}});
    banner.setToolTip("");
    int reloads = 0;
    for (int tick = 0; tick < 9; ++tick) {
        clock.Advance(1000);
        if (banner.toolTip() == "only") {
            ++reloads;
            banner.setToolTip("");
        }
    }
    EXPECT_EQ(reloads, 3);

    // A hint from the server is shown as it stands, markup and all.
    TAdImage::SetAdList({{"http://x/1.jpg", dir_ + "~ad1.jpg", "<img src=\"file:///etc/passwd\">中奖", "http://one/", 0}});
    clock.Advance(1000);
    EXPECT_EQ(banner.toolTip(), "<qt>&lt;img src=&quot;file:///etc/passwd&quot;&gt;中奖</qt>");
}

TEST_F(AdBanner, ClicksOpenWebLinksOnly) {
    QStringList opened;
    TShareFunc::SetUrlOpener([&](const QUrl& u) {
        opened << u.toString();
        return true;
    });
    TAdImage banner;
    for (const char* link : {"http://ad.example/a", "https://ad.example/b", "file:///etc/passwd", "javascript:alert(1)",
                             "/usr/bin/xterm", ""}) {
        banner.SetAdLinkUrl(link);
        banner.OpenAdLink();
    }
    EXPECT_EQ(opened, (QStringList{"http://ad.example/a", "https://ad.example/b"}));
}
