// Indicator values of one bet in the 7-number form.
#include "unt_LotFunc.h"

#include "unt_ChipFeature.h"

namespace dv {

namespace {

// The numbers taking part, in position order, with their positions (0-6).
struct Nums {
    int v[7];
    int pos[7];
    int n = 0;
};

inline Nums FirstN(const TBinChipD& codes, bool withBack) {
    Nums s;
    s.n = LotNumCount(codes, withBack);
    for (int i = 0; i < 7; ++i) {
        s.v[i] = codes[i];
        s.pos[i] = i;
    }
    return s;
}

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
int GapSum(const Nums& s, bool zeroBreaks) {
    int c = 0;
    for (int i = 1; i < s.n; ++i) {
        if (zeroBreaks && s.v[i - 1] == 0) continue;
        c += std::abs(s.v[i] - s.v[i - 1]);
    }
    return c;
}
int TailPosSum(const Nums& s) {
    int c = 0;
    for (int i = 0; i < s.n; ++i) c += (s.pos[i] + 1) * (s.v[i] % 10);
    return c;
}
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
int ConsecPairs(const Nums& s) {
    int c = 0;
    for (int i = 1; i < s.n; ++i) c += s.v[i] == s.v[i - 1] + 1;
    return c;
}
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
    return std::popcount(seen);
}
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
int OddEvenBreaks(const Nums& s) {
    int c = 0;
    for (int i = 1; i < s.n; ++i) c += (s.v[i - 1] & 1) && !(s.v[i] & 1);
    return c;
}
int BigSmallBreaks(const Nums& s) {
    int c = 0;
    for (int i = 1; i < s.n; ++i) c += s.v[i - 1] >= 18 && s.v[i] < 18;
    return c;
}
int Changes7(const TBinChipD& c) {
    int n = 0;
    for (int i = 1; i < 7; ++i) n += c[i] != c[i - 1];
    return n;
}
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
constexpr int kSumKinds[5] = {nkOdd, nkEven, nkPrime, nkSmall, nkBig};             // 22-26
constexpr int kSumTailKinds[5] = {nkOdd, nkEven, nkBig, nkSmall, nkPrime};         // 94-98
constexpr int kPairKinds[3] = {nkOdd, nkEven, nkPrime};                            // 53-55, 57-59

// The values common to both families, given the numbers taking part.
inline int CommonValue(int id, const Nums& s, const Nums& viaMask, bool gapZeroBreaks, bool& done) {
    done = true;
    switch (id) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: return CountKind(s, kCountKinds[id]);
    case 20: return TensSum(viaMask);
    case 21: return Sum(s);
    case 22: case 23: case 24: case 25: case 26: return SumKind(s, kSumKinds[id - 22]);
    case 27: return TailSum(s);
    case 28: return GapSum(s, gapZeroBreaks);
    case 29: return TailPosSum(s);
    case 30: return Sum(s) % 10;
    case 31: case 32: case 33: case 34: case 35: return ZoneSum(viaMask, id - 30);
    case 36: case 37: case 38: case 39: case 40: case 41: case 42: return ModSum(viaMask, id - 33);
    case 51: return ConsecPairs(viaMask);
    case 52: return ConsecGroups(viaMask);
    case 53: case 54: case 55: return KindPairs(s, kPairKinds[id - 53]);
    case 56: return MaxConsecRun(viaMask);
    case 57: case 58: case 59: return MaxKindRun(s, kPairKinds[id - 57]);
    case 68: return TailKinds(s);
    case 81: return Dispersion(s);
    default: done = false; return 0;
    }
}

} // namespace

int TLotFunc::GetIndexValue(int id, const TBinChipD& codes, const TPosMask& mask) {
    const Nums s = Masked(codes, mask);
    bool done = false;
    const int v = CommonValue(id, s, s, true, done);
    if (done) return v;
    switch (id) {
    case 64: return GetACValue(codes, mask[6] != 0);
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

int TLotFunc::GetChipIndexValue(int id, const TBinChipD& codes, bool withBack) {
    switch (id) {
    case 20: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40: case 41:
    case 42: case 51: case 52: case 56: {
        const Nums m = ViaMask(codes, withBack);
        bool done = false;
        return CommonValue(id, m, m, false, done);
    }
    case 61: return GetMaxGap(codes);
    case 62: return GetMinGap(codes);
    case 64: return GetACValue(codes, withBack);
    case 65: return GetMaxCode(codes, withBack);
    case 66: return GetMinCode(codes, withBack);
    case 67: return GetExtremeSpan(codes, withBack);
    case 101: return Changes7(codes);
    case 103: return OddEven7(codes);
    case 104: return BigSmall7(codes);
    default: {
        const Nums s = FirstN(codes, withBack);
        bool done = false;
        const int v = CommonValue(id, s, s, false, done);
        return done ? v : 0;
    }
    }
}

QString TLotFunc::GetFeatureStr(int id, const TBinChipD& codes) { return TChipFeature::GetFeatureStr(id, codes); }

// ---------------------------------------------------------------- building blocks

int TLotFunc::CountByKind(const TBinChipD& c, int kind, bool wb) { return CountKind(FirstN(c, wb), kind); }
int TLotFunc::CountByKindMasked(const TBinChipD& c, int kind, const TPosMask& m) { return CountKind(Masked(c, m), kind); }
int TLotFunc::SumByKind(const TBinChipD& c, int kind, bool wb) { return SumKind(FirstN(c, wb), kind); }
int TLotFunc::SumByKindMasked(const TBinChipD& c, int kind, const TPosMask& m) { return SumKind(Masked(c, m), kind); }
int TLotFunc::GetCodeSum(const TBinChipD& c, bool wb) { return Sum(FirstN(c, wb)); }
int TLotFunc::GetCodeSumMasked(const TBinChipD& c, const TPosMask& m) { return Sum(Masked(c, m)); }
int TLotFunc::GetTailSum(const TBinChipD& c, bool wb) { return TailSum(FirstN(c, wb)); }
int TLotFunc::GetTailSumMasked(const TBinChipD& c, const TPosMask& m) { return TailSum(Masked(c, m)); }
int TLotFunc::GetGapSum(const TBinChipD& c, bool wb) { return GapSum(FirstN(c, wb), false); }
int TLotFunc::GetGapSumMasked(const TBinChipD& c, const TPosMask& m) { return GapSum(Masked(c, m), true); }
int TLotFunc::GetTailPosSum(const TBinChipD& c, bool wb) { return TailPosSum(FirstN(c, wb)); }
int TLotFunc::GetTailPosSumMasked(const TBinChipD& c, const TPosMask& m) { return TailPosSum(Masked(c, m)); }
int TLotFunc::GetZoneSum(const TBinChipD& c, const TPosMask& m, int zone) { return ZoneSum(Masked(c, m), zone); }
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
int TLotFunc::GetSkew(const TBinChipD& c, const TBinChipD& ref, bool wb) { return Skew(FirstN(c, wb), FirstN(ref, wb)); }
int TLotFunc::GetSkewMasked(const TBinChipD& c, const TBinChipD& ref, const TPosMask& m) {
    return Skew(Masked(c, m), Masked(ref, m));
}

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

int TLotFunc::GetACValue(const TBinChipD& c, bool withBack) {
    const int n = LotNumCount(c, withBack);
    uint64_t diffs = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const int d = std::abs(int(c[i]) - int(c[j]));
            if (d <= 34) diffs |= uint64_t(1) << d;
        }
    return std::popcount(diffs) - (n - 1);
}

int TLotFunc::GetMaxCode(const TBinChipD& c, bool withBack) { return withBack ? std::max(c[4], c[6]) : c[4]; }
int TLotFunc::GetMinCode(const TBinChipD& c, bool withBack) {
    return (withBack && c[5] != 0 && c[5] < c[0]) ? c[5] : c[0];
}
int TLotFunc::GetExtremeSpan(const TBinChipD& c, bool withBack) { return GetMaxCode(c, withBack) - GetMinCode(c, withBack); }

} // namespace dv
