/*
 * Holds the rejected bets in memory as number masks and lets them be ticked, sorted, deleted or
 * brought back into the result. Three parallel vectors carry each item's mask, its record number
 * in the rejected file and its tick, so a step that reorders or drops items has to treat all three
 * alike. checked_ has to stay equal to the number of set ticks. Load fills the vectors, and
 * Recover uses the record numbers to rewrite the file.
 */
#include "unt_FltCallback.h"

#include "unt_ChipStream.h"
#include "unt_ResultTools.h"

#include <QFileInfo>
#include <algorithm>
#include <numeric>

namespace dv {

TFltCallbackModel::TFltCallbackModel(QObject* parent) : QAbstractTableModel(parent) {}

void TFltCallbackModel::Reset() {
    beginResetModel();
    endResetModel();
    Q_EMIT CountsChanged();
}

void TFltCallbackModel::Load(const QString& rejectedFile) {
    masks_.clear();
    fileIndex_.clear();
    if (QFileInfo::exists(rejectedFile)) {
        TChipStream s(rejectedFile);
        masks_ = TResultTools::ReadMasks(s);
    }
    fileIndex_.resize(masks_.size());
    std::iota(fileIndex_.begin(), fileIndex_.end(), 0);
    ticks_.assign(masks_.size(), 0);
    checked_ = 0;
    Reset();
}

QString TFltCallbackModel::ItemText(int64_t i) const { return TResultTools::MaskText(masks_[size_t(i)]); }

void TFltCallbackModel::SetChecked(int64_t i, bool on) {
    // An unchanged tick leaves here, since checked_ is a running count and would drift if the same
    // state were counted twice.
    if (i < 0 || i >= ItemCount() || bool(ticks_[size_t(i)]) == on) return;
    ticks_[size_t(i)] = on;
    checked_ += on ? 1 : -1;
    const QModelIndex ix = IndexOf(i);
    Q_EMIT dataChanged(ix, ix, {Qt::CheckStateRole});
    Q_EMIT CountsChanged();
}

void TFltCallbackModel::CheckAll(bool on) {
    std::fill(ticks_.begin(), ticks_.end(), uint8_t(on));
    checked_ = on ? ItemCount() : 0;
    Reset();
}

void TFltCallbackModel::SetColumns(int columns) {
    columns = std::max(1, columns);
    if (columns == cols_) return;
    cols_ = columns;
    beginResetModel();
    endResetModel();
}

int TFltCallbackModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // Rounds up so that a partly filled last column still fits: 5 items in 2 columns need (5 + 2 -
    // 1) / 2 = 3 rows.
    return int((ItemCount() + cols_ - 1) / cols_);
}

int TFltCallbackModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

int64_t TFltCallbackModel::ItemAt(const QModelIndex& index) const {
    if (!index.isValid()) return -1;
    // With 5 items in 3 rows, row 1 of column 1 is item 1 * 3 + 1 = 4; row 2 there gives 5, an
    // empty cell.
    const int64_t i = int64_t(index.column()) * rowCount() + index.row();
    return i < ItemCount() ? i : -1;
}

QModelIndex TFltCallbackModel::IndexOf(int64_t item) const {
    // An empty list has 0 rows; the floor of 1 keeps the divisions below defined.
    const int rows = std::max(1, rowCount());
    return index(int(item % rows), int(item / rows));
}

QVariant TFltCallbackModel::data(const QModelIndex& index, int role) const {
    const int64_t i = ItemAt(index);
    if (i < 0) return {};
    if (role == Qt::DisplayRole) return ItemText(i);
    if (role == Qt::CheckStateRole) return ticks_[size_t(i)] ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool TFltCallbackModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int64_t i = ItemAt(index);
    if (i < 0 || role != Qt::CheckStateRole) return false;
    SetChecked(i, value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TFltCallbackModel::flags(const QModelIndex& index) const {
    if (ItemAt(index) < 0) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

void TFltCallbackModel::SortByText() {
    std::vector<size_t> idx(masks_.size());
    std::iota(idx.begin(), idx.end(), 0);
    // Sorts positions rather than masks, so the one order can be applied to all three vectors;
    // equal bets keep their earlier order.
    std::stable_sort(idx.begin(), idx.end(), [this](size_t a, size_t b) { return ChipTextLess(masks_[a], masks_[b]); });
    std::vector<uint64_t> m(idx.size());
    std::vector<int32_t> f(idx.size());
    std::vector<uint8_t> t(idx.size());
    for (size_t i = 0; i < idx.size(); ++i) {
        m[i] = masks_[idx[i]];
        f[i] = fileIndex_[idx[i]];
        t[i] = ticks_[idx[i]];
    }
    masks_.swap(m);
    fileIndex_.swap(f);
    ticks_.swap(t);
    Reset();
}

void TFltCallbackModel::DropTicked(const std::vector<int32_t>& shift) {
    size_t o = 0;
    for (size_t i = 0; i < masks_.size(); ++i) {
        if (ticks_[i]) continue;
        const int32_t file = fileIndex_[i];
        masks_[o] = masks_[i];
        fileIndex_[o] = shift.empty() ? file : file - shift[std::min(size_t(file), shift.size() - 1)];
        ticks_[o] = 0;
        ++o;
    }
    masks_.resize(o);
    fileIndex_.resize(o);
    ticks_.resize(o);
    checked_ = 0;
    Reset();
}

// The empty shift leaves the record numbers alone, because the rejected file is not rewritten
// here: deleted items stay in it, and a later Recover still hits the right records.
void TFltCallbackModel::DeleteChecked() { DropTicked({}); }

int64_t TFltCallbackModel::TickSubChips(uint64_t mask) {
    int64_t n = 0;
    for (size_t i = 0; i < masks_.size(); ++i)
        if ((masks_[i] & ~mask) == 0 && !ticks_[i]) {
            ticks_[i] = 1;
            ++n;
        }
    checked_ += n;
    Reset();
    return n;
}

QStringList TFltCallbackModel::Lines() const {
    QStringList l;
    l.reserve(int(masks_.size()));
    for (uint64_t m : masks_) l << TResultTools::MaskText(m);
    return l;
}

int64_t TFltCallbackModel::Recover(TChipStream& result, const QString& rejectedFile) {
    std::vector<TBinChipF> back;
    std::vector<uint8_t> recovered;
    for (size_t i = masks_.size(); i-- > 0;)
        if (ticks_[i]) {
            back.push_back(MaskChip(masks_[i]));
            // Sized by the highest record number of the whole list, ticked or not, so the shift
            // built below covers the remaining items too.
            if (recovered.empty()) recovered.resize(size_t(*std::max_element(fileIndex_.begin(), fileIndex_.end())) + 1);
            recovered[size_t(fileIndex_[i])] = 1;
        }
    if (back.empty()) return 0;
    // Appending comes before the file and the list change, so an exception here leaves both as
    // they were.
    result.AppendChips(back.data(), int64_t(back.size()));
    // The rejected file keeps only what was not brought back.
    if (QFileInfo::exists(rejectedFile)) {
        TChipStream rej(rejectedFile);
        const std::vector<uint64_t> all = TResultTools::ReadMasks(rej);
        TChipWriter w(rej);
        for (size_t k = 0; k < all.size(); ++k)
            if (k >= recovered.size() || !recovered[k]) w.AddMask(all[k]);
        w.Commit();
    }
    // Items after the removed ones now sit at lower file records.
    std::vector<int32_t> shift(recovered.size() + 1, 0);
    // shift[k] counts the recovered records before k: with records 1 and 3 of 0 to 3 brought back
    // it is 0, 0, 1, 1, 2, so the item at record 2 moves to 2 - 1 = 1.
    for (size_t k = 0; k < recovered.size(); ++k) shift[k + 1] = shift[k] + recovered[k];
    DropTicked(shift);
    return int64_t(back.size());
}

} // namespace dv
