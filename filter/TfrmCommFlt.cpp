/*
 * Extends each row of the base frame with a back-zone checkbox that becomes the "B|" or "R|"
 * prefix of the row's condition. The constructor creates the boxes by object name, and InitFrame
 * then finds them again and keeps them in FIncBlue. The base class reaches this state through the
 * zone and row-click hooks whenever it reads, writes or enables a row.
 */
#include "TfrmCommFlt.h"

#include "ComFltForm.h"
#include "Filter_Comm_Base.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace dv {

TfrmCommFlt::TfrmCommFlt(QWidget* parent) : TfrmCommFltBase(parent) {
    auto* inc = new QPushButton(QStringLiteral("后区"), this);
    inc->setObjectName(QStringLiteral("btnIncBlue"));
    FHeader->insertWidget(2, inc);
    connect(inc, &QPushButton::clicked, this, [this] { btnIncBlueClick(); });
    const auto& items = CommFltItems();
    for (int i = 1; i <= kRows; ++i) {
        auto* blue = new QCheckBox(QStringLiteral("后区"), this);
        blue->setObjectName(QStringLiteral("chkIncBlue%1").arg(i));
        // rows without a back zone carry the tag 1 and are never enabled or ticked
        blue->setProperty("Tag", items[size_t(i - 1)].HasBackZone ? 0 : 1);
        blue->setEnabled(false);
        FGrid->addWidget(blue, i - 1, 5);
    }
    // The base constructor could only run its own InitFrame, so the lookup is repeated now that
    // the back-zone boxes exist.
    TfrmCommFlt::InitFrame();
}

void TfrmCommFlt::InitFrame() {
    TfrmCommFltBase::InitFrame();
    for (int i = 1; i <= kRows; ++i) FIncBlue[i - 1] = findChild<QCheckBox*>(QStringLiteral("chkIncBlue%1").arg(i));
}

std::unique_ptr<TFilter> TfrmCommFlt::CreateFilter() { return std::make_unique<TCommFilter>(); }

void TfrmCommFlt::SetItemZone(int row, const QString& prefix) {
    QCheckBox* blue = FIncBlue[row - 1];
    if (!blue) return;
    // Any prefix not starting with B unticks the box, and so does the tag 1.
    blue->setChecked(prefix.startsWith(u'B') && blue->property("Tag").toInt() == 0);
}

QString TfrmCommFlt::GetItemZone(int row) const {
    QCheckBox* blue = FIncBlue[row - 1];
    return blue && blue->isChecked() ? QStringLiteral("B|") : QStringLiteral("R|");
}

void TfrmCommFlt::RowClicked(int row) {
    // The base must run first: the test below reads the enabled state it has just given the
    // minimum box.
    TfrmCommFltBase::RowClicked(row);
    QCheckBox* blue = FIncBlue[row - 1];
    if (blue) blue->setEnabled(OwnEnabled(RowMin(row)) && blue->property("Tag").toInt() == 0);
}

void TfrmCommFlt::btnIncBlueClick() {
    const bool on = !FIncBlue[0]->isChecked();
    for (int i = 1; i <= kRows; ++i) {
        QCheckBox* blue = FIncBlue[i - 1];
        blue->setChecked(blue->property("Tag").toInt() == 1 ? false : on);
    }
}

} // namespace dv
