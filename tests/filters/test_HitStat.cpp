// Hits of a result against compounds in one pass: the figures of a small result worked by hand,
// the pass against a plain count per compound over results of every shape, zero divisors,
// cancel, read errors and the page.
#include "catalogue_support.h"
#include "unt_ChipStream.h"
#include "unt_HitStat.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <numeric>
#include <gtest/gtest.h>

using namespace dv;
using namespace dvtest;

namespace {

// Copies the first kChipRecordSize bytes of each mask as they lie in memory, so on a little-endian
// host a record holds the low bytes of its mask.
std::vector<TBinChipF> Records(const std::vector<uint64_t>& masks) {
    std::vector<TBinChipF> out(masks.size());
    for (size_t i = 0; i < masks.size(); ++i) std::memcpy(out[i].data(), &masks[i], kChipRecordSize);
    return out;
}

// The reference for the one-pass count: each bet is intersected with each compound on its own,
// with no use of runs, chunks or threads. Hits are capped at 7, the last bucket of the histogram.
std::vector<THitStat::THistogram> Plain(const std::vector<uint64_t>& bets, const std::vector<uint64_t>& compounds) {
    std::vector<THitStat::THistogram> out(compounds.size(), THitStat::THistogram{});
    for (size_t c = 0; c < compounds.size(); ++c)
        for (uint64_t b : bets) ++out[c][size_t(std::min(PopCount64(b & compounds[c]), 7))];
    return out;
}

// Every back pair of the first `fronts` front combinations in generation order: runs of 66.
std::vector<uint64_t> SplitFronts(int fronts) {
    std::vector<uint64_t> out;
    // Zero-based front numbers, kept strictly ascending; bit n stands for number n + 1.
    int idx[5] = {0, 1, 2, 3, 4};
    for (int f = 0; f < fronts; ++f) {
        uint64_t front = 0;
        for (int i : idx) front |= uint64_t(1) << i;
        // Back numbers occupy bits 40 to 51, clear of the front bits 0 to 34. The 12 * 11 / 2
        // pairs make the run of 66.
        for (int a = 0; a < 12; ++a)
            for (int b = a + 1; b < 12; ++b) out.push_back(front | (uint64_t(1) << (40 + a)) | (uint64_t(1) << (40 + b)));
        // Steps to the next combination. Position i can rise no further than 30 + i, so the
        // rightmost one below its limit is raised and those after it restart just behind it:
        // {0,1,2,3,34} becomes {0,1,2,4,5}. The last combination has no successor, so fronts must
        // stay below their total number.
        int i = 4;
        while (i >= 0 && idx[i] == 30 + i) --i;
        ++idx[i];
        for (int j = i + 1; j < 5; ++j) idx[j] = idx[j - 1] + 1;
    }
    return out;
}

// Answers false to the first `polls` questions and true from then on; with 0 the very first poll
// cancels.
class TCancelAfter : public IProgressSink {
public:
    explicit TCancelAfter(int polls) : FLeft(polls) {}
    void SetMax(int64_t) override {}
    void SetPosition(int64_t) override {}
    void SetInfo(const QString&) override {}
    bool Cancelled() override { return --FLeft < 0; }

private:
    int FLeft;
};

// Serves the block at position 0 and fails for every later one, so a pass needs more than one
// chunk to meet the error. It keeps a reference and hands out pointers into the caller's vector,
// which must outlive it.
class TFailingSource : public IChipSource {
public:
    explicit TFailingSource(const std::vector<TBinChipF>& r) : FRecords(r) {}
    int64_t Count() const override { return int64_t(FRecords.size()); }
    const TBinChipF* Fetch(int64_t first, size_t, TBinChipF*, QString& error) override {
        if (first > 0) {
            error = QStringLiteral("磁盘读取错误");
            return nullptr;
        }
        return FRecords.data();
    }

private:
    const std::vector<TBinChipF>& FRecords;
};

} // namespace

TEST(HitStat, TenBetsOfWhichFourShareTwoNumbersGiveTheFiguresWorkedByHand) {
    const uint64_t compound = BetMask("01 02 03 04 05 06");
    std::vector<uint64_t> bets;
    // Only 01 and 02 lie in the compound. The back numbers 01 02 add nothing, because the compound
    // has no back part.
    for (int i = 0; i < 4; ++i) bets.push_back(BetMask(QStringLiteral("01 02 %1 %2 %3 + 01 02").arg(20 + i).arg(25 + i).arg(30 + i)));
    for (int i = 0; i < 6; ++i) bets.push_back(BetMask(QStringLiteral("10 11 %1 %2 %3 + 03 04").arg(20 + i).arg(26 + i).arg(30 + i)));
    const auto records = Records(bets);
    TMemoryChipSource source(records.data(), int64_t(records.size()));
    std::vector<THitStat::THistogram> hist;
    QString error;
    ASSERT_TRUE(THitStat::Count(source, {compound}, hist, NullProgress(), error));
    EXPECT_EQ(hist[0], (THitStat::THistogram{6, 0, 4, 0, 0, 0, 0, 0}));
    const QString rows = THitStat::CompoundRows(1, hist[0], 10);
    // The average is (6 * 0 + 4 * 2) / 10 = 0.80; the shares below are 6 / 10 and 4 / 10.
    EXPECT_TRUE(rows.contains("<td nowrap rowspan=2>0.80</td>")) << rows.toStdString();
    EXPECT_TRUE(rows.contains("<font color=\"#aa0000\">60.00</font>"));
    EXPECT_TRUE(rows.contains("<font color=\"#aa0000\">40.00</font>"));
    EXPECT_TRUE(rows.startsWith("<tr align=\"center\"><td nowrap rowspan=2><b>1</b></td><td>结果注数</td><td>6</td><td>0</td><td>4</td>"));
}

TEST(HitStat, OnePassAgreesWithAPlainCountPerCompoundForEveryShapeOfResult) {
    // Compounds with and without back numbers, several distinct back parts, a front-only one
    // and one of all numbers (hits above 7 are impossible for single bets, 7 the most).
    const std::vector<uint64_t> compounds = {
        BetMask("01 02 03 04 05 06 07 08 09 10"), BetMask("01 05 09 13 17 21 25 29 33 + 01 02"),
        BetMask("02 04 06 08 + 03 05 07 09 11"), BetMask("01 02 03 04 05 + 01 02"),
        BetMask("30 31 32 33 34 35 + 12"), BetMask("01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 "
                                                   "21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 + 01 02 03 04 05 06 "
                                                   "07 08 09 10 11 12")};
    const std::vector<uint64_t> split = SplitFronts(80);
    std::vector<uint64_t> shuffled = split;
    // The order differs from run to run, but the expected figures come from the same bets and do
    // not depend on it.
    std::shuffle(shuffled.begin(), shuffled.end(), *QRandomGenerator::global());
    std::vector<uint64_t> sparse; // runs of one and two bets
    // A step of 33 keeps two bets of each run of 66; chunks of 5 then cut some of these pairs
    // apart.
    for (size_t i = 0; i < split.size(); i += 33) sparse.push_back(split[i]);
    std::vector<uint64_t> filtered; // runs whose back pairs differ from front to front
    // Drops one bet in five, at a place that moves with the front: offsets 0, 5, 10 in the first
    // run, 1, 6, 11 in the second.
    for (size_t i = 0; i < split.size(); ++i)
        if ((i * 7 + i / 66) % 5 != 0) filtered.push_back(split[i]);
    std::vector<uint64_t> fewBacks; // runs of bets with one back number or none
    for (size_t i = 0; i < split.size(); i += 66) {
        const uint64_t front = split[i] & kFrontMaskBits;
        for (int x = 0; x < 12; ++x) fewBacks.push_back(front | (uint64_t(1) << (40 + x)));
        // Five identical bets per front: duplicates must each be counted.
        for (int k = 0; k < 5; ++k) fewBacks.push_back(front);
    }
    struct Case {
        const char* name;
        const std::vector<uint64_t>* bets;
        int threads;
        int chunk;
    };
    // 37 does not divide 66, so chunks begin and end inside runs: the second covers bets 37 to 73
    // and so spans two fronts.
    const Case cases[] = {{"split, one thread", &split, 1, 1 << 16}, {"split, four threads, chunks across runs", &split, 4, 37},
                          {"shuffled", &shuffled, 3, 100},           {"sparse runs", &sparse, 2, 5},
                          {"filtered back pairs", &filtered, 2, 1000}, {"one back number or none", &fewBacks, 3, 50}};
    for (const Case& c : cases) {
        const auto records = Records(*c.bets);
        TMemoryChipSource source(records.data(), int64_t(records.size()));
        std::vector<THitStat::THistogram> hist;
        QString error;
        ASSERT_TRUE(THitStat::Count(source, compounds, hist, NullProgress(), error, {c.threads, c.chunk})) << c.name;
        EXPECT_EQ(hist, Plain(*c.bets, compounds)) << c.name;
        // Every bet falls into exactly one bucket, so each compound's buckets add up to the number
        // of bets.
        for (const THitStat::THistogram& h : hist)
            EXPECT_EQ(std::accumulate(h.begin(), h.end(), int64_t(0)), int64_t(c.bets->size())) << c.name;
    }
}

TEST(HitStat, NoBetsGiveZeroFiguresInsteadOfADivisionByZero) {
    const THitStat::THistogram empty{};
    EXPECT_EQ(THitStat::Average(empty, 0), 0.0);
    EXPECT_EQ(THitStat::Percent(0, 0), 0.0);
    const QString rows = THitStat::CompoundRows(1, empty, 0);
    EXPECT_TRUE(rows.contains("<td nowrap rowspan=2>0.00</td>"));
    EXPECT_FALSE(rows.contains("nan")) << rows.toStdString();
    EXPECT_FALSE(rows.contains("inf"));
}

TEST(HitStat, CancelAndReadErrorsEndThePassWithoutFigures) {
    const auto records = Records(SplitFronts(200));
    {
        TMemoryChipSource source(records.data(), int64_t(records.size()));
        std::vector<THitStat::THistogram> hist;
        QString error;
        TCancelAfter cancel(0);
        EXPECT_FALSE(THitStat::Count(source, {BetMask("01 02")}, hist, cancel, error, {2, 16}));
        // Both endings return false; the empty error text tells a cancel from a failed read.
        EXPECT_TRUE(error.isEmpty());
    }
    {
        TFailingSource source(records);
        std::vector<THitStat::THistogram> hist;
        QString error;
        // 13200 records in chunks of 64 need many fetches beyond position 0, where the source
        // fails.
        EXPECT_FALSE(THitStat::Count(source, {BetMask("01 02")}, hist, NullProgress(), error, {2, 64}));
        EXPECT_EQ(error, QStringLiteral("磁盘读取错误"));
    }
}

TEST(HitStat, AnOpenStreamIsReadThroughItsOwnCounter) {
    // Declared before the stream so that it is destroyed after it, when the directory is removed.
    QTemporaryDir dir;
    TChipStream s(dir.path() + "/r.slf");
    {
        // The inner block ends the writer's life before the stream is read.
        TChipWriter w(s);
        for (uint64_t m : SplitFronts(3)) w.AddMask(m);
        w.Commit();
    }
    TOpenStreamSource source(s);
    EXPECT_EQ(source.Count(), 198);
    std::vector<THitStat::THistogram> hist;
    QString error;
    ASSERT_TRUE(THitStat::Count(source, {BetMask("01 02 03 04 05 + 01")}, hist, NullProgress(), error, {3, 10}));
    // The front 01-05 gives 5 hits, or 6 in the 11 pairs holding back 01; the other two fronts
    // give 4 or 5. That makes 110 bets with 4 hits, 77 with 5 and 11 with 6.
    EXPECT_EQ(hist, Plain(SplitFronts(3), {BetMask("01 02 03 04 05 + 01")}));
}

TEST(HitStat, PageTakesTheFirstPlaceholdersOfTheTemplateOnly) {
    // The caption is escaped while the rows go in as markup. A placeholder inside the inserted
    // rows, or a second one in the template, must stay as it is.
    const QString page = THitStat::FillPage("<h1>#caption#</h1><table>#content#</table>#updatetime# #content#", "匹配<分布>",
                                            "<tr><td>#caption#</td></tr>", "2024-03-11 10:00:00");
    EXPECT_EQ(page, "<h1>匹配&lt;分布&gt;</h1><table><tr><td>#caption#</td></tr></table>2024-03-11 10:00:00 #content#");
    // No template: the rows in a table of their own.
    const QString bare = THitStat::FillPage(QString(), "x", "<tr><td>1</td></tr>", "t");
    EXPECT_TRUE(bare.contains("<table") && bare.contains("<tr><td>1</td></tr></table>"));
}
