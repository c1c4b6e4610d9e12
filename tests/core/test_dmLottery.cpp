// The database module: helpers, outside scripts, opening and the shipped history.
#include "db_fixture.h"
#include "dv_test_support.h"
#include "unt_AppPath.h"
#include "unt_TextFile.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using dvtest::DbFixture;

using DbModule = DbFixture;

TEST_F(DbModule, ScalarHelpersGiveDefaultsOnNoRowAndNull) {
    // COUNT over no rows is a value (0); MAX over an empty table is NULL, so the default.
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_Issue", 7), 0);
    EXPECT_EQ(db_->QueryInt("SELECT MAX(Sale) FROM FL_Issue", 7), 7);
    EXPECT_EQ(db_->QueryStr("SELECT Result FROM FL_Issue", "none"), "none");
    AddIssue("2024001", QDateTime(QDate(2024, 1, 1), QTime(20, 0)));
    // The row exists but its Result is NULL, and that gives the default just as a missing row
    // does.
    EXPECT_EQ(db_->QueryStr("SELECT Result FROM FL_Issue WHERE LotIssue = ?", "none", {"2024001"}), "none");
    EXPECT_TRUE(db_->QueryValue("SELECT Result FROM FL_Issue").isNull());
    // QueryValue does tell the two cases apart: a NULL field comes back as a null variant, a
    // missing row as 0.
    EXPECT_EQ(db_->QueryValue("SELECT Result FROM FL_Issue WHERE LotIssue = 'x'"), QVariant(0));
    EXPECT_DOUBLE_EQ(db_->QueryFloat("SELECT 2.5", 0), 2.5);
    EXPECT_DOUBLE_EQ(db_->QueryFloat("SELECT MAX(Sale) FROM FL_Issue", -1), -1);
    // An error gives the default and keeps the message.
    EXPECT_EQ(db_->QueryInt("SELECT nonsense FROM nowhere", 3), 3);
    EXPECT_FALSE(db_->LastError().isEmpty());
}

TEST_F(DbModule, ScalarQueriesLeaveNoReadLockBehind) {
    AddIssue("2024001", QDateTime(QDate(2024, 1, 1), QTime(20, 0)));
    AddIssue("2024002", QDateTime(QDate(2024, 1, 3), QTime(20, 0)));
    // The first of several rows read, the rest left unread: then a writer on a connection of
    // its own (as a function plug-in has) must get through at once.
    EXPECT_EQ(db_->QueryStr("SELECT LotIssue FROM FL_Issue ORDER BY LotIssue", ""), "2024001");
    {
        // The inner block matters: Qt wants every QSqlDatabase and QSqlQuery on a connection
        // destroyed before removeDatabase is called for its name.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "dv_other_writer");
        other.setDatabaseName(path_);
        // With no busy timeout SQLite reports a lock at once. The default wait would only delay
        // the failure and make the cause harder to see.
        other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        ASSERT_TRUE(other.open());
        QSqlQuery w(other);
        EXPECT_TRUE(w.exec("UPDATE FL_Issue SET Memo = 'x' WHERE LotIssue = '2024002'")) << w.lastError().text().toStdString();
        w.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase("dv_other_writer");
    EXPECT_EQ(db_->QueryStr("SELECT Memo FROM FL_Issue WHERE LotIssue = ?", "", {"2024002"}), "x");
}

TEST_F(DbModule, QueryListJoinsOnlyAfterNonEmptyText) {
    // A temporary table belongs to this connection alone and leaves the database file as it was.
    ASSERT_TRUE(db_->ExecSQL("CREATE TEMP TABLE t (k INTEGER, v TEXT)"));
    const QVariantList rows[] = {{1, ""}, {2, "a"}, {3, ""}, {4, " b "}};
    for (const auto& r : rows) ASSERT_TRUE(db_->ExecSQL("INSERT INTO t VALUES (?, ?)", r));
    // The separator is added only once the text so far is not empty. Row 1 adds nothing, row 2
    // gives "a", row 3 adds a bare separator, and row 4 adds another with its blanks kept. So a
    // leading empty row vanishes while one in the middle stays.
    EXPECT_EQ(db_->QueryList("SELECT v FROM t ORDER BY k", "\r\n"), "a\r\n\r\n b ");
    // The last argument trims each value, so " b " joins as "b".
    EXPECT_EQ(db_->QueryList("SELECT v FROM t ORDER BY k", ",", {}, nullptr, true), "a,,b");
    // Unlike the scalar helpers, which fall back to a default, the list query throws on an SQL
    // error.
    EXPECT_THROW(db_->QueryList("SELECT v FROM missing", ","), EDatabaseError);
}

TEST_F(DbModule, ValuesAreBoundNotPasted) {
    // The quote would end a literal and the semicolon would start a second statement if the text
    // were pasted into the SQL.
    const QString odd = "20'24; DROP TABLE FL_Issue";
    ASSERT_TRUE(db_->ExecSQL("INSERT INTO FL_Issue (LotIssue, Memo) VALUES (?, ?)", {odd, "it's"}));
    EXPECT_EQ(db_->QueryStr("SELECT Memo FROM FL_Issue WHERE LotIssue = ?", "", {odd}), "it's");
    // A duplicate issue fails with the database's message kept.
    EXPECT_FALSE(db_->ExecSQL("INSERT INTO FL_Issue (LotIssue) VALUES (?)", {odd}));
    EXPECT_TRUE(db_->LastError().contains("UNIQUE", Qt::CaseInsensitive)) << db_->LastError().toStdString();
    EXPECT_TRUE(db_->ClearTable("FL_Issue"));
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_Issue", -1), 0);
    // ClearTable takes a table name, which cannot be bound as a value, so it must refuse a name
    // such as the schema table.
    EXPECT_FALSE(db_->ClearTable("sqlite_master"));
}

TEST_F(DbModule, ScriptCountsGoodLinesSkipsCommentsAndCommits) {
    // The leading blanks and lower case of the first line must not keep it from running. The
    // result counts only the statements that succeeded, so the failed duplicate leaves it at 1 and
    // does not undo the first insert.
    const int n = db_->ExecScript({
        "  insert into FL_Issue (LotIssue, Result) values ('2024001', '01 02 03 04 05')",
        "-- update of 2024-03-11",
        "insert into FL_Issue (LotIssue) values ('2024001')",   // duplicate: fails
    });
    EXPECT_EQ(n, 1);
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_Issue", -1), 1);
    // Lines starting with a digit or bracket are not statements; every line failing still commits.
    EXPECT_EQ(db_->ExecScript({"1 delete from FL_Issue", "[x]", "", "update FL_Nothing set a = 1"}), 0);
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_Issue", -1), 1);
    EXPECT_TRUE(db_->ExecSQL("INSERT INTO FL_Issue (LotIssue) VALUES ('2024002')"));   // no transaction left open
}

TEST_F(DbModule, ScriptFileMissingGivesZeroAndGbkFileRuns) {
    EXPECT_EQ(db_->ExecScriptFile(dir_.path() + "/none.sql"), 0);
    const QString file = dir_.path() + "/up.sql";
    // The statements stand one to a line without semicolons. The second changes the row the first
    // put in, so finding that row by FsCount = 1 shows that both ran in order, and the name read
    // back shows that the GBK bytes were decoded.
    ASSERT_TRUE(dv::TTextFile::WriteGbk(file, "insert into FL_MediaCommend (LotIssue, MediaName, Commend) "
                                              "values ('2024001', '体彩报', '01 02 03 04 05 + 01 02')\r\n"
                                              "update FL_MediaCommend set FsCount = 1\r\n"));
    EXPECT_EQ(db_->ExecScriptFile(file), 2);
    EXPECT_EQ(db_->QueryStr("SELECT MediaName FROM FL_MediaCommend WHERE FsCount = 1", ""), "体彩报");
}

// CheckScriptStatement is called without a database; it judges the text alone and returns an empty
// string for a statement that may run, otherwise a reason.
TEST(DbScript, OnlyRowChangesOfOwnTablesPass) {
    const char* allowed[] = {
        "insert into FL_Issue (LotIssue, EndTime) values ('2024001', '2024-01-01 20:30:00')",
        "INSERT OR REPLACE INTO fl_issue VALUES ('2024001', NULL, '01 02 03 04 05', '01 02', '', 1, 2, 3, 4, 5, 6, 7, 'a;b')",
        "replace into [FL_KJStat] (LotIssue) values ('2024001');",
        "update FL_Issue set Result = '01 02 03 04 05', Memo = 'drop table x' where LotIssue = '2024001'",
        "update FL_MediaCommend set MatchNum = NULL where LotIssue in (select LotIssue from FL_Issue)",
        "delete from FL_MediaCommend where LotIssue < '2010001'",
        "delete from \"FL_KJStat\"",
        "update FL_Issue set EndTime = datetime('2024-01-01') where trim(LotIssue) = '2024001'",
        "update FL_Issue set Memo = case when Sale > 0 then 'a' else 'b' end",
        "insert into FL_MediaCommend (LotIssue, MediaName) values ('2024001', 'x') "
        "on conflict (LotIssue, MediaName) do update set MatchNum = NULL",
    };
    // The accepted cases fix where the check must not be too strict: forbidden words and
    // semicolons inside string literals, one closing semicolon, bracketed or quoted table names,
    // any letter case, subqueries on the program's own tables, and plain functions such as trim
    // and datetime.
    for (const char* s : allowed) EXPECT_EQ(TdmAdoBase::CheckScriptStatement(s), QString()) << s;
    // These cover other kinds of statement, tables outside the own set (also when reached through
    // a subquery or a join), a name with a schema prefix, a second statement, unclosed text or
    // comments, and a placeholder with no value to bind. The printf and randomblob lines would
    // make SQLite build a value of about a thousand million bytes.
    const char* refused[] = {
        "drop table FL_Issue",
        "create table x (a)",
        "attach database '/tmp/x.db' as x",
        "pragma writable_schema = 1",
        "select * from FL_Issue",
        "vacuum",
        "commit",
        "insert into sqlite_master values (1)",
        "insert into tmp_Other values (1)",
        "update main.FL_Issue set Memo = 1",
        "delete from FL_Issue; drop table FL_KJStat",
        "insert into FL_Issue (Memo) select sql from sqlite_master",
        "insert into FL_Issue (Memo) select name from pragma_table_list",
        "update FL_Issue set Memo = (select 1 from other)",
        "update FL_Issue set Memo = load_extension('x')",
        "update FL_Issue set Memo = 'unterminated",
        "with t as (select 1) insert into FL_Issue (LotIssue) select * from t",
        "insert into FL_Issue (LotIssue) values (?)",
        "delete from FL_Issue /* open comment",
        "update FL_Issue set Memo = printf('%.*c', 1000000000, 'x')",
        "insert into FL_Issue (LotIssue, Memo) values ('x', randomblob(1000000000))",
        "insert into FL_Issue (Memo) select 1 from FL_Issue join other_table",
    };
    // Only the presence of a reason is tested, so its wording may change freely.
    for (const char* s : refused) EXPECT_NE(TdmAdoBase::CheckScriptStatement(s), QString()) << s;
}

TEST_F(DbModule, RefusedScriptLinesDoNotRunAndLeaveAMessage) {
    const int n = db_->ExecScript({"insert into FL_Issue (LotIssue) values ('2024001')",
                                   "drop table FL_KJStat",
                                   "attach database 'x.db' as x"});
    EXPECT_EQ(n, 1);
    // Refused lines are kept in a list of their own, and the accepted insert before them still
    // counts.
    EXPECT_EQ(db_->RefusedLines().size(), 2);
    EXPECT_TRUE(db_->LastError().startsWith("已拒绝执行脚本语句")) << db_->LastError().toStdString();
    // QueryInt returns its default of -1 on an error, so 0 can only mean that the table exists and
    // is empty.
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_KJStat", -1), 0);   // table still there
}

TEST_F(DbModule, OpenFailsOnAFileThatIsNoDatabase) {
    const QString bad = dir_.path() + "/bad.db";
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file must have content, because SQLite takes an empty file for a new database. It also
    // opens files lazily, so OpenDatabase has to read something before it can report this failure.
    f.write(QByteArray(4096, 'x'));
    f.close();
    TdmLottery other;
    EXPECT_FALSE(other.OpenDatabase(bad));
    EXPECT_FALSE(other.IsOpen());
    EXPECT_FALSE(other.LastError().isEmpty());
    // A query on a module that is not open gives its default and does not crash.
    EXPECT_EQ(other.QueryInt("SELECT 1", -1), -1);
}

// ---- the shipped history ---------------------------------------------------------------

namespace {
// Describes each column as name, type and place in the primary key, in table order. A missing
// table yields no rows and so an empty list.
QStringList Columns(const QSqlDatabase& db, const QString& table) {
    QStringList out;
    QSqlQuery q(db);
    q.exec("PRAGMA table_info(" + table + ")");
    while (q.next()) out << q.value(1).toString() + " " + q.value(2).toString() + " " + q.value(5).toString();
    return out;
}
} // namespace

TEST(DbShipped, FirstStartCopiesTheShippedHistory) {
    const QString path = TdmLottery::DefaultDatabasePath();
    EXPECT_TRUE(path.endsWith("/data/dazezo.db"));
    ASSERT_TRUE(QFile::exists(TdmLottery::ShippedDatabasePath())) << TdmLottery::ShippedDatabasePath().toStdString();
    // Removes any copy left by an earlier test, so that the open has to fetch the shipped file
    // again.
    QFile::remove(path);
    TdmLottery db;
    ASSERT_TRUE(db.OpenDatabase(path)) << db.LastError().toStdString();
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM FL_Issue WHERE TRIM(Result) <> ''", 0), 2952);
    EXPECT_EQ(db.QueryStr("SELECT MIN(LotIssue) FROM FL_Issue", ""), "2007001");
    EXPECT_EQ(db.QueryStr("SELECT MAX(LotIssue) FROM FL_Issue", ""), "2026134");
    // The copy is the user's own: it can be written.
    EXPECT_TRUE(db.ExecSQL("UPDATE FL_Issue SET Memo = ? WHERE LotIssue = ?", {"x", "2007001"}));
}

TEST(DbShipped, ShippedTablesMatchTheProgramsOwn) {
    QTemporaryDir dir;
    TdmLottery fresh;
    // There is no file at this path yet, so its tables come from the open itself.
    ASSERT_TRUE(fresh.OpenDatabase(dir.path() + "/new.db"));
    TdmLottery shipped;
    ASSERT_TRUE(shipped.OpenDatabase(TdmLottery::ShippedDatabasePath()));
    for (const char* t : {"FL_Issue", "FL_MediaCommend", "FL_KJStat", "tmp_ShotQueryResult"}) {
        // Two missing tables would give two equal empty lists, so the comparison below needs this
        // check first.
        EXPECT_FALSE(Columns(fresh.conShare(), t).isEmpty()) << t;
        EXPECT_EQ(Columns(shipped.conShare(), t), Columns(fresh.conShare(), t)) << t;
    }
}

TEST(DbShipped, HistoryReadsThroughTheQueries) {
    TdmLottery db;
    ASSERT_TRUE(db.OpenDatabase(TdmLottery::ShippedDatabasePath()));
    // The TLotIssue calls take no database argument, so the global is pointed at the local module
    // for this test. It is cleared at the end because db is destroyed on return; the EXPECT checks
    // do not return early, so that line is reached.
    dmLottery = &db;
    TLotIssueInfo first;
    TLotIssue::GetIssueInfo("2007001", first, true);
    EXPECT_EQ(first.Result, "22 24 29 31 35");
    EXPECT_EQ(first.Result2, "04 11");
    EXPECT_EQ(first.EndTime.date(), QDate(2007, 5, 30));
    EXPECT_EQ(first.Sale, 17086781);
    EXPECT_EQ(TLotIssue::GetFirstIssue(), "2007001");
    // Separators stand only between draws, so their count plus one is the number of draws.
    EXPECT_EQ(TLotIssue::GetResultsBefore("").count("\r\n") + 1, 2952);
    EXPECT_EQ(TLotIssue::GetIssueList(true).split("\r\n").size(), 2952);
    // Offset 0 means the named issue itself, with front and back numbers joined by a plus sign.
    EXPECT_EQ(TLotIssue::GetResultByOffset("2026134", 0, true), "04 15 17 24 31 + 06 09");
    const int in2007 = int(TLotIssue::GetResultsInRange("2007001", "2007999").split("\r\n").size());
    // The issue before the first of 2008 must be the last of 2007, and as numbering starts at 001
    // without gaps, its number equals the year's count padded to three digits. A count of 93 would
    // give 2007093.
    EXPECT_EQ(TLotIssue::GetPrevIssue("2008001"), QString("2007%1").arg(in2007, 3, 10, QChar('0')));
    dmLottery = nullptr;
}

TEST_F(DbModule, ConnectionStringNamesTheFile) {
    AddIssue("2024001", QDateTime(QDate(2024, 1, 1), QTime(20, 0)));
    TdmLottery other;
    // Only the Data Source part names the file; the parts around it must not end up in the path.
    ASSERT_TRUE(other.OpenDatabase("Provider=SQLite;Data Source=" + path_ + ";Persist Security Info=False"));
    EXPECT_EQ(other.QueryStr("SELECT LotIssue FROM FL_Issue", ""), "2024001");
}

TEST(DbShipped, EveryDrawOfTheListIsShipped) {
    QFile csv(dvtest::sharedDataPath("draws/super-lotto-draws.csv"));
    if (!csv.open(QIODevice::ReadOnly)) GTEST_SKIP() << "draw list not beside the repository";
    TdmLottery db;
    ASSERT_TRUE(db.OpenDatabase(TdmLottery::ShippedDatabasePath()));
    QSqlQuery q(db.conShare());
    // The list and the table are walked side by side, so both must be in ascending order of issue.
    // One missing draw shifts all later rows.
    ASSERT_TRUE(q.exec("SELECT LotIssue, EndTime, Result, Result2, Sale FROM FL_Issue ORDER BY LotIssue"));
    csv.readLine();   // header
    int rows = 0;
    while (!csv.atEnd()) {
        const QStringList f = QString::fromUtf8(csv.readLine()).trimmed().split(',');
        ASSERT_EQ(f.size(), 11);
        ASSERT_TRUE(q.next()) << f[0].toStdString();
        // Rebuilds the stored form from single fields: values such as 4 and 15 become "04 15".
        auto two = [&](int from, int count) {
            QStringList out;
            for (int i = from; i < from + count; ++i) out << QString("%1").arg(f[i].toInt(), 2, 10, QChar('0'));
            return out.join(' ');
        };
        // The list leaves out the century: 07001 there is 2007001 in the table.
        EXPECT_EQ(q.value(0).toString(), "20" + f[0]);
        EXPECT_EQ(q.value(1).toString().left(10), f[1]);
        EXPECT_EQ(q.value(2).toString(), two(2, 5)) << f[0].toStdString();
        EXPECT_EQ(q.value(3).toString(), two(7, 2)) << f[0].toStdString();
        // A draw without a sale figure is NULL in the table and an empty field in the list.
        EXPECT_EQ(q.value(4).isNull() ? QString() : q.value(4).toString(), f[9]);
        ++rows;
    }
    // The loop shows that no draw of the list is missing; this shows that the table has none
    // beyond it.
    EXPECT_FALSE(q.next());
    EXPECT_EQ(rows, 2952);
}
