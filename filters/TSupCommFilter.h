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
};
using TArrOneCommCondSet = std::vector<TOneCommCondSet>;

struct TSupCommSet : TLineCond {
    // The conditions whose values read the front numbers only come first.
    TArrOneCommCondSet Conditions;
    int FrontCount = 0;
    TByteSet Counts;

    int FrontHolds(const TBinChipD& codes) const { return Holds(codes, 0, FrontCount); }
    int BackHolds(const TBinChipD& codes) const { return Holds(codes, FrontCount, int(Conditions.size())); }
    int64_t Value(const TBet& bet) const {
        const TBinChipD& codes = bet.Codes();
        return FrontHolds(codes) + BackHolds(codes);
    }
    unsigned Marks(int64_t value) const { return FailMark(!Counts.Has(int(value))); }

private:
    int Holds(const TBinChipD& codes, int from, int to) const;
};
using TArrSupCommSet = std::vector<TSupCommSet>;

class TSupCommFilter : public TLineFilterOf<TSupCommSet> {
public:
    TSupCommFilter();
    DV_FILTER_CLONE(TSupCommFilter)
    // A line that mixes front-only and back conditions counts its front part once per front.
    void CheckBlock(const uint64_t* masks, size_t n, int32_t* own, int32_t* super) override;

protected:
    TSupCommFilter(const TSupCommFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    // Buckets for every count of conditions the line can reach.
    TFitSpec FitSpec(int i) const override { return {int(Conds[size_t(i)].Conditions.size()) + 1, 1}; }
};

} // namespace dv
