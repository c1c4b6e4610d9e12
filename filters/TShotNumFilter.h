#pragma once
// "号码匹配过滤": the number of numbers a bet shares with a compound (front and back) must be one
// of the allowed counts. Line: bet text, ":", counts. Example: 01 05 09 13 17 21 25 29 33:1,2
#include "unt_SplitValueFilter.h"

namespace dv {

struct TShotNumCond : TLineCond, THitParts {
    TByteSet Counts;
    int64_t Value(const TBet& bet) const { return PopCount64(bet.Mask() & Compound); }
    unsigned Marks(int64_t value) const { return FailMark(!Counts.Has(int(value))); }
};

class TShotNumFilter : public TSplitValueFilterOf<TShotNumCond> {
public:
    TShotNumFilter();
    DV_FILTER_CLONE(TShotNumFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;
    // Every line with ":" after its first character is fitted on its own (mode 1: the counts).
    int32_t BatchFitConditions(QStringList& lines, TBatFltSet& set) override;

protected:
    TShotNumFilter(const TShotNumFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
};

} // namespace dv
