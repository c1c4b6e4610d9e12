// The advanced common filter: how many indicator conditions of a line hold, front-zone and
// back-zone conditions, malformed lines, front parts judged once per front, batch fitting.
#include "condition_count_cases.h"

#include "Filter_Comm_Base.h"
#include "TSupCommFilter.h"

using namespace dvtest;

namespace {
// 03 04 05 17 28 + 02 09: odd 3 (4 with the back numbers), sum 57 (68), tail sum 27,
// consecutive pairs 2, AC 5, largest 28, smallest 3 (2 with the back numbers).
const char* kBet = "03 04 05 17 28 + 02 09";
} // namespace

TEST(SupCommFilter, CountsTheIndicatorConditionsThatHold) {
    ExpectValues<dv::TSupCommFilter>({
        {"R-奇号个数|2,3/B-号码和值|70,71,72:1,2", kBet, 1, 0},
        {"R-奇号个数|2,3/B-号码和值|70,71,72:2", kBet, 1, 1},
        {"B-奇号个数|4/R-号码和值|57/R-尾数和值|27/R-连号个数|2/R-AC值|5:5", kBet, 5, 0},
        {"R-奇号个数|4/B-号码和值|57:0", kBet, 0, 0}, // the other zone's values
        {"R-最小号码|3/B-最小号码|2/B-最大号码|28/R-最大号码|9:3", kBet, 3, 0},
        {"R-奇号个数|:0", kBet, 0, 0},                // no value: the condition never holds
        {"R-奇号个数|3:", kBet, 1, 1},                // no allowed count: the line never passes
        {" R-奇号个数|3 / R-大号个数|1 : 2 ", kBet, 2, 0},
        {"R-奇号个数|3:1\r\nR-号码和值|60:1\r\nB-号码和值|68:1", kBet, 1, 1},
    });
    auto f = Prepared<dv::TSupCommFilter>("R-奇号个数|2,3/B-号码和值|70,71,72:2");
    const dv::TOneDebugResult line = Explained(*f, kBet);
    EXPECT_EQ(line.Caption, "R-奇号个数|2,3/B-号码和值|70,71,72:2");
    EXPECT_EQ(line.Value, "1");
    EXPECT_EQ(line.Verdict, 1);
    EXPECT_EQ(Prepared<dv::TSupCommFilter>("R-奇号个数|3/R-AC值|5:1")->CountDependsOn(), kFrontMaskBits);
    EXPECT_EQ(Prepared<dv::TSupCommFilter>("R-奇号个数|3:1\r\nB-AC值|5:1")->CountDependsOn() & kBackMaskBits,
              kBackMaskBits);
    // The odd-even break count reads all seven numbers even in the front zone.
    EXPECT_EQ(Prepared<dv::TSupCommFilter>("R-奇偶断点|1:1")->CountDependsOn() & kBackMaskBits, kBackMaskBits);
}

TEST(SupCommFilter, MalformedLinesFailPreparationNamingTheLine) {
    ExpectInvalidLines<dv::TSupCommFilter>({
        {"R-奇号个数|2,3", "R-奇号个数|2,3"},
        {"R-奇号个数|2:1\r\nR-奇数个数|2:1", "R-奇数个数|2:1"}, // no such indicator
        {"R-常用过滤|2:1", "R-常用过滤|2:1"},                   // a filter type is no indicator
        {"X-奇号个数|2:1", "X-奇号个数|2:1"},
        {"R奇号个数|2:1", "R奇号个数|2:1"},
        {"R-奇号个数2:1", "R-奇号个数2:1"},
        {"R-奇号个数|2,a:1", "R-奇号个数|2,a:1"},
        {"R-奇号个数|2:1,x", "R-奇号个数|2:1,x"},
        {":1", ":1"},
        {"E|0-1", ""},
    });
}

TEST(SupCommFilter, RandomBetsCountLikeAPlainLoop) {
    const QString text = "R-奇号个数|2,3/B-号码和值|" + dv::TLtcFuncBase::MakeRangeList(60, 100) +
                         "/R-最大号码|30,31,32,33,34,35/B-最小号码|1,2,3:1,2\r\n"
                         "B-大号个数|1,2/R-尾数和值|" + dv::TLtcFuncBase::MakeRangeList(20, 30) + ":2";
    ExpectValuesLikeReference<dv::TSupCommFilter>(text, [](int line, const TBinChipD& c) {
        const bool back = c[5] != 0 && c[6] != 0;
        const int n = back ? 7 : 5;
        int odd = 0, sum = 0, big = 0, tails = 0;
        for (int i = 0; i < 5; ++i) odd += c[i] % 2, tails += c[i] % 10;
        for (int i = 0; i < n; ++i) sum += c[i], big += c[i] > 17;
        // the smallest number over the back zone: the first back number when it is smaller
        const int least = c[5] != 0 && c[5] < c[0] ? c[5] : c[0];
        if (line == 0) return (odd == 2 || odd == 3) + (sum >= 60 && sum <= 100) + (c[4] >= 30) + (least <= 3);
        return (big == 1 || big == 2) + (tails >= 20 && tails <= 30);
    });
}

// Lines that mix front-zone and back-zone conditions: the block path counts the front part
// once per front; both paths stop a line once its verdict is decided, and give every bet the
// count of its exact line values.
TEST(SupCommFilter, BlocksAndEarlyVerdictsCountLikeTheLineValues) {
    ExpectBlockLikeBetByBet<dv::TSupCommFilter>("R-奇号个数|2,3/B-号码和值|" + dv::TLtcFuncBase::MakeRangeList(70, 110) +
                                                "/R-AC值|6,7,8:2\r\nR-大号个数|2,3:1\r\nB-大号个数|3,4/B-奇号个数|3,4:1,2");
    // Back-zone counts and sums take the back pair's share from a table.
    ExpectBlockLikeBetByBet<dv::TSupCommFilter>(
        "B-除3余数和|" + dv::TLtcFuncBase::MakeRangeList(5, 8) + "/B-一区和值|" + dv::TLtcFuncBase::MakeRangeList(0, 9) +
        "/B-首位和值|" + dv::TLtcFuncBase::MakeRangeList(6, 9) + "/B-小偶号个数|2,3/B-尾数和值|" +
        dv::TLtcFuncBase::MakeRangeList(25, 35) + "/B-质号和值|" + dv::TLtcFuncBase::MakeRangeList(20, 45) +
        "/R-奇号个数|2,3:2,3,4\r\nB-除7余数和|" + dv::TLtcFuncBase::MakeRangeList(15, 25) + ":1");
    // The sixteen indicators of the common filter at its default ranges, some in the back zone;
    // counts with gaps, at both ends and past the end.
    for (const char* counts : {"11,12,13,14,15,16", "0,1,2,3,4,5,6,7,8,9,10", "5,9,13", "13,16,40"}) {
        QStringList conds;
        for (const dv::TCommFltItem& it : dv::CommFltItems())
            conds << QString("%1-%2|%3").arg(it.HasBackZone && it.DefaultMin % 2 ? "B" : "R", it.Name,
                                             dv::TLtcFuncBase::MakeRangeList(it.DefaultMin, it.DefaultMax));
        ExpectBlockLikeBetByBet<dv::TSupCommFilter>(conds.join('/') + ":" + counts);
    }
}

TEST(SupCommFilter, BatchFittingListsTheCountsOfTheReferenceBets) {
    // both conditions hold for the first and the last bet (odd 3 and 5, sums 57 and 111),
    // none for the second (odd 2, sum 30)
    dv::TBatFltSet set = FitSet({kBet, "01 02 04 06 17 + 01 02", "11 13 19 33 35 + 05 07"});
    dv::TSupCommFilter f;
    QStringList lines = {"R-奇号个数|3,5/R-号码和值|" + dv::TLtcFuncBase::MakeRangeList(50, 120) + ":0"};
    EXPECT_EQ(f.BatchFit(lines, set), 1);
    EXPECT_TRUE(lines[0].endsWith(":0,2")) << lines[0].toStdString();
    // A line of 21 conditions that all hold: its count 21 has a bucket of its own.
    QStringList all(21, "R-奇号个数|0,1,2,3,4,5");
    lines = QStringList{all.join(u'/') + ":0"};
    EXPECT_EQ(f.BatchFit(lines, set), 1);
    EXPECT_TRUE(lines[0].endsWith("|0,1,2,3,4,5:21")) << lines[0].toStdString();
}
