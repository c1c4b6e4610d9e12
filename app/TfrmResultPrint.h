#pragma once
// "投注结果打印": the text report, the settings print, the ticket-printing programs and the
// spreadsheet export of the current result.
#include "TfrmBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;

namespace dv {

class TfrmMainBase;
class TfrmTextViewer;
struct TReportLayout;

// The base of print windows: its caption, the header of the settings print.
class TfrmPrintBase : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmPrintBase(QWidget* parent = nullptr);
};

class TfrmResultPrint : public TfrmPrintBase {
    Q_OBJECT
public:
    explicit TfrmResultPrint(TfrmMainBase* main, QWidget* parent = nullptr);

    TReportLayout Layout() const;
    // Each returns the viewer it opened (nullptr when nothing was written).
    TfrmTextViewer* btnTextClick();
    TfrmTextViewer* btnPrintSetClick();
    void btnPrintToMacClick();
    void btnPrintBillClick();
    void btnExcelClick();
    // The spreadsheet file written by the last export.
    QString LastXlsx;

    QTabWidget* pgcMain = nullptr;
    QComboBox *cbxDSCol = nullptr, *cbxFSCol = nullptr, *cbxSeparatorChar = nullptr, *cbxEmptyRowDis = nullptr;
    QCheckBox *chkShowChipID = nullptr, *cbxSetTeam = nullptr, *cbxSetChip = nullptr, *cbxSetFilter = nullptr;
    QComboBox* cbPrinter = nullptr;
    QLabel* imgTZD = nullptr;

protected:
    void done(int r) override;

private:
    void LoadSettings();
    void SaveSettings();
    TfrmTextViewer* OpenViewer(const QString& file);
    TfrmMainBase* main_ = nullptr;
};

} // namespace dv
