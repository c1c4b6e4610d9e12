#pragma once
// "遗漏区间过滤": how many numbers at chosen positions have a missing count (draws since the
// number was last drawn, going into the current issue) inside an interval must be an allowed
// count. Line: position mask, "|", lower, "-", upper, ":", counts. Example: YYYYYnn|0-8:2,3
// The missing counts are read once per preparation (the statistics table brought up to date
// first); batch fitting takes each reference draw's own missing counts.
#include "unt_LineFilter.h"
#include "unt_LotIssue.h"

namespace dv {

struct TMissState {
    TFrontCounters Front{}; // by number, index 0 unused
    TBackCounters Back{};
};

struct TMissSectionCond : TLineCond {
    int32_t Lower = 0, Upper = 0;
    TPosMask Mask{};
    TByteSet Counts;
    uint64_t InRange = 0; // mask bits of the numbers whose missing count lies in [Lower, Upper]
    bool FrontAll = false, FrontNone = false, BackAll = false, BackNone = false;
    int64_t Value(const TBet& bet) const;
    unsigned Marks(int64_t value) const { return FailMark(!Counts.Has(int(value))); }
    // The value of a bet against any missing counts.
    int64_t ValueFor(const TBinChipD& codes, const TMissState& state) const;
    void SetState(const TMissState& state);
};

class TMissSectionFilter : public TLineFilterOf<TMissSectionCond> {
public:
    TMissSectionFilter();
    DV_FILTER_CLONE(TMissSectionFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;

    bool ReadsCurrentIssue() const override { return true; }
    // Again for another current issue: the caller has brought the statistics up to date, and a
    // validation over many draws counts a draw without them as failing instead of a warning box.
    bool PrepareForIssue() override;
    // The counts the last preparation read.
    const TMissState& MissState() const { return FState; }
    // Fits only when every reference bet is a draw with its issue, each against the missing
    // counts going into that issue; else says so and changes nothing.
    int32_t BatchFitConditions(QStringList& lines, TBatFltSet& set) override;

protected:
    TMissSectionFilter(const TMissSectionFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    bool LoadHistory(QString& why) override;
    TFitSpec FitSpec(int) const override { return {8, 1}; }
    bool FitHistogram(int i, const TBatFltSet& set, std::vector<int32_t>& histogram) override;

private:
    TMissState FState;
    bool FForIssue = false;
    std::vector<TMissState> FFitStates; // per reference bet, while fitting
};

} // namespace dv
