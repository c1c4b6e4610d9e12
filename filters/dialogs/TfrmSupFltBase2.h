#pragma once
// Condition-list dialog for lines of several columns: the lines are kept in a string list and
// shown in a list view whose rows a type fills, so each line can be shown split into columns.
// Add / replace / delete / delete all work as in the one-column list dialog, without asking
// about duplicates; OK asks the type's ValidateSettings.
//
// How a type's dialog derives from it:
//   class TfrmMyFlt : public TfrmSupFltBase2 {
//       TfrmMyFlt() {
//           SetColumns({"选择", "名称", ...});      // the list view's headers
//           SetEditor(myControls);                  // the edit area above the list
//       }
//       QString ControlsToLine() override;          // "" when nothing is to be added (warn yourself)
//       void LineToControls(const QString& line) override;
//       QVariant LineData(int row, int column, int role) const override;   // FLines[row] shown
//       bool SetLineCheck(int row, bool checked) override;  // optional: column 0's check box
//       void lvwFilterDblClick(int row) override;           // optional
//       std::unique_ptr<TFilter> CreateFilter() override;
//   };
// Without a subclass, SetLineConversion and SetLineData give the same functions. After changing
// FLines itself a type calls Refresh.
#include "TfrmFltBase.h"

#include <QStringList>
#include <QVariant>
#include <functional>

class QTreeView;
class QHBoxLayout;

namespace dv {

class TCondTableModel;

class TfrmSupFltBase2 : public TfrmFltBase {
    Q_OBJECT
public:
    explicit TfrmSupFltBase2(QWidget* parent = nullptr);
    ~TfrmSupFltBase2() override;

    // The condition lines; the list view shows one row per line.
    QStringList FLines;

    using ToLineFn = std::function<QString()>;
    using FromLineFn = std::function<void(const QString& line)>;
    using DataFn = std::function<QVariant(int row, int column, int role)>;
    void SetLineConversion(ToLineFn controlsToLine, FromLineFn lineToControls);
    void SetLineData(DataFn data);

    // Shows one condition line in the type's controls.
    virtual void LineToControls(const QString& line);
    // One line from the controls; empty when nothing is to be added.
    virtual QString ControlsToLine();
    // What row `row` shows in `column` for a role (Qt::DisplayRole, Qt::CheckStateRole, ...);
    // the base shows nothing.
    virtual QVariant LineData(int row, int column, int role) const;
    // The user ticked or unticked column 0 of a row (when LineData gives it a check state);
    // true when the line changed. The base changes nothing.
    virtual bool SetLineCheck(int row, bool checked);
    // A double click on a row; the base does nothing.
    virtual void lvwFilterDblClick(int row);

    QString GetConditionText() override;
    void SetConditionText(const QString& text, bool replace) override;

    // The list view's columns.
    void SetColumns(const QStringList& headers);
    // Row count := line count; with repaint the view is redrawn; an index >= 0 is selected and
    // scrolled into view; the count label is rewritten.
    void Refresh(int index, bool repaint);
    // The selected row (the current one when it is selected), -1 when none.
    int SelectedRow() const;
    // Every selected row, ascending.
    QList<int> SelectedRows() const;
    void SelectRow(int row);

    void lvwFilterClick();
    void btnAddClick();
    void btnReplaceClick();
    void btnDeleteClick();
    void btnDeleteAllClick();
    virtual void btnHisFltClick();

    QTreeView* lvwFilter = nullptr;
    QLabel* lblFltCountInfo = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnReplace = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnDeleteAll = nullptr;
    QPushButton* btnHisFlt = nullptr; // hidden unless a type shows it
    // The row of list buttons (a type may add its own).
    QHBoxLayout* ListButtonRow = nullptr;

private:
    friend class TCondTableModel;
    void UpdateCountInfo();

    TCondTableModel* FModel = nullptr;
    ToLineFn FToLine;
    FromLineFn FFromLine;
    DataFn FData;
};

} // namespace dv
