#pragma once
// "号码遗传过滤": compares a bet with the draw written into the line. "YC" counts the numbers the
// bet repeats (front and back), "JO" the positions where both agree in parity, "ZH" in
// primality; the value must lie in a range.
// Line: kind, generation index (read only by the dialog), ":", draw, ":", min, "~", max.
// Example: YC0:03 11 17 24 30 + 04 09:1~2
#include "unt_SplitValueFilter.h"

namespace dv {

struct TCodeInheritCond : TLineCond {
    int32_t Kind = 0; // 0 YC, 1 JO, 2 ZH
    uint64_t Draw = 0;
    TBinChipD DrawCodes{};
    int32_t Min = 0, Max = 0;
    // Per position: the numbers (as mask bits of their zone) that agree with the draw's number
    // there in parity or primality; none where the draw has no number.
    std::array<uint64_t, 7> Agree{};
    int64_t Value(const TBet& bet) const {
        const uint64_t m = bet.Mask();
        if (Kind == 0) return PopCount64(m & Draw);
        if (FrontBitCount(m) != 5 || BackBitCount(m) != 2)
            return TLtcFuncBase::SameFeatureCount(bet.Codes(), DrawCodes, Kind);
        return FrontValue(bet) + BackValue(bet);
    }
    // A single bet's numbers in position order straight from the mask.
    int64_t FrontValue(const TBet& bet) const {
        if (Kind == 0) return PopCount64(bet.Front() & Draw);
        int n = 0;
        uint64_t f = bet.Front();
        for (int i = 0; i < 5; ++i, f &= f - 1) n += int((Agree[size_t(i)] & f & (~f + 1)) != 0);
        return n;
    }
    int64_t BackValue(const TBet& bet) const {
        if (Kind == 0) return PopCount64(bet.Back() & Draw);
        uint64_t b = bet.Back();
        int n = int((Agree[5] & b & (~b + 1)) != 0);
        b &= b - 1;
        return n + int((Agree[6] & b & (~b + 1)) != 0);
    }
    unsigned Marks(int64_t value) const { return FailMark(value < Min || value > Max); }
};

class TCodeInheritFilter : public TSplitValueFilterOf<TCodeInheritCond> {
public:
    TCodeInheritFilter();
    DV_FILTER_CLONE(TCodeInheritFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;

protected:
    TCodeInheritFilter(const TCodeInheritFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    bool StopsEarly() const override { return true; }
};

} // namespace dv
