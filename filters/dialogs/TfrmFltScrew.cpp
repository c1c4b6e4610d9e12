/*
 * Builds the spiral layout dialog on the shared layout base and adds two buttons of its own. The
 * base calls BuildLayout to fill FLayout, which the hot-line click later reads, so the layout must
 * be built before that click can count anything. CreateFilter hands out a fresh filter, and
 * EditSettings opens the dialog on an existing one.
 */
#include "TfrmFltScrew.h"

#include "TScrewFilter.h"
#include "unt_AChipFunc.h"
#include "unt_HelpContext.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace dv {

TfrmFltScrew::TfrmFltScrew(QWidget* parent) : TfrmFltRangeBase(parent) {
    setObjectName(QStringLiteral("frmFltScrew"));
    setWindowTitle(QStringLiteral("frmFltScrew"));
    HelpContext = help::ScrewFilter;
    btnScrewHotLine = new QPushButton(QStringLiteral("江恩热线"), pnlExtra);
    btnScrewHotLine->setObjectName(QStringLiteral("btnScrewHotLine"));
    btnHotCode = new QPushButton(QStringLiteral("热码命中"), pnlExtra);
    btnHotCode->setObjectName(QStringLiteral("btnHotCode"));
    btnHotCode->setProperty("Tag", 3);
    for (QPushButton* b : {btnScrewHotLine, btnHotCode}) {
        b->setAutoDefault(false);
        pnlExtra->layout()->addWidget(b);
    }
    static_cast<QHBoxLayout*>(pnlExtra->layout())->addStretch();
    pnlExtra->show();
    connect(btnScrewHotLine, &QPushButton::clicked, this, &TfrmFltScrew::btnScrewHotLineClick);
    connect(btnHotCode, &QPushButton::clicked, this, [this] { btnHisFltTagClick(3); });
}

std::unique_ptr<TFilter> TfrmFltScrew::CreateFilter() {
    auto f = std::make_unique<TScrewFilter>();
    // Carries the back-zone box over to the new filter, which otherwise starts with its own
    // default.
    PrepareLayoutFilter(*f);
    return f;
}

void TfrmFltScrew::BuildLayout() { TLtcFuncBase::MakeSpiralMatrix(LotteryInfo.FrontMin, LotteryInfo.FrontMax, FLayout); }

void TfrmFltScrew::btnScrewHotLineClick() {
    // Offset 0 asks for the draw of the issue in the box itself, not a neighbour.
    const QString draw = TLotIssue::GetResultByOffset(edtIssue->text().trimmed(), 0, true);
    TBinChipD codes{};
    try {
        TAChipFunc::StrToCodes(draw, codes);
    } catch (const std::exception&) {
        return; // a stored draw that does not read marks nothing
    }
    TRowColCounts counts{};
    TLtcFuncBase::MatrixRowColCounts(codes, FLayout, true, counts);
    // The colon closes the head as in a list line such as "R1R4C2:1~3", here with no count range
    // after it.
    LineToControls(TLtcFuncBase::GetHotLineNames(counts) + u':');
}

bool TScrewFilter::EditSettings() {
    TfrmFltScrew dialog;
    return TfrmFltBase::EditFilter(*this, dialog);
}

} // namespace dv
