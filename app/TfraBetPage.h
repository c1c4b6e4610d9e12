#pragma once
// The bet side of the main window: issue choice, the two number-entry pages (ball grid and
// positional entry) and the four method pages with their settings. It moves the settings
// between its controls and a bet project.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TChipBase;

namespace dv {

class TfraBitChip;
class TfraLotFsChip;

class TfraBetPage : public QWidget {
    Q_OBJECT
public:
    explicit TfraBetPage(QWidget* parent = nullptr);

    // Frames initialised with the issue, then the issue list.
    void InitPanels();

    QString GetCompoundText() const;
    bool SetCompoundText(const QString& text);
    QString GetChipMethod() const;
    // The setting text of the chosen method.
    QString GetChipSetting() const;
    QString GetSelectionText() const;
    bool IsPositional() const;
    bool IsShrinkPage() const;

    // Controls -> project; the project's own check decides.
    bool FillChip(TChipBase& chip);
    // Project -> controls.
    bool ShowChip(const TChipBase& chip);

    // Issue list from the database ("chkShowExceed" of the settings) and today's issue chosen.
    void mnuDataRefreshIssueClick();
    void cbxIssueChange();
    // Method label and enabling of the method controls.
    void rdbPTDTClick();
    static QString FullGuarantee();
    void btnPTDTClick(int tag);
    void btnFZDJClick();
    void btnWHDJClick();
    void btnCoolImmitClick();

    // Number widgets.
    QTabWidget* pageCode = nullptr;
    TfraLotFsChip* fraChip = nullptr;
    TfraBitChip* fraBitChip = nullptr;
    QComboBox* cbxChipMul2 = nullptr;
    QPushButton* btnFsDaiGou = nullptr;
    QComboBox* cbxIssue = nullptr;
    QLabel* lblIssueTime = nullptr;
    QLabel* lblChipMod = nullptr;
    // Method pages.
    QTabWidget* pageChipMode = nullptr;
    QRadioButton* rdbPTDT = nullptr;
    QRadioButton* rdbFZDJ = nullptr;
    QRadioButton* rdbWHDJ = nullptr;
    QLineEdit* edtPTDT = nullptr;
    QLineEdit* edtFZDJ = nullptr;
    QLineEdit* edtWHDJ = nullptr;
    QPushButton* btnPTDT = nullptr;
    QPushButton* btnFZDJ = nullptr;
    QPushButton* btnWHDJ = nullptr;
    QRadioButton* rdbBZSS = nullptr;
    QRadioButton* rdbFSSS = nullptr;
    QComboBox* cbxBZSS = nullptr;
    QComboBox* cbxFSSS = nullptr;
    QComboBox* cbxFSSSCount = nullptr;
    QCheckBox* chkJDSS = nullptr;
    QLineEdit* edtJDSS = nullptr;
    QPushButton* btnJDSS = nullptr;
    QRadioButton* rdbStdImmit = nullptr;
    QRadioButton* rdbCoolImmit = nullptr;
    QComboBox* cbxShotMin = nullptr;
    QComboBox* cbxShotMax = nullptr;
    QLineEdit* edtCoolImmit = nullptr;
    QPushButton* btnCoolImmit = nullptr;
    QRadioButton* rdbQPL = nullptr;

signals:
    // A setting of the method pages changed.
    void modified();
    // The selection-mode page changed.
    void codePageChanged();

private:
    QWidget* BuildDanTuoPage();
    QWidget* BuildShrinkPage();
    QWidget* BuildImmitPage();
    QWidget* BuildFullPage();
    bool m_Updating = false;
};

} // namespace dv
