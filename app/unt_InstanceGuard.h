#pragma once
// One running instance per program folder. The first instance holds a lock file and listens on
// a local socket; a later start in the same folder asks it to come to the front and ends.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace dv {

class TInstanceGuard : public QObject {
    Q_OBJECT
public:
    // "dediVantiro." + (100 * byte sum + byte length) of the folder path with its trailing
    // separator, in 32-bit arithmetic. The exact spelling of the path matters.
    static QString InstanceName(const QString& folderWithSeparator);
    // The name used when another folder's path gives the same number: the number alone cannot
    // tell "/x/ab/" from "/x/ba/".
    static QString SecondaryName(const QString& folderWithSeparator);
    // The program folder of this run, canonical, with its trailing separator.
    static QString CurrentFolder();

    explicit TInstanceGuard(QObject* parent = nullptr);
    ~TInstanceGuard() override;

    // True when this is the first instance of the folder (the lock is held and the wake-up
    // channel listens). False when an instance of this folder runs: it has then been asked to
    // come to the front, and Answered() tells whether it did within the time. Stale locks of
    // crashed runs are taken over.
    bool Start(int answerTimeoutMs = 5000);
    bool IsFirst() const { return first_; }
    bool Answered() const { return answered_; }
    QString Name() const { return name_; }

    // Called in the first instance when a later start asks for the window.
    void SetOnWake(std::function<void()> onWake) { onWake_ = std::move(onWake); }

    // Wire messages: "1" + folder + "\n" asks; "2" = done, "0" = another folder runs here.
    static constexpr char kWake = '1';
    static constexpr char kAnswer = '2';
    static constexpr char kOtherFolder = '0';
    static QByteArray WakeMessage(const QString& folderWithSeparator);

private:
    enum class Reply { Woke, OtherFolder, None };
    bool tryAcquire(const QString& name);
    // Gives the channel and the lock back (a start that turned out not to be the first).
    void release();
    // Whether a running process holds the lock of that name.
    static bool IsHeld(const QString& name);
    Reply ask(const QString& name, int timeoutMs);
    void acceptConnection();

    QString folder_;
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    bool first_ = false;
    bool answered_ = false;
    std::function<void()> onWake_;
};

} // namespace dv
