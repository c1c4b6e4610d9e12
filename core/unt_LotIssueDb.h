#pragma once
// Small reading helpers shared by the draw-history units (not for use elsewhere).
#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <cstdint>

class TdmLottery;

namespace dvdb {
// The global module when its connection is open, else null.
TdmLottery* OpenModule();
// Prepares and runs a forward-only select on the shared connection; False (last error kept)
// on failure or without an open database.
bool Select(QSqlQuery& q, const QString& sql, const QVariantList& params);
// First column of the first row as text; empty on no row, NULL or an error.
QString Str(const QString& sql, const QVariantList& params);
// First column of every row joined by CR LF.
QString Lines(const QString& sql, const QVariantList& params, bool trim);
int32_t Int32(const QVariant& v);
// Midnight of the date (invalid: today) as stored text.
QString DayStart(const QDate& date);
// Appends " AND LotIssue >= ?" / " AND LotIssue <= ?" with their values for the bounds
// given; an empty bound leaves that side open.
void IssueBounds(const QString& fromIssue, const QString& toIssue, QString& where, QVariantList& params);
} // namespace dvdb
