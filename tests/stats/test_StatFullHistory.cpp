// Every item and every builder over the whole shipped history, and every builder's markup.
#include "html_check.h"
#include "stat_item_samples.h"
#include "stats_fixture.h"

#include "unt_HisStatReport.h"

#include <QFile>
#include <QTemporaryDir>

using namespace dvtest;

namespace {
using Builder = std::function<bool(dv::THisStatReport&, QString&)>;
// Pairs a short name, used in failure messages, with a lambda that gives each builder the same
// call shape. Builders without a result report true; those that return bool pass their own answer
// on, so a false always reaches the caller's assertion. The list is built on first use and kept.
const std::vector<std::pair<const char*, Builder>>& Builders() {
    static const std::vector<std::pair<const char*, Builder>> b = {
        {"comm", [](auto& r, QString& s) { r.BuildCommItemTable(true, s); return true; }},
        {"count", [](auto& r, QString& s) { r.BuildCodeCountTable(s); return true; }},
        {"backcount", [](auto& r, QString& s) { r.BuildBackCountTable(s); return true; }},
        {"consec", [](auto& r, QString& s) { r.BuildConsecTable(s); return true; }},
        {"sum", [](auto& r, QString& s) { r.BuildCodeSumTable(s); return true; }},
        {"backsum", [](auto& r, QString& s) { r.BuildBackSumTable(s); return true; }},
        {"span", [](auto& r, QString& s) { r.BuildSpanTable(s); return true; }},
        {"gap", [](auto& r, QString& s) { r.BuildGapTable(s); return true; }},
        {"dist", [](auto& r, QString& s) { r.BuildNumberDistTable(true, s); return true; }},
        {"backdist", [](auto& r, QString& s) { r.BuildNumberDistTable(false, s); return true; }},
        {"digit", [](auto& r, QString& s) { r.BuildDigitTable(true, s); return true; }},
        {"feature", [](auto& r, QString& s) { r.BuildFeatureTable(s); return true; }},
        {"featurematch", [](auto& r, QString& s) {
             // The item has to be prepared before its table is built. If the parameter is refused,
             // && stops before the build and the entry gives false; otherwise the comma expression
             // turns the build into true.
             return r.PrepareStatItem(633, "数字奇偶特征:1*0") && (r.BuildFeatureMatchTable(s), true); }},
        {"countpattern", [](auto& r, QString& s) {
             // Prepared first for the same reason: the count pattern comes from the item
             // parameter, not from an argument of the builder.
             return r.PrepareStatItem(601, "/3*1") && (r.BuildCountPatternTable(false, s), true); }},
        {"pairsum", [](auto& r, QString& s) { r.BuildPairSumTable("YYYYYnn", s); return true; }},
        {"pairdiff", [](auto& r, QString& s) { r.BuildPairDiffTable("YYYYYnn", s); return true; }},
        {"follow", [](auto& r, QString& s) { r.BuildFollowTable(s); return true; }},
        {"value", [](auto& r, QString& s) {
             // The id given to the builder must be the one just prepared.
             return r.PrepareStatItem(506, "号码和值:YYYYYnn") && (r.BuildItemValueTable(506, s), true); }},
        {"layout", [](auto& r, QString& s) { r.BuildLayoutMap(s); return true; }},
        {"missmap", [](auto& r, QString& s) { return r.BuildMissMap(s); }},
        {"ballmap", [](auto& r, QString& s) { return r.BuildBallMissMap(s); }},
        {"miss", [](auto& r, QString& s) { return r.BuildMissTable(false, s); }},
        {"backmiss", [](auto& r, QString& s) { return r.BuildMissTable(true, s); }},
        {"misssum", [](auto& r, QString& s) { return r.BuildMissSumTable(s); }},
        {"pair", [](auto& r, QString& s) { r.BuildFrontPairMatrix(false, s); return true; }},
        {"backpair", [](auto& r, QString& s) { r.BuildBackPairMatrix(s); return true; }},
        {"together", [](auto& r, QString& s) { r.BuildFrontTogetherTable(false, s); return true; }},
        {"backtogether", [](auto& r, QString& s) { r.BuildBackTogetherTable(s); return true; }},
        {"remainder", [](auto& r, QString& s) { r.BuildRemainderTable(7, false, s); return true; }},
        {"rowcol", [](auto& r, QString& s) { r.BuildRowColMap(false, s); return true; }},
        {"spiral", [](auto& r, QString& s) { r.BuildSpiralMap(true, s); return true; }},
    };
    return b;
}
} // namespace

class StatMarkupTest : public StatFixture {};

// One report serves all builders in turn, so whatever state one entry leaves behind is present
// when the next one runs.
TEST_F(StatMarkupTest, EveryBuilderWritesWellFormedRowsWithHexColours) {
    // Both changes to the database come before LoadHistory, so that the loaded draws can include
    // them.
    ASSERT_TRUE(db_->ExecSQL("UPDATE FL_Issue SET Result3 = '11 12' WHERE LotIssue = '2024016'"));
    // An issue text that is markup reaches the pages as text.
    AddIssue("2024016<b>", QDateTime(QDate(2024, 2, 25), QTime(21, 0)), "01 02 03 04 05", "01 02");
    dv::THisStatReport r;
    ASSERT_TRUE(r.LoadHistory());
    // The second pair is the same range typed backwards; every builder has to cope with both
    // directions.
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{{1, 30}, {30, 1}}) {
        r.MinIssue = StatIssue(from);
        r.MaxIssue = StatIssue(to);
        for (const auto& [name, build] : Builders()) {
            // Declared inside the loop, so each builder starts with an empty text and the checks
            // see its rows alone.
            QString rows;
            ASSERT_TRUE(build(r, rows)) << name << ": " << r.LastError().toStdString();
            // Comparing with an empty text, instead of testing a flag, puts the fault found into
            // the failure message.
            EXPECT_EQ(MarkupFault(rows), "") << name;
            // An empty text has no markup fault either, so at least one parsed row is required as
            // well.
            EXPECT_FALSE(ParseRows(rows).empty()) << name;
        }
    }
}

// The history as shipped with the program: every item and every builder once over all of it.
class StatFullHistoryTest : public ::testing::Test {
protected:
    // Works on a private copy in a temporary directory, so nothing the program writes reaches the
    // shipped database.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const QString path = dir_.path() + "/dazezo.db";
        ASSERT_TRUE(QFile::copy(QString(DV_SOURCE_DIR) + "/resources/data/dazezo.db", path));
        // QFile::copy takes over the permissions of the source, so a read-only source would give a
        // read-only copy. The owner is given write access before the database is opened.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db_ = std::make_unique<TdmLottery>();
        ASSERT_TRUE(db_->OpenDatabase(path)) << db_->LastError().toStdString();
        // The report is constructed without a database and reaches it through this global, which
        // only borrows the object owned by db_.
        dmLottery = db_.get();
    }
    void TearDown() override {
        // Cleared before the object is destroyed, so the global never points at a dead database.
        dmLottery = nullptr;
        db_.reset();
    }
    QTemporaryDir dir_;
    std::unique_ptr<TdmLottery> db_;
};

TEST_F(StatFullHistoryTest, EveryItemOverTheWholeHistory) {
    dv::THisStatReport r;
    ASSERT_TRUE(r.LoadHistory()) << r.LastError().toStdString();
    // Guards against a cut-down history, and also makes the indexes 0 and Count() - 1 below valid.
    ASSERT_GE(r.History.Count(), 2952);
    r.MinIssue = r.History[0].Issue;
    r.MaxIssue = r.History[r.History.Count() - 1].Issue;
    for (const StatItemSample& s : StatItemSamples()) {
        r.IncludeBack = true;
        ASSERT_TRUE(r.PrepareStatItem(s.id, QString::fromUtf8(s.param))) << s.id << " " << r.LastError().toStdString();
        // The extremes are cleared for each sample; otherwise the bounds below could be judged by
        // the values of an earlier item.
        r.ResetMinMax();
        const auto values = r.ItemValues(s.id);
        // The range runs from the first to the last draw, so there must be one value for each
        // draw, with none skipped where an item has nothing to count.
        ASSERT_EQ(int(values.size()), r.History.Count()) << s.id;
        // Values are counts, numbers and sums of a draw: never below -1, never in the thousands.
        EXPECT_GE(*r.Minimum(), s.id == 662 ? -10000 : 0) << s.id;
        // Values are held times 10000, so this limit is 1000 in the item's own units.
        EXPECT_LE(*r.Maximum(), 1000 * 10000) << s.id;
    }
    // The first draw has no draw before it; the newest has every earlier draw.
    ASSERT_TRUE(r.PrepareStatItem(646, "遗漏总值:YYYYYYY"));
    // With no predecessor there are no misses to add up, so the sum is 0 and not an error.
    EXPECT_EQ(r.DrawValue(646, 0).Value, 0);
}

TEST_F(StatFullHistoryTest, EveryBuilderOverTheWholeHistory) {
    dv::THisStatReport r;
    ASSERT_TRUE(r.LoadHistory());
    // The range goes from newest to oldest here, the opposite of the item test above.
    r.MinIssue = r.History[r.History.Count() - 1].Issue;
    r.MaxIssue = r.History[0].Issue;
    for (const auto& [name, build] : Builders()) {
        QString rows;
        ASSERT_TRUE(build(r, rows)) << name << ": " << r.LastError().toStdString();
        // The limit is in characters and only tells a filled table from a nearly empty one.
        EXPECT_GT(rows.size(), 1000) << name;
    }
}
