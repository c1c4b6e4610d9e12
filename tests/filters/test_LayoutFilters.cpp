// The row-column filter on the square layout and its twin on the spiral: hits of listed rows
// and columns, empty rows and columns, the back-zone line, malformed lines, batch fitting.
#include "condition_count_cases.h"

#include "TRangeFilter.h"
#include "TScrewFilter.h"
#include "unt_LotFunc.h"

using namespace dvtest;

// Square rows of 6: 01-06 R1, 07-12 R2, ..., 31-35 R6; number n in column (n-1) mod 6 + 1.
TEST(RangeFilter, CountsNumbersOfTheListedRowsAndColumnsAndTheEmptyOnes) {
    const char* bet = "03 05 09 22 31 + 01 02"; // R1 R1 R2 R4 R6; columns 3 5 3 4 1
    ExpectValues<dv::TRangeFilter>({
        {"YYYYYnn\r\nR1R2:2~3", bet, 3, 0},
        {"YYYYYYY\r\nR1R2:2~3", bet, 5, 1},      // the back numbers 01 02 lie in R1 too
        {"R1R2:2~3", bet, 5, 1},                 // no back-zone line: the back numbers count
        {"YYYYYyy\r\nR1R2:5~5", bet, 5, 0},      // either case of Y takes the back numbers
        {"YYYYYnY\r\nR1R2:3~3", bet, 3, 0},      // both of them must be Y
        {"YYYYY\r\nR1:2~2", bet, 2, 0},          // a short back-zone line: front numbers only
        {"YYYYYnn\r\nC3:2~2", bet, 2, 0},        // 03 and 09
        {"YYYYYnn\r\nR1C3:3~3", bet, 3, 0},      // 03 lies in both, and counts once
        {"YYYYYnn\r\nR0:2~2", bet, 2, 0},        // R3 and R5 stay empty
        {"YYYYYnn\r\nC0:2~2", bet, 2, 0},        // C2 and C6
        {"YYYYYYY\r\nC0:0~0", bet, 1, 1},        // 01 02 fill C1 and C2: only C6 stays empty
        {"YYYYYnn\r\nR7C9:0~0", bet, 0, 0},      // lines outside the layout hold nothing
        {"YYYYYnn\r\nR0:1~3", "01 02 03 04 05 + 01 02", 5, 1},
        {"YYYYYnn\r\nR1:1~2\r\nR0:1~3\r\nC0:0~2", "01 02 03 04 05 + 01 02", 1, 2},
    });
    auto f = Prepared<dv::TRangeFilter>("YYYYYnn\r\nR1R2:2~2");
    EXPECT_EQ(f->RowLength, 6);
    EXPECT_FALSE(f->BackZone);
    const dv::TOneDebugResult line = Explained(*f, bet);
    EXPECT_EQ(line.Caption, "R1R2:2~2");
    EXPECT_EQ(line.Value, "3");
    EXPECT_EQ(line.Verdict, 1);
    // The back-zone line decides whether the count reads the back numbers at all.
    EXPECT_EQ(f->CountDependsOn(), kFrontMaskBits);
    EXPECT_EQ(Prepared<dv::TRangeFilter>("R1:1~2")->CountDependsOn() & kBackMaskBits, kBackMaskBits);
}

TEST(ScrewFilter, CountsOnTheSpiralLayout) {
    // Spiral rows: 31 32 33 34 35 -- / 30 13 14 15 16 17 / 29 12 03 04 05 18 /
    //              28 11 02 01 06 19 / 27 10 09 08 07 20 / 26 25 24 23 22 21
    const char* bet = "01 02 03 04 05 + 01 02"; // 3 4 5 in R3, 1 2 in R4; columns 3 4 5
    ExpectValues<dv::TScrewFilter>({
        {"YYYYYnn\r\nR3:3~3", bet, 3, 0},
        {"YYYYYnn\r\nR3C4:4~4", bet, 4, 0},      // R3 holds 03 04 05, C4 adds 01
        {"YYYYYnn\r\nR1:0~0", bet, 0, 0},
        {"R4:4~4", bet, 4, 0},                   // back 01 02 sit where the front 01 02 sit
        {"YYYYYnn\r\nR0:4~4", bet, 4, 0},
        {"YYYYYnn\r\nC0:3~3", bet, 3, 0},
        {"YYYYYnn\r\nC6:1~5", "17 18 19 20 21 + 03 04", 5, 0},
        {"YYYYYnn\r\nR1:5~5", "31 32 33 34 35 + 03 04", 5, 0},
        {"YYYYYnn\r\nC0:5~5", "31 32 33 34 35 + 03 04", 1, 1}, // only the empty cell's column
    });
    // The same bet on the square layout lies in one row.
    ExpectValues<dv::TRangeFilter>({{"YYYYYnn\r\nR1:5~5", bet, 5, 0}, {"YYYYYnn\r\nR0:5~5", bet, 5, 0}});
}

TEST(LayoutFilters, MalformedLinesFailPreparationNamingTheLine) {
    const std::initializer_list<InvalidCase> cases = {
        {"YYYYYnn\r\nR1C1:a~3", "R1C1:a~3"}, {"YYYYYnn\r\nR1C1:2-3", "R1C1:2-3"},
        {"R1C1:2~", "R1C1:2~"},              {"R1X2:1~2", "R1X2:1~2"},
        {"R1C:1~2", "R1C:1~2"},              {"r1:1~2", "r1:1~2"},
        {"R0C1:1~2", "R0C1:1~2"},            {":1~2", ":1~2"},
        {"R1C1", "R1C1"},                    {"R1:1~2\r\nYYYYYnn", "YYYYYnn"}, // a back-zone line after a condition
        {"E|0-1", ""},                       {"E|0-1\r\nS|0-0", ""},
    };
    ExpectInvalidLines<dv::TRangeFilter>(cases);
    ExpectInvalidLines<dv::TScrewFilter>(cases);
    // Blank lines are no conditions; the tolerance lines stay counted in the line number.
    dv::TRangeFilter f;
    f.FltText = "E|0-1\r\nYYYYYnn\r\n\r\nR1:1~x";
    EXPECT_FALSE(f.Prepare());
    EXPECT_TRUE(f.PrepareErrorText().startsWith("第4行")) << f.PrepareErrorText().toStdString();
    EXPECT_EQ(Prepared<dv::TRangeFilter>("YYYYYnn\r\n\r\nR1:1~2")->ConditionCount(), 1);
}

TEST(LayoutFilters, RandomBetsCountLikeTheLayoutFunctions) {
    dv::TArrByteArrChip spiral;
    dv::TLtcFuncBase::MakeSpiralMatrix(1, 35, spiral);
    const QStringList items = {"R1R4C2", "R0", "C0", "C6R3", "R2R5C1C5"};
    for (bool back : {false, true}) {
        const QString head = back ? "YYYYYYY" : "YYYYYnn";
        const QString text = head + "\r\n" + items.join(":0~3\r\n") + ":0~3";
        auto square = [&](int line, const TBinChipD& c) {
            const QString& it = items[line];
            if (it == "R0") return dv::TLtcFuncBase::EmptyRowCount(c, 6, back);
            if (it == "C0") return dv::TLtcFuncBase::EmptyColCount(c, 6, back);
            return dv::TLtcFuncBase::RowColPatternCount(c, it, 6, back);
        };
        auto screw = [&](int line, const TBinChipD& c) {
            const QString& it = items[line];
            if (it == "R0") return dv::TLtcFuncBase::MatrixEmptyRows(c, spiral, back);
            if (it == "C0") return dv::TLtcFuncBase::MatrixEmptyCols(c, spiral, back);
            return dv::TLtcFuncBase::MatrixRowColPatternCount(c, it, spiral, back);
        };
        ExpectValuesLikeReference<dv::TRangeFilter>(text, square);
        ExpectValuesLikeReference<dv::TScrewFilter>(text, screw);
    }
}

// With the back numbers the front parts are taken once per front and the back pair per bet.
TEST(LayoutFilters, BlocksOfBackPairsCountLikeBetByBet) {
    ExpectBlockLikeBetByBet<dv::TRangeFilter>("YYYYYYY\r\nR1R2:1~3\r\nC1C6R4:1~3\r\nR0:1~3\r\nC0:0~2");
    ExpectBlockLikeBetByBet<dv::TScrewFilter>("R3R4:1~3\r\nC0:1~3\r\nR0:2~3");
}

// The fitted lines carry no back-zone line: both types fit with the flag of the filter they
// fit (the dialog's back-zone box), and a back-zone line among the lines decides for itself.
TEST(LayoutFilters, BatchFittingKeepsTheBackZoneFlagOfTheFilter) {
    // R1 (square): 01 02 + back 01 02 -> 2 or 4; 03 + back 03 04 -> 1 or 3; none + 05 06 -> 0 or 2
    dv::TBatFltSet set = FitSet({"01 02 20 30 31 + 01 02", "03 12 15 16 17 + 03 04", "07 12 15 16 17 + 05 06"});
    struct Case {
        bool back;
        QStringList lines, fitted;
    };
    for (const Case& c : {
             Case{true, {"R1:0~0", "R0:0~0"}, {"R1:2~4", "R0:2~3"}},
             Case{false, {"R1:0~0", "R0:0~0"}, {"R1:0~2", "R0:2~4"}},
             Case{true, {"YYYYYnn", "R1:0~0"}, {"YYYYYnn", "R1:0~2"}},
         }) {
        dv::TRangeFilter f;
        f.BackZone = c.back;
        QStringList lines = c.lines;
        EXPECT_EQ(f.BatchFit(lines, set), c.fitted.size() - (c.lines[0].startsWith("YYYYY") ? 1 : 0));
        EXPECT_EQ(lines, c.fitted) << c.back;
    }
    // The spiral filter counts the back numbers too when its filter does. Spiral R4 holds
    // 28 11 02 01 06 19: the bets give 2, 0, 0 front numbers and 4, 0, 1 with the back ones.
    for (bool back : {true, false}) {
        dv::TScrewFilter f;
        f.BackZone = back;
        QStringList lines = {"R4:0~0"};
        EXPECT_EQ(f.BatchFit(lines, set), 1);
        EXPECT_EQ(lines[0], back ? "R4:0~4" : "R4:0~2");
        EXPECT_EQ(f.BackZone, back);
    }
    // Seven numbers in listed rows: the histogram holds the value 7.
    dv::TRangeFilter all;
    QStringList lines = {"R1R2R3R4R5R6:0~0"};
    EXPECT_EQ(all.BatchFit(lines, set), 1);
    EXPECT_EQ(lines[0], "R1R2R3R4R5R6:7~7");
}
