// The purchase service's calls against the loopback stand-in: the exact bytes of every post, the
// answers read from signed envelopes, forged and broken answers refused, time-outs, the cookies
// shared by the pool's connections, the pool's limit and the asynchronous post.
#include "dv_purchase_fixture.h"
#include "unt_dgPool.h"
#include "unt_dgXml.h"

#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

using namespace dv;
using dvtest::PurchaseService;
using Misbehave = dvtest::PurchaseService::Misbehave;

namespace {

// Form encoding written out separately for the check: ASCII letters and digits pass, a space
// becomes '+', and other bytes become a percent sign with two upper-case hex digits. So '/' (0x2F)
// gives %2F and a line feed (0x0A) gives %0A, the zero coming from rightJustified.
QByteArray urlEncoded(const QByteArray& in) {
    QByteArray out;
    for (char ch : in) {
        // isalnum is undefined for negative arguments and plain char may be signed, so a byte from
        // 0x80 up must be made unsigned first.
        const uint8_t b = uint8_t(ch);
        if (std::isalnum(b)) out += ch;
        else if (b == ' ') out += '+';
        else out += '%' + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
    }
    return out;
}

// The body a post of this request document must have, computed on the service's side.
QByteArray expectedBody(const QString& xml) {
    // The signature covers the packed text with the key appended, before percent-encoding. Signing
    // the percent-encoded form instead would give another digest.
    const QByteArray encoded = PurchaseService::pack(TTextFile::ToGbk(xml));
    return "message=" + urlEncoded(encoded) + "&checkor="
         + PurchaseService::md5(encoded + dvtest::serviceKey().toLatin1()).toLatin1();
}

// Every expected request document starts with this declaration. It names gbk, so the documents are
// converted with ToGbk before they are compared.
const char* kDecl = "<?xml version=\"1.0\" encoding=\"gbk\"?>";

// Gives each test a service that knows one member. The id 77 and the balance 123.45 come back as
// literals in the login, balance and purchase expectations, so they must change together.
class PurchaseServiceTest : public dvtest::PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        service().addMember("tester", "secret", 77, "123.45");
    }
    // A captcha fetched the way the login window does, and its code.
    QString captcha() {
        // The service knows the code only after the image was fetched, so the fetch must come
        // first. EXPECT is used because ASSERT would need a function returning void.
        QByteArray jpeg;
        EXPECT_TRUE(unt_daigou::GetCaptchaImage(jpeg));
        return service().lastCaptcha();
    }
    // The balance and purchase requests carry this digest of the password, while login and
    // registration send the password itself. For "secret" it is the 5ebe2294... value in the
    // expected documents.
    static QString digest(const QString& pw) { return Md5Hex(pw); }
};

} // namespace

// The results of the five calls are ignored here, since only the bytes that were sent matter. A
// made-up captcha such as "1234" is therefore good enough.
TEST_F(PurchaseServiceTest, EveryCallPostsItsDocumentSignedInTheFormBody) {
    QString text;
    unt_daigou::CheckUserName("tester", text);
    // The Chinese name tests the GBK conversion. The blank and the plus sign in the password must
    // reach the document unchanged.
    unt_daigou::MemberLogin(QString::fromUtf8("张三"), "p w+d", "1234", "89");
    unt_daigou::GetBalance("tester", digest("secret"));
    TMemberReg m;
    m.UserName = "newbie";
    m.Password = "pw12";
    m.Captcha = "5678";
    m.RealName = QString::fromUtf8("李四五");
    m.Mobile = "13800000000";
    m.Identity = "110101199001011234";
    m.Province = QString::fromUtf8("北京");
    m.SoftID = "89";
    m.Agent = "lunaq";
    m.Sex = "1";
    m.Question = "q";
    m.Answer = "a";
    m.Email = "n@x.cn";
    m.QQ = "12345";
    m.Address = "addr";
    m.Phone = "010-12345678";
    QString error;
    unt_daigou::RegisterMember(m, error);
    TProxyBuy b;
    b.UserName = "tester";
    b.PasswordDigest = digest("secret");
    b.LotType = "17";
    b.Expect = "2024001";
    // Three bets times a multiple of 2 at a basemoney of 2 give the allmoney of 12 expected below.
    // FileOrCode holds three entries split by semicolons to match.
    b.ZhuShu = 3;
    b.BeiShu = 2;
    b.FileOrCode = "01 02 03 04 05 - 01 02;01 02 03 04 06 - 01 02;01 02 03 04 07 - 01 02";
    unt_daigou::SubmitProxyBuy(b, error);

    // The documents stand in the order of the calls above, because the loop pairs them by index.
    // The order of the attributes counts as well, as the comparison is made on bytes.
    const QString docs[] = {
        QString(kDecl) + "<Req sid=\"8225\"><user username=\"tester\"/></Req>",
        QString(kDecl) + QString::fromUtf8("<Req sid=\"8018\"><user username=\"张三\" password=\"p w+d\" rand=\"1234\" "
                                           "softid=\"89\"/></Req>"),
        QString(kDecl) + "<Req sid=\"8224\"><user username=\"tester\" password=\"5eb65d433a752f20d1da4eb86c784c8a\"/></Req>",
        QString(kDecl) + QString::fromUtf8("<Req sid=\"8020\"><user username=\"newbie\" password=\"pw12\" rand=\"5678\" "
                                           "realname=\"李四五\" mobile=\"13800000000\" identity=\"110101199001011234\" "
                                           "province=\"北京\" softid=\"89\" agent=\"lunaq\" sex=\"1\" question=\"q\" "
                                           "answer=\"a\" email=\"n@x.cn\" qq=\"12345\" address=\"addr\" "
                                           "phone=\"010-12345678\"/></Req>"),
        QString(kDecl) + "<Req sid=\"8101\"><trade username=\"tester\" password=\"5eb65d433a752f20d1da4eb86c784c8a\" "
                         "lottype=\"17\" playtype=\"1\" expect=\"2024001\" zhushu=\"3\" beishu=\"2\" allmoney=\"12\" "
                         "ishm=\"0\" touzhufs=\"0\" basemoney=\"2\" pubtime=\"1\" title=\"veve\" content=\"veve\" "
                         "isupload=\"1\" fileorcode=\"01 02 03 04 05 - 01 02;01 02 03 04 06 - 01 02;01 02 03 04 07 - 01 "
                         "02\" isadd=\"0\" buyNumber=\"3\" allNumber=\"3\"/></Req>",
    };
    const auto calls = service().calls();
    // Stops the test when a call is lacking, as the loop would otherwise index past the end of the
    // list.
    ASSERT_EQ(calls.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(calls[i].xml, TTextFile::ToGbk(docs[i])) << i << ": " << TTextFile::FromGbk(calls[i].xml).toStdString();
        // The body is computed from the expected document and not from the received one, so a
        // wrong document cannot confirm itself.
        EXPECT_EQ(calls[i].body, expectedBody(docs[i])) << i;
        EXPECT_TRUE(calls[i].signatureOk) << i;
    }
    // The message's Base64 signs travel percent-encoded; the field is not encoded twice.
    EXPECT_FALSE(calls[4].body.contains('/'));
    // %25 is the encoded percent sign. Encoding twice would turn '/' into %2F and then into %252F,
    // which this line would catch.
    EXPECT_FALSE(calls[4].body.contains("%25"));

    // These are the raw HTTP requests behind the decoded calls, needed for the method and headers.
    // Only the first one is examined.
    const auto seen = service().server().requestsTo(dvtest::ServicePage);
    ASSERT_EQ(seen.size(), 5);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].header("User-Agent"),
              "Mozilla/5.0 (Windows; U; Windows NT 6.1; en-US; rv:1.9.2.6pre) Gecko/20100623 Namoroka/3.6.6pre");
    EXPECT_EQ(seen[0].header("Accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    EXPECT_EQ(seen[0].header("Accept-Language"), "en-us,en;q=0.5");
    EXPECT_EQ(seen[0].header("Accept-Charset"), "ISO-8859-1,utf-8;q=0.7,*;q=0.7");
}

TEST_F(PurchaseServiceTest, AnswersAreReadFromTheSignedInnerDocument) {
    // The name set up by the fixture is taken and "free1" is not. The text is filled in both
    // outcomes, so callers must go by the return value.
    QString text;
    EXPECT_FALSE(unt_daigou::CheckUserName("tester", text));
    EXPECT_EQ(text, QString::fromUtf8("该用户名已被注册"));
    EXPECT_TRUE(unt_daigou::CheckUserName("free1", text));
    EXPECT_EQ(text, QString::fromUtf8("该用户名可以注册"));

    // One code serves all three logins. The second still gets the password error and not the
    // captcha error, so a login does not use the code up in this service.
    const QString code = captcha();
    EXPECT_EQ(unt_daigou::MemberLogin("tester", "secret", code, "89"),
              QString::fromUtf8("Result=True;UserID=77;UserName=tester;ErrorMsg=登录成功;usermoney=123.45"));
    EXPECT_EQ(unt_daigou::MemberLogin("tester", "wrong", code, "89"),
              QString::fromUtf8("Result=False;UserID=;UserName=tester;ErrorMsg=用户名或密码错误;usermoney=0"));
    // Here the password is right and only the code is wrong, which separates this refusal from the
    // one before. A failed login keeps the user name but has an empty id and a balance of 0.
    EXPECT_EQ(unt_daigou::MemberLogin("tester", "secret", "0000", "89"),
              QString::fromUtf8("Result=False;UserID=;UserName=tester;ErrorMsg=验证码错误;usermoney=0"));

    EXPECT_EQ(unt_daigou::GetBalance("tester", digest("secret")), "123.45");
    QString why;
    // A failed balance query is reported as the text "-1". The reason goes only to the optional
    // third argument.
    EXPECT_EQ(unt_daigou::GetBalance("tester", digest("wrong"), &why), "-1");
    EXPECT_EQ(why, QString::fromUtf8("用户名或密码错误"));

    TMemberReg m;
    m.UserName = "newbie";
    m.Password = "pw12";
    m.Captcha = "bad";
    QString error;
    EXPECT_FALSE(unt_daigou::RegisterMember(m, error));
    EXPECT_EQ(error, QString::fromUtf8("验证码错误"));
    // The same record is sent again with just the captcha replaced, so the first refusal must have
    // come from the code.
    m.Captcha = captcha();
    EXPECT_TRUE(unt_daigou::RegisterMember(m, error)) << error.toStdString();
    EXPECT_TRUE(service().isMember("newbie"));

    TProxyBuy b;
    b.UserName = "tester";
    b.PasswordDigest = digest("secret");
    b.LotType = "17";
    b.Expect = "2024001";
    // The price is 10 bets times 3 times 2, which is 60. That leaves 63.45 of the 123.45 in the
    // account.
    b.ZhuShu = 10;
    b.BeiShu = 3;
    b.FileOrCode = "01 02 03 04 05 06 - 01 02 03";
    EXPECT_TRUE(unt_daigou::SubmitProxyBuy(b, error)) << error.toStdString();
    EXPECT_EQ(service().money("tester"), "63.45");
    ASSERT_EQ(service().purchases().size(), 1);
    EXPECT_EQ(service().purchases()[0].allmoney, 60);
    // Now the price is 10 times 20 times 2, which is 400, more than the remaining 63.45. The
    // refusal comes from the service's answer and must reach the caller with its text.
    b.BeiShu = 20;
    EXPECT_FALSE(unt_daigou::SubmitProxyBuy(b, error));
    EXPECT_EQ(error, QString::fromUtf8("帐户余额不足"));
}

TEST_F(PurchaseServiceTest, LoginAnswerEdgeCases) {
    // A value holding the pair separator cannot split the text; an answer without "info" is a
    // network error; extra attributes of "info" are not used.
    service().innerAnswer("8018", QString::fromUtf8("<?xml version=\"1.0\" encoding=\"utf-8\"?><Resp errcode=\"0000\">"
                                                    "<info Result=\"False\" UserID=\"\" UserName=\"x\" "
                                                    "ErrorMsg=\"停用;请联系\" usermoney=\"0\"/></Resp>")
                                      .toUtf8());
    // The ASCII semicolon in the message comes out as the full-width one, so splitting the result
    // at ';' still gives five pairs.
    EXPECT_EQ(unt_daigou::MemberLogin("x", "p", "1", "89"),
              QString::fromUtf8("Result=False;UserID=;UserName=x;ErrorMsg=停用；请联系;usermoney=0"));
    // A success code alone is not enough. This answer holds no user name, so the "x" in the result
    // comes from the argument of the call.
    service().innerAnswer("8018", "<?xml version=\"1.0\"?><Resp errcode=\"0000\"><other a=\"1\"/></Resp>");
    EXPECT_EQ(unt_daigou::MemberLogin("x", "p", "1", "89"),
              QString::fromUtf8("Result=False;UserID=;UserName=x;ErrorMsg=网络错误！;usermoney=0"));
}

TEST_F(PurchaseServiceTest, ForgedUnsignedAndFailedAnswersAreRefusedWithAText) {
    // One kind of bad answer together with the text the login must put into its ErrorMsg.
    struct Case {
        const char* name;
        Misbehave how;
        const char* loginError;
    };
    // A forged and an unsigned answer share one text, an empty body and a status 500 share
    // another, and a refusal passes on the service's own words.
    const Case cases[] = {
        {"forged", Misbehave::Forged, "系统错误[服务器应答未通过校验，已拒绝！]"},
        {"unsigned", Misbehave::Unsigned, "系统错误[服务器应答未通过校验，已拒绝！]"},
        {"refused", Misbehave::Refused, "系统错误[服务暂停，请稍后再试]"},
        {"empty body", Misbehave::Empty, "系统错误[网络连接失败，请确认您的计算机已经接入互联网或稍后再试！]"},
        {"status 500", Misbehave::Status500, "系统错误[网络连接失败，请确认您的计算机已经接入互联网或稍后再试！]"},
    };
    // A valid code is fetched before any misbehaviour is set, so a login failing in the loop fails
    // because of the answer and not the captcha.
    const QString code = captcha();
    for (const Case& c : cases) {
        for (const char* sid : {"8018", "8224", "8225", "8020", "8101"}) service().misbehave(sid, c.how);
        EXPECT_EQ(unt_daigou::MemberLogin("tester", "secret", code, "89"),
                  QString::fromUtf8("Result=False;UserID=;UserName=tester;ErrorMsg=%1;usermoney=0").arg(QString::fromUtf8(c.loginError)))
            << c.name;
        QString why;
        EXPECT_EQ(unt_daigou::GetBalance("tester", digest("secret"), &why), "-1") << c.name;
        EXPECT_FALSE(why.isEmpty()) << c.name;
        QString text;
        // "free1" would be accepted by a working service, so false can only come from the broken
        // answer.
        EXPECT_FALSE(unt_daigou::CheckUserName("free1", text)) << c.name;
        EXPECT_FALSE(text.isEmpty()) << c.name;
        TProxyBuy b;
        b.UserName = "tester";
        b.PasswordDigest = digest("secret");
        // One bet with a multiple of one passes the local check on the counts, so the purchase is
        // really posted and the failure is that of the answer.
        b.ZhuShu = 1;
        b.BeiShu = 1;
        QString error;
        EXPECT_FALSE(unt_daigou::SubmitProxyBuy(b, error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }

    // A signed answer whose text has a broken length reaches the caller as an error; the
    // connection is back in the pool all the same.
    service().misbehave("8224", Misbehave::BadBase64);
    // Unlike the failures above, this one is thrown and not returned as "-1". The connection must
    // therefore be given back on the exception path too, or the pool would lose one each time.
    EXPECT_THROW(unt_daigou::GetBalance("tester", digest("secret")), EDgError);
    EXPECT_EQ(unt_daigou::DgPooler().Manager().BusyCount(), 0);

    // A request the service cannot verify is refused by it.
    dvtest::PurchaseService other("another key");
    // Only the address changes here. The client goes on signing with its own key, which the other
    // service does not share, so signatureOk is false there.
    writeServiceConfig("", other.root());
    QString why;
    EXPECT_EQ(unt_daigou::GetBalance("tester", digest("secret"), &why), "-1");
    ASSERT_EQ(other.calls().size(), 1);
    EXPECT_FALSE(other.calls()[0].signatureOk);
    EXPECT_EQ(why, QString::fromUtf8("报文校验失败"));
}

// The hex digest of an answer is compared without regard to letter case.
TEST_F(PurchaseServiceTest, UpperCaseSignatureOfTheServiceIsAccepted) {
    service().misbehave("8224", Misbehave::UpperDigest);
    EXPECT_EQ(unt_daigou::GetBalance("tester", digest("secret")), "123.45");
}

TEST_F(PurchaseServiceTest, PurchaseWithoutBetsOrMultipleOrOverTheCapIsNotSent) {
    writeServiceConfig("MaxBuyBets=50\r\n");
    TProxyBuy b;
    b.UserName = "tester";
    b.PasswordDigest = digest("secret");
    b.FileOrCode = "01 02 03 04 05 - 01 02";
    QString error;
    // Each pair is bets and multiple. The pair over the cap must stay last, because the check for
    // "50" after the loop reads the error left by the last round.
    const std::pair<qint64, qint64> cases[] = {{0, 1}, {1, 0}, {-3, 1}, {51, 1}};
    for (const auto& c : cases) {
        b.ZhuShu = c.first;
        b.BeiShu = c.second;
        EXPECT_FALSE(unt_daigou::SubmitProxyBuy(b, error)) << c.first << "x" << c.second;
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(error.contains("50")) << error.toStdString();
    // All four purchases were refused locally, so the service saw no request.
    EXPECT_TRUE(service().calls().isEmpty());
    // The cap itself is allowed: 50 bets pass where 51 did not. They cost 50 times 1 times 2,
    // which is 100, and the balance of 123.45 covers it.
    b.ZhuShu = 50;
    b.BeiShu = 1;
    EXPECT_TRUE(unt_daigou::SubmitProxyBuy(b, error)) << error.toStdString();
}

TEST_F(PurchaseServiceTest, ReadAndConnectTimeOutsEndTheCall) {
    service().misbehave("8224", Misbehave::Slow);
    QElapsedTimer clock;
    clock.start();
    QString why;
    EXPECT_EQ(unt_daigou::GetBalance("tester", digest("secret"), &why), "-1");
    // The bound lies between the two times: a client that waited for the answer would need at
    // least 3000 ms, one that gives up needs about 1500.
    EXPECT_LT(clock.elapsed(), 2800) << "the 1.5 s time-out, not the service's 3 s";
    EXPECT_FALSE(why.isEmpty());
    // The second half covers an address where no connection comes about. It must end in the same
    // "-1" as the read time-out.
    writeServiceConfig("", dvtest::TestServer::deadRoot());
    EXPECT_EQ(unt_daigou::GetBalance("tester", digest("secret")), "-1");
}

TEST_F(PurchaseServiceTest, CaptchaCookiesReachTheLoginOnAnotherConnection) {
    // The captcha comes through one connection, held meanwhile; the login takes another.
    IdgPool first = unt_daigou::DgPooler().Acquire();
    QByteArray jpeg;
    ASSERT_TRUE(first->GetHttp()->Get(unt_daigou::CaptchaUrl(), jpeg));
    // The body must decode as a JPEG, so an error page sent with a good status would not pass.
    EXPECT_FALSE(QImage::fromData(jpeg, "JPEG").isNull());
    const QString login = unt_daigou::MemberLogin("tester", "secret", service().lastCaptcha(), "89");
    // Two connections prove that the login did not run on the one that fetched the captcha.
    // Without this the cookie check below would say nothing about sharing.
    EXPECT_EQ(unt_daigou::DgPooler().Manager().Count(), 2);
    unt_daigou::DgPooler().Release(first);
    EXPECT_TRUE(login.startsWith("Result=True;")) << login.toStdString();
    const auto logins = service().callsOf("8018");
    ASSERT_EQ(logins.size(), 1);
    EXPECT_TRUE(logins[0].cookie.contains("SVCSESSION=1")) << logins[0].cookie.toStdString();
}

TEST_F(PurchaseServiceTest, ServiceRootDecidesTheAddresses) {
    // The root ends in a slash, and the addresses must not contain a double one. Nothing is sent,
    // so the host need not exist.
    writeServiceConfig("", "https://buy.example.test/");
    EXPECT_EQ(unt_daigou::ServiceUrl(), "https://buy.example.test/client/rbc.svc");
    EXPECT_EQ(unt_daigou::CaptchaUrl(), "https://buy.example.test/client/yzm.yzm");
    EXPECT_EQ(unt_daigou::MessageKey(), dvtest::serviceKey());
}

TEST(PurchasePool, ElevenOverlappingAcquisitionsTheLastFailsAfterTheWaitAndTakesNothing) {
    // At most ten connections, and a wait of up to 250 ms for a free one.
    TdgPoolManager pool(10, 250);
    QList<IdgPool> held;
    for (int i = 0; i < 10; ++i) held << pool.Acquire();
    EXPECT_EQ(pool.Count(), 10);
    QElapsedTimer clock;
    clock.start();
    try {
        pool.Acquire();
        FAIL() << "an eleventh connection";
    } catch (const EDgError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("服务器太忙！请稍候再试!"));
    }
    // Slightly less than the 250 ms wait, to allow for timer tolerance. An immediate refusal would
    // still fail here.
    EXPECT_GE(clock.elapsed(), 240);
    EXPECT_EQ(pool.Count(), 10);
    EXPECT_EQ(pool.BusyCount(), 10);

    // A connection of another pool changes nothing.
    TdgPoolManager other(10, 0);
    // Giving back a foreign or a null connection must be ignored. If it were counted, the busy
    // number would drop to 9 and an eleventh connection could be lent.
    pool.Release(other.Acquire());
    pool.Release(IdgPool());
    EXPECT_EQ(pool.BusyCount(), 10);
    EXPECT_THROW(pool.Acquire(), EDgError);

    // One given back (twice) is lent again once, the same connection; nothing new is made.
    pool.Release(held[3]);
    // The second return must not count: the busy number goes to 9, not 8. Were the connection
    // listed as free twice, two callers would later share it.
    pool.Release(held[3]);
    EXPECT_EQ(pool.BusyCount(), 9);
    EXPECT_EQ(pool.Acquire(), held[3]);
    // Shows that the connection returned twice can be lent only once.
    EXPECT_THROW(pool.Acquire(), EDgError);
    EXPECT_EQ(pool.Count(), 10);

    // All back: exactly ten can be taken again.
    for (const IdgPool& c : held) pool.Release(c);
    // held[3] was lent again as the same object, so the list still names all ten connections and
    // returning it empties the pool.
    EXPECT_EQ(pool.BusyCount(), 0);
    for (int i = 0; i < 10; ++i) held[i] = pool.Acquire();
    EXPECT_THROW(pool.Acquire(), EDgError);
}

TEST(PurchasePool, AWaitingAcquisitionGetsAConnectionGivenBackMeanwhile) {
    TdgPoolManager pool(2, 3000);
    IdgPool a = pool.Acquire(), b = pool.Acquire();
    // The thread uses the pool and b by reference, so it has to end before they go out of scope.
    QThread* t = QThread::create([&] {
        QThread::msleep(150);
        pool.Release(b);
    });
    t->start();
    QElapsedTimer clock;
    clock.start();
    // Only b is given back while a stays lent, so b is the one connection this call can return.
    EXPECT_EQ(pool.Acquire(), b);
    // Well below the 3000 ms limit, which shows that the return woke the waiting call and not the
    // end of its wait.
    EXPECT_LT(clock.elapsed(), 2500);
    // A QThread must not be destroyed while it runs, so the wait comes before the delete.
    t->wait();
    delete t;
}

TEST_F(PurchaseServiceTest, BusyPoolFailsTheCallBeforeAnythingIsSent) {
    QList<IdgPool> held;
    // Uses up the pool the service calls share, so the next call finds no connection.
    for (int i = 0; i < 10; ++i) held << unt_daigou::DgPooler().Acquire();
    QString text;
    try {
        unt_daigou::CheckUserName("x", text);
        FAIL() << "no exception";
    } catch (const EDgError& e) {
        // A full pool is thrown as an exception. It does not come back as false with a text, as a
        // failed answer does.
        EXPECT_EQ(e.Message(), TdgPoolManager::BusyText());
    }
    EXPECT_TRUE(service().calls().isEmpty());
    // The shared pool must be freed before the same call can succeed below.
    for (const IdgPool& c : held) unt_daigou::DgPooler().Release(c);
    EXPECT_TRUE(unt_daigou::CheckUserName("x", text));
}

TEST_F(PurchaseServiceTest, AsynchronousPostGivesItsResultHereThenItsConnectionBack) {
    IdgPool conn = unt_daigou::DgPooler().Acquire();
    bool called = false, ok = false;
    QString money;
    // The handler is set before the post and writes to locals by reference, so the test has to
    // stay in this function until it has run.
    conn->SetResultEvent([&](bool success, const IdgMsgXml& env, const std::shared_ptr<TdgRespXml>& inner) {
        called = true;
        ok = success;
        EXPECT_TRUE(env->IsOk());
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        EXPECT_EQ(unt_daigou::DgPooler().Manager().BusyCount(), 1) << "the result comes before the connection goes back";
        // value(0) gives an empty element when there is no child, so a wrong answer fails the
        // later comparison and does not crash here.
        money = inner->Root().Children.value(0).Attr("money");
    });
    conn->PostXmlAsync(unt_daigou::GetBalanceRequest("tester", digest("secret")));
    EXPECT_TRUE(conn->IsBusy());
    QElapsedTimer clock;
    // The result is delivered on this thread, so events must be processed while waiting; a
    // blocking wait would never see it. The 5 s limit keeps a lost result from hanging the test.
    clock.start();
    while (!called && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(called);
    EXPECT_TRUE(ok);
    EXPECT_EQ(money, "123.45");
    EXPECT_FALSE(conn->IsBusy());
    // There is no Release in this test: after an asynchronous post the connection goes back to the
    // pool by itself.
    EXPECT_EQ(unt_daigou::DgPooler().Manager().BusyCount(), 0);
}

TEST_F(PurchaseServiceTest, SystemProxyIsReadAgainForEveryPost) {
    // A plain test server plays the proxy. It records the request but does not pass it on, which
    // is why the balance comes back as "-1".
    dvtest::TestServer proxy;
    const QByteArray proxyUrl = proxy.root().toLatin1();
    qputenv("http_proxy", proxyUrl);
    qputenv("no_proxy", "");
    const QString through = unt_daigou::GetBalance("tester", digest("secret"));
    // Counted while the proxy is set, to be compared after the direct post at the end.
    const int proxied = int(proxy.requests().size());
    qunsetenv("http_proxy");
    qunsetenv("no_proxy");
    EXPECT_EQ(proxied, 1);
    if (proxied) {
        // A client sends the full address in the request line to an HTTP proxy, but only the path
        // to the server itself. The prefix thus proves the request was meant for a proxy.
        EXPECT_TRUE(proxy.requests()[0].target.startsWith("http://127.0.0.1:")) << proxy.requests()[0].target.toStdString();
    }
    EXPECT_EQ(through, "-1");
    // Switched off in the system: the next post goes straight to the service.
    EXPECT_EQ(unt_daigou::GetBalance("tester", digest("secret")), "123.45");
    // An unchanged count shows that the second post went past the proxy, so the setting was not
    // kept from the first.
    EXPECT_EQ(proxy.requests().size(), proxied);
}
