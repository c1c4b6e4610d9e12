#pragma once
// Setting dialog of the last-digit match filter: per position the last digits it allows, and
// how many positions must match. Line: seven digit groups joined by ",", ":", counts.
// Example: 0123,45,,,,,:1,2
#include "TfrmSupFltBase.h"

class QGroupBox;

namespace dv {

class TCheckGroup;

class TfrmGwMatch : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmGwMatch(QWidget* parent = nullptr);

    // The seven digit groups; empty with a warning when no digit is ticked.
    QString GetAideText() override;
    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    std::unique_ptr<TFilter> CreateFilter() override;
    // The filter assistant's range ticks the counts inside it.
    void btnHisFltClick() override;

    QGroupBox* grpbFilter = nullptr;
    TCheckGroup* lstGwCode[7] = {};
    TCheckGroup* chkgrpVal = nullptr;
};

} // namespace dv
