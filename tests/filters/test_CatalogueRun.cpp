// Every catalogue type in one filter set through the run kernel: all cores, one thread, bet by
// bet without dependency masks, and the factory's own per-bet decision give the same bets.
#include "catalogue_support.h"

using namespace dvtest;

namespace {

// A typical filter of each type (a few lines, front-only and back-reading ones mixed).
const std::vector<std::pair<QString, QString>>& TypicalFilters() {
    static const std::vector<std::pair<QString, QString>> t = {
        {"和值奇偶过滤", "号码和值|YYYYYnn:1\r\n邻号间距和|YYYYYnn:0\r\n号码和值|nnnnnYY:1"},
        {"余数个数过滤", "E|0-1\r\nYYYYYnn|3/0:1,2,3\r\nYYYYYnn|10\\1,3,5:0,1,2\r\nYYYYYYY|4/2:0,1,2,3"},
        {"号码区间过滤", "YYYYYnn|01-12:1,2,3\r\nYYYYYnn|25-35:0,1,2\r\nnnnnnYY|01-06:1"},
        {"分组号码过滤", "奇号个数|YYYYYnn:1,2,3,4\r\n大号个数|YYYYYnn:1,2,3,4\r\n质号个数|YYYYYYY:1,2,3"},
        {"连续号码过滤", "连号个数|YYYYYnn:0,1\r\n奇号连续|YYYYYnn:0,1,2\r\n最大升序连号|YYYYYnn:1,2"},
        {"号码等级和过滤", "K-1=01 02 03 04 05 06 07,2=08 09 10 11 12 13 14,3=15 16 17 18 19 20 21|5-13\r\n"
                           "D-4=30 31 32 33 34 35|8-20"},
        {"号码生克过滤", "07生01 12 33\r\n10克11 12\r\n20生21 22 23 24"},
        {"号码搭配过滤", "07|01 12 33:0,1\r\n15|16 17 18 19 20:0,1,2\r\n30|31 32 33 34 35:0,1"},
        {"衡值轮盘阵过滤", "A圈:0~3\r\nB圈+C圈:1~4\r\nd1线:0~1"},
        {"尾数匹配过滤", "0123,45678,,,,,:0,1\r\n13579,13579,13579,13579,13579,,:1,2,3,4\r\n,,,,,123,456:0,1"},
        {"尾数个数", "YYYYYnn\\1,3,5:0,1,2\r\nYYYYYYY/0,5:0,1,2\r\nYYYYYnn/2,4,6,8:0,1,2,3"},
        {"定位余数", "3/0,1,2,0,1,,:0,1,2\r\n9/012,345,678,012,345,,:0,1,2,3\r\n2/,,,,,1,0:0,1"},
        {"号码和值过滤", "K-号码和值|YYYYYnn:60~130\r\nK-尾数和值|YYYYYnn:15~35\r\nD-邻号间距和|YYYYYnn:0~10"},
        {"断点过滤", "K-断点数|YYYYYYY:5,6\r\nK-奇偶断点|YYYYYnn:0,1,2\r\nK-大小断点|YYYYYYY:0,1"},
        {"遗漏总值过滤", "K-遗漏总值过滤|YYYYYnn:5~14\r\nD-遗漏总值过滤|nnnnnYY:6"},
        {"散度偏度过滤", "K-号码散度|YYYYYnn:3~12\r\nK-号码偏度|YYYYYnn:2~10\r\nK-号码偏度|nnnnnYY:0~5"},
        {"号码尾数过滤", "K-尾数最大值|YYYYYnn:6~9\r\nK-尾数和值|YYYYYnn:10~35\r\nD-尾数组数|YYYYYnn:1,2"},
        {"号码组合过滤", "D-\\0**\r\nD-\\5**\r\nK-/***\r\nD-\\*4*"},
        {"定位过滤", "D-0* ** ** ** **\r\nD-** ** ** ** 1*\r\nD-** ** ** ** ** + *1 *2"},
        {"数字特征过滤", "D-数字奇偶特征:11111\r\nD-数字奇偶特征:00000\r\nK-尾号大小特征:*******"},
        {"行列组合过滤", "YYYYYYY\r\nR1R2:0~5\r\nR0:0~3\r\nC0:0~3"},
        {"江恩螺旋过滤", "YYYYYnn\r\nR3R4C3:0~3\r\nR0:1~4"},
        {"高级常规过滤", "R-奇号个数|1,2,3,4/B-大号个数|2,3,4,5/R-AC值|5,6,7,8,9:2,3\r\nR-连号个数|0,1,2:1\r\nB-奇号个数|1,2,3,4,5:1"},
        {"位势间距", "1=0-3|2=0-5|3=0-5:0,1,2,3\r\n4=0-4|5=0-7:1,2"},
        {"尾数类型", "YYYYYnn-号码和值|1*0**2:0,1,2\r\n尾数和值|*0*1*:0,1,2\r\nnnnnnYY-号码和值|1*****:0,1"},
        {"位势号码", "1=1-8|5=28-35:1,2\r\n6=1-5|7=6-12:1,2"},
        {"余数比例", "R3|0=1,1=2:0,1\r\nB10|0=0,1=0:0,1,2"},
    };
    return t;
}

struct RunOutput {
    std::vector<TBinChipF> Kept, Rejected;
};

RunOutput RunSet(dv::TFilterFactory& factory, const std::vector<TBinChipF>& bets, const dv::TFilterRun::TOptions& o) {
    VectorSink kept, rejected;
    const dv::TFilterRunResult r =
        dv::TFilterRun::Run(factory, bets.data(), int64_t(bets.size()), kept, rejected, dv::NullProgress(), o);
    EXPECT_TRUE(r.Ok) << r.Error.toStdString();
    return {kept.Records, rejected.Records};
}

} // namespace

// The history types read the fixture's draws.
using CatalogueRun = CatalogueHistory;

TEST_F(CatalogueRun, AllTypesGiveTheSameBetsOnAllCoresOnOneThreadAndBetByBet) {
    dv::RegisterCatalogueFilters();
    dv::TFilterFactory factory;
    for (const auto& [type, text] : TypicalFilters()) {
        dv::TFilter* f = factory.CreateFilter(type);
        ASSERT_NE(dynamic_cast<dv::TLineFilter*>(f), nullptr) << type.toStdString();
        f->FltText = text;
        f->InTotalErr = true;
    }
    // Every type of the catalogue takes part.
    EXPECT_EQ(size_t(factory.GetCount()), dv::CatalogueTypes().size());
    factory.SetTotalErr(true, 0, 4);
    ASSERT_TRUE(factory.PrepareAll());

    std::vector<TBinChipF> bets = SplitOrderBets(60);
    for (uint64_t m : RandomBets(4000, 99)) bets.push_back(MaskChip(m));

    dv::TFilterRun::TOptions all;
    all.Threads = 0;
    all.ChunkRecords = 1000;
    dv::TFilterRun::TOptions one = all;
    one.Threads = 1;
    dv::TFilterRun::TOptions plain = one;
    plain.UseCountDepends = false;
    const RunOutput a = RunSet(factory, bets, all);
    const RunOutput b = RunSet(factory, bets, one);
    const RunOutput c = RunSet(factory, bets, plain);
    EXPECT_EQ(a.Kept, b.Kept);
    EXPECT_EQ(a.Rejected, b.Rejected);
    EXPECT_EQ(a.Kept, c.Kept);
    EXPECT_EQ(a.Kept.size() + a.Rejected.size(), bets.size());
    // Some of each, or the comparison says little.
    EXPECT_GT(a.Kept.size(), bets.size() / 20);
    EXPECT_GT(a.Rejected.size(), bets.size() / 20);

    // The factory's own decision through the current-bet buffers.
    std::vector<TBinChipF> kept;
    for (const TBinChipF& bet : bets) {
        FltChipF = bet;
        TAChipFunc::BinChipToCodes(bet, FltChipD);
        if (!factory.IsRejected(dv::TBetText())) kept.push_back(bet);
    }
    EXPECT_EQ(kept, a.Kept);
}
