/*
 * Supplies the row and column dialog with a square layout of the front numbers and creates the
 * matching filter.
 */
#include "TfrmFltRange.h"

#include "TRangeFilter.h"
#include "unt_HelpContext.h"
#include "unt_LotteryVar.h"

namespace dv {

TfrmFltRange::TfrmFltRange(QWidget* parent) : TfrmFltRangeBase(parent) {
    setObjectName(QStringLiteral("frmFltRange"));
    HelpContext = help::RangeFilter;
}

std::unique_ptr<TFilter> TfrmFltRange::CreateFilter() {
    auto f = std::make_unique<TRangeFilter>();
    // The new filter takes over the dialog's back-zone tick.
    PrepareLayoutFilter(*f);
    return f;
}

void TfrmFltRange::BuildLayout() { TLtcFuncBase::MakeSquareMatrix(LotteryInfo.FrontMin, LotteryInfo.FrontMax, FLayout); }

bool TRangeFilter::EditSettings() {
    TfrmFltRange dialog;
    return TfrmFltBase::EditFilter(*this, dialog);
}

} // namespace dv
