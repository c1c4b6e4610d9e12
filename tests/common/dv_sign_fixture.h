#pragma once
// A key pair made for the test process, for the signatures of downloaded code: the public half
// goes into the test's online configuration, the private half signs what the stand-in servers
// hand out. Never the shipped key (whose private half does not exist).
#include "unt_TextFile.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <nettle/eddsa.h>

namespace dvtest {

class TestSigner {
public:
    TestSigner() {
        priv_.resize(ED25519_KEY_SIZE);
        for (char& c : priv_) c = char(QRandomGenerator::global()->bounded(256));
        pub_.resize(ED25519_KEY_SIZE);
        ed25519_sha512_public_key(bytes(pub_), bytes(priv_));
    }
    QByteArray publicKey() const { return pub_; }
    // The signature file's text for the data.
    QByteArray sign(const QByteArray& data) const {
        QByteArray sig(ED25519_SIGNATURE_SIZE, '\0');
        ed25519_sha512_sign(bytes(pub_), bytes(priv_), size_t(data.size()), bytes(data), bytes(sig));
        return sig.toBase64() + "\r\n";
    }
    // Adds the public key to an online configuration file.
    void installInto(const QString& configFile) const {
        QByteArray text = dv::TTextFile::ReadBytes(configFile);
        text += "\r\n[Keys]\r\nCodeKey=" + pub_.toBase64() + "\r\n";
        dv::TTextFile::WriteBytes(configFile, text);
    }

private:
    static uint8_t* bytes(QByteArray& a) { return reinterpret_cast<uint8_t*>(a.data()); }
    static const uint8_t* bytes(const QByteArray& a) { return reinterpret_cast<const uint8_t*>(a.constData()); }
    QByteArray priv_;
    QByteArray pub_;
};

} // namespace dvtest
