/*
 * Checks files against detached Ed25519 signatures and moves a staged file into place once its
 * signature verifies. InstallVerified and CheckInstalled both go through VerifyFile, which takes
 * the key from the online configuration and leaves the decoding and the arithmetic to Verify.
 * Installing stores the signature text beside the target, and CheckInstalled reads it back from
 * there later. Failures come back as false, with a readable reason if the caller passed a pointer
 * for it.
 */
#include "unt_CodeSign.h"

#include "unt_OnlineConfig.h"
#include "unt_TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <nettle/eddsa.h>
#include <system_error>

namespace dv {

QByteArray TCodeSign::PublicKey() {
    const QByteArray key = QByteArray::fromBase64(TOnlineConfig::Value("Keys", "CodeKey").toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    // A wrong length gives an empty key, which VerifyFile reports as a key that is not configured.
    return key.size() == ED25519_KEY_SIZE ? key : QByteArray();
}

QByteArray TCodeSign::DecodeSignature(const QByteArray& text) {
    const auto r = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // Strict decoding refuses stray characters inside the text; only blanks at its ends are
    // trimmed off beforehand.
    if (!r || r.decoded.size() != ED25519_SIGNATURE_SIZE) return {};
    return r.decoded;
}

bool TCodeSign::Verify(const QByteArray& data, const QByteArray& signatureText, const QByteArray& publicKey) {
    const QByteArray sig = DecodeSignature(signatureText);
    // The nettle call gets no lengths for key and signature and reads a fixed 32 and 64 bytes, so
    // both sizes must be settled before it.
    if (sig.isEmpty() || publicKey.size() != ED25519_KEY_SIZE) return false;
    return ed25519_sha512_verify(reinterpret_cast<const uint8_t*>(publicKey.constData()), size_t(data.size()),
                                 reinterpret_cast<const uint8_t*>(data.constData()),
                                 reinterpret_cast<const uint8_t*>(sig.constData())) == 1;
}

bool TCodeSign::VerifyFile(const QString& file, const QByteArray& signatureText, QString* why) {
    auto failWith = [why](const QString& text) {
        if (why) *why = text;
        return false;
    };
    const QByteArray key = PublicKey();
    // Key and signature are tested before the file is opened, so each cause gets its own message
    // instead of a general mismatch.
    if (key.isEmpty()) return failWith(QStringLiteral("没有配置校验签名的公钥"));
    if (DecodeSignature(signatureText).isEmpty()) return failWith(QStringLiteral("没有取得有效的签名"));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return failWith(QStringLiteral("文件无法读取"));
    if (!Verify(f.readAll(), signatureText, key)) return failWith(QStringLiteral("签名不符"));
    return true;
}

bool TCodeSign::InstallVerified(const QString& staged, const QByteArray& signatureText, const QString& target,
                                bool executable, QString* why) {
    if (!VerifyFile(staged, signatureText, why)) {
        QFile::remove(staged);
        return false;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    // The signature first: a target without its signature is never taken as checked.
    const QString sigFile = SignatureFile(target);
    QFile::remove(sigFile);
    std::error_code ec;
    // A rename swaps the target in one step, which works only within one file system, so the
    // staging file has to lie on the same one as the target.
    std::filesystem::rename(QFile::encodeName(staged).toStdString(), QFile::encodeName(target).toStdString(), ec);
    if (ec) {
        QFile::remove(staged);
        if (why) *why = QStringLiteral("文件无法放到 %1").arg(QDir::toNativeSeparators(target));
        return false;
    }
    if (executable)
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner | QFile::ExeUser);
    // Without the kept signature the file counts as unchecked at its next use and is fetched anew.
    TTextFile::WriteBytes(sigFile, signatureText.trimmed() + "\n");
    return true;
}

bool TCodeSign::CheckInstalled(const QString& file, QString* why) {
    if (!QFileInfo::exists(file)) {
        if (why) *why = QStringLiteral("文件不存在");
        return false;
    }
    QFile sig(SignatureFile(file));
    if (!sig.open(QIODevice::ReadOnly)) {
        if (why) *why = QStringLiteral("没有签名");
        return false;
    }
    // Base64 of 64 bytes takes 88 characters, so 4096 bytes leave ample room for blanks around it.
    return VerifyFile(file, sig.read(4096), why);
}

QString TCodeSign::RefusedText(const QString& name, const QString& why) {
    return QStringLiteral("下载的文件没有通过签名校验（%1），已被删除，不会使用：\r\n%2").arg(why, name);
}

} // namespace dv
