/*
 * Extends the base bet editor with a count label under the grid and a stricter test on OK. The
 * label is filled from the text when a bet is set and is also handed to the grid through
 * SetInfoLabel.
 */
#include "TfrmChipEdit.h"
#include "unt_HelpContext.h"

#include "TfraLotFsChip.h"
#include "unt_AChipFunc.h"
#include "unt_CurLotDef.h"

#include <QLabel>
#include <QVBoxLayout>

namespace dv {

TfrmChipEdit::TfrmChipEdit(QWidget* parent) : TfrmChipEditBase(parent) {
    setObjectName(QStringLiteral("frmChipEdit"));
    setWindowTitle(QStringLiteral("投注结果编辑"));
    HelpContext = help::ChipEdit;
    lblInfo = new QLabel(QStringLiteral("您选择了 0 个号码，共 0 注"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    ExtraLayout()->addWidget(lblInfo);
    fraChip->SetInfoLabel(lblInfo);
}

bool TfrmChipEdit::SetChipText(const QString& text) {
    const bool ok = TfrmChipEditBase::SetChipText(text);
    try {
        // Text that cannot be converted raises EConvertError; the label then takes the grid's own
        // count, and the base call's result is returned either way.
        lblInfo->setText(TAChipFunc::GetStrChipInfo(text));
    } catch (const EConvertError&) {
        lblInfo->setText(fraChip->GetInfoText());
    }
    return ok;
}

bool TfrmChipEdit::IsChipValid() const {
    if (!TfrmChipEditBase::IsChipValid()) return false;
    // With FrontCount 5 and BackCount 2, six front numbers and one back number fail on the back
    // zone.
    const int front = int(TfraLotFsChip::ReadNumbers(fraChip->GetFrontText()).size());
    const int back = int(TfraLotFsChip::ReadNumbers(fraChip->GetBackText()).size());
    return front >= LotteryInfo.FrontCount && back >= LotteryInfo.BackCount;
}

} // namespace dv
