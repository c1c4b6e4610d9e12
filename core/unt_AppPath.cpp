/*
 * Decides which folder the program's data lives in and turns stored relative paths into full ones.
 * ProgramFolder chooses the folder once and caches it; Resolve builds a path in it, while Locate
 * also looks in the shipped folder for files that exist only there. The cached folder and the
 * shipped override are guarded by one mutex, which the public methods take and the helpers in the
 * unnamed namespace expect or don't need.
 */
#include "unt_AppPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace dv {
namespace {
QMutex g_mutex;
QString g_folder;
QString g_shipped;

// Used both for what gets copied from the shipped folder and for which first path part is put into
// lower case.
const char* const kTopFolders[] = {"data", "soft", "matrix", "com", "user", "help"};

void copyTreeIfMissing(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        const QString dst = to + "/" + rel;
        // A file already present is kept, so user changes survive a repeated fill.
        if (QFileInfo::exists(dst)) continue;
        // QFile::copy doesn't create missing folders.
        QDir().mkpath(QFileInfo(dst).absolutePath());
        QFile::copy(src, dst);
    }
}

void fillFromShipped(const QString& shipped, const QString& folder) {
    // The executable's folder may be a system folder full of other programs: only the
    // program's own data folders are its to copy.
    for (const char* top : kTopFolders) {
        const QString from = shipped + "/" + QLatin1String(top);
        if (QFileInfo(from).isDir()) copyTreeIfMissing(from, folder + "/" + QLatin1String(top));
    }
}


// Callers hold g_mutex.
QString shippedFolder() {
    if (!g_shipped.isEmpty()) return g_shipped;
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}
} // namespace

QString TAppPath::ShippedDataFolder() {
    QMutexLocker lock(&g_mutex);
    return shippedFolder();
}

// Tries the environment variable, then the shipped folder if writable, then a per-user folder.
// Only the last is filled with shipped files; with the variable set, Locate's fallback finds them
// instead.
QString TAppPath::ProgramFolder() {
    QMutexLocker lock(&g_mutex);
    if (!g_folder.isEmpty()) return g_folder;
    const QString env = qEnvironmentVariable("DEDIVANTIRO_HOME");
    if (!env.isEmpty()) {
        QDir().mkpath(env);
        g_folder = QDir::cleanPath(QFileInfo(env).absoluteFilePath());
        return g_folder;
    }
    // Calls the helper rather than ShippedDataFolder, which would lock the non-recursive mutex a
    // second time and hang.
    const QString exeDir = shippedFolder();
    if (QFileInfo(exeDir).isWritable()) {
        g_folder = QDir::cleanPath(exeDir);
        return g_folder;
    }
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty()) data = QDir::homePath() + "/.dediVantiro";
    QDir().mkpath(data);
    fillFromShipped(exeDir, data);
    g_folder = QDir::cleanPath(data);
    return g_folder;
}

void TAppPath::FillFromShipped(const QString& shipped, const QString& folder) { fillFromShipped(shipped, folder); }

// Does not touch a program folder that is already cached; call Reset afterwards if ProgramFolder
// should take it into account. An empty text removes the override.
void TAppPath::OverrideShippedDataFolder(const QString& folder) {
    QMutexLocker lock(&g_mutex);
    g_shipped = folder;
}

void TAppPath::Reset() {
    QMutexLocker lock(&g_mutex);
    g_folder.clear();
}

// Stored paths may use backslashes and mixed case, which matters on case-sensitive file systems:
// "\Data\X.dat" gives "data/X.dat" and "COM\FLT\A.dat" gives "com/flt/A.dat". Later parts keep
// their case, and a lone name such as "Data" is left alone as it has no folder part.
QString TAppPath::Normalize(const QString& relative) {
    QString p = relative;
    p.replace('\\', '/');
    while (p.startsWith('/')) p.remove(0, 1);
    QStringList parts = p.split('/');
    if (parts.isEmpty()) return p;
    for (const char* top : kTopFolders) {
        if (parts[0].compare(QLatin1String(top), Qt::CaseInsensitive) == 0 && parts.size() > 1) {
            parts[0] = QLatin1String(top);
            if (parts[0] == QLatin1String("com") && parts.size() > 2
                && (parts[1].compare("flt", Qt::CaseInsensitive) == 0
                    || parts[1].compare("func", Qt::CaseInsensitive) == 0
                    || parts[1].compare("360", Qt::CaseInsensitive) == 0)) {
                parts[1] = parts[1].toLower();
            }
            break;
        }
    }
    return parts.join('/');
}

QString TAppPath::Resolve(const QString& relative) {
    const QString n = Normalize(relative);
    QString folder = ProgramFolder();
    if (!folder.endsWith('/')) folder += '/';  // a folder at the root already ends in one
    return folder + n;
}

// Checks the program folder before the shipped one, so a user's copy hides the shipped file, and
// in each folder tries the spelling as stored before the normalized one. If nothing exists, the
// result is the same kind of path Resolve gives, inside the program folder.
QString TAppPath::Locate(const QString& relative) {
    QString asStored = relative;
    asStored.replace('\\', '/');
    while (asStored.startsWith('/')) asStored.remove(0, 1);
    const QString normal = Normalize(relative);
    QString home = ProgramFolder();
    if (!home.endsWith('/')) home += '/';
    QString shipped = QDir::cleanPath(ShippedDataFolder());
    if (!shipped.endsWith('/')) shipped += '/';
    for (const QString& folder : {home, shipped})
        for (const QString& rel : {asStored, normal})
            if (QFileInfo::exists(folder + rel)) return folder + rel;
    return home + normal;
}

} // namespace dv
