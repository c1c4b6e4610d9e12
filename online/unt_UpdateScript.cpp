/*
 * Applies a server script to the program's database as one unit and brings the derived data into
 * line. Run first has Check look at every statement, then compares snapshots of the draw and media
 * tables taken before and after execution to learn which draws changed. The changed draws are
 * handed to TLotteryData before the commit, and the refresh follows after it. Statements does the
 * line splitting for both Check and Run, so the line numbers in their messages agree. The database
 * must already be open.
 */
#include "unt_UpdateScript.h"

#include "TdmLottery.h"
#include "unt_LotteryData.h"
#include "unt_TextFile.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace dv {
namespace {

bool isComment(const QString& line) {
    if (line.startsWith(QLatin1String("--")) || line.startsWith(QLatin1String("//"))) return true;
    // One whole block comment; a block that ends before the line does is a statement with a comment.
    return line.startsWith(QLatin1String("/*")) && line.indexOf(QLatin1String("*/"), 2) == line.size() - 2;
}

// Every row of a table as one text per key, to see what a script changed.
QHash<QString, QString> snapshot(QSqlDatabase& db, const QString& sql, int keyColumns) {
    QHash<QString, QString> rows;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) return rows;
    const int n = q.record().count();
    while (q.next()) {
        QStringList key, value;
        for (int i = 0; i < n; ++i) {
            // NULL gets a mark of its own, otherwise a change between NULL and an empty text would
            // go unseen. The 0x1f between columns keeps "ab","c" apart from "a","bc".
            const QVariant v = q.value(i);
            (i < keyColumns ? key : value) << (v.isNull() ? QStringLiteral("\x1e") : v.toString());
        }
        rows.insert(key.join(QChar(0x1f)), value.join(QChar(0x1f)));
    }
    return rows;
}

QHash<QString, QString> drawRows(QSqlDatabase& db) {
    // Taking every column makes a change in any of them count; the key is the table's first
    // column.
    return snapshot(db, QStringLiteral("SELECT * FROM FL_Issue"), 1);
}

QHash<QString, QString> mediaRows(QSqlDatabase& db) {
    // The key is the draw plus the medium, and Run cuts the draw out of it again; only Commend is
    // compared.
    return snapshot(db, QStringLiteral("SELECT LotIssue, MediaName, Commend FROM FL_MediaCommend"), 2);
}

// Keys added, removed or changed between two snapshots.
QSet<QString> changedKeys(const QHash<QString, QString>& before, const QHash<QString, QString>& after) {
    QSet<QString> out;
    // This pass finds removed and changed keys, the next one the added keys.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        auto other = after.constFind(it.key());
        if (other == after.cend() || *other != *it) out.insert(it.key());
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key())) out.insert(it.key());
    return out;
}

// Returns false so that callers can set the text and leave in one statement.
bool setError(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

} // namespace

QList<QPair<int, QString>> TUpdateScript::Statements(const QString& text) {
    QList<QPair<int, QString>> out;
    const QStringList lines = TTextFile::SplitLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i).trimmed();
        // trimmed() does not take a byte order mark away, and with it the first line would not be
        // recognised as a comment or a statement.
        if (i == 0 && line.startsWith(QChar(0xfeff))) line = line.mid(1).trimmed();
        if (line.isEmpty() || isComment(line)) continue;
        // Skipped lines still count: a comment, an empty line and a DELETE give one pair with
        // number 3.
        out.append({i + 1, line});
    }
    return out;
}

QString TUpdateScript::Check(const QString& text) {
    const auto statements = Statements(text);
    if (statements.isEmpty()) return QStringLiteral("脚本中没有任何语句");
    for (const auto& [line, sql] : statements) {
        const QString why = TdmAdoBase::CheckScriptStatement(sql);
        if (!why.isEmpty()) return QStringLiteral("第 %1 行：%2").arg(line).arg(why);
    }
    return {};
}

bool TUpdateScript::Run(const QString& text, QString* error, int* statements) {
    if (statements) *statements = 0;
    const QString why = Check(text);
    if (!why.isEmpty()) return setError(error, QStringLiteral("脚本已被拒绝执行，%1").arg(why));
    if (!::dmLottery || !::dmLottery->IsOpen()) return setError(error, QStringLiteral("数据库没有打开。"));

    QSqlDatabase db = ::dmLottery->conShare();
    // Both snapshots are taken before the script runs; afterwards the old rows could no longer be
    // compared.
    const QHash<QString, QString> drawsBefore = drawRows(db);
    const QHash<QString, QString> mediaBefore = mediaRows(db);
    if (!db.transaction()) return setError(error, db.lastError().text());
    auto rollback = [&](const QString& text) {
        db.rollback();
        ::dmLottery->SetLastError(text);
        return setError(error, text);
    };

    const auto list = Statements(text);
    {
        QSqlQuery q(db);
        for (const auto& [line, sql] : list) {
            if (!q.exec(sql)) return rollback(QStringLiteral("脚本第 %1 行执行失败：%2").arg(line).arg(q.lastError().text()));
            // Releases the statement, so none is left active for the snapshots and the commit that
            // follow.
            q.finish();
        }
    }

    // The derived rows of every changed draw and of the draws after it no longer hold.
    const QSet<QString> draws = changedKeys(drawsBefore, drawRows(db));
    // Starts with the changed draws and adds those whose media rows changed; the part of the media
    // key before 0x1f is the draw.
    QSet<QString> reopen = draws;
    for (const QString& key : changedKeys(mediaBefore, mediaRows(db))) reopen.insert(key.section(QChar(0x1f), 0, 0));
    // The smallest key in text order, which is also the numeric order for numbers of equal length,
    // such as "2024009" before "2024010". It stays empty when only media rows changed.
    const QString from = draws.isEmpty() ? QString() : *std::min_element(draws.cbegin(), draws.cend());
    QStringList reopenList(reopen.cbegin(), reopen.cend());
    reopenList.sort();
    // Done before the commit, so a failure here still takes the script's changes back.
    if (!TLotteryData::InvalidateDerived(from, reopenList)) return rollback(TLotteryData::LastError());
    if (!db.commit()) return rollback(db.lastError().text());
    // Set only after the commit; on each failing path the caller reads 0.
    if (statements) *statements = int(list.size());
    if (!draws.isEmpty() || !reopen.isEmpty()) TLotteryData::RefreshDerived();
    return true;
}

bool TUpdateScript::RunFile(const QString& fileName, QString* error, int* statements) {
    if (statements) *statements = 0;
    // Stays false for a missing file, so that case and a failed read share one message.
    bool ok = false;
    const QString text = QFileInfo::exists(fileName) ? TTextFile::ReadGbk(fileName, &ok) : QString();
    if (!ok) return setError(error, QStringLiteral("脚本文件无法读取。"));
    return Run(text, error, statements);
}

} // namespace dv
