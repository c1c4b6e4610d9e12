#pragma once
// The draw history held in memory for one report: every drawn issue of FL_Issue read in one
// query, in issue order, with its numbers already decoded, and (on request) the stored missing
// counts of FL_KJStat read in one more. Previous draws, offsets, sliding-window frequencies and
// missing counts are then array look-ups; nothing is queried per draw.
//
// Shared by the statistics reports and the history windows of the statistics pages; load it
// once per report (a load of the whole shipped history takes a few milliseconds).
#include "unt_CurLotDef.h"
#include "unt_LotIssue.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace dv {

// One drawn issue.
struct THistoryDraw {
    QString Issue;    // LotIssue, trimmed
    QString Result;   // front text, trimmed ("01 02 03 04 05")
    QString Result2;  // back text, trimmed ("01 02"); may be empty
    QString Result3;  // second back text, trimmed; usually empty
    TBinChipF Bits;   // front and back numbers
    TBinChipD Codes;  // 5 front numbers ascending, then the back numbers ascending (0 = none)
    uint64_t Front = 0;  // number n is bit n-1
    uint16_t Back = 0;   // number m is bit m-1
    uint16_t Back3 = 0;  // numbers of Result3, bit m-1
    // Back numbers in the order the text gives them (the back-number history reads them so).
    std::array<uint8_t, 2> BackInText{};
    uint8_t BackCount = 0;

    bool HasFront(int n) const { return n >= 1 && n <= 35 && ((Front >> (n - 1)) & 1u); }
    bool HasBack(int m) const { return m >= 1 && m <= 12 && ((Back >> (m - 1)) & 1u); }
    bool HasBack3(int m) const { return m >= 1 && m <= 12 && ((Back3 >> (m - 1)) & 1u); }
    // Front text, or "front + back" when there are back numbers.
    QString JoinedText() const;
};

// The stored statistics row of a draw (FL_KJStat).
struct TMissRow {
    int32_t MissSumR = 0, MissSumRB = 0, InheritNumR = 0, InheritNumRB = 0;
    std::array<int32_t, 35> Front{};  // MissR1..MissR35
    std::array<int32_t, 12> Back{};   // MissB1..MissB12
};

// A row of FL_Issue as read (tests and benchmarks build histories from these).
struct THistoryRow {
    QString Issue, Result, Result2, Result3;
};

class THistoryArray {
public:
    // Reads every row of FL_Issue of the program's database. False with a message when the
    // database is not open or a drawn row holds numbers that cannot be read (the message names
    // the issue); the array is then left as it was.
    bool Load(QString* error = nullptr);
    // The same from rows given in any order.
    bool LoadRows(const std::vector<THistoryRow>& rows, QString* error = nullptr);
    // Reads the stored missing counts (FL_KJStat) of the drawn issues; False with a message on
    // a database error. Draws without a stored row have none (MissRow gives null).
    bool LoadMissRows(QString* error = nullptr);
    // Sets the stored row of a draw (tests).
    void SetMissRow(int index, const TMissRow& row);
    bool MissRowsLoaded() const { return missLoaded_; }

    // Drawn issues, oldest first.
    int Count() const { return int(draws_.size()); }
    bool Empty() const { return draws_.empty(); }
    const THistoryDraw& operator[](int index) const { return draws_[size_t(index)]; }
    const THistoryDraw& At(int index) const { return draws_[size_t(index)]; }
    // Index of the drawn issue, -1 when it is not a drawn issue.
    int IndexOf(const QString& issue) const;
    // Number of drawn issues that sort before (or at) the given issue text.
    int CountBefore(const QString& issue) const;
    int CountAtOrBefore(const QString& issue) const;
    // The stored statistics row of the draw; null when there is none or none was loaded.
    const TMissRow* MissRow(int index) const;

    // Every issue of the table (drawn or not), newest first: the issue boxes' list.
    QStringList IssuesNewestFirst() const;
    // The issue k places newer than the given one in that list; empty when there is none.
    QString IssueAfter(const QString& issue, int k) const;

    // The drawn issues between the two texts (both inclusive), ascending when a sorts before b,
    // else newest first: the order in which the reports list a range typed either way round.
    std::vector<int> Range(const QString& a, const QString& b) const;
    // The drawn issues from first to last (inclusive), ascending; empty when first sorts after
    // last.
    std::vector<int> AscendingRange(const QString& first, const QString& last) const;

    // How often each number was drawn in the n drawn issues before draw `index` (fewer at the
    // start of the history); counters indexed by the number, index 0 unused.
    void FrontFrequencies(int index, int n, TNumCounters& counters) const;
    void BackFrequencies(int index, int n, TNumCounters& counters) const;

    // The back numbers of the n drawn issues before draw `index`, newest first, in text order
    // within a draw: how many, how many odd, prime (1 2 3 5 7 11) and above 8, and the first two.
    struct TBackWindow {
        int Count = 0, Odd = 0, Prime = 0, Big = 0;
        int First = 0, Second = 0;  // 0 when missing
    };
    TBackWindow BackWindow(int index, int n) const;

private:
    std::vector<THistoryDraw> draws_;
    QHash<QString, int> byIssue_;
    QStringList allIssues_;  // ascending
    // Counts over draws [0, i): 35 front numbers, 12 back numbers, then the back values'
    // count, odd, prime and big counts.
    static constexpr int kCum = 35 + 12 + 4;
    std::vector<std::array<int32_t, kCum>> cum_;
    std::vector<TMissRow> miss_;
    std::vector<uint8_t> hasMiss_;
    bool missLoaded_ = false;
};

} // namespace dv
