/*
 * Edits a set of front numbers plus a range of 0 to 8 for how many of them may occur, reusing the
 * base dialog with its back zone hidden. SetText splits a stored line into grid text and the two
 * lists, and GetText joins them again in the same form.
 */
#include "TfrmCoolImmit.h"
#include "unt_HelpContext.h"

#include "TfraLotFsChip.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace dv {

TfrmCoolImmit::TfrmCoolImmit(QWidget* parent) : TfrmChipEditBase(parent) {
    setObjectName(QStringLiteral("frmCoolImmit"));
    setWindowTitle(QStringLiteral("冷号注水"));
    HelpContext = help::ColdImmit;
    fraChip->pnlSpecCode->hide();
    auto* row = new QHBoxLayout;
    cbxMin = new QComboBox(this);
    cbxMin->setObjectName(QStringLiteral("cbxMin"));
    cbxMax = new QComboBox(this);
    cbxMax->setObjectName(QStringLiteral("cbxMax"));
    for (int i = 0; i <= 8; ++i) {
        cbxMin->addItem(QString::number(i));
        cbxMax->addItem(QString::number(i));
    }
    cbxMin->setCurrentIndex(0);
    // The items count up from 0, so an index equals its value and the dialog opens with the range
    // 0-2.
    cbxMax->setCurrentIndex(2);
    auto* all = new QPushButton(QStringLiteral("号码全选"), this);
    all->setObjectName(QStringLiteral("btnSelectAll"));
    auto* none = new QPushButton(QStringLiteral("号码全清"), this);
    none->setObjectName(QStringLiteral("btnClearAll"));
    connect(all, &QPushButton::clicked, this, [this] { fraChip->SelectZone(1); });
    connect(none, &QPushButton::clicked, this, [this] { fraChip->ClearZone(1); });
    row->addWidget(cbxMin);
    row->addWidget(new QLabel(QStringLiteral("≤冷号个数≤"), this));
    row->addWidget(cbxMax);
    row->addStretch(1);
    row->addWidget(all);
    row->addWidget(none);
    ExtraLayout()->addLayout(row);
}

QString TfrmCoolImmit::GetText() const {
    return GetChipText() + u':' + cbxMin->currentText() + u'-' + cbxMax->currentText();
}

void TfrmCoolImmit::SetText(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype colon = t.indexOf(u':');
    // A missing colon gives -1 and is refused here too. "01 02:0-1" has its colon at 5 and changes
    // nothing; "01 02 03:0-2" has it at 8 and is taken.
    if (colon < 6) return;
    SetChipText(t.left(colon));
    const QString rest = t.mid(colon + 1);
    const qsizetype dash = rest.indexOf(u'-');
    const QString lo = dash < 0 ? rest : rest.left(dash);
    // Without a dash the maximum is empty, which matches no item, so cbxMax keeps its choice.
    const QString hi = dash < 0 ? QString() : rest.mid(dash + 1, 10);
    const int i = cbxMin->findText(lo.trimmed());
    if (i >= 0) cbxMin->setCurrentIndex(i);
    const int j = cbxMax->findText(hi.trimmed());
    if (j >= 0) cbxMax->setCurrentIndex(j);
}

} // namespace dv
