/*
 * Builds a dialog from a ball grid, a free row area and the OK, Cancel and Help buttons, and
 * passes bet text to and from the grid. OK asks the virtual IsChipValid, so a subclass tightens
 * the rule without touching the button code. Cancelled starts true and is cleared here only by a
 * valid OK.
 */
#include "TfrmChipEditBase.h"

#include "TfraLotFsChip.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"
#include "unt_SmartChip.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

TfrmChipEditBase::TfrmChipEditBase(QWidget* parent) : TfrmFileBase(parent) {
    setObjectName(QStringLiteral("frmChipEditBase"));
    setWindowTitle(QStringLiteral("投注复式编辑"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* lay = new QVBoxLayout(this);
    grpChip = new QGroupBox(QStringLiteral("投注结果(&C)"), this);
    grpChip->setObjectName(QStringLiteral("grpChip"));
    auto* gl = new QVBoxLayout(grpChip);
    fraChip = new TfraLotFsChip(grpChip);
    fraChip->setObjectName(QStringLiteral("fraChip"));
    fraChip->InitFrame(CurIssue);
    gl->addWidget(fraChip);
    lay->addWidget(grpChip);
    // Stays empty here; subclass constructors run after this one and fill it.
    m_Extra = new QVBoxLayout;
    lay->addLayout(m_Extra);
    AddOkCancelHelp(lay, btnOK, btnCancel, btnHelp);
    connect(btnOK, &QPushButton::clicked, this, &TfrmChipEditBase::btnOKClick);
    // HelpContext is read at the click, so the value a subclass constructor sets later counts.
    connect(btnHelp, &QPushButton::clicked, this, [this] { TLotControl::ShowHelp(HelpContext); });
}

bool TfrmChipEditBase::SetChipText(const QString& text) { return fraChip->SetChipText(text); }

QString TfrmChipEditBase::GetChipText() const { return fraChip->GetChipText(); }

void TfrmChipEditBase::SetEnabledCodes(const QString& text, bool onlyListed) {
    fraChip->SetEnabledCodes(text, onlyListed);
}

// Without NoSharp every text passes, even an empty one; with it, a single '#' rejects the bet.
bool TfrmChipEditBase::IsChipValid() const { return !NoSharp || !GetChipText().contains(u'#'); }

void TfrmChipEditBase::btnOKClick() {
    if (!IsChipValid()) {
        TShareFunc::ShowWarningBox(InvalidText(), this);
        return;
    }
    Cancelled = false;
    accept();
}

} // namespace dv
