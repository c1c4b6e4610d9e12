/*
 * Lends out connections for signed form posts and carries the posts themselves. A caller acquires
 * a connection, and its text becomes two form fields, goes through that connection's HTTP client
 * and comes back as an envelope. The semaphore counts free slots while the mutex guards the entry
 * list, and the two must move together: a permit is taken before an entry is marked busy and given
 * back after it is cleared. An asynchronous post runs on a worker thread, reports on the thread
 * that started it, and then releases its own connection.
 */
#include "unt_dgPool.h"

#include "unt_NetHttp.h"
#include "unt_OnlineConfig.h"
#include "unt_ShareFunc.h"
#include "unt_daigou.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

namespace dv {
namespace {

// Without an application object this is false, so a wait then sleeps instead of pumping events.
bool onGuiThread() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Lets the GUI thread's windows paint (and queued results arrive) while it waits.
void pumpFor(int ms) {
    // User input stays queued, so a click cannot start another call inside this wait. Here ms is
    // an upper limit, since processEvents returns once nothing is pending; the other branch sleeps
    // for the full time.
    if (onGuiThread()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, ms);
    else QThread::msleep(ulong(ms));
}

} // namespace

// ---- HTTP client ----------------------------------------------------------------------------

TKqHttp::TKqHttp(std::shared_ptr<TNetCookieStore> cookies) : cookies_(std::move(cookies)) {}
TKqHttp::~TKqHttp() = default;

QList<QPair<QByteArray, QByteArray>> TKqHttp::Headers() {
    return {
        {"User-Agent", "Mozilla/5.0 (Windows; U; Windows NT 6.1; en-US; rv:1.9.2.6pre) Gecko/20100623 Namoroka/3.6.6pre"},
        {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
        {"Accept-Language", "en-us,en;q=0.5"},
        {"Accept-Charset", "ISO-8859-1,utf-8;q=0.7,*;q=0.7"},
    };
}

// Fields message=A and checkor=B give "message=A&checkor=B". With forced encoding off, the text
// passes through toLatin1 unchanged, so the caller must already have reduced it to URL-encoded
// ASCII.
QByteArray TKqHttp::FormBody(const QList<QPair<QString, QString>>& fields) const {
    QByteArray body;
    for (const auto& f : fields) {
        if (!body.isEmpty()) body += '&';
        if (forceEncode_)
            body += TShareFunc::UrlEncode(f.first).toLatin1() + '=' + TShareFunc::UrlEncode(f.second).toLatin1();
        else
            body += f.first.toLatin1() + '=' + f.second.toLatin1();
    }
    return body;
}

bool TKqHttp::run(const QString& url, const QByteArray& method, const QByteArray& body, QByteArray& response) {
    // Cleared first, so a failed request leaves no bytes of an earlier answer behind.
    response.clear();
    TNetRequest req;
    req.Url = url;
    req.Method = method;
    req.Body = body;
    if (method == "POST") req.ContentType = "application/x-www-form-urlencoded";
    req.Headers = Headers();
    // Both time-outs are looked up for this request, with the constants as the fallback values.
    req.ConnectTimeoutMs = int(TOnlineConfig::Number("Service", "ConnectTimeout", kConnectTimeoutMs));
    req.ReadTimeoutMs = int(TOnlineConfig::Number("Service", "ReadTimeout", kReadTimeoutMs));
    // The system's proxy, asked for at this request: a proxy switched off meanwhile is off here.
    req.Proxy = TNetProxyMode::System;
    req.Cookies = cookies_;
    TNetWait wait;
    wait.BlockInput = true;
    const TNetResult res = TNet::Fetch(req, wait);
    lastError_ = res.ErrorText;
    if (!res.Ok()) return false;
    response = res.Body;
    return true;
}

bool TKqHttp::PostForm(const QString& url, const QList<QPair<QString, QString>>& fields, QByteArray& response) {
    return run(url, "POST", FormBody(fields), response);
}

bool TKqHttp::Get(const QString& url, QByteArray& response) { return run(url, "GET", {}, response); }

// ---- one connection -------------------------------------------------------------------------

Tdg::Tdg(ReleaseFn release, TdgPoolManager* manager) : release_(std::move(release)), manager_(manager) {}

Tdg::~Tdg() {
    while (busy_.load()) pumpFor(20);
    // A client handed in through SetHttp stays with its giver and is not deleted.
    if (ownsHttp_) delete http_;
}

TKqHttp* Tdg::GetHttp() {
    if (!http_) {
        http_ = new TKqHttp(manager_ ? manager_->Cookies() : std::shared_ptr<TNetCookieStore>());
        ownsHttp_ = true;
        // FormFields has already URL-encoded the message; encoding again in FormBody would turn
        // its "%" signs into "%25".
        http_->SetForceEncodeParams(false);
    }
    return http_;
}

void Tdg::SetHttp(TKqHttp* client) {
    if (ownsHttp_) delete http_;
    http_ = client;
    ownsHttp_ = false;
}

bool Tdg::IsBusy() const { return busy_.load(); }
void Tdg::SetBusy(bool busy) { busy_.store(busy); }

// The digest is taken over the text before URL encoding, with the key appended, so it matches what
// the receiver has after decoding the form.
QList<QPair<QString, QString>> Tdg::FormFields(const QString& encodedText, const QString& messageKey) {
    return {{QStringLiteral("message"), TShareFunc::UrlEncode(encodedText)},
            {QStringLiteral("checkor"), Md5Hex(encodedText + messageKey)}};
}

// Runs on the caller's thread for PostSync and on the worker for an asynchronous post. A failed
// post skips the loading and returns the envelope as constructed.
IdgMsgXml Tdg::PostMessage(const QString& encodedText) {
    auto envelope = std::make_shared<TdgMsgXml>();
    const QString key = unt_daigou::MessageKey();
    QByteArray body;
    if (GetHttp()->PostForm(unt_daigou::ServiceUrl(), FormFields(encodedText, key), body)) envelope->LoadFromBytes(body);
    return envelope;
}

void Tdg::PostAsync(const QString& encodedText) {
    // The request as the service will read it.
    TdgReqXml req;
    // Raises EDgError for text whose length is not a multiple of four, before the connection is
    // marked busy. What goes out is encoded anew from the parsed request, not this text itself.
    req.LoadFromEncodedText(encodedText);
    PostXmlAsync(req);
}

void Tdg::PostXmlAsync(const TdgReqXml& request) {
    // Set before the worker exists, so a pool being destroyed already sees the post as under way.
    SetBusy(true);
    // Encoded on the calling thread, so the request object need not outlive this call.
    const QString encoded = request.GetEncodedText();
    auto self = shared_from_this();
    // The result comes back to this thread; the receiver lives here until it has.
    auto* receiver = new QObject;
    QPointer<QObject> guard(receiver);
    // The captured self keeps the connection alive until the queued result has run.
    QThread* worker = QThread::create([self, encoded, receiver] {
        IdgMsgXml envelope = self->PostMessage(encoded);
        QMetaObject::invokeMethod(receiver, [self, envelope, receiver] {
            // DoResult: the inner answer and the success flag for whoever asked.
            if (const ResultEvent e = self->GetResultEvent()) {
                auto inner = std::make_shared<TdgRespXml>();
                try {
                    if (envelope->IsOk()) inner->LoadFromEncodedText(envelope->GetText());
                } catch (const EDgError&) {
                    // a broken inner answer is simply not ok
                }
                // Runs before CallDone, so the connection cannot be lent to someone else while its
                // result is being handled.
                e(envelope->IsOk() && inner->IsOk(), envelope, inner);
            }
            self->CallDone();
            receiver->deleteLater();
        }, Qt::QueuedConnection);
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void Tdg::CallDone() {
    // The flag must fall before the release: afterwards another thread may take the connection and
    // start a post, whose flag this would wipe.
    SetBusy(false);
    if (release_) release_(shared_from_this());
}

// ---- the pool -------------------------------------------------------------------------------

TdgPoolManager::TdgPoolManager(int maxCount, int waitMs)
    : maxCount_(maxCount), waitMs_(waitMs), sem_(maxCount), cookies_(std::make_shared<TNetCookieStore>()) {}

TdgPoolManager::~TdgPoolManager() {
    // Asynchronous posts still under way give their connection back to this pool first.
    for (;;) {
        bool running = false;
        {
            // The lock is held for the scan alone. CallDone needs the same non-recursive mutex to
            // give its connection back, so waiting with it held would block forever.
            QMutexLocker l(&lock_);
            for (TRDg* e : entries_) running = running || e->Conn->IsBusy();
        }
        if (!running) break;
        pumpFor(20);
    }
    QMutexLocker l(&lock_);
    for (TRDg* e : entries_) {
        // A connection still held elsewhere must not keep a pointer to the deleted entry.
        e->Conn->SetEntry(nullptr);
        delete e;
    }
    entries_.clear();
}

bool TdgPoolManager::TryMarkBusy(int index) {
    // Under the lock already.
    TRDg* e = entries_.at(index);
    if (e->Busy) return false;
    e->Busy = true;
    return true;
}

void TdgPoolManager::ReleaseAt(int index) {
    {
        QMutexLocker l(&lock_);
        // The Busy test makes a second release of the same entry harmless; without it a pool of
        // ten would end up with eleven permits. An index of -1, for a connection not found, stops
        // here too.
        if (index < 0 || index >= entries_.size() || !entries_.at(index)->Busy) return;
        entries_.at(index)->Busy = false;
    }
    sem_.release();
}

IdgPool TdgPoolManager::AddConnection() {
    // Under the lock already.
    auto conn = std::make_shared<Tdg>([this](const IdgPool& c) { Release(c); }, this);
    conn->GetHttp()->SetCookies(cookies_);
    // Born busy, because it goes straight to the caller, whose permit Acquire has already taken.
    auto* e = new TRDg{conn, true};
    entries_.append(e);
    conn->SetEntry(e);
    return conn;
}

IdgPool TdgPoolManager::Acquire() {
    // A slot or nothing: a wait that runs out takes no entry, so the count stays right.
    QElapsedTimer clock;
    clock.start();
    bool got = sem_.tryAcquire(1);
    while (!got && clock.elapsed() < waitMs_) {
        // Waits in slices of at most 20 ms: with 9990 of 10000 ms gone, the last slice is 10 ms.
        pumpFor(int(std::min<qint64>(20, waitMs_ - clock.elapsed())));
        got = sem_.tryAcquire(1);
    }
    if (!got) throw EDgError(BusyText());
    QMutexLocker l(&lock_);
    // Idle connections are reused before a new one is made, so the list grows just as far as
    // simultaneous use demands.
    for (int i = 0; i < entries_.size(); ++i)
        if (TryMarkBusy(i)) return entries_.at(i)->Conn;
    if (entries_.size() < maxCount_) return AddConnection();
    // Not reached while the semaphore and the entries agree; should it happen, the slot goes back.
    l.unlock();
    sem_.release();
    throw EDgError(BusyText());
}

void TdgPoolManager::Release(const IdgPool& connection) {
    if (!connection) return;
    int index = -1;
    {
        QMutexLocker l(&lock_);
        for (int i = 0; i < entries_.size(); ++i)
            if (entries_.at(i)->Conn == connection) {
                // The index stays valid after the lock is dropped, because entries are appended
                // and not removed until the pool is destroyed. ReleaseAt takes the lock itself.
                index = i;
                break;
            }
    }
    ReleaseAt(index);
}

// Counts connections created so far, lent or idle, not the capacity: zero until the first Acquire.
int TdgPoolManager::Count() const {
    QMutexLocker l(&lock_);
    return int(entries_.size());
}

int TdgPoolManager::BusyCount() const {
    QMutexLocker l(&lock_);
    int n = 0;
    for (const TRDg* e : entries_) n += e->Busy;
    return n;
}

} // namespace dv
