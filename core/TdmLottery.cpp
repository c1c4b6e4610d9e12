/*
 * Opens the draw-history database and brings its tables into being. OpenDatabase reduces the
 * connection string to a path, fills in a missing default file from the shipped copy, opens it
 * through the base class and runs SchemaStatements in one transaction. On a schema or commit
 * failure the connection is closed again and the message stays in LastError. DateTimeText and
 * TextDateTime convert between date-times and the stored text.
 */
#include "TdmLottery.h"

#include "unt_AppPath.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

TdmLottery* dmLottery = nullptr;

namespace {
constexpr int kSchemaVersion = 1;
const char* const kDateTimeFormat = "yyyy-MM-dd HH:mm:ss";
} // namespace

TdmLottery::TdmLottery() { qryIssue_ = std::make_unique<QSqlQuery>(conShare()); }

// Runs before the base destructor, so qryIssue_ is gone when the connection is removed.
TdmLottery::~TdmLottery() {
    qryIssue_.reset();
    // Another instance going away leaves the global pointer alone.
    if (dmLottery == this) dmLottery = nullptr;
}

QString TdmLottery::DefaultDatabasePath() { return dv::TAppPath::Resolve(QStringLiteral("Data\\dazezo.db")); }

QString TdmLottery::ShippedDatabasePath() {
    return dv::TAppPath::ShippedDataFolder() + QStringLiteral("/data/dazezo.db");
}

// IF NOT EXISTS leaves present tables as they are, so a column added here does not reach files
// that already hold the table.
QStringList TdmLottery::SchemaStatements() {
    QString miss;
    // Each piece starts with a comma so that it can follow InheritNumRB.
    for (int i = 1; i <= 35; ++i) miss += QStringLiteral(", MissR%1 INTEGER").arg(i);
    for (int i = 1; i <= 12; ++i) miss += QStringLiteral(", MissB%1 INTEGER").arg(i);
    // Keep in step with tools/make_history_db (a test compares the shipped file with these).
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS FL_Issue (LotIssue TEXT NOT NULL PRIMARY KEY, "
                       "EndTime TEXT, Result TEXT, Result2 TEXT, Result3 TEXT, Sale INTEGER, "
                       "Count1 INTEGER, Count2 INTEGER, Count3 INTEGER, Bonus1 INTEGER, "
                       "Bonus2 INTEGER, Bonus3 INTEGER, Memo TEXT)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_FL_Issue_EndTime ON FL_Issue (EndTime)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS FL_MediaCommend (LotIssue TEXT NOT NULL, "
                       "MediaName TEXT NOT NULL, Commend TEXT, FsCount INTEGER, MatchNum INTEGER, "
                       "BaseHit INTEGER, PRIMARY KEY (LotIssue, MediaName))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS FL_KJStat (LotIssue TEXT NOT NULL PRIMARY KEY, "
                       "MissSumR INTEGER, MissSumRB INTEGER, InheritNumR INTEGER, "
                       "InheritNumRB INTEGER")
            + miss + QStringLiteral(")"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS tmp_ShotQueryResult (ChipID INTEGER, ChipStr TEXT, "
                       "WinName TEXT, WinGrade INTEGER, WinBonus INTEGER)"),
    };
}

QString TdmLottery::DateTimeText(const QDateTime& t) {
    return t.isValid() ? t.toString(QLatin1String(kDateTimeFormat)) : QString();
}

QDateTime TdmLottery::TextDateTime(const QString& text) {
    const QString s = text.trimmed();
    QDateTime t = QDateTime::fromString(s, QLatin1String(kDateTimeFormat));
    if (!t.isValid()) t = QDateTime::fromString(s, Qt::ISODate);
    // A bare date counts as midnight.
    if (!t.isValid()) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid()) t = QDateTime(d, QTime(0, 0));
    }
    return t;
}

bool TdmLottery::OpenDatabase(const QString& connectionString) {
    // A file path; an ADO-style "...;Data Source=<path>;..." is read for its path.
    QString source = connectionString;
    const int at = int(source.indexOf(QLatin1String("Data Source="), 0, Qt::CaseInsensitive));
    // 12 is the length of "Data Source="; text such as Mode=1;Data Source=a.db;X=2 gives a.db.
    if (at >= 0) source = source.mid(at + 12).section(';', 0, 0);
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(source.trimmed()));
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // First start: the program's own file begins as the shipped draw history.
        const QString shipped = ShippedDatabasePath();
        if (path == QDir::cleanPath(DefaultDatabasePath()) && QFileInfo::exists(shipped)
            && QFileInfo(shipped).canonicalFilePath() != QFileInfo(path).absoluteFilePath()) {
            // The copy takes over the source's permissions, so owner write is added in case the
            // shipped file is read-only. A failed copy is not fatal: the opening then starts an
            // empty file.
            if (QFile::copy(shipped, path))
                QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        }
    }
    if (!OpenConnection(path)) return false;
    QSqlDatabase db = conShare();
    db.transaction();
    for (const QString& stmt : SchemaStatements()) {
        if (!ExecSQL(stmt)) {
            db.rollback();
            DataModuleDestroy();
            return false;
        }
    }
    // A file with no stamp reads 0 and gets 1; a higher stamp is kept.
    if (QueryInt(QStringLiteral("PRAGMA user_version"), 0) < kSchemaVersion)
        ExecSQL(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    if (!db.commit()) {
        SetLastError(db.lastError().text());
        DataModuleDestroy();
        return false;
    }
    // OpenConnection rebuilt only the base class's queries, so this one is renewed here;
    // references to the old qryIssue() object end.
    qryIssue_ = std::make_unique<QSqlQuery>(db);
    return true;
}
