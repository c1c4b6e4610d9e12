/*
 * Checks that the start-up code fills the program's global settings with the expected lottery,
 * paths and display flags. One test blanks LotteryInfo, runs the whole initialisation and compares
 * the globals; the other changes the SYSTEM section through the shared IniFile and reruns only
 * InitProgramPaths. The globals outlive each test, so a check means something only after the
 * matching init call.
 */
#include "dv_test_support.h"
#include "unt_AppPath.h"
#include "unt_CurLotDef.h"
#include "unt_CurLotInit.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"

#include <gtest/gtest.h>

TEST(LotteryInit, FillsTheGlobals) {
    // Blanked first, so that values left by an earlier test cannot satisfy the checks below.
    LotteryInfo = TLotteryInfo{0, QString(), 0, 0, 0, 0, 0, 0};
    TLotteryInit::InitCurrentLottery();
    const QString folder = dv::TAppPath::ProgramFolder();
    EXPECT_EQ(LotteryInfo.LotID, 23529);
    EXPECT_EQ(LotteryInfo.LotName, QStringLiteral("超级大乐透"));
    EXPECT_EQ(LotteryInfo.FrontCount, 5);
    EXPECT_EQ(LotteryInfo.FrontMax, 35);
    EXPECT_EQ(LotteryInfo.BackCount, 2);
    EXPECT_EQ(LotteryInfo.BackMax, 12);
    EXPECT_EQ(DbFileName, folder + "/data/dazezo.db");
    EXPECT_EQ(ConnectionString, "Driver=QSQLITE;Data Source=" + folder + "/data/dazezo.db;");
    EXPECT_EQ(TLotteryInit::DatabaseFileOf(ConnectionString), DbFileName);
    EXPECT_EQ(HelpFile, folder + "/dazezo.chm");
    EXPECT_EQ(CurTZFile, folder + "/~CurTZ.tmp");
    EXPECT_EQ(TempTZ2File, folder + "/~TempTZ2.tmp");
    EXPECT_EQ(FltCheckFile, folder + "/~FltCheck.htm");
    EXPECT_EQ(LastBBFile, folder + "/LastBB.tmp");
    EXPECT_EQ(KQMTSetFile, folder + "/data/KQMTSet.mtm");
    EXPECT_EQ(KQCompSetFile, folder + "/data/KQCompSet.mtm");
    ASSERT_TRUE(IniFile);
    EXPECT_EQ(IniFile->FileName(), folder + "/dazezo.ini");
}

TEST(LotteryInit, SettingsOfTheSystemSection) {
    TLotteryInit::InitProgramPaths();
    const QString folder = dv::TAppPath::ProgramFolder();
    // Nothing stored: the defaults.
    EXPECT_EQ(ChipDir, folder + "/user/");
    EXPECT_TRUE(ShowChipInfo);
    EXPECT_TRUE(ShowFltInfo);

    // Blanks around the value are ignored, so " 0 " is still false. "yes" and the empty text are
    // neither 0 nor 1 and leave the default, true.
    const struct { const char* value; bool expected; } bools[] = {
        {"0", false}, {"1", true}, {"1 ", true}, {" 0 ", false}, {"yes", true}, {"", true},
    };
    for (const auto& b : bools) {
        IniFile->WriteString("SYSTEM", "ShowChipInfo", b.value);
        IniFile->WriteString("SYSTEM", "ShowFltInfo", b.value);
        TLotteryInit::InitProgramPaths();
        EXPECT_EQ(ShowChipInfo, b.expected) << b.value;
        EXPECT_EQ(ShowFltInfo, b.expected) << b.value;
    }
    IniFile->WriteString("SYSTEM", "DefaultChipDir", "/srv/bets");
    TLotteryInit::InitProgramPaths();
    EXPECT_EQ(ChipDir, QStringLiteral("/srv/bets/"));
    // The relative folder is placed under the program folder, its backslashes become slashes, and
    // the leading "User" ends up as "user" while "Mine" keeps its case.
    IniFile->WriteString("SYSTEM", "DefaultChipDir", "User\\Mine\\");
    TLotteryInit::InitProgramPaths();
    EXPECT_EQ(ChipDir, folder + "/user/Mine/");
}
