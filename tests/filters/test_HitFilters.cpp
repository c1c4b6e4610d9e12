// The compound-hit types: cold numbers, intersection, match count, average hit, inheritance.
// Lines x bets -> own counts worked by hand, explanations, malformed lines, batch fitting,
// and random bets against plain loops written from the definitions.
#include "catalogue_support.h"

#include "TCodeInheritFilter.h"
#include "TCoolFilter.h"
#include "TIntersectDeleteFilter.h"
#include "TShotAvgFilter.h"
#include "TShotNumFilter.h"

using namespace dvtest;

namespace {

// A text that is no condition at all (only tolerance lines, no compound): invalid, with a
// reason that names no line.
template <class T>
void ExpectNoCondition(const char* text) {
    T f;
    f.FltText = QString::fromUtf8(text);
    EXPECT_FALSE(f.Prepare()) << text;
    EXPECT_FALSE(f.PrepareErrorText().isEmpty()) << text;
}

dv::TBatFltSet ReferenceSet(const QStringList& bets, int64_t share = 10000) {
    dv::TBatFltSet set;
    set.ChipList = bets;
    for (const QString& b : bets) set.Chips.push_back(Bet(b).Record());
    set.OverlayRate = share;
    return set;
}

const char* kBet = "01 02 03 04 05 + 01 02";

} // namespace

TEST(CoolFilter, CountsSharedNumbersFrontAndBackAgainstTheRange) {
    ExpectCounts<dv::TCoolFilter>({
        {"01 02 06 07 + 01:0~1", kBet, 1},   // 01 02 and the back 01: 3
        {"01 02 06 07 + 01:3~3", kBet, 0},
        {"01 02 06 07:0~2", kBet, 0},
        {"10 11 + 01 02:0~1", kBet, 1},      // back numbers alone: 2
        {"10 11 12:1~5", kBet, 1},           // below the minimum
        {"E|0-5\r\n01:0~0\r\n02:0~0\r\n10:0~0", kBet, 2},
    });
    // With the own range off the first failing line decides: the run stops there, statistics
    // and explanations count every line.
    auto f = Prepared<dv::TCoolFilter>("01:0~0\r\n02:0~0\r\n03:0~0");
    int32_t own = 0, super = 0;
    f->CheckBet(Bet(kBet), own, super);
    EXPECT_EQ(own, 1);
    f->CountBetErrors(Bet(kBet), own, super);
    EXPECT_EQ(own, 3);
    const dv::TOneDebugResult e = Explained(*f, kBet, 1);
    EXPECT_EQ(e.Caption, "02:0~0");
    EXPECT_EQ(e.Value, "1");
    EXPECT_EQ(e.Verdict, 1);

    ExpectInvalid<dv::TCoolFilter>({"01 02 03:0-1", "01 02:a~1", ":0~1", "01 02 03", "01 02 36:0~1"});
    ExpectNoCondition<dv::TCoolFilter>("E|0-1");
    dv::TCoolFilter bad;
    bad.FltText = "E|0-1\r\n01 02:0~1\r\n01 02 36:0~1";
    ASSERT_FALSE(bad.Prepare());
    EXPECT_TRUE(bad.PrepareErrorText().startsWith("第3行“01 02 36:0~1”")) << bad.PrepareErrorText().toStdString();
}

TEST(CoolFilter, BatchFittingRangesTheHitsOfEveryLineWithACompound) {
    // Hits of 01 02 03 04 05 06 with the three bets: 3, 1, 2.
    dv::TBatFltSet set = ReferenceSet({"01 02 03 10 11 + 01 02", "01 12 13 14 15 + 03 04", "01 02 20 21 22 + 05 06"});
    QStringList lines = {"E|0-1", "01 02 03 04 05 06:0~1", "no compound", "01 02 xx:0~1", " 30 31 + 12:5~7"};
    dv::TCoolFilter f;
    EXPECT_EQ(f.BatchFit(lines, set), 2);
    EXPECT_EQ(lines, QStringList({"E|0-1", "01 02 03 04 05 06:1~3", "no compound", "01 02 xx:0~1", "30 31 + 12:0~0"}));
    // 60 %: the low end goes first, then neither end can go.
    lines = QStringList{"01 02 03 04 05 06:0~1"};
    set.OverlayRate = 6000;
    EXPECT_EQ(f.BatchFit(lines, set), 1);
    EXPECT_EQ(lines[0], "01 02 03 04 05 06:2~3");
}

TEST(IntersectFilters, TheWholeListIsOneContainmentCondition) {
    const QString list = "01 02 03 04 05 06 + 01 02 03\r\n10 11 12 13 14 + 05 06";
    struct Case {
        const char* bet;
        bool contained;
    } cases[] = {
        {"01 02 03 04 05 + 01 02", true},
        {"02 03 04 05 06 + 02 03", true},
        {"10 11 12 13 14 + 05 06", true},  // equal to a compound
        {"01 02 03 04 05 + 01 04", false}, // back 04 is in no compound
        {"01 02 03 04 07 + 01 02", false},
        {"10 11 12 13 14 + 01 02", false}, // fronts of one, backs of the other
    };
    auto del = Prepared<dv::TIntersectDeleteFilter>(list);
    auto keep = Prepared<dv::TIntersectKeepFilter>(list);
    for (const Case& c : cases) {
        EXPECT_EQ(OwnCount(*del, c.bet), c.contained ? 1 : 0) << c.bet;
        EXPECT_EQ(OwnCount(*keep, c.bet), c.contained ? 0 : 1) << c.bet;
        const dv::TOneDebugResult d = Explained(*del, c.bet), k = Explained(*keep, c.bet);
        EXPECT_EQ(d.Caption, "...");
        EXPECT_EQ(d.Value, c.contained ? "存在" : "保留");
        EXPECT_EQ(k.Value, c.contained ? "保留" : "不存在");
        EXPECT_EQ(d.Verdict, c.contained ? 1 : 0);
    }
    // A passing bet explains nothing unless every line is asked for.
    dv::TDebugResult r;
    keep->ExplainBet(Bet(cases[0].bet), false, r);
    EXPECT_TRUE(r.Lines.isEmpty());
    keep->ExplainBet(Bet(cases[3].bet), false, r);
    EXPECT_EQ(r.Lines.size(), 1);
    EXPECT_EQ(del->FltName, "交集滤除");
    EXPECT_EQ(keep->FltName, "交集保留");

    // A compound holding no number contains no bet; a list of tolerance lines only is invalid.
    auto none = Prepared<dv::TIntersectKeepFilter>("00");
    EXPECT_EQ(OwnCount(*none, kBet), 1);
    ExpectInvalid<dv::TIntersectDeleteFilter>({"01 02 03 04 05 06\r\n01 02 x", "01 02 03 04 05 + 13"});
    ExpectNoCondition<dv::TIntersectDeleteFilter>("E|0-1");
}

TEST(ShotNumFilter, KeepsTheAllowedCountsOfSharedNumbers) {
    ExpectCounts<dv::TShotNumFilter>({
        {"01 05 09 13 17 21 25 29 33:1,2", "01 05 10 11 12 + 01 02", 0},
        {"01 05 09 13 17 21 25 29 33:1,2", "01 05 09 11 12 + 01 02", 1}, // 3 shared
        {"01 02 + 01 02:2", "10 11 12 13 14 + 01 02", 0},                // the back numbers count
        {"01 02 + 01 02:2", "01 11 12 13 14 + 01 02", 1},
        {"01 02:1,x", "01 11 12 13 14 + 01 02", 1},                      // no allowed count left
        {"01 02:0\r\n03:1\r\n04 05:0,1", kBet, 2},
    });
    EXPECT_EQ(Explained(*Prepared<dv::TShotNumFilter>("01 02 03 + 02:1,2"), kBet).Value, "4");
    ExpectInvalid<dv::TShotNumFilter>({"01 02 03", ":1,2", "01 02 3:1"});

    // A line without ":" after its first character stays as it is; the others are fitted.
    dv::TBatFltSet set = ReferenceSet({"01 02 03 10 11 + 01 02", "01 12 13 14 15 + 03 04", "01 02 20 21 22 + 05 06",
                                       "01 02 20 21 22 + 07 08"});
    QStringList lines = {"01 02 03 04 05 06:0", "01 02 03", ":1"};
    dv::TShotNumFilter f;
    EXPECT_EQ(f.BatchFit(lines, set), 1);
    EXPECT_EQ(lines, QStringList({"01 02 03 04 05 06:1,2,3", "01 02 03", ":1"}));
}

TEST(ShotAvgFilter, TheAverageHitIsExactFixedPointInTheCLocale) {
    // Hits of 01 02 03 04 05 + 01 02 with the three compounds: 1, 2, 2; the average 1.6667.
    const QString compounds = "01 10 20\r\n01 02 10\r\n02 03 11";
    ExpectCounts<dv::TShotAvgFilter>({
        {"1.2~1.6\r\n01 10 20\r\n01 02 10\r\n02 03 11", kBet, 1},
        {"1.2~1.6667\r\n01 10 20\r\n01 02 10\r\n02 03 11", kBet, 0}, // equal to the maximum
        {"1.6668~3\r\n01 10 20\r\n01 02 10\r\n02 03 11", kBet, 1},
        {"0~1\r\n01 02 03 + 01 02\r\n30", kBet, 1},                   // (5 + 0) / 2
        {"2.5~2.5\r\n01 02 03 + 01 02\r\n30", kBet, 0},
        // The fifth decimal rounds half to even on the written digits: 1.00005 is 1.0000,
        // 1.00015 is 1.0002; the average of these two compounds is exactly 1.
        {"1.00005~2\r\n01\r\n02 20", kBet, 0},
        {"1.00015~2\r\n01\r\n02 20", kBet, 1},
        {".5~+1.\r\n01\r\n02 20", kBet, 0},
        // Without a range line the range stays 0 to 0 and the first line is a compound.
        {"30 31\r\n32", kBet, 0},
        {"01\r\n32", kBet, 1},
    });
    auto f = Prepared<dv::TShotAvgFilter>("1.2~1.6\r\n" + compounds);
    const dv::TOneDebugResult e = Explained(*f, kBet);
    EXPECT_EQ(e.Caption, "1.20-1.60");
    EXPECT_EQ(e.Value, "1.6667");
    EXPECT_EQ(e.Verdict, 1);
    EXPECT_EQ(Explained(*Prepared<dv::TShotAvgFilter>("0~9\r\n01 02\r\n30"), kBet).Value, "1");
    // A comma is no decimal point here; a range line without compounds has no condition.
    ExpectInvalid<dv::TShotAvgFilter>({"1,2~1,6\r\n01 02", "1.2~x\r\n01 02", "1.2~4.8\r\n01 02 40"});
    ExpectNoCondition<dv::TShotAvgFilter>("1.2~4.8");

    // Random bets against the plain average of the hits.
    const QStringList list = {"01 05 09 13 17 21 + 01 05", "02 03 04 + 12", "10 11 12 13 14 15 16", "30 31 32 33 34 35"};
    auto g = Prepared<dv::TShotAvgFilter>("0.95~1.25\r\n" + list.join("\r\n"));
    for (uint64_t m : RandomBets(3000)) {
        int sum = 0;
        for (const QString& c : list) sum += std::popcount(m & BetMask(c));
        const bool passes = sum * 100 >= 95 * 4 && sum * 100 <= 125 * 4;
        int32_t own = 0, super = 0;
        g->CheckBet(dv::TBet(m), own, super);
        ASSERT_EQ(own, passes ? 0 : 1) << TAChipFunc::MaskToStr(m).toStdString();
    }
}

TEST(CodeInheritFilter, RepeatsParityAndPrimalityAgainstTheDrawInTheLine) {
    ExpectCounts<dv::TCodeInheritFilter>({
        {"YC0:03 11 17 24 30 + 04 09:1~2", "03 12 13 14 15 + 01 02", 0},
        {"YC0:03 11 17 24 30 + 04 09:1~2", "03 11 12 13 14 + 04 05", 1}, // 03 11 and 04
        {"YC3:03 11 17 24 30:1~2", "03 11 12 13 14 + 04 05", 0},         // a draw without back numbers
        // Five odd fronts against five even ones: only the back positions agree.
        {"JO0:01 03 05 07 09 + 01 02:2~2", "02 04 06 08 10 + 03 04", 0},
        {"JO0:01 03 05 07 09 + 01 02:0~1", "02 04 06 08 10 + 03 04", 1},
        {"JO0:01 03 05 07 09:0~0", "02 04 06 08 10 + 03 04", 0},
        // Primality by position (01 counts as prime): 02-02, 03-03, 05-07 agree, 04-05 and
        // 06-11 do not; of the back positions 04-01 does not, 06-04 does.
        {"ZH1:02 03 05 07 11 + 01 04:4~4", "02 03 04 05 06 + 04 06", 0},
        {"ZH1:02 03 05 07 11 + 01 04:0~3", "02 03 04 05 06 + 04 06", 1},
        {"ZH1:02 03 05 07 11 + 01 04:1~1", "04 06 08 09 10 + 06 08", 0},
        {"E|0-3\r\nYC0:01 02 + 01:0~0\r\nJO0:01 02 03 04 05 + 01 02:0~6\r\nZH0:01 02 03 04 05:0~4", kBet, 3},
    });
    ExpectInvalid<dv::TCodeInheritFilter>({"yc0:03 11 17 24 30 + 04 09:1~2", "XX0:01 02 03 04 05:1~2",
                                           "YC0:01 02 03 04 05", "YC0:01 02 03 04 05:1-2", "YC0:01 02 03 04 55:1~2"});
    // Random bets against the position-by-position comparison of the 7-number forms.
    for (const char* text : {"JO0:01 08 13 22 35 + 02 11:3~4", "ZH0:02 09 17 23 31 + 01 12:2~5", "JO2:05 06 07 08 09:2~3"}) {
        auto g = Prepared<dv::TCodeInheritFilter>(text);
        const QString t(text);
        const TBinChipD draw = Codes(BetMask(t.section(':', 1, 1)));
        const int kind = t.startsWith("JO") ? 1 : 2;
        const int lo = t.section(':', 2).section('~', 0, 0).toInt(), hi = t.section('~', 1).toInt();
        for (uint64_t m : RandomBets(3000)) {
            const int v = dv::TLtcFuncBase::SameFeatureCount(Codes(m), draw, kind);
            int32_t own = 0, super = 0;
            g->CheckBet(dv::TBet(m), own, super);
            ASSERT_EQ(own, v >= lo && v <= hi ? 0 : 1) << text << " on " << TAChipFunc::MaskToStr(m).toStdString();
        }
    }
    // With the own range off the first line outside its range ends the check.
    auto f = Prepared<dv::TCodeInheritFilter>("YC0:01 02 + 01:0~0\r\nYC1:03 04:0~0");
    int32_t own = 0, super = 0;
    f->CheckBet(Bet(kBet), own, super);
    EXPECT_EQ(own, 1);
    f->CountBetErrors(Bet(kBet), own, super);
    EXPECT_EQ(own, 2);
}

TEST(SplitValueTypes, BlocksOfSplitBetsCountAsBetByBet) {
    // Front parts once per front, back parts per bet: the same counts as each bet alone, with
    // and without early stops, and for a compound record among the singles.
    const std::vector<TBinChipF> records = SplitOrderBets(40, 21);
    std::vector<uint64_t> masks;
    for (const TBinChipF& r : records) masks.push_back(ChipMask(r));
    masks.insert(masks.begin() + 70, BetMask("01 02 03 04 05 06 + 01 02"));
    std::vector<std::unique_ptr<dv::TLineFilter>> filters;
    auto add = [&](auto f) { filters.push_back(std::move(f)); };
    add(Prepared<dv::TCoolFilter>("03 07 12 19 25 31 + 01 02:0~1\r\n01 02 03 04 05 06 07 08 + 05 06 07:1~3"));
    add(Prepared<dv::TCoolFilter>("E|1-1\r\n03 07 12 19 25 31 + 01:0~1\r\n02 04 06 + 02 03:0~1\r\n10 20 30:0~0"));
    add(Prepared<dv::TShotNumFilter>("01 05 09 13 17 21 + 01 05:1,2\r\n02 04 06 08 10 12 14 + 02:0,1"));
    add(Prepared<dv::TCodeInheritFilter>("YC0:03 11 17 24 30 + 04 09:0~1\r\nJO1:01 08 13 22 35 + 02 11:2~5\r\n"
                                         "ZH2:02 09 17 23 31 + 01 12:3~7"));
    add(Prepared<dv::TCodeInheritFilter>("E|0-1\r\nJO1:01 08 13 22 35 + 02 11:3~5\r\nZH2:02 09 17 23 31 + 01 12:3~7"));
    for (auto& f : filters) {
        std::vector<int32_t> own(masks.size()), super(masks.size());
        f->CheckBlock(masks.data(), masks.size(), own.data(), super.data());
        int failing = 0;
        for (size_t i = 0; i < masks.size(); ++i) {
            int32_t o = -1, s = -1;
            f->CheckBet(dv::TBet(masks[i]), o, s);
            ASSERT_EQ(own[i], o) << f->FltText.toStdString() << " on " << TAChipFunc::MaskToStr(masks[i]).toStdString();
            ASSERT_EQ(super[i], s);
            failing += o > 0;
        }
        EXPECT_GT(failing, 0) << f->FltText.toStdString();
        EXPECT_LT(failing, int(masks.size())) << f->FltText.toStdString();
    }
}
