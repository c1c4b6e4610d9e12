#pragma once
// "尾数个数": how many of the five front numbers (or all seven) end in a chosen last digit,
// each number with "/" or each digit once otherwise, must be an allowed count.
// Line: mask (7 characters), mark, digits, ":", counts. Example: YYYYYnn\1,3,5:1,2
#include "unt_LineFilter.h"

namespace dv {

struct TGwCountCond : TLineCond {
    TByteSet Digits;
    bool EveryNumber = false;
    bool Seven = false;
    TByteSet Counts;
    int64_t Value(const TBet& bet) const;
    unsigned Marks(int64_t value) const { return FailMark(!Counts.Has(int(value))); }
};

class TGwCountFilter : public TLineFilterOf<TGwCountCond> {
public:
    TGwCountFilter();
    DV_FILTER_CLONE(TGwCountFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;

protected:
    TGwCountFilter(const TGwCountFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    TFitSpec FitSpec(int) const override { return {220, 1}; }
};

} // namespace dv
