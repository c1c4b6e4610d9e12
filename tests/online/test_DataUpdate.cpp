// The servers' answers of the data updates, the update list and the date ranges.
#include "unt_DataUpdate.h"
#include "unt_TextFile.h"

#include <gtest/gtest.h>

using namespace dv;

namespace {

// Checks the decisions of a data update on literal input, without a server or a download: what
// kind of answer a server gave, which rows an update list holds, which rows may be fetched, and
// which dates a chosen range covers. The steps are tested one by one, so reading a row and judging
// its target path are separate matters.
TEST(DrawDataAnswer, MessagesAddressListsAndFailures) {
    const QStringList three = {"http://a.example/1.sql", "http://a.example/2.sql", "http://a.example/3.sql"};
    struct Case {
        const char* answer;
        // The start of the text decides the kind: an http address in either letter case, or "[i]"
        // for a message. A single blank before the address already makes the answer a failure.
        TDrawDataAnswer::Kind kind;
        QStringList addresses;
    } cases[] = {
        {"http://a.example/1.sql<br>http://a.example/2.sql<br>http://a.example/3.sql", TDrawDataAnswer::Addresses, three},
        {"http://a.example/1.sql;http://a.example/2.sql;http://a.example/3.sql;", TDrawDataAnswer::Addresses, three},
        {"HTTP://a.example/1.sql ;<br> http://a.example/2.sql<br>http://a.example/3.sql\r\n", TDrawDataAnswer::Addresses,
         {"HTTP://a.example/1.sql", "http://a.example/2.sql", "http://a.example/3.sql"}},
        {"[i]本期数据尚未开奖", TDrawDataAnswer::Message, {}},
        {"", TDrawDataAnswer::Failure, {}},
        {"<html>error</html>", TDrawDataAnswer::Failure, {}},
        {" http://a.example/1.sql", TDrawDataAnswer::Failure, {}},
    };
    for (const Case& c : cases) {
        const TDrawDataAnswer a = TDrawDataAnswer::Parse(QString::fromUtf8(c.answer));
        EXPECT_EQ(a.kind, c.kind) << c.answer;
        // Addresses may be separated by "<br>", by ';' or by both, with blanks around them, and a
        // closing separator adds no empty entry. For messages and failures the list must be empty.
        EXPECT_EQ(a.addresses, c.addresses) << c.answer;
        // The message is kept as received, with its "[i]" mark.
        if (c.kind == TDrawDataAnswer::Message) { EXPECT_EQ(a.message, QString::fromUtf8(c.answer)); }
    }
}

TEST(UpdateList, RowsOfTheDatasetInTheirOwnEncoding) {
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"GBK\" standalone=\"yes\"?>\r\n"
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"DataType\" fieldtype=\"i4\"/>"
        "<FIELD attrname=\"UpdateURL\" fieldtype=\"string\" WIDTH=\"255\"/>"
        "<FIELD attrname=\"LocalPath\" fieldtype=\"string\" WIDTH=\"255\"/>"
        "</FIELDS><PARAMS/></METADATA><ROWDATA>"
        "<ROW DataType=\"1\" UpdateURL=\"http://a.example/d.sql\" LocalPath=\"data\\开奖.sql\"/>"
        "<ROW RowState=\"4\" DataType=\"2\" UpdateURL=\"http://a.example/f.dll\" LocalPath=\"Com\\Flt\\f.dll\"/>"
        "</ROWDATA></DATAPACKET>");
    QList<TUpdateListRow> rows;
    QString error;
    // The bytes have to be GBK because the XML declaration says so; the Chinese file name in the
    // first row would show a wrong decoding.
    ASSERT_TRUE(TDataUpdate::ParseUpdateList(TTextFile::ToGbk(xml), rows, &error)) << error.toStdString();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].DataType, 1);
    EXPECT_EQ(rows[0].LocalPath, QStringLiteral("data\\开奖.sql"));
    EXPECT_EQ(rows[1].DataType, 2);
    EXPECT_EQ(rows[1].UpdateURL, "http://a.example/f.dll");
    // This document breaks off inside a tag. rows still holds the two entries of the first call,
    // so the check after it shows that a failed parse clears them.
    EXPECT_FALSE(TDataUpdate::ParseUpdateList("<?xml version=\"1.0\"?><DATAPACKET><ROWDATA><ROW", rows, &error));
    EXPECT_TRUE(rows.isEmpty());
}

// Type 1 rows may name a file in the program folder or below it, type 2 rows need one under
// com\flt, with either slash and in any letter case. Other types, a missing address or path, "..",
// absolute paths and drive letters are refused, and so is "com\flt\", which names no file.
TEST(UpdateList, OnlyRowsThatStayInsideTheProgramFolderAreFetched) {
    struct Case {
        int type;
        const char* url;
        const char* path;
        bool usable;
    } cases[] = {
        {1, "http://a.example/d.sql", "data\\d.sql", true},
        {1, "http://a.example/d.sql", "d.sql", true},
        {2, "http://a.example/f.dll", "Com\\Flt\\f.dll", true},
        {2, "http://a.example/f.dll", "com/flt/sub/f.dll", true},
        {1, "", "data\\d.sql", false},
        {1, "http://a.example/d.sql", "", false},
        {1, "http://a.example/d.sql", "..\\d.sql", false},
        {1, "http://a.example/d.sql", "data/../../d.sql", false},
        {1, "http://a.example/d.sql", "/etc/d.sql", false},
        {1, "http://a.example/d.sql", "C:\\d.sql", false},
        {2, "http://a.example/f.dll", "data\\dazezo.db", false},
        {2, "http://a.example/f.dll", "com\\func\\f.dll", false},
        {2, "http://a.example/f.dll", "com\\flt\\", false},
        {3, "http://a.example/x.exe", "x.exe", false},
        {0, "http://a.example/x", "x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDataUpdate::IsUsableRow({c.type, c.url, c.path}), c.usable) << c.type << " " << c.path;
}

TEST(UpdateRange, TreeNodesGiveTheirDates) {
    // A fixed day keeps the expected dates independent of the clock.
    const QDate today(2026, 12, 26);
    struct Case {
        // State 1 goes back 7 days, from the 26th to the 19th, and state 2 one calendar month, to
        // 26 November. State 3 starts on the day after the last update: "20261201093000" is read
        // by its date part and gives 2 December. A start past today, or a text that is no date,
        // becomes today.
        int state;
        const char* lastUpdate;
        QDate start, end;
    } cases[] = {
        {0, "19990101", today, today},
        {1, "19990101", QDate(2026, 12, 19), today},
        {2, "19990101", QDate(2026, 11, 26), today},
        {3, "20261226", today, today},                  // updated today: today
        {3, "20261225", today, today},                  // yesterday plus one day
        {3, "20261201093000", QDate(2026, 12, 2), today},
        {3, "20270101", today, today},                  // a date after today
        {3, "garbage", today, today},
        {4, "19990101", QDate(2020, 1, 1), QDate(2020, 2, 1)},  // the user's own dates stay
    };
    for (const Case& c : cases) {
        // The preset dates differ from the results of states 0 to 3, so a date left unset would
        // show, while state 4 must hand them back unchanged.
        QDate start(2020, 1, 1), end(2020, 2, 1);
        TDataUpdate::RangeOf(c.state, today, QString::fromLatin1(c.lastUpdate), start, end);
        EXPECT_EQ(start, c.start) << c.state << " " << c.lastUpdate;
        EXPECT_EQ(end, c.end) << c.state << " " << c.lastUpdate;
    }
}

} // namespace
