/*
 * Adds a read-only list of past draws to the left of a filter dialog's settings. The model copies
 * the rows out of the database into memory in one go, and the view then works from that copy. The
 * dialog's constructor takes the editor panel out of the base layout, puts it in a new right-hand
 * column above a note, and loads the draws last. Derived dialogs then hand in their own settings
 * through SetEditor.
 */
#include "TfrmFltKjBase.h"

#include "TdmLottery.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace dv {

TDrawTableModel::TDrawTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Any path must reach endResetModel, since views wait for it before they ask for the rows again;
// that is why a missing database or a failed query falls through instead of returning early. A
// failed query also gives false and an empty table.
bool TDrawTableModel::Load() {
    beginResetModel();
    FRows.clear();
    bool ok = false;
    if (dmLottery && dmLottery->IsOpen()) {
        QSqlQuery q(dmLottery->conShare());
        // Forward-only has to be set before exec. It spares the driver a cache of its own, which
        // is not needed because the loop reads the rows once, in order.
        q.setForwardOnly(true);
        // Issues whose front result is blank or too short are left out, so an issue entered
        // without its result does not show. The order is that of LotIssue, descending.
        ok = q.exec(QStringLiteral("SELECT LotIssue, Result, Result2 FROM FL_Issue WHERE LENGTH(TRIM(Result)) >= 6 "
                                   "ORDER BY LotIssue DESC"));
        while (ok && q.next())
            FRows.emplace_back(q.value(0).toString().trimmed(),
                               q.value(1).toString().trimmed() + QStringLiteral(" + ") + q.value(2).toString().trimmed());
        q.finish();
    }
    endResetModel();
    return ok;
}

// The table is flat: a valid parent is a cell, and cells have no children, so both counts are 0
// for it.
int TDrawTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(FRows.size()); }

int TDrawTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TDrawTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(FRows.size())) return {};
    if (role == Qt::DisplayRole) return index.column() == 0 ? FRows[size_t(index.row())].first : FRows[size_t(index.row())].second;
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

QVariant TDrawTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return section == 0 ? QStringLiteral("期号") : QStringLiteral("开奖号码");
}

Qt::ItemFlags TDrawTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// The base constructor has already built the page with its tabs, editor panel and tolerance
// controls; this one rearranges them.
TfrmFltKjBase::TfrmFltKjBase(QWidget* parent) : TfrmFltBase(parent) {
    setObjectName(QStringLiteral("frmFltKjBase"));
    setWindowTitle(QStringLiteral("开奖过滤"));
    pageFlt->setTabText(0, QStringLiteral(" 过滤设置 "));
    // no tolerance assistant in these dialogs (its button and the label that opens it)
    btnHisErr->hide();
    Label6->removeEventFilter(this);
    Label6->unsetCursor();

    pnlKJHis = new QGroupBox(QStringLiteral(" 开奖记录："), tabFilter);
    pnlKJHis->setObjectName(QStringLiteral("pnlKJHis"));
    auto* gridLay = new QVBoxLayout(pnlKJHis);
    dbgKJHis = new QTableView(pnlKJHis);
    dbgKJHis->setObjectName(QStringLiteral("dbgKJHis"));
    qryIssue = new TDrawTableModel(this);
    qryIssue->setObjectName(QStringLiteral("qryIssue"));
    dbgKJHis->setModel(qryIssue);
    dbgKJHis->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgKJHis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgKJHis->verticalHeader()->hide();
    dbgKJHis->verticalHeader()->setDefaultSectionSize(20);
    dbgKJHis->horizontalHeader()->setStretchLastSection(true);
    dbgKJHis->setColumnWidth(0, 70);
    dbgKJHis->setMinimumWidth(250);
    gridLay->addWidget(dbgKJHis);

    auto* right = new QWidget(tabFilter);
    auto* rightLay = new QVBoxLayout(right);
    rightLay->setContentsMargins(0, 0, 0, 0);
    // The panel leaves the old layout before it gets its new parent, so that two layouts do not
    // manage the same widget.
    FFilterLayout->removeWidget(pnlEditor);
    pnlEditor->setParent(right);
    rightLay->addWidget(pnlEditor, 1);
    lblNote = new QLabel(QStringLiteral("注意：开奖历史过滤与您系统的历史开奖记录数据相关，请及时更新该数据，以保证过滤结果的准确性！"), right);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setStyleSheet(QStringLiteral("color: #a00000;"));
    rightLay->addWidget(lblNote);

    auto* row = new QHBoxLayout;
    row->addWidget(pnlKJHis, 2);
    row->addWidget(right, 3);
    // Inserted at 0, the new row sits above whatever the filter page still holds and takes the
    // spare height. Within it the grid and the settings share the width 2 to 3.
    FFilterLayout->insertLayout(0, row, 1);
    LoadDraws();
}

// The result of Load is dropped on purpose of use: without a database the grid stays empty and the
// dialog still opens.
void TfrmFltKjBase::LoadDraws() { qryIssue->Load(); }

} // namespace dv
