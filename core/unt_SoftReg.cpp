/*
 * Stores registry-style values in an INI file. Reads and writes both reduce the key path to a
 * section name, look up the file's path afresh and go through TExtIniFile; the named getters and
 * setters only supply key, value name and default. File errors stop here and turn into the default
 * or false. The only state held in memory is the program's key, guarded by a mutex.
 */
#include "unt_SoftReg.h"

#include "unt_ExtIniFile.h"

#include <QDateTime>
#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace {

// Guards g_softKey; SoftKey hands out a copy, so callers never hold a reference into the shared
// string.
QMutex g_keyMutex;
QString g_softKey = QStringLiteral("\\software\\Vtr\\dazezo");

// "\software\Vtr\dazezo", "software/Vtr/dazezo\" and the like name one key.
QString sectionOf(const QString& keyPath) {
    // "/software/Vtr/dazezo/" becomes "software\Vtr\dazezo". A path of separators alone becomes
    // empty, which both callers reject.
    QString s = keyPath;
    s.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (s.startsWith(QLatin1Char('\\'))) s.remove(0, 1);
    while (s.endsWith(QLatin1Char('\\'))) s.chop(1);
    return s;
}

// A value is one line of the file; a line break would cut it and forge the next key.
bool isStorable(const QString& s) {
    return !s.contains(QLatin1Char('\r')) && !s.contains(QLatin1Char('\n'));
}

} // namespace

QString TSoftReg::MachineIniPath() {
    const QString env = qEnvironmentVariable("DEDIVANTIRO_MACHINE_INI");
    if (!env.isEmpty()) return QDir::cleanPath(env);
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (dir.isEmpty()) dir = QDir::homePath() + QStringLiteral("/.config/dediVantiro");
    return QDir::cleanPath(dir + QStringLiteral("/machine.ini"));
}

QString TSoftReg::SoftKey() {
    QMutexLocker lock(&g_keyMutex);
    return g_softKey;
}

void TSoftReg::SetSoftKey(const QString& keyPath) {
    QMutexLocker lock(&g_keyMutex);
    g_softKey = keyPath;
}

QString TSoftReg::ReadHklmString(const QString& keyPath, const QString& valueName, const QString& defaultValue) {
    const QString section = sectionOf(keyPath);
    if (section.isEmpty() || valueName.isEmpty()) return defaultValue;
    try {
        // Reads with an empty default, so a missing value and an empty one look the same and both
        // give the caller's default.
        const QString v = TExtIniFile::ForPath(MachineIniPath())->ReadString(section, valueName, QString());
        return v.isEmpty() ? defaultValue : v;
    } catch (const EFileError&) {
        return defaultValue;
    }
}

bool TSoftReg::WriteHklmString(const QString& keyPath, const QString& valueName, const QString& text) {
    const QString section = sectionOf(keyPath);
    // An "=" in the name would shift the point where the line splits into name and text; in the
    // text itself it is allowed. Everything is checked before the file is touched.
    if (section.isEmpty() || valueName.isEmpty() || valueName.contains(QLatin1Char('='))
        || !isStorable(section) || !isStorable(valueName) || !isStorable(text))
        return false;
    try {
        TExtIniFile::ForPath(MachineIniPath())->WriteString(section, valueName, text);
        return true;
    } catch (const EFileError&) {
        return false;
    }
}

// The default has 8 digits where a written stamp has 14, so code that parses the result must
// accept both lengths.
QString TSoftReg::GetDataUpdateTime() {
    return ReadHklmString(SoftKey(), QStringLiteral("dataupdate"), QStringLiteral("19990101"));
}

bool TSoftReg::SetDataUpdateTime(const QString& text) {
    // A text handed in is stored as it is, with no check of its format.
    const QString value = text.isEmpty()
        ? QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))
        : text;
    return WriteHklmString(SoftKey(), QStringLiteral("dataupdate"), value);
}

QString TSoftReg::GetTsPrinterPath() {
    // The sections of the other programs are fixed and do not follow SetSoftKey; an empty result
    // means no path is registered.
    return ReadHklmString(QStringLiteral("\\software\\TSPrinter"), QStringLiteral("path"), QString());
}

QString TSoftReg::GetKqPrinterPath() {
    return ReadHklmString(QStringLiteral("\\software\\KQPrinter"), QStringLiteral("path"), QString());
}

QString TSoftReg::GetBuyClientPath() {
    return ReadHklmString(QStringLiteral("\\software\\vodev"), QStringLiteral("path"), QString());
}
