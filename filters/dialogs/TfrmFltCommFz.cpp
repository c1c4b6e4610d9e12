/*
 * Lets the user build conditions that join one item and a position mask to a text of values, for
 * five kinds of filter in one dialog. FKind steers it: SetKind picks the items, help topic and
 * visible buttons from it, and CreateFilter the filter class. GetLineHead and SetLineHead carry
 * the part of a line before the values between controls and text. Add-all writes finished lines
 * straight into FLines and then refreshes the list, while the history and statistics buttons pass
 * the current settings to shared helpers.
 */
#include "TfrmFltCommFz.h"

#include "TCodeGwFilter.h"
#include "TCodeMissSumFilter.h"
#include "TCodeSumFilter.h"
#include "TCommGroupFilter.h"
#include "TDDSFilter.h"
#include "TDisperseFilter.h"
#include "TfraLotCodeCheck.h"
#include "dv_plugin.h"
#include "unt_CatalogueDialogs.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_HisCondGen.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dv {

using D = TCatalogueDialogs;

TfrmFltCommFz::TfrmFltCommFz(QWidget* parent) : TfrmFzFltBase(parent) {
    setObjectName(QStringLiteral("frmFltCommFz"));
    auto* head = new QWidget;
    auto* lay = new QVBoxLayout(head);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* itemRow = new QHBoxLayout;
    itemRow->addWidget(D::Label(head, QStringLiteral("[过滤项目]")));
    cbxFZType = D::Combo(head, "cbxFZType", {});
    cbxFZType->setMinimumWidth(150);
    itemRow->addWidget(cbxFZType, 1);
    lay->addLayout(itemRow);
    fraCheck = D::PositionFrame(head);
    lay->addWidget(fraCheck);
    SetEditor(head);

    // the kind's own buttons under the values
    auto* buttons = new QHBoxLayout;
    btnResultStat = D::Button(grpbFilter, "btnResultStat", QStringLiteral("结果统计"));
    btnAllAdd = D::Button(grpbFilter, "btnAllAdd", QStringLiteral("全部添加"));
    btnHisConn = D::Button(grpbFilter, "btnHisConn", QStringLiteral("历史生成"));
    for (QPushButton* b : {btnResultStat, btnAllAdd, btnHisConn}) buttons->addWidget(b);
    buttons->addStretch();
    // The cast is unchecked, so the base must keep giving grpbFilter a QVBoxLayout. Index count()
    // - 1 puts the button row just before the layout's last item: with four items it goes in at 3
    // and the old last one moves to 4.
    auto* groupLay = static_cast<QVBoxLayout*>(grpbFilter->layout());
    groupLay->insertLayout(groupLay->count() - 1, buttons);

    connect(btnAllAdd, &QPushButton::clicked, this, &TfrmFltCommFz::btnAllAddClick);
    connect(btnHisConn, &QPushButton::clicked, this, &TfrmFltCommFz::btnHisConnClick);
    connect(btnResultStat, &QPushButton::clicked, this, &TfrmFltCommFz::btnResultStatClick);
    // Comes last because SetKind fills cbxFZType and shows or hides buttons, which must all exist
    // by then.
    SetKind(1);
}

int TfrmFltCommFz::KindHelpContext(int kind) {
    switch (kind) {
    case 1: return help::CodeSumFilter;
    case 2: return help::DDSFilter;
    case 3: return help::CodeMissSumFilter;
    case 4: return help::DisperseFilter;
    case 5: return help::CodeGwFilter;
    default: return 0;
    }
}

// Replaces the whole item list, so it has to run before a line is shown in the controls. Kind 3
// hides all three buttons switched here, kind 4 keeps only add-all, and the other kinds keep all
// three.
void TfrmFltCommFz::SetKind(int kind) {
    FKind = kind;
    // the items of the kinds are those the history generator offers for them
    D::FillCombo(cbxFZType, THisCondGen::CommFzItems(kind));
    HelpContext = KindHelpContext(kind);
    btnHisErr->setVisible(kind != 3 && kind != 4);
    btnAllAdd->setVisible(kind != 3);
    btnHisConn->setVisible(kind != 3 && kind != 4);
}

QString TfrmFltCommFz::GetLineHead(bool ask) { return D::ItemMaskHead(cbxFZType->currentText(), fraCheck, ask, this); }

void TfrmFltCommFz::SetLineHead(const QString& head) { D::ShowItemMaskHead(head, cbxFZType, fraCheck); }

QString TfrmFltCommFz::GetItemName() { return cbxFZType->currentText(); }

QString TfrmFltCommFz::GetAideText() { return GetLineHead(true); }

// The cases must stay in step with KindHelpContext; a number outside 1 to 5 gives a null pointer
// here and help topic 0 there.
std::unique_ptr<TFilter> TfrmFltCommFz::CreateFilter() {
    switch (FKind) {
    case 1: return std::make_unique<TCodeSumFilter>();
    case 2: return std::make_unique<TDDSFilter>();
    case 3: return std::make_unique<TCodeMissSumFilter>();
    case 4: return std::make_unique<TDisperseFilter>();
    case 5: return std::make_unique<TCodeGwFilter>();
    default: return nullptr;
    }
}

void TfrmFltCommFz::btnAllAddClick() {
    // The head serves only as a check that the positions are usable; an empty one ends the click.
    // The lines are put together anew below, since each needs its own item name.
    const QString head = GetLineHead(true);
    if (head.isEmpty()) return;
    const QString mask = fraCheck->GetPosMask();
    const QString prefix = D::KeepPrefix(rdbKeep->isChecked());
    for (int i = 0; i < cbxFZType->count(); ++i)
        FLines.append(prefix + cbxFZType->itemText(i) + u'|' + mask + u':' + edtValue->text());
    RefreshCondList(-1);
}

void TfrmFltCommFz::btnHisConnClick() {
    // The kind number leads the pattern because one request constant serves all kinds. For kind 2
    // the text starts with "2@", then comes the keep or delete prefix, then the placeholders for
    // item and mask.
    const QString pattern = QString::number(FKind) + u'@' + D::KeepPrefix(rdbKeep->isChecked()) + QStringLiteral("%s|%s:");
    D::AddGeneratedLines(*this, DV_COMM_HIS_COND_COMM_FZ, pattern, HelpContext);
}

void TfrmFltCommFz::btnResultStatClick() {
    TFltDialogHooks::ShowResultStat(cbxFZType->currentText(), fraCheck->GetPosMask(), HelpContext);
}

// The five grouped item types edit here, each with the items of its kind.
bool TCommGroupFilter::EditSettings() {
    TfrmFltCommFz dlg;
    // Must precede EditFilter, as the constructor has left the dialog on kind 1.
    dlg.SetKind(Kind);
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
