// Test entry: offscreen Qt, a fresh program folder per process, Chinese fonts available.
#include "unt_AppPath.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    // Each test process gets its own program folder, below DEDIVANTIRO_HOME when the runner gave one.
    const QString base = qEnvironmentVariable("DEDIVANTIRO_HOME");
    QTemporaryDir home(base.isEmpty() ? QDir::tempPath() + "/dv-test-XXXXXX" : base + "/case-XXXXXX");
    qputenv("DEDIVANTIRO_HOME", home.path().toUtf8());
    // Per-user settings of a test never reach the real home folder.
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName("dediVantiro");
    dv::TAppPath::Reset();
    return RUN_ALL_TESTS();
}
