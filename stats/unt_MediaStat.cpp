/*
 * Builds the SQL of three lists over media recommendations, each as statement text plus the values
 * for its placeholders, and runs the all-media one into rows. Such rows can go on to SaveTemplate,
 * which writes each media's lowest and highest hit number as a key of a template section. The sort
 * column comes from a fixed list through Order and user input travels as parameters, so values
 * must be appended in the order of the question marks.
 */
#include "unt_MediaStat.h"

#include "TdmLottery.h"
#include "unt_ExtIniFile.h"

#include <QSqlError>
#include <QSqlQuery>

namespace dv {
namespace {

// The sort index is a position in the caller's column list, so that list must keep the order of
// the matching enum in the header; an index outside it falls back to the first column. DESC covers
// the chosen column alone, the tie-break stays ascending.
QString Order(const char* const* columns, int count, int sort, bool descending, const char* tieBreak) {
    const QString col = QString::fromLatin1(columns[sort >= 0 && sort < count ? sort : 0]);
    QString o = QStringLiteral(" ORDER BY ") + col + (descending ? QStringLiteral(" DESC") : QString());
    // Equal values keep one order from run to run.
    if (col != QLatin1String(tieBreak)) o += QStringLiteral(", ") + QString::fromLatin1(tieBreak);
    return o;
}

} // namespace

TRangeSQL TMediaStat::IssueQuery(const QString& issue, int sort, bool descending) {
    static const char* const cols[] = {"MediaName", "MatchNum", "FsCount"};
    return {QStringLiteral("SELECT MediaName, Commend, FsCount, MatchNum, BaseHit FROM FL_MediaCommend "
                           "WHERE LotIssue = ?")
                + Order(cols, 3, sort, descending, "MediaName"),
            {issue.trimmed()}};
}

// Issues are compared as text, which agrees with their numeric order because they are seven digits
// wide. The inner join drops recommendations whose issue has no FL_Issue row, such as those left
// after a deleted draw.
TRangeSQL TMediaStat::MediaQuery(const QString& media, const QString& issueA, const QString& issueB, int sort,
                                 bool descending) {
    static const char* const cols[] = {"m.LotIssue", "m.MatchNum", "m.FsCount", "i.Bonus2"};
    QString lo = issueA.trimmed(), hi = issueB.trimmed();
    if (hi < lo) std::swap(lo, hi);
    return {QStringLiteral("SELECT m.LotIssue, i.Result, i.Result2, m.Commend, m.FsCount, m.MatchNum, i.Bonus2 "
                           "FROM FL_MediaCommend m JOIN FL_Issue i ON i.LotIssue = m.LotIssue "
                           "WHERE m.MediaName = ? AND m.MatchNum >= 0 AND m.LotIssue >= ? AND m.LotIssue <= ?")
                + Order(cols, 4, sort, descending, "m.LotIssue"),
            {media, lo, hi}};
}

// WHERE removes rows before grouping, so times, average and hit range cover just the rows inside
// the issue and bonus bounds; HAVING then judges the grouped media.
TRangeSQL TMediaStat::AllMediaQuery(const TAllMediaFilter& f, int sort, bool descending) {
    static const char* const cols[] = {"MediaName", "MtTimes", "CountAvg", "ShotMin", "ShotMax"};
    TRangeSQL q;
    // The average is taken in real numbers: an integer division would cut 2.5 to 2.
    q.SQL = QStringLiteral("SELECT m.MediaName AS MediaName, COUNT(*) AS MtTimes, "
                           "CAST(TOTAL(m.FsCount) AS REAL) / COUNT(*) AS CountAvg, "
                           "MIN(m.MatchNum) AS ShotMin, MAX(m.MatchNum) AS ShotMax "
                           "FROM FL_MediaCommend m JOIN FL_Issue i ON i.LotIssue = m.LotIssue "
                           "WHERE m.MatchNum >= 0");
    if (f.UseIssues) {
        QString lo = f.IssueFrom.trimmed(), hi = f.IssueTo.trimmed();
        if (hi < lo) std::swap(lo, hi);
        q.SQL += QStringLiteral(" AND m.LotIssue >= ? AND m.LotIssue <= ?");
        q.Params << lo << hi;
    }
    if (f.UseBonus) {
        q.SQL += QStringLiteral(" AND i.Bonus2 >= ? AND i.Bonus2 <= ?");
        q.Params << qlonglong(f.BonusMin) << qlonglong(f.BonusMax);
    }
    q.SQL += QStringLiteral(" GROUP BY m.MediaName");
    QStringList having;
    if (f.UseTimes) {
        having << QStringLiteral("COUNT(*) >= ? AND COUNT(*) <= ?");
        q.Params << qlonglong(f.TimesMin) << qlonglong(f.TimesMax);
    }
    // The limits are whole numbers but the average need not be: counts 2 and 3 give 2.5, which
    // passes 2 to 3 and fails 1 to 2.
    if (f.UseCount) {
        having << QStringLiteral("CAST(TOTAL(m.FsCount) AS REAL) / COUNT(*) >= ? "
                                 "AND CAST(TOTAL(m.FsCount) AS REAL) / COUNT(*) <= ?");
        q.Params << qlonglong(f.CountMin) << qlonglong(f.CountMax);
    }
    if (!having.isEmpty()) q.SQL += QStringLiteral(" HAVING ") + having.join(QStringLiteral(" AND "));
    q.SQL += Order(cols, 5, sort, descending, "MediaName");
    return q;
}

bool TMediaStat::AllMedia(const TAllMediaFilter& filter, int sort, bool descending, std::vector<TMediaSummary>& rows,
                          QString* error) {
    // Emptied before the checks, so a failure does not leave the rows of an earlier query behind.
    rows.clear();
    if (!::dmLottery || !::dmLottery->IsOpen()) {
        if (error) *error = QStringLiteral("数据库未打开！");
        return false;
    }
    const TRangeSQL s = AllMediaQuery(filter, sort, descending);
    QSqlQuery q(::dmLottery->conShare());
    q.setForwardOnly(true);
    bool ok = q.prepare(s.SQL);
    for (const QVariant& p : s.Params) q.addBindValue(p);
    // After a failed prepare exec is skipped, and lastError still holds the reason the statement
    // was refused.
    ok = ok && q.exec();
    if (!ok) {
        if (error) *error = q.lastError().text();
        return false;
    }
    // Fields are read by position, so this must follow the SELECT list of AllMediaQuery.
    while (q.next())
        rows.push_back({q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toDouble(), q.value(3).toInt(),
                        q.value(4).toInt()});
    return true;
}

QString TMediaStat::DrawText(const QString& result, const QString& result2) {
    const QString f = result.trimmed(), b = result2.trimmed();
    return b.isEmpty() ? f : f + QStringLiteral(" + ") + b;
}

bool TMediaStat::ReadNumber(const QString& text, int64_t& value) {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (ok) value = v;
    return ok;
}

// Hits from 2 to 5 give "2-5@_@1-6"; a minimum of 0 stays 0 in the widened range.
QString TMediaStat::TemplateValue(int shotMin, int shotMax) {
    return QStringLiteral("%1-%2@_@%3-%4").arg(shotMin).arg(shotMax).arg(std::max(shotMin - 1, 0)).arg(shotMax + 1);
}

bool TMediaStat::TemplateExists(const QString& file, const QString& name) {
    auto upper = [](QString t) {
        for (QChar& c : t)
            if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
        return t;
    };
    // The whole line has to equal the bracketed name; letters outside a-z are compared as they
    // stand.
    const QString header = u'[' + upper(name) + u']';
    for (const QString& line : TExtIniFile::ForPath(file)->Lines())
        if (upper(line) == header) return true;
    return false;
}

bool TMediaStat::SaveTemplate(const QString& file, const QString& name, const std::vector<TMediaSummary>& rows,
                              QStringList* skipped, QString* error) {
    try {
        auto store = TExtIniFile::ForPath(file);
        TExtIniFile::TBatch batch(*store);
        // Erasing first keeps media that are not in rows from surviving out of an earlier template
        // of this name.
        store->EraseSection(name);
        for (const TMediaSummary& r : rows) {
            if (r.MediaName.isEmpty()) continue;
            // A name with "=" would read back as a shorter key.
            if (!TExtIniFile::KeyProblem(r.MediaName).isEmpty() || r.MediaName.contains(u'=')) {
                if (skipped) *skipped << r.MediaName;
                continue;
            }
            store->WriteString(name, r.MediaName, TemplateValue(r.ShotMin, r.ShotMax));
        }
        // An EFileError thrown before or in this call ends in the handler below and is returned as
        // a message.
        batch.Commit();
    } catch (const EFileError& e) {
        if (error) *error = e.Message();
        return false;
    }
    return true;
}

} // namespace dv
