#pragma once
// Online tests (of the online library and of the windows that use it; only programs that link
// it include this) run against stand-in servers on 127.0.0.1 only: the online configuration of the
// test process names short time-outs and loopback roots, no proxy is used, and the computer
// counts as connected unless a test says otherwise.
#include "dv_test_server.h"
#include "dv_test_support.h"
#include "unt_AppPath.h"
#include "unt_DownFile.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_NetHttp.h"
#include "unt_OnlineConfig.h"
#include "unt_TextFile.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace dvtest {

// The built-in roots of the test configuration: nothing listens at any of them.
inline QStringList testBuiltInRoots() {
    return {QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("http://127.0.0.1:9/alt/")};
}

// A banner picture (468 x 60, one colour) as the JPEG bytes a server sends.
inline QByteArray bannerJpeg(QColor colour) {
    QImage img(468, 60, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return bytes;
}

class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(v);
        const QString dir = dvtest::programFolder() + "/online-test";
        QDir().mkpath(dir);
        configFile_ = dir + "/online.ini";
        savedConfig_ = qgetenv("DEDIVANTIRO_ONLINE_INI");
        writeConfig(300, 300, 1500);
        qputenv("DEDIVANTIRO_ONLINE_INI", configFile_.toUtf8());
        // No proxy for the loopback servers, whatever the machine says.
        settings_ = TExtIniFile::ForPath(dir + "/proxy.ini");
        settings_->WriteBool("SYSTEM", "rdbUseProxy", false);
        settings_->WriteBool("SYSTEM", "rdbUseSysProxy", false);
        dv::TNet::SetProxySettings(settings_);
        dv::TDownFile::SetConnectedProbe([this] { return connected_; });
    }
    void TearDown() override {
        dv::TDownFile::SetConnectedProbe({});
        dv::TNet::SetProxySettings({});
        if (savedConfig_.isEmpty())
            qunsetenv("DEDIVANTIRO_ONLINE_INI");
        else
            qputenv("DEDIVANTIRO_ONLINE_INI", savedConfig_);
    }

    void writeConfig(int connectMs, int readMs, int searchMs, qint64 maxText = 65536, qint64 maxFile = 1 << 20) {
        dv::TTextFile::WriteGbk(configFile_,
                                QStringLiteral("[DataServer]\r\ndaturl=%1\r\nSearchTimeout=%2\r\n"
                                               "[Http]\r\nConnectTimeout=%3\r\nReadTimeout=%4\r\n"
                                               "MaxTextBytes=%5\r\nMaxFileBytes=%6\r\n"
                                               "Referer=http://www.dedivantiro.example/\r\n"
                                               "[Links]\r\nHomePage=http://www.dedivantiro.example/\r\n")
                                    .arg(testBuiltInRoots().join(';'))
                                    .arg(searchMs)
                                    .arg(connectMs)
                                    .arg(readMs)
                                    .arg(maxText)
                                    .arg(maxFile));
    }

    // A fresh path in the program folder.
    static QString workFile(const QString& name) {
        const QString path = dvtest::programFolder() + "/work/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        return path;
    }
    static QByteArray readAll(const QString& path) { return dv::TTextFile::ReadBytes(path); }
    static QByteArray gbk(const QString& s) { return dv::TTextFile::ToGbk(s); }

    QString configFile_;
    QByteArray savedConfig_;
    std::shared_ptr<TExtIniFile> settings_;
    bool connected_ = true;
};

} // namespace dvtest
