#pragma once
// A row of seven boxes choosing the positions an indicator is taken over (front 1-5 ticked,
// back 1-2 not, at first), read and written as a mask such as "YYYYYnn".
#include "TfraChipBase.h"

#include <array>

class QCheckBox;
class QToolButton;

namespace dv {

class TfraLotCodeCheck2 : public TfraChipBase {
    Q_OBJECT
public:
    explicit TfraLotCodeCheck2(QWidget* parent = nullptr);
    void InitFrame(const QString& issue) override;

    // "Y" for a ticked box, "n" for the others, boxes 1..7.
    QString GetPosMask() const;
    // Box i ticked exactly when character i is an upper-case "Y", for the characters the mask has.
    void SetPosMask(const QString& mask);
    void SetAllChecked(bool flag);
    // Every box takes the opposite of box 1.
    void ToggleAll();
    QCheckBox* Box(int i) const { return FTeam[size_t(i - 1)]; }
    QToolButton* btnSelectAll = nullptr;

private:
    std::array<QCheckBox*, 7> FTeam{};
};

} // namespace dv
