/*
 * Client for a purchase and membership service: it builds numbered requests, posts them over
 * pooled connections and turns the answers into results for the caller. Shared state (addresses,
 * message key, connection pool) sits in one module record behind a mutex; it is set up on first
 * use and taken down by ModuleEnd. Call has two layers to judge: the envelope says whether the
 * exchange was accepted, the inner answer whether the operation succeeded. The public operations
 * test them in that order. The money functions at the end are independent of the service and work
 * in whole ten-thousandths.
 */
#include "unt_daigou.h"

#include "unt_OnlineConfig.h"
#include "unt_TextFile.h"

#include <QMutex>

#include <nettle/arcfour.h>
#include <nettle/sha1.h>

#include <algorithm>
#include <limits>
#include <map>

namespace dv::unt_daigou {
namespace {

struct TModule {
    // Guards the fields below. It is not recursive, so a function holding it must not call
    // ModuleStart or one of the getters.
    QMutex mutex;
    bool started = false;
    QString serviceUrl;
    QString captchaUrl;
    QString messageKey;
    std::unique_ptr<TdgPooler> pooler;
};

TModule& module() {
    static TModule m;
    return m;
}

// A value of the answer text: one line, no pair separator.
QString flat(QString v) {
    // The full-width semicolon looks alike to a reader but does not end a pair, so "a;b" stays one
    // value.
    v.replace(u';', QChar(0xFF1B)); // "；"
    v.replace(u'\r', u' ').replace(u'\n', u' ');
    return v;
}

QString innerErrorText(const TdgRespXml& inner) {
    const QString d = inner.GetErrDesc();
    if (!d.isEmpty()) return d;
    return QStringLiteral("系统错误[%1]").arg(inner.GetErrCode());
}

} // namespace

void ModuleStart() {
    TModule& m = module();
    QMutexLocker l(&m.mutex);
    // Makes repeated calls harmless, which lets each getter call this first.
    if (m.started) return;
    QString root = TOnlineConfig::ServiceRoot();
    while (root.endsWith(u'/')) root.chop(1);
    m.serviceUrl = root + QStringLiteral("/client/rbc.svc");
    m.captchaUrl = root + QStringLiteral("/client/yzm.yzm");
    // Empty when the configured text is missing or is not valid Base64.
    m.messageKey = DecipherKey(TOnlineConfig::Value("Service", "MessageKey"), TOnlineConfig::Value("Service", "PassPhrase"));
    m.pooler = std::make_unique<TdgPooler>(TdgPoolManager::kMaxCount,
                                           int(TOnlineConfig::Number("Service", "PoolWait", TdgPoolManager::kWaitMs)));
    m.started = true;
}

void ModuleEnd() {
    TModule& m = module();
    std::unique_ptr<TdgPooler> pooler;
    {
        QMutexLocker l(&m.mutex);
        // Moved out under the lock and destroyed after it. With started false again, a later
        // getter sets the module up anew.
        pooler = std::move(m.pooler);
        m.serviceUrl.clear();
        m.captchaUrl.clear();
        m.messageKey.clear();
        m.started = false;
    }
    pooler.reset(); // outside the lock: posts still under way give their connections back
}

bool Started() {
    QMutexLocker l(&module().mutex);
    return module().started;
}

QString ServiceUrl() {
    // Must come before the lock, since ModuleStart takes the same mutex and would otherwise wait
    // for itself.
    ModuleStart();
    QMutexLocker l(&module().mutex);
    return module().serviceUrl;
}

QString CaptchaUrl() {
    ModuleStart();
    QMutexLocker l(&module().mutex);
    return module().captchaUrl;
}

QString MessageKey() {
    ModuleStart();
    QMutexLocker l(&module().mutex);
    return module().messageKey;
}

// The pool belongs to the module, so the reference holds only until ModuleEnd.
TdgPooler& DgPooler() {
    ModuleStart();
    QMutexLocker l(&module().mutex);
    return *module().pooler;
}

// The Base64 text is decoded and run through RC4 under the SHA-1 digest of the passphrase. Phrase
// and result are both GBK, so a phrase with Chinese characters must be turned into GBK before
// hashing or the key would differ.
QString DecipherKey(const QString& cipherText, const QString& passPhrase) {
    QByteArray data;
    if (cipherText.isEmpty() || !TdgCodec::Base64Decode(cipherText.toLatin1(), data)) return {};
    const QByteArray phrase = TTextFile::ToGbk(passPhrase);
    uint8_t key[SHA1_DIGEST_SIZE];
    sha1_ctx sha;
    sha1_init(&sha);
    sha1_update(&sha, size_t(phrase.size()), reinterpret_cast<const uint8_t*>(phrase.constData()));
    sha1_digest(&sha, SHA1_DIGEST_SIZE, key);
    arcfour_ctx rc4;
    arcfour_set_key(&rc4, SHA1_DIGEST_SIZE, key);
    // RC4 is a stream cipher: the output is as long as the input, with no padding to remove.
    QByteArray plain(data.size(), Qt::Uninitialized);
    arcfour_crypt(&rc4, size_t(data.size()), reinterpret_cast<uint8_t*>(plain.data()),
                  reinterpret_cast<const uint8_t*>(data.constData()));
    return TTextFile::FromGbk(plain);
}

// Goes from the most specific cause to the least: no envelope, the server's own words, a failed
// signature, a bare error code, and finally a general connection message.
QString TCallResult::RefusedText() const {
    if (!Envelope) return QStringLiteral("网络错误！");
    const QString d = Envelope->GetErrDesc();
    if (!d.isEmpty()) return d;
    if (Envelope->SignatureFailed()) return QStringLiteral("服务器应答未通过校验，已拒绝！");
    if (!Envelope->GetErrCode().isEmpty()) return QStringLiteral("系统错误[%1]").arg(Envelope->GetErrCode());
    return QStringLiteral("网络连接失败，请确认您的计算机已经接入互联网或稍后再试！");
}

TCallResult Call(const TdgReqXml& request) {
    TCallResult r;
    {
        // The inner block ends the lease before the answer is decoded, so the connection is not
        // held longer than the post needs.
        TdgLease conn(DgPooler());
        r.Envelope = conn->PostSync(request);
    }
    // Created even for a refused exchange, so Inner can be dereferenced; it is filled only when
    // the envelope was accepted. Callers therefore test Accepted first and only then IsOk.
    r.Inner = std::make_shared<TdgRespXml>();
    if (r.Accepted()) r.Inner->LoadFromEncodedText(r.Envelope->GetText());
    return r;
}

namespace {

TdgReqXml request(const char* sid, const char* category) {
    TdgReqXml req;
    req.SetSid(QString::fromLatin1(sid));
    req.SetMemo(QString());
    req.SetCategory(QString::fromLatin1(category));
    return req;
}

} // namespace

TdgReqXml CheckUserNameRequest(const QString& name) {
    TdgReqXml req = request("8225", "user");
    req.SetParam("username", name);
    return req;
}

TdgReqXml MemberLoginRequest(const QString& name, const QString& password, const QString& captcha,
                             const QString& softId) {
    TdgReqXml req = request("8018", "user");
    req.SetParam("username", name);
    req.SetParam("password", password);
    req.SetParam("rand", captcha);
    req.SetParam("softid", softId);
    return req;
}

TdgReqXml RegisterMemberRequest(const TMemberReg& m) {
    TdgReqXml req = request("8020", "user");
    // The table holds pointers into m, so nothing is copied before SetParam; it must not outlive
    // this call.
    const std::pair<const char*, const QString*> params[] = {
        {"username", &m.UserName}, {"password", &m.Password}, {"rand", &m.Captcha},     {"realname", &m.RealName},
        {"mobile", &m.Mobile},     {"identity", &m.Identity}, {"province", &m.Province}, {"softid", &m.SoftID},
        {"agent", &m.Agent},       {"sex", &m.Sex},           {"question", &m.Question}, {"answer", &m.Answer},
        {"email", &m.Email},       {"qq", &m.QQ},             {"address", &m.Address},   {"phone", &m.Phone},
    };
    for (const auto& p : params) req.SetParam(QString::fromLatin1(p.first), *p.second);
    return req;
}

TdgReqXml GetBalanceRequest(const QString& name, const QString& passwordDigest) {
    TdgReqXml req = request("8224", "user");
    req.SetParam("username", name);
    // Sent under the same key as the login password, but the caller hands in a digest; nothing
    // here computes it.
    req.SetParam("password", passwordDigest);
    return req;
}

TdgReqXml SubmitProxyBuyRequest(const TProxyBuy& b) {
    TdgReqXml req = request("8101", "trade");
    // One count serves three parameters: the number of bets, the bought number and the total
    // number are equal here.
    const QString zhushu = QString::number(b.ZhuShu);
    req.SetParam("username", b.UserName);
    req.SetParam("password", b.PasswordDigest);
    req.SetParam("lottype", b.LotType);
    req.SetParam("playtype", b.PlayType);
    req.SetParam("expect", b.Expect);
    req.SetParam("zhushu", zhushu);
    req.SetParam("beishu", QString::number(b.BeiShu));
    // Multiplier times bets times base price: 2 times 5 bets at 2 gives 20.
    req.SetParam("allmoney", QString::number(b.BeiShu * b.ZhuShu * b.BaseMoney));
    req.SetParam("ishm", "0");
    req.SetParam("touzhufs", "0");
    req.SetParam("basemoney", QString::number(b.BaseMoney));
    req.SetParam("pubtime", "1");
    req.SetParam("title", "veve");
    req.SetParam("content", "veve");
    req.SetParam("isupload", "1");
    req.SetParam("fileorcode", b.FileOrCode);
    req.SetParam("isadd", QString::number(b.IsAdd));
    req.SetParam("buyNumber", zhushu);
    req.SetParam("allNumber", zhushu);
    return req;
}

bool CheckUserName(const QString& name, QString& text) {
    const TCallResult r = Call(CheckUserNameRequest(name));
    if (!r.Accepted()) {
        text = r.RefusedText();
        return false;
    }
    // Set on success as well, so the caller must go by the return value and not by whether the
    // text is empty.
    text = r.Inner->GetErrDesc();
    return r.Inner->IsOk();
}

QString MemberLogin(const QString& name, const QString& password, const QString& captcha, const QString& softId) {
    // These defaults describe a failure and stay wherever no branch replaces them: an answer that
    // is in order but has no "info" element still returns "False" with the network message.
    QString result = QStringLiteral("False"), userId, userName = name, error = QStringLiteral("网络错误！"),
            money = QStringLiteral("0");
    const TCallResult r = Call(MemberLoginRequest(name, password, captcha, softId));
    if (!r.Accepted()) {
        error = QStringLiteral("系统错误[") + r.RefusedText() + u']';
    } else if (!r.Inner->IsOk()) {
        error = innerErrorText(*r.Inner);
    } else if (const TdgElement* info = r.Inner->Root().Child(QStringLiteral("info"))) {
        result = info->Attr(QStringLiteral("Result"));
        userId = info->Attr(QStringLiteral("UserID"));
        userName = info->Attr(QStringLiteral("UserName"));
        error = info->Attr(QStringLiteral("ErrorMsg"));
        money = info->Attr(QStringLiteral("usermoney"));
    }
    // The five pairs come in the same order on success and failure. Each value goes through flat,
    // since a ";" from the server would otherwise add a pair of its own.
    return QStringLiteral("Result=%1;UserID=%2;UserName=%3;ErrorMsg=%4;usermoney=%5")
        .arg(flat(result), flat(userId), flat(userName), flat(error), flat(money));
}

bool RegisterMember(const TMemberReg& member, QString& error) {
    error.clear();
    const TCallResult r = Call(RegisterMemberRequest(member));
    if (!r.Accepted()) {
        error = r.RefusedText();
        return false;
    }
    if (r.Inner->IsOk()) return true;
    error = innerErrorText(*r.Inner);
    return false;
}

QString GetBalance(const QString& name, const QString& passwordDigest, QString* error) {
    const TCallResult r = Call(GetBalanceRequest(name, passwordDigest));
    QString why;
    if (!r.Accepted()) why = r.RefusedText();
    else if (!r.Inner->IsOk()) why = innerErrorText(*r.Inner);
    else if (r.Inner->Root().Children.isEmpty()) why = QStringLiteral("网络错误！");
    if (error) *error = why;
    // An empty reason is the mark of success. "-1" stands for every failure, and the error text
    // tells which; otherwise the server's money text is returned unparsed.
    if (!why.isEmpty()) return QStringLiteral("-1");
    return r.Inner->Root().Children.first().Attr(QStringLiteral("money"));
}

bool SubmitProxyBuy(const TProxyBuy& buy, QString& error) {
    error.clear();
    // Counts are checked before anything is sent, so a purchase refused here has not reached the
    // server.
    if (buy.ZhuShu <= 0 || buy.BeiShu <= 0) {
        error = QStringLiteral("对不起，投注注数和倍数必须大于0！");
        return false;
    }
    if (buy.ZhuShu > MaxBetsPerPurchase()) {
        error = QStringLiteral("对不起，一次代购最多只能提交 %1 注，请分批提交！").arg(MaxBetsPerPurchase());
        return false;
    }
    const TCallResult r = Call(SubmitProxyBuyRequest(buy));
    if (!r.Accepted()) {
        error = r.RefusedText();
        return false;
    }
    if (r.Inner->IsOk()) return true;
    error = innerErrorText(*r.Inner);
    return false;
}

bool GetCaptchaImage(QByteArray& stream) {
    stream.clear();
    const QString url = CaptchaUrl();
    TdgLease conn(DgPooler());
    return conn->GetHttp()->Get(url, stream);
}

void GetLotTypeCode(int lotId, QString& out) {
    static const std::map<int, const char*> table = {
        {11, "1"},     {19, "1"},     {18, "2"},     {51, "3"},     {10022, "4"}, {33, "5"},     {35, "5"},
        {52, "6"},     {23525, "7"},  {23528, "8"},  {10202, "9"},  {16, "11"},   {20303, "13"}, {10401, "16"},
        {23529, "17"}, {23526, "18"}, {23009, "23"}, {20406, "24"}, {41, "25"},   {20703, "28"}, {23105, "29"},
        {13001, "31"},
    };
    // Several ids share a code, 33 and 35 both giving "5". For an unknown id out keeps its old
    // value.
    const auto it = table.find(lotId);
    if (it != table.end()) out = QString::fromLatin1(it->second);
}

QString GetLotTypeCode(int lotId) {
    // Starts empty, so this form returns an empty text for an unknown id.
    QString out;
    GetLotTypeCode(lotId, out);
    return out;
}

// Parses exactly, without floating point, into ten-thousandths: "12.34567" gives whole 12,
// fraction 3456 and a fifth digit 7 that rounds up, so 123457. Failure returns 0, which is also a
// valid amount, so only ok tells them apart.
qint64 MoneyUnits(const QString& text, bool* ok) {
    if (ok) *ok = false;
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
    qint64 whole = 0;
    int digits = 0;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would be wrong; the
    // test against 128 keeps to ASCII.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++digits) {
        // Refused before multiplying, with room left for the next digit, the scaling by 10000 and
        // the rounding, so none of them can overflow.
        if (whole > (std::numeric_limits<qint64>::max() / 10000 - 9) / 10) return 0;
        whole = whole * 10 + (t[i].unicode() - '0');
    }
    qint64 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < t.size() && t[i] == u'.') {
        for (++i; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++fracDigits) {
            const int d = t[i].unicode() - '0';
            if (fracDigits < 4) frac = frac * 10 + d;
            else if (fracDigits == 4) roundUp = d >= 5;
        }
    }
    // Text left over, as in "12a", or no digit at all, as in ".", is refused; "5." and ".5" are
    // accepted.
    if (i != t.size() || digits + fracDigits == 0) return 0;
    // Pads to four places: "1.5" has read 5 and needs 5000.
    for (int k = fracDigits; k < 4; ++k) frac *= 10;
    // A rounded-up 9999 carries into the whole part by itself: "0.99995" gives 10000, which is 1.
    qint64 units = whole * 10000 + frac + (roundUp ? 1 : 0);
    if (ok) *ok = true;
    return negative ? -units : units;
}

QString MoneyText(qint64 units, int decimals) {
    // Units have four places, so more decimals could not be filled.
    decimals = std::clamp(decimals, 0, 4);
    qint64 scale = 1;
    for (int k = decimals; k < 4; ++k) scale *= 10;
    const bool negative = units < 0;
    // Negated as unsigned, because the smallest qint64 has no positive counterpart.
    const quint64 a = negative ? quint64(0) - quint64(units) : quint64(units);
    // Half a step is added before dividing, so halves round away from zero: 123457 with 2 decimals
    // is (123457 + 50) / 100 = 1235, shown as "12.35".
    const quint64 scaled = (a + quint64(scale / 2)) / quint64(scale);
    quint64 div = 1;
    for (int k = 0; k < decimals; ++k) div *= 10;
    QString s = QString::number(scaled / div);
    // The remainder loses its leading zeros as a number: 1205 leaves 5, which must appear as "05"
    // in "12.05".
    if (decimals > 0) s += u'.' + QString::number(scaled % div).rightJustified(decimals, u'0');
    // The sign depends on the rounded value, so -4 with 2 decimals gives "0.00" and not "-0.00".
    return (negative && scaled != 0 ? QStringLiteral("-") : QString()) + s;
}

qint64 MaxBetsPerPurchase() { return TOnlineConfig::Number("Service", "MaxBuyBets", 10000); }

} // namespace dv::unt_daigou
