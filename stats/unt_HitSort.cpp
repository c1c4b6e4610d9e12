/*
 * Matches a set of bets against a list of compounds as bit masks and counts the hits in either
 * direction: per compound how many bets reach each hit count, or per bet how many compounds do.
 * Both counts run through ScanChunks, which deals blocks of records to the threads and handles
 * progress, cancelling and errors. THitSortRows then holds one of the two results and serves it by
 * position, with order_ recording which row stands where after a sort. Bet texts are not stored
 * for the second kind but read again from the source, which must therefore outlive the rows.
 */
#include "unt_HitSort.h"

#include "unt_AChipFunc.h"
#include "unt_ChipStream.h"
#include "unt_FileError.h"
#include "unt_Filter_Base.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace dv {

// Blank lines are skipped without being counted as bad. Texts and Masks grow together, so the same
// index in both means the same line.
TCompoundList ParseCompoundList(const QString& text) {
    TCompoundList list;
    for (const QString& raw : SplitTextLines(text)) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        TBinChipF chip;
        try {
            TAChipFunc::StrToBinChip(line, chip);
        } catch (const std::exception&) {
            ++list.BadLines;
            continue;
        }
        const uint64_t mask = ChipMask(chip);
        // A line that parses but yields no number could not be matched against anything, so it
        // counts as bad too.
        if (!mask) {
            ++list.BadLines;
            continue;
        }
        list.Texts << line;
        list.Masks.push_back(mask);
    }
    return list;
}

int64_t TStreamChipSource::Count() const { return FStream.RecordCount; }

// A short read is a failure as well, since the caller would count records that were never filled.
// Exceptions are turned into a message here because Fetch runs on worker threads, where an
// escaping exception would end the program.
const TBinChipF* TStreamChipSource::Fetch(int64_t first, size_t n, TBinChipF* buffer, QString& error) {
    try {
        if (FStream.ReadChips(first, int64_t(n), buffer) == int64_t(n)) return buffer;
        error = QStringLiteral("投注结果文件读取失败：记录数与文件长度不符！");
    } catch (const EFileError& e) {
        error = e.Message();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    return nullptr;
}

// ---- the compact table ----------------------------------------------------------------------

void TBetHitTable::Reset(int64_t rows, int64_t compounds) {
    // A count can't exceed the number of compounds, so that number decides the bytes per counter:
    // 255 compounds need 1, 256 need 2, and 65536 need 4. With 300 compounds, 1000 rows take 1000
    // * 8 * 2 = 16000 bytes.
    rows_ = std::max<int64_t>(rows, 0);
    compounds_ = compounds;
    width_ = compounds <= 0xFF ? 1 : compounds <= 0xFFFF ? 2 : 4;
    data_.assign(size_t(rows_) * 8 * size_t(width_), 0);
}

// The low byte goes first. A call writes only the bytes of its own row, so threads may set
// different rows without a lock.
void TBetHitTable::Set(int64_t row, const uint32_t* counts) {
    uint8_t* p = data_.data() + size_t(row) * 8 * size_t(width_);
    for (int j = 0; j < 8; ++j)
        for (int b = 0; b < width_; ++b) *p++ = uint8_t(counts[j] >> (8 * b));
}

// The table can only shrink, and the counter width stays, so the rows kept remain readable.
void TBetHitTable::Truncate(int64_t rows) {
    rows_ = std::clamp<int64_t>(rows, 0, rows_);
    data_.resize(size_t(rows_) * 8 * size_t(width_));
    data_.shrink_to_fit();
}

// ---- one pass on all cores ------------------------------------------------------------------

namespace {

// Hands out chunks of the source to every thread (the calling thread too); fn(thread, masks, n,
// first record) counts one chunk. Progress in records, on the calling thread; the done flags
// tell which chunks were counted completely.
template <class Fn>
THitScanResult ScanChunks(IChipSource& source, IProgressSink& progress, const THitScanOptions& options, int threads,
                          std::vector<uint8_t>& done, Fn fn) {
    THitScanResult res;
    const int64_t count = source.Count();
    const int64_t chunk = std::max<int64_t>(options.ChunkRecords, 1);
    // Rounded up, so that a shorter last chunk is counted: 2500 records in chunks of 1000 make 3.
    const int64_t chunks = (count + chunk - 1) / chunk;
    // One byte per chunk, not packed bits, so that threads marking neighbouring chunks don't write
    // to the same memory location.
    done.assign(size_t(chunks), 0);
    progress.SetMax(count);
    progress.SetPosition(0);
    std::atomic<int64_t> next{0}, counted{0};
    std::atomic<bool> stop{false};
    std::mutex errorLock;
    QString error;

    auto work = [&](int t, bool caller) {
        std::unique_ptr<TBinChipF[]> buf(new TBinChipF[size_t(std::min(chunk, std::max<int64_t>(count, 1)))]);
        std::vector<uint64_t> masks(size_t(std::min(chunk, std::max<int64_t>(count, 1))));
        for (;;) {
            // The stop flag is looked at between chunks only; a chunk already begun is finished
            // and marked.
            if (stop.load(std::memory_order_relaxed)) return;
            // The atomic increment gives each chunk number to exactly one thread. Numbers past the
            // end simply end the loop.
            const int64_t k = next.fetch_add(1);
            if (k >= chunks) return;
            const int64_t from = k * chunk;
            const size_t n = size_t(std::min(chunk, count - from));
            QString why;
            const TBinChipF* recs = source.Fetch(from, n, buf.get(), why);
            if (!recs) {
                // Several threads may fail at once; the first message is kept and the others stop
                // after their current chunk.
                std::lock_guard lock(errorLock);
                if (error.isEmpty()) error = why.isEmpty() ? QStringLiteral("投注结果文件读取失败！") : why;
                stop = true;
                return;
            }
            LoadChipMasks(recs, n, masks.data());
            // Several threads call fn at the same time, so it may write only to data of its own
            // thread or its own records.
            fn(t, masks.data(), n, from);
            done[size_t(k)] = 1;
            const int64_t total = counted.fetch_add(int64_t(n)) + int64_t(n);
            // Only the calling thread touches the progress sink, which thus needs no locking of
            // its own.
            if (caller) {
                progress.SetPosition(total);
                if (progress.Cancelled()) stop = true;
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work, t, false);
    work(0, true);
    // Out of chunks, the calling thread keeps the progress moving and the cancel polled.
    while (!pool.empty() && counted.load() < count && !stop.load()) {
        progress.SetPosition(counted.load());
        if (progress.Cancelled()) stop = true;
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The workers use the locals of this function by reference, so they must have ended before it
    // returns. After the join, error and done can be read without a lock.
    for (std::thread& th : pool) th.join();
    res.Done = counted.load();
    if (!error.isEmpty()) {
        res.Error = error;
        return res;
    }
    // A cancel that comes when all records are already counted is ignored, and the result is
    // complete. An error was dealt with above and so wins over a cancel.
    if (stop.load() && res.Done < count) {
        res.Cancelled = true;
        return res;
    }
    progress.SetPosition(count);
    res.Ok = true;
    return res;
}

// There are never more threads than chunks, as the surplus would find no work: 3 chunks on 16
// cores give 3. No chunks still gives 1, the calling thread. hardware_concurrency may return 0
// when it can't tell, hence the lower limit.
int ThreadsFor(const THitScanOptions& options, int64_t count) {
    const int64_t chunks = (count + std::max<int64_t>(options.ChunkRecords, 1) - 1) / std::max<int64_t>(options.ChunkRecords, 1);
    const int want = options.Threads > 0 ? options.Threads : int(std::max(1u, std::thread::hardware_concurrency()));
    return int(std::clamp<int64_t>(chunks, 1, want));
}

// Eight counters of up to 255 in one word: a hit count j adds 1 << 8j, so counting is an add
// in a register, never a store to a counter that the next bet may increment again.
constexpr uint64_t Lane(int hits) { return uint64_t(1) << (8 * hits); }

} // namespace

// Each thread adds into its own table, and the tables are summed after the scan, so the counting
// needs no locks. out is written only after a complete scan; a cancelled or failed one leaves it
// as it was.
THitScanResult THitSort::CountMediaHits(IChipSource& source, const std::vector<uint64_t>& compounds,
                                        std::vector<THitCounts>& out, IProgressSink& progress,
                                        const THitScanOptions& options) {
    const size_t nc = compounds.size();
    const int threads = ThreadsFor(options, source.Count());
    // Per thread: the packed counters of every compound (at most 255 bets between two flushes)
    // and the wide ones they are flushed into.
    std::vector<std::vector<THitCounts>> wide(size_t(threads), std::vector<THitCounts>(nc, THitCounts{}));
    std::vector<uint8_t> done;
    const uint64_t* cm = compounds.data();
    THitScanResult res = ScanChunks(source, progress, options, threads, done,
                                    [&](int t, const uint64_t* masks, size_t n, int64_t) {
        std::vector<THitCounts>& w = wide[size_t(t)];
        std::vector<uint64_t> packed(nc, 0);
        // A bet adds 1 to one lane of each compound, so after 255 bets no lane is above 255. A
        // 256th could carry into the next lane and spoil the neighbouring hit count.
        for (size_t i = 0; i < n; i += 255) {
            const size_t end = std::min(n, i + 255);
            for (size_t r = i; r < end; ++r) {
                const uint64_t m = masks[r];
                for (size_t c = 0; c < nc; ++c) packed[c] += Lane(Hits(m, cm[c]));
            }
            for (size_t c = 0; c < nc; ++c) {
                // Takes the lanes apart again: 200 bets without a hit and 55 with two hits leave
                // 200 + (55 << 16), which adds 200 to counter 0 and 55 to counter 2.
                for (int j = 0; j < 8; ++j) w[c][size_t(j)] += int64_t((packed[c] >> (8 * j)) & 0xFF);
                packed[c] = 0;
            }
        }
    });
    if (!res.Ok) return res;
    out.assign(nc, THitCounts{});
    for (const std::vector<THitCounts>& w : wide)
        for (size_t c = 0; c < nc; ++c)
            for (int j = 0; j < 8; ++j) out[c][size_t(j)] += w[c][size_t(j)];
    return res;
}

// The loops are the other way round from CountMediaHits: one bet is held against all compounds and
// its row is finished at once. Records belong to one chunk each, so threads write separate rows of
// the same table. The table is reset first, so its old content is lost even if the scan fails.
THitScanResult THitSort::CountBetHits(IChipSource& source, const std::vector<uint64_t>& compounds, TBetHitTable& out,
                                      IProgressSink& progress, const THitScanOptions& options) {
    const size_t nc = compounds.size();
    const int64_t count = source.Count();
    out.Reset(count, int64_t(nc));
    const int threads = ThreadsFor(options, count);
    std::vector<uint8_t> done;
    const uint64_t* cm = compounds.data();
    THitScanResult res = ScanChunks(source, progress, options, threads, done,
                                    [&](int, const uint64_t* masks, size_t n, int64_t first) {
        for (size_t r = 0; r < n; ++r) {
            const uint64_t m = masks[r];
            uint32_t h[8] = {};
            // 255 compounds at a time fit the packed counters.
            for (size_t c0 = 0; c0 < nc; c0 += 255) {
                const size_t end = std::min(nc, c0 + 255);
                uint64_t packed = 0;
                for (size_t c = c0; c < end; ++c) packed += Lane(Hits(m, cm[c]));
                for (int j = 0; j < 8; ++j) h[j] += uint32_t((packed >> (8 * j)) & 0xFF);
            }
            out.Set(first + int64_t(r), h);
        }
    });
    if (res.Ok) return res;
    if (res.Cancelled) {
        // The rows without a gap from the first stay.
        const int64_t chunk = std::max<int64_t>(options.ChunkRecords, 1);
        // Threads finish chunks out of order, so only the unbroken run from the start is usable.
        // With done flags 1, 1, 0, 1 and chunks of 1000, k is 2 and 2000 rows stay; the fourth
        // chunk is given up.
        int64_t k = 0;
        while (k < int64_t(done.size()) && done[size_t(k)]) ++k;
        // The last chunk may be short, so k * chunk can exceed count. Done is lowered from the
        // records counted to the rows kept, to agree with the table.
        res.Done = std::min(count, k * chunk);
        out.Truncate(res.Done);
    } else {
        // After a read error no rows are kept, not even the complete ones at the start.
        out.Truncate(0);
        res.Done = 0;
    }
    return res;
}

// Rounds to the nearest whole number and an exact half to the even one: 5 / 2 gives 2, and 7 / 2
// gives 4. A divisor of zero or less gives 0, so an empty total needs no check by the caller.
int64_t THitSort::RoundDiv(int64_t num, int64_t den) {
    if (den <= 0) return 0;
    int64_t q = num / den;
    const int64_t r = num % den;
    if (2 * r > den || (2 * r == den && (q & 1))) ++q;
    return q;
}

// The key is the average in hundredths. The fraction is padded to two digits, so 205 becomes
// "2.05" and not "2.5".
QString THitSort::AverageText(int64_t key) {
    return QStringLiteral("%1.%2").arg(key / 100).arg(key % 100, 2, 10, QChar(u'0'));
}

// Packs a single bet into 38 bits, five front numbers of 6 bits and two back numbers of 4,
// smallest first within each part. Comparing two keys thus compares the numbers one after the
// other. Any other shape of bet gives -1.
int64_t THitSort::TextKey(uint64_t mask) {
    const uint64_t front = mask & kFrontMaskBits;
    const uint64_t back = (mask & kBackMaskBits) >> 40;
    if (std::popcount(front) != 5 || std::popcount(back) > 2) return -1;
    int64_t key = 0;
    for (uint64_t f = front; f; f &= f - 1) key = (key << 6) | (std::countr_zero(f) + 1);
    int nb = 0;
    for (uint64_t b = back; b; b &= b - 1, ++nb) key = (key << 4) | (std::countr_zero(b) + 1);
    // Missing back numbers become zeros, which keeps the front numbers at the same bits and sorts
    // a bet without back numbers before the same bet with them.
    for (; nb < 2; ++nb) key <<= 4;
    return key;
}

// ---- the rows of a window -------------------------------------------------------------------

void THitSortRows::Clear() {
    // The source is only let go, not deleted. kind_ is not touched; SetMedia and SetBets set it
    // right after calling this.
    texts_.clear();
    media_.clear();
    totalBets_ = 0;
    source_ = nullptr;
    bets_.Reset(0, 0);
    cacheFirst_ = -1;
    cache_.clear();
    order_.clear();
    sortColumn_ = -1;
    ascending_ = true;
}

// texts and counts must run in parallel, one entry per compound; totalBets is what the averages
// are taken over.
void THitSortRows::SetMedia(const QStringList& texts, std::vector<THitCounts> counts, int64_t totalBets) {
    Clear();
    kind_ = TKind::MediaToBet;
    texts_ = texts;
    media_ = std::move(counts);
    totalBets_ = totalBets;
}

// Only the pointer to the source is kept, and row r of the table must belong to record r, because
// the bet texts are read from there later.
void THitSortRows::SetBets(IChipSource* source, TBetHitTable table) {
    Clear();
    kind_ = TKind::BetToMedia;
    source_ = source;
    bets_ = std::move(table);
}

int64_t THitSortRows::Count() const {
    return kind_ == TKind::MediaToBet ? int64_t(media_.size()) : bets_.Rows();
}

uint64_t THitSortRows::BetMask(int64_t row) const {
    // Rows are shown a screen at a time: a block of records around the row is read once.
    constexpr int64_t kBlock = 512;
    // Blocks start at multiples of 512: row 1000 lies in the block from 512, at place 488.
    const int64_t first = row - row % kBlock;
    if (first != cacheFirst_) {
        // The cache is marked invalid before the read, so after a failure the old block can't pass
        // for the new one. The caller gets 0, and the next call tries again.
        cacheFirst_ = -1;
        const size_t n = size_t(std::min(kBlock, bets_.Rows() - first));
        std::vector<TBinChipF> buf(n);
        QString error;
        const TBinChipF* recs = source_ ? source_->Fetch(first, n, buf.data(), error) : nullptr;
        if (!recs) return 0;
        cache_.resize(n);
        LoadChipMasks(recs, n, cache_.data());
        cacheFirst_ = first;
    }
    return cache_[size_t(row - first)];
}

// position is the place on display, and RowAt turns it into the row the data is stored under. The
// other cell methods do the same, so sorting never moves the data itself.
QString THitSortRows::BetText(int64_t position) const {
    const int64_t row = RowAt(position);
    if (kind_ == TKind::MediaToBet) return texts_.value(int(row));
    return TAChipFunc::MaskToStr(BetMask(row));
}

int64_t THitSortRows::HitCount(int64_t position, int hits) const {
    const int64_t row = RowAt(position);
    if (kind_ == TKind::MediaToBet) return media_[size_t(row)][size_t(hits)];
    return bets_.Count(row, hits);
}

int64_t THitSortRows::AverageKey(int64_t position) const {
    const int64_t row = RowAt(position);
    if (kind_ == TKind::MediaToBet) return THitSort::AverageKey(media_[size_t(row)], totalBets_);
    std::array<uint32_t, 8> c{};
    for (int j = 0; j < 8; ++j) c[size_t(j)] = bets_.Count(row, j);
    return THitSort::AverageKey(c, bets_.Compounds());
}

// Column 0 shows the stored row number, not the place on display, so it stays with its bet after a
// sort. Columns 2 to 9 are the counts for 0 to 7 hits.
QString THitSortRows::CellText(int64_t position, int column) const {
    if (column == 0) return QString::number(RowAt(position) + 1);
    if (column == 1) return BetText(position);
    if (column >= 2 && column <= 9) return QString::number(HitCount(position, column - 2));
    if (column == 10) return THitSort::AverageText(AverageKey(position));
    return QString();
}

// Follows the current sort order; a negative n gives an empty list, and one above Count() gives
// all rows.
QStringList THitSortRows::FirstBetTexts(int64_t n) const {
    QStringList out;
    const int64_t m = std::min(std::max<int64_t>(n, 0), Count());
    for (int64_t p = 0; p < m; ++p) out << BetText(p);
    return out;
}

void THitSortRows::SortByKeys(const std::vector<uint32_t>& keys, uint32_t maxKey) {
    // A counting sort: keys are small, equal keys keep the row order.
    std::vector<uint32_t> start(size_t(maxKey) + 2, 0);
    // Counting one slot higher makes the sums below give each key's first place. Keys 2, 0, 2 with
    // maxKey 2 lead to starts 0, 1, 1, 3 and the order 1, 0, 2. No key may be above maxKey.
    for (uint32_t k : keys) ++start[size_t(k) + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    order_.assign(keys.size(), 0);
    for (size_t r = 0; r < keys.size(); ++r) order_[start[keys[r]]++] = uint32_t(r);
}

void THitSortRows::SortBetsByText() {
    const int64_t n = bets_.Rows();
    std::vector<uint64_t> masks(static_cast<size_t>(n));
    std::vector<TBinChipF> buf;
    constexpr int64_t kBlock = 1 << 16;
    for (int64_t first = 0; first < n; first += kBlock) {
        const size_t k = size_t(std::min(kBlock, n - first));
        buf.resize(k);
        QString error;
        const TBinChipF* recs = source_ ? source_->Fetch(first, k, buf.data(), error) : nullptr;
        if (!recs) return;  // the order stays as it was
        LoadChipMasks(recs, k, masks.data() + first);
    }
    // Single bets sort by a packed key of their numbers, with the row in the low bits.
    bool packed = n < (int64_t(1) << 25);
    // The 38-bit key and a 25-bit row number fill 63 bits, which is why fewer than 2^25 rows are
    // required. The masks are overwritten in place, and the first bet that is not a single one
    // ends the attempt.
    for (int64_t r = 0; packed && r < n; ++r) {
        const int64_t key = THitSort::TextKey(masks[size_t(r)]);
        if (key < 0) packed = false;
        else masks[size_t(r)] = (uint64_t(key) << 25) | uint64_t(r);
    }
    if (packed) {
        // Equal bets differ in their row bits, so a plain sort still keeps them in row order.
        std::sort(masks.begin(), masks.end());
        order_.resize(size_t(n));
        for (int64_t i = 0; i < n; ++i) order_[size_t(i)] = uint32_t(masks[size_t(i)] & ((uint64_t(1) << 25) - 1));
        return;
    }
    // Anything else (not a single bet): by the bet texts' own order.
    for (int64_t first = 0; first < n; first += kBlock) {
        // The masks are read again because the attempt above may have replaced some of them with
        // packed keys. source_ needs no null check here: with rows to read, the first pass would
        // already have returned.
        const size_t k = size_t(std::min(kBlock, n - first));
        buf.resize(k);
        QString error;
        const TBinChipF* recs = source_->Fetch(first, k, buf.data(), error);
        if (!recs) return;
        LoadChipMasks(recs, k, masks.data() + first);
    }
    order_.resize(size_t(n));
    for (int64_t i = 0; i < n; ++i) order_[size_t(i)] = uint32_t(i);
    std::stable_sort(order_.begin(), order_.end(),
                     [&](uint32_t a, uint32_t b) { return ChipTextLess(masks[a], masks[b]); });
}

// Column 0 and columns out of range are ignored and leave the present order alone. The sort starts
// from the stored rows, not from the order on display, so earlier sorts don't affect ties.
void THitSortRows::Sort(int column, bool ascending) {
    if (column < 1 || column >= kColumns) return;
    sortColumn_ = column;
    ascending_ = ascending;
    const int64_t n = Count();
    order_.clear();
    if (kind_ == TKind::MediaToBet) {
        std::vector<uint32_t> rows(static_cast<size_t>(n));
        for (int64_t i = 0; i < n; ++i) rows[size_t(i)] = uint32_t(i);
        // For compounds the hit counts compare as numbers, unlike the bet rows below, where they
        // sort as text.
        auto cmp = [&](uint32_t a, uint32_t b) {
            if (column == 1) return QString::compare(texts_[int(a)], texts_[int(b)], Qt::CaseInsensitive) < 0;
            if (column == 10)
                return THitSort::AverageKey(media_[a], totalBets_) < THitSort::AverageKey(media_[b], totalBets_);
            return media_[a][size_t(column - 2)] < media_[b][size_t(column - 2)];
        };
        std::stable_sort(rows.begin(), rows.end(), cmp);
        order_ = std::move(rows);
    } else if (column == 1) {
        SortBetsByText();
    } else if (column == 10) {
        // "x.yy" with one digit before the point: the text order is the order of the key.
        std::vector<uint32_t> keys(static_cast<size_t>(n));
        for (int64_t r = 0; r < n; ++r) {
            std::array<uint32_t, 8> c{};
            for (int j = 0; j < 8; ++j) c[size_t(j)] = bets_.Count(r, j);
            keys[size_t(r)] = uint32_t(THitSort::AverageKey(c, bets_.Compounds()));
        }
        // With at most 7 hits per compound the average can't exceed 7.00, so 700 is the highest
        // key.
        SortByKeys(keys, 700);
    } else {
        // The counts as text: "10" before "9". Each value's place in that order is its key.
        const uint32_t maxValue = uint32_t(std::max<int64_t>(bets_.Compounds(), 0));
        std::vector<uint32_t> values(size_t(maxValue) + 1);
        for (uint32_t v = 0; v <= maxValue; ++v) values[v] = v;
        // With 10 compounds the text order is 0, 1, 10, 2 and so on up to 9, so rank gives 2 for
        // the value 10, 3 for 2 and 10 for 9. Ranking the possible values once spares a text
        // comparison per pair of rows.
        std::sort(values.begin(), values.end(),
                  [](uint32_t a, uint32_t b) { return QString::number(a) < QString::number(b); });
        std::vector<uint32_t> rank(size_t(maxValue) + 1);
        for (uint32_t i = 0; i <= maxValue; ++i) rank[values[i]] = i;
        std::vector<uint32_t> keys(static_cast<size_t>(n));
        for (int64_t r = 0; r < n; ++r) keys[size_t(r)] = rank[std::min(bets_.Count(r, column - 2), maxValue)];
        SortByKeys(keys, maxValue);
    }
    // Descending is the exact mirror of ascending, so rows with equal keys appear in reverse row
    // order too.
    if (!ascending && !order_.empty()) std::reverse(order_.begin(), order_.end());
}

} // namespace dv
