/*
 * Shows one zone of the ball grid in a dialog and hands the choice back as text. The zone set by
 * SetZone decides whether enabling, selecting and reading go to the front or the back half of
 * fraChip. Call SetZone before those methods, since nothing is carried over when the zone changes.
 */
#include "TfrmSelectBall.h"
#include "unt_HelpContext.h"

#include "TfraLotFsChip.h"
#include "unt_LotteryVar.h"
#include "unt_SmartChip.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

TfrmSelectBall::TfrmSelectBall(QWidget* parent) : TfrmBase(parent) {
    setObjectName(QStringLiteral("frmSelectBall"));
    setWindowTitle(QStringLiteral("选择号码"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* lay = new QVBoxLayout(this);
    fraChip = new TfraLotFsChip(this);
    fraChip->setObjectName(QStringLiteral("fraChip"));
    fraChip->InitFrame(CurIssue);
    lay->addWidget(fraChip);
    // Must run before the connects below, because the button members are null until then.
    AddOkCancelHelp(lay, btnOK, btnCancel, btnHelp);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    setProperty("HelpContext", help::SelectBall);
    connect(btnHelp, &QPushButton::clicked, this, [] { TLotControl::ShowHelp(help::SelectBall); });
    // Comes last because SetZone reaches into the panels of fraChip.
    SetZone(0);
}

void TfrmSelectBall::SetZone(int zone) {
    // Values other than 1 fall back to the front zone, so 2 gives 0.
    m_Zone = zone == 1 ? 1 : 0;
    fraChip->pnlBaseCode->setVisible(m_Zone == 0);
    fraChip->pnlSpecCode->setVisible(m_Zone == 1);
    adjustSize();
}

void TfrmSelectBall::SetEnabledBalls(const QString& text, bool onlyListed) {
    if (m_Zone == 0) fraChip->SetFrontEnabled(text, onlyListed);
    else fraChip->SetBackEnabled(text, onlyListed);
}

void TfrmSelectBall::SetSelected(const QString& text) {
    if (m_Zone == 0) fraChip->SetFrontText(text);
    else fraChip->SetBackText(text);
}

QString TfrmSelectBall::GetSelected() const { return m_Zone == 0 ? fraChip->GetFrontText() : fraChip->GetBackText(); }

void TfrmSelectBall::SetMaxSelect(int n) { fraChip->SetMaxSelect(n); }

} // namespace dv
