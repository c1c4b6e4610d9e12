#pragma once
// One page of the current result as the result list shows it: key = the record's number (with
// a leading blank), value = its bet text. The model holds only the lines of the shown page, so
// a result of millions of bets costs one page of texts.
#include <QAbstractTableModel>
#include <QStringList>

class TChipStream;

namespace dv {

class TResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TResultModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The lines of a page of the stream; an empty page gives the one empty line.
    void ShowPage(const TChipStream& stream, int page);
    // "key=value" lines as the stream writes them.
    void SetLines(const QStringList& lines);
    // The single empty line " =".
    void ShowEmpty();

    int LineCount() const { return int(FKeys.size()); }
    QString Key(int row) const;
    QString Value(int row) const;
    void SetValue(int row, const QString& value);
    // The record number of a line (0 for the empty line).
    qint64 RecordNumber(int row) const;

private:
    QStringList FKeys;
    QStringList FValues;
};

} // namespace dv
