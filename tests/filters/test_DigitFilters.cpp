// Last digits and remainders by position: last-digit match, last-digit count, position remainder.
#include "catalogue_support.h"

#include "TGwCountFilter.h"
#include "TGwMatchFilter.h"
#include "TPosModFilter.h"

using namespace dvtest;

// A line has a comma-separated group of digits for each of the seven positions, then the allowed
// numbers of matches. 01 03 11 13 21 end in 1 3 1 3 1, five matches for the group 13; with 22 in
// place of 21 there are four, and the line fails. The last value of a row is the number of failing
// lines.
TEST(GwMatchFilter, CountsPositionsEndingInAnAllowedDigit) {
    ExpectCounts<dv::TGwMatchFilter>({
        {"13,13,13,13,13,,:5", "01 03 11 13 21 + 01 02", 0},
        {"13,13,13,13,13,,:5", "01 03 11 13 22 + 01 02", 1},
        {",,,,,,:0", "01 03 11 13 21 + 01 02", 0}, // empty groups never match
        {",,,,,,:1", "01 03 11 13 21 + 01 02", 1},
        {",,,,,1,2:2", "04 05 06 07 08 + 01 02", 0},
        {",,,,,1,2:2", "04 05 06 07 08 + 01 03", 1},
        {"0123,45:2", "01 04 06 07 08 + 01 02", 0}, // missing groups are empty
        {"13,13,13,13,13,,:5\r\n4,,,,,,:0\r\n,,,,1,,:1", "01 03 11 13 21 + 01 02", 0},
    });
    ExpectInvalid<dv::TGwMatchFilter>({"1a,,,,,,:1", "1,2:1", "13,13,13,13,13,,", "1 3,,,,,,:1"});
    ExpectLikeReference<dv::TGwMatchFilter>("05,16,27,38,49,0,1:2,3", [](const TBinChipD& c) {
        // These groups repeat the filter text above and must change together with it.
        const char* groups[7] = {"05", "16", "27", "38", "49", "0", "1"};
        int n = 0;
        for (int i = 0; i < 7; ++i) n += QByteArray(groups[i]).contains(char('0' + c[i] % 10));
        return n == 2 || n == 3 ? 0 : 1;
    });
    // The mask names the parts of a bet the count can depend on. Both back groups are empty and
    // cannot match, so the front is enough.
    EXPECT_EQ(Prepared<dv::TGwMatchFilter>("13,13,13,13,13,,:5")->CountDependsOn(), kFrontMaskBits);
    // The sixth position is a back number, which widens the mask to the whole bet.
    EXPECT_EQ(Prepared<dv::TGwMatchFilter>(",,,,,1,:1")->CountDependsOn(), kChipAllBits);
}

// A slash counts the numbers with a chosen last digit, a backslash counts the different digits
// found. The front ends in 1 3 5 1 1, so 1,3 gives 4 with the slash and 2 with the backslash.
TEST(GwCountFilter, CountsNumbersOrDigitsEndingInTheChosenDigits) {
    const char* bet = "01 03 05 11 21 + 01 11";
    ExpectCounts<dv::TGwCountFilter>({
        {"YYYYYnn/1,3:4", bet, 0},  // 01 03 11 21
        {"YYYYYnn\\1,3:2", bet, 0}, // the digits 1 and 3
        {"YYYYYnn\\1,3:4", bet, 1},
        {"YYYYYnnX1,3:2", bet, 0},  // any other mark counts once
        {"YYYYYYY/1,3:6", bet, 0},  // back numbers too
        {"YYYYYYn/1,3:6", bet, 1},  // not exactly seven Y: the front only
        {"YYYYYnn/1,3:", bet, 1},
        {"YYYYYnn/1,3:4\r\nYYYYYnn\\5:1\r\nYYYYYnn\\0:1", bet, 1},
    });
    ExpectInvalid<dv::TGwCountFilter>({"YYYYYnn/1,3", "YYYYYnn"});
    // Flags instead of a counter, because a repeated digit counts once: 05 15 25 give 1 and pass,
    // 10 15 give 2 and fail.
    ExpectLikeReference<dv::TGwCountFilter>("YYYYYnn\\0,5:1", [](const TBinChipD& c) {
        bool zero = false, five = false;
        for (int i = 0; i < 5; ++i) {
            zero |= c[i] % 10 == 0;
            five |= c[i] % 10 == 5;
        }
        return int(zero) + int(five) == 1 ? 0 : 1;
    });
}

// Each character of a group is one remainder, so 12 means 1 or 2, not twelve. In the last row 03
// leaves 3 when divided by 5, one match where none is allowed, so just that line fails.
TEST(PosModFilter, CountsPositionsLeavingAnAllowedRemainder) {
    ExpectCounts<dv::TPosModFilter>({
        {"3/0,0,0,0,0,,:5", "03 06 09 12 15 + 01 02", 0},
        {"3/0,0,0,0,0,,:5", "03 06 09 12 16 + 01 02", 1},
        {"10/0123456789,0123456789,0123456789,0123456789,0123456789,,:5", "07 16 25 34 35 + 01 02", 0},
        {"2/,,,,,1,1:2", "02 04 06 08 10 + 01 03", 0},
        {"2/,,,,,1,1:2", "02 04 06 08 10 + 01 02", 1},
        {"9/0,123,,,,,:1,2", "09 10 20 30 31 + 01 02", 0}, // 09 -> 0, 10 -> 1
        {"3/0,0,0,0,0,,:5\r\n4/,,,,,12,:1\r\n5/3,,,,,,:0", "03 06 09 12 15 + 01 02", 1},
    });
    // A divisor below 1 or with three digits makes the text invalid.
    ExpectInvalid<dv::TPosModFilter>({"0/0,,,,,,:0", "100/0,0,0,0,0,,:5", "3/0,0:1", "3/0a,,,,,,:1", "x/0,,,,,,:1",
                                      "/0,,,,,,:1"});
    ExpectLikeReference<dv::TPosModFilter>("7/01,23,45,6,0,1,2:2,3,4", [](const TBinChipD& c) {
        const char* groups[7] = {"01", "23", "45", "6", "0", "1", "2"};
        int n = 0;
        for (int i = 0; i < 7; ++i) n += QByteArray(groups[i]).contains(char('0' + c[i] % 7));
        return n >= 2 && n <= 4 ? 0 : 1;
    });
}

TEST(DigitFilters, BatchFittingWritesTheCountsOfTheReferenceBets) {
    dv::TBatFltSet set;
    // tails in 1,3 at the front: 2, 3, 4 of them
    for (const char* t : {"01 03 04 06 08 + 01 02", "01 03 11 16 18 + 01 02", "01 03 11 13 18 + 03 04"})
        set.Chips.push_back(Bet(t).Record());
    set.OverlayRate = 10000;
    QStringList lines = {"13,13,13,13,13,,:0"};
    dv::TGwMatchFilter match;
    EXPECT_EQ(match.BatchFit(lines, set), 1);
    EXPECT_EQ(lines[0], "13,13,13,13,13,,:2,3,4");
    // BatchFit rewrites the list it is given, so each filter starts from a new line. The slash
    // counts numbers and gives 2, 3 and 4; a backslash would find 1 and 3 in every bet and give 2
    // each time.
    lines = QStringList{"YYYYYnn/1,3:0"};
    dv::TGwCountFilter count;
    EXPECT_EQ(count.BatchFit(lines, set), 1);
    EXPECT_EQ(lines[0], "YYYYYnn/1,3:2,3,4");
    lines = QStringList{"2/1,1,1,1,1,,:0"};
    dv::TPosModFilter mod;
    EXPECT_EQ(mod.BatchFit(lines, set), 1);
    EXPECT_EQ(lines[0], "2/1,1,1,1,1,,:2,3,4"); // odd numbers: 2, 3, 4
}
