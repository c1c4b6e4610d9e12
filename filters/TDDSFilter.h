#pragma once
// "断点过滤": the grouped item filter over the breaks of the numbers: all, odd-even and big-small.
#include "TCommGroupFilter.h"

namespace dv {

class TDDSFilter : public TCommGroupFilter {
public:
    TDDSFilter();
    DV_FILTER_CLONE(TDDSFilter)

protected:
    TDDSFilter(const TDDSFilter&) = default;
};

} // namespace dv
