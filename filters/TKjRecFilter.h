#pragma once
// "开奖历史过滤": counts the earlier draws (all drawn issues before the current issue) that share
// a chosen number of front numbers with the bet. Lines "D5", "D4", ... choose the hit counts
// (only the second character is read). Each earlier draw is one condition: the explanation and
// the statistics count go draw by draw; the run counts through tables of shared front subsets
// made at preparation, so a single bet costs 31 look-ups however long the history is.
#include "unt_LineFilter.h"

#include <memory>

namespace dv {

struct TKjRecCond : TLineCond {
    uint64_t Draw = 0;    // front numbers of the draw
    uint8_t Chosen = 0;   // bit k: hit count k counts
    int64_t Value(const TBet& bet) const { return PopCount64(bet.Mask() & Draw); }
    unsigned Marks(int64_t hits) const { return FailMark(hits < 8 && ((Chosen >> hits) & 1u)); }
};

// How many draws contain each front subset of 1 to 5 numbers, by combinatorial rank.
class TFrontSubsetCounts {
public:
    // Numbers are the mask bits 0-34. False when a draw holds more than 5 front numbers (the
    // tables then cannot tell every hit count).
    bool Build(const std::vector<uint64_t>& draws);
    // The number of draws sharing exactly k front numbers with a bet of exactly 5 front
    // numbers, k = 0..5.
    void HitHistogram(uint64_t front, std::array<int64_t, 6>& draws) const;
    // Rank of a k-subset given by its ascending numbers (0-based) among all k-subsets of 35.
    static uint32_t Rank(const int* numbers, int k);

private:
    int64_t FDraws = 0;
    std::array<std::vector<int32_t>, 6> FCounts; // [k][rank], k = 1..5
};

class TKjRecFilter : public TLineFilterOf<TKjRecCond> {
public:
    TKjRecFilter();
    DV_FILTER_CLONE(TKjRecFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;

    void CheckBet(const TBet& bet, int32_t& own, int32_t& super) override;
    void CheckBlock(const uint64_t* masks, size_t n, int32_t* own, int32_t* super) override;
    bool ReadsCurrentIssue() const override { return true; }
    // The chosen hit counts, bit k for count k.
    uint8_t ChosenCounts() const { return FChosen; }

protected:
    TKjRecFilter(const TKjRecFilter&) = default;
    void ClearConditions() override;
    bool CompileLine(int index, const QString& line, QString& why) override;
    bool LoadHistory(QString& why) override;

private:
    int32_t CountOf(uint64_t mask) const;
    uint8_t FChosen = 0;
    std::shared_ptr<const TFrontSubsetCounts> FTables; // shared by the worker copies
};

} // namespace dv
