/*
 * Declares the dialog whose public widgets are the working state: Params reads them, the start
 * button acts on that, and the private load and save carry them between sessions.
 */
#pragma once
// "自由选注": cuts the result down without a filter.
#include "TfrmBase.h"
#include "unt_RandSelect.h"

class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;

namespace dv {

class TfrmMainBase;

class TfrmRandSelect : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmRandSelect(TfrmMainBase* main, QWidget* parent = nullptr);

    TRandSelectParams Params() const;
    // "开始选注"; false when refused.
    bool btnStartClick();
    void AddRow();

    // All widgets are children of the dialog and are deleted with it.
    QTabWidget* pageType = nullptr;
    QRadioButton *rdbMoneyNoLimit = nullptr, *rdbMoneyLimit = nullptr;
    QLineEdit* edtMoney1 = nullptr;
    QRadioButton *rdbAll = nullptr, *rdbJiShu = nullptr, *rdbOuShu = nullptr, *rdbEquality = nullptr;
    QRadioButton *rdbFromTo = nullptr, *rdbChipCount = nullptr;
    QLineEdit *edtFromID = nullptr, *edtToID = nullptr, *edtChipCountMin = nullptr, *edtChipCountMax = nullptr;
    QLineEdit* edtRowID = nullptr;
    QListWidget* lstRows = nullptr;

protected:
    void done(int r) override;

private:
    void LoadSettings();
    void SaveSettings();
    // Not owned; handed on when the reduced result is to be shown.
    TfrmMainBase* main_ = nullptr;
};

} // namespace dv
