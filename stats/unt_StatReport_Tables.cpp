// Per-draw indicator tables and the distribution, feature and match tables.
#include "unt_StatReport.h"

#include "unt_AChipFunc.h"
#include "unt_ChipFeature.h"
#include "unt_StatHtml.h"

#include <functional>

namespace dv {

using namespace stathtml;

namespace {

// The issue text is escaped here, while the three cell helpers below insert their text as markup.
// That lets callers pass entities such as &nbsp; through them, so text that holds special
// characters has to be escaped before it gets there.
QString IssueCell(const QString& issue, bool tall) {
    return (tall ? QStringLiteral("<td nowrap height=\"20\">") : QStringLiteral("<td nowrap>")) + Esc(issue)
        + QStringLiteral("</td>\r\n");
}
QString TextCell(const QString& text) { return QStringLiteral("<td nowrap>") + text + QStringLiteral("</td>\r\n"); }
QString ValueCell(const QString& text) {
    return QStringLiteral("<td><font color=\"#FF0000\">") + text + QStringLiteral("</font></td>\r\n");
}
QString TotalCell(const QString& text) {
    return QStringLiteral("<td><font color=\"#000080\">") + text + QStringLiteral("</font></td>");
}
QString IssueDrawHead(bool tall) {
    return (tall ? QStringLiteral("<td nowrap height=\"24\"><b>期号</b></td>") : QStringLiteral("<td nowrap><b>期号</b></td>"))
        + QStringLiteral("<td nowrap><b>开奖结果</b></td>");
}

// sum / n to the given decimals, halves away from zero, exactly (sum x 10000).
QString ExactAverage(int64_t sum, int64_t n, int decimals) {
    // Needs n above 0, because den would be 0 otherwise, and decimals from 0 to 4, because 10000 /
    // scale turns 0 beyond that. For a sum of 7 over 3 draws and two decimals, sum is 70000, scale
    // 100, num 7000000 and den 30000; q becomes 233 and FixedText receives 23300.
    int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // value x scale = sum * scale / (10000 n)
    const __int128 num = __int128(sum) * scale, den = __int128(10000) * n;
    // The sign is taken off before rounding and put back after, since integer division truncates
    // toward zero and adding a half would round negative values the wrong way.
    const bool neg = num < 0;
    const __int128 a = neg ? -num : num;
    // This is a / den plus one half, doubled on both sides to stay in integers. One over 201 draws
    // is 0.004975, so q is 0 at two decimals, whereas rounding to 0.0050 first would turn it into
    // a tie.
    const int64_t q = int64_t((2 * a + den) / (2 * den));
    const int64_t signedQ = neg ? -q : q;
    return FixedText(signedQ * (10000 / scale), decimals);
}

// The per-draw value of a column; none for a cell that has no value ("-").
using TRowValues = std::vector<std::optional<int>>;

// The number of captions fixes the number of value columns, so a row callback may write only that
// many entries, in caption order.
struct TIndicatorTable {
    QStringList captions;
    bool tall = false;    // taller issue cells; sums and averages in shortest form
    // When this is off, sums and averages both go through ScaledText, whatever tall says. For
    // averages, exactAverage is tested first and wins over this flag.
    bool fixed = false;   // sums "%1.0f", averages two decimals
    bool exactAverage = false;  // the average is taken from the sum directly, not from four decimals
};

} // namespace

// The shape shared by the eight indicator tables.
static void BuildIndicatorRows(const TStatReport& report, const std::vector<int>& range, const TIndicatorTable& t,
                               const std::function<QString(const THistoryDraw&, int, TRowValues&)>& row,
                               QString& rows) {
    // The header is built once and kept, because the same row is added again below the draws, just
    // before the totals.
    QString header = kHeadStart + IssueDrawHead(t.tall);
    for (const QString& c : t.captions) header += QStringLiteral("<td nowrap><b>") + c + QStringLiteral("</b></td>");
    header += QStringLiteral("</tr>\r\n");
    rows = header;
    // Sums are held in ten-thousandths, the unit that FixedText, ScaledText and ExactAverage work
    // with here, so a value of 12 adds 120000.
    std::vector<int64_t> sums(size_t(t.captions.size()), 0);
    int64_t n = 0;
    TRowValues values;
    for (size_t pos = 0; pos < range.size(); ++pos) {
        // pos counts within the selected range and drives paging, while i is the index into
        // History. The callback gets i so that it can reach neighbouring draws that may lie
        // outside the range.
        const int i = range[pos];
        const THistoryDraw& d = report.History[i];
        // Clearing the values for each draw keeps an entry the callback leaves unset from showing
        // the previous draw's number. Such an entry prints "-" and adds nothing to its sum.
        values.assign(sums.size(), std::nullopt);
        const QString text = row(d, i, values);
        ++n;
        for (size_t c = 0; c < sums.size(); ++c)
            if (values[c]) sums[c] += int64_t(*values[c]) * 10000;
        // The page test comes after the sums are updated, so the totals describe the whole range
        // and not just the page on show. Moving it up would make them change from page to page.
        if (!report.InPage(pos)) continue;
        rows += kRowStart + IssueCell(d.Issue, t.tall) + TextCell(text);
        for (size_t c = 0; c < sums.size(); ++c)
            rows += ValueCell(values[c] ? QString::number(*values[c]) : QStringLiteral("-"));
        rows += QStringLiteral("</tr>\r\n");
    }
    rows += header;
    // An empty range would divide by zero, so the divisor is at least 1 and the averages come out
    // as 0. Draws with an unset value still count in n: unset, 4 and 5 give 9 / 3 = 3.
    const int64_t div = std::max<int64_t>(n, 1);
    const QString totalStart = t.tall ? QStringLiteral("<tr align=\"center\"><td nowrap height=\"22\" colspan=\"2\"><b>")
                                      : QStringLiteral("<tr align=\"center\"><td nowrap colspan=\"2\"><b>");
    rows += totalStart + QStringLiteral("合计</b></td>");
    for (int64_t s : sums) rows += TotalCell(t.fixed ? FixedText(s, 0) : ScaledText(s));
    rows += QStringLiteral("</tr>\r\n") + totalStart + QStringLiteral("平均值</b></td>");
    for (int64_t s : sums) {
        QString avg;
        // ExactAverage rounds once, straight from the sum. The other two branches first round to
        // four decimals with RoundDiv and then format that result.
        if (t.exactAverage) avg = ExactAverage(s, div, 2);
        else if (t.fixed) avg = FixedText(RoundDiv(s, div), 2);
        else avg = ScaledText(RoundDiv(s, div));
        rows += TotalCell(avg);
    }
    rows += QStringLiteral("</tr>\r\n");
}

void TStatReport::BuildCommItemTable(bool withBack, QString& rows) {
    EnsureHistory();
    // The flag is passed on to most of the indicator functions below to choose whether the back
    // zone takes part.
    const bool w = withBack;
    TIndicatorTable t;
    // Captions and the assignments in the callback are matched by position alone, so adding,
    // removing or moving a column means changing both lists in the same way.
    t.captions = {QStringLiteral("奇号"), QStringLiteral("大号"), QStringLiteral("号码<br>和值"), QStringLiteral("最大<br>号码"),
                  QStringLiteral("最小<br>号码"), QStringLiteral("奇号<br>连续"), QStringLiteral("偶号<br>连续"),
                  QStringLiteral("尾数<br>和值"), QStringLiteral("极号<br>间距"), QStringLiteral("最大<br>邻号间距"),
                  QStringLiteral("最小<br>邻号间距"), QStringLiteral("AC值"), QStringLiteral("连号<br>个数"),
                  QStringLiteral("连号<br>组数"), QStringLiteral("质号<br>个数"), QStringLiteral("尾数<br>组数"),
                  QStringLiteral("号码<br>散度"), QStringLiteral("号码<br>偏度")};
    t.fixed = true;
    t.exactAverage = true;
    BuildIndicatorRows(*this, RangeRows(), t, [&](const THistoryDraw& d, int i, TRowValues& v) {
        const TBinChipD& c = d.Codes;
        int k = 0;
        v[k++] = TLotFunc::CountByKind(c, nkOdd, w);
        v[k++] = TLotFunc::CountByKind(c, nkBig, w);
        v[k++] = TLotFunc::GetCodeSum(c, w);
        v[k++] = TLotFunc::GetMaxCode(c, w);
        v[k++] = TLotFunc::GetMinCode(c, w);
        v[k++] = TLotFunc::GetKindPairCount(c, nkOdd, w);
        v[k++] = TLotFunc::GetKindPairCount(c, nkEven, w);
        v[k++] = TLotFunc::GetTailSum(c, w);
        v[k++] = TLotFunc::GetExtremeSpan(c, w);
        // The two gap functions take no zone flag, and the two consecutive-number calls further
        // down pass a fixed false, so these four columns are the same for both settings of
        // withBack.
        v[k++] = TLotFunc::GetMaxGap(c);
        v[k++] = TLotFunc::GetMinGap(c);
        v[k++] = TLotFunc::GetACValue(c, w);
        v[k++] = TLotFunc::GetConsecCount(c, false);
        v[k++] = TLotFunc::GetConsecGroups(c, false);
        v[k++] = TLotFunc::CountByKind(c, nkPrime, w);
        v[k++] = TLotFunc::GetTailKinds(c, w);
        v[k++] = TLotFunc::GetDispersion(c, w);
        // Skew against the true previous draw; the very first draw has none.
        if (i > 0) v[k] = TLotFunc::GetSkew(c, History[i - 1].Codes, w);
        return d.JoinedText();
    }, rows);
}

namespace {
// The kind counts of the front and the back count tables.
const QStringList& CountCaptions() {
    // Both count tables share this list. Its order has to match the kinds array in
    // BuildCodeCountTable and the braced list at the end of the callback in BuildBackCountTable.
    static const QStringList c = {QStringLiteral("奇号<br>个数"), QStringLiteral("大号<br>个数"), QStringLiteral("质号<br>个数"),
                                  QStringLiteral("大奇号<br>个数"), QStringLiteral("小奇号<br>个数"),
                                  QStringLiteral("大偶号<br>个数"), QStringLiteral("小偶号<br>个数")};
    return c;
}
} // namespace

void TStatReport::BuildCodeCountTable(QString& rows) {
    EnsureHistory();
    TIndicatorTable t;
    t.captions = CountCaptions();
    t.fixed = true;
    BuildIndicatorRows(*this, RangeRows(), t, [&](const THistoryDraw& d, int, TRowValues& v) {
        // Entry k fills the column under caption k, and the loop bound of 7 has to follow the
        // length of this array and of the caption list.
        const int kinds[] = {nkOdd, nkBig, nkPrime, nkBigOdd, nkSmallOdd, nkBigEven, nkSmallEven};
        for (size_t k = 0; k < 7; ++k) v[k] = TLotFunc::CountByKind(d.Codes, kinds[k], false);
        return d.Result;
    }, rows);
}

void TStatReport::BuildBackCountTable(QString& rows) {
    EnsureHistory();
    TIndicatorTable t;
    t.captions = CountCaptions();
    t.fixed = true;
    BuildIndicatorRows(*this, RangeRows(), t, [&](const THistoryDraw& d, int, TRowValues& v) {
        // Big and small of the back zone are 07-12 and 01-06.
        int odd = 0, big = 0, prime = 0, bigOdd = 0, smallOdd = 0, bigEven = 0, smallEven = 0;
        // Positions 5 and 6 of Codes hold the back zone; the front zone takes positions 0 to 4.
        for (int p = 5; p < 7; ++p) {
            const int b = d.Codes[p];
            // A 0 marks a position without a number. Since 0 is even, it would otherwise be
            // counted in one of the two even columns.
            if (b == 0) continue;
            // Big is tested with the back-zone kind, as the front-zone limit does not fit numbers
            // up to 12. With 03 and 08 drawn, odd, big, prime, small odd and big even each end at
            // 1, and big odd and small even stay 0.
            const bool isOdd = b % 2 != 0, isBig = IsKindFast(unsigned(b), nkBackBig);
            odd += isOdd;
            big += isBig;
            prime += IsKindFast(unsigned(b), nkPrime);
            // Each number falls into exactly one of these four combinations, so together they add
            // up to the count of numbers present, and the two odd ones add up to odd.
            bigOdd += isOdd && isBig;
            smallOdd += isOdd && !isBig;
            bigEven += !isOdd && isBig;
            smallEven += !isOdd && !isBig;
        }
        int k = 0;
        for (int x : {odd, big, prime, bigOdd, smallOdd, bigEven, smallEven}) v[size_t(k++)] = x;
        return d.Result + QStringLiteral(" + ") + d.Result2;
    }, rows);
}

void TStatReport::BuildConsecTable(QString& rows) {
    EnsureHistory();
    TIndicatorTable t;
    t.captions = {QStringLiteral("连号<br>个数"), QStringLiteral("连号<br>组数"), QStringLiteral("最大<br>升序连号"),
                  QStringLiteral("最大<br>奇号连续"), QStringLiteral("最大<br>偶号连续"), QStringLiteral("最大<br>质号连续")};
    t.fixed = true;
    // The last argument is false in all six calls, which keeps the back zone out and agrees with
    // the row text, which shows Result alone.
    BuildIndicatorRows(*this, RangeRows(), t, [&](const THistoryDraw& d, int, TRowValues& v) {
        const TBinChipD& c = d.Codes;
        v[0] = TLotFunc::GetConsecCount(c, false);
        v[1] = TLotFunc::GetConsecGroups(c, false);
        v[2] = TLotFunc::GetMaxConsecRun(c, false);
        v[3] = TLotFunc::GetMaxKindRun(c, nkOdd, false);
        v[4] = TLotFunc::GetMaxKindRun(c, nkEven, false);
        v[5] = TLotFunc::GetMaxKindRun(c, nkPrime, false);
        return d.Result;
    }, rows);
}

namespace {
// Shared by the front and back sum tables, whose callbacks fill v[0] to v[8] in this order.
const QStringList& SumCaptions() {
    static const QStringList c = {QStringLiteral("号码和值"), QStringLiteral("尾号和值"), QStringLiteral("邻号<br>间距和"),
                                  QStringLiteral("尾号<br>位积和"), QStringLiteral("大号和"), QStringLiteral("小号和"),
                                  QStringLiteral("奇号和"), QStringLiteral("偶号和"), QStringLiteral("质号和")};
    return c;
}
} // namespace

void TStatReport::BuildCodeSumTable(QString& rows) {
    EnsureHistory();
    TIndicatorTable t;
    t.captions = SumCaptions();
    // With fixed left off, the totals and averages of this table are written by ScaledText and not
    // with a set number of decimals.
    t.tall = true;
    BuildIndicatorRows(*this, RangeRows(), t, [&](const THistoryDraw& d, int, TRowValues& v) {
        const TBinChipD& c = d.Codes;
        v[0] = TLotFunc::GetCodeSum(c, false);
        v[1] = TLotFunc::GetTailSum(c, false);
        v[2] = TLotFunc::GetGapSum(c, false);
        v[3] = TLotFunc::GetTailPosSum(c, false);
        v[4] = TLotFunc::SumByKind(c, nkBig, false);
        v[5] = TLotFunc::SumByKind(c, nkSmall, false);
        v[6] = TLotFunc::SumByKind(c, nkOdd, false);
        v[7] = TLotFunc::SumByKind(c, nkEven, false);
        v[8] = TLotFunc::SumByKind(c, nkPrime, false);
        return d.Result;
    }, rows);
}

void TStatReport::BuildBackSumTable(QString& rows) {
    EnsureHistory();
    TIndicatorTable t;
    t.captions = SumCaptions();
    t.tall = true;
    // The mask has one entry per position of Codes and switches on the last two, so the masked
    // functions see the back zone only.
    const TPosMask back = {0, 0, 0, 0, 0, 1, 1};
    BuildIndicatorRows(*this, RangeRows(), t, [&](const THistoryDraw& d, int, TRowValues& v) {
        const TBinChipD& c = d.Codes;
        v[0] = TLotFunc::GetCodeSumMasked(c, back);
        v[1] = TLotFunc::GetTailSumMasked(c, back);
        v[2] = TLotFunc::GetGapSumMasked(c, back);
        v[3] = TLotFunc::GetTailPosSumMasked(c, back);
        // Big and small use the back-zone kinds here, while odd, even and prime do not depend on
        // the zone and keep the same kinds as in BuildCodeSumTable.
        v[4] = TLotFunc::SumByKindMasked(c, nkBackBig, back);
        v[5] = TLotFunc::SumByKindMasked(c, nkBackSmall, back);
        v[6] = TLotFunc::SumByKindMasked(c, nkOdd, back);
        v[7] = TLotFunc::SumByKindMasked(c, nkEven, back);
        v[8] = TLotFunc::SumByKindMasked(c, nkPrime, back);
        return d.Result + QStringLiteral(" + ") + d.Result2;
    }, rows);
}

void TStatReport::BuildSpanTable(QString& rows) {
    EnsureHistory();
    TIndicatorTable t;
    t.captions = {QStringLiteral("极号间距"), QStringLiteral("号码散度"), QStringLiteral("AC值"),
                  QStringLiteral("最大<br>邻号间距"), QStringLiteral("最小<br>邻号间距")};
    t.tall = true;
    // These are five of the indicators from BuildCommItemTable, computed by the same calls without
    // the back zone. The averages can still look different, because here they pass through four
    // decimals and ScaledText.
    BuildIndicatorRows(*this, RangeRows(), t, [&](const THistoryDraw& d, int, TRowValues& v) {
        const TBinChipD& c = d.Codes;
        v[0] = TLotFunc::GetExtremeSpan(c, false);
        v[1] = TLotFunc::GetDispersion(c, false);
        v[2] = TLotFunc::GetACValue(c, false);
        v[3] = TLotFunc::GetMaxGap(c);
        v[4] = TLotFunc::GetMinGap(c);
        return d.Result;
    }, rows);
}

void TStatReport::BuildGapTable(QString& rows) {
    EnsureHistory();
    TIndicatorTable t;
    t.captions = {QStringLiteral("间隔1"), QStringLiteral("间隔2"), QStringLiteral("间隔3"), QStringLiteral("间隔4"),
                  QStringLiteral("间隔5")};
    t.tall = true;
    BuildIndicatorRows(*this, RangeRows(), t, [&](const THistoryDraw& d, int, TRowValues& v) {
        // The array starts without values, so the copy into v relies on GetCircleGaps writing all
        // five entries.
        std::array<int, 5> gaps;
        TLotFunc::GetCircleGaps(d.Codes, gaps);
        for (size_t k = 0; k < 5; ++k) v[k] = gaps[k];
        return d.Result;
    }, rows);
}

// ---- distribution, feature and match tables -----------------------------------------------

void TStatReport::BuildNumberDistTable(bool front, QString& rows) {
    EnsureHistory();
    // The column count comes from the lottery settings, so header, marks and counts all follow n
    // and have to keep using it together.
    const int n = front ? LotteryInfo.FrontMax : LotteryInfo.BackMax;
    QString header = kHeadStart + IssueDrawHead(false);
    for (int k = 1; k <= n; ++k) header += QStringLiteral("<td><b>") + Num2(k) + QStringLiteral("</b></td>");
    header += QStringLiteral("</tr>\r\n");
    rows = header;
    // One extra slot lets number k index its count directly; slot 0 stays unused.
    std::vector<int> counts(size_t(n) + 1, 0);
    const QString mark = front ? QStringLiteral("<td><font color=\"#FF0000\">") : QStringLiteral("<td><font color=\"#0000FF\">");
    const std::vector<int> range = RangeRows();
    for (size_t pos = 0; pos < range.size(); ++pos) {
        const THistoryDraw& d = History[range[pos]];
        // Counting happens before the page test, so the occurrence row at the bottom covers every
        // draw in the range, including those on other pages.
        for (int k = 1; k <= n; ++k) counts[size_t(k)] += front ? d.HasFront(k) : d.HasBack(k);
        if (!InPage(pos)) continue;
        rows += kRowStart + IssueCell(d.Issue, false) + TextCell(front ? d.Result : d.Result2);
        for (int k = 1; k <= n; ++k) {
            const bool hit = front ? d.HasFront(k) : d.HasBack(k);
            rows += mark + (hit ? QStringLiteral("●") : QStringLiteral("&nbsp;")) + QStringLiteral("</font></td>\r\n");
        }
        rows += QStringLiteral("</tr>\r\n");
    }
    rows += header + QStringLiteral("<tr align=\"center\"><td colspan=\"2\">出现次数</td>");
    for (int k = 1; k <= n; ++k) rows += QStringLiteral("<td>") + QString::number(counts[size_t(k)]) + QStringLiteral("</td>");
    rows += QStringLiteral("</tr>\r\n");
}

void TStatReport::BuildDigitTable(bool front, QString& rows) {
    EnsureHistory();
    QString header = kHeadStart + IssueDrawHead(false);
    for (int d = 0; d <= 9; ++d) header += QStringLiteral("<td><b>") + QString::number(d) + QStringLiteral("</b></td>");
    header += QStringLiteral("</tr>\r\n");
    rows = header;
    const std::vector<int> range = RangeRows();
    for (size_t pos = 0; pos < range.size(); ++pos) {
        // This table has no totals row, so draws outside the page can be skipped before any work
        // is done on them.
        if (!InPage(pos)) continue;
        const THistoryDraw& d = History[range[pos]];
        // Bit g is set when some number ends in digit g, so repeated endings give one mark. Front
        // numbers 05, 15, 23, 30 and 35 set bits 5, 3 and 0, which makes 41 and marks three
        // columns.
        unsigned digits = 0;
        if (front) {
            for (int k = 0; k < 5; ++k) digits |= 1u << (d.Codes[k] % 10);
        } else {
            // An absent back number is stored as 0 and has to be skipped, or it would mark digit 0
            // just as a drawn 10 does.
            for (int k = 5; k < 7; ++k)
                if (d.Codes[k]) digits |= 1u << (d.Codes[k] % 10);
        }
        rows += kRowStart + IssueCell(d.Issue, false) + TextCell(front ? d.Result : d.Result2);
        for (int g = 0; g <= 9; ++g)
            rows += ValueCell((digits >> g) & 1u ? QStringLiteral("●") : QStringLiteral("&nbsp;"));
        rows += QStringLiteral("</tr>\r\n");
    }
    rows += header;
}

void TStatReport::BuildFeatureTable(QString& rows) {
    EnsureHistory();
    // The five feature captions are written out as one string, and their order has to match the
    // chain of ValueCell calls in the loop.
    const QString header = kHeadStart + IssueDrawHead(true)
        + QStringLiteral("<td nowrap><b>数字奇偶特征</b></td><td nowrap><b>数字质合特征</b></td><td nowrap><b>尾号质合特征</b></td>"
                         "<td nowrap><b>尾号大小特征</b></td><td nowrap><b>尾号阴阳特征</b></td></tr>\r\n");
    rows = header;
    const std::vector<int> range = RangeRows();
    for (size_t pos = 0; pos < range.size(); ++pos) {
        if (!InPage(pos)) continue;
        const THistoryDraw& d = History[range[pos]];
        rows += kRowStart + IssueCell(d.Issue, true) + TextCell(d.JoinedText())
            + ValueCell(TChipFeature::OddFeature(d.Codes)) + ValueCell(TChipFeature::PrimeFeature(d.Codes))
            + ValueCell(TChipFeature::TailPrimeFeature(d.Codes)) + ValueCell(TChipFeature::TailBigFeature(d.Codes))
            + ValueCell(TChipFeature::TailYinFeature(d.Codes)) + QStringLiteral("</tr>\r\n");
    }
    rows += header;
}

namespace {
// The match tables: a value per draw against a wildcard pattern, with the hit ratio.
void BuildMatchRows(const TStatReport& report, const std::vector<int>& range, const QString& caption,
                    const QString& caption2, const QString& pattern,
                    const std::function<QString(const THistoryDraw&)>& value, QString& rows, QString& summary) {
    const QString header = kHeadStart + IssueDrawHead(true) + QStringLiteral("<td nowrap><b>") + Esc(caption)
        + QStringLiteral("</b></td><td nowrap><b>") + Esc(caption2) + QStringLiteral("</b></td></tr>\r\n");
    rows = header;
    // n counts the draws of the range and m those that match. Both are updated before the page
    // test, so the ratio does not depend on the page.
    int64_t n = 0, m = 0;
    for (size_t pos = 0; pos < range.size(); ++pos) {
        const THistoryDraw& d = report.History[range[pos]];
        const QString v = value(d);
        const bool match = TLtcFuncBase::MatchWildcard(pattern, v);
        m += match;
        ++n;
        if (!report.InPage(pos)) continue;
        rows += kRowStart + IssueCell(d.Issue, true) + TextCell(d.JoinedText()) + ValueCell(v)
            + (match ? QStringLiteral("<td><font color=\"#FF0000\">匹配</font></td>\r\n")
                     : QStringLiteral("<td><font color=\"#0000FF\">不匹配</font></td>\r\n"))
            + QStringLiteral("</tr>\r\n");
    }
    // The last percent sign has no digit after it, so arg leaves it as plain text. The ratio is
    // scaled to ten-thousandths of a percent: 1 match in 3 draws gives 1000000 / 3, rounded to
    // 333333, which stands for 33.3333. An empty range divides by 1 and gives 0.
    summary = QStringLiteral("共计：%1 个开奖结果, 其中有：%2 个匹配, 匹配比率为：%3%")
                  .arg(n)
                  .arg(m)
                  .arg(ScaledText(RoundDiv(m * 100 * 10000, std::max<int64_t>(n, 1))));
    // The same sentence goes into the closing row and back to the caller, which passes SummaryText
    // for it.
    rows += header
        + QStringLiteral("<tr align=\"center\"><td nowrap height=\"22\"><b>合计</b></td>"
                         "<td nowrap colspan=\"3\"><font color=\"#000080\">")
        + summary + QStringLiteral("</font></td></tr>\r\n");
}
} // namespace

void TStatReport::BuildFeatureMatchTable(QString& rows) {
    EnsureHistory();
    // The index is copied into a local so that the lambda can capture it by value and needs no
    // access to the report object.
    const int id = item_.IndexID;
    BuildMatchRows(*this, RangeRows(), item_.IndexName, item_.ItemParam, item_.Pattern,
                   [id](const THistoryDraw& d) { return TChipFeature::GetFeatureStr(id, d.Codes); }, rows, SummaryText);
}

void TStatReport::BuildCountPatternTable(bool withBack, QString& rows) {
    EnsureHistory();
    // The first character of ItemParam is dropped, and the rest serves both as the second caption
    // and as the wildcard pattern. An empty parameter gives an empty pattern.
    BuildMatchRows(*this, RangeRows(), QStringLiteral("奇、大、质个数"), item_.ItemParam.mid(1), item_.ItemParam.mid(1),
                   [withBack](const THistoryDraw& d) { return TLotFunc::GetCountPattern(d.Codes, withBack); }, rows,
                   SummaryText);
}

namespace {
void BuildPairRows(const TStatReport& report, const std::vector<int>& range, const QString& maskText, bool sums,
                   QString& rows, QString& summary) {
    const QString header = kHeadStart + IssueDrawHead(true) + QStringLiteral("<td nowrap><b>")
        + (sums ? QStringLiteral("两两和值(") : QStringLiteral("两两差值(")) + Esc(maskText)
        + QStringLiteral(")</b></td></tr>\r\n");
    // The mask text is parsed once for all draws, since it does not change from draw to draw; the
    // header shows the same text escaped.
    TPosMask mask{};
    TLtcFuncBase::ParseMask(maskText, mask);
    TByteSet all;
    rows = header;
    for (size_t pos = 0; pos < range.size(); ++pos) {
        const THistoryDraw& d = report.History[range[pos]];
        // Each draw gets its own set, so its cell lists only its own sums or differences.
        TByteSet set;
        if (sums) TLtcFuncBase::GetPairSumSet(d.Codes, mask, set);
        else TLtcFuncBase::GetPairDiffSet(d.Codes, mask, set);
        // The union is gathered word by word before the page test, so the summary lists the values
        // found anywhere in the range. A value that turns up in several draws appears there once.
        for (size_t w = 0; w < 4; ++w) all.w[w] |= set.w[w];
        if (!report.InPage(pos)) continue;
        rows += kRowStart + IssueCell(d.Issue, true) + TextCell(d.JoinedText())
            + ValueCell(TLtcFuncBase::ByteSetToCommaText(set)) + QStringLiteral("</tr>\r\n");
    }
    summary = TLtcFuncBase::ByteSetToCommaText(all);
    rows += header
        + QStringLiteral("<tr align=\"center\"><td nowrap height=\"22\"><b>合计</b></td>"
                         "<td colspan=\"2\"><font color=\"#000080\">")
        + summary + QStringLiteral("</font></td></tr>\r\n");
}
} // namespace

void TStatReport::BuildPairSumTable(const QString& maskText, QString& rows) {
    // Sum and difference tables differ only in the flag handed to BuildPairRows, which selects the
    // caption and the set function. SummaryText receives the union of the values.
    EnsureHistory();
    BuildPairRows(*this, RangeRows(), maskText, true, rows, SummaryText);
}

void TStatReport::BuildPairDiffTable(const QString& maskText, QString& rows) {
    EnsureHistory();
    BuildPairRows(*this, RangeRows(), maskText, false, rows, SummaryText);
}

void TStatReport::BuildFollowTable(QString& rows) {
    EnsureHistory();
    // counter[p][f]: how often f came in the draw right after a draw holding p.
    std::array<std::array<int, 36>, 36> counter{};
    // The range supplies History indexes, and the predecessor is looked up in History itself. The
    // first draw of a range is therefore still paired with the draw before it, even though that
    // one lies outside the range.
    for (int i : RangeRows()) {
        if (i == 0) continue;  // the first draw of the history follows nothing
        const THistoryDraw& prev = History[i - 1];
        const THistoryDraw& d = History[i];
        // Every front number of the earlier draw is paired with every front number of the later
        // one, which adds 25 counts per draw. If 05 is in both, counter[5][5] goes up by one.
        for (int a = 0; a < 5; ++a)
            for (int b = 0; b < 5; ++b) ++counter[prev.Codes[a]][d.Codes[b]];
    }
    QString header = kHeadStart + QStringLiteral("<td nowrap width=\"35\" height=\"24\"><b>号码</b></td>");
    // The array has 36 entries per side so that numbers 1 to 35 index it directly. The limit of 35
    // here and in the two loops below is tied to that size and does not come from LotteryInfo.
    for (int f = 1; f <= 35; ++f)
        header += QStringLiteral("<td nowrap height=\"24\"><b>") + Num2(f) + QStringLiteral("</b></td>");
    header += QStringLiteral("</tr>\r\n");
    rows = header;
    // Rows stand for the number in the earlier draw and columns for the number that followed. The
    // table has one row per number and not per draw, so paging plays no part.
    for (int r = 1; r <= 35; ++r) {
        rows += kRowStart + QStringLiteral("<td bgcolor=\"#F3F3F3\"><b>") + Num2(r) + QStringLiteral("</b></td>");
        for (int f = 1; f <= 35; ++f)
            rows += QStringLiteral("<td>") + QString::number(counter[size_t(r)][size_t(f)]) + QStringLiteral("</td>");
        rows += QStringLiteral("</tr>\r\n");
    }
    rows += header;
}

} // namespace dv
