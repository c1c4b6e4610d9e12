// Bet comparisons and the measures of single filter types.
#include "unt_AChipFunc.h"
#include "unt_LotFunc.h"
#include "code_helpers.h"

#include <gtest/gtest.h>

using namespace dv;

namespace {
TBinChipF Chip(const char* text) {
    TBinChipF c;
    TAChipFunc::StrToBinChip(QString::fromUtf8(text), c);
    return c;
}
using dvtest::Codes;
using dvtest::Mask;

TByteSet Set(std::initializer_list<int> v) {
    TByteSet s;
    for (int x : v) s.Add(x);
    return s;
}
TSet40 Set40(std::initializer_list<int> v) {
    TSet40 s = 0;
    for (int x : v) AddSet40(s, x);
    return s;
}
} // namespace

TEST(BetComparisons, RecordsAgainstRecords) {
    const TBinChipF a = Chip("01 02 03 04 05 + 01 02");
    const TBinChipF draw = Chip("01 02 03 10 11 + 02 12");
    // Three front hits and one back hit read as the digits 3 and 1. CommonCount adds the same hits
    // up to 4, while DiffCount looks at the front zone only, where 04 and 05 are missing from the
    // draw.
    EXPECT_EQ(TLotFunc::GetHitCode(a, draw), 31);
    EXPECT_EQ(TLotFunc::CommonCount(a, draw), 4);
    EXPECT_EQ(TLotFunc::DiffCount(a, draw), 2);
    EXPECT_EQ(TLotFunc::MaskedCommonBytes(a, draw, Mask("YYYYYYY")), 2);  // byte 0 and byte 5
    // 01, 02 and 03 share byte 0, so together they count as one common byte. Masking that byte out
    // leaves only the back zone's byte 5.
    EXPECT_EQ(TLotFunc::MaskedCommonBytes(a, draw, Mask("nYYYYYY")), 1);

    const TBinChipF far = Chip("10 11 12 13 14 + 03 04");
    EXPECT_EQ(TLotFunc::DiffCount(a, far), 5);
    // Counting stops as soon as the limit is passed, so a limit of 1 gives 2, meaning "more than
    // 1" and not the true difference. With a limit of 7 the full count of 5 comes back.
    EXPECT_EQ(TLotFunc::DiffCountLimited(a, far, 1), 2);
    EXPECT_EQ(TLotFunc::DiffCountLimited(a, far, 7), 5);
    EXPECT_EQ(TLotFunc::DiffCountLimited(a, a, 0), 0);

    EXPECT_TRUE(TLotFunc::IsNearChip(a, Chip("01 02 03 04 09")));   // back zone not compared
    // Near allows one differing front number; here both 04 and 05 differ.
    EXPECT_FALSE(TLotFunc::IsNearChip(a, Chip("01 02 03 08 09")));
    EXPECT_TRUE(TLotFunc::IsSameChip(a, Chip("01 02 03 04 05 + 01 02")));
    EXPECT_FALSE(TLotFunc::IsSameChip(a, Chip("01 02 03 04 05 + 01 03")));
    EXPECT_TRUE(TLotFunc::IsSubChip(a, Chip("01 02 03 04 05 06 + 01 02 03")));
    // The front fits, but 02 is missing from the larger bet's back zone. Both zones have to be
    // contained.
    EXPECT_FALSE(TLotFunc::IsSubChip(a, Chip("01 02 03 04 05 06 + 01 03")));
}

TEST(BetMeasures, TextsAndPatterns) {
    EXPECT_EQ(TLotFunc::CountSubText("1101011", "1"), 5);
    // Matches do not overlap: "aaaa" holds two separate "aa", not three.
    EXPECT_EQ(TLotFunc::CountSubText("aaaa", "aa"), 2);
    EXPECT_EQ(TLotFunc::CountSubText("abc", ""), 0);
    EXPECT_EQ(TLotFunc::CountSubText("aaa", "aaaa"), 0);
    // Characters are compared position by position: 1 and 3 agree, 2 against x does not.
    EXPECT_EQ(TLotFunc::CountSameChars("12345", "1x3"), 2);
    EXPECT_EQ(TLotFunc::CountSameChars("1x", "1234"), 1);  // positions past a count as different
    EXPECT_EQ(TLotFunc::GetCountPattern(Codes({3, 4, 5, 17, 28, 2, 9}), false), "313");
    // The flag takes the two back numbers in as well; 2 and 9 raise the outer digits from 3 to 4.
    EXPECT_EQ(TLotFunc::GetCountPattern(Codes({3, 4, 5, 17, 28, 2, 9}), true), "414");
    EXPECT_EQ(TLotFunc::GetTailTypeIndex("GWDYS"), 0);
    EXPECT_EQ(TLotFunc::GetTailTypeIndex("GWHBS"), 1);
    EXPECT_EQ(TLotFunc::GetTailTypeIndex("GWYSS"), 2);
    EXPECT_EQ(TLotFunc::GetTailTypeIndex("gwdys"), -1);

    // Sum 57 -> last digit 7: odd, 5-9, prime, yin, "1" (1 4 7), "2" (7-9).
    EXPECT_EQ(TLotFunc::GetTailFeature(21, Codes({3, 4, 5, 17, 28}), Mask("YYYYYnn")), "111112");
    // Sum 15 -> 5: odd, 5-9, prime, yang, "2", "1".
    EXPECT_EQ(TLotFunc::GetTailFeature(21, Codes({1, 2, 3, 4, 5}), Mask("YYYYYnn")), "111021");
    // Sum 40 -> 0: even, below 5, not prime, yin, "0", "0".
    EXPECT_EQ(TLotFunc::GetTailFeature(21, Codes({2, 4, 6, 8, 20}), Mask("YYYYYnn")), "000100");
}

TEST(BetMeasures, SetsGradesAndMisses) {
    const TBinChipD bet = Codes({3, 4, 5, 17, 28, 2, 9});
    // 3 and 28 match in the front zone. With the flag set, the back numbers 2 and 9 are looked at
    // too.
    EXPECT_EQ(TLotFunc::CountInSet(bet, Set40({2, 3, 9, 28}), false), 2);
    EXPECT_EQ(TLotFunc::CountInSet(bet, Set40({2, 3, 9, 28}), true), 4);

    TArrCodeGradeSet grades;
    TLotFunc::StrToCodeGradeSets("1=03 04,2=04 05 28,5=09", grades);
    // In bet order 3, 4, 5, 17, 28 bring 1, 1, 2, 0 and 2; 17 is in no grade and adds nothing. The
    // back numbers then add 0 for 2 and 5 for 9.
    EXPECT_EQ(TLotFunc::GetGradeSum(bet, grades, false), 1 + 1 + 2 + 0 + 2);  // 04 takes its first grade
    EXPECT_EQ(TLotFunc::GetGradeSum(bet, grades, true), 6 + 0 + 5);

    std::vector<int32_t> front(35), back(12);
    for (int i = 0; i < 35; ++i) front[size_t(i)] = 100 + i;  // number n misses 99 + n
    for (int i = 0; i < 12; ++i) back[size_t(i)] = i;        // back number m misses m - 1
    EXPECT_EQ(TLotFunc::GetMissSum(bet, front, Mask("YYYYYnn"), back), 102 + 103 + 104 + 116 + 127);
    EXPECT_EQ(TLotFunc::GetMissSum(bet, front, Mask("nnnnnYY"), back), 1 + 8);
    // Both bounds belong to the range: the misses 103, 104 and 116 count, 102 and 127 do not. In
    // the next check only the back number 2, with a miss of 1, falls into 0 to 5.
    EXPECT_EQ(TLotFunc::CountMissInRange(bet, front, back, 103, 116, Mask("YYYYYYY")), 3);
    EXPECT_EQ(TLotFunc::CountMissInRange(bet, front, back, 0, 5, Mask("YYYYYYY")), 1);
    // A short table (or a number outside it) counts as no miss instead of reading past it.
    EXPECT_EQ(TLotFunc::GetMissSum(bet, std::vector<int32_t>(4, 1), Mask("YYYYYnn"), back), 2);
}

TEST(BetMeasures, PairsRemaindersAndGaps) {
    const TBinChipD bet = Codes({1, 5, 10, 20, 35, 3, 7});
    // Differences of 1 5 10: 4, 9, 5; of 1 5 10 20: also 19, 15, 10.
    EXPECT_EQ(TLotFunc::CountPairDiffsInSet(bet, Set({4, 5, 9, 100}), Mask("YYYnnnn")), 3);
    // 1 3 5 7 at positions 1, 2, 6, 7 -> differences 4, 2, 6, 2, 2, 4: 2 and 4 count once each.
    EXPECT_EQ(TLotFunc::CountPairDiffsInSet(bet, Set({2, 4}), Mask("YYnnnYY")), 2);
    // All four are sums of two front numbers: 1+5, 5+10, 1+10 and 20+35.
    EXPECT_EQ(TLotFunc::CountPairSumsInSet(bet, Set({6, 15, 11, 55}), Mask("YYYYYnn")), 4);
    // A 0 is an unfilled position and forms no pair; otherwise 5+0 and 6+0 would match the set.
    EXPECT_EQ(TLotFunc::CountPairSumsInSet(Codes({5, 6, 0, 0, 0}), Set({5, 6}), Mask("YYYYYnn")), 0);

    std::vector<int32_t> counters(3, 0);
    TLotFunc::CountRemainders(bet, 3, Mask("YYYYYYY"), counters);  // 1 2 1 2 2 0 1
    EXPECT_EQ(counters, (std::vector<int32_t>{1, 3, 3}));
    TLotFunc::CountRemainders(bet, 0, Mask("YYYYYYY"), counters);  // no division by 0
    std::vector<int32_t> small(2, 0);
    TLotFunc::CountRemainders(bet, 3, Mask("YYYYYYY"), small);     // no write past the counters
    // Remainder 2 has no counter here and is dropped, while 0 and 1 are still counted.
    EXPECT_EQ(small, (std::vector<int32_t>{1, 3}));

    std::array<int, 5> gaps;
    TLotFunc::GetCircleGaps(Codes({1, 5, 10, 20, 35}), gaps);
    // A gap is the count of numbers strictly between neighbours, so 1 to 5 gives 3. The first
    // entry closes the circle from 35 back to 1, which is 0.
    EXPECT_EQ(gaps, (std::array<int, 5>{0, 3, 4, 9, 14}));
    EXPECT_EQ(TLotFunc::CountGapsInSet(bet, Set({0, 4, 14, 30})), 3);
    // Each condition names a gap, counted from 1, and its allowed values. Gap 1 is 0 and gap 5 is
    // 14, both allowed; gap 2 is 3 and fails. Gap 6 does not exist and is skipped.
    const TGapCondition gc[] = {{1, Set({0})}, {2, Set({1, 2})}, {5, Set({14})}, {6, Set({0})}};
    EXPECT_EQ(TLotFunc::CountGapMatches(gaps, gc), 2);

    // Position 1 holds 1 and position 7 holds 7, both in range. Position 4 holds 20, just above
    // 19, and position 8 is outside the bet, so its wide range does not count.
    const TPosRangeCondition pr[] = {{1, 1, 1}, {4, 10, 19}, {7, 5, 12}, {8, 0, 99}};
    EXPECT_EQ(TLotFunc::CountPosInRange(bet, pr), 2);

    // The braces empty every set, and a position with an empty set adds nothing.
    std::array<TSet40, 7> rem{};
    rem[0] = Set40({1});
    rem[4] = Set40({0});
    rem[6] = Set40({3});
    EXPECT_EQ(TLotFunc::CountPosRemainders(4, bet, rem), 2);  // 1 mod 4 = 1, 35 mod 4 = 3 (no), 7 mod 4 = 3
    // Unlike the pair counts, an unfilled position takes part here: the 0 at position 5 matches
    // its set {0}, and position 1 matches as before.
    EXPECT_EQ(TLotFunc::CountPosRemainders(4, Codes({1, 2, 3, 4, 0, 0, 0}), rem), 2);  // a 0 has remainder 0
    EXPECT_EQ(TLotFunc::CountPosRemainders(0, bet, rem), 0);

    // Remainders mod 3 of 1 5 10 20 35: 1 2 1 2 2 -> {0: 0, 1: 2, 2: 3}.
    const TRemainderRatioCondition rr[] = {{0, 0}, {1, 2}, {2, 2}, {3, 0}};
    EXPECT_EQ(TLotFunc::CountRemainderRatios(bet, 3, false, rr), 2);
    EXPECT_EQ(TLotFunc::CountRemainderRatios(bet, 3, true, rr), 0);  // with 3 and 7: {1, 3, 3}
    EXPECT_EQ(TLotFunc::CountRemainderRatios(bet, 0, false, rr), 0);
}

TEST(BetMeasures, LastDigitsAndTurntable) {
    const TBinChipD bet = Codes({1, 11, 16, 21, 33, 3, 6});
    std::array<TSet40, 7> tails{};
    tails[0] = Set40({1});
    tails[1] = Set40({2});
    tails[4] = Set40({3});
    tails[6] = Set40({6});
    // The last digits at positions 1, 5 and 7 are 1, 3 and 6 and match; 11 at position 2 ends in
    // 1, not 2.
    EXPECT_EQ(TLotFunc::CountTailMatches(bet, tails), 3);
    // Last digits 1 1 6 1 3 (+ 3 6).
    EXPECT_EQ(TLotFunc::CountTailsInSet(bet, false, Set({1, 3}), false), 2);
    // The last flag counts every number instead of each digit once: three numbers end in 1 and one
    // in 3. Including the back zone adds the 3, which makes 5.
    EXPECT_EQ(TLotFunc::CountTailsInSet(bet, false, Set({1, 3}), true), 4);
    EXPECT_EQ(TLotFunc::CountTailsInSet(bet, true, Set({1, 3}), true), 5);
    EXPECT_EQ(TLotFunc::CountTailsInSet(bet, true, Set({6}), false), 1);

    // The last digits are 1 6 1 6 2. Digits 1 and 6 occur twice each, which makes two pairs; the 2
    // finds no partner.
    EXPECT_EQ(TLotFunc::CountDigitPairs(Codes({1, 6, 11, 16, 22}), 0), 2);
    EXPECT_EQ(TLotFunc::CountDigitPairs(Codes({1, 8, 11, 16, 22}), 1), 1);  // 1-9 none, 2-8: min(1, 1)
    // A type without a pair table gives 0.
    EXPECT_EQ(TLotFunc::CountDigitPairs(Codes({1, 6, 11, 16, 22}), 3), 0);

    EXPECT_EQ(TLotFunc::TurntableNamesToCodes(QString::fromUtf8("A圈+a1线")),
              "01 07 11 13 15 17 18 21 27 31 32");
    // Blanks around a name are ignored and an unknown name adds no numbers, so the result is that
    // of the known name alone.
    EXPECT_EQ(TLotFunc::TurntableNamesToCodes(QString::fromUtf8(" d2线 + 未知 ")), "08 16 17 25");
    EXPECT_EQ(TLotFunc::TurntableNamesToCodes(""), "");
    // Only the front 01 and 07 lie on the circle. The same numbers in the back zone are not
    // counted, or the result would be 4.
    EXPECT_EQ(TLotFunc::CountOnTurntable("01 07 08 09 10 + 01 07", QString::fromUtf8("A圈")), 2);
}
