#pragma once
// The grouped item filters: each line names an indicator, the positions it is taken over and
// a value set; a keep line ("K-") keeps, a delete line ("D-") removes the bets whose value lies
// in the set. Line: prefix, item, "|", mask, ":", values as a list or min "~" max.
// Example: K-号码和值|YYYYYnn:80~100. The five types differ in their items and in the history
// an item needs (missing counts, the draw before the current issue).
#include "unt_LineFilter.h"

namespace dv {

struct TCommFltSet : TLineCond {
    enum TMeasure : uint8_t { Index, MissSum, Dispersion, Skew, Zero };
    TMeasure Measure = Index;
    int32_t ItemId = 0;
    TPosMask Mask{};
    THundredSets Values{};
    bool Delete = false;
    // History state fixed at preparation (or per reference draw while batch fitting).
    std::array<int32_t, 35> FrontMiss{};
    std::array<int32_t, 12> BackMiss{};
    TBinChipD Reference{};

    int64_t Value(const TBet& bet) const;
    unsigned Marks(int64_t value) const {
        const bool in = value >= 0 && value <= 999 && TLtcFuncBase::InHundredSets(int(value), Values);
        return FailMark(in == Delete);
    }
};

class TCommGroupFilter : public TLineFilterOf<TCommFltSet> {
public:
    // The item kind (1-5) the dialog offers.
    int32_t Kind = 0;
    // Opens the setting dialog with the kind's items on the condition text.
    bool EditSettings() override;

protected:
    TCommGroupFilter() = default;
    TCommGroupFilter(const TCommGroupFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    TFitSpec FitSpec(int) const override { return {220, 0}; }
    bool FitHistogram(int i, const TBatFltSet& set, std::vector<int32_t>& histogram) override;
    // How the value of an item is measured by this type.
    virtual TCommFltSet::TMeasure MeasureOf(int itemId) const { return TCommFltSet::Index; }
};

} // namespace dv
