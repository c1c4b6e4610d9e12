// The single-instance guard, with real program processes.
#include "unt_AppMain.h"
#include "unt_InstanceGuard.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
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
        proc->waitForStarted(30000);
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

// True once the instance of the folder runs its message loop: it answers a wake-up as the
// instance of that folder. Its channel is the number-named one, or the secondary name when
// another folder's instance holds that number (one of this test, or of a test running beside
// it: temporary folders of the same length often share their byte sum). Polls until then.
bool waitListening(const QString& home, int ms = 60000) {
    const QString folder = QFileInfo(home).canonicalFilePath() + "/";
    const QStringList names{TInstanceGuard::InstanceName(folder), TInstanceGuard::SecondaryName(folder)};
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        for (const QString& name : names) {
            QLocalSocket s;
            s.connectToServer(name);
            if (!s.waitForConnected(500)) continue;
            s.write(TInstanceGuard::WakeMessage(folder));
            s.flush();
            QByteArray reply;
            while (reply.isEmpty() && s.waitForReadyRead(2000)) reply += s.readAll();
            if (reply.contains(TInstanceGuard::kAnswer)) return true;
        }
        QThread::msleep(50);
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

// Polls until the folder's files stay the same for a while (the instance has settled).
QStringList settledSnapshot(const QString& dir, int quietMs = 300, int maxMs = 30000) {
    QElapsedTimer t;
    t.start();
    QStringList last = snapshot(dir);
    QElapsedTimer quiet;
    quiet.start();
    while (t.elapsed() < maxMs) {
        QThread::msleep(50);
        const QStringList now = snapshot(dir);
        if (now != last) {
            last = now;
            quiet.restart();
        } else if (quiet.elapsed() >= quietMs) {
            break;
        }
    }
    return last;
}

// A program folder below base whose path length no other test of the guard uses. The number
// of a folder ends in its path length (100 x byte sum + length), so folders of different
// lengths never share a channel; only the test of folders with the same number shares one on
// purpose. Tests of the guard run side by side in separate processes, all below one temp folder.
QString ownFolder(const QTemporaryDir& base, int length) {
    const QString dir = base.path() + "/" + QString(length, QChar('d'));
    QDir().mkpath(dir);
    return dir;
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
    // The number follows the exact text; the guard gives it the canonical path (below).
    EXPECT_NE(TInstanceGuard::InstanceName("/tmp/Lotto/"), TInstanceGuard::InstanceName("/tmp/lotto/"));
    // Long paths wrap in 32 bits instead of failing.
    const QString longPath(30000000, QChar('z'));
    const uint32_t wrapped = 100u * (30000000u * 122u) + 30000000u;
    EXPECT_EQ(TInstanceGuard::InstanceName(longPath), "dediVantiro." + QString::number(int32_t(wrapped)));
}

TEST(InstanceGuard, SecondStartWakesFirstAndLeavesFilesAlone) {
    QTemporaryDir base;
    const QString home = ownFolder(base, 3);
    Instance first(home);
    ASSERT_TRUE(waitListening(home));
    // A save of the first instance in flight: the second start must not take it for a stale one.
    const QString inFlight = home + "/.result.slf.dvsave-Ab12Cd";
    QFile(inFlight).open(QIODevice::WriteOnly);
    const QStringList before = settledSnapshot(home);

    Instance second(home);
    ASSERT_TRUE(second.proc->waitForFinished(60000));
    EXPECT_EQ(second.proc->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.proc->exitCode(), dv::kExitWokeRunning); // the first one answered
    EXPECT_TRUE(first.running()) << first.proc->exitCode() << " " << int(first.proc->exitStatus());
    EXPECT_EQ(snapshot(home), before);
}

// Another spelling of the folder is the same folder: the start through a link wakes the first
// instance instead of running beside it on the same work files.
TEST(InstanceGuard, StartThroughALinkToTheFolderWakesTheFirst) {
    QTemporaryDir base;
    const QString home = ownFolder(base, 8);
    const QString link = base.path() + "/link-to-it";
    ASSERT_TRUE(QFile::link(home, link));
    Instance first(home);
    ASSERT_TRUE(waitListening(home));
    const QStringList before = settledSnapshot(home);
    Instance second(link);
    ASSERT_TRUE(second.proc->waitForFinished(60000));
    EXPECT_EQ(second.proc->exitCode(), dv::kExitWokeRunning);
    EXPECT_TRUE(first.running());
    EXPECT_EQ(snapshot(home), before);
}

// What a killed run left half-saved is gone once the next run has started.
TEST(InstanceGuard, FirstInstanceRemovesStaleTemporaryFiles) {
    QTemporaryDir base;
    const QString home = ownFolder(base, 9);
    const QStringList stale{home + "/.~FltTZ.tmp.dvsave-Zx9Yw8", home + "/user/.a.slf.dvsave-Qq1Ww2"};
    const QString kept = home + "/user/a.slf";
    QDir().mkpath(home + "/user");
    for (const QString& f : stale + QStringList{kept}) ASSERT_TRUE(QFile(f).open(QIODevice::WriteOnly));
    Instance first(home);
    ASSERT_TRUE(waitListening(home));
    for (const QString& f : stale) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_TRUE(QFileInfo::exists(kept));
}

TEST(InstanceGuard, SecondStartEndsWhenFirstDoesNotAnswer) {
    QTemporaryDir base;
    const QString home = ownFolder(base, 4);
    Instance first(home);
    ASSERT_TRUE(waitListening(home));
    // A hung first instance: the later start gives up after a few seconds on its own.
    ::kill(pid_t(first.proc->processId()), SIGSTOP);
    QElapsedTimer t;
    t.start();
    Instance second(home);
    const bool finished = second.proc->waitForFinished(60000);
    ::kill(pid_t(first.proc->processId()), SIGCONT);
    ASSERT_TRUE(finished);
    // Its own answer time, not ours: well before the minute even on a loaded machine.
    EXPECT_LT(t.elapsed(), 40000);
    EXPECT_EQ(second.proc->exitCode(), dv::kExitNoAnswer);
    EXPECT_TRUE(first.running());
}

TEST(InstanceGuard, StaleLockOfCrashedRunDoesNotBlock) {
    QTemporaryDir base;
    const QString home = ownFolder(base, 5);
    {
        Instance crashed(home);
        ASSERT_TRUE(waitListening(home));
        crashed.proc->kill(); // no clean-up: lock file and socket stay behind
        crashed.proc->waitForFinished(5000);
    }
    Instance next(home);
    ASSERT_TRUE(waitListening(home));
    EXPECT_TRUE(next.running());
    // And it is the real first instance: a further start wakes it.
    Instance third(home);
    ASSERT_TRUE(third.proc->waitForFinished(60000));
    EXPECT_EQ(third.proc->exitCode(), dv::kExitWokeRunning);
    EXPECT_TRUE(next.running());
}

TEST(InstanceGuard, TwoFoldersRunSideBySide) {
    QTemporaryDir base;
    const QString a = ownFolder(base, 6), b = ownFolder(base, 7);
    ASSERT_NE(TInstanceGuard::InstanceName(a + "/"), TInstanceGuard::InstanceName(b + "/"));
    Instance ia(a);
    Instance ib(b);
    ASSERT_TRUE(waitListening(a));
    ASSERT_TRUE(waitListening(b));
    // Both still answer as the instance of their own folder.
    EXPECT_TRUE(waitListening(a));
    EXPECT_TRUE(waitListening(b));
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
    ASSERT_TRUE(waitListening(b));
    EXPECT_TRUE(ia.running());
    EXPECT_TRUE(ib.running());
    // A further start of either folder wakes its own instance.
    for (const QString& home : {a, b}) {
        Instance again(home);
        ASSERT_TRUE(again.proc->waitForFinished(60000));
        EXPECT_EQ(again.proc->exitCode(), dv::kExitWokeRunning);
    }
    EXPECT_TRUE(ia.running());
    EXPECT_TRUE(ib.running());
    // Once the folder holding the number has ended, a further start of the other folder still
    // finds its instance on the second name instead of running beside it.
    ia.proc->terminate();
    ASSERT_TRUE(ia.proc->waitForFinished(60000));
    Instance again(b);
    ASSERT_TRUE(again.proc->waitForFinished(60000));
    EXPECT_EQ(again.proc->exitCode(), dv::kExitWokeRunning);
    EXPECT_TRUE(ib.running());
}

} // namespace
