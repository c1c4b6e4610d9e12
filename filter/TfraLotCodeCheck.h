#pragma once
// Seven check boxes that choose which positions of a bet a condition looks at (front 1-5,
// back 1-2), read and written as a mask text such as "YYYYYnn".
#include "TfraChipBase.h"

class QCheckBox;

namespace dv {

class TfraLotCodeCheck : public TfraChipBase {
    Q_OBJECT
public:
    explicit TfraLotCodeCheck(QWidget* parent = nullptr);
    void InitFrame(const QString& issue) override;

    // "Y" for a ticked box, "n" for the others, boxes 1..7.
    QString GetPosMask() const;
    // Box i := (character i is an upper-case "Y") for the characters the mask has.
    void SetPosMask(const QString& mask);
    void SetAllChecked(bool flag);
    // Every box takes the opposite of box 1.
    void ToggleAll();
    QCheckBox* Box(int i) const { return FTeam[i - 1]; }

private:
    QCheckBox* FTeam[7] = {};
};

} // namespace dv
