#pragma once
// Setting dialog of "号码生克过滤": a number A and a group B of front numbers picked on the ball
// grid (A itself cannot be picked as B); "生" demands one of B beside A, "克" forbids it.
// Line: A, "生" or "克", B. Example: 07生01 12 33
#include "TfrmSupFltBase.h"

class QRadioButton;

namespace dv {

class TfraLotFsChip;

class TfrmFltXSXK : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFltXSXK(QWidget* parent = nullptr);

    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    std::unique_ptr<TFilter> CreateFilter() override;
    // "历史统计": the history statistics window on its report item.
    void btnHisFltClick() override;
    // Every front number but A can be picked as B.
    void cbxCodeAChange();

    QComboBox* cbxCodeA = nullptr;
    QRadioButton* rdbXS = nullptr;
    QRadioButton* rdbXK = nullptr;
    TfraLotFsChip* fraChip = nullptr;

    static constexpr int kStatItem = 2640;
};

// The combo of A and the grid of B of the number-pair dialogs: every number but A enabled.
void EnableAllButA(TfraLotFsChip* grid, const QString& a);

} // namespace dv
