#pragma once
// One pass over the records of a bet stream on all cores: chunks of records read with positioned
// reads into a buffer each thread reuses, every thread adding into a state of its own, the states
// handed back for the caller to join. The calling thread scans too, reports progress and polls
// cancel between its chunks.
#include "unt_ChipStream.h"
#include "unt_ProgressSink.h"

#include <QString>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace dv {

struct TScanOptions {
    int Threads = 0;              // 0: all cores
    int64_t ChunkRecords = 1 << 16;
};

// What a scan ended with.
struct TScanResult {
    bool Ok = false;
    bool Cancelled = false;
    QString Error; // a read error, when neither Ok nor Cancelled
};

// Scans records [first, first + count) of the stream. states is resized to the number of
// threads, each element made by makeState(); fn(state, records, n, index of the first) is called
// for every chunk. Progress counts records scanned.
template <class State, class MakeState, class Fn>
TScanResult ScanStream(const TChipStream& stream, int64_t first, int64_t count, IProgressSink& progress,
                       std::vector<State>& states, MakeState makeState, Fn fn, const TScanOptions& options = {}) {
    TScanResult res;
    count = std::max<int64_t>(count, 0);
    const int64_t chunk = std::max<int64_t>(options.ChunkRecords, 1);
    const int64_t chunks = (count + chunk - 1) / chunk;
    int threads = options.Threads > 0 ? options.Threads : int(std::max(1u, std::thread::hardware_concurrency()));
    threads = int(std::clamp<int64_t>(chunks, 1, threads));
    states.clear();
    states.reserve(size_t(threads));
    for (int t = 0; t < threads; ++t) states.push_back(makeState());

    progress.SetMax(count);
    progress.SetPosition(0);
    std::atomic<int64_t> next{0}, scanned{0};
    std::atomic<bool> stop{false};
    bool polled = false; // by the calling thread only
    std::mutex errorLock;
    QString error;

    auto scan = [&](int t) {
        std::vector<TBinChipF> buf(size_t(std::min(chunk, std::max<int64_t>(count, 1))));
        State& state = states[size_t(t)];
        for (;;) {
            if (stop.load(std::memory_order_relaxed)) return;
            const int64_t k = next.fetch_add(1);
            if (k >= chunks) return;
            const int64_t from = first + k * chunk;
            const int64_t want = std::min(chunk, first + count - from);
            int64_t n = 0;
            try {
                n = stream.ReadChips(from, want, buf.data());
            } catch (const EFileError& e) {
                std::lock_guard lock(errorLock);
                if (error.isEmpty()) error = e.Message();
                stop = true;
                return;
            } catch (const EChipStreamError& e) {
                std::lock_guard lock(errorLock);
                if (error.isEmpty()) error = e.Message();
                stop = true;
                return;
            } catch (const std::exception& e) {
                std::lock_guard lock(errorLock);
                if (error.isEmpty()) error = QString::fromUtf8(e.what());
                stop = true;
                return;
            }
            if (n < want) {
                std::lock_guard lock(errorLock);
                if (error.isEmpty()) error = QStringLiteral("投注结果文件读取失败：记录数与文件长度不符！");
                stop = true;
                return;
            }
            fn(state, buf.data(), size_t(n), from);
            const int64_t total = scanned.fetch_add(n) + n;
            if (t == 0) {
                progress.SetPosition(total);
                polled = true;
                if (progress.Cancelled()) stop = true;
            }
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(size_t(threads - 1));
    for (int t = 1; t < threads; ++t) pool.emplace_back(scan, t);
    scan(0);
    // The calling thread ran out of chunks: it keeps the progress moving and cancel polled until
    // the other threads are done.
    while (threads > 1 && scanned.load() < count && !stop.load()) {
        progress.SetPosition(scanned.load());
        polled = true;
        if (progress.Cancelled()) stop = true;
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (auto& th : pool) th.join();
    // The other threads may have taken every chunk before the calling thread got one: cancel is
    // asked at least once in every scan.
    if (!polled && !stop.load() && progress.Cancelled()) stop = true;
    if (!error.isEmpty()) {
        res.Error = error;
        return res;
    }
    if (stop.load()) {
        res.Cancelled = true;
        return res;
    }
    progress.SetPosition(count);
    res.Ok = true;
    return res;
}

} // namespace dv
