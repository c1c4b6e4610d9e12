#pragma once
// Keeping the draw history by hand: draws and media recommendations added, changed and
// deleted, the draw-data text files read and written. Every change also brings the derived
// tables up to date: the FL_KJStat rows from the changed issue on are deleted in the same
// transaction as the change (so no stale row ever exists) and filled again at once; the media
// hits of the changed issue are reopened and recomputed. A row of FL_KJStat that is missing
// after a failure is filled by the next incremental update with the values of a full rebuild.
//
// All of it runs on the main thread on the connection of the global dmLottery; every value is
// a bound parameter.
#include "unt_LotIssue.h"
#include "unt_ProgressSink.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace dv {

// The three kinds of export file.
enum class TDrawExportKind {
    Records,    // the import format: "[name]", then issue,date,draw,sale,count1,bonus1,count2,bonus2
    Tails,      // the last digits of the seven numbers of every drawn issue
    IssueTails, // issue, two blanks, date, two blanks, the seven last digits
};

// A media recommendation as the media page lists it.
struct TMediaRow {
    QString MediaName;
    QString Commend;
};

class TLotteryData {
public:
    // ---- checks of one draw (typed or read); empty when fine, else the reason ----
    // Seven digits: the year and a running number 001-999.
    static QString CheckIssue(const QString& issue);
    // Five ascending two-digit numbers 01-35 and two ascending 01-12; both empty is an undrawn
    // issue. The texts come back in the stored form ("01 02 03 04 05", "01 02").
    static QString CheckResult(QString& front, QString& back);
    static QString FrontInvalidText() { return QStringLiteral("前区必须是5个从小到大排列、互不相同的两位号码（01-35）"); }
    static QString BackInvalidText() { return QStringLiteral("后区必须是2个从小到大排列、互不相同的两位号码（01-12）"); }
    // A whole number 0..2147483647 (the figures are 32-bit in the program).
    static bool ParseFigure(const QString& text, int32_t& value);
    // "2007-05-30", "2007-5-30", "2007/05/30", "2007.5.30", optionally followed by a time.
    static QDateTime ParseDate(const QString& text);

    // ---- the draw-data text file ----
    // Data lines after the first line that begins with "["; fields split at "," and at every
    // pair of blanks; empty or missing figures are 0. Every line is checked; false with one
    // "第 N 行：..." entry per bad line (nothing in out is then meant to be used).
    static bool ParseDrawText(const QString& text, TArrIssue& out, QStringList& errors);
    // Inserts the records in one transaction; issues that exist already (also earlier in the
    // same list) are skipped, never changed. False (and nothing kept) on a database error.
    static bool ImportRecords(const TArrIssue& records, int& imported, int& skipped,
                              IProgressSink* progress = nullptr);
    // Reads (GB18030), checks and imports a file. Anything but Imported comes with the message,
    // and nothing of such a file is kept.
    enum class TImportStatus { Imported, ReadError, BadLines, DatabaseError };
    static TImportStatus ImportFile(const QString& fileName, int& imported, int& skipped, QString& error,
                                    IProgressSink* progress = nullptr);
    // The lines of an export in ascending issue order.
    static QStringList ExportLines(TDrawExportKind kind, int& rows);
    // Writes the lines (GBK, CR LF) through a temporary file; false with the message.
    static bool ExportFile(TDrawExportKind kind, const QString& fileName, int& rows, QString& error);
    // The lines of the records export for the given draws (also the import's own format).
    static QString RecordLine(const TLotIssueInfo& info);

    // ---- draws ----
    // Every FL_Issue row, newest issue first.
    static TArrIssue LoadDraws();
    // Inserts one draw (all figures); false when the issue exists or on a database error.
    static bool AddDraw(const TLotIssueInfo& info);
    // Changes the row of info.LotIssue (every column but the issue); false when there is no
    // such row or on a database error.
    static bool UpdateDraw(const TLotIssueInfo& info);
    // Deletes the issue's row; its media rows stay (and are reopened).
    static bool DeleteDraw(const QString& issue);
    // Deletes every FL_Issue row; the media rows stay (and are reopened).
    static bool ClearDraws();

    // ---- media recommendations ----
    static std::vector<TMediaRow> MediaRows(const QString& issue);
    // False when the name exists for the issue or on a database error.
    static bool AddMedia(const QString& issue, const QString& name, const QString& commend);
    static bool UpdateMedia(const QString& issue, const QString& name, const QString& commend);
    static bool DeleteMedia(const QString& issue, const QStringList& names);
    static bool ClearMedia(const QString& issue);

    // ---- derived tables ----
    // Fills the missing FL_KJStat rows and the open media hits.
    static bool RefreshDerived(IProgressSink* progress = nullptr);
    // For changes made by other means (a server's script), inside the caller's open transaction
    // on dmLottery's connection: the FL_KJStat rows from fromIssue on are deleted (none when it is
    // empty) and the media hits of the reopen issues are opened again. RefreshDerived after the
    // commit fills them.
    static bool InvalidateDerived(const QString& fromIssue, const QStringList& reopen);

    // The message of the last failure (database or file).
    static const QString& LastError();
};

} // namespace dv
