// What the media dialogs do to their lines without widgets: templates applied, imported and
// exported for both media types, names refused before they reach a file, the conditions
// checked as the filter would prepare them, batch changes, stable sorts, media to and from the
// database, and the number statistics of compounds.
#include "catalogue_support.h"
#include "dv_test_support.h"
#include "history_fixture.h"

#include "TSupMTFilter.h"
#include "unt_MediaLines.h"
#include "unt_MediaTemplates.h"
#include "unt_TextFile.h"

#include <QTemporaryDir>

using namespace dvtest;
using dv::TMediaLines;
using dv::TMediaTemplates;
using dv::TTemplateFile;

namespace {

// The empty section for a text that has none keeps first() from running on an empty list. The
// result is a copy, since f ends with the function.
TTemplateFile::Section section(const QString& text) {
    const TTemplateFile f = TTemplateFile::Parse(text);
    return f.sections.isEmpty() ? TTemplateFile::Section{} : f.sections.first();
}

} // namespace

TEST(MediaTemplates, SuperMediaTemplatesReplaceBothRangesAndCountWhatTheyMiss) {
    QStringList lines = {"Y|体坛周报|01 02 03 04 05 06 + 01 02|2-4|0-6|保留",
                         "n|南方体育|03 04 05 06 07 08|2-4|0-6|删除",
                         "Y|羊城体育|09 10 11 12 13 14|2-4|0-6|保留",   // not in the template
                         "Y||09 10 11 12 13 15|2-4|0-6|保留",            // no name
                         "Y|球报球经|09 10 11 12 13 16|2-4|0-6|保留"};   // malformed value
    // Blanks around key and value are allowed, as the 南方体育 entry shows. A value needs both ranges
    // joined by "@_@"; 球报球经 has only one, so its line counts as missed and keeps its ranges.
    const TTemplateFile::Section s = section("[周末]\r\n体坛周报=1-3@_@0-5\r\n 南方体育 = 3-5@_@2-7\r\n球报球经=2-4\r\n");
    const std::vector<int> missing = TMediaTemplates::ApplySup(lines, s);
    EXPECT_EQ(missing, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(lines[0], "Y|体坛周报|01 02 03 04 05 06 + 01 02|1-3|0-5|保留");
    EXPECT_EQ(lines[1], "n|南方体育|03 04 05 06 07 08|3-5|2-7|删除");
    EXPECT_EQ(lines[2], "Y|羊城体育|09 10 11 12 13 14|2-4|0-6|保留");
    EXPECT_EQ(lines[4], "Y|球报球经|09 10 11 12 13 16|2-4|0-6|保留");

    // export then import: the template's lines come back without compounds, in order; a name
    // given twice keeps its first place and its last ranges
    lines << "Y|体坛周报|07 08 09 10 11 12|2-5|1-6|保留";
    const QList<TTemplateFile::Entry> out = TMediaTemplates::ExportSup(lines);
    // Six lines give four entries: the nameless one is left out and the second 体坛周报 folds into the
    // first.
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(out[0].key, "体坛周报");
    EXPECT_EQ(out[0].value, "2-5@_@1-6");
    EXPECT_EQ(out[1].value, "3-5@_@2-7");
    // A template carries ranges only, so each imported line is active, in mode 保留 and without a
    // compound. 南方体育 went out as an inactive 删除 line and does not get those back.
    EXPECT_EQ(TMediaTemplates::ImportSup({"x", out}),
              (QStringList{"Y|体坛周报||2-5|1-6|保留", "Y|南方体育||3-5|2-7|保留", "Y|羊城体育||2-4|0-6|保留",
                           "Y|球报球经||2-4|0-6|保留"}));
}

TEST(MediaTemplates, ComparisonTemplatesRewriteTheRangesOfTheirPairs) {
    QStringList lines = {"体坛周报|01 02 03 04 05 06-南方体育|02 03 10 15 28 33:-2~2|-4~4",
                         "南方体育|02 03 10 15 28 33-体坛周报|01 02 03 04 05 06:-2~2|-4~4",
                         "A|01 02 03 04 05-B|06 07 08 09 10:0~1|-1~2"};
    const TTemplateFile::Section s = section("[m]\r\n体坛周报|南方体育=-1~1@_@-3~3\r\na|b=-7~7@_@-7~7\r\n");
    // the key names the pair in its order; letter case is ignored as the INI functions do
    EXPECT_EQ(TMediaTemplates::ApplyComp(lines, s), (std::vector<int>{1}));
    EXPECT_EQ(lines[0], "体坛周报|01 02 03 04 05 06-南方体育|02 03 10 15 28 33:-1~1|-3~3");
    EXPECT_EQ(lines[2], "A|01 02 03 04 05-B|06 07 08 09 10:-7~7|-7~7");
    const QList<TTemplateFile::Entry> out = TMediaTemplates::ExportComp(lines);
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[1].key, "南方体育|体坛周报");
    EXPECT_EQ(out[1].value, "-2~2@_@-4~4");
    // what was exported applies back unchanged
    QStringList again = lines;
    EXPECT_TRUE(TMediaTemplates::ApplyComp(again, {"y", out}).empty());
    EXPECT_EQ(again, lines);
}

TEST(MediaTemplates, WritingASectionKeepsTheOthersAndWritesGbk) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/KQMTSet.mtm";
    ASSERT_TRUE(dv::TTextFile::WriteGbk(path, "[旧]\r\n甲=1-2@_@0-3\r\n[周末]\r\n乙=2-3@_@1-4\r\n"));
    // The section is replaced as a whole: 乙 is gone and only 丙 remains. The second call finds no
    // section of its name and adds one at the end, while 旧 keeps its place in front.
    ASSERT_TRUE(TMediaTemplates::WriteSection(path, "周末", {{"丙", "3-4@_@2-5"}}));
    ASSERT_TRUE(TMediaTemplates::WriteSection(path, "新", {{"丁", "0-1@_@0-2"}}));
    EXPECT_EQ(dv::TTextFile::ReadBytes(path),
              dv::TTextFile::ToGbk("[旧]\r\n甲=1-2@_@0-3\r\n[周末]\r\n丙=3-4@_@2-5\r\n[新]\r\n丁=0-1@_@0-2\r\n"));
}

TEST(MediaTemplates, NamesThatWouldBreakASectionALineOrAKeyAreRefused) {
    const struct {
        const char* name;
        // True when NameFault returns an empty text. Blanks around or inside a name are accepted,
        // but a name of blanks alone is refused like an empty one.
        bool ok;
    } cases[] = {{"周末模板", true}, {" 体坛 周报 ", true}, {"", false},    {"  ", false},   {"a]b", false},
                 {"[a", false},     {"a|b", false},        {"a,b", false}, {"a:b", false}, {"a;b", false},
                 {"a=b", false},    {"a\r\nb", false},     {"a\nb", false}};
    for (const auto& c : cases)
        EXPECT_EQ(TMediaTemplates::NameFault(QString::fromUtf8(c.name)).isEmpty(), c.ok) << c.name;
    // A fault is given as the offending character in quotes, or as a word for a line break, which
    // quotes could not show.
    EXPECT_EQ(TMediaTemplates::NameFault("a\nb"), "换行");
    EXPECT_EQ(TMediaTemplates::NameFault("a]b"), "“]”");
}

TEST(MediaLines, TheCheckFindsWhatThePreparationWouldRefuseAndRepeatedMedia) {
    const QString good = "Y|体坛周报|01 02 03 04 05 06 + 01 02|2-4|0-6|保留";
    const struct {
        QStringList lines;
        // Zero-based line of the first fault, -1 for none, while the messages count media from 1,
        // so index 1 is “第 2 个”. For repeated media the earlier line is given: the repeat of the
        // first and third lines yields 0, and being inactive does not exempt the third.
        int firstBad;
        QString reason; // a part of the reasons
    } cases[] = {
        {{good, "n|南方体育|03 04 05 06 07 08|2-4|0-6|删除"}, -1, ""},
        {{good, "Y|南方体育|03 04 05 x6 07 08|2-4|0-6|保留"}, 1, "包含非法字符"},
        {{good, "Y|南方体育|03 04 05 36 07 08|2-4|0-6|保留"}, 1, "第 2 个媒体数据："},
        {{good, "Y|南方体育||2-4|0-6|保留"}, 1, "没有推荐投注"},
        {{good, "Y|南方体育|03 04 05 06 07 08|a-4|0-6|保留"}, 1, "匹配范围“a-4”"},
        {{good, "Y|南方体育|03 04 05 06 07 08|2-4|06|保留"}, 1, "容错范围“06”"},
        {{good, "Y|南方体育|03 04 05 06 07 08|2-4"}, 1, "六项"},
        {{"Y|甲|01 02 03 04 05 06|2-4|0-6|保留", good, "n|甲|01 02 03 04 05 06|1-2|0-6|删除"}, 0,
         "出错原因：过滤条件中包含重复媒体推荐数据！\r\n第 1 与第 3 个媒体数据重复。"},
    };
    for (const auto& c : cases) {
        // -2 is no possible answer, so a check that leaves first unset cannot pass for the -1 of
        // lines without a fault.
        int first = -2;
        const QStringList reasons = TMediaLines::Validate(c.lines, first);
        SCOPED_TRACE(c.lines.join(" / ").toStdString());
        EXPECT_EQ(first, c.firstBad);
        EXPECT_EQ(reasons.isEmpty(), c.firstBad < 0);
        EXPECT_TRUE(reasons.join("\r\n").contains(c.reason)) << reasons.join("\r\n").toStdString();
        // what the check lets through the filter prepares
        if (c.firstBad < 0) Prepared<dv::TSupMTFilter>(c.lines.join("\r\n"));
    }
}

TEST(MediaLines, BatchChangesTouchTheGivenRowsAndKeepBoundsWithinTheLists) {
    QStringList lines = {"Y|甲|01 02 03 04 05 06|2-4|0-6|保留", "Y|乙|01 02 03 04 05 07|6-7|0-7|保留",
                         "n|丙|01 02 03 04 05 08|0-1|0-6|删除"};
    // A shift stops at the list ends 0 and 7: the upper hit bound of 甲 goes from 4 to 5, that of 乙
    // stays at 7, and lower tolerance bounds of 0 stay at 0.
    TMediaLines::ShiftBound(lines, {0, 1}, TMediaLines::HitMax, 1);
    TMediaLines::ShiftBound(lines, {1, 2}, TMediaLines::TolMin, -1);
    TMediaLines::ShiftBound(lines, {1}, TMediaLines::TolMax, 1);
    EXPECT_EQ(lines, (QStringList{"Y|甲|01 02 03 04 05 06|2-5|0-6|保留", "Y|乙|01 02 03 04 05 07|6-7|0-7|保留",
                                  "n|丙|01 02 03 04 05 08|0-1|0-6|删除"}));
    // SetPart writes just the named field: a lower hit bound of 3 for 丙 leaves its upper bound at
    // 1, which reads 3-1. For the mode, 0 is 保留 and 1 is 删除.
    TMediaLines::SetPart(lines, {0, 2}, TMediaLines::HitMin, 3);
    TMediaLines::SetPart(lines, {1}, TMediaLines::ModePart, 1);
    TMediaLines::SetPart(lines, {2}, TMediaLines::ModePart, 0);
    TMediaLines::SetPart(lines, {2}, TMediaLines::TolMax, 5);
    EXPECT_EQ(lines, (QStringList{"Y|甲|01 02 03 04 05 06|3-5|0-6|保留", "Y|乙|01 02 03 04 05 07|6-7|0-7|删除",
                                  "n|丙|01 02 03 04 05 08|3-1|0-5|保留"}));
    TMediaLines::InvertChecks(lines);
    EXPECT_EQ(lines[0].left(2) + lines[2].left(2), "n|Y|");
    // The assignment yields lines itself, so the call changes the new list in place and the next
    // check sees the result.
    TMediaLines::RemoveBacks(lines = QStringList{"Y|甲|01 02 03 04 05 06 + 01 02|2-4|0-6|保留"});
    EXPECT_EQ(lines[0], "Y|甲|01 02 03 04 05 06|2-4|0-6|保留");
}

TEST(MediaLines, SortsAreStable) {
    QStringList lines = {"Y|乙|01 02 03 04 05 06 07|2-4|0-6|保留", // 21 bets
                         "Y|甲|01 02 03 04 05 + 01 02|2-4|0-6|保留", // 1
                         "Y|乙|01 02 03 04 05 06|2-4|0-6|保留",     // 6
                         "Y|甲|01 02 03 04 06 + 01 02|2-4|0-6|删除", // 1
                         "Y|丙|bad|2-4|0-6|保留"};                  // counts 0
    QStringList byCount = lines;
    TMediaLines::SortByCount(byCount);
    EXPECT_EQ(byCount, (QStringList{lines[4], lines[1], lines[3], lines[2], lines[0]}));
    // The name sort starts from the original order again, not from byCount, so the 乙 line of 21
    // bets must stay before the one of 6.
    QStringList byName = lines;
    TMediaLines::SortByName(byName);
    // plain text order: 丙 U+4E19 < 乙 U+4E59 < 甲 U+7532
    EXPECT_EQ(byName, (QStringList{lines[4], lines[0], lines[2], lines[1], lines[3]}));
}

TEST(MediaLines, MediaGoToTheDatabaseOnlyUnderNamesTheIssueHasNotGot) {
    THistoryDb db;
    const QString issue = HistoryIssue(38);
    ASSERT_TRUE(db.Db().ExecSQL("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend, FsCount) VALUES (?, ?, ?, ?)",
                                {issue, "体坛周报", "01 02 03 04 05 06", 6}));
    const QStringList lines = {"Y|南方体育|03 04 05 06 07 08 + 01 02|2-4|0-6|保留",
                               "n|体坛周报|11 12 13 14 15 16|2-4|0-6|保留",  // the issue has it
                               "Y|羊城体育|01 02 03 04 05|2-4|0-6|保留",
                               "Y|南方体育|21 22 23 24 25 26|2-4|0-6|保留",  // named twice
                               "Y|中国体彩网|01 02 3|2-4|0-6|保留",           // not a bet
                               "Y||01 02 03 04 05|2-4|0-6|保留"};
    const TMediaLines::TSaveResult r = TMediaLines::SaveIssueMedia(issue, lines);
    // Each of the six lines ends in one of three groups. 体坛周报 is in the table already, and the
    // second 南方体育 meets the first one saved by this same call. The flag n does not exempt a line.
    EXPECT_EQ(r.Saved, 2);
    EXPECT_EQ(r.Existing, (QStringList{"体坛周报", "南方体育"}));
    EXPECT_EQ(r.Failed, (QStringList{"中国体彩网", "（无名称）"}));
    // The refused 体坛周报 line must not have overwritten the stored compound.
    EXPECT_EQ(db.Db().QueryStr("SELECT Commend FROM FL_MediaCommend WHERE LotIssue = ? AND MediaName = ?", "", {issue, "体坛周报"}),
              "01 02 03 04 05 06");
    // Six fronts and two backs hold 6 * 1 = 6 single bets.
    EXPECT_EQ(db.Db().QueryInt("SELECT FsCount FROM FL_MediaCommend WHERE MediaName = ?", 0, {"南方体育"}), 6);
    const TArrMediaChip media = TMediaLines::IssueMedia(issue);
    ASSERT_EQ(media.size(), 3u);
    EXPECT_EQ(media[0].MediaName, "体坛周报"); // ordered by name (体 before 南)
    EXPECT_EQ(TMediaLines::SaveReport(r),
              "媒体推荐数据保存完毕，本次共计保存成功：2 个媒体推荐数据！\r\n\r\n以下 2 个媒体名称本期已经存在，"
              "没有保存（请改用其他名称）：\r\n体坛周报、南方体育\r\n\r\n以下 2 个媒体推荐数据无法保存（名称为空或推荐投注有误）："
              "\r\n中国体彩网、（无名称）");
}

TEST(MediaLines, TheDrawHistoryGivesOneMediumPerDrawWithAResult) {
    THistoryDb db({"01 02 03 04 05 + 06 07", "", "08 09 10 11 12 + 01 02"});
    const TArrMediaChip draws = TMediaLines::DrawHistory();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].MediaName, HistoryIssue(1));
    EXPECT_EQ(draws[0].ChipText, "01 02 03 04 05 + 06 07");
    // The draw without a result is left out, but names follow the issues and not the position: the
    // second entry is issue 3.
    EXPECT_EQ(draws[1].MediaName, HistoryIssue(3));
}

TEST(MediaLines, NumberStatisticsCountFrontNumbersAndTheirShare) {
    const TMediaLines::TCodeStat s =
        TMediaLines::CountFrontCodes({"01 02 03 04 05 06 + 01 02", "01 07 08 09 10", "not a bet", "+ 01 02"});
    EXPECT_EQ(s.Counts[0], 2); // both compounds hold 01
    EXPECT_EQ(s.Counts[1], 1);
    EXPECT_EQ(s.Counts[10], 0);
    // The first two compounds bring 6 + 5 fronts. "+ 01 02" has none and adds nothing, yet it is
    // not skipped; only "not a bet" is.
    EXPECT_EQ(s.Total, 11);
    EXPECT_EQ(s.Skipped, 1);
    // Shares are rounded to two places and lose trailing zeros, so 12.50 becomes 12.5. A total of
    // 0 cannot be divided by and gives "0.00%", unlike 0 of 7, which gives "0%".
    const struct {
        int64_t count, total;
        const char* text;
    } shares[] = {{2, 11, "18.18%"}, {1, 3, "33.33%"}, {2, 3, "66.67%"}, {1, 8, "12.5%"},
                  {1, 2, "50%"},     {0, 7, "0%"},     {5, 5, "100%"},   {0, 0, "0.00%"}};
    for (const auto& c : shares) EXPECT_EQ(TMediaLines::ShareText(c.count, c.total), c.text) << c.count << "/" << c.total;
}
