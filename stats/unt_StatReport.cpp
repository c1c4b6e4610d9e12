// The report's history, the value of a draw and the three views of a single-valued item.
#include "unt_StatReport.h"

#include "TdmLottery.h"
#include "unt_AChipFunc.h"
#include "unt_StatHtml.h"

#include <map>

namespace dv {

using namespace stathtml;

TStatReport::TStatReport() = default;
TStatReport::~TStatReport() = default;

bool TStatReport::Fail(const QString& message) {
    lastError_ = message;
    return false;
}

bool TStatReport::LoadHistory() {
    QString error;
    if (!History.Load(&error)) return Fail(error);
    historyLoaded_ = true;
    return true;
}

bool TStatReport::EnsureHistory() {
    if (historyLoaded_ || !History.Empty()) return true;
    return LoadHistory();
}

bool TStatReport::RefreshMissRows() {
    if (TLotIssue::RebuildKJStat(false) < 0)
        return Fail(QStringLiteral("更新开奖统计数据失败：") + (dmLottery ? dmLottery->LastError() : QString()));
    QString error;
    if (!History.LoadMissRows(&error)) return Fail(error);
    return true;
}

TItemValue TStatReport::DrawValue(int itemId, int index) {
    TItemValue out;
    if (index < 0 || index >= History.Count()) return out;
    const THistoryDraw& d = History[index];
    currentText_ = IncludeBack ? TAChipFunc::JoinChipStr(d.Result, d.Result2) : d.Result;
    TBinChipF bits = d.Bits;
    TBinChipD codes = d.Codes;
    if (!IncludeBack) {
        bits[5] = bits[6] = 0;
        codes[5] = codes[6] = 0;
    }
    out.Index = index;
    out.Issue = d.Issue;
    out.Label = IssueLabel(d.Issue);
    out.DrawText = currentText_;
    out.Value = ValueAt(itemId, index, d.Issue, bits, codes);
    if (!max_ || out.Value > *max_) max_ = out.Value;
    if (!min_ || out.Value < *min_) min_ = out.Value;
    return out;
}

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
    std::map<int64_t, int> counts;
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
    rows = header;
    int64_t sum = 0;
    int n = 0;
    for (const TItemValue& v : ItemValues(itemId)) {
        sum += v.Value;
        ++n;
        rows += QStringLiteral("<tr align=\"center\" onClick=\"bgstyle(this);\"><td nowrap height=\"20\">") + v.Issue
            + QStringLiteral("</td>\r\n<td nowrap>") + v.DrawText
            + QStringLiteral("</td>\r\n<td><font color=\"#FF0000\">") + ScaledText(v.Value)
            + QStringLiteral("</font></td>\r\n</tr>\r\n");
    }
    rows += header;
    // With no draw in range there is no minimum or maximum to tell.
    const QString minText = min_ ? ScaledText(*min_) : QStringLiteral("-");
    const QString maxText = max_ ? ScaledText(*max_) : QStringLiteral("-");
    rows += QStringLiteral("<tr align=\"center\"><td nowrap height=\"22\"><b>合计</b></td>"
                           "<td nowrap colspan=\"2\"><font color=\"#000080\">最小值：")
        + minText + QStringLiteral(", 最大值：") + maxText + QStringLiteral(", 平均值：")
        + ScaledText(RoundDiv(sum, std::max(n, 1))) + QStringLiteral("</font></td></tr>");
}

} // namespace dv
