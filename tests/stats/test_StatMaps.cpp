// Number maps with missing counts and the history window's tables and small maps, parsed back.
#include "html_check.h"
#include "stats_fixture.h"

#include "unt_HisStatReport.h"
#include "unt_StatPage.h"

#include <QFileInfo>
#include <QImage>

using namespace dvtest;
using dv::THisStatReport;

namespace {
// The background colour of the cell of number n (front) in a map row.
QString CellColour(const QString& row, int n) {
    const QString cells = row;
    int found = 0;
    qsizetype at = 0;
    // Row cells after the issue cell: front numbers are the 1st..35th "<td nowrap bgcolor" cells.
    while ((at = cells.indexOf("<td nowrap bgcolor=\"", at)) >= 0) {
        ++found;
        at += 20;
        if (found == n) return cells.mid(at, 7);
    }
    return {};
}
// The HTML of the map row of the issue.
QString MapRow(const QString& rows, const QString& issue) {
    const qsizetype at = rows.indexOf("<td nowrap>" + issue + "</td>");
    if (at < 0) return {};
    return rows.mid(at, rows.indexOf("</tr>", at) - at);
}
} // namespace

class StatMapsTest : public StatFixture {
protected:
    void SetUp() override {
        StatFixture::SetUp();
        ASSERT_TRUE(report.LoadHistory()) << report.LastError().toStdString();
    }
    void Range(int from, int to) {
        report.MinIssue = StatIssue(from);
        report.MaxIssue = StatIssue(to);
    }
    THisStatReport report;
};

TEST_F(StatMapsTest, MissMapColoursRunsAcrossAndDownAndShowsTheCounts) {
    Range(8, 16);
    QString rows;
    ASSERT_TRUE(report.BuildMissMap(rows)) << report.LastError().toStdString();
    EXPECT_EQ(MarkupFault(rows), "");
    // 07 08 09 in 2024016: a run across.
    const QString r16 = MapRow(rows, "2024016");
    for (int n : {7, 8, 9}) EXPECT_EQ(CellColour(r16, n), "#AA0022") << n;
    EXPECT_EQ(CellColour(r16, 19), "#FF3300");
    // 13 in 2024009-2024011: three in a row; 15 only in 2024009-2024010.
    for (int d : {9, 10, 11}) EXPECT_EQ(CellColour(MapRow(rows, StatIssue(d)), 13), "#FF33FF") << d;
    EXPECT_EQ(CellColour(MapRow(rows, StatIssue(9)), 15), "#FF3300");
    EXPECT_EQ(CellColour(MapRow(rows, StatIssue(9)), 1), "#FFFFCC");
    const auto t = ParseRows(rows);
    ASSERT_EQ(t.size(), 3u + 9u);
    EXPECT_EQ(t[3][0], "2024008");
    // 2024016: 01 last came in 2024013 (3 draws), 08 is drawn; data cells sum, odd, big, tail sum.
    const QStringList& row = t[11];
    EXPECT_EQ(row[1], "3");
    EXPECT_EQ(row[8], "08");
    EXPECT_EQ(row.mid(36, 4), QStringList({"76", "4:1", "2:3", "36"}));
    EXPECT_EQ(row[40], "2");   // back 01 last in 2024014
    EXPECT_EQ(row[49], "10");  // drawn
    // The minimum box after the maximum box: the header only.
    Range(16, 8);
    ASSERT_TRUE(report.BuildMissMap(rows));
    EXPECT_EQ(ParseRows(rows).size(), 3u);
}

TEST_F(StatMapsTest, SecondBackNumbersColourTheBackCells) {
    ASSERT_TRUE(db_->ExecSQL("UPDATE FL_Issue SET Result3 = '11 12' WHERE LotIssue = '2024016'"));
    ASSERT_TRUE(report.LoadHistory());
    Range(16, 16);
    QString rows;
    ASSERT_TRUE(report.BuildMissMap(rows));
    EXPECT_EQ(MarkupFault(rows), "");
    const QString r = MapRow(rows, "2024016");
    EXPECT_EQ(CellColour(r, 35 + 10), "#0000FF");  // in Result2 only
    EXPECT_EQ(CellColour(r, 35 + 11), "#220088");  // in both
    EXPECT_EQ(CellColour(r, 35 + 12), "#0088FF");  // in Result3 only
    report.BuildLayoutMap(rows);
    EXPECT_EQ(MarkupFault(rows), "");
    const QString l = MapRow(rows, "2024016");
    EXPECT_EQ(CellColour(l, 35 + 11), "#FFFF00");
    EXPECT_EQ(CellColour(l, 35 + 12), "#FFFFFF");
    EXPECT_EQ(CellColour(l, 35 + 1), "#99CCFF");
    EXPECT_EQ(CellColour(l, 35 + 8), "#9999FF");
}

TEST_F(StatMapsTest, LayoutMapListsEitherWayAndComparesSkewWithTheTrueDrawBefore) {
    Range(2, 1);
    QString rows;
    report.BuildLayoutMap(rows);
    EXPECT_EQ(MarkupFault(rows), "");
    auto t = ParseRows(rows);
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[3][0], "2024002");
    EXPECT_EQ(t[4][0], "2024001");
    EXPECT_EQ(t[3].mid(36, 4), QStringList({"107", "1:4", "4", "9"}));
    EXPECT_EQ(t[4][39], "-");  // the first draw of the history
    EXPECT_EQ(t[4][8], "08");
    EXPECT_EQ(t[4][7], "");
    EXPECT_EQ(CellColour(MapRow(rows, "2024001"), 8), "#FF3300");
    EXPECT_EQ(CellColour(MapRow(rows, "2024001"), 7), "#FFFFCC");
    EXPECT_EQ(CellColour(MapRow(rows, "2024001"), 29), "#FFCCCC");
}

TEST_F(StatMapsTest, BallMapPicturesInheritanceAndPickRows) {
    Range(8, 29);
    QString rows;
    ASSERT_TRUE(report.BuildBallMissMap(rows));
    EXPECT_EQ(MarkupFault(rows), "");
    EXPECT_TRUE(MapRow(rows, "2024016").contains("src=\"ball/red33/8.JPG\""));
    EXPECT_TRUE(MapRow(rows, "2024010").contains("src=\"ball/pink33/13.JPG\""));
    EXPECT_TRUE(MapRow(rows, "2024010").contains("src=\"ball/goldred33/15.JPG\""));
    EXPECT_TRUE(MapRow(rows, "2024010").contains("src=\"ball/blue16/7.JPG\""));
    const auto t = ParseRows(rows);
    ASSERT_EQ(t.size(), 3u + 22u + 3u);
    // Inherited: 2024008 shares 11 24 with 2024007, 2024010 shares 13 15 with 2024009.
    EXPECT_EQ(t[3][0], "2024008");
    EXPECT_EQ(t[3][41], "2");
    EXPECT_EQ(t[5][41], "2");
    EXPECT_EQ(t[5].mid(36, 5), QStringList({"76", "4:1", "2:3", "16", "2:3"}));
    EXPECT_EQ(t[25][0], "2024030");
    EXPECT_EQ(t[26][0], "2024031");
    EXPECT_EQ(t[27][0], "");
    // The pictures the page refers to are there.
    for (const char* f : {"red33/8.JPG", "goldred33/35.JPG", "pink33/1.JPG", "blue16/12.JPG", "azury16/1.JPG"}) {
        const QString path = dv::TStatPage::WorkFolder() + "/ball/" + f;
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
    }
    // The newest issue last: all three pick rows are unlabelled.
    Range(25, 31);
    ASSERT_TRUE(report.BuildBallMissMap(rows));
    const auto u = ParseRows(rows);
    ASSERT_EQ(u.size(), 3u + 6u + 3u);
    EXPECT_EQ(u[9][0], "2024031");
    EXPECT_EQ(u[10][0], "");
}

TEST_F(StatMapsTest, MissTableMarksDrawnNumbersAndSumsComeFromTheStoredRows) {
    Range(15, 16);
    QString rows;
    ASSERT_TRUE(report.BuildMissTable(false, rows));
    EXPECT_EQ(MarkupFault(rows), "");
    auto t = ParseRows(rows);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0][1], "01");
    EXPECT_EQ(t[2][0], "2024016");
    EXPECT_EQ(t[2][7], "●");
    EXPECT_EQ(t[2][1], "3");
    EXPECT_EQ(t[2][2], "13");  // 02 last in 2024003
    ASSERT_TRUE(report.BuildMissTable(true, rows));
    t = ParseRows(rows);
    EXPECT_EQ(t[0].size(), 13);
    EXPECT_EQ(t[2][10], "●");
    EXPECT_EQ(t[2][1], "2");
    ASSERT_TRUE(report.BuildMissSumTable(rows));
    EXPECT_EQ(MarkupFault(rows), "");
    t = ParseRows(rows);
    EXPECT_EQ(t[2].mid(1), QStringList({"07 08 09 19 33 + 10 11", "35", "51", "0", "0"}));
}

TEST_F(StatMapsTest, PairMatrixAndCoOccurrenceLists) {
    Range(15, 16);
    QString rows;
    report.BuildFrontPairMatrix(false, rows);
    EXPECT_EQ(MarkupFault(rows), "");
    auto t = ParseRows(rows);
    ASSERT_EQ(t.size(), 38u);
    EXPECT_EQ(t[7][7], "/");
    EXPECT_EQ(t[7][8], "1");
    EXPECT_EQ(t[8][7], "1");
    EXPECT_EQ(t[7][1], "0");
    EXPECT_TRUE(rows.contains("<td nowrap><font color=\"#0000FF\">0</font></td>"));
    EXPECT_TRUE(rows.contains("<td nowrap><font color=\"#FF0000\">1</font></td>"));
    EXPECT_EQ(t[37][0], "说明");
    report.BuildBackPairMatrix(rows);
    t = ParseRows(rows);
    EXPECT_EQ(t[10][11], "1");
    EXPECT_EQ(t[4][9], "1");
    EXPECT_EQ(t[4][10], "0");
    report.BuildFrontTogetherTable(false, rows);
    EXPECT_EQ(MarkupFault(rows), "");
    t = ParseRows(rows);
    EXPECT_EQ(t[7][0], "07");
    EXPECT_EQ(t[7][2], "08 09 19 33");
    EXPECT_EQ(t[7][3], "");
    // Every other number of the zone once across the four lists.
    for (int r = 1; r <= 35; ++r) {
        const QString all = (t[size_t(r)][1] + " " + t[size_t(r)][2] + " " + t[size_t(r)][3] + " " + t[size_t(r)][4]);
        EXPECT_EQ(all.split(' ', Qt::SkipEmptyParts).size(), 34) << r;
    }
    report.BuildBackTogetherTable(rows);
    t = ParseRows(rows);
    EXPECT_EQ(t[4][2], "09");
}

TEST_F(StatMapsTest, RemainderTable) {
    Range(16, 16);
    QString rows;
    report.BuildRemainderTable(3, false, rows);
    EXPECT_EQ(MarkupFault(rows), "");
    const auto t = ParseRows(rows);
    EXPECT_EQ(t[0].mid(2), QStringList({"余0", "余1", "余2"}));
    EXPECT_EQ(t[1].mid(1), QStringList({"07 08 09 19 33 + 10 11", "2", "2", "1"}));
}

TEST_F(StatMapsTest, SmallMapsFourToAPageRow) {
    Range(12, 16);
    QString rows;
    report.BuildRowColMap(false, rows);
    EXPECT_EQ(MarkupFault(rows), "");
    const auto tables = ParseTables(rows);
    // The outer table, the page table with two rows (4 + 1 maps), then per map a frame and a grid.
    ASSERT_EQ(tables.size(), 2u + 5u * 2u);
    EXPECT_EQ(tables[1].size(), 2u);
    const auto& grid16 = tables.back();
    ASSERT_EQ(grid16.size(), 6u);
    EXPECT_EQ(grid16[1][0], "07");  // row 2 holds 07 08 09
    EXPECT_EQ(grid16[1][1], "08");
    EXPECT_EQ(grid16[0][0], "");
    EXPECT_EQ(grid16[5][5], "");    // 36 is no number
    EXPECT_TRUE(rows.contains("dedi&nbsp;2024016期"));

    // The spiral with back numbers: 2024026 draws 05 and 11 in both zones; they show blue.
    Range(26, 26);
    report.BuildSpiralMap(true, rows);
    EXPECT_EQ(MarkupFault(rows), "");
    EXPECT_TRUE(rows.contains("<b><font color=\"#0000FF\">05</font></b>"));
    EXPECT_TRUE(rows.contains("<b><font color=\"#0000FF\">11</font></b>"));
    EXPECT_TRUE(rows.contains("<b><font color=\"#FF0000\">13</font></b>"));
    const auto spiral = ParseTables(rows).back();
    EXPECT_EQ(spiral[3][3], "01");  // the centre of the spiral
    EXPECT_EQ(spiral[0][5], "");    // 36
}

// Long pages are shown a page at a time; sums, counts and runs still cover the whole range.
TEST_F(StatMapsTest, PagingWritesOnlyThePageButTotalsAndRunsCoverTheRange) {
    Range(11, 15);
    report.PageSize = 2;
    report.PageIndex = 1;
    EXPECT_EQ(report.PageCount(), 3);
    EXPECT_EQ(report.PageNote(), "统计范围共5期，为保证显示速度分3页显示，每页2期，当前为第2页。");
    QString rows;
    report.BuildCodeCountTable(rows);
    auto t = ParseRows(rows);
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[1][0], "2024013");
    EXPECT_EQ(t[2][0], "2024014");
    EXPECT_EQ(t[4][2], "12");    // odd numbers of all five draws
    EXPECT_EQ(t[5][2], "2.40");
    report.BuildNumberDistTable(true, rows);
    t = ParseRows(rows);
    EXPECT_EQ(t[4][1 + 34], "2");  // 34 in 2024011 and 2024014
    // Past the last page: the last page.
    report.PageIndex = 9;
    report.BuildGapTable(rows);
    t = ParseRows(rows);
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[1][0], "2024015");

    // A draw alone on its page still sees its neighbours: 13 runs down 2024009-2024011.
    Range(9, 11);
    report.PageSize = 1;
    report.PageIndex = 1;
    ASSERT_TRUE(report.BuildMissMap(rows));
    ASSERT_EQ(ParseRows(rows).size(), 4u);
    EXPECT_EQ(CellColour(MapRow(rows, "2024010"), 13), "#FF33FF");
    // The pick rows follow the newest draws only.
    ASSERT_TRUE(report.BuildBallMissMap(rows));
    EXPECT_EQ(ParseRows(rows).size(), 4u);
    report.PageIndex = 2;
    ASSERT_TRUE(report.BuildBallMissMap(rows));
    t = ParseRows(rows);
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[4][0], "2024012");
    // Small maps: one map on the page.
    report.BuildRowColMap(false, rows);
    EXPECT_TRUE(rows.contains("2024011期"));
    EXPECT_FALSE(rows.contains("2024010期"));
    // No paging: every draw, and no note.
    report.PageSize = 0;
    EXPECT_EQ(report.PageNote(), "");
    report.BuildRowColMap(false, rows);
    EXPECT_TRUE(rows.contains("2024009期"));
}
