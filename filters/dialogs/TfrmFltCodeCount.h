#pragma once
// Setting dialog of the pattern-count filter: the counts of odd, big and prime numbers (of the
// front, or of all seven), each a digit or "*". Line: K-|D- then "/" (seven numbers) or "\",
// then the three counts. Example: D-\1*2
#include "TfrmSupFltBase.h"

class QGroupBox;
class QRadioButton;

namespace dv {

class TfrmFltCodeCount : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFltCodeCount(QWidget* parent = nullptr);

    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    // "/" or "\" and the three counts.
    QString GetAideText() override;
    std::unique_ptr<TFilter> CreateFilter() override;
    // The filter assistant on the pattern; its answer is not used.
    void btnHisFltClick() override;

    QGroupBox* grpbFilter = nullptr;
    QRadioButton* rdbKeep = nullptr;
    QRadioButton* rdbDelete = nullptr;
    QCheckBox* chkIncludeSpec = nullptr;
    QComboBox* cbxCount1 = nullptr;
    QComboBox* cbxCount2 = nullptr;
    QComboBox* cbxCount3 = nullptr;
};

} // namespace dv
