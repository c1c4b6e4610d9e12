#pragma once
// Setting dialog of the last-digit count filter: how many of the front numbers (or all seven)
// end in a ticked last digit, each number counted ("累加") or each digit once ("不累加"), must be
// one of the ticked counts. Line: mask mark digits ":" counts. Example: YYYYYnn\1,3,5:1,2
#include "TfrmSupFltBase.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QToolButton;

namespace dv {

class TCheckGroup;

class TfrmGwCountFlt : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmGwCountFlt(QWidget* parent = nullptr);

    // mask mark digits; empty with a warning when no digit is ticked.
    QString GetAideText() override;
    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    std::unique_ptr<TFilter> CreateFilter() override;
    // The filter assistant's range ticks the counts inside it.
    void btnHisFltClick() override;

    QGroupBox* grpbFilter = nullptr;
    TCheckGroup* lstSum = nullptr;
    QToolButton* btnSelectAll = nullptr;
    QToolButton* btnClearAll = nullptr;
    QToolButton* btnRevSelect = nullptr;
    TCheckGroup* chkgrpVal = nullptr;
    QCheckBox* chkIncludeSpec = nullptr;
    QRadioButton* rdbIsInc = nullptr;
    QRadioButton* rdbNoInc = nullptr;

    static QString NoDigitText() { return QStringLiteral("对不起，请至少选择一个尾数值！"); }
};

} // namespace dv
