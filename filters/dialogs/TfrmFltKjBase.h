#pragma once
// Base of the filter dialogs that show the draw history beside their settings (draw history,
// hot/warm/cold numbers): a read-only grid of the drawn issues, newest first, read straight from
// the draw table when the dialog is made. The tolerance assistant is not offered here.
#include "TfrmFltBase.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class QGroupBox;
class QTableView;

namespace dv {

// The drawn issues (issue, draw with back numbers), newest first, read once; the query is done
// with before the model is shown, so nothing of the database stays open.
class TDrawTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDrawTableModel(QObject* parent = nullptr);
    // Reads the rows of the draw table whose trimmed front result has at least 6 characters;
    // false (no rows) when there is no database.
    bool Load();
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<std::pair<QString, QString>> FRows;
};

class TfrmFltKjBase : public TfrmFltBase {
    Q_OBJECT
public:
    explicit TfrmFltKjBase(QWidget* parent = nullptr);

    // The draw grid is filled again.
    void LoadDraws();

    QGroupBox* pnlKJHis = nullptr;
    QTableView* dbgKJHis = nullptr;
    TDrawTableModel* qryIssue = nullptr;
    QLabel* lblNote = nullptr;
};

} // namespace dv
