#pragma once
// Plain fetches from the data servers: a page into a text, a file into a local file, the
// system's connected state, and the background requests of the online services. The background
// requests run asynchronously in the thread that starts them (the GUI thread), so their
// callbacks run there too; each belongs to a context object and dies with it, aborting its
// transfer and calling nothing.
#include "unt_NetHttp.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace dv {

class TDownFile {
public:
    // The warning of every online step that found no network.
    static QString NetFailText();

    // GET of the address; the body as GBK text, empty on any failure (also an answer outside
    // 200-299). Waits in a local event loop in which the user's input waits too.
    static QString GetUrlText(const QString& url);
    static QByteArray GetUrlBytes(const QString& url);
    // The request GetUrlText sends (the asynchronous requests send the same).
    static TNetRequest TextRequest(const QString& url);

    // The system's connected state; an unknown state counts as connected.
    static bool IsInternetConnected();
    // Tests replace the system's answer; an empty function restores it.
    static void SetConnectedProbe(std::function<bool()> probe);

    // The address into the file, which is replaced only when the whole answer arrived.
    static bool DownloadUrlToFile(const QString& url, const QString& fileName);
};

// One background GET whose text goes to a callback with the caller's data; the text is empty
// when the computer is offline or the fetch failed.
class TDownStrThread : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const QString& text, const QString& userData)>;
    explicit TDownStrThread(QObject* context);
    void SetRequest(const QString& url, Callback callback, const QString& userData);
    // Frees itself after the callback.
    void Start();

private:
    QString url_;
    QString userData_;
    Callback callback_;
};

// One request to the data servers with fail-over: the root of "uslast" first, then every other
// root in list order, until the callback accepts a text. Mode "2": the path is a complete
// address, fetched again for each attempt.
class TDownSoftInfoThread : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<bool(const QString& text, const QString& root, int index)>;
    explicit TDownSoftInfoThread(QObject* context);
    void SetRequest(const QString& path, Callback callback, const QString& mode);
    // The server list, the index that answered last (outside the list: 0) and the online check.
    void SetServers(const QStringList& servers, int lastIndex, bool checkNet);
    // Frees itself at the end; offline with the check on, or an empty path: no callback at all.
    void Start();
    // The answer's bytes as they came, while its callback runs (for callers that keep a file).
    const QByteArray& Body() const { return body_; }

private:
    void next();

    QString path_;
    QString mode_;
    Callback callback_;
    QStringList servers_;
    int last_ = 0;
    bool checkNet_ = true;
    QList<int> order_;
    QByteArray body_;
    std::unique_ptr<TNetCall> call_;
};

// The connection test of one root: GET root + "data/ConnTest.asp", working when the answer is
// "ok" (blanks and line breaks around it ignored, letter case not).
class TConnTestThread : public QObject {
    Q_OBJECT
public:
    explicit TConnTestThread(QObject* parent = nullptr);
    void SetServer(const QString& root, int index);
    void Start();
    void Abort();
    bool IsRunning() const;
    QString Root() const { return root_; }
    int Index() const { return index_; }

    static QString Path() { return QStringLiteral("data/ConnTest.asp"); }
    static bool IsWorkingAnswer(const QString& text);

Q_SIGNALS:
    void Answered(bool working);

private:
    QString root_;
    int index_ = -1;
    std::unique_ptr<TNetCall> call_;
};

} // namespace dv
