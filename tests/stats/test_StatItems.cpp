// Single-valued report items: parameter grammars and values per draw, worked by hand from the
// item definitions over the fixture history (see stats_fixture.h for the draws).
#include "stats_fixture.h"

#include "unt_AChipFunc.h"
#include "unt_SmartChip.h"
#include "unt_StatReport.h"

#include <cmath>

using namespace dvtest;
using dv::TStatReport;

namespace {

// One worked example: prepare item id with param, read it at one fixture draw and compare. The
// value is in the item's own units, so 1.5 stands for a stored 15000. The reason in why is printed
// when the case fails, which makes it part of the diagnosis.
struct ItemCase {
    int id;
    const char* param;
    bool includeBack;
    int draw;        // fixture draw number (2024NNN)
    double value;    // the item value (the report holds it x 10000)
    const char* why;
};

// 2024015: 06 15 24 26 30 + 04 09; 2024016: 07 08 09 19 33 + 10 11; 2024017: 05 10 11 13 29 + 02 09.
const ItemCase kCases[] = {
    {501, "B|奇号个数", true, 16, 5, "odd over all seven: 07 09 19 33 11"},
    {501, "R|奇号个数", true, 16, 4, "front only"},
    {501, "奇号个数", true, 16, 4, "no flag: front only"},
    {501, "B|奇号个数", false, 16, 4, "without back numbers in the draw text"},
    {624, "B|大号个数", true, 16, 2, "19 33 (> 17); back numbers are small"},
    {505, "号码和值:YYYYYnn", true, 16, 76, "7+8+9+19+33"},
    {506, "号码和值:YYYYYYY", true, 16, 97, "76 + 10 + 11"},
    {603, "号码和值|YYYYYnn", true, 16, 76, "bar instead of colon"},
    {505, "无此指标:YYYYYnn", true, 16, 0, "unknown indicator gives 0"},
    {641, "号码和值:YYYYYnn", true, 1, 1, "79 mod 2"},
    {605, "08 09 12 15 35 + 03 11", true, 16, 3, "08 09 and back 11"},
    {606, "08 09 12 15 35 + 03 11", false, 16, 2, "back part not in the draw"},
    {622, "JO0", true, 16, 2, "parity per position against 2024015: only the back pair agrees"},
    {622, "ZH0", true, 16, 4, "prime per position: 08/15 09/24 33/30 10/04"},
    {622, "JO0", false, 16, 0, "front parities all differ and the back is left out"},
    {622, "XX1", true, 16, 3, "two draws back (2024014): 09 33 + 11"},
    {622, "XX0", true, 1, 0, "no earlier draw"},
    {632, "01 02 03 04 05 06 07 08 09\r\n\r\n10 11 12 13", true, 16, 1.5, "3 and 0 hits; blank line skipped"},
    {634, "1", true, 16, 4, "'1' in 19, 10 and twice in 11"},
    {634, "1", false, 16, 1, "'1' in 19 only"},
    {642, "YYYYYnn|3/0,1", true, 16, 4, "7 9 19 33 have remainder 0 or 1"},
    {642, "YYYYYnn|3\\0,1", true, 16, 2, "each remainder once"},
    {643, "YYYYYnn|5-10", true, 16, 3, "07 08 09"},
    {644, "3=07 08,1=09 33", true, 16, 8, "3+3+1+0+1"},
    {646, "遗漏总值:YYYYYnn", true, 16, 35, "misses after 2024015: 07:4 08:14 09:1 19:15 33:1"},
    {646, "遗漏总值:YYYYYYY", true, 16, 51, "plus back 10:15 and 11:1"},
    {647, "YYYYYnn|0-1", true, 16, 2, "09 and 33 missed one draw"},
    {648, "10期冷号热号", true, 16, 2, "cold bounds win; cold 02 08 14 19 22 31"},
    {648, "10期温号", true, 16, 3, "warm: drawn once or twice (07 09 33)"},
    {648, "10期热号", true, 16, 0, "hot 11 13 15 17 24 34"},
    {649, "号码散度:YYYYYnn", true, 16, 14, "33 is 14 away from 19"},
    {649, "号码偏度:YYYYYnn", true, 16, 4, "19 is 4 away from 15"},
    {649, "号码偏度:YYYYYnn", true, 1, 0, "no earlier draw"},
    {649, "AC值:YYYYYnn", true, 16, 0, "other indicators 0"},
    {662, "09 07 08 12", true, 16, 2, "has 09; shares 07 08"},
    {662, "09 07 08 12", true, 1, 2, "has 09; shares 08 12"},
    {662, "09 07 08 12", true, 2, -1, "no 09"},
    {671, "R0", true, 16, 3, "rows 2, 4 and 6 of the square hit"},
    {671, "C0|YYYYYYY", true, 16, 1, "columns 1-3 hit, back 10 11 in columns 4 and 5"},
    {671, "R2C1", true, 16, 4, "07 08 09 in row 2, 07 19 in column 1"},
    {672, "热线码", true, 17, 1, "hot lines R5 C3 of 2024016; 10 lies on R5"},
    {4672, "", true, 17, 3, "with back 10 11: hot R4 R5 C2 C3; 10 11 13"},
    {672, "R0", true, 16, 3, "spiral rows 1, 4, 5 hit"},
    {672, "R0|YYYYYYY", true, 16, 3, "the selector ends at the bar"},
    {673, "A圈", true, 16, 1, "07"},
    {674, "YYYYYnn|4/013", true, 16, 3, "remainders 3 0 1 3 1"},
    {674, "YYYYYnn|4/2", true, 16, 0, "no remainder 2"},
    {676, "79,8,,9,3,,1", true, 16, 5, "07 08 19 33 and back 11"},
    {677, "R-奇号个数|4,5/B-奇号个数|5", true, 16, 2, "4 front, 5 with back"},
    {677, "R-奇号个数|4,5/B-奇号个数|5", false, 16, 1, "with back counts 4 without back numbers"},
    {678, "1=8|2=0|5=6", true, 16, 2, "gaps 8 0 0 9 13"},
    {801, "0,9", true, 16, 3, "gaps 0 0 9"},
    {802, "3/1,2,0,1,0,1,2", true, 16, 7, "every remainder as listed"},
    {802, "3/1,2,0,1,0,1,2", false, 16, 5, "missing back numbers have remainder 0"},
    {803, "YYYYYnn:两两和=15,16,17", true, 16, 3, "7+8 7+9 8+9"},
    {804, "YYYYYnn:差=1,2", true, 16, 2, "each difference once"},
    {805, "分组|07 08,09 10,33", true, 16, 3, "three groups hit"},
    {805, "分组|07 08,,33", true, 16, 1, "parsing stops at the empty group"},
    {806, "GWDYS", true, 16, 1, "digit 3 pairs with 8"},
    {806, "GWHBS", true, 16, 0, "3 pairs with 6"},
    {807, "07 08,08 09,,19,33 34", true, 16, 4, "all but position 3"},
    {810, "YYYYYnn/9,3", true, 16, 3, "digits 9 9 3 with repeats"},
    {810, "YYYYYnn\\9,3", true, 16, 2, "without repeats"},
    {810, "YYYYYYY/1,0", true, 16, 2, "back digits 0 and 1"},
    {812, "3=5-12", true, 16, 1, "09"},
    {812, "3=5-12", true, 2, 0, "26"},
    {813, "R3|0=2,1=2", true, 16, 2, "front remainders 1 2 0 1 0"},
    {813, "B3|1=3", false, 16, 1, "B brings the back numbers in: remainder 1 three times"},
    {814, "YYYYYnn-号码和值|1101", true, 16, 3, "sum 76, tail 6 -> 010101"},
    {856, "间隔5", true, 16, 13, "33 - 19 - 1"},
    {856, "间隔1", true, 16, 8, "07 - 33 + 34"},
    {857, "YYYYYnn-号码和值|大中小号[", true, 16, 1, "6th character of 010101"},
    {857, "YYYYYnn-号码和值|阴阳[", true, 16, 1, "4th character"},
    {857, "YYYYYnn-号码和值|奇偶[", true, 16, 0, "1st character"},
    {1001, "号码第6位", true, 16, 10, "first back number"},
    {1001, "号码第6位", false, 16, 0, "no back numbers"},
    {1002, "第4位尾数", true, 16, 9, "19"},
    {1003, "第4位", true, 16, 1, "19 odd"},
    {1004, "第4位", true, 16, 1, "19 >= 18"},
    {1005, "第5位", true, 16, 0, "33 not in the prime set"},
    {1005, "第1位", true, 16, 1, "07"},
    {1006, "第5位", true, 16, 0, "33 mod 3"},
    {1007, "第4位", true, 16, 1, "digit 9"},
    {2101, "", true, 16, 11, "second back number"},
    {2102, "", true, 16, 1, "odd"},
    {2103, "", true, 16, 1, "> 8"},
    {2104, "", true, 16, 1, "11 prime"},
    {2105, "", true, 16, 2, "against 09 of 2024015"},
    {2106, "", true, 16, 1, "11 mod 10"},
    {2107, "", true, 16, 2, "11 mod 3"},
    {2108, "", true, 16, 4, "11 mod 7"},
    {2109, "", true, 16, 3, "group of 9-12"},
    {2109, "", false, 16, 1, "no back number: 0 is group 1"},
    {3001, "", true, 16, 7, "smallest"},
    {3002, "", true, 16, 33, "largest"},
    {9999, "whatever", true, 16, 0, "no rule"},
};

} // namespace

// Each test gets a fresh report with the fixture history loaded, so ranges, flags and prepared
// items never carry over from one test to another. Within a test they do carry over, which is why
// loops set them again.
class StatItemsTest : public StatFixture {
protected:
    // The value of the fixture draw as the item views take it.
    int64_t Value(int id, const QString& param, bool includeBack, int draw) {
        // Set before preparing and reading, so both steps see the same flag. With it off, the back
        // numbers are left out of the draw text.
        report.IncludeBack = includeBack;
        // EXPECT is used because an ASSERT needs a function returning void. After a refused
        // parameter the helper therefore goes on and still returns a number.
        EXPECT_TRUE(report.PrepareStatItem(id, param)) << report.LastError().toStdString();
        // DrawValue takes a position in the history and not a draw number, so the issue is looked
        // up first.
        const int index = report.History.IndexOf(StatIssue(draw));
        EXPECT_GE(index, 0);
        return report.DrawValue(id, index).Value;
    }
    // The base class has to set up the fixture database before the report can load its history
    // from it.
    void SetUp() override {
        StatFixture::SetUp();
        ASSERT_TRUE(report.LoadHistory()) << report.LastError().toStdString();
    }
    TStatReport report;
};

TEST_F(StatItemsTest, ValuesOfEveryItemKindWorkedByHand) {
    for (const ItemCase& c : kCases) {
        // Scales to the stored form: 1.5 becomes 15000 and -1 becomes -10000. Rounding to the
        // nearest whole keeps a product that falls just short from losing one.
        const int64_t expected = std::llround(c.value * 10000);
        EXPECT_EQ(Value(c.id, QString::fromUtf8(c.param), c.includeBack, c.draw), expected)
            << c.id << " \"" << c.param << "\" at " << c.draw << ": " << c.why;
    }
}

// Some items add a second figure to Series2 while their value is worked out. It is not scaled:
// item 648 gives 6 at 2024016, for the six cold numbers 02 08 14 19 22 31. Item 2105 has the value
// 2, the distance of 11 from 09, and records the 11 itself.
TEST_F(StatItemsTest, SeriesTwoGetsThePickedCounts) {
    struct {
        int id;
        const char* param;
        int draw;
        double point;
    } cases[] = {{648, "10期冷号", 16, 6}, {672, "热线码", 17, 11}, {4672, "", 17, 20}, {2105, "", 16, 11}};
    for (const auto& c : cases) {
        // Entries add up over calls, so without clearing, the size check would fail from the
        // second case on.
        report.ClearSeries2();
        Value(c.id, QString::fromUtf8(c.param), true, c.draw);
        ASSERT_EQ(report.Series2().size(), 1u) << c.id;
        // The label is the issue without its first two digits: 2024016 becomes 24016.
        EXPECT_EQ(report.Series2()[0].Label, StatIssue(c.draw).mid(2));
        EXPECT_EQ(report.Series2()[0].Value, c.point) << c.id;
    }
    report.ClearSeries2();
    Value(2101, "", true, 16);
    EXPECT_TRUE(report.Series2().empty());  // the back number itself is the value
}

// 901 takes the back numbers picked by their feature scores over the window before the draw;
// before 2024016 over 10 draws the scores leave 06 08 09 10 12 at most 2 points.
TEST_F(StatItemsTest, BackPickHitsOnlyWhenTheBackPairStandsTogetherInThePick) {
    // The second number of the parameter is one more than the limit handed to the pick: [10,3]
    // goes with a window of 10 draws and at most 2 points.
    ASSERT_TRUE(report.PrepareStatItem(901, "[10,3]"));
    EXPECT_EQ(TSmartChip::PickBackByCount(StatIssue(16), 10, 2), "06 08 09 10 12");
    // The chip arguments stay empty, so the drawn numbers can come only from the text set below.
    const TBinChipF bits{};
    const TBinChipD codes{};
    // 09 10 are neighbours in the pick 06 08 09 10 12 and score. 08 10 are both picked but 09
    // stands between them, so they give 0. 11 is not picked at all, and a draw without a back part
    // gives 0 as well.
    struct {
        const char* draw;
        int64_t value;
    } cases[] = {{"01 02 03 04 05 + 09 10", 10000}, {"01 02 03 04 05 + 08 10", 0},
                 {"01 02 03 04 05 + 10 11", 0}, {"01 02 03 04 05", 0}};
    for (const auto& c : cases) {
        report.ClearSeries2();
        // The text must be in place before GetItemValue is called, since item 901 compares the
        // back pair in it with the pick.
        report.SetCurrentDrawText(c.draw);
        EXPECT_EQ(report.GetItemValue(901, StatIssue(16), bits, codes), c.value) << c.draw;
        ASSERT_EQ(report.Series2().size(), 1u);
        // The size of the pick is recorded whether or not the pair hits.
        EXPECT_EQ(report.Series2()[0].Value, 5);
    }
}

// The window items must give what the database queries of the smart picks give, draw by draw.
TEST_F(StatItemsTest, WindowItemsMatchTheQueriedPicksAtEveryDraw) {
    // The windows run from a single draw to 40, more than the 30 draws of the fixture, so windows
    // cut short by the start of the history are covered throughout.
    for (int n : {1, 4, 10, 40})
        for (int p : {0, 2, 4}) {
            for (int id : {901, 902, 903, 648}) {
                // Item 648 names its band in words, while the others take a bracketed pair. For n
                // = 10 and p = 2 the two forms are 10期温号 and [10,2].
                const QString param = id == 648 ? QString("%1期%2").arg(n).arg(p == 0 ? "冷号" : p == 2 ? "温号" : "热号")
                                                : QString("[%1,%2]").arg(n).arg(p);
                ASSERT_TRUE(report.PrepareStatItem(id, param)) << report.LastError().toStdString();
                // Begins at the very first draw, where the window before it is empty, and both
                // ways must still agree.
                for (int i = 0; i < report.History.Count(); ++i) {
                    const dv::THistoryDraw& d = report.History[i];
                    QString picked;
                    // Each item turns the second number into its own argument: for p = 2 the calls
                    // for 901, 902 and 903 get 1, 3 and 6. Changing an offset here breaks the
                    // match with the item's own parsing.
                    if (id == 901) picked = TSmartChip::PickBackByCount(d.Issue, n, p - 1);
                    if (id == 902) picked = TLotIssue::PickGoldenBack(d.Issue, n, p + 1, "1,3,5");
                    if (id == 903) picked = TLotIssue::PickGoldenFront(d.Issue, n, p + 4, "1,3,5,7");
                    if (id == 648) {
                        // The three bands meet at 5 and 15, and 10000 serves as an open upper end.
                        // The query takes the upper bound before the lower one.
                        const int lo = p == 0 ? 0 : p == 2 ? 5 : 15, hi = p == 0 ? 5 : p == 2 ? 15 : 10000;
                        picked = TLotIssue::GetHotCodes(d.Issue, n, hi, lo);
                    }
                    int64_t expected = 0;
                    // Item 901 is all or nothing: the back pair must occur in the pick as one
                    // unbroken piece of text. The other items count single hits.
                    if (id == 901) expected = picked.contains(d.Result2) ? 10000 : 0;
                    else {
                        TBinChipF c;
                        // The golden back pick lists back numbers alone. The leading plus makes
                        // the parser read them as such; without it they would be taken for front
                        // numbers and counted against the wrong half of the draw.
                        TAChipFunc::StrToBinChip(id == 902 ? " + " + picked : picked, c);
                        expected = 10000 * dv::TLotFunc::CommonCount(d.Bits, c);
                    }
                    report.ClearSeries2();
                    EXPECT_EQ(report.DrawValue(id, i).Value, expected) << id << " " << param.toStdString() << " " << i;
                    ASSERT_EQ(report.Series2().size(), 1u);
                    // The second series holds how many numbers were picked, unscaled, even when
                    // none of them was drawn.
                    EXPECT_EQ(report.Series2()[0].Value, TAChipFunc::NumCount(picked)) << id << " " << i;
                }
            }
        }
}

TEST_F(StatItemsTest, MediaAverageHitsFollowTheIncludeBackFlag) {
    // Against 07 08 09 19 33 + 10 11, A has 07 08 and back 10, and B has 09 19 33 and back 11.
    // With back numbers that is (3 + 4) / 2 = 3.5, without them (2 + 3) / 2 = 2.5.
    ASSERT_TRUE(db_->ExecSQL("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend) VALUES "
                             "('2024016', 'A', '07 08 01 02 03 + 10 01'), ('2024016', 'B', '19 33 09 01 02 + 11 12')"));
    EXPECT_EQ(Value(855, "", true, 16), 35000);   // 3 and 4 with back numbers
    EXPECT_EQ(Value(855, "", false, 16), 25000);  // 2 and 3 front only
    EXPECT_EQ(Value(855, "", true, 15), 0);       // no media for the issue
    // A range of one issue leaves a single value, and so a single bar.
    report.MinIssue = StatIssue(16);
    report.MaxIssue = StatIssue(16);
    // Set explicitly because the bar depends on it: without back numbers the average would be 2.5.
    report.IncludeBack = true;
    ASSERT_TRUE(report.PrepareStatItem(855, ""));
    const auto bars = report.BuildHistogram(855);
    ASSERT_EQ(bars.size(), 1u);
    // Bar labels are in the item's own units, so the stored 35000 reads 3.5.
    EXPECT_EQ(bars[0].Label, "3.5");
}

// The previous draw of an item is the issue before it in the history, whichever way the range
// was typed and wherever the report starts.
TEST_F(StatItemsTest, ReversedRangeGivesEveryDrawTheSameValue) {
    // These items look back, at the draw before or at a window of earlier draws, so a mistake
    // about which way is back would change their values.
    struct {
        int id;
        const char* param;
    } items[] = {{649, "号码偏度:YYYYYYY"}, {672, "热线码"}, {4672, ""}, {2105, ""}, {622, "XX0"},
                 {646, "遗漏总值:YYYYYYY"}, {648, "5期热号"}, {903, "[6,1]"}};
    for (const auto& it : items) {
        // Keyed by issue, so the two runs can be compared although their values arrive in opposite
        // order.
        std::map<QString, int64_t> up, down;
        report.MinIssue = StatIssue(5);
        report.MaxIssue = StatIssue(20);
        ASSERT_TRUE(report.PrepareStatItem(it.id, QString::fromUtf8(it.param)));
        for (const auto& v : report.ItemValues(it.id)) up[v.Issue] = v.Value;
        std::swap(report.MinIssue, report.MaxIssue);
        // Prepared again after the swap, so that nothing worked out for the forward range is used
        // for the reversed one.
        ASSERT_TRUE(report.PrepareStatItem(it.id, QString::fromUtf8(it.param)));
        const auto values = report.ItemValues(it.id);
        // Makes sure the second run really starts at the newest issue; otherwise the comparison
        // would only repeat the first run.
        ASSERT_EQ(values.front().Issue, StatIssue(20));
        for (const auto& v : values) down[v.Issue] = v.Value;
        EXPECT_EQ(up, down) << it.id;
    }
    // The first draw of a report is compared with the draw before it, also when run twice.
    report.MinIssue = StatIssue(16);
    report.MaxIssue = StatIssue(16);
    // The second run shows that no previous draw is left over from the first. Compared with
    // itself, 2024016 would give 0 instead of the 4 between 19 and 15.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(report.PrepareStatItem(649, "号码偏度:YYYYYnn"));
        EXPECT_EQ(report.ItemValues(649).at(0).Value, 40000);
    }
}

TEST_F(StatItemsTest, BadParametersFailWithAMessageInsteadOfThrowing) {
    // The cases cover positions outside the seven numbers, divisors of 0, remainders not below
    // their divisor (3/5), numbers above 35, missing separators or ends, and letters where digits
    // belong. An empty text is refused for 644 and 856, although items such as 4672 accept it.
    struct {
        int id;
        const char* param;
    } cases[] = {
        {1001, "第8位"}, {1003, "第x位"}, {1001, "号码"},
        {642, "YYYYYnn|0/1"}, {642, "YYYYYnn|3/1,x"}, {642, "YYYYYnn|3-1"}, {642, "YYYYYnn|3/5"},
        {643, "YYYYYnn|a-5"}, {647, "YYYYYnn|1-"}, {643, "YYYYYnn 1-5"},
        {644, "3=07 8"}, {644, "x=07"}, {644, ""},
        {648, "x期热号"}, {648, "10期"},
        {605, "01 02 03 04 36"}, {632, "01 02\r\nab"},
        {662, "0x 01 02"}, {662, "09 01 02 3x"},
        {671, "X5"}, {671, "R7"}, {672, "C9|YYYYYnn"},
        {674, "YYYYYnn|0/1"}, {674, "YYYYYnn|3/a"},
        {676, "1,2,3,4,5,6,7,8"}, {676, "1,a"},
        {677, "R奇号个数|4"}, {677, "R-奇号个数|4,x"}, {677, "R-奇号个数|256"},
        {678, "6=1"}, {678, "1"}, {812, "8=1-5"}, {812, "3=5"}, {812, "0=1-2"},
        {801, "1,,x"}, {802, "0/1,2"}, {802, "3"}, {803, "YYYYYnn:1,2"}, {805, "07 08"},
        {806, "GWXXX"}, {807, "1 x"}, {810, "YYYYY"}, {810, "YYYYYnn/12"},
        {813, "B0|1=1"}, {813, "B3|3=1"}, {813, "B3|1"},
        {814, "YYYYYnn号码和值"}, {856, "间隔9"}, {856, ""},
        {857, "YYYYYnn-号码和值|胖瘦["}, {857, "YYYYYnn-号码和值|奇偶"},
        {901, "[0,3]"}, {902, "[10]"}, {903, "10,3"},
    };
    for (const auto& c : cases) {
        const QString param = QString::fromUtf8(c.param);
        // Starts as true, so a call that throws before the assignment also fails the EXPECT_FALSE
        // below.
        bool ok = true;
        EXPECT_NO_THROW(ok = report.PrepareStatItem(c.id, param)) << c.id << " " << c.param;
        EXPECT_FALSE(ok) << c.id << " \"" << c.param << "\"";
        // The message has to quote the parameter as typed, so that the user can tell which entry
        // was refused.
        EXPECT_TRUE(report.LastError().contains(param)) << report.LastError().toStdString();
        // A refused parameter must leave no item prepared, or a later read could go on with
        // half-parsed settings or those of the item before.
        EXPECT_EQ(report.ItemState().IndexID, 0);
    }
    // A good parameter clears the message again.
    EXPECT_TRUE(report.PrepareStatItem(1001, "第3位"));
    // Otherwise the text of the last refusal would still be shown after a success.
    EXPECT_TRUE(report.LastError().isEmpty());
}

TEST_F(StatItemsTest, PreparingTheMissItemsBringsTheStoredCountsUpToDate) {
    // The table is empty at first: both items rebuild it before reading.
    for (int id : {646, 647}) {
        // Emptied for each item; the second one would otherwise find the counts the first had
        // rebuilt and prove nothing about itself.
        ASSERT_TRUE(db_->ExecSQL("DELETE FROM FL_KJStat"));
        // The range 14-14 includes both ends, so it picks out exactly the numbers that missed 14
        // draws.
        ASSERT_TRUE(report.PrepareStatItem(id, id == 646 ? "遗漏总值:YYYYYnn" : "YYYYYnn|14-14"));
        // One row for each of the 30 fixture draws, not just for those in a report range.
        EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_KJStat", 0), 30) << id;
        const int index = report.History.IndexOf(StatIssue(16));
        // Item 646 adds the misses of the front numbers, 4 + 14 + 1 + 15 + 1 = 35, stored as
        // 350000. Item 647 counts the numbers whose miss lies in the range, and only one does.
        EXPECT_EQ(report.DrawValue(id, index).Value, id == 646 ? 350000 : 10000) << id;  // 08 missed 14
    }
}
