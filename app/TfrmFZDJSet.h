#pragma once
// Groups of the overlay method 分组叠加: each line is a group of front numbers and how many
// of them a bet must hold ("01 02 03:1-3").
#include "TfrmSupFltBase.h"

class QComboBox;

namespace dv {

class TfraLotFsChip;

// What the two overlay dialogs share: the condition list without tolerance and simulation.
void PrepareOverlayDialog(TfrmSupFltBase& dialog, const QString& caption);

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
