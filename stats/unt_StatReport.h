#pragma once
// What a statistics report computes, without any window: the single-valued report items (an
// item id with a parameter text, one value x 10000 per draw), the three views of such an item
// (values per draw, histogram, value table), and the HTML table and map builders of the
// statistics windows. The report window owns one TStatReport and calls, per report:
//
//   LoadHistory()                      once, at the start of the report
//   MinIssue / MaxIssue / IncludeBack  from its issue boxes and its "包含蓝球" box
//   PrepareStatItem(id, parameter)     for a single-valued item; False: show LastError()
//   ItemValues(id) / BuildHistogram(id) / BuildItemValueTable(id, rows)
//   or one of the Build... table builders, then TStatPage::BuildStatPage with the rows.
//
// Every draw of a range is an index into the history array, so previous draws, offsets,
// window frequencies and missing counts cost an array look-up each.
#include "unt_HistoryArray.h"
#include "unt_LotFunc.h"

#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace dv {

// One line of item 677: an indicator whose value must lie in the set.
struct TOneCommCondSet {
    int IndexID = 0;
    bool WithBack = false;
    TByteSet Values;
};
using TArrOneCommCondSet = std::vector<TOneCommCondSet>;

// The report state that PrepareStatItem reads from the parameter text.
struct TStatItemState {
    int IndexID = 0;          // id of the named indicator (0 when the name is not in the catalogue)
    QString IndexName;
    QString ItemParam;        // the whole parameter text
    QString MaskText;
    TPosMask Mask{};
    int Count = 0;            // first integer (count, kind, divisor, side, position of a gap)
    int Second = 0;
    int Third = 0;
    QString Pattern;
    QString Text2;
    TBinChipF ItemBet;
    TSet40 RemainderSet = 0;
    bool RemainderUnique = false;
    std::array<TSet40, 7> PosRemainders{};
    TByteSet GapSet;
    TByteSet PairSet;
    TArrByteSet Groups;
    TPosSets PosSets{};
    bool TailWithBack = false;
    bool TailRepeats = false;
    TByteSet TailSet;
    TArrCodeGradeSet Grades;
    TArrBinChipF Compounds;
    TArrOneCommCondSet Conditions;
    std::vector<TGapCondition> GapConditions;
    std::vector<TPosRangeCondition> PosConditions;
    std::vector<TRemainderRatioCondition> Ratios;
    int ModDivisor = 0;
    std::array<bool, 10> ModChosen{};
    std::array<TSet40, 7> TailDigits{};
    TArrByteArrChip Spiral;
    int PosNumber = 0;
};

// A point of a chart series: the label is the issue without its first two characters.
struct TChartPoint {
    QString Label;
    double Value = 0;
};

// The value of one draw of the range.
struct TItemValue {
    int Index = -1;       // into the history array
    QString Issue;
    QString Label;        // issue without its first two characters
    QString DrawText;     // the current draw text the value was computed from
    int64_t Value = 0;    // x 10000
};

// A bar of the histogram: how often the whole value (or tenth, items 632 and 855) occurred.
struct THistogramBar {
    int64_t Bucket = 0;   // the value (x 10 for items 632 and 855)
    QString Label;
    int Count = 0;
};

class TStatReport {
public:
    TStatReport();
    virtual ~TStatReport();

    // --- the report's data and settings -------------------------------------------------
    THistoryArray History;
    QString MinIssue;          // text of the range's minimum box
    QString MaxIssue;          // text of the range's maximum box
    bool IncludeBack = true;   // the draws' back numbers are part of the draw text
    QString ItemCaption;       // caption of the current item (value table header)
    QString SummaryText;       // left by the match and pair tables for the filter assistant

    // Long per-draw pages are shown a page at a time (a text browser lays out a few hundred wide
    // rows slowly): with PageSize above 0 the builders write only the draws of page PageIndex
    // (0-based, in range order), while sums, counts and summaries still cover the whole range.
    // Tables that add the range up into one matrix ignore the paging.
    int PageSize = 0;
    int PageIndex = 0;
    int PageCount() const;
    // True when the draw at this position of the range is on the current page.
    bool InPage(size_t position) const;
    // The draws of the current page, in range order.
    std::vector<int> PagedRows() const;
    bool IsLastPage() const { return PageSize <= 0 || PageIndex >= PageCount() - 1; }
    // What the window tells the user about the paging; empty without paging or with one page.
    QString PageNote() const;
    // Draws per page that keep the page of a history-window item quick to show (0: no paging
    // needed), by the item ids of the history window.
    static int QuickPageSize(int historyItemId);

    // Reads the draw history (one query); False with a message in LastError().
    bool LoadHistory();
    // The drawn issues of the range in the order the reports list them: ascending when the
    // minimum box sorts before the maximum box, else newest first.
    std::vector<int> RangeRows() const { return History.Range(MinIssue, MaxIssue); }
    const QString& LastError() const { return lastError_; }

    // --- single-valued items ------------------------------------------------------------
    // Reads the parameter text into the report state. False with a message (LastError) when a
    // number does not convert or a parameter lies outside its range; the state is then empty.
    virtual bool PrepareStatItem(int itemId, const QString& parameter);
    const TStatItemState& ItemState() const { return item_; }

    // The value x 10000 of the prepared item for a draw given by its issue and its two forms;
    // reads the current draw text (SetCurrentDrawText, or the one DrawValue set). 0 for an id
    // without a rule.
    int64_t GetItemValue(int itemId, const QString& issue, const TBinChipF& bits, const TBinChipD& codes);
    // Back-number trend values (2101-2109) of a draw with second back number b.
    int64_t GetBackTrendValue(int itemId, const QString& issue, int b);
    void SetCurrentDrawText(const QString& text) { currentText_ = text; }
    const QString& CurrentDrawText() const { return currentText_; }

    // The value of draw `index` as every item view takes it: the current draw text is the
    // draw's front numbers (with its back numbers when IncludeBack), then GetItemValue; the
    // minimum and maximum follow the value.
    TItemValue DrawValue(int itemId, int index);
    // DrawValue over the range, in range order (series 2 is emptied first).
    std::vector<TItemValue> ItemValues(int itemId);

    // Smallest and largest value (x 10000) since ResetMinMax; none before the first value.
    void ResetMinMax();
    std::optional<int64_t> Minimum() const { return min_; }
    std::optional<int64_t> Maximum() const { return max_; }

    // Points that some items add to the second chart series (picked-number counts, back
    // numbers of the trend items).
    const std::vector<TChartPoint>& Series2() const { return series2_; }
    void ClearSeries2() { series2_.clear(); }

    // How often each value occurred over the range, in ascending value order; bars cover the
    // values seen, whatever their size.
    std::vector<THistogramBar> BuildHistogram(int itemId);
    // The value table of the item over the range, with minimum, maximum and average.
    void BuildItemValueTable(int itemId, QString& rows);

    // Comparison of two media (item 623): for each issue of the range, taken either way round,
    // where both media have a counted hit, the hits of A minus those of B, in issue order. The
    // hits are brought up to date first. False with LastError() on a database error.
    struct TMediaCompare {
        std::vector<TChartPoint> Points;  // label: issue without its first two characters
        int Min = -6, Max = 6;            // of the differences; -6 and 6 when there is none
    };
    bool MediaComparePoints(const QString& mediaA, const QString& mediaB, TMediaCompare& out);

    // --- per-draw indicator tables -------------------------------------------------------
    void BuildCommItemTable(bool withBack, QString& rows);
    void BuildCodeCountTable(QString& rows);
    void BuildBackCountTable(QString& rows);
    void BuildConsecTable(QString& rows);
    void BuildCodeSumTable(QString& rows);
    void BuildBackSumTable(QString& rows);
    void BuildSpanTable(QString& rows);
    void BuildGapTable(QString& rows);

    // --- distribution, feature and match tables ------------------------------------------
    void BuildNumberDistTable(bool front, QString& rows);
    void BuildDigitTable(bool front, QString& rows);
    void BuildFeatureTable(QString& rows);
    // After PrepareStatItem(633, "name:pattern"); leaves the summary text.
    void BuildFeatureMatchTable(QString& rows);
    // After PrepareStatItem(601, flag + pattern); leaves the summary text.
    void BuildCountPatternTable(bool withBack, QString& rows);
    // The union of the pair sums (differences) goes to the summary text.
    void BuildPairSumTable(const QString& maskText, QString& rows);
    void BuildPairDiffTable(const QString& maskText, QString& rows);
    void BuildFollowTable(QString& rows);

    // --- number maps with missing counts -------------------------------------------------
    struct THisCodeMissRec {
        QString Issue, Result, Result2, Result3;
        TBinChipD Code;
        std::array<int32_t, 35> FrontMiss{};
        std::array<int32_t, 12> BackMiss{};
        int Index = -1;  // into the history array
    };
    using TArrHisCodeMissRec = std::vector<THisCodeMissRec>;
    // The drawn issues from first to last (ascending; none when first sorts after last) that
    // have a stored statistics row. Reads the stored rows when they are not loaded yet.
    bool LoadHisCodeMissRecs(const QString& first, const QString& last, TArrHisCodeMissRec& recs);
    void BuildLayoutMap(QString& rows);
    // Both bring FL_KJStat up to date first; False with LastError() on a database error.
    bool BuildMissMap(QString& rows);
    bool BuildBallMissMap(QString& rows);

protected:
    // Makes sure a history is there (loads it once when nothing was loaded).
    bool EnsureHistory();
    // FL_KJStat brought up to date and its rows read into the history.
    bool RefreshMissRows();
    bool Fail(const QString& message);
    // The side of the square layout over the game's front number range (rows and columns).
    static int LayoutSide();

    TStatItemState item_;
    QString lastError_;
    QString currentText_;
    std::optional<int64_t> min_, max_;
    std::vector<TChartPoint> series2_;
    bool historyLoaded_ = false;
    // Media hits per issue (item 855): sum and count of MatchNum, then of BaseHit.
    struct TMediaHits {
        int64_t MatchSum = 0, MatchCount = 0, BaseSum = 0, BaseCount = 0;
    };
    QHash<QString, TMediaHits> media_;

private:
    int64_t ValueAt(int itemId, int before, const QString& issue, const TBinChipF& bits, const TBinChipD& codes);
    bool PrepareItem(int itemId, const QString& p);
    bool LoadMediaHits();
};

} // namespace dv
