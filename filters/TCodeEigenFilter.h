#pragma once
// "数字特征过滤": each bet is a seven-character feature string (parity, primality, remainder
// class of the number or its last digit); a keep line keeps, a delete line (also a line
// without prefix) removes the bets whose string matches a wildcard pattern.
// Line: optional prefix, feature name, ":", pattern. Example: K-数字奇偶特征:1*0****
#include "unt_LineFilter.h"

namespace dv {

struct TCodeEigenCond : TLineCond {
    int32_t FeatureId = 0;
    bool Delete = true;
    bool Never = false;                // a pattern longer than seven never matches
    std::array<uint64_t, 7> Allowed{}; // per position the numbers (bit n) whose feature matches
    int64_t Value(const TBet& bet) const {
        if (Never) return 0;
        const TBinChipD& c = bet.Codes();
        for (int i = 0; i < 7; ++i)
            if (!((Allowed[size_t(i)] >> c[i]) & 1u)) return 0;
        return 1;
    }
    unsigned Marks(int64_t value) const { return FailMark((value != 0) == Delete); }
    QString ValueText(int64_t value) const { return value ? QStringLiteral("匹配") : QStringLiteral("不匹配"); }
};

class TCodeEigenFilter : public TLineFilterOf<TCodeEigenCond> {
public:
    TCodeEigenFilter();
    DV_FILTER_CLONE(TCodeEigenFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;

protected:
    TCodeEigenFilter(const TCodeEigenFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
};

} // namespace dv
