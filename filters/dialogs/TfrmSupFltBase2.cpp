/*
 * Keeps a list of condition lines and shows it in a view of several columns through a small table
 * model. FLines is the only store of the lines; the model keeps just the headers and the row count
 * last announced to the view, so a change to FLines has to be followed by Refresh. Picking a row
 * loads its line into the controls, while add and replace fetch a line from them. Derived dialogs,
 * or functions installed in their place, do the conversion and supply the cells.
 */
#include "TfrmSupFltBase2.h"

#include "unt_Filter_Base.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace dv {

// The list view reads its rows from the dialog's lines and its cells from the type.
class TCondTableModel : public QAbstractTableModel {
public:
    // The dialog is also the model's QObject parent and deletes it, so the pointer stays valid
    // while the model is in use.
    explicit TCondTableModel(TfrmSupFltBase2* dialog) : QAbstractTableModel(dialog), FDialog(dialog) {}
    // The count the view was last told (a type may change the lines before it refreshes).
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FCount; }
    int columnCount(const QModelIndex& parent) const override {
        // At least one column is reported even before headers are set, since rows without a column
        // would not be visible.
        return parent.isValid() ? 0 : std::max(1, int(FHeaders.size()));
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // FLines can already be shorter than the announced row count; such a row gives an empty
        // value instead of an access past the end.
        if (!index.isValid() || index.row() >= FDialog->FLines.size()) return {};
        return FDialog->LineData(index.row(), index.column(), role);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < FHeaders.size()) return FHeaders[section];
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        // A row can be ticked only if LineData returns a check state for its first column, so
        // dialogs without check boxes need no extra setting.
        if (index.column() == 0 && FDialog->LineData(index.row(), 0, Qt::CheckStateRole).isValid())
            f |= Qt::ItemIsUserCheckable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= FDialog->FLines.size()) return false;
        if (!FDialog->SetLineCheck(index.row(), value.toInt() == Qt::Checked)) return false;
        // The whole row is announced, as a changed line may alter the text of its other cells too.
        Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount({}) - 1));
        return true;
    }
    void SetHeaders(const QStringList& headers) {
        beginResetModel();
        FHeaders = headers;
        FCount = int(FDialog->FLines.size());
        endResetModel();
    }
    void Reset() {
        beginResetModel();
        // The count may change only between the begin and end calls, so that the view drops its
        // old indexes along with it. The selection is lost by this.
        FCount = int(FDialog->FLines.size());
        endResetModel();
    }
    void Repaint() {
        // Redraws the cells but keeps the selection, unlike Reset. An empty model is left out
        // because it has no last row to name.
        if (rowCount({}) > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount({}) - 1, columnCount({}) - 1));
    }

private:
    TfrmSupFltBase2* FDialog;
    QStringList FHeaders;
    int FCount = 0;
};

namespace {
QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a dialog, Enter could otherwise press one of these buttons while the user is typing in a
    // field.
    b->setAutoDefault(false);
    return b;
}
} // namespace

TfrmSupFltBase2::TfrmSupFltBase2(QWidget* parent) : TfrmFltBase(parent) {
    setObjectName(QStringLiteral("frmSupFltBase2"));

    ListButtonRow = new QHBoxLayout;
    btnAdd = button(tabFilter, "btnAdd", QStringLiteral("添加 =>"));
    btnReplace = button(tabFilter, "btnReplace", QStringLiteral("替换 >= "));
    btnDelete = button(tabFilter, "btnDelete", QStringLiteral("删除 <="));
    btnDeleteAll = button(tabFilter, "btnDeleteAll", QStringLiteral("全删 <<"));
    btnHisFlt = button(tabFilter, "btnHisFlt", QStringLiteral("过滤助手"));
    btnHisFlt->setVisible(false);
    btnReplace->setEnabled(false);
    for (QPushButton* b : {btnAdd, btnReplace, btnDelete, btnDeleteAll, btnHisFlt}) ListButtonRow->addWidget(b);
    ListButtonRow->addStretch();
    lblFltCountInfo = new QLabel(tabFilter);
    lblFltCountInfo->setObjectName(QStringLiteral("lblFltCountInfo"));
    ListButtonRow->addWidget(lblFltCountInfo);

    lvwFilter = new QTreeView(tabFilter);
    lvwFilter->setObjectName(QStringLiteral("lvwFilter"));
    lvwFilter->setRootIsDecorated(false);
    lvwFilter->setUniformRowHeights(true);
    lvwFilter->setAlternatingRowColors(true);
    lvwFilter->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwFilter->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwFilter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FModel = new TCondTableModel(this);
    lvwFilter->setModel(FModel);
    lvwFilter->setMinimumHeight(120);

    // Positions 1 and 2 put the buttons and the list right behind the layout's first item, with
    // the list taking the spare height.
    FFilterLayout->insertLayout(1, ListButtonRow);
    FFilterLayout->insertWidget(2, lvwFilter, 1);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmSupFltBase2::btnAddClick);
    connect(btnReplace, &QPushButton::clicked, this, &TfrmSupFltBase2::btnReplaceClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmSupFltBase2::btnDeleteClick);
    connect(btnDeleteAll, &QPushButton::clicked, this, &TfrmSupFltBase2::btnDeleteAllClick);
    connect(btnHisFlt, &QPushButton::clicked, this, [this] { btnHisFltClick(); });
    connect(lvwFilter, &QTreeView::clicked, this, &TfrmSupFltBase2::lvwFilterClick);
    connect(lvwFilter, &QTreeView::doubleClicked, this, [this](const QModelIndex& i) { lvwFilterDblClick(i.row()); });
    // Moving with the arrow keys gives no click, so the change of the current row loads the line
    // as well. The clicked signal is still needed for a click on the row that is already current.
    connect(lvwFilter->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) lvwFilterClick();
            });
    Refresh(-1, false);
}

TfrmSupFltBase2::~TfrmSupFltBase2() = default;

void TfrmSupFltBase2::SetLineConversion(ToLineFn controlsToLine, FromLineFn lineToControls) {
    FToLine = std::move(controlsToLine);
    FFromLine = std::move(lineToControls);
}

void TfrmSupFltBase2::SetLineData(DataFn data) {
    FData = std::move(data);
    // Cells may look different with the new function, so the view is redrawn and the selected row
    // selected again.
    Refresh(SelectedRow(), true);
}

void TfrmSupFltBase2::LineToControls(const QString& line) {
    if (FFromLine) FFromLine(line);
}

// Without a function the line is empty, which add and replace take as nothing to do.
QString TfrmSupFltBase2::ControlsToLine() { return FToLine ? FToLine() : QString(); }

QVariant TfrmSupFltBase2::LineData(int row, int column, int role) const {
    return FData ? FData(row, column, role) : QVariant();
}

bool TfrmSupFltBase2::SetLineCheck(int, bool) { return false; }

void TfrmSupFltBase2::lvwFilterDblClick(int) {}

void TfrmSupFltBase2::btnHisFltClick() {}

void TfrmSupFltBase2::SetColumns(const QStringList& headers) {
    FModel->SetHeaders(headers);
    lvwFilter->setHeaderHidden(headers.isEmpty());
    UpdateCountInfo();
}

QString TfrmSupFltBase2::GetConditionText() { return FLines.join(QStringLiteral("\r\n")); }

void TfrmSupFltBase2::SetConditionText(const QString& text, bool replace) {
    const QStringList lines = SplitTextLines(TSupFilter::UnpackCondText(text));
    if (replace) FLines = lines;
    else FLines += lines;
    // Refresh resets the model only when the count differs. Replacing three lines by three others
    // would otherwise keep the old selection on a new line.
    FModel->Reset();
    Refresh(-1, true);
}

int TfrmSupFltBase2::SelectedRow() const {
    const QModelIndex cur = lvwFilter->currentIndex();
    if (!cur.isValid() || cur.row() >= FLines.size()) return -1;
    // A row can stay current after it was deselected, for instance by Ctrl+click, so being current
    // is not enough.
    return lvwFilter->selectionModel()->isRowSelected(cur.row(), {}) ? cur.row() : -1;
}

QList<int> TfrmSupFltBase2::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& i : lvwFilter->selectionModel()->selectedRows())
        if (i.row() < FLines.size()) rows << i.row();
    // The selection model promises no order, and btnDeleteClick relies on ascending rows.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TfrmSupFltBase2::SelectRow(int row) {
    const QModelIndex i = FModel->index(row, 0);
    lvwFilter->setCurrentIndex(i);
    lvwFilter->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lvwFilter->scrollTo(i);
}

void TfrmSupFltBase2::UpdateCountInfo() {
    // Shown from 1: row index 2 of 5 lines reads 3/5, and no selection reads 0/5.
    lblFltCountInfo->setText(QStringLiteral("当前序号/条件个数：%1/%2").arg(SelectedRow() + 1).arg(FLines.size()));
}

void TfrmSupFltBase2::Refresh(int index, bool repaint) {
    // With the signals blocked, selecting a row from code does not load its line over what the
    // user has in the controls. Callers therefore set the replace button themselves.
    const QSignalBlocker block(lvwFilter->selectionModel());
    if (FModel->rowCount({}) != FLines.size()) FModel->Reset(); // a new row count: nothing selected
    else if (repaint) FModel->Repaint();
    // This has to come after the reset, because the model gives no valid index for a row it has
    // not yet counted.
    if (index >= 0 && index < FLines.size()) SelectRow(index);
    UpdateCountInfo();
}

void TfrmSupFltBase2::lvwFilterClick() {
    const int row = SelectedRow();
    btnReplace->setEnabled(row >= 0);
    UpdateCountInfo();
    // Without a selected row the controls keep their contents.
    if (row >= 0) LineToControls(FLines[row]);
}

void TfrmSupFltBase2::btnAddClick() {
    const QString line = ControlsToLine();
    if (line.isEmpty()) return;
    FLines.append(line);
    Refresh(int(FLines.size()) - 1, false);
    btnReplace->setEnabled(SelectedRow() >= 0);
}

void TfrmSupFltBase2::btnReplaceClick() {
    const QString line = ControlsToLine();
    if (line.isEmpty()) return;
    const int row = SelectedRow();
    if (row >= 0) {
        FLines[row] = line;
        Refresh(row, true);
    } else {
        // With no row selected, replace acts like add.
        FLines.append(line);
        Refresh(int(FLines.size()) - 1, false);
    }
    btnReplace->setEnabled(SelectedRow() >= 0);
}

void TfrmSupFltBase2::btnDeleteClick() {
    QList<int> rows = SelectedRows();
    if (rows.isEmpty()) return;
    // Remembers where to select afterwards: the current row if it is selected, else the topmost
    // deleted one.
    const int former = SelectedRow() >= 0 ? SelectedRow() : rows.first();
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) FLines.removeAt(*it);
    const int count = int(FLines.size());
    FModel->Reset();
    // Selects the line that moved into the gap, or the new last one: after deleting row 4 of 5
    // lines, min(4, 3) gives row 3.
    Refresh(count == 0 ? -1 : std::min(former, count - 1), true);
    // Called directly because Refresh blocks the signal that would load the newly selected line
    // into the controls.
    lvwFilterClick();
    btnReplace->setEnabled(count > 0 && SelectedRow() >= 0);
}

void TfrmSupFltBase2::btnDeleteAllClick() {
    FLines.clear();
    Refresh(-1, true);
    btnReplace->setEnabled(false);
}

} // namespace dv
