#pragma once
// "余数个数过滤": how many numbers at chosen positions leave a chosen remainder (each number
// with "/", each remainder once with "\") must be an allowed count.
// Line: position mask, "|", divisor, mark, remainders, ":", counts. Example: YYYYYnn|10/1,3,5:0,1,2
#include "unt_LineFilter.h"

namespace dv {

struct TModCountCond : TLineCond {
    int32_t Divisor = 1;
    bool Once = false;
    TPosMask Mask{};
    TSet40 Remainders = 0;
    TByteSet Counts;
    int64_t Value(const TBet& bet) const;
    unsigned Marks(int64_t value) const { return FailMark(!Counts.Has(int(value))); }
};

class TModCountFilter : public TLineFilterOf<TModCountCond> {
public:
    TModCountFilter();
    DV_FILTER_CLONE(TModCountFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;

protected:
    TModCountFilter(const TModCountFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    TFitSpec FitSpec(int) const override { return {8, 1}; }
};

} // namespace dv
