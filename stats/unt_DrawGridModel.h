#pragma once
// The read-only draw list beside the assistants' reports: the rows of one query on the draw
// table, read once per refresh, with a caption and a text colour per column.
#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

class QTableView;
class QWidget;

namespace dv {

class TDrawGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct TColumn {
        QString Field;    // column of the query
        QString Caption;
        QColor Colour;    // invalid: the default text colour
        QString Sample;   // the widest text the column usually shows (its width)
    };
    explicit TDrawGridModel(std::vector<TColumn> columns, QObject* parent = nullptr);

    // Runs the query on the program's database (values bound as parameters) and takes its
    // rows; False with the database's message when it fails (the rows are then empty).
    bool Load(const QString& sql, const QVariantList& params, QString* error = nullptr);
    void Clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QString Text(int row, int column) const { return rows_[size_t(row)].value(column); }

    // A read-only grid with whole-row selection on the model.
    static QTableView* MakeGrid(TDrawGridModel* model, QWidget* parent, const QString& objectName);

private:
    std::vector<TColumn> columns_;
    std::vector<QStringList> rows_;
};

} // namespace dv
