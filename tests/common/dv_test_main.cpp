// Test entry: offscreen Qt, a fresh program folder per process, Chinese fonts available.
#include "unt_AppPath.h"
#include "unt_ExtIniFile.h"

#include <QFile>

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
    // No test reaches a real server: unless a test names its own configuration, every built-in
    // address is a loopback port where nothing listens, with short time-outs.
    const QString online = home.path() + "/online-default.ini";
    QFile::copy(dv::TAppPath::ShippedDataFolder() + "/data/online.ini", online);
    QFile::setPermissions(online, QFile::ReadOwner | QFile::WriteOwner);
    if (auto ini = TExtIniFile::ForPath(online)) {
        ini->WriteString("DataServer", "daturl", "http://127.0.0.1:9/;http://127.0.0.1:9/alt/");
        ini->WriteString("DataServer", "SearchTimeout", "1500");
        ini->WriteString("Http", "ConnectTimeout", "300");
        ini->WriteString("Http", "ReadTimeout", "300");
        for (const char* key : {"HomePage", "SaleUrlRoot", "SoftLinkXml", "SoftLinkUrl", "UserAskUrl", "ForumBase", "AdLink"})
            ini->WriteString("Links", key, QStringLiteral("http://127.0.0.1:9/links/%1").arg(key));
        ini->WriteString("Service", "Root", "http://127.0.0.1:9/service/");
    }
    qputenv("DEDIVANTIRO_ONLINE_INI", online.toUtf8());
    return RUN_ALL_TESTS();
}
