#pragma once
// "号码尾数过滤": the grouped item filter over the last digits: their extremes, span, sums and groups.
#include "TCommGroupFilter.h"

namespace dv {

class TCodeGwFilter : public TCommGroupFilter {
public:
    TCodeGwFilter();
    DV_FILTER_CLONE(TCodeGwFilter)

protected:
    TCodeGwFilter(const TCodeGwFilter&) = default;
};

} // namespace dv
