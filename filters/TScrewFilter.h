#pragma once
// "江恩螺旋过滤": the row-column conditions of "行列组合过滤" on the spiral layout of the front
// numbers (1 in the middle, winding outwards); empty rows and columns are those of the spiral.
#include "TRangeFilter.h"

namespace dv {

class TScrewFilter : public TLayoutFilter {
public:
    TScrewFilter();
    DV_FILTER_CLONE(TScrewFilter)
    // Its setting dialog (dialogs/TfrmFltScrew).
    bool EditSettings() override;

protected:
    TScrewFilter(const TScrewFilter&) = default;
    void BuildLayout() override;
};

} // namespace dv
