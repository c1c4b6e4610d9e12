#pragma once
// The common-condition filter on the program's indicator library.
#include "Filter_Comm_Base.h"

namespace dv {

class TCommFilter : public TCommFilterBase {
public:
    TCommFilter() = default;
    int32_t GetItemValue(int row, const TBinChipD& bet) override;
    int32_t GetItemId(const QString& itemName) override;
    void SetItemZone(int row, const QString& prefix) override;
    bool ItemUsesBack(int row) const override;
    DV_FILTER_CLONE(TCommFilter)

protected:
    TCommFilter(const TCommFilter&) = default;
};

} // namespace dv
