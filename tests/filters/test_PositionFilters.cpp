// The position gap filter (circular gaps of the front numbers) and its twin, the position
// number filter: conditions that hold per line, the full gap range, malformed lines, batch
// fitting.
#include "condition_count_cases.h"

#include "TBitDisFilter.h"
#include "TPosCodeFilter.h"

using namespace dvtest;

TEST(BitDisFilter, CountsTheGapConditionsThatHold) {
    const char* bet = "01 05 12 20 35 + 01 02"; // gaps 0 (35 to 01), 3, 6, 7, 14
    ExpectValues<dv::TBitDisFilter>({
        {"1=0|2=3:2", bet, 2, 0},
        {"1=0|2=3:1", bet, 2, 1},
        {"3=2-6:1", bet, 1, 0},                    // a range holds its end values
        {"3=7-9|4=7-9|5=14:2,3", bet, 2, 0},
        {"7=1|1=0:1", bet, 1, 0},                  // gap 7 does not exist: never holds
        {"0=0|1=0,1,2:1", bet, 1, 0},
        {"1=5-2:0", bet, 0, 0},                    // an empty range holds nothing
        {"1=0:", bet, 1, 1},                       // no allowed count: never passes
        {" 1 = 0 | 2 = 3 : 2 ", bet, 2, 0},
        {"1=0:1\r\n2=4:1\r\n5=14:0", bet, 1, 2},
        // gaps reach 30 both round the circle and inside it
        {"1=30|2=0|3=0|4=0|5=0:5", "01 02 03 04 05 + 01 02", 5, 0},
        {"1=28-30:1", "01 02 03 04 05 + 01 02", 1, 0},
        {"2=30|1=0:2", "01 32 33 34 35 + 01 02", 2, 0},
    });
    EXPECT_EQ(dv::kMaxCircleGap, 30);
    auto f = Prepared<dv::TBitDisFilter>("1=0|2=3:1");
    EXPECT_EQ(f->CountDependsOn(), kFrontMaskBits);
    const dv::TOneDebugResult line = Explained(*f, bet);
    EXPECT_EQ(line.Caption, "1=0|2=3:1");
    EXPECT_EQ(line.Value, "2");
    EXPECT_EQ(line.Verdict, 1);
}

TEST(PosCodeFilter, CountsThePositionsWhoseNumberLiesInItsRange) {
    const char* bet = "03 09 15 22 33 + 02 08";
    ExpectValues<dv::TPosCodeFilter>({
        {"1=1-6|5=30-35:2", bet, 2, 0},
        {"1=1-6|5=30-35|3=16-20:2", bet, 2, 0},
        {"6=1-4|7=1-4:0", bet, 1, 1},
        {"6=1-4|7=1-4:0", "03 09 15 22 33 + 05 08", 0, 0}, // both back numbers above 4
        {"8=1-5|1=1-5:1", bet, 1, 0},                       // position 8 never holds
        {"1=6-1:0", bet, 0, 0},
        {"1=3-3|2=9-9|3=15-15|4=22-22|5=33-33|6=2-2|7=8-8:7", bet, 7, 0},
        {"1=1-6:1\r\n2=10-20:1", bet, 0, 1},
    });
    EXPECT_EQ(Prepared<dv::TPosCodeFilter>("1=1-6|5=30-35:1")->CountDependsOn(), kFrontMaskBits);
    EXPECT_EQ(Prepared<dv::TPosCodeFilter>("1=1-6|7=1-4:1")->CountDependsOn() & kBackMaskBits, kBackMaskBits);
}

// A line that would be read only in part fails preparation instead of failing every bet.
TEST(PositionFilters, MalformedLinesFailPreparationNamingTheLine) {
    ExpectInvalidLines<dv::TBitDisFilter>({
        {"1=0,1", "1=0,1"}, {"x=1:1", "x=1:1"},     {"1:1", "1:1"},
        {"=1:1", "=1:1"},   {"1=a:1", "1=a:1"},     {"1=2-x:1", "1=2-x:1"},
        {":1", ":1"},       {"1=0:1\r\n1=0:1,b", "1=0:1,b"}, {"E|0-1", ""},
    });
    ExpectInvalidLines<dv::TPosCodeFilter>({
        {"1=1-6", "1=1-6"}, {"1=1:1", "1=1:1"},     {"1=a-6:1", "1=a-6:1"},
        {"x=1-6:1", "x=1-6:1"}, {"1=1-6:z", "1=1-6:z"}, {":1", ":1"},
    });
}

TEST(PositionFilters, RandomBetsCountLikeAPlainLoop) {
    ExpectValuesLikeReference<dv::TBitDisFilter>("1=0-4|3=2,5,9|5=0:1\r\n2=0|4=0-1:0,1", [](int line, const TBinChipD& c) {
        int gap[6];
        gap[1] = c[0] + 35 - c[4] - 1;
        for (int k = 2; k <= 5; ++k) gap[k] = c[k - 1] - c[k - 2] - 1;
        if (line == 0) return (gap[1] <= 4) + (gap[3] == 2 || gap[3] == 5 || gap[3] == 9) + (gap[5] == 0);
        return (gap[2] == 0) + (gap[4] <= 1);
    });
    ExpectValuesLikeReference<dv::TPosCodeFilter>("1=1-6|4=20-30|6=1-4:1\r\n7=9-12|5=33-35:1\r\n6=1-4|7=6-12:1",
                                                  [](int line, const TBinChipD& c) {
        if (line == 0) return (c[0] <= 6) + (c[3] >= 20 && c[3] <= 30) + (c[5] >= 1 && c[5] <= 4);
        if (line == 1) return (c[6] >= 9) + (c[4] >= 33);
        return (c[5] >= 1 && c[5] <= 4) + (c[6] >= 6);
    });
}

TEST(PositionFilters, BatchFittingListsTheCountsOfTheReferenceBets) {
    // gaps: 0 3 6 7 14 / 30 0 0 0 0 / 0 30 0 0 0
    const dv::TBatFltSet set = FitSet({"01 05 12 20 35 + 01 02", "01 02 03 04 05 + 05 06", "01 32 33 34 35 + 11 12"});
    dv::TBitDisFilter gaps;
    QStringList lines = {"E|0-1", "1=0|3=0:9", "1=30|2=30|3=0-29:0"};
    dv::TBatFltSet s = set;
    EXPECT_EQ(gaps.BatchFit(lines, s), 2);
    EXPECT_EQ(lines, QStringList({"E|0-1", "1=0|3=0:1,2", "1=30|2=30|3=0-29:1,2"}));
    // A line of 30 conditions that all hold: the count 30 has its bucket.
    lines = QStringList{QStringList(30, "1=0-30").join(u'|') + ":0"};
    EXPECT_EQ(gaps.BatchFit(lines, s), 1);
    EXPECT_TRUE(lines[0].endsWith(":30")) << lines[0].toStdString();

    dv::TPosCodeFilter numbers;
    lines = QStringList{"1=1-1|6=5-12:0"};
    EXPECT_EQ(numbers.BatchFit(lines, s), 1);
    EXPECT_EQ(lines[0], "1=1-1|6=5-12:1,2"); // back 01, 05, 11
}
