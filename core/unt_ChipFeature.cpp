/*
 * Computes text features and ranks of bets in byte form, where bytes 0 to 4 are the front numbers
 * and 5 and 6 the back numbers. The feature methods share one template that maps each byte to a
 * character, and GetFeatureStr picks among them by id. CombinIndex adds up prefix sums that are
 * built once from CombinTable.
 */
#include "unt_ChipFeature.h"

#include <array>

namespace dv {

namespace {

// The division leaves no remainder at any step, because after step i the value is itself the
// binomial C(n - k + i, i).
constexpr int64_t Binom(int n, int k) {
    if (k < 0 || n < k) return 0;
    int64_t r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

// Prefix sums of the rank formula: Cum[i][n] = sum over j = i .. n-1 of CombinTable[j][i-1].
struct RankTable {
    // Both indexes are used from 1, as places 1 to 5 and numbers 1 to 35.
    int32_t cum[6][37]{};
};

// 1 counts as prime here, as it does among the last digits in TailPrimeFeature.
bool IsPrime(int v) {
    switch (v) {
    case 1: case 2: case 3: case 5: case 7: case 11: case 13: case 17: case 19: case 23: case 29: case 31: return true;
    default: return false;
    }
}

template <typename F>
QString Feature(const TBinChipD& codes, F charOf) {
    QString s(7, u'0');
    for (int i = 0; i < 7; ++i) s[i] = QChar(charOf(int(codes[i])));
    return s;
}

} // namespace

const int32_t CombinTable[35][5] = {
#define DV_ROW(r) {int32_t(r >= 0 ? Binom(34 - r, 4) : 0), int32_t(r >= 1 ? Binom(34 - r, 3) : 0), \
                   int32_t(r >= 2 ? Binom(34 - r, 2) : 0), int32_t(r >= 3 ? Binom(34 - r, 1) : 0), \
                   int32_t(r >= 4 ? Binom(34 - r, 0) : 0)}
    DV_ROW(0),  DV_ROW(1),  DV_ROW(2),  DV_ROW(3),  DV_ROW(4),  DV_ROW(5),  DV_ROW(6),  DV_ROW(7),  DV_ROW(8),
    DV_ROW(9),  DV_ROW(10), DV_ROW(11), DV_ROW(12), DV_ROW(13), DV_ROW(14), DV_ROW(15), DV_ROW(16), DV_ROW(17),
    DV_ROW(18), DV_ROW(19), DV_ROW(20), DV_ROW(21), DV_ROW(22), DV_ROW(23), DV_ROW(24), DV_ROW(25), DV_ROW(26),
    DV_ROW(27), DV_ROW(28), DV_ROW(29), DV_ROW(30), DV_ROW(31), DV_ROW(32), DV_ROW(33), DV_ROW(34),
#undef DV_ROW
};

namespace {
// Built on the first call and shared by all later ones.
const RankTable& Ranks() {
    static const RankTable t = [] {
        RankTable r;
        for (int i = 1; i <= 5; ++i)
            for (int n = 1; n <= 35; ++n) {
                int32_t s = 0;
                // The sum is empty for n = i, the smallest number place i can hold, so such a
                // place adds nothing to the rank.
                for (int j = i; j <= n - 1; ++j) s += CombinTable[j][i - 1];
                r.cum[i][n] = s;
            }
        return r;
    }();
    return t;
}
} // namespace

QString TChipFeature::OddFeature(const TBinChipD& c) {
    return Feature(c, [](int v) { return (v & 1) ? '1' : '0'; });
}
QString TChipFeature::PrimeFeature(const TBinChipD& c) {
    return Feature(c, [](int v) { return IsPrime(v) ? '1' : '0'; });
}
QString TChipFeature::Mod3Feature(const TBinChipD& c) {
    return Feature(c, [](int v) { return char('0' + v % 3); });
}
QString TChipFeature::TailPrimeFeature(const TBinChipD& c) {
    return Feature(c, [](int v) {
        const int d = v % 10;
        return (d == 1 || d == 2 || d == 3 || d == 5 || d == 7) ? '1' : '0';
    });
}
QString TChipFeature::TailBigFeature(const TBinChipD& c) {
    return Feature(c, [](int v) { return v % 10 >= 5 ? '1' : '0'; });
}
QString TChipFeature::TailMod3Feature(const TBinChipD& c) {
    return Feature(c, [](int v) { return char('0' + (v % 10) % 3); });
}
QString TChipFeature::TailYinFeature(const TBinChipD& c) {
    return Feature(c, [](int v) {
        const int d = v % 10;
        return (d == 0 || d == 3 || d == 4 || d == 6 || d == 7) ? '1' : '0';
    });
}

QString TChipFeature::GetFeatureStr(int id, const TBinChipD& codes) {
    switch (id) {
    case 71: return OddFeature(codes);
    case 72: return PrimeFeature(codes);
    case 73: return Mod3Feature(codes);
    case 74: return TailPrimeFeature(codes);
    case 75: return TailBigFeature(codes);
    case 76: return TailMod3Feature(codes);
    case 77: return TailYinFeature(codes);
    default: return {};
    }
}

// 01 02 03 04 05 adds nothing and has rank 1; 01 02 03 04 06 adds C(29,0) = 1 for the last place
// and has rank 2. The numbers must be ascending, which is not checked.
int TChipFeature::CombinIndex(const TBinChipD& codes) {
    const RankTable& t = Ranks();
    int rank = 1;
    for (int i = 1; i <= 5; ++i) {
        const int n = codes[i - 1];
        if (n < 1 || n > 35) return 0;
        rank += t.cum[i][n];
    }
    return rank;
}

// Drops each front number in turn, the last one first, and puts every other possible number in its
// place. The input must be ascending, since the gaps between the kept numbers decide where a new
// number goes; the results are then ascending too.
void TChipFeature::GetOneSwapChips(const TBinChipD& codes, TArrBinChipD& chips) {
    chips.clear();
    chips.reserve(150);
    for (int dropped = 4; dropped >= 0; --dropped) {
        int kept[4];
        for (int i = 0, k = 0; i < 5; ++i)
            if (i != dropped) kept[k++] = codes[i];
        for (int j = 0; j < 5; ++j) {
            // The new number goes to place j, the kept numbers fill the other places in order.
            const int from = j == 0 ? 1 : kept[j - 1] + 1;
            const int to = j == 4 ? 35 : kept[j] - 1;
            for (int v = from; v <= to; ++v) {
                // Only the dropped number can match here, and it would give the bet itself back.
                // That leaves 30 of the 31 free numbers for each dropped one, 150 in all.
                if (v == codes[j]) continue;
                TBinChipD d;
                for (int p = 0, k = 0; p < 5; ++p) d[p] = uint8_t(p == j ? v : kept[k++]);
                chips.push_back(d);
            }
        }
    }
}

} // namespace dv
