#pragma once
// "号码生克过滤": a bet whose front numbers hold A must ("生") or must not ("克") hold one of B.
// Line: A (two digits), "生" or "克", B as two-digit numbers. Example: 07生01 12 33
#include "unt_LineFilter.h"

namespace dv {

struct TXSXKCond : TLineCond {
    int32_t Kind = 1; // 1 生, 2 克
    uint64_t A = 0;   // number bit
    uint64_t B = 0;   // number bits
    // 0 without A, 2 with A and some B, 1 with A and no B.
    int64_t Value(const TBet& bet) const {
        const uint64_t front = bet.Front();
        if (!(front & A)) return 0;
        return (front & B) ? 2 : 1;
    }
    unsigned Marks(int64_t value) const { return FailMark(value == (Kind == 1 ? 1 : 2)); }
};

class TXsxkFilter : public TLineFilterOf<TXSXKCond> {
public:
    TXsxkFilter();
    DV_FILTER_CLONE(TXsxkFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;

protected:
    TXsxkFilter(const TXsxkFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
};

} // namespace dv
