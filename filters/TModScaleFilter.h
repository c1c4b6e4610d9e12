#pragma once
// "余数比例": how many of a bet's numbers leave each remainder by a divisor; statements "so many
// numbers leave remainder r", and how many of the statements may hold.
// Line: "R" (front numbers) or "B" (the back numbers too), divisor, "|", statements "r=count"
// joined by ",", then ":" and the allowed counts. Example: R10|0=1,3=2:1,2
// The ".flt" key of the type is its type name, as for every type, so that batch filtering
// finds the type of a saved file.
#include "unt_CondFields.h"

#include "unt_LotFunc.h"

namespace dv {

struct TModScaleSet : TLineCond {
    int32_t Divisor = 1;
    bool WithBack = false;
    std::vector<TRemainderRatioCondition> Statements;
    TByteSet Counts;
    // Per statement: the numbers leaving its remainder, as front bits with their back twins.
    std::vector<uint64_t> Numbers;

    int64_t Value(const TBet& bet) const;
    unsigned Marks(int64_t value) const { return FailMark(!Counts.Has(int(value))); }
};
using TArrModScale = std::vector<TModScaleSet>;

class TModScaleFilter : public TLineFilterOf<TModScaleSet> {
public:
    TModScaleFilter();
    DV_FILTER_CLONE(TModScaleFilter)
    // Its setting dialog (dialogs/TfrmFltModScale).
    bool EditSettings() override;

protected:
    TModScaleFilter(const TModScaleFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    TFitSpec FitSpec(int i) const override { return {int(Conds[size_t(i)].Statements.size()) + 1, 1}; }
};

} // namespace dv
