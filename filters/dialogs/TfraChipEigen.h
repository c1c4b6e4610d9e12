#pragma once
// The feature frame of the digit-feature filter: the feature and, per position, the class the
// number must have ("任意" for any). Features 73 and 76 have three classes, the others two.
#include "TfraChipBase.h"

#include <QStringList>

class QComboBox;

namespace dv {

class TfraChipEigen : public TfraChipBase {
    Q_OBJECT
public:
    explicit TfraChipEigen(QWidget* parent = nullptr);
    void InitFrame(const QString& issue) override;

    // The position lists' items ("任意" first); every list selects its first item.
    void SetItems(const QStringList& items);
    // The pattern of the visible position lists, one character per position.
    QString GetPattern() const;
    // Positions 1..7 (as far as the pattern goes) from the pattern's characters.
    void SetPattern(const QString& pattern);
    // The chosen feature's indicator id (71-77), -1 when none.
    int FeatureId() const;
    QComboBox* Position(int pos) const { return FChips[pos - 1]; }

    QComboBox* cbxType = nullptr;

private:
    QComboBox* FChips[7] = {};
};

} // namespace dv
