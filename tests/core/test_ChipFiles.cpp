/*
 * Exercises the text side of a chip stream: bet texts are put in, listed, paged, sorted, saved and
 * loaded again, and the results are compared as strings and as bytes on disk. The fixture gives
 * each of its tests a new stream in a temporary directory and writes GBK input files for the
 * loaders. Refused input is followed by checks that the earlier records and counters are still
 * there. The report test writes a printed layout, reads it back through the stream and through the
 * reference list loader, and depends on two shared variables being set before the report is
 * written.
 */
#include "dv_test_support.h"
#include "unt_ChipStream.h"
#include "unt_LotteryVar.h"
#include "unt_SsqShare.h"
#include "unt_TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ChipTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        stream = std::make_unique<TChipStream>(dir.filePath("~CurTZ.tmp"));
    }
    // Text goes to disk as GBK. A failed write marks the test as failed but does not stop it, so
    // the path is returned in either case.
    QString file(const QString& name, const QString& text) {
        const QString p = dir.filePath(name);
        EXPECT_TRUE(dv::TTextFile::WriteBytes(p, dv::TTextFile::ToGbk(text)));
        return p;
    }
    // A file that cannot be opened gives an empty array, the same result as an empty file.
    QByteArray bytes(const QString& p) const {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList texts() const {
        QStringList l;
        stream->GetChipTexts(l);
        return l;
    }
    // Declared before the stream because members are destroyed in reverse order: the stream goes
    // first, while its directory still exists.
    QTemporaryDir dir;
    std::unique_ptr<TChipStream> stream;
};

// kSingle stands for one bet and is 22 characters long; kSix has six front numbers, so C(6,5) = 6
// bets, and 25 characters. The totals and length limits below follow from these figures.
const QString kSingle = QStringLiteral("01 02 03 04 05 + 01 02");
const QString kSix = QStringLiteral("01 02 03 04 05 06 + 01 02");

} // namespace

TEST_F(ChipTextTest, AppendAndDeleteABetText) {
    EXPECT_EQ(stream->AppendChipText(kSix), 6);
    EXPECT_EQ(stream->TotalBets, 6);
    EXPECT_EQ(stream->RecordCount, 1);
    EXPECT_EQ(stream->CompoundCount, 1);
    // A header of 32 bytes plus one record of 7 bytes.
    EXPECT_EQ(QFileInfo(stream->FileName()).size(), 39);
    // Index 99 lies far beyond the one record held. The text is then added at the end, as the
    // order of texts() shows.
    EXPECT_EQ(stream->AddChipText(99, kSingle), 1);
    EXPECT_EQ(stream->CompoundCount, 1);
    EXPECT_EQ(texts(), (QStringList{kSix, kSingle}));
    // A text that does not read changes nothing.
    EXPECT_THROW(stream->AppendChipText(QStringLiteral("01 02 03 04 36 + 01 02")), EConvertError);
    // The replacement is refused before record 0 is touched, so kSix is still first in the list
    // below.
    EXPECT_THROW(stream->PutChipText(0, QStringLiteral("01 02 a3")), EConvertError);
    EXPECT_EQ(texts(), (QStringList{kSix, kSingle}));
    EXPECT_EQ(stream->TotalBets, 7);
    // Both indexes are inclusive, so 0 to 0 removes just kSix: the total falls from 7 to 1 and its
    // compound leaves the count.
    EXPECT_EQ(stream->DeleteChips(0, 0), 6);
    EXPECT_EQ(stream->TotalBets, 1);
    EXPECT_EQ(stream->CompoundCount, 0);
}

TEST_F(ChipTextTest, TextListsAndSeparators) {
    // The total is taken from the caller and not counted: these texts stand for 1 + 6 + 1 = 8
    // bets, yet 12 is stored. That makes it visible later whether a call keeps the total or
    // replaces it.
    stream->SetChipTexts({kSingle, kSix, QStringLiteral("02 03 04 05 06")}, 12);
    EXPECT_EQ(stream->TotalBets, 12);
    QStringList numbered;
    EXPECT_EQ(stream->GetChipTexts(numbered, true), 3);
    EXPECT_EQ(numbered, (QStringList{"1=" + kSingle, "2=" + kSix, "3=02 03 04 05 06"}));
    QStringList shortList, longList;
    // The limit is inclusive: kSingle with exactly 22 characters is short, kSix with 25 is long.
    // Both lists keep the order of the stream.
    stream->SplitChipTexts(shortList, longList, 22);
    EXPECT_EQ(shortList, (QStringList{kSingle, QStringLiteral("02 03 04 05 06")}));
    EXPECT_EQ(longList, QStringList{kSix});
    QString text;
    stream->GetChipsText(QStringLiteral("\r\n"), text);
    EXPECT_EQ(text, kSingle + "\r\n" + kSix + "\r\n02 03 04 05 06\r\n");
    stream->GetChipsText(QStringLiteral(";"), text);
    EXPECT_EQ(text, kSingle + ";" + kSix + ";02 03 04 05 06;");

    // The text ends with a separator, which makes no fourth record. A total of -1 means that the
    // stored one stays.
    EXPECT_EQ(stream->SetChipsText(text, -1, QStringLiteral(";")), 3);
    EXPECT_EQ(texts(), (QStringList{kSingle, kSix, QStringLiteral("02 03 04 05 06")}));
    EXPECT_EQ(stream->TotalBets, 12); // kept
    // One bad line: the whole text is refused and the stream stays.
    EXPECT_THROW(stream->SetChipsText(kSingle + "\r\n01 02 03 04 5\r\n", 1), EConvertError);
    EXPECT_EQ(stream->RecordCount, 3);

    QString u;
    // The union takes the numbers of all three records together: 01 to 05 and 02 to 06 give 01 to
    // 06, with back numbers 01 02.
    stream->GetUnionText(u);
    EXPECT_EQ(u, kSix);
}

TEST_F(ChipTextTest, PageTexts) {
    QStringList lines;
    // Even indexes hold kSix and odd ones kSingle, so the first entry of page 2 (index 1000,
    // printed as 1001) and its last (index 1499, printed as 1500) differ.
    for (int i = 0; i < 1500; ++i) lines << (i % 2 ? kSingle : kSix);
    stream->SetChipTexts(lines, -1);
    QStringList page;
    stream->GetPageTexts(page, 2);
    ASSERT_EQ(page.size(), 500);
    EXPECT_EQ(page.first(), " 1001=" + kSix);
    EXPECT_EQ(page.last(), " 1500=" + kSingle);
    stream->GetPageTexts(page, 1);
    EXPECT_EQ(page.size(), 1000);
    EXPECT_EQ(page.first(), " 1=" + kSix);
    // The list still holds the 1000 lines of page 1. A page past the end must empty it, not leave
    // the old lines standing.
    stream->GetPageTexts(page, 3);
    EXPECT_TRUE(page.isEmpty());
    // Empty records at the end of a page print as " n=" and are dropped.
    stream->WriteAllChips({MaskChip(0x1F), TBinChipF{}, TBinChipF{}}, -1);
    stream->GetPageTexts(page, 1);
    EXPECT_EQ(page, QStringList{QStringLiteral(" 1=01 02 03 04 05")});
}

TEST_F(ChipTextTest, SortByText) {
    stream->SetChipTexts({QStringLiteral("02 03 04 05 06 + 01 02"), kSix, QStringLiteral("01 02 03 04 05"),
                          kSingle, QStringLiteral("01 02 03 04 05 + 01 03")},
                         10);
    // Mode 1 sorts by the printed text. A text that is a prefix of another comes first, and "+"
    // sorts before the digits, so "01 02 03 04 05 + 01 02" precedes "01 02 03 04 05 06 + 01 02".
    EXPECT_EQ(stream->SortChips(1), 1);
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("01 02 03 04 05"), kSingle, QStringLiteral("01 02 03 04 05 + 01 03"),
                                    kSix, QStringLiteral("02 03 04 05 06 + 01 02")}));
    EXPECT_EQ(stream->TotalBets, 10);
}

TEST(ChipTextOrder, MatchesTheOrderOfTheTexts) {
    // Random records of every shape (empty zones, prefixes, compounds) against the strings.
    QRandomGenerator rng(7);
    // Fixed shapes first: no numbers, front only, back only, both zones, six fronts. Back numbers
    // start at bit 40, so 3 shifted by 40 is 01 02.
    std::vector<uint64_t> masks = {0, 0x1F, uint64_t(3) << 40, 0x1F | uint64_t(3) << 40, 0x3F};
    for (int i = 0; i < 3000; ++i) {
        uint64_t m = 0;
        // Up to seven front and three back numbers are drawn. A number drawn twice sets the same
        // bit, so a record may end up with fewer.
        const int nf = int(rng.bounded(8)), nb = int(rng.bounded(4));
        // Every third record draws its fronts from 01 to 06 only, which makes long common prefixes
        // frequent; these are the hard cases for a comparison on bits.
        for (int k = 0; k < nf; ++k) m |= uint64_t(1) << rng.bounded(i % 3 ? 35 : 6);
        for (int k = 0; k < nb; ++k) m |= uint64_t(1) << (40 + rng.bounded(i % 2 ? 12 : 3));
        masks.push_back(m);
    }
    for (size_t i = 0; i + 1 < masks.size(); ++i) {
        // Compares with the next record and with one far away. For i = 0 the second index is 0
        // too, so a record is also compared with itself.
        for (size_t j : {i + 1, (i * 7919) % masks.size()}) {
            const QString a = TAChipFunc::BinChipToStr(MaskChip(masks[i])), b = TAChipFunc::BinChipToStr(MaskChip(masks[j]));
            const int c = QString::compare(a, b, Qt::CaseInsensitive);
            // Both directions are checked: for equal texts neither call may return true, or the
            // function would not be a strict order that a sort can use.
            EXPECT_EQ(ChipTextLess(masks[i], masks[j]), c < 0) << a.toStdString() << " | " << b.toStdString();
            EXPECT_EQ(ChipTextLess(masks[j], masks[i]), c > 0) << a.toStdString() << " | " << b.toStdString();
        }
    }
}

TEST_F(ChipTextTest, TextFilesLoadWholeOrNotAtAll) {
    const QString a = file("a.txt", kSingle + "\r\n\r\n" + kSix + "\r\n");
    EXPECT_EQ(stream->LoadFromFile(a), 7);
    EXPECT_EQ(stream->RecordCount, 2);
    EXPECT_EQ(stream->TotalBets, 7);
    EXPECT_EQ(stream->CompoundCount, 2);

    // The single after the line "abc" is not taken, so the load gives 6 bets and not 7. The lines
    // here end in a bare line feed.
    const QString b = file("b.ssq", kSix + "\nabc\n" + kSingle + "\n");
    EXPECT_EQ(stream->LoadFromFile(b), 6);
    EXPECT_EQ(texts(), QStringList{kSix});

    // The first line is valid and the second has back numbers above 12. The whole file is refused,
    // so the valid line must not reach the stream.
    const QString bad = file("bad.txt", kSingle + "\r\n01 02 03 04 05 + 13 14\r\n");
    const QString none = file("none.txt", "ab\r\n");
    const QString blank = file("blank.txt", "");
    // Taken before the three failing loads, so that a change made by any one of them shows in the
    // comparison after them.
    const QByteArray before = bytes(stream->FileName());
    EXPECT_THROW(stream->LoadFromFile(bad), EConvertError);
    EXPECT_THROW(stream->LoadFromFile(none), EChipFormatError);
    EXPECT_THROW(stream->LoadFromFile(blank), EChipFormatError);
    EXPECT_EQ(bytes(stream->FileName()), before);
    EXPECT_EQ(stream->TotalBets, 6);
    // A missing file is reported by a result of 0 and not by an exception, and the stream keeps
    // its records.
    EXPECT_EQ(stream->LoadFromFile(dir.filePath("missing.txt")), 0);
    EXPECT_EQ(stream->TotalBets, 6);
}

// Files other editors saved with a byte-order mark read in the encoding the mark names.
TEST_F(ChipTextTest, TextFilesWithAByteOrderMarkLoadInTheirEncoding) {
    const QString text = kSingle + "\r\n" + kSix + "\r\n";
    // These encoders write no byte-order mark by default, so each case puts its mark in front by
    // hand.
    QStringEncoder u16le(QStringConverter::Utf16LE), u16be(QStringConverter::Utf16BE);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"utf8.txt", "\xEF\xBB\xBF" + text.toUtf8()},
                 {"utf16le.txt", QByteArray("\xFF\xFE", 2) + QByteArray(u16le.encode(text))},
                 {"utf16be.txt", QByteArray("\xFE\xFF", 2) + QByteArray(u16be.encode(text))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = dir.filePath(c.name);
        ASSERT_TRUE(dv::TTextFile::WriteBytes(p, c.bytes));
        EXPECT_EQ(stream->LoadFromFile(p), 7);
        EXPECT_EQ(texts(), (QStringList{kSingle, kSix}));
    }
}

TEST_F(ChipTextTest, SavedTextIsGbkWithCrLfAndLoadsBack) {
    stream->SetChipTexts({kSix, kSingle}, 7);
    const QString t = dir.filePath("out.txt");
    EXPECT_EQ(stream->SaveToFile(t), 2);
    // Digits, spaces, plus signs and line ends have the same bytes in GBK and Latin-1, so toLatin1
    // gives the expected file content.
    EXPECT_EQ(bytes(t), (kSix + "\r\n" + kSingle + "\r\n").toLatin1());
    // The extension is matched without regard to case: upper-case SLF still selects the binary
    // form, which the byte comparison with the other stream's file confirms.
    const QString slf = dir.filePath("out.SLF");
    EXPECT_EQ(stream->SaveToFile(slf), 2);
    TChipStream other(dir.filePath("other.tmp"));
    EXPECT_EQ(other.LoadFromFile(slf), 7);
    EXPECT_EQ(bytes(other.FileName()), bytes(slf));
    EXPECT_EQ(other.LoadFromFile(t), 7);
    EXPECT_EQ(other.CompoundCount, 2);
    // ".ssq" is loaded as text, so it is saved as text.
    const QString ssq = dir.filePath("out.ssq");
    EXPECT_EQ(stream->SaveToFile(ssq), 2);
    EXPECT_EQ(bytes(ssq), bytes(t));
    EXPECT_EQ(other.LoadFromFile(ssq), 7);
}

TEST_F(ChipTextTest, MediaFiles) {
    // Each line is a name, a bar and a bet text. The line with just 01 and the line without a bar
    // give no entry, and 丙 comes before 甲 although it stands later in the file.
    const QString mdc = file("m.mdc", QStringLiteral("甲|%1\r\n乙|01\r\n丙|%2\r\nno bar line\r\n").arg(kSingle, kSix));
    TArrMediaChip media;
    TChipStream::LoadMediaChips(mdc, media);
    ASSERT_EQ(media.size(), 2u);
    EXPECT_EQ(media[0].MediaName, QStringLiteral("丙"));
    EXPECT_EQ(media[0].ChipText, kSix);
    EXPECT_EQ(media[1].MediaName, QStringLiteral("甲"));

    // Here the text is the third field. Row 3 has an empty last field and is taken; row 4 has no
    // bar after its text and is not in the result.
    const QString slm = file("c.slm", QStringLiteral("1|甲|%1|x\r\n2|乙|01 02|x\r\n3|丙|%2|\r\n4|丁|%1\r\n").arg(kSingle, kSix));
    TChipStream::LoadMediaChips(slm, media);
    ASSERT_EQ(media.size(), 2u);
    EXPECT_EQ(media[0].MediaName, QStringLiteral("丙"));
    EXPECT_EQ(media[1].ChipText, kSingle);
    // An extension that is not a media format empties the list, so the two entries of the call
    // before do not stay.
    TChipStream::LoadMediaChips(dir.filePath("m.txt"), media);
    EXPECT_TRUE(media.empty());

    EXPECT_EQ(stream->LoadFromFile(slm), 7);
    EXPECT_EQ(texts(), (QStringList{kSix, kSingle}));
    EXPECT_EQ(stream->CompoundCount, 1);

    QStringList list;
    // The reference list follows the order of the file and holds the text "01 02" as it stands,
    // which the media loader above leaves out.
    EXPECT_EQ(TSsqShare::LoadChipFileToList(slm, list), 1);
    EXPECT_EQ(list, (QStringList{kSingle, QStringLiteral("01 02"), kSix}));
}

TEST_F(ChipTextTest, ReportLayout) {
    CurIssue = QStringLiteral("26001");
    // WriteReport takes the bets before processing from this compound: C(7,5) * C(3,2) = 21 * 3 =
    // 63. The ratio checked below is 28 / 63 = 44.44%.
    CurChipText = QStringLiteral("01 02 03 04 05 06 07 + 01 02 03");
    QStringList lines;
    for (int i = 0; i < 3; ++i) lines << QStringLiteral("01 02 03 04 05 06 + 0%1 0%2").arg(i + 1).arg(i + 2);
    for (int i = 0; i < 10; ++i) lines << QStringLiteral("01 02 03 04 %1 + 01 02").arg(i + 10);
    // Three compounds of 6 bets and ten singles make 18 + 10 = 28 bets, printed as 56 yuan at 2
    // yuan a bet.
    stream->SetChipTexts(lines, 28);
    const QString rpt = dir.filePath("r.txt");
    // Three singles or two compounds to a row, an empty line after every 2 rows and 4 spaces after
    // an entry, as the rows checked below show.
    stream->WriteReport(rpt, 3, 2, 2, 4, QStringLiteral("-"), QStringLiteral("备注"), true);
    const QStringList out = TChipStream::ReadLines(rpt);
    EXPECT_TRUE(bytes(rpt).contains("\r\n"));
    EXPECT_EQ(out.first(), QStringLiteral("以下投注结果由《dediVantiro》软件提供"));
    EXPECT_TRUE(out.contains(QStringLiteral("彩票名称：超级大乐透  第26001期")));
    EXPECT_TRUE(out.contains(QStringLiteral("处 理 前：63 注")));
    EXPECT_TRUE(out.contains(QStringLiteral("处理后注数: 28 注")));
    EXPECT_TRUE(out.contains(QStringLiteral("处理后资金: 56 元")));
    EXPECT_TRUE(out.contains(QStringLiteral("投注优化比: 44.44%")));
    const qsizetype body = out.indexOf(QStringLiteral("[投注处理结果]"));
    // The checks below index relative to this line, the first of them at body - 1, so the test
    // stops here if the heading is not found.
    ASSERT_GT(body, 0);
    EXPECT_EQ(out[body - 1], QStringLiteral("备注"));
    // Compounds: 3 lines in 2 columns = 2 rows, each entry cut to W + 4 = 29 characters.
    EXPECT_EQ(out[body + 1], QStringLiteral("  1: 01 02 03 04 05 06 + 01 02      2: 01 02 03 04 05 06 + 02 03    "));
    EXPECT_EQ(out[body + 2], QStringLiteral("  3: 01 02 03 04 05 06 + 03 04    "));
    EXPECT_EQ(out[body + 3], QString()); // after 2 rows
    EXPECT_EQ(out[body + 4], QString()); // end of the block
    // Singles: rows of 3, 3, 3, 1 with an empty line after rows 2 and 4; the numbers whole, the
    // separator between them.
    const QString s1 = QStringLiteral("  4: 01-02-03-04-10 + 01-02    ");
    EXPECT_TRUE(out[body + 5].startsWith(s1)) << out[body + 5].toStdString();
    // Entry numbers are padded to three places and the singles have equal length, so a full row is
    // exactly three entries wide, trailing spaces included.
    EXPECT_EQ(out[body + 5].size(), 3 * s1.size());
    EXPECT_EQ(out[body + 6].size(), 3 * s1.size());
    EXPECT_EQ(out[body + 7], QString());
    EXPECT_EQ(out[body + 8].size(), 3 * s1.size());
    // Numbering runs on from the compounds: entries 1 to 3 are compounds, 4 to 13 the ten singles,
    // and the last single stands alone in row 4.
    EXPECT_EQ(out[body + 9], QStringLiteral(" 13: 01-02-03-04-19 + 01-02    "));
    EXPECT_EQ(out[body + 10], QString());
    EXPECT_EQ(out[body + 11], QString());
    EXPECT_EQ(out[body + 12], QStringLiteral("<打印结束>"));
    EXPECT_EQ(out.size(), body + 13);

    // The report reads back: every bet, compounds counted by their bets.
    TChipStream back(dir.filePath("back.tmp"));
    EXPECT_EQ(back.LoadFromFile(rpt), 28);
    QStringList got;
    back.GetChipTexts(got);
    // Reading the report back puts the singles before the compounds, although the report prints
    // the compounds first.
    QStringList want = lines.mid(3) + lines.mid(0, 3);
    EXPECT_EQ(got, want);
    EXPECT_EQ(back.CompoundCount, 3);

    // Reference lists take the bets without entry numbers and separators.
    QStringList list;
    EXPECT_EQ(TSsqShare::LoadTextChipFile(rpt, list), 1);
    EXPECT_EQ(list, lines);

    // Every separator the print window offers keeps the numbers whole and reads back.
    const struct { const char* sep; const char* entry; } seps[] = {
        {"", "0102030410 + 0102"}, {",", "01,02,03,04,10 + 01,02"}, {" ", "01 02 03 04 10 + 01 02"},
    };
    for (const auto& c : seps) {
        // With one entry to a row every bet has its own line. Entry 4 is the first single, 01 02
        // 03 04 10 + 01 02.
        stream->WriteReport(rpt, 1, 1, 0, 4, QString::fromLatin1(c.sep), QString(), true);
        const QStringList again = TChipStream::ReadLines(rpt);
        EXPECT_TRUE(again.contains(QStringLiteral("  4: ") + c.entry + "    ")) << c.sep;
        TChipStream copy(dir.filePath("copy.tmp"));
        EXPECT_EQ(copy.LoadFromFile(rpt), 28) << c.sep;
        QStringList texts;
        copy.GetChipTexts(texts);
        EXPECT_EQ(texts, want) << c.sep;
    }
    // A report of the earlier layout, cut into pieces of four, still reads.
    EXPECT_EQ(TChipStream::ReportBetText("01 0-2 03- 04 -10 +- 01 02"), "01 02 03 04 10 + 01 02");

    // No compound to compare with: no ratio.
    CurChipText.clear();
    stream->WriteReport(rpt, 1, 1, 0, 4, QString(), QString(), false);
    EXPECT_TRUE(TChipStream::ReadLines(rpt).contains(QStringLiteral("投注优化比: --")));
}

TEST_F(ChipTextTest, ReferenceListsFromTextFiles) {
    QStringList list;
    // Four lines give two entries: the line holding just a space is skipped and the second kSingle
    // is dropped as a duplicate.
    const QString t = file("r.txt", kSingle + "\r\n" + kSix + "\r\n \r\n" + kSingle + "\r\n");
    EXPECT_EQ(TSsqShare::LoadChipFileToList(t, list), 1);
    EXPECT_EQ(list, (QStringList{kSingle, kSix}));
    list.clear();
    EXPECT_EQ(TSsqShare::LoadChipFileToList(dir.filePath("none.txt"), list), 0);
    // The file exists and holds a valid bet text, but an .mdc file is not taken by this loader, so
    // the result is 0 as for a missing one.
    EXPECT_EQ(TSsqShare::LoadChipFileToList(file("x.mdc", kSingle), list), 0);
}
