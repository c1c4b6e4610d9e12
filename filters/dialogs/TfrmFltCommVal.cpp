/*
 * Edits conditions that allow an item, counted over chosen positions, a set of ticked values. It
 * serves two families of items, and FKind decides which: 2 stands for the consecutive-number items
 * and any other number for the plain counts. The base supplies the item combo and the value ticks,
 * while this class adds the position frame, the line head and a button that writes one line per
 * item into FLines.
 */
#include "TfrmFltCommVal.h"

#include "TCheckGroup.h"
#include "TCommValFilter.h"
#include "TSeqCodeCountFilter.h"
#include "TfraLotCodeCheck.h"
#include "unt_CatalogueDialogs.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"

#include <QComboBox>
#include <QPushButton>

namespace dv {

using D = TCatalogueDialogs;

TfrmFltCommVal::TfrmFltCommVal(QWidget* parent) : TfrmFzValFltBase(parent) {
    setObjectName(QStringLiteral("frmFltCommVal"));
    fraCheck = D::PositionFrame(nullptr);
    SetEditor(fraCheck);
    SetValueRange(0, 7, 7);
    btnResultStat->setVisible(true);
    btnAllAdd = D::Button(nullptr, "btnAllAdd", QStringLiteral("全部添加"));
    AddEditorButton(btnAllAdd);
    connect(btnAllAdd, &QPushButton::clicked, this, &TfrmFltCommVal::btnAllAddClick);
    connect(btnResultStat, &QPushButton::clicked, this, &TfrmFltCommVal::btnResultStatClick);
    SetKind(0);
}

// Tests only for 2, as KindHelpContext and CreateFilter do, so a further kind has to be added in
// all three or it falls back to the count items.
QStringList TfrmFltCommVal::KindItems(int kind) {
    if (kind == 2)
        return {"连号个数", "奇号连续", "偶号连续", "最大升序连号", "最大奇号连续", "最大偶号连续", "最大质号连续"};
    return {"奇号个数", "偶号个数", "质号个数", "大号个数", "小号个数", "大奇号个数", "小奇号个数", "大偶号个数", "小偶号个数"};
}

int TfrmFltCommVal::KindHelpContext(int kind) { return kind == 2 ? help::SeqCodeFilter : help::CommValFilter; }

void TfrmFltCommVal::SetKind(int kind) {
    FKind = kind;
    D::FillCombo(cbxFZType, KindItems(kind));
    HelpContext = KindHelpContext(kind);
}

QString TfrmFltCommVal::GetLineHead(bool ask) { return D::ItemMaskHead(cbxFZType->currentText(), fraCheck, ask, this); }

void TfrmFltCommVal::SetLineHead(const QString& head) { D::ShowItemMaskHead(head, cbxFZType, fraCheck); }

std::unique_ptr<TFilter> TfrmFltCommVal::CreateFilter() {
    if (FKind == 2) return std::make_unique<TSeqCodeCountFilter>();
    return std::make_unique<TCommValFilter>();
}

void TfrmFltCommVal::btnAllAddClick() {
    const QString head = GetLineHead(true);
    if (head.isEmpty()) return;
    const QString mask = fraCheck->GetPosMask();
    // Read once, since all the new lines share the same mask and values. With nine items in the
    // combo, one click appends nine lines that differ only in the text before "|".
    const QString values = GetCheckedValues(false);
    for (int i = 0; i < cbxFZType->count(); ++i) FLines.append(cbxFZType->itemText(i) + u'|' + mask + u':' + values);
    RefreshCondList(-1);
}

void TfrmFltCommVal::btnResultStatClick() {
    TFltDialogHooks::ShowResultStat(cbxFZType->currentText(), fraCheck->GetPosMask(), HelpContext);
}

} // namespace dv

namespace dv {

// Both item-value types (and the consecutive-number type derived from it) edit here.
bool TCommValFilter::EditSettings() {
    TfrmFltCommVal dlg;
    // Replaces the kind 0 set by the constructor before the filter's lines are edited.
    dlg.SetKind(Kind);
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
