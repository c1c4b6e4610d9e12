/*
 * Runs the listening socket and its connections on a separate thread and answers from a table of
 * handlers keyed by path. Bytes flow from accept(), which gathers one whole request, to serve(),
 * which logs it and looks up the handler, and on to sendBody(), which writes the body and closes.
 * Routes and log are shared with the calling threads under one mutex, while sockets and timers are
 * touched on the server's thread alone.
 */
#include "dv_test_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace dvtest {
namespace {

// An unlisted status still gets a well-formed status line: 418 goes out as "HTTP/1.1 418 Status".
QByteArray reasonOf(int status) {
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

// When a header was sent more than once, the first one wins.
QByteArray HttpRequestSeen::header(const QByteArray& name) const {
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
    return {};
}

// The mutex guards routes and log. The port needs no lock, because it is set before the
// constructor returns and does not change afterwards.
struct TestServer::Impl {
    mutable QMutex mutex;
    QHash<QByteArray, std::function<HttpAnswer(const HttpRequestSeen&)>> routes;
    QList<HttpRequestSeen> log;
    QThread thread;
    QObject* ctx = nullptr;        // lives on the thread: calls into it go through this
    QTcpServer* server = nullptr;  // lives on the thread
    quint16 port = 0;

    void accept(QTcpSocket* s);
    void serve(QTcpSocket* s, const HttpRequestSeen& req);
    static void sendBody(QPointer<QTcpSocket> s, QByteArray rest, HttpAnswer a);
};

// A request may arrive in several pieces, so buffer and handled are shared pointers that live on
// with the connected lambda after this call has returned.
void TestServer::Impl::accept(QTcpSocket* s) {
    auto buffer = std::make_shared<QByteArray>();
    auto handled = std::make_shared<bool>(false);
    QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer, handled] {
        *buffer += s->readAll();
        // One request is served per connection; later bytes are collected but ignored.
        if (*handled) return;
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0) return;
        HttpRequestSeen req;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed() takes
        // off.
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        req.method = first.value(0);
        req.target = first.value(1);
        const qsizetype q = req.target.indexOf('?');
        req.path = q < 0 ? req.target : req.target.left(q);
        req.query = q < 0 ? QByteArray() : req.target.mid(q + 1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            // Skips lines with no colon or with nothing before it.
            if (colon <= 0) continue;
            const QByteArray name = line.left(colon).trimmed(), value = line.mid(colon + 1).trimmed();
            req.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
        }
        // Without a Content-Length the length is 0, so the request is complete at the blank line.
        // With the blank line found at offset 100 and a length of 20, it waits for 124 bytes.
        if (buffer->size() < end + 4 + length) return;  // the body is still coming
        req.body = buffer->mid(end + 4, length);
        *handled = true;
        serve(s, req);
    });
}

void TestServer::Impl::serve(QTcpSocket* s, const HttpRequestSeen& req) {
    std::function<HttpAnswer(const HttpRequestSeen&)> handler;
    {
        // The lock ends before the handler runs, so a handler may itself call on() or requests()
        // without a deadlock. Logging comes first, so a client that has its answer can count on
        // the request being in the log.
        QMutexLocker lock(&mutex);
        log.append(req);
        handler = routes.value(req.path);
    }
    const HttpAnswer a = handler ? handler(req) : HttpAnswer::Text("not found", 404);
    QPointer<QTcpSocket> sock(s);
    // The socket is the timer's context, so nothing is sent if it is deleted during the delay.
    QTimer::singleShot(a.delayMs, s, [sock, a] {
        if (!sock) return;
        if (a.dropAtOnce) {
            sock->disconnectFromHost();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reasonOf(a.status) + "\r\n";
        bool hasType = false;
        for (const auto& h : a.headers) {
            head += h.first + ": " + h.second + "\r\n";
            hasType = hasType || h.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
        }
        if (!hasType) head += "Content-Type: text/html\r\n";
        // These two never have a body.
        const bool bodiless = a.status == 204 || a.status == 304;
        // The full size is announced even when dropAfterBytes cuts the body: with 1000 bytes and a
        // cut at 400, the client is promised 1000 and receives 400.
        if (a.announceLength && !bodiless) head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        sock->write(head);
        QByteArray body = bodiless ? QByteArray() : a.body;
        if (a.dropAfterBytes >= 0) body = body.left(a.dropAfterBytes);
        sendBody(sock, body, a);
    });
}

// Sends one piece and schedules itself for the rest, so the thread stays free for other
// connections. Ten bytes with chunkBytes 4 go out as 4, 4 and 2, and the last piece closes the
// connection.
void TestServer::Impl::sendBody(QPointer<QTcpSocket> s, QByteArray rest, HttpAnswer a) {
    if (!s) return;
    if (a.chunkBytes <= 0 || rest.size() <= a.chunkBytes) {
        s->write(rest);
        s->flush();
        s->disconnectFromHost();
        return;
    }
    s->write(rest.left(a.chunkBytes));
    s->flush();
    QTimer::singleShot(a.chunkDelayMs, s, [s, rest = rest.mid(a.chunkBytes), a] { sendBody(s, rest, a); });
}

// The server object is created inside the thread, because its sockets must belong to the thread
// that runs their events. The blocking call makes the port known before the constructor returns.
TestServer::TestServer() : d(std::make_unique<Impl>()) {
    d->thread.setObjectName("dv-test-server");
    d->ctx = new QObject;
    d->ctx->moveToThread(&d->thread);
    d->thread.start();
    QMetaObject::invokeMethod(
        d->ctx,
        [this] {
            d->server = new QTcpServer;
            QObject::connect(d->server, &QTcpServer::newConnection, d->server, [this] {
                while (QTcpSocket* s = d->server->nextPendingConnection()) d->accept(s);
            });
            d->server->listen(QHostAddress::LocalHost, 0);
            d->port = d->server->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

// Sockets and server must go on their own thread while its event loop still runs. Only then is the
// loop ended, and wait() keeps Impl alive until the thread has finished.
TestServer::~TestServer() {
    QMetaObject::invokeMethod(
        d->ctx,
        [this] {
            for (QTcpSocket* s : d->server->findChildren<QTcpSocket*>()) s->abort();
            delete d->server;
            d->server = nullptr;
        },
        Qt::BlockingQueuedConnection);
    d->ctx->deleteLater();  // deleted by the thread as it ends
    d->thread.quit();
    d->thread.wait();
}

QString TestServer::root() const { return QStringLiteral("http://127.0.0.1:%1/").arg(d->port); }
quint16 TestServer::port() const { return d->port; }

void TestServer::on(const QByteArray& path, const HttpAnswer& answer) {
    on(path, [answer](const HttpRequestSeen&) { return answer; });
}

// Takes effect from the next request; one already being served keeps the copy of the handler it
// took.
void TestServer::on(const QByteArray& path, std::function<HttpAnswer(const HttpRequestSeen&)> handler) {
    QMutexLocker lock(&d->mutex);
    d->routes.insert(path, std::move(handler));
}

void TestServer::clearLog() {
    QMutexLocker lock(&d->mutex);
    d->log.clear();
}

QList<HttpRequestSeen> TestServer::requests() const {
    QMutexLocker lock(&d->mutex);
    return d->log;
}

QList<HttpRequestSeen> TestServer::requestsTo(const QByteArray& path) const {
    QList<HttpRequestSeen> out;
    // requests() takes the lock itself, so holding the non-recursive mutex here would deadlock.
    // Paths are compared exactly, letter case included.
    for (const HttpRequestSeen& r : requests())
        if (r.path == path) out.append(r);
    return out;
}

// Counts everything logged since the last clearLog(), not just what arrives during the wait.
bool TestServer::waitForRequests(int n, int timeoutMs) const {
    return QTest::qWaitFor([&] { return requests().size() >= n; }, timeoutMs);
}

// Obtains a port number by listening for a moment and closing again.
QString TestServer::deadRoot() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

} // namespace dvtest
