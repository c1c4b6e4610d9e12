// Front-combination rank and the one-number swaps.
#include "unt_ChipFeature.h"
#include "unt_Combination.h"

#include <gtest/gtest.h>
#include <set>

using dv::TChipFeature;

namespace {
// Sets the five front bytes only. The numbers are stored in the order given, so callers pass them
// ascending.
TBinChipD Front(int a, int b, int c, int d, int e) {
    TBinChipD x;
    x[0] = uint8_t(a), x[1] = uint8_t(b), x[2] = uint8_t(c), x[3] = uint8_t(d), x[4] = uint8_t(e);
    return x;
}
} // namespace

// Ranks start at 1 and run in dictionary order. The 31 bets 01 02 03 04 x, with x from 05 to 35,
// come first, so 01 02 03 05 06 has rank 32. A number outside 1 to 35 gives 0.
TEST(CombinIndex, KnownRanks) {
    EXPECT_EQ(TChipFeature::CombinIndex(Front(1, 2, 3, 4, 5)), 1);
    EXPECT_EQ(TChipFeature::CombinIndex(Front(1, 2, 3, 4, 6)), 2);
    EXPECT_EQ(TChipFeature::CombinIndex(Front(1, 2, 3, 5, 6)), 32);
    EXPECT_EQ(TChipFeature::CombinIndex(Front(1, 3, 4, 5, 6)), 5457);  // after the C(33, 3) bets 01 02 ..
    EXPECT_EQ(TChipFeature::CombinIndex(Front(31, 32, 33, 34, 35)), 324632);
    // Back bytes play no part.
    TBinChipD withBack = Front(1, 2, 3, 5, 6);
    withBack[5] = 3, withBack[6] = 11;
    EXPECT_EQ(TChipFeature::CombinIndex(withBack), 32);
    // Not a front combination.
    EXPECT_EQ(TChipFeature::CombinIndex(Front(0, 2, 3, 4, 5)), 0);
    EXPECT_EQ(TChipFeature::CombinIndex(Front(1, 2, 3, 4, 36)), 0);
    EXPECT_EQ(dv::CombinTable[0][0], 46376);  // C(34, 4)
    EXPECT_EQ(dv::CombinTable[34][4], 1);
    // No bet has 03 as its fourth number, so that entry counts nothing.
    EXPECT_EQ(dv::CombinTable[2][3], 0);
}

// The rank follows the enumeration order of the combination generator, all 324632 of them.
TEST(CombinIndex, MatchesEnumerationOrder) {
    TCombination comb(35, 0, 5);
    ASSERT_TRUE(comb.Execute(0));
    ASSERT_EQ(comb.ResultCount, 324632);
    for (int i = 0; i < comb.ResultCount; ++i) {
        const uint8_t* r = comb.Result(i);
        ASSERT_EQ(TChipFeature::CombinIndex(Front(r[0], r[1], r[2], r[3], r[4])), i + 1) << i;
    }
}

// Dropping one of five numbers and adding one of the 30 not in the bet gives 5 * 30 = 150
// neighbours. The last number is dropped first, and the added one runs upwards.
TEST(OneSwapChips, ListsEachNeighbourOnceInOrder) {
    TArrBinChipD swaps;
    TChipFeature::GetOneSwapChips(Front(1, 2, 3, 4, 5), swaps);
    ASSERT_EQ(swaps.size(), 150u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(swaps[size_t(i)], Front(1, 2, 3, 4, 6 + i)) << i;
    EXPECT_EQ(swaps[30], Front(1, 2, 3, 5, 6));

    const TBinChipD bet = Front(2, 11, 19, 27, 35);
    TChipFeature::GetOneSwapChips(bet, swaps);
    ASSERT_EQ(swaps.size(), 150u);
    // Each front has its own rank, so 150 different ranks prove that no neighbour is repeated.
    std::set<int> ranks;
    for (const TBinChipD& s : swaps) {
        int shared = 0;
        for (int i = 0; i < 5; ++i) {
            if (i > 0) { EXPECT_LT(s[i - 1], s[i]); }
            for (int j = 0; j < 5; ++j) shared += s[i] == bet[j];
        }
        // Five shared numbers would be the bet itself.
        EXPECT_EQ(shared, 4);
        EXPECT_EQ(s[5], 0);
        EXPECT_EQ(s[6], 0);
        ranks.insert(TChipFeature::CombinIndex(s));
    }
    EXPECT_EQ(ranks.size(), 150u);
    // First the neighbours that keep 02 11 19 27, then those that keep 02 11 19 35.
    EXPECT_EQ(swaps[0], Front(1, 2, 11, 19, 27));
    // The added number stops at 34, because 35 would restore the bet.
    EXPECT_EQ(swaps[29], Front(2, 11, 19, 27, 34));
    EXPECT_EQ(swaps[30], Front(1, 2, 11, 19, 35));
}
