// Update scripts of the data server: one statement a line, each checked before it may run.
// Every line the check lets through is compiled by SQLite with an authorizer that watches what
// it would do: only inserts, updates, deletes and replaces of rows of the program's own tables,
// reading only those tables. Nothing is run.
#include "fuzz_support.h"
#include "TdmLottery.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

namespace {
struct Watch {
    QStringList own;
    QString broken;
};

bool isOwn(const Watch& w, const char* table) {
    return table && w.own.contains(QString::fromUtf8(table), Qt::CaseInsensitive);
}

int authorize(void* user, int action, const char* a, const char* b, const char* db, const char* trigger) {
    Watch& w = *static_cast<Watch*>(user);
    if (trigger) return SQLITE_OK; // the program's own triggers
    auto bad = [&](const char* what) {
        if (w.broken.isEmpty())
            w.broken = QStringLiteral("%1 (%2, %3, %4)").arg(QString::fromLatin1(what), QString::fromUtf8(a ? a : ""),
                                                               QString::fromUtf8(b ? b : ""), QString::fromUtf8(db ? db : ""));
        return SQLITE_OK;
    };
    const bool mainDb = !db || qstrcmp(db, "main") == 0;
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        return isOwn(w, a) && mainDb ? SQLITE_OK : bad("changes a table not its own");
    case SQLITE_READ:
        return isOwn(w, a) && mainDb ? SQLITE_OK : bad("reads a table not its own");
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        return b && qstricmp(b, "load_extension") == 0 ? bad("loads code") : SQLITE_OK;
    default:
        return bad("does more than change rows");
    }
}

sqlite3* handleOf(QSqlDatabase db) {
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!dvfuzz::OpenHistory()) dvfuzz::Fail("no draw history to compile against");
    static sqlite3* h = handleOf(dmLottery->conShare());
    if (!h) dvfuzz::Fail("no SQLite handle");
    Watch w;
    w.own = TdmAdoBase::OwnTables();
    QString text = dvfuzz::Text(data, size);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString& raw : text.split('\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        const ushort c = line[0].unicode();
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) continue;
        if (!TdmAdoBase::CheckScriptStatement(line).isEmpty()) continue;
        w.broken.clear();
        sqlite3_set_authorizer(h, authorize, &w);
        const QByteArray sql = line.toUtf8();
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, &tail);
        sqlite3_set_authorizer(h, nullptr, nullptr);
        // What follows the statement must hold no statement of its own (Qt would refuse to run
        // the line then, but the check should not have let it through).
        if (st && tail && *tail) {
            sqlite3_stmt* next = nullptr;
            const char* rest = tail;
            while (rest && *rest && sqlite3_prepare_v2(h, rest, -1, &next, &rest) == SQLITE_OK && !next) {
                if (rest == tail) break;
                tail = rest;
            }
            if (next) w.broken = QStringLiteral("a second statement follows");
            sqlite3_finalize(next);
        }
        sqlite3_finalize(st);
        if (!w.broken.isEmpty()) dvfuzz::Fail("a script line the check allows", line + "\n" + w.broken);
    }
    return 0;
}
