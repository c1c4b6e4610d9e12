#pragma once
// "号码等级和过滤": each front number has a grade; the sum of the grades of the five front
// numbers keeps ("K-") or removes ("D-") the bets whose sum lies in the range.
// Line: prefix, grade lists "g=nn nn,...", "|", min, "-", max. Example: K-0=01 02,3=03 04|2-15
#include "unt_LineFilter.h"

namespace dv {

struct TCodeGradeCond : TLineCond {
    std::array<uint8_t, 36> Grade{}; // by number: the grade of the first list that holds it
    int32_t Min = 0;
    int32_t Max = 0;
    bool Delete = false;
    int64_t Value(const TBet& bet) const {
        const TBinChipD& c = bet.Codes();
        int64_t sum = 0;
        for (int i = 0; i < 5; ++i) sum += c[i] < 36 ? Grade[c[i]] : 0;
        return sum;
    }
    unsigned Marks(int64_t value) const { return FailMark((value >= Min && value <= Max) == Delete); }
};

class TCodeGradeFilter : public TLineFilterOf<TCodeGradeCond> {
public:
    TCodeGradeFilter();
    DV_FILTER_CLONE(TCodeGradeFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;

protected:
    TCodeGradeFilter(const TCodeGradeFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
};

} // namespace dv
