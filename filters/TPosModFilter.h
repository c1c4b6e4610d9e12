#pragma once
// "定位余数": each of the seven positions has a set of allowed remainders modulo a divisor; the
// number of positions whose number leaves one must be an allowed count.
// Line: divisor, "/", seven remainder groups joined by ",", ":", counts. Example: 9/0,123,,,,,:1,2
#include "unt_LineFilter.h"

namespace dv {

struct TPosModCond : TLineCond {
    int32_t Divisor = 1;
    std::array<TSet40, 7> Remainders{};
    TByteSet Counts;
    int64_t Value(const TBet& bet) const;
    unsigned Marks(int64_t value) const { return FailMark(!Counts.Has(int(value))); }
};

class TPosModFilter : public TLineFilterOf<TPosModCond> {
public:
    TPosModFilter();
    DV_FILTER_CLONE(TPosModFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;

protected:
    TPosModFilter(const TPosModFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    TFitSpec FitSpec(int) const override { return {220, 1}; }
};

} // namespace dv
