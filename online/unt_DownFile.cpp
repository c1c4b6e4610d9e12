/*
 * Fetches pages and files by GET, either waiting for the answer or in the background. The requests
 * are all shaped by TextRequest, so both ways send the same headers and use the system's proxy.
 * The background classes wrap a TNetCall and read fields stored beforehand, so SetRequest,
 * SetServers or SetServer has to come before Start. TDownStrThread and TDownSoftInfoThread delete
 * themselves when done; TConnTestThread stays with its owner and reports by signal.
 */
#include "unt_DownFile.h"

#include "unt_OnlineConfig.h"
#include "unt_ShareFunc.h"

#include <QMutex>
#include <QTimer>

namespace dv {
namespace {

QMutex g_probeMutex;
std::function<bool()> g_probe;

} // namespace

QString TDownFile::NetFailText() {
    return QStringLiteral(
        "网络连接失败，请确认您的计算机已经接入互联网或稍后再试！\r\n\r\n"
        "如果您使用代理服务器连接，请在[系统设置]里设置代理服务器信息！\r\n"
        "如果您通过局域网连接，请与局域网管理员联系确保数据下载权限！\r\n"
        "如果您安装了防火墙软件，请关闭后重试！");
}

TNetRequest TDownFile::TextRequest(const QString& url) {
    TNetRequest r;
    r.Url = url;
    r.Headers = {{"User-Agent", TOnlineConfig::TextAgent()}, {"Cache-Control", "no-cache"}};
    r.Proxy = TNetProxyMode::System;
    return r;
}

QByteArray TDownFile::GetUrlBytes(const QString& url) {
    const TNetResult r = TNet::Fetch(TextRequest(url));
    return r.Ok() ? r.Body : QByteArray();
}

QString TDownFile::GetUrlText(const QString& url) { return TNet::Text(GetUrlBytes(url)); }

bool TDownFile::IsInternetConnected() {
    std::function<bool()> probe;
    {
        QMutexLocker lock(&g_probeMutex);
        // Copied under the lock and run after its release: the mutex is not recursive, so a probe
        // that called SetConnectedProbe would otherwise block itself.
        probe = g_probe;
    }
    if (probe) return probe();
    return TShareFunc::CheckOnline(QString(), true);
}

void TDownFile::SetConnectedProbe(std::function<bool()> probe) {
    QMutexLocker lock(&g_probeMutex);
    g_probe = std::move(probe);
}

bool TDownFile::DownloadUrlToFile(const QString& url, const QString& fileName) {
    TNetRequest r = TextRequest(url);
    // With a target file the bytes go to disk and the result's Body stays empty; the size limit is
    // then the one for files, unless MaxBytes is set.
    r.TargetFile = fileName;
    return TNet::Fetch(r).Ok();
}

// ---- one background text --------------------------------------------------------------------

TDownStrThread::TDownStrThread(QObject* context) : QObject(context) {}

void TDownStrThread::SetRequest(const QString& url, Callback callback, const QString& userData) {
    url_ = url;
    callback_ = std::move(callback);
    userData_ = userData;
}

void TDownStrThread::Start() {
    if (!TDownFile::IsInternetConnected()) {
        // Still from the event loop, like every other answer.
        QTimer::singleShot(0, this, [this] {
            if (callback_) callback_(QString(), userData_);
            deleteLater();
        });
        return;
    }
    auto* call = new TNetCall(TDownFile::TextRequest(url_), this);
    connect(call, &TNetCall::Finished, this, [this, call] {
        const QString text = call->Result().Ok() ? TNet::Text(call->Result().Body) : QString();
        if (callback_) callback_(text, userData_);
        deleteLater();
    });
    call->Start();
}

// ---- fail-over over the server list ---------------------------------------------------------

TDownSoftInfoThread::TDownSoftInfoThread(QObject* context) : QObject(context) {}

void TDownSoftInfoThread::SetRequest(const QString& path, Callback callback, const QString& mode) {
    path_ = path;
    callback_ = std::move(callback);
    mode_ = mode;
}

void TDownSoftInfoThread::SetServers(const QStringList& servers, int lastIndex, bool checkNet) {
    servers_ = servers;
    last_ = lastIndex;
    checkNet_ = checkNet;
}

void TDownSoftInfoThread::Start() {
    // An empty server list also ends here without a callback, since next() would index into it.
    if ((checkNet_ && !TDownFile::IsInternetConnected()) || path_.isEmpty() || servers_.isEmpty()) {
        deleteLater();
        return;
    }
    if (last_ < 0 || last_ >= servers_.size()) last_ = 0;
    // With four servers and last_ 2 the order becomes 2, 0, 1, 3; a last_ of 7 was set to 0 above
    // and gives 0, 1, 2, 3.
    order_ = {last_};
    for (int i = 0; i < servers_.size(); ++i)
        if (i != last_) order_ << i;
    next();
}

// Tries one server and is called again from the Finished handler until the callback returns true
// or order_ is used up. A failed fetch reaches the callback as an empty text, which it must refuse
// to move on to the next server; running out of servers is not reported.
void TDownSoftInfoThread::next() {
    if (order_.isEmpty()) {
        deleteLater();
        return;
    }
    const int index = order_.takeFirst();
    const QString root = servers_.at(index).trimmed();
    const QString url = mode_ == QLatin1String("2") ? path_ : root + path_;
    call_ = std::make_unique<TNetCall>(TDownFile::TextRequest(url));
    connect(call_.get(), &TNetCall::Finished, this, [this, root, index] {
        body_ = call_->Result().Ok() ? call_->Result().Body : QByteArray();
        const QString text = TNet::Text(body_);
        // The finished call is freed from the event loop, not from inside its own signal.
        call_.release()->deleteLater();
        if (callback_ && callback_(text, root, index)) {
            deleteLater();
            return;
        }
        next();
    });
    call_->Start();
}

// ---- connection test ------------------------------------------------------------------------

TConnTestThread::TConnTestThread(QObject* parent) : QObject(parent) {}

void TConnTestThread::SetServer(const QString& root, int index) {
    root_ = root;
    index_ = index;
}

bool TConnTestThread::IsWorkingAnswer(const QString& text) { return text.trimmed() == QLatin1String("ok"); }

void TConnTestThread::Start() {
    call_ = std::make_unique<TNetCall>(TDownFile::TextRequest(root_ + Path()));
    connect(call_.get(), &TNetCall::Finished, this, [this] {
        // r refers into call_, so the verdict is taken before Answered goes out: a slot may call
        // Abort, which gives the call away.
        const TNetResult& r = call_->Result();
        const bool working = r.Ok() && IsWorkingAnswer(TNet::Text(r.Body));
        Q_EMIT Answered(working);
    });
    call_->Start();
}

// Disconnects before cancelling, because cancelling a running call emits Finished at once and that
// would go out as Answered(false). Afterwards call_ is null, so a second Abort does nothing.
void TConnTestThread::Abort() {
    if (!call_) return;
    // May run inside the call's own Finished (the first answer stops the others): freed later.
    call_->disconnect(this);
    call_->Abort();
    call_.release()->deleteLater();
}

bool TConnTestThread::IsRunning() const { return call_ && call_->IsRunning(); }

} // namespace dv
