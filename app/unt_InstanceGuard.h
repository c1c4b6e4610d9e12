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
    // The name for the program folder of this run.
    static QString CurrentInstanceName();

    explicit TInstanceGuard(QObject* parent = nullptr);
    ~TInstanceGuard() override;

    // True when this is the first instance of the folder (the lock is held and the wake-up
    // channel listens); false when another instance runs. Stale locks of crashed runs are taken over.
    bool Start();
    bool IsFirst() const { return first_; }

    // Second instance: tells the running one to come to the front and waits for its answer.
    // True when it answered within the time.
    bool WakeRunningInstance(int timeoutMs = 5000);

    // Called in the first instance when a later start asks for the window (the main window
    // restores and raises itself here).
    void SetOnWake(std::function<void()> onWake) { onWake_ = std::move(onWake); }

    // Wire messages between the two instances.
    static constexpr char kWake = '1';
    static constexpr char kAnswer = '2';

private:
    void acceptConnection();

    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    bool first_ = false;
    std::function<void()> onWake_;
};

} // namespace dv
