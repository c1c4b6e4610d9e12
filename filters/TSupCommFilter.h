#pragma once
// "高级常规过滤": each line lists indicator conditions (an indicator of the bet takes one of the
// listed values) and how many of them may hold at once.
// Line: conditions joined by "/", each zone "R" (front numbers) or "B" (front and back
// numbers), "-", indicator name, "|", values; then ":" and the allowed counts.
// Example: R-奇号个数|2,3/B-号码和值|70,71,72:1,2
#include "unt_CondFields.h"

namespace dv {

// One indicator condition.
struct TOneCommCondSet {
    int32_t Id = 0;
    bool Back = false; // zone "B": the value over the 7 numbers
    TByteSet Values;
    // Zone "B" counts and sums: the value of a single bet is that of its front numbers plus
    // what its back pair adds (by pair index, first back number x 12 + second).
    bool Additive = false;
    std::array<int16_t, 144> BackAdd{};
};
using TArrOneCommCondSet = std::vector<TOneCommCondSet>;

struct TSupCommSet : TLineCond {
    // The conditions whose values read the front numbers only come first.
    TArrOneCommCondSet Conditions;
    int FrontCount = 0;
    TByteSet Counts;
    // The allowed counts below 64: a line of up to 63 conditions stops as soon as the
    // conditions left cannot change its verdict.
    uint64_t Allowed = 0;
    bool Early = false;

    int FrontHolds(const TBinChipD& codes) const { return Holds(codes, 0, FrontCount); }
    int BackHolds(const TBinChipD& codes) const { return Holds(codes, FrontCount, int(Conditions.size())); }
    int64_t Value(const TBet& bet) const {
        const TBinChipD& codes = bet.Codes();
        return FrontHolds(codes) + BackHolds(codes);
    }
    unsigned Marks(int64_t value) const { return FailMark(!Counts.Has(int(value))); }
    // Whether the line fails when `holds` of the conditions before `from` hold; holdsAt(i)
    // tells whether condition i holds.
    template <class F>
    bool Decide(int from, int holds, F&& holdsAt) const {
        const int total = int(Conditions.size());
        if (!Early) {
            for (int i = from; i < total; ++i) holds += holdsAt(i);
            return !Counts.Has(holds);
        }
        for (int i = from;; ++i) {
            // The line's value lies in holds .. holds + the conditions left.
            const uint64_t reach = ((uint64_t(2) << (total - i)) - 1) << holds;
            const uint64_t allowed = Allowed & reach;
            if (allowed == 0) return true;
            if (allowed == reach) return false;
            holds += holdsAt(i);
        }
    }
    bool Fails(const TBinChipD& codes, int from, int holds) const;
    bool FrontOnly() const { return FrontCount == int(Conditions.size()); }

private:
    int Holds(const TBinChipD& codes, int from, int to) const;
};
using TArrSupCommSet = std::vector<TSupCommSet>;

class TSupCommFilter : public TLineFilterOf<TSupCommSet> {
public:
    TSupCommFilter();
    DV_FILTER_CLONE(TSupCommFilter)
    // Its setting dialog (dialogs/TfrmSupComm).
    bool EditSettings() override;
    // The verdict of each line, stopping once it is decided.
    void CheckBet(const TBet& bet, int32_t& own, int32_t& super) override;
    // The front part of each line once per front: the back pairs of one front follow each other.
    void CheckBlock(const uint64_t* masks, size_t n, int32_t* own, int32_t* super) override;

protected:
    TSupCommFilter(const TSupCommFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    // Buckets for every count of conditions the line can reach.
    TFitSpec FitSpec(int i) const override { return {int(Conds[size_t(i)].Conditions.size()) + 1, 1}; }
};

} // namespace dv
