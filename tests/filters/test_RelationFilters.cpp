// Number relations: generation and restraint, pairing, the turntable.
#include "catalogue_support.h"

#include "THMDPFilter.h"
#include "TTurntableFilter.h"
#include "TXsxkFilter.h"

using namespace dvtest;

// 生 fails a bet that has A but none of the B numbers, 克 one that has A and at least one of them.
// Each failed line adds 1: in the last row only "07克15" fails, as 01 satisfies the first line and
// 08 is absent.
TEST(XsxkFilter, ABetHoldingAMustOrMustNotHoldB) {
    ExpectCounts<dv::TXsxkFilter>({
        {"07生01 12", "03 07 15 22 30 + 01 02", 1}, // the back number 01 does not count
        {"07生01 12", "01 07 15 22 30 + 01 02", 0},
        {"07生01 12", "01 08 15 22 30 + 01 02", 0}, // no A: never affected
        {"07克01 12", "01 07 15 22 30 + 05 06", 1},
        {"07克01 12", "02 08 15 22 30 + 07 11", 0}, // A only as a back number
        {"07生01 12\r\n07克15\r\n08生09", "01 07 15 22 30 + 05 06", 1},
    });
    auto f = Prepared<dv::TXsxkFilter>("07生01 12\r\n07克01\r\n08生09");
    EXPECT_EQ(Explained(*f, "03 07 15 22 30 + 01 02", 0).Value, "1");
    // The value is a code, not a number of hits: 1 for a failed 生 line, 2 for a failed 克 line, 0
    // for a line that does not apply.
    EXPECT_EQ(Explained(*f, "01 07 15 22 30 + 01 02", 1).Value, "2");
    EXPECT_EQ(Explained(*f, "01 07 15 22 30 + 01 02", 2).Value, "0");
    // B is read whole (no cut) and every field must be a number.
    QString longB = "07生";
    // Pads to two digits, as a B number such as "1" is refused below.
    for (int n = 8; n <= 35; ++n) longB += QString(" %1").arg(n, 2, 10, QChar('0'));
    EXPECT_EQ(OwnCount(*Prepared<dv::TXsxkFilter>(longB), "01 07 10 11 35 + 01 02"), 0);
    ExpectInvalid<dv::TXsxkFilter>({"07和01 12", "7生01", "07生01 36", "07生1 12", "36生01", "07生01,12"});
    ExpectLikeReference<dv::TXsxkFilter>("12克01 02 03 04 05 06 07 08 09 10 11\r\n20生21 22 23 24 25", [](const TBinChipD& c) {
        bool has12 = false, low = false, has20 = false, near20 = false;
        for (int i = 0; i < 5; ++i) {
            has12 |= c[i] == 12;
            low |= c[i] <= 11;
            has20 |= c[i] == 20;
            near20 |= c[i] >= 21 && c[i] <= 25;
        }
        // Both lines can fail on one bet: 05 12 20 30 33 has 12 with 05, and 20 without any of 21
        // to 25, which gives 2.
        return int(has12 && low) + int(has20 && !near20);
    });
}

// The counts after the colon are the allowed numbers of B beside A; a bet without A passes
// whatever they are. In the last row the first two lines find 2 and allow it, while "01|07:0"
// finds 1 and fails.
TEST(HMDPFilter, CountsBNumbersBesideA) {
    ExpectCounts<dv::THMDPFilter>({
        {"07|01 12 33:1,2", "01 07 12 20 30 + 01 02", 0},
        {"07|01 12 33:1,2", "07 10 20 25 30 + 01 12", 1}, // back numbers never count
        {"07|01 12 33:1,2", "01 08 12 20 30 + 01 02", 0}, // no A
        {"07|01 12 33:", "01 08 12 20 30 + 01 02", 0},
        {"07|01 12 33:", "01 07 12 20 30 + 01 02", 1},
        {"07|01 12 33:1,2\r\n07|20 30:2\r\n01|07:0", "01 07 12 20 30 + 01 02", 1},
    });
    auto f = Prepared<dv::THMDPFilter>("07|01 12 33:1,2");
    // -1 marks a bet without A, distinct from 0, where A is there but no B.
    EXPECT_EQ(Explained(*f, "01 08 12 20 30 + 01 02").Value, "-1");
    EXPECT_EQ(Explained(*f, "01 07 12 20 30 + 01 02").Value, "2");
    ExpectInvalid<dv::THMDPFilter>({"07 |01:1", "7|01:1", "07|01 12", "07|01 40:1", "x7|01:1"});
    ExpectLikeReference<dv::THMDPFilter>("05|01 02 03 04 06 07 08 09 10:0,1", [](const TBinChipD& c) {
        bool a = false;
        int n = 0;
        for (int i = 0; i < 5; ++i) {
            a |= c[i] == 5;
            // Up to 10 without 05 is exactly the B list of the line.
            n += c[i] <= 10 && c[i] != 5;
        }
        return a && n > 1 ? 1 : 0;
    });
}

// The value is how many front numbers lie on at least one named circle or line, and the bet fails
// outside min~max, ends included. In the first row 01 lies on A圈 and 02 on b1线: 2 is within 1~3.
TEST(TurntableFilter, CountsFrontNumbersOnTheNamedCirclesAndLines) {
    // A圈 holds 01 07 11 13 17 21 27 31, b1线 02 14 19 31.
    ExpectCounts<dv::TTurntableFilter>({
        {"A圈+b1线:1~3", "01 02 03 04 05 + 01 02", 0},
        {"A圈+b1线:1~3", "01 07 11 13 17 + 01 02", 1},
        {"A圈+A圈:2~2", "01 07 20 22 23 + 01 02", 0}, // each number once
        {"X圈:0~0", "01 07 20 22 23 + 01 02", 0},    // no turntable name: value 0
        {"X圈:1~2", "01 07 20 22 23 + 01 02", 1},
        {"A圈+B圈+C圈+D圈:2~2", "01 02 33 34 35 + 01 02", 0}, // 33-35 lie on none
        {" A圈 + b1线 :2~2", "01 02 20 22 23 + 01 02", 0},
        {"A圈:1~3\r\nb1线:0~0\r\nd2线:1~1", "01 02 03 04 05 + 01 02", 2},
    });
    ExpectInvalid<dv::TTurntableFilter>({"A圈 1~3", ":1~3", "A圈:1-3", "A圈:x~3"});
    ExpectLikeReference<dv::TTurntableFilter>("C圈+d1线:1~2", [](const TBinChipD& c) {
        // C圈: rows 5-6, d1线: row 15
        const std::vector<int> on = {15, 19, 3, 29, 5, 23, 9, 25, 4, 29, 12, 21};
        int n = 0;
        // Looks up each bet number once, so 29, listed twice above, still adds only 1.
        for (int i = 0; i < 5; ++i) n += std::find(on.begin(), on.end(), c[i]) != on.end();
        return n >= 1 && n <= 2 ? 0 : 1;
    });
}
