// Value sets from condition texts, position masks, number layouts and pattern matches.
#include "unt_AChipFunc_Base.h"
#include "unt_LtcFunc_Base.h"
#include "code_helpers.h"

#include <gtest/gtest.h>

using namespace dv;

namespace {
using dvtest::Codes;
using dvtest::Mask;

// Turns a set into ascending comma text, so a failed check prints the members in readable form.
QString Members(const TByteSet& s) { return TLtcFuncBase::ByteSetToCommaText(s); }
QString Row(const TArrByteArrChip& m, int r) {
    QStringList cells;
    for (uint8_t v : m[size_t(r)]) cells << QString::number(v);
    return cells.join(u' ');
}
} // namespace

// Two kinds of bad value are told apart. A token that is no whole number empties the whole set,
// while a number that falls outside 0-255 after the offset is added drops out alone: 1,300 keeps
// 1, but 1,2,3.5 keeps nothing.
TEST(ValueSets, OneBadTokenEmptiesTheSet) {
    TByteSet s;
    const struct { const char* text; int offset; char sep; const char* members; } cases[] = {
        {"1 2 x", 0, ' ', ""},
        {"1,300", 0, ',', "1"},
        {"1, 2 ,,3", 0, ',', "1,2,3"},
        {"5,6", 10, ',', "15,16"},
        {"0,250", 10, ',', "10"},        // 260 falls outside 0-255
        {"-3,4", 0, ',', "4"},
        {"7\r\n8", 0, ',', "7,8"},        // line breaks separate too
        {"", 0, ',', ""},
        {"1,2,3.5", 0, ',', ""},
    };
    for (const auto& c : cases) {
        // The set is reused for all cases. Without this member a parser that merely added to the
        // old content could pass unnoticed.
        s.Add(99);  // whatever was there goes
        TLtcFuncBase::StrToByteSet(QString::fromLatin1(c.text), c.offset, QChar(c.sep), s);
        EXPECT_EQ(Members(s), QString::fromLatin1(c.members)) << c.text;
    }
    TLtcFuncBase::CommaTextToByteSet("3,1,2", s);
    EXPECT_EQ(Members(s), "1,2,3");
    // Both ends belong to the range, and a start above the end gives an empty text instead of
    // counting down.
    EXPECT_EQ(TLtcFuncBase::MakeRangeList(3, 6), "3,4,5,6");
    EXPECT_EQ(TLtcFuncBase::MakeRangeList(2, 2, " "), "2");
    EXPECT_EQ(TLtcFuncBase::MakeRangeList(5, 4), "");
}

// These sets hold the values 0 to 999. The values are chosen around the borders between hundreds,
// where a wrong split would show first.
TEST(ValueSets, HundredAndPositionSets) {
    THundredSets h;
    TLtcFuncBase::StrToHundredSets("0,199,200,455,999,1000,-1", 0, u',', h);
    for (int v : {0, 199, 200, 455, 999}) EXPECT_TRUE(TLtcFuncBase::InHundredSets(v, h)) << v;
    // 1000 and -1 were in the text as well. They were dropped and must also be answered with false
    // instead of reaching outside the sets.
    for (int v : {1, 201, 454, 998, 1000, -1}) EXPECT_FALSE(TLtcFuncBase::InHundredSets(v, h)) << v;
    // The range crosses from one hundred into the next. Comparing whole sets with the spelled-out
    // list also shows that 455 and the other values of the first fill are gone.
    TLtcFuncBase::StrToHundredSets(TLtcFuncBase::MakeRangeList(80, 100), 0, u',', h);
    THundredSets h2;
    TLtcFuncBase::StrToHundredSets("80,81,82,83,84,85,86,87,88,89,90,91,92,93,94,95,96,97,98,99,100", 0, u',', h2);
    EXPECT_EQ(h, h2);
    TLtcFuncBase::StrToHundredSets("80,x", 0, u',', h);
    // 80 was readable, but the bad token after it empties everything.
    EXPECT_FALSE(TLtcFuncBase::InHundredSets(80, h));

    TPosSets p;
    // Commas separate positions and blanks separate the numbers of one position. An empty part
    // still takes up its position, so the last part lands at index 5.
    TLtcFuncBase::TextToPosSets("01 02 03,05,,,,1 2", p);
    EXPECT_EQ(Members(p[0]), "1,2,3");
    EXPECT_EQ(Members(p[1]), "5");
    EXPECT_TRUE(p[2].Empty());
    EXPECT_EQ(Members(p[5]), "1,2");
    EXPECT_TRUE(p[6].Empty());  // missing part
    const TBinChipD bet = Codes({2, 5, 9, 20, 30, 1, 0});
    EXPECT_EQ(TLtcFuncBase::CountPosMatches(bet, p), 3);  // positions 1, 2, 6
    // Positions 3 to 5 hold numbers but their sets are empty, so the full check fails although
    // three positions match.
    EXPECT_FALSE(TLtcFuncBase::InPosSets(bet, p));
    TLtcFuncBase::TextToPosSets("2,5,9,20,30,1", p);
    EXPECT_TRUE(TLtcFuncBase::InPosSets(bet, p));  // the 0 at position 7 is not checked
}

TEST(ValueSets, GroupsAndGrades) {
    TArrByteSet groups(3);
    for (int v : {1, 2, 3}) groups[0].Add(v);
    for (int v : {3, 4, 5}) groups[1].Add(v);
    for (int v : {30, 31}) groups[2].Add(v);
    // The old entry must disappear, since the list is replaced and not extended.
    std::vector<int> used = {7};
    // The bet has 3 and 4. Group 0 takes the 3, group 1 is then hit by the 4, and group 2 has no
    // number in the bet.
    EXPECT_EQ(TLtcFuncBase::CountHitGroups(Codes({3, 4, 10, 11, 12}), groups, used), 2);
    EXPECT_EQ(used, (std::vector<int>{0, 1}));  // 3 counts for group 0 only
    EXPECT_EQ(TLtcFuncBase::CountHitGroups(Codes({10, 11, 12, 13, 14}), groups, used), 0);
    EXPECT_TRUE(used.empty());

    TArrCodeGradeSet g;
    // The empty middle part keeps its slot, so the second grade stands at index 2.
    TLtcFuncBase::StrToCodeGradeSets("1=01 02 03,,2=10 11", g);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].Grade, 1);
    EXPECT_EQ(Members(g[0].Set), "1,2,3");
    EXPECT_TRUE(g[1].Set.Empty());
    EXPECT_EQ(g[2].Grade, 2);
    EXPECT_EQ(Members(g[2].Set), "10,11");
    // A part without a grade before the equals sign, or without the sign at all, makes the whole
    // text invalid and leaves no entries.
    TLtcFuncBase::StrToCodeGradeSets("=01 02", g);
    EXPECT_TRUE(g.empty());
    TLtcFuncBase::StrToCodeGradeSets("01 02", g);
    EXPECT_TRUE(g.empty());
}

TEST(ValueSets, MaskAndPositionCounts) {
    TPosMask m{};
    // Only a capital Y sets a flag; the lower-case text two lines below gives 0. The return value
    // is the number of flags the text has set.
    EXPECT_EQ(TLtcFuncBase::ParseMask("YYYYYnn", m), 5);
    EXPECT_EQ(m, (TPosMask{1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(TLtcFuncBase::ParseMask("yyyyy", m), 0);
    EXPECT_EQ(m, (TPosMask{0, 0, 0, 0, 0, 0, 0}));
    m = {1, 1, 1, 1, 1, 1, 1};
    // The mask ends with six flags set but the result is 1, because the five that were already
    // there are not counted. Callers that want a clean mask have to clear it first.
    EXPECT_EQ(TLtcFuncBase::ParseMask("nY", m), 1);  // flags past the text stay
    EXPECT_EQ(m, (TPosMask{0, 1, 1, 1, 1, 1, 1}));
    // Nine letters fill seven positions; the surplus is ignored.
    EXPECT_EQ(TLtcFuncBase::ParseMask("YYYYYYYYY", m), 7);

    const TBinChipD bet = Codes({3, 9, 14, 22, 35, 4, 0});
    // Both borders count: 4 and 22 are among the four hits.
    EXPECT_EQ(TLtcFuncBase::CountInRange(bet, 4, 22, Mask("YYYYYYY")), 4);  // 9 14 22 4
    EXPECT_EQ(TLtcFuncBase::CountInRange(bet, 0, 99, Mask("YYYYYYY")), 6);  // the 0 never counts
    TSet40 rem = 0;
    AddSet40(rem, 0);
    AddSet40(rem, 2);
    // Remainders mod 3: 0 0 2 1 2 1 -> 0, 0, 2, 2 lie in {0, 2}.
    EXPECT_EQ(TLtcFuncBase::ModSetCount(bet, 3, rem, Mask("YYYYYYY"), false), 4);
    // With the last argument set, different remainders are counted instead of numbers. The hits
    // are 0, 0, 2, 2, so 2 are left.
    EXPECT_EQ(TLtcFuncBase::ModSetCount(bet, 3, rem, Mask("YYYYYYY"), true), 2);
    EXPECT_EQ(TLtcFuncBase::ModSetCount(bet, 0, rem, Mask("YYYYYYY"), false), 0);  // no division by 0

    // Compared position by position with the bet above: 3/4, 9/10, 14/2, 22/23, 35/33, 4/6. The 0
    // against 1 in the last place adds nothing.
    const TBinChipD other = Codes({4, 10, 2, 23, 33, 6, 1});
    EXPECT_EQ(TLtcFuncBase::SameFeatureCount(bet, other, 1), 3);  // parity agrees at 3, 5 and 6
    EXPECT_EQ(TLtcFuncBase::SameFeatureCount(bet, other, 2), 3);  // primality agrees at 2, 5 and 6
    EXPECT_EQ(TLtcFuncBase::SameFeatureCount(bet, other, 3), 0);

    TByteSet s;
    // The mask limits the pairs to the first three positions: 1+2, 1+10 and 2+10.
    TLtcFuncBase::GetPairSumSet(Codes({1, 2, 10}), Mask("YYYnnnn"), s);
    EXPECT_EQ(Members(s), "3,11,12");
    // Differences are taken without sign, so the order within a pair does not matter: 1, 9 and 8.
    TLtcFuncBase::GetPairDiffSet(Codes({1, 2, 10}), Mask("YYYnnnn"), s);
    EXPECT_EQ(Members(s), "1,8,9");
}

TEST(Patterns, WildcardsAndBetTexts) {
    // The pattern is laid over the start of the text and characters beyond its length are ignored:
    // 1, anything, 0 fits 110. That is also why the empty pattern matches below.
    EXPECT_TRUE(TLtcFuncBase::MatchWildcard("1*0", "1101010"));
    EXPECT_FALSE(TLtcFuncBase::MatchWildcard("1*1", "1101010"));
    EXPECT_TRUE(TLtcFuncBase::MatchWildcard("10", "*0"));       // either side may hold "*"
    EXPECT_FALSE(TLtcFuncBase::MatchWildcard("1010", "101"));   // text shorter than the pattern
    EXPECT_TRUE(TLtcFuncBase::MatchWildcard("", "1"));

    // Front 01 and 02 and back 02 are shared; each zone is compared with its own counterpart.
    EXPECT_EQ(TLtcFuncBase::CommonCountOfStr("01 02 03 04 05 + 01 02", "01 02 09 10 11 + 02 03"), 3);
    // Front 02 and 03 are both present, so the count is made. It is 3 and not 4: back 01 stands on
    // both sides but adds nothing.
    EXPECT_EQ(TLtcFuncBase::CommonCountIfHas("01 02 03 04 05 + 01 02", "02 03", "01 02 03 + 01"), 3);
    // 07 is a back number here and does not meet the condition. The -1 keeps this case apart from
    // a count of 0.
    EXPECT_EQ(TLtcFuncBase::CommonCountIfHas("01 02 03 04 05 + 07 08", "07", "07"), -1);
    EXPECT_THROW(TLtcFuncBase::CommonCountOfStr("01 0x", "01"), EConvertError);

    std::array<int32_t, 60> counters;
    // Filled with 5 so that the 0 at the end proves the counters are reset before counting.
    counters.fill(5);
    TLtcFuncBase::CountFrontCodes({" 01 02 03 04 05 + 01 02", "01 35 + 03", ""}, counters);
    // Number n is counted at index n - 1. Front 01 occurs in two texts; back 01 of the first one
    // would make it 3 if back numbers were counted.
    EXPECT_EQ(counters[0], 2);
    EXPECT_EQ(counters[1], 1);
    EXPECT_EQ(counters[34], 1);
    EXPECT_EQ(counters[5], 0);
}

TEST(Layouts, SquareAndSpiral) {
    TArrByteArrChip m;
    // The side is the smallest one whose square holds all numbers: 6 for 35 or 36, 4 for 12. Cells
    // left over at the end hold 0.
    TLtcFuncBase::MakeSquareMatrix(1, 35, m);
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(Row(m, 0), "1 2 3 4 5 6");
    EXPECT_EQ(m[5][4], 35);
    EXPECT_EQ(m[5][5], 0);
    TLtcFuncBase::MakeSquareMatrix(1, 12, m);
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(Row(m, 2), "9 10 11 12");
    EXPECT_EQ(Row(m, 3), "0 0 0 0");
    TLtcFuncBase::MakeSquareMatrix(1, 36, m);
    EXPECT_EQ(m.size(), 6u);
    TLtcFuncBase::MakeSquareMatrix(5, 4, m);
    EXPECT_TRUE(m.empty());

    // The walk starts with 1 at row 3, column 3 and goes left, up, right, down with growing arms:
    // 2 to its left, 3 above that, then 4 and 5 to the right and 6 below 5.
    TLtcFuncBase::MakeSpiralMatrix(1, 35, m);
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(Row(m, 0), "31 32 33 34 35 0");
    EXPECT_EQ(Row(m, 3), "28 11 2 1 6 19");
    EXPECT_EQ(Row(m, 5), "26 25 24 23 22 21");
    TLtcFuncBase::MakeSpiralMatrix(1, 12, m);
    ASSERT_EQ(m.size(), 4u);
    // The spiral of 12 numbers does not get as far as the top row of the 4 x 4 table.
    EXPECT_EQ(Row(m, 0), "0 0 0 0");
    EXPECT_EQ(Row(m, 2), "11 2 1 6");
    TLtcFuncBase::MakeSpiralMatrix(1, 100, m);  // larger than the table: cells outside stay 0
    EXPECT_EQ(m.size(), 10u);
    // A full spiral of ten by ten would have 91 in this corner.
    EXPECT_EQ(m[0][0], 0);
    EXPECT_EQ(m[1][1], 57);

    int col = -1, row = -1;
    TLtcFuncBase::MakeSpiralMatrix(1, 35, m);
    // The column comes back before the row in the argument list, the reverse of the m[row][col]
    // indexing; both count from 0.
    EXPECT_TRUE(TLtcFuncBase::FindInMatrix(1, m, col, row));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 3);
    EXPECT_FALSE(TLtcFuncBase::FindInMatrix(36, m, col, row));
}

TEST(Layouts, RowColumnCounts) {
    // 6 x 6 square: 01 02 08 20 35 + 03 12 -> rows 0 0 1 3 5 (+ 0 1), columns 0 1 1 1 4 (+ 2 5).
    const TBinChipD bet = Codes({1, 2, 8, 20, 35, 3, 12});
    // Fourteen counters: index 0 holds the number of empty rows, 1 to 6 the hits per row, 7 the
    // number of empty columns and 8 to 13 the hits per column. The flag decides whether the back
    // numbers take part.
    TRowColCounts c;
    TLtcFuncBase::RowColCounts(bet, 6, false, c);
    EXPECT_EQ(c, (TRowColCounts{2, 2, 1, 0, 1, 0, 1, 3, 1, 3, 0, 0, 1, 0}));
    TLtcFuncBase::RowColCounts(bet, 6, true, c);
    EXPECT_EQ(c, (TRowColCounts{2, 3, 2, 0, 1, 0, 1, 1, 1, 3, 1, 0, 1, 1}));
    EXPECT_EQ(TLtcFuncBase::EmptyRowCount(bet, 6, false), 2);
    EXPECT_EQ(TLtcFuncBase::EmptyColCount(bet, 6, false), 3);
    EXPECT_EQ(TLtcFuncBase::EmptyColCount(bet, 6, true), 1);
    // Lines with at least two hits are named. Row 1 has 3, row 2 has 2 and column 2 has 3, counted
    // with the back numbers.
    EXPECT_EQ(TLtcFuncBase::GetHotLineNames(c), "R1R2C2");

    TArrByteArrChip sq;
    TLtcFuncBase::MakeSquareMatrix(1, 35, sq);
    TRowColCounts mc;
    TLtcFuncBase::MatrixRowColCounts(bet, sq, true, mc);
    // Clearing these two slots leaves the line hits alone. GetHotLineCodes below still reads them,
    // and since row 2 has two hits, 07 to 12 belong to its result.
    c[0] = c[7] = 0;
    EXPECT_EQ(mc, c);  // same hits as the square layout, no empty-line counts
    EXPECT_EQ(TLtcFuncBase::MatrixEmptyRows(bet, sq, false), 2);
    EXPECT_EQ(TLtcFuncBase::MatrixEmptyCols(bet, sq, true), 1);
    // Row 1 (1-6) or column 2 (2, 8, 14, ...) hold two or more hits.
    EXPECT_EQ(TLtcFuncBase::GetHotLineCodes(sq, c), "01 02 03 04 05 06 07 08 09 10 11 12 14 20 26 32");

    // R1C3: numbers in row 1 or column 3 of the 6-wide layout, each counted once.
    EXPECT_EQ(TLtcFuncBase::RowColPatternCount(bet, "R1C3", 6, false), 2);   // 1, 2
    EXPECT_EQ(TLtcFuncBase::RowColPatternCount(bet, "R1C3", 6, true), 3);    // and 3 (row 1 and column 3)
    EXPECT_EQ(TLtcFuncBase::RowColPatternCount(bet, "R6C5", 6, false), 1);   // 35 (row 6, column 5)
    EXPECT_EQ(TLtcFuncBase::MatrixRowColPatternCount(bet, "R6C5", sq, false), 1);
    // 5 wide: 34 and 35 lie in row 7, past the six row counters, so only their columns count.
    TLtcFuncBase::RowColCounts(Codes({1, 2, 3, 34, 35}), 5, false, c);
    // Column 6 does not exist at this width and is not counted as empty, so index 7 stays 0.
    EXPECT_EQ(c, (TRowColCounts{4, 3, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0}));
    // A width of 0 gives all zeros instead of a division by zero.
    TLtcFuncBase::RowColCounts(bet, 0, false, c);
    EXPECT_EQ(c, TRowColCounts{});

    TArrByteArrChip sp;
    TLtcFuncBase::MakeSpiralMatrix(1, 35, sp);
    EXPECT_EQ(TLtcFuncBase::MatrixRowColPatternCount(bet, "R4", sp, false), 2);  // 1 and 2 lie in row 4
}
