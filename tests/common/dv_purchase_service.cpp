/*
 * Plays the purchase service in memory so a client can be driven through real HTTP exchanges. A
 * posted form goes through handle(), which decodes it, checks its digest, unpacks and parses the
 * XML, logs the call, then has answer() work out a reply that envelope() packs and signs.
 * captcha() opens the sessions whose codes answer() later compares, so a captcha must be fetched
 * before a sign-in or sign-up. One mutex guards the members, sessions, logs and scripted faults,
 * which both the page handlers and the accessors touch. ClientStandIn is separate: it records
 * messages sent over a local socket, on its own thread.
 */
#include "dv_purchase_service.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QtEndian>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <zlib.h>

namespace dvtest {
namespace {

QByteArray gbk(const QString& s) {
    QStringEncoder e("GB18030");
    return e.encode(s);
}

QString fromGbk(const QByteArray& b) {
    QStringDecoder d("GB18030");
    return d.decode(b);
}

// The ampersand goes first; replaced later, it would turn a fresh "&lt;" into "&amp;lt;".
QString esc(const QString& s) {
    QString o = s;
    o.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
    return o;
}

// "123.45" -> 12345 fen.
qint64 fen(const QString& money) {
    const QStringList parts = money.split('.');
    qint64 v = parts.value(0).toLongLong() * 100;
    // Padding before the cut makes "7.5" give "50", hence 750 fen, and "7" give "00", hence 700.
    // Digits past the second are dropped.
    const QString frac = (parts.value(1) + "00").left(2);
    return v + frac.toLongLong();
}

// The remainder is padded to two digits: 1205 gives "12.05", not "12.5".
QString yuan(qint64 f) { return QString("%1.%2").arg(f / 100).arg(f % 100, 2, 10, QChar('0')); }

// errdesc is escaped here, but children goes in as markup, so callers must escape the texts they
// put into it. The three values are filled in by a single arg() call, so a "%1" inside one of them
// is not replaced again.
QByteArray resp(const QString& errcode, const QString& errdesc, const QString& children = QString()) {
    return (QString("<?xml version=\"1.0\" encoding=\"utf-8\"?><Resp errcode=\"%1\" errdesc=\"%2\">%3</Resp>")
                .arg(errcode, esc(errdesc), children))
        .toUtf8();
}

} // namespace

// The first match wins. A missing parameter reads like an empty one; hasParam() tells the two
// apart.
QString PurchaseCall::param(const QString& name) const {
    for (const auto& p : params)
        if (p.first == name) return p.second;
    return {};
}

bool PurchaseCall::hasParam(const QString& name) const {
    for (const auto& p : params)
        if (p.first == name) return true;
    return false;
}

PurchaseService::PurchaseService(const QString& messageKey) : key_(messageKey) {
    server_.on(ServicePage, [this](const HttpRequestSeen& r) { return handle(r); });
    server_.on(CaptchaPage, [this](const HttpRequestSeen& r) { return captcha(r); });
}

PurchaseService::~PurchaseService() = default;

QString PurchaseService::root() const {
    QString r = server_.root();
    if (r.endsWith('/')) r.chop(1);
    return r;
}

// Adding a name again replaces its password, id and balance.
void PurchaseService::addMember(const QString& name, const QString& password, int id, const QString& money) {
    QMutexLocker l(&mutex_);
    members_.insert(name, Member{password, id, money});
}

QString PurchaseService::money(const QString& name) const {
    QMutexLocker l(&mutex_);
    return members_.value(name).money;
}

bool PurchaseService::isMember(const QString& name) const {
    QMutexLocker l(&mutex_);
    return members_.contains(name);
}

// The setting stays for later calls of this sid until it is set again; Misbehave::None restores
// normal answers.
void PurchaseService::misbehave(const QString& sid, Misbehave how) {
    QMutexLocker l(&mutex_);
    misbehave_.insert(sid, how);
}

// The given XML is still packed and signed by envelope(), but answer() is skipped, so balances,
// members and purchases do not change. An empty xml brings the built-in answer back.
void PurchaseService::innerAnswer(const QString& sid, const QByteArray& xml) {
    QMutexLocker l(&mutex_);
    inner_.insert(sid, xml);
}

// An empty code returns to random ones.
void PurchaseService::fixCaptcha(const QString& code) {
    QMutexLocker l(&mutex_);
    fixedCaptcha_ = code;
}

QString PurchaseService::lastCaptcha() const {
    QMutexLocker l(&mutex_);
    return lastCaptcha_;
}

QList<PurchaseCall> PurchaseService::calls() const {
    QMutexLocker l(&mutex_);
    return calls_;
}

QList<PurchaseCall> PurchaseService::callsOf(const QString& sid) const {
    QList<PurchaseCall> out;
    // calls() takes the lock and returns a copy, so the loop itself runs without the mutex.
    for (const PurchaseCall& c : calls())
        if (c.sid == sid) out << c;
    return out;
}

QList<Purchase> PurchaseService::purchases() const {
    QMutexLocker l(&mutex_);
    return purchases_;
}

int PurchaseService::captchaFetches() const {
    QMutexLocker l(&mutex_);
    return captchaFetches_;
}

QByteArray PurchaseService::formDecode(const QByteArray& value) {
    QByteArray v = value;
    // Must come before percent-decoding, or the real plus signs of Base64 would turn into blanks:
    // "a%2Bb+c" has to give "a+b c".
    v.replace('+', ' ');
    return QByteArray::fromPercentEncoding(v);
}

// Gives an empty array on bad Base64 or bad zlib data, so the caller sees no XML instead of a
// partial document.
QByteArray PurchaseService::unpack(const QByteArray& base64) {
    const auto dec = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!dec) return {};
    // The unpacked XML may take up to 4 MiB (4194304 bytes); uncompress() fails on more. size
    // carries the room in and the real length out.
    QByteArray out(1 << 22, Qt::Uninitialized);
    uLongf size = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(dec.decoded.constData()),
                   uLong(dec.decoded.size()))
        != Z_OK)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

QByteArray PurchaseService::pack(const QByteArray& xml) {
    // compressBound() is the worst case for this input, so compress() cannot run out of room; the
    // surplus is cut off afterwards.
    uLongf size = compressBound(uLong(xml.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(xml.constData()),
             uLong(xml.size()));
    out.truncate(qsizetype(size));
    return out.toBase64();
}

QString PurchaseService::md5(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// The digest covers the Base64 text followed by the key, not the XML inside. Empty, Status500 and
// Slow have no effect here because handle() deals with them.
QByteArray PurchaseService::envelope(const QByteArray& innerXml, Misbehave how) const {
    QByteArray text = pack(innerXml);
    // Cut before the digest is taken, so the signature still matches and the Base64 text is the
    // one thing wrong.
    if (how == Misbehave::BadBase64) text.chop(1);
    QString errcode = "0000", errdesc;
    QString checkor = md5(text + key_.toLatin1());
    if (how == Misbehave::Forged) checkor = md5(text + QByteArray("another key"));
    if (how == Misbehave::UpperDigest) checkor = checkor.toUpper();
    // Just the outer code and text change; the payload and a matching checkor are still sent.
    if (how == Misbehave::Refused) {
        errcode = "9999";
        errdesc = QString::fromUtf8("服务暂停，请稍后再试");
    }
    QString doc = QString("<?xml version=\"1.0\" encoding=\"gbk\"?><Msg errcode=\"%1\" errdesc=\"%2\"").arg(errcode, esc(errdesc));
    if (how != Misbehave::Unsigned) doc += QString(" checkor=\"%1\"").arg(checkor);
    doc += ">" + QString::fromLatin1(text) + "</Msg>";
    return gbk(doc);
}

QString PurchaseService::sessionOf(const QByteArray& cookie) const {
    for (const QByteArray& part : cookie.split(';')) {
        const QByteArray p = part.trimmed();
        // Parts after the first start with a blank, hence the trim. The prefix is 11 characters
        // long: "a=1; SVCSESSION=7" gives "7".
        if (p.startsWith("SVCSESSION=")) return QString::fromLatin1(p.mid(11));
    }
    return {};
}

// Each fetch opens a new session and ties its code to it; the cookie sent back is how answer()
// finds that code again.
HttpAnswer PurchaseService::captcha(const HttpRequestSeen&) {
    QString code, session;
    {
        QMutexLocker l(&mutex_);
        // bounded(9000) yields 0 to 8999, so a random code runs from 1000 to 9999 and has four
        // digits.
        code = fixedCaptcha_.isEmpty() ? QString::number(1000 + QRandomGenerator::global()->bounded(9000)) : fixedCaptcha_;
        session = QString::number(nextSession_++);
        sessions_.insert(session, code);
        lastCaptcha_ = code;
        ++captchaFetches_;
    }
    QImage img(60, 20, QImage::Format_RGB32);
    img.fill(QColor(230, 240, 250));
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is saved.
        QPainter p(&img);
        p.setPen(QColor(20, 60, 140));
        QFont f = p.font();
        f.setPixelSize(15);
        f.setBold(true);
        p.setFont(f);
        p.drawText(img.rect(), Qt::AlignCenter, code);
    }
    QByteArray jpeg;
    QBuffer buf(&jpeg);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG");
    HttpAnswer a = HttpAnswer::Text(jpeg);
    a.headers = {{"Content-Type", "image/jpeg"}, {"Set-Cookie", "SVCSESSION=" + session.toLatin1() + "; path=/"}};
    return a;
}

// The call is parsed and logged before it is judged, so calls() also shows those that are refused
// or answered with a fault.
HttpAnswer PurchaseService::handle(const HttpRequestSeen& r) {
    PurchaseCall c;
    c.body = r.body;
    c.cookie = r.header("Cookie");
    // Fields are split before decoding, so an encoded "&" or "=" stays part of its value.
    for (const QByteArray& field : r.body.split('&')) {
        const qsizetype eq = field.indexOf('=');
        const QByteArray name = field.left(eq), value = eq < 0 ? QByteArray() : field.mid(eq + 1);
        if (name == "message") c.message = formDecode(value);
        else if (name == "checkor") c.checkor = formDecode(value);
    }
    // Computed over the form-decoded message, as envelope() does for replies. The comparison is
    // case-sensitive and md5() gives lower-case hex.
    c.signatureOk = !c.message.isEmpty() && c.checkor == md5(c.message + key_.toLatin1()).toLatin1();
    c.xml = unpack(c.message);
    QString text = fromGbk(c.xml);
    // The text is already decoded, so the encoding named in the declaration no longer applies to
    // it.
    if (text.startsWith("<?xml")) text = text.mid(text.indexOf("?>") + 2);
    QXmlStreamReader x(text);
    int depth = 0;
    // The root element supplies the sid; elements directly below it supply the category and
    // parameters, and deeper ones are passed over. Malformed XML ends the loop and leaves what was
    // read so far.
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) c.sid = x.attributes().value("sid").toString();
            if (depth == 2) {
                c.category = x.name().toString();
                for (const auto& a : x.attributes()) c.params.append({a.name().toString(), a.value().toString()});
            }
        } else if (x.tokenType() == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    Misbehave how;
    QByteArray inner;
    {
        // Released before answer() is called, which takes the same mutex for itself.
        QMutexLocker l(&mutex_);
        calls_.append(c);
        how = misbehave_.value(c.sid, Misbehave::None);
        inner = inner_.value(c.sid);
    }
    // These two faults come before the signature check, so they strike unsigned calls as well; the
    // remaining ones need a call that passed it.
    if (how == Misbehave::Empty) return HttpAnswer::Text(QByteArray());
    if (how == Misbehave::Status500) return HttpAnswer::Text("error", 500);
    if (!c.signatureOk) {
        // The service refuses what it cannot trust, in an envelope of its own.
        return HttpAnswer::Text(gbk(QString::fromUtf8("<?xml version=\"1.0\" encoding=\"gbk\"?>"
                                                      "<Msg errcode=\"0101\" errdesc=\"报文校验失败\"/>")));
    }
    if (inner.isEmpty()) inner = answer(c);
    HttpAnswer a = HttpAnswer::Text(envelope(inner, how));
    // By now answer() has already changed the state, so a client that gives up waiting may still
    // have its purchase booked.
    if (how == Misbehave::Slow) a.delayMs = slowMs_.load();
    return a;
}

// The mutex is held throughout, so checking a balance and lowering it form one step. The codes
// returned here sit in the inner document, apart from the errcode of the envelope.
QByteArray PurchaseService::answer(const PurchaseCall& c) {
    QMutexLocker l(&mutex_);
    const QString name = c.param("username");
    const QString session = sessionOf(c.cookie);
    // The session keeps its code after a check, so one captcha can serve a sign-up and then a
    // sign-in.
    auto captchaOk = [&] { return !session.isEmpty() && sessions_.value(session) == c.param("rand"); };
    if (c.sid == "8225") {
        if (members_.contains(name)) return resp("1001", QString::fromUtf8("该用户名已被注册"));
        return resp("0000", QString::fromUtf8("该用户名可以注册"));
    }
    if (c.sid == "8018") {
        if (!captchaOk()) return resp("1002", QString::fromUtf8("验证码错误"));
        if (!members_.contains(name) || members_.value(name).password != c.param("password"))
            return resp("1003", QString::fromUtf8("用户名或密码错误"));
        // operator[] would insert a missing name; the contains() test above rules that out.
        const Member& m = members_[name];
        return resp("0000", QString(),
                    QString("<info Result=\"True\" UserID=\"%1\" UserName=\"%2\" ErrorMsg=\"%3\" usermoney=\"%4\" "
                            "level=\"3\"/>")
                        .arg(m.id)
                        .arg(esc(name), QString::fromUtf8("登录成功"), m.money));
    }
    if (c.sid == "8020") {
        if (!captchaOk()) return resp("1002", QString::fromUtf8("验证码错误"));
        if (members_.contains(name)) return resp("1001", QString::fromUtf8("该用户名已被注册"));
        // The id follows from the count before insertion: with two members present, the new one
        // gets 1002.
        members_.insert(name, Member{c.param("password"), 1000 + int(members_.size()), "0.00"});
        return resp("0000", QString());
    }
    // Here the password parameter is the hex MD5 of the password's GBK bytes, whereas 8018 and
    // 8020 take the password itself.
    auto digestOk = [&] {
        return members_.contains(name) && md5(gbk(members_.value(name).password)) == c.param("password");
    };
    if (c.sid == "8224") {
        if (!digestOk()) return resp("1003", QString::fromUtf8("用户名或密码错误"));
        return resp("0000", QString(), QString("<user money=\"%1\"/>").arg(members_.value(name).money));
    }
    if (c.sid == "8101") {
        if (!digestOk()) return resp("1003", QString::fromUtf8("用户名或密码错误"));
        Member& m = members_[name];
        const qint64 all = c.param("allmoney").toLongLong();
        // allmoney is in whole yuan and the balance is compared in fen. With "100.50" and 30, 3000
        // is within 10050 and "70.50" remains; spending the exact balance is accepted.
        if (all * 100 > fen(m.money)) return resp("2001", QString::fromUtf8("帐户余额不足"));
        m.money = yuan(fen(m.money) - all * 100);
        // Reached after payment, so a refused purchase appears in calls() but not in purchases().
        purchases_.append(Purchase{name, c.param("lottype"), c.param("expect"), c.param("fileorcode"),
                                   c.param("zhushu").toLongLong(), c.param("beishu").toLongLong(), all});
        return resp("0000", QString());
    }
    return resp("0404", QString::fromUtf8("未知的服务"));
}

struct ClientStandIn::Impl {
    QThread thread;
    mutable QMutex mutex;
    QList<QByteArray> messages;
};

ClientStandIn::ClientStandIn(const QString& name, qint32 answer) : d(std::make_unique<Impl>()) {
    // On Unix a socket file left by a crashed process would make listen() fail.
    QLocalServer::removeServer(name);
    auto* server = new QLocalServer;
    // Listening starts before the constructor returns, so a client may connect right after
    // construction.
    server->listen(name);
    // Possible because the server has no parent. From here its slots run on the worker thread,
    // which also deletes it when it finishes.
    server->moveToThread(&d->thread);
    QObject::connect(&d->thread, &QThread::finished, server, &QObject::deleteLater);
    Impl* impl = d.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, impl, answer] {
        while (QLocalSocket* s = server->nextPendingConnection()) {
            // One buffer per connection, kept alive by the readyRead handler and freed along with
            // the socket.
            auto buf = std::make_shared<QByteArray>();
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QLocalSocket::readyRead, s, [s, buf, impl, answer] {
                *buf += s->readAll();
                // Data may arrive in pieces, so wait for the 12-byte header and then for the
                // payload, whose little-endian length stands at offset 8. A length of 5 means
                // waiting for 17 bytes.
                if (buf->size() < 12 || buf->size() < 12 + qFromLittleEndian<qint32>(buf->constData() + 8)) return;
                {
                    QMutexLocker l(&impl->mutex);
                    impl->messages << *buf;
                }
                char a[4];
                qToLittleEndian<qint32>(answer, a);
                s->write(a, 4);
                s->flush();
            });
        }
    });
    d->thread.start();
}

ClientStandIn::~ClientStandIn() {
    // The thread has to end before Impl goes: the handlers use its mutex and list, and a QThread
    // must not be destroyed while running.
    d->thread.quit();
    d->thread.wait();
}

// Returns a copy of the complete messages, headers included.
QList<QByteArray> ClientStandIn::messages() const {
    QMutexLocker l(&d->mutex);
    return d->messages;
}

} // namespace dvtest
