// The grouped item filters: item values over masks, keep and delete lines, the range form,
// the missing-count and skew items with their history, and batch fitting.
#include "catalogue_support.h"

#include "TCodeGwFilter.h"
#include "TCodeMissSumFilter.h"
#include "TCodeSumFilter.h"
#include "TDDSFilter.h"
#include "TDisperseFilter.h"
#include "dv_test_support.h"
#include "unt_LotteryVar.h"

#include <QElapsedTimer>
#include <QMessageBox>

using namespace dvtest;

TEST(CodeSumFilter, KeepsOrDeletesTheBetsWhoseItemValueIsInTheSet) {
    QStringList list;
    for (int v = 80; v <= 100; ++v) list << QString::number(v);
    ExpectCounts<dv::TCodeSumFilter>({
        {"K-号码和值|YYYYYnn:80~100", "10 15 20 25 30 + 01 02", 0}, // 100
        {"K-号码和值|YYYYYnn:80~100", "01 02 03 04 05 + 01 02", 1}, // 15
        {"D-号码和值|YYYYYnn:80~100", "10 15 20 25 30 + 01 02", 1},
        {"d-号码和值|YYYYYnn:80~100", "01 02 03 04 05 + 01 02", 0},
        {"X-号码和值|YYYYYnn:15", "01 02 03 04 05 + 01 02", 0},     // any letter but D keeps
        {"K-号码和值|nnnnnYY:3", "01 02 03 04 05 + 01 02", 0},
        {"K-号码和值|YYYYYYY:18", "01 02 03 04 05 + 01 02", 0},
        {"K-尾数和值|YYYYYnn:15", "11 12 13 14 15 + 01 02", 0},
        // a list value that is no number empties the set
        {"K-号码和值|YYYYYnn:15,x", "01 02 03 04 05 + 01 02", 1},
        {"D-号码和值|YYYYYnn:15,x", "01 02 03 04 05 + 01 02", 0},
        // values a set cannot hold: an empty range keeps nothing
        {"K-号码和值|YYYYYnn:1000~5000", "01 02 03 04 05 + 01 02", 1},
        {"K-号码和值|YYYYYnn:-2000000000~2000000000", "01 02 03 04 05 + 01 02", 0},
        {"K-号码和值|YYYYYnn:80~100\r\nD-奇号和值|YYYYYnn:0~50\r\nK-首位和值|YYYYYnn:100", "10 15 20 25 30 + 01 02", 2},
    });
    // The range and the list of its values behave the same.
    auto range = Prepared<dv::TCodeSumFilter>("K-号码和值|YYYYYnn:80~100");
    auto listed = Prepared<dv::TCodeSumFilter>("K-号码和值|YYYYYnn:" + list.join(','));
    for (uint64_t m : RandomBets(3000)) {
        int32_t a = 0, b = 0, s = 0;
        range->CheckBet(dv::TBet(m), a, s);
        listed->CheckBet(dv::TBet(m), b, s);
        ASSERT_EQ(a, b);
    }
    // A huge range is read at once (never one entry per value).
    QElapsedTimer t;
    t.start();
    Prepared<dv::TCodeSumFilter>("K-号码和值|YYYYYnn:-2147483648~2147483647");
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(Explained(*range, "01 02 03 04 05 + 01 02").Value, "15");
    ExpectInvalid<dv::TCodeSumFilter>({"K-号码总和|YYYYYnn:1", "K号码和值|YYYYYnn:1", "K-|YYYYYnn:1",
                                       "K-号码和值|YYYYYnn:80~x", "K-号码和值|YYYYYnn"});
    ExpectLikeReference<dv::TCodeSumFilter>("D-号码和值|YnYnYYn:30~60", [](const TBinChipD& c) {
        const int sum = c[0] + c[2] + c[4] + c[5];
        return sum >= 30 && sum <= 60 ? 1 : 0;
    });
}

TEST(GroupFilters, BreakLastDigitAndDispersionItems) {
    ExpectCounts<dv::TDDSFilter>({
        {"K-奇偶断点|YYYYYnn:2", "01 02 03 04 05 + 01 02", 0}, // 01->02 and 03->04
        {"K-大小断点|YYYYYnn:0", "01 02 03 20 30 + 01 02", 0},
        {"K-大小断点|YYYYYYY:1", "01 02 03 20 30 + 01 02", 0}, // 30 -> 01
    });
    ExpectCounts<dv::TCodeGwFilter>({
        {"K-尾数最大值|YYYYYnn:9", "01 09 12 25 33 + 01 02", 0},
        {"K-尾数跨度值|YYYYYnn:8", "01 09 12 25 33 + 01 02", 0},
        {"K-尾数组数|YYYYYnn:3", "01 11 21 05 15 + 01 02", 1}, // digits 1 and 5: 2 groups
    });
    ExpectCounts<dv::TDisperseFilter>({
        {"K-号码散度|YYYYYnn:19", "01 02 10 11 30 + 01 02", 0}, // 30 lies 19 from its nearest
        {"K-号码散度|YYYYYnn:1", "01 02 10 11 30 + 01 02", 1},
        {"K-号码和值|YYYYYnn:0", "01 02 10 11 30 + 01 02", 0},  // other items are 0 here
    });
    EXPECT_EQ(Prepared<dv::TCodeSumFilter>("K-号码和值|YYYYYnn:15")->Kind, 1);
    EXPECT_EQ(Prepared<dv::TDDSFilter>("K-断点数|YYYYYnn:15")->Kind, 2);
    EXPECT_EQ(dv::TCodeMissSumFilter().Kind, 3);
    EXPECT_EQ(Prepared<dv::TDisperseFilter>("K-号码散度|YYYYYnn:15")->Kind, 4);
    EXPECT_EQ(Prepared<dv::TCodeGwFilter>("K-尾数最大值|YYYYYnn:15")->Kind, 5);
}

namespace {

dv::TBatFltSet DrawSet(const QStringList& issues, const QStringList& bets) {
    dv::TBatFltSet set;
    set.ChipList = bets;
    for (const QString& b : bets) set.Chips.push_back(Bet(b).Record());
    set.Issues = issues;
    set.IssueMin = *std::min_element(issues.begin(), issues.end());
    set.IssueMax = *std::max_element(issues.begin(), issues.end());
    set.OverlayRate = 10000;
    return set;
}

} // namespace

TEST_F(CatalogueHistory, MissSumReadsTheCountsGoingIntoTheCurrentIssue) {
    // Going into 2024004: 02 missed twice, 07 once, 14 21 31 never drawn (3); back 02: 2, 04: 1.
    ExpectCounts<dv::TCodeMissSumFilter>({
        {"K-遗漏总值过滤|YYYYYnn:12", "02 07 14 21 31 + 02 04", 0},
        {"K-遗漏总值过滤|YYYYYYY:15", "02 07 14 21 31 + 02 04", 0},
        {"K-遗漏总值过滤|YYYYYnn:0~11", "02 07 14 21 31 + 02 04", 1},
        {"D-遗漏总值过滤|nnnnnYY:3", "02 07 14 21 31 + 02 04", 1},
    });
    // Another current issue gives that issue's counts: going into 2024003 02 has missed 1, 07
    // none, 14 21 31 two each.
    CurIssue = "2024003";
    EXPECT_EQ(OwnCount(*Prepared<dv::TCodeMissSumFilter>("K-遗漏总值过滤|YYYYYnn:7"), "02 07 14 21 31 + 02 04"), 0);
}

TEST_F(CatalogueHistory, SkewComparesWithTheDrawBeforeTheCurrentIssue) {
    // The draw before 2024004 is 01 10 20 30 35: 05 lies 4 from 01, the others nearer.
    ExpectCounts<dv::TDisperseFilter>({
        {"K-号码偏度|YYYYYnn:4", "05 12 20 31 33 + 01 02", 0},
        {"K-号码偏度|YYYYYnn:0~3", "05 12 20 31 33 + 01 02", 1},
        {"K-号码偏度|YYYYYnn:4\r\nK-号码散度|YYYYYnn:0~1", "05 12 20 31 33 + 01 02", 1},
    });
}

TEST_F(CatalogueHistory, WithoutHistoryTheFactoryAsksWithTheReason) {
    struct Case {
        const char* issue;
        const char* type;
        const char* text;
        const char* reason;
    } cases[] = {
        {"2024001", "遗漏总值过滤", "K-遗漏总值过滤|YYYYYnn:0~100",
         "对不起，历史开奖号码不完整，请检查！\r\n提示：您可以通过[在线升级]获取最新的开奖结果，或者在数据维护中录入最新的开奖结果！"},
        {"2024001", "散度偏度过滤", "K-号码偏度|YYYYYnn:0~10", "注意：第 2024001 期之前没有开奖记录，无法计算号码偏度！"},
        {"2024005", "散度偏度过滤", "K-号码偏度|YYYYYnn:0~10", "注意：第 2024004 期开奖记录不完整，可能导致过滤出错！"},
    };
    dv::RegisterCatalogueFilters();
    for (const Case& c : cases) {
        CurIssue = c.issue;
        dv::TFilterFactory factory;
        factory.CreateFilter(QString::fromUtf8(c.type))->FltText = QString::fromUtf8(c.text);
        ScriptedModal modal;
        modal.answer(QMessageBox::No);
        EXPECT_FALSE(factory.PrepareAll()) << c.type;
        ASSERT_EQ(modal.texts().size(), 1);
        EXPECT_EQ(modal.texts()[0], QString::fromUtf8(c.type) + " 过滤条件设置错误，忽略并继续吗？\r\n" + QString::fromUtf8(c.reason));
    }
    // Dispersion alone needs no draw.
    CurIssue = "2024001";
    EXPECT_TRUE(Prepared<dv::TDisperseFilter>("K-号码散度|YYYYYnn:0~10")->Prepare());
}

TEST_F(CatalogueHistory, BatchFittingPairsEachDrawWithItsOwnIssue) {
    // Draws newest first, as a descending issue range gives them.
    dv::TBatFltSet set = DrawSet({"2024003", "2024002"}, {"01 10 20 30 35 + 01 03", "06 07 08 09 10 + 03 04"});
    // Into 2024002 the draw 06-10 had missed once each (5); into 2024003 the draw 01 10 20 30 35
    // had missed 1, 0, 2, 2, 2 (7).
    dv::TCodeMissSumFilter miss;
    QStringList lines = {"K-遗漏总值过滤|YYYYYnn:0~100"};
    EXPECT_EQ(miss.BatchFit(lines, set), 1);
    EXPECT_EQ(lines[0], "K-遗漏总值过滤|YYYYYnn:5~7");
    // Skew of each draw against the one before it: 2024003 against 2024002 (25), 2024002 against
    // 2024001 (5); the earliest of the set has none before it in the set.
    dv::TBatFltSet three =
        DrawSet({"2024003", "2024002", "2024001"}, {"01 10 20 30 35 + 01 03", "06 07 08 09 10 + 03 04", "01 02 03 04 05 + 01 02"});
    dv::TDisperseFilter skew;
    lines = QStringList{"K-号码偏度|YYYYYnn:0", "K-号码散度|YYYYYnn:0"};
    EXPECT_EQ(skew.BatchFit(lines, three), 2);
    EXPECT_EQ(lines[0], "K-号码偏度|YYYYYnn:5~25");
    EXPECT_EQ(lines[1], "K-号码散度|YYYYYnn:1~10"); // 10, 1 and 1
    // One reference draw: nothing to count, the line stays.
    lines = QStringList{"K-号码偏度|YYYYYnn:0"};
    dv::TBatFltSet one = DrawSet({"2024002"}, {"06 07 08 09 10 + 03 04"});
    EXPECT_EQ(skew.BatchFit(lines, one), 0);
    EXPECT_EQ(lines[0], "K-号码偏度|YYYYYnn:0");
    // Bets typed by hand have no issue: these items are left as they are, the others fitted.
    dv::TBatFltSet typed = three;
    typed.Issues.clear();
    lines = QStringList{"K-号码偏度|YYYYYnn:0", "K-号码散度|YYYYYnn:0"};
    EXPECT_EQ(skew.BatchFit(lines, typed), 1);
    EXPECT_EQ(lines[0], "K-号码偏度|YYYYYnn:0");
    lines = QStringList{"K-遗漏总值过滤|YYYYYnn:0~100"};
    EXPECT_EQ(miss.BatchFit(lines, typed), 0);
}

TEST(CodeSumFilter, BatchFittingWritesARange) {
    dv::TBatFltSet set;
    for (const char* t : {"01 02 03 04 05 + 01 02", "05 06 07 08 14 + 01 02", "10 15 20 25 30 + 01 02"})
        set.Chips.push_back(Bet(t).Record());
    set.OverlayRate = 10000;
    dv::TCodeSumFilter f;
    QStringList lines = {"E|0-1", "K-号码和值|YYYYYnn:80~100", "D-尾数和值|YYYYYnn:1,2"};
    EXPECT_EQ(f.BatchFit(lines, set), 2);
    EXPECT_EQ(lines[1], "K-号码和值|YYYYYnn:15~100");
    EXPECT_EQ(lines[2], "D-尾数和值|YYYYYnn:10~30"); // 15, 30 and 10
}
