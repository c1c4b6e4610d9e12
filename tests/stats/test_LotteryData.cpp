// Draw data kept by hand: the draw-data text format, import and export, and the derived
// tables after every kind of change.
#include "lotterydata_fixture.h"
#include "unt_TextFile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using dv::TDrawExportKind;
using dv::TLotteryData;
using dvtest::LotteryDataFixture;

QString Text(const QStringList& lines) { return lines.join("\r\n") + "\r\n"; }

// One text holds a line for each accepted variation, and the checks below walk through the parsed
// records in the same order. The record after "[second section]" must still arrive: the first
// bracket line starts the data, and a later one is skipped without ending it.
TEST(DrawText, ReadsTheFormatsAUserFileMayHave) {
    TArrIssue recs;
    QStringList errors;
    const QString text = Text({
        "2007001,2007-05-30,22 24 29 31 35 + 04 11,17086781,1,5000000,9,150000",  // before the section: ignored
        "",
        "[超级大乐透]",
        "  2007002,2007-06-02,15 22 31 34 35+05 12,16832903,0,0,12,90000  ",
        "2007003  2007-6-4  03 04 18 23 32 + 01 06",       // blank pairs, only issue, date and draw
        "2007004,2007/06/06,,",                            // not drawn yet
        "2007005,2007-06-09 20:00:00,+",                   // a lone "+" is no draw either
        "[second section]",
        "2007006,2007.6.11,01 16 20 23 28 + 03 06,,7",     // an empty figure is 0
    });
    // Asserted rather than expected, because the checks below index into recs and would read past
    // its end after a failed parse.
    ASSERT_TRUE(TLotteryData::ParseDrawText(text, recs, errors)) << errors.join("\n").toStdString();
    // Issues 2007002 to 2007006 make five. The line for 2007001 is complete and valid, but it
    // stands before the first section line and so must not count.
    ASSERT_EQ(recs.size(), 5u);
    EXPECT_EQ(recs[0].LotIssue, "2007002");
    // A date without a time is read as midnight of that day, while recs[3] below keeps the 20:00
    // written in its line.
    EXPECT_EQ(recs[0].EndTime, QDateTime(QDate(2007, 6, 2), QTime(0, 0)));
    EXPECT_EQ(recs[0].Result, "15 22 31 34 35");
    EXPECT_EQ(recs[0].Result2, "05 12");
    // Pins the order of the figures after the draw: sales, then count and bonus of the first
    // grade, then of the second. The two zeros are real input here, not missing fields.
    EXPECT_EQ(std::vector<int32_t>({recs[0].Sale, recs[0].Count1, recs[0].Bonus1, recs[0].Count2, recs[0].Bonus2}),
              std::vector<int32_t>({16832903, 0, 0, 12, 90000}));
    EXPECT_EQ(recs[1].Result2, "01 06");
    // This line ends after the draw, so all five figures must fall back to 0. One sum is enough as
    // long as no figure can be negative.
    EXPECT_EQ(recs[1].Sale + recs[1].Count1 + recs[1].Bonus1 + recs[1].Count2 + recs[1].Bonus2, 0);
    EXPECT_EQ(recs[2].EndTime.date(), QDate(2007, 6, 6));
    EXPECT_TRUE(recs[2].Result.isEmpty() && recs[2].Result2.isEmpty());
    EXPECT_EQ(recs[3].EndTime, QDateTime(QDate(2007, 6, 9), QTime(20, 0)));
    EXPECT_TRUE(recs[3].Result.isEmpty() && recs[3].Result2.isEmpty());
    // The line reads ",,7" after the draw: the empty field still takes its place as the sales
    // figure, so the 7 lands in Count1 and does not slide forward.
    EXPECT_EQ(recs[4].Sale, 0);
    EXPECT_EQ(recs[4].Count1, 7);

    // Without a section line nothing is a data line.
    EXPECT_TRUE(TLotteryData::ParseDrawText("2007002,2007-06-02,15 22 31 34 35 + 05 12\r\n", recs, errors));
    // recs still held five records from the call above, so an empty list shows that the parser
    // clears its output first. A text without data lines is no error either: the call returns
    // true.
    EXPECT_TRUE(recs.empty());
}

// Each case puts one faulty line into an otherwise good text and expects exactly one message, made
// of the line number and the reason for the first rule that the line breaks.
TEST(DrawText, EveryBadLineIsReportedWithItsNumber) {
    // reason is a short code for the long messages: nullptr means the issue text, "F" the front
    // numbers, "B" the back numbers, and anything else is the expected message itself. The
    // decoding is done in the loop below.
    struct Case {
        const char* line;
        const char* reason;
    };
    const QString issue = "期号必须是7位数字：4位年份加3位期数（001-999）";
    const QString front = "前区必须是5个从小到大排列、互不相同的两位号码（01-35）";
    const QString back = "后区必须是2个从小到大排列、互不相同的两位号码（01-12）";
    // The figures are 32-bit, so 3000000000 is refused with the same text as a non-number because
    // it exceeds 2147483647. For the figures, the message names the column at fault: the last case
    // has its bad value in the fifth figure and so complains about the second bonus.
    const Case cases[] = {
        {"207001,2007-05-30,22 24 29 31 35 + 04 11", nullptr},
        {"2007000,2007-05-30,22 24 29 31 35 + 04 11", nullptr},
        {"2007a01,2007-05-30,22 24 29 31 35 + 04 11", nullptr},
        {"2007001,,22 24 29 31 35 + 04 11", "开奖日期无效（）"},
        {"2007001,2007-02-30,22 24 29 31 35 + 04 11", "开奖日期无效（2007-02-30）"},
        {"2007001,2007-05-30,24 22 29 31 35 + 04 11", "F"},   // not ascending
        {"2007001,2007-05-30,22 22 29 31 35 + 04 11", "F"},   // twice the same
        {"2007001,2007-05-30,22 24 29 31 36 + 04 11", "F"},   // out of range
        {"2007001,2007-05-30,2 24 29 31 35 + 04 11", "F"},    // one digit
        {"2007001,2007-05-30,22 24 29 31 + 04 11", "F"},      // four numbers
        {"2007001,2007-05-30,22 24 29 31 35 36 + 04 11", "F"},
        {"2007001,2007-05-30,22 24 29 31 35", "B"},           // no back numbers
        {"2007001,2007-05-30,22 24 29 31 35 + 04 13", "B"},
        {"2007001,2007-05-30,22 24 29 31 35 + 04 04", "B"},
        {"2007001,2007-05-30,22 24 29 31 35 + 00 04", "B"},
        {"2007001,2007-05-30, + 04 11", "F"},                 // half a draw
        {"2007001,2007-05-30,22 24 29 31 35 + 04 11,12.5", "销售金额必须是一个不小于0的整数（12.5）"},
        {"2007001,2007-05-30,22 24 29 31 35 + 04 11,-1", "销售金额必须是一个不小于0的整数（-1）"},
        {"2007001,2007-05-30,22 24 29 31 35 + 04 11,3000000000", "销售金额必须是一个不小于0的整数（3000000000）"},
        {"2007001,2007-05-30,22 24 29 31 35 + 04 11,1,x", "一等奖个数必须是一个不小于0的整数（x）"},
        {"2007001,2007-05-30,22 24 29 31 35 + 04 11,1,1,1,1,一万", "二等奖金必须是一个不小于0的整数（一万）"},
    };
    for (const Case& c : cases) {
        TArrIssue recs;
        QStringList errors;
        const QString text = Text({"[x]", "2007009,2007-07-01,01 02 03 04 05 + 01 02", QString::fromUtf8(c.line)});
        EXPECT_FALSE(TLotteryData::ParseDrawText(text, recs, errors)) << c.line;
        // Stops before errors[0] is read from an empty list, and catches a line that is reported
        // twice.
        ASSERT_EQ(errors.size(), 1) << c.line;
        const QString reason = !c.reason ? issue
                             : QString(c.reason) == "F" ? front
                             : QString(c.reason) == "B" ? back
                                                        : QString::fromUtf8(c.reason);
        EXPECT_EQ(errors[0], "第 3 行：" + reason) << c.line;
    }
}

// Import is all or nothing. Ten new issues are generated, one of them is spoiled and a bad extra
// line is appended; although nine lines are good, neither the draws nor the derived tables may
// differ afterwards.
TEST_F(LotteryDataFixture, ImportKeepsNothingOfAFileWithABadLine) {
    const QStringList drawsBefore = Draws(), derivedBefore = Derived();
    QStringList lines{"[超级大乐透]"};
    // The first arg pads n to three digits, so n = 11 gives issue 2024011 on 2024-03-11 and n = 20
    // gives 2024020 on 2024-03-20.
    for (int n = 11; n <= 20; ++n) lines << QString("2024%1,2024-03-%2,01 02 03 04 05 + 01 02").arg(n, 3, 10, QChar('0')).arg(n);
    lines[4] = "2024014,2024-03-14,01 02 03 04 05 + 01 13";
    lines << "2024021,2024-03-21,01 02 03 04 05 + 01 02,abc";
    // Starting at -1 makes the later check for 0 meaningful: the call itself must have set the
    // count.
    int imported = -1, skipped = -1;
    QString error;
    EXPECT_EQ(TLotteryData::ImportFile(WriteFile("bad.txt", dv::TTextFile::ToGbk(Text(lines))), imported, skipped, error),
              TLotteryData::TImportStatus::BadLines);
    EXPECT_EQ(imported, 0);
    // Both bad lines are listed, so reading goes on after the first error and the user can correct
    // the file in one go.
    EXPECT_EQ(error, "开奖记录导入失败，文件中有错误的数据行，本次没有导入任何记录：\r\n"
                     "第 5 行：后区必须是2个从小到大排列、互不相同的两位号码（01-12）\r\n"
                     "第 12 行：销售金额必须是一个不小于0的整数（abc）");
    EXPECT_EQ(Draws(), drawsBefore);
    EXPECT_EQ(Derived(), derivedBefore);

    // A file that cannot be read has its own status, apart from BadLines, and its message names
    // the full path.
    EXPECT_EQ(TLotteryData::ImportFile(dir_.path() + "/missing.txt", imported, skipped, error),
              TLotteryData::TImportStatus::ReadError);
    EXPECT_EQ(error, "无法读取文件：" + dir_.path() + "/missing.txt");
}

// Issues are matched by number alone. The line for 2024010 carries a different draw and the
// repeated 2024011 does too, yet both are counted as skipped and leave the stored rows untouched.
TEST_F(LotteryDataFixture, ImportAddsNewIssuesOnceAndNeverChangesExistingOnes) {
    const QString file = WriteFile("new.txt", dv::TTextFile::ToGbk(Text({
        "[超级大乐透]",
        "2024010,2024-03-09,01 02 03 04 05 + 01 02,1,1,1,1,1",  // exists: left as it is
        "2024011,2024-03-12,03 09 12 20 33 + 02 11,18000000,1,6000000,20,80000",
        "2024012,2024-03-14,,",                                 // the next issue, not drawn yet
        "2024011,2024-03-12,01 02 03 04 05 + 01 02",           // twice in one file: the first counts
    })));
    // Takes the whole row as one string, so a change in any column would show in the comparison
    // after the import.
    const QString before10 = Rows("SELECT * FROM FL_Issue WHERE LotIssue = '2024010'").join("");
    int imported = 0, skipped = 0;
    QString error;
    ASSERT_EQ(TLotteryData::ImportFile(file, imported, skipped, error), TLotteryData::TImportStatus::Imported)
        << error.toStdString();
    // Four data lines split into two new issues, 2024011 and 2024012, and two skipped ones: the
    // existing 2024010 and the second 2024011.
    EXPECT_EQ(imported, 2);
    EXPECT_EQ(skipped, 2);
    EXPECT_EQ(Rows("SELECT * FROM FL_Issue WHERE LotIssue = '2024010'").join(""), before10);
    // The ~ marks a column that got no value: the draw of 2024012, and Count3, which the format
    // does not carry. Figures that the line leaves out are stored as 0 instead.
    EXPECT_EQ(Rows("SELECT LotIssue, EndTime, Result, Result2, Sale, Count1, Bonus1, Count2, Bonus2, Count3 "
                   "FROM FL_Issue WHERE LotIssue > '2024010' ORDER BY LotIssue"),
              QStringList({"2024011|2024-03-12 00:00:00|03 09 12 20 33|02 11|18000000|1|6000000|20|80000|~",
                           "2024012|2024-03-14 00:00:00|~|~|0|0|0|0|0|~"}));
    // The imported draw is the latest draw everywhere at once.
    EXPECT_EQ(TLotIssue::GetResultByOffset("2024012", 1, true), "03 09 12 20 33 + 02 11");
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_KJStat WHERE LotIssue = '2024011'", -1), 1);
    ExpectDerivedAsFullRebuild("import at the end");

    // The same file again: all four lines now name existing issues, so nothing is imported, and
    // this still counts as a success and not as an error.
    ASSERT_EQ(TLotteryData::ImportFile(file, imported, skipped, error), TLotteryData::TImportStatus::Imported);
    EXPECT_EQ(imported, 0);
    EXPECT_EQ(skipped, 4);
}

// A file saved by another editor as UTF-8 or UTF-16 carries a byte-order mark before its
// section line: it is read in its own encoding, not taken for a file without a section.
TEST_F(LotteryDataFixture, ImportReadsAFileInTheEncodingItsByteOrderMarkNames) {
    const QString text = Text({"[超级大乐透]", "2024011,2024-03-12,03 09 12 20 33 + 02 11,18000000"});
    QByteArray utf16le("\xFF\xFE", 2), utf16be("\xFE\xFF", 2);
    // Splits each UTF-16 unit into its two bytes and appends them in both orders. The digit 2 is
    // U+0032 and becomes 32 00 in the little-endian file and 00 32 in the big-endian one.
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        utf16le.append(lo).append(hi);
        utf16be.append(hi).append(lo);
    }
    // The same text in four encodings. The GBK file has no byte-order mark and covers the default
    // reading.
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"gbk.txt", dv::TTextFile::ToGbk(text)},
                 {"utf8bom.txt", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
                 {"utf16le.txt", utf16le},
                 {"utf16be.txt", utf16be}};
    for (const auto& f : files) {
        // Without this the second file would find 2024011 already there and skip it, leaving
        // imported at 0. The result is not checked because the first pass has nothing to delete.
        TLotteryData::DeleteDraw("2024011");  // the previous file's draw, if any
        int imported = -1, skipped = -1;
        QString error;
        ASSERT_EQ(TLotteryData::ImportFile(WriteFile(f.name, f.bytes), imported, skipped, error),
                  TLotteryData::TImportStatus::Imported)
            << f.name << error.toStdString();
        EXPECT_EQ(imported, 1) << f.name;
        EXPECT_EQ(Rows("SELECT Result, Result2, Sale FROM FL_Issue WHERE LotIssue = '2024011'"),
                  QStringList({"03 09 12 20 33|02 11|18000000"}))
            << f.name;
    }
}

// Writes the table to a file, empties it and reads the file back. The rows are first brought into
// a shape the format can carry, since a time of day would be lost on the way.
TEST_F(LotteryDataFixture, ExportThenImportRestoresTheRows) {
    // Draw days at midnight (the format carries the day) and an undrawn issue with figures.
    ASSERT_TRUE(db_->ExecSQL("UPDATE FL_Issue SET EndTime = substr(EndTime, 1, 10) || ' 00:00:00'"));
    // The zeros are given explicitly because an import stores 0 for these columns.
    ASSERT_TRUE(db_->ExecSQL("INSERT INTO FL_Issue (LotIssue, EndTime, Sale, Count1, Bonus1, Count2, Bonus2) "
                             "VALUES ('2024011', '2024-03-11 00:00:00', 0, 0, 0, 0, 0)"));
    // Taken after both changes above, so the comparison at the end is against the rows that were
    // really exported.
    const QStringList before = Draws();
    const QString file = dir_.path() + "/out.txt";
    int rows = 0;
    QString error;
    ASSERT_TRUE(TLotteryData::ExportFile(TDrawExportKind::Records, file, rows, error)) << error.toStdString();
    EXPECT_EQ(rows, 11);
    bool ok = false;
    const QByteArray bytes = dv::TTextFile::ReadBytes(file, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(bytes.startsWith(dv::TTextFile::ToGbk("[超级大乐透]\r\n2024001,2024-02-29,22 24 29 31 35 + 04 11,"
                                                      "17000001,1,5000001,11,90001\r\n")));
    // An undrawn issue keeps its place with an empty draw field, seen as two commas in a row,
    // followed by its five figures.
    EXPECT_TRUE(bytes.endsWith("\r\n2024011,2024-03-11,,0,0,0,0,0\r\n"));
    // Twelve line ends are the section line plus eleven rows. The equal count of bare \n below
    // shows that each one belongs to a CRLF pair.
    EXPECT_EQ(bytes.count("\r\n"), 12);
    EXPECT_EQ(bytes.count('\n'), 12);

    // The table has to be empty first: otherwise the import would skip all eleven issues and the
    // round trip would prove nothing.
    ASSERT_TRUE(TLotteryData::ClearDraws());
    int imported = 0, skipped = 0;
    ASSERT_EQ(TLotteryData::ImportFile(file, imported, skipped, error), TLotteryData::TImportStatus::Imported)
        << error.toStdString();
    EXPECT_EQ(imported, 11);
    // Grade 3 figures are not in the format: they come back as the column default.
    EXPECT_EQ(Draws(), before);
    ExpectDerivedAsFullRebuild("round trip");
}

// A tail line is the last digit of each of the seven numbers with nothing in between. The inserted
// issue has no draw and must not appear, so ten rows come out of eleven issues.
TEST_F(LotteryDataFixture, TailExportsWriteTheLastDigitsOfDrawnIssues) {
    ASSERT_TRUE(db_->ExecSQL("INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('2024011', '2024-03-11 20:00:00')"));
    int rows = 0;
    const QStringList tails = TLotteryData::ExportLines(TDrawExportKind::Tails, rows);
    EXPECT_EQ(rows, 10);
    ASSERT_EQ(tails.size(), 10);
    EXPECT_EQ(tails.first(), "2491541");  // 22 24 29 31 35 + 04 11
    EXPECT_EQ(tails[2], "3483216");       // 03 04 18 23 32 + 01 06
    EXPECT_EQ(tails.last(), "6889491");   // 06 08 18 29 34 + 09 11
    const QStringList withIssue = TLotteryData::ExportLines(TDrawExportKind::IssueTails, rows);
    EXPECT_EQ(withIssue.first(), "2024001  2024-02-29  2491541");
    EXPECT_EQ(withIssue.size(), 10);

    const QString file = dir_.path() + "/tails.txt";
    QString error;
    ASSERT_TRUE(TLotteryData::ExportFile(TDrawExportKind::IssueTails, file, rows, error));
    // 30 bytes is exactly the first line: 7 for the issue, 2 blanks, 10 for the date, 2 blanks, 7
    // digits and the CRLF.
    EXPECT_EQ(dv::TTextFile::ReadBytes(file).left(30), QByteArray("2024001  2024-02-29  2491541\r\n"));
    // A place that cannot take the file (a file stands where its folder should be) says so.
    const QString blocker = WriteFile("blocker", "x");
    EXPECT_FALSE(TLotteryData::ExportFile(TDrawExportKind::Tails, blocker + "/t.txt", rows, error));
    EXPECT_FALSE(error.isEmpty());
    // rows still held 10 from the export that worked, so a failed export has to set it back to 0.
    EXPECT_EQ(rows, 0);
}

// Each change is followed by a comparison with tables rebuilt from scratch, which catches an
// incremental update that forgets draws after the changed one.
TEST_F(LotteryDataFixture, DerivedTablesEqualAFullRebuildAfterEveryKindOfChange) {
    auto draw = [](const QString& issue, const QString& front, const QString& back) {
        TLotIssueInfo r;
        r.LotIssue = issue;
        r.EndTime = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
        r.Result = front;
        r.Result2 = back;
        r.Sale = 1;
        return r;
    };
    // run returns whether the change was accepted, and what names the case in the failure
    // messages.
    struct Change {
        const char* what;
        std::function<bool()> run;
    };
    const Change changes[] = {
        {"a draw changed in the middle",
         [&] { return TLotteryData::UpdateDraw(draw("2024005", "02 03 04 05 06", "07 08")); }},
        {"a draw's result taken back",
         [&] { return TLotteryData::UpdateDraw(draw("2024005", "", "")); }},
        {"a missing draw added in the middle", [&] {
             // The fixture has no gap between its draws, so the gap is made first; && keeps the
             // add from running when the delete fails.
             return TLotteryData::DeleteDraw("2024004")
                 && TLotteryData::AddDraw(draw("2024004", "10 11 12 13 14", "01 02"));
         }},
        {"a draw deleted in the middle", [&] { return TLotteryData::DeleteDraw("2024003"); }},
        {"the first draw deleted", [&] { return TLotteryData::DeleteDraw("2024001"); }},
        {"every draw cleared", [&] { return TLotteryData::ClearDraws(); }},
        {"a draw imported in the middle", [&] {
             // The record count is part of the condition: an import that merely skips the issue
             // also succeeds, and the case would then test a deletion alone.
             int imported = 0, skipped = 0;
             return TLotteryData::DeleteDraw("2024006")
                 && TLotteryData::ImportRecords({draw("2024006", "05 15 25 30 35", "03 12")}, imported, skipped)
                 && imported == 1;
         }},
        {"a recommendation added", [&] { return TLotteryData::AddMedia("2024008", "周刊", "02 08 11 + 04"); }},
        {"a recommendation changed", [&] { return TLotteryData::UpdateMedia("2024005", "晚报", "01 09 + 02 11"); }},
        {"recommendations deleted", [&] { return TLotteryData::DeleteMedia("2024005", {"晚报", "周刊"}); }},
        {"recommendations cleared", [&] { return TLotteryData::ClearMedia("2024008"); }},
    };
    for (const Change& c : changes) {
        // Brings the starting data back, so no case depends on the one before. After "every draw
        // cleared", the next case would otherwise have no 2024006 to delete.
        Reset();
        const QStringList before = Derived();
        ASSERT_TRUE(c.run()) << c.what << ": " << TLotteryData::LastError().toStdString();
        EXPECT_NE(Derived(), before) << c.what;  // the change reaches the derived tables at all
        ExpectDerivedAsFullRebuild(c.what);
    }
}

// Follows the recommendations of one issue through deletion and re-entry of its draw: the hit
// columns become empty, then are filled again, while the rows themselves survive.
TEST_F(LotteryDataFixture, ADeletedIssueLeavesItsRecommendationsOpenAndItsStatsGone) {
    ASSERT_TRUE(TLotteryData::DeleteDraw("2024005"));
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_KJStat WHERE LotIssue = '2024005'", -1), 0);
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_KJStat", -1), 9);
    // The rows stay, but are not scored against the draw before.
    EXPECT_EQ(Rows("SELECT MediaName, MatchNum, BaseHit FROM FL_MediaCommend WHERE LotIssue = '2024005' ORDER BY 1"),
              QStringList({"周刊|~|~", "晚报|~|~"}));
    // Entering the draw again scores them.
    TLotIssueInfo r;
    r.LotIssue = "2024005";
    r.EndTime = QDateTime(QDate(2024, 3, 4), QTime(0, 0));
    r.Result = "01 09 19 20 30";
    r.Result2 = "02 11";
    // MatchNum counts hits in both zones, BaseHit those in the front zone. 周刊 bets 05 06 07 08 09
    // + 11 12 and hits 09 and 11, so 2 and 1. 晚报 bets 01 09 19 20 31 32 + 02 03 and hits 01 09 19
    // 20 and 02, so 5 and 4.
    ASSERT_TRUE(TLotteryData::AddDraw(r));
    EXPECT_EQ(Rows("SELECT MediaName, MatchNum, BaseHit FROM FL_MediaCommend WHERE LotIssue = '2024005' ORDER BY 1"),
              QStringList({"周刊|2|1", "晚报|5|4"}));
}

TEST_F(LotteryDataFixture, ChangesThatCannotBeMadeChangeNothing) {
    // Draws and derived tables go into one list, so a single comparison at the end covers all four
    // refused changes.
    const QStringList before = Draws() + Derived();
    TLotIssueInfo r;
    r.LotIssue = "2024003";
    r.EndTime = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    r.Result = "01 02 03 04 05";
    r.Result2 = "01 02";
    EXPECT_FALSE(TLotteryData::AddDraw(r));  // exists
    r.LotIssue = "2024099";
    EXPECT_FALSE(TLotteryData::UpdateDraw(r));  // no such row
    EXPECT_EQ(TLotteryData::LastError(), "第 2024099 期不存在。");
    EXPECT_FALSE(TLotteryData::AddMedia("2024005", "晚报", "01 02 03 04 05 + 01 02"));  // name taken
    EXPECT_FALSE(TLotteryData::AddMedia("2024005", "新报", "01 02 99 + 01"));           // not a bet text
    EXPECT_EQ(Draws() + Derived(), before);
}

} // namespace
