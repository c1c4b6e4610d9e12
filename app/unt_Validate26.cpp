/*
 * Decides which bets of a result stay by how many other bets share front numbers with them, then
 * rewrites the stream with the survivors. Both run methods read all masks into memory, count
 * neighbours, turn the counts into keep flags and pass these to WriteKept. Counting maps a set of
 * front numbers to an array index: one serial pass fills an occurrence table, then worker threads
 * read that table and write just their own output slots. Cancellation is polled between stages,
 * not inside the counting, and the last poll comes before the writer is created.
 */
#include "unt_Validate26.h"

#include "unt_ChipStream.h"
#include "unt_CurLotDef.h"
#include "unt_ProgressSink.h"
#include "unt_ResultTools.h"

#include <QString>
#include <algorithm>
#include <atomic>
#include <bit>
#include <thread>

namespace dv {
namespace {

struct Binom {
    // Row n, column k holds C(n, k) by Pascal's rule. Ranking uses rows 0 to 34 and table sizes
    // use row 35; eight columns allow sets of up to seven numbers.
    int64_t c[41][8] = {};
    Binom() {
        for (int n = 0; n <= 40; ++n) {
            c[n][0] = 1;
            for (int k = 1; k < 8; ++k) c[n][k] = n == 0 ? 0 : c[n - 1][k - 1] + c[n - 1][k];
        }
    }
};
const Binom& B() {
    static const Binom b;
    return b;
}

constexpr uint64_t kFront = (uint64_t(1) << 35) - 1;

// Offsets of the s-subset tables in one array: s = 1..5.
struct Tables {
    // off[s] is where the ranks of size s begin: 0, 35, 630, 7175, 59535, and off[6] = 384167 is
    // the total length.
    int64_t off[7] = {};
    Tables() {
        off[1] = 0;
        for (int s = 1; s <= 5; ++s) off[s + 1] = off[s] + B().c[35][s];
    }
};
const Tables& T() {
    static const Tables t;
    return t;
}

int Threads(int threads) {
    if (threads > 0) return threads;
    // hardware_concurrency may return 0 when the count is unknown, so at least one thread is used.
    return std::max(1u, std::thread::hardware_concurrency());
}

template <class F>
void ParallelFor(size_t n, int threads, F&& f) {
    // A thread has to have about 4096 items to be worth starting. With n = 10000 and four threads
    // allowed, 10000 / 4096 = 2 threads run, and below 8192 items f runs on the calling thread.
    const int t = int(std::min<size_t>(size_t(Threads(threads)), std::max<size_t>(1, n / 4096)));
    if (t <= 1) {
        f(size_t(0), n);
        return;
    }
    std::vector<std::thread> pool;
    // Rounded up so the blocks cover all n items: 12289 items on 3 threads give blocks of 4097,
    // 4097 and 4095.
    const size_t step = (n + size_t(t) - 1) / size_t(t);
    for (int i = 0; i < t; ++i) {
        const size_t a = std::min(n, size_t(i) * step), b = std::min(n, a + step);
        pool.emplace_back([&f, a, b] { f(a, b); });
    }
    // The threads hold a reference to f, so they must end before this function returns.
    for (auto& th : pool) th.join();
}

// The 31 non-empty subsets of the five numbers of a bet, each as (size, rank).
void Subsets(uint64_t front, int* sizes, int* ranks) {
    // All five positions are read below, so front needs five bits set. They come out in ascending
    // order, which the rank formula depends on.
    int p[5];
    int n = 0;
    for (uint64_t m = front; m && n < 5; m &= m - 1) p[n++] = std::countr_zero(m);
    for (int sub = 1; sub < 32; ++sub) {
        int s = 0;
        int64_t r = 0;
        for (int j = 0; j < 5; ++j)
            if (sub & (1 << j)) {
                ++s;
                // The s-th smallest position p adds C(p, s), which numbers the s-subsets from 0
                // without gaps. Positions 1 and 3 give C(1, 1) + C(3, 2) = 4, stored at index 35 +
                // 4 = 39.
                r += B().c[p[j]][s];
            }
        sizes[sub - 1] = s;
        ranks[sub - 1] = int(T().off[s] + r);
    }
}

} // namespace

int TValidate26Func::SubsetRank(uint64_t frontBits) {
    int s = 0;
    int64_t r = 0;
    // Same formula as in Subsets, but without the table offset. Positions 30 to 34 give the
    // highest rank of a five-number set, 324631.
    for (uint64_t m = frontBits & kFront; m; m &= m - 1) r += B().c[std::countr_zero(m)][++s];
    return int(r);
}

void TValidate26Func::CountNeighbours(const std::vector<uint64_t>& masks, std::vector<TNeighbourCounts>& out,
                                      int threads) {
    const size_t n = masks.size();
    out.assign(n, TNeighbourCounts{});
    std::vector<int32_t> occ(size_t(T().off[6]), 0);
    int sizes[31], ranks[31];
    // This pass stays serial because different bets increment the same counters; afterwards occ is
    // only read.
    for (uint64_t m : masks) {
        Subsets(m & kFront, sizes, ranks);
        for (int r : ranks) ++occ[size_t(r)];
    }
    ParallelFor(n, threads, [&](size_t a, size_t b) {
        int sz[31], rk[31];
        for (size_t i = a; i < b; ++i) {
            Subsets(masks[i] & kFront, sz, rk);
            int64_t A[6] = {};
            // The bet itself is in each of its own subsets, hence the - 1. Identical bets
            // elsewhere in the list still count, as neighbours sharing five.
            for (int j = 0; j < 31; ++j) A[sz[j]] += occ[size_t(rk[j])] - 1;
            // A_s = sum_k C(k, s) e_k for k = s..5; solve from the top.
            int64_t e[6] = {};
            // One other bet sharing three numbers gives A_1 = 3, A_2 = 3, A_3 = 1. Then e_3 = 1,
            // e_2 = 3 - 3 * 1 = 0 and e_1 = 3 - 2 * 0 - 3 * 1 = 0.
            for (int s = 5; s >= 1; --s) {
                int64_t v = A[s];
                for (int k = s + 1; k <= 5; ++k) v -= B().c[k][s] * e[k];
                e[s] = v;
            }
            // Bets with no common number show up in no subset, so they are what remains of the n -
            // 1 others.
            int64_t rest = int64_t(n) - 1;
            for (int k = 1; k <= 5; ++k) rest -= e[k];
            e[0] = rest;
            for (int k = 0; k <= 5; ++k) out[i][size_t(k)] = int32_t(e[k]);
        }
    });
}

void TValidate26Func::CountNeighboursByPairs(const std::vector<uint64_t>& masks, std::vector<TNeighbourCounts>& out) {
    out.assign(masks.size(), TNeighbourCounts{});
    for (size_t i = 0; i < masks.size(); ++i)
        for (size_t j = i + 1; j < masks.size(); ++j) {
            // a is how many numbers of bet i are absent from bet j. With five numbers in both, 5 -
            // a are shared, and the same count holds for j.
            const int a = std::popcount(masks[i] & ~masks[j] & kFront);
            ++out[i][size_t(5 - a)];
            ++out[j][size_t(5 - a)];
        }
}

void TValidate26Func::CountSwapNeighbours(const std::vector<uint64_t>& masks, std::vector<int32_t>& out, int threads) {
    // Distinct fronts: a 4-subset counts each present combination once.
    std::vector<uint8_t> present(size_t(B().c[35][5]), 0);
    std::vector<int32_t> occ4(size_t(B().c[35][4]), 0);
    for (uint64_t m : masks) {
        const uint64_t f = m & kFront;
        if (std::popcount(f) != 5) continue;
        uint8_t& p = present[size_t(SubsetRank(f))];
        if (p) continue;
        p = 1;
        // rest & -rest isolates the lowest remaining bit, so each turn removes one number and
        // counts the four that are left.
        for (uint64_t rest = f; rest; rest &= rest - 1) ++occ4[size_t(SubsetRank(f & ~(rest & -rest)))];
    }
    out.assign(masks.size(), 0);
    ParallelFor(masks.size(), threads, [&](size_t a, size_t b) {
        for (size_t i = a; i < b; ++i) {
            const uint64_t f = masks[i] & kFront;
            // Must be the same test as in the first pass: the - 1 below relies on the bet's own
            // front having been counted. Skipped records keep 0.
            if (std::popcount(f) != 5) continue;
            int32_t n = 0;
            // A different front sharing four numbers has exactly one 4-subset in common with f, so
            // it is counted once. The sum is at most 5 * 30 = 150.
            for (uint64_t rest = f; rest; rest &= rest - 1) n += occ4[size_t(SubsetRank(f & ~(rest & -rest)))] - 1;
            out[i] = n;
        }
    });
}

std::vector<uint8_t> TValidate26Func::StandardKeep(const std::vector<TNeighbourCounts>& counts,
                                                   const std::vector<TShotCond>& conds, bool tolerance, int t1,
                                                   int t2) {
    std::vector<uint8_t> keep(counts.size(), 0);
    for (size_t i = 0; i < counts.size(); ++i) {
        int bad = 0;
        bool drop = false;
        for (const TShotCond& c : conds) {
            const int64_t v = counts[i][size_t(std::clamp(c.k, 0, 5))];
            if (v >= c.min && v <= c.max) continue;
            ++bad;
            // Without tolerance the first violation drops the bet and t1 and t2 play no part. With
            // t1 = 1 and t2 = 2, bets violating one or two conditions stay, and those violating
            // none or three go.
            if (!tolerance || bad > t2) {
                drop = true;
                break;
            }
        }
        if (!drop && tolerance && bad < t1) drop = true;
        keep[i] = !drop;
    }
    return keep;
}

namespace {
bool WriteKept(TChipStream& s, const std::vector<uint64_t>& masks, const std::vector<uint8_t>& keep,
               IProgressSink& progress, int64_t* kept) {
    // Tested before the writer exists, so a cancelled run leaves the stream and *kept as they
    // were.
    if (progress.Cancelled()) return false;
    TChipWriter w(s);
    for (size_t i = 0; i < masks.size(); ++i)
        if (keep[i]) w.AddMask(masks[i]);
    // TotalBets is the number of records kept (single bets).
    w.Commit(w.RecordCount(), w.CompoundCount());
    if (kept) *kept = w.RecordCount();
    return true;
}
} // namespace

bool TValidate26Func::RunStandard(TChipStream& s, const std::vector<TShotCond>& conds, bool tolerance, int t1,
                                  int t2, IProgressSink& progress, int64_t* kept) {
    progress.SetInfo(QStringLiteral("正在进行150注校验处理，请稍等 ..."));
    progress.SetPosition(0);
    const std::vector<uint64_t> masks = TResultTools::ReadMasks(s);
    progress.SetMax(int64_t(masks.size()));
    std::vector<TNeighbourCounts> counts;
    CountNeighbours(masks, counts);
    if (progress.Cancelled()) return false;
    std::vector<TShotCond> sorted = conds;
    // Sorted in a copy since the caller's list is const. The order does not change which bets
    // pass, because only the number of violations matters.
    std::stable_sort(sorted.begin(), sorted.end(), [](const TShotCond& a, const TShotCond& b) { return a.k < b.k; });
    const std::vector<uint8_t> keep = StandardKeep(counts, sorted, tolerance, t1, t2);
    progress.SetPosition(int64_t(masks.size()));
    return WriteKept(s, masks, keep, progress, kept);
}

bool TValidate26Func::RunFast(TChipStream& s, int64_t min, int64_t max, IProgressSink& progress, int64_t* kept) {
    progress.SetInfo(QStringLiteral("正在进行162注校验处理，请稍等 ..."));
    progress.SetPosition(0);
    const std::vector<uint64_t> masks = TResultTools::ReadMasks(s);
    progress.SetMax(int64_t(masks.size()));
    std::vector<int32_t> n;
    CountSwapNeighbours(masks, n);
    if (progress.Cancelled()) return false;
    std::vector<uint8_t> keep(masks.size());
    // Both limits are inclusive.
    for (size_t i = 0; i < masks.size(); ++i) keep[i] = n[i] >= min && n[i] <= max;
    progress.SetPosition(int64_t(masks.size()));
    return WriteKept(s, masks, keep, progress, kept);
}

} // namespace dv
