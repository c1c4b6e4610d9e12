// Indicator catalogue: names, ids, ranges, number kinds; and the range fitter.
#include "unt_LotFunc.h"

#include <gtest/gtest.h>
#include <set>

using dv::TLotFunc;
using dv::TLotFuncBase;

TEST(IndicatorCatalogue, NamesMapToIds) {
    // Several names may share one id, as the two names for 672 do, so an id does not lead back to
    // a single name. A suffix such as 3, 12 or A is accepted behind the four filter types listed,
    // but a number in front is not. An unknown name gives -1.
    const struct { const char* name; int id; } cases[] = {
        {"奇号个数", 1}, {"小偶号个数", 9}, {"首位和值", 20}, {"号码和值", 21}, {"除9余数和", 42},
        {"最大质号连续", 59}, {"最大邻号间距", 61}, {"AC值", 64}, {"尾数组数", 68}, {"数字奇偶特征", 71},
        {"尾号阴阳特征", 77}, {"号码散度", 81}, {"号码偏度", 82}, {"邻号间距和尾", 99},
        {"断点数", 101}, {"奇偶断点", 103}, {"大小断点", 104},
        {"第1位号码(前1)", 201}, {"第7位号码(后2)", 207}, {"常用过滤", 501}, {"位势间距", 678},
        {"遗漏总值过滤", 646}, {"江恩螺旋过滤", 672}, {"江恩螺旋热线码选号", 672}, {"Vantiro幸运蓝球", 902},
        {"过滤指标尾数类型", 857}, {"大中小号", 1015}, {"012路", 1014},
        // numbered copies of four filter types
        {"号码匹配过滤3", 605}, {"平均命中过滤12", 632}, {"号码等级和过滤A", 644}, {"散度偏度过滤2", 649},
        {"号码匹配过滤", 605},
        // exact and case-sensitive, no trimming
        {"ac值", -1}, {"", -1}, {" AC值", -1}, {"AC值 ", -1}, {"奇号", -1}, {"1号码匹配过滤", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(TLotFunc::GetIndexID(QString::fromUtf8(c.name)), c.id) << c.name;
}

TEST(IndicatorCatalogue, NameListIsCompleteAndUnique) {
    const auto& names = TLotFunc::IndexNames();
    EXPECT_EQ(names.size(), 150u);  // 148 catalogue names and the two break items
    std::set<QString> seen;
    for (const auto& [name, id] : names) {
        // insert reports false for a name already in the set, so a duplicate is named directly.
        // The lookup below then has to return the id listed beside that name.
        EXPECT_TRUE(seen.insert(name).second) << name.toStdString();
        EXPECT_EQ(TLotFunc::GetIndexID(name), id) << name.toStdString();
    }
}

TEST(IndicatorCatalogue, Ranges) {
    // The raise flag lifts the lower bound of some indicators only: 21 goes from 0 to 21 and 27
    // from 0 to 3, while 20, 64 and 646 keep theirs. The upper bound stays the same in each pair
    // shown.
    const struct { int id; bool raise; int min, max; } cases[] = {
        {1, false, 0, 7}, {19, false, 0, 7}, {20, false, 0, 17}, {21, false, 0, 199}, {21, true, 21, 199},
        {26, true, 21, 199}, {31, false, 0, 199}, {35, true, 21, 199}, {27, false, 0, 60}, {27, true, 3, 60},
        {28, false, 0, 64}, {29, false, 0, 219}, {30, false, 0, 9}, {36, false, 0, 14}, {37, false, 0, 21},
        {38, false, 0, 28}, {39, false, 0, 35}, {40, false, 0, 42}, {41, false, 0, 49}, {42, false, 0, 56},
        {43, false, 0, 7}, {52, false, 0, 7}, {53, false, 0, 5}, {54, false, 0, 7}, {60, false, 0, 7},
        {61, false, 1, 31}, {62, true, 1, 31}, {63, false, 0, 7}, {64, false, 0, 15}, {65, false, 6, 35},
        {66, false, 1, 30}, {67, false, 0, 34}, {68, false, 0, 7}, {80, false, 0, 7}, {81, false, 0, 34},
        {82, false, 0, 34}, {83, false, 0, 7}, {90, false, 0, 7}, {91, false, 0, 9}, {99, false, 0, 9},
        {100, false, 0, 7}, {101, false, 0, 6}, {103, false, 0, 6}, {104, false, 0, 6}, {105, false, 0, 7},
        {201, false, 0, 7}, {646, false, 0, 180}, {646, true, 0, 180}, {1015, false, 0, 7},
        {20, true, 0, 17}, {64, true, 0, 15},
    };
    for (const auto& c : cases) {
        // -99 lies outside every expected range, so a bound that was not filled in is noticed.
        int mn = -99, mx = -99;
        EXPECT_TRUE(TLotFunc::GetIndexRange(c.id, mn, mx, c.raise)) << c.id;
        EXPECT_EQ(mn, c.min) << c.id << " raise " << c.raise;
        EXPECT_EQ(mx, c.max) << c.id << " raise " << c.raise;
    }
    for (int id : {0, -1, -500}) {
        // For ids of 0 and below the call returns false and must leave both variables as they
        // were, so callers can preset them.
        int mn = 42, mx = 43;
        EXPECT_FALSE(TLotFunc::GetIndexRange(id, mn, mx, true));
        EXPECT_EQ(mn, 42);
        EXPECT_EQ(mx, 43);
    }
}

TEST(IndicatorCatalogue, NumberKinds) {
    // Each row is a number, a kind code and the answer. 0 counts as even (kind 1) and not as odd
    // (kind 0), and kind 6 accepts 1 but not 9 or 33. Codes without a kind, such as -1, 22 and
    // 100, answer no instead of failing. Numbers beyond the lottery's own range work too, as 300
    // and 301 show.
    const struct { int v, code; bool yes; } cases[] = {
        {1, 6, true}, {33, 6, false}, {31, 6, true}, {9, 6, false}, {0, 6, false}, {18, 2, true}, {17, 2, false},
        {17, 3, true}, {0, 3, true}, {7, 4, true}, {6, 4, false}, {6, 5, true}, {10, 12, true}, {8, 13, true},
        {23, 12, true}, {21, 12, false}, {19, 8, true}, {17, 8, false}, {17, 9, true}, {18, 10, true},
        {16, 10, false}, {16, 11, true}, {18, 11, false}, {0, 1, true}, {0, 0, false}, {35, 0, true},
        {5, 7, false}, {7, 14, true}, {6, 14, false}, {3, 15, true}, {2, 15, false}, {0, 16, true},
        {3, 16, false}, {9, 17, true}, {1, 17, false}, {4, 18, true}, {8, 19, true}, {5, 20, true},
        {4, 20, false}, {4, 21, true}, {9, 21, false}, {5, 22, false}, {5, -1, false}, {3, 100, false},
        {300, 1, true}, {301, 0, true},
    };
    for (const auto& c : cases) EXPECT_EQ(TLotFunc::IsNumberKind(c.v, c.code), c.yes) << c.v << " kind " << c.code;
}

TEST(ShareRange, NarrowsAlternatelyWhileTheShareHolds) {
    // The share is in ten-thousandths, so 8000 asks for 80 of the 100 counts, which value 2 holds
    // alone. At 8500 the low end goes first: without value 1 there are 90 left, but dropping value
    // 3 as well would leave 80, too few.
    const std::vector<int32_t> a = {0, 10, 80, 10};  // value 1: 10, value 2: 80, value 3: 10
    EXPECT_EQ(TLotFuncBase::GetCoverRange(a, 2, 8000), "2~2");
    EXPECT_EQ(TLotFuncBase::GetCoverRange(a, 2, 8500), "2~3");
    // Mode 1 writes a list of values, hence "2" where the other modes write "2~2".
    EXPECT_EQ(TLotFuncBase::GetCoverRange(a, 1, 8000), "2");
    // The buckets 0 to 2 are empty, so dropping them costs nothing and even a share of 10000
    // starts at 3.
    const std::vector<int32_t> b = {0, 0, 0, 1, 8, 1};
    EXPECT_EQ(TLotFuncBase::GetShareRange(b, 0, 8000), "4~4");
    EXPECT_EQ(TLotFuncBase::GetShareRange(b, 0, 9000), "4~5");
    EXPECT_EQ(TLotFuncBase::GetShareRange(b, 0, 10000), "3~5");
    EXPECT_EQ(TLotFuncBase::GetShareRange(b, 0, 0), "");  // everything may go
    // Mode 1 lists only the values inside the range that have a count.
    const std::vector<int32_t> c = {0, 5, 0, 0, 5, 0, 5};
    EXPECT_EQ(TLotFuncBase::GetShareRange(c, 1, 10000), "1,4,6");
    EXPECT_EQ(TLotFuncBase::GetShareRange(c, 0, 10000), "1~6");
    // Both names are the same computation, also through the out-parameter forms.
    QString t1, t2;
    // Of 15 counts, 6000 needs 9. Dropping value 1 leaves 10, but dropping value 6 too would leave
    // 5, so the range ends at 4 to 6, and the empty bucket 5 is not listed.
    TLotFuncBase::GetShareRange(c, 1, t1, 6000);
    TLotFunc::GetCoverRange(c, 1, t2, 6000);
    EXPECT_EQ(t1, t2);
    EXPECT_EQ(t1, "4,6");
}

TEST(ShareRange, EmptyAndDegenerateHistograms) {
    EXPECT_EQ(TLotFuncBase::GetShareRange(std::vector<int32_t>{}, 0, 9000), "");
    // With a total of 0 there is no share to measure, so the answer is empty text, as for a
    // histogram without buckets.
    EXPECT_EQ(TLotFuncBase::GetShareRange(std::vector<int32_t>{0, 0, 0}, 0, 9000), "");
    // Negative buckets are not counts.
    EXPECT_EQ(TLotFuncBase::GetShareRange(std::vector<int32_t>{-5, 4, -3, 4, -9}, 1, 10000), "1,3");
    // A single value survives any share above 0.
    EXPECT_EQ(TLotFuncBase::GetShareRange(std::vector<int32_t>{0, 0, 7}, 0, 1), "2~2");
    // Exact at the boundary: 1 of 3 is 3333.33..; a share of 3334 cannot drop two values.
    EXPECT_EQ(TLotFuncBase::GetShareRange(std::vector<int32_t>{1, 1, 1}, 0, 3334), "1~2");
    // Multiplied out, one count of three gives 10000 against 3 * 3333 = 9999, so both ends may go.
    // With 3334 the product is 10002, and one more value has to stay.
    EXPECT_EQ(TLotFuncBase::GetShareRange(std::vector<int32_t>{1, 1, 1}, 0, 3333), "1~1");
}
