#pragma once
// "号码和值过滤": the grouped item filter over the sums of the numbers, of their last digits, of their gaps and of the numbers of each kind.
#include "TCommGroupFilter.h"

namespace dv {

class TCodeSumFilter : public TCommGroupFilter {
public:
    TCodeSumFilter();
    DV_FILTER_CLONE(TCodeSumFilter)

protected:
    TCodeSumFilter(const TCodeSumFilter&) = default;
};

} // namespace dv
