// Report pages: templates, placeholders, the built-in fallback and the written file.
#include "dv_test_support.h"
#include "html_check.h"
#include "stats_fixture.h"

#include "unt_AppPath.h"
#include "unt_StatPage.h"
#include "unt_StatReport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>

using dv::TStatPage;

namespace {
// A file that can't be opened reads as an empty string, so a page that was never written fails the
// text checks of the calling test instead of stopping this helper.
QString ReadUtf8(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
// An ASSERT inside a helper returns from the helper alone, so a failed open is recorded but the
// calling test runs on. The file object flushes and closes when it goes out of scope, so the text
// is on disk once the call returns.
void WriteUtf8(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}
} // namespace

TEST(StatPage, ShippedTemplatesAreTheBuiltInOnesWithEachPlaceholderOnce) {
    for (const char* name : {"StatMod.htm", "StatMod2.htm"}) {
        const QString shipped = ReadUtf8(QString(DV_SOURCE_DIR) + "/resources/soft/" + name);
        // The folder in this path isn't expected to exist, so the text must come from the program
        // itself; the file name at the end picks which of the two templates is given.
        const QString builtIn = TStatPage::BuiltInTemplate(QString("/nowhere/") + name);
        ASSERT_FALSE(builtIn.isEmpty()) << name;
        EXPECT_EQ(builtIn, shipped) << name;
        // Exactly one of each matters because FillTemplate replaces the first occurrence and
        // leaves a second one standing in the page.
        for (const char* key : {"#caption#", "#content#", "#updatetime#"}) EXPECT_EQ(builtIn.count(key), 1) << name << key;
        EXPECT_TRUE(builtIn.contains(".TableHead"));
        EXPECT_TRUE(builtIn.contains("function bgstyle(row)"));
        EXPECT_TRUE(builtIn.contains("charset=utf-8"));
        EXPECT_FALSE(builtIn.contains("<link")) << "styles stay inside the page";
        EXPECT_EQ(dvtest::MarkupFault(builtIn), "") << name;
    }
    // A bare file name without a folder picks the template too.
    EXPECT_NE(TStatPage::BuiltInTemplate("StatMod.htm"), TStatPage::BuiltInTemplate("StatMod2.htm"));
}

TEST(StatPage, EachPlaceholderIsReplacedOnceAndNeverInsideWhatWasPutIn) {
    const QDateTime when(QDate(2024, 3, 5), QTime(7, 8, 9));
    // The caption is put in escaped (A<B becomes A&lt;B), while the content goes in as raw HTML
    // because it is made of table rows. The placeholder names inside the content must survive,
    // which rules out replacing one key after another over the growing text.
    const QString page = TStatPage::FillTemplate("<title>#caption#</title>#caption#|#content#|#updatetime#|#updatetime#",
                                                 "A<B", "<tr><td>#updatetime# #caption#</td></tr>", when);
    EXPECT_EQ(page, "<title>A&lt;B</title>#caption#|<tr><td>#updatetime# #caption#</td></tr>|2024-03-05 07:08:09|"
                    "#updatetime#");
    // Placeholders may stand in any order; a missing one is simply not replaced.
    EXPECT_EQ(TStatPage::FillTemplate("#updatetime# #content#", "x", "C", when), "2024-03-05 07:08:09 C");
    EXPECT_EQ(TStatPage::FillTemplate("#content#", "x", "C", when), "C");
}

class StatPageFile : public dvtest::StatFixture {
protected:
    // Each test gets a fresh folder, removed with the fixture, so templates and pages of one test
    // can't reach the next.
    QTemporaryDir tmp;
};

TEST_F(StatPageFile, PageFromTheTemplateFileIsWrittenAndReadsBack) {
    dvtest::ScriptedModal modal;
    dv::TStatReport report;
    ASSERT_TRUE(report.LoadHistory());
    report.MinIssue = dvtest::StatIssue(15);
    report.MaxIssue = dvtest::StatIssue(16);
    QString rows;
    report.BuildCodeSumTable(rows);
    const QString tpl = tmp.path() + "/soft/StatMod.htm";
    // The added mark tells the file's template from the built-in one; without it both would give
    // the same page and a silent fallback would pass.
    WriteUtf8(tpl, TStatPage::BuiltInTemplate(tpl).replace("<h1>", "<h1>[mine] "));
    const QString target = tmp.path() + "/soft/~temp.htm";
    QString error;
    ASSERT_TRUE(TStatPage::BuildStatPage(tpl, "前区号码和值统计", target, rows, &error)) << error.toStdString();
    EXPECT_TRUE(modal.texts().isEmpty());
    const QString page = ReadUtf8(target);
    EXPECT_TRUE(page.contains("<h1>[mine] 前区号码和值统计</h1>"));
    EXPECT_EQ(dvtest::MarkupFault(page), "");
    QTextDocument doc;
    doc.setHtml(page);
    // Only the date is compared, since the time of day comes from the clock.
    EXPECT_TRUE(doc.toPlainText().contains("统计时间：" + QDate::currentDate().toString("yyyy-MM-dd")));
    const auto t = dvtest::ParseRows(rows);
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[2][0], "2024016");
    EXPECT_EQ(t[2][2], "76");
    // 2024015 sums to 101 and 2024016 to 76, so the average is 177 / 2 = 88.5, in the short form
    // without a padded second decimal.
    EXPECT_EQ(t[5][2], "88.5");
}

TEST_F(StatPageFile, MissingOrEmptyTemplateWarnsOnceAndUsesTheBuiltInPage) {
    dvtest::ScriptedModal modal;
    const QString target = tmp.path() + "/soft/~temp.htm";
    const QString missing = tmp.path() + "/soft/StatMod2.htm";
    // The second pass meets the same missing file and must still give a full page, but without a
    // second warning.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(TStatPage::BuildStatPage(missing, "匹配分布统计", target, "<tr><td>内容</td></tr>"));
        const QString page = ReadUtf8(target);
        EXPECT_TRUE(page.contains("<tr><td>内容</td></tr>"));
        EXPECT_TRUE(page.contains("<h1>匹配分布统计</h1>"));
        EXPECT_TRUE(page.contains(".TableHead"));
    }
    ASSERT_EQ(modal.texts().size(), 1);
    EXPECT_TRUE(modal.texts()[0].contains("StatMod2.htm"));
    EXPECT_EQ(dv::TModalSeam::Log()[0].kind, dv::ModalKind::Warning);
    // A template that lost its content placeholder would show nothing: the built-in page again.
    const QString broken = tmp.path() + "/soft/StatMod.htm";
    // The file exists and can be read, so this reaches the fallback by its contents and not by a
    // failed open.
    WriteUtf8(broken, "<html><body>#caption#</body></html>");
    ASSERT_TRUE(TStatPage::BuildStatPage(broken, "x", target, "<tr><td>内容</td></tr>"));
    EXPECT_TRUE(ReadUtf8(target).contains("<tr><td>内容</td></tr>"));
    // The earlier warning was for another template file, so this one gets its own and the count
    // goes from 1 to 2.
    EXPECT_EQ(modal.texts().size(), 2);
    // Mended, then broken again: warned again.
    WriteUtf8(broken, TStatPage::BuiltInTemplate(broken));
    // A good template adds no message but ends the silence for this file, which is why the next
    // break brings the count to 3.
    ASSERT_TRUE(TStatPage::BuildStatPage(broken, "x", target, "y"));
    WriteUtf8(broken, "nothing");
    ASSERT_TRUE(TStatPage::BuildStatPage(broken, "x", target, "y"));
    EXPECT_EQ(modal.texts().size(), 3);
}

TEST(StatPage, TemplatesComeFromTheProgramFolderElseFromBesideTheProgram) {
    const QString own = dv::TAppPath::ProgramFolder() + "/soft/StatMod.htm";
    // A copy left by an earlier run would be found first and hide the fallback to the folder
    // beside the program.
    QFile::remove(own);
    EXPECT_EQ(TStatPage::TemplateFile(), QStringLiteral(DV_BIN_DIR "/soft/StatMod.htm"));
    EXPECT_EQ(TStatPage::Template2File(), QStringLiteral(DV_BIN_DIR "/soft/StatMod2.htm"));
    WriteUtf8(own, TStatPage::BuiltInTemplate(own));
    EXPECT_EQ(TStatPage::TemplateFile(), own);
    // Removed again so that other tests asking for TemplateFile don't pick up this copy.
    QFile::remove(own);
}

TEST_F(StatPageFile, AFailedWriteIsReportedNotTakenForAPage) {
    dvtest::ScriptedModal modal;
    const QString blocker = tmp.path() + "/soft";
    // A plain file now has the name of the target's folder, so neither the folder nor the page in
    // it can be created.
    WriteUtf8(blocker, "a file where the folder should be");
    QString error;
    EXPECT_FALSE(TStatPage::BuildStatPage(TStatPage::TemplateFile(), "x", blocker + "/~temp.htm", "rows", &error));
    EXPECT_TRUE(error.contains("~temp.htm")) << error.toStdString();
}

TEST_F(StatPageFile, TheSamePageFileShowsItsNewContentEveryTime) {
    dvtest::ScriptedModal modal;
    QTextBrowser view;
    const QString target = tmp.path() + "/soft/~temp.htm";
    // The path stays the same in both rounds, so a view that skips loading an address it already
    // shows would keep the first text.
    for (const char* content : {"<tr><td>第一次</td></tr>", "<tr><td>第二次</td></tr>"}) {
        ASSERT_TRUE(TStatPage::BuildStatPage(TStatPage::TemplateFile(), "x", target, content));
        TStatPage::ShowPage(&view, target);
        // Skips the eight characters of "<tr><td>" and takes the three characters of text after
        // them.
        EXPECT_TRUE(view.toPlainText().contains(QString(content).mid(8, 3))) << view.toPlainText().toStdString();
    }
    EXPECT_EQ(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST(StatPage, BallPicturesAreDrawnOnceWhereThePageLooks) {
    QTemporaryDir dir;
    TStatPage::EnsureBallPictures(dir.path());
    int files = 0;
    for (const char* kind : {"red33", "goldred33", "pink33", "blue16", "azury16"})
        files += int(QDir(dir.path() + "/ball/" + kind).entryList({"*.JPG"}, QDir::Files).size());
    // 105 front and 24 back pictures, 129 in all: the counts follow the 35 and 12 numbers of the
    // zones, not the 33 and 16 in the folder names.
    EXPECT_EQ(files, 3 * 35 + 2 * 12);
    const QImage ball(dir.path() + "/ball/red33/35.JPG");
    ASSERT_FALSE(ball.isNull());
    // A threshold and not an exact colour, because JPEG compression shifts pixel values.
    EXPECT_GT(qRed(ball.pixel(11, 6)), 150);  // a red ball
    // An existing picture (the user's own) is left alone.
    WriteUtf8(dir.path() + "/ball/blue16/3.JPG", "mine");
    // "mine" is no picture at all, so the check also shows that an existing file is kept without
    // regard to its contents.
    TStatPage::EnsureBallPictures(dir.path());
    EXPECT_EQ(ReadUtf8(dir.path() + "/ball/blue16/3.JPG"), "mine");
}
