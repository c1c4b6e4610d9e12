/*
 * Reuses the back-number dialog for front numbers by swapping the method list and overriding Pick
 * and ShowHistory. The order of captions in the constructor fixes the case numbers in both
 * switches, so they must change together.
 */
#include "TfrmSmartRedChip.h"

#include "unt_ChipAssistantHook.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"
#include "unt_SmartChip.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSlider>

namespace dv {

TfrmSmartRedChip::TfrmSmartRedChip(QWidget* parent) : TfrmSmartBlueChip(parent) {
    setObjectName(QStringLiteral("frmSmartRedChip"));
    setWindowTitle(QStringLiteral("红球智能选号"));
    // The base constructor has already installed its own two methods; this call deletes them. Tag
    // 1 greys out the parameters for the two spiral methods, whose branches in Pick don't read
    // them.
    SetMethods({QStringLiteral("黄金分割红球选号"), QStringLiteral("江恩螺旋选号（红蓝综合）"),
                QStringLiteral("江恩螺旋选号（红球）")},
               {0, 1, 1});
}

QString TfrmSmartRedChip::Pick() {
    switch (MethodIndex()) {
    case 1: return TSmartChip::GetSpiralHotCodes(CurIssue, true);
    case 2: return TSmartChip::GetSpiralHotCodes(CurIssue, false);
    default:
        // Also reached when no method is checked. The slider's 1-10 becomes 5-14, so the initial 3
        // asks with 7.
        return TLotIssue::PickGoldenFront(CurIssue, IssueCount(), Position() + 4, QStringLiteral("1,3,5,7"), 35);
    }
}

void TfrmSmartRedChip::ShowHistory() {
    switch (MethodIndex()) {
    case 1: TChipAssistantHook::ShowChipAssistant(QStringLiteral("江恩螺旋热线码选号"), QStringLiteral("热线码|YYYYYYY")); break;
    case 2: TChipAssistantHook::ShowChipAssistant(QStringLiteral("江恩螺旋热线码选号"), QStringLiteral("热线码|YYYYYnn")); break;
    default:
        TChipAssistantHook::ShowChipAssistant(QStringLiteral("红球黄金分割选号"),
                                              QStringLiteral("[%1,%2]").arg(IssueCount()).arg(Position()));
    }
}

} // namespace dv
