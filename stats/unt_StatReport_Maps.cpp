// Number maps: every draw a row of 35 front cells, data cells and 12 back cells.
#include "unt_StatReport.h"

#include "unt_StatHtml.h"
#include "unt_StatPage.h"

namespace dv {

using namespace stathtml;

namespace {

// Zone colours of the distribution map and the map with missing counts: five zones of 7.
QString SevenZoneColour(int n) {
    // Integer division makes the zones: 1-7 give index 0 and 29-35 give index 4. The clamp keeps
    // other numbers inside the array.
    static const char* const colours[5] = {"#FFFFCC", "#FFFF99", "#FFFFCC", "#FFFF99", "#FFCCCC"};
    return QString::fromLatin1(colours[std::clamp((n - 1) / 7, 0, 4)]);
}
// Thirds of the number captions and of the ball map: 1-12, 13-23, 24-35.
QString ThirdColour(int n) {
    return n <= 12 ? QStringLiteral("#FFFFCC") : n <= 23 ? QStringLiteral("#FFFF99") : QStringLiteral("#FFCCCC");
}
QString HalfColour(int b) { return b <= 6 ? QStringLiteral("#99CCFF") : QStringLiteral("#9999FF"); }

// Opens the table cell only; the caller has to write the closing tag after the content. RightCell
// and RatioCell return complete cells instead.
QString Cell(const QString& colour) { return QStringLiteral("<td nowrap bgcolor=\"") + colour + QStringLiteral("\">"); }
QString Grey(int count) {
    return QStringLiteral("<font color=\"#666666\">") + QString::number(count) + QStringLiteral("</font>");
}
QString WhiteBold(int n) { return QStringLiteral("<font color=\"#FFFFFF\"><b>") + Num2(n) + QStringLiteral("</b></font>"); }
QString RightCell(int v) {
    return QStringLiteral("<td nowrap align=\"right\">") + QString::number(v) + QStringLiteral("&nbsp;</td>");
}
QString RatioCell(int a, int b) { return QStringLiteral("<td nowrap>%1:%2</td>").arg(a).arg(b); }

// The three header rows; zone titles and data captions differ per map.
struct TMapHeader {
    QString small, big;        // the two front halves (17 and 18 columns)
    // Has to equal the number of dataCaptions and of data cells in each row. Otherwise the back
    // zone slides out from under its captions.
    int dataColumns = 4;
    QString back;              // back zone title
    // Its spans must add up to 47, 35 front and 12 back columns. The issue and data captions reach
    // down into this row and take no cell in it.
    QString zoneRow;           // second header row cells
    QStringList dataCaptions;
};

QString MapHeader(const TMapHeader& h) {
    // The issue cell spans all three rows and the data title two, so the later rows leave them
    // out. The arg call belongs to its own literal alone, so a percent sign in a title is not
    // taken as a placeholder.
    QString s = QStringLiteral("<tr align=\"center\"><td rowspan=\"3\" nowrap bgcolor=\"#FFCC66\"><b>期号</b></td>"
                               "<td colspan=\"17\" bgcolor=\"#FF6600\"><b>")
        + h.small + QStringLiteral("</b></td><td colspan=\"18\" bgcolor=\"#FF6600\"><b>") + h.big
        + QStringLiteral("</b></td><td colspan=\"%1\" rowspan=\"2\" bgcolor=\"#FFCC66\"><b>数据区</b></td>"
                         "<td colspan=\"12\" bgcolor=\"#6699FF\"><b>")
              .arg(h.dataColumns)
        + h.back + QStringLiteral("</b></td></tr>\r\n<tr align=\"center\">") + h.zoneRow
        + QStringLiteral("</tr>\r\n<tr align=\"center\">");
    for (int n = 1; n <= 35; ++n)
        s += Cell(ThirdColour(n)) + QStringLiteral("<b>") + Num2(n) + QStringLiteral("</b></td>");
    for (const QString& c : h.dataCaptions) s += QStringLiteral("<td nowrap><b>") + c + QStringLiteral("</b></td>");
    for (int b = 1; b <= 12; ++b)
        s += Cell(HalfColour(b)) + QStringLiteral("<b>") + Num2(b) + QStringLiteral("</b></td>");
    return s + QStringLiteral("</tr>\r\n");
}

QString SevenZoneRow() {
    return QStringLiteral("<td colspan=\"7\" bgcolor=\"#FFFFCC\"><b>一区</b></td><td colspan=\"7\" bgcolor=\"#FFFF99\"><b>二区</b></td>"
                          "<td colspan=\"7\" bgcolor=\"#FFCCCC\"><b>三区</b></td><td colspan=\"7\" bgcolor=\"#FFFF99\"><b>四区</b></td>"
                          "<td colspan=\"7\" bgcolor=\"#FFFFCC\"><b>五区</b></td><td colspan=\"6\" bgcolor=\"#99CCFF\"><b>一区</b></td>"
                          "<td colspan=\"6\" bgcolor=\"#9999FF\"><b>二区</b></td>");
}

// Length of the run of consecutive front numbers through n (n is drawn).
int RunThrough(const TBinChipD& c, int n) {
    // Relies on the five front codes being in ascending order. For 3 4 5 17 30 the number 4 sits
    // at index 1, the bounds grow to 0 and 2, and the run is 3; 17 gives 1. A number that is not
    // drawn gives 0.
    int pos = -1;
    for (int i = 0; i < 5; ++i)
        if (c[i] == n) pos = i;
    if (pos < 0) return 0;
    int lo = pos, hi = pos;
    while (lo > 0 && c[lo - 1] + 1 == c[lo]) --lo;
    while (hi < 4 && c[hi] + 1 == c[hi + 1]) ++hi;
    return hi - lo + 1;
}

// How many records in a row, through record k, have n drawn (missing count 0).
int VerticalRun(const TStatReport::TArrHisCodeMissRec& recs, size_t k, int n) {
    // Record k itself is counted without a look at its missing count, so n must be drawn there.
    // The run is followed both ways and ends at the edges of the loaded records, not at those of
    // the page.
    int m = 1;
    for (size_t j = k; j > 0 && recs[j - 1].FrontMiss[size_t(n - 1)] == 0; --j) ++m;
    for (size_t j = k + 1; j < recs.size() && recs[j].FrontMiss[size_t(n - 1)] == 0; ++j) ++m;
    return m;
}

} // namespace

bool TStatReport::LoadHisCodeMissRecs(const QString& first, const QString& last, TArrHisCodeMissRec& recs) {
    recs.clear();
    if (!EnsureHistory()) return false;
    // The missing rows are read from storage only when they are not in memory yet; a failure there
    // ends the load with its message.
    if (!History.MissRowsLoaded()) {
        QString error;
        if (!History.LoadMissRows(&error)) return Fail(error);
    }
    // The order is ascending whatever the display direction, which VerticalRun and the rows for
    // the coming issues depend on.
    for (int i : History.AscendingRange(first, last)) {
        const TMissRow* m = History.MissRow(i);
        if (!m) continue;  // a draw without a stored row is not listed
        const THistoryDraw& d = History[i];
        THisCodeMissRec r;
        r.Issue = d.Issue;
        r.Result = d.Result;
        r.Result2 = d.Result2;
        r.Result3 = d.Result3;
        r.Code = d.Codes;
        r.FrontMiss = m->Front;
        r.BackMiss = m->Back;
        // Skipped draws make record positions differ from history positions. The index leads back
        // to the full draw and to its true predecessor.
        r.Index = i;
        recs.push_back(std::move(r));
    }
    return true;
}

void TStatReport::BuildLayoutMap(QString& rows) {
    EnsureHistory();
    TMapHeader h;
    h.small = QStringLiteral("前区小号区");
    h.big = QStringLiteral("前区大号区");
    h.back = QStringLiteral("后区");
    h.zoneRow = SevenZoneRow();
    h.dataCaptions = {QStringLiteral("和值"), QStringLiteral("奇偶"), QStringLiteral("散度"), QStringLiteral("偏度")};
    rows = MapHeader(h);
    const std::vector<int> range = RangeRows();
    for (size_t pos = 0; pos < range.size(); ++pos) {
        // Paging goes by the position within the range, not by the history index.
        if (!InPage(pos)) continue;
        const int i = range[pos];
        const THistoryDraw& d = History[i];
        rows += QStringLiteral("<tr align=\"center\"><td nowrap>") + Esc(d.Issue) + QStringLiteral("</td>\r\n");
        for (int n = 1; n <= 35; ++n) {
            const bool hit = d.HasFront(n);
            rows += Cell(hit ? QStringLiteral("#FF3300") : SevenZoneColour(n)) + QStringLiteral("<font color=\"#FFFFFF\"><b>")
                + (hit ? Num2(n) : QStringLiteral("&nbsp;")) + QStringLiteral("</b></font></td>\r\n");
        }
        const int odd = TLotFunc::CountByKind(d.Codes, nkOdd, false);
        // The draw has five front numbers, so the even count is the rest: three odd ones are shown
        // as 3:2. The false arguments keep the back numbers out of the figures.
        rows += RightCell(TLotFunc::GetCodeSum(d.Codes, false)) + RatioCell(odd, 5 - odd)
            + RightCell(TLotFunc::GetDispersion(d.Codes, false));
        // Skew against the true previous draw, whichever way the range runs.
        rows += i > 0 ? RightCell(TLotFunc::GetSkew(d.Codes, History[i - 1].Codes, false)) + QStringLiteral("\r\n")
                      : QStringLiteral("<td>-</td>\r\n");
        for (int b = 1; b <= 12; ++b) {
            const bool in2 = d.HasBack(b), in3 = d.HasBack3(b);
            // Tells apart a number in both back results, in one of them or in neither. Every
            // branch opens the cell and leaves it open for the shared closing tag below.
            if (in2 && in3) rows += Cell(QStringLiteral("#FFFF00")) + QStringLiteral("<b>") + Num2(b) + QStringLiteral("</b>");
            else if (in2) rows += Cell(QStringLiteral("#0000FF")) + WhiteBold(b);
            else if (in3) rows += Cell(QStringLiteral("#FFFFFF")) + QStringLiteral("<b>") + Num2(b) + QStringLiteral("</b>");
            else rows += Cell(HalfColour(b)) + QStringLiteral("&nbsp;");
            rows += QStringLiteral("</td>\r\n");
        }
        rows += QStringLiteral("</tr>\r\n");
    }
}

bool TStatReport::BuildMissMap(QString& rows) {
    TMapHeader h;
    h.small = QStringLiteral("红球小号区");
    h.big = QStringLiteral("红球大号区");
    h.back = QStringLiteral("蓝球区");
    h.zoneRow = SevenZoneRow();
    h.dataCaptions = {QStringLiteral("和值"), QStringLiteral("奇偶"), QStringLiteral("大小"), QStringLiteral("尾和")};
    rows = MapHeader(h);
    TArrHisCodeMissRec recs;
    // The order matters: the missing counts are refreshed before the records are built from them.
    // On failure rows already holds the header, so the caller must go by the return value.
    if (!EnsureHistory() || !RefreshMissRows() || !LoadHisCodeMissRecs(MinIssue, MaxIssue, recs)) return false;
    for (size_t k = 0; k < recs.size(); ++k) {
        // All records of the range are loaded and the page is chosen only here, because
        // VerticalRun needs the neighbours beyond the page. A run therefore keeps its colour
        // across a page break.
        if (!InPage(k)) continue;
        const THisCodeMissRec& r = recs[k];
        const THistoryDraw& d = History[r.Index];
        rows += QStringLiteral("<tr align=\"center\"><td nowrap>") + Esc(r.Issue) + QStringLiteral("</td>\r\n");
        for (int n = 1; n <= 35; ++n) {
            if (!d.HasFront(n)) {
                rows += Cell(SevenZoneColour(n)) + Grey(r.FrontMiss[size_t(n - 1)]) + QStringLiteral("</td>\r\n");
                continue;
            }
            // A run of three or more neighbouring numbers within the draw takes precedence over a
            // run of three or more draws in a row. A number that belongs to both gets the colour
            // of the first kind.
            QString colour = QStringLiteral("#AA0022");
            if (RunThrough(r.Code, n) < 3)
                colour = VerticalRun(recs, k, n) < 3 ? QStringLiteral("#FF3300") : QStringLiteral("#FF33FF");
            rows += Cell(colour) + WhiteBold(n) + QStringLiteral("</td>\r\n");
        }
        const int odd = TLotFunc::CountByKind(r.Code, nkOdd, false), big = TLotFunc::CountByKind(r.Code, nkBig, false);
        rows += RightCell(TLotFunc::GetCodeSum(r.Code, false)) + RatioCell(odd, 5 - odd) + RatioCell(big, 5 - big)
            + RightCell(TLotFunc::GetTailSum(r.Code, false)) + QStringLiteral("\r\n");
        for (int b = 1; b <= 12; ++b) {
            const bool in2 = d.HasBack(b), in3 = d.HasBack3(b);
            if (in2 && in3) rows += Cell(QStringLiteral("#220088")) + WhiteBold(b);
            else if (in2) rows += Cell(QStringLiteral("#0000FF")) + WhiteBold(b);
            else if (in3) rows += Cell(QStringLiteral("#0088FF")) + WhiteBold(b);
            else rows += Cell(HalfColour(b)) + Grey(r.BackMiss[size_t(b - 1)]);
            rows += QStringLiteral("</td>\r\n");
        }
        rows += QStringLiteral("</tr>\r\n");
    }
    return true;
}

bool TStatReport::BuildBallMissMap(QString& rows) {
    TMapHeader h;
    h.small = QStringLiteral("小号区");
    h.big = QStringLiteral("大号区");
    h.back = QStringLiteral("后区号码");
    // This map shows six figures, so the default of four must be replaced; the empty rows at the
    // end use the same six.
    h.dataColumns = 6;
    h.zoneRow = QStringLiteral("<td colspan=\"12\" bgcolor=\"#FFFFCC\"><b>一区</b></td><td colspan=\"11\" bgcolor=\"#FFFF99\"><b>二区</b></td>"
                               "<td colspan=\"12\" bgcolor=\"#FFCCCC\"><b>三区</b></td><td colspan=\"6\" bgcolor=\"#99CCFF\"><b>一区</b></td>"
                               "<td colspan=\"6\" bgcolor=\"#9999FF\"><b>二区</b></td>");
    h.dataCaptions = {QStringLiteral("和值"), QStringLiteral("奇偶"), QStringLiteral("大小"),
                      QStringLiteral("尾和"), QStringLiteral("质合"), QStringLiteral("遗传")};
    rows = MapHeader(h);
    TArrHisCodeMissRec recs;
    if (!EnsureHistory() || !RefreshMissRows() || !LoadHisCodeMissRecs(MinIssue, MaxIssue, recs)) return false;
    // The page refers to pictures beside it; draw the ones that are missing.
    TStatPage::EnsureBallPictures(TStatPage::WorkFolder());
    // The file name carries the plain number and the alternative text the two-digit form. The path
    // is relative, so the page must lie beside the ball folder.
    auto img = [](const char* folder, int n) {
        return QStringLiteral("<img border=\"0\" src=\"ball/%1/%2.JPG\" alt=\"%3\">")
            .arg(QLatin1String(folder)).arg(n).arg(Num2(n));
    };
    for (size_t k = 0; k < recs.size(); ++k) {
        if (!InPage(k)) continue;
        const THisCodeMissRec& r = recs[k];
        const THistoryDraw& d = History[r.Index];
        // Inherited from the true previous draw of the record.
        const THistoryDraw* prev = r.Index > 0 ? &History[r.Index - 1] : nullptr;
        int inherit = 0;
        rows += QStringLiteral("<tr align=\"center\"><td nowrap>") + Esc(r.Issue) + QStringLiteral("</td>\r\n");
        for (int n = 1; n <= 35; ++n) {
            rows += Cell(ThirdColour(n));
            if (!d.HasFront(n)) {
                rows += Grey(r.FrontMiss[size_t(n - 1)]) + QStringLiteral("</td>\r\n");
                continue;
            }
            // Adds one for each number that the previous draw also had. The first draw of the
            // history has no predecessor and shows 0.
            inherit += prev && prev->HasFront(n);
            // The same precedence as in BuildMissMap: a run within the draw first, then a run over
            // the draws, then the ordinary ball.
            const char* ball = RunThrough(r.Code, n) >= 3 ? "red33" : VerticalRun(recs, k, n) < 3 ? "goldred33" : "pink33";
            rows += img(ball, n) + QStringLiteral("</td>\r\n");
        }
        const int odd = TLotFunc::CountByKind(r.Code, nkOdd, false), big = TLotFunc::CountByKind(r.Code, nkBig, false),
                  prime = TLotFunc::CountByKind(r.Code, nkPrime, false);
        rows += RightCell(TLotFunc::GetCodeSum(r.Code, false)) + RatioCell(odd, 5 - odd) + RatioCell(big, 5 - big)
            + RightCell(TLotFunc::GetTailSum(r.Code, false)) + RatioCell(prime, 5 - prime) + RightCell(inherit)
            + QStringLiteral("\r\n");
        for (int b = 1; b <= 12; ++b) {
            rows += Cell(HalfColour(b));
            // A number in both back results gets the blue16 picture, as the first test wins; this
            // map has no separate mark for that case.
            if (d.HasBack(b)) rows += img("blue16", b);
            else if (d.HasBack3(b)) rows += img("azury16", b);
            else rows += Grey(r.BackMiss[size_t(b - 1)]);
            rows += QStringLiteral("</td>\r\n");
        }
        rows += QStringLiteral("</tr>\r\n");
    }
    // Three empty rows for the user's own picks, labelled with the issues that follow (after
    // the newest draws, on the last page).
    if (!IsLastPage()) return true;
    // The blank cells are the same in all three rows and are built once. The text starts after the
    // issue cell and closes the row, so the loop below adds only the opening.
    QString body;
    for (int n = 1; n <= 35; ++n) body += Cell(ThirdColour(n)) + QStringLiteral("&nbsp;</td>");
    for (int c = 0; c < 6; ++c) body += QStringLiteral("<td>&nbsp;</td>");
    for (int b = 1; b <= 12; ++b) body += Cell(HalfColour(b)) + QStringLiteral("&nbsp;</td>");
    body += QStringLiteral("</tr>\r\n");
    rows += QStringLiteral("\r\n");
    // The records are ascending, so the last one is the newest of the range, even if that is not
    // the newest draw in the history.
    const QString last = recs.empty() ? QString() : recs.back().Issue;
    for (int k = 1; k <= 3; ++k) {
        // Without records, or when no following issue can be given, the row still appears with a
        // blank label, so there are three rows in every case.
        const QString next = last.isEmpty() ? QString() : History.IssueAfter(last, k);
        rows += QStringLiteral("<tr><td>") + (next.isEmpty() ? QStringLiteral("&nbsp;") : Esc(next)) + QStringLiteral("</td>") + body;
    }
    return true;
}

} // namespace dv
