/*
 * Counts how many numbers the bets of a stream share with a list of compounds, and writes the
 * counts as HTML table rows. Worker threads take chunks of records from a shared counter, turn
 * them into 64-bit masks and feed them to a private TCounter, so counting itself needs no lock.
 * The calling thread meanwhile reports progress and polls for cancel, then joins the workers and
 * adds their histograms together. The totals are written only after a complete pass; a cancelled
 * or failed one leaves them at zero.
 */
#include "unt_HitStat.h"

#include "unt_ShareFunc.h"

#include "unt_ChipStream_Base.h"
#include "unt_CurLotDef.h"
#include "unt_LtcFunc_Base.h"
#include "unt_ProgressSink.h"

#include <algorithm>
#include <bit>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace dv {

namespace {

// Bytes in front of the first record: record k starts at kHeadSize + k * kChipRecordSize.
constexpr int64_t kHeadSize = 32;

// The counting of one worker. Bets of one front follow each other after a split (the back
// pairs of a front combination): the front hits of a compound are taken once per such run and
// added to the run's spread over shared back numbers, which is worked out once per distinct
// back part of the compounds (and not at all when the run's back numbers repeat those of the run
// before, as after a split or a filter that reads only front numbers).
class TCounter {
public:
    // Keeps a reference to the compounds, so that vector must outlive the counter and stay
    // unchanged. Compounds with back parts A, B, A get back indexes 0, 1, 0, and the work for A is
    // then done once.
    explicit TCounter(const std::vector<uint64_t>& compounds) : FCompounds(compounds) {
        const size_t n = compounds.size();
        FFront.resize(n);
        FBackIndex.resize(n);
        for (size_t c = 0; c < n; ++c) {
            FFront[c] = compounds[c] & kFrontMaskBits;
            const uint64_t back = compounds[c] & kBackMaskBits;
            auto it = std::find(FBacks.begin(), FBacks.end(), back);
            if (it == FBacks.end()) {
                FBacks.push_back(back);
                it = FBacks.end() - 1;
            }
            FBackIndex[c] = uint32_t(it - FBacks.begin());
        }
        for (uint64_t b : FBacks) {
            std::vector<int> numbers;
            for (int x = 0; x < 12; ++x)
                if (b & (uint64_t(1) << (40 + x))) numbers.push_back(x);
            FBackNumbers.push_back(std::move(numbers));
        }
        FHist.assign(n, THitStat::THistogram{});
        FBackCounts.assign(FBacks.size() * kBackBuckets, 0);
    }

    // Only neighbouring bets with equal fronts form a run. A run cut by a chunk border is counted
    // as two, which gives the same totals, so input in any order is counted correctly and grouping
    // affects speed alone.
    void Add(const uint64_t* masks, size_t n) {
        size_t i = 0;
        while (i < n) {
            const uint64_t front = masks[i] & kFrontMaskBits;
            size_t j = i + 1;
            while (j < n && (masks[j] & kFrontMaskBits) == front) ++j;
            // For a very short run, direct counting replaces the set-up of the back counts; it
            // also leaves the kept back counts untouched for the next long run.
            if (j - i < kShortRun) {
                for (size_t k = i; k < j; ++k) AddOne(masks[k]);
            } else {
                AddRun(front, masks + i, j - i);
            }
            i = j;
        }
    }

    std::vector<THitStat::THistogram>& Hist() { return FHist; }

private:
    static constexpr size_t kShortRun = 4;
    static constexpr int kBackBuckets = 13; // 0..12 shared back numbers

    void AddOne(uint64_t m) {
        for (size_t c = 0; c < FCompounds.size(); ++c) {
            // Front and back numbers occupy separate bits, so one AND and one bit count give the
            // hits of both parts together.
            const int hits = PopCount64(m & FCompounds[c]);
            ++FHist[c][size_t(std::min(hits, 7))];
        }
    }

    // Shifts the spread over shared back numbers by the front hits. With 3 front hits and back
    // counts 45, 20, 1, the histogram gains 45 at 3, 20 at 4 and 1 at 5.
    void AddRun(uint64_t front, const uint64_t* masks, size_t n) {
        // SameBacks stores the new back parts when it answers false, so BackCounts has to follow
        // at once; otherwise the next equal run would use stale counts.
        if (!SameBacks(masks, n)) BackCounts(masks, n);
        for (size_t c = 0; c < FCompounds.size(); ++c) {
            const int fh = PopCount64(front & FFront[c]);
            const int64_t* counts = &FBackCounts[size_t(FBackIndex[c]) * kBackBuckets];
            THitStat::THistogram& h = FHist[c];
            // Buckets above FMost are zero, so the loop can stop there; sums beyond 7 fall into
            // the last bin.
            for (int k = 0; k <= FMost; ++k) h[size_t(std::min(fh + k, 7))] += counts[k];
        }
    }

    // Whether the run's back parts are those of the last run worked out (they are kept).
    bool SameBacks(const uint64_t* masks, size_t n) {
        // The comparison goes position by position. The same back parts in another order count as
        // different, which costs a recount but gives the same result.
        bool same = FLastBacks.size() == n;
        for (size_t k = 0; same && k < n; ++k) same = FLastBacks[k] == (masks[k] & kBackMaskBits);
        if (same) return true;
        FLastBacks.resize(n);
        for (size_t k = 0; k < n; ++k) FLastBacks[k] = masks[k] & kBackMaskBits;
        return false;
    }

    // The run's bets by shared back numbers, for each distinct back part.
    void BackCounts(const uint64_t* masks, size_t n) {
        std::fill(FBackCounts.begin(), FBackCounts.end(), 0);
        bool pairs = true;
        // The fast way below holds only if every bet has exactly two back numbers; a single
        // exception sends the whole run through the general count.
        for (size_t k = 0; pairs && k < n; ++k) pairs = PopCount64(masks[k] & kBackMaskBits) == 2;
        if (!pairs) {
            FMost = 0;
            for (size_t d = 0; d < FBacks.size(); ++d) {
                int64_t* counts = &FBackCounts[d * kBackBuckets];
                for (size_t k = 0; k < n; ++k) {
                    // FBacks holds back bits only, so the front numbers of the bet drop out of
                    // this AND.
                    const int hits = PopCount64(masks[k] & FBacks[d]);
                    ++counts[hits];
                    FMost = std::max(FMost, hits);
                }
            }
            return;
        }
        // Every bet holds two back numbers: from the counts of each number and of each pair,
        // a part shares both numbers with the pairs inside it and one with the rest it meets.
        int64_t single[12] = {};
        int64_t pair[12][12] = {};
        for (size_t k = 0; k < n; ++k) {
            const uint64_t b = (masks[k] & kBackMaskBits) >> 40;
            // With exactly two bits set, lo is smaller than hi, so only the half of pair above the
            // diagonal is filled.
            const int lo = std::countr_zero(b), hi = 63 - std::countl_zero(b);
            ++single[lo];
            ++single[hi];
            ++pair[lo][hi];
        }
        FMost = 2;
        for (size_t d = 0; d < FBacks.size(); ++d) {
            const std::vector<int>& nums = FBackNumbers[d];
            // touched counts a bet twice when both its numbers lie in the part, hence the 2 * both
            // below. For all 66 back pairs and a part of two numbers, touched is 22 and both is 1,
            // which gives 20 bets sharing one number and 45 sharing none.
            int64_t both = 0, touched = 0;
            for (size_t a = 0; a < nums.size(); ++a) {
                touched += single[nums[a]];
                // The numbers were collected in ascending order, so the smaller index comes first,
                // as pair expects.
                for (size_t b = a + 1; b < nums.size(); ++b) both += pair[nums[a]][nums[b]];
            }
            int64_t* counts = &FBackCounts[d * kBackBuckets];
            counts[2] = both;
            counts[1] = touched - 2 * both;
            counts[0] = int64_t(n) - counts[1] - counts[2];
        }
    }

    const std::vector<uint64_t>& FCompounds;
    std::vector<uint64_t> FFront;
    std::vector<uint32_t> FBackIndex;
    std::vector<uint64_t> FBacks;                 // the distinct back parts
    std::vector<std::vector<int>> FBackNumbers;   // their numbers (0..11)
    std::vector<int64_t> FBackCounts;             // per distinct back part: the run's bets by shared back numbers
    std::vector<uint64_t> FLastBacks;             // the back parts of the run they were worked out for
    int FMost = 0;                                // the most shared back numbers in them
    std::vector<THitStat::THistogram> FHist;
};

QString Num2(double v) { return QString::asprintf("%0.2f", v); }

} // namespace

// Keeps a reference to the stream, which must outlive this source. A negative record counter is
// taken as 0, and the division below drops an incomplete record at the end of the file.
TOpenStreamSource::TOpenStreamSource(const TChipStreamBase& stream)
    : FStream(stream), FCount(std::max<int64_t>(0, stream.RecordCount)) {
    // A counter that runs past the file would read beyond its end.
    const int64_t inFile = std::max<int64_t>(0, (stream.FileSize() - kHeadSize) / kChipRecordSize);
    FCount = std::min(FCount, inFile);
}

// Turns exceptions into a null result with a reason, because an exception leaving a worker thread
// would end the process. The buffer must have room for n records.
const TBinChipF* TOpenStreamSource::Fetch(int64_t first, size_t n, TBinChipF* buffer, QString& error) {
    try {
        FStream.ReadAt(kHeadSize + first * kChipRecordSize, buffer, int64_t(n) * kChipRecordSize);
        return buffer;
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        error = QStringLiteral("读取投注结果失败。");
    }
    return nullptr;
}

bool THitStat::Count(IChipSource& source, const std::vector<uint64_t>& compounds, std::vector<THistogram>& out,
                     IProgressSink& progress, QString& error, const TOptions& options) {
    error.clear();
    // Sized and zeroed before any early return, so the caller finds one histogram per compound
    // even when nothing was counted.
    out.assign(compounds.size(), THistogram{});
    const int64_t count = source.Count();
    progress.SetMax(count);
    progress.SetPosition(0);
    if (compounds.empty() || count <= 0) return !progress.Cancelled();

    const int64_t chunk = std::max(1, options.ChunkRecords);
    // Rounds up so that the remainder gets a chunk: 100000 records in chunks of 65536 make 2.
    const int64_t chunks = (count + chunk - 1) / chunk;
    // hardware_concurrency may return 0 when the number of cores is unknown, hence the floor of 1.
    int threads = options.Threads > 0 ? options.Threads : int(std::max(1u, std::thread::hardware_concurrency()));
    threads = int(std::min<int64_t>(threads, chunks));

    std::atomic<int64_t> nextChunk{0};
    std::atomic<int64_t> done{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable cv;
    int running = threads;
    QString readError;
    std::vector<TCounter> counters;
    counters.reserve(size_t(threads));
    for (int t = 0; t < threads; ++t) counters.emplace_back(compounds);

    auto work = [&](TCounter& counter) {
        std::vector<TBinChipF> buffer(static_cast<size_t>(chunk));
        std::vector<uint64_t> masks(static_cast<size_t>(chunk));
        QString why;
        for (;;) {
            // Looked at once per chunk, so after a cancel each worker still finishes the chunk in
            // hand.
            if (stop.load(std::memory_order_relaxed)) break;
            // The atomic increment gives every chunk index to exactly one worker.
            const int64_t k = nextChunk.fetch_add(1);
            if (k >= chunks) break;
            const int64_t first = k * chunk;
            const size_t n = size_t(std::min(chunk, count - first));
            const TBinChipF* records = source.Fetch(first, n, buffer.data(), why);
            if (!records) {
                std::lock_guard<std::mutex> lock(mutex);
                // The first failure keeps its text; later ones from other workers do not overwrite
                // it.
                if (readError.isEmpty()) readError = why.isEmpty() ? QStringLiteral("读取投注结果失败。") : why;
                stop = true;
                break;
            }
            LoadChipMasks(records, n, masks.data());
            counter.Add(masks.data(), n);
            done.fetch_add(int64_t(n), std::memory_order_relaxed);
        }
        // running changes under the mutex the caller waits with, so the last worker's notification
        // cannot slip in between its check and its wait.
        std::lock_guard<std::mutex> lock(mutex);
        --running;
        cv.notify_all();
    };

    // The workers count; the calling thread shows progress and looks at cancel meanwhile.
    std::vector<std::thread> pool;
    // std::ref is needed because std::thread would otherwise copy the counter, and the counts
    // would be lost.
    for (int t = 0; t < threads; ++t) pool.emplace_back(work, std::ref(counters[size_t(t)]));
    bool cancelled = false;
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex);
        // Wakes as soon as the last worker ends, otherwise after 50 ms for a progress update.
        if (cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return running == 0; })) break;
        // Progress calls run without the lock, so a slow display does not hold up a worker that is
        // finishing.
        lock.unlock();
        progress.SetPosition(done.load());
        if (!cancelled && progress.Cancelled()) {
            // The loop goes on after a cancel, since the threads use local variables of this
            // function and must end before it returns.
            cancelled = true;
            stop = true;
        }
    }
    for (std::thread& t : pool) t.join();

    // A read error takes precedence over a cancel, so its reason still reaches the caller.
    if (!readError.isEmpty()) {
        error = readError;
        return false;
    }
    if (cancelled || progress.Cancelled()) return false;
    for (TCounter& c : counters)
        for (size_t i = 0; i < out.size(); ++i)
            for (size_t k = 0; k < 8; ++k) out[i][k] += c.Hist()[i][k];
    progress.SetPosition(count);
    return true;
}

// Bets in bin 7 weigh exactly 7 even if they share more. Two bets with 3 hits and two with 4 give
// (6 + 8) / 4 = 3.5.
double THitStat::Average(const THistogram& h, int64_t bets) {
    if (bets <= 0) return 0.0;
    double sum = 0;
    for (size_t i = 0; i < h.size(); ++i) sum += double(i) * double(h[i]);
    return sum / double(bets);
}

double THitStat::Percent(int64_t count, int64_t bets) { return bets <= 0 ? 0.0 : double(count) * 100.0 / double(bets); }

// The number, item and average cells span both rows, so the second row holds just the eight hit
// counts.
QString THitStat::HeadRows() {
    QString s = QStringLiteral(
        "<tr align=\"center\"><td nowrap rowspan=2><b>序号</b></td><td nowrap rowspan=2><b>统计项目</b></td>"
        "<td colspan=8><b>号码匹配个数</b></td><td nowrap rowspan=2><b>平均<br>命中</b></td></tr><tr align=\"center\">");
    for (int k = 0; k <= 7; ++k) s += QStringLiteral("<td><b>%1</b></td>").arg(k);
    s += QStringLiteral("</tr>");
    return s;
}

// The number and average cells span both rows; the second row therefore starts at its label, and
// its percentages line up under the counts.
QString THitStat::CompoundRows(int number, const THistogram& h, int64_t bets) {
    QString s = QStringLiteral("<tr align=\"center\"><td nowrap rowspan=2><b>%1</b></td><td>结果注数</td>").arg(number);
    for (int64_t c : h) s += QStringLiteral("<td>%1</td>").arg(c);
    s += QStringLiteral("<td nowrap rowspan=2>") + Num2(Average(h, bets)) + QStringLiteral("</td></tr>");
    s += QStringLiteral("<tr align=\"center\"><td nowrap>百分比(%)</td>");
    for (int64_t c : h) s += QStringLiteral("<td><font color=\"#aa0000\">") + Num2(Percent(c, bets)) + QStringLiteral("</font></td>");
    s += QStringLiteral("</tr>");
    return s;
}

// When the template has no "#content#" mark, a bare page is built around the rows, and the caption
// and update time are not shown.
QString THitStat::FillPage(const QString& templateText, const QString& caption, const QString& content,
                           const QString& updateTime) {
    if (!templateText.contains(QLatin1String("#content#")))
        return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\" cellspacing=\"0\" "
                              "cellpadding=\"2\">")
               + content + QStringLiteral("</table></body></html>");
    return TShareFunc::FillPageTemplate(templateText, caption, content, updateTime);
}

} // namespace dv
