#pragma once
// "尾数匹配过滤": each of the seven positions has a set of allowed last digits; the number of
// positions whose number ends in one must be an allowed count.
// Line: seven digit groups joined by ",", ":", counts. Example: 0123,45,,,,,:1,2
#include "unt_LineFilter.h"

namespace dv {

struct TGwMatchCond : TLineCond {
    std::array<TSet40, 7> Digits{};
    TByteSet Counts;
    int64_t Value(const TBet& bet) const;
    unsigned Marks(int64_t value) const { return FailMark(!Counts.Has(int(value))); }
};

class TGwMatchFilter : public TLineFilterOf<TGwMatchCond> {
public:
    TGwMatchFilter();
    DV_FILTER_CLONE(TGwMatchFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;

protected:
    TGwMatchFilter(const TGwMatchFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    TFitSpec FitSpec(int) const override { return {220, 1}; }
};

} // namespace dv
