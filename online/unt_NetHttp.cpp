/*
 * Carries out HTTP requests, one per TNetCall, and lets TNet::Fetch wait for one in a local event
 * loop. Start encodes the address, picks the proxy and sends; the reply's signals then pass
 * through onMetaData, onReadyRead and onReplyFinished until fail or finish ends the call. done_
 * marks that end, and the handlers test it because a step they call may have ended the call
 * already. Cookies live in a store that several calls can share, and file answers are written
 * through QSaveFile, so the target changes only on commit.
 */
#include "unt_NetHttp.h"

#include "unt_AppPath.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_OnlineConfig.h"
#include "unt_TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QThread>
#include <QTimer>

namespace dv {
namespace {

// QNetworkCookieJar keeps its list protected; this opens it for the shared store.
class TOpenJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
};

// The jar of one call's manager, reading and writing the shared store.
class TForwardJar : public QNetworkCookieJar {
public:
    TForwardJar(std::shared_ptr<TNetCookieStore> store, QObject* parent)
        : QNetworkCookieJar(parent), store_(std::move(store)) {}
    QList<QNetworkCookie> cookiesForUrl(const QUrl& url) const override { return store_->CookiesFor(url); }
    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) override {
        store_->Store(cookies, url);
        return true;
    }

private:
    std::shared_ptr<TNetCookieStore> store_;
};

QMutex g_proxyMutex;
std::shared_ptr<TExtIniFile> g_proxySettings;

// Settings given to SetProxySettings come first, then ::IniFile, then AppSettings. If the last
// throws EFileError the result is null, and ProxyFor falls back to the system's proxy.
std::shared_ptr<TExtIniFile> proxySettings() {
    {
        QMutexLocker lock(&g_proxyMutex);
        if (g_proxySettings) return g_proxySettings;
    }
    if (::IniFile) return ::IniFile;
    try {
        return TExtIniFile::AppSettings();
    } catch (const EFileError&) {
        return {};
    }
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

void appendPercent(QByteArray& out, uint8_t b) {
    static const char hex[] = "0123456789ABCDEF";
    out += '%';
    // High half first: 0x7C gives 7 and 12, written "%7C".
    out += hex[b >> 4];
    out += hex[b & 15];
}

} // namespace

// ---- cookies --------------------------------------------------------------------------------

struct TNetCookieStore::Impl {
    // Guards the jar, which does no locking of its own, and is mutable so that the const
    // CookiesFor can lock it too.
    mutable QMutex mutex;
    TOpenJar jar;
};

TNetCookieStore::TNetCookieStore() : d(std::make_unique<Impl>()) {}
TNetCookieStore::~TNetCookieStore() = default;

QList<QNetworkCookie> TNetCookieStore::CookiesFor(const QUrl& url) const {
    QMutexLocker lock(&d->mutex);
    return d->jar.cookiesForUrl(url);
}

void TNetCookieStore::Store(const QList<QNetworkCookie>& cookies, const QUrl& url) {
    QMutexLocker lock(&d->mutex);
    d->jar.setCookiesFromUrl(cookies, url);
}

// ---- addresses ------------------------------------------------------------------------------

QUrl TNetUrl::FromText(const QString& text) {
    // Escapes are made from GBK bytes, not from the UTF-8 that QUrl would use: "中" becomes
    // "%D6%D0".
    const QByteArray in = TTextFile::ToGbk(text.trimmed());
    QByteArray out;
    out.reserve(in.size() + 16);
    // Printable characters that a strict QUrl does not accept. "?", "&" and "#" are absent because
    // they have a role in a whole address and must stay.
    static const QByteArray unsafe = QByteArrayLiteral("\"<>\\^`{|}");
    for (qsizetype i = 0; i < in.size(); ++i) {
        const uint8_t b = uint8_t(in[i]);
        if (b == '%') {
            // An escape already present is kept, so "%41" is not encoded twice, while the lone
            // sign in "100%" becomes "%25".
            if (i + 2 < in.size() && isHex(in[i + 1]) && isHex(in[i + 2])) out += '%';
            else appendPercent(out, b);
        } else if (b <= 0x20 || b >= 0x7F || unsafe.contains(char(b))) {
            appendPercent(out, b);
        } else {
            out += char(b);
        }
    }
    // Strict mode refuses what is still malformed instead of repairing it; the empty QUrl returned
    // then fails IsWebUrl.
    QUrl url = QUrl::fromEncoded(out, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

bool TNetUrl::IsWebUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString s = url.scheme().toLower();
    return s == QLatin1String("http") || s == QLatin1String("https");
}

// Unlike FromText this also encodes "%" and the separators, so "a b&c" becomes "a%20b%26c" and
// stays one value. FromText later leaves these escapes alone.
QByteArray TNetUrl::EncodeValue(const QString& value) {
    const QByteArray in = TTextFile::ToGbk(value);
    QByteArray out;
    out.reserve(in.size() * 3);
    for (char ch : in) {
        const uint8_t b = uint8_t(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.'
            || b == '_' || b == '~' || b == '*')
            out += ch;
        else
            appendPercent(out, b);
    }
    return out;
}

TNetQuery& TNetQuery::Add(const QString& key, const QString& value) {
    if (!text_.isEmpty()) text_ += '&';
    text_ += TNetUrl::EncodeValue(key) + '=' + TNetUrl::EncodeValue(value);
    return *this;
}

QString TNetQuery::Text() const { return QString::fromLatin1(text_); }

// ---- proxy ----------------------------------------------------------------------------------

TNetProxyMode TNet::ProxyModeOf(TExtIniFile& ini, QNetworkProxy* own) {
    // The program's own proxy counts only with a host name. Switched on but without one, it falls
    // through to rdbUseSysProxy, whose default is true, so empty settings mean the system's proxy.
    // own is written only when Settings is returned.
    if (ini.ReadBool("SYSTEM", "rdbUseProxy", false)) {
        const QString host = ini.ReadString("SYSTEM", "edtProxyIP", QString()).trimmed();
        bool ok = false;
        int port = ini.ReadString("SYSTEM", "edtProxyPort", "80").trimmed().toInt(&ok);
        // Checked before the cast below, which would wrap 70000 to 4464; such a port becomes 80.
        if (!ok || port <= 0 || port > 65535) port = 80;
        if (!host.isEmpty()) {
            if (own) *own = QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(port));
            return TNetProxyMode::Settings;
        }
    }
    if (ini.ReadBool("SYSTEM", "rdbUseSysProxy", true)) return TNetProxyMode::System;
    return TNetProxyMode::None;
}

void TNet::SetProxySettings(std::shared_ptr<TExtIniFile> settings) {
    QMutexLocker lock(&g_proxyMutex);
    g_proxySettings = std::move(settings);
}

QNetworkProxy TNet::ProxyFor(TNetProxyMode mode, const QUrl& url) {
    // Settings is resolved first because it can turn into System or None, which the code below
    // then handles.
    if (mode == TNetProxyMode::Settings) {
        const auto ini = proxySettings();
        if (!ini) {
            mode = TNetProxyMode::System;
        } else {
            QNetworkProxy own;
            mode = ProxyModeOf(*ini, &own);
            if (mode == TNetProxyMode::Settings) return own;
        }
    }
    if (mode == TNetProxyMode::System) {
        const QList<QNetworkProxy> list = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
        // The first entry of a type that can serve here wins, in the system's order; caching-only
        // proxies are passed over, and with nothing left the connection is direct.
        for (const QNetworkProxy& p : list)
            if (p.type() == QNetworkProxy::HttpProxy || p.type() == QNetworkProxy::NoProxy
                || p.type() == QNetworkProxy::Socks5Proxy)
                return p;
    }
    return QNetworkProxy(QNetworkProxy::NoProxy);
}

QString TNet::Text(const QByteArray& body) { return TTextFile::FromGbk(body); }

// ---- one call -------------------------------------------------------------------------------

TNetCall::TNetCall(TNetRequest request, QObject* parent) : QObject(parent), req_(std::move(request)) {}

// Destroying a running call emits no Finished and leaves an existing target file as it was.
TNetCall::~TNetCall() {
    done_ = true;
    dropReply();
    if (file_) file_->cancelWriting();
}

qint64 TNetCall::cap() const {
    if (req_.MaxBytes > 0) return req_.MaxBytes;
    return req_.TargetFile.isEmpty() ? TOnlineConfig::MaxTextBytes() : TOnlineConfig::MaxFileBytes();
}

void TNetCall::Start() {
    if (started_) return;
    started_ = true;
    const QUrl url = TNetUrl::FromText(req_.Url);
    if (!TNetUrl::IsWebUrl(url)) {
        res_.Error = TNetError::BadUrl;
        res_.ErrorText = QStringLiteral("not an http or https address: ") + req_.Url;
        // The result is complete at once, but the signal is posted, so on this path Finished
        // arrives after Start has returned.
        done_ = true;
        QTimer::singleShot(0, this, [this] { Q_EMIT Finished(); });
        return;
    }
    res_.FinalUrl = url;

    if (!req_.TargetFile.isEmpty()) {
        // QSaveFile does not create folders. The file is opened before anything is sent, so a
        // target that cannot be written costs no transfer.
        QDir().mkpath(QFileInfo(req_.TargetFile).absolutePath());
        file_ = std::make_unique<QSaveFile>(req_.TargetFile);
        if (!file_->open(QIODevice::WriteOnly)) {
            res_.Error = TNetError::File;
            res_.ErrorText = file_->errorString();
            file_.reset();
            done_ = true;
            QTimer::singleShot(0, this, [this] { Q_EMIT Finished(); });
            return;
        }
    }

    nam_ = new QNetworkAccessManager(this);
    // A redirect from https down to http is not followed.
    nam_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    nam_->setProxy(TNet::ProxyFor(req_.Proxy, url));
    // The manager owns the jar and deletes it; the cookies outlast both in the shared store.
    if (req_.Cookies) nam_->setCookieJar(new TForwardJar(req_.Cookies, nam_));

    QNetworkRequest qr(url);
    qr.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    qr.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    qr.setMaximumRedirectsAllowed(10);
    for (const auto& h : req_.Headers) qr.setRawHeader(h.first, h.second);
    if (!req_.ContentType.isEmpty()) qr.setHeader(QNetworkRequest::ContentTypeHeader, req_.ContentType);

    // timer_ limits silence and is restarted as data arrives; total_ runs once over the whole
    // call. With a read limit of 5 s and a total of 10 s, a chunk every 4 s keeps timer_ quiet,
    // yet total_ ends the call at 10 s.
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &TNetCall::onTimer);
    if (req_.TotalTimeoutMs > 0) {
        total_ = new QTimer(this);
        total_->setSingleShot(true);
        connect(total_, &QTimer::timeout, this, [this] { fail(TNetError::Timeout, QStringLiteral("total time-out")); });
        total_->start(req_.TotalTimeoutMs);
    }

    const QByteArray method = req_.Method.toUpper();
    if (method == "GET")
        reply_ = nam_->get(qr);
    else if (method == "POST")
        reply_ = nam_->post(qr, req_.Body);
    else
        reply_ = nam_->sendCustomRequest(qr, method, req_.Body);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &TNetCall::onMetaData);
    connect(reply_, &QNetworkReply::readyRead, this, &TNetCall::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &TNetCall::onReplyFinished);
    // While a body is still going out, its progress restarts the connect limit, so a long upload
    // is not taken for a dead connection.
    connect(reply_, &QNetworkReply::uploadProgress, this, [this](qint64, qint64) {
        if (!headers_) armTimer(req_.ConnectTimeoutMs > 0 ? req_.ConnectTimeoutMs : TOnlineConfig::ConnectTimeoutMs());
    });
    armTimer(req_.ConnectTimeoutMs > 0 ? req_.ConnectTimeoutMs : TOnlineConfig::ConnectTimeoutMs());
}

void TNetCall::armTimer(int ms) { timer_->start(ms); }

void TNetCall::onTimer() {
    fail(TNetError::Timeout, headers_ ? QStringLiteral("read time-out") : QStringLiteral("connect time-out"));
}

void TNetCall::onMetaData() {
    if (done_ || !reply_) return;
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400 && reply_->hasRawHeader("Location"))
        return; // the manager follows it, or fails the reply
    // The signal can come more than once, and onReadyRead and onReplyFinished call this as well;
    // the status and length are judged a single time.
    if (headers_) return;
    headers_ = true;
    res_.Status = status;
    res_.FinalUrl = reply_->url();
    res_.LastModified = reply_->header(QNetworkRequest::LastModifiedHeader).toDateTime();
    const QVariant len = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (len.isValid()) res_.Announced = len.toLongLong();
    if (status < 200 || status > 299) {
        fail(TNetError::Status, QStringLiteral("HTTP status %1").arg(status));
        return;
    }
    if (!TNetUrl::IsWebUrl(res_.FinalUrl)) {
        fail(TNetError::BadUrl, QStringLiteral("redirected off the web: ") + res_.FinalUrl.toString());
        return;
    }
    // Refuses a too large answer before its body is read. onReadyRead counts as well, since the
    // length may be missing or wrong.
    if (res_.Announced > cap()) {
        fail(TNetError::TooLarge, QStringLiteral("announced %1 bytes, cap %2").arg(res_.Announced).arg(cap()));
        return;
    }
    if (req_.HeadersOnly) {
        finish();
        return;
    }
    // From here the read limit replaces the connect limit.
    armTimer(req_.ReadTimeoutMs > 0 ? req_.ReadTimeoutMs : TOnlineConfig::ReadTimeoutMs());
    Q_EMIT Progress(0, res_.Announced);
}

void TNetCall::onReadyRead() {
    if (done_ || !reply_) return;
    if (!headers_) onMetaData();
    // onMetaData may have ended the call, through a bad status, HeadersOnly or a Progress slot
    // that aborted.
    if (done_) return;
    const QByteArray chunk = reply_->readAll();
    if (chunk.isEmpty()) return;
    // Tested before the chunk is stored: with a cap of 100 and 90 received, 10 more bytes pass and
    // 11 fail.
    if (res_.Received + chunk.size() > cap()) {
        fail(TNetError::TooLarge, QStringLiteral("more than %1 bytes").arg(cap()));
        return;
    }
    res_.Received += chunk.size();
    if (file_) {
        if (file_->write(chunk) != chunk.size()) {
            fail(TNetError::File, file_->errorString());
            return;
        }
    } else {
        res_.Body += chunk;
    }
    armTimer(req_.ReadTimeoutMs > 0 ? req_.ReadTimeoutMs : TOnlineConfig::ReadTimeoutMs());
    Q_EMIT Progress(res_.Received, res_.Announced);
}

void TNetCall::onReplyFinished() {
    if (done_ || !reply_) return;
    // Takes in bytes that no readyRead has delivered yet, before the lengths are compared below.
    if (reply_->bytesAvailable() > 0) onReadyRead();
    if (done_) return;
    // An answer without a body may get here with its headers unread; its status still has to be
    // judged.
    if (!headers_ && reply_->error() == QNetworkReply::NoError) onMetaData();
    if (done_) return;
    const QNetworkReply::NetworkError e = reply_->error();
    // Comes before the general error branch so that a transfer broken off at 400 of 1000 bytes is
    // reported as Truncated, not as Network.
    if (e != QNetworkReply::NoError && headers_ && res_.Announced >= 0 && res_.Received < res_.Announced) {
        fail(TNetError::Truncated, QStringLiteral("%1 of %2 bytes (%3)").arg(res_.Received).arg(res_.Announced)
                                       .arg(reply_->errorString()));
        return;
    }
    if (e != QNetworkReply::NoError) {
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Status 0 means that no HTTP answer came, which counts as a network failure or time-out.
        if (status != 0 && (status < 200 || status > 299)) {
            res_.Status = status;
            fail(TNetError::Status, QStringLiteral("HTTP status %1").arg(status));
        } else {
            fail(e == QNetworkReply::TimeoutError ? TNetError::Timeout : TNetError::Network, reply_->errorString());
        }
        return;
    }
    // The reply reported no error here, so only the byte count shows that the answer is short.
    if (res_.Announced >= 0 && res_.Received < res_.Announced) {
        fail(TNetError::Truncated, QStringLiteral("%1 of %2 bytes").arg(res_.Received).arg(res_.Announced));
        return;
    }
    finish();
}

void TNetCall::Abort() {
    if (!IsRunning()) return;
    fail(TNetError::Cancelled, QStringLiteral("cancelled"));
}

// Leaves no partial data behind: the body is cleared and the unfinished file dropped, while Status
// and Received stay for the caller. Finished goes out last, directly from here, when the result is
// final and the reply detached.
void TNetCall::fail(TNetError error, const QString& text) {
    if (done_) return;
    res_.Error = error;
    res_.ErrorText = text;
    res_.Body.clear();
    if (file_) {
        file_->cancelWriting();
        file_.reset();
    }
    done_ = true;
    dropReply();
    Q_EMIT Finished();
}

void TNetCall::finish() {
    if (done_) return;
    if (file_) {
        // done_ must still be false here, because fail returns at once when it is set and a failed
        // commit would then end without Finished. The error text is copied before the file object
        // goes.
        if (!file_->commit()) {
            const QString why = file_->errorString();
            file_.reset();
            fail(TNetError::File, why);
            return;
        }
        file_.reset();
    }
    done_ = true;
    dropReply();
    Q_EMIT Finished();
}

void TNetCall::dropReply() {
    if (timer_) timer_->stop();
    if (total_) total_->stop();
    if (!reply_) return;
    QNetworkReply* r = reply_;
    reply_ = nullptr;
    // The abort below makes the reply emit finished, which must no longer reach onReplyFinished.
    r->disconnect(this);
    // Not from inside the reply's own signals: the manager may still be reporting on it.
    QTimer::singleShot(0, r, [r] {
        r->abort();
        r->deleteLater();
    });
}

// ---- waiting for one call -------------------------------------------------------------------

TNetResult TNet::Fetch(const TNetRequest& request, const TNetWait& wait) {
    TNetCall call(request);
    QEventLoop loop;
    QObject::connect(&call, &TNetCall::Finished, &loop, &QEventLoop::quit);
    if (wait.Progress) QObject::connect(&call, &TNetCall::Progress, &call, wait.Progress);
    QTimer poll;
    if (wait.Cancelled) {
        // The cancel question is asked every 50 ms, so a cancel takes effect about that late.
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, &call, [&] {
            if (wait.Cancelled()) call.Abort();
        });
        poll.start();
    }
    call.Start();
    // A quit sent before exec would be lost, so a call that has already ended skips the loop.
    if (!call.IsDone()) {
        const bool gui = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
        // In the GUI thread user input is held back until the loop ends, so no second action
        // starts during the fetch; timers and network events still run. Other threads process
        // everything.
        loop.exec(gui && wait.BlockInput ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    }
    return call.Result();
}

} // namespace dv
