#pragma once
// Setting dialog of "超级媒体过滤": the media lines in columns, the edit area with the ball grid
// and the ranges (a change of a range or of the mode rewrites every selected line in the
// batch mode), imports from files, the database and the draw history, saves to a ".slm" file
// and to the database, range templates, the range setting by compound size, the number
// statistics of the compounds, and a page that runs saved media files through the main
// window's filter run.
#include "TfrmSupFltBase2.h"
#include "unt_MediaLines.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QListWidget;
class QMenu;
class QRadioButton;
class QSpinBox;

namespace dv {

class TfraChipBase;

class TfrmFltSupMedia : public TfrmSupFltBase2 {
    Q_OBJECT
public:
    explicit TfrmFltSupMedia(QWidget* parent = nullptr);

    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    QVariant LineData(int row, int column, int role) const override;
    bool SetLineCheck(int row, bool checked) override;
    std::unique_ptr<TFilter> CreateFilter() override;
    void btnHisFltClick() override;

    // The ranges and the mode of the edit area (name and compound empty).
    TMediaSetList ControlRanges() const;

    // --- menus and buttons ---
    // "过滤条件验证": true when valid; the success box only when asked.
    bool ValidateConditions(bool showSuccess = true);
    void ApplyTemplateClick();
    void ImportTemplateClick();
    void ExportTemplateClick();
    void CodeStatClick();
    void ResultStatClick();
    void ImportFileClick();
    // A chosen file into the list (".slm" as conditions, else bet texts); false with the
    // failure box when it does not read.
    bool ImportFile(const QString& path);
    void ImportDbClick();
    void ImportHistoryClick();
    void SaveFileClick();
    void SaveDbClick();
    void SetAllChecks(bool on);
    void InvertChecksClick();
    void SelectAllRows();
    void DeleteBacksClick();
    void ShotSetClick();
    void ShiftBoundClick(TMediaLines::TPart part, int delta);
    void SortByCountClick();
    void SortByNameClick();

    // --- batch page ---
    QStringList BatchFiles() const;
    void SetBatchFiles(const QStringList& files);
    void AddFilesClick();
    void DeleteFilesClick();
    void ClearFilesClick();
    void SaveFileListClick();
    void LoadFileListClick();
    // "过 滤": the listed files through the main window's filter run; true when it ran through.
    bool BatchFilterClick();

    static QString BatchKey() { return QStringLiteral("批量媒体过滤"); }
    static QString SettingsSection() { return QStringLiteral("SupMedia"); }
    static QString OpenFailedText() { return QStringLiteral("打开文件失败！\r\n文件格式错误或文件已损坏！"); }
    static QString NoCompoundText() { return QStringLiteral("对不起，请先设置媒体推荐复式！"); }
    static QStringList DefaultMediaNames();

    // The caption of the design, before a file name is added to it.
    QString DesignCaption;

    QGroupBox* grpCondSet = nullptr;
    QComboBox* cbxMTName = nullptr;
    QGroupBox* grpChip = nullptr;
    TfraChipBase* fraChip = nullptr;
    QComboBox* cbxZJNumMin = nullptr;
    QComboBox* cbxZJNumMax = nullptr;
    QComboBox* cbxZJErrorMin = nullptr;
    QComboBox* cbxZJErrorMax = nullptr;
    QRadioButton* rdbKeep = nullptr;
    QRadioButton* rdbDelete = nullptr;
    QRadioButton* rdbEditMod = nullptr;
    QRadioButton* rdbModifyMod = nullptr;

    QPushButton* btnImport = nullptr;  // menu "导入"
    QPushButton* btnExport = nullptr;  // menu "导出"
    QPushButton* btnOperate = nullptr; // menu "操作"
    QPushButton* btnValidate = nullptr;
    QPushButton* btnApplyMod = nullptr;
    QPushButton* btnImportMod = nullptr;
    QPushButton* btnExportMod = nullptr;
    QPushButton* btnCodeStat = nullptr;
    QPushButton* btnResultStat = nullptr;
    QAction* actValidate = nullptr;
    QAction* mnuImportFile = nullptr;
    QAction* mnuImportDb = nullptr;
    QAction* mnuImportHistory = nullptr;
    QAction* mnuSaveFile = nullptr;
    QAction* mnuSaveDb = nullptr;
    QAction* mnuCheckAll = nullptr;
    QAction* mnuUncheckAll = nullptr;
    QAction* mnuInvertCheck = nullptr;
    QAction* mnuSelectAll = nullptr;
    QAction* mnuDeleteSelected = nullptr;
    QAction* mnuDeleteAll = nullptr;
    QAction* mnuDeleteBacks = nullptr;
    QAction* mnuShotSet = nullptr;
    QAction* mnuShift[2][4] = {}; // [hit, tolerance][min+1, min-1, max+1, max-1]
    QAction* mnuSortByCount = nullptr;
    QAction* mnuSortByName = nullptr;

    QWidget* tabBatch = nullptr;
    QListWidget* lstFltFiles = nullptr;
    QLabel* lblBatchSteps = nullptr;
    QFrame* pnlBatch = nullptr;
    QPushButton* btnAddFile = nullptr;
    QPushButton* btnDeleteFile = nullptr;
    QPushButton* btnClearFile = nullptr;
    QPushButton* btnFileList = nullptr; // menu "操作列表"
    QAction* mnuSaveList = nullptr;
    QAction* mnuLoadList = nullptr;
    QCheckBox* chkBatErr = nullptr;
    QSpinBox* edtBatErr1 = nullptr;
    QSpinBox* edtBatErr2 = nullptr;
    QPushButton* btnBatFilter = nullptr;
    QPushButton* btnBatClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BuildEditor();
    void BuildMenus(QWidget* host);
    void BuildBatchPage();
    void PageChanged(int index);
    // In the batch mode, a part of every selected line follows the control that changed.
    void BatchChange(TMediaLines::TPart part);
    QStringList Compounds() const;
    // The caption with the file name after it.
    void ShowFileInCaption(const QString& path);
    static int ComboValue(const QComboBox* combo);

    bool FFilling = false;
};

} // namespace dv
