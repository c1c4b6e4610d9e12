#pragma once
// The validation windows: one bet, the current result, the bets of the last run or past draws
// judged by the current filters (or by batch projects), as an HTML page shown in the window's
// browser, with print, preview and save. The pages come from TFltValidateReport.
#include "TfrmFileBase.h"
#include "unt_BatchFltFactory.h"
#include "unt_FltValidateReport.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class TChipStream;

namespace dv {

class TfrmFltValidateBase : public TfrmFileBase {
    Q_OBJECT
public:
    explicit TfrmFltValidateBase(QWidget* parent = nullptr);
    ~TfrmFltValidateBase() override;

    // What the windows judge, set by the main window: the global filter set and the current
    // result. Without a result stream the current result is read from its work file.
    static void SetFilterFactory(TFilterFactoryBase* factory);
    static TFilterFactoryBase* FilterFactory();
    static void SetResultStream(TChipStream* stream);

    virtual QString GetValidateBet();
    virtual void SetValidateBet(const QString& text);
    // The page path, or the reason it could not be made (empty: nothing to report).
    virtual QString BuildReport(const QString& betFile, bool showAll) = 0;

    // "开始校验" of page 0..2.
    void RunValidation(int page);
    // Loads a written page into the browser; of a page larger than ShownPageLimit bytes only
    // the head is shown, with a note.
    void ShowPage(const QString& path);
    static qint64 ShownPageLimit;
    const QString& PagePath() const { return m_PagePath; }

    // Printing: the page on the given printer (tests use a PDF file); the buttons check that a
    // printer exists first.
    bool PrintTo(QPrinter& printer);
    void btnPrintClick();
    void btnPrintViewClick();
    void btnSaveClick();
    static QString NoPrinterText() { return QStringLiteral("对不起，打印失败！\r\n可能您没有正确安装打印机！"); }

    // Settings section of the second-zone edit.
    QString SpecCodeSection() const;
    // Asks before a page of more than 10000 bets is written.
    static bool ConfirmLargePage(int64_t bets);
    TFltValidateReport::TOptions ReportOptions() const;

    QTabWidget* pageValidate = nullptr;
    QLineEdit* edtAChip = nullptr;
    QLineEdit* edtSpecCode = nullptr;
    QCheckBox* chkValidateAll = nullptr;
    QPushButton* btnComplexInput = nullptr;
    QPushButton* btnValidate = nullptr;
    QCheckBox* chkValidateAll2 = nullptr;
    QPushButton* btnValidate1 = nullptr;
    QPushButton* btnValidate2 = nullptr;
    QComboBox* cbxIssueMin = nullptr;
    QComboBox* cbxIssueMax = nullptr;
    QCheckBox* chkIncBlue = nullptr;
    QPushButton* btnValidateHis = nullptr;
    QTextBrowser* web1 = nullptr;
    QProgressBar* prgValidate = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnPrintView = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;
    int IssueSpan = 30;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    // The history page is shown only by the window opened for it.
    void SetHistoryPageVisible(bool on);
    void FillIssueBoxes();
    void SaveSettings();

private:
    QString m_PagePath;
    bool m_Shown = false;
    bool m_Saved = false;
};

class TfrmFltValidate : public TfrmFltValidateBase {
    Q_OBJECT
public:
    explicit TfrmFltValidate(QWidget* parent = nullptr, bool history = false);
    QString BuildReport(const QString& betFile, bool showAll) override;
    void btnValidateHisClick();
    // The one window of the page ("frmFltValidate", or "frmHisValidate" for page 3), created
    // when missing, shown and brought to the front.
    static TfrmFltValidate* ShowValidate(int page);
};

class TfrmBatchFltValidate : public TfrmFltValidateBase {
    Q_OBJECT
public:
    explicit TfrmBatchFltValidate(QWidget* parent = nullptr);
    void SetProjects(const TArrFltProject& projects, bool on, int32_t min, int32_t max);
    QString BuildReport(const QString& betFile, bool showAll) override;

private:
    TArrFltProject m_Projects;
    bool m_On = false;
    int32_t m_Min = 0, m_Max = 0;
};

class TfrmBatBatFltValidate : public TfrmFltValidateBase {
    Q_OBJECT
public:
    explicit TfrmBatBatFltValidate(QWidget* parent = nullptr);
    void SetProjects(const TArrFltProject& batchFiles, bool on, int32_t min, int32_t max);
    QString BuildReport(const QString& betFile, bool showAll) override;

private:
    TArrFltProject m_Projects;
    bool m_On = false;
    int32_t m_Min = 0, m_Max = 0;
};

} // namespace dv
