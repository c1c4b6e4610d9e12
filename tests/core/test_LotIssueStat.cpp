// Draw statistics (FL_KJStat, omission counts, frequencies, picks) and media hits.
#include "db_fixture.h"
#include "unt_AChipFunc.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

using dvtest::DbFixture;

using DrawStats = DbFixture;

namespace {

// Every FL_KJStat row as one text line, in issue order.
QStringList KJRows(const QSqlDatabase& db) {
    // Cells are compared as text, so a NULL reads as an empty cell. A query that fails gives an
    // empty list, and two empty lists compare equal, so a caller should check the row count as
    // well.
    QStringList out;
    QSqlQuery q(db);
    q.exec("SELECT * FROM FL_KJStat ORDER BY LotIssue");
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
        out << cells.join(' ');
    }
    return out;
}

// The column name is joined into the statement because SQL parameters can stand for values but not
// for identifiers; the issue is bound as usual. The fallback of -99 cannot be mistaken for a
// stored count, so a missing row fails a comparison with 0 instead of passing it.
int KJ(TdmLottery& db, const QString& issue, const QString& column) {
    return db.QueryInt("SELECT " + column + " FROM FL_KJStat WHERE LotIssue = ?", -99, {issue});
}

// Keeps the last value of each setter and one total of setter calls. A total of 0 is how a test
// shows that no progress was reported at all, which the values alone could not show.
class RecordingSink : public dv::IProgressSink {
public:
    void SetMax(int64_t m) override { max = m; ++calls; }
    void SetPosition(int64_t p) override { pos = p; ++calls; }
    void SetInfo(const QString& t) override { info = t; ++calls; }
    // Answering false lets the run go through to its last row. The question is not added to the
    // call total.
    bool Cancelled() override { return false; }
    int64_t max = 0, pos = 0;
    int calls = 0;
    QString info;
};

// The overlaps matter: front 01 comes in draws 1 and 3, front 05 in draws 1 and 2, draws 1 and 2
// have the same back text, and draw 3 keeps just the 02 of it. Changing a number here shifts the
// expected values of several tests below.
const QStringList kThree = {"01 05 10 20 30 + 01 02", "02 05 11 21 31 + 01 02", "01 06 12 22 32 + 02 03"};

} // namespace

TEST_F(DrawStats, FullRebuildOverThreeDraws) {
    AddDraws(kThree);
    // The return value is the number of rows written, here one per draw.
    EXPECT_EQ(TLotIssue::RebuildKJStat(true), 3);
    // First row: nothing before it.
    EXPECT_EQ(KJ(*db_, "2024001", "MissSumR"), 0);
    EXPECT_EQ(KJ(*db_, "2024001", "MissSumRB"), 0);
    EXPECT_EQ(KJ(*db_, "2024001", "InheritNumR"), 0);
    EXPECT_EQ(KJ(*db_, "2024001", "InheritNumRB"), 0);
    // Number 01, drawn in draws 1 and 3: 0, 1, 0. Number 35, never drawn: 1, 2, 3.
    EXPECT_EQ(KJ(*db_, "2024001", "MissR1"), 0);
    EXPECT_EQ(KJ(*db_, "2024002", "MissR1"), 1);
    EXPECT_EQ(KJ(*db_, "2024003", "MissR1"), 0);
    EXPECT_EQ(KJ(*db_, "2024003", "MissR35"), 3);
    // Back 01 came in draws 1 and 2 and is absent from draw 3, so one draw has passed. Back 12 has
    // not come in any of the three and stands at 3.
    EXPECT_EQ(KJ(*db_, "2024003", "MissB1"), 1);
    EXPECT_EQ(KJ(*db_, "2024003", "MissB12"), 3);
    // Draw 2: 02 (missing 1), 05 (0), 11, 21, 31 (1 each) -> 4; back 01 02 were drawn -> 4.
    EXPECT_EQ(KJ(*db_, "2024002", "MissSumR"), 4);
    // MissSumRB is the front sum plus what the drawn back numbers had been missing. Both back
    // numbers were also in draw 1, so they add 0 to the 4.
    EXPECT_EQ(KJ(*db_, "2024002", "MissSumRB"), 4);
    EXPECT_EQ(KJ(*db_, "2024002", "InheritNumR"), 1);      // 05
    // InheritNumRB starts from the front count of 1 and gains one more for the repeated back text,
    // giving 2.
    EXPECT_EQ(KJ(*db_, "2024002", "InheritNumRB"), 2);     // same back text "01 02"
    // Draw 3: 01 (1), 06, 12, 22, 32 (2 each) -> 9; back 02 (0), 03 (2) -> 11.
    EXPECT_EQ(KJ(*db_, "2024003", "MissSumR"), 9);
    EXPECT_EQ(KJ(*db_, "2024003", "MissSumRB"), 11);
    EXPECT_EQ(KJ(*db_, "2024003", "InheritNumRB"), 0);     // one back number alike is not enough
    // The stored counts are those the backward walk computes.
    TFrontCounters f;
    TBackCounters b;
    // ComputeMissCounts includes the draw it is given, so its result must equal the stored row of
    // that same issue. Both counter arrays are indexed by the number itself, starting from 1.
    TLotIssue::ComputeMissCounts("2024002", f, b);
    for (int n = 1; n <= 35; ++n) EXPECT_EQ(f[n], KJ(*db_, "2024002", QString("MissR%1").arg(n))) << n;
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(b[m], KJ(*db_, "2024002", QString("MissB%1").arg(m))) << m;
    // An empty issue means counting back from the latest draw. The values therefore match the row
    // of 2024003: 35 missing for three draws, 01 just drawn, back 01 missing for one.
    TLotIssue::ComputeMissCounts("", f, b);
    EXPECT_EQ(f[35], 3);
    EXPECT_EQ(f[1], 0);
    EXPECT_EQ(b[1], 1);
    // Nothing new: an incremental run writes nothing.
    EXPECT_EQ(TLotIssue::RebuildKJStat(false), 0);
}

// Each draw shares front 01 02 03 04 with the one before it, so the base count is 4 from the
// second draw on and only the extra point for the back text can vary.
TEST_F(DrawStats, BackTextMustMatchExactlyForTheExtraInherit) {
    AddDraws({"01 02 03 04 05 + 01 02", "01 02 03 04 06 + 01 02", "01 02 03 04 07 + 02 01",
              "01 02 03 04 08 + 01 03"});
    ASSERT_EQ(TLotIssue::RebuildKJStat(true), 4);
    // Four shared front numbers plus one for the identical back text.
    EXPECT_EQ(KJ(*db_, "2024002", "InheritNumRB"), 5);
    EXPECT_EQ(KJ(*db_, "2024003", "InheritNumRB"), 4);   // same numbers, other text
    // Back 01 is shared with the draw before, but one common number does not earn the extra point.
    EXPECT_EQ(KJ(*db_, "2024004", "InheritNumRB"), 4);
}

TEST_F(DrawStats, IncrementalRunGivesTheRowsOfAFullRebuild) {
    AddDraws({"01 05 10 20 30 + 01 02", "02 05 11 21 31 + 01 02", "01 06 12 22 32 + 02 03",
              "03 07 13 23 33 + 04 05", "01 08 14 24 34 + 06 07", "05 09 15 25 35 + 01 12"});
    ASSERT_EQ(TLotIssue::RebuildKJStat(true), 6);
    // Snapshot of the table as the full rebuild wrote it, taken before rows are removed. The
    // incremental run has to reproduce it cell by cell.
    const QStringList full = KJRows(db_->conShare());
    // New draws at the end, and a row lost in the middle.
    ASSERT_TRUE(db_->ExecSQL("DELETE FROM FL_KJStat WHERE LotIssue >= '2024005' OR LotIssue = '2024002'"));
    // Three rows are missing: 2024002, 2024005 and 2024006. The rows of 2024003 and 2024004 are
    // still present and are not counted as written.
    EXPECT_EQ(TLotIssue::RebuildKJStat(false), 3);
    // Omission counts build on earlier draws, so equal text shows that the refilled rows,
    // including the one in the middle, took the right state from the draws before them.
    EXPECT_EQ(KJRows(db_->conShare()), full);
    // Scheduled issues without a result get no row.
    AddIssue("2024007", QDateTime(QDate(2024, 3, 12), QTime(20, 0)));
    EXPECT_EQ(TLotIssue::RebuildKJStat(false), 0);
}

TEST_F(DrawStats, MalformedResultThrowsAndLeavesTheTableAsItWas) {
    AddDraws(kThree);
    ASSERT_EQ(TLotIssue::RebuildKJStat(true), 3);
    // The token 3x is no number, so this issue counts as drawn but cannot be evaluated.
    AddIssue("2024004", QDateTime(QDate(2024, 3, 10), QTime(20, 0)), "01 02 3x 04 05", "01 02");
    EXPECT_THROW(TLotIssue::RebuildKJStat(true), EConvertError);
    // The three old rows are still there although a full rebuild had been asked for. An error on
    // the way must not leave the table empty or half filled.
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_KJStat", -1), 3);
    EXPECT_TRUE(db_->ExecSQL("UPDATE FL_Issue SET Result = '01 02 03 04 05' WHERE LotIssue = '2024004'"));
    // With a readable result the incremental run adds the row of 2024004 alone, which also shows
    // that the failed rebuild left the other rows usable.
    EXPECT_EQ(TLotIssue::RebuildKJStat(false), 1);
}

// LoadMissCounts answers for the moment before the given issue is drawn, so it needs the
// statistics row of the issue before it. The last argument says whether missing rows may be built
// first.
TEST_F(DrawStats, LoadMissCountsGivesTheStateGoingIntoTheIssue) {
    AddDraws(kThree);
    AddIssue("2024004", QDateTime(QDate(2024, 3, 12), QTime(20, 0)));
    TFrontCounters f;
    TBackCounters b;
    // Without updating there is no row yet.
    EXPECT_FALSE(TLotIssue::LoadMissCounts("2024004", f, b, false));
    // A failed load still sets the counters, to 0, so a caller does not go on with undefined
    // values.
    EXPECT_EQ(f[35], 0);
    // Updating first builds the rows up to 2024003. The numbers checked next are the state after
    // draw 3: 02 was last drawn in draw 2 and stands at 1, back 03 was just drawn and stands at 0.
    EXPECT_TRUE(TLotIssue::LoadMissCounts("2024004", f, b, true));
    EXPECT_EQ(f[1], 0);
    EXPECT_EQ(f[2], 1);
    EXPECT_EQ(f[35], 3);
    EXPECT_EQ(b[3], 0);
    EXPECT_EQ(b[1], 1);
    EXPECT_FALSE(TLotIssue::LoadMissCounts("2024001", f, b, true));   // no previous issue
    // The counter held 3 from the load before, so the 0 shows that a failed load clears old
    // values, even when updating was allowed.
    EXPECT_EQ(f[35], 0);
}

TEST_F(DrawStats, FrequenciesAndBackHistoryCountTheLatestDrawsBefore) {
    AddDraws(kThree);
    TNumCounters c;
    // The window is the given number of draws before the issue, without the issue itself. 2024004
    // has no row in this test, so the issue serves purely as an upper limit.
    TLotIssue::CountFrequencies("2024004", 2, TNumZone::Front, c);
    EXPECT_EQ(c[1], 1);    // draws 3 and 2 only
    EXPECT_EQ(c[5], 1);
    // 10 came in draw 1, which lies outside a window of two draws.
    EXPECT_EQ(c[10], 0);
    // Asking for five draws when two exist counts those two. Back 03 belongs to 2024003 itself and
    // so stays at 0.
    TLotIssue::CountFrequencies("2024003", 5, TNumZone::Back, c);
    EXPECT_EQ(c[1], 2);
    EXPECT_EQ(c[2], 2);
    EXPECT_EQ(c[3], 0);
    // A window of 0 draws still resets the array; back 01 held 2 from the call before.
    TLotIssue::CountFrequencies("2024003", 0, TNumZone::Back, c);
    EXPECT_EQ(c[1], 0);
    // The newest draw comes first: 02 03 from draw 3, then 01 02 from draw 2.
    EXPECT_EQ(TLotIssue::GetBackHistory("2024004", 2), (TAnyCodeValArray{2, 3, 1, 2}));
    EXPECT_EQ(TLotIssue::GetBackHistory("2024001", 5), TAnyCodeValArray{});
}

TEST_F(DrawStats, HotWarmColdBands) {
    // No history: every band empty.
    for (auto [hi, lo] : {std::pair{10000, 15}, {15, 5}, {5, 0}}) EXPECT_EQ(TLotIssue::GetHotCodes("2024001", 30, hi, lo), "");
    // The last two arguments of GetHotCodes are the upper and lower border in tenths of the
    // average. Counts here are 5, 4, 3, 3 and 2 for 01 to 05, one each for 06 to 23 and none for
    // 24 to 35, together 35 over 35 numbers.
    AddDraws({"01 02 03 04 05 + 01 02", "01 02 03 04 05 + 01 02", "01 02 03 04 06 + 01 02",
              "01 07 08 09 10 + 01 02", "01 02 11 12 13 + 01 02", "14 15 16 17 18 + 01 02",
              "19 20 21 22 23 + 01 02"});
    // 35 numbers drawn over 7 draws: average 1, hot from 1.5 (01-05), cold below 0.5.
    EXPECT_EQ(TLotIssue::GetHotCodes("2024008", 7, 10000, 15), "01 02 03 04 05");
    EXPECT_EQ(TLotIssue::GetHotCodes("2024008", 7, 15, 5), "06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23");
    // A count of 0 lies in the band that ends at 0, so numbers that were not drawn are listed as
    // cold once there is some history.
    EXPECT_EQ(TLotIssue::GetHotCodes("2024008", 7, 5, 0), "24 25 26 27 28 29 30 31 32 33 34 35");
}

// GoldenPick ranks the numbers by ascending window sum and marks a run of places around a fixed
// centre. The cases below put the centre at place 22 of 35 and at place 8 of 12, so a run of 5
// covers 20 to 24 and 6 to 10.
TEST(GoldenPick, RanksWindowSumsAndMarksTheGoldenRun) {
    int32_t f[36] = {};
    // Equal frequencies: rank = number, run 5 marks positions 20..24.
    EXPECT_EQ(TLotIssue::GoldenPick(f, 35, 5, "1"), "20 21 22 23 24");
    for (int i = 1; i <= 35; ++i) f[i] = 35 - i;   // number 35 ranks first
    // Place p now holds number 36 - p, so places 20 to 24 hold 16 down to 12. The result is listed
    // by number, not by rank.
    EXPECT_EQ(TLotIssue::GoldenPick(f, 35, 5, "1"), "12 13 14 15 16");
    EXPECT_EQ(TLotIssue::GoldenPick(f, 35, 5, ",, 1,"), "12 13 14 15 16");   // empty entries skipped
    // Without a width there is no ranking and so nothing to mark.
    EXPECT_EQ(TLotIssue::GoldenPick(f, 35, 5, ""), "");

    // Back zone: a window of 3 wraps, so 01 and 11 share 12's frequency; ties keep the smaller first.
    int32_t b[36] = {};
    // With width 3 the sums of 11, 12 and 01 are 9 and the others 0. The ranking is 02 to 10, then
    // 01, 11, 12, and places 6 to 10 hold 07, 08, 09, 10 and 01.
    b[12] = 9;
    EXPECT_EQ(TLotIssue::GoldenPick(b, 12, 5, "3"), "01 07 08 09 10");
    // A run past position 12 marks only up to 12.
    EXPECT_EQ(TLotIssue::GoldenPick(b, 12, 11, "3"), "01 04 05 06 07 08 09 10 11 12");
    // Several widths: the union of the marks.
    EXPECT_EQ(TLotIssue::GoldenPick(b, 12, 1, "1,3"), "08 09");
}

TEST_F(DrawStats, GoldenPicksReadTheHistory) {
    AddDraws({"01 02 03 04 05 + 11 12", "01 02 03 04 06 + 11 12"});
    // By frequency: 07..35 (0) first, then 05, 06 (1), then 01..04 (2).
    EXPECT_EQ(TLotIssue::PickGoldenFront("2024003", 10, 5, "1"), "26 27 28 29 30");
    // A run of 31 around place 22 starts at place 7 and would end at 37, so it is cut at 35. The
    // six places before it hold 07 to 12, which are the numbers absent from the result.
    EXPECT_EQ(TLotIssue::PickGoldenFront("2024003", 10, 31, "1"), "01 02 03 04 05 06 13 14 15 16 17 18 19 20 21 22 23 "
                                                                    "24 25 26 27 28 29 30 31 32 33 34 35");
    // 01 to 10 have frequency 0 and rank before 11 and 12, so places 6 to 10 hold the numbers 06
    // to 10.
    EXPECT_EQ(TLotIssue::PickGoldenBack("2024003", 10, 5, "1"), "06 07 08 09 10");
    // A run of 9 around place 8 covers places 4 to 12 and ends exactly on the last one.
    EXPECT_EQ(TLotIssue::PickGoldenBack("2024003", 10, 9, "1"), "04 05 06 07 08 09 10 11 12");
}

// ---- media hits ---------------------------------------------------------------------

namespace {
// Returns void because ASSERT_TRUE leaves the function with a bare return. The default match is an
// invalid QVariant, which is stored as NULL and marks the row as not yet computed.
void AddCommend(TdmLottery& db, const QString& issue, const QString& media, const QString& commend,
                const QVariant& match = QVariant()) {
    ASSERT_TRUE(db.ExecSQL("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend, MatchNum) VALUES (?, ?, ?, ?)",
                           {issue, media, commend, match}))
        << db.LastError().toStdString();
}
} // namespace

TEST(MediaMatch, CountsSharedNumbersPerZone) {
    // Front 01 02 03 and back 03 are shared, which makes 4. With the flag set, as in the next
    // check, the back zone is left out and 3 remain.
    EXPECT_EQ(TMediaFunc::CountMediaMatch("01 02 03 04 05 06 + 01 02 03", "01 02 03 10 11 + 03 04", false), 4);
    EXPECT_EQ(TMediaFunc::CountMediaMatch("01 02 03 04 05 06 + 01 02 03", "01 02 03 10 11 + 03 04", true), 3);
    // A back number equal to a front number does not count across zones.
    EXPECT_EQ(TMediaFunc::CountMediaMatch("10 11 + 03", "01 02 03 04 05 + 10 11", false), 0);
    EXPECT_THROW(TMediaFunc::CountMediaMatch("01 02 99 + 01", "01 02 03 04 05 + 01 02", false), EConvertError);
}

TEST_F(DrawStats, MediaHitsFillOpenRowsOfDrawnIssues) {
    AddDraws({"01 02 03 04 05 + 01 02"});
    AddIssue("2024002", QDateTime(QDate(2024, 3, 12), QTime(20, 0)));
    EXPECT_FALSE(TMediaFunc::UpdateMediaHits());   // nothing open
    AddCommend(*db_, "2024001", "晚报", "01 02 03 06 07 + 01 03");
    // A stored -1 counts as open just like NULL: this row ends up with 7, five front hits and two
    // back hits.
    AddCommend(*db_, "2024001", "体彩报", "01 02 03 04 05 06 + 01 02", -1);
    // The bad text must not stop the run. The call still returns true and the other rows are
    // filled.
    AddCommend(*db_, "2024001", "网站", "08 09 + 99");   // unreadable: stays open
    AddCommend(*db_, "2024002", "晚报", "01 02 03 04 05 + 01 02");
    EXPECT_TRUE(TMediaFunc::UpdateMediaHits());
    EXPECT_EQ(db_->QueryInt("SELECT MatchNum FROM FL_MediaCommend WHERE MediaName = '晚报' AND LotIssue = '2024001'", -9), 4);
    // BaseHit holds the front hits alone, 01 02 03, while MatchNum also has back 01.
    EXPECT_EQ(db_->QueryInt("SELECT BaseHit FROM FL_MediaCommend WHERE MediaName = '晚报' AND LotIssue = '2024001'", -9), 3);
    EXPECT_EQ(db_->QueryInt("SELECT MatchNum FROM FL_MediaCommend WHERE MediaName = '体彩报'", -9), 7);
    // The fallback comes back because the column is still NULL, so -9 here means the row is open.
    EXPECT_EQ(db_->QueryInt("SELECT MatchNum FROM FL_MediaCommend WHERE MediaName = '网站'", -9), -9);
    EXPECT_EQ(db_->QueryInt("SELECT MatchNum FROM FL_MediaCommend WHERE LotIssue = '2024002'", -9), -9);   // not drawn
    // A name used for several issues is listed once, and the last name is followed by a line break
    // too.
    EXPECT_EQ(TMediaFunc::GetMediaNames(), "体彩报\r\n晚报\r\n网站\r\n");

    // An edited recommendation is reopened and computed again.
    ASSERT_TRUE(db_->ExecSQL("UPDATE FL_MediaCommend SET Commend = '11 12 13 14 15 + 11 12', MatchNum = NULL "
                             "WHERE MediaName = '体彩报'"));
    TMediaFunc::UpdateMediaHits();
    // 0 is a computed result, unlike the fallback -9, so the row is closed with no hits.
    EXPECT_EQ(db_->QueryInt("SELECT MatchNum FROM FL_MediaCommend WHERE MediaName = '体彩报'", -9), 0);
    // The draw is entered: its rows are filled by the next run.
    ASSERT_TRUE(db_->ExecSQL("UPDATE FL_Issue SET Result = '01 02 03 04 05', Result2 = '01 02' WHERE LotIssue = '2024002'"));
    // One call brings both tables up to date: the statistics row of the new draw and the hits of
    // its open recommendations.
    EXPECT_TRUE(TLotIssue::UpdateAllStats());
    EXPECT_EQ(db_->QueryInt("SELECT MatchNum FROM FL_MediaCommend WHERE LotIssue = '2024002'", -9), 7);
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_KJStat", -9), 2);
    // A full recount gives the same hits.
    EXPECT_TRUE(TLotIssue::RebuildAllStats());
    EXPECT_EQ(db_->QueryInt("SELECT MatchNum FROM FL_MediaCommend WHERE MediaName = '晚报' AND LotIssue = '2024001'", -9), 4);
}

TEST_F(DrawStats, MediaProgressOnlyAboveTwentyRows) {
    AddDraws({"01 02 03 04 05 + 01 02"});
    for (int rows : {20, 21}) {
        // Each round needs an exact row count, since 20 rows must stay silent and 21 must report.
        db_->ClearTable("FL_MediaCommend");
        for (int i = 0; i < rows; ++i) AddCommend(*db_, "2024001", QString("媒体%1").arg(i), "01 02 03 04 05 + 01 02");
        RecordingSink sink;
        EXPECT_TRUE(TMediaFunc::UpdateMediaHits(&sink));
        if (rows == 20) {
            EXPECT_EQ(sink.calls, 0);
        } else {
            EXPECT_EQ(sink.max, 21);
            // The last position equals the maximum, so a progress bar reaches its end.
            EXPECT_EQ(sink.pos, 21);
            EXPECT_EQ(sink.info, "正在进行历史媒体数据统计，请稍等 ...");
        }
        // Checked for both sizes: whether progress is shown must not change which rows are
        // computed.
        EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_MediaCommend WHERE MatchNum = 7", -1), rows);
    }
}

TEST_F(DrawStats, AverageHitCountsRowsWithValues) {
    EXPECT_EQ(TMediaFunc::GetAvgHit("2024001", true), 0);
    AddCommend(*db_, "2024001", "a", "01 + 01", 1);
    AddCommend(*db_, "2024001", "b", "01 + 01", 2);
    AddCommend(*db_, "2024001", "c", "01 + 01", 2);
    AddCommend(*db_, "2024001", "d", "01 + 01");   // NULL: not counted
    // The average is scaled by 10000 and rounded: (1 + 2 + 2) / 3 is 1.66667, giving 16667.
    // Cutting off the decimals would give 16666.
    EXPECT_EQ(TMediaFunc::GetAvgHit("2024001", true), 16667);
    EXPECT_EQ(TMediaFunc::GetAvgHit("2024001", false), 0);   // no BaseHit yet
    EXPECT_EQ(TMediaFunc::GetAvgHit("2024002", true), 0);
}

// ---- over the shipped history ---------------------------------------------------------

TEST(DrawStatsShipped, ShippedStatisticsEqualAFullRebuild) {
    QTemporaryDir dir;
    const QString copy = dir.path() + "/h.db";
    ASSERT_TRUE(QFile::copy(TdmLottery::ShippedDatabasePath(), copy));
    // QFile::copy takes over the permissions of the source, so a copy of a read-only database has
    // to be made writable before the rebuild.
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    // Declared after the directory, so it is destroyed first and the database object is gone
    // before its folder is removed.
    TdmLottery db;
    ASSERT_TRUE(db.OpenDatabase(copy));
    // The TLotIssue calls get no database argument and work on this global pointer. It points to a
    // local object and has to be cleared before the test ends.
    dmLottery = &db;
    const QStringList shipped = KJRows(db.conShare());
    ASSERT_EQ(shipped.size(), 2952);
    EXPECT_EQ(TLotIssue::RebuildKJStat(true), 2952);
    EXPECT_EQ(KJRows(db.conShare()), shipped);
    // 64-bit bands: 1000 x the average over the whole history does not fit 32 bits.
    EXPECT_EQ(TLotIssue::GetHotCodes("", 2952, 10000, 5).split(' ').size(), 35);
    TFrontCounters f;
    TBackCounters b;
    ASSERT_TRUE(TLotIssue::LoadMissCounts("2026134", f, b, false));
    TFrontCounters f2;
    TBackCounters b2;
    // The state going into 2026134 is the state after 2026133, so the stored row and the backward
    // walk must agree in every counter.
    TLotIssue::ComputeMissCounts("2026133", f2, b2);
    EXPECT_EQ(f, f2);
    EXPECT_EQ(b, b2);
    dmLottery = nullptr;
}
