#include "unt_FilterRun.h"

#include "unt_AChipFunc.h"
#include "unt_ChipStream_Base.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace dv {
namespace {

inline bool IsSingle(const TBinChipF& r) {
    const uint64_t m = ChipMask(r);
    return FrontBitCount(m) == 5 && BackBitCount(m) <= 2;
}

const QString kNotSingle = QStringLiteral("投注结果中含有复式投注，请先进行复式分解！");

enum : uint8_t { kKeep = 0, kReject = 1, kPending = 2 };

// Chunk buffers are reused from chunk to chunk, so the run does not keep asking the system
// for fresh pages.
struct TChunk {
    void Reset(int64_t begin, int64_t end) {
        Begin = begin;
        End = end;
        Verdict.clear();
        PendingSum.clear();
        Kept.clear();
        Rejected.clear();
        Done = false;
        Error.clear();
    }
    int64_t Begin = 0;
    int64_t End = 0;
    std::vector<uint8_t> Verdict;    // only with a one-thread tail
    std::vector<int64_t> PendingSum; // sums of the pending bets, in bet order
    std::vector<TBinChipF> Kept;
    std::vector<TBinChipF> Rejected;
    bool Done = false;
    QString Error;
};

struct TSetView {
    TFilter* const* Filters = nullptr;
    int Parallel = 0; // filters [0, Parallel) run here
    int Count = 0;
    int32_t TotalMin = 0;
    int32_t TotalMax = 0;
};

// Judges the bets of one chunk with the filters [0, view.Parallel). When filters remain for
// the one-thread tail, undecided bets are marked pending with their running sums.
void JudgeChunk(const TBinChipF* records, TChunk& c, const TSetView& v) {
    const bool tail = v.Parallel < v.Count;
    const size_t n = size_t(c.End - c.Begin);
    if (tail) c.Verdict.assign(n, kKeep);
    else {
        c.Kept.reserve(n);
        c.Rejected.reserve(n);
    }
    for (int64_t i = c.Begin; i < c.End; ++i) {
        const TBinChipF& r = records[i];
        if (!IsSingle(r)) {
            c.Error = kNotSingle;
            return;
        }
        FltChipF = r;
        TAChipFunc::BinChipToCodes(r, FltChipD);
        const TBetText text;
        int64_t sum = 0;
        bool rejected = TFilterFactoryBase::RejectedWithin(v.Filters, 0, v.Parallel, sum, v.TotalMax, text);
        if (tail) {
            if (rejected) c.Verdict[size_t(i - c.Begin)] = kReject;
            else {
                c.Verdict[size_t(i - c.Begin)] = kPending;
                c.PendingSum.push_back(sum);
            }
            continue;
        }
        if (!rejected) rejected = sum < v.TotalMin;
        (rejected ? c.Rejected : c.Kept).push_back(r);
    }
}

// The one-thread tail of a chunk: the remaining filters for the pending bets, in bet order.
void FinishChunk(const TBinChipF* records, TChunk& c, const TSetView& v) {
    if (c.Verdict.empty()) return;
    c.Kept.reserve(c.Verdict.size());
    c.Rejected.reserve(c.Verdict.size());
    size_t p = 0;
    for (int64_t i = c.Begin; i < c.End; ++i) {
        uint8_t& verdict = c.Verdict[size_t(i - c.Begin)];
        if (verdict == kPending) {
            const TBinChipF& r = records[i];
            FltChipF = r;
            TAChipFunc::BinChipToCodes(r, FltChipD);
            const TBetText text;
            int64_t sum = c.PendingSum[p++];
            bool rejected = TFilterFactoryBase::RejectedWithin(v.Filters, v.Parallel, v.Count, sum, v.TotalMax, text);
            if (!rejected) rejected = sum < v.TotalMin;
            verdict = rejected ? kReject : kKeep;
        }
        (verdict == kReject ? c.Rejected : c.Kept).push_back(records[i]);
    }
    c.Verdict.clear();
    c.PendingSum.clear();
}

bool WriteChunk(TChunk& c, IChipSink& kept, IChipSink& rejected, TFilterRunResult& res) {
    if (!c.Kept.empty() && !kept.Append(c.Kept.data(), c.Kept.size())) return false;
    if (!c.Rejected.empty() && !rejected.Append(c.Rejected.data(), c.Rejected.size())) return false;
    res.Kept += int64_t(c.Kept.size());
    res.Rejected += int64_t(c.Rejected.size());
    return true;
}

const QString kWriteError = QStringLiteral("写入过滤结果时发生错误！");
const QString kCancelled = QStringLiteral("过滤操作被取消！");

} // namespace

TFilterRunResult TFilterRun::Run(TFilterFactoryBase& factory, const TBinChipF* records, int64_t count,
                                 IChipSink& kept, IChipSink& rejected, IProgressSink& progress,
                                 const TOptions& options) {
    TFilterRunResult res;
    progress.SetMax(count);
    progress.SetPosition(0);
    const int64_t chunkSize = std::max(1, options.ChunkRecords);
    const int64_t chunkCount = (count + chunkSize - 1) / chunkSize;

    std::vector<TFilter*> originals;
    for (int i = 0; i < factory.GetCount(); ++i) originals.push_back(factory.GetFilter(i));
    const int nFilters = int(originals.size());

    int threads = options.Threads;
    if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
    threads = int(std::min<int64_t>(threads, std::max<int64_t>(1, chunkCount)));

    // One thread: the reference run, with the factory's own filters.
    if (threads == 1) {
        const TSetView view{originals.data(), nFilters, nFilters, factory.TotalErrMin, factory.TotalErrMax};
        TChunk c;
        for (int64_t k = 0; k < chunkCount; ++k) {
            if (progress.Cancelled()) {
                res.Cancelled = true;
                res.Error = kCancelled;
                return res;
            }
            c.Reset(k * chunkSize, std::min(count, k * chunkSize + chunkSize));
            try {
                JudgeChunk(records, c, view);
            } catch (const std::exception& e) {
                c.Error = QString::fromLocal8Bit(e.what());
            }
            if (!c.Error.isEmpty()) {
                res.Error = c.Error;
                return res;
            }
            if (!WriteChunk(c, kept, rejected, res)) {
                res.Error = kWriteError;
                return res;
            }
            progress.SetPosition(c.End);
        }
        res.Ok = !progress.Cancelled();
        if (!res.Ok) {
            res.Cancelled = true;
            res.Error = kCancelled;
        }
        return res;
    }

    // Worker copies of the leading filters that have one; the rest form the one-thread tail.
    int parallel = 0;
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
        ++parallel;
    }
    const TSetView tailView{originals.data(), parallel, nFilters, factory.TotalErrMin, factory.TotalErrMax};

    std::mutex mutex;
    std::condition_variable chunkDone;  // a worker finished a chunk
    std::condition_variable slotFree;   // the writer freed a place in the window
    std::deque<std::unique_ptr<TChunk>> window; // chunks [written, written + window.size())
    std::vector<std::unique_ptr<TChunk>> spare; // written chunks, buffers kept
    const int64_t windowSize = int64_t(threads) * 4;
    int64_t written = 0;
    int64_t nextChunk = 0;
    bool stop = false;

    auto worker = [&](int w) {
        const TSetView view{workerFilters[size_t(w)].data(), parallel, nFilters, factory.TotalErrMin,
                            factory.TotalErrMax};
        for (;;) {
            TChunk* c = nullptr;
            {
                std::unique_lock lock(mutex);
                slotFree.wait(lock, [&] { return stop || nextChunk >= chunkCount || nextChunk < written + windowSize; });
                if (stop || nextChunk >= chunkCount) return;
                const int64_t k = nextChunk++;
                std::unique_ptr<TChunk> chunk;
                if (!spare.empty()) {
                    chunk = std::move(spare.back());
                    spare.pop_back();
                } else {
                    chunk = std::make_unique<TChunk>();
                }
                chunk->Reset(k * chunkSize, std::min(count, k * chunkSize + chunkSize));
                c = chunk.get();
                window.push_back(std::move(chunk)); // k == written + window.size() - 1
            }
            try {
                JudgeChunk(records, *c, view);
            } catch (const std::exception& e) {
                c->Error = QString::fromLocal8Bit(e.what());
            } catch (...) {
                c->Error = QStringLiteral("过滤时发生未知错误！");
            }
            {
                std::lock_guard lock(mutex);
                c->Done = true;
            }
            chunkDone.notify_all();
        }
    };

    std::vector<std::thread> pool;
    pool.reserve(size_t(threads));
    for (int w = 0; w < threads; ++w) pool.emplace_back(worker, w);

    auto finish = [&] {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        slotFree.notify_all();
        for (auto& t : pool) t.join();
    };

    while (written < chunkCount) {
        std::unique_ptr<TChunk> c;
        {
            std::unique_lock lock(mutex);
            chunkDone.wait_for(lock, std::chrono::milliseconds(20),
                               [&] { return !window.empty() && window.front()->Done; });
            if (!window.empty() && window.front()->Done) {
                c = std::move(window.front());
                window.pop_front();
            }
        }
        if (progress.Cancelled()) {
            finish();
            res.Cancelled = true;
            res.Error = kCancelled;
            return res;
        }
        if (!c) continue;
        if (c->Error.isEmpty()) {
            try {
                FinishChunk(records, *c, tailView);
            } catch (const std::exception& e) {
                c->Error = QString::fromLocal8Bit(e.what());
            }
        }
        if (!c->Error.isEmpty()) {
            finish();
            res.Error = c->Error;
            return res;
        }
        if (!WriteChunk(*c, kept, rejected, res)) {
            finish();
            res.Error = kWriteError;
            return res;
        }
        const int64_t done = c->End;
        {
            std::lock_guard lock(mutex);
            ++written;
            spare.push_back(std::move(c));
        }
        slotFree.notify_all();
        progress.SetPosition(done);
    }
    finish();
    res.Ok = true;
    return res;
}

// ---------------------------------------------------------------------------------------------

TChipFileSink::TChipFileSink(const QString& path) : FFile(path) {}

bool TChipFileSink::Open() {
    if (!FFile.open(QIODevice::WriteOnly)) return false;
    const TChipFileHead head;
    return FFile.write(reinterpret_cast<const char*>(&head), sizeof head) == qint64(sizeof head);
}

bool TChipFileSink::Append(const TBinChipF* records, size_t count) {
    const qint64 bytes = qint64(count * sizeof(TBinChipF));
    FCount += int64_t(count);
    return FFile.write(reinterpret_cast<const char*>(records), bytes) == bytes;
}

bool TChipFileSink::Finish() {
    TChipFileHead head;
    head.TotalBets = int32_t(FCount);
    head.RecordCount = int32_t(FCount);
    if (!FFile.seek(0)) return false;
    if (FFile.write(reinterpret_cast<const char*>(&head), sizeof head) != qint64(sizeof head)) return false;
    return FFile.flush();
}

bool TChipFileSink::Commit() { return FFile.commit(); }

void TChipFileSink::Cancel() { FFile.cancelWriting(); }

QString TChipFileSink::ErrorText() const { return FFile.errorString(); }

TFilterRunResult TFilterRun::RunFile(TFilterFactoryBase& factory, const QString& inputPath,
                                     const QString& keptPath, const QString& rejectedPath,
                                     IProgressSink& progress, const TOptions& options) {
    TFilterRunResult res;
    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly)) {
        res.Error = QStringLiteral("无法打开投注结果文件：%1").arg(inputPath);
        return res;
    }
    TChipFileHead head;
    const qint64 size = input.size();
    if (size < qint64(sizeof head) || input.read(reinterpret_cast<char*>(&head), sizeof head) != qint64(sizeof head) ||
        head.RecordSize != 7 || head.RecordCount < 0 || head.TotalBets < 0 || head.CompoundCount < 0 ||
        qint64(sizeof head) + qint64(head.RecordCount) * 7 != size) {
        res.Error = QStringLiteral("投注结果文件格式错误：%1").arg(inputPath);
        return res;
    }
    if (head.CompoundCount > 0) {
        res.Error = kNotSingle;
        return res;
    }
    const int64_t count = head.RecordCount;
    const uchar* map = nullptr;
    std::vector<TBinChipF> buffer;
    if (count > 0) {
        map = input.map(qint64(sizeof head), count * 7);
        if (!map) {
            buffer.resize(size_t(count));
            input.seek(qint64(sizeof head));
            if (input.read(reinterpret_cast<char*>(buffer.data()), count * 7) != count * 7) {
                res.Error = QStringLiteral("读取投注结果文件时发生错误：%1").arg(inputPath);
                return res;
            }
        }
    }
    const TBinChipF* records = map ? reinterpret_cast<const TBinChipF*>(map) : buffer.data();

    TChipFileSink kept(keptPath), rejected(rejectedPath);
    if (!kept.Open() || !rejected.Open()) {
        res.Error = QStringLiteral("无法写入过滤结果：%1").arg(kept.ErrorText().isEmpty() ? rejected.ErrorText() : kept.ErrorText());
        kept.Cancel();
        rejected.Cancel();
        return res;
    }
    res = Run(factory, records, count, kept, rejected, progress, options);
    if (!res.Ok) {
        kept.Cancel();
        rejected.Cancel();
        return res;
    }
    if (!kept.Finish() || !rejected.Finish()) {
        kept.Cancel();
        rejected.Cancel();
        res.Ok = false;
        res.Error = kWriteError;
        return res;
    }
    if (map) input.unmap(const_cast<uchar*>(map));
    input.close();
    // The rejected bets first: the kept ones may replace the input itself.
    if (!rejected.Commit() || !kept.Commit()) {
        res.Ok = false;
        res.Error = kWriteError;
    }
    return res;
}

} // namespace dv
