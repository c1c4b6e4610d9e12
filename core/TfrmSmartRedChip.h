#pragma once
// Smart pick of front numbers: golden section or the Gann-spiral hot lines.
#include "TfrmSmartBlueChip.h"

namespace dv {

class TfrmSmartRedChip : public TfrmSmartBlueChip {
    Q_OBJECT
public:
    explicit TfrmSmartRedChip(QWidget* parent = nullptr);
    QString Pick() override;
    void ShowHistory() override;
};

} // namespace dv
