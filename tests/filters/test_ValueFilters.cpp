// The item-value filters (count items, consecutive numbers) and the grade sum filter.
#include "catalogue_support.h"

#include "TCodeGradeFilter.h"
#include "TCommValFilter.h"
#include "TSeqCodeCountFilter.h"

using namespace dvtest;

// Each row holds filter lines, a bet and the expected result, 0 when the bet passes and 1 when it
// is dropped. The mask has one letter per number, five front then two back. In the first row 01
// and 03 are odd, so the count 2 is listed and gives 0. With "x,2" the same bet gives 1, and in
// the row of three lines the primes 02 and 03 fail the last one, which is enough for 1.
TEST(CommValFilter, KeepsTheListedValuesOfTheItemOverTheMask) {
    ExpectCounts<dv::TCommValFilter>({
        {"奇号个数|YYYYYnn:2,3", "01 02 03 04 06 + 05 07", 0},
        {"奇号个数|YYYYYnn:2,3", "01 03 05 07 09 + 01 02", 1},
        {"奇号个数|YYYYYYY:3", "01 02 04 06 08 + 03 05", 0}, // back numbers count too
        {"奇号个数|YYYYYnn:3", "01 02 04 06 08 + 03 05", 1},
        {"大号个数|YYYYYnn:4", "01 18 20 30 35 + 01 02", 0}, // big: above 17
        {"奇号个数|YYYYYnn:", "01 02 03 04 06 + 05 07", 1},   // nothing ticked keeps nothing
        {"奇号个数|YYYYYnn:x,2", "01 02 03 04 06 + 05 07", 1},
        {"奇号个数|YYYYYnn:2\r\n大号个数|YYYYYnn:0\r\n质号个数|YYYYYnn:0", "01 02 03 04 06 + 05 07", 1},
    });
    // 01 02 is one neighbouring pair and matches 1; 01 02 03 no longer does.
    ExpectCounts<dv::TSeqCodeCountFilter>({
        {"连号个数|YYYYYnn:1", "01 02 05 09 20 + 01 02", 0},
        {"连号个数|YYYYYnn:1", "01 02 03 09 20 + 01 02", 1},
    });
    // In turn: an unknown name, no mask, no colon, an empty name. An empty list after the colon is
    // still valid, as shown above.
    ExpectInvalid<dv::TCommValFilter>({"奇数个数|YYYYYnn:1", "奇号个数:2", "奇号个数|YYYYYnn", "|YYYYYnn:1"});
    // The mask's Y letters stand at indexes 0, 2, 4 and 5, the ones the lambda counts; index 5 is
    // the first back number.
    ExpectLikeReference<dv::TCommValFilter>("小号个数|YnYnYYn:1,2", [](const TBinChipD& c) {
        int n = 0;
        for (int i : {0, 2, 4, 5}) n += c[i] <= 17;
        return n == 1 || n == 2 ? 0 : 1;
    });
    EXPECT_EQ(dv::TCommValFilter().Kind, 0);
    EXPECT_EQ(dv::TSeqCodeCountFilter().Kind, 2);
}

TEST(CommValFilter, BatchFittingListsTheValuesOfTheReferenceBets) {
    dv::TBatFltSet set;
    // 1, 2, 2 and 3 odd front numbers
    for (const char* t : {"01 02 04 06 08 + 01 02", "01 03 04 06 08 + 01 02", "05 07 10 12 14 + 03 04",
                          "01 03 05 06 08 + 05 06"})
        set.Chips.push_back(Bet(t).Record());
    set.OverlayRate = 10000;
    dv::TCommValFilter f;
    // The ticked 0 is only a starting value; BatchFit rewrites both lines in place.
    QStringList lines = {"奇号个数|YYYYYnn:0", "连号个数|YYYYYnn:0"};
    EXPECT_EQ(f.BatchFit(lines, set), 2);
    // The odd counts 1, 2, 2, 3 collapse to a sorted list without the repeated 2, and the old 0 is
    // gone.
    EXPECT_EQ(lines[0], "奇号个数|YYYYYnn:1,2,3");
    EXPECT_EQ(lines[1], "连号个数|YYYYYnn:0,1"); // 05 06 and 07 08 ... one pair at most
}

TEST(CodeGradeFilter, SumsTheGradesOfTheFrontNumbers) {
    // After the letter come grade=numbers lists, then the allowed sum with both ends included, as
    // 7-7 shows. Unlisted numbers such as 20 add nothing.
    ExpectCounts<dv::TCodeGradeFilter>({
        // 01-05 have grade 3: 01 02 03 20 30 sums 9
        {"K-0=06 07,3=01 02 03 04 05|2-15", "01 02 03 20 30 + 01 02", 0},
        {"D-0=06 07,3=01 02 03 04 05|2-15", "01 02 03 20 30 + 01 02", 1},
        {"d-3=01 02 03 04 05|2-15", "01 02 03 20 30 + 01 02", 1},
        {"K-3=01 02 03 04 05|10-15", "01 02 03 20 30 + 01 02", 1},
        // a number in two lists counts with the first
        {"K-2=01,5=01 02|7-7", "01 02 10 20 30 + 01 02", 0},
        {"K-5=01 02,2=01|7-7", "01 02 10 20 30 + 01 02", 1},
        // any letter but D keeps
        {"X-3=01|0-0", "02 10 20 30 31 + 01 02", 0},
        // back numbers never add
        {"K-3=01 02|0-0", "10 11 12 13 14 + 01 02", 0},
        {"K-0=01,1=02 03,2=,11=35|12-13", "01 02 03 04 35 + 01 02", 0},
    });
    ExpectInvalid<dv::TCodeGradeFilter>({"K3=01|1-2", "K-3=01|a-2", "K-3=01", "K-3=01|1"});
    ExpectLikeReference<dv::TCodeGradeFilter>(
        "K-1=01 02 03 04 05 06 07,2=08 09 10 11 12 13 14,4=30 31 32 33 34 35|6-12", [](const TBinChipD& c) {
            int sum = 0;
            // Numbers from 15 to 29 are in no list and add 0, so 01 08 20 30 31 sums 1 + 2 + 0 + 4
            // + 4 = 11 and is kept.
            for (int i = 0; i < 5; ++i) sum += c[i] <= 7 ? 1 : c[i] <= 14 ? 2 : c[i] >= 30 ? 4 : 0;
            return sum >= 6 && sum <= 12 ? 0 : 1;
        });
}
