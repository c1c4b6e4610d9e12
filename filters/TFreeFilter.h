#pragma once
// "定位过滤": the bet text matched position by position against a pattern of tens and units
// digits, "*" standing for any character; a keep line keeps, a delete line removes the
// matching bets. Line: prefix, pattern laid out like a bet text. Example: K-*3 ** ** ** *8 + ** **
#include "unt_LineFilter.h"

namespace dv {

struct TFreeCond : TLineCond {
    QString Pattern;
    bool Delete = false;
    bool Never = false;               // the pattern cannot match a single bet's text
    std::array<uint64_t, 7> Allowed{}; // per position the numbers (bit n) whose digits match
    // 1 when the bet text matches the pattern.
    int64_t Value(const TBet& bet) const;
    unsigned Marks(int64_t value) const { return FailMark((value != 0) == Delete); }
    QString ValueText(int64_t value) const { return value ? QStringLiteral("匹配") : QStringLiteral("不匹配"); }
};

class TFreeFilter : public TLineFilterOf<TFreeCond> {
public:
    TFreeFilter();
    DV_FILTER_CLONE(TFreeFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;

protected:
    TFreeFilter(const TFreeFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
};

} // namespace dv
