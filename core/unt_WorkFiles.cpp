/*
 * Builds the names of a save's temporary file, recognises such files again and deletes the ones
 * left behind. TempTemplate and IsOwnTemporary have to agree on the name, because RemoveStale
 * picks files by name and age. Its extra folders come as a list such as RememberedFolders returns.
 */
#include "unt_WorkFiles.h"

#include "unt_ExtIniFile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace dv {

namespace {
const QString kSaveMark = QStringLiteral(".dvsave-");

bool removeIn(const QString& folder, bool recursive, qint64 minAgeSecs, int& removed) {
    // QDir::Hidden is needed because save files start with a dot, which Unix-like systems treat as
    // hidden.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        if (fi.isSymLink() || !TWorkFiles::IsOwnTemporary(fi.fileName())) continue;
        // A time stamp in the future gives a negative age, so such a file is kept; a minimum of 0
        // skips the age test.
        if (minAgeSecs > 0 && fi.lastModified().toUTC().secsTo(now) < minAgeSecs) continue;
        if (QFile::remove(fi.filePath())) ++removed;
    }
    return true;
}
} // namespace

QString TWorkFiles::TempTemplate(const QString& target) {
    const QFileInfo fi(target);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + kSaveMark + QStringLiteral("XXXXXX");
}

bool TWorkFiles::IsOwnTemporary(const QString& fileName) {
    // The six characters at the end match the six X of TempTemplate: ".a.kqp.dvsave-x7Q2bZ"
    // passes, ".a.kqp.dvsave-x7" does not.
    static const QRegularExpression save(QStringLiteral("^\\..+\\.dvsave-[A-Za-z0-9]{6}$"));
    static const QRegularExpression part(QStringLiteral("^~.+\\.saving$"));
    return save.match(fileName).hasMatch() || part.match(fileName).hasMatch();
}

int TWorkFiles::RemoveStale(const QString& programFolder, const QStringList& otherFolders, qint64 minAgeOutsideSecs) {
    int removed = 0;
    // Canonical paths let the comparisons below see through links and ".."; a folder that does not
    // exist gives an empty one.
    const QString home = QFileInfo(programFolder).canonicalFilePath();
    if (!home.isEmpty()) removeIn(home, true, 0, removed);
    QSet<QString> seen;
    for (const QString& f : otherFolders) {
        const QFileInfo fi(f);
        if (!fi.isAbsolute() || !fi.isDir()) continue;
        const QString c = fi.canonicalFilePath();
        // The program folder and its sub-folders were done above.
        if (c.isEmpty() || seen.contains(c) || (!home.isEmpty() && (c == home || c.startsWith(home + '/')))) continue;
        seen.insert(c);
        removeIn(c, false, minAgeOutsideSecs, removed);
    }
    return removed;
}

QStringList TWorkFiles::RememberedFolders() {
    QStringList out;
    // If the settings cannot be read, the folders gathered so far are returned.
    try {
        auto ini = TExtIniFile::AppSettings();
        QStringList keys;
        ini->ReadSection(QStringLiteral("SYSTEM"), keys);
        for (const QString& k : keys) {
            const QString v = ini->ReadString(QStringLiteral("SYSTEM"), k, QString()).trimmed();
            if (!v.isEmpty() && QDir::isAbsolutePath(v)) out << v;
        }
    } catch (const EFileError&) {
    }
    return out;
}

} // namespace dv
