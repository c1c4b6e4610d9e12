// The in-memory history must answer exactly what the database queries answer.
#include "stats_fixture.h"

#include "unt_AChipFunc.h"

#include <QSqlQuery>

using namespace dvtest;
using dv::THistoryArray;

// Compares the array that holds the draws in memory with the SQL and TLotIssue functions that
// answer the same questions. Every fixture test loads its own array with LoadHistory, so positions
// 0 to 29 stand for issues 2024001 to 2024030. The range, frequency, back window and miss row
// tests take their expected values from the database at run time; the other fixture tests use
// fixed values. Miss rows need a second load on top of the draws, and the last test runs without
// the fixture.
class HistoryArrayTest : public StatFixture {};

TEST_F(HistoryArrayTest, DrawsDecodedInIssueOrderWithoutUndrawnRows) {
    const THistoryArray h = LoadHistory();
    ASSERT_EQ(h.Count(), 30);
    EXPECT_EQ(h[0].Issue, "2024001");
    EXPECT_EQ(h[29].Issue, "2024030");
    EXPECT_EQ(h.IndexOf("2024031"), -1);  // not drawn
    // Blanks round the issue are ignored; 2024016 is the 16th draw, so its index is 15.
    EXPECT_EQ(h.IndexOf(" 2024016 "), 15);
    const dv::THistoryDraw& d = h[15];
    EXPECT_EQ(d.JoinedText(), "07 08 09 19 33 + 10 11");
    EXPECT_EQ(d.Codes, (TBinChipD{{7, 8, 9, 19, 33, 10, 11}}));
    EXPECT_TRUE(d.HasFront(8));
    EXPECT_FALSE(d.HasFront(10));
    EXPECT_TRUE(d.HasBack(10));
    EXPECT_EQ(h.IssuesNewestFirst().first(), "2024031");
    // Steps run over all issues, the undrawn 2024031 included: from 2024029 two steps still land
    // on it, and a third gives an empty text.
    EXPECT_EQ(h.IssueAfter("2024029", 1), "2024030");
    EXPECT_EQ(h.IssueAfter("2024029", 2), "2024031");
    EXPECT_EQ(h.IssueAfter("2024029", 3), "");
}

TEST_F(HistoryArrayTest, RangesEitherWayRoundMatchTheRangeQuery) {
    const THistoryArray h = LoadHistory();
    // Besides plain ranges the pairs hold a reversed one, a single draw, one that ends on the
    // undrawn issue and two that reach beyond the loaded draws.
    for (const auto& [a, b] : std::vector<std::pair<QString, QString>>{
             {"2024003", "2024011"}, {"2024011", "2024003"}, {"2024020", "2024031"}, {"2024007", "2024007"},
             {"2023001", "2024002"}, {"2024031", "2024040"}}) {
        const TRangeSQL sql = TLotIssue::GetRangeSQL(a, b);
        QSqlQuery q(db_->conShare());
        ASSERT_TRUE(q.prepare(sql.SQL));
        for (int i = 0; i < sql.Params.size(); ++i) q.bindValue(i, sql.Params[i]);
        ASSERT_TRUE(q.exec());
        QStringList expected;
        while (q.next()) expected << q.value("LotIssue").toString();
        QStringList got;
        for (int i : h.Range(a, b)) got << h[i].Issue;
        // The lists are compared in order, so Range must also return its indexes in the order of
        // the query's rows.
        EXPECT_EQ(got, expected) << a.toStdString() << ".." << b.toStdString();
    }
    // AscendingRange does not swap its ends. With both ends included, 2024003 to 2024011 is 9
    // draws.
    EXPECT_TRUE(h.AscendingRange("2024011", "2024003").empty());
    EXPECT_EQ(h.AscendingRange("2024003", "2024011").size(), 9u);
}

TEST_F(HistoryArrayTest, WindowFrequenciesEqualTheQueriedOnes) {
    const THistoryArray h = LoadHistory();
    // Every draw is tried, the first ones too, where few draws lie before it. A window of 40 is
    // longer than the 30 draws, so it has to stop early.
    for (int i = 0; i < h.Count(); ++i)
        for (int n : {1, 5, 12, 40}) {
            TNumCounters fromDb, mine;
            TLotIssue::CountFrequencies(h[i].Issue, n, TNumZone::Front, fromDb);
            h.FrontFrequencies(i, n, mine);
            EXPECT_EQ(mine, fromDb) << "front " << i << " " << n;
            // Both counters still hold the front counts here, so each call has to replace them
            // rather than add to them.
            TLotIssue::CountFrequencies(h[i].Issue, n, TNumZone::Back, fromDb);
            h.BackFrequencies(i, n, mine);
            EXPECT_EQ(mine, fromDb) << "back " << i << " " << n;
        }
}

TEST_F(HistoryArrayTest, BackWindowCountsTheBackHistory) {
    const THistoryArray h = LoadHistory();
    for (int i = 0; i < h.Count(); ++i)
        for (int n : {1, 3, 30}) {
            const TAnyCodeValArray values = TLotIssue::GetBackHistory(h[i].Issue, n);
            const THistoryArray::TBackWindow w = h.BackWindow(i, n);
            int odd = 0, prime = 0, big = 0;
            for (uint8_t v : values) {
                odd += v % 2;
                // 1 counts as prime here, and big starts at 9. Values 1, 11 and 4 would give odd
                // 2, prime 2 and big 1.
                prime += v == 1 || v == 2 || v == 3 || v == 5 || v == 7 || v == 11;
                big += v > 8;
            }
            EXPECT_EQ(w.Count, int(values.size()));
            EXPECT_EQ(w.Odd, odd);
            EXPECT_EQ(w.Prime, prime);
            EXPECT_EQ(w.Big, big);
            // 0 stands for a missing value, which cannot be mistaken for a back number because
            // those start at 1.
            EXPECT_EQ(w.First, values.empty() ? 0 : values[0]);
            EXPECT_EQ(w.Second, values.size() < 2 ? 0 : values[1]);
        }
}

TEST_F(HistoryArrayTest, StoredMissRowsAreTheTableRows) {
    THistoryArray h = LoadHistory();
    EXPECT_EQ(h.MissRow(0), nullptr);  // not loaded yet
    // The table has to be rebuilt before the two edits below, and LoadMissRows has to come after
    // them, or the edits would not show in the array.
    ASSERT_GT(TLotIssue::RebuildKJStat(true), 0);
    // A row of the table that is changed by hand is read as it stands.
    ASSERT_TRUE(db_->ExecSQL("UPDATE FL_KJStat SET MissR1 = 77 WHERE LotIssue = '2024005'"));
    ASSERT_TRUE(db_->ExecSQL("DELETE FROM FL_KJStat WHERE LotIssue = '2024007'"));
    QString error;
    ASSERT_TRUE(h.LoadMissRows(&error)) << error.toStdString();
    // LoadMissCounts for draw i answers from the row of the draw before it, so it is compared with
    // MissRow(i - 1) and the loop starts at 1.
    for (int i = 1; i < h.Count(); ++i) {
        TFrontCounters front;
        TBackCounters back;
        const bool stored = TLotIssue::LoadMissCounts(h[i].Issue, front, back, false);
        const dv::TMissRow* r = h.MissRow(i - 1);
        ASSERT_EQ(r != nullptr, stored) << i;
        if (!r) continue;
        // The row arrays start at index 0 for number 1, while the counters are indexed by the
        // number itself.
        for (int n = 1; n <= 35; ++n) EXPECT_EQ(r->Front[size_t(n - 1)], front[size_t(n)]);
        for (int m = 1; m <= 12; ++m) EXPECT_EQ(r->Back[size_t(m - 1)], back[size_t(m)]);
    }
    // Index 4 is 2024005 with the changed count of number 1; index 6 is 2024007, whose row was
    // deleted, so there is no pointer.
    EXPECT_EQ(h.MissRow(4)->Front[0], 77);
    EXPECT_EQ(h.MissRow(6), nullptr);
    // 2024002 follows 2024001 (08 09 12 15 35 + 03 11) and shares 03 with it.
    EXPECT_EQ(h.MissRow(1)->InheritNumR, 0);
    EXPECT_EQ(h.MissRow(1)->Front[7], 1);  // 08 last drawn one draw before
    EXPECT_EQ(h.MissRow(1)->Back[2], 0);   // 03 drawn again
}

TEST_F(HistoryArrayTest, UnreadableDrawFailsTheLoadNamingTheIssueAndKeepsTheOldArray) {
    THistoryArray h = LoadHistory();
    // The cases are four front numbers, a front number above 35, a back number above 12, three
    // back numbers, and numbers without the leading zero. Each one overwrites the same row, so no
    // earlier case lingers.
    struct Case {
        const char* result;
        const char* result2;
    } cases[] = {{"01 02 03 04", "01 02"}, {"01 02 03 04 36", "01 02"}, {"01 02 03 04 05", "01 13"},
                 {"01 02 03 04 05", "01 02 03"}, {"1 2 3 4 5", "01 02"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(db_->ExecSQL("UPDATE FL_Issue SET Result = ?, Result2 = ? WHERE LotIssue = '2024012'",
                                 {c.result, c.result2}));
        QString error;
        EXPECT_FALSE(h.Load(&error)) << c.result;
        EXPECT_TRUE(error.contains("第2024012期")) << error.toStdString();
        // The same array goes through all the cases, so a failed load must leave both the count
        // and the old text of draw 2024012, at index 11, in place.
        EXPECT_EQ(h.Count(), 30);
        EXPECT_EQ(h[11].Result, "11 16 27 28 30");
    }
}

TEST(HistoryArrayNoDb, WithoutADatabaseTheLoadFailsWithAMessage) {
    dv::THistoryArray h;
    QString error;
    EXPECT_FALSE(h.Load(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(h.Empty());
}
