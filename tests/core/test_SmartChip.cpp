// Smart picks from the draw history, the bet edit cleaner and the help opener.
#include "db_fixture.h"
#include "dv_test_support.h"
#include "unt_AppPath.h"
#include "unt_ShareFunc.h"
#include "unt_SmartChip.h"
#include "unt_TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextBrowser>

using dvtest::DbFixture;

using SmartPick = DbFixture;

namespace {
std::vector<int> Scores(const TBackCounters& c) { return std::vector<int>(c.begin() + 1, c.end()); }
} // namespace

TEST_F(SmartPick, BackScoresShareTheLatestPattern) {
    TBackCounters c;
    // No earlier draw: nothing to share, every number scores 0 and every number is picked.
    TSmartChip::GetBackScores("2024001", 10, c);
    EXPECT_EQ(Scores(c), std::vector<int>(12, 0));
    EXPECT_EQ(TSmartChip::PickBackByCount("2024001", 10, 0), "01 02 03 04 05 06 07 08 09 10 11 12");

    // Latest draw 03 08, before it 05 11: values 3 8 5 11 (half = 2). Mostly odd, mostly
    // prime, mostly small; distance 5 from 3; remainder 3; group 1.
    AddDraws({"01 02 03 04 05 + 05 11", "01 02 03 04 05 + 03 08"});
    TSmartChip::GetBackScores("2024003", 2, c);
    EXPECT_EQ(Scores(c), (std::vector<int>{4, 3, 5, 2, 3, 1, 3, 2, 1, 1, 2, 0}));
    EXPECT_EQ(TSmartChip::PickBackByCount("2024003", 2, 1), "06 09 10 12");
    // A negative limit counts as 0.
    EXPECT_EQ(TSmartChip::PickBackByCount("2024003", 2, -5), "12");
    EXPECT_EQ(TSmartChip::PickBackByCount("2024003", 2, 0), "12");
}

TEST_F(SmartPick, EvenPrimeSplitGivesNoPrimePoint) {
    // Values 1 4 6 7: two primes of four, two odd of four (not more than half: even).
    AddDraws({"01 02 03 04 05 + 06 07", "01 02 03 04 05 + 01 04"});
    TBackCounters c;
    TSmartChip::GetBackScores("2024003", 2, c);
    EXPECT_EQ(Scores(c), (std::vector<int>{3, 3, 2, 4, 1, 2, 1, 3, 0, 1, 0, 1}));
}

TEST(SmartFeatures, BackNumberFeatures) {
    TBackCounters c;
    TSmartChip::ClearScores(c);
    TSmartChip::CountBackFeatures(c, TBackFeature::Prime);
    EXPECT_EQ(Scores(c), (std::vector<int>{1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0}));   // 1 counts as prime
    TSmartChip::ClearScores(c);
    TSmartChip::CountBackFeatures(c, TBackFeature::Big);
    TSmartChip::CountBackFeatures(c, TBackFeature::Group, 3);
    EXPECT_EQ(Scores(c), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2}));
    EXPECT_EQ(TSmartChip::GetBackGroup(4), 1);
    EXPECT_EQ(TSmartChip::GetBackGroup(5), 2);
    EXPECT_EQ(TSmartChip::GetBackGroup(12), 3);
    TSmartChip::ClearScores(c);
    TSmartChip::CountBackFeatures(c, TBackFeature::Distance, 6, 5);
    TSmartChip::CountBackFeatures(c, TBackFeature::Remainder7, 0);
    EXPECT_EQ(Scores(c), (std::vector<int>{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}));
}

TEST_F(SmartPick, SpiralHotLinesOfThePreviousDraw) {
    // 6 x 6 spiral:          31 32 33 34 35 --
    //                        30 13 14 15 16 17
    //                        29 12 03 04 05 18
    //                        28 11 02 01 06 19
    //                        27 10 09 08 07 20
    //                        26 25 24 23 22 21
    AddDraws({"03 04 09 20 31 + 01 12"});
    AddIssue("2024002", QDateTime(QDate(2024, 3, 12), QTime(20, 0)));
    // Rows 3 and 5 and column 3 hold two numbers each.
    EXPECT_EQ(TSmartChip::GetSpiralHotCodes("2024002", false), "02 03 04 05 07 08 09 10 12 14 18 20 24 27 29 33");
    // With the back numbers 01 and 12 at their cells, column 4 joins.
    EXPECT_EQ(TSmartChip::GetSpiralHotCodes("2024002", true),
              "01 02 03 04 05 07 08 09 10 12 14 15 18 20 23 24 27 29 33 34");
    EXPECT_EQ(TSmartChip::GetSpiralHotCodes("2024001", true), "");   // no previous draw
}

TEST(LotControl, CleanChipEditKeepsDigitsBlanksAndPlus) {
    const struct { const char* in; const char* out; } cases[] = {
        {"01,02  03 a04+05", "0102 03 04+05"},
        {"01   02", "01  02"},                 // one pass: three blanks become two
        {"01 02 03 04 05 + 06 07 08 09", "01 02 03 04 05 + 06 07"},
        {"ab，。", ""},
        {"01  ,  02", "01  02"},
    };
    for (const auto& c : cases) EXPECT_EQ(TLotControl::CleanChipText(c.in), QString(c.out)) << c.in;
    QLineEdit edit;
    edit.setText("x01  02+03y");
    edit.setCursorPosition(0);
    TLotControl::CleanChipEdit(&edit);
    EXPECT_EQ(edit.text(), "01 02+03");
    EXPECT_EQ(edit.cursorPosition(), 8);
}

TEST(LotControl, ShowHelpAsksOnlyWhenThePagesAreMissing) {
    dvtest::NoShippedData onlyOwnPages;
    const QString page = TShareFunc::HelpTopicPath(TLotControl::HelpFile(), 120);
    const QString book = QFileInfo(page).absolutePath();
    QDir(book).removeRecursively();
    int downloads = 0;
    QString askedPath, askedTarget;
    TLotControl::SetHelpDownloader([&](const QString& serverPath, const QString& target) {
        ++downloads;
        askedPath = serverPath;
        askedTarget = target;
        QDir().mkpath(book);
        return dv::TTextFile::WriteGbk(page, "<html><body>帮助</body></html>");
    });
    {
        // Missing and answered No: nothing is downloaded or opened.
        dvtest::ScriptedModal modal;
        modal.answer(QMessageBox::No);
        TLotControl::ShowHelp(120);
        ASSERT_EQ(modal.texts(), QStringList{"帮助系统尚未安装，是否从服务器下载？"});
        EXPECT_EQ(downloads, 0);
        EXPECT_TRUE(!TShareFunc::HelpWindow() || !TShareFunc::HelpWindow()->isVisible());
    }
    {
        // Yes: the help package is fetched into the help file's place and the topic opens.
        dvtest::ScriptedModal modal;
        modal.answer(QMessageBox::Yes);
        TLotControl::ShowHelp(120);
        EXPECT_EQ(downloads, 1);
        EXPECT_EQ(askedPath, "Down/dazezo/dazezo.chm");
        EXPECT_EQ(askedTarget, dv::TAppPath::ProgramFolder() + "/dazezo.chm");
        ASSERT_NE(TShareFunc::HelpWindow(), nullptr);
        EXPECT_TRUE(TShareFunc::HelpWindow()->toPlainText().contains("帮助"));
        TShareFunc::HelpWindow()->close();
    }
    {
        // Present: never asks.
        dvtest::ScriptedModal modal;
        TLotControl::ShowHelp(120);
        EXPECT_TRUE(modal.texts().isEmpty());
        EXPECT_EQ(downloads, 1);
        ASSERT_NE(TShareFunc::HelpWindow(), nullptr);
        EXPECT_TRUE(TShareFunc::HelpWindow()->isVisible());
        TShareFunc::HelpWindow()->close();
    }
    TLotControl::SetHelpDownloader({});
}
