#pragma once
// Hit counts between a list of compound bets and the bets of the result, without any window:
// for each compound, how many result bets share 0 to 7 numbers with it (media to bet), or for
// each result bet, how many compounds share 0 to 7 numbers with it (bet to media). Both walk
// the result once, in chunks on all cores; the per-bet counts are kept compactly (one byte a
// count while the list has at most 255 compounds), never as one object per bet.
#include "unt_CurLotDef.h"
#include "unt_FilterRun.h"
#include "unt_ProgressSink.h"

#include <QString>
#include <QStringList>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

class TChipStream;

namespace dv {

// The compound list as the dialogs hand it over: one bet text a line.
struct TCompoundList {
    QStringList Texts;             // the bet text of each compound, in list order
    std::vector<uint64_t> Masks;   // the same as record masks
    int BadLines = 0;              // non-empty lines that are no bet
};
TCompoundList ParseCompoundList(const QString& text);

// The records of a bet stream through its positioned reads.
class TStreamChipSource : public IChipSource {
public:
    explicit TStreamChipSource(const TChipStream& stream) : FStream(stream) {}
    int64_t Count() const override;
    const TBinChipF* Fetch(int64_t first, size_t n, TBinChipF* buffer, QString& error) override;

private:
    const TChipStream& FStream;
};

using THitCounts = std::array<int64_t, 8>;

// The eight counts of each result bet, in record order.
class TBetHitTable {
public:
    // Room for the rows; a count takes 1, 2 or 4 bytes as the number of compounds needs.
    void Reset(int64_t rows, int64_t compounds);
    int64_t Rows() const { return rows_; }
    int64_t Compounds() const { return compounds_; }
    int Width() const { return width_; }
    uint32_t Count(int64_t row, int hits) const {
        const size_t at = (size_t(row) * 8 + size_t(hits)) * size_t(width_);
        if (width_ == 1) return data_[at];
        if (width_ == 2) return uint32_t(data_[at]) | uint32_t(data_[at + 1]) << 8;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(data_[at + size_t(i)]) << (8 * i);
        return v;
    }
    void Set(int64_t row, const uint32_t* counts);
    // Keeps only the first rows (the part of a cancelled count that is complete).
    void Truncate(int64_t rows);
    size_t Bytes() const { return data_.size(); }

private:
    std::vector<uint8_t> data_;
    int64_t rows_ = 0;
    int64_t compounds_ = 0;
    int width_ = 1;
};

struct THitScanOptions {
    int Threads = 0;                 // 0: all cores
    int64_t ChunkRecords = 1 << 16;  // records read and counted as one
};

struct THitScanResult {
    bool Ok = false;
    bool Cancelled = false;
    QString Error;       // a read error, when neither Ok nor Cancelled
    int64_t Done = 0;    // records counted (bet to media: the complete rows from the first)
};

class THitSort {
public:
    // Numbers two bets share, front with front and back with back (at most 7).
    static int Hits(uint64_t a, uint64_t b) {
        const int h = std::popcount(a & b);
        return h > 7 ? 7 : h;
    }
    // Media to bet: out[c][j] = records sharing j numbers with compound c.
    static THitScanResult CountMediaHits(IChipSource& source, const std::vector<uint64_t>& compounds,
                                         std::vector<THitCounts>& out, IProgressSink& progress,
                                         const THitScanOptions& options = {});
    // Bet to media: row r of the table = compounds sharing 0..7 numbers with record r. A cancel
    // keeps the rows counted without a gap from the first.
    static THitScanResult CountBetHits(IChipSource& source, const std::vector<uint64_t>& compounds, TBetHitTable& out,
                                       IProgressSink& progress, const THitScanOptions& options = {});

    // The average hit sum(j x count j) / divisor, x 100 to the nearest (halves to even), and its
    // text with two decimals ("1.33").
    template <class Count>
    static int64_t AverageKey(const Count& counts, int64_t divisor) {
        if (divisor <= 0) return 0;
        int64_t sum = 0;
        for (int j = 1; j < 8; ++j) sum += int64_t(j) * int64_t(counts[size_t(j)]);
        return RoundDiv(sum * 100, divisor);
    }
    static QString AverageText(int64_t key);
    static int64_t RoundDiv(int64_t num, int64_t den);
    // Sorting key of a single bet whose order is that of its bet text (5 front numbers, then
    // 0 to 2 back numbers); -1 for a record that is not such a bet.
    static int64_t TextKey(uint64_t mask);
};

// The rows of a hit sort window in the order they are shown: per compound (media to bet) or
// per result bet (bet to media, the bets read from the result when shown). Columns: 0 the row
// number (hidden), 1 the bet, 2-9 the counts of 0 to 7 hits, 10 the average hit.
class THitSortRows {
public:
    enum class TKind { MediaToBet, BetToMedia };
    static constexpr int kColumns = 11;

    void SetMedia(const QStringList& texts, std::vector<THitCounts> counts, int64_t totalBets);
    // The source must stay as it is while the rows are shown.
    void SetBets(IChipSource* source, TBetHitTable table);
    void Clear();

    TKind Kind() const { return kind_; }
    int64_t Count() const;
    // The row shown at the position.
    int64_t RowAt(int64_t position) const { return order_.empty() ? position : int64_t(order_[size_t(position)]); }
    QString BetText(int64_t position) const;
    int64_t HitCount(int64_t position, int hits) const;
    int64_t AverageKey(int64_t position) const;
    QString CellText(int64_t position, int column) const;
    // The bet texts of the first n rows in the order shown (fewer when there are fewer rows).
    QStringList FirstBetTexts(int64_t n) const;

    // Sorts as the list view does: equal values keep the row order, descending reverses both.
    // Media to bet: the counts as integers, the average as a number, the bet as text; bet to
    // media: every column as text.
    void Sort(int column, bool ascending);
    int SortColumn() const { return sortColumn_; }
    bool Ascending() const { return ascending_; }

private:
    uint64_t BetMask(int64_t row) const;
    void SortBetsByText();
    void SortByKeys(const std::vector<uint32_t>& keys, uint32_t maxKey);

    TKind kind_ = TKind::MediaToBet;
    // media to bet
    QStringList texts_;
    std::vector<THitCounts> media_;
    int64_t totalBets_ = 0;
    // bet to media
    IChipSource* source_ = nullptr;
    TBetHitTable bets_;
    mutable int64_t cacheFirst_ = -1;
    mutable std::vector<uint64_t> cache_;
    std::vector<uint32_t> order_;  // empty: row order
    int sortColumn_ = -1;
    bool ascending_ = true;
};

} // namespace dv
