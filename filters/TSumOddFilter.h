#pragma once
// "和值奇偶过滤": a sum-type indicator over chosen positions must be odd (1) or even (0).
// Line: indicator name, "|", position mask, ":", parity. Example: 号码和值|YYYYYnn:1
#include "unt_LineFilter.h"

namespace dv {

struct TSumOddCond : TLineCond {
    int32_t ItemId = 0;
    TPosMask Mask{};
    int32_t Parity = 0;
    int64_t Value(const TBet& bet) const;
    unsigned Marks(int64_t value) const { return FailMark(int32_t(value & 1) != Parity); }
    QString ValueText(int64_t value) const;
};

class TSumOddFilter : public TLineFilterOf<TSumOddCond> {
public:
    TSumOddFilter();
    DV_FILTER_CLONE(TSumOddFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;

protected:
    TSumOddFilter(const TSumOddFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
};

} // namespace dv
