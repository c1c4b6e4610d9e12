// The single-instance guard, with real program processes.
#include "unt_AppMain.h"
#include "unt_InstanceGuard.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>

namespace {

using dv::TInstanceGuard;

QString programPath() { return QStringLiteral(DV_BIN_DIR) + "/dediVantiro"; }

// One started copy of the program in a given program folder; killed at the end of the test.
struct Instance {
    std::unique_ptr<QProcess> proc = std::make_unique<QProcess>();
    explicit Instance(const QString& home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DEDIVANTIRO_HOME", home);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        proc->setProcessEnvironment(env);
        proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc->start(programPath(), {});
        proc->waitForStarted(5000);
    }
    ~Instance() {
        if (proc->state() != QProcess::NotRunning) {
            proc->kill();
            proc->waitForFinished(5000);
        }
    }
    // Lets the process object see a finished child before answering.
    bool running() const { return !proc->waitForFinished(50) && proc->state() == QProcess::Running; }
};

// True once the first instance of the folder runs its message loop: it answers a wake-up.
bool waitListening(const QString& home, int ms = 20000, bool secondary = false) {
    const QString folder = QDir::cleanPath(home) + "/";
    const QString name = secondary ? TInstanceGuard::SecondaryName(folder) : TInstanceGuard::InstanceName(folder);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QLocalSocket s;
        s.connectToServer(name);
        if (s.waitForConnected(200)) {
            s.write(TInstanceGuard::WakeMessage(folder));
            s.flush();
            while (s.waitForReadyRead(int(qMax<qint64>(1, ms - t.elapsed()))))
                if (s.readAll().contains(TInstanceGuard::kAnswer)) return true;
        }
        QThread::msleep(100);
    }
    return false;
}

// Name, size and modification time of every file below the folder.
QStringList snapshot(const QString& dir) {
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        out << fi.filePath() + "|" + QString::number(fi.size()) + "|"
                   + QString::number(fi.lastModified().toMSecsSinceEpoch());
    }
    out.sort();
    return out;
}

TEST(InstanceGuard, NameIsProductAndPathNumber) {
    struct Case { const char* path; int32_t n; };
    // 100 x byte sum + length; "D:\Lotto\" sums to 840 over 9 bytes.
    const Case cases[] = {
        {"D:\\Lotto\\", 84009},
        {"/", 4701},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TInstanceGuard::InstanceName(QString::fromLatin1(c.path)),
                  "dediVantiro." + QString::number(c.n)) << c.path;
    // Another spelling of the same folder is another instance.
    EXPECT_NE(TInstanceGuard::InstanceName("/tmp/Lotto/"), TInstanceGuard::InstanceName("/tmp/lotto/"));
    // Long paths wrap in 32 bits instead of failing.
    const QString longPath(30000000, QChar('z'));
    const uint32_t wrapped = 100u * (30000000u * 122u) + 30000000u;
    EXPECT_EQ(TInstanceGuard::InstanceName(longPath), "dediVantiro." + QString::number(int32_t(wrapped)));
}

TEST(InstanceGuard, SecondStartWakesFirstAndLeavesFilesAlone) {
    QTemporaryDir home;
    Instance first(home.path());
    ASSERT_TRUE(waitListening(home.path()));
    QThread::msleep(300);
    const QStringList before = snapshot(home.path());

    QElapsedTimer t;
    t.start();
    Instance second(home.path());
    ASSERT_TRUE(second.proc->waitForFinished(8000));
    EXPECT_LT(t.elapsed(), 7000);
    EXPECT_EQ(second.proc->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.proc->exitCode(), dv::kExitWokeRunning); // the first one answered
    EXPECT_TRUE(first.running()) << first.proc->exitCode() << " " << int(first.proc->exitStatus());
    EXPECT_EQ(snapshot(home.path()), before);
}

TEST(InstanceGuard, SecondStartEndsWhenFirstDoesNotAnswer) {
    QTemporaryDir home;
    Instance first(home.path());
    ASSERT_TRUE(waitListening(home.path()));
    // A hung first instance: the later start gives up after a few seconds on its own.
    ::kill(pid_t(first.proc->processId()), SIGSTOP);
    QElapsedTimer t;
    t.start();
    Instance second(home.path());
    const bool finished = second.proc->waitForFinished(10000);
    ::kill(pid_t(first.proc->processId()), SIGCONT);
    ASSERT_TRUE(finished);
    EXPECT_LT(t.elapsed(), 9000);
    EXPECT_EQ(second.proc->exitCode(), dv::kExitNoAnswer);
    EXPECT_TRUE(first.running());
}

TEST(InstanceGuard, StaleLockOfCrashedRunDoesNotBlock) {
    QTemporaryDir home;
    {
        Instance crashed(home.path());
        ASSERT_TRUE(waitListening(home.path()));
        crashed.proc->kill(); // no clean-up: lock file and socket stay behind
        crashed.proc->waitForFinished(5000);
    }
    Instance next(home.path());
    ASSERT_TRUE(waitListening(home.path()));
    QThread::msleep(500);
    EXPECT_TRUE(next.running());
    // And it is the real first instance: a further start wakes it.
    Instance third(home.path());
    ASSERT_TRUE(third.proc->waitForFinished(8000));
    EXPECT_EQ(third.proc->exitCode(), dv::kExitWokeRunning);
    EXPECT_TRUE(next.running());
}

TEST(InstanceGuard, TwoFoldersRunSideBySide) {
    QTemporaryDir a, b;
    Instance ia(a.path());
    Instance ib(b.path());
    ASSERT_TRUE(waitListening(a.path()));
    ASSERT_TRUE(waitListening(b.path()));
    QThread::msleep(500);
    EXPECT_TRUE(ia.running());
    EXPECT_TRUE(ib.running());
}

TEST(InstanceGuard, FoldersWithTheSameNumberStillRunSideBySide) {
    QTemporaryDir base;
    const QString a = base.path() + "/ab", b = base.path() + "/ba";
    QDir().mkpath(a);
    QDir().mkpath(b);
    ASSERT_EQ(TInstanceGuard::InstanceName(a + "/"), TInstanceGuard::InstanceName(b + "/"));
    ASSERT_NE(TInstanceGuard::SecondaryName(a + "/"), TInstanceGuard::SecondaryName(b + "/"));
    Instance ia(a);
    ASSERT_TRUE(waitListening(a));
    Instance ib(b);
    ASSERT_TRUE(waitListening(b, 20000, true));
    EXPECT_TRUE(ia.running());
    EXPECT_TRUE(ib.running());
    // A further start of either folder wakes its own instance.
    for (const QString& home : {a, b}) {
        Instance again(home);
        ASSERT_TRUE(again.proc->waitForFinished(12000));
        EXPECT_EQ(again.proc->exitCode(), dv::kExitWokeRunning);
    }
    EXPECT_TRUE(ia.running());
    EXPECT_TRUE(ib.running());
}

} // namespace
