/*
 * Checks that a filter run gives the same kept and rejected bets whatever the number of threads,
 * the chunk size or the use of dependency masks, and that files are replaced only by a completed
 * run. Random or ordered bets go to Run with sinks in memory, or to RunFile with stream files, and
 * the results are compared with a reference run or with the factory asked bet by bet. The FnFilter
 * lambdas read the current bet from the globals FltChipF and FltChipD, so code that calls the
 * factory directly must set them first. Filters may carry state, so each compared run gets a
 * filter set of its own.
 */
#include "dv_test_support.h"
#include "filter_test_types.h"
#include "unt_AppPath.h"
#include "Filter_Comm_Base.h"
#include "unt_FilterRun.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <atomic>
#include <bit>
#include <functional>
#include <memory>
#include <mutex>

using dv::TFilterFactory;
using dv::TFilterRun;

namespace {

// Sets random bits until the front zone holds five and the back zone two. Front number n is bit
// n-1, so the front uses bits 0 to 34; back number n is bit 39+n, so the back uses bits 40 to 51.
// A repeated draw changes nothing and the loop goes on.
TBinChipF RandomBet(QRandomGenerator& rng) {
    uint64_t m = 0;
    while (FrontBitCount(m) < 5) m |= uint64_t(1) << rng.bounded(35);
    while (BackBitCount(m) < 2) m |= uint64_t(1) << (40 + rng.bounded(12));
    return MaskChip(m);
}

std::vector<TBinChipF> RandomBets(int n, quint32 seed) {
    QRandomGenerator rng(seed);
    std::vector<TBinChipF> v;
    v.reserve(size_t(n));
    for (int i = 0; i < n; ++i) v.push_back(RandomBet(rng));
    return v;
}

// Keeps the records in order of arrival, so comparing two sinks compares the order of the bets as
// well as their values.
class VectorSink : public dv::IChipSink {
public:
    std::vector<TBinChipF> Records;
    bool Append(const TBinChipF* r, size_t n) override {
        Records.insert(Records.end(), r, r + n);
        return true;
    }
};

class CountingProgress : public dv::IProgressSink {
public:
    int64_t Max = -1, Last = -1;
    int CancelAfter = -1; // positions reported before cancelling; -1 never
    int Positions = 0;
    void SetMax(int64_t m) override { Max = m; }
    void SetPosition(int64_t p) override {
        // An equal position is allowed, a smaller one is not: on several threads chunks may finish
        // out of order, and the reported position must still not go back.
        EXPECT_GE(p, Last);
        Last = p;
        ++Positions;
    }
    void SetInfo(const QString&) override {}
    // The test is "greater than", so CancelAfter 3 cancels once the fourth position has been
    // reported.
    bool Cancelled() override { return CancelAfter >= 0 && Positions > CancelAfter; }
};

int FrontSum() {
    int s = 0;
    for (int i = 0; i < 5; ++i) s += FltChipD[i];
    return s;
}

// A filter set with members, non-members, a tolerance range and, optionally, a filter that is
// not thread-safe in the middle, which records every bet it is asked about.
struct TestSet {
    TFilterFactory Factory;
    std::vector<uint64_t> SeenBySerial;
    explicit TestSet(bool withSerial, int totalMin, int totalMax) {
        auto a = std::make_unique<dvtest::FnFilter>([](int32_t& o, int32_t&) { o = FrontSum() % 5 == 0; });
        a->InTotalErr = true;
        auto b = std::make_unique<dvtest::FnFilter>([](int32_t& o, int32_t& s) {
            // The own count is 2 when the back numbers add up to a multiple of 3, such as 4 + 5,
            // and with CountAsOne off it enters the total as 2. The super count runs from 0 to 3,
            // so against the range 0..2 only a remainder of 3 lies outside, for example a first
            // front number of 7.
            o = (FltChipD[5] + FltChipD[6]) % 3 == 0 ? 2 : 0;
            s = FltChipD[0] % 4;
        });
        b->InTotalErr = true;
        b->CountAsOne = false;
        b->SupErrOn = true;
        b->SupErrMin = 0;
        b->SupErrMax = 2;
        // Fails a bet whose front numbers lie close together: 3 to 14 gives 11, which is under 12.
        // It is not made a member of the total, so this rejects the bet by itself.
        auto c = std::make_unique<dvtest::FnFilter>([](int32_t& o, int32_t&) { o = FltChipD[4] - FltChipD[0] < 12; });
        Factory.AddFilter(std::move(a));
        Factory.AddFilter(std::move(b));
        if (withSerial) {
            // The lambda writes into this TestSet through the captured pointer, so a set must not
            // be copied or moved once it is built.
            auto s = std::make_unique<dvtest::FnFilter>(
                [this](int32_t& o, int32_t&) {
                    const uint64_t m = ChipMask(FltChipF);
                    SeenBySerial.push_back(m);
                    // depends on what it saw before, as a plug-in with state may
                    o = (SeenBySerial.size() % 11 == 0) ? 1 : 0;
                },
                false);
            s->InTotalErr = true;
            Factory.AddFilter(std::move(s));
        }
        Factory.AddFilter(std::move(c));
        for (int i = 0; i < Factory.GetCount(); ++i) {
            // Prepare() would reset the ranges set above; these test types need no parsing.
        }
        Factory.SetTotalErr(true, totalMin, totalMax);
    }
};

} // namespace

TEST(FilterRun, AllThreadsGiveTheOneThreadResult) {
    const struct { int bets; bool serial; int min, max; int chunk; quint32 seed; } cases[] = {
        {20000, false, 0, 2, 1000, 1},
        {20000, true, 0, 2, 700, 2},
        {2000, true, 1, 3, 1, 3},      // one bet per chunk
        {5000, false, 0, 0, 4096, 4},
        {1, true, 0, 1, 1000, 5},
        {0, false, 0, 1, 1000, 6},
    };
    for (const auto& c : cases) {
        const auto bets = RandomBets(c.bets, c.seed);
        TestSet one(c.serial, c.min, c.max), all(c.serial, c.min, c.max);
        VectorSink k1, r1, k2, r2;
        CountingProgress p1, p2;
        const auto res1 = TFilterRun::Run(one.Factory, bets.data(), int64_t(bets.size()), k1, r1, p1, {1, c.chunk});
        const auto res2 = TFilterRun::Run(all.Factory, bets.data(), int64_t(bets.size()), k2, r2, p2, {8, c.chunk});
        ASSERT_TRUE(res1.Ok) << res1.Error.toStdString();
        ASSERT_TRUE(res2.Ok) << res2.Error.toStdString();
        EXPECT_EQ(res1.Kept + res1.Rejected, c.bets);
        EXPECT_EQ(res2.Kept, res1.Kept);
        EXPECT_TRUE(k1.Records == k2.Records) << "seed " << c.seed;
        EXPECT_TRUE(r1.Records == r2.Records) << "seed " << c.seed;
        EXPECT_EQ(one.SeenBySerial, all.SeenBySerial); // same bets, same order
        EXPECT_EQ(p2.Max, c.bets);
        // Last starts at -1, so even the case without bets has to report position 0 at least once.
        EXPECT_EQ(p2.Last, c.bets);

        // And the same as asking the factory bet by bet.
        std::vector<TBinChipF> kept;
        TestSet ref(c.serial, c.min, c.max);
        for (const TBinChipF& b : bets) {
            // IsRejected gets an empty text below, so the bet reaches the filters only through the
            // globals, and both must be set before the call.
            FltChipF = b;
            const uint64_t m = ChipMask(b);
            TBinChipD d;
            int k = 0;
            // Walks the front bits and then the back bits upward, so d[0] to d[4] are the front
            // numbers and d[5] and d[6] the back numbers, each in ascending order. The filters of
            // TestSet rely on these positions, for example for the span d[4] - d[0].
            for (int n = 1; n <= 35; ++n) if (m >> (n - 1) & 1) d[k++] = uint8_t(n);
            for (int n = 1; n <= 12; ++n) if (m >> (39 + n) & 1) d[k++] = uint8_t(n);
            FltChipD = d;
            if (!ref.Factory.IsRejected(dv::TBetText())) kept.push_back(b);
        }
        EXPECT_TRUE(kept == k1.Records) << "seed " << c.seed;
        if (c.bets >= 1000) {
            EXPECT_FALSE(k1.Records.empty()); // the set both keeps and rejects
            EXPECT_FALSE(r1.Records.empty());
        }
    }
}

// A compound, or a record with a number the game does not have, is no single bet for the run.
TEST(FilterRun, RecordsThatAreNoSingleBetStopTheRun) {
    // six front numbers; a number 36; a bit above the back zone
    for (const uint64_t extra : {uint64_t(0x3f), uint64_t(1) << 35, uint64_t(1) << 52}) {
        auto bets = RandomBets(3000, 9);
        // The bad record lies well inside the input: with chunks of 256 it is in the tenth, as 9 *
        // 256 = 2304. The error must therefore come out of a later chunk too. OR-ing in 0x3f sets
        // front numbers 1 to 6, which makes at least six.
        bets[2500] = MaskChip(ChipMask(bets[2500]) | extra);
        for (int threads : {1, 4}) {
            TestSet set(false, 0, 9);
            VectorSink k, r;
            CountingProgress p;
            const auto res = TFilterRun::Run(set.Factory, bets.data(), int64_t(bets.size()), k, r, p, {threads, 256});
            EXPECT_FALSE(res.Ok);
            EXPECT_FALSE(res.Cancelled);
            EXPECT_EQ(res.Error, "投注结果中含有复式投注，请先进行复式分解！") << std::hex << extra;
        }
    }
}

namespace {
// Builds a stream file: a 32-byte header that begins with the record count twice, the record size
// and the compound value as 32-bit integers, then 7 bytes per record. The parameters compound and
// size change only the header, so a caller can make it disagree with the data.
QByteArray StreamBytes(const std::vector<TBinChipF>& bets, int compound = 0, int size = 7) {
    QByteArray b(32, 0);
    const int32_t head[4] = {int32_t(bets.size()), int32_t(bets.size()), size, compound};
    memcpy(b.data(), head, sizeof head);
    b.append(reinterpret_cast<const char*>(bets.data()), qsizetype(bets.size() * 7));
    return b;
}
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
} // namespace

TEST(FilterRun, StreamFilesAreReplacedOnlyBySuccess) {
    const auto bets = RandomBets(50000, 11);
    const QString in = dv::TAppPath::Resolve("~CurTZ.tmp");
    const QString rej = dv::TAppPath::Resolve("~FltTZ.tmp");
    const QByteArray original = StreamBytes(bets);
    WriteFile(in, original);
    WriteFile(rej, "old rejected");

    // Cancelled half-way: every file as it was.
    {
        TestSet set(true, 0, 2);
        CountingProgress p;
        p.CancelAfter = 3;
        const auto res = TFilterRun::RunFile(set.Factory, in, in, rej, p, {4, 1000});
        EXPECT_TRUE(res.Cancelled);
        EXPECT_EQ(ReadFile(in), original);
        EXPECT_EQ(ReadFile(rej), QByteArray("old rejected"));
    }
    // Kept bets back into the input file itself, rejected ones beside it.
    {
        TestSet set(true, 0, 2);
        VectorSink k, r;
        CountingProgress p;
        const auto ref = TFilterRun::Run(set.Factory, bets.data(), int64_t(bets.size()), k, r, p, {1, 1000});
        // A new set is needed because the serial filter rejects by its own running count. The
        // first set has already counted through a whole run and would fail different bets.
        TestSet set2(true, 0, 2);
        CountingProgress p2;
        const auto res = TFilterRun::RunFile(set2.Factory, in, in, rej, p2, {0, 1000});
        ASSERT_TRUE(res.Ok) << res.Error.toStdString();
        // Comparing whole files covers header and records at once: the new header must give the
        // number of kept bets, not the 50000 of the input.
        EXPECT_EQ(ReadFile(in), StreamBytes(k.Records));
        EXPECT_EQ(ReadFile(rej), StreamBytes(r.Records));
        EXPECT_EQ(res.Kept, ref.Kept);
    }
    // Bad headers are refused and change nothing.
    const struct { QByteArray bytes; } bad[] = {
        {StreamBytes(bets, 0, 8)},                   // record size
        {StreamBytes(bets).left(32 + 7 * 100 + 3)},  // count does not match the size
        {StreamBytes(bets, 5)},                      // compound records
        {QByteArray(10, 0)},
    };
    // The shortened file has 100 records and 3 loose bytes under a header that says 50000, and the
    // last one is shorter than a header. For each of them the input and the old output must stay
    // byte for byte.
    for (const auto& b : bad) {
        WriteFile(in, b.bytes);
        WriteFile(rej, "old rejected");
        TestSet set(false, 0, 2);
        CountingProgress p;
        const auto res = TFilterRun::RunFile(set.Factory, in, in, rej, p, {4, 1000});
        EXPECT_FALSE(res.Ok);
        EXPECT_FALSE(res.Error.isEmpty());
        EXPECT_EQ(ReadFile(in), b.bytes);
        EXPECT_EQ(ReadFile(rej), QByteArray("old rejected"));
    }
}

TEST(FilterRun, CommonRowsOnAllThreadsMatchOneThread) {
    // Bets in split order (the back pairs of one front follow each other, so the per-front
    // cache answers most bets) and in random order; strict, tolerant and back-zone rows.
    std::vector<TBinChipF> ordered;
    // The size is tested in the three outer loops only, so the d and e loops of the current a, b,
    // c are finished and the list ends somewhat above 150000.
    for (int a = 0; a < 35 && ordered.size() < 150000; ++a)
        for (int b = a + 1; b < 35 && ordered.size() < 150000; ++b)
            for (int c = b + 1; c < 35 && ordered.size() < 150000; ++c)
                for (int d = c + 1; d < 35; ++d)
                    for (int e = d + 1; e < 35; ++e)
                        for (int x = 0; x < 12; ++x)
                            for (int y = x + 1; y < 12; ++y)
                                ordered.push_back(MaskChip(uint64_t(1) << a | uint64_t(1) << b | uint64_t(1) << c |
                                                           uint64_t(1) << d | uint64_t(1) << e |
                                                           uint64_t(1) << (40 + x) | uint64_t(1) << (40 + y)));
    const std::vector<TBinChipF> random = RandomBets(60000, 21);
    const QString text = "R|奇号个数:2~4;B|号码和值:60~130;R|AC值:3~6;B|大号个数:1~4;R|连号个数:0~1;";
    for (const std::vector<TBinChipF>* bets : std::initializer_list<const std::vector<TBinChipF>*>{&ordered, &random}) {
        std::vector<TBinChipF> kept[2], rejected[2];
        for (int run = 0; run < 2; ++run) {
            TFilterFactory f;
            auto* comm = static_cast<dv::TCommFilterBase*>(f.CreateFilter("常用过滤"));
            comm->FltText = text;
            // Two of the five rows are named as tolerant. With the total range 0..1 a bet may
            // break one of these two and stay, while a broken strict row rejects it.
            comm->ErrItems = "号码和值|连号个数|";
            f.SetTotalErr(true, 0, 1);
            ASSERT_TRUE(f.PrepareAll());
            VectorSink k, r;
            CountingProgress p;
            const auto res = TFilterRun::Run(f, bets->data(), int64_t(bets->size()), k, r, p, {run == 0 ? 1 : 8, 5000});
            ASSERT_TRUE(res.Ok);
            kept[run] = std::move(k.Records);
            rejected[run] = std::move(r.Records);
        }
        EXPECT_FALSE(kept[0].empty());
        EXPECT_FALSE(rejected[0].empty());
        EXPECT_TRUE(kept[0] == kept[1]);
        EXPECT_TRUE(rejected[0] == rejected[1]);
    }
}

namespace {
// A built-in style filter: judges the bet given as an argument, says what its count depends
// on, and counts how often it was asked (shared by its worker copies).
class MaskFilter : public dv::TSupFilter {
public:
    using Fn = std::function<int32_t(uint64_t)>;
    MaskFilter(Fn fn, uint64_t depends, std::shared_ptr<std::atomic<int64_t>> calls)
        : FFn(std::move(fn)), FDepends(depends), FCalls(std::move(calls)) {}
    // The bet arrives as an argument, so CheckBet must work from it and not from FltChipF or
    // FltChipD.
    bool JudgesBetArgument() const override { return true; }
    void CheckBet(const dv::TBet& bet, int32_t& own, int32_t& super) override {
        ++*FCalls;
        own = FFn(bet.Mask());
        super = 0;
    }
    // This is a promise that bets which agree on these bits get the same count. FrontRule reads
    // front bits only and may name the front mask. If a mask left out a bit that the rule reads, a
    // count could be reused for a bet it does not fit.
    uint64_t CountDependsOn() const override { return FDepends; }
    DV_FILTER_CLONE(MaskFilter)

private:
    MaskFilter(const MaskFilter&) = default;
    Fn FFn;
    uint64_t FDepends;
    std::shared_ptr<std::atomic<int64_t>> FCalls;
};

// Each round clears the lowest set bit. Bit p stands for number p - offset + 1, so bit 0 with
// offset 0 gives 1 and bit 41 with offset 40 gives 2.
int NumberSum(uint64_t bits, int offset) {
    int s = 0;
    for (; bits; bits &= bits - 1) s += std::countr_zero(bits) - offset + 1;
    return s;
}
int32_t FrontRule(uint64_t m) { return NumberSum(m & kFrontMaskBits, 0) % 3 == 0; }
int32_t BackRule(uint64_t m) { return (NumberSum(m & kFrontMaskBits, 0) + NumberSum(m & kBackMaskBits, 40)) % 4 == 0; }

// Fronts in split order, each with its 66 back pairs (a few bets twice), up to n bets.
std::vector<TBinChipF> SplitOrder(size_t n) {
    std::vector<TBinChipF> v;
    for (int a = 0; a < 35 && v.size() < n; ++a)
        for (int b = a + 1; b < 35 && v.size() < n; ++b)
            for (int c = b + 7; c < 35 && v.size() < n; c += 3)
                for (int d = c + 1; d < 35 && v.size() < n; d += 5)
                    for (int e = d + 1; e < 35 && v.size() < n; e += 4)
                        for (int x = 0; x < 12; ++x)
                            for (int y = x + 1; y < 12; ++y) {
                                v.push_back(MaskChip(uint64_t(1) << a | uint64_t(1) << b | uint64_t(1) << c |
                                                     uint64_t(1) << d | uint64_t(1) << e | uint64_t(1) << (40 + x) |
                                                     uint64_t(1) << (40 + y)));
                                // Repeats the last bet whenever the size reaches a multiple of
                                // 997, so equal neighbours occur as well. The size is then one
                                // higher, so the test does not fire twice for the same point.
                                if (v.size() % 997 == 0) v.push_back(v.back());
                            }
    return v;
}
} // namespace

// Each case and input runs four times, with 1 or 8 threads and with the mask ignored or used. The
// first result becomes the reference, and the other three must match it byte for byte.
TEST(FilterRun, DependencyMasksAndThreadsGiveTheSameFiles) {
    struct Member { MaskFilter::Fn fn; uint64_t depends; bool tolerant; };
    const uint64_t front = kFrontMaskBits, both = kFrontMaskBits | kBackMaskBits, all = kChipAllBits;
    const struct {
        const char* name;
        std::vector<Member> members;
        bool serialTail;
        int min, max;
    } cases[] = {
        {"front only, says so", {{FrontRule, front, false}}, false, 0, 0},
        {"back numbers, says so", {{BackRule, both, false}}, false, 0, 0},
        {"back numbers, says nothing", {{BackRule, all, true}}, false, 0, 0},
        {"front strict, back tolerant, tail", {{FrontRule, front, false}, {BackRule, both, true}}, true, 0, 1},
        {"two tolerant, minimum", {{BackRule, both, true}, {FrontRule, front, true}}, false, 1, 2},
    };
    const std::vector<TBinChipF> inputs[] = {SplitOrder(60000), RandomBets(30000, 31)};
    const QString in = dv::TAppPath::Resolve("~dep_in.tmp");
    for (const auto& c : cases) {
        for (const auto& bets : inputs) {
            WriteFile(in, StreamBytes(bets));
            QByteArray reference[2];
            for (int threads : {1, 8}) {
                for (bool useMask : {false, true}) {
                    auto calls = std::make_shared<std::atomic<int64_t>>(0);
                    TFilterFactory f;
                    for (const Member& m : c.members) {
                        auto filter = std::make_unique<MaskFilter>(m.fn, m.depends, calls);
                        filter->InTotalErr = m.tolerant;
                        f.AddFilter(std::move(filter));
                    }
                    if (c.serialTail)
                        f.AddFilter(std::make_unique<dvtest::FnFilter>(
                            [](int32_t& o, int32_t&) { o = FltChipD[6] == 12; }, false));
                    f.SetTotalErr(true, c.min, c.max);
                    const QString kept = dv::TAppPath::Resolve("~dep_kept.tmp"), rej = dv::TAppPath::Resolve("~dep_rej.tmp");
                    CountingProgress p;
                    TFilterRun::TOptions o;
                    o.Threads = threads;
                    o.ChunkRecords = 4000;
                    o.UseCountDepends = useMask;
                    const auto res = TFilterRun::RunFile(f, in, kept, rej, p, o);
                    ASSERT_TRUE(res.Ok) << c.name << ": " << res.Error.toStdString();
                    const QByteArray out[2] = {ReadFile(kept), ReadFile(rej)};
                    if (reference[0].isEmpty()) {
                        reference[0] = out[0];
                        reference[1] = out[1];
                        // A file of 32 bytes is a header without records, so a larger one proves
                        // that at least one bet went each way.
                        EXPECT_GT(out[0].size(), 32) << c.name; // both kept and rejected bets
                        EXPECT_GT(out[1].size(), 32) << c.name;
                    }
                    EXPECT_EQ(out[0], reference[0]) << c.name << ", threads " << threads << ", mask " << useMask;
                    EXPECT_EQ(out[1], reference[1]) << c.name << ", threads " << threads << ", mask " << useMask;
                    // A front-only filter alone over split order is asked about once per front
                    // (and once more where a block or chunk cuts a front's run).
                    if (c.members.size() == 1 && c.members[0].depends == front && &bets == &inputs[0]) {
                        // One call per front would be 1/66 of the bets. The limit of 1/40 leaves
                        // room for fronts that a block or chunk cuts in two. Without the mask the
                        // count must equal the number of bets exactly, repeated ones included.
                        if (useMask) EXPECT_LT(*calls, int64_t(bets.size()) / 40) << "threads " << threads;
                        else EXPECT_EQ(*calls, int64_t(bets.size()));
                    }
                }
            }
        }
    }
}
