#pragma once
// A read-only table model whose cells come from a function: the virtual list views of the
// result tools show millions of rows without holding a text per row.
#include <QAbstractTableModel>
#include <QStringList>
#include <functional>

namespace dv {

class TFuncTableModel : public QAbstractTableModel {
public:
    using Cell = std::function<QString(int row, int column)>;
    TFuncTableModel(const QStringList& headers, QObject* parent = nullptr)
        : QAbstractTableModel(parent), headers_(headers) {}
    void SetRows(int rows, Cell cell) {
        beginResetModel();
        rows_ = rows;
        cell_ = std::move(cell);
        endResetModel();
    }
    void Refresh() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(headers_.size()); }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole || !i.isValid() || !cell_) return {};
        return cell_(i.row(), i.column());
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < headers_.size()) return headers_[section];
        return QAbstractTableModel::headerData(section, o, role);
    }
    QString Cell_(int r, int c) const { return cell_ ? cell_(r, c) : QString(); }

private:
    QStringList headers_;
    int rows_ = 0;
    Cell cell_;
};

} // namespace dv
