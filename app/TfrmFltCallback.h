#pragma once
// "过滤回收": the bets the last filter run rejected, ticked and brought back into the result.
#include "TfrmFileBase.h"

class QLabel;
class QTableView;

namespace dv {

class TFltCallbackModel;
class TfraLotDsChip;
class TfrmMainBase;

class TfrmFltCallback : public TfrmFileBase {
    Q_OBJECT
public:
    explicit TfrmFltCallback(TfrmMainBase* main, QWidget* parent = nullptr);

    void LoadList();
    void btnCallbackClick();
    void btnQueryClick();
    void btnSaveClick();
    void UpdateLabels();

    QTableView* lstFilterTZ = nullptr;
    TFltCallbackModel* model = nullptr;
    TfraLotDsChip* fraChip = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblSelect = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Relayout();
    TfrmMainBase* main_ = nullptr;
};

} // namespace dv
