#pragma once
// The common-condition frame the main window shows: the base rows plus a back-zone switch per row.
#include "TfrmCommFltBase.h"

namespace dv {

class TfrmCommFlt : public TfrmCommFltBase {
    Q_OBJECT
public:
    explicit TfrmCommFlt(QWidget* parent = nullptr);
    void InitFrame() override;
    QCheckBox* RowIncBlue(int i) const { return FIncBlue[i - 1]; }
    void btnIncBlueClick();

protected:
    std::unique_ptr<TFilter> CreateFilter() override;
    void SetItemZone(int row, const QString& prefix) override;
    QString GetItemZone(int row) const override;
    void RowClicked(int row) override;

private:
    QCheckBox* FIncBlue[kRows] = {};
};

} // namespace dv
