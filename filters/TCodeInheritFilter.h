#pragma once
// "号码遗传过滤": compares a bet with the draw written into the line. "YC" counts the numbers the
// bet repeats (front and back), "JO" the positions where both agree in parity, "ZH" in
// primality; the value must lie in a range.
// Line: kind, generation index (read only by the dialog), ":", draw, ":", min, "~", max.
// Example: YC0:03 11 17 24 30 + 04 09:1~2
#include "unt_LineFilter.h"

namespace dv {

struct TCodeInheritCond : TLineCond {
    int32_t Kind = 0; // 0 YC, 1 JO, 2 ZH
    uint64_t Draw = 0;
    TBinChipD DrawCodes{};
    int32_t Min = 0, Max = 0;
    int64_t Value(const TBet& bet) const {
        if (Kind == 0) return PopCount64(bet.Mask() & Draw);
        return TLtcFuncBase::SameFeatureCount(bet.Codes(), DrawCodes, Kind);
    }
    unsigned Marks(int64_t value) const { return FailMark(value < Min || value > Max); }
};

class TCodeInheritFilter : public TLineFilterOf<TCodeInheritCond> {
public:
    TCodeInheritFilter();
    DV_FILTER_CLONE(TCodeInheritFilter)

protected:
    TCodeInheritFilter(const TCodeInheritFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    bool StopsEarly() const override { return true; }
};

} // namespace dv
