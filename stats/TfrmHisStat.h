#pragma once
// The history statistics window: about seventy report items in groups on the left (tables and
// maps, single-valued items as trend chart, histogram or value table, the trend of the five
// front positions), the report on the right. It shows the item of the last visit again and can
// write every item as a static web page.
#include "TfrmStat.h"

#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolBox;

namespace dv {

class THisStatReport;

// One item of the group bar: its caption, id and parameter (hint); an item bound to an action
// of the window reports under the action's caption.
struct THisStatItem {
    QString Caption;
    int Id = 0;
    QString Hint;
    QString Action;  // object name of the action, empty when none
};

struct THisStatGroup {
    QString Name;     // object name of the group's list
    QString Caption;
    bool Visible = true;
    std::vector<THisStatItem> Items;
};

class TfrmHisStat : public TfrmStat {
    Q_OBJECT
public:
    explicit TfrmHisStat(QWidget* parent = nullptr);
    ~TfrmHisStat() override;

    // The groups of the window in group-bar order, the hidden one included.
    static const std::vector<THisStatGroup>& Groups();
    // The window's services for the filter dialogs (opening it on an item).
    static void InstallServices();
    static int Show(QWidget* parent = nullptr);

    void BuildStatReport(int itemId) override;
    // An action of the window with the tag, else an item of the group bar with the id: it
    // becomes the current item. Nothing changes for an id that neither has.
    void SetStatItem(int itemId) override;
    void DrawFrontTrend();
    // Writes every item's page below "soft/www" of the program folder; the number of pages
    // written. The folder is given back. Stops at the first item that cannot be written
    // (the message shown, ExportFailed) or when the user cancels (ExportCancelled).
    int ExportAllPages(QString& folder);
    void btnCreateAllClick();
    // Runs a group item as a click does.
    void RunItem(const THisStatItem& item);
    // The list entry of the group bar for the item (the first of that id and parameter).
    QListWidgetItem* FindListItem(int itemId, const QString& parameter) const;

    // Whether the last report was built (false after a refused parameter or a database error).
    bool LastReportOk() const { return reportOk_; }
    bool ExportCancelled() const { return exportCancelled_; }
    bool ExportFailed() const { return exportFailed_; }

    static QString ExportDoneText(int count, const QString& folder);

    THisStatReport& HisReport();

    QToolBox* grpbLeft = nullptr;
    QPushButton* btnCreateAll = nullptr;
    QPushButton* btnStatConfig = nullptr;

protected:
    void FormShow() override;

private:
    void BuildGroupBar();
    // The content rows of a table or map item; false with the message shown on a database error.
    bool BuildTableRows(int itemId, QString& rows);
    void MarkCurrentItem();

    bool reportOk_ = false;
    bool builtBeforeShow_ = false;
    bool exportCancelled_ = false;
    bool exportFailed_ = false;
};

} // namespace dv
