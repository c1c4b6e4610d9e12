// The purchase service's messages: digest, wire codec, request documents, the envelope's
// signature check, the message key and the lottery-type table.
#include "dv_purchase_fixture.h"
#include "unt_ExtIniFile.h"
#include "unt_dgXml.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace dv;
using dvtest::PurchaseService;

namespace {

// Follows a purchase message through its layers and back. A request is built as XML text, turned
// into GBK bytes, compressed with zlib and written as Base64; an answer comes in an envelope whose
// signature and code are judged first, and whose text is then unpacked the opposite way into a
// response. PurchaseService plays the other end, so what one side packs is read by the other and
// not just by its own inverse. The last tests cover the stored message key and the table of
// lottery types. This helper gives the GBK bytes that expected values are compared with.
QByteArray gbkBytes(const QString& s) { return TTextFile::ToGbk(s); }

} // namespace

TEST(PurchaseMessages, DigestIsLowerHexMd5OfTheGbkBytes) {
    EXPECT_EQ(Md5Hex(QString("abc")), "900150983cd24fb0d6963f7d28e17f72");
    // This is the MD5 of no bytes at all: an empty text is digested like any other and does not
    // give an empty result.
    EXPECT_EQ(Md5Hex(QString()), "d41d8cd98f00b204e9800998ecf8427e");
    const QString chinese = QString::fromUtf8("彩票投注");
    EXPECT_EQ(Md5Hex(chinese), QString::fromLatin1(QCryptographicHash::hash(gbkBytes(chinese), QCryptographicHash::Md5).toHex()));
    // The four characters are 8 bytes in GBK and 12 in UTF-8, so the digests differ. Without this
    // check a digest over the wrong encoding could go unnoticed with ASCII samples.
    EXPECT_NE(Md5Hex(chinese), QString::fromLatin1(QCryptographicHash::hash(chinese.toUtf8(), QCryptographicHash::Md5).toHex()));
}

TEST(PurchaseMessages, CodecIsAZlibStreamInOneLineOfStandardBase64) {
    QByteArray xml;
    // The changing numbers keep the document from shrinking to almost nothing, so its Base64 text
    // is long enough to show any line breaks an encoder might insert.
    for (int i = 0; i < 400; ++i) xml += "<a b=\"" + QByteArray::number(i * 7919) + "\"/>";
    const QByteArray packed = TdgCodec::Compress(xml);
    // A zlib stream: header 0x78 and the default level's flags, no length prefix in front.
    ASSERT_GE(packed.size(), 2);
    EXPECT_EQ(uint8_t(packed[0]), 0x78);
    EXPECT_EQ(uint8_t(packed[1]), 0x9C);
    // zlib itself unpacks the data here, as a check independent of TdgCodec. The size variable
    // goes in as the room available and comes back as the bytes written; a length prefix like the
    // one qCompress adds would make the call fail.
    QByteArray back(xml.size(), Qt::Uninitialized);
    uLongf size = uLongf(back.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &size, reinterpret_cast<const Bytef*>(packed.constData()),
                         uLong(packed.size())), Z_OK);
    EXPECT_EQ(back.left(qsizetype(size)), xml);

    const QByteArray b64 = TdgCodec::Base64Encode(packed);
    EXPECT_EQ(b64, packed.toBase64());
    EXPECT_FALSE(b64.contains('\n'));
    QByteArray dec;
    ASSERT_TRUE(TdgCodec::Base64Decode(b64, dec));
    EXPECT_EQ(dec, packed);
    // Four characters are a valid length, so the refusal can only come from the "!", which is not
    // in the Base64 alphabet.
    EXPECT_FALSE(TdgCodec::Base64Decode("ab!d", dec));

    QByteArray out;
    EXPECT_TRUE(TdgCodec::Uncompress(packed, out));
    EXPECT_EQ(out, xml);
    // The last 4 bytes of a zlib stream are its checksum, so cutting 6 also takes the end of the
    // data. A partly readable stream must still count as a failure.
    EXPECT_FALSE(TdgCodec::Uncompress(packed.left(packed.size() - 6), out)) << "a stream cut short";
    EXPECT_FALSE(TdgCodec::Uncompress("not zlib at all", out));
    // The buffer held the whole document after the successful call above, so being empty now shows
    // that a failed call does not leave old content behind.
    EXPECT_TRUE(out.isEmpty());
}

TEST(PurchaseMessages, RequestTextIsWrittenByHandWithParametersInOrderAndEntitiesEscaped) {
    TdgReqXml req = unt_daigou::CheckUserNameRequest(QString::fromUtf8("ab&\"<中>'"));
    EXPECT_EQ(req.GetXmlText(), QString::fromUtf8("<?xml version=\"1.0\" encoding=\"gbk\"?><Req sid=\"8225\"><user "
                                                  "username=\"ab&amp;&quot;&lt;中&gt;&apos;\"/></Req>"));
    EXPECT_EQ(req.GetXmlBytes(), gbkBytes(req.GetXmlText()));
    EXPECT_EQ(req.GetCategory(), "user");
    // Escaping belongs to the written text alone; the parameter itself is kept and returned as it
    // was given.
    EXPECT_EQ(req.GetParam("username"), QString::fromUtf8("ab&\"<中>'"));

    // Empty values are not written; setting one empty removes it; a new one goes last.
    TdgReqXml r;
    r.SetSid("1");
    r.SetMemo("");
    r.SetCategory("trade");
    // The order comes from these calls: b and a are added, c is empty and leaves nothing, b is
    // removed, then b comes back behind a. The result is a="1" b="3", and the empty memo leaves no
    // attribute either.
    r.SetParam("b", "2");
    r.SetParam("a", "1");
    r.SetParam("c", "");
    r.SetParam("b", "");
    r.SetParam("b", "3");
    EXPECT_EQ(r.GetXmlText(), "<?xml version=\"1.0\" encoding=\"gbk\"?><Req sid=\"1\"><trade a=\"1\" b=\"3\"/></Req>");
}

TEST(PurchaseMessages, EncodingThenDecodingReproducesTheRequest) {
    TMemberReg m;
    m.UserName = QString::fromUtf8("张三丰");
    m.Password = "p&ss<w>rd\"'";
    // The tab and the line break are here on purpose: an XML parser turns them into spaces when
    // they stand raw in an attribute, so they survive only if written as references.
    m.Address = QString::fromUtf8("北京市\t海淀区\r\n1号");
    m.Email = "a@b.cn";
    // A character GBK cannot carry travels as a reference, not as bytes the service would misread.
    m.RealName = QString::fromUtf8("𠀀文");
    const TdgReqXml req = unt_daigou::RegisterMemberRequest(m);
    // 131072 is 0x20000, the code point of the first character. QString holds it as two units,
    // which must be joined into one reference and not written as two.
    EXPECT_TRUE(req.GetXmlText().contains("realname=\"&#131072;文\"")) << req.GetXmlText().toStdString();
    TdgReqXml back;
    back.LoadFromEncodedText(req.GetEncodedText());
    EXPECT_EQ(back.GetXmlText(), req.GetXmlText());
    for (const char* p : {"username", "password", "address", "email", "realname"})
        EXPECT_EQ(back.GetParam(p), req.GetParam(p)) << p;
    // Compares with the original value, since the checks above would also pass if both requests
    // had lost the same characters.
    EXPECT_EQ(back.GetParam("address"), m.Address);
    // The service's side reads the same document.
    EXPECT_EQ(PurchaseService::unpack(req.GetEncodedText().toLatin1()), req.GetXmlBytes());
}

TEST(PurchaseMessages, RegistrationWithoutQqSendsNoQqAttribute) {
    TMemberReg m;
    m.UserName = "user1";
    m.Password = "pw";
    m.Email = "e@x.cn";
    m.Phone = "010-1";
    const QString text = unt_daigou::RegisterMemberRequest(m).GetXmlText();
    // Comparing the whole text also shows that the other fields left unset, such as the address
    // and the real name, add no attributes.
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"gbk\"?><Req sid=\"8020\"><user username=\"user1\" password=\"pw\" "
                    "email=\"e@x.cn\" phone=\"010-1\"/></Req>");
    EXPECT_FALSE(text.contains("qq="));
}

TEST(PurchaseMessages, EnvelopeIsAcceptedOnlyWithTheRightSignatureAndCode) {
    PurchaseService svc(dvtest::serviceKey());
    const QByteArray inner = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Resp errcode=\"0000\" errdesc=\"好\"/>";
    struct Case {
        const char* name;
        PurchaseService::Misbehave how;
        bool ok;
    };
    // The digest is accepted in upper case too, so its hex digits are compared without regard to
    // case. "refused" fails for another reason than the two before it: its signature holds, but
    // its code reports an error.
    const Case cases[] = {
        {"signed", PurchaseService::Misbehave::None, true},
        {"upper-case digest", PurchaseService::Misbehave::UpperDigest, true},
        {"another key", PurchaseService::Misbehave::Forged, false},
        {"unsigned", PurchaseService::Misbehave::Unsigned, false},
        {"refused", PurchaseService::Misbehave::Refused, false},
    };
    for (const Case& c : cases) {
        TdgMsgXml env(dvtest::serviceKey());
        env.LoadFromBytes(svc.envelope(inner, c.how));
        EXPECT_EQ(env.IsOk(), c.ok) << c.name;
        // A bad signature must be told apart from a refusal by the service: both make IsOk false,
        // but only the forged and the unsigned envelope set this flag.
        EXPECT_EQ(env.SignatureFailed(), c.how == PurchaseService::Misbehave::Forged
                                             || c.how == PurchaseService::Misbehave::Unsigned) << c.name;
        if (!c.ok) continue;
        TdgRespXml resp;
        // The envelope's text is itself a packed document with its own errcode, so an accepted
        // envelope does not yet mean a good response and both are checked.
        resp.LoadFromEncodedText(env.GetText());
        EXPECT_TRUE(resp.IsOk()) << c.name;
        EXPECT_EQ(resp.GetErrDesc(), QString::fromUtf8("好")) << c.name;
    }
    TdgMsgXml refused(dvtest::serviceKey());
    refused.LoadFromBytes(svc.envelope(inner, PurchaseService::Misbehave::Refused));
    // The code and the description stay readable on a refusal, so that a caller can still report
    // the reason.
    EXPECT_EQ(refused.GetErrCode(), "9999");
    EXPECT_EQ(refused.GetErrDesc(), QString::fromUtf8("服务暂停，请稍后再试"));

    // Without a key nothing can be trusted.
    TdgMsgXml keyless{QString()};
    // Both ends are given the same key, so a mismatch between keys cannot be what makes the
    // envelope fail.
    PurchaseService plain{QString()};
    keyless.LoadFromBytes(plain.envelope(inner));
    EXPECT_FALSE(keyless.IsOk());

    // Covers no data, a tag cut short, text that is no XML, and two root elements. Two of them
    // contain errcode "0000", so a good code inside a malformed document must not be enough.
    for (const QByteArray& bad : {QByteArray(), QByteArray("<Msg errcode=\"0000\""), QByteArray("plain text"),
                                  QByteArray("<a errcode=\"0000\"/><b/>")}) {
        TdgMsgXml env(dvtest::serviceKey());
        env.LoadFromBytes(bad);
        EXPECT_FALSE(env.IsOk()) << bad.toStdString();
    }
}

TEST(PurchaseMessages, EncodedTextOfAWrongLengthRaisesOtherBadTextIsJustNotOk) {
    TdgRespXml r;
    r.LoadFromEncodedText(QString());
    EXPECT_FALSE(r.IsOk());
    try {
        // Base64 comes in groups of four and this text has five characters, so it is rejected with
        // an exception. Callers must be ready to catch it, while other damage is seen through
        // IsOk.
        r.LoadFromEncodedText("abcde");
        FAIL() << "no exception";
    } catch (const EDgError& e) {
        EXPECT_EQ(e.Message(), "Base64: Incorrect string format");
    }
    r.LoadFromEncodedText("ab!?");  // a whole length, not Base64
    EXPECT_FALSE(r.IsOk());
    // This is valid Base64, so decoding succeeds and the failure comes one step later, when the
    // bytes are unpacked.
    r.LoadFromEncodedText(QString::fromLatin1(QByteArray("not a zlib stream").toBase64()));
    EXPECT_FALSE(r.IsOk());
    // A document declared GBK is read as GBK.
    const QByteArray gbkDoc = gbkBytes(QString::fromUtf8("<?xml version=\"1.0\" encoding=\"GBK\"?><Resp errcode=\"0000\" "
                                                         "errdesc=\"余额不足\"/>"));
    // The same object has just been through several failed loads, so this also shows that a new
    // load replaces the earlier state.
    r.LoadFromEncodedText(QString::fromLatin1(PurchaseService::pack(gbkDoc)));
    EXPECT_TRUE(r.IsOk());
    EXPECT_EQ(r.GetErrDesc(), QString::fromUtf8("余额不足"));
}

TEST(PurchaseMessages, MessageKeyIsDecipheredFromItsStoredForm) {
    EXPECT_EQ(unt_daigou::DecipherKey(dvtest::serviceKeyCipher(), dvtest::servicePassPhrase()), dvtest::serviceKey());
    // A wrong phrase is noticed here through a different text, not through an exception.
    EXPECT_NE(unt_daigou::DecipherKey(dvtest::serviceKeyCipher(), "another phrase"), dvtest::serviceKey());
    EXPECT_EQ(unt_daigou::DecipherKey(QString(), dvtest::servicePassPhrase()), QString());
    // The shipped configuration holds a 32-character text under a 26-character phrase.
    auto shipped = TExtIniFile::ForPath(QStringLiteral(DV_BIN_DIR "/data/online.ini"));
    // The empty default makes a missing entry show up in the size checks below as 0 instead of 32
    // or 26.
    const QString cipher = shipped->ReadString("Service", "MessageKey", "");
    const QString phrase = shipped->ReadString("Service", "PassPhrase", "");
    EXPECT_EQ(cipher.size(), 32);
    EXPECT_EQ(phrase.size(), 26);
    const QString key = unt_daigou::DecipherKey(cipher, phrase);
    EXPECT_EQ(key.size(), 24);
    // The expected key is not written in the test, so its length and its letters and digits are
    // what is checked.
    for (QChar c : key) EXPECT_TRUE(c.isLetterOrNumber()) << key.toStdString();
}

TEST(PurchaseMessages, LotteryTypeTable) {
    // Several types share a code: 11 and 19 both give "1", 33 and 35 both give "5". A code
    // therefore cannot be turned back into a single type.
    const std::pair<int, const char*> cases[] = {
        {23529, "17"}, {11, "1"}, {19, "1"}, {18, "2"}, {33, "5"}, {35, "5"}, {16, "11"}, {13001, "31"}, {41, "25"},
    };
    for (const auto& c : cases) EXPECT_EQ(unt_daigou::GetLotTypeCode(c.first), c.second) << c.first;
    // For an unknown type the form with an output argument leaves the variable alone, while the
    // returning form gives an empty text. A caller that reuses a variable must reset it first, or
    // it keeps the previous code.
    QString out = "kept";
    unt_daigou::GetLotTypeCode(1, out);
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(unt_daigou::GetLotTypeCode(1), QString());
}
