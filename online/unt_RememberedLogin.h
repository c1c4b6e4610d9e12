#pragma once
// The remembered member login: whether to remember the password, the last member name and the
// remembered password, in "member.ini" in the user's config folder (section
// "Software\Marowind\Vel3Dock", keys "RecPswd", "LastUser", "UserPswd"), readable by the user
// only. The password must come back to log in again, so it is enciphered (ChaCha20-Poly1305)
// under a random key of this machine's user in "member.key" beside it: it is not in the clear,
// but whoever can read the user's config folder can recover it, and the login window says so.
#include <QString>

namespace dv {

class TRememberedLogin {
public:
    struct TData {
        bool RecPswd = false;
        QString LastUser;
        QString Password;  // empty when not remembered
    };

    static QString Folder();
    static QString FileName();
    static QString KeyFileName();
    static QString Section() { return QStringLiteral("Software\\Marowind\\Vel3Dock"); }

    // Whatever cannot be read counts as not remembered (a password that does not open under the
    // key: none).
    static TData Load();
    // The file replaced as a whole, mode 0600; false when it could not be written.
    static bool Save(const TData& data);
    static QString LastUser() { return Load().LastUser; }

    // The stored form of a password and back; Open fails (false) for a text not sealed under
    // this user's key.
    static QString Seal(const QString& password);
    static bool Open(const QString& sealed, QString& password);

    // What the user is told before a password is remembered.
    static QString RecoverableNote();
};

} // namespace dv
