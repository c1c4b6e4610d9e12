/*
 * Feeds a two-column, read-only table from two parallel string lists, one for keys and one for
 * values. ShowPage fetches the texts of one page from the stream and SetLines splits them and
 * resets the view; the constructor goes the same way with a blank line. After any SetLines call
 * there is at least one row.
 */
#include "unt_ResultModel.h"

#include "unt_ChipStream.h"

namespace dv {

TResultModel::TResultModel(QObject* parent) : QAbstractTableModel(parent) { ShowEmpty(); }

// A table has no child rows, so a valid parent must report zero.
int TResultModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(FKeys.size()); }

int TResultModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= FKeys.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return index.column() == 0 ? FKeys.at(index.row()) : FValues.at(index.row());
    return {};
}

QVariant TResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return section == 0 ? QStringLiteral(" 注号") : QStringLiteral(" 投注结果");
    return {};
}

void TResultModel::SetLines(const QStringList& lines) {
    beginResetModel();
    FKeys.clear();
    FValues.clear();
    FKeys.reserve(lines.size());
    FValues.reserve(lines.size());
    for (const QString& l : lines) {
        // Only the first "=" separates, so later ones stay in the value; a line without one
        // becomes a key with an empty value.
        const qsizetype eq = l.indexOf('=');
        FKeys.append(eq < 0 ? l : l.left(eq));
        FValues.append(eq < 0 ? QString() : l.mid(eq + 1));
    }
    // An empty page still shows one blank row, the same as ShowEmpty gives.
    if (FKeys.isEmpty()) {
        FKeys.append(QStringLiteral(" "));
        FValues.append(QString());
    }
    endResetModel();
}

void TResultModel::ShowEmpty() { SetLines({QStringLiteral(" =")}); }

void TResultModel::ShowPage(const TChipStream& stream, int page) {
    QStringList lines;
    stream.GetPageTexts(lines, page);
    SetLines(lines);
}

QString TResultModel::Key(int row) const { return row >= 0 && row < FKeys.size() ? FKeys.at(row) : QString(); }

QString TResultModel::Value(int row) const { return row >= 0 && row < FValues.size() ? FValues.at(row) : QString(); }

void TResultModel::SetValue(int row, const QString& value) {
    if (row < 0 || row >= FValues.size()) return;
    FValues[row] = value;
    // A single-cell signal is enough here and, unlike a model reset, keeps the view's selection.
    emit dataChanged(index(row, 1), index(row, 1)); // the bet's column
}

// The conversion yields 0 for text that is no number, so the blank row and a row out of range both
// give 0.
qint64 TResultModel::RecordNumber(int row) const { return Key(row).trimmed().toLongLong(); }

} // namespace dv
