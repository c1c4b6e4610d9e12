#pragma once
// "162注校验选注": keeps the bets whose neighbourhood in the result looks like a winner's.
#include "TfrmBase.h"
#include "unt_Validate26.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace dv {

class TFuncTableModel;

class TfrmValidate26 : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmValidate26(QWidget* parent = nullptr);
    ~TfrmValidate26() override;

    // The run of "开始校验选注" on the current result; false when cancelled or nothing to do.
    bool btnOKClick();
    void btnStatClick();

    QTabWidget* pgcFlt = nullptr;
    QCheckBox* chkShot[4] = {};   // rows k = 4, 3, 2, 1
    QSpinBox* edtShotA[4] = {};
    QSpinBox* edtShotB[4] = {};
    QSpinBox* edtFastMin = nullptr;
    QSpinBox* edtFastMax = nullptr;
    QGroupBox* grpErr = nullptr;
    QSpinBox* edtErrMin = nullptr;
    QSpinBox* edtErrMax = nullptr;
    QLabel* lblCount = nullptr;
    QTableView* lvwStat = nullptr;
    TFuncTableModel* statModel = nullptr;
    QString LastReport;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void LoadSettings();
    void SaveSettings();
    std::vector<uint64_t> statMasks_; // texts are made only for the rows shown
    std::vector<TNeighbourCounts> stat_;
    int64_t avg_[6] = {};
};

} // namespace dv
