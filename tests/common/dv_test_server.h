#pragma once
// A stand-in data server for tests: plain HTTP/1.1 on 127.0.0.1 at a free port, served from a
// thread of its own, with scripted answers per path and a log of every request it received.
// Paths it does not know get 404. Every answer closes its connection.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

namespace dvtest {

// The data-server pages the program asks for, as they arrive (a backslash of the program's path
// comes percent-encoded).
namespace pages {
inline constexpr const char* ConnTest = "/data/ConnTest.asp";
inline constexpr const char* SoftOpen = "/data/soft/SoftOpen.asp";
inline constexpr const char* DownIssue = "/data/DownIssue.asp";
inline constexpr const char* Update = "/data/slt/Update.asp";
inline constexpr const char* LotRule = "/data/slt/LotRule.sql";
inline constexpr const char* SoftUpgrade = "/down/SoftUpgrade.asp";
inline constexpr const char* SoftUpdateExe = "/down%5CSoftUpdate.exe";
inline constexpr const char* SoftAd = "/data/ad/softad.asp";
inline constexpr const char* PopMessage = "/data/Soft/SoftPopMessage.asp";
inline constexpr const char* SoftLink = "/data/soft/SoftLink.asp";
inline constexpr const char* DownFolder = "/Down/dazezo/";  // + a file name
} // namespace pages

struct HttpAnswer {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;  // e.g. {"Last-Modified", "Wed, 21 Oct 2015 07:28:00 GMT"}
    int delayMs = 0;              // silence before the status line
    int chunkBytes = 0;           // the body in pieces of this size ...
    int chunkDelayMs = 0;         // ... with this silence between them
    qint64 dropAfterBytes = -1;   // the connection closes after this many body bytes (the full length announced)
    bool dropAtOnce = false;      // the connection closes without any answer
    bool announceLength = true;   // Content-Length header

    static HttpAnswer Text(const QByteArray& body, int status = 200) {
        HttpAnswer a;
        a.status = status;
        a.body = body;
        return a;
    }
};

struct HttpRequestSeen {
    QByteArray method;
    QByteArray target;  // as sent: path and query, still percent-encoded
    QByteArray path;    // target before "?"
    QByteArray query;   // target after "?"
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray header(const QByteArray& name) const;  // letter case ignored; empty when absent
};

class TestServer {
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // "http://127.0.0.1:<port>/"
    QString root() const;
    quint16 port() const;

    // The answer for a path ("/data/ConnTest.asp"); a later call for the same path replaces it.
    void on(const QByteArray& path, const HttpAnswer& answer);
    // An answer computed per request (runs on the server's thread).
    void on(const QByteArray& path, std::function<HttpAnswer(const HttpRequestSeen&)> handler);
    void clearLog();

    QList<HttpRequestSeen> requests() const;
    QList<HttpRequestSeen> requestsTo(const QByteArray& path) const;
    // Lets the calling thread's events run until n requests arrived; false after the time-out.
    bool waitForRequests(int n, int timeoutMs) const;

    // A root where nothing listens: every connection is refused.
    static QString deadRoot();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace dvtest
