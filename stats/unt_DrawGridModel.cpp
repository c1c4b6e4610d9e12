/*
 * Holds the rows of one query as text and serves them to a table view. Load replaces the rows
 * within one model reset and puts the cells in the order of the column descriptions given at
 * construction; data and headerData then answer from memory without touching the database.
 * MakeGrid builds the matching view and takes the column widths from the same descriptions.
 */
#include "unt_DrawGridModel.h"

#include "TdmLottery.h"

#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

#include <algorithm>

namespace dv {

TDrawGridModel::TDrawGridModel(std::vector<TColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

void TDrawGridModel::Clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

// Every path reaches endResetModel, so attached views are told of the change after a failure too
// and then find an empty list.
bool TDrawGridModel::Load(const QString& sql, const QVariantList& params, QString* error) {
    beginResetModel();
    rows_.clear();
    bool ok = false;
    if (::dmLottery && ::dmLottery->IsOpen()) {
        QSqlQuery q(::dmLottery->conShare());
        // Has to be set before the query runs; the rows are read once from first to last, so no
        // way back is needed.
        q.setForwardOnly(true);
        if (q.prepare(sql)) {
            for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
            if (q.exec()) {
                ok = true;
                std::vector<int> at;
                // The positions are looked up by name once. A field the query does not return
                // gives -1 and later an empty cell, which keeps the following cells under their
                // own captions.
                for (const TColumn& c : columns_) at.push_back(q.record().indexOf(c.Field));
                while (q.next()) {
                    QStringList row;
                    for (int i : at) row << (i >= 0 ? q.value(i).toString().trimmed() : QString());
                    rows_.push_back(row);
                }
            }
        }
        // Covers both a failed prepare and a failed exec, since both leave their error in the
        // query.
        if (!ok && error) *error = q.lastError().text();
    } else if (error) {
        *error = QStringLiteral("数据库没有打开。");
    }
    endResetModel();
    return ok;
}

int TDrawGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int TDrawGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant TDrawGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const TColumn& c = columns_[size_t(index.column())];
    if (role == Qt::DisplayRole) return rows_[size_t(index.row())].value(index.column());
    if (role == Qt::ForegroundRole && c.Colour.isValid()) return c.Colour;
    return {};
}

QVariant TDrawGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return section >= 0 && section < int(columns_.size()) ? QVariant(columns_[size_t(section)].Caption) : QVariant();
}

// The view does not take ownership of the model, so the model has to live as long as the grid
// shows it.
QTableView* TDrawGridModel::MakeGrid(TDrawGridModel* model, QWidget* parent, const QString& objectName) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(objectName);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    // Widths from sample texts: measuring every row of a long range would take its time.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < int(model->columns_.size()); ++i) {
        const TColumn& c = model->columns_[size_t(i)];
        const int w = std::max(grid->fontMetrics().horizontalAdvance(c.Caption), grid->fontMetrics().horizontalAdvance(c.Sample));
        grid->setColumnWidth(i, w + 18);
    }
    grid->setAlternatingRowColors(true);
    return grid;
}

} // namespace dv
