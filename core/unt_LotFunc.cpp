// Indicator values of one bet in the 7-number form.
#include "unt_LotFunc.h"

#include "unt_ChipFeature.h"

#include <cstring>

namespace dv {

namespace {

// The numbers taking part, in position order, with their positions (0-6).
struct Nums {
    int v[7];
    int pos[7];
    // Loops must stop at n: Masked leaves the later entries of v and pos unset, while FirstN fills
    // all seven whatever n is.
    int n = 0;
};

// LotNumCount decides how many numbers count. The copy ignores it, so back numbers that do not
// take part still sit behind n.
inline Nums FirstN(const TBinChipD& codes, bool withBack) {
    Nums s;
    s.n = LotNumCount(codes, withBack);
    for (int i = 0; i < 7; ++i) {
        s.v[i] = codes[i];
        s.pos[i] = i;
    }
    return s;
}

// Packs the flagged numbers to the front and keeps where each came from. With flags on positions
// 0, 2 and 6 the result has n = 3 and pos = 0, 2, 6. A flagged 0 is kept as a number.
inline Nums Masked(const TBinChipD& codes, const TPosMask& mask) {
    Nums s;
    for (int i = 0; i < 7; ++i)
        if (mask[size_t(i)]) {
            s.v[s.n] = codes[i];
            s.pos[s.n] = i;
            ++s.n;
        }
    return s;
}

// The with-back family reads some ids through its mask "YYYYYnn" / "YYYYYYY".
inline Nums ViaMask(const TBinChipD& codes, bool withBack) { return Masked(codes, TLotFunc::MaskOf(withBack)); }

// The counting helpers on Nums test the kind here first and answer 0 for one out of range, so
// IsKindFast is not called with it.
inline bool ValidKind(int kind) { return kind >= 0 && kind <= 21; }
inline bool Kind(int v, int kind) { return IsKindFast(unsigned(v), kind); }

int CountKind(const Nums& s, int kind) {
    if (!ValidKind(kind)) return 0;
    int c = 0;
    for (int i = 0; i < s.n; ++i) c += Kind(s.v[i], kind);
    return c;
}
int SumKind(const Nums& s, int kind) {
    if (!ValidKind(kind)) return 0;
    int c = 0;
    for (int i = 0; i < s.n; ++i)
        if (Kind(s.v[i], kind)) c += s.v[i];
    return c;
}
int Sum(const Nums& s) {
    int c = 0;
    for (int i = 0; i < s.n; ++i) c += s.v[i];
    return c;
}
int TensSum(const Nums& s) {
    int c = 0;
    for (int i = 0; i < s.n; ++i) c += s.v[i] / 10;
    return c;
}
int TailSum(const Nums& s) {
    int c = 0;
    for (int i = 0; i < s.n; ++i) c += s.v[i] % 10;
    return c;
}
// With zeroBreaks a pair is skipped when its left number is 0, but a pair whose right number is 0
// still counts. For 5, 0, 9 this gives 5, and without zeroBreaks 5 + 9 = 14.
int GapSum(const Nums& s, bool zeroBreaks) {
    int c = 0;
    for (int i = 1; i < s.n; ++i) {
        if (zeroBreaks && s.v[i - 1] == 0) continue;
        c += std::abs(s.v[i] - s.v[i - 1]);
    }
    return c;
}
// The weight is the original position plus one, not the place in the packed list. If just the
// seventh position is flagged and holds 23, the result is 7 * 3 = 21.
int TailPosSum(const Nums& s) {
    int c = 0;
    for (int i = 0; i < s.n; ++i) c += (s.pos[i] + 1) * (s.v[i] % 10);
    return c;
}
// Each zone spans seven numbers: zone 1 is 1-7, zone 2 is 8-14, zone 5 is 29-35. Any other zone
// gives 0, and so does a number 0, which lies in no zone.
int ZoneSum(const Nums& s, int zone) {
    if (zone < 1 || zone > 5) return 0;
    const int lo = 7 * (zone - 1) + 1, hi = 7 * zone;
    int c = 0;
    for (int i = 0; i < s.n; ++i)
        if (s.v[i] >= lo && s.v[i] <= hi) c += s.v[i];
    return c;
}
int ModSum(const Nums& s, int d) {
    int c = 0;
    for (int i = 0; i < s.n; ++i) c += s.v[i] % d;
    return c;
}
// Counts neighbours in list order that rise by exactly one. For 3, 4, 5, 9, 10 the pairs are 3-4,
// 4-5 and 9-10, so the result is 3.
int ConsecPairs(const Nums& s) {
    int c = 0;
    for (int i = 1; i < s.n; ++i) c += s.v[i] == s.v[i - 1] + 1;
    return c;
}
// A run is counted once, at its first link, and inRun keeps its further links from counting again.
// For 3, 4, 5, 9, 10 the result is 2.
int ConsecGroups(const Nums& s) {
    int groups = 0;
    bool inRun = false;
    for (int i = 1; i < s.n; ++i) {
        const bool link = s.v[i] == s.v[i - 1] + 1;
        if (link && !inRun) ++groups;
        inRun = link;
    }
    return groups;
}
// The length is in numbers, not links, so a list without consecutive numbers gives 1, and so does
// an empty list.
int MaxConsecRun(const Nums& s) {
    int best = 1, run = 1;
    for (int i = 1; i < s.n; ++i) {
        run = s.v[i] == s.v[i - 1] + 1 ? run + 1 : 1;
        best = std::max(best, run);
    }
    return best;
}
int KindPairs(const Nums& s, int kind) {
    if (!ValidKind(kind)) return 0;
    int c = 0;
    for (int i = 1; i < s.n; ++i) c += Kind(s.v[i], kind) && Kind(s.v[i - 1], kind);
    return c;
}
// Unlike MaxConsecRun this starts from 0, because a list may hold no number of the kind at all.
int MaxKindRun(const Nums& s, int kind) {
    if (!ValidKind(kind)) return 0;
    int best = 0, run = 0;
    for (int i = 0; i < s.n; ++i) {
        run = Kind(s.v[i], kind) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}
int TailKinds(const Nums& s) {
    unsigned seen = 0;
    for (int i = 0; i < s.n; ++i) seen |= 1u << (s.v[i] % 10);
    return PopCount64(seen);
}
// Takes each number's distance to its nearest other number and returns the largest of these. For
// 1, 5, 6, 20, 30 the distances are 4, 1, 1, 10, 10, so the result is 10. With fewer than two
// numbers there is no distance, and 1000 stands for that.
int Dispersion(const Nums& s) {
    if (s.n < 2) return 1000;
    int best = 0;
    for (int i = 0; i < s.n; ++i) {
        int nearest = 1 << 30;
        for (int j = 0; j < s.n; ++j)
            if (j != i) nearest = std::min(nearest, std::abs(s.v[i] - s.v[j]));
        best = std::max(best, nearest);
    }
    return best;
}
// Works in one direction: each number of s looks for its nearest in ref, and numbers of ref that
// nothing in s is near do not matter. For 3, 10 against 1, 30 the distances are 2 and 9, so the
// result is 9. An empty ref gives 0.
int Skew(const Nums& s, const Nums& ref) {
    int best = 0;
    for (int i = 0; i < s.n; ++i) {
        int nearest = 1 << 30;
        for (int j = 0; j < ref.n; ++j) nearest = std::min(nearest, std::abs(s.v[i] - ref.v[j]));
        if (ref.n > 0) best = std::max(best, nearest);
    }
    return best;
}
int MaxTail(const Nums& s) {
    int m = 0;
    for (int i = 0; i < s.n; ++i) m = std::max(m, s.v[i] % 10);
    return m;
}
// Starts from the highest digit, so an empty list gives 9.
int MinTail(const Nums& s) {
    int m = 9;
    for (int i = 0; i < s.n; ++i) m = std::min(m, s.v[i] % 10);
    return m;
}
// Neighbour pairs with different values; a 0 starts the count afresh.
int ChangesMasked(const Nums& s) {
    int c = 0;
    bool havePrev = false;
    int prev = 0;
    for (int i = 0; i < s.n; ++i) {
        if (s.v[i] == 0) {
            // Dropping the count, not just the previous number, means that changes before the last
            // 0 are lost: 5, 7, 0, 8, 9 gives 1, and a list that ends in 0 gives 0.
            c = 0;
            havePrev = false;
            continue;
        }
        if (havePrev && s.v[i] != prev) ++c;
        prev = s.v[i];
        havePrev = true;
    }
    return c;
}
// Counts steps from odd to even only, not from even to odd. For 3, 4, 7, 8, 10 the steps 3-4 and
// 7-8 count, which gives 2.
int OddEvenBreaks(const Nums& s) {
    int c = 0;
    for (int i = 1; i < s.n; ++i) c += (s.v[i - 1] & 1) && !(s.v[i] & 1);
    return c;
}
// Counts steps from 18 or more down to below 18, so numbers in ascending order give 0.
int BigSmallBreaks(const Nums& s) {
    int c = 0;
    for (int i = 1; i < s.n; ++i) c += s.v[i - 1] >= 18 && s.v[i] < 18;
    return c;
}
// Compares all seven bytes, whether or not the back numbers are set. For 1, 5, 9, 20, 30, 0, 0 the
// step from 30 to 0 counts as a change, which gives 5.
int Changes7(const TBinChipD& c) {
    int n = 0;
    for (int i = 1; i < 7; ++i) n += c[i] != c[i - 1];
    return n;
}
// A zero back byte counts as even here, so an odd fifth number followed by 0 adds one.
int OddEven7(const TBinChipD& c) {
    int n = 0;
    for (int i = 1; i < 7; ++i) n += (c[i - 1] & 1) && !(c[i] & 1);
    return n;
}
int BigSmall7(const TBinChipD& c) {
    int n = 0;
    for (int i = 1; i < 7; ++i) n += c[i - 1] >= 18 && c[i] < 18;
    return n;
}

// Kind codes of the count ids 1-9 and the sum ids 22-26.
constexpr int kCountKinds[10] = {0, nkOdd, nkEven, nkPrime, nkBig, nkSmall, nkBigOdd, nkSmallOdd, nkBigEven,
                                 nkSmallEven};
// The order is the order of the ids. Small stands before big here but after it in kSumTailKinds,
// so the two tables cannot share their entries.
constexpr int kSumKinds[5] = {nkOdd, nkEven, nkPrime, nkSmall, nkBig};             // 22-26
constexpr int kSumTailKinds[5] = {nkOdd, nkEven, nkBig, nkSmall, nkPrime};         // 94-98
constexpr int kPairKinds[3] = {nkOdd, nkEven, nkPrime};                            // 53-55, 57-59

// The values common to both families, given the numbers taking part.
// Callers pass the numbers the id reads: the first N, the masked ones, or the family's mask.
inline int CommonValue(int id, const Nums& s, bool gapZeroBreaks, bool& done) {
    // A result of 0 is a valid value, so done is what tells the caller whether the id was handled
    // here. ListMasked goes on to its own ids when it comes back false.
    done = true;
    switch (id) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: return CountKind(s, kCountKinds[id]);
    case 20: return TensSum(s);
    case 21: return Sum(s);
    case 22: case 23: case 24: case 25: case 26: return SumKind(s, kSumKinds[id - 22]);
    case 27: return TailSum(s);
    case 28: return GapSum(s, gapZeroBreaks);
    case 29: return TailPosSum(s);
    case 30: return Sum(s) % 10;
    case 31: case 32: case 33: case 34: case 35: return ZoneSum(s, id - 30);
    case 36: case 37: case 38: case 39: case 40: case 41: case 42: return ModSum(s, id - 33);
    case 51: return ConsecPairs(s);
    case 52: return ConsecGroups(s);
    case 53: case 54: case 55: return KindPairs(s, kPairKinds[id - 53]);
    case 56: return MaxConsecRun(s);
    case 57: case 58: case 59: return MaxKindRun(s, kPairKinds[id - 57]);
    case 68: return TailKinds(s);
    case 81: return Dispersion(s);
    default: done = false; return 0;
    }
}

} // namespace

namespace {

// Last digit of every byte value.
constexpr std::array<uint8_t, 256> kTail = [] {
    std::array<uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v) t[size_t(v)] = uint8_t(v % 10);
    return t;
}();

// Fast kernels for the usual case: the numbers taking part are positions 1..N (N = 5 or 7),
// so every loop has a fixed length. Masked selects the masked family's own rules.
template <int N>
inline int KindCount(const uint8_t* c, int kind) {
    // The kind is used as a shift without a range check, so it must come from the fixed kind
    // tables, as it does in ValueN.
    int r = 0;
    for (int i = 0; i < N; ++i) r += (KindBits[c[i]] >> kind) & 1u;
    return r;
}
template <int N>
inline int KindSum(const uint8_t* c, int kind) {
    int r = 0;
    for (int i = 0; i < N; ++i) r += ((KindBits[c[i]] >> kind) & 1u) ? c[i] : 0;
    return r;
}
template <int N>
inline int SumN(const uint8_t* c) {
    int r = 0;
    for (int i = 0; i < N; ++i) r += c[i];
    return r;
}
template <int N>
inline int GapSumN(const uint8_t* c, bool zeroBreaks) {
    int r = 0;
    for (int i = 1; i < N; ++i) r += (zeroBreaks && c[i - 1] == 0) ? 0 : std::abs(int(c[i]) - int(c[i - 1]));
    return r;
}
template <int N>
inline int ModSumN(const uint8_t* c, int d) {
    int r = 0;
    for (int i = 0; i < N; ++i) r += c[i] % d;
    return r;
}
template <int N>
inline unsigned Links(const uint8_t* c) {  // bit i-1: c[i] == c[i-1] + 1
    // For 3, 4, 5, 9, 10 the links are 3-4, 4-5 and 9-10, so bits 0, 1 and 3 are set (binary
    // 1011). Ids 51, 52 and 56 are all worked out from these bits.
    unsigned l = 0;
    for (int i = 1; i < N; ++i) l |= unsigned(c[i] == c[i - 1] + 1) << (i - 1);
    return l;
}
template <int N>
inline unsigned KindFlags(const uint8_t* c, int kind) {
    unsigned f = 0;
    for (int i = 0; i < N; ++i) f |= ((KindBits[c[i]] >> kind) & 1u) << i;
    return f;
}
// Longest run of set bits.
inline int LongestRun(unsigned f) {
    int best = 0;
    while (f) {
        // Each round shortens every run of set bits by one, so the number of rounds until nothing
        // is left is the longest run. Binary 1011 becomes 0001 and then 0, which gives 2.
        f &= f >> 1;
        ++best;
    }
    return best;
}
template <int N>
inline int TailKindsN(const uint8_t* c) {
    unsigned seen = 0;
    for (int i = 0; i < N; ++i) seen |= 1u << kTail[c[i]];
    return PopCount64(seen);
}
// Largest distance from a number to its nearest neighbour, for ascending distinct values.
template <int N>
inline int SortedDispersion(const int* s) {
    // The first and last number have one neighbour each, and in sorted order the nearest number of
    // any other is one of the two beside it. N must be at least 2.
    int best = std::max(s[1] - s[0], s[N - 1] - s[N - 2]);
    for (int i = 1; i + 1 < N; ++i) best = std::max(best, std::min(s[i] - s[i - 1], s[i + 1] - s[i]));
    return best;
}

// Gives the same result as Dispersion by the cheapest way that fits: ascending input is used
// directly, distinct values below 64 are sorted through a bit mask, and anything else is compared
// pair by pair.
template <int N>
inline int DispersionN(const uint8_t* c) {
    int s[N];
    bool ascending = true;
    for (int i = 0; i < N; ++i) {
        s[i] = c[i];
        if (i > 0) ascending &= s[i] > s[i - 1];
    }
    if (ascending) return SortedDispersion<N>(s);
    // Distinct small values: read them in order off a bit mask.
    uint8_t any = 0;
    uint64_t m = 0;
    for (int i = 0; i < N; ++i) {
        any |= c[i];
        m |= uint64_t(1) << (c[i] & 63);
    }
    // The OR of all values is below 64 only when each value is, so the & 63 above changed nothing.
    // N set bits then prove that no value occurs twice, because a repeat would have set the same
    // bit again.
    if (any < 64 && PopCount64(m) == N) {
        for (int i = 0; i < N; ++i) {
            // The lowest set bit is the smallest value left, and the next line clears it, so s
            // fills up in ascending order.
            s[i] = __builtin_ctzll(m);
            m &= m - 1;
        }
        return SortedDispersion<N>(s);
    }
    // Repeated values end up here and get a nearest distance of 0, which the sorted form could not
    // be given through the mask.
    int nearest[N];
    for (int i = 0; i < N; ++i) nearest[i] = 1 << 30;
    for (int i = 0; i < N; ++i)
        for (int j = i + 1; j < N; ++j) {
            // Each pair is visited once, so its distance has to be entered for both of its
            // numbers.
            const int d = std::abs(int(c[i]) - int(c[j]));
            nearest[i] = std::min(nearest[i], d);
            nearest[j] = std::min(nearest[j], d);
        }
    int best = 0;
    for (int i = 0; i < N; ++i) best = std::max(best, nearest[i]);
    return best;
}

// Number of different distances between the numbers, less N - 1. For 1, 2, 4, 8, 16 the ten
// distances all differ, which gives 10 - 4 = 6. For 5, 6, 7, 8, 9 there are four (1 to 4), which
// gives 0. The result must agree with GetACValue.
template <int N>
inline int ACValueN(const uint8_t* c) {
    uint8_t any = 0;
    uint64_t m = 0;
    for (int i = 0; i < N; ++i) {
        any |= c[i];
        m |= uint64_t(1) << (c[i] & 63);
    }
    // A value of 64 or more does not fit the bit mask, so GetACValue compares the pairs instead.
    if (any >= 64) {
        TBinChipD codes;
        for (int i = 0; i < 7; ++i) codes[i] = c[i];
        return TLotFunc::GetACValue(codes, N == 7);
    }
    uint64_t diffs = 0;
    // Shifting by one number moves every other number that is d above it to bit d, so over all
    // numbers the set bits are the distances that occur.
    for (int i = 0; i < N; ++i) diffs |= m >> c[i];
    // Keeps distances 1 to 34. Bit 0 has to go because every number sets it by meeting itself; a
    // real distance of 0, from a repeated number, is added back on the next line.
    diffs &= ((uint64_t(1) << 35) - 2);
    return PopCount64(diffs) + (PopCount64(m) < N) - (N - 1);
}

// Reads the first N bytes, so for other masks the caller must have packed the flagged numbers to
// the front. An id that the family does not have gives 0. The results must match those of
// CommonValue and ListMasked, which work out the same ids from a Nums list.
template <int N, bool Masked>
inline int ValueN(int id, const TBinChipD& codes) {
    const uint8_t* c = codes.b.data();
    switch (id) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: return KindCount<N>(c, kCountKinds[id]);
    case 20: { int r = 0; for (int i = 0; i < N; ++i) r += c[i] / 10; return r; }
    case 21: return SumN<N>(c);
    case 22: case 23: case 24: case 25: case 26: return KindSum<N>(c, kSumKinds[id - 22]);
    case 27: { int r = 0; for (int i = 0; i < N; ++i) r += kTail[c[i]]; return r; }
    case 28: return GapSumN<N>(c, Masked);
    // The weight is the index in c, which equals the original position only when nothing was
    // packed. That is why GenericMasked sends id 29 to the list instead.
    case 29: { int r = 0; for (int i = 0; i < N; ++i) r += (i + 1) * kTail[c[i]]; return r; }
    case 30: return SumN<N>(c) % 10;
    case 31: case 32: case 33: case 34: case 35: {
        const int lo = 7 * (id - 31) + 1, hi = lo + 6;
        int r = 0;
        for (int i = 0; i < N; ++i) r += (c[i] >= lo && c[i] <= hi) ? c[i] : 0;
        return r;
    }
    case 36: return ModSumN<N>(c, 3);
    case 37: return ModSumN<N>(c, 4);
    case 38: return ModSumN<N>(c, 5);
    case 39: return ModSumN<N>(c, 6);
    case 40: return ModSumN<N>(c, 7);
    case 41: return ModSumN<N>(c, 8);
    case 42: return ModSumN<N>(c, 9);
    case 51: return PopCount64(Links<N>(c));
    // A link bit survives only when the bit below it is clear, which is where a run starts. Binary
    // 1011 keeps bits 0 and 3, which gives 2 groups.
    case 52: { const unsigned l = Links<N>(c); return PopCount64(l & ~(l << 1)); }
    case 53: case 54: case 55: {
        const unsigned f = KindFlags<N>(c, kPairKinds[id - 53]);
        // A bit stays set where a number and the one after it are both of the kind, so this counts
        // neighbouring pairs.
        return PopCount64(f & (f >> 1));
    }
    // A run of k links joins k + 1 numbers, so no link at all gives 1, as in MaxConsecRun.
    case 56: return LongestRun(Links<N>(c)) + 1;
    case 57: case 58: case 59: return LongestRun(KindFlags<N>(c, kPairKinds[id - 57]));
    case 61: return Masked ? 0 : TLotFunc::GetMaxGap(codes);
    case 62: return Masked ? 0 : TLotFunc::GetMinGap(codes);
    case 64:
        // The masked family takes 7 numbers only when both back numbers are there.
        if (Masked && N == 7 && !(c[5] && c[6])) return ACValueN<5>(c);
        return ACValueN<N>(c);
    case 65: return Masked ? 0 : TLotFunc::GetMaxCode(codes, N == 7);
    case 66: return Masked ? 0 : TLotFunc::GetMinCode(codes, N == 7);
    case 67: return Masked ? 0 : TLotFunc::GetExtremeSpan(codes, N == 7);
    case 68: return TailKindsN<N>(c);
    case 81:
        // The branch is chosen at compile time because DispersionN with one number would read
        // before the start of its array.
        if constexpr (N < 2) return 1000;
        else return DispersionN<N>(c);
    case 101: {
        // The unmasked form covers all seven bytes even when N is 5, so zero back bytes take part.
        if (!Masked) return Changes7(codes);
        // The positions are left unset, which works because ChangesMasked reads only the values
        // and n.
        Nums s;
        s.n = N;
        for (int i = 0; i < N; ++i) s.v[i] = c[i];
        return ChangesMasked(s);
    }
    case 103: {
        if (!Masked) return OddEven7(codes);
        int r = 0;
        for (int i = 1; i < N; ++i) r += (c[i - 1] & 1) && !(c[i] & 1);
        return r;
    }
    case 104: {
        if (!Masked) return BigSmall7(codes);
        int r = 0;
        for (int i = 1; i < N; ++i) r += c[i - 1] >= 18 && c[i] < 18;
        return r;
    }
    }
    if constexpr (Masked) {
        switch (id) {
        case 91: case 92: case 93: {
            unsigned seen = 0;  // digits as bits: the highest and lowest set bit
            for (int i = 0; i < N; ++i) seen |= 1u << kTail[c[i]];
            // With N at least 1 some digit bit is set, as these two builtins need: their result is
            // undefined for 0.
            const int hi = 31 - __builtin_clz(seen), lo = __builtin_ctz(seen);
            return id == 91 ? hi : id == 92 ? lo : hi - lo;
        }
        case 94: case 95: case 96: case 97: case 98: return KindSum<N>(c, kSumTailKinds[id - 94]) % 10;
        case 99: return GapSumN<N>(c, true) % 10;
        // Returns the byte at that position even when the mask leaves it out: id 206 under the
        // five-number mask still gives the sixth byte.
        case 201: case 202: case 203: case 204: case 205: case 206: case 207: return c[id - 201];
        }
    }
    return 0;
}

// The 7 flags as bits 0-6 (any non-zero byte is set).
inline unsigned MaskBits(const TPosMask& m) {
    // The two reads overlap on byte 3. Shifting hi by 24 puts that byte back onto itself and bytes
    // 4 to 6 behind it, so t holds the seven flags in order on a little-endian machine, and
    // nothing past the seventh byte is read.
    uint32_t lo = 0, hi = 0;
    std::memcpy(&lo, m.data(), 4);
    std::memcpy(&hi, m.data() + 3, 4);
    uint64_t t = uint64_t(lo) | (uint64_t(hi) << 24);
    // The three shifts, 4 + 2 + 1, bring every bit of a byte down to its bit 0. Bits of the next
    // byte reach only the higher bits, which the mask after them clears.
    t |= t >> 4;
    t |= t >> 2;
    t |= t >> 1;
    t &= 0x0101010101010101ull;
    // The flag of position i sits at bit 8 * i and the multiplication carries it to bit 56 + i, so
    // the top byte holds the flags side by side. The first five flags set give 0x1F.
    return unsigned((t * 0x0102040810204080ull) >> 56) & 0x7Fu;
}

// For each mask: the positions taking part, in order, and their number.
struct MaskPlan {
    // Entries from n on stay 0, which is a valid position, so they can be read without harm but do
    // not count.
    uint8_t pos[7];
    uint8_t n;
};
// Indexed by the result of MaskBits. Entry 0x45 has bits 0, 2 and 6 set and so holds the positions
// 0, 2, 6 with n = 3.
constexpr std::array<MaskPlan, 128> kMaskPlans = [] {
    std::array<MaskPlan, 128> t{};
    for (unsigned b = 0; b < 128; ++b) {
        MaskPlan p{};
        for (int i = 0; i < 7; ++i)
            if ((b >> i) & 1u) p.pos[p.n++] = uint8_t(i);
        t[b] = p;
    }
    return t;
}();

int ListMasked(int id, const TBinChipD& codes, const TPosMask& mask) {
    const Nums s = Masked(codes, mask);
    bool done = false;
    const int v = CommonValue(id, s, true, done);
    if (done) return v;
    switch (id) {
    // The AC value does not use the flagged numbers: it takes the whole bet, and the seventh flag
    // alone decides whether the back numbers are asked for.
    case 64: return TLotFunc::GetACValue(codes, mask[6] != 0);
    case 91: return MaxTail(s);
    case 92: return MinTail(s);
    case 93: return MaxTail(s) - MinTail(s);
    case 94: case 95: case 96: case 97: case 98: return SumKind(s, kSumTailKinds[id - 94]) % 10;
    case 99: return GapSum(s, true) % 10;
    case 101: return ChangesMasked(s);
    case 103: return OddEvenBreaks(s);
    case 104: return BigSmallBreaks(s);
    case 201: case 202: case 203: case 204: case 205: case 206: case 207: return codes[id - 201];
    default: return 0;
    }
}

// Any other mask: the masked numbers, packed to the front, go through the fixed-length
// kernels; ids that need the original positions read the list.
int GenericMasked(int id, const TBinChipD& codes, const TPosMask& mask, unsigned bits) {
    switch (id) {
    case 29: case 64: case 201: case 202: case 203: case 204: case 205: case 206: case 207:
        return ListMasked(id, codes, mask);
    }
    const MaskPlan& plan = kMaskPlans[bits];
    TBinChipD k;
    // Fills all seven places. Those from plan.n on repeat the first number, which has no effect
    // because the kernel chosen below reads plan.n numbers.
    for (int j = 0; j < 7; ++j) k[j] = codes[plan.pos[j]];
    // The kernels take their length as a template argument, so the number found at run time has to
    // be turned into one of the fixed cases.
    switch (plan.n) {
    case 1: return ValueN<1, true>(id, k);
    case 2: return ValueN<2, true>(id, k);
    case 3: return ValueN<3, true>(id, k);
    case 4: return ValueN<4, true>(id, k);
    case 5: return ValueN<5, true>(id, k);
    case 6: return ValueN<6, true>(id, k);
    case 7: return ValueN<7, true>(id, k);
    // Reached when no position is flagged. The kernels need at least one number, while the list
    // form copes with none: a sum gives 0, id 56 gives 1 and id 81 gives 1000.
    default: return ListMasked(id, codes, mask);
    }
}

// With back numbers asked for but only one of them set: the first N are 5 numbers, while the
// ids read through the mask see the set back byte.
int GenericWithBack(int id, const TBinChipD& codes) {
    switch (id) {
    case 20: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40: case 41:
    case 42: case 51: case 52: case 56: {
        // Takes all seven positions, so the one back number that is set counts along with the zero
        // beside it. FirstN would leave both out.
        const Nums m = ViaMask(codes, true);
        bool done = false;
        return CommonValue(id, m, false, done);
    }
    // These three are called directly because ValueN with N = 5 would ask for them without back
    // numbers.
    case 65: return TLotFunc::GetMaxCode(codes, true);
    case 66: return TLotFunc::GetMinCode(codes, true);
    case 67: return TLotFunc::GetExtremeSpan(codes, true);
    default: return ValueN<5, false>(id, codes);
    }
}

} // namespace

// Value of an indicator for the flagged positions. The two usual masks, first five and all seven,
// need no packing and go straight to the kernels; every other mask goes through GenericMasked.
int TLotFunc::GetIndexValue(int id, const TBinChipD& codes, const TPosMask& mask) {
    const unsigned bits = MaskBits(mask);
    if (bits == 0x1Fu) return ValueN<5, true>(id, codes);
    // All seven: the AC value follows the 7th flag, which is set here.
    if (bits == 0x7Fu) return ValueN<7, true>(id, codes);
    return GenericMasked(id, codes, mask, bits);
}

// Value of an indicator for the whole bet. A back number counts as set when its byte is not 0, and
// the choice of kernel depends on whether both, neither or one of them is set.
int TLotFunc::GetChipIndexValue(int id, const TBinChipD& codes, bool withBack) {
    if (!withBack) return ValueN<5, false>(id, codes);
    const bool b5 = codes[5] != 0, b6 = codes[6] != 0;
    if (b5 && b6) return ValueN<7, false>(id, codes);
    if (!b5 && !b6) return ValueN<5, false>(id, codes);  // the zero back bytes add nothing via the mask
    return GenericWithBack(id, codes);
}

QString TLotFunc::GetFeatureStr(int id, const TBinChipD& codes) { return TChipFeature::GetFeatureStr(id, codes); }

// ---------------------------------------------------------------- building blocks

int TLotFunc::CountByKind(const TBinChipD& c, int kind, bool wb) { return CountKind(FirstN(c, wb), kind); }
// In this group the masked form reads the flagged positions whatever they hold, zeros included,
// while the other form lets LotNumCount decide how many numbers take part.
int TLotFunc::CountByKindMasked(const TBinChipD& c, int kind, const TPosMask& m) { return CountKind(Masked(c, m), kind); }
int TLotFunc::SumByKind(const TBinChipD& c, int kind, bool wb) { return SumKind(FirstN(c, wb), kind); }
int TLotFunc::SumByKindMasked(const TBinChipD& c, int kind, const TPosMask& m) { return SumKind(Masked(c, m), kind); }
int TLotFunc::GetCodeSum(const TBinChipD& c, bool wb) { return Sum(FirstN(c, wb)); }
int TLotFunc::GetCodeSumMasked(const TBinChipD& c, const TPosMask& m) { return Sum(Masked(c, m)); }
int TLotFunc::GetTailSum(const TBinChipD& c, bool wb) { return TailSum(FirstN(c, wb)); }
int TLotFunc::GetTailSumMasked(const TBinChipD& c, const TPosMask& m) { return TailSum(Masked(c, m)); }
// The plain form also counts the step away from a 0, which the masked form below skips.
int TLotFunc::GetGapSum(const TBinChipD& c, bool wb) { return GapSum(FirstN(c, wb), false); }
int TLotFunc::GetGapSumMasked(const TBinChipD& c, const TPosMask& m) { return GapSum(Masked(c, m), true); }
int TLotFunc::GetTailPosSum(const TBinChipD& c, bool wb) { return TailPosSum(FirstN(c, wb)); }
int TLotFunc::GetTailPosSumMasked(const TBinChipD& c, const TPosMask& m) { return TailPosSum(Masked(c, m)); }
int TLotFunc::GetZoneSum(const TBinChipD& c, const TPosMask& m, int zone) { return ZoneSum(Masked(c, m), zone); }
// The three consecutive-number functions go through the mask and not through FirstN, so with back
// numbers asked for they see all seven positions even when only one back number is set.
int TLotFunc::GetConsecCount(const TBinChipD& c, bool wb) { return ConsecPairs(ViaMask(c, wb)); }
int TLotFunc::GetConsecCountMasked(const TBinChipD& c, const TPosMask& m) { return ConsecPairs(Masked(c, m)); }
int TLotFunc::GetConsecGroups(const TBinChipD& c, bool wb) { return ConsecGroups(ViaMask(c, wb)); }
int TLotFunc::GetConsecGroupsMasked(const TBinChipD& c, const TPosMask& m) { return ConsecGroups(Masked(c, m)); }
int TLotFunc::GetMaxConsecRun(const TBinChipD& c, bool wb) { return MaxConsecRun(ViaMask(c, wb)); }
int TLotFunc::GetMaxConsecRunMasked(const TBinChipD& c, const TPosMask& m) { return MaxConsecRun(Masked(c, m)); }
int TLotFunc::GetKindPairCount(const TBinChipD& c, int kind, bool wb) { return KindPairs(FirstN(c, wb), kind); }
int TLotFunc::GetKindPairCountMasked(const TBinChipD& c, int kind, const TPosMask& m) {
    return KindPairs(Masked(c, m), kind);
}
int TLotFunc::GetMaxKindRun(const TBinChipD& c, int kind, bool wb) { return MaxKindRun(FirstN(c, wb), kind); }
int TLotFunc::GetMaxKindRunMasked(const TBinChipD& c, int kind, const TPosMask& m) {
    return MaxKindRun(Masked(c, m), kind);
}
int TLotFunc::GetTailKinds(const TBinChipD& c, bool wb) { return TailKinds(FirstN(c, wb)); }
int TLotFunc::GetTailKindsMasked(const TBinChipD& c, const TPosMask& m) { return TailKinds(Masked(c, m)); }
int TLotFunc::GetDispersion(const TBinChipD& c, bool wb) { return Dispersion(FirstN(c, wb)); }
int TLotFunc::GetDispersionMasked(const TBinChipD& c, const TPosMask& m) { return Dispersion(Masked(c, m)); }
// Each bet gets its own count from LotNumCount, so the two lists may differ in length. Swapping c
// and ref can change the result.
int TLotFunc::GetSkew(const TBinChipD& c, const TBinChipD& ref, bool wb) { return Skew(FirstN(c, wb), FirstN(ref, wb)); }
int TLotFunc::GetSkewMasked(const TBinChipD& c, const TBinChipD& ref, const TPosMask& m) {
    return Skew(Masked(c, m), Masked(ref, m));
}

// Looks at the first five numbers only and takes signed differences, so it relies on ascending
// order. For 3, 4, 9, 20, 31 the gaps are 1, 5, 11, 11, which gives 11 here and 1 in GetMinGap.
int TLotFunc::GetMaxGap(const TBinChipD& c) {
    int m = c[1] - c[0];
    for (int i = 2; i < 5; ++i) m = std::max(m, c[i] - c[i - 1]);
    return m;
}
int TLotFunc::GetMinGap(const TBinChipD& c) {
    int m = c[1] - c[0];
    for (int i = 2; i < 5; ++i) m = std::min(m, c[i] - c[i - 1]);
    return m;
}

// Reference form of the AC value: the number of different distances up to 34, less n - 1. ACValueN
// repeats the bit method with a fixed length and falls back on this one for large values.
int TLotFunc::GetACValue(const TBinChipD& c, bool withBack) {
    const int n = LotNumCount(c, withBack);
    uint8_t any = 0;
    uint64_t m = 0;
    for (int i = 0; i < n; ++i) {
        any |= c[i];
        m |= uint64_t(1) << (c[i] & 63);
    }
    uint64_t diffs = 0;
    if (any < 64) {
        // Values as bits: (m >> a) has bit d for every number a + d of the bet.
        for (int i = 0; i < n; ++i) diffs |= m >> c[i];
        // Every number meets itself at distance 0, so bit 0 says nothing until a repeated value is
        // found by the next test.
        diffs &= ~uint64_t(1);
        if (PopCount64(m) < n) diffs |= 1;  // a repeated value: difference 0
    } else {
        // Values of 64 or more cannot be bits of one 64-bit word, so the pairs are compared one by
        // one. The limit of 34 keeps the shift within the word and matches the range counted at
        // the end.
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                const int d = std::abs(int(c[i]) - int(c[j]));
                if (d <= 34) diffs |= uint64_t(1) << d;
            }
    }
    return PopCount64(diffs & ((uint64_t(1) << 35) - 1)) - (n - 1);
}

int TLotFunc::GetMaxCode(const TBinChipD& c, bool withBack) { return withBack ? std::max(c[4], c[6]) : c[4]; }
// A zero at position 5 means that no back number is there, so it must not be taken for the
// smallest number. The front numbers are expected in ascending order, which makes c[0] their
// lowest.
int TLotFunc::GetMinCode(const TBinChipD& c, bool withBack) {
    return (withBack && c[5] != 0 && c[5] < c[0]) ? c[5] : c[0];
}
int TLotFunc::GetExtremeSpan(const TBinChipD& c, bool withBack) { return GetMaxCode(c, withBack) - GetMinCode(c, withBack); }

} // namespace dv
