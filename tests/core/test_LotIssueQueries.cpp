// Draw-history queries over a small fixture.
#include "db_fixture.h"

using dvtest::DbFixture;

using IssueQueries = DbFixture;

namespace {
const QDate kToday(2024, 3, 11);
// Ends are given as days from the fixed today, so the expectations do not depend on the real date.
QDateTime At(int days, int hour = 20) { return QDateTime(kToday.addDays(days), QTime(hour, 0)); }
} // namespace

// The comparison is by day. An issue added without numbers stands for a scheduled one.
TEST_F(IssueQueries, CurrentIssueIsTheFirstEndingTodayOrLater) {
    AddIssue("2024028", At(-1), "01 02 03 04 05", "01 02");
    AddIssue("2024029", At(0));
    AddIssue("2024030", At(3));
    EXPECT_EQ(TLotIssue::GetIssueByDate(), "2024029");
    EXPECT_EQ(TLotIssue::GetIssueByDate(kToday.addDays(1)), "2024030");
    EXPECT_EQ(TLotIssue::GetIssueByDate(kToday.addDays(4)), "");
    // Lists run newest first, joined by CR LF with none at the end. With false, 2024028 is missing
    // because it ended yesterday.
    EXPECT_EQ(TLotIssue::GetIssueList(false), "2024030\r\n2024029");
    EXPECT_EQ(TLotIssue::GetIssueList(true), "2024030\r\n2024029\r\n2024028");
    EXPECT_EQ(TLotIssue::CountIssuesFrom(), 2);
    EXPECT_EQ(TLotIssue::CountIssuesFrom(kToday.addDays(-1)), 3);
    EXPECT_EQ(TLotIssue::GetMaxEndTime(), At(3));
    EXPECT_EQ(TLotIssue::GetIssueEndTime("2024029"), At(0));
    EXPECT_FALSE(TLotIssue::GetIssueEndTime("2024999").isValid());
    // The next day the issue of today gives way.
    TLotIssue::SetNow(QDateTime(kToday.addDays(1), QTime(0, 0, 1)));
    // The clock stands one second past midnight, so 2024029, which ended at 20:00 the day before,
    // no longer counts.
    EXPECT_EQ(TLotIssue::GetIssueByDate(), "2024030");
}

TEST_F(IssueQueries, NeighboursAndEmptyTable) {
    EXPECT_EQ(TLotIssue::GetFirstIssue(), "");
    EXPECT_EQ(TLotIssue::GetIssueList(true), "");
    EXPECT_FALSE(TLotIssue::GetMaxEndTime().isValid());
    EXPECT_EQ(TLotIssue::GetResultByOffset("2024001", 0, true), "");
    // The draws are numbered from 2024001 upwards in the order given, which the checks below
    // depend on.
    AddDraws({"01 02 03 04 05 + 01 02", "06 07 08 09 10 + 03 04", "11 12 13 14 15 + 05 06"});
    EXPECT_EQ(TLotIssue::GetFirstIssue(), "2024001");
    EXPECT_EQ(TLotIssue::GetPrevIssue("2024003"), "2024002");
    EXPECT_EQ(TLotIssue::GetPrevIssue("2024001"), "");
    EXPECT_EQ(TLotIssue::GetNextIssue("2024001"), "2024002");
    EXPECT_EQ(TLotIssue::GetNextIssue("2024003"), "");
    // The issue asked about need not exist; the next one is found by order, not by an exact match.
    EXPECT_EQ(TLotIssue::GetNextIssue("2023999"), "2024001");
}

TEST_F(IssueQueries, ResultListsSkipShortResultsAndKeepOrder) {
    AddDraws({"01 02 03 04 05 + 01 02", "06 07 08 09 10 + 03 04", "11 12 13 14 15 + 05 06"});
    AddIssue("2024004", At(-1), "01 0", "01 02");   // fewer than 6 characters
    AddIssue("2024005", At(2));                     // scheduled
    // An empty bound means no upper limit. The short 2024004 and the scheduled 2024005 are both
    // left out.
    EXPECT_EQ(TLotIssue::GetResultsBefore(""),
              "01 02 03 04 05\r\n06 07 08 09 10\r\n11 12 13 14 15");
    // The bound itself is excluded, so 2024003 yields only the two draws before it.
    EXPECT_EQ(TLotIssue::GetResultsBefore("2024003", true), "01 02 03 04 05 + 01 02\r\n06 07 08 09 10 + 03 04");
    EXPECT_EQ(TLotIssue::GetResultsBefore("2024001"), "");
    // Here both ends are included, and an empty one leaves that side open.
    EXPECT_EQ(TLotIssue::GetResultsInRange("2024002", "", false), "06 07 08 09 10\r\n11 12 13 14 15");
    EXPECT_EQ(TLotIssue::GetResultsInRange("", "2024002", true), "01 02 03 04 05 + 01 02\r\n06 07 08 09 10 + 03 04");
    EXPECT_EQ(TLotIssue::GetResultsInRange("2024002", "2024002"), "06 07 08 09 10");
    // Newest first with an empty entry for every row without a result.
    EXPECT_EQ(TLotIssue::GetResultsBeforeDesc("2024005"),
              "01 0\r\n11 12 13 14 15\r\n06 07 08 09 10\r\n01 02 03 04 05");
    // This list does not filter: the scheduled 2024005 gives the empty first entry, hence the
    // leading line break, and the short result stays in. Entry positions therefore match the rows.
    EXPECT_EQ(TLotIssue::GetResultsBeforeDesc("2024006"), "\r\n01 0\r\n11 12 13 14 15\r\n06 07 08 09 10\r\n01 02 03 04 05");
    // The two newest rows have a short result and none at all, so the answer comes from 2024003.
    EXPECT_EQ(TLotIssue::GetLastResult(), "11 12 13 14 15");
    // The range text keeps the short result of 2024004 but leaves out 2024005, which has no
    // numbers yet.
    EXPECT_EQ(TLotIssue::GetRangeResultText("2024002", "2024005"),
              "2024002-06 07 08 09 10+03 04,2024003-11 12 13 14 15+05 06,2024004-01 0+01 02");
}

TEST_F(IssueQueries, ResultByOffsetWalksRowsAtOrBelowTheIssue) {
    AddDraws({"01 02 03 04 05 + 01 02", "06 07 08 09 10 + 03 04", "11 12 13 14 15 + 05 06"});
    // Offset 0 is the newest row at or below the issue and each further step goes one row back.
    // For 2024009 that row is 2024003, so offset 1 lands on 2024002.
    const struct { const char* issue; int offset; bool back; const char* want; } cases[] = {
        {"2024003", 0, false, "11 12 13 14 15"},
        {"2024003", 1, true, "06 07 08 09 10 + 03 04"},
        {"2024003", 2, false, "01 02 03 04 05"},
        {"2024003", 3, false, ""},                        // beyond the table
        {"2024009", 0, true, "11 12 13 14 15 + 05 06"},   // no row: the latest earlier one
        {"2024009", 1, false, "06 07 08 09 10"},
        {"2023001", 0, false, ""},
        {"2024003", -1, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLotIssue::GetResultByOffset(c.issue, c.offset, c.back), QString(c.want))
            << c.issue << " " << c.offset;
    EXPECT_EQ(TLotIssueOne::GetResultByOffset("2024002", 0), "06 07 08 09 10");
}

TEST_F(IssueQueries, RangeStatementOrdersByTheFirstBound) {
    AddDraws({"01 02 03 04 05 + 01 02", "06 07 08 09 10 + 03 04", "11 12 13 14 15 + 05 06"});
    AddIssue("2024004", At(2));
    // Binds by position, so the order of Params has to match the placeholders in the statement.
    auto run = [&](const TRangeSQL& r) {
        QSqlQuery q(db_->conShare());
        EXPECT_TRUE(q.prepare(r.SQL));
        for (int i = 0; i < r.Params.size(); ++i) q.bindValue(i, r.Params[i]);
        EXPECT_TRUE(q.exec());
        QStringList out;
        while (q.next()) out << q.value("LotIssue").toString();
        return out.join(",");
    };
    EXPECT_EQ(TLotIssue::GetRangeSQL("2024001", "2024004").Params, (QVariantList{"2024001", "2024004"}));
    EXPECT_EQ(run(TLotIssue::GetRangeSQL("2024001", "2024004")), "2024001,2024002,2024003");
    // A larger first bound asks for newest first. The parameters are still stored low to high, as
    // checked next, so only the sort order changes. The scheduled 2024004 is missing in both
    // directions.
    EXPECT_EQ(run(TLotIssue::GetRangeSQL("2024004", "2024002")), "2024003,2024002");
    EXPECT_EQ(TLotIssue::GetRangeSQL("2024004", "2024002").Params, (QVariantList{"2024002", "2024004"}));
    EXPECT_EQ(run(TLotIssue::GetRangeSQL("2024002", "2024002")), "2024002");
    // Equal bounds take the descending branch; the ascending one needs a first bound that is
    // strictly smaller.
    EXPECT_TRUE(TLotIssue::GetRangeSQL("2024002", "2024002").SQL.endsWith("DESC"));
}

TEST_F(IssueQueries, IssueInfoFillsOrKeepsTheRecord) {
    // The values go in by column position, so a change to the columns of FL_Issue has to be
    // repeated here.
    ASSERT_TRUE(db_->ExecSQL("INSERT INTO FL_Issue VALUES ('2024001', '2024-03-01 20:30:00', '01 02 03 04 05', "
                             "'01 02', NULL, 300000000, 1, 20, 300, 5000000, 100000, 3000, 'memo')"));
    TLotIssueInfo info;
    // A value set beforehand shows whether the call overwrites a field or leaves it alone.
    info.Result2 = "kept";
    TLotIssue::GetIssueInfo("2024001", info, false);
    EXPECT_EQ(info.LotIssue, "2024001");
    EXPECT_EQ(info.EndTime, QDateTime(QDate(2024, 3, 1), QTime(20, 30)));
    EXPECT_EQ(info.Result, "01 02 03 04 05");
    EXPECT_EQ(info.Result2, "kept");   // only with the back flag
    EXPECT_EQ(info.Sale, 300000000);
    EXPECT_EQ(info.Count1, 1);
    EXPECT_EQ(info.Count3, 300);
    EXPECT_EQ(info.Bonus1, 5000000);
    EXPECT_EQ(info.Bonus3, 3000);
    EXPECT_EQ(info.Memo, "memo");
    // The same record is used again on purpose: the block for the unknown issue checks which of
    // the values filled here survive.
    TLotIssue::GetIssueInfo("2024001", info, true);
    EXPECT_EQ(info.Result2, "01 02");

    // An unknown issue: Result emptied, Bonus1 and Bonus2 zeroed, the rest as passed.
    TLotIssue::GetIssueInfo("2024999", info, true);
    // The number asked for is stored even though no such row exists.
    EXPECT_EQ(info.LotIssue, "2024999");
    EXPECT_EQ(info.Result, "");
    EXPECT_EQ(info.Bonus1, 0);
    EXPECT_EQ(info.Bonus2, 0);
    EXPECT_EQ(info.EndTime, QDateTime(QDate(2024, 3, 1), QTime(20, 30)));
    EXPECT_EQ(info.Result2, "01 02");
    EXPECT_EQ(info.Sale, 300000000);
    EXPECT_EQ(info.Bonus3, 3000);
    EXPECT_EQ(info.Count2, 20);
    EXPECT_EQ(info.Memo, "memo");

    AddIssue("2024002", At(-2), "06 07 08 09 10", "03 04");
    AddIssue("2024003", At(2));
    TArrIssue all;
    TLotIssue::GetIssueInfos("2024001", "2024003", all);
    // The scheduled 2024003 is dropped, and the rest come newest first although the smaller bound
    // was passed first.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].LotIssue, "2024002");
    EXPECT_EQ(all[0].Result2, "03 04");
    EXPECT_EQ(all[1].Memo, "");   // every field but the memo
    EXPECT_EQ(all[1].Bonus2, 100000);
}

// No update is needed only if at least three issues end today or later and the last ends 7 full
// days or more from now. The first test goes by day, so today's 08:00 issue counts at 10:00; the
// second goes by time, so day 7 at 09:00 is too early.
TEST_F(IssueQueries, NeedIssueUpdateWantsThreeFutureIssuesAWeekAhead) {
    // Now is 10:00 of today; issues end at the given day and hour.
    const struct { std::vector<std::pair<int, int>> ends; bool need; } cases[] = {
        {{}, true},
        {{{1, 20}, {9, 20}}, true},                // exactly 2 future issues
        {{{1, 20}, {3, 20}, {8, 20}}, false},      // 3 future issues, the last a week ahead
        {{{0, 8}, {1, 20}, {7, 10}}, false},       // today's counts; exactly 7 days ahead
        {{{1, 20}, {3, 20}, {6, 20}}, true},       // all within 6 days
        {{{1, 20}, {3, 20}, {7, 9}}, true},        // an hour short of 7 days
        {{{-1, 20}, {1, 20}, {9, 20}}, true},      // yesterday's is not in the future
    };
    for (const auto& c : cases) {
        // Each case numbers its issues from 2024001 again, so rows of the previous case would
        // clash or be counted.
        db_->ClearTable("FL_Issue");
        int n = 0;
        // The counter is padded to three digits, giving 2024001, 2024002 and so on, so text order
        // equals issue order.
        for (auto [d, h] : c.ends) AddIssue(QString("2024%1").arg(++n, 3, 10, QChar('0')), At(d, h));
        EXPECT_EQ(TLotIssue::NeedIssueUpdate(), c.need) << c.ends.size() << " " << n;
    }
}

TEST(IssueQueriesNoDatabase, EverythingComesBackEmpty) {
    // A plain TEST is used because the fixture would supply a database; the checks mean something
    // only while this pointer is null.
    ASSERT_EQ(dmLottery, nullptr);
    EXPECT_EQ(TLotIssue::GetIssueList(true), "");
    EXPECT_EQ(TLotIssue::GetResultByOffset("2024001", 0, true), "");
    EXPECT_EQ(TLotIssue::CountIssuesFrom(), 0);
    // Having no database answers like an empty table: there are no future issues, so an update is
    // wanted.
    EXPECT_TRUE(TLotIssue::NeedIssueUpdate());
    TLotIssueInfo info;
    info.Sale = 5;
    TLotIssue::GetIssueInfo("2024001", info);
    // The caller's record is not reset, so Sale keeps the 5 it came with.
    EXPECT_EQ(info.Sale, 5);
}
