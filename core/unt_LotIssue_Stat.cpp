// Derived draw statistics (FL_KJStat, frequencies, hot numbers, golden-section picks) and the
// media hits. FL_KJStat is carried forward draw by draw in memory and written in one
// transaction: a full rebuild over the whole history takes a few milliseconds.
#include "unt_LotIssue.h"

#include "TdmLottery.h"
#include "unt_AChipFunc.h"
#include "unt_LotIssueDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <bit>
#include <numeric>

using namespace dvdb;

namespace {

// Uses bare column names, so it suits statements over FL_Issue alone. The join in LoadDraws spells
// the same test out with its alias.
const char* const kDrawn = "Result IS NOT NULL AND TRIM(Result) <> ''";

// A drawn issue as numbers: front n is bit n-1, back m is bit m-1 of its own mask.
struct Draw {
    QString issue;
    QString back;   // Result2 as stored, for the "same back numbers" test
    uint64_t front = 0;
    uint64_t backMask = 0;
    // Carries meaning only when LoadDraws was called with withStat; otherwise the query supplies a
    // constant 0.
    bool hasStat = false;
};

// The mask drops any bits outside the front zone, so a text that also holds back numbers yields
// the front ones only. A malformed text throws out of here.
uint64_t FrontOf(const QString& result) {
    TBinChipF chip;
    TAChipFunc::StrToBinChip(result, chip);
    return ChipMask(chip) & kFrontMaskBits;
}

// The "+" put in front makes the parser read the numbers as back numbers. Those sit from bit 40
// upward in the chip mask, and the shift brings back number 1 down to bit 0: "04 11" gives bits 3
// and 10, which is 1032. Blank text is answered before parsing.
uint64_t BackOf(const QString& result2) {
    if (result2.trimmed().isEmpty()) return 0;
    TBinChipF chip;
    TAChipFunc::StrToBinChip(QStringLiteral("+") + result2, chip);
    return (ChipMask(chip) & kBackMaskBits) >> 40;
}

// Drawn issues in the given order, optionally bounded.
std::vector<Draw> LoadDraws(const QString& extraWhere, const QVariantList& params, bool descending,
                            int limit = -1, bool withStat = false) {
    std::vector<Draw> out;
    // The left join keeps draws that have no statistics row yet, and its fourth column tells the
    // two kinds apart. Both tables have a LotIssue there, so a condition in extraWhere would need
    // the prefix i. when withStat is on.
    QString sql = withStat
        ? QStringLiteral("SELECT i.LotIssue, i.Result, i.Result2, k.LotIssue IS NOT NULL FROM FL_Issue i "
                         "LEFT JOIN FL_KJStat k ON k.LotIssue = i.LotIssue WHERE i.Result IS NOT NULL "
                         "AND TRIM(i.Result) <> ''")
        : QStringLiteral("SELECT LotIssue, Result, Result2, 0 FROM FL_Issue WHERE ") + QLatin1String(kDrawn);
    sql += extraWhere;
    sql += withStat ? QStringLiteral(" ORDER BY i.LotIssue") : QStringLiteral(" ORDER BY LotIssue");
    if (descending) sql += QStringLiteral(" DESC");
    QVariantList p = params;
    // The mark for the limit comes last in the statement, so its value goes behind those of
    // extraWhere. A negative limit means no limit at all.
    if (limit >= 0) {
        sql += QStringLiteral(" LIMIT ?");
        p << limit;
    }
    QSqlQuery q;
    if (!Select(q, sql, p)) return out;
    while (q.next()) {
        Draw d;
        d.issue = q.value(0).toString();
        d.front = FrontOf(q.value(1).toString());
        d.back = q.value(2).toString();
        d.backMask = BackOf(d.back);
        d.hasStat = q.value(3).toBool();
        out.push_back(std::move(d));
    }
    return out;
}

// The N latest drawn issues before the issue (all drawn issues when it is empty).
std::vector<Draw> DrawsBefore(const QString& issue, int drawCount) {
    // Must stop negative counts here, because LoadDraws would take one as "no limit" and read the
    // whole history.
    if (drawCount <= 0) return {};
    if (issue.isEmpty()) return LoadDraws(QString(), {}, true, drawCount);
    return LoadDraws(QStringLiteral(" AND LotIssue < ?"), {issue}, true, drawCount);
}

// Walks the bits upward, so the list is ascending and has two digits per number: bits 0, 6 and 34
// give "01 07 35".
QString MaskToList(uint64_t mask) {
    QStringList out;
    for (int n = 1; n <= 64; ++n)
        if (mask & (uint64_t(1) << (n - 1))) out << QStringLiteral("%1").arg(n, 2, 10, QChar('0'));
    return out.join(' ');
}

// Rounds num / den (den > 0) to the nearest integer, halves to even.
int64_t RoundDiv(int64_t num, int64_t den) {
    const bool neg = num < 0;
    const uint64_t a = neg ? uint64_t(-num) : uint64_t(num);
    uint64_t q = a / uint64_t(den);
    const uint64_t r = a % uint64_t(den);
    // Compares twice the remainder with the divisor, which avoids floating point. 5 / 2 leaves a
    // tie at the even 2 and stays there; 7 / 2 leaves one at the odd 3 and becomes 4.
    if (2 * r > uint64_t(den) || (2 * r == uint64_t(den) && (q & 1))) ++q;
    return neg ? -int64_t(q) : int64_t(q);
}

// The column order is a contract with RebuildKJStat, which binds its row by position: issue, four
// sums, 35 front counts, 12 back counts.
QString KJStatInsertSQL() {
    QString cols = QStringLiteral("LotIssue, MissSumR, MissSumRB, InheritNumR, InheritNumRB");
    for (int i = 1; i <= 35; ++i) cols += QStringLiteral(", MissR%1").arg(i);
    for (int i = 1; i <= 12; ++i) cols += QStringLiteral(", MissB%1").arg(i);
    QString marks = QStringLiteral("?");
    // Starts at 1 because the first mark is already there; 51 more make the 52 that the columns
    // need.
    for (int i = 1; i < 5 + 35 + 12; ++i) marks += QStringLiteral(", ?");
    return QStringLiteral("INSERT INTO FL_KJStat (") + cols + QStringLiteral(") VALUES (") + marks
        + QStringLiteral(")");
}

// The issue's draw as a bet text ("01 02 03 04 05 + 01 02"), trimmed; "+" when the issue is not
// drawn, empty when it has no row.
QString IssueDrawText(const QString& issue) {
    QSqlQuery q;
    if (!Select(q, QStringLiteral("SELECT Result, Result2 FROM FL_Issue WHERE LotIssue = ?"), {issue}) || !q.next())
        return {};
    // Trimming reduces an undrawn row to a bare "+", which UpdateMediaHits tells from a real draw
    // by its length.
    return (q.value(0).toString() + QStringLiteral(" + ") + q.value(1).toString()).trimmed();
}

} // namespace

// ---- FL_KJStat ------------------------------------------------------------------------

int TLotIssue::RebuildKJStat(bool full) {
    TdmLottery* dm = OpenModule();
    if (!dm) return -1;
    QSqlDatabase db = dm->conShare();
    if (!db.transaction()) {
        dm->SetLastError(db.lastError().text());
        return -1;
    }
    // Keeps the message first and then rolls back, which also undoes the DELETE of a full rebuild.
    auto fail = [&](const QString& message) {
        dm->SetLastError(message);
        db.rollback();
        return -1;
    };
    // Runs inside the transaction, so the old rows come back if a later step fails.
    if (full && !dm->ExecSQL(QStringLiteral("DELETE FROM FL_KJStat"))) return fail(dm->LastError());

    std::vector<Draw> draws;
    try {
        draws = LoadDraws(QString(), {}, false, -1, true);
    } catch (...) {
        // A result text that cannot be read throws while loading. Without the rollback the shared
        // connection would be left inside an open transaction.
        db.rollback();
        throw;
    }
    // Prepared once and run again for each new row with fresh values.
    QSqlQuery ins(db);
    if (!ins.prepare(KJStatInsertSQL())) return fail(ins.lastError().text());

    // Every drawn issue is walked so that a new row gets exactly the values of a full
    // rebuild, wherever it lies in the history.
    std::array<int64_t, 36> missF{};
    // Indexed by the number itself. At the top of the loop both arrays hold the counts going into
    // the current draw, that is, how many draws each number has been missing.
    std::array<int64_t, 13> missB{};
    // Points into draws, which must not grow or be reordered while the loop runs.
    const Draw* prev = nullptr;
    int written = 0;
    QVariantList row;
    row.reserve(5 + 35 + 12);
    for (const Draw& d : draws) {
        // Draws that already have a row are not written again but still move the counters below,
        // otherwise the rows after them would start from wrong counts.
        if (!d.hasStat || full) {
            // Adds up how long the drawn numbers had been missing before this draw. If 07 had been
            // out for 4 draws and the other four for none, sumR is 4.
            int64_t sumR = 0, sumB = 0;
            for (int n = 1; n <= 35; ++n)
                if (d.front & (uint64_t(1) << (n - 1))) sumR += missF[size_t(n)];
            for (int m = 1; m <= 12; ++m)
                if (d.backMask & (uint64_t(1) << (m - 1))) sumB += missB[size_t(m)];
            // Counts front numbers repeated from the preceding drawn issue; the very first draw
            // has nothing to repeat and gets 0.
            const int inherit = prev ? std::popcount(prev->front & d.front) : 0;
            // Adds one point when the stored back texts are identical. Two repeated front numbers
            // and the same back text give 2 and 3.
            const int inheritB = inherit + (prev && prev->back == d.back ? 1 : 0);
            row.clear();
            // The second sum includes the first, so MissSumRB covers both zones while MissSumR
            // covers the front alone.
            row << d.issue << qlonglong(sumR) << qlonglong(sumR + sumB) << inherit << inheritB;
            // Stores the state after the draw: 0 for a drawn number, one more than before for the
            // others. After the first draw of the history a number is therefore at 0 or 1.
            for (int n = 1; n <= 35; ++n)
                row << qlonglong(d.front & (uint64_t(1) << (n - 1)) ? 0 : missF[size_t(n)] + 1);
            for (int m = 1; m <= 12; ++m)
                row << qlonglong(d.backMask & (uint64_t(1) << (m - 1)) ? 0 : missB[size_t(m)] + 1);
            for (int i = 0; i < row.size(); ++i) ins.bindValue(i, row[i]);
            // One failed insert gives up the whole run, including the rows already inserted.
            if (!ins.exec()) return fail(ins.lastError().text());
            ++written;
        }
        // Must follow the writing of the row, because its sums and stored counts are built from
        // the values before this draw.
        for (int n = 1; n <= 35; ++n)
            missF[size_t(n)] = d.front & (uint64_t(1) << (n - 1)) ? 0 : missF[size_t(n)] + 1;
        for (int m = 1; m <= 12; ++m)
            missB[size_t(m)] = d.backMask & (uint64_t(1) << (m - 1)) ? 0 : missB[size_t(m)] + 1;
        prev = &d;
    }
    // Releases the insert statement before the commit.
    ins.finish();
    if (!db.commit()) return fail(db.lastError().text());
    return written;
}

// Walks from the newest draw back and raises a number's counter until its first appearance. A
// number last drawn in the fourth newest draw ends at 3, and one never drawn ends at the number of
// draws, which is the same count RebuildKJStat carries forward.
void TLotIssue::ComputeMissCounts(const QString& upToIssue, TFrontCounters& front, TBackCounters& back) {
    front.fill(0);
    back.fill(0);
    const std::vector<Draw> draws = upToIssue.isEmpty()
        ? LoadDraws(QString(), {}, true)
        : LoadDraws(QStringLiteral(" AND LotIssue <= ?"), {upToIssue}, true);
    uint64_t markedF = 0, markedB = 0;
    // One bit for each number of the zone, 35 front and 12 back; reaching both values means every
    // number has been seen.
    constexpr uint64_t allF = (uint64_t(1) << 35) - 1, allB = (uint64_t(1) << 12) - 1;
    for (const Draw& d : draws) {
        // Marks before counting, so a number in the newest draw stays at 0.
        markedF |= d.front;
        markedB |= d.backMask;
        for (int n = 1; n <= 35; ++n)
            if (!(markedF & (uint64_t(1) << (n - 1)))) ++front[size_t(n)];
        for (int m = 1; m <= 12; ++m)
            if (!(markedB & (uint64_t(1) << (m - 1)))) ++back[size_t(m)];
        // Once every number has appeared, older draws cannot change a counter, and the rest of the
        // history is skipped.
        if (markedF == allF && markedB == allB) break;
    }
}

bool TLotIssue::LoadMissCounts(const QString& issue, TFrontCounters& front, TBackCounters& back, bool update) {
    front.fill(0);
    back.fill(0);
    // Gives a freshly drawn preceding issue its row before that row is looked up below. The return
    // value is not used; the lookup decides the result.
    if (update) RebuildKJStat(false);
    // Goes by the rows of FL_Issue, drawn or not. When that issue has no statistics row, the
    // answer is False and no earlier issue is tried.
    const QString prev = GetPrevIssue(issue);
    if (prev.isEmpty()) return false;
    QString cols;
    for (int i = 1; i <= 35; ++i) cols += QStringLiteral("MissR%1, ").arg(i);
    // The last name gets no comma. The order chosen here fixes the indexes below: MissR1 to
    // MissR35 are columns 0 to 34, MissB1 to MissB12 columns 35 to 46.
    for (int i = 1; i <= 12; ++i) cols += QStringLiteral("MissB%1%2").arg(i).arg(i < 12 ? ", " : "");
    QSqlQuery q;
    if (!Select(q, QStringLiteral("SELECT ") + cols + QStringLiteral(" FROM FL_KJStat WHERE LotIssue = ?"), {prev})
        || !q.next())
        return false;
    for (int i = 1; i <= 35; ++i) front[size_t(i)] = Int32(q.value(i - 1));
    for (int i = 1; i <= 12; ++i) back[size_t(i)] = Int32(q.value(35 + i - 1));
    return true;
}

// ---- frequencies and picks --------------------------------------------------------------

void TLotIssue::CountFrequencies(const QString& issue, int drawCount, TNumZone zone, TNumCounters& counters) {
    counters.fill(0);
    for (const Draw& d : DrawsBefore(issue, drawCount)) {
        // Both masks start with number 1 at bit 0, so one loop serves either zone.
        const uint64_t m = zone == TNumZone::Front ? d.front : d.backMask;
        for (int n = 1; n <= 35; ++n)
            if (m & (uint64_t(1) << (n - 1))) ++counters[size_t(n)];
    }
}

QString TLotIssue::GetHotCodes(const QString& issue, int drawCount, int hi, int lo) {
    TNumCounters f;
    CountFrequencies(issue, drawCount, TNumZone::Front, f);
    const int64_t sum = std::accumulate(f.begin() + 1, f.begin() + 36, int64_t(0));
    // Average frequency per number, scaled by 10000. Ten draws of five numbers give 50 hits, and
    // 500000 / 35 rounds to 14286.
    const int64_t avg = RoundDiv(sum * 10000, 35);
    // With that average and the factors 15 and 5 the bounds are 7143 and 21429. Numbers drawn once
    // or twice (10000, 20000) are warm, three times (30000) is hot, and not at all is cold.
    const int64_t low = RoundDiv(int64_t(lo) * avg, 10);
    const int64_t high = RoundDiv(int64_t(hi) * avg, 10);
    uint64_t mask = 0;
    for (int n = 1; n <= 35; ++n) {
        const int64_t v = int64_t(f[size_t(n)]) * 10000;
        // The upper bound is excluded, so bands that share a factor never list a number twice.
        // Without draws both bounds are 0 and the list is empty.
        if (low <= v && v < high) mask |= uint64_t(1) << (n - 1);
    }
    return MaskToList(mask);
}

QString TLotIssue::GoldenPick(const int32_t* freq, int zoneSize, int runLength, const QString& widths) {
    if (zoneSize <= 0) return {};
    // Centres the run on the position at 61.8 percent of the ranking. Zone 35 with run length 5
    // gives 21 - 2 + 1 = 20, so places 20 to 24 are picked; zone 12 with run length 3 gives places
    // 7 to 9.
    const int start = zoneSize * 618 / 1000 - runLength / 2 + 1;
    // Collects the picks of every width, so the result is their union and can hold more than
    // runLength numbers.
    uint64_t marked = 0;
    std::vector<int64_t> s(size_t(zoneSize) + 1);
    std::vector<int> order(static_cast<size_t>(zoneSize), 0);
    for (const QString& item : widths.split(',')) {
        bool ok = false;
        const int w = item.trimmed().toInt(&ok);
        // Blank or unreadable entries are passed over, and the remaining widths still count.
        if (item.trimmed().isEmpty() || !ok) continue;
        // The window reaches h numbers to each side, so widths 4 and 5 both cover five numbers. A
        // width of 1 or less leaves just the number itself.
        const int h = std::max(0, w / 2);
        for (int i = 1; i <= zoneSize; ++i) {
            int64_t v = freq[i];
            for (int j = 1; j <= h; ++j) {
                // The zone is treated as a ring: in a zone of 35 the right neighbour of 35 is 1.
                v += freq[(i - 1 + j) % zoneSize + 1];
                // The left neighbour of 1 is 35. The extra + zoneSize is needed because % keeps
                // the minus sign in C++: -1 % 35 is -1, which becomes 34 and then number 35.
                v += freq[((i - 1 - j) % zoneSize + zoneSize) % zoneSize + 1];
            }
            s[size_t(i)] = v;
        }
        std::iota(order.begin(), order.end(), 1);
        // Ranks from the lowest window sum to the highest. The sort is stable and starts from
        // ascending numbers, so equal sums rank the smaller number first.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return s[size_t(a)] < s[size_t(b)]; });
        // Places count from 1 while order counts from 0. Places that fall outside the zone are
        // dropped, so a long run near the edge picks fewer numbers.
        for (int pos = start; pos < start + runLength; ++pos)
            if (pos >= 1 && pos <= zoneSize) marked |= uint64_t(1) << (order[size_t(pos - 1)] - 1);
    }
    return MaskToList(marked);
}

QString TLotIssue::PickGoldenFront(const QString& issue, int drawCount, int runLength, const QString& widths,
                                   int zoneSize) {
    TNumCounters f;
    CountFrequencies(issue, drawCount, TNumZone::Front, f);
    // The clamp keeps GoldenPick inside the 36 counters; a size of 0 gives an empty list.
    return GoldenPick(f.data(), std::clamp(zoneSize, 0, 35), runLength, widths);
}

QString TLotIssue::PickGoldenBack(const QString& issue, int drawCount, int runLength, const QString& widths,
                                  int zoneSize) {
    TNumCounters f;
    CountFrequencies(issue, drawCount, TNumZone::Back, f);
    // Numbers above 12 must not enter the ring, as they would widen the windows and take places in
    // the ranking.
    return GoldenPick(f.data(), std::clamp(zoneSize, 0, 12), runLength, widths);
}

TAnyCodeValArray TLotIssue::GetBackHistory(const QString& issue, int drawCount) {
    TAnyCodeValArray out;
    if (drawCount <= 0) return out;
    QSqlQuery q;
    const QString sql = QStringLiteral("SELECT Result2 FROM FL_Issue WHERE ") + QLatin1String(kDrawn)
        + (issue.isEmpty() ? QString() : QStringLiteral(" AND LotIssue < ?"))
        + QStringLiteral(" ORDER BY LotIssue DESC LIMIT ?");
    // The values follow the marks: the issue first if it has a condition, then the row limit.
    if (!Select(q, sql, issue.isEmpty() ? QVariantList{drawCount} : QVariantList{issue, drawCount})) return out;
    while (q.next()) {
        // In the order the two numbers stand in the text.
        for (const QString& field : q.value(0).toString().split(' ', Qt::SkipEmptyParts)) {
            // Parses one field at a time, because a mask of the whole pair would lose the order in
            // which the numbers stand.
            const uint64_t m = BackOf(field);
            // A single number sets a single bit, so its position plus one is the number: "11" sets
            // bit 10 and gives 11. A field that sets no back bit is left out.
            if (m) out.push_back(uint8_t(std::countr_zero(m) + 1));
        }
    }
    return out;
}

QString TLotIssue::GetRangeResultText(const QString& fromIssue, const QString& toIssue) {
    QString where;
    QVariantList params;
    IssueBounds(fromIssue, toIssue, where, params);
    QSqlQuery q;
    QStringList out;
    if (Select(q, QStringLiteral("SELECT LotIssue, Result, Result2 FROM FL_Issue WHERE ") + QLatin1String(kDrawn)
                      + where + QStringLiteral(" ORDER BY LotIssue"),
               params))
        while (q.next())
            out << q.value(0).toString().trimmed() + '-' + q.value(1).toString().trimmed() + '+'
                    + q.value(2).toString().trimmed();
    return out.join(',');
}

bool TLotIssue::RebuildAllStats(dv::IProgressSink* progress) {
    const bool ok = RebuildKJStat(true) >= 0;
    // Runs even when the statistics failed, since media hits are scored from FL_Issue and not from
    // FL_KJStat. Its result is not passed on, because False can simply mean that no row was open.
    TMediaFunc::RecalcMediaHits(progress);
    return ok;
}

bool TLotIssue::UpdateAllStats(dv::IProgressSink* progress) {
    const bool ok = RebuildKJStat(false) >= 0;
    TMediaFunc::UpdateMediaHits(progress);
    return ok;
}

// ---- media hits -----------------------------------------------------------------------

int TMediaFunc::CountMediaMatch(const QString& commend, const QString& result, bool frontOnly) {
    // Works on a copy because the back part may be cut off. A text without "+" is used whole.
    QString r = result;
    if (frontOnly) {
        const int plus = int(r.indexOf('+'));
        if (plus >= 0) r.truncate(plus);
    }
    TBinChipF a, b;
    TAChipFunc::StrToBinChip(commend, a);
    TAChipFunc::StrToBinChip(r, b);
    // Front and back numbers have separate bits, so front 04 never matches back 04. "01 02 03 04
    // 05 + 01 02" against "01 02 08 09 10 + 02 03" gives 3, and with frontOnly 2.
    return std::popcount(ChipMask(a) & ChipMask(b));
}

bool TMediaFunc::UpdateMediaHits(dv::IProgressSink* progress) {
    TdmLottery* dm = OpenModule();
    if (!dm) return false;
    struct Open { QString issue, media, commend; };
    // The open rows are copied out first, so the select is finished before the same table is
    // updated.
    std::vector<Open> rows;
    {
        QSqlQuery q;
        // An open row has a NULL or negative MatchNum. Ordering by issue puts equal issues
        // together, so the loop reads each draw once.
        if (!Select(q, QStringLiteral("SELECT LotIssue, MediaName, Commend FROM FL_MediaCommend "
                                      "WHERE MatchNum IS NULL OR MatchNum < 0 ORDER BY LotIssue"),
                    {}))
            return false;
        while (q.next()) rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    }
    if (rows.empty()) return false;
    dv::IProgressSink* shown = rows.size() > 20 ? progress : nullptr;
    if (shown) {
        shown->SetMax(int64_t(rows.size()));
        shown->SetInfo(QStringLiteral("正在进行历史媒体数据统计，请稍等 ..."));
    }
    QSqlDatabase db = dm->conShare();
    db.transaction();
    QSqlQuery upd(db);
    upd.prepare(QStringLiteral("UPDATE FL_MediaCommend SET MatchNum = ?, BaseHit = ? "
                               "WHERE LotIssue = ? AND MediaName = ?"));
    QString lastIssue, result;
    // Needed because lastIssue starts out empty, and a first row with an empty issue would
    // otherwise count as already looked up.
    bool first = true;
    int64_t pos = 0;
    for (const Open& r : rows) {
        if (first || r.issue != lastIssue) {
            // The issue's own draw only: a recommendation for an issue without a row (deleted,
            // not yet scheduled) stays open instead of being scored against an earlier draw.
            result = IssueDrawText(r.issue);
            lastIssue = r.issue;
            first = false;
        }
        // Lets only real draws through: an undrawn issue gives "+" and one without a row gives
        // empty text, so their rows remain open.
        if (result.size() > 6) {
            try {
                // MatchNum covers both zones, BaseHit the front alone. A text that cannot be
                // parsed throws here, before exec, so the row is not touched.
                upd.bindValue(0, CountMediaMatch(r.commend, result, false));
                upd.bindValue(1, CountMediaMatch(r.commend, result, true));
                upd.bindValue(2, r.issue);
                upd.bindValue(3, r.media);
                // A failed update is noted in the module, and the loop goes on with the next row.
                if (!upd.exec()) dm->SetLastError(upd.lastError().text());
            } catch (const EConvertError& e) {
                // A recommendation that cannot be read stays open; the others go on.
                dm->SetLastError(e.message());
            }
        }
        // Counts rows that were passed over as well, so the position ends at the maximum.
        if (shown) shown->SetPosition(++pos);
    }
    upd.finish();
    db.commit();
    // Says that there were open rows, not that any of them could be scored.
    return true;
}

bool TMediaFunc::RecalcMediaHits(dv::IProgressSink* progress) {
    TdmLottery* dm = OpenModule();
    if (!dm) return false;
    // BaseHit too: a row whose issue is no longer drawn keeps no hit count of an old result.
    dm->ExecSQL(QStringLiteral("UPDATE FL_MediaCommend SET MatchNum = NULL, BaseHit = NULL"));
    // The NULLs just set are what UpdateMediaHits takes as open, so it picks up the whole table
    // again.
    return UpdateMediaHits(progress);
}

QString TMediaFunc::GetMediaNames() {
    QSqlQuery q;
    QString out;
    if (Select(q, QStringLiteral("SELECT DISTINCT MediaName FROM FL_MediaCommend ORDER BY MediaName"), {}))
        while (q.next()) out += q.value(0).toString() + QLatin1String("\r\n");
    return out;
}

int TMediaFunc::GetAvgHit(const QString& issue, bool useMatch) {
    QSqlQuery q;
    // A column name cannot be a bound value, so it is chosen from two fixed names and joined into
    // the statement.
    const QString col = useMatch ? QStringLiteral("MatchNum") : QStringLiteral("BaseHit");
    if (!Select(q, QStringLiteral("SELECT SUM(") + col + QStringLiteral("), COUNT(") + col
                      + QStringLiteral(") FROM FL_MediaCommend WHERE LotIssue = ?"),
                {issue})
        || !q.next())
        return 0;
    // COUNT of a column skips NULL, so rows still open do not lower the average. Hits of 2, 3 and
    // 3 give 80000 / 3, rounded to 26667.
    const int64_t count = q.value(1).toLongLong();
    // Has to come before the division, as RoundDiv needs a divisor above 0.
    if (count <= 0) return 0;
    return int(RoundDiv(q.value(0).toLongLong() * 10000, count));
}

bool TLotIssue::GetTeamVs(const QString& issue, TArrTeamVs& out, QString* error) {
    out.clear();
    QSqlQuery q;
    if (!Select(q,
                QStringLiteral("SELECT p.ItemID, p.MatchID, p.HostTeam, p.VisitTeam, m.MatchType, m.HostTeam, m.VisitTeam "
                               "FROM FL_Player p LEFT JOIN FT_MatchInfo m ON p.MatchID = m.MatchID "
                               "WHERE p.LotIssue = ? ORDER BY p.ItemID"),
                {issue})) {
        // The global module itself may be null here, in which case a fixed text stands in for its
        // message.
        if (error) *error = dmLottery ? dmLottery->LastError() : QStringLiteral("数据库尚未打开");
        return false;
    }
    while (q.next()) {
        TTeamVs t;
        t.ItemID = q.value(0).toInt();
        t.MatchID = q.value(1).toInt();
        // Both tables have columns named HostTeam and VisitTeam. Those of FL_Player are read as
        // the names, those of FT_MatchInfo further down as numbers.
        t.HostName = q.value(2).toString().trimmed();
        t.VisitName = q.value(3).toString().trimmed();
        // The left join keeps a match that has no FT_MatchInfo row; its three values are then NULL
        // and read as 0.
        t.MatchType = q.value(4).toInt();
        t.HostTeam = q.value(5).toInt();
        t.VisitTeam = q.value(6).toInt();
        out.push_back(t);
    }
    // Clears a message left from an earlier call, so error text goes with a False result only.
    if (error) error->clear();
    return true;
}
