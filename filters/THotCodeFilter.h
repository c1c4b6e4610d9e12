#pragma once
// "冷温热号过滤": classes the front numbers as hot, warm or cold by how often they were drawn in
// the last N draws before the current issue, and limits how many of each class a bet holds.
// First line "LWR:" and N, then per class "RH" (hot), "WH" (warm) or "LH" (cold), ":", min,
// "~", max. The classes are fixed at preparation.
#include "unt_LineFilter.h"

namespace dv {

struct THotCodeCond : TLineCond {
    uint64_t Numbers = 0; // the class's front numbers
    int32_t Min = 0, Max = 0;
    int64_t Value(const TBet& bet) const { return PopCount64(bet.Mask() & Numbers); }
    unsigned Marks(int64_t value) const { return FailMark(value < Min || value > Max); }
};

class THotCodeFilter : public TLineFilterOf<THotCodeCond> {
public:
    THotCodeFilter();
    DV_FILTER_CLONE(THotCodeFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;

    bool ReadsCurrentIssue() const override { return true; }
    // The draws counted, as last read.
    int32_t DrawCount() const { return FDraws; }

protected:
    THotCodeFilter(const THotCodeFilter&) = default;
    void ClearConditions() override;
    bool CompileLine(int index, const QString& line, QString& why) override;

private:
    int32_t FDraws = 0;
    std::array<int8_t, 3> FHave{}; // class numbers already read in this preparation
    std::array<uint64_t, 3> FClass{};
};

} // namespace dv
