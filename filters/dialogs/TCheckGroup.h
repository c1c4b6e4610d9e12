#pragma once
// A check group (or check list) of the filter dialogs: one check box per item, laid out in
// columns, read and written by the items' texts. Item i is named <group name>_<i> once the group
// has a name.
#include <QGroupBox>
#include <QList>
#include <QStringList>
#include <functional>

class QCheckBox;
class QGridLayout;

namespace dv {

class TCheckGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TCheckGroup(const QString& title = QString(), QWidget* parent = nullptr);

    // New items, all unticked and enabled, `columns` to a row (kept when 0).
    void SetItems(const QStringList& items, int columns = 0);
    // The decimal numbers from..to as items.
    void SetRange(int from, int to, int columns = 0);
    int Count() const { return int(FBoxes.size()); }
    QCheckBox* Item(int i) const { return i >= 0 && i < FBoxes.size() ? FBoxes[i] : nullptr; }
    // The item's text, trimmed.
    QString ItemText(int i) const;
    int IndexOf(const QString& text) const;
    bool IsChecked(int i) const;
    void SetChecked(int i, bool on);
    bool IsItemEnabled(int i) const;
    void SetItemEnabled(int i, bool on);

    // The trimmed texts of the ticked items in item order (only the enabled ones when asked).
    QStringList CheckedTexts(bool onlyEnabled) const;
    // Every item ticked exactly when its trimmed text is a whole item of the comma list
    // ("," + text + "," occurs in "," + values + ","); the others unticked.
    void CheckTokens(const QString& values);
    // Every item, enabled or not, ticked exactly when pred(its integer value); items that are no
    // integer are unticked.
    void CheckValues(const std::function<bool(int)>& pred);
    void SetAllChecked(bool on);
    void InvertAll();

Q_SIGNALS:
    // A tick changed (by the user or by code).
    void Changed();

private:
    void Layout();
    QList<QCheckBox*> FBoxes;
    QGridLayout* FGrid = nullptr;
    int FColumns = 8;
};

} // namespace dv
