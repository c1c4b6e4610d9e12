/*
 * Checks how a TChip turns a compound (front numbers, a plus sign, back numbers), a method and a
 * setting into bets. The betting tests go through the fixture's Run, which gives the number of
 * bets, or 0 or -1 on failure, and then look at the bets in stream and the message in
 * chip.LastError. chip and stream keep their state between runs inside one test, so several checks
 * rest on what the run before left there. Setting checks, random draws, project files and Reset
 * are called on a TChip directly.
 */
#include "chip_fixture.h"
#include "dv_test_support.h"
#include "unt_AChipFunc.h"
#include "unt_AppPath.h"
#include "unt_Chip.h"
#include "unt_ChipStream.h"
#include "unt_ExtIniFile.h"
#include "unt_TextFile.h"

#include <QFile>
#include <QSet>
#include <bit>
#include <gtest/gtest.h>

namespace {

struct ChipFixture : ChipProjectFixture {
    // The back bits are cut off so that a result compares directly with a mask from Nums. Bets
    // that differ in the back alone give equal entries.
    std::vector<uint64_t> Fronts() const {
        std::vector<uint64_t> out;
        for (const TBinChipF& c : stream.ReadAllChips()) out.push_back(ChipMask(c) & kFrontMaskBits);
        return out;
    }
    // Number n sets bit n - 1, so "01 02" gives 3 and "08 09" gives 0x180. The list must hold
    // numbers from 1 to 64: a 0, or a word that toInt reads as 0, would shift by -1.
    static uint64_t Nums(const QString& list) {
        uint64_t m = 0;
        for (const QString& n : list.split(' ', Qt::SkipEmptyParts)) m |= uint64_t(1) << (n.toInt() - 1);
        return m;
    }
};

// One back pair only, so the bets are the C(7, 5) = 21 fronts, the count that later tests expect
// to survive a failed run.
const QString kSeven = QStringLiteral("01 02 03 04 05 06 07 + 01 02");

} // namespace

// The totals can be counted by hand. Fixing 01 02 leaves C(5, 3) = 10 fronts; a third back number
// makes three pairs, so the same 10 records stand for 30 bets and each counts as a compound.
// Taking one of 01 02 03 forces all of 04 to 07, which gives 3. Four numbers of the compound with
// one of the 28 outside it give 35 * 28, and with one of two cold numbers 35 * 2 = 70.
TEST_F(ChipFixture, MethodCountsOnSmallCompounds) {
    const struct {
        const char* compound;
        const char* method;
        const char* setting;
        int64_t total, records, compounds;
    } cases[] = {
        {"01 02 03 04 05 06 07 + 01 02", "普通胆拖", "01 02", 10, 10, 0},
        {"01 02 03 04 05 06 07 + 01 02 03", "普通胆拖", "01 02", 30, 10, 10},
        {"01 02 03 04 05 06 07 + 01 02", "分组胆拖", "03", 15, 15, 0},
        {"01 02 03 04 05 06 07 + 01 02", "设胆全排", "01 02 03", 6, 6, 0},
        {"01 02 03 04 05 06 07 + 01 02", "分组叠加", "01 02 03:1-1;04 05 06 07:2-4", 3, 3, 0},
        {"01 02 03 04 05 06 07 + 01 02", "标准叠加", "01 02:2-2", 10, 10, 0},
        {"01 02 10 11 21 22 31 + 01 02", "尾号叠加", "1:1-2", 6, 6, 0},
        {"01 02 03 04 05 06 07 + 01 02", "标准注水", "5-5", 21, 21, 0},
        {"01 02 03 04 05 06 07 + 01 02", "标准注水", "4-4", 35 * 28, 35 * 28, 0},
        {"01 02 03 04 05 06 07 + 01 02", "冷号注水", "08 09:0-0", 21, 21, 0},
        {"01 02 03 04 05 06 07 + 01 02", "冷号注水", "08 09:1-1", 70, 70, 0},
        {"01 02 03 04 05 06 07 + 01 02 03 04", "全排列", "", 21 * 6, 21, 21},
        {"01 02 03 04 05 06 07", "全排列", "", 21, 21, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.setting);
        EXPECT_EQ(Run(c.compound, c.method, c.setting), c.total) << chip.LastError.toStdString();
        EXPECT_EQ(stream.TotalBets, c.total);
        EXPECT_EQ(stream.RecordCount, c.records);
        EXPECT_EQ(stream.CompoundCount, c.compounds);
        // What is on disk is what the header says.
        stream.SaveBinFile(path + ".copy");
        TChipStream copy(path + ".copy");
        EXPECT_EQ(copy.TotalBets, c.total);
        EXPECT_EQ(copy.RecordCount, c.records);
    }
    // A method that yields no bets leaves the result as the last case left it.
    EXPECT_EQ(Run(kSeven, "全排转换", ""), 0);
    // The last case of the table has seven fronts and no back, hence 21 bets in 21 records.
    EXPECT_EQ(stream.TotalBets, 21);
    EXPECT_EQ(stream.RecordCount, 21);
}

TEST_F(ChipFixture, MethodsKeepOnlyWhatTheSettingAsks) {
    Run(kSeven, "普通胆拖", "01 02");
    // Both fixed numbers must be present; the other three are left open.
    for (uint64_t f : Fronts()) EXPECT_EQ(f & Nums("01 02"), Nums("01 02"));

    Run(kSeven, "分组叠加", "01 02 03:1-1;04 05 06 07:2-4");
    for (uint64_t f : Fronts()) EXPECT_EQ(std::popcount(f & Nums("01 02 03")), 1);

    Run("01 02 03 04 05 06 07 + 01 02", "冷号注水", "08 09:1-1");
    for (uint64_t f : Fronts()) {
        EXPECT_EQ(std::popcount(f & Nums("08 09")), 1);
        // Nothing may come from outside the compound and the two cold numbers.
        EXPECT_EQ(f & ~Nums("01 02 03 04 05 06 07 08 09"), 0u);
    }
    // Every bet is distinct.
    const auto f = Fronts();
    // Comparing fronts alone is enough here, because each bet has the same back pair 01 02.
    EXPECT_EQ(QSet<uint64_t>(f.begin(), f.end()).size(), qsizetype(f.size()));
}

TEST_F(ChipFixture, LastDigitOverlayReadsDigitsButKeepsTheStoredSetting) {
    const QStringList front = QString("01 02 10 11 21 22 31").split(' ');
    // The digit 1 becomes the front numbers that end in 1, and the range after the colon is
    // carried over unchanged.
    EXPECT_EQ(TChip::LastDigitGroups("1:1-1", front), QString("01 11 21 31:1-1;"));
    // The digits before a colon are read one by one: "10" means endings 1 and 0, listed in the
    // order of the front list. The closing semicolon adds no empty group.
    EXPECT_EQ(TChip::LastDigitGroups("10:1-2;2:0-1;", front), QString("01 10 11 21 31:1-2;02 22:0-1;"));

    EXPECT_EQ(Run("01 02 10 11 21 22 31 + 01 02", "尾号叠加", "1:1-2"), 6);
    // Only 02, 10 and 22 do not end in 1, so a front of five needs at least two that do, and the
    // range 1-2 allows no more: C(4, 2) * C(3, 3) = 6 bets.
    for (uint64_t f : Fronts()) EXPECT_EQ(std::popcount(f & Nums("01 11 21 31")), 2);
    // Running it again gives the same bets: the setting still holds the digits.
    EXPECT_EQ(chip.ChipSetting, QString("1:1-2"));
    EXPECT_EQ(chip.Execute(), 6);
}

// Two results mark a failure: -1 for a bad compound or an unknown method, 0 for a known method
// whose setting fits no bet, such as 09 outside the compound or six numbers in a front of five.
TEST_F(ChipFixture, FailuresGiveTheirMessages) {
    const struct {
        const char* compound;
        const char* method;
        const char* setting;
        int64_t result;
        const char* message;
    } cases[] = {
        {"", "普通胆拖", "01", -1, "对不起，投注复式错误！"},
        {"01 02 03 04 05 06 07 + 01", "普通胆拖", "01", -1, "对不起，[后区]投注复式错误！"},
        {"01 02 03 04 05 06 07 + 01 02", "普通胆拖", "09", 0,
         "对不起，投注条件设置错误！\r\n\r\n[原因分析]\r\n1、选择的胆必须被包含在原投注复式中。\r\n2、胆的个数太大。"},
        {"01 02 03 04 05 06 07 + 01 02", "分组叠加", "08 09:1-1", 0,
         "对不起，投注条件设置错误！\r\n\r\n[原因分析]\r\n1、叠加设置中的号码必须被包含在原投注复式中。\r\n"
         "2、叠加设置中的“猜中范围”可能设置错误。"},
        {"01 02 03 04 05 06 07 + 01 02", "标准注水", "6-6", 0,
         "对不起，投注条件设置错误！\r\n\r\n[原因分析]\r\n1、选择的注水号码被包含在原投注复式中。\r\n2、注水范围设置错误。"},
        {"01 02 03 04 05 06 07 + 01 02", "不存在的方式", "", -1, "执行投注操作时出错或投注结果为0注！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(Run(c.compound, c.method, c.setting), c.result);
        EXPECT_EQ(chip.LastError, QString(c.message));
    }
    // The unknown method leaves an empty stream.
    EXPECT_EQ(stream.RecordCount, 0);
}

// A range that is not made of numbers gives -1, unlike a readable range that matches nothing,
// which gives 0. The 21 bets of the first run must still be in the stream after both attempts.
TEST_F(ChipFixture, MalformedSettingKeepsThePreviousResult) {
    ASSERT_EQ(Run(kSeven, "全排列", ""), 21);
    EXPECT_EQ(Run(kSeven, "标准注水", "a-b"), -1);
    EXPECT_FALSE(chip.LastError.isEmpty());
    EXPECT_EQ(Run(kSeven, "分组叠加", "01 02:x-1"), -1);
    EXPECT_EQ(stream.RecordCount, 21);
    EXPECT_EQ(stream.TotalBets, 21);
}

TEST_F(ChipFixture, CheckSettingMessages) {
    const struct {
        const char* compound;
        const char* method;
        const char* setting;
        bool ok;
        const char* message;
    } cases[] = {
        {"01 02 # 04", "普通胆拖", "", false, "对不起，投注复式不完整，请重新设置！"},
        {"01 02 03 04 05 06 + 01 02", "分组叠加", " ", false, "对不起，投注条件设置错误或不完整！"},
        {"01 02 03 04 05 06 + 01 02", "加胆缩水", "", false, "对不起，投注条件设置错误或不完整！"},
        {"01 02 03 04 05 06 + 01 02", "普通胆拖", "", true, ""},
        {"01 02 03 04 05 06 + 01 02", "全排列", "", true, ""},
        {"01 02 03 04 05 06 + 01 02", "冷号注水", "07 08:1-2", true, ""},
        {"01 02 03 04 05 06 + 01 02", "冷号注水", "06 08:1-2", false,
         "对不起，所选冷号不能包含投注复式中的投注结果！\r\n\r\n投注复式: 01 02 03 04 05 06 + 01 02\r\n冷号复式: 06 08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.setting);
        // Cleared for each case, so that an empty expected message is not upset by the text of the
        // case before.
        chip.LastError.clear();
        chip.ChipText = c.compound;
        chip.ChipMethod = c.method;
        chip.ChipSetting = c.setting;
        EXPECT_EQ(chip.CheckSetting(), c.ok);
        EXPECT_EQ(chip.LastError, QString(c.message));
    }
}

TEST_F(ChipFixture, PositionSelectionKeepsBetsInTheirPositionSets) {
    chip.SelectMode = 1;
    // First front number 01 or 02, every other position open.
    const QString any = "01 02 03 04 05 06 07 08 09 10 11 12";
    // Seven comma-separated sets, five for the front positions in ascending order and two for the
    // back.
    chip.PosSelect = "01 02," + any + "," + any + "," + any + "," + any + "," + any + "," + any;
    // Fronts that start with 01 number C(6, 4) = 15, those that start with 02 C(5, 4) = 5, each
    // with C(3, 2) = 3 back pairs. The result holds them as 60 single bets, not as compounds.
    EXPECT_EQ(Run("01 02 03 04 05 06 07 + 01 02 03", "全排列", ""), (15 + 5) * 3);
    EXPECT_EQ(stream.RecordCount, 60);
    EXPECT_EQ(stream.TotalBets, 60);
    EXPECT_EQ(stream.CompoundCount, 0);
    for (const TBinChipF& c : stream.ReadAllChips()) {
        const uint64_t m = ChipMask(c);
        EXPECT_EQ(FrontBitCount(m), 5);
        EXPECT_EQ(BackBitCount(m), 2);
        // The lowest set bit is the smallest front number, so a value below 2 means 01 or 02.
        EXPECT_LT(std::countr_zero(m), 2);
    }
}

TEST_F(ChipFixture, CancelledSplitInPositionSelectionFailsAndKeepsTheResult) {
    ASSERT_EQ(Run(kSeven, "全排列", ""), 21);
    CancelAtOnce cancel;
    // Set after the first run, which has to finish and leave the 21 bets that the cancelled run
    // must not replace.
    chip.Progress = &cancel;
    chip.SelectMode = 1;
    chip.PosSelect = "01,02,03,04,05,01 02,01 02";
    // More than one poll interval of records, so the split polls.
    EXPECT_EQ(Run("01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 + 01 02 03", "全排列", ""), -1);
    EXPECT_EQ(stream.RecordCount, 21);
    EXPECT_EQ(stream.TotalBets, 21);
}

// The text is "range,count". Drawing is random, so the rules are checked over 50 rounds rather
// than against fixed numbers.
TEST_F(ChipFixture, RandomCodesDrawDistinctNumbers) {
    for (int round = 0; round < 50; ++round) {
        QString text;
        chip.RandomCodes("35,7", text);
        const QStringList nums = text.split(' ');
        ASSERT_EQ(nums.size(), 7) << text.toStdString();
        QSet<int> seen;
        for (const QString& n : nums) {
            EXPECT_EQ(n.size(), 2);
            EXPECT_GE(n.toInt(), 1);
            EXPECT_LE(n.toInt(), 35);
            seen.insert(n.toInt());
        }
        EXPECT_EQ(seen.size(), 7);
    }
    // Filled beforehand, so the check shows that a request without a count empties the text.
    QString text = "x";
    chip.RandomCodes("35", text);
    EXPECT_TRUE(text.isEmpty());
    // Asking for more numbers than the range holds gives the whole range once.
    chip.RandomCodes("5,9", text);
    EXPECT_EQ(text.split(' ').size(), 5);
}

TEST_F(ChipFixture, ProjectSectionRoundTrips) {
    const QString file = dv::TAppPath::Resolve("user/a.kqp");
    chip.Issue = "26001";
    chip.SelectMode = 1;
    chip.ChipText = kSeven;
    chip.ChipMethod = "复式缩水";
    chip.ChipSetting = "中5保4:复6式";
    chip.KeepFlags = "ynnnnnnnnnnnnn";
    chip.PosSelect = "01,02,,,,,";
    chip.SaveToFile(file);
    // The raw text is checked as well as the loaded values, since a key renamed in both saving and
    // loading would still round-trip.
    const QString raw = dv::TTextFile::ReadGbk(file);
    EXPECT_TRUE(raw.contains("[投注]\r\n")) << raw.toStdString();
    EXPECT_TRUE(raw.contains("选号方式=1\r\n"));
    EXPECT_TRUE(raw.contains("投注设置=中5保4:复6式\r\n"));

    TChip loaded;
    loaded.LoadFromFile(file);
    EXPECT_EQ(loaded.Issue, QString("26001"));
    EXPECT_EQ(loaded.SelectMode, 1);
    EXPECT_EQ(loaded.ChipText, kSeven);
    EXPECT_EQ(loaded.ChipMethod, QString("复式缩水"));
    EXPECT_EQ(loaded.ChipSetting, QString("中5保4:复6式"));
    EXPECT_EQ(loaded.KeepFlags, QString("ynnnnnnnnnnnnn"));
    EXPECT_EQ(loaded.PosSelect, QString("01,02,,,,,"));

    // An old project with only the football issue key, and no keep flags written when empty.
    const QString old = dv::TAppPath::Resolve("user/old.kqp");
    dv::TTextFile::WriteGbk(old, "[投注]\r\n足彩期号=07001\r\n投注复式=01 02 03 04 05 + 01 02\r\n");
    // The same object is loaded again, so SelectMode 1 and the method of the first file must give
    // way to defaults where the old file has no such keys.
    loaded.LoadFromFile(old);
    EXPECT_EQ(loaded.Issue, QString("07001"));
    EXPECT_EQ(loaded.SelectMode, 0);
    EXPECT_TRUE(loaded.ChipMethod.isEmpty());
    loaded.KeepFlags.clear();
    const QString fresh = dv::TAppPath::Resolve("user/fresh.kqp");
    loaded.SaveToFile(fresh);
    EXPECT_FALSE(dv::TTextFile::ReadGbk(fresh).contains("复式保留"));
}

TEST(Chip, ResetKeepsTheCompound) {
    TChip chip;
    chip.ChipText = kSeven;
    chip.ChipMethod = "全排列";
    chip.ChipSetting = "x";
    chip.LastError = "e";
    chip.Reset();
    EXPECT_EQ(chip.KeepFlags, QString("nnnnnnnnnnnnnn"));
    EXPECT_TRUE(chip.ChipMethod.isEmpty() && chip.ChipSetting.isEmpty() && chip.LastError.isEmpty());
    EXPECT_EQ(chip.ChipText, kSeven);
    // A blank compound is refused; a good one is split at the plus sign into the two lists.
    EXPECT_FALSE(chip.SetCompound("  "));
    EXPECT_TRUE(chip.SetCompound("01 02 03 + 04 05"));
    EXPECT_EQ(chip.FrontList, QStringList({"01", "02", "03"}));
    EXPECT_EQ(chip.BackList, QStringList({"04", "05"}));
}
