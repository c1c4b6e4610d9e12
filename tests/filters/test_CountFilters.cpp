// The count-type filters: sum parity, remainder count, interval. Lines x bets -> own counts
// worked by hand from the definitions, malformed lines, random bets against plain loops.
#include "catalogue_support.h"

#include "TModCountFilter.h"
#include "TSectionFilter.h"
#include "TSumOddFilter.h"

using namespace dvtest;


TEST(SumOddFilter, KeepsTheChosenParityOfTheIndicatorOverTheMask) {
    ExpectCounts<dv::TSumOddFilter>({
        {"号码和值|YYYYYnn:1", "01 02 03 04 06 + 05 07", 1}, // sum 16 is even
        {"号码和值|YYYYYnn:0", "01 02 03 04 06 + 05 07", 0},
        {"号码和值|nnnnnYY:0", "01 02 03 04 06 + 05 07", 0}, // back only: 5 + 7 = 12
        {"号码和值|YYYYYYY:0", "01 02 03 04 06 + 05 08", 1}, // 16 + 13 = 29
        {"邻号间距和|YYYYYnn:1", "01 02 03 04 06 + 05 07", 0}, // gaps 1+1+1+2 = 5
        {"尾号位积和|YYYYYnn:1", "01 02 03 04 06 + 05 07", 1}, // 1+4+9+16+30 = 60
        // every line counts: both fail
        {"号码和值|YYYYYnn:1\r\n尾号位积和|YYYYYnn:1\r\n邻号间距和|YYYYYnn:1", "01 02 03 04 06 + 05 07", 2},
    });
    auto f = Prepared<dv::TSumOddFilter>("号码和值|YYYYYnn:1\r\n邻号间距和|YYYYYnn:1");
    EXPECT_EQ(Explained(*f, "01 02 03 04 06 + 05 07", 0).Value, "偶数(16)");
    EXPECT_EQ(Explained(*f, "01 02 03 04 06 + 05 07", 1).Value, "奇数(5)");
    ExpectInvalid<dv::TSumOddFilter>({"号码总和|YYYYYnn:1", "号码和值|YYYYYnn:x", "号码和值:1", "号码和值|YYYYYnn"});
    ExpectLikeReference<dv::TSumOddFilter>("号码和值|YnYnYnY:1", [](const TBinChipD& c) {
        return (c[0] + c[2] + c[4] + c[6]) % 2 == 1 ? 0 : 1;
    });
}

TEST(ModCountFilter, CountsNumbersOrRemaindersAmongTheChosenOnes) {
    // 01 03 05 11 21: remainders mod 10 are 1, 3, 5, 1, 1
    const char* bet = "01 03 05 11 21 + 01 11";
    ExpectCounts<dv::TModCountFilter>({
        {"YYYYYnn|10/1,3:0,1", bet, 1},   // every number: 4
        {"YYYYYnn|10\\1,3:0,1", bet, 1},  // each remainder once: 2
        {"YYYYYnn|10\\1,3:0,1,2", bet, 0},
        {"YYYYYnn|10/1,3:4", bet, 0},
        {"YYYYYnn|10/1,40:3", bet, 0},    // 40 is no remainder: 01 11 21
        {"YYYYYYY|10/1:5", bet, 0},       // the back numbers 01 11 count too
        {"nnnnnYY|10/1:2", bet, 0},
        {"YYYYYnn|4/0:0", bet, 0},        // no multiple of 4
        {"YYYYYnn|10/1,3:", bet, 1},      // no allowed count: every bet fails
        {"YYYYYnn|10/1,3:0,1\r\nYYYYYnn|10\\1,3:2\r\nYYYYYnn|2/1:0", bet, 2},
    });
    // A divisor below 1 makes the text invalid instead of dividing by zero.
    ExpectInvalid<dv::TModCountFilter>({"YYYYY|10/1:1", "YYYYYnn|0/1:1", "YYYYYnn|-3/1:1", "YYYYYnn|x/1:1",
                                        "YYYYYnn|10-1:1", "YYYYYnn|10/a:1", "YYYYYnn|10/1"});
    ExpectLikeReference<dv::TModCountFilter>("YYnYYnY|7/0,2,5:1,2", [](const TBinChipD& c) {
        int n = 0;
        for (int i : {0, 1, 3, 4, 6}) n += c[i] % 7 == 0 || c[i] % 7 == 2 || c[i] % 7 == 5;
        return n == 1 || n == 2 ? 0 : 1;
    });
    ExpectLikeReference<dv::TModCountFilter>("YYYYYYY|4\\1,3:2", [](const TBinChipD& c) {
        bool one = false, three = false;
        for (int i = 0; i < 7; ++i) {
            one |= c[i] % 4 == 1;
            three |= c[i] % 4 == 3;
        }
        return int(one) + int(three) == 2 ? 0 : 1;
    });
}

TEST(SectionFilter, CountsNumbersOfTheIntervalAtTheChosenPositions) {
    ExpectCounts<dv::TSectionFilter>({
        {"YYYYYnn|01-12:2,3", "03 09 15 22 30 + 01 02", 0},
        {"YYYYYnn|01-12:2,3", "15 16 17 18 19 + 01 02", 1},
        {"nnnnnYY|01-06:1", "15 16 17 18 19 + 03 08", 0},
        {"nnnnnYY|01-06:1", "15 16 17 18 19 + 01 02", 1},
        {"YYYYYnn|1-12:2", "03 09 15 22 30 + 01 02", 0}, // no leading zero needed
        {"YYYYYnn|12-01:0", "03 09 15 22 30 + 01 02", 0}, // an empty interval holds nothing
        {"YYYYYnn|01-12:2\r\nYYYYYnn|13-35:3\r\nYYnnnnn|01-05:0", "03 09 15 22 30 + 01 02", 1},
    });
    ExpectInvalid<dv::TSectionFilter>({"YYYYY|01-12:1", "YYYYYnn|0a-12:1", "YYYYYnn|01~12:1", "YYYYYnn|01-12"});
    ExpectLikeReference<dv::TSectionFilter>("YnYnYYn|08-21:1,3", [](const TBinChipD& c) {
        int n = 0;
        for (int i : {0, 2, 4, 5}) n += c[i] >= 8 && c[i] <= 21;
        return n == 1 || n == 3 ? 0 : 1;
    });
}

TEST(ModCountFilter, BatchFittingListsTheCountsOfTheReferenceBets) {
    dv::TBatFltSet set;
    // odd front numbers: 1, 3 and 3
    for (const char* t : {"01 02 04 06 08 + 01 02", "01 03 05 06 08 + 01 02", "03 05 07 10 12 + 03 04"})
        set.Chips.push_back(Bet(t).Record());
    set.OverlayRate = 10000;
    dv::TModCountFilter f;
    QStringList lines = {"YYYYYnn|2/1:0", "YYYYYnn|2\\1:0"};
    EXPECT_EQ(f.BatchFit(lines, set), 2);
    EXPECT_EQ(lines[0], "YYYYYnn|2/1:1,3");
    EXPECT_EQ(lines[1], "YYYYYnn|2\\1:1"); // each remainder once
}
