#pragma once
// Setting dialog of the position-remainder filter: a divisor, per position the remainders it
// allows, and how many positions must match. An issue's draw can tick its own remainders.
// Line: divisor "/" seven remainder groups joined by ",", ":", counts. Example: 9/0,123,,,,,:1,2
#include "TfrmSupFltBase.h"

class QGroupBox;

namespace dv {

class TCheckGroup;

class TfrmPosModFlt : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmPosModFlt(QWidget* parent = nullptr);

    // divisor "/" the groups of the enabled ticked remainders; empty with a warning when none.
    QString GetAideText() override;
    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    std::unique_ptr<TFilter> CreateFilter() override;
    // The filter assistant's range ticks the counts inside it.
    void btnHisFltClick() override;

    // Items below the divisor enabled, the others disabled.
    void cbxDivChange();
    // The chosen issue's draw ticks, per position, its number's remainder.
    void cbxIssueChange();
    // The issue list, newest first, with the issue after the current one in it selected.
    void FillIssues();
    // The position-remainder generator with the divisor and the ticked counts.
    void btnHisConnClick();
    int Divisor() const;

    QGroupBox* grpbFilter = nullptr;
    QComboBox* cbxDiv = nullptr;
    QComboBox* cbxIssue = nullptr;
    TCheckGroup* lstMod[7] = {};
    TCheckGroup* chkgrpVal = nullptr;
    QPushButton* btnHisConn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FIssuesFilled = false;
};

} // namespace dv
