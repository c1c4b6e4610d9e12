/*
 * Builds seven named check boxes with position labels and converts between their ticks and a mask
 * text. InitFrame fills FTeam by looking the boxes up by name, and the mask and toggle methods
 * work through FTeam. A box that changes state calls DoChange, whether a click or a method changed
 * it.
 */
#include "TfraLotCodeCheck.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

TfraLotCodeCheck::TfraLotCodeCheck(QWidget* parent) : TfraChipBase(parent) {
    setObjectName(QStringLiteral("fraLotCodeCheck"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("[号码选择]"), this));
    head->addStretch();
    auto* all = new QToolButton(this);
    all->setObjectName(QStringLiteral("btnSelectAll"));
    all->setText(QStringLiteral("全"));
    head->addWidget(all);
    outer->addLayout(head);
    auto* grid = new QGridLayout;
    static const char* const names[7] = {"前区一", "前区二", "前区三", "前区四", "前区五", "后区一", "后区二"};
    for (int i = 1; i <= 7; ++i) {
        auto* box = new QCheckBox(QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')), this);
        box->setObjectName(QStringLiteral("chkTeam%1").arg(i));
        grid->addWidget(box, i - 1, 0);
        grid->addWidget(new QLabel(QStringLiteral("%1 %2").arg(i, 2, 10, QChar(u'0')).arg(QString::fromUtf8(names[i - 1])), this),
                        i - 1, 1);
        connect(box, &QCheckBox::toggled, this, [this] { DoChange(); });
    }
    outer->addLayout(grid);
    connect(all, &QToolButton::clicked, this, [this] { ToggleAll(); });
    // Must follow the loop that creates the boxes, as the lookup finds nothing before.
    TfraLotCodeCheck::InitFrame(QString());
}

void TfraLotCodeCheck::InitFrame(const QString& issue) {
    TfraChipBase::InitFrame(issue);
    for (int i = 1; i <= 7; ++i) FTeam[i - 1] = findChild<QCheckBox*>(QStringLiteral("chkTeam%1").arg(i));
}

QString TfraLotCodeCheck::GetPosMask() const {
    QString mask;
    for (QCheckBox* b : FTeam) mask += b && b->isChecked() ? u'Y' : u'n';
    return mask;
}

void TfraLotCodeCheck::SetPosMask(const QString& mask) {
    // "YYYYYnn" ticks boxes 1 to 5 and clears 6 and 7; "YY" ticks two boxes and leaves the other
    // five alone.
    for (int i = 0; i < 7 && i < mask.size(); ++i) FTeam[i]->setChecked(mask[i] == u'Y');
}

void TfraLotCodeCheck::SetAllChecked(bool flag) {
    for (QCheckBox* b : FTeam) b->setChecked(flag);
}

// From "nYYYYYY" this ticks box 1 and changes nothing else; from "Ynnnnnn" it clears box 1.
void TfraLotCodeCheck::ToggleAll() { SetAllChecked(!FTeam[0]->isChecked()); }

} // namespace dv
