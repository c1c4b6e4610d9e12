// The report's history, the value of a draw and the three views of a single-valued item.
#include "unt_StatReport.h"

#include "TdmLottery.h"
#include "unt_AChipFunc.h"
#include "unt_StatHtml.h"

#include <QSqlError>
#include <QSqlQuery>
#include <map>

namespace dv {

using namespace stathtml;

TStatReport::TStatReport() = default;
TStatReport::~TStatReport() = default;

// Returns false so that a caller can store the message and leave in one statement. Successful
// calls in this file do not clear the text, so read LastError() only after a failure.
bool TStatReport::Fail(const QString& message) {
    lastError_ = message;
    return false;
}

// Rounds up, so 301 draws at 300 a page make 2 pages. An empty range still counts as one page,
// which keeps the clamp in InPage valid.
int TStatReport::PageCount() const {
    if (PageSize <= 0) return 1;
    const int n = int(RangeRows().size());
    return std::max(1, (n + PageSize - 1) / PageSize);
}

// A PageIndex outside the range is pulled to the nearest page instead of showing nothing. With
// PageSize 150 and PageIndex 1 the positions 150 to 299 match.
bool TStatReport::InPage(size_t position) const {
    if (PageSize <= 0) return true;
    const size_t first = size_t(std::clamp(PageIndex, 0, PageCount() - 1)) * size_t(PageSize);
    return position >= first && position < first + size_t(PageSize);
}

std::vector<int> TStatReport::PagedRows() const {
    const std::vector<int> all = RangeRows();
    std::vector<int> out;
    for (size_t pos = 0; pos < all.size(); ++pos)
        if (InPage(pos)) out.push_back(all[pos]);
    return out;
}

// Clamps PageIndex the same way as InPage, so the number told to the user is the page really
// shown.
QString TStatReport::PageNote() const {
    const int pages = PageCount();
    if (pages <= 1) return {};
    return QStringLiteral("统计范围共%1期，为保证显示速度分%2页显示，每页%3期，当前为第%4页。")
        .arg(RangeRows().size())
        .arg(pages)
        .arg(PageSize)
        .arg(std::clamp(PageIndex, 0, pages - 1) + 1);
}

int TStatReport::QuickPageSize(int historyItemId) {
    // Measured in the statistics benchmark: a page of these sizes is shown in well under a second.
    switch (historyItemId) {
    // 0 switches paging off: PageCount then gives 1 and InPage accepts every position.
    case 2009:                                  // follow matrix
    case 2640: case 2641: case 2642: case 2643:  // pairing matrices and co-occurrence lists
        return 0;
    case 2002: case 2003:                        // distribution map, map with missing counts
        return 150;
    case 2004:                                   // ball-picture map
        return 100;
    case 2651: case 2653: case 2654:             // small maps, four to a row
        return 80;
    case 2001:                                   // front number distribution
        return 150;
    case 2634:                                   // front missing counts
        return 200;
    default:
        return 300;
    }
}

// The flag is set only after success, so when a first load fails and the array is still empty,
// EnsureHistory tries again.
bool TStatReport::LoadHistory() {
    QString error;
    if (!History.Load(&error)) return Fail(error);
    historyLoaded_ = true;
    return true;
}

// The flag covers a load that found no draws, which is then not repeated; the second test accepts
// a history filled by other means.
bool TStatReport::EnsureHistory() {
    if (historyLoaded_ || !History.Empty()) return true;
    return LoadHistory();
}

// The stored statistics are rebuilt before they are read, otherwise the newest draws could lack
// their row. A negative result means the rebuild failed.
bool TStatReport::RefreshMissRows() {
    if (TLotIssue::RebuildKJStat(false) < 0)
        return Fail(QStringLiteral("更新开奖统计数据失败：") + (dmLottery ? dmLottery->LastError() : QString()));
    QString error;
    if (!History.LoadMissRows(&error)) return Fail(error);
    return true;
}

// An index outside the history gives an empty value with Index -1 and leaves the draw text,
// minimum and maximum as they were.
TItemValue TStatReport::DrawValue(int itemId, int index) {
    TItemValue out;
    if (index < 0 || index >= History.Count()) return out;
    const THistoryDraw& d = History[index];
    // Set before ValueAt runs, since item rules may read the current draw text instead of the
    // number forms.
    currentText_ = IncludeBack ? TAChipFunc::JoinChipStr(d.Result, d.Result2) : d.Result;
    TBinChipF bits = d.Bits;
    TBinChipD codes = d.Codes;
    // Positions 5 and 6 hold the back numbers. They are cleared in the local copies only, so the
    // history keeps the full draw.
    if (!IncludeBack) {
        bits[5] = bits[6] = 0;
        codes[5] = codes[6] = 0;
    }
    out.Index = index;
    out.Issue = d.Issue;
    out.Label = IssueLabel(d.Issue);
    out.DrawText = currentText_;
    out.Value = ValueAt(itemId, index, d.Issue, bits, codes);
    // The extremes gather over all calls until ResetMinMax. ItemValues does not reset them, so a
    // caller has to do it between items or ranges, or the old values stay in.
    if (!max_ || out.Value > *max_) max_ = out.Value;
    if (!min_ || out.Value < *min_) min_ = out.Value;
    return out;
}

// Returns an empty list also when the history cannot be loaded; the reason is then in LastError().
std::vector<TItemValue> TStatReport::ItemValues(int itemId) {
    series2_.clear();
    std::vector<TItemValue> out;
    if (!EnsureHistory()) return out;
    const std::vector<int> rows = RangeRows();
    out.reserve(rows.size());
    for (int i : rows) out.push_back(DrawValue(itemId, i));
    return out;
}

void TStatReport::ResetMinMax() {
    min_.reset();
    max_.reset();
}

std::vector<THistogramBar> TStatReport::BuildHistogram(int itemId) {
    // Items 632 and 855 carry one decimal: their bars are tenths.
    const bool tenths = itemId == 632 || itemId == 855;
    // The map keeps its keys sorted, which gives the bars their ascending order; values that did
    // not occur get no bar.
    std::map<int64_t, int> counts;
    // Values that round to the same bucket share a bar. With tenths, 23750 becomes 237500 / 10000,
    // rounded to bucket 24, and the label text of 24 * 1000 is "2.4".
    for (const TItemValue& v : ItemValues(itemId)) ++counts[RoundDiv(tenths ? v.Value * 10 : v.Value, 10000)];
    std::vector<THistogramBar> bars;
    bars.reserve(counts.size());
    for (const auto& [bucket, count] : counts)
        bars.push_back({bucket, tenths ? ScaledText(bucket * 1000) : QString::number(bucket), count});
    return bars;
}

void TStatReport::BuildItemValueTable(int itemId, QString& rows) {
    const QString header = QStringLiteral("<tr align=\"center\" class=\"TableHead\"><td nowrap height=\"24\"><b>期号</b></td>"
                                          "<td nowrap><b>开奖结果</b></td><td nowrap><b>")
        + Esc(ItemCaption) + QStringLiteral("</b></td></tr>\r\n");
    // Assigned, not appended: whatever the caller had in rows is dropped.
    rows = header;
    int64_t sum = 0;
    int n = 0;
    size_t position = 0;
    for (const TItemValue& v : ItemValues(itemId)) {
        sum += v.Value;
        ++n;
        // Sum and count are taken before this test, so the closing line covers the whole range
        // while only the current page gets rows. The position has to advance for skipped draws
        // too.
        if (!InPage(position++)) continue;
        rows += QStringLiteral("<tr align=\"center\" onClick=\"bgstyle(this);\"><td nowrap height=\"20\">") + Esc(v.Issue)
            + QStringLiteral("</td>\r\n<td nowrap>") + v.DrawText
            + QStringLiteral("</td>\r\n<td><font color=\"#FF0000\">") + ScaledText(v.Value)
            + QStringLiteral("</font></td>\r\n</tr>\r\n");
    }
    rows += header;
    // With no draw in range there is no minimum or maximum to tell.
    const QString minText = min_ ? ScaledText(*min_) : QStringLiteral("-");
    const QString maxText = max_ ? ScaledText(*max_) : QStringLiteral("-");
    // The sum is already x 10000, so the average keeps four decimals: 50000 over 3 draws gives
    // 16667, shown as "1.6667". With no draws the divisor 1 avoids a division by zero.
    rows += QStringLiteral("<tr align=\"center\"><td nowrap height=\"22\"><b>合计</b></td>"
                           "<td nowrap colspan=\"2\"><font color=\"#000080\">最小值：")
        + minText + QStringLiteral(", 最大值：") + maxText + QStringLiteral(", 平均值：")
        + ScaledText(RoundDiv(sum, std::max(n, 1))) + QStringLiteral("</font></td></tr>");
}

// Clears the result first, so after a failure out holds no points from an earlier comparison.
bool TStatReport::MediaComparePoints(const QString& mediaA, const QString& mediaB, TMediaCompare& out) {
    out = TMediaCompare{};
    if (!dmLottery || !dmLottery->IsOpen()) return Fail(QStringLiteral("数据库尚未打开，无法读取媒体数据！"));
    TMediaFunc::UpdateMediaHits();
    // The range typed either way round covers the same issues.
    const QString lo = std::min(MinIssue, MaxIssue), hi = std::max(MinIssue, MaxIssue);
    QSqlQuery q(dmLottery->conShare());
    // Rows are read once from start to end, so the driver need not keep earlier ones.
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT LotIssue, MediaName, MatchNum FROM FL_MediaCommend "
                             "WHERE (MediaName = ? OR MediaName = ?) AND LotIssue >= ? AND LotIssue <= ? "
                             "AND MatchNum IS NOT NULL AND MatchNum >= 0 ORDER BY LotIssue, MediaName"));
    // The order has to match the placeholders: both names, then the lower and the upper issue.
    for (const QString& v : {mediaA, mediaB, lo, hi}) q.addBindValue(v);
    if (!q.exec()) return Fail(QStringLiteral("读取媒体数据失败：") + q.lastError().text());
    QString prevIssue, prevName;
    int prevHits = 0;
    bool any = false;
    while (q.next()) {
        const QString issue = q.value(0).toString().trimmed();
        const QString name = q.value(1).toString();
        const int hits = q.value(2).toInt();
        // A row pairs with the one before it when the issue is the same and the name differs. Hits
        // of 3 for A and 5 for B give -2, whichever comes first. An issue with only one medium
        // adds no point.
        if (!prevIssue.isEmpty() && issue == prevIssue && name != prevName) {
            // Rows come in name order: the difference is always A's hits minus B's.
            const int diff = name == mediaA ? hits - prevHits : prevHits - hits;
            out.Points.push_back({stathtml::IssueLabel(issue), double(diff)});
            // The first difference replaces the preset -6 and 6, which would otherwise always stay
            // the extremes of smaller differences.
            out.Min = any ? std::min(out.Min, diff) : diff;
            out.Max = any ? std::max(out.Max, diff) : diff;
            any = true;
            prevIssue.clear();  // a pair is used once
            continue;
        }
        // Remembered for the next row; a repeated row of the same medium replaces the earlier one.
        prevIssue = issue;
        prevName = name;
        prevHits = hits;
    }
    return true;
}

} // namespace dv
