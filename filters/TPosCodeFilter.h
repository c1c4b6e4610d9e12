#pragma once
// "位势号码": a number range for chosen positions of a bet (front 1-5 ascending, back 6-7), and
// how many positions may hold a number of their range. The twin of "位势间距": the same line
// shell and records.
// Line: conditions joined by "|", each position, "=", lowest, "-", highest; then ":" and the
// allowed counts. Example: 1=1-6|5=30-35|6=1-4:2,3
#include "TBitDisFilter.h"

namespace dv {

struct TPosCodeCond : TBitDisSet {
    // A line of back positions only: its value by back pair.
    bool ByPair = false;
    std::array<int16_t, 144> PairValue{};
    int64_t ValueOfCodes(const TBinChipD& codes) const;
    int64_t Value(const TBet& bet) const {
        int pair = 0;
        if (ByPair && BackPairIndex(bet.Mask(), pair)) return PairValue[size_t(pair)];
        return ValueOfCodes(bet.Codes());
    }
};

class TPosCodeFilter : public TLineFilterOf<TPosCodeCond> {
public:
    TPosCodeFilter();
    DV_FILTER_CLONE(TPosCodeFilter)
    // Its setting dialog (dialogs/TfrmFltPosCode).
    bool EditSettings() override;

protected:
    TPosCodeFilter(const TPosCodeFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    TFitSpec FitSpec(int i) const override { return {int(Conds[size_t(i)].Conditions.size()) + 1, 1}; }
};

} // namespace dv
