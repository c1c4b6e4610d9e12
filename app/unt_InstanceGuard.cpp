#include "unt_InstanceGuard.h"

#include "unt_AppPath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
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

QString TInstanceGuard::SecondaryName(const QString& folderWithSeparator) {
    const QByteArray h = QCryptographicHash::hash(folderWithSeparator.toUtf8(), QCryptographicHash::Sha1).toHex();
    return InstanceName(folderWithSeparator) + "." + QString::fromLatin1(h.left(16));
}

QString TInstanceGuard::CurrentFolder() {
    // Every spelling of the folder (a symbolic link, another route to it) is the same instance,
    // so the name comes from the canonical path.
    const QString folder = TAppPath::ProgramFolder();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QString path = canonical.isEmpty() ? folder : canonical;
    return path.endsWith('/') ? path : path + "/";
}

QByteArray TInstanceGuard::WakeMessage(const QString& folderWithSeparator) {
    return QByteArray(1, kWake) + folderWithSeparator.toUtf8() + "\n";
}

TInstanceGuard::TInstanceGuard(QObject* parent) : QObject(parent) {}

TInstanceGuard::~TInstanceGuard() {
    if (server_) server_->close();
    if (lock_) lock_->unlock();
}

bool TInstanceGuard::tryAcquire(const QString& name) {
    // The lock lives outside the program folder so that a second start touches none of its files.
    auto lock = std::make_unique<QLockFile>(QDir::tempPath() + "/" + name + ".lock");
    // Held for the whole run: only a lock whose process is gone counts as stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return false;
    lock_ = std::move(lock);
    name_ = name;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left behind by a crashed run would make listen fail; we hold the lock, so it is ours.
    QLocalServer::removeServer(name);
    if (!server_->listen(name)) {
        // The program still runs; only the wake-up of later starts is lost.
        qWarning("instance guard: cannot listen on %s: %s", qPrintable(name), qPrintable(server_->errorString()));
    }
    connect(server_, &QLocalServer::newConnection, this, &TInstanceGuard::acceptConnection);
    return true;
}

bool TInstanceGuard::IsHeld(const QString& name) {
    QLockFile probe(QDir::tempPath() + "/" + name + ".lock");
    probe.setStaleLockTime(0);
    if (!probe.tryLock(0)) return true;
    probe.unlock();
    return false;
}

void TInstanceGuard::release() {
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    if (lock_) lock_->unlock();
    lock_.reset();
    name_.clear();
}

bool TInstanceGuard::Start(int answerTimeoutMs) {
    folder_ = CurrentFolder();
    const QString secondary = SecondaryName(folder_);
    for (const QString& name : {InstanceName(folder_), secondary}) {
        if (tryAcquire(name)) {
            // The number is free now, but an instance of this folder that started while
            // another folder held it runs on the second name: that one is asked, not joined.
            if (name != secondary && IsHeld(secondary)) {
                const Reply r = ask(secondary, answerTimeoutMs);
                if (r != Reply::OtherFolder) {
                    release();
                    answered_ = r == Reply::Woke;
                    return false;
                }
            }
            first_ = true;
            return true;
        }
        switch (ask(name, answerTimeoutMs)) {
        case Reply::Woke:
            answered_ = true;
            return false;
        case Reply::None:
            answered_ = false;
            return false;
        case Reply::OtherFolder:
            break; // the number is shared with another folder: the next name is ours alone
        }
    }
    return false;
}

TInstanceGuard::Reply TInstanceGuard::ask(const QString& name, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    auto left = [&] { return int(qMax<qint64>(1, timeoutMs - clock.elapsed())); };
    // The running instance may still be starting: retry the connection until the time is up.
    while (clock.elapsed() < timeoutMs) {
        QLocalSocket s;
        s.connectToServer(name);
        if (!s.waitForConnected(left())) {
            QThread::msleep(50);
            continue;
        }
        s.write(WakeMessage(folder_));
        s.flush();
        QByteArray got;
        while (clock.elapsed() < timeoutMs && s.waitForReadyRead(left())) {
            got += s.readAll();
            if (got.contains(kAnswer)) return Reply::Woke;
            if (got.contains(kOtherFolder)) return Reply::OtherFolder;
        }
        return Reply::None;
    }
    return Reply::None;
}

void TInstanceGuard::acceptConnection() {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        connect(s, &QLocalSocket::readyRead, this, [this, s, buffer] {
            *buffer += s->readAll();
            const int end = buffer->indexOf('\n');
            if (end < 0) return;
            const QByteArray msg = buffer->left(end);
            buffer->clear();
            if (!msg.startsWith(kWake)) return;
            if (QString::fromUtf8(msg.mid(1)) != folder_) {
                s->write(QByteArray(1, kOtherFolder));
                s->flush();
                return;
            }
            if (onWake_) onWake_();
            s->write(QByteArray(1, kAnswer));
            s->flush();
        });
    }
}

} // namespace dv
