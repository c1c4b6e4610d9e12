/*
 * Counts for each past draw of a range how many errors the filters find in it, and turns the
 * counts into a summary, a histogram and table rows. ComputeErrCounts runs the draws through the
 * filter objects, LoadPluginErrCounts takes the values from a plug-in's text answer; both start
 * with Reset and list their values through Add, which keeps minimum and maximum up to date. The
 * text methods read just these results, so one of the two has to run first. The filters work on
 * global state, which TBorrowedBet saves and restores around the loop.
 */
#include "unt_FltErrStat.h"

#include "unt_AChipFunc.h"
#include "unt_AChipFunc_Base.h"
#include "unt_FilterFactory.h"
#include "unt_Filter_Base.h"
#include "unt_Filter_Dll_Base.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"
#include "unt_StatHtml.h"

#include <algorithm>
#include <array>

namespace dv {
namespace {

using namespace stathtml;

// The bet under test and the current issue are the program's: whatever happens while they are
// borrowed, they are put back, and the filters that read the current issue are prepared for it
// again.
class TBorrowedBet {
public:
    // The copies are taken here, so the object has to exist before the first draw is written to
    // the globals.
    explicit TBorrowedBet(std::vector<TFilter*> issueReaders)
        : issue_(::CurIssue), chipF_(FltChipF), chipD_(FltChipD), readers_(std::move(issueReaders)) {}
    // The issue goes back first, because PrepareForIssue reads it: the other way round the filters
    // would stay prepared for the last draw counted.
    ~TBorrowedBet() {
        ::CurIssue = issue_;
        FltChipF = chipF_;
        FltChipD = chipD_;
        for (TFilter* f : readers_) f->PrepareForIssue();
    }
    // A copy would put the saved state back a second time, at a moment nobody chose.
    TBorrowedBet(const TBorrowedBet&) = delete;
    TBorrowedBet& operator=(const TBorrowedBet&) = delete;

private:
    QString issue_;
    TBinChipF chipF_;
    TBinChipD chipD_;
    std::vector<TFilter*> readers_;
};

} // namespace

bool TFltErrStat::ReadsEarlierDraws(int itemId) {
    static constexpr std::array<int, 7> ids{621, 622, 624, 646, 647, 648, 649};
    return std::find(ids.begin(), ids.end(), itemId) != ids.end();
}

void TFltErrStat::Reset() {
    Values.clear();
    Minimum.reset();
    Maximum.reset();
    Cancelled = false;
    FailedIssues.clear();
    SkippedEntries = 0;
    lastError_.clear();
}

// The limits are kept times 10000, the scale ScaledText is given: a value of 3 is stored as 30000.
// The product is made in 64 bits because a large 32-bit count would overflow.
void TFltErrStat::Add(const QString& issue, const QString& result, int32_t value) {
    Values.push_back({issue, result, value});
    const int64_t v = int64_t(value) * 10000;
    if (!Minimum || v < *Minimum) Minimum = v;
    if (!Maximum || v > *Maximum) Maximum = v;
}

// True also covers a cancelled run and a range without draws, so the caller has to look at
// Cancelled, Values and FailedIssues as well. After a cancel the draws counted so far stay listed.
bool TFltErrStat::ComputeErrCounts(const THistoryArray& history, IProgressSink& progress) {
    Reset();
    std::vector<TFilter*> filters;
    if (Kind == 1) {
        if (!Filter) {
            lastError_ = QStringLiteral("没有要统计的过滤条件！");
            return false;
        }
        filters.push_back(Filter);
    } else {
        if (!Factory) {
            lastError_ = QStringLiteral("没有要统计的过滤条件！");
            return false;
        }
        // The question about a filter that cannot be prepared comes once, here, not per draw.
        // No: the user stopped here, and there is nothing more to tell him.
        if (!Factory->PrepareAll()) return false;
        for (int i = 0; i < Factory->GetCount(); ++i) filters.push_back(Factory->GetFilter(i));
    }
    std::vector<TFilter*> readers;
    for (TFilter* f : filters)
        if (f->ReadsCurrentIssue()) readers.push_back(f);
    // The draw statistics that such filters read are brought up to date once, not per draw.
    if (!readers.empty()) TLotIssue::RebuildKJStat(false);

    const std::vector<int> rows = history.Range(MinIssue, MaxIssue);
    const QString firstIssue = history.Empty() ? QString() : history[0].Issue;
    const bool skipFirst = Kind == 1 && ReadsEarlierDraws(ItemID);

    // Leaves before anything is borrowed, so an empty range costs no second preparation of the
    // filters.
    if (rows.empty()) return true;
    // Lives until the function is left, so its destructor also runs when a filter throws in the
    // loop.
    TBorrowedBet borrowed(readers);
    progress.SetInfo(QStringLiteral("正在统计历史容错，请稍等 ..."));
    progress.SetMax(int64_t(rows.size()));
    progress.SetPosition(0);
    int64_t done = 0;
    for (int index : rows) {
        const THistoryDraw& d = history[index];
        // Counted before any of the checks below, so skipped and unreadable draws move the
        // progress on too.
        ++done;
        if (!(skipFirst && d.Issue == firstIssue)) {
            const QString text = IncludeBack ? TAChipFuncBase::JoinChipStr(d.Result, d.Result2) : d.Result;
            bool ok = true;
            try {
                TAChipFunc::StrToBinChip(text, FltChipF);
            } catch (const std::exception&) {
                ok = false;  // a draw row that is no bet is not listed
            }
            if (ok) {
                // The codes are derived from the buffer just parsed, and both buffers and the
                // issue have to belong to this draw before a filter is prepared or asked.
                TAChipFunc::BinChipToCodes(FltChipF, FltChipD);
                ::CurIssue = d.Issue;
                bool prepared = true;
                // The call stands left of the && so that every reader is prepared even after one
                // has failed; the other way round the rest would keep the state of the draw
                // before.
                for (TFilter* f : readers) prepared = f->PrepareForIssue() && prepared;
                if (!prepared) {
                    FailedIssues << d.Issue;
                } else {
                    const TBetText bet(text);
                    int64_t value = 0;
                    if (Kind == 1) {
                        value = Filter->GetRawErrCount(bet, 1);
                    } else {
                        for (TFilter* f : filters) {
                            const int32_t c = f->GetStatErrCount(bet);
                            // A result at or above the reject mark is a signal and not a number of
                            // errors, so it adds 1. Filters answering 2, 0 and the mark give 3.
                            value += c >= TFilter::kRejectMark ? 1 : c;
                        }
                    }
                    // The sum is kept in 64 bits and capped before it is narrowed, so a huge total
                    // cannot turn negative.
                    Add(IssueLabel(d.Issue), text, int32_t(std::min<int64_t>(value, INT32_MAX)));
                }
            }
        }
        progress.SetPosition(done);
        // Not asked after the last draw: a complete result is not marked as cancelled.
        if (done < int64_t(rows.size()) && progress.Cancelled()) {
            Cancelled = true;
            break;
        }
    }
    progress.SetPosition(int64_t(rows.size()));
    return true;
}

// The first dash ends the issue and the first equals sign after it ends the result. "2024001-01
// 05=3" gives issue "24001", result "01 05" and value 3. Empty pieces, as after a closing
// semicolon, are not counted as skipped.
TArrIssueVal TFltErrStat::ParsePluginAnswer(const QString& answer, int& skipped) {
    TArrIssueVal out;
    skipped = 0;
    for (const QString& raw : answer.split(u';')) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty()) continue;
        const qsizetype dash = entry.indexOf(u'-');
        const qsizetype eq = dash < 0 ? -1 : entry.indexOf(u'=', dash + 1);
        int32_t value = 0;
        if (dash < 0 || eq < 0 || !ParseInt32(entry.mid(eq + 1), value)) {
            ++skipped;
            continue;
        }
        out.push_back({entry.left(dash).trimmed().mid(2), entry.mid(dash + 1, eq - dash - 1).trimmed(), value});
    }
    return out;
}

bool TFltErrStat::LoadPluginErrCounts(const QString& pluginSettings) {
    Reset();
    // The cast gives null both for a name that is not in the set and for a filter that is no
    // plug-in, so one message serves both.
    auto* plugin = Factory ? dynamic_cast<TDllFilterBase*>(Factory->FindFilter(ItemCaption)) : nullptr;
    if (!plugin) {
        lastError_ = QStringLiteral("当前过滤条件中没有过滤插件“%1”，无法统计它的历史容错！").arg(ItemCaption);
        return false;
    }
    const QString draws = TLotIssue::GetRangeResultText(MinIssue, MaxIssue);
    QString answer;
    plugin->GetStatValues(0, draws, answer, pluginSettings);
    for (const TIssueVal& v : ParsePluginAnswer(answer, SkippedEntries)) Add(v.Issue, v.Result, v.Value);
    return true;
}

QString TFltErrStat::SummaryText() const {
    if (!Minimum || !Maximum) return QString();
    return ScaledText(*Minimum) + u'~' + ScaledText(*Maximum);
}

// Values outside 0 to 500 get no bar, so the bars can add up to fewer draws than Values holds.
// Counts that did not occur are left out, not shown as zero.
std::vector<THistogramBar> TFltErrStat::Histogram() const {
    std::array<int, 501> counts{};
    for (const TIssueVal& v : Values)
        if (v.Value >= 0 && v.Value <= 500) ++counts[size_t(v.Value)];
    std::vector<THistogramBar> bars;
    for (int i = 0; i <= 500; ++i)
        if (counts[size_t(i)] > 0) bars.push_back({i, QString::number(i), counts[size_t(i)]});
    return bars;
}

// The divisor 1 for an empty list avoids a division by zero and gives 0.0000. The values 1, 2 and
// 2 give 50000 / 3, rounded to 16667 and shown as 1.6667.
QString TFltErrStat::AverageText() const {
    int64_t sum = 0;
    for (const TIssueVal& v : Values) sum += v.Value;
    const int64_t n = Values.empty() ? 1 : int64_t(Values.size());
    // x 10000, to the nearest
    return FixedText(RoundDiv(sum * 10000, n), 4);
}

QString TFltErrStat::ErrTableRows() const {
    const QString header = QStringLiteral("<tr align=\"center\" bgcolor=\"#F3F3F3\"><td nowrap height=\"24\"><b>期号</b></td>"
                                          "<td nowrap><b>开奖结果</b></td><td nowrap><b>")
                           + Esc(ItemCaption) + QStringLiteral("</b></td></tr>\r\n");
    QString rows = header;
    for (const TIssueVal& v : Values) {
        rows += QStringLiteral("<tr align=\"center\">");
        rows += QStringLiteral("<td nowrap height=\"20\">") + Esc(v.Issue) + QStringLiteral("</td>\r\n");
        rows += QStringLiteral("<td nowrap>") + Esc(v.Result) + QStringLiteral("</td>\r\n");
        rows += QStringLiteral("<td><font color=\"#FF0000\">") + QString::number(v.Value) + QStringLiteral("</font></td>\r\n");
        rows += QStringLiteral("</tr>\r\n");
    }
    rows += header;
    const QString min = Minimum ? ScaledText(*Minimum) : QStringLiteral("-");
    const QString max = Maximum ? ScaledText(*Maximum) : QStringLiteral("-");
    rows += QStringLiteral("<tr align=\"center\"><td nowrap height=\"22\"><b>合计</b></td>"
                           "<td nowrap colspan=\"2\"><font color=\"#000080\">最小值：")
            + min + QStringLiteral(", 最大值：") + max + QStringLiteral(", 平均值：") + AverageText()
            + QStringLiteral("</font></td></tr>");
    return rows;
}

QString TFltErrStat::FailedIssuesText(const QStringList& issues) {
    // One message for all such draws: a box per draw would have to be answered draw by draw.
    QStringList shown = issues.mid(0, 10);
    QString list = shown.join(QStringLiteral("、"));
    // The number is that of all failed issues, not of the remaining ones: with 12 issues ten are
    // named and 12 is given.
    if (issues.size() > shown.size()) list += QStringLiteral(" 等 %1 ").arg(issues.size());
    return QStringLiteral("在统计第") + list + QStringLiteral("期数据时出现错误，请检查历史数据是否完整！");
}

} // namespace dv
