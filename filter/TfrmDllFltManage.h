#pragma once
// The plug-in manager: the filter plug-ins (section "过滤插件") or the function plug-ins
// (section "功能插件") registered in the settings file, in the order the user gives them.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QGroupBox;

namespace dv {

struct TDllFltInfo {
    QString Name;
    QString Version;
    QString Author;
    QString FileName;
};

class TfrmDllFltManage : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDllFltManage(QWidget* parent = nullptr);

    // 1: function plug-ins; any other value: filter plug-ins.
    void SetMode(int mode);
    int Mode() const { return mode_; }
    QString Section() const;
    QString NameExport() const;
    QString FileFilter() const;
    QString PluginFolder() const;

    // Loads the library (it stays loaded) and reads its information texts; false with a
    // message box when it cannot be loaded. Without a name export only version and author.
    static bool ReadPluginInfo(const QString& path, const QString& nameExport, TDllFltInfo& info);

    // The value of a registration, and the stored form of a path: relative to the program
    // folder when the file lies inside it, absolute otherwise.
    static QString StoredPath(const QString& path);
    static QString RegistrationValue(const TDllFltInfo& info);
    // A stored path as a file path (relative ones lie below the program folder).
    static QString AbsolutePath(const QString& stored);

    // The steps of the window (tests call them too).
    void LoadGrid();
    void SaveGrid();
    void RowClicked(int row);
    bool AddPlugin();           // asks for a file
    bool AddPluginFile(const QString& path);
    void DeleteRow();
    void MoveRow(int delta);

    QTableWidget* Grid() const { return sgrdDllFlt_; }
    QLineEdit* PathEdit() const { return edtDllFilename_; }

    // The main window's command: the manager in the given mode, modal, then freed.
    static int Execute(int mode, QWidget* parent = nullptr);

private:
    void addRow(const TDllFltInfo& info);
    void selectRow(int row);

    int mode_ = 0;
    QGroupBox* grpDllFlt_ = nullptr;
    QTableWidget* sgrdDllFlt_ = nullptr;
    QLineEdit* edtDllFilename_ = nullptr;
    QPushButton* btnMoveUp_ = nullptr;
    QPushButton* btnMoveDown_ = nullptr;
    QPushButton* btnAdd_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnHelp_ = nullptr;
};

} // namespace dv
