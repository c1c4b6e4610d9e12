#pragma once
// The settings dialog: the "SYSTEM" section of the settings file, a few values applied at once.
#include "unt_HelpContext.h"
#include "TfrmBase.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TExtIniFile;
class TUnDoList;

namespace dv {

class TfrmBaseConfig : public TfrmBase {
    Q_OBJECT
public:
    // ini: the settings file (default: the program's); the dialog loads it at once.
    explicit TfrmBaseConfig(QWidget* parent = nullptr, std::shared_ptr<TExtIniFile> ini = {});

    // Applied by "应 用" when set: the undo list's switch and depth, the online-check flag.
    TUnDoList* UnDoList = nullptr;
    bool* CheckNet = nullptr;

    void LoadSettings();
    void SaveSettings();
    // SaveSettings, then ChipDir, ShowChipInfo, ShowFltInfo and the undo list take the values.
    // A default folder that does not exist and cannot be made, or a proxy without an address or
    // with a port outside 1-65535, is refused with a warning before anything is saved: false, and
    // the dialog stays open.
    bool ApplySettings();
    // The help topic of "帮 助".
    int HelpContext = help::Config;

    QTabWidget* pageConfig = nullptr;
    QLabel* lblScreen = nullptr;
    QLabel* lblMemory = nullptr;
    QLabel* lblFreeMemory = nullptr;
    QLabel* lblCPU = nullptr;
    QPushButton* btnDisplaySet = nullptr;
    QCheckBox* chkShowExceed = nullptr;
    QCheckBox* chkAutoUpdate = nullptr;
    QCheckBox* chkScan360 = nullptr;
    QLineEdit* edtChipDir = nullptr;
    QPushButton* btnSelectDir = nullptr;
    QCheckBox* chkShowChipInfo = nullptr;
    QCheckBox* chkShowFltInfo = nullptr;
    QCheckBox* chkUncombineBeforeFlt = nullptr;
    QCheckBox* chkAutoLoadProj = nullptr;
    QCheckBox* chkReDo = nullptr;
    QSpinBox* edtRedoTimes = nullptr;
    QRadioButton* rdbUseProxy = nullptr;
    QLineEdit* edtProxyIP = nullptr;
    QLineEdit* edtProxyPort = nullptr;
    QRadioButton* rdbUseSysProxy = nullptr;
    QRadioButton* rdbNotUseProxy = nullptr;
    QCheckBox* chkCheckInternet = nullptr;
    QRadioButton* rdbClearFlt4Load[3] = {};
    QRadioButton* rdbSaveFlt2Batch[3] = {};
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnHelp = nullptr;

private:
    void FillSystemInfo();
    void UpdateEnabled();
    void SelectFolder();
    void OpenDisplaySettings();

    std::shared_ptr<TExtIniFile> m_Ini;
};

// The form the main window opens.
class TfrmConfig : public TfrmBaseConfig {
    Q_OBJECT
public:
    using TfrmBaseConfig::TfrmBaseConfig;
};

} // namespace dv
