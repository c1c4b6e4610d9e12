#pragma once
// The result analysis dialog ("投注结果统计"): per front number, how many records of a range of
// the result contain it, with the bets and money of the range; and how often each combination
// of one, two or three front numbers occurs in the single bets of the result, with an export of
// the first rows.
#include "TfrmFileBase.h"
#include "unt_ResultAnlyse.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TChipStream;

namespace dv {

class TJorviListView;
class TStatChartView;

class TfrmAnlyse : public TfrmFileBase {
    Q_OBJECT
public:
    TfrmAnlyse(TChipStream& result, QWidget* parent = nullptr);

    // Opens the dialog modally on the result, the start edit holding the record number.
    static void ShowResultAnlyse(int64_t startRecord, TChipStream& result, QWidget* parent = nullptr);

    // "统计" on the page shown.
    void btnStatClick();
    void StatCodes();
    void StatCombos();
    // "导出": False when nothing was written.
    bool btnExportClick();
    // Writes the combination texts of the first n rows, in the list's order (GBK, CR LF).
    bool ExportRows(const QString& file, int n, QString* error = nullptr) const;

    QTabWidget* pgcAnlyse = nullptr;
    // page one
    QRadioButton* rdbRange = nullptr;
    QRadioButton* rdbAll = nullptr;
    QLineEdit* edtStart = nullptr;
    QLineEdit* edtEnd = nullptr;
    QLineEdit* edtTotalBets = nullptr;
    QLineEdit* edtMoney = nullptr;
    QLineEdit* edtSingle = nullptr;
    QLineEdit* edtCompound = nullptr;
    TStatChartView* chtCode = nullptr;
    // page two
    QRadioButton* rdbCode1 = nullptr;
    QRadioButton* rdbCode2 = nullptr;
    QRadioButton* rdbCode3 = nullptr;
    QCheckBox* chkOnlyHit = nullptr;
    TJorviListView* lvwCombo = nullptr;
    QComboBox* cbxExportCount = nullptr;
    QPushButton* btnExport = nullptr;
    // buttons
    QPushButton* btnStat = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;

private:
    TChipStream& FResult;
};

} // namespace dv
