#pragma once
// How many condition lines each past draw broke, without any window: one filter, or the whole
// filter set (each draw run through the real filter objects as the bet under test, with the
// current issue set to the draw's issue), or the values a filter plug-in reports itself. Gives
// the smallest and largest count as the proposed tolerance range, the histogram and the table
// page of the tolerance assistant.
//
// The current issue and the current-bet buffers are borrowed while counting and put back on
// every path; filters whose prepared state depends on the current issue are prepared again for
// each draw and, at the end, for the current issue again.
#include "unt_HistoryArray.h"
#include "unt_ProgressSink.h"
#include "unt_StatReport.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace dv {

class TFilter;
class TFilterFactoryBase;

// One listed draw: the issue without its first two characters, the draw text, the count.
struct TIssueVal {
    QString Issue;
    QString Result;
    int32_t Value = 0;
};
using TArrIssueVal = std::vector<TIssueVal>;

class TFltErrStat {
public:
    // --- what is counted -------------------------------------------------------------------
    int Kind = 1;                            // 1: one filter; 0: the whole filter set
    TFilter* Filter = nullptr;               // kind 1; not owned
    TFilterFactoryBase* Factory = nullptr;   // kind 0, and where a plug-in filter is looked up
    int ItemID = -1;                         // the filter's item id (GetIndexID of its name)
    QString ItemCaption;                     // the filter's name ("总容错" for the whole set)
    bool IncludeBack = true;                 // the draws' back numbers are part of the bet
    QString MinIssue, MaxIssue;              // the range as the two boxes give it

    // --- what came out ---------------------------------------------------------------------
    TArrIssueVal Values;
    // Of the listed values, x 10000; none while nothing is listed.
    std::optional<int64_t> Minimum, Maximum;
    bool Cancelled = false;
    // Draws left out because their filters could not be prepared (full issues, in range order).
    QStringList FailedIssues;
    // Entries of a plug-in's answer that did not read.
    int SkippedEntries = 0;

    // Counts through the filter objects over the range of the history (loaded by the caller).
    // Kind 0 prepares the whole set once before the loop (asking about a filter that fails, as
    // the filter run does): False when the user stops there, or when there is nothing to count.
    bool ComputeErrCounts(const THistoryArray& history, IProgressSink& progress);
    // The values of the plug-in filter named ItemCaption in Factory, for the range's draws.
    // False with LastError() when the set holds no such plug-in.
    bool LoadPluginErrCounts(const QString& pluginSettings);
    // The plug-in's answer "issue-result=value;..." as listed values; entries that do not read
    // (no "-", no "=", a value that is not an integer) are skipped and counted.
    static TArrIssueVal ParsePluginAnswer(const QString& answer, int& skipped);

    // Filters that read the draws before the current one: the oldest draw of the history is
    // never listed for them.
    static bool ReadsEarlierDraws(int itemId);

    // "min~max" of the listed values in shortest decimal form; empty when nothing is listed.
    QString SummaryText() const;
    // How often each count from 0 to 500 occurred, ascending (larger counts are not shown).
    std::vector<THistogramBar> Histogram() const;
    // The rows of the table page: header, one row per value, header again, the sums.
    QString ErrTableRows() const;
    // Average of the values to four decimals ("0.0000" when none).
    QString AverageText() const;

    const QString& LastError() const { return lastError_; }
    static QString NoDrawsText() { return QStringLiteral("所选期号范围内没有可统计的开奖数据！"); }
    // The message for draws whose filters could not be prepared.
    static QString FailedIssuesText(const QStringList& issues);

private:
    void Reset();
    void Add(const QString& issue, const QString& result, int32_t value);
    QString lastError_;
};

} // namespace dv
