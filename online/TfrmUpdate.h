#pragma once
// The data update window ("赔率及媒体数据更新"): a date range by tree node or by hand, the list of
// files the server names for it, and their download and use: data scripts run, filter plug-ins
// checked, placed and registered. RunSqlFile also serves the draw-data download.
#include <QDialog>
#include <QStringList>
#include <functional>

class QDateEdit;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace dv {

class TfrmUpdate : public QDialog {
    Q_OBJECT
public:
    // Finds a working data server and makes it the current one; empty when none answered.
    using ServerFinder = std::function<QString()>;

    explicit TfrmUpdate(ServerFinder finder, QWidget* parent = nullptr);
    ~TfrmUpdate() override;

    // A server script, all or nothing (see TUpdateScript); false with the reason in error.
    static bool RunSqlFile(const QString& path, QString* error = nullptr);
    // Registers a filter plug-in in the settings (section "过滤插件"), as the plug-in manager does;
    // false when the library gives no name.
    static bool RegisterFilterPlugin(const QString& path);

    // The update between two dates ("yyyyMMdd"; empty start: the day of the last update, empty
    // end: open). True only when every file of the list was fetched and used.
    bool RunUpdate(const QString& startDate, const QString& endDate);
    QString GetErrorText() const { return errorText_; }
    // Whether a script was applied or a plug-in registered since the window was made.
    bool DataChanged() const { return dataChanged_; }

    // The tree node of that state index chosen, as a click does.
    void SelectState(int state);
    // "开始更新".
    void btnStartClick();

    QTreeWidget* tvwUpdateType = nullptr;
    QDateEdit* dateStart = nullptr;
    QDateEdit* dateEnd = nullptr;
    QListWidget* lstUpdateList = nullptr;
    QProgressBar* prgDownload = nullptr;
    QProgressBar* prgUpdate = nullptr;
    QLabel* lblHint = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void applyState(int state);
    bool useFiles(const QString& root, const QByteArray& list);

    ServerFinder finder_;
    QString errorText_;
    bool running_ = false;
    bool dataChanged_ = false;
};

} // namespace dv
