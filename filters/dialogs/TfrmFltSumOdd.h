#pragma once
// Setting dialog of the sum-parity filter: a sum over chosen positions must be odd or even.
// Line: item|mask:1 (odd) or :0 (even). Example: 号码和值|YYYYYnn:1
#include "TfrmSupFltBase.h"

class QGroupBox;
class QRadioButton;

namespace dv {

class TfraLotCodeCheck;

class TfrmFltSumOdd : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFltSumOdd(QWidget* parent = nullptr);

    // item|mask; empty with the warning when the mask selects no position.
    QString GetAideText() override;
    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    std::unique_ptr<TFilter> CreateFilter() override;
    // The filter assistant on the item; its answer is not used.
    void btnHisFltClick() override;

    QGroupBox* grpbFilter = nullptr;
    QComboBox* cbxFZType = nullptr;
    TfraLotCodeCheck* fraCheck = nullptr;
    QRadioButton* rdbOdd = nullptr;
    QRadioButton* rdbEven = nullptr;

    static QString NoPositionText() { return QStringLiteral("对不起，请至少选择一个号码位！"); }
};

} // namespace dv
