#pragma once
// "号码组合过滤": a bet's pattern is the count of its odd, big and prime numbers (the front, or
// all seven with "/"); a keep line keeps, a delete line removes the bets matching a wildcard
// pattern. Line: prefix, "/" or "\", pattern. Example: D-\1*2
#include "unt_LineFilter.h"

namespace dv {

struct TCodeEigenSet : TLineCond {
    bool WithBack = false;
    bool Delete = false;
    bool Never = false;                // a pattern longer than three counts matches no bet
    std::array<uint16_t, 3> Allowed{}; // the counts (bits 0-9) each position of the pattern allows
    // odd * 100 + big * 10 + prime
    int64_t Value(const TBet& bet) const;
    unsigned Marks(int64_t value) const {
        const bool match = !Never && ((Allowed[0] >> (value / 100)) & (Allowed[1] >> (value / 10 % 10)) &
                                      (Allowed[2] >> (value % 10)) & 1u);
        return FailMark(match == Delete);
    }
    QString ValueText(int64_t value) const { return QString::number(value).rightJustified(3, u'0'); }
};

class TCodeCountFilter : public TLineFilterOf<TCodeEigenSet> {
public:
    TCodeCountFilter();
    DV_FILTER_CLONE(TCodeCountFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;

protected:
    TCodeCountFilter(const TCodeCountFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
};

} // namespace dv
