/*
 * Keeps the lottery draws and the media recommendations in the database and moves draws in and out
 * of text files. Text goes through the parse and check functions into records, and the functions
 * that change draws write them in one transaction together with the removal of the derived rows
 * they make stale. Only after the commit does RefreshDerived rebuild statistics and media hits, so
 * a failed rebuild never undoes a stored change. Failures are passed up as false or an empty list,
 * and the reason kept by fail() in one shared string that LastError() hands out.
 */
#include "unt_LotteryData.h"

#include "TdmLottery.h"
#include "unt_AChipFunc.h"
#include "unt_CurLotDef.h"
#include "unt_TextFile.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>
#include <limits>

namespace dv {
namespace {

// One string for the whole process, made on first use. It holds only the latest reason, so most
// functions that write clear it first, and a reference obtained from LastError() shows later
// changes too.
QString& lastError() {
    static QString e;
    return e;
}

// Always returns false, so a caller can store the reason and leave in one statement: return
// fail(...).
bool fail(const QString& message) {
    lastError() = message;
    if (::dmLottery) ::dmLottery->SetLastError(message);
    return false;
}

// Gives an invalid handle when there is no open database, which callers must test with isValid().
// Writers begin the transaction on one handle and run their statements on another from a second
// call, so both must stand for the same connection.
QSqlDatabase openDb() {
    return ::dmLottery && ::dmLottery->IsOpen() ? ::dmLottery->conShare() : QSqlDatabase();
}

// One transaction; rolled back unless committed.
class TTransaction {
public:
    // When no transaction could be started, ok_ stays false and the destructor does nothing. An
    // invalid handle has no driver error to quote, hence the fixed message for that case.
    explicit TTransaction(QSqlDatabase db) : db_(std::move(db)) {
        ok_ = db_.isValid() && db_.isOpen() && db_.transaction();
        if (!ok_) fail(db_.isValid() ? db_.lastError().text() : QStringLiteral("数据库没有打开。"));
    }
    // Makes every early return after a failed statement undo the whole change. Callers declare the
    // queries after this object, so they are destroyed before the rollback runs.
    ~TTransaction() {
        if (ok_ && !done_) db_.rollback();
    }
    // A copy would bring a second destructor that rolls back the same transaction.
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;
    bool ok() const { return ok_; }
    bool commit() {
        // Set before the attempt, so the destructor does not roll back again after the rollback
        // below.
        done_ = true;
        if (db_.commit()) return true;
        // Read before the rollback, which may replace the connection's last error.
        const QString e = db_.lastError().text();
        db_.rollback();
        return fail(e);
    }

private:
    QSqlDatabase db_;
    bool ok_ = false;
    bool done_ = false;
};

// Values are bound by position, so params must follow the order of the question marks. After
// success the query stays open for the caller, who reads its rows or numRowsAffected().
bool exec(QSqlQuery& q, const QString& sql, const QVariantList& params) {
    if (!q.prepare(sql)) return fail(q.lastError().text());
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    if (!q.exec()) return fail(q.lastError().text());
    return true;
}

// A null QVariant is bound as SQL NULL, so an undrawn issue is stored with NULL numbers and not
// with empty text.
QVariant textOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); }

// The media hits of the issues are open again.
bool reopenMedia(QSqlDatabase& db, const QStringList& issues) {
    // Prepared once and bound anew for each issue. The list may be empty, and an issue without
    // media rows simply updates nothing.
    if (issues.isEmpty()) return true;
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("UPDATE FL_MediaCommend SET MatchNum = NULL, BaseHit = NULL WHERE LotIssue = ?")))
        return fail(q.lastError().text());
    for (const QString& issue : issues) {
        q.bindValue(0, issue);
        if (!q.exec()) return fail(q.lastError().text());
    }
    return true;
}

// The FL_KJStat rows from the issue on no longer hold (an empty issue: every row), and the
// media hits of the issues are open again. Runs inside the change's transaction.
bool invalidateDerived(QSqlDatabase& db, const QString& fromIssue, const QStringList& reopen, bool reopenAll) {
    QSqlQuery q(db);
    // The changed issue itself is included: after a change to 2024005 the rows 2024005 and 2024006
    // go while 2024004 stays.
    if (fromIssue.isEmpty()) {
        if (!exec(q, QStringLiteral("DELETE FROM FL_KJStat"), {})) return false;
    } else if (!exec(q, QStringLiteral("DELETE FROM FL_KJStat WHERE LotIssue >= ?"), {fromIssue})) {
        return false;
    }
    // With reopenAll the list is not looked at; one statement reopens every media row, including
    // those of issues that have no draw.
    if (reopenAll)
        return exec(q, QStringLiteral("UPDATE FL_MediaCommend SET MatchNum = NULL, BaseHit = NULL"), {});
    return reopenMedia(db, reopen);
}

// The number of bets of a media recommendation; false (the reason kept) when it does not read.
bool commendCount(const QString& commend, int32_t& count) {
    try {
        // The count function reports unreadable text by throwing EConvertError. It is turned into
        // a false result here, and count is then left unassigned.
        count = TAChipFunc::GetStrChipCount(commend);
    } catch (const EConvertError& e) {
        return fail(e.message());
    }
    return true;
}

bool allDigits(const QString& s) {
    if (s.isEmpty()) return false;
    // Compares with the ASCII digits only; QChar::isDigit() would also let digits of other scripts
    // through. An empty text is refused above, as the loop alone would accept it.
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Two-digit ascending numbers lo..hi, exactly count of them, joined by one blank.
bool readNumbers(const QString& text, int count, int hi, QString& out) {
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != count) return false;
    // Starting at 0 and demanding n > prev rejects duplicates and wrong order in one test. With
    // count 2 and hi 12, "03  11" becomes "03 11", "11 03" fails because 3 <= 11, and "3 11" fails
    // for its single digit.
    int prev = 0;
    for (const QString& p : parts) {
        if (p.size() != 2 || !allDigits(p)) return false;
        const int n = p.toInt();
        if (n < 1 || n > hi || n <= prev) return false;
        prev = n;
    }
    // Written only on success, so a rejected text leaves out untouched.
    out = parts.join(u' ');
    return true;
}

// The fields of a data line: split at "," and at every run of two or more blanks, each
// trimmed (a single blank stays inside a field, as in "01 02 03 04 05 + 01 02").
QStringList splitFields(const QString& line) {
    // Static, so the pattern is compiled once. Empty parts are kept: "a,,b" gives three fields,
    // which holds the later fields at their fixed positions.
    static const QRegularExpression sep(QStringLiteral(",| {2,}"));
    QStringList out = line.split(sep);
    for (QString& f : out) f = f.trimmed();
    return out;
}

// The index runs from 0 to 4 in the order of the figures array in ParseDrawText; both must change
// together.
QString figureName(int index) {
    static const char* const names[] = {"销售金额", "一等奖个数", "一等奖金", "二等奖个数", "二等奖金"};
    return QString::fromUtf8(names[index]);
}

// Takes the last digit of each number, front numbers first: "01 12 23 30 35" with "04 11" gives
// "1230541".
QString digitsOf(const QString& front, const QString& back) {
    QString out;
    for (const QString& part : {front, back})
        for (const QString& n : part.split(u' ', Qt::SkipEmptyParts)) out += QChar(u'0' + n.toInt() % 10);
    return out;
}

} // namespace

const QString& TLotteryData::LastError() { return lastError(); }

// ---- checks ---------------------------------------------------------------------------------

QString TLotteryData::CheckIssue(const QString& issue) {
    // An empty return text means valid. The last three digits must not be zero, so 2024001 passes
    // and 2024000 does not, while the year may be any four digits. The caller's string is not
    // trimmed, so whoever stores it must do that.
    const QString s = issue.trimmed();
    if (s.size() != 7 || !allDigits(s) || s.mid(4).toInt() < 1)
        return QStringLiteral("期号必须是7位数字：4位年份加3位期数（001-999）");
    return {};
}

QString TLotteryData::CheckResult(QString& front, QString& back) {
    const QString f = front.trimmed(), b = back.trimmed();
    // Both halves blank stand for an issue not drawn yet and are valid. If only one is blank, both
    // still have to pass readNumbers.
    if (f.isEmpty() && b.isEmpty()) {
        front.clear();
        back.clear();
        return {};
    }
    QString nf, nb;
    if (!readNumbers(f, LotteryInfo.FrontCount, LotteryInfo.FrontMax, nf))
        return FrontInvalidText();
    if (!readNumbers(b, LotteryInfo.BackCount, LotteryInfo.BackMax, nb))
        return BackInvalidText();
    // Assigned after both halves have passed, so on an error the caller still has the texts as
    // entered; on success they are in the normal form with single blanks.
    front = nf;
    back = nb;
    return {};
}

bool TLotteryData::ParseFigure(const QString& text, int32_t& value) {
    const QString s = text.trimmed();
    // A sign is no digit, so negative figures fail here. At most ten digits always fit a qint64,
    // which lets the next test compare without overflow: 2147483647 passes, 2147483648 does not.
    if (!allDigits(s) || s.size() > 10) return false;
    const qint64 v = s.toLongLong();
    if (v > std::numeric_limits<int32_t>::max()) return false;
    value = int32_t(v);
    return true;
}

QDateTime TLotteryData::ParseDate(const QString& text) {
    // simplified() turns inner runs of blanks into one, so the first word is the date and all the
    // rest is the time.
    const QString s = text.trimmed().simplified();
    const QString datePart = s.section(u' ', 0, 0), timePart = s.section(u' ', 1);
    QDate d;
    // The first format that fits wins: "2024-1-5" is read by the first and "20240105" by the last.
    for (const char* f : {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "yyyyMMdd"}) {
        d = QDate::fromString(datePart, QLatin1String(f));
        if (d.isValid()) break;
    }
    if (!d.isValid()) return {};
    // A missing time means midnight, but a time that does not read makes the whole value invalid
    // instead of being dropped.
    if (timePart.isEmpty()) return QDateTime(d, QTime(0, 0));
    QTime t;
    for (const char* f : {"H:mm:ss", "H:mm"}) {
        t = QTime::fromString(timePart, QLatin1String(f));
        if (t.isValid()) break;
    }
    return t.isValid() ? QDateTime(d, t) : QDateTime();
}

// ---- text files -----------------------------------------------------------------------------

bool TLotteryData::ParseDrawText(const QString& text, TArrIssue& out, QStringList& errors) {
    out.clear();
    errors.clear();
    const QStringList lines = TTextFile::SplitLines(text);
    bool inData = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty()) continue;
        // Data starts after the first line beginning with "["; what stands before it is ignored,
        // and later lines of this kind are skipped. A text without one yields neither records nor
        // errors.
        if (line.startsWith(u'[')) {
            inData = true;
            continue;
        }
        if (!inData) continue;
        // Counts blank and heading lines as well, so the number matches the line in the user's
        // file.
        const QString where = QStringLiteral("第 %1 行：").arg(i + 1);
        // Short lines are padded with empty fields below, so f[0] to f[7] can be read without size
        // checks. Fields after f[7] are ignored.
        QStringList f = splitFields(line);
        while (f.size() < 12) f << QString();
        TLotIssueInfo r;
        r.LotIssue = f[0];
        // An empty reason means the line is good so far. Each later check runs only while it is
        // empty, so a line reports its first fault only.
        QString reason = CheckIssue(r.LotIssue);
        if (reason.isEmpty()) {
            r.EndTime = ParseDate(f[1]);
            if (!r.EndTime.isValid()) reason = QStringLiteral("开奖日期无效（%1）").arg(f[1]);
        }
        if (reason.isEmpty()) {
            // Without a "+" the whole field is taken as front numbers. The blanks around the sign
            // are trimmed by CheckResult.
            const qsizetype plus = f[2].indexOf(u'+');
            r.Result = plus < 0 ? f[2] : f[2].left(plus);
            r.Result2 = plus < 0 ? QString() : f[2].mid(plus + 1);
            reason = CheckResult(r.Result, r.Result2);
        }
        int32_t* figures[] = {&r.Sale, &r.Count1, &r.Bonus1, &r.Count2, &r.Bonus2};
        for (int k = 0; reason.isEmpty() && k < 5; ++k) {
            // An empty or missing figure counts as 0.
            const QString v = f[3 + k].isEmpty() ? QStringLiteral("0") : f[3 + k];
            if (!ParseFigure(v, *figures[k]))
                reason = figureName(k) + QStringLiteral("必须是一个不小于0的整数（%1）").arg(v);
        }
        // A bad line does not stop the loop, so the user gets all bad lines in one pass. The good
        // records are still in out when the result is false; the caller decides whether to use
        // them.
        if (!reason.isEmpty()) {
            errors << where + reason;
            continue;
        }
        out.push_back(std::move(r));
    }
    return errors.isEmpty();
}

bool TLotteryData::ImportRecords(const TArrIssue& records, int& imported, int& skipped, IProgressSink* progress) {
    imported = 0;
    skipped = 0;
    lastError().clear();
    TTransaction tr(openDb());
    if (!tr.ok()) return false;
    QSqlDatabase db = openDb();
    QSqlQuery ins(db);
    // An issue already in the table is left as it is and affects no row, which is how the loop
    // tells skipped from added. A repeated issue within the list is skipped the same way.
    if (!ins.prepare(QStringLiteral("INSERT OR IGNORE INTO FL_Issue (LotIssue, EndTime, Result, Result2, Sale, "
                                    "Count1, Bonus1, Count2, Bonus2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        return fail(ins.lastError().text());
    QStringList added;
    QString first;
    for (const TLotIssueInfo& r : records) {
        ins.bindValue(0, r.LotIssue.trimmed());
        ins.bindValue(1, TdmLottery::DateTimeText(r.EndTime));
        ins.bindValue(2, textOrNull(r.Result));
        ins.bindValue(3, textOrNull(r.Result2));
        ins.bindValue(4, r.Sale);
        ins.bindValue(5, r.Count1);
        ins.bindValue(6, r.Bonus1);
        ins.bindValue(7, r.Count2);
        ins.bindValue(8, r.Bonus2);
        if (!ins.exec()) return fail(ins.lastError().text());
        if (ins.numRowsAffected() > 0) {
            added << r.LotIssue.trimmed();
            // The records may come in any order, so the smallest added issue is tracked for the
            // invalidation. Text comparison is enough because issues have seven digits: "2023150"
            // < "2024001".
            if (first.isEmpty() || added.last() < first) first = added.last();
        } else {
            ++skipped;
        }
    }
    ins.finish();
    // When every record was skipped, nothing changed and the derived rows stay.
    if (!added.isEmpty() && !invalidateDerived(db, first, added, false)) return false;
    if (!tr.commit()) return false;
    // Set only after the commit, so a failed import reports 0. The result of the refresh is not
    // passed on, since the records are already stored.
    imported = int(added.size());
    if (imported > 0) RefreshDerived(progress);
    return true;
}

TLotteryData::TImportStatus TLotteryData::ImportFile(const QString& fileName, int& imported, int& skipped,
                                                     QString& error, IProgressSink* progress) {
    imported = 0;
    skipped = 0;
    error.clear();
    bool ok = false;
    const QString text = TTextFile::FromUserText(TTextFile::ReadBytes(fileName, &ok));
    if (!ok) {
        error = QStringLiteral("无法读取文件：") + fileName;
        return TImportStatus::ReadError;
    }
    TArrIssue records;
    QStringList errors;
    // All or nothing: one bad line keeps the whole file out, even though the good records were
    // parsed.
    if (!ParseDrawText(text, records, errors)) {
        // With 14 bad lines, the message lists the first ten and then a line naming the total of
        // 14.
        const int shown = 10;
        QStringList lines = errors.mid(0, shown);
        if (errors.size() > shown) lines << QStringLiteral("……（共 %1 行有误）").arg(errors.size());
        error = QStringLiteral("开奖记录导入失败，文件中有错误的数据行，本次没有导入任何记录：\r\n")
            + lines.join(QStringLiteral("\r\n"));
        return TImportStatus::BadLines;
    }
    if (!ImportRecords(records, imported, skipped, progress)) {
        error = QStringLiteral("开奖记录导入失败，本次没有导入任何记录：\r\n") + LastError();
        return TImportStatus::DatabaseError;
    }
    return TImportStatus::Imported;
}

// Writes the fields in the order ParseDrawText reads them, for example "2024001,2024-01-01,01 02
// 03 04 05 + 01 02,0,0,0,0,0". The time of day is not written, so reading the line back gives
// midnight.
QString TLotteryData::RecordLine(const TLotIssueInfo& r) {
    const QString front = r.Result.trimmed(), back = r.Result2.trimmed();
    // An undrawn issue keeps an empty draw field rather than a lone "+".
    const QString draw = front.isEmpty() && back.isEmpty() ? QString() : front + QStringLiteral(" + ") + back;
    return QStringList{r.LotIssue.trimmed(), r.EndTime.toString(QStringLiteral("yyyy-MM-dd")), draw,
                       QString::number(r.Sale), QString::number(r.Count1), QString::number(r.Bonus1),
                       QString::number(r.Count2), QString::number(r.Bonus2)}
        .join(u',');
}

QStringList TLotteryData::ExportLines(TDrawExportKind kind, int& rows) {
    rows = 0;
    TArrIssue draws = LoadDraws();
    // LoadDraws gives the newest issue first; the export runs from the oldest.
    std::reverse(draws.begin(), draws.end());
    QStringList out;
    // This is the "[" line ParseDrawText waits for before it accepts data. It is not counted in
    // rows and is written even when there are no draws.
    if (kind == TDrawExportKind::Records) out << QStringLiteral("[") + LotteryInfo.LotName + QStringLiteral("]");
    for (const TLotIssueInfo& r : draws) {
        if (kind == TDrawExportKind::Records) {
            out << RecordLine(r);
            ++rows;
            continue;
        }
        // An undrawn issue has no digits to show, so both digit formats leave it out; the record
        // format above keeps it.
        if (r.Result.trimmed().isEmpty()) continue;
        const QString digits = digitsOf(r.Result, r.Result2);
        out << (kind == TDrawExportKind::Tails
                    ? digits
                    : r.LotIssue.trimmed() + QStringLiteral("  ") + r.EndTime.toString(QStringLiteral("yyyy-MM-dd"))
                        + QStringLiteral("  ") + digits);
        ++rows;
    }
    return out;
}

bool TLotteryData::ExportFile(TDrawExportKind kind, const QString& fileName, int& rows, QString& error) {
    const QStringList lines = ExportLines(kind, rows);
    QString text = lines.join(QStringLiteral("\r\n"));
    // join() puts breaks only between lines, so the last one is ended here. With no lines the text
    // stays empty.
    if (!lines.isEmpty()) text += QStringLiteral("\r\n");
    if (!TTextFile::WriteGbk(fileName, text, &error)) {
        rows = 0;
        if (error.isEmpty()) error = QStringLiteral("无法写入文件：") + fileName;
        return fail(error);
    }
    return true;
}

// ---- draws ----------------------------------------------------------------------------------

TArrIssue TLotteryData::LoadDraws() {
    // An empty list can mean no draws, a closed database or a failed query.
    TArrIssue out;
    QSqlDatabase db = openDb();
    if (!db.isValid()) return out;
    QSqlQuery q(db);
    // Rows are read once from first to last, so the query need not cache them for moving back.
    q.setForwardOnly(true);
    if (!exec(q, QStringLiteral("SELECT LotIssue, EndTime, Result, Result2, Sale, Count1, Bonus1, Count2, Bonus2, "
                                "Count3, Bonus3 FROM FL_Issue ORDER BY LotIssue DESC"),
              {}))
        return out;
    // A NULL figure converts to 0.
    auto i32 = [&q](int col) { return int32_t(q.value(col).toLongLong()); };
    while (q.next()) {
        TLotIssueInfo r;
        r.LotIssue = q.value(0).toString().trimmed();
        r.EndTime = TdmLottery::TextDateTime(q.value(1).toString());
        r.Result = q.value(2).toString().trimmed();
        r.Result2 = q.value(3).toString().trimmed();
        r.Sale = i32(4);
        r.Count1 = i32(5);
        r.Bonus1 = i32(6);
        r.Count2 = i32(7);
        r.Bonus2 = i32(8);
        r.Count3 = i32(9);
        r.Bonus3 = i32(10);
        out.push_back(std::move(r));
    }
    return out;
}

// Expects a record that has passed CheckIssue and CheckResult, as only trimming is done here.
bool TLotteryData::AddDraw(const TLotIssueInfo& r) {
    lastError().clear();
    TTransaction tr(openDb());
    if (!tr.ok()) return false;
    QSqlDatabase db = openDb();
    QSqlQuery q(db);
    const QString issue = r.LotIssue.trimmed();
    // A plain insert: an issue that exists already makes it fail.
    if (!exec(q, QStringLiteral("INSERT INTO FL_Issue (LotIssue, EndTime, Result, Result2, Sale, Count1, Bonus1, "
                                "Count2, Bonus2, Count3, Bonus3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {issue, TdmLottery::DateTimeText(r.EndTime), textOrNull(r.Result), textOrNull(r.Result2), r.Sale,
               r.Count1, r.Bonus1, r.Count2, r.Bonus2, r.Count3, r.Bonus3}))
        return false;
    // Invalidation belongs to the same transaction: if it fails, commit() is not reached and
    // leaving the function takes the insert back too.
    if (!invalidateDerived(db, issue, {issue}, false) || !tr.commit()) return false;
    RefreshDerived();
    return true;
}

// The issue is the key of the update and cannot be changed by it.
bool TLotteryData::UpdateDraw(const TLotIssueInfo& r) {
    lastError().clear();
    TTransaction tr(openDb());
    if (!tr.ok()) return false;
    QSqlDatabase db = openDb();
    QSqlQuery q(db);
    const QString issue = r.LotIssue.trimmed();
    if (!exec(q, QStringLiteral("UPDATE FL_Issue SET EndTime = ?, Result = ?, Result2 = ?, Sale = ?, Count1 = ?, "
                                "Bonus1 = ?, Count2 = ?, Bonus2 = ?, Count3 = ?, Bonus3 = ? WHERE LotIssue = ?"),
              {TdmLottery::DateTimeText(r.EndTime), textOrNull(r.Result), textOrNull(r.Result2), r.Sale, r.Count1,
               r.Bonus1, r.Count2, r.Bonus2, r.Count3, r.Bonus3, issue}))
        return false;
    // No row changed is no success.
    if (q.numRowsAffected() <= 0) return fail(QStringLiteral("第 %1 期不存在。").arg(issue));
    if (!invalidateDerived(db, issue, {issue}, false) || !tr.commit()) return false;
    RefreshDerived();
    return true;
}

bool TLotteryData::DeleteDraw(const QString& issueText) {
    lastError().clear();
    TTransaction tr(openDb());
    if (!tr.ok()) return false;
    QSqlDatabase db = openDb();
    QSqlQuery q(db);
    const QString issue = issueText.trimmed();
    // Unlike UpdateDraw, no row count is tested, so deleting an issue that does not exist
    // succeeds.
    if (!exec(q, QStringLiteral("DELETE FROM FL_Issue WHERE LotIssue = ?"), {issue})) return false;
    if (!invalidateDerived(db, issue, {issue}, false) || !tr.commit()) return false;
    RefreshDerived();
    return true;
}

bool TLotteryData::ClearDraws() {
    lastError().clear();
    TTransaction tr(openDb());
    if (!tr.ok()) return false;
    QSqlDatabase db = openDb();
    QSqlQuery q(db);
    if (!exec(q, QStringLiteral("DELETE FROM FL_Issue"), {})) return false;
    // The empty issue drops all FL_KJStat rows and the last argument reopens all media rows; the
    // recommendations themselves are kept.
    if (!invalidateDerived(db, QString(), {}, true) || !tr.commit()) return false;
    RefreshDerived();
    return true;
}

// ---- media ----------------------------------------------------------------------------------

std::vector<TMediaRow> TLotteryData::MediaRows(const QString& issue) {
    // The list is also empty when the database is closed or the query fails.
    std::vector<TMediaRow> out;
    QSqlDatabase db = openDb();
    if (!db.isValid()) return out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!exec(q, QStringLiteral("SELECT MediaName, Commend FROM FL_MediaCommend WHERE LotIssue = ? ORDER BY MediaName"),
              {issue.trimmed()}))
        return out;
    while (q.next()) out.push_back({q.value(0).toString(), q.value(1).toString()});
    return out;
}

bool TLotteryData::AddMedia(const QString& issue, const QString& name, const QString& commend) {
    lastError().clear();
    int32_t count = 0;
    // Comes before any database work, so a recommendation that does not read is never stored.
    if (!commendCount(commend, count)) return false;
    QSqlDatabase db = openDb();
    if (!db.isValid()) return fail(QStringLiteral("数据库没有打开。"));
    QSqlQuery q(db);
    if (!exec(q, QStringLiteral("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend, FsCount) VALUES (?, ?, ?, ?)"),
              {issue.trimmed(), name, commend, count}))
        return false;
    RefreshDerived();
    return true;
}

bool TLotteryData::UpdateMedia(const QString& issue, const QString& name, const QString& commend) {
    lastError().clear();
    int32_t count = 0;
    if (!commendCount(commend, count)) return false;
    QSqlDatabase db = openDb();
    if (!db.isValid()) return fail(QStringLiteral("数据库没有打开。"));
    QSqlQuery q(db);
    // The old hits belong to the old text, so they are cleared in the same statement, and the
    // refresh below can work them out again.
    if (!exec(q, QStringLiteral("UPDATE FL_MediaCommend SET Commend = ?, FsCount = ?, MatchNum = NULL, BaseHit = NULL "
                                "WHERE LotIssue = ? AND MediaName = ?"),
              {commend, count, issue.trimmed(), name}))
        return false;
    if (q.numRowsAffected() <= 0) return fail(QStringLiteral("该媒体数据不存在。"));
    RefreshDerived();
    return true;
}

bool TLotteryData::DeleteMedia(const QString& issue, const QStringList& names) {
    lastError().clear();
    // All names go or none. A name that is not there is no failure, and no refresh is needed
    // because the hits are held in the deleted rows.
    TTransaction tr(openDb());
    if (!tr.ok()) return false;
    QSqlQuery q(openDb());
    if (!q.prepare(QStringLiteral("DELETE FROM FL_MediaCommend WHERE LotIssue = ? AND MediaName = ?")))
        return fail(q.lastError().text());
    for (const QString& n : names) {
        q.bindValue(0, issue.trimmed());
        q.bindValue(1, n);
        if (!q.exec()) return fail(q.lastError().text());
    }
    return tr.commit();
}

bool TLotteryData::ClearMedia(const QString& issue) {
    lastError().clear();
    QSqlDatabase db = openDb();
    if (!db.isValid()) return fail(QStringLiteral("数据库没有打开。"));
    QSqlQuery q(db);
    return exec(q, QStringLiteral("DELETE FROM FL_MediaCommend WHERE LotIssue = ?"), {issue.trimmed()});
}

// ---- derived tables -------------------------------------------------------------------------

bool TLotteryData::InvalidateDerived(const QString& fromIssue, const QStringList& reopen) {
    QSqlDatabase db = openDb();
    if (!db.isValid()) return fail(QStringLiteral("数据库没有打开。"));
    // An empty issue means something else here than in the helper: there it deletes every
    // FL_KJStat row, here it leaves them all and only reopens the media. Hence the helper is
    // called only with a real issue.
    if (!fromIssue.isEmpty()) return invalidateDerived(db, fromIssue, reopen, false);
    return reopenMedia(db, reopen);
}

bool TLotteryData::RefreshDerived(IProgressSink* progress) {
    bool ok = true;
    try {
        // A negative return also counts as failure, besides the exception caught below.
        ok = TLotIssue::RebuildKJStat(false) >= 0;
    } catch (const EConvertError& e) {
        // Only draws checked on the way in reach the table; an older malformed row says so here.
        ok = fail(e.message());
    }
    // Runs even when the rebuild failed. The return value speaks for the rebuild alone.
    TMediaFunc::UpdateMediaHits(progress);
    return ok;
}

} // namespace dv
