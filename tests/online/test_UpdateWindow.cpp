// The data update window against a stand-in server: the file list, scripts run, plug-ins
// checked before they are placed, registered or loaded.
#include "dv_online_fixture.h"
#include "dv_sign_fixture.h"

#include "TdmLottery.h"
#include "TfrmUpdate.h"
#include "unt_CodeSign.h"
#include "unt_DataUpdate.h"
#include "unt_DownFile.h"
#include "unt_LotIssue.h"
#include "unt_SoftReg.h"

#include <QDateEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace dv;
using dvtest::HttpAnswer;
using dvtest::TestServer;
namespace pages = dvtest::pages;

namespace {

// The text between quotes is escaped, so an address with "&" survives as an attribute. Address and
// path go into one arg call, which fills both places in a single pass; with separate calls a "%3A"
// inside an address could be taken for the place of the third value.
QByteArray listXml(const QList<TUpdateListRow>& rows) {
    QByteArray x = "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                   "<FIELD attrname=\"DataType\" fieldtype=\"i4\"/><FIELD attrname=\"UpdateURL\" fieldtype=\"string\" "
                   "WIDTH=\"255\"/><FIELD attrname=\"LocalPath\" fieldtype=\"string\" WIDTH=\"255\"/></FIELDS>"
                   "<PARAMS/></METADATA><ROWDATA>";
    for (const TUpdateListRow& r : rows)
        x += QStringLiteral("<ROW DataType=\"%1\" UpdateURL=\"%2\" LocalPath=\"%3\"/>")
                 .arg(r.DataType)
                 .arg(r.UpdateURL.toHtmlEscaped(), r.LocalPath.toHtmlEscaped())
                 .toUtf8();
    return x + "</ROWDATA></DATAPACKET>";
}

// Each test starts from the same state: two draws with their derived rows, a known update date, no
// registered plug-ins, no com folder and a server that answers the connection test. The page with
// the file list is left to the test.
class UpdateWindow : public dvtest::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        signer_.installInto(configFile_);
        ASSERT_TRUE(dbDir_.isValid() && marks_.isValid());
        db_ = std::make_unique<TdmLottery>();
        ASSERT_TRUE(db_->OpenDatabase(dbDir_.path() + "/t.db"));
        // RebuildKJStat below is given no database, so the global pointer has to be set before it
        // is called.
        dmLottery = db_.get();
        ASSERT_TRUE(db_->ExecSQL("INSERT INTO FL_Issue (LotIssue, EndTime, Result, Result2) VALUES "
                                 "('2026133', '2026-11-21 20:00:00', '10 11 25 30 32', '09 10'), "
                                 "('2026134', '2026-11-23 20:00:00', '04 15 17 24 31', '06 09')"));
        ASSERT_GE(TLotIssue::RebuildKJStat(true), 0);
        // The marked plug-in leaves a file in this folder when it is loaded, which loaded() looks
        // for. The variable must be set before a window could load it.
        qputenv("DVTEST_PLUGIN_MARKS", marks_.path().toUtf8());
        plugin_ = TTextFile::ReadBytes(QStringLiteral(DV_TEST_MARKED_PLUGIN));
        ASSERT_FALSE(plugin_.isEmpty());
        // A fixed date, so a test can tell whether an update moved it.
        TSoftReg::SetDataUpdateTime("20261201");
        TExtIniFile::AppSettings()->EraseSection(QStringLiteral("过滤插件"));
        // Clears what an earlier test may have placed; a file found under com afterwards comes
        // from the current test.
        QDir(TAppPath::Resolve("com")).removeRecursively();
        srv_.on(pages::ConnTest, HttpAnswer::Text("ok"));
    }
    void TearDown() override {
        qunsetenv("DVTEST_PLUGIN_MARKS");
        // The global pointer is cleared before the database is destroyed, so it never points to a
        // dead object.
        dmLottery = nullptr;
        db_.reset();
        OnlineTest::TearDown();
    }
    // A file of the stand-in server and, when given, its signature beside it.
    QString serve(const QByteArray& path, const QByteArray& body, const QByteArray& signature = {}) {
        srv_.on(path, HttpAnswer::Text(body));
        if (!signature.isEmpty()) srv_.on(path + ".sig", HttpAnswer::Text(signature));
        // root() already ends in a slash, so the leading one of the path is dropped:
        // "/files/d1.sql" becomes root() + "files/d1.sql".
        return srv_.root() + QString::fromLatin1(path.mid(1));
    }
    bool loaded() const { return QFile::exists(marks_.path() + "/dvtest_marked_flt.loaded"); }
    QString registration() const {
        return TExtIniFile::AppSettings()->ReadString(QStringLiteral("过滤插件"), "dvtest_signed", QString());
    }
    int draws() const { return db_->QueryInt("SELECT COUNT(*) FROM FL_Issue", -1); }
    TfrmUpdate::ServerFinder finder() { return [this] { return srv_.root(); }; }
    // Temporary names used in the program folder during an update. The list must be empty after a
    // successful run and after a failed one.
    static QStringList workFiles() {
        return QDir(TAppPath::ProgramFolder()).entryList({"~update.txt", "~upd*.tmp"}, QDir::Files);
    }

    dvtest::TestSigner signer_;
    TestServer srv_;
    QTemporaryDir dbDir_, marks_;
    std::unique_ptr<TdmLottery> db_;
    QByteArray plugin_;
};

// Both issues follow the fixture's last one, 2026134, so neither collides. The text ends with a
// line break, which lets a test append a further statement.
const QByteArray kTwoDraws =
    "-- two draws\r\n"
    "INSERT INTO FL_Issue (LotIssue, EndTime, Result, Result2) VALUES ('2026135', '2026-11-25 20:00:00', "
    "'03 09 12 20 33', '02 11')\r\n"
    "INSERT INTO FL_Issue (LotIssue, EndTime, Result, Result2) VALUES ('2026136', '2026-11-28 20:00:00', "
    "'01 05 12 22 35', '03 07')\r\n";

TEST_F(UpdateWindow, ScriptsRunAndASignedPluginIsPlacedAndRegistered) {
    const QString script = serve("/files/d1.sql", kTwoDraws);
    const QString plugin = serve("/files/signed.dll", plugin_, signer_.sign(plugin_));
    srv_.on("/files/x.exe", HttpAnswer::Text("MZ"));
    // Only the first two rows may be taken. The others have an unknown type, a path that climbs
    // out of the program folder, and no address. The third and fourth share one address, so a
    // single look at the requests covers both.
    srv_.on(pages::Update, HttpAnswer::Text(listXml({
                               {1, script, "data\\d1.sql"},
                               {2, plugin, "Com\\Flt\\signed.dll"},
                               {3, srv_.root() + "files/x.exe", "x.exe"},
                               {1, srv_.root() + "files/x.exe", "..\\x.sql"},
                               {1, "", "data\\empty.sql"},
                           })));
    dvtest::ScriptedModal modal;
    TfrmUpdate form(finder());
    form.show();
    ASSERT_TRUE(form.RunUpdate("20261201", "20261226")) << form.GetErrorText().toStdString();

    ASSERT_EQ(srv_.requestsTo(pages::Update).size(), 1);
    EXPECT_EQ(srv_.requestsTo(pages::Update).at(0).query, "LotID=89&UpdateStartDate=20261201&UpdateEndDate=20261226");
    EXPECT_TRUE(srv_.requestsTo("/files/x.exe").isEmpty()) << "files of unknown kinds or places are not fetched";
    EXPECT_EQ(form.lstUpdateList->count(), 2);

    // The fixture's two draws and the two of the script.
    EXPECT_EQ(draws(), 4);
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_KJStat WHERE LotIssue > '2026134'", 0), 2);
    EXPECT_FALSE(QFile::exists(TAppPath::Resolve("data/d1.sql"))) << "a script is not kept";

    // The list wrote "Com\Flt\signed.dll"; the file is placed, and registered below, in lower case
    // with forward slashes.
    const QString placed = TAppPath::Resolve("com/flt/signed.dll");
    EXPECT_EQ(readAll(placed), plugin_);
    EXPECT_EQ(registration(), "2.0&_&dvtest&_&com/flt/signed.dll");
    EXPECT_TRUE(form.DataChanged());
    // The stored date is the day of the run, not the end date 20261226 that was asked for.
    EXPECT_EQ(TSoftReg::GetDataUpdateTime(), QDate::currentDate().toString("yyyyMMdd"));
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(",").toStdString();
    // RunUpdate succeeds without a message; the success text appears only when the start button is
    // used.
    EXPECT_TRUE(modal.texts().isEmpty()) << modal.texts().join("|").toStdString();
    dvtest::grabToPng(&form, "frmUpdate");
}

TEST_F(UpdateWindow, UncheckedCodeIsNeverPlacedOrLoadedAndABadScriptLeavesNothing) {
    TTextFile::WriteBytes(TAppPath::Resolve("data/keep.db"), "the user's data");
    QByteArray other = plugin_;
    // One flipped bit gives a signature that is properly made but belongs to other bytes, so only
    // a check against the plug-in's contents can refuse it.
    other[other.size() / 2] = char(other[other.size() / 2] ^ 1);
    const QString badSig = serve("/files/bad.dll", plugin_, signer_.sign(other));
    const QString noSig = serve("/files/nosig.dll", plugin_);
    // The signature matches here, so the target under data is the only reason to refuse it.
    const QString elsewhere = serve("/files/else.dll", plugin_, signer_.sign(plugin_));
    // The two inserts are valid by themselves; the DROP at the end must keep them out as well,
    // which leaves the count at 2.
    const QString script = serve("/files/d1.sql", kTwoDraws + "DROP TABLE FL_KJStat\r\n");
    srv_.on(pages::Update, HttpAnswer::Text(listXml({
                               {2, badSig, "com\\flt\\bad.dll"},
                               {2, noSig, "com\\flt\\nosig.dll"},
                               {2, elsewhere, "data\\keep.db"},
                               {1, script, "data\\d1.sql"},
                           })));
    dvtest::ScriptedModal modal;
    TfrmUpdate form(finder());
    EXPECT_FALSE(form.RunUpdate("20261201", "20261226"));
    const QString error = form.GetErrorText();
    // All four names must appear, so one refused file does not end the run before the others are
    // handled.
    for (const char* name : {"bad.dll", "nosig.dll", "keep.db", "d1.sql"})
        EXPECT_TRUE(error.contains(QString::fromLatin1(name))) << name << " " << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("签名不符")));
    EXPECT_TRUE(error.contains(QStringLiteral("没有取得有效的签名")));

    // Loading a plug-in already runs its code, so the signature has to be checked before the file
    // is loaded for any purpose, registration included.
    EXPECT_FALSE(loaded()) << "a refused plug-in was loaded";
    EXPECT_FALSE(QFile::exists(TAppPath::Resolve("com/flt/bad.dll")));
    EXPECT_FALSE(QFile::exists(TAppPath::Resolve("com/flt/nosig.dll")));
    EXPECT_TRUE(registration().isEmpty());
    // The target path alone decides this, before anything is downloaded.
    EXPECT_TRUE(srv_.requestsTo("/files/else.dll").isEmpty());
    EXPECT_EQ(readAll(TAppPath::Resolve("data/keep.db")), "the user's data");
    EXPECT_EQ(draws(), 2);
    EXPECT_FALSE(form.DataChanged());
    EXPECT_EQ(TSoftReg::GetDataUpdateTime(), "20261201") << "a failed update is fetched again next time";
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(",").toStdString();
}

TEST_F(UpdateWindow, StartButtonUsesTheChosenRangeAndReportsTheServersAnswer) {
    const QDate today = QDate::currentDate();
    // Three days back differs from both start dates expected below, so neither can have come from
    // the stored date.
    TSoftReg::SetDataUpdateTime(today.addDays(-3).toString("yyyyMMdd"));
    srv_.on(pages::Update, HttpAnswer::Text(listXml({})));
    dvtest::ScriptedModal modal;
    TfrmUpdate form(finder());
    form.show();
    EXPECT_EQ(form.dateStart->date(), today);
    EXPECT_EQ(form.tvwUpdateType->topLevelItemCount(), 5);
    form.SelectState(3);
    // The range counts today: on the 10th it runs from the 8th to the 10th, three days.
    EXPECT_EQ(form.dateStart->date(), today.addDays(-2));
    form.btnStartClick();
    ASSERT_EQ(srv_.requestsTo(pages::Update).size(), 1);
    EXPECT_EQ(srv_.requestsTo(pages::Update).at(0).query,
              "LotID=89&UpdateStartDate=" + today.addDays(-2).toString("yyyyMMdd").toLatin1()
                  + "&UpdateEndDate=" + today.toString("yyyyMMdd").toLatin1());
    // A list without rows still counts as a successful update.
    EXPECT_EQ(modal.texts(), QStringList{QStringLiteral("恭喜，本次媒体数据下载成功！")});

    // The server's own error, a page that is no list, no server at all.
    struct Case {
        // In the last case the body is a valid list, but status 500 must make it a failure all the
        // same.
        HttpAnswer answer;
        QString shown;
    } cases[] = {
        {HttpAnswer::Text(dvtest::OnlineTest::gbk(QStringLiteral("[E]日期范围不正确"))),
         QStringLiteral("[E]日期范围不正确")},
        {HttpAnswer::Text("<html>busy</html>"), TDownFile::NetFailText()},
        {HttpAnswer::Text(listXml({}), 500), TDownFile::NetFailText()},
    };
    for (const Case& c : cases) {
        srv_.on(pages::Update, c.answer);
        // The log gathers texts across calls, so it is emptied to leave only the message of this
        // click.
        TModalSeam::ClearLog();
        form.btnStartClick();
        EXPECT_EQ(modal.texts(), QStringList{c.shown});
        // A failed run must not leave the bar partly filled.
        EXPECT_EQ(form.prgUpdate->value(), 0);
    }
    TfrmUpdate lost([] { return QString(); });
    TModalSeam::ClearLog();
    EXPECT_FALSE(lost.RunUpdate("", ""));
    // With no server the message is shown by RunUpdate itself and the error text stays empty,
    // unlike refused files, which are reported through GetErrorText.
    EXPECT_TRUE(lost.GetErrorText().isEmpty());
    EXPECT_EQ(modal.texts(), QStringList{QStringLiteral("未搜索到当前可用的服务器，请稍候再试!!")});
}

} // namespace
