#pragma once
// The rejected bets of the last filter run as a checkable list model laid out in columns
// (item i of n rows sits in column i / rows), so millions of bets need no widget per row.
#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

class TChipStream;

namespace dv {

class TFltCallbackModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TFltCallbackModel(QObject* parent = nullptr);

    // Every record of the rejected file in file order; nothing when it does not exist.
    void Load(const QString& rejectedFile);
    int64_t ItemCount() const { return int64_t(masks_.size()); }
    int64_t CheckedCount() const { return checked_; }
    uint64_t ItemMask(int64_t i) const { return masks_[size_t(i)]; }
    QString ItemText(int64_t i) const;
    bool IsChecked(int64_t i) const { return ticks_[size_t(i)] != 0; }
    void SetChecked(int64_t i, bool on);
    void CheckAll(bool on);
    void SetColumns(int columns);
    int Columns() const { return cols_; }
    // Item of a cell, or -1.
    int64_t ItemAt(const QModelIndex& index) const;
    QModelIndex IndexOf(int64_t item) const;

    void SortByText();
    void DeleteChecked();
    // Ticks every item whose numbers all lie in the mask; returns how many were ticked.
    int64_t TickSubChips(uint64_t mask);
    QStringList Lines() const;
    // Appends the ticked items (last first) to the result, drops them from the list and from
    // the rejected file. Returns how many were brought back.
    int64_t Recover(TChipStream& result, const QString& rejectedFile);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    void CountsChanged();

private:
    void Reset();
    // Keeps the unticked rows in order; a non-empty shift lowers each row's file record by
    // shift[record] (the last entry for records beyond it).
    void DropTicked(const std::vector<int32_t>& shift);
    std::vector<uint64_t> masks_;
    std::vector<int32_t> fileIndex_; // record of the rejected file each item came from
    std::vector<uint8_t> ticks_;
    int64_t checked_ = 0;
    int cols_ = 2;
};

} // namespace dv
