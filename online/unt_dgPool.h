#pragma once
// The transport of the purchase service: signed messages go out as HTML form posts over
// connections taken from a pool of at most ten. Each connection has one HTTP client with
// browser-like headers, fixed time-outs and the system proxy (read anew for every post); all
// connections share one cookie store, so the cookies of a captcha fetch go with the login post.
#include "unt_dgXml.h"

#include <QList>
#include <QMutex>
#include <QPair>
#include <QSemaphore>
#include <QString>
#include <functional>
#include <memory>

namespace dv {

class TNetCookieStore;
struct TNetResult;
class TdgPoolManager;

// HTTP client of one pooled connection.
class TKqHttp {
public:
    explicit TKqHttp(std::shared_ptr<TNetCookieStore> cookies = {});
    ~TKqHttp();

    // The request headers every post and fetch carries.
    static QList<QPair<QByteArray, QByteArray>> Headers();
    static constexpr int kConnectTimeoutMs = 30000;
    static constexpr int kReadTimeoutMs = 60000;

    void SetCookies(std::shared_ptr<TNetCookieStore> cookies) { cookies_ = std::move(cookies); }
    const std::shared_ptr<TNetCookieStore>& Cookies() const { return cookies_; }
    // Forced: names and values are form-encoded here; not forced: they go as they are (the
    // caller encoded them).
    void SetForceEncodeParams(bool force) { forceEncode_ = force; }
    // The form body "name=value&name=value" in the order given.
    QByteArray FormBody(const QList<QPair<QString, QString>>& fields) const;

    // POST of the fields to the address; false on any failure (network, time-out, an answer
    // outside 200-299, too large).
    bool PostForm(const QString& url, const QList<QPair<QString, QString>>& fields, QByteArray& response);
    bool Get(const QString& url, QByteArray& response);
    // How the last request ended (for the log of a caller).
    QString LastError() const { return lastError_; }

private:
    bool run(const QString& url, const QByteArray& method, const QByteArray& body, QByteArray& response);
    std::shared_ptr<TNetCookieStore> cookies_;
    bool forceEncode_ = false;
    QString lastError_;
};

struct TRDg;

// One pooled connection.
class Tdg : public std::enable_shared_from_this<Tdg> {
public:
    using ReleaseFn = std::function<void(const std::shared_ptr<Tdg>&)>;
    using ResultEvent = std::function<void(bool ok, const IdgMsgXml& envelope, const std::shared_ptr<TdgRespXml>& inner)>;

    Tdg(ReleaseFn release, TdgPoolManager* manager);
    // Waits, letting events run, while an asynchronous post is under way.
    ~Tdg();

    // The two form fields of an encoded request, posted; the envelope (empty, so refused, when
    // the post failed).
    IdgMsgXml PostMessage(const QString& encodedText);
    IdgMsgXml PostSync(const TdgReqXml& request) { return PostMessage(request.GetEncodedText()); }
    // On a thread of its own; the result event runs on the thread that started the post, then
    // the connection goes back to its pool.
    void PostAsync(const QString& encodedText);
    void PostXmlAsync(const TdgReqXml& request);

    TRDg* GetEntry() const { return entry_; }
    void SetEntry(TRDg* entry) { entry_ = entry; }
    // Created on first use (with the pool's cookie store); owned unless given by SetHttp.
    TKqHttp* GetHttp();
    void SetHttp(TKqHttp* client);
    ResultEvent GetResultEvent() const { return resultEvent_; }
    void SetResultEvent(ResultEvent e) { resultEvent_ = std::move(e); }
    bool IsBusy() const;
    void SetBusy(bool busy);

    // The form fields of an encoded request: "message" (URL-encoded) and "checkor".
    static QList<QPair<QString, QString>> FormFields(const QString& encodedText, const QString& messageKey);

    // The done callback of an asynchronous post.
    void CallDone();

private:
    ReleaseFn release_;
    TdgPoolManager* manager_ = nullptr;
    TKqHttp* http_ = nullptr;
    bool ownsHttp_ = false;
    std::atomic<bool> busy_{false};
    ResultEvent resultEvent_;
    TRDg* entry_ = nullptr;
};

using IdgPool = std::shared_ptr<Tdg>;

// A pool entry: the connection and whether it is lent out.
struct TRDg {
    IdgPool Conn;
    bool Busy = false;
};

class TdgPoolManager {
public:
    static constexpr int kMaxCount = 10;
    static constexpr int kWaitMs = 10000;
    // Tests give a shorter wait.
    explicit TdgPoolManager(int maxCount = kMaxCount, int waitMs = kWaitMs);
    ~TdgPoolManager();
    TdgPoolManager(const TdgPoolManager&) = delete;
    TdgPoolManager& operator=(const TdgPoolManager&) = delete;

    // A connection of its own for the caller. Waits up to the wait time for one to come back
    // (on the GUI thread windows keep painting meanwhile); none within it raises EDgError
    // "服务器太忙！请稍候再试!" and takes nothing.
    IdgPool Acquire();
    // Gives it back; a connection this pool did not lend changes nothing.
    void Release(const IdgPool& connection);

    int Count() const;
    int BusyCount() const;
    const std::shared_ptr<TNetCookieStore>& Cookies() const { return cookies_; }
    static QString BusyText() { return QStringLiteral("服务器太忙！请稍候再试!"); }

private:
    bool TryMarkBusy(int index);
    void ReleaseAt(int index);
    IdgPool AddConnection();

    mutable QMutex lock_;
    QList<TRDg*> entries_;
    int maxCount_;
    int waitMs_;
    QSemaphore sem_;
    std::shared_ptr<TNetCookieStore> cookies_;
};

// Owns the module's one pool manager.
class TdgPooler {
public:
    explicit TdgPooler(int maxCount = TdgPoolManager::kMaxCount, int waitMs = TdgPoolManager::kWaitMs)
        : manager_(maxCount, waitMs) {}
    IdgPool Acquire() { return manager_.Acquire(); }
    void Release(const IdgPool& c) { manager_.Release(c); }
    TdgPoolManager& Manager() { return manager_; }

private:
    TdgPoolManager manager_;
};

// Takes a connection for one call and gives it back however the call ends.
class TdgLease {
public:
    explicit TdgLease(TdgPooler& pooler) : pooler_(pooler), conn_(pooler.Acquire()) {}
    ~TdgLease() { pooler_.Release(conn_); }
    TdgLease(const TdgLease&) = delete;
    TdgLease& operator=(const TdgLease&) = delete;
    Tdg* operator->() const { return conn_.get(); }
    const IdgPool& Get() const { return conn_; }

private:
    TdgPooler& pooler_;
    IdgPool conn_;
};

} // namespace dv
