#pragma once
// Downloaded code (filter plug-ins, the updater) is used only when a detached Ed25519 signature,
// fetched from beside the file's address, verifies under the public key of the online
// configuration. The file is downloaded to a staging file, checked there, and only then moved
// into place; a file that fails the check is deleted and never loaded or started.
#include <QByteArray>
#include <QString>

namespace dv {

class TCodeSign {
public:
    // [Keys] CodeKey of "data/online.ini": Base64 of the 32 key bytes. Empty when missing or not
    // 32 bytes (then nothing verifies).
    static QByteArray PublicKey();

    // A signature file holds the 64 signature bytes as Base64 text; blanks and line breaks
    // around it are ignored. Empty when it is anything else.
    static QByteArray DecodeSignature(const QByteArray& text);
    static bool Verify(const QByteArray& data, const QByteArray& signatureText, const QByteArray& publicKey);
    // The whole file under the configured key; false with the reason.
    static bool VerifyFile(const QString& file, const QByteArray& signatureText, QString* why = nullptr);

    // Where the signature of an address or a file lies: beside it, with ".sig" appended.
    static QString SignatureUrl(const QString& url) { return url + QStringLiteral(".sig"); }
    static QString SignatureFile(const QString& file) { return file + QStringLiteral(".sig"); }

    // Checks the staged file and moves it over the target in one step (the old target stays
    // until then); the signature is kept beside the target so it can be checked again before
    // each use. A staged file that fails the check is deleted. executable: the owner may run it.
    static bool InstallVerified(const QString& staged, const QByteArray& signatureText, const QString& target,
                                bool executable, QString* why = nullptr);
    // Whether an installed file still matches the signature kept beside it.
    static bool CheckInstalled(const QString& file, QString* why = nullptr);

    // The message of a refused file.
    static QString RefusedText(const QString& name, const QString& why);
};

} // namespace dv
