#pragma once
// "号码区间过滤": how many numbers at chosen positions lie in an interval must be an allowed
// count. Line: position mask, "|", lower, "-", upper, ":", counts. Example: YYYYYnn|01-12:1,2,3
#include "unt_LineFilter.h"

namespace dv {

struct TSectionCond : TLineCond {
    int32_t Lower = 0;
    int32_t Upper = 0;
    TPosMask Mask{};
    TByteSet Counts;
    int64_t Value(const TBet& bet) const { return TLtcFuncBase::CountInRange(bet.Codes(), Lower, Upper, Mask); }
    unsigned Marks(int64_t value) const { return FailMark(!Counts.Has(int(value))); }
};

class TSectionFilter : public TLineFilterOf<TSectionCond> {
public:
    TSectionFilter();
    DV_FILTER_CLONE(TSectionFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;

protected:
    TSectionFilter(const TSectionFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    TFitSpec FitSpec(int) const override { return {8, 1}; }
};

} // namespace dv
