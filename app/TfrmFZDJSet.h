#pragma once
// Groups of the overlay method 分组叠加: each line is a group of front numbers and how many
// of them a bet must hold ("01 02 03:1-3").
#include "TfrmSupFltBase.h"

class QComboBox;
class QHBoxLayout;

namespace dv {

class TfraLotFsChip;

// What the two overlay dialogs share: the condition list without tolerance and simulation.
void PrepareOverlayDialog(TfrmSupFltBase& dialog, const QString& caption);
// The "min ≤ ... ≤ max" row of an overlay editor: two lists of 0..top showing min and max.
QHBoxLayout* AddOverlayRange(QWidget* editor, const QString& between, int top, int min, int max,
                             QComboBox*& cbxMin, QComboBox*& cbxMax);
// Shows a line's "min-max" (or "min") part in the two lists; values they lack are passed over.
void ShowOverlayRange(const QString& range, QComboBox* cbxMin, QComboBox* cbxMax);

class TfrmFZDJSet : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFZDJSet(QWidget* parent = nullptr);

    void LineToControls(const QString& line) override;
    QString ControlsToLine() override;

    TfraLotFsChip* fraChip = nullptr;
    QComboBox* cbxMin = nullptr;
    QComboBox* cbxMax = nullptr;
};

} // namespace dv
