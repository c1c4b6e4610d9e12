#pragma once
// The program's one HTTP layer, over Qt Network. Every server request of the online services
// goes through it:
// - only http and https (any other scheme, or an address without a host, fails before anything
//   is sent); an answer outside 200-299 is a failure;
// - a connect time-out (until the answer's headers are in), a read time-out (longest silence while
//   the body arrives), an optional total time-out, and a size cap on every answer;
// - addresses are the program's texts: what is not plain ASCII goes out as its GBK bytes,
//   percent-encoded (TNetUrl), and query values are built with TNetQuery;
// - the proxy follows the program's settings or the system's;
// - a body can go into a file, which is replaced only when the whole answer arrived.
// TNetCall is one asynchronous request (a QObject of the calling thread, which needs an event
// loop); TNet::Fetch runs one request to its end inside a local event loop, for the places that
// must wait.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkCookie;
class QNetworkReply;
class QSaveFile;
class QTimer;
class TExtIniFile;

namespace dv {

enum class TNetError {
    None,
    BadUrl,     // not an http or https address with a host
    Network,    // refused, unreachable, reset, TLS, too many redirects ...
    Timeout,
    Status,     // an answer outside 200-299
    TooLarge,   // more than the request's cap announced or received
    Truncated,  // fewer bytes than the answer announced
    Cancelled,
    File,       // the target file could not be written
};

// How a request finds its proxy.
enum class TNetProxyMode {
    Settings,  // the program's settings: a proxy of their own, else the system's, else none
    System,    // the system's proxy for the address
    None,
};

// Cookies shared by several requests, on any thread.
class TNetCookieStore {
public:
    TNetCookieStore();
    ~TNetCookieStore();
    QList<QNetworkCookie> CookiesFor(const QUrl& url) const;
    void Store(const QList<QNetworkCookie>& cookies, const QUrl& url);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

struct TNetRequest {
    QString Url;                   // as the program builds it, see TNetUrl::FromText
    QByteArray Method = "GET";     // "GET" or "POST"
    QByteArray Body;               // sent as it is
    QByteArray ContentType;        // of the body
    QList<QPair<QByteArray, QByteArray>> Headers;  // User-Agent, Accept, Referer, ...
    int ConnectTimeoutMs = 0;      // 0: the configured value
    int ReadTimeoutMs = 0;         // 0: the configured value
    int TotalTimeoutMs = 0;        // 0: none
    qint64 MaxBytes = 0;           // 0: the configured cap (the file cap with a target file, else the text cap)
    QString TargetFile;            // the body goes into this file instead of Result().Body
    bool HeadersOnly = false;      // ends as soon as the answer's headers are in
    TNetProxyMode Proxy = TNetProxyMode::Settings;
    std::shared_ptr<TNetCookieStore> Cookies;  // none: cookies live for this one call
};

struct TNetResult {
    TNetError Error = TNetError::None;
    int Status = 0;             // of the final answer; 0 when none came
    QByteArray Body;
    QDateTime LastModified;     // invalid when the answer gave none
    qint64 Received = 0;        // body bytes
    qint64 Announced = -1;      // the answer's length, -1 when not given
    QUrl FinalUrl;              // after redirects
    QString ErrorText;          // technical, for the log of a caller; never shown as it is
    bool Ok() const { return Error == TNetError::None; }
};

class TNetCall : public QObject {
    Q_OBJECT
public:
    explicit TNetCall(TNetRequest request, QObject* parent = nullptr);
    // A call still running is aborted without Finished.
    ~TNetCall() override;

    // Sends the request. A bad address fails without a connection; its Finished comes from the
    // event loop, never from inside Start.
    void Start();
    // Stops the transfer; Finished follows at once with Cancelled. Nothing when not running.
    void Abort();
    bool IsRunning() const { return started_ && !done_; }
    bool IsDone() const { return done_; }
    const TNetRequest& Request() const { return req_; }
    const TNetResult& Result() const { return res_; }

Q_SIGNALS:
    // Body bytes so far and the announced total (-1 when unknown).
    void Progress(qint64 received, qint64 total);
    // Exactly once per started call.
    void Finished();

private:
    void onMetaData();
    void onReadyRead();
    void onReplyFinished();
    void onTimer();
    void armTimer(int ms);
    void fail(TNetError error, const QString& text);
    void finish();
    void dropReply();
    qint64 cap() const;

    TNetRequest req_;
    TNetResult res_;
    QNetworkAccessManager* nam_ = nullptr;
    QNetworkReply* reply_ = nullptr;
    QTimer* timer_ = nullptr;
    QTimer* total_ = nullptr;
    std::unique_ptr<QSaveFile> file_;
    bool started_ = false;
    bool done_ = false;
    bool headers_ = false;
};

// What a waiting caller does meanwhile.
struct TNetWait {
    // Asked every 50 ms; true aborts the call.
    std::function<bool()> Cancelled;
    std::function<void(qint64 received, qint64 total)> Progress;
    // On the GUI thread: the user's input waits until the call ends (windows keep painting).
    bool BlockInput = true;
};

class TNet {
public:
    // Runs the request to its end inside a local event loop of the calling thread.
    static TNetResult Fetch(const TNetRequest& request, const TNetWait& wait = {});
    // The proxy a request of that mode gets for the address.
    static QNetworkProxy ProxyFor(TNetProxyMode mode, const QUrl& url);
    // The settings' own proxy ("rdbUseProxy", "edtProxyIP", "edtProxyPort"), the system's
    // ("rdbUseSysProxy", default on), or none, in that order.
    static TNetProxyMode ProxyModeOf(TExtIniFile& settings, QNetworkProxy* ownProxy);
    // Tests set the settings that Settings-mode requests read; nullptr: the program's settings.
    static void SetProxySettings(std::shared_ptr<TExtIniFile> settings);
    // Answer bytes as the program's text (GBK).
    static QString Text(const QByteArray& body);
};

class TNetUrl {
public:
    // The address text as it goes out: its GBK bytes, with blanks, control bytes, bytes above
    // 127 and the characters " < > \ ^ ` { | } as %XX; a "%" stays when two hex digits follow.
    // An empty QUrl when the result is not an address.
    static QUrl FromText(const QString& text);
    // http or https with a host.
    static bool IsWebUrl(const QUrl& url);
    // A query value or form field: its GBK bytes, A-Z a-z 0-9 - . _ ~ * kept, every other byte %XX.
    static QByteArray EncodeValue(const QString& value);
};

// Query keys in the order they are added: "k1=v1&k2=v2", every value encoded.
class TNetQuery {
public:
    TNetQuery& Add(const QString& key, const QString& value);
    TNetQuery& Add(const QString& key, qint64 value) { return Add(key, QString::number(value)); }
    QString Text() const;

private:
    QByteArray text_;
};

} // namespace dv
