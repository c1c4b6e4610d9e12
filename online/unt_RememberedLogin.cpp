/*
 * Keeps the member login between runs as a small ini text, with the password enciphered under a
 * key held in a second file. Save() passes the password through Seal() and writes the text with
 * writePrivate(); Load() parses the text and hands the stored form to Open(). Seal() may create
 * the key while Open() only reads it, so losing the key file loses the stored password, though the
 * name and the flag still load.
 */
#include "unt_RememberedLogin.h"

#include "unt_TextFile.h"
#include "unt_dgXml.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>

#include <nettle/chacha-poly1305.h>

namespace dv {
namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// QSaveFile writes beside the target and commit() renames over it, so a failed write leaves the
// previous file as it was. A false from the closing setPermissions comes after the file was
// replaced.
bool writePrivate(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // Before the first byte: the file is never readable by others, not even for a moment.
    f.setPermissions(kOwnerOnly);
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit() && QFile::setPermissions(path, kOwnerOnly);
}

QByteArray randomBytes(int n) {
    QByteArray b(n, Qt::Uninitialized);
    // Fills whole 32-bit words, so n must be a multiple of four: 32 key bytes are 8 words, 12
    // nonce bytes are 3. A remainder would stay uninitialized.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(b.data()), n / 4);
    return b;
}

// This user's key; made on first use when make is set.
QByteArray machineKey(bool make) {
    const QString path = TRememberedLogin::KeyFileName();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        // Asks for one byte more than a key has, so that a longer file is noticed. A file of the
        // wrong size counts as no key, and with make set a new one replaces it; passwords sealed
        // under the old key then no longer open.
        const QByteArray k = f.read(CHACHA_POLY1305_KEY_SIZE + 1);
        if (k.size() == CHACHA_POLY1305_KEY_SIZE) return k;
    }
    if (!make) return {};
    const QByteArray k = randomBytes(CHACHA_POLY1305_KEY_SIZE);
    // The key is handed out only once it is on disk; a password sealed under an unsaved key could
    // never be opened again.
    return writePrivate(path, k) ? k : QByteArray();
}

// Open() skips this prefix with mid(2), so its length must stay in step with that.
constexpr const char* kSealPrefix = "1:";

} // namespace

QString TRememberedLogin::Folder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (dir.isEmpty()) dir = QDir::homePath() + QStringLiteral("/.config/dediVantiro");
    return QDir::cleanPath(dir);
}

QString TRememberedLogin::FileName() { return Folder() + QStringLiteral("/member.ini"); }
QString TRememberedLogin::KeyFileName() { return Folder() + QStringLiteral("/member.key"); }

QString TRememberedLogin::Seal(const QString& password) {
    const QByteArray key = machineKey(true);
    if (key.isEmpty()) return {};
    // ChaCha20-Poly1305 must not use a nonce twice under one key, so each seal draws a new one. It
    // travels in the clear ahead of the ciphertext, because Open() needs it.
    const QByteArray nonce = randomBytes(CHACHA_POLY1305_NONCE_SIZE);
    const QByteArray plain = password.toUtf8();
    chacha_poly1305_ctx ctx;
    chacha_poly1305_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.constData()));
    chacha_poly1305_set_nonce(&ctx, reinterpret_cast<const uint8_t*>(nonce.constData()));
    QByteArray out = nonce;
    // Nonce, ciphertext, tag: an 8-byte password gives 12 + 8 + 16 = 36 bytes.
    out.resize(nonce.size() + plain.size() + CHACHA_POLY1305_DIGEST_SIZE);
    auto* dst = reinterpret_cast<uint8_t*>(out.data()) + nonce.size();
    chacha_poly1305_encrypt(&ctx, size_t(plain.size()), dst, reinterpret_cast<const uint8_t*>(plain.constData()));
    chacha_poly1305_digest(&ctx, CHACHA_POLY1305_DIGEST_SIZE, dst + plain.size());
    return QString::fromLatin1(kSealPrefix) + QString::fromLatin1(TdgCodec::Base64Encode(out));
}

bool TRememberedLogin::Open(const QString& sealed, QString& password) {
    password.clear();
    if (!sealed.startsWith(QLatin1String(kSealPrefix))) return false;
    QByteArray data;
    if (!TdgCodec::Base64Decode(sealed.mid(2).toLatin1(), data)) return false;
    // Keeps n below from going negative; exactly 28 bytes is a sealed empty password.
    if (data.size() < CHACHA_POLY1305_NONCE_SIZE + CHACHA_POLY1305_DIGEST_SIZE) return false;
    const QByteArray key = machineKey(false);
    if (key.isEmpty()) return false;
    const int n = int(data.size()) - CHACHA_POLY1305_NONCE_SIZE - CHACHA_POLY1305_DIGEST_SIZE;
    chacha_poly1305_ctx ctx;
    chacha_poly1305_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.constData()));
    chacha_poly1305_set_nonce(&ctx, reinterpret_cast<const uint8_t*>(data.constData()));
    QByteArray plain(n, Qt::Uninitialized);
    const auto* src = reinterpret_cast<const uint8_t*>(data.constData()) + CHACHA_POLY1305_NONCE_SIZE;
    chacha_poly1305_decrypt(&ctx, size_t(n), reinterpret_cast<uint8_t*>(plain.data()), src);
    uint8_t tag[CHACHA_POLY1305_DIGEST_SIZE];
    // The tag covers the ciphertext, so it is taken after decryption has run over all of it.
    // Another key or a changed byte gives a different tag, and password then stays empty.
    chacha_poly1305_digest(&ctx, CHACHA_POLY1305_DIGEST_SIZE, tag);
    if (QByteArray(reinterpret_cast<const char*>(tag), CHACHA_POLY1305_DIGEST_SIZE) != data.right(CHACHA_POLY1305_DIGEST_SIZE))
        return false;
    password = QString::fromUtf8(plain);
    return true;
}

TRememberedLogin::TData TRememberedLogin::Load() {
    TData d;
    bool ok = false;
    const QString text = TTextFile::ReadGbk(FileName(), &ok);
    if (!ok) return d;
    bool inSection = false;
    QString stored;
    for (const QString& line : TTextFile::SplitLines(text)) {
        if (line.startsWith(u'[')) {
            inSection = line.compare(u'[' + Section() + u']', Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection) continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        // Splits at the first equals sign, so a name such as "a=b" comes back whole. The name is
        // also kept untrimmed, unlike the other two values.
        const QString key = line.left(eq), value = line.mid(eq + 1);
        if (key == QLatin1String("RecPswd")) d.RecPswd = value.trimmed() == QLatin1String("1");
        else if (key == QLatin1String("LastUser")) d.LastUser = value;
        else if (key == QLatin1String("UserPswd")) stored = value.trimmed();
    }
    // Done after the loop, so the order of the keys in the file does not matter. When Open()
    // fails, RecPswd stays true with an empty Password.
    if (d.RecPswd && !stored.isEmpty()) Open(stored, d.Password);
    return d;
}

bool TRememberedLogin::Save(const TData& data) {
    QString user = data.LastUser;
    // A line break in the name would start a new line in the file, which Load() could read as
    // another key.
    user.replace(u'\r', u' ').replace(u'\n', u' ');
    const QString sealed = data.RecPswd && !data.Password.isEmpty() ? Seal(data.Password) : QString();
    // Name and sealed text go in through one arg() call, so a "%3" inside the name is not taken
    // for a placeholder.
    const QString text = u'[' + Section() + QStringLiteral("]\r\nRecPswd=%1\r\nLastUser=%2\r\nUserPswd=%3\r\n")
                                                 .arg(data.RecPswd ? 1 : 0)
                                                 .arg(user, sealed);
    return writePrivate(FileName(), TTextFile::ToGbk(text));
}

QString TRememberedLogin::RecoverableNote() {
    return QStringLiteral("密码将加密保存在本机您的用户配置文件夹中（%1）。\r\n"
                          "能读取该文件夹的人可以从中还原出您的密码，请不要在公用电脑上保存密码。")
        .arg(QDir::toNativeSeparators(Folder()));
}

} // namespace dv
