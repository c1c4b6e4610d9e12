#pragma once
// Setting dialog of the remainder-count filter: how many numbers at the front (or all seven)
// leave one of the ticked remainders of a divisor, counted per number ("累加") or per remainder
// ("不累加"), must be one of the ticked counts. Line: mask|divisor mark remainders:counts.
// Example: YYYYYnn|10/1,3,5:0,1,2
#include "TfrmSupFltBase.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace dv {

class TCheckGroup;

class TfrmFltModCount : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFltModCount(QWidget* parent = nullptr);

    // mask|divisor mark remainders; empty with a warning when no remainder is ticked.
    QString GetAideText() override;
    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    std::unique_ptr<TFilter> CreateFilter() override;
    // The filter assistant's range ticks the counts inside it.
    void btnHisFltClick() override;

    // The remainder items 0 .. divisor-1 (all unticked), then the numbers they stand for.
    void cbxDivChange();
    // The numbers 01-35 that leave a ticked remainder.
    void ckgModChange();
    int Divisor() const;

    QGroupBox* grpbFilter = nullptr;
    QComboBox* cbxDiv = nullptr;
    TCheckGroup* ckgMod = nullptr;
    QLineEdit* edtCodes = nullptr;
    QRadioButton* rdbReCalc = nullptr;
    QRadioButton* rdbOnceCalc = nullptr;
    TCheckGroup* chkgrpVal = nullptr;
    QCheckBox* chkBlue = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace dv
