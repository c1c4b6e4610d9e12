/*
 * Keeps a list of check boxes that callers address by index, by text or by integer value. SetItems
 * replaces the whole list, so ticks and enabled states do not survive it and must be set
 * afterwards. Each box forwards its toggles to Changed, so a bulk call emits once per box whose
 * tick really changes. Index access goes through Item, which makes an index out of range read as
 * unticked, disabled or empty and turns setters into no-ops.
 */
#include "TCheckGroup.h"

#include "unt_Filter_Base.h"

#include <QCheckBox>
#include <QGridLayout>

namespace dv {

TCheckGroup::TCheckGroup(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    FGrid = new QGridLayout(this);
    FGrid->setContentsMargins(6, title.isEmpty() ? 4 : 8, 6, 4);
    FGrid->setHorizontalSpacing(6);
    FGrid->setVerticalSpacing(2);
}

void TCheckGroup::SetItems(const QStringList& items, int columns) {
    if (columns > 0) FColumns = columns;
    // Deleting a box also takes it out of the parent and the grid; the list must be cleared as
    // well, or it would keep dangling pointers.
    qDeleteAll(FBoxes);
    FBoxes.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* box = new QCheckBox(items[i], this);
        // The name is built here, so the group needs its own object name before SetItems is
        // called.
        if (!objectName().isEmpty()) box->setObjectName(objectName() + QStringLiteral("_%1").arg(i));
        connect(box, &QCheckBox::toggled, this, &TCheckGroup::Changed);
        FBoxes << box;
    }
    Layout();
    // Creating boxes toggles nothing, so listeners learn of the new list by this one signal.
    Q_EMIT Changed();
}

void TCheckGroup::SetRange(int from, int to, int columns) {
    QStringList items;
    for (int v = from; v <= to; ++v) items << QString::number(v);
    SetItems(items, columns);
}

void TCheckGroup::Layout() {
    // Row by row: with 10 columns, item 12 lands in row 1, column 2.
    for (int i = 0; i < FBoxes.size(); ++i) FGrid->addWidget(FBoxes[i], i / FColumns, i % FColumns);
}

QString TCheckGroup::ItemText(int i) const {
    const QCheckBox* b = Item(i);
    // the accelerator marks that a style may add are no part of the item
    return b ? b->text().remove(u'&').trimmed() : QString();
}

int TCheckGroup::IndexOf(const QString& text) const {
    for (int i = 0; i < FBoxes.size(); ++i)
        if (ItemText(i) == text) return i;
    return -1;
}

bool TCheckGroup::IsChecked(int i) const { return Item(i) && Item(i)->isChecked(); }

void TCheckGroup::SetChecked(int i, bool on) {
    if (QCheckBox* b = Item(i)) b->setChecked(on);
}

bool TCheckGroup::IsItemEnabled(int i) const { return Item(i) && Item(i)->isEnabled(); }

void TCheckGroup::SetItemEnabled(int i, bool on) {
    if (QCheckBox* b = Item(i)) b->setEnabled(on);
}

QStringList TCheckGroup::CheckedTexts(bool onlyEnabled) const {
    QStringList out;
    for (int i = 0; i < FBoxes.size(); ++i)
        if (FBoxes[i]->isChecked() && (!onlyEnabled || FBoxes[i]->isEnabled())) out << ItemText(i);
    return out;
}

void TCheckGroup::CheckTokens(const QString& values) {
    // The commas at both ends make whole items match: 1 is not found in 11,2 because ",11,2,"
    // lacks ",1,". A blank after a comma in values prevents a match.
    const QString all = u',' + values + u',';
    for (int i = 0; i < FBoxes.size(); ++i) FBoxes[i]->setChecked(all.contains(u',' + ItemText(i) + u','));
}

void TCheckGroup::CheckValues(const std::function<bool(int)>& pred) {
    for (int i = 0; i < FBoxes.size(); ++i) {
        int32_t v = 0;
        // The && keeps pred from being called for a text that is no integer.
        FBoxes[i]->setChecked(ParseInt32(ItemText(i), v) && pred(v));
    }
}

void TCheckGroup::SetAllChecked(bool on) {
    for (QCheckBox* b : FBoxes) b->setChecked(on);
}

void TCheckGroup::InvertAll() {
    for (QCheckBox* b : FBoxes) b->setChecked(!b->isChecked());
}

} // namespace dv
