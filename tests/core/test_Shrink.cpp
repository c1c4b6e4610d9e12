/*
 * Checks how a compound of front and back numbers is cut down to fewer bets, either through wheel
 * files or through a cover of the bets already in the result. The wheel tests write a small wheel
 * file, hand a compound, a method and a setting to Run, and compare the count it returns with what
 * the shared stream then holds. The cover tests fill the stream first and call ShrinkResult, whose
 * mode picks the greedy cover (1, 2) or the matrix cover (101, 102). Refused or cancelled work
 * must leave the stream as it was.
 */
#include "chip_fixture.h"
#include "dv_test_support.h"
#include "unt_AChipFunc.h"
#include "unt_AppPath.h"
#include "unt_Chip.h"
#include "unt_ChipStream.h"
#include "unt_ShrinkUnit.h"
#include "unt_TextFile.h"
#include "unt_WheelMatrix.h"

#include <QDir>
#include <algorithm>
#include <bit>
#include <gtest/gtest.h>

namespace {

struct ShrinkFixture : ChipProjectFixture {
    // Puts a wheel file of our own where the program keeps its wheels.
    static void PutWheel(const dv::TWheelKey& key, const QByteArray& text) {
        // ASSERT_TRUE leaves only this helper when the write fails; the calling test goes on with
        // the failure recorded.
        ASSERT_TRUE(dv::TTextFile::WriteBytes(dv::TWheelMatrix::UserPath(key), text));
    }
    void Fill(const QStringList& bets) {
        TArrBinChipF chips;
        for (const QString& b : bets) {
            TBinChipF c;
            TAChipFunc::StrToBinChip(b, c);
            chips.push_back(c);
        }
        stream.WriteAllChips(chips, int64_t(chips.size()));
        // The bets passed in are single ones, so the compound count is cleared before the header
        // is written.
        stream.CompoundCount = 0;
        stream.WriteHeader();
    }
    QStringList Texts() const {
        QStringList out;
        for (const TBinChipF& c : stream.ReadAllChips()) out << TAChipFunc::BinChipToStr(c);
        return out;
    }
    // Drops the back bits, so that bets are compared by their front numbers alone.
    static uint64_t Front(const TBinChipF& c) { return ChipMask(c) & kFrontMaskBits; }
};


// The gap after 07 tells an index from a number: index 08 in a wheel line means 10 here. It also
// leaves 08 and 09 free to serve as bankers.
const QString kTen = QStringLiteral("01 02 03 04 05 06 07 10 11 12");

} // namespace

// The key stands for five numbers a line, ten numbers covered, five hits and four guaranteed. The
// second line becomes 06 07 10 11 12, and the text after its digits is ignored.
TEST_F(ShrinkFixture, StandardShrinkReadsTheNamedWheel) {
    // Index i is the i-th front number of the compound.
    PutWheel({5, 10, 5, 4}, "0102030405\r\n0607080910 trailing text\r\n0103050709\r\n");
    // Three wheel lines times the C(3,2) = 3 back pairs make 9 bets, yet only 3 records are stored
    // because the back numbers stay compound.
    EXPECT_EQ(Run(kTen + " + 01 02 03", "标准缩水", "中5保4"), 3 * 3);
    EXPECT_EQ(Texts(), QStringList({"01 02 03 04 05 + 01 02 03", "06 07 10 11 12 + 01 02 03",
                                    "01 03 05 07 11 + 01 02 03"}));
    EXPECT_EQ(stream.RecordCount, 3);
    EXPECT_EQ(stream.CompoundCount, 3);

    // With two back numbers a record is one single bet, so the same lines count 3 and no record is
    // compound.
    EXPECT_EQ(Run(kTen + " + 01 02", "标准缩水", "中5保4"), 3);
    EXPECT_EQ(stream.CompoundCount, 0);
}

// 复6式 needs a wheel with 6 numbers a line. Such a line stands for C(6,5) = 6 bets, so two lines
// count 12 but take 2 records.
TEST_F(ShrinkFixture, CompoundShrinkCountsEveryBetOfALine) {
    PutWheel({6, 10, 5, 4}, "010203040506\r\n050607080910\r\n");
    EXPECT_EQ(Run(kTen + " + 01 02", "复式缩水", "中5保4:复6式"), 2 * 6);
    EXPECT_EQ(stream.RecordCount, 2);
    EXPECT_EQ(Texts().first(), QString("01 02 03 04 05 06 + 01 02"));
}

// Two bankers take two places from the line, the hits and the guarantee alike: 中5保4 with 5-number
// lines reads {3, 10, 3, 2}. The 10 stays, because bankers are not part of the compound.
TEST_F(ShrinkFixture, BankersReadTheSmallerWheelAndJoinEveryLine) {
    PutWheel({3, 10, 3, 2}, "010203\r\n040506\r\n");
    EXPECT_EQ(Run("01 02 03 04 05 06 07 10 11 12 + 01 02", "标准缩水", "中5保4:08 09"), 2);
    EXPECT_EQ(Texts(), QStringList({"01 02 03 08 09 + 01 02", "04 05 06 08 09 + 01 02"}));

    PutWheel({4, 10, 3, 2}, "01020304\r\n");
    // The wheel supplies 6 - 2 = 4 numbers; with 08 09 joined the line has 6 front numbers again
    // and counts 6 bets.
    EXPECT_EQ(Run(kTen + " + 01 02", "复式缩水", "中5保4:复6式:08 09"), 6);
    EXPECT_EQ(Texts(), QStringList({"01 02 03 04 08 09 + 01 02"}));
}

TEST_F(ShrinkFixture, BankerRulesAndMissingWheels) {
    const struct {
        const char* setting;
        const char* message;
    } cases[] = {
        {"中5保4:08 09 13", "对不起，[加胆缩水]最多支持两个胆！"},
        {"中5保4:07", "对不起，胆不能被包含在投注复式中！"},
        {"中5保4:08 08", "对不起，胆必须是 01-35 之间互不相同的两位号码！"},
        {"中5保4:36", "对不起，胆必须是 01-35 之间互不相同的两位号码！"},
        {"中5保4:8", "对不起，胆必须是 01-35 之间互不相同的两位号码！"},
        {"中6保6", "对不起，该组合无法进行缩水或缩水库文件丢失！"},
        // More front hits than a draw has: never met, refused instead of bets that guarantee nothing.
        {"中6保5", "对不起，该组合无法进行缩水或缩水库文件丢失！"},
        {"中6保4", "对不起，该组合无法进行缩水或缩水库文件丢失！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(Run(kTen + " + 01 02", "标准缩水", c.setting), 0);
        EXPECT_EQ(chip.LastError, QString(c.message));
    }
    // A known bet goes into the result first, so that a refusal can be told from a run that
    // emptied it.
    Fill({"01 02 03 04 05 + 01 02"});
    for (const char* setting : {"中7保6:复6式", "中7保4:复8式", "中6保5:复6式", "中6保6:复7式"}) {
        SCOPED_TRACE(setting);
        EXPECT_EQ(Run(kTen + " + 01 02", "复式缩水", setting), 0);
        EXPECT_EQ(chip.LastError, QString("对不起，该组合无法进行缩水或缩水库文件丢失！"));
        EXPECT_EQ(Texts(), QStringList{"01 02 03 04 05 + 01 02"}); // the result stays
    }
    // A malformed setting gives no bets.
    EXPECT_EQ(Run(kTen + " + 01 02", "标准缩水", "中x保4"), 0);
    EXPECT_EQ(Run(kTen + " + 01 02", "复式缩水", "中5保4:复a式"), 0);
    EXPECT_EQ(Run(kTen + " + 01 02", "加胆缩水", "中5保4"), 0);
    EXPECT_EQ(chip.LastError, QString("对不起，该组合无法进行缩水或缩水库文件丢失！"));
}

// The rows break the format in three ways: four numbers where the key asks for five, the number 11
// in a wheel over 10, and a letter among the digits. Lines are counted from 1.
TEST_F(ShrinkFixture, BadWheelFileNamesItselfAndKeepsTheResult) {
    // The C(6,5) = 6 bets made here are the result that the record and bet counts below must still
    // show.
    ASSERT_EQ(Run("01 02 03 04 05 06 + 01 02", "全排列", ""), 6);
    const dv::TWheelKey key{5, 10, 5, 4};
    const struct {
        const char* text;
        int line;
    } cases[] = {{"0102030405\r\n01020304\r\n", 2}, {"0102030405\r\n0102030411\r\n", 2}, {"01020a0405\r\n", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PutWheel(key, c.text);
        EXPECT_EQ(Run(kTen + " + 01 02", "标准缩水", "中5保4"), 0);
        EXPECT_TRUE(chip.LastError.startsWith("对不起，缩水库文件格式错误！")) << chip.LastError.toStdString();
        EXPECT_TRUE(chip.LastError.contains(QDir::toNativeSeparators(dv::TWheelMatrix::UserPath(key))));
        EXPECT_TRUE(chip.LastError.contains(QString("第 %1 行").arg(c.line)));
        EXPECT_EQ(stream.RecordCount, 6);
        EXPECT_EQ(stream.TotalBets, 6);
    }
}

TEST_F(ShrinkFixture, ShippedWheelGuaranteesItsHits) {
    // With the shipped 中4保4 wheel over 10 numbers every 4 of them sit together in some bet.
    ASSERT_FALSE(dv::TWheelMatrix::Locate({5, 10, 4, 4}).isEmpty());
    const int64_t bets = Run(kTen + " + 01 02", "标准缩水", "中4保4");
    EXPECT_GT(bets, 0);
    EXPECT_LE(bets, 56);
    std::vector<uint64_t> fronts;
    for (const TBinChipF& c : stream.ReadAllChips()) fronts.push_back(Front(c));
    const QStringList nums = kTen.split(' ');
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b)
            for (int c = b + 1; c < 10; ++c)
                for (int d = c + 1; d < 10; ++d) {
                    // Number n is taken to sit at bit n - 1 of the front mask, so 10 is bit 9. The
                    // loops go through all C(10,4) = 210 groups of four.
                    const uint64_t four = (uint64_t(1) << (nums[a].toInt() - 1)) | (uint64_t(1) << (nums[b].toInt() - 1)) |
                                          (uint64_t(1) << (nums[c].toInt() - 1)) | (uint64_t(1) << (nums[d].toInt() - 1));
                    bool held = false;
                    for (uint64_t f : fronts) held |= (f & four) == four;
                    EXPECT_TRUE(held);
                }
}

// The d of a row is how many front numbers a dropped bet may differ in from a kept one. In the
// first row 05 against 06 is one, so one bet is enough; the second row shares no front number, so
// both stay. In the third row no two bets differ in more than two.
TEST_F(ShrinkFixture, GreedyCoverDropsNearBets) {
    const struct {
        QStringList bets;
        int d;
        int64_t result;
    } cases[] = {
        {{"01 02 03 04 05 + 01 02", "01 02 03 04 06 + 01 02"}, 1, 1},
        {{"01 02 03 04 05 + 01 02", "06 07 08 09 10 + 01 02"}, 1, 2},
        {{"01 02 03 04 05 + 01 02", "01 02 03 06 07 + 01 02", "01 02 03 04 08 + 01 02"}, 2, 1},
        {{}, 1, 0},
    };
    for (const auto& c : cases) {
        Fill(c.bets);
        EXPECT_EQ(chip.ShrinkResult(c.d, QString()), c.result);
        EXPECT_EQ(stream.RecordCount, c.result);
        EXPECT_EQ(stream.TotalBets, c.result);
    }
    // Modes outside the two ranges do nothing.
    Fill({"01 02 03 04 05 + 01 02", "01 02 03 04 06 + 01 02"});
    // An empty result also returns 0, so the record count is what shows that nothing was touched.
    EXPECT_EQ(chip.ShrinkResult(50, QString()), 0);
    EXPECT_EQ(stream.RecordCount, 2);
}

// On a result of thousands of bets the bar counts the bets decided so far: it moves, never back,
// and never past the result.
TEST_F(ShrinkFixture, GreedyCoverProgressCountsTheBetsDecided) {
    // A max of -1 reveals that SetMax was never called, and Cancelled answers false so that the
    // cover runs to its end.
    struct Recorder : dv::IProgressSink {
        int64_t max = -1;
        std::vector<int64_t> positions;
        void SetMax(int64_t m) override { max = m; }
        void SetPosition(int64_t p) override { positions.push_back(p); }
        void SetInfo(const QString&) override {}
        bool Cancelled() override { return false; }
    } rec;
    QStringList bets; // every five of 01..16 (4368 bets)
    for (int a = 1; a <= 16; ++a)
        for (int b = a + 1; b <= 16; ++b)
            for (int c = b + 1; c <= 16; ++c)
                for (int d = c + 1; d <= 16; ++d)
                    for (int e = d + 1; e <= 16; ++e)
                        bets << QString::asprintf("%02d %02d %02d %02d %02d + 01 02", a, b, c, d, e);
    Fill(bets);
    ASSERT_GE(TShrinkUnit::ShrinkByGreedyCover(stream, QString(), 1, rec), 1);
    EXPECT_EQ(rec.max, 4368);
    // A list with fewer than two entries would pass the order check below whatever the cover
    // reported, and back() needs an entry.
    ASSERT_GE(rec.positions.size(), 3u);
    EXPECT_GT(rec.positions.back(), 0);
    EXPECT_LE(rec.positions.back(), 4368);
    EXPECT_TRUE(std::is_sorted(rec.positions.begin(), rec.positions.end()));
}

// A cancelled cover returns -1 in both modes. The first two bets differ in one number, so a greedy
// cover that ran on would have dropped one of them.
TEST_F(ShrinkFixture, CancelledCoversLeaveTheResult) {
    Fill({"01 02 03 04 05 + 01 02", "01 02 03 04 06 + 01 02", "07 08 09 10 11 + 03 04"});
    CancelAtOnce cancel;
    chip.Progress = &cancel;
    EXPECT_EQ(chip.ShrinkResult(1, QString()), -1);
    EXPECT_EQ(chip.ShrinkResult(101, QString()), -1);
    EXPECT_EQ(stream.RecordCount, 3);
    EXPECT_EQ(stream.TotalBets, 3);
}

TEST_F(ShrinkFixture, MatrixCoverKeepsEveryBetWithinReach) {
    // All 5-number bets of 8 numbers; the cover keeps wheel lines within m of each of them.
    ASSERT_EQ(Run("01 02 03 04 05 06 07 08 + 01 02", "全排列", ""), 56);
    const TArrBinChipF before = stream.ReadAllChips();
    for (int m = 1; m <= 2; ++m) {
        SCOPED_TRACE(m);
        // The cover replaces the result, so the second round needs the 56 bets written back;
        // working on a copy keeps the originals for the comparison.
        TArrBinChipF chips = before;
        stream.WriteAllChips(chips, int64_t(chips.size()));
        stream.CompoundCount = 0;
        stream.WriteHeader();
        dvtest::ScriptedModal modal;
        const int64_t kept = chip.ShrinkResult(100 + m, QString());
        EXPECT_TRUE(modal.texts().isEmpty()) << modal.texts().join('|').toStdString();
        EXPECT_GT(kept, 0);
        EXPECT_LT(kept, 56);
        EXPECT_EQ(stream.RecordCount, kept);
        const TArrBinChipF after = stream.ReadAllChips();
        for (const TBinChipF& b : before) {
            bool near = false;
            // Counts the front numbers of b that k lacks: 01 02 03 04 05 against 01 02 03 04 06
            // leaves 05, a distance of 1.
            for (const TBinChipF& k : after) near |= std::popcount(Front(b) & ~Front(k)) <= m;
            EXPECT_TRUE(near);
        }
        // Distance is measured on front numbers only, so the back pair has to come through the
        // cover whole.
        for (const TBinChipF& k : after) EXPECT_EQ(BackBitCount(ChipMask(k)), 2);
    }
}
