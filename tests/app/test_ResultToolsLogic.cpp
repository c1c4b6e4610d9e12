// The widget-free parts of the result tools: validation counts, win query, free selection,
// merge, back-number replacement, recovery and bet output.
#include "TdmLottery.h"
#include "unt_AChipFunc.h"
#include "unt_BetOutput.h"
#include "unt_ChipFeature.h"
#include "unt_ChipStream.h"
#include "unt_FltCallback.h"
#include "unt_LotIssue.h"
#include "unt_ProgressSink.h"
#include "unt_RandSelect.h"
#include "unt_ResultMerge.h"
#include "unt_ResultTools.h"
#include "unt_ShotQuery.h"
#include "unt_TextFile.h"
#include "unt_Validate26.h"
#include "dv_test_support.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>
#include <zip.h>

using namespace dv;

namespace {

// Turns bet text into the 64-bit mask that most tests here use for input and expected values. The
// chip is zeroed first, so text that sets no bits gives an empty mask.
uint64_t M(const QString& text) {
    TBinChipF c{};
    TAChipFunc::StrToBinChip(text, c);
    return ChipMask(c);
}

std::vector<uint64_t> Masks(const QStringList& texts) {
    std::vector<uint64_t> v;
    for (const QString& t : texts) v.push_back(M(t));
    return v;
}

// Reads the stream back as bet texts in record order, so a test can compare content and order in
// one step.
QStringList Texts(const TChipStream& s) {
    QStringList l;
    s.GetChipTexts(l);
    return l;
}

// A random single bet with fronts drawn from the first n numbers (small n gives many overlaps).
uint64_t RandomBet(QRandomGenerator& g, int n) {
    // Setting a bit twice changes nothing, so the loop runs until five different bits are set.
    // That needs n to be at least 5, otherwise it would not end. It must also stay at 40 or below
    // to keep clear of the back bits.
    uint64_t m = 0;
    while (std::popcount(m) < 5) m |= uint64_t(1) << g.bounded(n);
    // Back numbers sit in bits 40 to 51, so back number 1 is bit 40 and 12 is bit 51.
    uint64_t b = 0;
    while (std::popcount(b) < 2) b |= uint64_t(1) << (40 + g.bounded(12));
    return m | b;
}

// Declare it before the streams that use its paths. Locals are destroyed in reverse order, so the
// streams go first and the folder is removed last.
struct StreamDir {
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
};

// Cancels once the position passed a limit.
class CancelAt : public IProgressSink {
public:
    explicit CancelAt(int64_t at) : at_(at) {}
    void SetMax(int64_t) override {}
    void SetPosition(int64_t p) override { pos_ = p; }
    void SetInfo(const QString&) override {}
    // Reaching the limit is enough. With a limit of 0 the first question already answers true,
    // because the position starts at 0, so a run is cancelled before it reports any progress.
    bool Cancelled() override { return pos_ >= at_; }
    int64_t pos_ = 0, at_;
};

// ---- validation ------------------------------------------------------------------------------

TEST(Validate26, SubsetCountsEqualThePairLoopOnRandomResults) {
    // The fixed seed makes the random bets the same on each run, so a failure can be repeated.
    QRandomGenerator g(7);
    for (int n : {1, 2, 7, 60, 400}) {
        // A spread of 6 leaves just six possible front groups and gives many equal or nearly equal
        // fronts. A spread of 35 uses the whole front range, where overlaps are rare.
        for (int spread : {6, 9, 35}) {
            std::vector<uint64_t> bets;
            for (int i = 0; i < n; ++i) bets.push_back(RandomBet(g, spread));
            if (n > 2) bets.push_back(bets[0]); // a duplicate front too
            std::vector<TNeighbourCounts> fast, slow;
            TValidate26Func::CountNeighbours(bets, fast, 3);
            // The plain pair loop serves as the reference. The faster count must give the same
            // table for each bet, including the bets whose front occurs twice.
            TValidate26Func::CountNeighboursByPairs(bets, slow);
            ASSERT_EQ(fast, slow) << "n=" << n << " spread=" << spread;
        }
    }
}

TEST(Validate26, SwapCountsEqualTheOneSwapVariationsPresent) {
    QRandomGenerator g(11);
    std::vector<uint64_t> bets;
    for (int i = 0; i < 300; ++i) bets.push_back(RandomBet(g, 10));
    // A set, because a variation counts once however many bets hold it. Ten numbers have 252
    // groups of five, so among 300 bets some fronts are certain to repeat.
    std::set<int> present;
    for (uint64_t m : bets) {
        TBinChipD d{};
        TAChipFunc::BinChipToCodes(MaskChip(m), d);
        present.insert(TChipFeature::CombinIndex(d));
    }
    std::vector<int32_t> n;
    TValidate26Func::CountSwapNeighbours(bets, n, 2);
    for (size_t i = 0; i < bets.size(); ++i) {
        TBinChipD d{};
        TAChipFunc::BinChipToCodes(MaskChip(bets[i]), d);
        TArrBinChipD swaps;
        TChipFeature::GetOneSwapChips(d, swaps);
        // One of 5 front numbers goes out and one of the 30 numbers not in the bet comes in: 5 *
        // 30 = 150.
        ASSERT_EQ(swaps.size(), 150u);
        int expect = 0;
        for (const TBinChipD& s : swaps) expect += present.count(TChipFeature::CombinIndex(s)) ? 1 : 0;
        ASSERT_EQ(n[i], expect) << i;
    }
}

TEST(Validate26, StandardRowsAndToleranceKeepAndDropAsTheRangesSay) {
    // Bet 0 shares exactly 4 front numbers with the three others; they share 3 with each other.
    const std::vector<uint64_t> bets = Masks({"01 02 03 04 05 + 01 02", "01 02 03 05 06 + 01 02",
                                              "01 02 04 05 07 + 01 02", "01 03 04 05 08 + 01 02"});
    std::vector<TNeighbourCounts> c;
    TValidate26Func::CountNeighbours(bets, c);
    EXPECT_EQ(c[0][4], 3);
    EXPECT_EQ(c[1][4], 1);
    EXPECT_EQ(c[1][3], 2);
    // A condition row reads as shared front numbers, least count, most count: {4, 3, 3} asks for
    // exactly three bets that share four fronts. t1 and t2 bound the number of violated rows when
    // tol is set, and keep has one flag for each bet.
    struct Case {
        std::vector<TShotCond> conds;
        bool tol;
        int t1, t2;
        std::vector<uint8_t> keep;
    };
    // With the two-row cases, bet 0 has no 3-neighbours and three 4-neighbours, so it violates
    // nothing. The others have two 3-neighbours and one 4-neighbour and violate both rows. Hence
    // 1..2 keeps the last three, 1..1 keeps none and 0..0 keeps bet 0.
    const Case cases[] = {
        {{{4, 3, 3}}, false, 0, 0, {1, 0, 0, 0}},
        {{{4, 4, 150}}, false, 0, 0, {0, 0, 0, 0}},
        {{{4, 0, 150}}, false, 0, 0, {1, 1, 1, 1}},
        // Tolerance 1..2 with two rows: one violation kept, none dropped.
        {{{3, 0, 0}, {4, 3, 3}}, true, 1, 2, {0, 1, 1, 1}},
        {{{3, 0, 0}, {4, 3, 3}}, true, 1, 1, {0, 0, 0, 0}},
        {{{3, 0, 0}, {4, 3, 3}}, true, 0, 0, {1, 0, 0, 0}},
    };
    for (const Case& k : cases) EXPECT_EQ(TValidate26Func::StandardKeep(c, k.conds, k.tol, k.t1, k.t2), k.keep);
}

TEST(Validate26, RunsRewriteTheResultAndCancelLeavesIt) {
    StreamDir d;
    TChipStream s(d.Path("r.tmp"));
    const QStringList bets{"01 02 03 04 05 + 01 02", "01 02 03 04 06 + 01 03", "11 12 13 14 15 + 01 02"};
    TResultTools::WriteMasks(s, Masks(bets));
    int64_t kept = -1;
    // The limit 0 cancels at the first question, so the run must return false with the records
    // still as they were written.
    CancelAt cancel(0);
    EXPECT_FALSE(TValidate26Func::RunStandard(s, {{4, 1, 1}}, false, 0, 0, cancel, &kept));
    EXPECT_EQ(Texts(s), bets);
    EXPECT_TRUE(TValidate26Func::RunStandard(s, {{4, 1, 1}}, false, 0, 0, NullProgress(), &kept));
    // The first two bets share 01 02 03 04, so each has exactly one 4-neighbour. The third shares
    // no front number with them and is dropped.
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(Texts(s), bets.mid(0, 2));
    EXPECT_EQ(s.TotalBets, 2);
    // Singletons without neighbours: the fast page's defaults keep nothing.
    TResultTools::WriteMasks(s, Masks(bets));
    EXPECT_TRUE(TValidate26Func::RunFast(s, 20, 48, NullProgress(), &kept));
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(s.RecordCount, 0);
}

// ---- win query ------------------------------------------------------------------------------

class ShotQuery : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.OpenDatabase(dir.Path("q.db")));
        stream = std::make_unique<TChipStream>(dir.Path("r.tmp"));
    }
    // Returns -1 when the query gives no row, for example because the table is missing, so an
    // error can't pass for an empty table.
    int64_t Rows(const QString& where = "1=1") {
        QSqlQuery q(db.conShare());
        q.exec("SELECT COUNT(*) FROM tmp_ShotQueryResult WHERE " + where);
        return q.next() ? q.value(0).toLongLong() : -1;
    }
    // Stays the first member, so that the database and the stream in it are destroyed before the
    // folder is removed.
    StreamDir dir;
    TdmLottery db;
    std::unique_ptr<TChipStream> stream;
};

TEST_F(ShotQuery, ShippedTemplateHoldsTheNineTiersByHitCode) {
    TArrWinMod rules;
    ASSERT_EQ(TWinModList::Load(QString(DV_SOURCE_DIR) + "/resources/data/WinList.mod", rules), TWinModList::Loaded);
    std::map<int, std::pair<int, int64_t>> byCode;
    for (const TWinMod& r : rules) byCode[r.HitCode] = {r.Grade, r.Bonus};
    // A hit code is ten times the front hits plus the back hits: 52 is 5 + 2, and 2 is two backs
    // without a front. Several codes share tiers 8 and 9. The first two tiers hold bonus 0 in the
    // template.
    const std::map<int, std::pair<int, int64_t>> expect{
        {52, {1, 0}}, {51, {2, 0}}, {50, {3, 10000}}, {42, {4, 3000}}, {41, {5, 300}}, {32, {6, 200}}, {40, {7, 100}},
        {31, {8, 15}}, {22, {8, 15}}, {30, {9, 5}}, {12, {9, 5}}, {21, {9, 5}}, {2, {9, 5}}};
    EXPECT_EQ(byCode, expect);
    // The map above loses the order of the file, so the order is checked on the list itself.
    EXPECT_EQ(rules[0].HitCode, 52);
    EXPECT_EQ(rules[2].HitCode, 50);
}

TEST_F(ShotQuery, MissingOrBadTemplatesFallBackToTheDefaults) {
    TArrWinMod rules;
    EXPECT_EQ(TWinModList::Load(dir.Path("none.mod"), rules), TWinModList::Missing);
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0].Name, "一等奖");
    EXPECT_EQ(rules[1].HitCode, 51);
    // The third field must be a number. The x there makes the load report a bad field, and the
    // caller is left with three rules.
    TTextFile::WriteGbk(dir.Path("bad.mod"), "[超级大乐透]\r\n52=1,一等奖,x,浮动\r\n");
    EXPECT_EQ(TWinModList::Load(dir.Path("bad.mod"), rules), TWinModList::BadField);
    EXPECT_EQ(rules.size(), 3u);
    // A line with too few fields is not an error. The rule keeps its hit code, while grade and
    // name stay at 0 and empty.
    TTextFile::WriteGbk(dir.Path("short.mod"), "[超级大乐透]\r\n41=5,五等奖\r\n");
    EXPECT_EQ(TWinModList::Load(dir.Path("short.mod"), rules), TWinModList::Loaded);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].HitCode, 41);
    EXPECT_EQ(rules[0].Grade, 0);
    EXPECT_TRUE(rules[0].Name.isEmpty());
    // A section without lines is a valid, empty list. It replaces the rules of the call before and
    // does not bring in the defaults.
    TTextFile::WriteGbk(dir.Path("empty.mod"), "[超级大乐透]\r\n");
    EXPECT_EQ(TWinModList::Load(dir.Path("empty.mod"), rules), TWinModList::Loaded);
    EXPECT_TRUE(rules.empty());
}

TEST_F(ShotQuery, TypedDrawMustBeFivePlusTwoNumbersInRange) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"01 02 03 04 05 + 01 02", true}, {"01 02 03 04 + 01 02", false}, {"01 02 03 04 36 + 01 02", false},
                 {"01 02 03 04 05 + 01 13", false}, {"01 02 03 04 05 + 01", false}, {"01 01 03 04 05 + 01 02", false},
                 {"01 02 03 04 05 06 + 01 02", false}, {"", false}, {"ab", false}};
    // CheckDraw returns an error text, so empty means accepted. The cases cover too few and too
    // many numbers, 36 and 13 beyond the ranges of 35 and 12, a repeated front number and text
    // that is no bet.
    for (const auto& c : cases) EXPECT_EQ(TShotQueryFunc::CheckDraw(c.text).isEmpty(), c.ok) << c.text;
}

TEST_F(ShotQuery, WinnersGetTheFirstSelectedRuleOfTheirCode) {
    // Against the draw below, these records have the hit codes 52, 50, 30 and 41, in this order.
    TResultTools::WriteMasks(*stream, Masks({"01 02 03 04 05 + 01 02", "01 02 03 04 05 + 03 04", "01 02 03 10 11 + 05 06",
                                             "01 02 03 04 06 + 01 03"}));
    const uint64_t draw = M("01 02 03 04 05 + 01 02");
    TArrWinMod rules = TWinModList::DefaultRules();
    TLotIssueInfo info;
    info.Bonus1 = 5000000;
    info.Bonus2 = 80000;
    // Puts the draw's own first and second prize amounts into the rules. The third prize gets none
    // here, which is why the summary lists its amount as unknown.
    TShotQueryFunc::TakeDrawBonus(rules, info);
    // The filter value 0 selects all rules, while 1 and 2 further down name the first and the
    // second prize.
    TShotQueryFunc::SelectRules(rules, 0);
    EXPECT_EQ(TShotQueryFunc::Run(*stream, draw, rules, db.conShare(), NullProgress()), 2);
    QSqlQuery q(db.conShare());
    q.exec("SELECT ChipID, ChipStr, WinName, WinGrade, WinBonus FROM tmp_ShotQueryResult ORDER BY ChipID");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), "01 02 03 04 05 + 01 02");
    EXPECT_EQ(q.value(2).toString(), "一等奖");
    EXPECT_EQ(q.value(4).toLongLong(), 5000000);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2); // code 50
    EXPECT_EQ(q.value(2).toString(), "三等奖");
    EXPECT_FALSE(q.next()); // 30 and 41 have no rule here
    EXPECT_EQ(TShotQueryFunc::SummaryMessage(TShotQueryFunc::Summary(db.conShare())),
              "本次查询结果如下：\r\n\r\n一等奖  1 个，共 5000000 元\r\n三等奖  1 个，奖金浮动（金额未知）\r\n"
              "\r\n所查期号的开奖记录中没有浮动奖金的金额，以上金额不含浮动奖金。\r\n");

    // Only second prizes when the filter names it; a new run empties the table first.
    TShotQueryFunc::SelectRules(rules, 2);
    // Now records 1 and 2 each match five fronts and one back, code 51. Record 4 matches four
    // fronts and both backs, code 42, and has no rule. Two rows in total also shows that those of
    // the first run are gone.
    EXPECT_EQ(TShotQueryFunc::Run(*stream, M("01 02 03 04 05 + 01 03"), rules, db.conShare(), NullProgress()), 2);
    EXPECT_EQ(Rows("WinName = '二等奖'"), 2);
    EXPECT_EQ(Rows(), 2);
    TShotQueryFunc::SelectRules(rules, 1);
    // No record shares a number with this draw, so the run returns 0 and the summary becomes the
    // message for an empty table.
    EXPECT_EQ(TShotQueryFunc::Run(*stream, M("20 21 22 23 24 + 11 12"), rules, db.conShare(), NullProgress()), 0);
    EXPECT_EQ(TShotQueryFunc::SummaryMessage(TShotQueryFunc::Summary(db.conShare())),
              "本次查询没有找到符合您的查询条件的投注！");
}

TEST_F(ShotQuery, NineTierTableListsEveryTierAndCancelKeepsRowsSoFar) {
    std::vector<uint64_t> bets(200000, M("01 02 03 04 05 + 01 02"));
    TResultTools::WriteMasks(*stream, bets);
    TArrWinMod rules;
    TWinModList::Load(QString(DV_SOURCE_DIR) + "/resources/data/WinList.mod", rules);
    TShotQueryFunc::SelectRules(rules, 0);
    // Code 02: a ninth-tier prize is listed under "所有奖项".
    EXPECT_EQ(TShotQueryFunc::Run(*stream, M("10 11 12 13 14 + 01 02"), rules, db.conShare(), NullProgress()), 200000);
    EXPECT_EQ(Rows("WinGrade = 9 AND WinBonus = 5"), 200000);
    // A cancel keeps the hits of the chunks scanned before it, in stream order (one thread, so
    // that the cancel comes before the end).
    int ruleOf[64];
    // The table is indexed by hit code, and -1 means that no rule applies. The highest code is 52,
    // so 64 entries are enough. Here code 52 alone leads to a rule, number 0.
    std::fill(std::begin(ruleOf), std::end(ruleOf), -1);
    ruleOf[52] = 0;
    std::vector<TShotQueryFunc::THit> hits;
    CancelAt cancel(400);
    EXPECT_FALSE(TShotQueryFunc::Search(*stream, M("01 02 03 04 05 + 01 02"), ruleOf, hits, cancel, 1));
    // Each record is a hit, so at least 400 of them must be there when the position reaches 400.
    // The upper bound shows that the scan did stop early.
    ASSERT_GE(hits.size(), 400u);
    EXPECT_LT(hits.size(), 200000u);
    // Ids start at 1 and follow each other without a gap, so a cancelled search leaves a clean
    // beginning of the result.
    for (size_t i = 0; i < hits.size(); ++i) ASSERT_EQ(hits[i].Id, int64_t(i) + 1);
    // All cores: the same hits as one thread.
    std::vector<TShotQueryFunc::THit> one, all;
    EXPECT_TRUE(TShotQueryFunc::Search(*stream, M("01 02 03 04 05 + 01 02"), ruleOf, one, NullProgress(), 1));
    EXPECT_TRUE(TShotQueryFunc::Search(*stream, M("01 02 03 04 05 + 01 02"), ruleOf, all, NullProgress(), 0));
    ASSERT_EQ(one.size(), 200000u);
    // The last argument is the number of threads, with 0 for all cores. The hits must come out in
    // stream order even when several threads find them.
    ASSERT_EQ(all.size(), one.size());
    for (size_t i = 0; i < one.size(); ++i) ASSERT_EQ(all[i].Id, one[i].Id);
}

// The query is meant for single bets, but whatever a record holds, its row text is its whole
// bet text (never cut, never bytes from beyond it).
TEST_F(ShotQuery, RowTextOfAnyRecordIsItsWholeBetText) {
    // The first record has all 35 + 12 numbers, the longest text a bet can have: 104 + 3 + 35 =
    // 142 characters. Each of the three records contains the draw, so each scores 52 and gets a
    // row.
    const QStringList bets{"01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 "
                           "31 32 33 34 35 + 01 02 03 04 05 06 07 08 09 10 11 12",
                           "01 02 03 04 05 06 + 01 02", "01 02 03 04 05 + 01 02"};
    TResultTools::WriteMasks(*stream, Masks(bets));
    TArrWinMod rules = TWinModList::DefaultRules();
    TShotQueryFunc::SelectRules(rules, 0);
    EXPECT_EQ(TShotQueryFunc::Run(*stream, M("01 02 03 04 05 + 01 02"), rules, db.conShare(), NullProgress()), 3);
    QSqlQuery q(db.conShare());
    q.exec("SELECT ChipStr FROM tmp_ShotQueryResult ORDER BY ChipID");
    QStringList rows;
    while (q.next()) rows << q.value(0).toString();
    EXPECT_EQ(rows, bets);
}

// ---- free selection ---------------------------------------------------------------------------

TEST(RandSelect, PagesCutTheResultAsAsked) {
    StreamDir d;
    TChipStream s(d.Path("r.tmp"));
    std::vector<uint64_t> ten;
    for (int i = 1; i <= 10; ++i) ten.push_back(M(QString::asprintf("%02d 20 21 22 23 + 01 02", i)));
    // A run rewrites the stream, so the input is written again before each one. The parameters are
    // passed by value, so that the caller can change one field and run again.
    auto run = [&](TRandSelectParams p, const std::vector<uint64_t>& in) {
        TResultTools::WriteMasks(s, in);
        return TRandSelectFunc::Run(s, p, NullProgress());
    };
    TRandSelectParams p;
    p.Page = TRandSelectParams::Random;
    p.Scope = TRandSelectParams::Spread;
    // A bet costs 2 yuan, so 6 yuan buys three. Spread over ten records this gives a step of 10 /
    // 3 = 3 and takes the indexes 0, 3 and 6.
    p.Money = "6";
    TRandSelectOutcome o = run(p, ten);
    ASSERT_TRUE(o.Done);
    EXPECT_EQ(TResultTools::ReadMasks(s), (std::vector<uint64_t>{ten[0], ten[3], ten[6]}));
    EXPECT_EQ(o.After, 3);

    p.Scope = TRandSelectParams::Even;
    // Enough for 1000 bets, so the money is no limit here and all five even rows stay. Even rows
    // have odd zero-based indexes. A bet that is not among the ten would give 10 % 2 = 0 and fail.
    p.Money = "2000";
    o = run(p, ten);
    EXPECT_EQ(o.After, 5);
    for (uint64_t m : TResultTools::ReadMasks(s)) EXPECT_EQ((std::find(ten.begin(), ten.end(), m) - ten.begin()) % 2, 1);

    p.Scope = TRandSelectParams::All;
    p.Money = "1"; // below one bet: refused, result untouched
    o = run(p, ten);
    EXPECT_FALSE(o.Done);
    EXPECT_EQ(o.Warning, "对不起，投注金额不能少于一注的金额（2元）！");
    EXPECT_EQ(s.RecordCount, 10);
    // The amount must be a whole number, and this has its own message, apart from the one for too
    // little money.
    p.Money = "12.5";
    o = run(p, ten);
    EXPECT_EQ(o.Warning, "对不起，请正确设置投注金额！");

    // A compound record is split first on the random page: 2000 yuan of 6 + 2 bets keeps 1000.
    std::vector<uint64_t> big;
    for (int i = 0; i < 900; ++i) big.push_back(M("01 02 03 04 05 06 + 01 02"));
    o = run(p = TRandSelectParams{}, big); // the default page deletes rows: nothing listed
    // Counts here are in bets, not records: 900 records of 6 bets each.
    EXPECT_EQ(o.After, 5400);
    p.Page = TRandSelectParams::Random;
    o = run(p, big);
    EXPECT_EQ(o.Before, 5400);
    EXPECT_EQ(o.After, 1000);
    EXPECT_EQ(s.CompoundCount, 0);

    TRandSelectParams c;
    c.Page = TRandSelectParams::Custom;
    // Record numbers count from 1 and both ends belong to the range, so 3 to 5 keeps the indexes
    // 2, 3 and 4.
    c.FromID = "3";
    c.ToID = "5";
    o = run(c, ten);
    EXPECT_EQ(TResultTools::ReadMasks(s), (std::vector<uint64_t>{ten[2], ten[3], ten[4]}));
    EXPECT_EQ(o.After, 3);
    // Switches the page from record numbers to the number of bets in a record. Of the three
    // records just the compound one, with 6 bets, lies within 2 to 999. The total before is 1 + 6
    // + 1 = 8.
    c.FromTo = false;
    c.CountMin = "2";
    c.CountMax = "999";
    std::vector<uint64_t> mixed = {ten[0], M("01 02 03 04 05 06 + 01 02"), ten[1]};
    o = run(c, mixed);
    EXPECT_EQ(TResultTools::ReadMasks(s), (std::vector<uint64_t>{mixed[1]}));
    EXPECT_EQ(o.Before, 8);
    EXPECT_EQ(o.After, 6);
    c.CountMax = "x";
    EXPECT_EQ(run(c, ten).Warning, "对不起，请正确设置选注参数！");

    TRandSelectParams del;
    // Rows 2 and 5 of the six are deleted. Row 99 does not exist and is passed over without an
    // error.
    del.Rows = {"2", "5", "99"};
    run(del, {ten.begin(), ten.begin() + 6});
    EXPECT_EQ(TResultTools::ReadMasks(s), (std::vector<uint64_t>{ten[0], ten[2], ten[3], ten[5]}));
}

TEST(RandSelect, RowNumbersStayAscendingWithoutRepeats) {
    QStringList rows;
    // Zero, empty text and the second 5 are dropped, and the rest is put in its place whatever the
    // order of entry.
    for (const char* t : {"5", "2", "0", "", "5", "9", "3"}) TRandSelectFunc::AddRowNumber(rows, t);
    EXPECT_EQ(rows, QStringList({"2", "3", "5", "9"}));
    EXPECT_EQ(TRandSelectFunc::ReportText(10, 3),
              "自由选注处理完成！\r\n\r\n处理前注数：10 注\r\n处理后注数：3 注\r\n\r\n自由选注后的投注结果将无法保证中奖，请谨慎使用！");
}

// ---- merge and back numbers ---------------------------------------------------------------------

TEST(ResultMerge, CountsEachSingleBetOverTheSources) {
    StreamDir d;
    TTextFile::WriteGbk(d.Path("a.txt"), "01 02 03 04 05 + 01 02\r\n01 02 03 04 05 06 + 01 02\r\n");
    TTextFile::WriteGbk(d.Path("b.txt"), "01 02 03 04 05 + 01 02\r\n11 12 13 14 15 + 03 04\r\n");
    TResultMerge m;
    // Without any source there is nothing to merge, and the call says so by returning false.
    EXPECT_FALSE(m.Merge(NullProgress()));
    // AddFile returns the number of records, so the compound line counts as one. Both calls use
    // the same working file, so the first file's bets must not depend on it afterwards.
    EXPECT_EQ(m.AddFile(d.Path("a.txt"), d.Path("~TempTZ.tmp")), 2);
    EXPECT_EQ(m.AddFile(d.Path("b.txt"), d.Path("~TempTZ.tmp")), 2);
    ASSERT_TRUE(m.Merge(NullProgress()));
    // The third source is the first line of b.txt: the number starts again at 1 for each file.
    EXPECT_EQ(m.Sources[2].ChipNo, 1);
    // The compound 6 + 2 gives six singles, one of them equal to the plain bet.
    ASSERT_EQ(m.Merged.size(), 7u);
    EXPECT_EQ(TResultTools::MaskText(m.Merged[0]), "01 02 03 04 05 + 01 02");
    // The plain bet occurs in both files and once more inside the compound record, which makes 3.
    EXPECT_EQ(m.Counts[0], 3);
    EXPECT_EQ(m.Selected(2, 9), (std::vector<uint64_t>{M("01 02 03 04 05 + 01 02")}));
    // The first argument picks the column, 1 for the bet text and 2 for the count, and true sorts
    // downwards.
    m.SortMerged(1, true);
    EXPECT_EQ(TResultTools::MaskText(m.Merged[0]), "11 12 13 14 15 + 03 04");
    m.SortMerged(2, true);
    EXPECT_EQ(m.Counts[0], 3);
    EXPECT_EQ(m.MergedLines()[0], "1  01 02 03 04 05 + 01 02  3");
}

TEST(ResultMerge, FirstFileAloneWithTwoBetsMerges) {
    StreamDir d;
    TTextFile::WriteGbk(d.Path("a.txt"), "01 02 03 04 05 + 01 02\r\n01 02 03 04 05 + 01 02\r\n");
    TResultMerge m;
    m.AddFile(d.Path("a.txt"), d.Path("~TempTZ.tmp"));
    ASSERT_TRUE(m.Merge(NullProgress()));
    // One file is enough for a merge, and a bet repeated inside it counts for each occurrence.
    EXPECT_EQ(m.Counts, std::vector<int32_t>{2});
}

TEST(BlueReplace, PairsCyclicAndCopyReplacement) {
    // The numbers are sorted before pairing, so the order of entry does not matter. Three numbers
    // give three pairs.
    EXPECT_EQ(TBlueReplace::PairItems({3, 1, 2}), QStringList({"01 02", "01 03", "02 03"}));
    StreamDir d;
    TChipStream s(d.Path("r.tmp"));
    QStringList five;
    for (int i = 1; i <= 5; ++i) five << QString::asprintf("%02d 20 21 22 23 + 11 12", i);
    const std::vector<uint64_t> items{TBlueReplace::ItemBackMask("01 02"), TBlueReplace::ItemBackMask("03 04")};
    TResultTools::WriteMasks(s, Masks(five));
    // In this mode record i gets the item i % 2, so the two items alternate over the five records.
    // The bounds are zero-based and both included.
    TBlueReplace::Replace(s, items, 0, 4, true);
    const QStringList got = Texts(s);
    const char* backs[] = {"01 02", "03 04", "01 02", "03 04", "01 02"};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(got[i].endsWith(backs[i])) << got[i].toStdString();
    EXPECT_EQ(s.CompoundCount, 0);
    EXPECT_EQ(s.TotalBets, 5);

    // Copies of the selected records 2..3; the others stay where they were.
    TResultTools::WriteMasks(s, Masks(five));
    // In the other mode each selected record turns into one copy for each item, in its own place,
    // and its old back numbers are gone. One record before, 2 * 2 copies and two records after
    // make 7.
    TBlueReplace::Replace(s, items, 1, 2, false);
    const QStringList copy = Texts(s);
    ASSERT_EQ(copy.size(), 7);
    EXPECT_EQ(copy[0], five[0]);
    EXPECT_EQ(copy[1], "02 20 21 22 23 + 01 02");
    EXPECT_EQ(copy[2], "02 20 21 22 23 + 03 04");
    EXPECT_EQ(copy[4], "03 20 21 22 23 + 03 04");
    EXPECT_EQ(copy.mid(5), five.mid(3));
    EXPECT_EQ(s.TotalBets, 7);

    // A three-number item makes compound records, and the header says how many.
    TResultTools::WriteMasks(s, Masks(five));
    TBlueReplace::Replace(s, {TBlueReplace::ItemBackMask("01 02 03"), items[0]}, 0, 4, true);
    EXPECT_EQ(s.CompoundCount, 3);
    // Records 0, 2 and 4 get the three back numbers, which hold 3 pairs and so 3 bets each.
    // Records 1 and 3 stay single: 9 + 2 = 11.
    EXPECT_EQ(s.TotalBets, 3 * 3 + 2);
}

// ---- recovery ---------------------------------------------------------------------------------

TEST(FltCallback, RecoversTickedBetsLastFirstAndDropsThemFromTheRejectedFile) {
    StreamDir d;
    const QString rej = d.Path("~FltTZ.tmp");
    QStringList bets;
    for (int i = 1; i <= 6; ++i) bets << QString::asprintf("%02d 20 21 22 23 + 01 02", i);
    {
        // The block closes this stream before the model loads the file and later rewrites it.
        TChipStream r(rej);
        TResultTools::WriteMasks(r, Masks(bets));
    }
    TChipStream result(d.Path("~CurTZ.tmp"));
    TResultTools::WriteMasks(result, Masks({"30 31 32 33 34 + 11 12"}));
    TFltCallbackModel m;
    m.Load(rej);
    EXPECT_EQ(m.ItemCount(), 6);
    m.SetColumns(4);
    EXPECT_EQ(m.rowCount(), 2);
    // Items run down the columns. Six items in four columns need two rows, so row 1 of column 1 is
    // item 1 * 2 + 1 = 3.
    EXPECT_EQ(m.data(m.index(1, 1), Qt::DisplayRole).toString(), bets[3]);
    // Nothing is ticked yet, so the result and the file of rejected bets stay as they are.
    EXPECT_EQ(m.Recover(result, rej), 0);
    for (int i : {1, 3, 4}) m.SetChecked(i, true);
    EXPECT_EQ(m.CheckedCount(), 3);
    EXPECT_EQ(m.Recover(result, rej), 3);
    // The ticked items 1, 3 and 4 are appended behind the existing record, the last one first.
    EXPECT_EQ(Texts(result), QStringList({"30 31 32 33 34 + 11 12", bets[4], bets[3], bets[1]}));
    EXPECT_EQ(result.TotalBets, 4);
    EXPECT_EQ(m.Lines(), QStringList({bets[0], bets[2], bets[5]}));
    {
        // Opens the file again to see that it holds the same bets as the model, in the same order.
        TChipStream r(rej);
        EXPECT_EQ(Texts(r), m.Lines());
    }
    // After a sort the file records still match the items.
    m.SortByText();
    m.SetChecked(2, true); // bets[5]
    EXPECT_EQ(m.Recover(result, rej), 1);
    TChipStream r(rej);
    EXPECT_EQ(Texts(r), QStringList({bets[0], bets[2]}));
    // Ticks the bets that lie wholly within the given numbers. Both remaining ones, with 01 and
    // with 03 before 20 21 22 23, do.
    EXPECT_EQ(m.TickSubChips(M("01 02 03 20 21 22 23 + 01 02")), 2);
    m.DeleteChecked();
    EXPECT_EQ(m.ItemCount(), 0);
    // Loading a file that does not exist gives an empty list.
    m.Load(d.Path("none.tmp"));
    EXPECT_EQ(m.ItemCount(), 0);
}

// ---- bet output ---------------------------------------------------------------------------------

TEST(BetOutput, TicketArgumentsCarryTheFileWithBarsForBlanks) {
    // The terminal ticket has one argument more than the bill, the "0" behind the file. Blanks are
    // replaced in folder names as well as in the file name.
    EXPECT_EQ(TBetOutput::TicketArguments(TBetOutput::Ticket::Terminal, "/home/a b/c d.txt"),
              QStringList({"/home/a|b/c|d.txt", "0", "超级大乐透", "1", TBetOutput::FixedToken()}));
    EXPECT_EQ(TBetOutput::TicketArguments(TBetOutput::Ticket::Bill, "/x/y.txt"),
              QStringList({"/x/y.txt", "超级大乐透", "1", TBetOutput::FixedToken()}));
    EXPECT_EQ(TBetOutput::FixedToken().size(), 7);
}

// Returns an empty array when the archive can't be opened or has no such entry, so a check for
// content then fails instead of crashing.
QByteArray ZipEntry(const QString& file, const char* name) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &err);
    if (!z) return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, name, 0);
        out.resize(qsizetype(st.size));
        zip_fread(f, out.data(), st.size);
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

TEST(BetOutput, SpreadsheetRowsStartAtNineAndCompoundsAreSplit) {
    StreamDir d;
    TChipStream s(d.Path("r.tmp"));
    QRandomGenerator g(3);
    std::vector<uint64_t> bets;
    for (int i = 0; i < 1000; ++i) bets.push_back(RandomBet(g, 35));
    TResultTools::WriteMasks(s, bets);
    ASSERT_EQ(TBetOutput::ExportXlsx(s, d.Path("a.xlsx")), QString());
    const QByteArray sheet = ZipEntry(d.Path("a.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A1:H1\"/>"));
    // The bets begin at row 9, so 1000 of them fill rows 9 to 1008 and row 1009 must not exist.
    EXPECT_TRUE(sheet.contains("<row r=\"1008\""));
    EXPECT_FALSE(sheet.contains("<row r=\"1009\""));
    const QByteArray strings = ZipEntry(d.Path("a.xlsx"), "xl/sharedStrings.xml");
    EXPECT_TRUE(strings.contains(QString("红球5").toUtf8()));
    EXPECT_TRUE(strings.contains(QString("以下投注结果由《dediVantiro》软件提供").toUtf8()));

    TResultTools::WriteMasks(s, Masks({"01 02 03 04 05 06 + 01 02"}));
    ASSERT_EQ(TBetOutput::ExportXlsx(s, d.Path("b.xlsx")), QString());
    // The compound record is written as its 6 single bets, in rows 9 to 14.
    EXPECT_TRUE(ZipEntry(d.Path("b.xlsx"), "xl/worksheets/sheet1.xml").contains("<row r=\"14\""));
    EXPECT_EQ(s.RecordCount, 1); // the result itself is not split

    // 300 records of 7 + 12 bets: 21 * 66 * 300 singles do not fit one sheet.
    TResultTools::WriteMasks(s, std::vector<uint64_t>(800, M("01 02 03 04 05 06 07 + 01 02 03 04 05 06 07 08 09 10 11 12")));
    const QString refused = TBetOutput::ExportXlsx(s, d.Path("c.xlsx"));
    EXPECT_TRUE(refused.startsWith("对不起，投注结果共1108800注，超过了Excel表格所能容纳的")) << refused.toStdString();
    // The size is checked before anything is written, so a refused export leaves no file behind.
    EXPECT_FALSE(QFile::exists(d.Path("c.xlsx")));
}

TEST(BetOutput, ReportAndSettingsTextPrintToPdf) {
    StreamDir d;
    TChipStream s(d.Path("r.tmp"));
    TResultTools::WriteMasks(s, Masks({"01 02 03 04 05 + 01 02", "01 02 03 04 05 06 + 01 02"}));
    TReportLayout l;
    ASSERT_TRUE(TBetOutput::WriteOutput(s, d.Path("TempFile.txt"), true, l));
    const QString report = TTextFile::ReadGbk(d.Path("TempFile.txt"));
    EXPECT_TRUE(report.contains("[投注处理结果]"));
    EXPECT_TRUE(report.contains("01 02 03 04 05 06 + 01 02"));
    // With the flag off there is no report heading: the bets start on the first line, with
    // compound records left whole.
    EXPECT_TRUE(TBetOutput::WriteOutput(s, d.Path("plain.txt"), false, l));
    EXPECT_EQ(TChipStream::ReadLines(d.Path("plain.txt")).mid(0, 2),
              QStringList({"01 02 03 04 05 + 01 02", "01 02 03 04 05 06 + 01 02"}));
    TTextFile::WriteGbk(d.Path("set.txt"), QString());
    // With false the empty file stays empty and the call still succeeds. With true the result
    // heading is put in front even though there is no text below it.
    ASSERT_TRUE(TBetOutput::PrependHeader(d.Path("set.txt"), false));
    EXPECT_TRUE(TTextFile::ReadGbk(d.Path("set.txt")).isEmpty());
    ASSERT_TRUE(TBetOutput::PrependHeader(d.Path("set.txt"), true));
    EXPECT_TRUE(TTextFile::ReadGbk(d.Path("set.txt")).startsWith("[投注结果信息]\r\n彩票名称：超级大乐透\r\n"));
    QPrinter printer;
    // PDF output needs no printer on the machine that runs the test.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(d.Path("out.pdf"));
    ASSERT_TRUE(TBetOutput::PrintTextFile(d.Path("TempFile.txt"), printer));
    QFile pdf(d.Path("out.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Checks the signature at the start of the file, which shows that a PDF was written but says
    // nothing about its pages.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

} // namespace
