// Per-draw indicator tables, distribution/feature/match tables and the item views, parsed back.
#include "html_check.h"
#include "stats_fixture.h"

#include "unt_StatReport.h"

using namespace dvtest;
using dv::TStatReport;

class StatTablesTest : public StatFixture {
protected:
    void SetUp() override {
        StatFixture::SetUp();
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on with an
        // empty history.
        ASSERT_TRUE(report.LoadHistory()) << report.LastError().toStdString();
    }
    // The ends are stored as given, not sorted: a from later than the to is how tests ask for the
    // newest draw first.
    void Range(int from, int to) {
        report.MinIssue = StatIssue(from);
        report.MaxIssue = StatIssue(to);
    }
    TStatReport report;
};

// 2024015: 06 15 24 26 30 + 04 09; 2024016: 07 08 09 19 33 + 10 11.
TEST_F(StatTablesTest, CommonItemTableRowsSumsAndAverages) {
    Range(15, 16);
    QString rows;
    report.BuildCommItemTable(false, rows);
    EXPECT_EQ(MarkupFault(rows), "");
    const auto t = ParseRows(rows);
    ASSERT_EQ(t.size(), 6u);  // header, 2 draws, header, sum, average
    EXPECT_EQ(t[0][2], "奇号");
    EXPECT_EQ(t[0][19], "号码 偏度");
    EXPECT_EQ(t[1][0], "2024015");
    EXPECT_EQ(t[1][1], "06 15 24 26 30 + 04 09");
    // Some cells traced: 101 is 6+15+24+26+30, 21 adds the last digits 6+5+4+6+0, and 24 is the
    // span from 06 to 30.
    const QStringList row15 = {"1", "3", "101", "30", "6", "0", "2", "21", "24", "9", "2", "5", "0", "0", "0", "4", "9", "5"};
    // The last cell is the skew. The distances from 07 08 09 19 33 to the nearest number of
    // 2024015 are 1 2 3 4 3, and the largest of them, 4, is shown.
    const QStringList row16 = {"4", "2", "76", "33", "7", "2", "0", "36", "26", "14", "1", "5", "2", "1", "2", "4", "14", "4"};
    EXPECT_EQ(t[1].mid(2), row15);
    EXPECT_EQ(t[2].mid(2), row16);
    EXPECT_EQ(t[4][0], "合计");
    EXPECT_EQ(t[4][2], "5");
    EXPECT_EQ(t[4][4], "177");
    EXPECT_EQ(t[5][0], "平均值");
    // The sum row divided by the two draws: 5 / 2 = 2.50, and for the skew in the last column (5 +
    // 4) / 2 = 4.50.
    EXPECT_EQ(t[5][2], "2.50");
    EXPECT_EQ(t[5][4], "88.50");
    EXPECT_EQ(t[5][19], "4.50");
    // With back numbers the counts take in the back pair: 11 is odd, 10 11 join the sum.
    report.BuildCommItemTable(true, rows);
    const auto w = ParseRows(rows);
    EXPECT_EQ(w[2][2], "5");
    // 76 from the front zone plus 10 + 11.
    EXPECT_EQ(w[2][4], "97");
}

TEST_F(StatTablesTest, SkewOfTheFirstDrawOfTheHistoryIsADashAndTheAverageDividesByAllRows) {
    Range(1, 2);
    QString rows;
    report.BuildCommItemTable(false, rows);
    const auto t = ParseRows(rows);
    // This draw has no draw before it to be measured against.
    EXPECT_EQ(t[1][19], "-");
    EXPECT_EQ(t[2][19], "9");  // 26 is 9 away from 35
    EXPECT_EQ(t[4][19], "9");
    // The dash adds nothing to the sum but its row still counts, so the average is 9 / 2 and not 9
    // / 1.
    EXPECT_EQ(t[5][19], "4.50");
    // Typed the other way round: newest first, every draw still against its own previous draw.
    Range(16, 15);
    report.BuildCommItemTable(false, rows);
    const auto r = ParseRows(rows);
    EXPECT_EQ(r[1][0], "2024016");
    // The same 4 as in the oldest-first listing: the draw before is taken from the history, not
    // from the row above or below.
    EXPECT_EQ(r[1][19], "4");
    EXPECT_EQ(r[2][19], "5");
}

TEST_F(StatTablesTest, EmptyRangeGivesTwoHeadersAndZeroTotals) {
    report.MinIssue = "2025001";
    report.MaxIssue = "2025009";
    // Pointers to the build methods let one loop run all three tables; they differ only in how a
    // zero average is written.
    struct {
        void (TStatReport::*build)(QString&);
        const char* sum;
        const char* avg;
    } cases[] = {{&TStatReport::BuildCodeCountTable, "0", "0.00"}, {&TStatReport::BuildCodeSumTable, "0", "0"},
                 {&TStatReport::BuildGapTable, "0", "0"}};
    for (const auto& c : cases) {
        QString rows;
        (report.*c.build)(rows);
        const auto t = ParseRows(rows);
        ASSERT_EQ(t.size(), 4u);
        // The header row is written again above the totals, and with no draws between them the two
        // stand next to each other.
        EXPECT_EQ(t[0], t[1]);
        EXPECT_EQ(t[2][2], c.sum);
        // The average of no draws is shown as zero, so an empty range must not lead to a division
        // by the draw count.
        EXPECT_EQ(t[3][2], c.avg);
    }
}

TEST_F(StatTablesTest, FixedTablesShowTwoDecimalsTheOthersTheShortestForm) {
    // 2024011-2024015: odd counts 2 2 4 3 1 (sum 12, average 2.4).
    Range(11, 15);
    QString rows;
    report.BuildCodeCountTable(rows);
    auto t = ParseRows(rows);
    // Row 7 is the sum: one header, five draws and the repeated header come before it.
    EXPECT_EQ(t[7][2], "12");
    EXPECT_EQ(t[8][2], "2.40");
    report.BuildCodeSumTable(rows);
    t = ParseRows(rows);
    EXPECT_EQ(t[7][2], "494");  // 96 112 63 122 101
    // 494 / 5, with no zero added to fill a second decimal.
    EXPECT_EQ(t[8][2], "98.8");
    // Averages to four decimals first: 2024011-2024013 tail sums 16, 22, 23 -> 20.3333.
    Range(11, 13);
    report.BuildCodeSumTable(rows);
    t = ParseRows(rows);
    // 16 + 22 + 23 = 61, and 61 / 3 is cut to four decimals.
    EXPECT_EQ(t[6][3], "20.3333");
}

TEST_F(StatTablesTest, BackTablesCountTheBackZoneByItsOwnKinds) {
    Range(15, 16);
    QString rows;
    report.BuildBackCountTable(rows);
    EXPECT_EQ(MarkupFault(rows), "");
    auto t = ParseRows(rows);
    EXPECT_EQ(t[1][1], "06 15 24 26 30 + 04 09");
    // odd, big (07-12), prime, big odd, small odd, big even, small even
    EXPECT_EQ(t[1].mid(2), QStringList({"1", "1", "0", "1", "0", "0", "1"}));  // 04 09
    // 11 is odd, prime and big, and 10 is big and even. Both count as big because the back zone
    // splits at 07, far below the front zone's limit.
    EXPECT_EQ(t[2].mid(2), QStringList({"1", "2", "1", "1", "0", "1", "0"}));  // 10 11
    report.BuildBackSumTable(rows);
    t = ParseRows(rows);
    // sum, tail sum, gap sum, tail-position sum, big, small, odd, even, prime
    EXPECT_EQ(t[2].mid(2), QStringList({"21", "1", "1", "7", "21", "0", "11", "10", "11"}));
}

TEST_F(StatTablesTest, ConsecutiveSpanAndGapTables) {
    Range(16, 16);
    QString rows;
    report.BuildConsecTable(rows);
    // 07 08 09 is the one run in this draw, so the table has something to count.
    EXPECT_EQ(ParseRows(rows)[1].mid(2), QStringList({"2", "1", "3", "3", "1", "1"}));
    report.BuildSpanTable(rows);
    // The span 26 is 33 - 7, and 14 is the step from 19 to 33, the widest in the draw.
    EXPECT_EQ(ParseRows(rows)[1].mid(2), QStringList({"26", "14", "5", "14", "1"}));
    report.BuildGapTable(rows);
    // Numbers left out between neighbours: none inside 07 08 09, nine from 09 to 19, thirteen from
    // 19 to 33. The leading 8 joins both ends of the zone, six below 07 and two above 33, so the
    // five values add up to the 30 front numbers not drawn.
    EXPECT_EQ(ParseRows(rows)[1].mid(2), QStringList({"8", "0", "0", "9", "13"}));
}

TEST_F(StatTablesTest, NumberAndDigitDistributions) {
    Range(15, 16);
    QString rows;
    report.BuildNumberDistTable(true, rows);
    EXPECT_EQ(MarkupFault(rows), "");
    auto t = ParseRows(rows);
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0][2], "01");
    // The issue and the drawn numbers take cells 0 and 1, so number n stands in cell 1 + n.
    EXPECT_EQ(t[1][1 + 6], "●");   // 06 in 2024015
    EXPECT_EQ(t[1][1 + 7], "");
    EXPECT_EQ(t[2][1 + 7], "●");   // 07 in 2024016
    // Row 3 is the repeated header, so the counts stand in row 4.
    EXPECT_EQ(t[4][0], "出现次数");
    EXPECT_EQ(t[4][1 + 7], "1");
    EXPECT_EQ(t[4][1 + 1], "0");
    report.BuildNumberDistTable(false, rows);
    t = ParseRows(rows);
    EXPECT_EQ(t[0].size(), 14);
    // For the back zone the second cell lists the back pair alone.
    EXPECT_EQ(t[2][1], "10 11");
    EXPECT_EQ(t[2][1 + 10], "●");
    EXPECT_EQ(t[4][1 + 9], "1");
    report.BuildDigitTable(true, rows);
    t = ParseRows(rows);
    QString marks;
    // Digits start at 0, so digit d stands in cell 2 + d, one further than a number would.
    for (int d = 0; d <= 9; ++d) marks += t[2][2 + d].isEmpty() ? '.' : 'x';
    // The marks are the last digits 7 8 9 9 3: the 9 of 09 and 19 shares one mark, and the tens
    // digits 0 and 1 leave none.
    EXPECT_EQ(marks, "...x...xxx");  // 07 08 09 19 33
    report.BuildDigitTable(false, rows);
    t = ParseRows(rows);
    marks.clear();
    for (int d = 0; d <= 9; ++d) marks += t[2][2 + d].isEmpty() ? '.' : 'x';
    EXPECT_EQ(marks, "xx........");  // 10 11
}

TEST_F(StatTablesTest, FeatureStringsAndFeatureMatchWithSummary) {
    Range(15, 16);
    QString rows;
    report.BuildFeatureTable(rows);
    auto t = ParseRows(rows);
    // odd, prime, tail prime, tail big, tail yin of 07 08 09 19 33 10 11
    EXPECT_EQ(t[2].mid(2), QStringList({"1011101", "1001001", "1000101", "1111000", "1000110"}));
    // Preparing the item must come before the build, which takes the pattern and the feature name
    // from it. The pattern has six characters against seven in the feature, so 1011101 matches
    // with its last position left open.
    ASSERT_TRUE(report.PrepareStatItem(633, "数字奇偶特征:10111*"));
    report.BuildFeatureMatchTable(rows);
    EXPECT_EQ(MarkupFault(rows), "");
    t = ParseRows(rows);
    EXPECT_EQ(t[0][2], "数字奇偶特征");
    EXPECT_EQ(t[0][3], "数字奇偶特征:10111*");
    // Of 06 15 24 26 30 04 09 only 15 and 09 are odd, and the first position already breaks the
    // pattern.
    EXPECT_EQ(t[1][2], "0100001");
    EXPECT_EQ(t[1][3], "不匹配");
    EXPECT_EQ(t[2][3], "匹配");
    EXPECT_EQ(report.SummaryText, "共计：2 个开奖结果, 其中有：1 个匹配, 匹配比率为：50%");
    EXPECT_EQ(t[4][1], report.SummaryText);
    // A pattern longer than the feature never matches; 3 draws give a ratio to four decimals.
    Range(14, 16);
    // Ten characters against a feature of seven: even the stars need a position to stand for, so
    // no draw can match.
    ASSERT_TRUE(report.PrepareStatItem(633, "数字奇偶特征:1*********"));
    report.BuildFeatureMatchTable(rows);
    EXPECT_EQ(report.SummaryText, "共计：3 个开奖结果, 其中有：0 个匹配, 匹配比率为：0%");
    // Asks only that the first number is odd. 2024015 starts with 06 and fails, the other two
    // pass: 2 / 3 is 66.6667%.
    ASSERT_TRUE(report.PrepareStatItem(633, "数字奇偶特征:1******"));
    report.BuildFeatureMatchTable(rows);
    EXPECT_EQ(report.SummaryText, "共计：3 个开奖结果, 其中有：2 个匹配, 匹配比率为：66.6667%");
    report.MinIssue = report.MaxIssue = "2025001";
    report.BuildFeatureMatchTable(rows);
    // With no draws the ratio is given as 0% and not as a division by zero.
    EXPECT_EQ(report.SummaryText, "共计：0 个开奖结果, 其中有：0 个匹配, 匹配比率为：0%");
}

TEST_F(StatTablesTest, CountPatternMatchUsesThePatternAfterTheFlag) {
    Range(15, 16);
    // The leading slash is taken off as the flag for back numbers and sets IncludeBack; what is
    // left, 4*2, is the pattern shown in the header.
    ASSERT_TRUE(report.PrepareStatItem(601, "/4*2"));
    EXPECT_TRUE(report.IncludeBack);
    QString rows;
    // The table follows its own argument, not the flag just set, so the digits here cover the
    // front numbers alone.
    report.BuildCountPatternTable(false, rows);
    auto t = ParseRows(rows);
    EXPECT_EQ(t[0][3], "4*2");
    EXPECT_EQ(t[2][2], "422");  // 07 09 19 33 odd, 19 33 big, 07 19 prime
    EXPECT_EQ(t[2][3], "匹配");
    report.BuildCountPatternTable(true, rows);
    t = ParseRows(rows);
    // 11 adds one odd and one prime number. The big count stays at 2, so back numbers are judged
    // here by the front zone's limit and not by their own.
    EXPECT_EQ(t[2][2], "523");
    EXPECT_TRUE(report.SummaryText.contains("其中有：0 个匹配"));
}

TEST_F(StatTablesTest, PairSumAndDifferenceUnions) {
    Range(15, 16);
    QString rows;
    // One letter for each of the seven positions, front numbers first; Y takes the position into
    // the pairs. Here that is the first three front numbers, giving three pairs a draw.
    report.BuildPairSumTable("YYYnnnn", rows);
    EXPECT_EQ(MarkupFault(rows), "");
    auto t = ParseRows(rows);
    EXPECT_EQ(t[0][2], "两两和值(YYYnnnn)");
    EXPECT_EQ(t[1][2], "21,30,39");  // 6+15 6+24 15+24
    EXPECT_EQ(t[2][2], "15,16,17");
    // The summary joins the values of all draws in the range, sorted by size, whatever the order
    // of the rows.
    EXPECT_EQ(report.SummaryText, "15,16,17,21,30,39");
    report.BuildPairDiffTable("YYYnnnn", rows);
    t = ParseRows(rows);
    // The pairs of 06 15 24 differ by 9, 18 and 9 again; a value that comes twice is listed once.
    EXPECT_EQ(t[1][2], "9,18");
    EXPECT_EQ(report.SummaryText, "1,2,9,18");
    // A mask typed by the user reaches the page escaped.
    report.BuildPairSumTable("<b>", rows);
    EXPECT_TRUE(rows.contains("两两和值(&lt;b&gt;)"));
}

TEST_F(StatTablesTest, FollowMatrixCountsEachDrawAgainstTheDrawBeforeIt) {
    Range(1, 2);
    QString rows;
    report.BuildFollowTable(rows);
    EXPECT_EQ(MarkupFault(rows), "");
    auto t = ParseRows(rows);
    ASSERT_EQ(t.size(), 37u);
    int total = 0;
    for (int r = 1; r <= 35; ++r)
        for (int c = 1; c <= 35; ++c) total += t[size_t(r)][c].toInt();
    // One pair of draws gives 5 x 5 front number pairs.
    EXPECT_EQ(total, 25);  // 2024001 follows nothing; 2024002 follows it
    EXPECT_EQ(t[8][10 - 9], "0");
    EXPECT_EQ(t[8][14], "1");  // 08 then 14
    EXPECT_EQ(t[10][14], "0");
    // Newest first the same pairs are counted.
    Range(3, 1);
    QString reversed;
    report.BuildFollowTable(reversed);
    Range(1, 3);
    report.BuildFollowTable(rows);
    // The whole HTML is compared: the typed order of the range must change neither the counts nor
    // the layout.
    EXPECT_EQ(reversed, rows);
}

TEST_F(StatTablesTest, ItemValuesMinimumMaximumAndValueTable) {
    // The angle brackets would break the markup if the caption reached the page unescaped; parsed
    // back, it must read the same as here.
    report.ItemCaption = "和值<测试>";
    Range(14, 16);
    // Cleared first so that the minimum and maximum read below belong to this item and range.
    report.ResetMinMax();
    ASSERT_TRUE(report.PrepareStatItem(505, "号码和值:YYYYYnn"));
    QString rows;
    report.BuildItemValueTable(505, rows);
    EXPECT_EQ(MarkupFault(rows), "");
    auto t = ParseRows(rows);
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[0][2], "和值<测试>");
    EXPECT_EQ(t[1][2], "122");
    EXPECT_EQ(t[3][1], "07 08 09 19 33 + 10 11");
    // 122 + 101 + 76 = 299, and 299 / 3 is shown to four decimals.
    EXPECT_EQ(t[5][1], "最小值：76, 最大值：122, 平均值：99.6667");
    // Item values are kept as integers times 10000, so the sum 76 is held as 760000. Reading
    // through the pointer needs a range with at least one draw, as the result is empty otherwise.
    EXPECT_EQ(*report.Minimum(), 760000);
    EXPECT_EQ(*report.Maximum(), 1220000);
    // An empty range tells no minimum or maximum.
    report.MinIssue = report.MaxIssue = "2025001";
    report.ResetMinMax();
    report.BuildItemValueTable(505, rows);
    t = ParseRows(rows);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[2][1], "最小值：-, 最大值：-, 平均值：0");
    EXPECT_FALSE(report.Minimum().has_value());
}

TEST_F(StatTablesTest, HistogramCoversEveryValueSeenInAscendingOrder) {
    // Sums with back numbers reach past 180: 2024027 (12 26 29 32 34 + 04 06) gives 143;
    // with all seven positions over 2024001-2024030 values run up to 180 and beyond the old table.
    Range(30, 1);
    ASSERT_TRUE(report.PrepareStatItem(506, "号码和值:YYYYYYY"));
    // The range runs newest first, but the bars must still come in order of value.
    const auto bars = report.BuildHistogram(506);
    ASSERT_FALSE(bars.empty());
    int total = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
        total += bars[i].Count;
        // Strictly less, so a value split over two bars fails as well as a wrong order.
        if (i) { EXPECT_LT(bars[i - 1].Bucket, bars[i].Bucket); }
        EXPECT_EQ(bars[i].Label, QString::number(bars[i].Bucket));
    }
    // Each of the 30 draws lands in exactly one bar, so a value dropped for being too large would
    // show here.
    EXPECT_EQ(total, 30);
    // A value far past any fixed table is counted too.
    ASSERT_TRUE(report.PrepareStatItem(646, "遗漏总值:YYYYYYY"));
    Range(1, 30);
    int64_t largest = 0;
    for (const auto& v : report.ItemValues(646)) largest = std::max(largest, v.Value);
    const auto missBars = report.BuildHistogram(646);
    // Bars ascend, so the last one must hold the largest value, brought back from its scale of
    // 10000 to a whole number.
    EXPECT_EQ(missBars.back().Bucket, largest / 10000);
    // Tenths for the average-hit item: the labels keep the decimal.
    ASSERT_TRUE(report.PrepareStatItem(632, "07 08 09 10 11\r\n12 13 14 15 16"));
    Range(15, 16);
    const auto tenths = report.BuildHistogram(632);
    // 2024015 has one hit in two lines, 0.5, and 2024016 has three, 1.5. Rounded to whole numbers
    // both would lose their decimal, so this item needs finer bars than the sums above.
    ASSERT_EQ(tenths.size(), 2u);
    EXPECT_EQ(tenths[0].Label, "0.5");  // 2024015: 15 only
    EXPECT_EQ(tenths[1].Label, "1.5");  // 2024016: 07 08 09
}
