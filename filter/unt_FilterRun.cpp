#include "unt_FilterRun.h"

#include "unt_AChipFunc.h"
#include "unt_ChipStream_Base.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace dv {
namespace {

// Five front numbers, at most two back numbers, and no bit of a number the game does not have.
inline bool IsSingle(uint64_t m) {
    return FrontBitCount(m) == 5 && BackBitCount(m) <= 2 && (m & ~(kFrontMaskBits | kBackMaskBits)) == 0;
}

const QString kNotSingle = QStringLiteral("投注结果中含有复式投注，请先进行复式分解！");
const QString kWriteError = QStringLiteral("写入过滤结果时发生错误！");
const QString kCancelled = QStringLiteral("过滤操作被取消！");
const QString kUnknownError = QStringLiteral("过滤时发生未知错误！");

enum : uint8_t { kKeep = 0, kReject = 1, kPending = 2 };

// Bets judged together, filter by filter: small enough that a block's scratch stays in the
// core's cache.
constexpr size_t kBlock = 2048;
constexpr uint64_t kZoneBits = kFrontMaskBits | kBackMaskBits;

struct TSetView {
    TFilter* const* Filters = nullptr;
    const uint64_t* Depends = nullptr; // per filter: bits its counts depend on
    int Blocked = 0;                   // filters [0, Blocked) are judged in blocks
    int Count = 0;
    int32_t TotalMin = 0;
    int32_t TotalMax = 0;
};

// Per-thread working memory of the block judge, reused from block to block.
struct TScratch {
    uint64_t Masks[kBlock];
    uint64_t Alive[kBlock];     // masks of the bets still in, compact
    uint32_t Index[kBlock];     // their places in the block
    int64_t Sum[kBlock];        // their running sums
    uint64_t Unique[kBlock];    // the first bet of each run of equal keys
    uint32_t Start[kBlock + 1]; // where each run starts among the alive bets
    int32_t Own[kBlock], Super[kBlock];
};

// Runs of consecutive bets that are equal under dep: the first bet of each run and where the
// run starts. Returns the number of runs.
size_t FindRuns(const uint64_t* masks, size_t n, uint64_t dep, uint64_t* unique, uint32_t* start) {
    size_t u = 0;
    uint64_t last = ~uint64_t(0); // no key has the top bit
    for (size_t j = 0; j < n; ++j) {
        const uint64_t key = masks[j] & dep;
        if (key != last) {
            unique[u] = masks[j];
            start[u++] = uint32_t(j);
            last = key;
        }
    }
    start[u] = uint32_t(n);
    return u;
}

// Judges n single bets with the filters [0, v.Blocked), filter by filter over the bets still
// in: verdict[i] := keep or reject, or pending when filters remain for the one-thread tail
// (their running sums appended to pending, in bet order). The bets' masks stay in s.Masks.
// False when a record is not a single bet.
bool JudgeBlock(const TBinChipF* records, size_t n, const TSetView& v, TScratch& s, uint8_t* verdict,
                std::vector<int64_t>& pending) {
    uint64_t bad = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint64_t m = ChipMask(records[i]);
        s.Masks[i] = m;
        bad |= !IsSingle(m);
    }
    if (bad) return false;
    const bool tail = v.Blocked < v.Count;
    if (v.Blocked == 0) {
        for (size_t i = 0; i < n; ++i) {
            if (tail) {
                verdict[i] = kPending;
                pending.push_back(0);
            } else {
                verdict[i] = 0 < v.TotalMin ? kReject : kKeep;
            }
        }
        return true;
    }
    std::memset(verdict, kReject, n);
    // The bets still in: at first every bet of the block with a sum of 0.
    const uint64_t* alive = s.Masks;
    const uint32_t* index = nullptr;
    const int64_t* sums = nullptr;
    size_t count = n;
    for (int f = 0; f < v.Blocked && count > 0; ++f) {
        TFilter* filter = v.Filters[f];
        const bool last = f + 1 == v.Blocked;
        // Bets equal under the dependency mask follow each other (the back pairs of one
        // front): the first of each run answers for the run. Without a mask, bet by bet.
        const uint64_t dep = v.Depends[f];
        const uint32_t* start = nullptr;
        size_t runs = count;
        // A single bet holds no bits outside the two zones: a mask over both is bet by bet.
        if ((dep & kZoneBits) != kZoneBits) {
            runs = FindRuns(alive, count, dep, s.Unique, s.Start);
            start = s.Start;
            filter->CheckBlock(s.Unique, runs, s.Own, s.Super);
        } else {
            filter->CheckBlock(alive, count, s.Own, s.Super);
        }
        const bool member = filter->InTotalErr;
        if (last && !index) {
            // One filter judges the whole block (sums start at 0): each run gets one verdict.
            for (size_t r = 0; r < runs; ++r) {
                const int32_t a = filter->ErrCountOf(s.Own[r], s.Super[r]);
                const bool out = a >= TFilter::kRejectMark || (a > 0 && !member) || a > v.TotalMax;
                const uint8_t value = out ? kReject : tail ? kPending : a < v.TotalMin ? kReject : kKeep;
                if (!start) {
                    verdict[r] = value;
                    if (value == kPending) pending.push_back(a);
                    continue;
                }
                const size_t from = start[r], to = start[r + 1];
                std::memset(verdict + from, value, to - from);
                if (value == kPending) pending.insert(pending.end(), to - from, int64_t(a));
            }
            break;
        }
        size_t k = 0;
        for (size_t r = 0; r < runs; ++r) {
            const int32_t a = filter->ErrCountOf(s.Own[r], s.Super[r]);
            // A strict failure rejects outright, whatever the total range allows.
            const bool strictOut = a >= TFilter::kRejectMark || (a > 0 && !member);
            const size_t from = start ? start[r] : r, to = start ? start[r + 1] : r + 1;
            for (size_t j = from; j < to; ++j) {
                const int64_t sum = (sums ? sums[j] : 0) + a;
                const bool out = strictOut || sum > v.TotalMax;
                const uint32_t at = index ? index[j] : uint32_t(j);
                if (last) {
                    if (out) continue;
                    if (tail) {
                        verdict[at] = kPending;
                        pending.push_back(sum);
                    } else {
                        verdict[at] = sum < v.TotalMin ? kReject : kKeep;
                    }
                } else {
                    // compact in place: k never passes j
                    s.Alive[k] = alive[j];
                    s.Index[k] = at;
                    s.Sum[k] = sum;
                    k += !out;
                }
            }
        }
        alive = s.Alive;
        index = s.Index;
        sums = s.Sum;
        count = k;
    }
    return true;
}

// Writes a mask as a record with one 8-byte store; the byte after the record is overwritten
// (the next record, or the buffer's slack byte).
inline void PutMask(uint8_t* at, uint64_t m) {
    if constexpr (std::endian::native == std::endian::little) std::memcpy(at, &m, 8);
    else StoreMaskChip(m, *reinterpret_cast<TBinChipF*>(at));
}

// One chunk of the run: its records, verdicts and the kept and rejected records.
struct TChunk {
    int64_t Begin = 0;
    size_t Count = 0;
    std::vector<TBinChipF> Buffer;
    const TBinChipF* Records = nullptr;
    std::vector<uint8_t> Verdict;
    std::vector<int64_t> Pending;
    std::vector<uint8_t> KeptOut, RejectedOut; // records, one slack byte at the end
    size_t Kept = 0, Rejected = 0;
    QString Error;

    void Reset(int64_t begin, size_t count) {
        Begin = begin;
        Count = count;
        Records = nullptr;
        Pending.clear();
        Kept = Rejected = 0;
        Error.clear();
        if (Buffer.size() < count) Buffer.resize(count);
        if (Verdict.size() < count) Verdict.resize(count);
        const size_t bytes = count * kChipRecordSize + 8;
        if (KeptOut.size() < bytes) KeptOut.resize(bytes);
        if (RejectedOut.size() < bytes) RejectedOut.resize(bytes);
    }
    const TBinChipF* KeptRecords() const { return reinterpret_cast<const TBinChipF*>(KeptOut.data()); }
    const TBinChipF* RejectedRecords() const { return reinterpret_cast<const TBinChipF*>(RejectedOut.data()); }
    // Appends bets to the kept and rejected records by their verdicts: runs of one verdict
    // are copied whole (the back pairs of one front mostly share theirs), short ones bet by bet.
    void Split(const TBinChipF* records, const uint64_t* masks, const uint8_t* verdict, size_t n) {
        size_t changes = 0;
        for (size_t i = 1; i < n; ++i) changes += verdict[i] != verdict[i - 1];
        if (changes * 16 > n) {
            // Short runs (verdicts bet by bet): every bet stored into both outputs, the one
            // it belongs to moving on, without a branch per bet.
            uint8_t* kept = KeptOut.data();
            uint8_t* rejected = RejectedOut.data();
            size_t k = Kept, r = Rejected;
            for (size_t i = 0; i < n; ++i) {
                const size_t keep = verdict[i] == kKeep;
                PutMask(kept + k * kChipRecordSize, masks[i]);
                PutMask(rejected + r * kChipRecordSize, masks[i]);
                k += keep;
                r += 1 - keep;
            }
            Kept = k;
            Rejected = r;
            return;
        }
        uint8_t* out[2] = {KeptOut.data(), RejectedOut.data()};
        size_t filled[2] = {Kept, Rejected};
        for (size_t i = 0; i < n;) {
            const uint8_t v = verdict[i];
            size_t j = i + 1;
            while (j < n && verdict[j] == v) ++j;
            const int side = v == kKeep ? 0 : 1;
            uint8_t* at = out[side] + filled[side] * kChipRecordSize;
            if (j - i >= 8) {
                std::memcpy(at, records + i, (j - i) * kChipRecordSize);
            } else {
                for (size_t x = i; x < j; ++x, at += kChipRecordSize) PutMask(at, masks[x]);
            }
            filled[side] += j - i;
            i = j;
        }
        Kept = filled[0];
        Rejected = filled[1];
    }
};

// Reads and judges a chunk with the block filters; without a tail the chunk is also split
// into its kept and rejected records, block by block while the masks are at hand.
void JudgeChunk(IChipSource& source, TChunk& c, const TSetView& v, TScratch& s) {
    const bool tail = v.Blocked < v.Count;
    try {
        c.Records = source.Fetch(c.Begin, c.Count, c.Buffer.data(), c.Error);
        if (!c.Records) {
            if (c.Error.isEmpty()) c.Error = QStringLiteral("读取投注结果时发生错误！");
            return;
        }
        for (size_t b = 0; b < c.Count; b += kBlock) {
            const size_t n = std::min(kBlock, c.Count - b);
            if (!JudgeBlock(c.Records + b, n, v, s, c.Verdict.data() + b, c.Pending)) {
                c.Error = kNotSingle;
                return;
            }
            if (!tail) c.Split(c.Records + b, s.Masks, c.Verdict.data() + b, n);
        }
    } catch (const std::exception& e) {
        c.Error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        c.Error = kUnknownError;
    }
}

// The one-thread tail of a chunk: the remaining filters for the pending bets, in bet order,
// through the current-bet buffers.
void FinishChunk(TChunk& c, const TSetView& v) {
    if (v.Blocked >= v.Count) return;
    try {
        size_t p = 0;
        for (size_t i = 0; i < c.Count; ++i) {
            if (c.Verdict[i] != kPending) continue;
            const TBinChipF& r = c.Records[i];
            FltChipF = r;
            TAChipFunc::BinChipToCodes(r, FltChipD);
            const TBetText text;
            int64_t sum = c.Pending[p++];
            bool rejected = TFilterFactoryBase::RejectedWithin(v.Filters, v.Blocked, v.Count, sum, v.TotalMax, text);
            if (!rejected) rejected = sum < v.TotalMin;
            c.Verdict[i] = rejected ? kReject : kKeep;
        }
    } catch (const std::exception& e) {
        c.Error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        c.Error = kUnknownError;
    }
}

// The one-thread tail's split, from the records once every verdict is known.
void SplitChunk(TChunk& c) {
    uint64_t masks[kBlock];
    for (size_t b = 0; b < c.Count; b += kBlock) {
        const size_t n = std::min(kBlock, c.Count - b);
        LoadChipMasks(c.Records + b, n, masks);
        c.Split(c.Records + b, masks, c.Verdict.data() + b, n);
    }
}

// The leading filters with a worker copy are judged in blocks; test it on each in list order.
int BlockedPrefix(const std::vector<TFilter*>& filters) {
    int n = 0;
    for (TFilter* f : filters) {
        if (!f->CloneForWorker()) break;
        ++n;
    }
    return n;
}

} // namespace

TFilterRunResult TFilterRun::Run(TFilterFactoryBase& factory, IChipSource& source, IChipSink& kept,
                                 IChipSink& rejected, IProgressSink& progress, const TOptions& options) {
    TFilterRunResult res;
    const int64_t count = source.Count();
    progress.SetMax(count);
    progress.SetPosition(0);
    const int64_t chunkSize = std::max(1, options.ChunkRecords);
    const int64_t chunkCount = (count + chunkSize - 1) / chunkSize;
    auto chunkBegin = [&](int64_t k) { return k * chunkSize; };
    auto chunkLength = [&](int64_t k) { return size_t(std::min(count - k * chunkSize, chunkSize)); };

    std::vector<TFilter*> originals;
    for (int i = 0; i < factory.GetCount(); ++i) originals.push_back(factory.GetFilter(i));
    const int nFilters = int(originals.size());
    std::vector<uint64_t> depends;
    for (TFilter* f : originals) depends.push_back(options.UseCountDepends ? f->CountDependsOn() : kChipAllBits);

    int threads = options.Threads;
    if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
    threads = int(std::min<int64_t>(threads, std::max<int64_t>(1, chunkCount)));

    auto cancelled = [&res] {
        res.Cancelled = true;
        res.Error = kCancelled;
        return res;
    };

    // One thread: the reference run, with the factory's own filters.
    if (threads == 1) {
        const TSetView view{originals.data(), depends.data(), BlockedPrefix(originals), nFilters,
                            factory.TotalErrMin, factory.TotalErrMax};
        auto scratch = std::make_unique<TScratch>();
        TChunk c;
        for (int64_t k = 0; k < chunkCount; ++k) {
            if (progress.Cancelled()) return cancelled();
            c.Reset(chunkBegin(k), chunkLength(k));
            JudgeChunk(source, c, view, *scratch);
            if (c.Error.isEmpty()) FinishChunk(c, view);
            if (!c.Error.isEmpty()) {
                res.Error = c.Error;
                return res;
            }
            if (view.Blocked < view.Count) SplitChunk(c);
            if ((c.Kept > 0 && !kept.Append(c.KeptRecords(), c.Kept)) ||
                (c.Rejected > 0 && !rejected.Append(c.RejectedRecords(), c.Rejected))) {
                res.Error = kWriteError;
                return res;
            }
            res.Kept += int64_t(c.Kept);
            res.Rejected += int64_t(c.Rejected);
            progress.SetPosition(c.Begin + int64_t(c.Count));
        }
        if (progress.Cancelled()) return cancelled();
        res.Ok = true;
        return res;
    }

    // Worker copies of the leading filters that have one; the rest form the one-thread tail.
    int blocked = 0;
    std::vector<std::vector<std::unique_ptr<TFilter>>> owned{size_t(threads)};
    std::vector<std::vector<TFilter*>> workerFilters{size_t(threads)};
    for (int i = 0; i < nFilters; ++i) {
        std::vector<std::unique_ptr<TFilter>> copies;
        for (int w = 0; w < threads; ++w) {
            auto copy = originals[size_t(i)]->CloneForWorker();
            if (!copy) break;
            copies.push_back(std::move(copy));
        }
        if (int(copies.size()) < threads) break;
        for (int w = 0; w < threads; ++w) {
            workerFilters[size_t(w)].push_back(copies[size_t(w)].get());
            owned[size_t(w)].push_back(std::move(copies[size_t(w)]));
        }
        ++blocked;
    }
    const TSetView tailView{originals.data(), depends.data(), blocked, nFilters, factory.TotalErrMin,
                            factory.TotalErrMax};
    const bool hasTail = blocked < nFilters;

    // The window: chunk k lives in slot k % window until both writers are past it. Waits are
    // woken one by one where one thread can go on (a wake-up costs a context switch).
    const int64_t window = int64_t(threads) + 4;
    std::vector<TChunk> ring(static_cast<size_t>(window));
    std::vector<char> judged(static_cast<size_t>(window), 0);

    std::mutex mutex;
    std::condition_variable coordCv;  // the calling thread: its next chunk is judged, or the end
    std::condition_variable freedCv;  // workers waiting for a free slot
    std::condition_variable queuedCv; // writers waiting for a chunk
    int64_t nextClaim = 0;
    int64_t handed = 0; // chunks handed to the writers, in order
    int64_t written[2] = {0, 0};
    int64_t awaited = -1; // the chunk the calling thread waits for
    int idleWorkers = 0;
    bool stop = false;
    bool writeFailed = false;
    auto freedUpTo = [&] { return std::min(written[0], written[1]); };

    auto worker = [&](int w) {
        const TSetView view{workerFilters[size_t(w)].data(), depends.data(), blocked, nFilters,
                            factory.TotalErrMin, factory.TotalErrMax};
        auto scratch = std::make_unique<TScratch>();
        for (;;) {
            int64_t k;
            {
                std::unique_lock lock(mutex);
                while (!stop && nextClaim < chunkCount && nextClaim >= freedUpTo() + window) {
                    ++idleWorkers;
                    freedCv.wait(lock);
                    --idleWorkers;
                }
                if (stop || nextClaim >= chunkCount) return;
                k = nextClaim++;
            }
            TChunk& c = ring[size_t(k % window)];
            c.Reset(chunkBegin(k), chunkLength(k));
            JudgeChunk(source, c, view, *scratch);
            bool wake;
            {
                std::lock_guard lock(mutex);
                judged[size_t(k % window)] = 1;
                wake = awaited == k;
            }
            if (wake) coordCv.notify_one();
        }
    };

    // One writer per output file, each taking the chunks in order.
    auto writer = [&](int side) {
        IChipSink& sink = side == 0 ? kept : rejected;
        for (;;) {
            int64_t k;
            {
                std::unique_lock lock(mutex);
                queuedCv.wait(lock, [&] { return stop || written[side] < handed; });
                if (stop) return;
                k = written[side];
            }
            const TChunk& c = ring[size_t(k % window)];
            const size_t n = side == 0 ? c.Kept : c.Rejected;
            const bool ok = n == 0 || sink.Append(side == 0 ? c.KeptRecords() : c.RejectedRecords(), n);
            bool wakeWorker = false, wakeCoord = false;
            {
                std::lock_guard lock(mutex);
                const int64_t before = freedUpTo();
                if (ok) ++written[side];
                else writeFailed = stop = true;
                wakeWorker = idleWorkers > 0 && freedUpTo() > before;
                wakeCoord = !ok || freedUpTo() == chunkCount;
            }
            if (!ok) {
                freedCv.notify_all();
                queuedCv.notify_all();
            } else if (wakeWorker) {
                freedCv.notify_one();
            }
            if (wakeCoord) coordCv.notify_one();
            if (!ok) return;
        }
    };

    std::vector<std::thread> pool;
    pool.reserve(size_t(threads) + 2);
    for (int w = 0; w < threads; ++w) pool.emplace_back(worker, w);
    pool.emplace_back(writer, 0);
    pool.emplace_back(writer, 1);

    auto finish = [&] {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        freedCv.notify_all();
        queuedCv.notify_all();
        for (auto& t : pool) t.join();
    };

    // The calling thread takes the chunks in order: the tail, the split, the hand-over to the
    // writers, progress and cancel (polled at least every 20 ms).
    for (int64_t k = 0; k < chunkCount;) {
        bool ready = false, failed = false;
        {
            std::unique_lock lock(mutex);
            awaited = k;
            coordCv.wait_for(lock, std::chrono::milliseconds(20),
                             [&] { return judged[size_t(k % window)] || writeFailed; });
            awaited = -1;
            ready = judged[size_t(k % window)];
            failed = writeFailed;
        }
        if (failed) {
            finish();
            res.Error = kWriteError;
            return res;
        }
        if (progress.Cancelled()) {
            finish();
            return cancelled();
        }
        if (!ready) continue;
        TChunk& c = ring[size_t(k % window)];
        if (c.Error.isEmpty() && hasTail) {
            FinishChunk(c, tailView);
            if (c.Error.isEmpty()) SplitChunk(c);
        }
        if (!c.Error.isEmpty()) {
            const QString error = c.Error;
            finish();
            res.Error = error;
            return res;
        }
        res.Kept += int64_t(c.Kept);
        res.Rejected += int64_t(c.Rejected);
        const int64_t done = c.Begin + int64_t(c.Count); // the slot is the writers' from here on
        {
            std::lock_guard lock(mutex);
            judged[size_t(k % window)] = 0;
            handed = k + 1;
        }
        queuedCv.notify_all();
        progress.SetPosition(done);
        ++k;
    }
    // The writers drain the last chunks.
    for (;;) {
        bool failed = false, drained = false;
        {
            std::unique_lock lock(mutex);
            coordCv.wait_for(lock, std::chrono::milliseconds(20),
                             [&] { return writeFailed || freedUpTo() == chunkCount; });
            failed = writeFailed;
            drained = freedUpTo() == chunkCount;
        }
        if (failed) {
            finish();
            res.Error = kWriteError;
            return res;
        }
        if (drained) break;
        if (progress.Cancelled()) {
            finish();
            return cancelled();
        }
    }
    finish();
    res.Ok = true;
    return res;
}

// ---------------------------------------------------------------------------------------------

TFileChipSource::~TFileChipSource() { Close(); }

bool TFileChipSource::Open(const QString& path) {
    Close();
    FPath = path;
    FFd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (FFd < 0) {
        FError = QStringLiteral("无法打开投注结果文件：%1\r\n%2")
                     .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const int64_t size = ChipFileIo::FileSize(FFd);
    uint8_t raw[kChipHeadSize] = {};
    QString bad;
    if (size < kChipHeadSize) {
        bad = QStringLiteral("文件长度不足");
    } else {
        try {
            ChipFileIo::FullRead(FFd, 0, raw, kChipHeadSize, path);
        } catch (const EFileError& e) {
            FError = e.Message();
            Close();
            return false;
        }
        FHead = ChipFileIo::DecodeHead(raw);
        bad = TChipStreamBase::CheckHeader(FHead, size);
    }
    if (!bad.isEmpty()) {
        FError = QStringLiteral("投注结果文件格式错误：%1\r\n%2").arg(QDir::toNativeSeparators(path), bad);
        Close();
        return false;
    }
    return true;
}

void TFileChipSource::Close() {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
}

const TBinChipF* TFileChipSource::Fetch(int64_t first, size_t n, TBinChipF* buffer, QString& error) {
    try {
        ChipFileIo::FullRead(FFd, kChipHeadSize + first * kChipRecordSize, buffer, int64_t(n) * kChipRecordSize,
                             FPath);
    } catch (const EFileError& e) {
        error = e.Message();
        return nullptr;
    }
    return buffer;
}

// ---------------------------------------------------------------------------------------------

TChipFileSink::TChipFileSink(const QString& path) : FTarget(path) {}

TChipFileSink::~TChipFileSink() { Cancel(); }

bool TChipFileSink::Open() {
    Cancel();
    FCount = 0;
    try {
        FFd = ChipFileIo::CreateBeside(FTarget, FTemp);
        const uint8_t zero[kChipHeadSize] = {};
        ChipFileIo::FullWrite(FFd, -1, zero, kChipHeadSize, FTarget);
    } catch (const EFileError& e) {
        FError = e.Message();
        Cancel();
        return false;
    }
    return true;
}

bool TChipFileSink::Append(const TBinChipF* records, size_t count) {
    if (FFd < 0) return false;
    try {
        ChipFileIo::FullWrite(FFd, -1, records, int64_t(count) * kChipRecordSize, FTarget);
    } catch (const EFileError& e) {
        FError = e.Message();
        return false;
    }
    FCount += int64_t(count);
    return true;
}

bool TChipFileSink::Finish() {
    if (FFd < 0) return false;
    TChipFileHead head;
    TChipStreamBase::StoreCounter(head.TotalBets, FCount);
    TChipStreamBase::StoreCounter(head.RecordCount, FCount);
    uint8_t raw[kChipHeadSize];
    ChipFileIo::EncodeHead(head, raw);
    try {
        ChipFileIo::FullWrite(FFd, 0, raw, kChipHeadSize, FTarget);
    } catch (const EFileError& e) {
        FError = e.Message();
        return false;
    }
    return true;
}

bool TChipFileSink::Commit() {
    if (FFd < 0) return false;
    const bool closed = ::close(FFd) == 0;
    FFd = -1;
    if (!closed) {
        FError = QString::fromLocal8Bit(std::strerror(errno));
        Cancel();
        return false;
    }
    try {
        ChipFileIo::RenameOver(FTemp, FTarget);
    } catch (const EFileError& e) {
        FError = e.Message();
        FTemp.clear();
        return false;
    }
    FTemp.clear();
    return true;
}

void TChipFileSink::Cancel() {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
    if (!FTemp.isEmpty()) ::unlink(QFile::encodeName(FTemp).constData());
    FTemp.clear();
}

TFilterRunResult TFilterRun::RunFile(TFilterFactoryBase& factory, const QString& inputPath,
                                     const QString& keptPath, const QString& rejectedPath,
                                     IProgressSink& progress, const TOptions& options) {
    TFilterRunResult res;
    TFileChipSource input;
    if (!input.Open(inputPath)) {
        res.Error = input.ErrorText();
        return res;
    }
    if (input.Head().CompoundCount > 0) {
        res.Error = kNotSingle;
        return res;
    }
    TChipFileSink kept(keptPath), rejected(rejectedPath);
    if (!kept.Open() || !rejected.Open()) {
        res.Error = QStringLiteral("无法写入过滤结果：%1").arg(kept.ErrorText().isEmpty() ? rejected.ErrorText() : kept.ErrorText());
        return res;
    }
    res = Run(factory, input, kept, rejected, progress, options);
    if (!res.Ok) return res; // both sinks discard their files
    input.Close();
    // The rejected bets first: the kept ones may replace the input itself.
    if (!kept.Finish() || !rejected.Finish() || !rejected.Commit() || !kept.Commit()) {
        res.Ok = false;
        res.Error = kWriteError;
    }
    return res;
}

} // namespace dv
