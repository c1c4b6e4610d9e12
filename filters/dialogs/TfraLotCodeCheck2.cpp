/*
 * Maps seven check boxes to a seven-character mask and back. The constructor creates the boxes
 * under fixed names, and InitFrame collects them by those names into FTeam, which the other
 * methods work on. Each box that changes calls DoChange, so setting a mask or all boxes may notify
 * several times.
 */
#include "TfraLotCodeCheck2.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace dv {

TfraLotCodeCheck2::TfraLotCodeCheck2(QWidget* parent) : TfraChipBase(parent) {
    setObjectName(QStringLiteral("fraLotCodeCheck21"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->addWidget(new QLabel(QStringLiteral("[号码选择]"), this));
    for (int i = 1; i <= 7; ++i) {
        auto* box = new QCheckBox(i <= 5 ? QStringLiteral("前%1").arg(i) : QStringLiteral("后%1").arg(i - 5), this);
        box->setObjectName(QStringLiteral("chkTeam%1").arg(i));
        // Ticked before the connection is made, so the initial state does not call DoChange.
        box->setChecked(i <= 5);
        row->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this] { DoChange(); });
    }
    btnSelectAll = new QToolButton(this);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnSelectAll->setText(QStringLiteral("全"));
    btnSelectAll->setProperty("Tag", 4);
    row->addWidget(btnSelectAll);
    row->addStretch();
    connect(btnSelectAll, &QToolButton::clicked, this, [this] { ToggleAll(); });
    // Has to follow the creation of the boxes, or FTeam would stay null.
    TfraLotCodeCheck2::InitFrame(QString());
}

void TfraLotCodeCheck2::InitFrame(const QString& issue) {
    TfraChipBase::InitFrame(issue);
    for (int i = 1; i <= 7; ++i) FTeam[size_t(i - 1)] = findChild<QCheckBox*>(QStringLiteral("chkTeam%1").arg(i));
}

QString TfraLotCodeCheck2::GetPosMask() const {
    QString mask;
    for (QCheckBox* b : FTeam) mask += b && b->isChecked() ? u'Y' : u'n';
    return mask;
}

void TfraLotCodeCheck2::SetPosMask(const QString& mask) {
    // A short mask leaves the remaining boxes as they are; a lower-case y unticks.
    for (int i = 0; i < 7 && i < mask.size(); ++i) FTeam[size_t(i)]->setChecked(mask[i] == u'Y');
}

void TfraLotCodeCheck2::SetAllChecked(bool flag) {
    for (QCheckBox* b : FTeam) b->setChecked(flag);
}

// From the initial YYYYYnn the first click clears all seven and the next ticks all seven, back
// positions included.
void TfraLotCodeCheck2::ToggleAll() { SetAllChecked(!FTeam[0]->isChecked()); }

} // namespace dv
