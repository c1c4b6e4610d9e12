#pragma once
// Tests of the purchase service's client and of the windows that use it: a stand-in service on
// 127.0.0.1 whose root, message key (enciphered under a pass phrase of the test's own), short
// time-outs and pool wait go into the test process's online configuration.
#include "dv_online_fixture.h"
#include "dv_purchase_service.h"
#include "unt_TextFile.h"
#include "unt_daigou.h"

namespace dvtest {

// The key of the stand-in, and how the configuration holds it.
inline QString serviceKey() { return QStringLiteral("loopback-key-0123456789A"); }
inline QString serviceKeyCipher() { return QStringLiteral("9eYMBmp332dUwXGuKow4BrzQ+LJSKKJQ"); }
inline QString servicePassPhrase() { return QStringLiteral("tEst-Phrase_26chars!@#4567"); }

class PurchaseTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        service_ = std::make_unique<PurchaseService>(serviceKey());
        writeServiceConfig();
    }
    void TearDown() override {
        dv::unt_daigou::ModuleEnd();
        service_.reset();
        OnlineTest::TearDown();
    }

    // The online configuration with a [Service] section for the stand-in (extra lines appended
    // to it); the module reads it again at its next use.
    void writeServiceConfig(const QString& extra = QString(), const QString& root = QString()) {
        dv::unt_daigou::ModuleEnd();
        if (base_.isEmpty()) base_ = dv::TTextFile::ReadGbk(configFile_);
        dv::TTextFile::WriteGbk(configFile_,
                                base_ + QStringLiteral("[Service]\r\nRoot=%1\r\nMessageKey=%2\r\nPassPhrase=%3\r\n"
                                                       "ConnectTimeout=1500\r\nReadTimeout=1500\r\nPoolWait=300\r\n")
                                            .arg(root.isEmpty() ? service_->root() : root, serviceKeyCipher(),
                                                 servicePassPhrase())
                                    + extra);
    }

    PurchaseService& service() { return *service_; }

    std::unique_ptr<PurchaseService> service_;
    QString base_;
};

} // namespace dvtest

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}'; }
