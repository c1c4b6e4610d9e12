#pragma once
// "遗漏总值过滤": the grouped item filter over the sum of the missing counts of the numbers,
// the counts going into the current issue.
#include "TCommGroupFilter.h"

namespace dv {

class TCodeMissSumFilter : public TCommGroupFilter {
public:
    TCodeMissSumFilter();
    DV_FILTER_CLONE(TCodeMissSumFilter)
    bool ReadsCurrentIssue() const override { return true; }
    bool PrepareForIssue() override;

protected:
    TCodeMissSumFilter(const TCodeMissSumFilter&) = default;
    TCommFltSet::TMeasure MeasureOf(int) const override { return TCommFltSet::MissSum; }
    bool LoadHistory(QString& why) override;

private:
    bool FUpdateStats = true; // bring the draw statistics up to date before reading them
};

} // namespace dv
