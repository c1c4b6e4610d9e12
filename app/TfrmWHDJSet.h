#pragma once
// Tail groups of the overlay method 尾号叠加: each line is a set of last digits and how often
// they may occur in a bet ("137:1-4").
#include "TfrmSupFltBase.h"

#include <array>

class QCheckBox;
class QComboBox;

namespace dv {

class TfrmWHDJSet : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmWHDJSet(QWidget* parent = nullptr);

    void LineToControls(const QString& line) override;
    QString ControlsToLine() override;
    // Tag 0 checks every digit, tag 1 unchecks them.
    void SelectDigits(int tag);

    std::array<QCheckBox*, 10> chkTail{};
    QComboBox* cbxMin = nullptr;
    QComboBox* cbxMax = nullptr;
};

} // namespace dv
