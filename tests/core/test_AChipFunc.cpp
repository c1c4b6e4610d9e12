/*
 * Checks the conversions between the forms a bet can take: text such as "01 02 03 04 05 + 01 02",
 * a seven-byte bit record, a record of seven numbers, and plain number lists. Most tests walk a
 * table of inputs with the expected result beside each, and name the input when a check fails.
 * chipOf() builds a record without the parser, so parser results can be held against it, while
 * parse() and hex() shorten the checks that start from text or look at bytes.
 */
#include "unt_AChipFunc.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

// Readable failure output for Qt strings.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Front number n sits at bit n - 1 and back number n at bit 39 + n, so the back zone starts on a
// byte of its own. Front 35 is bit 34 (byte 4, value 04), back 1 is bit 40 (byte 5, value 01) and
// back 12 is bit 51 (byte 6, value 08). Numbers must be 1 or more, since 0 would give a wrong
// shift.
TBinChipF chipOf(std::initializer_list<int> front, std::initializer_list<int> back)
{
    uint64_t m = 0;
    for (int n : front) m |= uint64_t(1) << (n - 1);
    for (int n : back) m |= uint64_t(1) << (39 + n);
    return MaskChip(m);
}

// Gives the seven bytes in memory order as spaced upper-case pairs, the form the tables use.
QString hex(const TBinChipF& c)
{
    return QByteArray(reinterpret_cast<const char*>(c.data()), 7).toHex(' ').toUpper();
}

// A conversion error passes through to the caller, so this is for texts that are expected to
// parse.
TBinChipF parse(const QString& text)
{
    TBinChipF c;
    TAChipFunc::StrToBinChip(text, c);
    return c;
}

} // namespace

// Covers what the parser tolerates: commas and dashes as separators, outer spaces, any order,
// repeated numbers, and "00", which sets nothing. Printing gives the sorted form with spaces.
// Seven front and three back numbers make 21 * 3 = 63 bets, fewer than five front numbers make 0,
// and a single back number leaves the count at 1.
TEST(AChipFunc, BetTextsParsePrintAndCount)
{
    const struct {
        const char* text;
        const char* bytes;
        const char* printed;
        int count;
    } cases[] = {
        {"01 02 03 04 05 + 01 02", "1F 00 00 00 00 03 00", "01 02 03 04 05 + 01 02", 1},
        {"01,02,03,04,05,06", "3F 00 00 00 00 00 00", "01 02 03 04 05 06", 6},
        {"01 02 03 04 05 06 07 + 01 02 03", "7F 00 00 00 00 07 00", "01 02 03 04 05 06 07 + 01 02 03", 63},
        {"  09-33-17-01-25  +  12,04  ", "01 01 01 01 01 08 08", "01 09 17 25 33 + 04 12", 1},
        {"35 + 12", "00 00 00 00 04 00 08", "35 + 12", 0},
        {"00 01 02 03 04 05", "1F 00 00 00 00 00 00", "01 02 03 04 05", 1},
        {"01 02 03 04 05 + 00 03", "1F 00 00 00 00 04 00", "01 02 03 04 05 + 03", 1},
        {"01 02 03 04 05 +", "1F 00 00 00 00 00 00", "01 02 03 04 05", 1},
        {"  + 03", "00 00 00 00 00 04 00", " + 03", 0},
        {"05 05 01 02 03 04", "1F 00 00 00 00 00 00", "01 02 03 04 05", 1},
        {"", "00 00 00 00 00 00 00", "", 0},
        {"   ", "00 00 00 00 00 00 00", "", 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const TBinChipF chip = parse(text);
        EXPECT_EQ(hex(chip), QString(c.bytes)) << c.text;
        EXPECT_EQ(TAChipFunc::BinChipToStr(chip), QString(c.printed)) << c.text;
        EXPECT_EQ(TAChipFunc::GetStrChipCount(text), c.count) << c.text;
    }
}

// All 35 front and 12 back numbers give 324632 * 66 = 21425712 bets, the largest count a record
// can reach.
TEST(AChipFunc, FullSpaceCountsEverySingleBet)
{
    QString front, back;
    TAChipFunc::RangeNumStr(1, 35, front);
    TAChipFunc::RangeNumStr(1, 12, back);
    const QString all = TAChipFunc::JoinChipStr(front, back);
    EXPECT_EQ(TAChipFunc::GetStrChipCount(all), 21425712);
    EXPECT_EQ(TAChipFunc::BinChipToStr(parse(all)), all);
    EXPECT_EQ(TAChipFunc::GetStrChipInfo(all), QString::fromUtf8("35 个前区号码，12 个后区号码，共 21425712 注"));
}

// The error names the zone, the position counted from 1 within that zone, and the offending field.
// A second space is not skipped: in "01  02" it belongs to field 2, which is therefore reported as
// "0".
TEST(AChipFunc, BadFieldsAreConversionErrorsNamingTheField)
{
    const struct {
        const char* text;
        const char* zone;
        int field;
        const char* bad;
        const char* kept;  // what the record holds when the error is raised
    } cases[] = {
        {"01 02 36", "前区", 3, "36", "03 00 00 00 00 00 00"},
        {"01 02 99 04 05", "前区", 3, "99", "03 00 00 00 00 00 00"},
        {"01 02 03 04 05 + 01 13", "后区", 2, "13", "1F 00 00 00 00 01 00"},
        {"01 02 03 04 05 + 16", "后区", 1, "16", "1F 00 00 00 00 00 00"},
        {"1 2 3 4 5", "前区", 1, "1", "00 00 00 00 00 00 00"},
        {"01 02 a3", "前区", 3, "a3", "03 00 00 00 00 00 00"},
        {"010203", "前区", 1, "010203", "00 00 00 00 00 00 00"},
        {"01 02 0", "前区", 3, "0", "03 00 00 00 00 00 00"},
        {"01  02", "前区", 2, "0", "01 00 00 00 00 00 00"},
        {"01 02 03 04 05 + 03 + 04", "后区", 2, "+", "1F 00 00 00 00 04 00"},
        {"01 02 03 04 05 + 03 - 04", "后区", 2, "-", "1F 00 00 00 00 04 00"},
        {"01 02 03 04 05 + 1２", "后区", 1, "1２", "1F 00 00 00 00 00 00"},
        {"01 %1 %2", "前区", 2, "%1", "01 00 00 00 00 00 00"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // The record starts out filled, so the expected bytes also prove that old numbers are
        // cleared before parsing begins.
        TBinChipF chip = chipOf({30, 31}, {7});
        try {
            TAChipFunc::StrToBinChip(text, chip);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const EConvertError& e) {
            const QString zone = QString::fromUtf8(c.zone);
            // The bet text is joined with + and not passed through arg(), because the case "01 %1
            // %2" holds place markers that must appear in the message unchanged.
            const QString expected = QString::fromUtf8("投注号码“") + text.trimmed() + QString::fromUtf8("”有误：") +
                                     zone + QString::fromUtf8("第 %1 个号码“").arg(c.field) +
                                     QString::fromUtf8(c.bad) + QString::fromUtf8("”应为 01-") +
                                     (zone == QString::fromUtf8("前区") ? "35" : "12") + QString::fromUtf8(" 的两位数字");
            EXPECT_EQ(e.message(), expected) << c.text;
            EXPECT_STREQ(e.what(), expected.toStdString().c_str());
        }
        // Numbers read before the bad field stay in the record: "01 02 36" leaves 01 and 02, which
        // is 03 in the first byte.
        EXPECT_EQ(hex(chip), QString(c.kept)) << c.text;
        EXPECT_THROW(TAChipFunc::GetStrChipCount(text), EConvertError) << c.text;
    }
}

TEST(AChipFunc, RandomRecordsRoundTripThroughText)
{
    // The fixed seed gives the same 2000 records on every run, so a failure can be repeated.
    QRandomGenerator rng(20261221);
    for (int i = 0; i < 2000; ++i) {
        // The masks drop bits that stand for no number; those could not survive the trip through
        // text.
        const uint64_t m = (rng.generate64() & kFrontMaskBits) | (rng.generate64() & kBackMaskBits);
        const TBinChipF chip = MaskChip(m);
        const QString text = TAChipFunc::BinChipToStr(chip);
        ASSERT_EQ(parse(text), chip) << text.toStdString();
        // With no or one back number the back factor would be 0, so it is raised to 1 and the
        // front combinations alone are counted.
        ASSERT_EQ(TAChipFunc::GetChipCount(chip),
                  int32_t(TAChipFunc::CombinCount(FrontBitCount(m), 5) *
                          std::max<int64_t>(1, TAChipFunc::CombinCount(BackBitCount(m), 2))));
    }
}

// The info text gives the numbers in each zone even when they make no bet: four front numbers are
// reported with a count of 0. Six front and two back numbers give 6 * 1 = 6.
TEST(AChipFunc, ChipCountsAndInfo)
{
    const struct {
        TBinChipF chip;
        int count;
        const char* info;
    } cases[] = {
        {chipOf({1, 2, 3, 4}, {1, 2}), 0, "4 个前区号码，2 个后区号码，共 0 注"},
        {chipOf({1, 2, 3, 4, 5}, {1}), 1, "5 个前区号码，1 个后区号码，共 1 注"},
        {chipOf({1, 2, 3, 4, 5}, {}), 1, "5 个前区号码，0 个后区号码，共 1 注"},
        {chipOf({1, 2, 3, 4, 5, 6}, {3, 4}), 6, "6 个前区号码，2 个后区号码，共 6 注"},
        {chipOf({1, 2, 3, 4, 5, 6, 7}, {1, 2, 3}), 63, "7 个前区号码，3 个后区号码，共 63 注"},
        {chipOf({}, {1, 2, 3}), 0, "0 个前区号码，3 个后区号码，共 0 注"},
        {TBinChipF{}, 0, "0 个前区号码，0 个后区号码，共 0 注"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TAChipFunc::GetChipCount(c.chip), c.count) << c.info;
        EXPECT_EQ(TAChipFunc::GetChipInfo(c.chip), QString::fromUtf8(c.info));
    }
}

// An empty result means that no illegal character was found. This check is stricter than the
// parser about separators, as it rejects the comma that StrToBinChip accepts.
TEST(AChipFunc, CheckChipTextReportsFirstIllegalCharacter)
{
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"01 02 a3", "01 02 a3 包含非法字符：a"},
        {"01 02 + 03", ""},
        {"01,02,03", "01,02,03 包含非法字符：,"},
        {"01 02 03 04 05+01 02 x y", "01 02 03 04 05+01 02 x y 包含非法字符：x"},
        {"99 + 77", ""},  // characters only: ranges are the parser's business
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TAChipFunc::CheckChipText(QString::fromUtf8(c.text)), QString::fromUtf8(c.result)) << c.text;
}

// In a record of seven numbers the first five places are for the front zone and the last two for
// the back zone, with 0 for an empty place.
TEST(AChipFunc, CodesOfRecords)
{
    TBinChipD codes;
    TAChipFunc::BinChipToCodes(parse("02 11 19 27 35 + 04 09"), codes);
    EXPECT_EQ(codes, (TBinChipD{{2, 11, 19, 27, 35, 4, 9}}));
    TBinChipF back;
    TAChipFunc::CodesToBinChip(codes, back);
    EXPECT_EQ(back, parse("02 11 19 27 35 + 04 09"));

    // Extra front numbers run on into the back places. With seven of them, back number 8 replaces
    // the 6 in the sixth place and the 7 stays; with nine, the first seven fill the record and
    // neither back number appears.
    TAChipFunc::StrToCodes("01 02 03 04 05 06 07 + 08", codes);
    EXPECT_EQ(codes, (TBinChipD{{1, 2, 3, 4, 5, 8, 7}}));
    TAChipFunc::StrToCodes("01 02 03 04 05 06 07 08 09 + 01 02", codes);
    EXPECT_EQ(codes, (TBinChipD{{1, 2, 3, 4, 5, 6, 7}}));
    TAChipFunc::StrToCodes("03 + 12", codes);
    EXPECT_EQ(codes, (TBinChipD{{3, 0, 0, 0, 0, 12, 0}}));

    // A 0 sets nothing; numbers no record can hold are not written anywhere.
    TAChipFunc::CodesToBinChip(TBinChipD{{0, 7, 0, 200, 36, 0, 13}}, back);
    // 200 and 36 stand in front places and exceed 35, and 13 stands in a back place and exceeds
    // 12, so 7 alone is left.
    EXPECT_EQ(back, chipOf({7}, {}));

    // The record still holds 3 and 12 from the last StrToCodes call. Its empty places are zeros,
    // yet asking for 0 must give false.
    EXPECT_TRUE(TAChipFunc::ChipHasNum(codes, 12));
    EXPECT_FALSE(TAChipFunc::ChipHasNum(codes, 0));
    EXPECT_FALSE(TAChipFunc::ChipHasNum(codes, 4));
    TAChipFunc::StrToCodes("02 11 19 27 35 + 04 09", codes);
    // Positions count from 1: 19 is the third front number.
    EXPECT_EQ(TAChipFunc::FrontPosOf(codes, 19), 3);
    EXPECT_EQ(TAChipFunc::FrontPosOf(codes, 4), -1);  // a back number is no front position
    TAChipFunc::ClearCodes(codes);
    EXPECT_EQ(codes, TBinChipD{});
}

// The text is divided at the first plus, and a later one stays in the back part. Blank text is the
// one case here that returns false.
TEST(AChipFunc, SplitAndJoinZones)
{
    const struct {
        const char* text;
        bool ok;
        const char* front;
        const char* back;
    } cases[] = {
        {"  + 03", true, "", "03"},
        {"   ", false, "", ""},
        {" 01 02 + 03 04 + 05 ", true, "01 02", "03 04 + 05"},
        {"01 02", true, "01 02", ""},
    };
    for (const auto& c : cases) {
        // Both outputs start with a filler, so the blank case also proves that they are emptied
        // when the call returns false.
        QString f = "x", b = "y";
        EXPECT_EQ(TAChipFunc::SplitChipStr(c.text, f, b), c.ok) << c.text;
        EXPECT_EQ(f, QString(c.front)) << c.text;
        EXPECT_EQ(b, QString(c.back)) << c.text;
    }
    QString f, b;
    TAChipFunc::SplitChipStr("01 +" + QString(600, '3'), f, b);
    // The back part is cut to 500 characters; 600 went in.
    EXPECT_EQ(b.size(), 500);
    // A blank back part adds no plus sign, so the joined text holds the front zone alone.
    EXPECT_EQ(TAChipFunc::JoinChipStr(" 01 02 ", "  "), QString("01 02"));
    EXPECT_EQ(TAChipFunc::JoinChipStr(" 01 02 ", " 03 "), QString("01 02 + 03"));
    EXPECT_EQ(TAChipFunc::FormatChipStr("01  02"), QString("01  02"));
}

TEST(AChipFunc, RecordsCombineByteByByte)
{
    const TBinChipF a = parse("01 02 03 + 01 02");
    const TBinChipF b = parse("03 04 + 02 12");
    TBinChipF c;
    TAChipFunc::OrChip(a, b, c);
    EXPECT_EQ(c, parse("01 02 03 04 + 01 02 12"));
    TAChipFunc::AndChip(a, b, c);
    EXPECT_EQ(c, parse("03 + 02"));
    // Subtraction keeps what a has and b lacks: front 01 02 03 less 03 04 leaves 01 02, and back
    // 01 02 less 02 12 leaves 01.
    TAChipFunc::SubChip(a, b, c);
    EXPECT_EQ(c, parse("01 02 + 01"));
    TBinChipF x = a;  // the output may be one of the inputs
    TAChipFunc::SubChip(x, b, x);
    EXPECT_EQ(x, parse("01 02 + 01"));
    TAChipFunc::ClearChip(x);
    EXPECT_EQ(x, TBinChipF{});
}

// The first five comma groups are the front zone and the sixth and seventh the back zone. Numbers
// are merged and sorted within their zone: in the last case 03 occurs in two groups and is written
// once, and the empty sixth group adds nothing.
TEST(AChipFunc, GroupsToBetText)
{
    const struct {
        const char* groups;
        const char* bet;
    } cases[] = {
        {"01 02,03,05,07,09,01,11", "01 02 03 05 07 09 + 01 11"},
        {"01 02,03,05,07,09", "01 02 03 05 07 09"},
        {"09,03,05,07,01 03,,11 02", "01 03 05 07 09 + 02 11"},
    };
    for (const auto& c : cases) {
        QString bet;
        TAChipFunc::GroupsToChipStr(c.groups, bet);
        EXPECT_EQ(bet, QString(c.bet)) << c.groups;
    }
    QString bet;
    EXPECT_THROW(TAChipFunc::GroupsToChipStr("01,36", bet), EConvertError);
}

TEST(AChipFunc, NumberListTexts)
{
    QString s;
    TAChipFunc::RangeNumStr(3, 9, s);
    EXPECT_EQ(s, QString("03 04 05 06 07 08 09"));
    // A range that runs backwards gives an empty text, replacing what the string held before.
    TAChipFunc::RangeNumStr(9, 3, s);
    EXPECT_EQ(s, QString());

    // Sorting also removes repeats: 05 is given twice and comes back once.
    s = "35 05 01 05 03";
    TAChipFunc::SortNumStr(s);
    EXPECT_EQ(s, QString("01 03 05 35"));
    TAChipFunc::UnionNumStr("01 05 09", "02 05", s);
    EXPECT_EQ(s, QString("01 02 05 09"));
    TAChipFunc::DiffNumStr("01 05 09", "02 05", s);
    EXPECT_EQ(s, QString("01 09"));
    TAChipFunc::DiffNumStr("01 05", "01 05", s);
    EXPECT_EQ(s, QString());

    EXPECT_EQ(TAChipFunc::NumCount(" 01 02 05 35 "), 4);
    EXPECT_EQ(TAChipFunc::NumCount(""), 0);
    // Positions count from 1. Asking past the end must clear the output, which still holds "05"
    // from the call before.
    TAChipFunc::NumAt("01 02 05 35", 3, s);
    EXPECT_EQ(s, QString("05"));
    TAChipFunc::NumAt("01 02", 3, s);
    EXPECT_EQ(s, QString());

    TNumFlags flags;
    TAChipFunc::NumStrToFlags("01 02 05 35", flags);
    // The flag at index i stands for number i + 1, so 35 is at index 34.
    for (int i = 0; i < 35; ++i) EXPECT_EQ(flags[size_t(i)], i == 0 || i == 1 || i == 4 || i == 34) << i;
    TAChipFunc::FlagsToNumStr(flags, s);
    EXPECT_EQ(s, QString("01 02 05 35"));
    flags.fill(false);
    TAChipFunc::FlagsToNumStr(flags, s);
    EXPECT_EQ(s, QString());

    try {
        TAChipFunc::NumStrToFlags("01 02 40", flags);
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("号码“01 02 40”有误：第 3 个号码“40”应为 01-35 的两位数字"));
    }
    // The flags set before the bad third number are kept, as with the records above.
    EXPECT_TRUE(flags[0] && flags[1]);
    // The assignment hands s itself to SortNumStr, which changes its argument in place.
    EXPECT_THROW(TAChipFunc::SortNumStr(s = "1 2"), EConvertError);
}

// The third value is how many of the k are already fixed, so the count is that of k - d out of n -
// d: 10, 5, 2 gives 8 over 3 = 56. With d at or above k there is one way, even for 5, 3, 4. A
// result too large for 64 bits stops at INT64_MAX, while 66 over 33 still fits and must be exact.
TEST(AChipFunc, CombinCount)
{
    const struct {
        int n, k, d;
        int64_t count;
    } cases[] = {
        {35, 5, 0, 324632}, {10, 5, 2, 56}, {4, 5, 0, 0}, {5, 3, 4, 1}, {5, 5, 5, 1},
        {12, 2, 0, 66},     {12, 0, 0, 1},  {35, 17, 0, 4537567650}, {6, 5, 0, 6},
        {66, 33, 0, 7219428434016265740}, {200, 100, 0, INT64_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TAChipFunc::CombinCount(c.n, c.k, c.d), c.count) << c.n << " " << c.k << " " << c.d;
}

// In the grouped form one character is one position, and brackets join several: "1(23)#4" has the
// four positions 1, 23, # and 4. Characters such as spaces, dashes and letters are dropped.
TEST(AChipFunc, PositionFormTexts)
{
    const struct {
        const char* grouped;
        const char* comma;
    } cases[] = {
        {"1(23)#4", "1,23,#,4"},
        {"*(0123456789)", "*,0123456789"},
        {"1", "1"},
        {"", ""},
        {"1 2-x3", "1,2,3"},
    };
    for (const auto& c : cases) {
        QString r;
        TAChipFunc::GroupedToCommaStr(c.grouped, r);
        EXPECT_EQ(r, QString(c.comma)) << c.grouped;
    }
    QString r;
    // Text that already contains a comma is returned as it is, brackets included.
    TAChipFunc::GroupedToCommaStr("1,2(3)", r);
    EXPECT_EQ(r, QString("1,2(3)"));
    // Going back, spaces are trimmed, a part of several digits gets brackets and an empty part
    // becomes #.
    TAChipFunc::CommaToGroupedStr("1, 23 ,,4", r);
    EXPECT_EQ(r, QString("1(23)#4"));
    TAChipFunc::CommaToGroupedStr("1(23)", r);
    EXPECT_EQ(r, QString("1(23)"));

    // The old entry must disappear. Both forms are accepted, but an empty part of a comma text
    // stays an empty string here and does not become #.
    QStringList list{"old"};
    TAChipFunc::StrToList("1(23)#4", list);
    EXPECT_EQ(list, (QStringList{"1", "23", "#", "4"}));
    TAChipFunc::StrToList("5,,6", list);
    EXPECT_EQ(list, (QStringList{"5", "", "6"}));
}
