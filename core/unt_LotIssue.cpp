/*
 * Looks up issues, results, end times and sale figures in FL_Issue and returns them as text,
 * records or counts. Nearly all reads go through Select, which takes the shared connection from
 * OpenModule, binds the values by position and leaves the error text in the module. Str and Lines
 * sit on top of it for single values and joined lists, while the record readers walk the query
 * themselves. Queries about "today" take it from Now, so one call of SetNow shifts them together.
 * A failed read looks the same to the caller as one without rows.
 */
#include "unt_LotIssue.h"

#include "TdmLottery.h"
#include "unt_LotIssueDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QMutex>
#include <algorithm>
#include <limits>

namespace dvdb {

TdmLottery* OpenModule() { return dmLottery && dmLottery->IsOpen() ? dmLottery : nullptr; }

// Replaces whatever query the caller passes in with a new one on the shared connection. Values are
// bound from position 0 in list order, so params must follow the order of the question marks in
// the statement.
bool Select(QSqlQuery& q, const QString& sql, const QVariantList& params) {
    TdmLottery* dm = OpenModule();
    if (!dm) return false;
    q = QSqlQuery(dm->conShare());
    // Has to be set before the statement runs. Rows can then be read once, front to back with
    // next().
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        dm->SetLastError(q.lastError().text());
        return false;
    }
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    if (!q.exec()) {
        dm->SetLastError(q.lastError().text());
        return false;
    }
    return true;
}

QString Str(const QString& sql, const QVariantList& params) {
    QSqlQuery q;
    // A fresh query stands before its first row, so next() must succeed before value(0) can be
    // read. The NULL test matters for MAX and MIN, which give one row holding NULL when nothing
    // matches.
    if (!Select(q, sql, params) || !q.next() || q.value(0).isNull()) return {};
    return q.value(0).toString();
}

QString Lines(const QString& sql, const QVariantList& params, bool trim) {
    QSqlQuery q;
    QStringList out;
    if (Select(q, sql, params))
        while (q.next()) out << (trim ? q.value(0).toString().trimmed() : q.value(0).toString());
    return out.join(QLatin1String("\r\n"));
}

// Reads 64 bits first and then clamps, so a large amount sticks at the limit instead of wrapping:
// 3000000000 becomes 2147483647. NULL or text that is not a number gives 0.
int32_t Int32(const QVariant& v) {
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok) return 0;
    return int32_t(std::clamp<qlonglong>(n, std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int32_t>::max()));
}

// The result is compared with EndTime inside SQL, so it is made by the module's own DateTimeText.
// An invalid date follows Today(), and with it a time fixed by SetNow.
QString DayStart(const QDate& date) {
    const QDate d = date.isValid() ? date : TLotIssueBase::Today();
    return TdmLottery::DateTimeText(QDateTime(d, QTime(0, 0)));
}

// Each condition is added together with its value, which keeps marks and params in step. The text
// starts with AND, so the statement must already have a WHERE condition in front of it.
void IssueBounds(const QString& fromIssue, const QString& toIssue, QString& where, QVariantList& params) {
    if (!fromIssue.isEmpty()) {
        where += QStringLiteral(" AND LotIssue >= ?");
        params << fromIssue;
    }
    if (!toIssue.isEmpty()) {
        where += QStringLiteral(" AND LotIssue <= ?");
        params << toIssue;
    }
}

} // namespace dvdb

using namespace dvdb;

namespace {
// Guards g_now. SetNow and Now both take it, so a reader never copies a value that is half
// written.
QMutex g_nowMutex;
// Starts out invalid, which Now() treats as "use the system clock".
QDateTime g_now;

// Sale, Bonus1-3 and Count1-3, seven columns in that order from `first` on.
void ReadSaleColumns(const QSqlQuery& q, int first, TLotIssueInfo& info) {
    info.Sale = Int32(q.value(first));
    info.Bonus1 = Int32(q.value(first + 1));
    info.Bonus2 = Int32(q.value(first + 2));
    info.Bonus3 = Int32(q.value(first + 3));
    info.Count1 = Int32(q.value(first + 4));
    info.Count2 = Int32(q.value(first + 5));
    info.Count3 = Int32(q.value(first + 6));
}

// Expects Result in column 0 and Result2 in column 1. The " + " is added even when Result2 is
// empty.
QString Entry(const QSqlQuery& q, bool withBack) {
    QString e = q.value(0).toString();
    if (withBack) e += QLatin1String(" + ") + q.value(1).toString();
    return e;
}

QString ResultLines(const QString& where, const QVariantList& params, bool withBack) {
    QSqlQuery q;
    QStringList out;
    // LENGTH of a NULL result is NULL and fails the test, so undrawn rows drop out without a
    // condition of their own. The caller's conditions are appended behind it and must start with
    // AND.
    if (Select(q, QStringLiteral("SELECT Result, Result2 FROM FL_Issue WHERE LENGTH(TRIM(Result)) >= 6")
                      + where + QStringLiteral(" ORDER BY LotIssue"),
               params))
        while (q.next()) out << Entry(q, withBack);
    return out.join(QLatin1String("\r\n"));
}
} // namespace

void TLotIssueBase::SetNow(const QDateTime& now) {
    QMutexLocker lock(&g_nowMutex);
    g_now = now;
}

QDateTime TLotIssueBase::Now() {
    QMutexLocker lock(&g_nowMutex);
    return g_now.isValid() ? g_now : QDateTime::currentDateTime();
}

QDateTime TLotIssueOne::GetIssueEndTime(const QString& issue) {
    return TdmLottery::TextDateTime(Str(QStringLiteral("SELECT EndTime FROM FL_Issue WHERE LotIssue = ?"), {issue}));
}

QString TLotIssueOne::GetIssueList(bool all) {
    if (all) return Lines(QStringLiteral("SELECT LotIssue FROM FL_Issue ORDER BY LotIssue DESC"), {}, true);
    // Passing an invalid date makes DayStart use today, so an issue that ends earlier today is
    // still listed.
    return Lines(QStringLiteral("SELECT LotIssue FROM FL_Issue WHERE EndTime >= ? ORDER BY LotIssue DESC"),
                 {DayStart(QDate())}, true);
}

// The LotIssue in the ordering settles ties between rows with the same EndTime, so the answer does
// not vary.
QString TLotIssueOne::GetIssueByDate(const QDate& date) {
    return Str(QStringLiteral("SELECT LotIssue FROM FL_Issue WHERE EndTime >= ? ORDER BY EndTime, LotIssue LIMIT 1"),
               {DayStart(date)})
        .trimmed();
}

// Takes the highest number below the issue instead of subtracting one, because numbering restarts
// with the year: before 2008001 may come 2007154. The row found need not be drawn.
QString TLotIssueOne::GetPrevIssue(const QString& issue) {
    return Str(QStringLiteral("SELECT MAX(LotIssue) FROM FL_Issue WHERE LotIssue < ?"), {issue});
}

QString TLotIssueOne::GetNextIssue(const QString& issue) {
    return Str(QStringLiteral("SELECT MIN(LotIssue) FROM FL_Issue WHERE LotIssue > ?"), {issue});
}

QString TLotIssueOne::GetFirstIssue() { return Str(QStringLiteral("SELECT MIN(LotIssue) FROM FL_Issue"), {}); }

QString TLotIssueOne::GetResultsBefore(const QString& issue, bool withBack) {
    // An empty issue needs its own branch, since no number is below an empty text and the
    // condition would match nothing.
    if (issue.isEmpty()) return ResultLines(QString(), {}, withBack);
    return ResultLines(QStringLiteral(" AND LotIssue < ?"), {issue}, withBack);
}

QString TLotIssueOne::GetResultsInRange(const QString& fromIssue, const QString& toIssue, bool withBack) {
    QString where;
    QVariantList params;
    IssueBounds(fromIssue, toIssue, where, params);
    return ResultLines(where, params, withBack);
}

// Rows are not filtered by result, so line n belongs to the nth row below the issue.
QString TLotIssueOne::GetResultsBeforeDesc(const QString& issue) {
    QSqlQuery q;
    QStringList out;
    const bool ok = issue.isEmpty()
        ? Select(q, QStringLiteral("SELECT Result FROM FL_Issue ORDER BY LotIssue DESC"), {})
        : Select(q, QStringLiteral("SELECT Result FROM FL_Issue WHERE LotIssue < ? ORDER BY LotIssue DESC"), {issue});
    if (ok)
        while (q.next()) out << q.value(0).toString();
    return out.join(QLatin1String("\r\n"));
}

QString TLotIssueOne::GetLastResult() {
    return Str(QStringLiteral("SELECT Result FROM FL_Issue WHERE LENGTH(TRIM(Result)) >= 7 "
                              "ORDER BY EndTime DESC, LotIssue DESC LIMIT 1"),
               {});
}

// Forwards to the derived class, which holds the query, and asks for the front numbers only.
QString TLotIssueOne::GetResultByOffset(const QString& issue, int offset) {
    return TLotIssue::GetResultByOffset(issue, offset, false);
}

QString TLotIssue::GetResultByOffset(const QString& issue, int offset, bool withBack) {
    // A negative offset is answered here and never reaches the OFFSET clause.
    if (offset < 0) return {};
    QSqlQuery q;
    // Undrawn rows count as steps too. With rows 2007008 to 2007010 present, issue 2007010 and
    // offset 2 give the entry of 2007008, and offset 0 gives that of 2007010 itself.
    if (!Select(q, QStringLiteral("SELECT Result, Result2 FROM FL_Issue WHERE LotIssue <= ? "
                                  "ORDER BY LotIssue DESC LIMIT 1 OFFSET ?"),
                {issue, offset})
        || !q.next())
        return {};
    return Entry(q, withBack);
}

void TLotIssueOne::GetIssueInfo(const QString& issue, TLotIssueInfo& info, bool withBack) {
    info.LotIssue = issue;
    QSqlQuery q;
    if (!Select(q, QStringLiteral("SELECT EndTime, Result, Result2, Sale, Bonus1, Bonus2, Bonus3, "
                                  "Count1, Count2, Count3, Memo FROM FL_Issue WHERE LotIssue = ?"),
                {issue})
        || !q.next()) {
        // The record may still hold another issue from an earlier call, so the old result must not
        // remain under the new number.
        info.Result.clear();
        info.Bonus1 = 0;
        info.Bonus2 = 0;
        return;
    }
    info.EndTime = TdmLottery::TextDateTime(q.value(0).toString());
    info.Result = q.value(1).toString();
    if (withBack) info.Result2 = q.value(2).toString();
    // EndTime, Result and Result2 fill columns 0 to 2, so the seven figures start at 3 and Memo
    // follows at 10. A change to the select list has to move these indexes as well.
    ReadSaleColumns(q, 3, info);
    info.Memo = q.value(10).toString();
}

void TLotIssueOne::GetIssueInfos(const QString& fromIssue, const QString& toIssue, TArrIssue& out) {
    out.clear();
    QString where;
    QVariantList params;
    IssueBounds(fromIssue, toIssue, where, params);
    QSqlQuery q;
    if (!Select(q, QStringLiteral("SELECT LotIssue, EndTime, Result, Result2, Sale, Bonus1, Bonus2, Bonus3, "
                                  "Count1, Count2, Count3 FROM FL_Issue WHERE LENGTH(TRIM(Result)) > 2")
                      + where + QStringLiteral(" ORDER BY LotIssue DESC"),
                params))
        return;
    while (q.next()) {
        TLotIssueInfo r;
        r.LotIssue = q.value(0).toString().trimmed();
        r.EndTime = TdmLottery::TextDateTime(q.value(1).toString());
        r.Result = q.value(2).toString();
        r.Result2 = q.value(3).toString();
        // LotIssue leads this select list, which shifts the figures one column further than in
        // GetIssueInfo.
        ReadSaleColumns(q, 4, r);
        out.push_back(std::move(r));
    }
}

TRangeSQL TLotIssueOne::GetRangeSQL(const QString& a, const QString& b) {
    // Equal issues take the descending branch, which makes no difference with a single issue
    // number in the range.
    const bool ascending = a < b;
    TRangeSQL r;
    r.SQL = QStringLiteral("SELECT * FROM FL_Issue WHERE Result IS NOT NULL AND TRIM(Result) <> '' "
                           "AND LotIssue >= ? AND LotIssue <= ? ORDER BY LotIssue ")
        + (ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    // The statement wants the lower bound first whatever the direction. For a = 2007010 and b =
    // 2007001 the values are 2007001, 2007010 and the order is DESC.
    r.Params = ascending ? QVariantList{a, b} : QVariantList{b, a};
    return r;
}

int TLotIssueOne::CountIssuesFrom(const QDate& date) {
    QSqlQuery q;
    if (!Select(q, QStringLiteral("SELECT COUNT(*) FROM FL_Issue WHERE EndTime >= ?"), {DayStart(date)})
        || !q.next())
        return 0;
    return q.value(0).toInt();
}

QDateTime TLotIssueOne::GetMaxEndTime() {
    return TdmLottery::TextDateTime(Str(QStringLiteral("SELECT MAX(EndTime) FROM FL_Issue"), {}));
}

bool TLotIssueOne::NeedIssueUpdate() {
    // A failed count gives 0 and therefore also asks for an update.
    if (CountIssuesFrom(Today()) <= 2) return true;
    const QDateTime last = GetMaxEndTime();
    // secsTo is positive when the last end time lies ahead. Exactly 604800 seconds is enough, and
    // an invalid time (empty table) asks for an update.
    return !(last.isValid() && Now().secsTo(last) >= qint64(7) * 24 * 3600);
}
