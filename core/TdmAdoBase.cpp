/*
 * Owns one named SQLite connection and runs everything through it: parameterised statements,
 * single-value queries and scripts from outside. The constructor registers the connection closed,
 * OpenConnection opens a file on it, and the helpers report a closed database instead of opening
 * it. Value queries go through FirstValue and Run, which use qryPrivate_ unless the caller passes
 * a query, and errors land in lastError_. Script lines take a separate path: Tokenize splits each
 * one, CheckScriptStatement matches the tokens against lists of tables, words and functions, and
 * ExecScript runs those that pass.
 */
#include "TdmAdoBase.h"

#include "unt_TextFile.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>

namespace {

// Qt replaces a connection when its name is registered again, so each instance takes its own
// number.
QAtomicInt g_connectionSerial;

// ---- the check of outside script lines -------------------------------------------------

enum class TokKind { Word, QuotedName, String, Number, Punct };

// Quoted names keep their case and their own kind, so a quoted keyword is not taken for a keyword.
struct Token {
    TokKind kind;
    QString text;   // words upper-cased; quoted names without their quotes
};

// Splits one SQLite statement into tokens; False on text it cannot read with certainty.
bool Tokenize(const QString& s, QList<Token>& out, QString& why) {
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const int end = int(s.indexOf(QLatin1String("*/"), i + 2));
            if (end < 0) { why = QStringLiteral("注释没有结束"); return false; }
            i = end + 2;
            continue;
        }
        if (c == '\'') {
            QString v;
            ++i;
            for (;;) {
                if (i >= n) { why = QStringLiteral("字符串没有结束"); return false; }
                if (s[i] == '\'') {
                    // A doubled quote stands for one quote in the text: 'it''s' gives it's.
                    if (i + 1 < n && s[i + 1] == '\'') { v += '\''; i += 2; continue; }
                    ++i;
                    break;
                }
                v += s[i++];
            }
            out.append({TokKind::String, v});
            continue;
        }
        if (c == '"' || c == '`' || c == '[') {
            const QChar close = c == '[' ? QChar(']') : c;
            QString v;
            ++i;
            for (;;) {
                if (i >= n) { why = QStringLiteral("名称没有结束"); return false; }
                if (s[i] == close) {
                    if (close != ']' && i + 1 < n && s[i + 1] == close) { v += close; i += 2; continue; }
                    ++i;
                    break;
                }
                v += s[i++];
            }
            out.append({TokKind::QuotedName, v});
            continue;
        }
        if (c.isLetter() || c == '_') {
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == '_' || s[j] == '$')) ++j;
            out.append({TokKind::Word, s.mid(i, j - i).toUpper()});
            i = j;
            continue;
        }
        if (c.isDigit() || (c == '.' && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == '.')) ++j;
            out.append({TokKind::Number, s.mid(i, j - i)});
            i = j;
            continue;
        }
        // Script lines are executed without bound values, so a placeholder is refused here.
        if (c == '?' || c == ':' || c == '@' || c == '$') {
            why = QStringLiteral("脚本语句不能带参数");
            return false;
        }
        out.append({TokKind::Punct, QString(c)});
        ++i;
    }
    return true;
}

bool IsName(const Token& t) { return t.kind == TokKind::Word || t.kind == TokKind::QuotedName; }

const QSet<QString>& AllowedFunctions() {
    static const QSet<QString> f = {
        "ABS", "COALESCE", "IFNULL", "NULLIF", "LENGTH", "LOWER", "UPPER", "TRIM", "LTRIM", "RTRIM",
        "SUBSTR", "SUBSTRING", "REPLACE", "ROUND", "MAX", "MIN", "DATE", "DATETIME", "TIME",
        "STRFTIME", "JULIANDAY", "INSTR", "CAST", "COUNT", "SUM", "AVG", "TOTAL"};
    return f;
}

// Words that may stand before "(" without being a function call.
const QSet<QString>& KeywordsBeforeParen() {
    static const QSet<QString> k = {
        "VALUES", "IN", "EXISTS", "AND", "OR", "NOT", "WHERE", "ON", "SET", "AS", "CASE", "WHEN",
        "THEN", "ELSE", "LIKE", "IS", "BETWEEN", "SELECT", "FROM", "BY", "HAVING", "DISTINCT",
        "CONFLICT", "RETURNING", "GLOB", "NULL", "ALL", "UNION", "USING", "LIMIT", "OFFSET"};
    return k;
}

const QSet<QString>& ForbiddenWords() {
    static const QSet<QString> k = {
        "ATTACH", "DETACH", "PRAGMA", "CREATE", "DROP", "ALTER", "VACUUM", "BEGIN", "COMMIT",
        "ROLLBACK", "SAVEPOINT", "RELEASE", "REINDEX", "ANALYZE", "TRIGGER", "WITH",
        "RECURSIVE", "INDEXED", "TEMP", "TEMPORARY", "VIRTUAL", "TRANSACTION"};
    return k;
}

bool IsOwnTable(const QString& name) {
    for (const QString& t : TdmAdoBase::OwnTables())
        if (t.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

// ---- module ----------------------------------------------------------------------------

TdmAdoBase::TdmAdoBase() {
    connectionName_ = QStringLiteral("dv_share_%1").arg(g_connectionSerial.fetchAndAddRelaxed(1));
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    MakeQueries();
}

TdmAdoBase::~TdmAdoBase() {
    DataModuleDestroy();
    // Query objects must be gone before removeDatabase, since Qt expects no query to be using a
    // connection that is removed.
    qryPrivate_.reset();
    dstPrivate_.reset();
    qryPublic_.reset();
    dstPublic_.reset();
    QSqlDatabase::removeDatabase(connectionName_);
}

void TdmAdoBase::MakeQueries() {
    const QSqlDatabase db = conShare();
    qryPrivate_ = std::make_unique<QSqlQuery>(db);
    dstPrivate_ = std::make_unique<QSqlQuery>(db);
    qryPublic_ = std::make_unique<QSqlQuery>(db);
    dstPublic_ = std::make_unique<QSqlQuery>(db);
}

// The false argument stops Qt from opening a closed connection as a side effect of the lookup.
QSqlDatabase TdmAdoBase::conShare() const { return QSqlDatabase::database(connectionName_, false); }

bool TdmAdoBase::IsOpen() const { return conShare().isOpen(); }

const QStringList& TdmAdoBase::OwnTables() {
    static const QStringList t = {QStringLiteral("FL_Issue"), QStringLiteral("FL_MediaCommend"),
                                  QStringLiteral("FL_KJStat")};
    return t;
}

bool TdmAdoBase::OpenConnection(const QString& fileName) {
    DataModuleDestroy();
    QSqlDatabase db = conShare();
    db.setDatabaseName(fileName);
    // Another copy of the program may hold a write lock for a moment.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
    if (!db.open()) {
        lastError_ = db.lastError().text();
        return false;
    }
    // The shared query objects are replaced here, so references taken from qryPrivate() and its
    // siblings before the opening are dangling afterwards.
    MakeQueries();
    return true;
}

void TdmAdoBase::DataModuleDestroy() {
    // Active statements are ended before the close. Only the four shared queries are known here;
    // queries built elsewhere are their owners' concern.
    for (auto* q : {qryPrivate_.get(), dstPrivate_.get(), qryPublic_.get(), dstPublic_.get()})
        if (q) q->finish();
    QSqlDatabase db = conShare();
    if (db.isOpen()) db.close();
}

bool TdmAdoBase::Run(QSqlQuery& q, const QString& sql, const QVariantList& params) {
    q.finish();
    if (!q.prepare(sql)) {
        lastError_ = q.lastError().text();
        return false;
    }
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    if (!q.exec()) {
        lastError_ = q.lastError().text();
        return false;
    }
    return true;
}

bool TdmAdoBase::ExecSQL(const QString& sql, const QVariantList& params) {
    if (!IsOpen()) {
        lastError_ = QStringLiteral("数据库没有打开");
        return false;
    }
    // A local query leaves rows being walked in the shared ones untouched.
    QSqlQuery q(conShare());
    return Run(q, sql, params);
}

// Works in two passes over the tokens: the first words fix the statement kind and the position p
// of its target table, then each name is held against the word, prefix and function lists.
QString TdmAdoBase::CheckScriptStatement(const QString& line) {
    QList<Token> t;
    QString why;
    if (!Tokenize(line, t, why)) return why;
    while (!t.isEmpty() && t.last().kind == TokKind::Punct && t.last().text == ";") t.removeLast();
    if (t.isEmpty()) return QStringLiteral("空语句");
    // Trailing semicolons are already removed, so one still present separates two statements. A
    // semicolon inside a string literal is part of a String token and does not count.
    for (const Token& k : t)
        if (k.kind == TokKind::Punct && k.text == ";") return QStringLiteral("一行只能有一条语句");

    // Statement kind and the table it changes.
    int p = 0;
    // Gives an empty string past the end or for a token that is not a bare word, so short lines
    // need no length checks.
    auto word = [&](int i) { return i < t.size() && t[i].kind == TokKind::Word ? t[i].text : QString(); };
    const QString first = word(0);
    if (first == "INSERT" || first == "REPLACE") {
        p = 1;
        // OR takes an action word with it, so both are skipped: in INSERT OR REPLACE INTO
        // FL_Issue, p goes from 1 to 3, where INTO is expected, and then to 4, the table.
        if (first == "INSERT" && word(p) == "OR") p += 2;
        if (word(p) != "INTO") return QStringLiteral("语句格式不能识别");
        ++p;
    } else if (first == "UPDATE") {
        p = 1;
        if (word(p) == "OR") p += 2;
    } else if (first == "DELETE") {
        p = 1;
        if (word(p) != "FROM") return QStringLiteral("语句格式不能识别");
        ++p;
    } else {
        return QStringLiteral("只允许插入、更新、删除或替换数据行");
    }
    // A dot after the name would make it a schema qualifier, so the line is refused even when that
    // name equals a table's.
    if (p >= t.size() || !IsName(t[p]) || !IsOwnTable(t[p].text)
        || (p + 1 < t.size() && t[p + 1].kind == TokKind::Punct && t[p + 1].text == "."))
        return QStringLiteral("只允许修改本程序的数据表");

    for (int i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        if (!IsName(k)) continue;
        const QString up = k.text.toUpper();
        if (k.kind == TokKind::Word && ForbiddenWords().contains(up))
            return QStringLiteral("不允许的关键字 %1").arg(up);
        // No token kind is tested, so quoted names with these prefixes are refused as well.
        if (up.startsWith("SQLITE_") || up.startsWith("PRAGMA_"))
            return QStringLiteral("不允许访问系统表");
        // Rows may be read only from the program's own tables.
        if (k.kind == TokKind::Word && (up == "FROM" || up == "JOIN") && i + 1 < t.size()
            && IsName(t[i + 1]) && !IsOwnTable(t[i + 1].text))
            return QStringLiteral("只允许读取本程序的数据表");
        const bool call = i + 1 < t.size() && t[i + 1].kind == TokKind::Punct && t[i + 1].text == "(";
        // A name before a parenthesis counts as a call unless it is a listed keyword or the target
        // table with its column list, as in INSERT INTO FL_Issue (LotIssue). A quoted keyword gets
        // no such exemption.
        if (call && !(k.kind == TokKind::Word && KeywordsBeforeParen().contains(up))
            && !AllowedFunctions().contains(up) && !(i == p && IsOwnTable(k.text)))
            return QStringLiteral("不允许的函数 %1").arg(k.text);
    }
    return {};
}

int TdmAdoBase::ExecScript(const QStringList& lines) {
    refused_.clear();
    if (!IsOpen()) {
        lastError_ = QStringLiteral("数据库没有打开");
        return 0;
    }
    QSqlDatabase db = conShare();
    db.transaction();
    int count = 0;
    QSqlQuery q(db);
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        const ushort c = line[0].unicode();
        // Lines not starting with an ASCII letter, such as comments, are skipped silently and do
        // not appear in refused_.
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) continue;
        const QString why = CheckScriptStatement(line);
        if (!why.isEmpty()) {
            refused_.append(why + QStringLiteral("：") + line);
            lastError_ = QStringLiteral("已拒绝执行脚本语句（%1）：%2").arg(why, line);
            continue;
        }
        q.finish();
        // The count is of statements that ran, so an UPDATE matching no row still adds one. A
        // failure leaves its message, which a later one overwrites, and the loop goes on.
        if (q.exec(line)) ++count;
        else lastError_ = q.lastError().text();
    }
    q.finish();
    db.commit();
    return count;
}

int TdmAdoBase::ExecScriptFile(const QString& fileName) {
    if (!QFileInfo::exists(fileName)) return 0;
    QString text = dv::TTextFile::ReadGbk(fileName);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Each physical line is one statement, so a statement spread over two lines is checked as two
    // separate pieces.
    return ExecScript(text.split('\n'));
}

// False means either no row or an error; only the error sets lastError_, and out is unchanged in
// both cases.
bool TdmAdoBase::FirstValue(const QString& sql, const QVariantList& params, QSqlQuery* qry,
                            QVariant& out) {
    if (!IsOpen()) {
        lastError_ = QStringLiteral("数据库没有打开");
        return false;
    }
    // Without a query of its own, the call reuses qryPrivate_ and ends any walk a caller has open
    // on it.
    QSqlQuery& q = qry ? *qry : *qryPrivate_;
    if (!Run(q, sql, params)) return false;
    const bool found = q.next();
    if (found) out = q.value(0);
    // A statement left open keeps the database's read lock: other programs given the
    // connection (function plug-ins, a second tool) could not write until the next query.
    q.finish();
    return found;
}

QVariant TdmAdoBase::QueryValue(const QString& sql, const QVariantList& params, QSqlQuery* qry) {
    QVariant v;
    if (!FirstValue(sql, params, qry, v)) return QVariant(0);
    return v;
}

int TdmAdoBase::QueryInt(const QString& sql, int def, const QVariantList& params, QSqlQuery* qry) {
    QVariant v;
    if (!FirstValue(sql, params, qry, v) || v.isNull()) return def;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? int(n) : def;
}

QString TdmAdoBase::QueryStr(const QString& sql, const QString& def, const QVariantList& params,
                             QSqlQuery* qry) {
    QVariant v;
    if (!FirstValue(sql, params, qry, v) || v.isNull()) return def;
    return v.toString();
}

double TdmAdoBase::QueryFloat(const QString& sql, double def, const QVariantList& params,
                              QSqlQuery* qry) {
    QVariant v;
    if (!FirstValue(sql, params, qry, v) || v.isNull()) return def;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : def;
}

QString TdmAdoBase::QueryList(const QString& sql, const QString& separator, const QVariantList& params,
                              QSqlQuery* qry, bool trim) {
    if (!IsOpen()) throw EDatabaseError(QStringLiteral("数据库没有打开"));
    QSqlQuery& q = qry ? *qry : *qryPrivate_;
    if (!Run(q, sql, params)) throw EDatabaseError(lastError_);
    QString out;
    while (q.next()) {
        QString v = q.value(0).toString();
        if (trim) v = v.trimmed();
        // The separator depends on the text so far, not the row number: with a comma, the values
        // empty, a, empty, b give a,,b because the leading empty value leaves no mark.
        if (!out.isEmpty()) out += separator;
        out += v;
    }
    return out;
}

// The name is pasted in because SQL cannot bind a table name. The work table tmp_ShotQueryResult
// is accepted here though scripts may not change it, and it must match in exact case.
bool TdmAdoBase::ClearTable(const QString& tableName) {
    // Only the program's own table names are ever pasted into the statement.
    if (!IsOwnTable(tableName) && tableName != QLatin1String("tmp_ShotQueryResult")) {
        lastError_ = QStringLiteral("未知的数据表 %1").arg(tableName);
        return false;
    }
    return ExecSQL(QStringLiteral("DELETE FROM ") + tableName);
}
