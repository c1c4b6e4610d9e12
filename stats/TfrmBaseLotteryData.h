#pragma once
// The draw-data window: an input panel with the draw list, a page of media recommendations,
// and the bottom row. This base lays the window out and binds the buttons to the virtual
// operations that TfrmLotteryData fills in.
#include "TfrmFileBase.h"
#include "unt_LotIssue.h"
#include "unt_LotteryData.h"

#include <QAbstractTableModel>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QTreeWidget;

namespace dv {

// The rows of the draw list, newest first.
class TIssueGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetRows(TArrIssue rows);
    const TArrIssue& Rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TArrIssue rows_;
};

class TfrmBaseLotteryData : public TfrmFileBase {
    Q_OBJECT
public:
    explicit TfrmBaseLotteryData(QWidget* parent = nullptr);

    enum { PageIssue = 0, PageMedia = 1 };
    void ShowPage(int page);

    // The operations of the window, in the order of their slots.
    // The issue of the input panel: year followed by the three-digit number.
    virtual QString GetIssueText() const;
    virtual void RefreshGrid() {}
    virtual void ImportFile() {}
    virtual void ExportFile(TDrawExportKind) {}
    virtual void AddRecord() {}
    virtual void UpdateRecord() {}
    virtual void ClearRecords() {}
    virtual QString GetSelectedDraw() const { return {}; }
    // Not slots of the original set but of the same window.
    virtual void DeleteRecord() {}
    virtual void GridRowChanged(int) {}
    virtual void MediaIssueClicked() {}
    virtual void MediaAdd() {}
    virtual void MediaEdit() {}
    virtual void MediaDelete() {}
    virtual void MediaClear() {}

    // The first year of the year list; the last is next year.
    static int FirstYear() { return 2007; }

    // bottom row
    QLabel* lblLotName = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;
    QTabWidget* pgcData = nullptr;

    // draws page
    QComboBox* cbxYear = nullptr;
    QComboBox* cbxNo = nullptr;
    QDateEdit* dtpEndTime = nullptr;
    QLineEdit* edtResult = nullptr;
    QLineEdit* edtResult2 = nullptr;
    QLineEdit* edtSale = nullptr;
    QLineEdit* edtBonus1 = nullptr;
    QLineEdit* edtCount1 = nullptr;
    QLineEdit* edtBonus2 = nullptr;
    QLineEdit* edtCount2 = nullptr;
    QLineEdit* edtBonus3 = nullptr;
    QLineEdit* edtCount3 = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnClear = nullptr;
    QMenu* popExport = nullptr;
    QTableView* grdIssue = nullptr;
    TIssueGridModel* Grid = nullptr;

    // media page
    QLineEdit* edtMediaIssue = nullptr;
    QListWidget* lstMediaIssue = nullptr;
    QPushButton* btnMediaAdd = nullptr;
    QPushButton* btnMediaEdit = nullptr;
    QPushButton* btnMediaDelete = nullptr;
    QPushButton* btnMediaClear = nullptr;
    QTreeWidget* lvwMedia = nullptr;

    int HelpContext = 604;

protected:
    // The row of the draw list that has the focus; -1 when none.
    int CurrentRow() const;
    void SelectRow(int row);
    // Buttons of the media page follow the chosen issue and rows.
    void UpdateMediaButtons();

private:
    QWidget* BuildIssuePage();
    QWidget* BuildMediaPage();
};

} // namespace dv
