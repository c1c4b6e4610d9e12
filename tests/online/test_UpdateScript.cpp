// Server scripts: run all or nothing, only row changes of the program's own tables, and the
// derived tables follow what a script changed.
#include "../stats/lotterydata_fixture.h"

#include "unt_TextFile.h"
#include "unt_UpdateScript.h"

using dv::TUpdateScript;

namespace {

class UpdateScript : public dvtest::LotteryDataFixture {
protected:
    // Draws and derived rows alone would miss a changed recommendation text, so the whole
    // FL_MediaCommend table is added. Two equal lists mean that a script left draws, derived rows
    // and recommendations as they were.
    QStringList Everything() const { return Draws() + Derived() + Rows("SELECT * FROM FL_MediaCommend ORDER BY 1, 2"); }
};

TEST_F(UpdateScript, NewDrawsArriveWithTheirDerivedRows) {
    const QString script = QStringLiteral(
        "-- 第 11、12 期开奖数据\r\n"
        "\r\n"
        "INSERT INTO FL_Issue (LotIssue, EndTime, Result, Result2, Sale) VALUES ('2024011', '2024-03-10 20:00:00', "
        "'03 09 12 20 33', '02 11', 300000000);\r\n"
        "   /* 媒体推荐 */   \r\n"
        "INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend, FsCount) VALUES ('2024011', '晚报', "
        "'03 09 12 20 34 + 02 11', 1);\r\n"
        "INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('2024012', '2024-03-13 20:00:00')\r\n");
    // RunFile gets GBK bytes here, while Run takes text that is already decoded, so this path also
    // covers reading the Chinese names from a file.
    const QString file = WriteFile("~down.sql", dv::TTextFile::ToGbk(script));
    QString error;
    int statements = 0;
    ASSERT_TRUE(TUpdateScript::RunFile(file, &error, &statements)) << error.toStdString();
    EXPECT_EQ(statements, 3);
    EXPECT_EQ(db_->QueryStr("SELECT Result FROM FL_Issue WHERE LotIssue = '2024011'", ""), "03 09 12 20 33");
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_KJStat WHERE LotIssue = '2024011'", 0), 1);
    // The script sets no MatchNum, so the value has to come from the run: 03 09 12 20 match in
    // front, 34 misses 33, and 02 11 both match behind, 4 + 2 = 6.
    EXPECT_EQ(db_->QueryInt("SELECT MatchNum FROM FL_MediaCommend WHERE LotIssue = '2024011'", -1), 6);
    ExpectDerivedAsFullRebuild("after new draws");
}

TEST_F(UpdateScript, AChangedOldDrawRecomputesEveryLaterRow) {
    const QStringList before = Derived();
    QString error;
    ASSERT_TRUE(TUpdateScript::Run("UPDATE FL_Issue SET Result = '01 02 03 04 05' WHERE LotIssue = '2024005'", &error))
        << error.toStdString();
    // Without this check an update that changed nothing would pass too, since a full rebuild would
    // then agree with the old rows.
    EXPECT_NE(Derived(), before);
    ExpectDerivedAsFullRebuild("after a changed draw");
    // A changed recommendation gets its hits again.
    ASSERT_TRUE(TUpdateScript::Run("UPDATE FL_MediaCommend SET Commend = '01 02 03 04 05 + 11 12' "
                                   "WHERE LotIssue = '2024005' AND MediaName = '周刊'", &error));
    // The hits count against the draw as changed above: all five front numbers and 11 behind give
    // 6. Against the old front numbers 01 09 19 20 30 only 01 and 11 would match, giving 2.
    EXPECT_EQ(db_->QueryInt("SELECT MatchNum FROM FL_MediaCommend WHERE LotIssue = '2024005' AND MediaName = '周刊'", -1),
              6);
    ExpectDerivedAsFullRebuild("after a changed recommendation");
}

TEST_F(UpdateScript, AScriptWithOneForbiddenStatementIsRefusedWhole) {
    const QString good = "INSERT INTO FL_Issue (LotIssue, EndTime, Result, Result2) VALUES "
                         "('2024011', '2024-03-10 20:00:00', '03 09 12 20 33', '02 11')\n"
                         "DELETE FROM FL_MediaCommend WHERE LotIssue = '2024008'\n";
    // The last three begin like permitted changes of FL_Issue. What makes them forbidden comes
    // later: a second statement after the semicolon, a subquery on another table, a function call.
    const char* forbidden[] = {
        "DROP TABLE FL_KJStat",
        "CREATE TABLE spy (a)",
        "ATTACH DATABASE '/tmp/x.db' AS x",
        "PRAGMA writable_schema = 1",
        "SELECT * FROM FL_Issue",
        "BEGIN",
        "COMMIT",
        "INSERT INTO sqlite_master VALUES ('table', 'x', 'x', 0, '')",
        "INSERT INTO Other (a) VALUES (1)",
        "UPDATE FL_Issue SET Memo = 'a'; DROP TABLE FL_Issue",
        "UPDATE FL_Issue SET Memo = (SELECT sql FROM sqlite_master)",
        "INSERT INTO FL_Issue (LotIssue) VALUES (load_extension('/tmp/x.so'))",
    };
    const QStringList before = Everything();
    for (const char* bad : forbidden) {
        QString error;
        // Starts at -1 so that the 0 expected below proves that a refused run sets the count.
        int statements = -1;
        EXPECT_FALSE(TUpdateScript::Run(good + QString::fromUtf8(bad) + "\n", &error, &statements)) << bad;
        EXPECT_TRUE(error.contains(QStringLiteral("第 3 行"))) << bad << " " << error.toStdString();
        EXPECT_EQ(statements, 0) << bad;
        EXPECT_EQ(Everything(), before) << bad;
    }
    // Nothing to run is not an applied script either.
    EXPECT_FALSE(TUpdateScript::Run("-- nothing\r\n\r\n"));
    EXPECT_FALSE(TUpdateScript::RunFile(dir_.path() + "/missing.sql"));
}

TEST_F(UpdateScript, AFailingStatementLeavesNothingOfTheScript) {
    const QStringList before = Everything();
    QString error;
    // All three statements are of a permitted kind. The second repeats issue 2024001, which the
    // fixture already holds, so it fails only when it is executed, after the first has gone in;
    // the new draw 2024011 must disappear again.
    EXPECT_FALSE(TUpdateScript::Run("INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('2024011', '2024-03-10 20:00:00')\n"
                                    "INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('2024001', '2024-03-10 20:00:00')\n"
                                    "INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('2024013', '2024-03-17 20:00:00')\n",
                                    &error));
    EXPECT_TRUE(error.contains(QStringLiteral("第 2 行"))) << error.toStdString();
    EXPECT_EQ(Everything(), before);
    // The database takes the next script as usual.
    EXPECT_TRUE(TUpdateScript::Run("DELETE FROM FL_MediaCommend WHERE LotIssue = '2024008'"));
}

} // namespace
