// Indicator values in both families: a hand-worked table and a plain recount of random bets.
#include "unt_ChipFeature.h"
#include "unt_LotFunc.h"
#include "code_helpers.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using dv::TChipFeature;
using dv::TLotFunc;
using dv::TPosMask;

namespace {

using dvtest::Codes;
using dvtest::Mask;

// The masked values may be fewer than three: a shorter list such as {3} leaves the other entries
// 0, and they are not compared as long as their masks are null.
struct Row {
    int id;
    int wb0, wb1;   // with-back family, withBack off / on
    int m[3];       // masked family, one value per mask of the bet's table
};

// Leaving an id out of the rows is itself an expectation. The second loop asks for ids -2 to 260
// and wants 0 for each one that had no row, so a newly supported id in that range with a non-zero
// value needs a row here.
void CheckTable(const TBinChipD& codes, const char* const masks[3], std::initializer_list<Row> rows) {
    std::set<int> seen;
    for (const Row& r : rows) {
        seen.insert(r.id);
        EXPECT_EQ(TLotFunc::GetChipIndexValue(r.id, codes, false), r.wb0) << "id " << r.id << " withBack off";
        EXPECT_EQ(TLotFunc::GetChipIndexValue(r.id, codes, true), r.wb1) << "id " << r.id << " withBack on";
        for (int k = 0; k < 3; ++k)
            if (masks[k]) {
                EXPECT_EQ(TLotFunc::GetIndexValue(r.id, codes, Mask(masks[k])), r.m[k])
                    << "id " << r.id << " mask " << masks[k];
            }
    }
    // Ids outside the table are 0 in both families.
    for (int id = -2; id <= 260; ++id) {
        // Row ids were compared with their own values above, and many of those are not 0.
        if (seen.count(id)) continue;
        EXPECT_EQ(TLotFunc::GetChipIndexValue(id, codes, true), 0) << "id " << id;
        for (int k = 0; k < 3; ++k)
            if (masks[k]) {
                EXPECT_EQ(TLotFunc::GetIndexValue(id, codes, Mask(masks[k])), 0) << "id " << id;
            }
    }
}

} // namespace

// 03 04 05 17 28 + 02 09: the values below were worked out by hand from the definitions.
TEST(IndicatorValues, HandTableFullBet) {
    const char* const masks[3] = {"YYYYYnn", "YYYYYYY", "nYnYnYn"};  // the last takes 4, 17, 2
    // Traced for the third mask: id 28 is |17 - 4| + |2 - 17| = 28, id 29 weights last digits by
    // position in the bet, 2*4 + 4*7 + 6*2 = 48, and id 81 is 13, the distance from 17 to its
    // nearest neighbour 4. For id 64 over seven numbers there are 18 distinct differences, less 6,
    // giving 12.
    CheckTable(Codes({3, 4, 5, 17, 28, 2, 9}), masks, {
        {1, 3, 4, {3, 4, 1}},       {2, 2, 3, {2, 3, 2}},       {3, 3, 4, {3, 4, 2}},
        {4, 1, 1, {1, 1, 0}},       {5, 4, 6, {4, 6, 3}},       {6, 0, 0, {0, 0, 0}},
        {7, 3, 4, {3, 4, 1}},       {8, 1, 1, {1, 1, 0}},       {9, 1, 2, {1, 2, 2}},
        {20, 3, 3, {3, 3, 1}},      {21, 57, 68, {57, 68, 23}}, {22, 25, 34, {25, 34, 17}},
        {23, 32, 34, {32, 34, 6}},  {24, 25, 27, {25, 27, 19}}, {25, 29, 40, {29, 40, 23}},
        {26, 28, 28, {28, 28, 0}},  {27, 27, 38, {27, 38, 13}}, {28, 25, 58, {25, 58, 28}},
        {29, 94, 169, {94, 169, 48}}, {30, 7, 8, {7, 8, 3}},    {31, 12, 14, {12, 14, 6}},
        {32, 0, 9, {0, 9, 0}},      {33, 17, 17, {17, 17, 17}}, {34, 28, 28, {28, 28, 0}},
        {35, 0, 0, {0, 0, 0}},      {36, 6, 8, {6, 8, 5}},      {37, 5, 8, {5, 8, 3}},
        {38, 12, 18, {12, 18, 8}},  {39, 21, 26, {21, 26, 11}}, {40, 15, 19, {15, 19, 9}},
        {41, 17, 20, {17, 20, 7}},  {42, 21, 23, {21, 23, 14}},
        {51, 2, 2, {2, 2, 0}},      {52, 1, 1, {1, 1, 0}},      {53, 1, 1, {1, 1, 0}},
        {54, 0, 1, {0, 1, 0}},      {55, 1, 1, {1, 1, 1}},      {56, 3, 3, {3, 3, 1}},
        {57, 2, 2, {2, 2, 1}},      {58, 1, 2, {1, 2, 1}},      {59, 2, 2, {2, 2, 2}},
        {61, 12, 12, {0, 0, 0}},    {62, 1, 1, {0, 0, 0}},      {64, 5, 12, {5, 12, 5}},
        {65, 28, 28, {0, 0, 0}},    {66, 3, 2, {0, 0, 0}},      {67, 25, 26, {0, 0, 0}},
        {68, 5, 7, {5, 7, 3}},      {81, 11, 11, {11, 11, 13}},
        {91, 0, 0, {8, 9, 7}},      {92, 0, 0, {3, 2, 2}},      {93, 0, 0, {5, 7, 5}},
        {94, 0, 0, {5, 4, 7}},      {95, 0, 0, {2, 4, 6}},      {96, 0, 0, {8, 8, 0}},
        {97, 0, 0, {9, 0, 3}},      {98, 0, 0, {5, 7, 9}},      {99, 0, 0, {5, 8, 8}},
        {101, 6, 6, {4, 6, 2}},     {103, 2, 2, {2, 2, 1}},     {104, 1, 1, {0, 1, 0}},
        {201, 0, 0, {3, 3, 3}},     {202, 0, 0, {4, 4, 4}},     {203, 0, 0, {5, 5, 5}},
        {204, 0, 0, {17, 17, 17}},  {205, 0, 0, {28, 28, 28}},  {206, 0, 0, {2, 2, 2}},
        {207, 0, 0, {9, 9, 9}},
    });
}

// 01 02 03 18 35 without back numbers: zero bytes that take part count as 0.
TEST(IndicatorValues, HandTableFrontOnlyBet) {
    const char* const masks[3] = {"YYYYYYY", nullptr, nullptr};
    // The families part where the two zero bytes take part. Id 2 counts 2 and 18 in the with-back
    // family, but 2, 18, 0, 0 under the mask. Id 28 is 1 + 1 + 15 + 17 = 34 against 69, since the
    // step from 35 down to 0 adds 35.
    CheckTable(Codes({1, 2, 3, 18, 35, 0, 0}), masks, {
        {1, 3, 3, {3}},   {2, 2, 2, {4}},   {3, 3, 3, {3}},   {4, 2, 2, {2}},   {5, 3, 3, {5}},
        {6, 1, 1, {1}},   {7, 2, 2, {2}},   {8, 1, 1, {1}},   {9, 1, 1, {3}},   {20, 4, 4, {4}},
        {21, 59, 59, {59}}, {22, 39, 39, {39}}, {23, 20, 20, {20}}, {24, 6, 6, {6}}, {25, 6, 6, {6}},
        {26, 53, 53, {53}}, {27, 19, 19, {19}}, {28, 34, 34, {69}}, {29, 71, 71, {71}}, {30, 9, 9, {9}},
        {31, 6, 6, {6}},  {33, 18, 18, {18}}, {35, 35, 35, {35}}, {36, 5, 5, {5}}, {37, 11, 11, {11}},
        {38, 9, 9, {9}},  {39, 11, 11, {11}}, {40, 10, 10, {10}}, {41, 11, 11, {11}}, {42, 14, 14, {14}},
        {51, 2, 2, {2}},  {52, 1, 1, {1}},  {54, 0, 0, {1}},  {55, 2, 2, {2}},  {56, 3, 3, {3}},
        {57, 1, 1, {1}},  {58, 1, 1, {2}},  {59, 3, 3, {3}},  {61, 17, 17, {0}}, {62, 1, 1, {0}},
        {64, 4, 4, {4}},  {65, 35, 35, {0}}, {66, 1, 1, {0}}, {67, 34, 34, {0}}, {68, 5, 5, {6}},
        {81, 17, 17, {17}}, {91, 0, 0, {8}}, {93, 0, 0, {8}}, {94, 0, 0, {9}}, {96, 0, 0, {3}},
        {97, 0, 0, {6}},  {98, 0, 0, {6}},  {99, 0, 0, {9}},
        {101, 5, 5, {0}},  // masked: the zero bytes start the count afresh
        {103, 3, 3, {3}}, {104, 1, 1, {1}},
        {201, 0, 0, {1}}, {202, 0, 0, {2}}, {203, 0, 0, {3}}, {204, 0, 0, {18}}, {205, 0, 0, {35}},
    });
}

// 01 02 03 04 05 with one back number 06: the with-back family takes 5 numbers, but the ids it
// reads through its mask "YYYYYYY" see the back byte.
TEST(IndicatorValues, OneBackNumberSplitsFirstNFromMask) {
    const TBinChipD c = Codes({1, 2, 3, 4, 5, 6, 0});
    EXPECT_EQ(TLotFunc::GetNumCount(c, true), 5);
    // Id 21 stays 15 with withBack on because 06 is not among the first 5 numbers. Id 31 does see
    // it and goes from 15 to 21, and id 37 adds 6 % 4 = 2 to reach 9.
    const struct { int id, wb0, wb1; } rows[] = {
        {21, 15, 15}, {1, 3, 3}, {28, 4, 4}, {64, 0, 0}, {65, 5, 5}, {66, 1, 1},        // first N
        {51, 4, 5}, {52, 1, 1}, {56, 5, 6}, {31, 15, 21}, {37, 7, 9}, {20, 0, 0},        // via the mask
    };
    for (const auto& r : rows) {
        EXPECT_EQ(TLotFunc::GetChipIndexValue(r.id, c, false), r.wb0) << r.id;
        EXPECT_EQ(TLotFunc::GetChipIndexValue(r.id, c, true), r.wb1) << r.id;
    }
}

TEST(IndicatorValues, FeatureStringsAndSkew) {
    const TBinChipD a = Codes({3, 4, 5, 17, 28, 2, 9});
    // Each string has one character per byte of the bet, in stored order. For id 71 an odd number
    // gives 1, so 3 4 5 17 28 2 9 reads 1011001; for id 73 the character is the remainder by 3.
    // Ids 70 and 78 lie just outside the range and give an empty string.
    const struct { int id; const char* text; } features[] = {
        {71, "1011001"}, {72, "1011010"}, {73, "0122120"}, {74, "1011010"},
        {75, "0011101"}, {76, "0121220"}, {77, "1101000"}, {70, ""}, {78, ""}};
    for (const auto& f : features) {
        EXPECT_EQ(TLotFunc::GetFeatureStr(f.id, a), QString::fromLatin1(f.text)) << f.id;
        // The text ids have no number to give, so the numeric getter answers 0 for them.
        if (f.id >= 71 && f.id <= 77) {
            EXPECT_EQ(TLotFunc::GetChipIndexValue(f.id, a, true), 0);
        }
    }
    EXPECT_EQ(TChipFeature::OddFeature(Codes({1, 2, 3, 4, 5, 6, 7})), "1010101");
    EXPECT_EQ(TChipFeature::TailYinFeature(Codes({10, 13, 21, 26, 35, 4, 12})), "1101010");
    EXPECT_EQ(TChipFeature::Mod3Feature(Codes({3, 4, 5, 6, 7})), "0120100");  // zero bytes included

    // Skew needs a reference bet: 01 10 20 30 35 + 05 11.
    const TBinChipD ref = Codes({1, 10, 20, 30, 35, 5, 11});
    // The values fit the largest distance from a number of the first bet to its nearest number in
    // the reference. Here 5 is 4 away from 1; with the back numbers 5 meets 05 exactly and 17 is
    // the farthest, 3 from 20. Under the mask, 17 is 7 away from 10. The two arguments are
    // therefore not interchangeable.
    EXPECT_EQ(TLotFunc::GetSkew(a, ref, false), 4);
    EXPECT_EQ(TLotFunc::GetSkew(a, ref, true), 3);
    EXPECT_EQ(TLotFunc::GetSkewMasked(a, ref, Mask("nYnYnYn")), 7);
    EXPECT_EQ(TLotFunc::GetSkew(a, a, true), 0);
    // This getter takes no reference bet, so the skew id answers 0 through it.
    EXPECT_EQ(TLotFunc::GetIndexValue(82, a, Mask("YYYYYYY")), 0);
    // Dispersion with one number taking part.
    EXPECT_EQ(TLotFunc::GetDispersionMasked(a, Mask("nnYnnnn")), 1000);
}

// Codes that no bet record gives (values above 63) still compute, through the slow paths.
TEST(IndicatorValues, OutOfRangeCodesStayDefined) {
    const TBinChipD odd = Codes({1, 2, 200, 201, 255, 3, 250});
    // Only differences 0-34 are marked: 1, 2 and 5 -> 3 - 6.
    EXPECT_EQ(TLotFunc::GetChipIndexValue(64, odd, true), -3);
    // 255 and 250 are 5 apart and have no closer neighbour; each of the others has one at distance
    // 1.
    EXPECT_EQ(TLotFunc::GetIndexValue(81, odd, Mask("YYYYYYY")), 5);
    EXPECT_EQ(TLotFunc::GetChipIndexValue(1, odd, true), 4);
    // 1, 2 and 3 are counted; 201 and 255 are not.
    EXPECT_EQ(TLotFunc::GetChipIndexValue(3, odd, true), 3);
}

// ------------------------------------------------------------------ plain recount

namespace {

// Zero is even here, so an empty back byte that takes part raises the even counts and can lengthen
// an even run.
bool Odd(int v) { return v % 2 == 1; }
// 1 belongs to the set and 0 does not. The list ends at 31, which is enough for the numbers 1-35
// of the random bets.
bool Prime(int v) {
    static const std::set<int> p = {1, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31};
    return p.count(v) > 0;
}
// The split lies between 17 and 18. The even kinds 8 and 9 share it with the odd kinds 6 and 7, so
// ids 6 to 9 together count each number exactly once.
bool OfKind(int v, int id) {  // kinds of the count ids 1-9
    switch (id) {
    case 1: return Odd(v);
    case 2: return !Odd(v);
    case 3: return Prime(v);
    case 4: return v > 17;
    case 5: return v <= 17;
    case 6: return Odd(v) && v > 17;
    case 7: return Odd(v) && v <= 17;
    case 8: return !Odd(v) && v >= 18;
    case 9: return !Odd(v) && v <= 17;
    }
    return false;
}

// Straight from the definitions: `nums` are the numbers taking part, `pos` their positions 1-7.
int Plain(int id, const std::vector<int>& nums, const std::vector<int>& pos, bool masked) {
    // The list may be empty, because a random mask can select nothing. Each case below has to give
    // a defined answer then, and the loops use i + 1 < n, not i < n - 1, since n is unsigned and
    // would wrap at 0.
    const size_t n = nums.size();
    int r = 0;
    if (id >= 1 && id <= 9) {
        for (int v : nums) r += OfKind(v, id);
        return r;
    }
    auto sumIf = [&](auto pred) { int s = 0; for (int v : nums) if (pred(v)) s += v; return s; };
    switch (id) {
    case 20: for (int v : nums) r += v / 10; return r;
    case 21: return sumIf([](int) { return true; });
    case 22: return sumIf(Odd);
    case 23: return sumIf([](int v) { return !Odd(v); });
    case 24: return sumIf(Prime);
    case 25: return sumIf([](int v) { return v <= 17; });
    case 26: return sumIf([](int v) { return v > 17; });
    case 27: for (int v : nums) r += v % 10; return r;
    // In the masked family a step that starts at a zero byte adds nothing, while a step that ends
    // at one counts in full: 35, 0, 0 adds 35 once.
    case 28:
        for (size_t i = 0; i + 1 < n; ++i)
            if (!(masked && nums[i] == 0)) r += std::abs(nums[i + 1] - nums[i]);
        return r;
    // The weight is the position in the whole bet, not the index among the numbers taking part,
    // which is why the caller passes `pos` along.
    case 29: for (size_t i = 0; i < n; ++i) r += pos[i] * (nums[i] % 10); return r;
    case 30: return Plain(21, nums, pos, masked) % 10;
    }
    // Five zones of seven numbers: id 31 sums 1-7 and id 35 sums 29-35. Zero falls in none of
    // them.
    if (id >= 31 && id <= 35) {
        const int z = id - 30;
        return sumIf([z](int v) { return v >= 7 * z - 6 && v <= 7 * z; });
    }
    // The divisor runs from 3 for id 36 to 9 for id 42.
    if (id >= 36 && id <= 42) {
        for (int v : nums) r += v % (id - 33);
        return r;
    }
    switch (id) {
    case 51: for (size_t i = 0; i + 1 < n; ++i) r += nums[i + 1] == nums[i] + 1; return r;
    // Counts runs of consecutive numbers, not pairs, by accepting a pair only where no earlier
    // pair leads into it: 3 4 5 has two pairs but one run.
    case 52: {
        for (size_t i = 0; i + 1 < n; ++i)
            if (nums[i + 1] == nums[i] + 1 && (i == 0 || nums[i] != nums[i - 1] + 1)) ++r;
        return r;
    }
    case 53: case 54: case 55: {
        auto k = [id](int v) { return id == 53 ? Odd(v) : id == 54 ? !Odd(v) : Prime(v); };
        for (size_t i = 0; i + 1 < n; ++i) r += k(nums[i]) && k(nums[i + 1]);
        return r;
    }
    case 56: {
        // Starting at 1 means a bet without neighbours gives 1, and so does an empty selection.
        // The runs of a kind further down start from 0 instead.
        int best = 1;
        // Each index is tried as a start. Starts inside a run find only shorter tails, so they
        // never change the maximum.
        for (size_t i = 0; i < n; ++i) {
            size_t j = i;
            while (j + 1 < n && nums[j + 1] == nums[j] + 1) ++j;
            best = std::max(best, int(j - i + 1));
        }
        return best;
    }
    case 57: case 58: case 59: {
        auto k = [id](int v) { return id == 57 ? Odd(v) : id == 58 ? !Odd(v) : Prime(v); };
        int best = 0;
        for (size_t i = 0; i < n; ++i) {
            size_t j = i;
            while (j < n && k(nums[j])) ++j;
            best = std::max(best, int(j - i));
        }
        return best;
    }
    case 68: { std::set<int> d; for (int v : nums) d.insert(v % 10); return int(d.size()); }
    case 81: {
        // With fewer than two numbers there is no neighbour to measure, and 1000 is the agreed
        // answer. The loop below would otherwise leave 9999 for a single number and 0 for none.
        if (n < 2) return 1000;
        for (size_t i = 0; i < n; ++i) {
            int nearest = 9999;
            for (size_t j = 0; j < n; ++j) if (j != i) nearest = std::min(nearest, std::abs(nums[i] - nums[j]));
            r = std::max(r, nearest);
        }
        return r;
    }
    case 91: { int m = 0; for (int v : nums) m = std::max(m, v % 10); return m; }
    // An empty selection gives 9 here and 0 for id 91, so id 93 becomes -9.
    case 92: { int m = 9; for (int v : nums) m = std::min(m, v % 10); return m; }
    case 93: return Plain(91, nums, pos, masked) - Plain(92, nums, pos, masked);
    case 94: return sumIf(Odd) % 10;
    case 95: return sumIf([](int v) { return !Odd(v); }) % 10;
    case 96: return sumIf([](int v) { return v > 17; }) % 10;
    case 97: return sumIf([](int v) { return v <= 17; }) % 10;
    case 98: return sumIf(Prime) % 10;
    case 99: return Plain(28, nums, pos, masked) % 10;
    // A zero clears the count, and the step out of a zero is not counted either. A bet whose last
    // byte takes part and is 0 therefore ends at 0, whatever came before.
    case 101: {
        for (size_t i = 0; i < n; ++i) {
            if (nums[i] == 0) r = 0;
            else if (i > 0 && nums[i - 1] != 0 && nums[i] != nums[i - 1]) ++r;
        }
        return r;
    }
    case 103: for (size_t i = 0; i + 1 < n; ++i) r += Odd(nums[i]) && !Odd(nums[i + 1]); return r;
    case 104: for (size_t i = 0; i + 1 < n; ++i) r += nums[i] >= 18 && nums[i + 1] < 18; return r;
    }
    return 0;
}

// Distinct differences less n - 1. 01 02 03 04 05 has the differences 1 to 4, so the result is 0.
// A back number may equal a front one, and then 0 is one of the differences.
int PlainAC(const TBinChipD& c, int n) {
    std::set<int> d;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) d.insert(std::abs(c[i] - c[j]));
    return int(d.size()) - (n - 1);
}

// Front numbers are distinct values 1-35 and back numbers distinct values 1-12, as the upper limit
// of `bounded` is excluded. When back numbers are wanted, about one bet in four gets a single one.
TBinChipD RandomBet(QRandomGenerator& rng, bool back) {
    std::vector<int> f, b;
    while (f.size() < 5) {
        const int v = int(rng.bounded(1, 36));
        if (std::find(f.begin(), f.end(), v) == f.end()) f.push_back(v);
    }
    const size_t backCount = back ? (rng.bounded(4) == 0 ? 1 : 2) : 0;
    while (b.size() < backCount) {
        const int v = int(rng.bounded(1, 13));
        if (std::find(b.begin(), b.end(), v) == b.end()) b.push_back(v);
    }
    // The checks on gaps, highest and lowest number rely on this order: they take c[0] as the
    // smallest front number, c[4] as the largest, and no gap as negative.
    std::sort(f.begin(), f.end());
    std::sort(b.begin(), b.end());
    TBinChipD c;
    for (int i = 0; i < 5; ++i) c[i] = uint8_t(f[size_t(i)]);
    for (size_t i = 0; i < b.size(); ++i) c[5 + int(i)] = uint8_t(b[i]);
    if (b.size() == 1 && rng.bounded(2)) std::swap(c[5], c[6]);  // either back byte may be the empty one
    return c;
}

} // namespace

TEST(IndicatorValues, RandomBetsAgreeWithPlainRecount) {
    // A fixed seed gives the same bets on each run, so the round named in a failure message can be
    // replayed. Adding or removing a draw shifts all bets after it.
    QRandomGenerator rng(20260101);
    // Ids with a rule of their own are left out: 64 goes through PlainAC, 201-207 return single
    // bytes, and 61, 62, 65, 66, 67 and 82 must be 0 in the masked family.
    const std::vector<int> maskedIds = [] {
        std::vector<int> v;
        for (int id = 1; id <= 9; ++id) v.push_back(id);
        for (int id = 20; id <= 42; ++id) v.push_back(id);
        for (int id : {51, 52, 53, 54, 55, 56, 57, 58, 59, 68, 81, 91, 92, 93, 94, 95, 96, 97, 98, 99, 101, 103,
                       104})
            v.push_back(id);
        return v;
    }();
    for (int round = 0; round < 400; ++round) {
        const bool back = round % 4 != 0;
        const TBinChipD c = RandomBet(rng, back);
        // Masked family under a random mask and the two usual ones.
        for (int kind = 0; kind < 3; ++kind) {
            TPosMask mask{};
            std::vector<int> nums, pos;
            for (int i = 0; i < 7; ++i) {
                // Kind 0 picks positions at random, kind 1 takes the five front numbers and kind 2
                // all seven bytes.
                mask[size_t(i)] = uint8_t(kind == 0 ? rng.bounded(2) : kind == 1 ? i < 5 : 1);
                if (mask[size_t(i)]) {
                    nums.push_back(c[i]);
                    pos.push_back(i + 1);
                }
            }
            for (int id : maskedIds)
                ASSERT_EQ(TLotFunc::GetIndexValue(id, c, mask), Plain(id, nums, pos, true))
                    << "masked id " << id << " round " << round << " mask kind " << kind;
            // These ids return the byte at a fixed position and ignore the mask, even when it
            // excludes that position.
            for (int id = 201; id <= 207; ++id) ASSERT_EQ(TLotFunc::GetIndexValue(id, c, mask), c[id - 201]);
            // Of the mask only its last entry matters here. If it is set and both back numbers
            // exist, all seven numbers are used, even when other positions are masked out;
            // otherwise it is the front five.
            ASSERT_EQ(TLotFunc::GetIndexValue(64, c, mask), PlainAC(c, (mask[6] && c[5] && c[6]) ? 7 : 5));
            for (int id : {61, 62, 65, 66, 67, 82}) ASSERT_EQ(TLotFunc::GetIndexValue(id, c, mask), 0);
        }

        // With-back family: the first N numbers (N = 7 only with both back numbers).
        for (bool wb : {false, true}) {
            const int n = (wb && c[5] && c[6]) ? 7 : 5;
            std::vector<int> first, firstPos;
            for (int i = 0; i < n; ++i) {
                first.push_back(c[i]);
                firstPos.push_back(i + 1);
            }
            // Ids read through the family's mask "YYYYYnn" / "YYYYYYY" instead of the first N.
            const std::set<int> viaMask = {20, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 51, 52, 56};
            // With withBack on this list holds all seven bytes, even an empty one. That can show:
            // an empty c[5] followed by 01 in c[6] counts as a consecutive pair for id 51.
            std::vector<int> masked, maskedPos;
            for (int i = 0; i < (wb ? 7 : 5); ++i) {
                masked.push_back(c[i]);
                maskedPos.push_back(i + 1);
            }
            for (int id : maskedIds) {
                // These ids belong to the masked family; the hand tables expect 0 for them here.
                if (id >= 91 && id <= 99) continue;
                if (id >= 101) continue;
                const int expected = viaMask.count(id) ? Plain(id, masked, maskedPos, false)
                                                       : Plain(id, first, firstPos, false);
                ASSERT_EQ(TLotFunc::GetChipIndexValue(id, c, wb), expected)
                    << "id " << id << " withBack " << wb << " round " << round;
            }
            // Ids 103 and 104 read all seven bytes whatever withBack says. In the hand table id
            // 104 is 1 even with it off, from the step 28 to 02 across the front and back numbers.
            std::vector<int> all7(c.b.begin(), c.b.end()), p7 = {1, 2, 3, 4, 5, 6, 7};
            for (int id : {103, 104})
                ASSERT_EQ(TLotFunc::GetChipIndexValue(id, c, wb), Plain(id, all7, p7, false)) << id;
            // Unlike the masked id 101, zeros do not restart this count: 1 2 3 18 35 0 0 has 5
            // changes, the step from 35 to 0 included.
            int changes = 0;
            for (int i = 0; i + 1 < 7; ++i) changes += c[i] != c[i + 1];
            ASSERT_EQ(TLotFunc::GetChipIndexValue(101, c, wb), changes);
            ASSERT_EQ(TLotFunc::GetChipIndexValue(64, c, wb), PlainAC(c, n));
            // Only the four gaps between front numbers count, with withBack on or off. 99 is above
            // any gap that 1-35 allows.
            int maxGap = 0, minGap = 99;
            for (int i = 0; i + 1 < 5; ++i) {
                maxGap = std::max(maxGap, c[i + 1] - c[i]);
                minGap = std::min(minGap, c[i + 1] - c[i]);
            }
            ASSERT_EQ(TLotFunc::GetChipIndexValue(61, c, wb), maxGap);
            ASSERT_EQ(TLotFunc::GetChipIndexValue(62, c, wb), minGap);
            // The upper end looks at c[6] only and the lower end at c[5] only, skipping it when
            // empty. So 01-05 with 06 in c[5] and c[6] empty has the highest number 5.
            const int hi = wb ? std::max(c[4], c[6]) : c[4];
            const int lo = (wb && c[5] && c[5] < c[0]) ? c[5] : c[0];
            ASSERT_EQ(TLotFunc::GetChipIndexValue(65, c, wb), hi);
            ASSERT_EQ(TLotFunc::GetChipIndexValue(66, c, wb), lo);
            ASSERT_EQ(TLotFunc::GetChipIndexValue(67, c, wb), hi - lo);
        }
    }
}
