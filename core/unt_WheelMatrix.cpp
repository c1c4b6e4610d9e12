/*
 * Finds, builds, checks and stores wheels: sets of K-number lines out of n numbers such that every
 * N-number subset (a target) shares at least M numbers with some line. Lines and targets are
 * 64-bit masks in which bit i stands for index i + 1, and targets are numbered by their rank so
 * that plain arrays can hold their counts. Ensure first looks for an existing file; otherwise
 * Generate runs several independent searches on a thread pool, keeps the shortest result, and
 * Verify must accept it before it is written. The searches share a read-only Problem and one stop
 * flag, and everything else belongs to a single chain.
 */
#include "unt_WheelMatrix.h"

#include "unt_AppPath.h"
#include "unt_TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <set>
#include <thread>

namespace dv {
namespace {

// Pascal's triangle up to row 64, whose largest entry, C(64,32), still fits in 64 bits. Row 0
// never enters the inner loop, so row n - 1 is not read for it.
struct BinomialTable {
    uint64_t c[65][65]{};
    BinomialTable() {
        for (int n = 0; n <= 64; ++n) {
            c[n][0] = 1;
            for (int k = 1; k <= n; ++k) c[n][k] = c[n - 1][k - 1] + (k <= n - 1 ? c[n - 1][k] : 0);
        }
    }
};
// The table is built once on first use; initialisation of a function static is thread-safe.
const BinomialTable& Bin() {
    static const BinomialTable t;
    return t;
}

// Advances s itself, so repeated calls with the same variable give a sequence of different values.
uint64_t SplitMix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// xoshiro256**: fast and good enough for the search; seeded from the key so runs repeat.
struct Rng {
    uint64_t s[4];
    explicit Rng(uint64_t seed) {
        // SplitMix moves the local seed on with each call, so one number fills all four state
        // words with unrelated values.
        for (auto& v : s) v = SplitMix(seed);
    }
    uint64_t Next() {
        const uint64_t r = std::rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = std::rotl(s[3], 45);
        return r;
    }
    // Scales a 32-bit random value to 0..n-1 by multiplying and keeping the high half, without a
    // division. With n = 6, the value 0x80000000 gives 3. For n = 0 the result is 0.
    uint32_t Below(uint32_t n) { return uint32_t((uint64_t(uint32_t(Next() >> 32)) * n) >> 32); }
    // The top 53 bits divided by 2^53, so the result lies in [0, 1) and 1 itself never occurs.
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
};

// All k-subsets of m positions as position masks.
std::vector<uint64_t> Subsets(int m, int k) {
    std::vector<uint64_t> out;
    // An impossible size gives an empty list while k = 0 gives one empty mask. Loops over pairs of
    // lists rely on this: the first contributes no pairs, the second leaves the other list as it
    // is.
    if (k < 0 || k > m) return out;
    if (k == 0) {
        out.push_back(0);
        return out;
    }
    // Starts with the k lowest bits and climbs through all masks with k bits in rising order. The
    // limit needs m below 64.
    uint64_t v = (uint64_t(1) << k) - 1;
    const uint64_t limit = uint64_t(1) << m;
    while (v < limit) {
        out.push_back(v);
        const uint64_t t = v | (v - 1);
        // Next larger number with the same count of set bits. From 0110, t is 0111, t + 1 is 1000,
        // and the shifted part puts the one spare bit back at the bottom, which gives 1001.
        v = (t + 1) | (((~t & -~t) - 1) >> (std::countr_zero(v) + 1));
    }
    return out;
}

// Spreads a position mask over the listed elements.
inline uint64_t Spread(uint64_t pos, const int* elems) {
    // Bit i of pos selects elems[i]: positions 0 and 2 over the elements {2, 5, 9} give bits 2 and
    // 9. This lets one precomputed pattern serve every line.
    uint64_t m = 0;
    while (pos) {
        m |= uint64_t(1) << elems[std::countr_zero(pos)];
        pos &= pos - 1;
    }
    return m;
}

// Lists the set bits in ascending order and returns their count; out needs room for every set bit.
inline int Elements(uint64_t mask, int* out) {
    int k = 0;
    while (mask) {
        out[k++] = std::countr_zero(mask);
        mask &= mask - 1;
    }
    return k;
}

// The fixed shape of one wheel problem: ranks of target subsets and the subset patterns that
// the moves and the coverage enumeration walk through.
struct Problem {
    int n = 0, K = 0, N = 0, M = 0;
    uint64_t full = 0;
    uint32_t targets = 0;
    // rank[p][i] is C(p, i), the share of the i-th smallest number p in a target's rank.
    uint32_t rank[64][65]{};
    std::vector<uint64_t> swapIn;  // (M-1)-subsets of the K-1 kept line positions
    std::vector<uint64_t> swapOut; // (N-M)-subsets of the n-K-1 positions outside both lines
    struct Part {
        std::vector<uint64_t> in, out; // j of the line's K positions, N-j of the other n-K
    };
    std::vector<Part> parts;
    std::vector<Part> lineParts; // lines through a target: j of its N numbers, K-j of the other n-N
    // How many lines share at least M numbers with one given target. By symmetry it is the same
    // for every target.
    uint64_t linesThrough = 0;

    explicit Problem(const TWheelKey& k) : n(k.K > 0 ? k.n : 0), K(k.K), N(k.N), M(k.M) {
        const auto& b = Bin();
        // A shift by 64 would be undefined, hence the separate case.
        full = n >= 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1;
        targets = uint32_t(b.c[n][N]);
        // Entries too large for 32 bits are clamped, not wrapped, so that Unrank still sees them
        // as greater than any rank it looks for.
        for (int p = 0; p < 64; ++p)
            for (int i = 0; i <= 64; ++i) rank[p][i] = i <= p ? uint32_t(std::min<uint64_t>(b.c[p][i], UINT32_MAX)) : 0;
        // When a line swaps one number for another, only targets with exactly M-1 of its K-1 kept
        // numbers and one of the two swapped ones cross the threshold. The other N-M numbers of
        // such a target lie outside both lines, and these two lists hold those choices.
        swapIn = Subsets(K - 1, M - 1);
        swapOut = Subsets(n - K - 1, N - M);
        // A target is covered when it shares j numbers with the line, j from M up to the smaller
        // of K and N. Each j is a separate part, and parts without any combination are left out.
        for (int j = M; j <= std::min(K, N); ++j) {
            Part part;
            part.in = Subsets(K, j);
            part.out = Subsets(n - K, N - j);
            if (!part.in.empty() && !part.out.empty()) parts.push_back(std::move(part));
            Part lp;
            lp.in = Subsets(N, j);
            lp.out = Subsets(n - N, K - j);
            linesThrough += lp.in.size() * lp.out.size();
            if (!lp.in.empty() && !lp.out.empty()) lineParts.push_back(std::move(lp));
        }
    }

    // Colex rank of an N-subset.
    uint32_t Rank(uint64_t m) const {
        // Adds C(p, i) for the i-th smallest number p. The mask {0, 2, 3} gives C(0,1) + C(2,2) +
        // C(3,3) = 0 + 1 + 1 = 2. Ranks run from 0 to targets - 1 without gaps.
        uint32_t r = 0;
        int i = 1;
        while (m) {
            r += rank[std::countr_zero(m)][i++];
            m &= m - 1;
        }
        return r;
    }
    uint64_t Unrank(uint32_t r) const {
        // Undoes Rank from the largest number down, each time taking the highest p whose C(p, i)
        // still fits into r. For N = 3 and r = 2 it takes 3, leaving 1, then 2, leaving 0, then 0.
        uint64_t m = 0;
        int p = n - 1;
        for (int i = N; i >= 1; --i) {
            while (rank[p][i] > r) --p;
            r -= rank[p][i];
            m |= uint64_t(1) << p;
            --p;
        }
        return m;
    }

    // Calls f(rank) for every target the line covers.
    template <class F> void ForEachCovered(uint64_t line, F&& f) const {
        // Joins every choice inside the line with every choice outside it, so each covered target
        // comes up exactly once per line; the coverage counts depend on that. The outside masks
        // are spread once per part and reused for each inside mask. The buffer is thread_local
        // because chains on different threads walk lines at the same time, and it saves an
        // allocation per line.
        int in[64], out[64];
        Elements(line, in);
        Elements(full & ~line, out);
        thread_local std::vector<uint64_t> outMasks;
        for (const Part& part : parts) {
            outMasks.resize(part.out.size());
            for (size_t i = 0; i < part.out.size(); ++i) outMasks[i] = Spread(part.out[i], out);
            for (uint64_t a : part.in) {
                const uint64_t am = Spread(a, in);
                for (uint64_t c : outMasks) f(Rank(am | c));
            }
        }
    }
};

// A random line holding M numbers of `target` and K - M others.
uint64_t RandomLineThrough(const Problem& p, Rng& rng, uint64_t target) {
    // Two partial shuffles: the first i entries are already drawn and the next one comes from the
    // remainder, so no number is taken twice. The second draw covers everything not yet in the
    // line, including the target's remaining numbers, so the line can share more than M with the
    // target.
    int te[64], oe[64];
    const int tn = Elements(target, te);
    uint64_t line = 0;
    for (int i = 0; i < p.M; ++i) {
        const int j = i + int(rng.Below(uint32_t(tn - i)));
        std::swap(te[i], te[j]);
        line |= uint64_t(1) << te[i];
    }
    const int on = Elements(p.full & ~line, oe);
    for (int i = 0; i < p.K - p.M; ++i) {
        const int j = i + int(rng.Below(uint32_t(on - i)));
        std::swap(oe[i], oe[j]);
        line |= uint64_t(1) << oe[i];
    }
    return line;
}

// Set by Generate and polled by the chains. The flag guards no other data, so relaxed reads are
// enough.
struct SharedRun {
    std::atomic<bool> stop{false};
};

// What both searches keep alike: the uncovered targets (unc_, each one's place in it in upos_,
// -1 when covered), how often each target is covered, the stop flag of the run and progress.
class ChainBase {
public:
    // Read by the waiting thread while the chain is running, therefore atomic.
    double Progress() const { return progress_.load(std::memory_order_relaxed); }

protected:
    // The problem and the shared run are held by reference and must outlive the chain.
    ChainBase(const Problem& p, uint64_t seed, const TWheelSearchOptions& o, SharedRun& shared)
        : p_(p), rng_(seed), opt_(o), shared_(shared) {}

    // Every target uncovered.
    void ResetCover() {
        cov_.assign(p_.targets, 0);
        upos_.resize(p_.targets);
        unc_.resize(p_.targets);
        for (uint32_t t = 0; t < p_.targets; ++t) {
            unc_[t] = t;
            upos_[t] = int32_t(t);
        }
    }
    // Progress jumps to full even when a chain ends early, because Generate shows the mean over
    // all chains.
    std::vector<uint64_t> Finish(std::vector<uint64_t> r) {
        progress_.store(1.0, std::memory_order_relaxed);
        return r;
    }
    bool Stopped() const { return shared_.stop.load(std::memory_order_relaxed); }

    const Problem& p_;
    Rng rng_;
    TWheelSearchOptions opt_;
    SharedRun& shared_;
    std::vector<uint32_t> cov_;
    std::vector<int32_t> upos_;
    std::vector<uint32_t> unc_;
    std::atomic<double> progress_{0};
};

// One independent search: a greedy start, then repeatedly drop the least useful line and anneal
// the rest until every target is covered again. With cycle > 1 each line stands for its orbit
// under a cyclic shift of the first `cycle` indexes (a wheel that the shift maps onto itself).
class Chain : public ChainBase {
public:
    Chain(const Problem& p, uint64_t seed, int cycle, const TWheelSearchOptions& o, SharedRun& shared)
        : ChainBase(p, seed, o, shared), cycle_(cycle) {}

    std::vector<uint64_t> Run() {
        // The order matters: the counts must exist before the start lines are added, and the cycle
        // must be set before an orbit is covered. Greedy then only fills the gaps the start lines
        // leave. A stopped run returns nothing instead of a partial wheel.
        ResetCover();
        std::vector<uint64_t> best;
        SetCycle(cycle_);
        for (uint64_t line : opt_.Start) {
            blocks_.push_back(line);
            CoverOrbit(line);
        }
        Greedy();
        if (Stopped()) return Finish({});
        best = Reduce(opt_.WorkPerChain);
        return Finish(Stopped() ? std::vector<uint64_t>{} : best);
    }

private:
    void SetCycle(int m) {
        m_ = m;
        low_ = m >= 64 ? ~uint64_t(0) : (uint64_t(1) << m) - 1;
    }
    // Rotates the lowest m_ bits by s and leaves the higher ones in place. With m_ = 5 and s = 3,
    // bit 3 goes to bit 1 and bit 6 stays. s must be in 0..m_-1; zero returns early, which also
    // avoids a shift by the full width.
    uint64_t Rot(uint64_t x, int s) const {
        if (s == 0) return x;
        const uint64_t lo = x & low_;
        return (((lo << s) | (lo >> (m_ - s))) & low_) | (x & ~low_);
    }
    int RotPoint(int p, int s) const { return p < m_ ? (p + s) % m_ : p; }

    // The lines of the current wheel, each once.
    std::vector<uint64_t> Expanded() const {
        // A shift can map a line onto itself or onto another line of the wheel, so duplicates are
        // removed and the result may be shorter than blocks_.size() * m_.
        std::vector<uint64_t> out;
        out.reserve(blocks_.size() * size_t(m_));
        for (uint64_t b : blocks_)
            for (int s = 0; s < m_; ++s) out.push_back(Rot(b, s));
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    // On the first cover, the last entry of unc_ moves into the gap, which makes removal constant
    // time. upos_[t] is set to -1 last, so the result is also right when t is that last entry.
    void Cover(uint32_t t) {
        if (cov_[t]++ == 0) {
            const int32_t i = upos_[t];
            const uint32_t last = unc_.back();
            unc_[size_t(i)] = last;
            upos_[last] = i;
            unc_.pop_back();
            upos_[t] = -1;
        }
    }
    // The reverse of Cover: a target that loses its last line goes to the end of unc_.
    void Uncover(uint32_t t) {
        if (--cov_[t] == 0) {
            upos_[t] = int32_t(unc_.size());
            unc_.push_back(t);
        }
    }
    void CoverOrbit(uint64_t rep) {
        for (int s = 0; s < m_; ++s) p_.ForEachCovered(Rot(rep, s), [&](uint32_t t) { Cover(t); });
    }
    void UncoverOrbit(uint64_t rep) {
        for (int s = 0; s < m_; ++s) p_.ForEachCovered(Rot(rep, s), [&](uint32_t t) { Uncover(t); });
    }

    // Adds the best of several random lines through a random uncovered target until no gap is
    // left. Each such line covers at least its own target, so unc_ shrinks with every pass. This
    // needs GreedyCandidates of at least 1, since otherwise the empty line would be added.
    void Greedy() {
        uint64_t steps = 0;
        const double coverage = double(TWheelMatrix::LineCoverage(p_.K, p_.n, p_.N, p_.M));
        while (!unc_.empty()) {
            if ((++steps & 15) == 0 && Stopped()) return;
            const uint64_t target = p_.Unrank(unc_[rng_.Below(uint32_t(unc_.size()))]);
            uint64_t bestLine = 0;
            int64_t bestGain = -1;
            for (int r = 0; r < opt_.GreedyCandidates; ++r) {
                const uint64_t line = RandomLineThrough(p_, rng_, target);
                int64_t gain = 0;
                for (int s = 0; s < m_; ++s)
                    p_.ForEachCovered(Rot(line, s), [&](uint32_t t) { gain += cov_[t] == 0; });
                if (gain > bestGain) {
                    bestGain = gain;
                    bestLine = line;
                }
            }
            work_ += double(opt_.GreedyCandidates + 1) * coverage * m_ * 3;
            blocks_.push_back(bestLine);
            CoverOrbit(bestLine);
        }
    }

    // Drops the line (or orbit) whose loss uncovers the fewest targets.
    void RemoveWeakest() {
        // For single lines, the loss is the number of targets covered exactly once. Lines of one
        // orbit can cover the same target together, so an orbit is really taken out, measured by
        // the growth of unc_, and put back.
        size_t weakest = 0;
        int64_t least = INT64_MAX;
        for (size_t i = 0; i < blocks_.size(); ++i) {
            int64_t own = 0;
            if (m_ == 1) {
                p_.ForEachCovered(blocks_[i], [&](uint32_t t) { own += cov_[t] == 1; });
            } else {
                const size_t before = unc_.size();
                UncoverOrbit(blocks_[i]);
                own = int64_t(unc_.size() - before);
                CoverOrbit(blocks_[i]);
            }
            if (own < least) {
                least = own;
                weakest = i;
            }
        }
        work_ += double(blocks_.size()) * double(TWheelMatrix::LineCoverage(p_.K, p_.n, p_.N, p_.M)) * p_.N *
                 (m_ == 1 ? 1 : 2 * m_);
        UncoverOrbit(blocks_[weakest]);
        // The order of blocks_ carries no meaning, so the last entry can fill the gap.
        blocks_[weakest] = blocks_.back();
        blocks_.pop_back();
    }

    // Every pass starts from full coverage, takes one line out and asks Anneal to close the gaps.
    // best is replaced only after that succeeds, so what is returned is the last complete wheel
    // even when the budget ends halfway. The last line is never removed, because Anneal needs one
    // to move.
    std::vector<uint64_t> Reduce(double workEnd) {
        std::vector<uint64_t> best = Expanded();
        while (!Stopped() && work_ < workEnd && blocks_.size() > 1) {
            RemoveWeakest();
            if (!unc_.empty()) {
                // The number of moves grows with the size of the wheel but has a lower bound, so
                // small wheels also get a fair try.
                const double moves =
                    std::max(opt_.StepMinMoves, opt_.StepFactor * double(blocks_.size()) * m_);
                if (!Anneal(uint64_t(moves), workEnd)) break;
            }
            best = Expanded();
        }
        return best;
    }

    // Turns the swap patterns into real masks for this line: the kept numbers without x, and the
    // outside numbers without y. x must be in the line and y outside it, and Anneal must have
    // sized both buffers.
    void Masks(uint64_t line, int x, int y) {
        int keep[64], rest[64];
        Elements(line & ~(uint64_t(1) << x), keep);
        Elements(p_.full & ~line & ~(uint64_t(1) << y), rest);
        for (size_t i = 0; i < inMasks_.size(); ++i) inMasks_[i] = Spread(p_.swapIn[i], keep);
        for (size_t i = 0; i < outMasks_.size(); ++i) outMasks_[i] = Spread(p_.swapOut[i], rest);
    }

    // Change in uncovered targets when point x of the line is replaced by y (nothing changes).
    int Delta(uint64_t line, int x, int y) {
        // Looks only at targets on the threshold. One with x drops from M to M-1 hits and becomes
        // uncovered if this line was its only one; one with y rises to M and is gained if nobody
        // covered it. Targets holding both or neither keep their hits. For K = 6, n = 10, N = 5, M
        // = 4 there are 10 * 3 pairs, so 60 lookups.
        Masks(line, x, y);
        const uint64_t bx = uint64_t(1) << x, by = uint64_t(1) << y;
        int delta = 0;
        for (uint64_t a : inMasks_) {
            for (uint64_t c : outMasks_) {
                const uint64_t base = a | c;
                delta += cov_[p_.Rank(base | bx)] == 1;
                delta -= cov_[p_.Rank(base | by)] == 0;
            }
        }
        return delta;
    }

    // Replaces point x of the line by y in the coverage counts.
    void ApplyLine(uint64_t line, int x, int y) {
        // Walks the same pairs as Delta, so after the call the change in unc_ equals the value
        // Delta returned.
        Masks(line, x, y);
        const uint64_t bx = uint64_t(1) << x, by = uint64_t(1) << y;
        for (uint64_t a : inMasks_)
            for (uint64_t c : outMasks_) Cover(p_.Rank(a | c | by));
        for (uint64_t a : inMasks_)
            for (uint64_t c : outMasks_) Uncover(p_.Rank(a | c | bx));
    }

    // Each shifted image swaps its own shifted pair of numbers, while blocks_ stores only the
    // representative. Calling it again with x and y exchanged restores the previous state.
    void ApplyOrbit(size_t pick, int x, int y) {
        const uint64_t rep = blocks_[pick];
        for (int s = 0; s < m_; ++s) ApplyLine(Rot(rep, s), RotPoint(x, s), RotPoint(y, s));
        blocks_[pick] = (rep & ~(uint64_t(1) << x)) | (uint64_t(1) << y);
    }

    // Moves one point of a line toward a random uncovered target; accepted by the Metropolis rule
    // on the change in uncovered targets. True once everything is covered.
    bool Anneal(uint64_t maxMoves, double workEnd) {
        inMasks_.resize(p_.swapIn.size());
        outMasks_.resize(p_.swapOut.size());
        const double perMove =
            double(m_) * (double(blocks_.size()) + 2.0 * double(p_.swapIn.size() * p_.swapOut.size()) * p_.N + 20);
        // Low and constant: a move that uncovers one more target is taken about once in 30.
        const double temp = 0.3;
        uint64_t lastCheck = 0;
        for (uint64_t move = 0; move < maxMoves; ++move) {
            if (unc_.empty()) break;
            // The budget, the stop flag and progress are looked at only every 256 moves to keep
            // the single move cheap.
            if (move - lastCheck >= 256) {
                work_ += perMove * double(move - lastCheck);
                lastCheck = move;
                progress_.store(std::min(1.0, work_ / opt_.WorkPerChain), std::memory_order_relaxed);
                if (Stopped() || work_ >= workEnd) break;
            }
            const uint64_t target = p_.Unrank(unc_[rng_.Below(uint32_t(unc_.size()))]);
            // The line closest to the target (ties at random).
            size_t pick = 0;
            int shift = 0;
            int bestHit = -1;
            uint32_t ties = 0;
            const size_t nb = blocks_.size();
            const uint64_t* bl = blocks_.data();
            for (int s = 0; s < m_; ++s) {
                // Comparing b with the target rotated back by s gives the same hits as comparing
                // the shifted b with the target, but needs one rotation per shift instead of one
                // per line. The modulo keeps s = 0 within the range of Rot.
                const uint64_t t = Rot(target, (m_ - s) % m_); // rotating the target back is cheaper
                for (size_t i = 0; i < nb; ++i) {
                    const int h = std::popcount(bl[i] & t);
                    if (h > bestHit) {
                        bestHit = h;
                        pick = i;
                        shift = s;
                        // Counts the equally good lines so far. The k-th one replaces the choice
                        // with probability 1/k, which gives every tied line the same chance
                        // without storing them.
                        ties = 1;
                    } else if (h == bestHit && rng_.Below(++ties) == 0) {
                        pick = i;
                        shift = s;
                    }
                }
            }
            // In the line's own coordinates: out x, in y.
            const uint64_t t = Rot(target, (m_ - shift) % m_);
            const uint64_t line = bl[pick];
            // The target is uncovered, so it shares fewer than M numbers with every line. As M is
            // at most K and N, both differences are non-empty, as PickBit requires.
            const int x = PickBit(line & ~t);
            const int y = PickBit(t & ~line);
            if (m_ == 1) {
                const int delta = Delta(line, x, y);
                // Moves that do not make things worse are taken without drawing a random number. A
                // loss of two targets passes about once in 790.
                if (delta <= 0 || rng_.Unit() < std::exp(-double(delta) / temp)) {
                    ApplyLine(line, x, y);
                    blocks_[pick] = (line & ~(uint64_t(1) << x)) | (uint64_t(1) << y);
                }
            } else {
                const int64_t before = int64_t(unc_.size());
                // The images of an orbit can affect the same targets, so their separate changes
                // cannot simply be added. The move is made, measured, and taken back when
                // rejected.
                ApplyOrbit(pick, x, y);
                const int64_t delta = int64_t(unc_.size()) - before;
                if (delta > 0 && rng_.Unit() >= std::exp(-double(delta) / temp)) ApplyOrbit(pick, y, x);
            }
        }
        return unc_.empty();
    }

    // Removes k lowest set bits and returns the next one, each bit being equally likely. For 10110
    // and k = 1, bit 1 goes and 2 is returned. m must not be zero.
    int PickBit(uint64_t m) {
        int k = int(rng_.Below(uint32_t(std::popcount(m))));
        while (k--) m &= m - 1;
        return std::countr_zero(m);
    }

    int cycle_;
    int m_ = 1;
    uint64_t low_ = 1;
    // One representative per orbit; with m_ = 1 these are the lines themselves.
    std::vector<uint64_t> blocks_;
    std::vector<uint64_t> inMasks_, outMasks_;
    // Estimated effort, compared with WorkPerChain. Counting work instead of time makes a run with
    // the same seed independent of the speed of the machine.
    double work_ = 0;
};

// Row-weighting local search: keep a wheel one line short of the best found, swap its least
// needed line for the best line through a random uncovered target, and make targets that stay
// uncovered weigh more, so the search leaves the places where it is stuck.
class WeightedChain : public ChainBase {
public:
    WeightedChain(const Problem& p, uint64_t seed, const TWheelSearchOptions& o, SharedRun& shared)
        : ChainBase(p, seed, o, shared) {}

    std::vector<uint64_t> Run() {
        ResetCover();
        owner_.assign(p_.targets, 0);
        w_.assign(p_.targets, 1);
        // 65536 entries, matching the 16-bit index that Slot returns.
        stamps_.assign(size_t(1) << 16, {0, 0});
        const double coverage = double(TWheelMatrix::LineCoverage(p_.K, p_.n, p_.N, p_.M));
        // If few lines pass through a target, all of them are tried; otherwise 64 random ones. For
        // K = 6, n = 10, N = 5, M = 4 there are 50 + 5 = 55 lines, so all are tried.
        const bool enumerateAll = p_.linesThrough <= 128;
        const int samples = enumerateAll ? int(p_.linesThrough) : 64;
        for (uint64_t line : opt_.Start) AddLine(line);
        // Greedy start (or completion of the given one).
        while (!unc_.empty()) {
            if (Stopped()) return Finish({});
            const uint64_t target = p_.Unrank(unc_[rng_.Below(uint32_t(unc_.size()))]);
            // No line has all 64 bits set, so this value excludes nothing.
            AddLine(BestLineThrough(target, ~uint64_t(0), enumerateAll));
            work_ += samples * coverage * 3;
        }
        std::vector<uint64_t> best = blocks_;
        const double perStep = samples * coverage * 3 + 4 * coverage;
        int64_t tabu = -1;
        for (uint64_t step = 1; blocks_.size() > 1; ++step) {
            // Full coverage: keep this wheel and go on with one line fewer. If the removed line
            // was redundant, the next pass lands here again and stores the shorter wheel.
            if (unc_.empty()) {
                best = blocks_;
                RemoveSlot(LeastNeeded(-1));
                tabu = -1;
                continue;
            }
            if ((step & 63) == 0) {
                progress_.store(std::min(1.0, work_ / opt_.WorkPerChain), std::memory_order_relaxed);
                if (Stopped() || work_ >= opt_.WorkPerChain) break;
            }
            work_ += perStep + double(blocks_.size()) + double(unc_.size());
            // The line added in the previous step is excluded, or the search could simply take it
            // out again. The loop condition guarantees that another one exists.
            const size_t out = LeastNeeded(tabu);
            const uint64_t removed = blocks_[out];
            RemoveSlot(out);
            Stamp(removed, step);
            // unc_ cannot be empty here: it was not empty before, and removing a line only adds to
            // it.
            const uint64_t target = p_.Unrank(unc_[rng_.Below(uint32_t(unc_.size()))]);
            const uint64_t line = BestLineThrough(target, removed, enumerateAll);
            AddLine(line);
            Stamp(line, step);
            // AddLine appends, so the new line is in the last slot. This is set anew each step
            // because RemoveSlot can renumber lines.
            tabu = int64_t(blocks_.size() - 1);
            // Raising these weights needs no update of loss_, since an uncovered target is part of
            // no line's loss.
            for (uint32_t t : unc_) ++w_[t];
        }
        // Catches a wheel that shrank to one line and still covers everything, which ends the loop
        // before it is stored above.
        if (unc_.empty()) best = blocks_;
        return Finish(Stopped() ? std::vector<uint64_t>{} : best);
    }

private:
    // When a line was last added or removed. Lines that hash to the same entry overwrite each
    // other, so the full line is kept for comparison.
    struct StampEntry {
        uint64_t line;
        uint64_t step;
    };

    size_t Slot(uint64_t line) const { return size_t((line * 0x9E3779B97F4A7C15ull) >> 48); }
    void Stamp(uint64_t line, uint64_t step) { stamps_[Slot(line)] = {line, step}; }
    // A line without an entry counts as step 0, the oldest possible, and so wins ties.
    uint64_t StampOf(uint64_t line) const {
        const StampEntry& e = stamps_[Slot(line)];
        return e.line == line ? e.step : 0;
    }

    // The slot whose line alone covers the least weight (oldest first on ties), never `tabu`.
    size_t LeastNeeded(int64_t tabu) {
        // loss_ is kept up to date by AddLine and RemoveSlot, so this is one pass over the slots
        // without touching any target.
        size_t pick = 0;
        int64_t least = INT64_MAX;
        uint64_t age = 0;
        for (size_t i = 0; i < blocks_.size(); ++i) {
            if (int64_t(i) == tabu) continue;
            if (loss_[i] < least || (loss_[i] == least && added_[i] < age)) {
                least = loss_[i];
                age = added_[i];
                pick = i;
            }
        }
        return pick;
    }

    int64_t Gain(uint64_t line) const {
        int64_t g = 0;
        p_.ForEachCovered(line, [&](uint32_t t) {
            if (cov_[t] == 0) g += w_[t];
        });
        return g;
    }

    // Takes the line with the greatest gain and, on equal gain, the one unused for longest. avoid
    // is the line just removed; skipping it keeps the search from undoing its own step.
    uint64_t BestLineThrough(uint64_t target, uint64_t avoid, bool all) {
        uint64_t best = 0, bestAge = 0;
        int64_t bestGain = -1;
        auto consider = [&](uint64_t line) {
            if (line == avoid) return;
            const int64_t g = Gain(line);
            const uint64_t age = StampOf(line);
            if (g > bestGain || (g == bestGain && age < bestAge)) {
                bestGain = g;
                bestAge = age;
                best = line;
            }
        };
        if (all) {
            int te[64], oe[64];
            Elements(target, te);
            Elements(p_.full & ~target, oe);
            for (const Problem::Part& part : p_.lineParts) {
                for (uint64_t a : part.in) {
                    const uint64_t am = Spread(a, te);
                    for (uint64_t c : part.out) consider(am | Spread(c, oe));
                }
            }
        } else {
            for (int r = 0; r < 64; ++r) consider(RandomLineThrough(p_, rng_, target));
        }
        // Gains are never negative, so this happens only when every candidate was the avoided
        // line. A random line then keeps the number of lines constant.
        if (bestGain < 0) best = RandomLineThrough(p_, rng_, target);
        return best;
    }

    // Keeps three things in step: counts, owners and losses. A first cover adds the target's
    // weight to the new line's loss; a second one takes it from the former sole owner, which must
    // be read before owner_ changes. Further covers leave the losses alone.
    void AddLine(uint64_t line) {
        const uint32_t id = uint32_t(blocks_.size());
        blocks_.push_back(line);
        loss_.push_back(0);
        added_.push_back(++clock_);
        p_.ForEachCovered(line, [&](uint32_t t) {
            if (cov_[t] == 0) {
                const int32_t i = upos_[t];
                const uint32_t last = unc_.back();
                unc_[size_t(i)] = last;
                upos_[last] = i;
                unc_.pop_back();
                upos_[t] = -1;
                loss_[id] += w_[t];
            } else if (cov_[t] == 1) {
                loss_[owner_[t]] -= w_[t];
            }
            ++cov_[t];
            owner_[t] ^= id;
        });
    }

    // Mirrors AddLine. When one line remains on a target, the XOR has already reduced owner_ to
    // that line's slot, and its loss grows by the weight.
    void RemoveSlot(size_t slot) {
        const uint32_t id = uint32_t(slot);
        p_.ForEachCovered(blocks_[slot], [&](uint32_t t) {
            --cov_[t];
            owner_[t] ^= id;
            if (cov_[t] == 0) {
                upos_[t] = int32_t(unc_.size());
                unc_.push_back(t);
            } else if (cov_[t] == 1) {
                loss_[owner_[t]] += w_[t];
            }
        });
        // The last line moves into the free slot and so changes its number. Each target it covers
        // must swap the old number for the new one in owner_, or later loss updates would hit the
        // wrong slot.
        const uint32_t last = uint32_t(blocks_.size() - 1);
        if (id != last) {
            p_.ForEachCovered(blocks_[last], [&](uint32_t t) { owner_[t] ^= last ^ id; });
            blocks_[slot] = blocks_[last];
            loss_[slot] = loss_[last];
            added_[slot] = added_[last];
        }
        blocks_.pop_back();
        loss_.pop_back();
        added_.pop_back();
    }

    // XOR of the slots covering a target, so with a single cover it names that slot without a
    // list. Slot 3 gives 3, adding slot 5 gives 6, and removing slot 3 leaves 5.
    std::vector<uint32_t> owner_;
    std::vector<int64_t> w_;
    std::vector<uint64_t> blocks_;
    // Per slot, the summed weight of the targets that only this line covers: what its removal
    // would cost.
    std::vector<int64_t> loss_;
    std::vector<uint64_t> added_;
    std::vector<StampEntry> stamps_;
    uint64_t clock_ = 0;
    double work_ = 0;
};

// Orders lines as they read in the file, which differs from the order of the masks: {1, 2, 9}
// comes before {1, 3, 4} although its mask is larger.
bool LineLess(uint64_t a, uint64_t b) {
    // Lexicographic on the ascending index lists.
    while (a && b) {
        const int x = std::countr_zero(a), y = std::countr_zero(b);
        if (x != y) return x < y;
        a &= a - 1;
        b &= b - 1;
    }
    return b != 0 && a == 0;
}

std::vector<uint64_t> Canonical(std::vector<uint64_t> lines) {
    std::sort(lines.begin(), lines.end(), LineLess);
    return lines;
}

std::vector<uint64_t> AllSubsets(int n, int k) {
    std::vector<uint64_t> out;
    for (uint64_t m : Subsets(n, k)) out.push_back(m);
    return out;
}

} // namespace

uint64_t TWheelMatrix::Binomial(int n, int k) {
    // Arguments outside the triangle give 0, so sums such as LineCoverage need no bounds of their
    // own.
    if (n < 0 || k < 0 || k > n || n > 64) return 0;
    return Bin().c[n][k];
}

// Number of targets one line covers. For K = 6, n = 10, N = 5, M = 4 it is C(6,4) * C(4,1) +
// C(6,5) * C(4,0) = 60 + 6 = 66.
uint64_t TWheelMatrix::LineCoverage(int K, int n, int N, int M) {
    uint64_t s = 0;
    for (int j = std::max(M, 0); j <= std::min(K, N); ++j) s += Binomial(K, j) * Binomial(n - K, N - j);
    return s;
}

// K = 6, n = 10, N = 5, M = 4 gives Matrix\S6\C10S5E4.db.
QString TWheelMatrix::RelativeName(const TWheelKey& k) {
    return QString("Matrix\\S%1\\C%2S%3E%4.db").arg(k.K).arg(k.n).arg(k.N).arg(k.M);
}

QString TWheelMatrix::UserPath(const TWheelKey& key) { return TAppPath::Resolve(RelativeName(key)); }

QString TWheelMatrix::ShippedPath(const TWheelKey& key) {
    return TAppPath::ShippedDataFolder() + "/" + TAppPath::Normalize(RelativeName(key));
}

// A file in the user's location takes precedence over the shipped one; an empty string means
// neither exists.
QString TWheelMatrix::Locate(const TWheelKey& key) {
    const QString user = UserPath(key);
    if (QFileInfo(user).isFile()) return user;
    const QString shipped = ShippedPath(key);
    if (QFileInfo(shipped).isFile()) return shipped;
    return {};
}

bool TWheelMatrix::Feasible(const TWheelKey& k, QString* why) {
    auto fail = [&](const QString& w) {
        if (why) *why = w;
        return false;
    };
    if (k.n < 1 || k.n > kMaxNumbers) return fail(QString("号码个数 %1 超出范围").arg(k.n));
    if (k.K < 1 || k.K > k.n) return fail(QString("每注 %1 个号码多于复式的 %2 个号码").arg(k.K).arg(k.n));
    // Nothing has to be guaranteed, so N does not matter and its checks are skipped.
    if (k.M <= 0) return true;
    if (k.N > k.n) return fail(QString("中%1 多于复式的 %2 个号码").arg(k.N).arg(k.n));
    if (k.M > k.N || k.M > k.K) return fail(QString("中%1保%2 无法用每注 %3 个号码做到").arg(k.N).arg(k.M).arg(k.K));
    if (Binomial(k.n, k.N) > kMaxTargets && !(k.M == k.K && k.K == k.N))
        return fail(QString("组合太大，无法生成缩水库"));
    if (k.M == k.K && k.K == k.N && Binomial(k.n, k.K) > kMaxTargets) return fail(QString("组合太大，无法生成缩水库"));
    return true;
}

// Returns an empty list for an infeasible key or after a cancel, and only the latter sets
// cancelled. The calling thread does not search: it starts the pool, reports progress and passes
// on a cancel, so the sink is used from this thread alone.
std::vector<uint64_t> TWheelMatrix::Generate(const TWheelKey& key, IProgressSink* progress, bool* cancelled,
                                             const TWheelSearchOptions& options) {
    if (cancelled) *cancelled = false;
    if (!Feasible(key)) return {};
    const uint64_t first = (uint64_t(1) << key.K) - 1;
    // One line is enough when nothing is guaranteed, when it holds all n numbers, or when the only
    // target is the whole set.
    if (key.M <= 0 || key.K == key.n || key.N == key.n) return {first};
    // Here a target is covered only by the identical line, so every subset is needed and there is
    // nothing to search.
    if (key.M == key.K && key.K == key.N) return Canonical(AllSubsets(key.n, key.K));

    const Problem problem(key);
    SharedRun shared;
    // Small wheels need less: the work grows with the subsets to cover.
    TWheelSearchOptions run = options;
    if (options.WorkPerTarget > 0)
        run.WorkPerChain = std::min(options.WorkPerChain, options.WorkPerTarget * double(problem.targets));
    // Each chain keeps about 24 bytes per subset; very large wheels run fewer chains.
    const int chains = std::max(1, std::min<int>(options.Chains, int(600e6 / (24.0 * problem.targets))));
    // Exactly one of the two pointers is set, which lets the pool treat both kinds of search
    // alike.
    struct AnyChain {
        std::unique_ptr<Chain> sa;
        std::unique_ptr<WeightedChain> wl;
        std::vector<uint64_t> Run() { return sa ? sa->Run() : wl->Run(); }
        double Progress() const { return sa ? sa->Progress() : wl->Progress(); }
    };
    std::vector<std::unique_ptr<AnyChain>> runs;
    std::vector<std::vector<uint64_t>> results(static_cast<size_t>(chains));
    // Seeds come from the key and the chain number alone, so the same wheel with the same options
    // starts from the same random sequences.
    uint64_t seedBase = 0x5EED0000ull ^ (uint64_t(key.K) << 24) ^ (uint64_t(key.n) << 16) ^ (uint64_t(key.N) << 8) ^
                        uint64_t(key.M);
    for (int c = 0; c < chains; ++c) {
        uint64_t s = seedBase + uint64_t(c) * 0x1000193ull;
        auto any = std::make_unique<AnyChain>();
        if (c < options.AnnealChains) any->sa = std::make_unique<Chain>(problem, SplitMix(s), 1, run, shared);
        else any->wl = std::make_unique<WeightedChain>(problem, SplitMix(s), run, shared);
        runs.push_back(std::move(any));
    }
    std::atomic<int> next{0};
    std::atomic<int> finished{0};
    // hardware_concurrency may return 0 when the number is unknown, hence the lower bound of one.
    const int threads = std::max(1, std::min<int>(chains, int(std::thread::hardware_concurrency())));
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // The shared counter hands each chain to exactly one thread. Every chain writes only
            // its own element of results, so no lock is needed.
            for (int c = next++; c < chains; c = next++) {
                results[size_t(c)] = runs[size_t(c)]->Run();
                ++finished;
            }
        });
    }
    if (progress) progress->SetMax(1000);
    bool stopped = false;
    while (finished.load() < chains) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (progress) {
            double sum = 0;
            for (const auto& r : runs) sum += r->Progress();
            progress->SetPosition(int64_t(1000.0 * sum / chains));
            // The request is passed on once; the loop then keeps waiting until every chain has
            // noticed the flag and returned.
            if (!stopped && progress->Cancelled()) {
                stopped = true;
                shared.stop = true;
            }
        }
    }
    // The threads use local variables of this function, so they must end before any return.
    // Joining also makes their results visible here.
    for (auto& t : pool) t.join();
    if (stopped) {
        if (cancelled) *cancelled = true;
        return {};
    }
    // The shortest non-empty result wins, and on equal length the lower chain number, so the
    // choice does not depend on which thread finished first.
    size_t best = 0;
    for (size_t c = 1; c < results.size(); ++c)
        if (!results[c].empty() && (results[best].empty() || results[c].size() < results[best].size())) best = c;
    if (progress) progress->SetPosition(1000);
    return Canonical(results[best]);
}

// Recomputes coverage from the lines alone, without using any counts from the search. On failure,
// why names the first fault found.
bool TWheelMatrix::Verify(const std::vector<uint64_t>& lines, const TWheelKey& key, QString* why) {
    auto fail = [&](const QString& w) {
        if (why) *why = w;
        return false;
    };
    if (!Feasible(key, why)) return false;
    if (lines.empty()) return fail("没有号码行");
    const uint64_t full = (uint64_t(1) << key.n) - 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if ((lines[i] & ~full) || std::popcount(lines[i]) != key.K)
            return fail(QString("第 %1 行不是 %2 个 1..%3 的序号").arg(i + 1).arg(key.K).arg(key.n));
    }
    if (key.M <= 0) return true;
    const Problem p(key);
    // One bit per target, rounded up to whole words: 252 targets take 4.
    std::vector<uint64_t> seen((p.targets + 63) / 64, 0);
    for (uint64_t line : lines) p.ForEachCovered(line, [&](uint32_t t) { seen[t >> 6] |= uint64_t(1) << (t & 63); });
    for (uint32_t t = 0; t < p.targets; ++t) {
        if (!(seen[t >> 6] >> (t & 63) & 1)) {
            QStringList nums;
            uint64_t m = p.Unrank(t);
            while (m) {
                nums << QString::number(std::countr_zero(m) + 1);
                m &= m - 1;
            }
            return fail(QString("序号 %1 没有被任何一行保住 %2 个").arg(nums.join(' ')).arg(key.M));
        }
    }
    return true;
}

// Writes each index as two digits, counted from 1 and ascending, without separators: bits 0, 8 and
// 11 become 010912. The note follows the first line after a space, where Parse does not read it.
QByteArray TWheelMatrix::Format(const std::vector<uint64_t>& lines, const QByteArray& note) {
    QByteArray out;
    out.reserve(qsizetype(lines.size() * 20 + size_t(note.size())));
    bool firstLine = true;
    for (uint64_t line : lines) {
        while (line) {
            const int i = std::countr_zero(line) + 1;
            out.append(char('0' + i / 10));
            out.append(char('0' + i % 10));
            line &= line - 1;
        }
        if (firstLine && !note.isEmpty()) out.append(' ').append(note);
        firstLine = false;
        out.append("\r\n");
    }
    return out;
}

bool TWheelMatrix::Parse(const QByteArray& bytes, int K, int n, std::vector<uint64_t>* lines, int* badLine,
                         QString* reason) {
    std::vector<uint64_t> out;
    auto fail = [&](int line, const QString& why) {
        if (badLine) *badLine = line;
        if (reason) *reason = why;
        return false;
    };
    // Line number 0 reports bad arguments instead of a bad line.
    if (K < 1 || K > 32 || n < K || n > 64) return fail(0, QString("每注 %1 个序号不能用于 %2 个号码").arg(K).arg(n));
    int lineNo = 0;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0) end = bytes.size();
        ++lineNo;
        const QByteArray text = bytes.mid(pos, end - pos);
        pos = end + 1;
        // Blank lines are skipped but still counted, so badLine matches the line number an editor
        // shows.
        if (text.trimmed().isEmpty()) continue;
        // A carriage return counts towards this length, so a line one digit short can pass here
        // and then fail the digit check. Text after the first 2 * K characters is ignored.
        if (text.size() < 2 * K) return fail(lineNo, QString("不足 %1 个两位序号").arg(K));
        uint64_t mask = 0;
        for (int f = 0; f < K; ++f) {
            const char a = text[2 * f], b = text[2 * f + 1];
            if (a < '0' || a > '9' || b < '0' || b > '9')
                return fail(lineNo, QString("第 %1 个序号不是两位数字").arg(f + 1));
            const int idx = (a - '0') * 10 + (b - '0');
            if (idx < 1 || idx > n) return fail(lineNo, QString("序号 %1 超出 1..%2").arg(idx).arg(n));
            const uint64_t bit = uint64_t(1) << (idx - 1);
            if (mask & bit) return fail(lineNo, QString("序号 %1 重复").arg(idx));
            mask |= bit;
        }
        out.push_back(mask);
    }
    if (out.empty()) return fail(lineNo, "文件中没有号码行");
    // The caller's list is replaced only when the whole input was valid.
    if (lines) *lines = std::move(out);
    return true;
}

// An existing file is returned as found, without reading it. path is set only together with Ok,
// and error only with the other results.
TWheelMatrix::TEnsure TWheelMatrix::Ensure(const TWheelKey& key, IProgressSink* progress, QString* path,
                                           QString* error) {
    QString why;
    if (!Feasible(key, &why)) {
        if (error) *error = why;
        return TEnsure::Infeasible;
    }
    const QString found = Locate(key);
    if (!found.isEmpty()) {
        if (path) *path = found;
        return TEnsure::Ok;
    }
    if (progress) progress->SetInfo(QString("正在生成缩水库 C%1S%2E%3 (每注%4个号码)，请稍等 ...")
                                        .arg(key.n).arg(key.N).arg(key.M).arg(key.K));
    bool cancelled = false;
    const std::vector<uint64_t> lines = Generate(key, progress, &cancelled);
    if (cancelled) {
        if (error) *error = "缩水库生成已被用户取消！";
        return TEnsure::Cancelled;
    }
    // The check comes before writing, so a wheel with gaps never reaches the disk, where later
    // calls would find and use it.
    if (lines.empty() || !Verify(lines, key, &why)) {
        if (error) *error = "缩水库生成失败：" + why;
        return TEnsure::Failed;
    }
    const QString target = UserPath(key);
    QString ioError;
    if (!TTextFile::WriteBytes(target, Format(lines), &ioError)) {
        if (error) *error = QString("无法保存缩水库文件 %1：%2").arg(QDir::toNativeSeparators(target), ioError);
        return TEnsure::Failed;
    }
    if (path) *path = target;
    return TEnsure::Ok;
}

std::vector<std::array<int, 3>> TWheelMatrix::OfferedKinds() {
    static const int standard[][2] = {{6, 6}, {6, 5}, {6, 4}, {5, 4}, {5, 3}, {4, 4}, {4, 3}, {3, 3}, {3, 2}, {2, 2}};
    static const int compound[][2] = {{7, 6}, {7, 5}, {7, 4}, {6, 6}, {6, 5}, {6, 4}, {5, 5},
                                      {5, 4}, {5, 3}, {4, 4}, {4, 3}, {3, 3}, {3, 2}, {2, 2}};
    // Different rows can yield the same {K, N, M}: K = 6 with {5, 4} at d = 0 and K = 7 with {6,
    // 5} at d = 1 both give {6, 5, 4}. The set drops such repeats and sorts the result.
    std::set<std::array<int, 3>> kinds;
    // d lowers K, N and M together, so some kinds end with M = 0, which Feasible accepts.
    for (int d = 0; d <= 2; ++d) {
        for (const auto& nm : standard) kinds.insert({5 - d, nm[0] - d, nm[1] - d});
        for (int K = 6; K <= 8; ++K)
            for (const auto& nm : compound) kinds.insert({K - d, nm[0] - d, nm[1] - d});
    }
    return {kinds.begin(), kinds.end()};
}

} // namespace dv
