#include "ComFltForm.h"
#include "Filter_Comm_Base.h"
#include "unt_AChipFunc.h"
#include "unt_FilterFactory.h"

#include <gtest/gtest.h>
#include <map>

using dv::TCommFilter;
using dv::TCommFilterBase;

namespace {

void SetBet(const QString& text) {
    TAChipFunc::StrToBinChip(text, FltChipF);
    TAChipFunc::BinChipToCodes(FltChipF, FltChipD);
}

// Items "A".."Z" with values from a table; counts how often each row was looked at.
class TableFilter : public TCommFilterBase {
public:
    std::map<QString, int> Values;
    std::vector<int> Looked;
    int32_t GetItemValue(int row, const TBinChipD&) override {
        Looked.resize(FRows.size());
        ++Looked[size_t(row)];
        return Values[FLines[FRows[size_t(row)].LineIndex].section(u':', 0, 0)];
    }
    int32_t GetItemId(const QString& name) override {
        return name.size() == 1 && name[0] >= u'A' && name[0] <= u'Z' ? name[0].unicode() : -1;
    }
    void SetItemZone(int row, const QString& prefix) override { FRows[size_t(row)].BackZone = prefix.startsWith(u'B'); }
    int32_t Count() {
        // a new bet each time, so the per-front cache never answers
        static uint8_t n = 0;
        FltChipD[0] = ++n;
        int32_t own = 0, super = 0;
        CheckChip(dv::TBetText("x"), own, super);
        return own;
    }
};

} // namespace

TEST(CommFilter, StrictAndTolerantRows) {
    TableFilter f;
    f.ErrItems = "B|C|";
    f.FltText = "A:1~2;B:1~2;C:1~2;";
    ASSERT_TRUE(f.Prepare());
    EXPECT_FALSE(f.CountAsOne);
    EXPECT_EQ(f.Index, -1);
    EXPECT_TRUE(f.InTotalErr);

    const struct { int a, b, c; int count; } cases[] = {
        {1, 1, 1, 0}, {1, 5, 1, 1}, {1, 5, 5, 2}, {0, 5, 5, 999999}, {2, 2, 3, 1},
    };
    for (const auto& c : cases) {
        f.Values = {{"A", c.a}, {"B", c.b}, {"C", c.c}};
        EXPECT_EQ(f.Count(), c.count) << c.a << c.b << c.c;
    }
    // A strict row failing before a tolerant one: the tolerant row is not looked at.
    f.FltText = "A:1~2\r\nB:1~2";
    f.ErrItems = "B|";
    ASSERT_TRUE(f.Prepare());
    f.Values = {{"A", 9}, {"B", 9}};
    f.Looked.clear();
    EXPECT_EQ(f.Count(), 999999);
    ASSERT_EQ(f.Looked.size(), 2u);
    EXPECT_EQ(f.Looked[1], 0);
    int32_t own = 0, super = 0;
    f.CountChipErrors(dv::TBetText("x"), own, super);
    EXPECT_EQ(own, 2); // statistics count every row outside its range
}

TEST(CommFilter, TolerantRowsAgainstTheTotalRange) {
    for (auto [max, rejected] : {std::pair{1, true}, std::pair{2, false}}) {
        dv::TFilterFactory factory;
        auto* f = new TableFilter;
        f->FltText = "A:1~2;B:1~2;";
        f->ErrItems = "A|B|";
        f->Values = {{"A", 7}, {"B", 7}};
        factory.AddFilter(std::unique_ptr<dv::TFilter>(f));
        factory.SetTotalErr(true, 0, max);
        ASSERT_TRUE(factory.PrepareAll());
        FltChipD[0] = uint8_t(max);
        EXPECT_EQ(factory.IsRejected(dv::TBetText("x")), rejected) << max;
    }
}

TEST(CommFilter, ConditionTextParsing) {
    const struct { const char* text; bool ok; int rows; } cases[] = {
        {"R|A:1~2;B|B:0~3;", true, 2},
        {"A:1~2\r\n\r\n  \r\nB:3~4\r\n", true, 2}, // empty lines are skipped
        {"A:1~2;;B:3~4;", true, 2},
        {"", true, 0},
        {"A:1~2;Q1:1~2;", false, 0},   // unknown item
        {"A:x~2;", false, 0},
        {"A:1~;", false, 0},
        {"A1~2;", false, 0},           // no ":"
        {"A:1-2;", false, 0},          // no "~"
        {"A:2~1;", true, 1},           // allowed, never met
    };
    for (const auto& c : cases) {
        TableFilter f;
        f.FltText = QString::fromUtf8(c.text);
        EXPECT_EQ(f.Prepare(), c.ok) << c.text;
        if (c.ok) { EXPECT_EQ(int(f.FRows.size()), c.rows) << c.text; }
    }
    TableFilter f;
    f.FltText = "R|A:1~2;B|B:0~3;";
    ASSERT_TRUE(f.Prepare());
    EXPECT_FALSE(f.FRows[0].BackZone);
    EXPECT_TRUE(f.FRows[1].BackZone);
    EXPECT_EQ(f.FRows[1].Min, 0);
    EXPECT_EQ(f.FRows[1].Max, 3);
}

TEST(CommFilter, TolerantListIsASubstringTest) {
    TableFilter f;
    f.ErrItems = "AB|"; // a longer name marks the row of "A" and of "B" as well
    f.FltText = "A:1~1;B:1~1;C:1~1;";
    ASSERT_TRUE(f.Prepare());
    EXPECT_TRUE(f.FRows[0].Tolerant);
    EXPECT_TRUE(f.FRows[1].Tolerant);
    EXPECT_FALSE(f.FRows[2].Tolerant);
}

TEST(CommFilter, IndicatorValuesOfARealBet) {
    SetBet("03 04 05 17 28 + 02 09");
    const struct { const char* text; bool rejected; } cases[] = {
        {"R|奇号个数:3~3;", false},
        {"B|奇号个数:3~3;", true},     // with the back numbers: 4
        {"B|奇号个数:4~4;", false},
        {"R|号码和值:57~57;R|AC值:5~5;", false},
        {"R|号码和值:58~60;", true},
        {"R|最大邻号间距:12~12;R|最小邻号间距:1~1;R|连号个数:2~2;", false},
        {"B|最大号码:28~28;B|最小号码:2~2;B|极号间距:26~26;", false},
    };
    for (const auto& c : cases) {
        dv::TFilterFactory factory;
        factory.CreateFilter("常用过滤")->FltText = QString::fromUtf8(c.text);
        ASSERT_TRUE(factory.PrepareAll()) << c.text;
        EXPECT_EQ(factory.IsRejected(dv::TBetText()), c.rejected) << c.text;
    }
}

TEST(CommFilter, DefaultRowsRejectEveryFrontOnlyBet) {
    // The frame's 16 rows at their defaults, front zone only: the AC minimum 7 is out of reach
    // of five numbers (at most 10 differences - 4), so every bet fails.
    TCommFilter f;
    f.FltText = dv::DefaultCommFilterText();
    ASSERT_TRUE(f.Prepare());
    EXPECT_EQ(f.FRows.size(), 16u);
    SetBet("01 08 15 26 33 + 01 02");
    EXPECT_EQ(f.GetErrCount(dv::TBetText()), 999999);
    dv::TDebugResult r;
    f.DebugChip(dv::TBetText(), false, r);
    ASSERT_FALSE(r.Lines.isEmpty());
    bool acFails = false;
    for (const auto& l : r.Lines) acFails |= l.Caption == "AC值:7~15" && l.Verdict == 1;
    EXPECT_TRUE(acFails);
    EXPECT_EQ(r.TotalCount, r.ErrCount);
    f.DebugChip(dv::TBetText(), true, r);
    EXPECT_EQ(r.Lines.size(), 16);
    EXPECT_EQ(r.Lines[0].Caption, "奇号个数:2~4");
}

TEST(CommFilter, CachedFrontValuesFollowTheBackZone) {
    // Rows on the front only answer from the cache while the front stays; a back-zone row
    // must see every new back pair.
    TCommFilter f;
    f.FltText = "B|奇号个数:4~4;";
    ASSERT_TRUE(f.Prepare());
    SetBet("03 04 05 17 28 + 02 09");
    EXPECT_EQ(f.GetErrCount(dv::TBetText()), 0);
    SetBet("03 04 05 17 28 + 02 04");
    EXPECT_EQ(f.GetErrCount(dv::TBetText()), 999999);
    f.FltText = "R|奇号个数:3~3;";
    ASSERT_TRUE(f.Prepare());
    EXPECT_EQ(f.GetErrCount(dv::TBetText()), 0);
    SetBet("03 04 06 17 28 + 02 04");
    EXPECT_EQ(f.GetErrCount(dv::TBetText()), 999999);
}

TEST(CommFilter, BatchFittingRewritesRanges) {
    // First front numbers 3, 3, 4, 9 with coverage 75 %: the low end cannot go (50 %), the high
    // end moves onto the empty value 8, and the coverage then equals the share.
    class FirstNumber : public TableFilter {
    public:
        int32_t GetItemValue(int, const TBinChipD& bet) override { return bet[0]; }
    } f;
    dv::TBatFltSet set;
    for (const char* bet : {"03 10 11 12 13 + 01 02", "03 20 21 22 23 + 01 02", "04 10 11 12 13 + 01 02",
                            "09 10 11 12 13 + 01 02"}) {
        TBinChipF chip;
        TAChipFunc::StrToBinChip(bet, chip);
        set.Chips.push_back(chip);
    }
    set.OverlayRate = 7500;
    QStringList lines{"R|A:1~30", "", "B|B:0~1"};
    EXPECT_EQ(f.BatchFit(lines, set), 2);
    EXPECT_EQ(lines[0], "R|A:3~8");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "B|B:3~8");
    set.OverlayRate = 10000;
    QStringList bad{"A:1~30", "q:1~2"};
    EXPECT_EQ(f.BatchFit(bad, set), 0); // a text that does not parse changes nothing
    EXPECT_EQ(bad[0], "A:1~30");
}

TEST(CommFilter, HalfPreparedRowsAreNotCachedAcrossBets) {
    // A text that fails on its second row leaves the first row in place; whoever still asks the
    // filter must get the answer for each bet, not the first bet's.
    TCommFilter f;
    f.FltText = "R|奇号个数:3~3;R|无此项目:1~2;";
    EXPECT_FALSE(f.Prepare());
    SetBet("03 04 05 17 28 + 02 09");
    EXPECT_EQ(f.GetErrCount(dv::TBetText()), 0);
    SetBet("03 04 06 17 28 + 02 09");
    EXPECT_EQ(f.GetErrCount(dv::TBetText()), 999999);
}
