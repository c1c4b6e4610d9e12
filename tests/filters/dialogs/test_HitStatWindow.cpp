// The hit statistics window over a small result of its own: the figures of the page, the split
// of compound records before the first count, a single compound's report, the progress above six
// compounds, save and print, a missing template.
#include "TfrmHitStat.h"
#include "TfrmProgress.h"
#include "dialog_support.h"
#include "result_fixture.h"
#include "unt_ShareFunc.h"
#include "unt_TextFile.h"

#include <QLabel>
#include <QListWidget>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace dv;
using namespace dvtest;

namespace {

// Runs hit counts over small known results and checks the HTML page that the window writes. A test
// puts its bets into the result, passes compounds through SetCompounds, counts with btnQueryClick
// and then reads the page file back as text. TenBets makes two groups that can be counted by hand:
// four bets share 01 02 + 01 02, six share 10 11 + 03 04, and the other three front numbers rise
// by one from bet to bet. The ScriptedModal comes first in every test, so it is in place before a
// click can raise a message or a dialog.
QStringList TenBets() {
    QStringList out;
    for (int i = 0; i < 4; ++i) out << QStringLiteral("01 02 %1 %2 %3 + 01 02").arg(20 + i).arg(25 + i).arg(30 + i);
    for (int i = 0; i < 6; ++i) out << QStringLiteral("10 11 %1 %2 %3 + 03 04").arg(20 + i).arg(26 + i).arg(30 + i);
    return out;
}

// Reads the file anew on each call, so the string is a snapshot: after another count it has to be
// fetched again.
QString Page(const TfrmHitStat& w) { return QString::fromUtf8(TTextFile::ReadBytes(w.PagePath())); }

} // namespace

TEST(HitStatWindow, RefreshCountsEveryCompoundIntoThePageAndTheStatusBar) {
    ScriptedModal modal;
    TResultFixture result(TenBets());
    TfrmHitStat w;
    w.SetCompounds("01 02 03 04 05 06\r\n\r\n  10 11 + 03  \r\n99 98\r\n");
    EXPECT_EQ(w.Compounds(), QStringList({"01 02 03 04 05 06", "10 11 + 03"})); // a line that is no bet is left out
    EXPECT_EQ(w.lstChip->count(), 2);
    w.btnQueryClick();
    EXPECT_EQ(result.Splits, 0); // single bets need no split
    const QString page = Page(w);
    EXPECT_TRUE(page.contains("<h1>匹配分布统计</h1>"));
    EXPECT_TRUE(page.contains("<td><b>号码匹配个数</b></td>") || page.contains("<td colspan=8><b>号码匹配个数</b></td>"));
    // The cells after the label count bets by shared numbers, starting at none: six bets share 0,
    // none shares 1, four share 2 (01 02).
    EXPECT_TRUE(page.contains("<b>1</b></td><td>结果注数</td><td>6</td><td>0</td><td>4</td><td>0</td>"));
    // The average per bet: 4 bets with 2 hits make 8, and 8 / 10 = 0.80.
    EXPECT_TRUE(page.contains("<td nowrap rowspan=2>0.80</td>"));
    // the second compound: 4 bets share nothing, 6 share three numbers (10 11 and 03)
    EXPECT_TRUE(page.contains("<b>2</b></td><td>结果注数</td><td>4</td><td>0</td><td>0</td><td>6</td>"));
    EXPECT_TRUE(page.contains("<td nowrap rowspan=2>1.80</td>"));
    EXPECT_FALSE(page.contains("#content#"));
    EXPECT_EQ(w.stbPanel0->text(), "媒体复式：2 条");
    EXPECT_EQ(w.stbPanel1->text(), "当前投注结果：10 条");
    EXPECT_EQ(QUrl::fromLocalFile(w.PagePath()), w.webStat->source());
    EXPECT_TRUE(modal.texts().isEmpty());
    const QString png = GrabDialog(&w, "hit_stat_window");
    EXPECT_TRUE(hasContent(png, 200));
}

TEST(HitStatWindow, CompoundRecordsAreSplitBeforeTheFirstCountAndTheListReloaded) {
    ScriptedModal modal;
    TResultFixture result({"01 02 03 04 05 06 + 01 02", "20 21 22 23 24 + 05 06"});
    ASSERT_GT(result.Stream().CompoundCount, 0);
    TfrmHitStat w;
    w.SetCompounds("01 02 03 04 05 06 + 01");
    w.btnQueryClick();
    EXPECT_EQ(result.Splits, 1);
    EXPECT_EQ(result.Reloads, 1);
    EXPECT_EQ(result.Stream().CompoundCount, 0);
    // Choosing five of the six front numbers gives 6 single bets, and the second record is already
    // single, so 6 + 1 = 7.
    EXPECT_EQ(result.Stream().RecordCount, 7);
    // six bets of the compound record share 5 front numbers and 01; the other shares nothing
    EXPECT_TRUE(Page(w).contains("<td>结果注数</td><td>1</td><td>0</td><td>0</td><td>0</td><td>0</td><td>0</td><td>6</td><td>0</td>"));
    w.btnQueryClick();
    EXPECT_EQ(result.Splits, 1); // nothing left to split
}

TEST(HitStatWindow, DoubleClickReportsOneCompoundUnderItsOwnNumber) {
    ScriptedModal modal;
    TResultFixture result(TenBets());
    TfrmHitStat w;
    w.SetCompounds("01 02\r\n03 04\r\n10 11 20\r\n");
    w.btnQueryClick();
    // The row index starts at 0 while the page numbers from 1, so row 2 appears as compound 3.
    w.lstChipDblClick(2);
    const QString page = Page(w);
    EXPECT_TRUE(page.contains("<b>3</b></td><td>结果注数</td>"));
    EXPECT_FALSE(page.contains("<b>1</b></td><td>结果注数</td>"));
    // 10 11 20: of the first four bets one holds 20; of the other six one holds 20 as well
    EXPECT_TRUE(page.contains("<td>结果注数</td><td>3</td><td>1</td><td>5</td><td>1</td><td>0</td>"));
}

TEST(HitStatWindow, ProgressShowsAboveSixCompoundsOnly) {
    ScriptedModal modal;
    TResultFixture result(TenBets());
    TfrmProgress* progress = TfrmProgress::Instance();
    struct Case {
        int compounds;
        bool shown;
    };
    for (const Case c : {Case{6, false}, Case{7, true}}) {
        // The progress window is one shared instance, so its text is cleared first; otherwise the
        // text of an earlier count could pass for this one.
        progress->SetInfo(QString());
        QStringList lines;
        for (int i = 1; i <= c.compounds; ++i) lines << QStringLiteral("%1").arg(i, 2, 10, QChar('0'));
        TfrmHitStat w;
        w.SetCompounds(lines.join("\r\n"));
        w.btnQueryClick();
        // The window is hidden again once the count returns, so the text left in its label is the
        // trace that it was used.
        EXPECT_EQ(progress->lblInfo->text() == TfrmHitStat::ProgressText(), c.shown) << c.compounds;
        EXPECT_FALSE(progress->isVisible());
        EXPECT_TRUE(Page(w).contains(QStringLiteral("<b>%1</b></td><td>结果注数</td>").arg(c.compounds)));
    }
}

TEST(HitStatWindow, SaveCopiesThePageAndPrintWithoutPrinterSaysSo) {
    ScriptedModal modal;
    TResultFixture result(TenBets());
    QTemporaryDir dir;
    TfrmHitStat w;
    // nothing counted yet: nothing to save
    w.btnSaveClick();
    ASSERT_EQ(modal.texts().size(), 1);
    EXPECT_EQ(modal.texts()[0], "对不起，当前没有可保存的统计结果！");
    w.SetCompounds("01 02 03");
    w.btnQueryClick();
    // The answer, with the file name to save under, has to be queued before the click that asks
    // for it.
    modal.answer(kOk, dir.path() + "/stat.htm");
    w.btnSaveClick();
    EXPECT_EQ(TTextFile::ReadBytes(dir.path() + "/stat.htm"), TTextFile::ReadBytes(w.PagePath()));
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // Clears the log so that the last text can come only from the print attempt. The check
        // runs just on machines without a printer, where the message is certain to be due.
        TModalSeam::ClearLog();
        w.btnPrintClick();
        ASSERT_FALSE(modal.texts().isEmpty());
        EXPECT_EQ(modal.texts().back(), "对不起，打印失败！\r\n可能您没有正确安装打印机！");
    }
}

TEST(HitStatWindow, WithoutTheTemplateThePageHoldsTheRowsAlone) {
    ScriptedModal modal;
    NoShippedData none;
    QFile::remove(programFolder() + "/soft/StatMod2.htm");
    TResultFixture result(TenBets());
    TfrmHitStat w;
    w.SetCompounds("01 02 03 04 05 06");
    w.btnQueryClick();
    const QString page = Page(w);
    EXPECT_FALSE(page.contains("<h1>"));
    EXPECT_TRUE(page.contains("<td>结果注数</td><td>6</td><td>0</td><td>4</td>"));
}

TEST(HitStatWindow, ShowHitStatCountsOnceAndShowsTheWindowModally) {
    ScriptedModal modal;
    TResultFixture result(TenBets());
    QString shownPage;
    // The page is read inside the handler, while the window is open. Finding compound 2 there
    // shows that the count had finished before the window was shown.
    modal.onDialog([&](QDialog* d) {
        auto* w = qobject_cast<TfrmHitStat*>(d);
        EXPECT_TRUE(w);
        if (w) shownPage = Page(*w);
        return int(QDialog::Rejected);
    });
    TfrmHitStat::ShowHitStat("01 02 03 04 05 06\r\n10 11");
    EXPECT_TRUE(shownPage.contains("<b>2</b></td><td>结果注数</td>"));
}
