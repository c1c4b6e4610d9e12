#pragma once
// The digit frame of the positional-digit filter: per position a tens and a units digit, each a
// digit or "*", read and written in the layout of a bet text ("*3 ** ** ** *8 + ** **").
#include "TfraChipBase.h"

class QComboBox;

namespace dv {

class TfraLotDsChip2 : public TfraChipBase {
    Q_OBJECT
public:
    explicit TfraLotDsChip2(QWidget* parent = nullptr);
    void InitFrame(const QString& issue) override;

    // The pattern, with the length and layout of a bet text.
    QString GetChipText() const override;
    // Blanks and "+" removed, characters 2i-1 and 2i select the digits of position i (no
    // selection for a character the combo lacks).
    bool SetChipText(const QString& text) override;
    // Every tens (units) combo takes the index of the "all" combo, the first item where it has
    // no such index.
    void cbxCodeAllChange();
    void cbxCodeGwAllChange();
    // Both "all" combos back to "*", and every position with them.
    void ResetAll();

    QComboBox* Tens(int pos) const { return FTens[pos - 1]; }
    QComboBox* Units(int pos) const { return FUnits[pos - 1]; }
    QComboBox* cbxCodeAll = nullptr;
    QComboBox* cbxCodeGwAll = nullptr;

private:
    QComboBox* FTens[7] = {};
    QComboBox* FUnits[7] = {};
};

} // namespace dv
