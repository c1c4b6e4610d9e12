#pragma once
// "散度偏度过滤": the grouped item filter over the dispersion of the numbers and their skew
// against the draw before the current issue.
#include "TCommGroupFilter.h"

namespace dv {

class TDisperseFilter : public TCommGroupFilter {
public:
    TDisperseFilter();
    DV_FILTER_CLONE(TDisperseFilter)
    // Only the skew reads the draw before the current issue.
    bool ReadsCurrentIssue() const override;

protected:
    TDisperseFilter(const TDisperseFilter&) = default;
    TCommFltSet::TMeasure MeasureOf(int itemId) const override;
    bool LoadHistory(QString& why) override;
};

} // namespace dv
