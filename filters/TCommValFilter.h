#pragma once
// "分组号码过滤": a count-like indicator over chosen positions must be one of the listed values.
// Line: item name, "|", position mask, ":", values. Example: 奇号个数|YYYYYnn:2,3
#include "unt_LineFilter.h"

namespace dv {

struct TCommFlt2Cond : TLineCond {
    int32_t ItemId = 0;
    TPosMask Mask{};
    TByteSet Values;
    int64_t Value(const TBet& bet) const;
    unsigned Marks(int64_t value) const { return FailMark(!Values.Has(int(value))); }
};

class TCommValFilter : public TLineFilterOf<TCommFlt2Cond> {
public:
    TCommValFilter();
    DV_FILTER_CLONE(TCommValFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;
    // The dialog's item list: 0 the count items, 2 the consecutive-number items.
    int32_t Kind = 0;

protected:
    TCommValFilter(const TCommValFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    TFitSpec FitSpec(int) const override { return {8, 1}; }
};

} // namespace dv
