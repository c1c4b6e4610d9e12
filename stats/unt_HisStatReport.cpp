/*
 * Writes the table rows of the history reports as HTML text into the caller's string. Each Build
 * method first has the history loaded and then works on the draws of the chosen range. The pair
 * and together tables count over the whole range through CountPairs, while the tables and maps
 * with one entry per draw show the draws of the current page. The two miss tables also need the
 * miss rows and return false when the loading fails.
 */
#include "unt_HisStatReport.h"

#include "unt_AChipFunc.h"
#include "unt_StatHtml.h"

#include <functional>

namespace dv {

using namespace stathtml;

namespace {

// Gives n + 1 cells, the caption and the numbers 1 to n, so each body row below it has to have as
// many.
QString NumberHeader(const QString& first, int n) {
    QString h = kHeadStart + QStringLiteral("<td nowrap><b>") + first + QStringLiteral("</b></td>");
    for (int k = 1; k <= n; ++k) h += QStringLiteral("<td><b>") + Num2(k) + QStringLiteral("</b></td>");
    return h + QStringLiteral("</tr>\r\n");
}

using TPairCounters = std::array<std::array<int, 36>, 36>;

// counter[a][b] for every ordered pair of different positions of the drawn numbers.
TPairCounters CountPairs(const THistoryArray& h, const std::vector<int>& range, bool back) {
    // The drawn number itself is the index, so 36 places serve the numbers 1 to 35 and place 0
    // stays unused.
    TPairCounters c{};
    for (int i : range) {
        const TBinChipD& code = h[i].Codes;
        // Positions 0 to 4 of the codes hold the front numbers, 5 and 6 the back numbers; the two
        // groups are not mixed in one count.
        const int from = back ? 5 : 0, to = back ? 7 : 5;
        // Each pair is met in both orders, which makes the matrix symmetric: a draw with 3 and 8
        // raises both c[3][8] and c[8][3]. A code of 0 is an empty position and is passed over.
        for (int a = from; a < to; ++a)
            for (int b = from; b < to; ++b)
                if (a != b && code[a] && code[b]) ++c[code[a]][code[b]];
    }
    return c;
}

} // namespace

// On failure rows already holds the header, so the caller has to go by the result and not by
// whether the text is empty.
bool THisStatReport::BuildMissTable(bool back, QString& rows) {
    const int n = back ? LotteryInfo.BackMax : LotteryInfo.FrontMax;
    const QString header = NumberHeader(QStringLiteral("期号"), n);
    rows = header;
    // The history comes first; when it cannot be loaded, the miss rows are not tried.
    if (!EnsureHistory() || !RefreshMissRows()) return false;
    const QString font = back ? QStringLiteral("<td><font color=\"#0000FF\">") : QStringLiteral("<td><font color=\"#FF0000\">");
    const std::vector<int> range = RangeRows();
    for (size_t pos = 0; pos < range.size(); ++pos) {
        const int i = range[pos];
        const TMissRow* m = History.MissRow(i);
        // The page is judged by the position in the range, not by the index in the history. A draw
        // without a miss row still uses up its position, so a page may show fewer rows than its
        // size.
        if (!m || !InPage(pos)) continue;
        rows += kRowStart + QStringLiteral("<td nowrap>") + Esc(History[i].Issue) + QStringLiteral("</td>\r\n");
        // Index k stands for number k + 1, in line with the header, which counts from 1.
        for (int k = 0; k < n; ++k) {
            const int v = back ? m->Back[size_t(k)] : m->Front[size_t(k)];
            // A number drawn in that draw is marked, never shown as 0.
            rows += font + (v == 0 ? QStringLiteral("●") : QString::number(v)) + QStringLiteral("</font></td>\r\n");
        }
        rows += QStringLiteral("</tr>\r\n");
    }
    rows += header;
    return true;
}

bool THisStatReport::BuildMissSumTable(QString& rows) {
    const QString header = kHeadStart
        + QStringLiteral("<td nowrap><b>期号</b></td><td nowrap><b>开奖结果</b></td><td nowrap><b>红球<br>遗漏总值</b></td>"
                         "<td nowrap><b>红蓝球<br>遗漏总值</b></td><td nowrap><b>红球<br>遗传号码</b></td>"
                         "<td nowrap><b>红蓝球<br>遗传号码</b></td></tr>\r\n");
    rows = header;
    QString error;
    if (!EnsureHistory()) return false;
    if (!History.LoadMissRows(&error)) return Fail(error);
    auto cell = [](int v) {
        return QStringLiteral("<td><font color=\"#FF0000\">") + QString::number(v) + QStringLiteral("</font></td>\r\n");
    };
    const std::vector<int> range = RangeRows();
    for (size_t pos = 0; pos < range.size(); ++pos) {
        const int i = range[pos];
        const TMissRow* m = History.MissRow(i);
        if (!m || !InPage(pos)) continue;
        const THistoryDraw& d = History[i];
        // The result texts go in as they are while the issue is escaped; front and back are joined
        // with a plus sign here.
        rows += kRowStart + QStringLiteral("<td nowrap>") + Esc(d.Issue) + QStringLiteral("</td>\r\n<td nowrap>") + d.Result
            + QStringLiteral(" + ") + d.Result2 + QStringLiteral("</td>\r\n") + cell(m->MissSumR) + cell(m->MissSumRB)
            + cell(m->InheritNumR) + cell(m->InheritNumRB) + QStringLiteral("</tr>\r\n");
    }
    rows += header;
    return true;
}

// Writes n rows of n counts and colours the extremes of each row by themselves: blue for the
// smallest, red for the largest. The same count can therefore be red in one row and plain in
// another.
static void PairMatrix(const TPairCounters& c, int n, QString& rows) {
    const QString header = NumberHeader(QStringLiteral("号码"), n);
    rows = header;
    for (int r = 1; r <= n; ++r) {
        // The diagonal takes part, so the smallest value of a row is 0 at most.
        int lo = c[size_t(r)][1], hi = c[size_t(r)][1];
        // With the diagonal at 0, a row whose other counts are 1, 4 and 2 has lo 0 and hi 4: the 4
        // turns red and nothing turns blue. Blue appears where a pair did not occur at all.
        for (int k = 1; k <= n; ++k) {
            lo = std::min(lo, c[size_t(r)][size_t(k)]);
            hi = std::max(hi, c[size_t(r)][size_t(k)]);
        }
        rows += kRowStart + QStringLiteral("<td nowrap><b>") + Num2(r) + QStringLiteral("</b></td>\r\n");
        for (int k = 1; k <= n; ++k) {
            const int v = c[size_t(r)][size_t(k)];
            // The order of the tests matters: the diagonal gets a slash before its 0 can be
            // coloured, and in a row of equal counts the cells turn blue, not red.
            if (k == r) rows += QStringLiteral("<td nowrap>/</td>\r\n");
            else if (v == lo) rows += QStringLiteral("<td nowrap><font color=\"#0000FF\">%1</font></td>\r\n").arg(v);
            else if (v == hi) rows += QStringLiteral("<td nowrap><font color=\"#FF0000\">%1</font></td>\r\n").arg(v);
            else rows += QStringLiteral("<td nowrap>%1</td>\r\n").arg(v);
        }
        rows += QStringLiteral("</tr>\r\n");
    }
    rows += header
        + QStringLiteral("<tr align=\"center\"><td nowrap><b>说明</b></td>\r\n<td colspan=\"%1\" align=\"left\">"
                         "两号码交叉点的数字表示这两个号码在开奖结果中同时出现的次数，该数字越大则表示这两个号码的相生关系越显著，"
                         "该数字越小则表示这两个号码的相克关系越显著。</td>\r\n</tr>\r\n")
              .arg(n);
}

// Counts over RangeRows and not the page, because a pair count has a meaning for the whole range
// only.
void THisStatReport::BuildFrontPairMatrix(bool, QString& rows) {
    EnsureHistory();
    PairMatrix(CountPairs(History, RangeRows(), false), LotteryInfo.FrontMax, rows);
}

void THisStatReport::BuildBackPairMatrix(QString& rows) {
    EnsureHistory();
    PairMatrix(CountPairs(History, RangeRows(), true), LotteryInfo.BackMax, rows);
}

// Sorts for each number r the other n - 1 numbers by how often they came together with it, so each
// of them stands in exactly one of the four columns.
static void TogetherTable(const TPairCounters& c, int n, QString& rows) {
    const QString header = kHeadStart
        + QStringLiteral("<td nowrap><b>号码</b></td><td><b>同出0次</b></td><td><b>同出1次</b></td><td><b>同出2次</b></td>"
                         "<td><b>同出3次以上</b></td></tr>\r\n");
    rows = header;
    for (int r = 1; r <= n; ++r) {
        // The index is the count itself up to 2, and the last list takes everything from 3 on: a
        // pair seen 7 times goes to lists[3].
        QString lists[4];
        for (int m = 1; m <= n; ++m)
            if (m != r) lists[std::min(c[size_t(r)][size_t(m)], 3)] += Num2(m) + u' ';
        rows += QStringLiteral("<tr align=\"left\" onClick=\"bgstyle(this);\"><td nowrap><b>&nbsp;") + Num2(r)
            + QStringLiteral("</b></td>\r\n");
        for (const QString& l : lists) rows += QStringLiteral("<td>") + l + QStringLiteral("&nbsp;</td>");
        rows += QStringLiteral("</tr>\r\n");
    }
    rows += header;
}

void THisStatReport::BuildFrontTogetherTable(bool, QString& rows) {
    EnsureHistory();
    TogetherTable(CountPairs(History, RangeRows(), false), LotteryInfo.FrontMax, rows);
}

void THisStatReport::BuildBackTogetherTable(QString& rows) {
    EnsureHistory();
    TogetherTable(CountPairs(History, RangeRows(), true), LotteryInfo.BackMax, rows);
}

void THisStatReport::BuildRemainderTable(int divisor, bool, QString& rows) {
    EnsureHistory();
    // At least 1, since the value is used as a divisor and as the number of columns; 0 or a
    // negative divisor gives a single column for remainder 0.
    const int m = std::max(divisor, 1);
    QString header = kHeadStart + QStringLiteral("<td nowrap><b>期号</b></td><td nowrap><b>开奖结果</b></td>");
    for (int r = 0; r < m; ++r) header += QStringLiteral("<td nowrap><b>余%1</b></td>").arg(r);
    header += QStringLiteral("</tr>\r\n");
    rows = header;
    std::vector<int> counts(static_cast<size_t>(m), 0);
    const std::vector<int> range = RangeRows();
    for (size_t pos = 0; pos < range.size(); ++pos) {
        if (!InPage(pos)) continue;
        const THistoryDraw& d = History[range[pos]];
        // The vector is reused for all draws, so it has to be zeroed or the counts would add up
        // down the table.
        std::fill(counts.begin(), counts.end(), 0);
        // Only the five front numbers are counted, so a row sums to 5. With divisor 3 the numbers
        // 02 05 09 12 31 leave 2, 2, 0, 0 and 1, which is shown as 2, 1, 2.
        for (int k = 0; k < 5; ++k) ++counts[size_t(d.Codes[k] % m)];
        rows += kRowStart + QStringLiteral("<td nowrap>") + Esc(d.Issue) + QStringLiteral("</td>\r\n<td nowrap>")
            + d.JoinedText() + QStringLiteral("</td>\r\n");
        for (int c : counts) rows += QStringLiteral("<td><font color=\"#FF0000\">%1</font></td>\r\n").arg(c);
        rows += QStringLiteral("</tr>\r\n");
    }
    rows += header;
}

namespace {
// Four small maps to a page row; each map is a title and an s x s table of cells.
void SmallMaps(const THistoryArray& h, const std::vector<int>& range, const QString& title,
               const std::function<QString(const THistoryDraw&)>& cells, QString& rows) {
    rows = QStringLiteral("<tr><td><table width=\"100%\">");
    int k = 0;
    for (int i : range) {
        // A page row is opened before maps 0, 4, 8 and closed after every fourth; the check after
        // the loop closes a row left incomplete. Ten draws give rows of 4, 4 and 2, and an empty
        // range opens none.
        if (k % 4 == 0) rows += QStringLiteral("<tr>");
        rows += QStringLiteral("<td width=\"20%\" height=\"142\"><table width=\"140\" border=\"0\" cellspacing=\"0\" "
                               "cellpadding=\"0\" align=\"center\" height=\"148\"><tr><td align=\"center\" colspan=\"6\" "
                               "height=\"20\">")
            + title + QStringLiteral("&nbsp;") + Esc(h[i].Issue)
            + QStringLiteral("期</td></tr><tr><td height=\"128\"><table width=\"100%\" border=\"1\" cellspacing=\"0\" "
                             "cellpadding=\"0\" height=\"124\" bordercolorlight=\"#008080\" bordercolordark=\"#FFFFFF\" "
                             "bordercolor=\"#008080\">")
            + cells(h[i]) + QStringLiteral("</table></td></tr></table></td>");
        ++k;
        if (k % 4 == 0) rows += QStringLiteral("</tr>\r\n");
    }
    if (k % 4 != 0) rows += QStringLiteral("</tr>\r\n");
    rows += QStringLiteral("</table></td></tr>\r\n");
}
} // namespace

// Draws each draw of the page as a square with the numbers in reading order. Cells whose row and
// column both hold a drawn number stay white, the others are tinted, and the drawn numbers are
// printed.
void THisStatReport::BuildRowColMap(bool, QString& rows) {
    EnsureHistory();
    const int s = LayoutSide();
    SmallMaps(History, PagedRows(), QStringLiteral("dedi"), [s](const THistoryDraw& d) {
        TBinChipD front = d.Codes;
        // Works on a copy without the back numbers, so that they neither count for a row or column
        // nor appear in the square.
        front[5] = front[6] = 0;
        TRowColCounts counts;
        TLtcFuncBase::RowColCounts(front, s, false, counts);
        QString out;
        for (int i = 0; i < s; ++i) {
            out += QStringLiteral("<tr align=\"center\">");
            for (int j = 0; j < s; ++j) {
                // Numbers run from left to right starting at 1: with side 6, row 1 and column 2
                // hold number 9.
                const int n = i * s + j + 1;
                // The row counts are read from index 1 on and the column counts from index 8 on,
                // six of each. The two limits keep the index within these groups; with a larger
                // side the cells beyond the sixth row or column stay tinted.
                const bool lit = i < 6 && j < 6 && counts[size_t(1 + i)] > 0 && counts[size_t(8 + j)] > 0;
                out += lit ? QStringLiteral("<td height=\"20\" width=\"20\">")
                           : QStringLiteral("<td height=\"20\" width=\"20\" bgcolor=\"#CCFFFF\">");
                out += TAChipFunc::ChipHasNum(front, n)
                    ? QStringLiteral("<b><font color=\"#800080\">") + Num2(n) + QStringLiteral("</font></b>")
                    : QStringLiteral("&nbsp;");
                out += QStringLiteral("</td>");
            }
            out += QStringLiteral("</tr>");
        }
        return out;
    }, rows);
}

void THisStatReport::BuildSpiralMap(bool withBack, QString& rows) {
    EnsureHistory();
    TArrByteArrChip spiral;
    // The matrix depends on the number range and not on the draw, so it is made once. The lambda
    // may refer to it because SmallMaps calls it before returning.
    TLtcFuncBase::MakeSpiralMatrix(LotteryInfo.FrontMin, LotteryInfo.FrontMax, spiral);
    SmallMaps(History, PagedRows(), LotteryInfo.LotName, [&](const THistoryDraw& d) {
        TBinChipD code = d.Codes;
        // Clearing the back positions keeps them out of the row and column counts when they are
        // not wanted.
        if (!withBack) code[5] = code[6] = 0;
        TRowColCounts counts;
        TLtcFuncBase::MatrixRowColCounts(code, spiral, withBack, counts);
        QString out;
        for (int i = 0; i < int(spiral.size()); ++i) {
            out += QStringLiteral("<tr align=\"center\">");
            for (int j = 0; j < int(spiral[size_t(i)].size()); ++j) {
                const int n = spiral[size_t(i)][size_t(j)];
                // One crowded line is enough: a cell is tinted when its row or its column has a
                // count of 2 or more. This is looser than the row and column map, which needs
                // both, and the tint has the opposite sense there.
                const bool hot = (i < 6 && counts[size_t(1 + i)] >= 2) || (j < 6 && counts[size_t(8 + j)] >= 2);
                out += hot ? QStringLiteral("<td height=\"20\" width=\"20\" bgcolor=\"#CCFFFF\">")
                           : QStringLiteral("<td height=\"20\" width=\"20\">");
                // A 0 marks a cell without a number and is tested first, so that it cannot match
                // an empty back position. Back comes before front: a number drawn in both is blue.
                // Undrawn numbers are printed too, in plain text.
                if (n == 0) out += QStringLiteral("&nbsp;");
                else if (withBack && (code[5] == n || code[6] == n))
                    out += QStringLiteral("<b><font color=\"#0000FF\">") + Num2(n) + QStringLiteral("</font></b>");
                else if (d.HasFront(n))
                    out += QStringLiteral("<b><font color=\"#FF0000\">") + Num2(n) + QStringLiteral("</font></b>");
                else out += Num2(n);
                out += QStringLiteral("</td>");
            }
            out += QStringLiteral("</tr>");
        }
        return out;
    }, rows);
}

} // namespace dv
