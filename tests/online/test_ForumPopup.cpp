// The forum-link list, the pop-up message answer and request, and the pop-up window on a manual
// clock.
#include "TfrmMsnTip.h"
#include "dv_online_fixture.h"
#include "unt_LotXml.h"
#include "unt_MsnDown.h"
#include "unt_OnlineClock.h"
#include "unt_ShareFunc.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

using dv::TArrMessRec;
using dv::TfrmMsnTip;
using dv::TLotXml;
using dv::TMsnDownThread;
using dvtest::HttpAnswer;
using dvtest::TestServer;

namespace {

// The bytes are GBK whatever encoding is named; the argument changes just the declaration. The
// default gb2312 is a subset of GBK, so the two agree for the texts used here.
QByteArray gbkXml(const QString& body, const char* encoding = "gb2312") {
    return dv::TTextFile::ToGbk(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n").arg(encoding) + body);
}

// The fallback address handed to ParseMessages, and so what a record without a usable address must
// show.
const QString kHome = QStringLiteral("http://www.dedivantiro.example/");

} // namespace

// The parser takes the children of the first data element, whatever those children are called. A
// document that breaks off or is badly nested gives an empty list even when a complete link came
// before the error, so callers never see a partial result.
TEST(ForumLinks, TheFirstDataElementHoldsTheLinks) {
    // Anywhere in the document; attribute names in any case; other attributes and later "data" ignored.
    const auto links = TLotXml::ParseBBSInfo(gbkXml(
        "<root><head><data/></head></root>"));
    // The first data element is empty, which is a valid document without links.
    EXPECT_TRUE(links.isEmpty());
    const auto got = TLotXml::ParseBBSInfo(gbkXml(
        "<bbs><info><data>"
        "<item TITLE=\"大乐透后区012路分析\" url=\"http://bbs.example/t/1\" hot=\"9\"/>"
        "<item Title=\"\" Url=\"t/2\"/>"
        "<link title=\"杀号&amp;定胆\" URL=\"/t/3?a=1&amp;b=2\"></link>"
        "</data></info><data><item Title=\"later\" Url=\"x\"/></data></bbs>"));
    // Stops here on a wrong count, since the lines below index into the list. The entry titled
    // "later" is in a second data element and must not make it four.
    ASSERT_EQ(got.size(), 3);
    // Index counts from 1, not from 0.
    EXPECT_EQ(got[0].Index, 1);
    EXPECT_EQ(got[0].Title, QStringLiteral("大乐透后区012路分析"));
    EXPECT_EQ(got[0].Url, "http://bbs.example/t/1");
    EXPECT_TRUE(got[1].Title.isEmpty());
    // Addresses are handed on as written, relative ones included; joining them to a site is not
    // the parser's work.
    EXPECT_EQ(got[1].Url, "t/2");
    EXPECT_EQ(got[2].Index, 3);
    EXPECT_EQ(got[2].Title, QStringLiteral("杀号&定胆"));
    EXPECT_EQ(got[2].Url, "/t/3?a=1&b=2");

    // UTF-8 and undeclared text of the program's code page read the same.
    EXPECT_EQ(TLotXml::ParseBBSInfo(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><d><data><i Title=\"中\" Url=\"u\"/></data></d>").toUtf8())
                  .value(0).Title, QStringLiteral("中"));
    EXPECT_EQ(TLotXml::ParseBBSInfo(dv::TTextFile::ToGbk(QStringLiteral("<d><data><i Title=\"中\" Url=\"u\"/></data></d>")))
                  .value(0).Title, QStringLiteral("中"));

    // Anything malformed, or an error page, gives nothing.
    for (const char* bad : {"", "<html><body>404 Not Found</body></html>", "<d><data><i Title=\"a\" Url=\"b\"/></data>",
                            "<d><data><i Title=\"a\" Url=\"b\"></data></d>", "not xml at all"})
        EXPECT_TRUE(TLotXml::ParseBBSInfo(QByteArray(bad)).isEmpty()) << bad;
    // A file that does not exist gives the same empty list as a bad document.
    EXPECT_TRUE(TLotXml::ReadBBSInfo(dvtest::programFolder() + "/no/such.xml").isEmpty());
}

TEST(PopMessages, RecordsTitlesTextsAndAddresses) {
    // "@_@" parts the records, "|" their title, text and address, and "$_$" becomes a line break.
    // Of the six records here, the one with a single bar and the one with an empty text are
    // dropped, which leaves four.
    const TArrMessRec list = TMsnDownThread::ParseMessages(
        QStringLiteral(" 开奖提醒 |第26135期$_$今晚开奖| http://news.example/1 @_@"
                       "a|b$_$c|@_@"
                       "no second bar|text@_@"
                       "empty text||http://x/@_@"
                       "blank text| |javascript:alert(1)@_@"
                       "file|t|file:///etc/passwd"),
        kHome);
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0].Title, QStringLiteral("开奖提醒"));
    EXPECT_EQ(list[0].Text, QStringLiteral("第26135期\r\n今晚开奖"));
    EXPECT_EQ(list[0].Url, "http://news.example/1");
    // The text is not trimmed; an empty address, or one that is not a web address, is the home page.
    EXPECT_EQ(list[1].Title, "a");
    EXPECT_EQ(list[1].Text, "b\r\nc");
    EXPECT_EQ(list[1].Url, kHome);
    // A text of one space is kept: the record is dropped for an empty text, not for a blank one.
    EXPECT_EQ(list[2].Text, " ");
    EXPECT_EQ(list[2].Url, kHome);
    EXPECT_EQ(list[3].Url, kHome);
    EXPECT_TRUE(TMsnDownThread::ParseMessages("", kHome).isEmpty());
}

TEST(PopMessages, RequestKeysInOrderWithEncodedValues) {
    dv::TMsnRequest r;
    r.UserName = QStringLiteral("张三&x=1");
    r.AgentName = "Soft_25";
    r.LastDate = "2026-03-01 20:15:00";
    r.NetAddr = "00AABB112233";
    r.Screen = QSize(1280, 1024);
    r.OsCode = -1;
    // The values are percent-encoded from GBK, so the two Chinese characters give four bytes, D5
    // C5 C8 FD. The "&" and "=" inside the name are encoded too; left plain they would start a
    // parameter of their own.
    const QString url = TMsnDownThread::RequestUrl("http://127.0.0.1:8/", r);
    EXPECT_EQ(url, "http://127.0.0.1:8/data/Soft/SoftPopMessage.asp?softid=89&ver=1.13&isbeta=0&username=%D5%C5%C8%FD%26x%3D1"
                   "&agent=Soft_25&LotID=23529&udata=2026-03-01%2020%3A15%3A00&NetAddr=00AABB112233&UserPixel=1280*1024"
                   "&OperSystem=-1");
    // Five days back across the month's end: 2 March 2026 gives 25 February.
    EXPECT_EQ(TMsnDownThread::DefaultLastDate(QDate(2026, 3, 2)), "2026-02-25");
}

namespace {
class PopWindow : public dvtest::OnlineTest {};
} // namespace

TEST_F(PopWindow, FetchHandsOverOnlyNonEmptyListsOfGoodAnswers) {
    TestServer srv;
    srv.on("/ok", HttpAnswer::Text(gbk(QStringLiteral("标题|正文|"))));
    // A good answer without a single bar parses to no record, so the callback must stay silent.
    srv.on("/none", HttpAnswer::Text("nothing here"));
    // This body would parse into a message. It is the status 500 that has to keep it from the
    // callback.
    srv.on("/error", HttpAnswer::Text(gbk(QStringLiteral("t|error page text|")), 500));
    QObject context;
    QMap<QString, int> calls;
    for (const char* path : {"/ok", "/none", "/error"}) {
        auto* t = new TMsnDownThread(&context);
        // The object deletes itself when its work is done. The guarded pointer turns null then,
        // which is a sign of the end even for the two answers that never reach the callback.
        QPointer<TMsnDownThread> alive(t);
        // root() ends in a slash, so mid(1) drops the one that starts the path. The callback
        // writes to the local map by reference, which is why the loop waits for the object to go
        // before moving on.
        t->SetRequest(srv.root() + QString(path).mid(1), [&, path](int n, const TArrMessRec& l) {
            calls[path] = n;
            EXPECT_EQ(l.size(), n);
        }, kHome);
        t->Execute();
        EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 3000)) << path;
    }
    // The missing keys matter as much as the one present: a call with an empty list would have
    // added a zero.
    EXPECT_EQ(calls, (QMap<QString, int>{{"/ok", 1}}));
}

TEST_F(PopWindow, MessagesOneAfterAnotherWithTheirPause) {
    // Time for the pause passes only through Advance, so the test can stand one millisecond before
    // its end.
    dv::TManualClock clock;
    QStringList opened;
    // Catches the address instead of starting a browser. The opener is shared by the program and
    // refers to a local list here, so it is taken back at the end of the test.
    TShareFunc::SetUrlOpener([&](const QUrl& u) {
        opened << u.toString();
        return true;
    });
    // Two records, the second without an address.
    const TArrMessRec list = TMsnDownThread::ParseMessages(QStringLiteral("开奖提醒|今晚开奖$_$请留意|http://news.example/1@_@第二条|b|"), kHome);
    // The window destroys itself after its last message; the guarded pointer lets the test see
    // that without touching freed memory.
    QPointer<TfrmMsnTip> tip = new TfrmMsnTip(list);
    tip->show();
    EXPECT_EQ(tip->windowTitle(), QStringLiteral("Vantiro消息"));
    EXPECT_EQ(tip->size(), QSize(256, 159));
    EXPECT_EQ(tip->lblCaption->text(), QStringLiteral("开奖提醒"));
    EXPECT_EQ(tip->lblMess->text(), QStringLiteral("今晚开奖\r\n请留意"));
    EXPECT_EQ(tip->btnUrl->toolTip(), "http://news.example/1");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The window sits at the bottom right, 8 pixels from the side and 30 from the bottom. On a
    // 1920 by 1080 screen that is 1656, 891.
    EXPECT_EQ(tip->pos(), QPoint(screen.width() - 256 - 8, screen.height() - 159 - 30));
    dvtest::grabToPng(tip, "msntip_first");

    tip->btnClose->click();
    EXPECT_FALSE(tip->isVisible());
    // The next record is already chosen while the window is hidden; it comes up when the pause
    // ends.
    EXPECT_EQ(tip->Index(), 1);
    // The pause is 10000 ms: still hidden at 9999, visible one later.
    clock.Advance(9999);
    EXPECT_FALSE(tip->isVisible());
    clock.Advance(1);
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->lblCaption->text(), QStringLiteral("第二条"));
    EXPECT_EQ(tip->btnUrl->toolTip(), kHome);

    // The link opens the address, then the window goes as with close: no message left, it closes.
    tip->btnUrl->click();
    EXPECT_EQ(opened, QStringList{kHome});
    // The deletion comes through the event loop, so it has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip.isNull(); }, 1000));
    TShareFunc::SetUrlOpener({});
}

TEST_F(PopWindow, EachWindowKeepsItsOwnMessages) {
    dv::TManualClock clock;
    QPointer<TfrmMsnTip> first = new TfrmMsnTip(TMsnDownThread::ParseMessages("a|1|@_@b|2|", kHome));
    first->show();
    first->btnClose->click();
    // A second arrival while the first waits for its pause.
    QPointer<TfrmMsnTip> second = new TfrmMsnTip(TMsnDownThread::ParseMessages("x|9|", kHome));
    second->show();
    // The first window's pause ends and shows "b". The second must stay at "x": the list, the
    // position and the pause belong to each window by itself.
    clock.Advance(10000);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->lblCaption->text(), "b");
    EXPECT_EQ(second->lblCaption->text(), "x");
    second->btnClose->click();
    first->btnClose->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull() && second.isNull(); }, 1000));
}
