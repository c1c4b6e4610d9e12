#include "ComFltForm.h"

#include "unt_LotFunc.h"

namespace dv {

int32_t TCommFilter::GetItemValue(int row, const TBinChipD& bet) {
    const TCommFltRow& r = FRows[size_t(row)];
    return TLotFunc::GetChipIndexValue(r.ItemId, bet, r.BackZone);
}

int32_t TCommFilter::GetItemId(const QString& itemName) { return TLotFunc::GetIndexID(itemName); }

void TCommFilter::SetItemZone(int row, const QString& prefix) {
    FRows[size_t(row)].BackZone = prefix.startsWith(u'B');
}

bool TCommFilter::ItemUsesBack(int row) const {
    const TCommFltRow& r = FRows[size_t(row)];
    // the change and break counts look at all seven numbers even without the back zone
    return r.BackZone || r.ItemId == 101 || r.ItemId == 103 || r.ItemId == 104;
}

} // namespace dv
