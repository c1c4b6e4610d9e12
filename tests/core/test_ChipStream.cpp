/*
 * Checks the binary side of a chip stream: a 32-byte header with four counters, then records of
 * seven bytes that hold front and back numbers as bits. Records are built from number lists
 * without the text codec, and the results are compared with the stream's counters, its records and
 * the raw bytes of its file. Files written by hand with wrong headers or records test the loaders.
 * Cancelled splits and writes under a file size limit test that a failed operation leaves the
 * file, the counters and the directory as they were.
 */
#include "dv_test_support.h"
#include "unt_AppPath.h"
#include "unt_ChipStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <csignal>
#include <sys/resource.h>
#include <memory>

namespace {

// A record from front and back numbers (independent of the text codec).
TBinChipF chip(std::initializer_list<int> front, std::initializer_list<int> back = {}) {
    uint64_t m = 0;
    // Front number n is bit n - 1, so 35 is bit 34. Back number n is bit 39 + n, so 1 is bit 40
    // and 12 is bit 51. Bits 35 to 39 belong to no number.
    for (int n : front) m |= uint64_t(1) << (n - 1);
    for (int n : back) m |= uint64_t(1) << (39 + n);
    return MaskChip(m);
}
// Both ranges include their ends.
TBinChipF chipRange(int f1, int f2, int b1, int b2) {
    uint64_t m = 0;
    for (int n = f1; n <= f2; ++n) m |= uint64_t(1) << (n - 1);
    for (int n = b1; n <= b2; ++n) m |= uint64_t(1) << (39 + n);
    return MaskChip(m);
}

class ChipStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("~CurTZ.tmp");
    }
    QByteArray bytes(const QString& p) const {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Builds the expected header by hand, so that the tests do not rely on the stream's own
    // writer: four 32-bit values at offsets 0, 4, 8 and 12, and zeros up to 32 bytes.
    static QByteArray head(int32_t total, int32_t records, int32_t size, int32_t compound) {
        QByteArray h(32, '\0');
        auto put = [&](int o, int32_t v) {
            // Lowest byte first on any machine. The cast to unsigned makes -1 come out as four FF
            // bytes, which the tests with negative counters need.
            for (int i = 0; i < 4; ++i) h[o + i] = char(uint32_t(v) >> (8 * i));
        };
        put(0, total);
        put(4, records);
        put(8, size);
        put(12, compound);
        return h;
    }
    // The QFile closes when the helper returns, so the bytes are on disk before a stream opens the
    // path. Truncation lets tests reuse one file name for several cases.
    void writeFile(const QString& p, const QByteArray& b) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    QTemporaryDir dir;
    QString path;
};

std::vector<int> counts(const TArrBinChipF& a) {
    std::vector<int> c;
    for (const auto& x : a) c.push_back(ChipBetCount(x));
    return c;
}

} // namespace

TEST(ChipBetCount, CountsSingleBetsOfARecord) {
    // The count is C(fronts, 5) times C(backs, 2), where fewer than three backs count as one
    // choice. Seven fronts and three backs give 21 * 3 = 63; all numbers give 324632 * 66 =
    // 21425712. Fewer than five fronts give 0.
    const struct { TBinChipF c; int bets; } cases[] = {
        {chip({1, 2, 3, 4, 5}, {1, 2}), 1},
        {chip({1, 2, 3, 4, 5, 6}), 6},
        {chipRange(1, 7, 1, 3), 63},
        {chip({1, 2, 3, 4}, {1, 2}), 0},
        {chip({1, 2, 3, 4, 5}, {1}), 1},
        {chip({1, 2, 3, 4, 5, 6}, {1, 2}), 6},
        {chipRange(1, 35, 1, 12), 21425712},
        {TBinChipF{}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ChipBetCount(c.c), c.bets);
}

TEST_F(ChipStreamTest, NewStreamHasEmptyHeaderAndWarnsWhenAsked) {
    dvtest::ScriptedModal modal;
    {
        TChipStream s(path);
        EXPECT_EQ(QFileInfo(path).size(), 32);
        EXPECT_EQ(s.TotalBets, 0);
        EXPECT_EQ(s.RecordCount, 0);
        EXPECT_EQ(s.RecordSize, 7);
        EXPECT_EQ(s.CompoundCount, 0);
        EXPECT_EQ(s.GetPageCount(), 0);
        // With false the question is silent. With true the same empty stream raises one warning,
        // which the scripted modal records in place of a dialog.
        EXPECT_FALSE(s.HasChips(false));
        EXPECT_TRUE(modal.texts().isEmpty());
        EXPECT_FALSE(s.HasChips(true));
        ASSERT_EQ(modal.requests().size(), 1);
        EXPECT_EQ(modal.requests()[0].kind, dv::ModalKind::Warning);
        EXPECT_EQ(modal.requests()[0].text, QString::fromUtf8("对不起，投注结果为空，请先进行投注操作！"));
    }
    // Read after the block, when the stream is destroyed: closing an unused stream must leave the
    // same empty header.
    EXPECT_EQ(bytes(path), head(0, 0, 7, 0));
}

TEST_F(ChipStreamTest, FileLayoutIsHeaderThenSevenByteRecords) {
    {
        TChipStream s(path);
        EXPECT_EQ(s.AppendChips({chipRange(1, 6, 1, 2)}), 6);
        EXPECT_EQ(s.TotalBets, 6);
        EXPECT_EQ(s.RecordCount, 1);
        EXPECT_EQ(s.CompoundCount, 1);
        EXPECT_EQ(QFileInfo(path).size(), 39);
        // The header on disk is current after every counting operation.
        EXPECT_EQ(bytes(path), head(6, 1, 7, 1) + QByteArray("\x3F\x00\x00\x00\x00\x03\x00", 7));
        s.AppendChips({chip({2, 11, 19, 27, 35}, {4, 9})});
        EXPECT_EQ(s.TotalBets, 7);
        EXPECT_EQ(s.CompoundCount, 1);
    }
    // A second stream on an existing file takes its records and counters from that file and does
    // not start empty.
    TChipStream again(path);
    EXPECT_EQ(again.TotalBets, 7);
    EXPECT_EQ(again.RecordCount, 2);
    EXPECT_EQ(again.GetChip(1), chip({2, 11, 19, 27, 35}, {4, 9}));
    // Front 2 is bit 1 (byte 0, 02), 11 is bit 10 (byte 1, 04), 19, 27 and 35 are bits 18, 26 and
    // 34 (04 in bytes 2 to 4). Back 4 is bit 43 (byte 5, 08) and back 9 is bit 48 (byte 6, 01).
    EXPECT_EQ(bytes(path).mid(32 + 7), QByteArray("\x02\x04\x04\x04\x04\x08\x01", 7));
}

TEST_F(ChipStreamTest, DeleteChipsCountsAndMovesTheTail) {
    TChipStream s(path);
    s.AppendChips({chipRange(1, 6, 1, 2)});
    EXPECT_EQ(s.DeleteChips(0, 0), 6);
    EXPECT_EQ(s.TotalBets, 0);
    EXPECT_EQ(s.RecordCount, 0);
    EXPECT_EQ(s.CompoundCount, 0);
    EXPECT_EQ(QFileInfo(path).size(), 32);

    TArrBinChipF recs;
    // Stops at 31 because the highest number is then i + 4 = 35, the last front number.
    for (int i = 1; i <= 31; ++i) recs.push_back(chip({i, i + 1, i + 2, i + 3, i + 4}, {1, 2}));
    recs[3] = chipRange(1, 7, 1, 2); // 21 bets
    s.AppendChips(recs);
    EXPECT_EQ(s.TotalBets, 30 + 21);
    EXPECT_EQ(s.DeleteChips(5, 4), 0);          // c < a: nothing
    // The record worth 21 bets is in the middle of the range, so both the result and the compound
    // count depend on counting what is removed.
    EXPECT_EQ(s.DeleteChips(2, 4), 1 + 21 + 1); // records 2..4
    EXPECT_EQ(s.RecordCount, 28);
    EXPECT_EQ(s.TotalBets, 28);
    EXPECT_EQ(s.CompoundCount, 0);
    EXPECT_EQ(QFileInfo(path).size(), 32 + 28 * 7);
    TArrBinChipF left = s.ReadAllChips();
    // DeleteChips takes inclusive indexes, while erase takes a half-open range: 2 to 4 there is 2
    // to 5 here.
    recs.erase(recs.begin() + 2, recs.begin() + 5);
    EXPECT_EQ(left, recs);
    // Outside the stream: a range error and nothing changes.
    EXPECT_THROW(s.DeleteChips(27, 28), ERangeError);
    EXPECT_EQ(s.RecordCount, 28);
}

TEST_F(ChipStreamTest, SeekChipChecksTheRange) {
    TChipStream s(path);
    s.AppendChips({chip({1, 2, 3, 4, 5})});
    EXPECT_NO_THROW(s.SeekChip(0));
    EXPECT_NO_THROW(s.SeekChip(1)); // the end
    // One record ends at 32 + 7 = 39, the place where the next one would be appended.
    EXPECT_EQ(s.Position(), 39);
    for (int64_t i : {int64_t(-1), int64_t(2)}) {
        try {
            s.SeekChip(i);
            ADD_FAILURE() << i;
        } catch (const ERangeError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8("投注结果序号超过上限或下限！"));
        }
    }
    // Index 1 is a valid place to seek to, but there is no record there, so reading and replacing
    // refuse it.
    EXPECT_THROW(s.PutChip(1, chip({1})), ERangeError);
    EXPECT_THROW(s.GetChip(1), ERangeError);
}

TEST_F(ChipStreamTest, PagesHoldAThousandRecords) {
    TChipStream s(path);
    TArrBinChipF recs(1000, chip({1, 2, 3, 4, 5}));
    s.WriteAllChips(recs, 1000);
    // Exactly 1000 records still fill one page; one more opens a second.
    EXPECT_EQ(s.GetPageCount(), 1);
    s.AppendChips({chip({1, 2, 3, 4, 6})});
    EXPECT_EQ(s.GetPageCount(), 2);
    recs.resize(1500);
    // The index is shifted above the five bits of 01 to 05, so the records are all different and a
    // wrong page start would show.
    for (int i = 0; i < 1500; ++i) recs[size_t(i)] = MaskChip(uint64_t(i) << 5 | 0x1F);
    s.WriteAllChips(recs, 1500);
    const TArrBinChipF p2 = s.ReadPage(2);
    ASSERT_EQ(p2.size(), 500u);
    EXPECT_EQ(p2.front(), recs[1000]);
    EXPECT_EQ(p2.back(), recs[1499]);
    EXPECT_EQ(s.ReadPage(1).size(), 1000u);
    // Pages count from 1. Page 0 and pages past the end give an empty list and no error.
    EXPECT_TRUE(s.ReadPage(3).empty());
    EXPECT_TRUE(s.ReadPage(0).empty());
}

TEST_F(ChipStreamTest, WriteAllChipsSetsOrKeepsTheCounters) {
    TChipStream s(path);
    s.WriteAllChips({chipRange(1, 6, 1, 2), chip({1, 2, 3, 4, 5})}, 7);
    EXPECT_EQ(s.TotalBets, 7);
    EXPECT_EQ(s.RecordCount, 2);
    EXPECT_EQ(s.CompoundCount, 7); // total minus the 0 records held before
    // With -1 the record count follows the new data, while the total and the compound count keep
    // their old values.
    s.WriteAllChips({chip({1, 2, 3, 4, 5})}, -1);
    EXPECT_EQ(s.TotalBets, 7);
    EXPECT_EQ(s.RecordCount, 1);
    EXPECT_EQ(s.CompoundCount, 7);
    // Fewer bets than the records held before would give a negative count: kept at 0, so the
    // file stays loadable.
    s.WriteAllChips(TArrBinChipF(3, chip({1, 2, 3, 4, 5})), 0);
    // The total 0 minus the one record held before would be -1; 0 is stored, since a header with a
    // negative count is refused on load.
    EXPECT_EQ(s.CompoundCount, 0);
    EXPECT_EQ(s.RecordCount, 3);
    TChipStream reread(path);
    EXPECT_EQ(reread.RecordCount, 3);
}

TEST_F(ChipStreamTest, SortByBetCountIsStable) {
    TChipStream s(path);
    const TBinChipF a = chip({1, 2, 3, 4, 5}), b = chipRange(1, 6, 1, 2), c = chip({2, 3, 4, 5, 6});
    s.WriteAllChips({a, b, c}, 8);
    // Mode 2 puts the most bets first: b has 6. Records a and c have one bet each and must keep
    // their order.
    EXPECT_EQ(s.SortChips(2), 1);
    EXPECT_EQ(s.ReadAllChips(), (TArrBinChipF{b, a, c}));
    EXPECT_EQ(s.TotalBets, 8); // totals kept

    TArrBinChipF many;
    // Two thirds of the records carry their index in the bits, the others repeat a few shapes.
    // Many records therefore share a bet count, which is what a test of stability needs.
    for (int i = 0; i < 2000; ++i) many.push_back(i % 3 ? MaskChip(uint64_t(i) << 5 | 0x1F) : chipRange(1, 5 + i % 7, 1, 2));
    TArrBinChipF asc = many, desc = many, none = many;
    const auto all = counts(many);
    // Mode 1 sorts ascending, and the result is the largest bet count found. Mode 3 below leaves
    // the order alone.
    EXPECT_EQ(TChipStream::SortChipsByBetCount(asc, 1), *std::max_element(all.begin(), all.end()));
    TChipStream::SortChipsByBetCount(desc, 2);
    TChipStream::SortChipsByBetCount(none, 3);
    EXPECT_EQ(none, many);
    // The standard stable sort serves as the reference. Descending is not the ascending result
    // reversed: records with equal counts keep their input order in both directions.
    auto expectStable = [&](const TArrBinChipF& sorted, bool ascending) {
        auto keyed = many;
        std::stable_sort(keyed.begin(), keyed.end(), [&](const TBinChipF& x, const TBinChipF& y) {
            return ascending ? ChipBetCount(x) < ChipBetCount(y) : ChipBetCount(x) > ChipBetCount(y);
        });
        EXPECT_EQ(sorted, keyed);
    };
    expectStable(asc, true);
    expectStable(desc, false);
    // SortChips takes the mode modulo 10.
    s.WriteAllChips({a, b, c}, 8);
    s.SortChips(11);
    EXPECT_EQ(counts(s.ReadAllChips()), (std::vector<int>{1, 1, 6}));
}

TEST_F(ChipStreamTest, ShuffleKeepsRecordsAndTotals) {
    TChipStream s(path);
    TArrBinChipF recs;
    for (int i = 0; i < 500; ++i) recs.push_back(MaskChip(uint64_t(i) << 5 | 0x1F));
    // 999 is deliberately not the number of bets, so a shuffle that counted again would show.
    s.WriteAllChips(recs, 999);
    EXPECT_EQ(s.Shuffle(), 1);
    TArrBinChipF after = s.ReadAllChips();
    // Has to come before the sorts below, which put both lists in the same order to compare their
    // contents. With 500 different records an unchanged order is practically impossible.
    EXPECT_NE(after, recs);
    auto less = [](const TBinChipF& x, const TBinChipF& y) { return ChipMask(x) < ChipMask(y); };
    std::sort(after.begin(), after.end(), less);
    std::sort(recs.begin(), recs.end(), less);
    EXPECT_EQ(after, recs);
    EXPECT_EQ(s.TotalBets, 999);
}

namespace {
// Every single bet of a compound in the order a split writes them: front combinations in
// ascending order outside, back pairs inside.
TArrBinChipF expand(const std::vector<int>& front, const std::vector<int>& back) {
    TArrBinChipF out;
    const int f = int(front.size());
    std::vector<uint64_t> backs;
    // Up to two back numbers are not split: the zone goes into each bet as it is, even when it is
    // empty.
    if (back.size() < 3) {
        uint64_t m = 0;
        for (int n : back) m |= uint64_t(1) << (39 + n);
        backs.push_back(m);
    } else {
        for (size_t i = 0; i < back.size(); ++i)
            for (size_t j = i + 1; j < back.size(); ++j)
                backs.push_back(uint64_t(1) << (39 + back[i]) | uint64_t(1) << (39 + back[j]));
    }
    std::vector<int> idx = {0, 1, 2, 3, 4};
    // Fewer than five fronts make no bet. Leaving here also keeps the loop below from reading past
    // the end of front.
    if (f < 5) return out;
    while (true) {
        uint64_t m = 0;
        for (int i : idx) m |= uint64_t(1) << (front[size_t(i)] - 1);
        for (uint64_t b : backs) out.push_back(MaskChip(m | b));
        // Finds the rightmost index that can still grow, raises it and sets those after it to
        // follow directly. With six fronts 0 1 2 3 4 becomes 0 1 2 3 5, then 0 1 2 4 5; the loop
        // ends at 1 2 3 4 5.
        int p = 4;
        while (p >= 0 && idx[size_t(p)] == f - 5 + p) --p;
        if (p < 0) break;
        ++idx[size_t(p)];
        for (int q = p + 1; q < 5; ++q) idx[size_t(q)] = idx[size_t(q - 1)] + 1;
    }
    return out;
}

// Records what a split reports and can ask it to stop after a chosen number of polls.
class CountingProgress : public dv::IProgressSink {
public:
    int64_t max = 0, last = -1, polls = 0, cancelAfter = -1, atCancel = -1;
    QString info;
    void SetMax(int64_t m) override { max = m; }
    void SetPosition(int64_t p) override { last = p; }
    void SetInfo(const QString& t) override { info = t; }
    bool Cancelled() override {
        // Polls are counted just when cancelling is switched on. With cancelAfter = 3 the fourth
        // poll is the first to return true, and the position reached by then is kept in atCancel.
        if (cancelAfter < 0 || ++polls <= cancelAfter) return false;
        atCancel = last;
        return true;
    }
};
} // namespace

TEST_F(ChipStreamTest, SplitWritesEverySingleBetInOrder) {
    TChipStream s(path);
    const TBinChipF kept = chip({1, 2, 3, 4, 5}, {7});
    // The bets written are 18 + 1 + 0 + 0 + 3 + 21 + 336 = 379. The records with no front numbers
    // and with four stand for no bet and disappear; the one with the single back number 7 passes
    // unchanged.
    s.WriteAllChips({chipRange(1, 6, 1, 3), kept, chip({}, {1, 2, 3}), chip({1, 2, 3, 4}, {1, 2}),
                     chip({3, 9, 14, 20, 33}, {2, 5, 8}), chip({1, 3, 5, 7, 9, 11, 13}), chipRange(20, 27, 9, 12)},
                    -1);
    // Writing with -1 left the counters of the new stream at 0, so the number of compounds, four
    // here, is set by hand.
    s.CompoundCount = 4;
    CountingProgress progress;
    ASSERT_TRUE(s.UnCombineChips(progress));
    TArrBinChipF want = expand({1, 2, 3, 4, 5, 6}, {1, 2, 3});
    want.push_back(kept);
    for (const auto& c : expand({3, 9, 14, 20, 33}, {2, 5, 8})) want.push_back(c);
    for (const auto& c : expand({1, 3, 5, 7, 9, 11, 13}, {})) want.push_back(c);
    for (const auto& c : expand({20, 21, 22, 23, 24, 25, 26, 27}, {9, 10, 11, 12})) want.push_back(c);
    EXPECT_EQ(s.ReadAllChips(), want);
    EXPECT_EQ(s.RecordCount, int(want.size()));
    EXPECT_EQ(s.TotalBets, int(want.size()));
    EXPECT_EQ(s.CompoundCount, 0);
    EXPECT_EQ(progress.info, QString::fromUtf8("正在进行复式分解，请稍等 ..."));
    EXPECT_EQ(progress.last, progress.max);
    // Reopening shows that the new counters are in the header on disk and not just in memory.
    TChipStream reread(path);
    EXPECT_EQ(reread.TotalBets, int(want.size()));
}

TEST_F(ChipStreamTest, SplitOfTheEdgeCaseCompound) {
    TChipStream s(path);
    // Six fronts and three backs give 6 * 3 = 18 bets. The first is 01 to 05 with 01 02; the last,
    // at index 17, is 02 to 06 with 02 03.
    s.WriteAllChips({chipRange(1, 6, 1, 3)}, 18);
    ASSERT_TRUE(s.UnCombineChips());
    EXPECT_EQ(s.RecordCount, 18);
    EXPECT_EQ(s.TotalBets, 18);
    EXPECT_EQ(s.CompoundCount, 0);
    EXPECT_EQ(s.GetChip(0), chip({1, 2, 3, 4, 5}, {1, 2}));
    EXPECT_EQ(s.GetChip(17), chip({2, 3, 4, 5, 6}, {2, 3}));
    // Nothing to split: nothing happens.
    const QByteArray before = bytes(path);
    // After the first split the compound count is 0, and a second run must not change a byte of
    // the file.
    s.UnCombineChips();
    EXPECT_EQ(bytes(path), before);
}

TEST_F(ChipStreamTest, CancelledSplitLeavesTheStreamAsItWas) {
    TChipStream s(path);
    // One huge record: cancel must be seen inside it.
    s.WriteAllChips({chip({1, 2, 3, 4, 5}, {1, 2}), chipRange(1, 35, 1, 12), chipRange(1, 6, 1, 2)}, 21425712 + 7);
    // WriteAllChips derived the count from the total; the true number of compounds is two.
    s.CompoundCount = 2;
    const QByteArray before = bytes(path);
    CountingProgress progress;
    progress.cancelAfter = 3;
    dv::ProgressCancel = true; // cleared by the split itself
    EXPECT_FALSE(s.UnCombineChips(progress));
    // Three polls are answered with false and the fourth with true; after that the split must not
    // ask again.
    EXPECT_EQ(progress.polls, 4);
    EXPECT_GT(progress.atCancel, 0);
    EXPECT_LT(progress.atCancel, int64_t(1000000)); // stopped well inside the big record
    EXPECT_EQ(progress.last, progress.max);         // and the progress was closed
    EXPECT_EQ(bytes(path), before);
    EXPECT_EQ(s.TotalBets, 21425712 + 7);
    EXPECT_EQ(s.RecordCount, 3);
    EXPECT_EQ(s.CompoundCount, 2);
    EXPECT_FALSE(dv::ProgressCancel);
    // No leftovers beside the stream.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ChipStreamTest, BinaryFilesRoundTripByteForByte) {
    const QString slf = dir.filePath("result.slf");
    {
        TChipStream s(path);
        s.WriteAllChips({chipRange(1, 6, 1, 2), chip({1, 2, 3, 4, 5}, {1, 2})}, 7);
        EXPECT_EQ(s.SaveBinFile(slf), 2);
        EXPECT_EQ(bytes(slf), bytes(path));
        // Source and target are the same file here, so a save that emptied its target first would
        // lose the records.
        EXPECT_EQ(s.SaveBinFile(path), 2); // onto itself: nothing lost
        EXPECT_EQ(s.RecordCount, 2);
    }
    TChipStream other(dir.filePath("other.tmp"));
    // Gives the second stream a record of its own, to show that loading replaces the content and
    // does not append to it.
    other.AppendChips({chip({9, 10, 11, 12, 13})});
    EXPECT_EQ(other.LoadBinFile(slf), 2);
    EXPECT_EQ(other.TotalBets, 7);
    // The count comes from the header of the file, where WriteAllChips had stored 7 bets minus 0
    // records held before.
    EXPECT_EQ(other.CompoundCount, 7);
    EXPECT_EQ(bytes(other.FileName()), bytes(slf));
}

TEST_F(ChipStreamTest, LoadedHeadersAreChecked) {
    const TBinChipF one = chip({1, 2, 3, 4, 5}, {1, 2});
    const QByteArray rec(reinterpret_cast<const char*>(one.data()), 7);
    // Each case departs from a sound file in one respect. The first has an extra zero byte so that
    // its length fits one record of 8 bytes and the record size alone is wrong.
    const struct { const char* what; QByteArray file; } cases[] = {
        {"record size 8", head(1, 1, 8, 0) + rec + QByteArray(1, '\0')},
        {"negative total", head(-1, 1, 7, 0) + rec},
        {"negative compound", head(1, 1, 7, -3) + rec},
        {"count beyond the file", head(2, 2, 7, 0) + rec},
        {"bytes after the records", head(1, 1, 7, 0) + rec + rec},
        {"short file", QByteArray("\x01\x00\x00\x00", 4)},
    };
    TChipStream s(path);
    s.WriteAllChips({one, one}, 2);
    const QByteArray before = bytes(path);
    for (const auto& c : cases) {
        const QString bad = dir.filePath("bad.slf");
        writeFile(bad, c.file);
        EXPECT_THROW(s.LoadBinFile(bad), EChipFormatError) << c.what;
        EXPECT_EQ(bytes(path), before) << c.what;
        EXPECT_EQ(s.RecordCount, 2) << c.what;
        // Opening such a file directly as a stream goes through the same checks as loading it.
        EXPECT_THROW(TChipStream{bad}, EChipFormatError) << c.what;
    }
    // A file that cannot be opened has its own exception type, apart from the one for a bad
    // format.
    EXPECT_THROW(s.LoadBinFile(dir.filePath("missing.slf")), EChipFileError);
    EXPECT_EQ(s.RecordCount, 2);
}

namespace {
// Files may not grow beyond a limit while it lives (a full disk, as far as writes can tell).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // A write past the limit raises SIGXFSZ, which by default ends the process. When it is
        // ignored, the write fails with an error that the code under test can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit r = old_;
        // Lowering just the soft limit lets the destructor raise it again without special rights.
        // The limit holds for every file the process writes, so its scope is kept short.
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};
} // namespace

TEST_F(ChipStreamTest, FailedWritesKeepThePreviousFiles) {
    const QString slf = dir.filePath("keep.slf");
    writeFile(slf, head(0, 0, 7, 0));
    TChipStream s(path);
    // The file takes 32 + 200 * 7 = 1432 bytes. Copying it, splitting it into 1200 records and
    // writing 300 new ones all need more than the 1000 bytes allowed below.
    s.WriteAllChips(TArrBinChipF(200, chipRange(1, 6, 1, 2)), 1200);
    const QByteArray before = bytes(path);
    {
        FileSizeLimit limit(1000);
        EXPECT_THROW(s.SaveBinFile(slf), EChipFileError);
        EXPECT_THROW(s.UnCombineChips(), EChipFileError);
        EXPECT_THROW(s.WriteAllChips(TArrBinChipF(300, chip({1, 2, 3, 4, 5})), 300), EChipFileError);
    }
    EXPECT_EQ(bytes(slf), head(0, 0, 7, 0));
    EXPECT_EQ(bytes(path), before);
    EXPECT_EQ(s.RecordCount, 200);
    EXPECT_EQ(s.TotalBets, 1200);
    // The two files are the stream and keep.slf; hidden files are listed too, so a temporary file
    // with a leading dot would be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary files left
}

// Records are checked on load: bits of numbers the game does not have make a format error,
// and the counts come from the records (a record that prints as one bet is one bet).
TEST_F(ChipStreamTest, LoadedRecordsAreCheckedAndCounted) {
    const TBinChipF one = chip({1, 2, 3, 4, 5}, {1, 2});
    const TBinChipF six = chip({1, 2, 3, 4, 5, 6}, {1, 2});
    auto rec = [](const TBinChipF& c) { return QByteArray(reinterpret_cast<const char*>(c.data()), 7); };
    // Adds one bit to a valid record. Bits 35 to 39 lie between the zones, and 52 to 55 are above
    // back number 12; 55 is the last bit of the seven bytes.
    auto withBit = [&](int bit) {
        uint64_t m = ChipMask(one) | (uint64_t(1) << bit);
        return rec(MaskChip(m));
    };
    const struct { const char* what; QByteArray file; } bad[] = {
        {"front 36", head(1, 1, 7, 0) + withBit(35)},
        {"front 40", head(1, 1, 7, 0) + withBit(39)},
        {"back 13", head(1, 1, 7, 0) + withBit(52)},
        {"back 16 in the second record", head(2, 2, 7, 0) + rec(one) + withBit(55)},
    };
    TChipStream s(path);
    s.WriteAllChips({one, one}, 2);
    const QByteArray before = bytes(path);
    for (const auto& c : bad) {
        const QString f = dir.filePath("bad.slf");
        writeFile(f, c.file);
        try {
            s.LoadBinFile(f);
            ADD_FAILURE() << c.what;
        } catch (const EChipFormatError& e) {
            // Just the part of the message about numbers that do not exist is compared, which
            // tells this refusal apart from the one for a wrong header.
            EXPECT_TRUE(e.Message().contains("不存在的号码")) << c.what;
        }
        EXPECT_EQ(bytes(path), before) << c.what;
        EXPECT_EQ(s.RecordCount, 2) << c.what;
        EXPECT_THROW(TChipStream{f}, EChipFormatError) << c.what;
    }

    // The total is always counted from the records: a six and a single give 7 whatever the header
    // says. The header's compound count is replaced when the records contradict it, as with 4
    // claimed for two singles, and otherwise kept, as with 5.
    const struct { const char* what; QByteArray file; int total, compounds; } counted[] = {
        {"header hides a compound", head(2, 2, 7, 0) + rec(one) + rec(six), 7, 1},
        {"header claims compounds of single bets", head(9, 2, 7, 4) + rec(one) + rec(one), 2, 0},
        {"a sound compound count stays", head(7, 2, 7, 5) + rec(one) + rec(six), 7, 5},
        // Fewer than five front numbers: no bet, and only the split drops it.
        {"a record that stands for no bet", head(1, 2, 7, 0) + rec(one) + rec(chip({1, 2, 3}, {1, 2})), 1, 1},
    };
    for (const auto& c : counted) {
        const QString f = dir.filePath("counted.slf");
        writeFile(f, c.file);
        s.LoadBinFile(f);
        EXPECT_EQ(s.TotalBets, c.total) << c.what;
        EXPECT_EQ(s.CompoundCount, c.compounds) << c.what;
        // Opening the file as a stream has to arrive at the same counters as loading it into
        // another one.
        TChipStream opened(f);
        EXPECT_EQ(opened.TotalBets, c.total) << c.what;
        EXPECT_EQ(opened.CompoundCount, c.compounds) << c.what;
    }
}

// An append that a full disk cuts short leaves length and header as they were, so later saves
// and runs still read the stream.
TEST_F(ChipStreamTest, FailedAppendLeavesTheStreamAsItWas) {
    TChipStream s(path);
    s.WriteAllChips(TArrBinChipF(3, chip({1, 2, 3, 4, 5}, {1, 2})), 3);
    const QByteArray before = bytes(path);
    // One append of five records and one of a single text, held as functions so that both run
    // under the same limits and checks.
    const std::function<void()> appends[] = {
        [&] { s.AppendChips(TArrBinChipF(5, chipRange(1, 6, 1, 2))); },
        [&] { s.AppendChipText("01 02 03 04 05 06 07 + 01 02 03"); },
    };
    // Room for part of one record, and for two of the five.
    for (rlim_t room : {rlim_t(32 + 21 + 3), rlim_t(32 + 21 + 7 * 2)}) {
        for (size_t a = 0; a < 2; ++a) {
            // The file holds 32 + 21 = 53 bytes. A limit of 67 leaves 14, so the single record of
            // 7 bytes would fit and not throw; a limit of 56 leaves 3, too few for either append.
            if (room > 32 + 21 + 7 && a == 1) continue; // one record fits there
            {
                FileSizeLimit limit(room);
                EXPECT_THROW(appends[a](), EChipFileError) << room;
            }
            EXPECT_EQ(bytes(path), before) << room;
            EXPECT_EQ(s.RecordCount, 3);
            EXPECT_EQ(s.TotalBets, 3);
            EXPECT_EQ(s.CompoundCount, 3); // as WriteAllChips left it
        }
    }
    // With the limit lifted the stream still accepts an append: the fourth record brings the total
    // to 3 + 6 = 9, and the saved copy loads with the same figures.
    EXPECT_EQ(s.AppendChipText("01 02 03 04 05 06 + 01 02"), 6);
    const QString slf = dir.filePath("after.slf");
    s.SaveBinFile(slf);
    TChipStream back(dir.filePath("back.tmp"));
    EXPECT_EQ(back.LoadBinFile(slf), 4);
    EXPECT_EQ(back.TotalBets, 9);
}
