#include "unt_InstanceGuard.h"

#include "unt_AppPath.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

namespace dv {

QString TInstanceGuard::InstanceName(const QString& folderWithSeparator) {
    const QByteArray bytes = folderWithSeparator.toLocal8Bit();
    uint32_t sum = 0;
    for (char c : bytes) sum += uint8_t(c);
    // Wrapping 32-bit arithmetic, printed as a signed number.
    const uint32_t n = 100u * sum + uint32_t(bytes.size());
    return QStringLiteral("dediVantiro.") + QString::number(int32_t(n));
}

QString TInstanceGuard::CurrentInstanceName() {
    return InstanceName(TAppPath::ProgramFolder() + "/");
}

TInstanceGuard::TInstanceGuard(QObject* parent) : QObject(parent) {}

TInstanceGuard::~TInstanceGuard() {
    if (server_) server_->close();
    if (lock_) lock_->unlock();
}

bool TInstanceGuard::Start() {
    name_ = CurrentInstanceName();
    // The lock lives outside the program folder so that a second start touches none of its files.
    lock_ = std::make_unique<QLockFile>(QDir::tempPath() + "/" + name_ + ".lock");
    // Held for the whole run: only a lock whose process is gone counts as stale.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        first_ = false;
        return false;
    }
    first_ = true;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left behind by a crashed run would make listen fail; we hold the lock, so it is ours.
    QLocalServer::removeServer(name_);
    if (!server_->listen(name_)) {
        // The program still runs; only the wake-up of later starts is lost.
        qWarning("instance guard: cannot listen on %s: %s", qPrintable(name_),
                 qPrintable(server_->errorString()));
    }
    connect(server_, &QLocalServer::newConnection, this, &TInstanceGuard::acceptConnection);
    return true;
}

void TInstanceGuard::acceptConnection() {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, this, [this, s] {
            const QByteArray msg = s->readAll();
            if (!msg.contains(kWake)) return;
            if (onWake_) onWake_();
            s->write(QByteArray(1, kAnswer));
            s->flush();
        });
    }
}

bool TInstanceGuard::WakeRunningInstance(int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    const QString name = name_.isEmpty() ? CurrentInstanceName() : name_;
    // The running instance may still be starting: retry the connection until the time is up.
    while (clock.elapsed() < timeoutMs) {
        QLocalSocket s;
        s.connectToServer(name);
        if (s.waitForConnected(int(qMax<qint64>(1, timeoutMs - clock.elapsed())))) {
            s.write(QByteArray(1, kWake));
            s.flush();
            while (clock.elapsed() < timeoutMs) {
                if (!s.waitForReadyRead(int(qMax<qint64>(1, timeoutMs - clock.elapsed())))) break;
                if (s.readAll().contains(kAnswer)) return true;
            }
            return false;
        }
        QThread::msleep(50);
    }
    return false;
}

} // namespace dv
