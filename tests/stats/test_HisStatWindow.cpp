// The history statistics window on the thirty-draw history: the remembered item, items of each
// kind from their group, the three views of a single-valued item, the range keys, full screen,
// the settings, printing and saving, opening on an item for the filter dialogs, and the web export.
#include "stat_window_fixture.h"

#include "TfrmStatConfig.h"
#include "unt_FltDialogHooks.h"
#include "unt_StatChart.h"
#include "unt_TextFile.h"

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using dv::TfrmHisStat;
using dv::TStatChartView;

namespace {

// The fixture's base supplies the database, the page on disk and the item clicks. This class adds
// opening a window, reading what it stored in the settings, and flattening a chart series to plain
// numbers so that a whole series can be compared with hand-worked values at once.
class HisStatWindow : public dvtest::StatWindowFixture {
protected:
    // The window as the main window shows it (its show step runs).
    std::unique_ptr<TfrmHisStat> Open() {
        auto w = std::make_unique<TfrmHisStat>();
        w->show();
        QApplication::processEvents();
        return w;
    }
    // The fallback "~" stands for an absent key, so a test can tell a setting that was not written
    // from one stored as an empty string.
    static QString Sys(const char* key) { return dv::TStatSettings::Ini().ReadString("SYSTEM", key, "~"); }
    static std::vector<double> Values(const TStatChartView& c, int series) {
        std::vector<double> v;
        for (const auto& p : c.Points(series)) v.push_back(p.Value);
        return v;
    }
};

// The first window lives in its own block and is closed and destroyed before the second is opened.
// What the second one shows can therefore come only from the stored id, caption and parameter, not
// from a window still alive.
TEST_F(HisStatWindow, FirstOpenShowsTheFrontDistributionAndTheNextOpenTheLastItem) {
    // Declared before the window, so it outlives it and also records a message raised while the
    // window closes. The check for empty texts at the end covers the whole test.
    dvtest::ScriptedModal modal;
    {
        auto w = Open();
        EXPECT_EQ(w->windowTitle(), "历史数据统计");
        EXPECT_TRUE(w->chkIncBlue->isHidden());
        // The default range: thirty issues up to the current one (which is not drawn yet).
        EXPECT_EQ(w->cbxIssueMax->currentText(), "2024031");
        EXPECT_EQ(w->cbxIssueMin->currentText(), "2024002");
        // The list holds the thirty draws of the history and the current issue 2024031, while the
        // default range takes in the last thirty of these 31 entries and so leaves out 2024001.
        EXPECT_EQ(w->cbxIssueMin->count(), 31);
        EXPECT_EQ(w->ItemID, 2001);
        EXPECT_EQ(w->ItemCaption, "红球号码分布图");
        EXPECT_FALSE(w->ChartShown());
        const auto rows = dvtest::PageRows(WorkPage());
        EXPECT_EQ(dvtest::RowOf(rows, "2024002").value(1), "10 14 26 27 30");
        EXPECT_TRUE(dvtest::RowOf(rows, "2024031").isEmpty()) << "an issue without a draw is left out";
        EXPECT_TRUE(dvtest::RowOf(rows, "2024001").isEmpty());
        EXPECT_TRUE(w->webStat->toPlainText().contains("红球号码分布图"));
        // The item chosen from its action reports under the action's caption, and is remembered.
        ASSERT_TRUE(ClickItem(*w, "前区号码和值统计"));
        EXPECT_EQ(w->ItemID, 2006);
        EXPECT_EQ(w->ItemCaption, "号码和值统计");
        // Worked by hand from the front numbers of the same issue: 10 + 14 + 26 + 27 + 30 = 107.
        EXPECT_EQ(dvtest::RowOf(dvtest::PageRows(WorkPage()), "2024002").value(2), "107");
        EXPECT_EQ(Sys("HisStatLastItemID"), "2006");
        EXPECT_EQ(Sys("HisStatLastCaption"), "号码和值统计");
        ASSERT_TRUE(ClickItem(*w, "大号个数走势图"));
        // The parameter has to be stored beside the id because items can share one: the big-number
        // count here and the odd-number count in the web export test both run as item 100501.
        EXPECT_EQ(Sys("HisStatLastParam"), "大号个数");
        w->close();
    }
    auto again = Open();
    EXPECT_EQ(again->ItemID, 100501);
    EXPECT_EQ(again->ItemParam, "大号个数");
    EXPECT_TRUE(again->ChartShown());
    ASSERT_NE(again->grpbLeft->currentWidget(), nullptr);
    EXPECT_EQ(again->grpbLeft->currentWidget()->objectName(), "grpFrontTrend");
    EXPECT_TRUE(modal.texts().isEmpty()) << modal.texts().join("|").toStdString();
    dvtest::grabToPng(again.get(), "his_stat_big_count");
}

// One item is taken through its three views with the view buttons. The trend fills series 0, the
// histogram empties it and fills series 1, and the table replaces the chart with the page. All
// three rest on the same 29 draws, so their figures can be checked against each other.
TEST_F(HisStatWindow, ASingleValuedItemAsTrendHistogramAndValueTable) {
    dvtest::ScriptedModal modal;
    auto w = Open();
    ASSERT_TRUE(ClickItem(*w, "奇号个数走势图"));
    ASSERT_TRUE(w->btnChartZST->isChecked());
    ASSERT_TRUE(w->ChartShown());
    EXPECT_FALSE(w->pnlChartTool->isHidden());
    const TStatChartView& c = *w->Chart1;
    EXPECT_EQ(c.Title(), "奇号个数走势图\r\n ");
    // The range covers thirty issues, 2024002 to 2024031, but the last has no draw and gives no
    // point, which leaves 29.
    ASSERT_EQ(c.Points(0).size(), 29u);
    EXPECT_EQ(c.Points(0).front().Label, "24002");
    EXPECT_EQ(c.Points(0).back().Label, "24030");
    // Odd front numbers of 2024002..2024006, worked by hand.
    const std::vector<double> odd = Values(c, 0);
    // For example 2024002 drew 10 14 26 27 30, where 27 alone is odd, giving 1; 2024003 drew 02 05
    // 13 16 27, where 05, 13 and 27 are odd, giving 3.
    EXPECT_EQ(std::vector<double>(odd.begin(), odd.begin() + 5), std::vector<double>({1, 3, 3, 4, 2}));
    EXPECT_EQ(qobject_cast<QLineSeries*>(c.Series(0))->count(), 29);
    // The window keeps its limits as the value times 10000, so the smallest count 1 is held as
    // 10000 and the largest count 4 as 40000.
    EXPECT_EQ(w->Minimum, 10000);
    EXPECT_EQ(w->Maximum, 40000);
    dvtest::grabToPng(w.get(), "his_stat_odd_trend");

    w->btnChartZFT->click();
    EXPECT_TRUE(c.Points(0).empty());
    ASSERT_EQ(c.Points(1).size(), 4u);
    QStringList labels;
    for (const auto& p : c.Points(1)) labels << p.Label;
    EXPECT_EQ(labels, QStringList({"1", "2", "3", "4"}));
    // The bars count draws per value: 5 draws with one odd number, 5 with two, 11 with three and 8
    // with four. Together they make the 29 draws of the trend, which the bar set's sum confirms
    // below.
    EXPECT_EQ(Values(c, 1), std::vector<double>({5, 5, 11, 8}));
    auto* bars = qobject_cast<QBarSeries*>(c.Series(1));
    EXPECT_EQ(bars->barSets()[0]->sum(), 29);
    dvtest::grabToPng(w.get(), "his_stat_odd_histogram");

    w->btnHtmlTable->click();
    EXPECT_FALSE(w->ChartShown());
    EXPECT_FALSE(w->pnlChartTool->isHidden()) << "the view buttons stay to go back to a chart";
    const auto rows = dvtest::PageRows(WorkPage());
    EXPECT_EQ(dvtest::RowOf(rows, "2024003"), QStringList({"2024003", "02 05 13 16 27 + 02 07", "3"}));
    // The average follows from the histogram: (5 x 1 + 5 x 2 + 11 x 3 + 8 x 4) / 29 = 80 / 29 =
    // 2.7586.
    EXPECT_EQ(rows.back().value(1), "最小值：1, 最大值：4, 平均值：2.7586");

    // The range typed the other way round lists the draws newest first.
    w->btnChartZST->click();
    w->cbxIssueMin->setCurrentText("2024030");
    w->cbxIssueMax->setCurrentText("2024026");
    w->btnQuery->click();
    ASSERT_EQ(c.Points(0).size(), 5u);
    EXPECT_EQ(c.Points(0).front().Label, "24030");
    EXPECT_EQ(Values(c, 0), std::vector<double>({3, 3, 3, 1, 4}));
    EXPECT_TRUE(modal.texts().isEmpty());
}

// Runs one item of each report type through the same checks: a chart must have the expected number
// of points in the named series, a table must put its heading and some rows on the page. A wrong
// parameter is tried last, because it raises a message and the clean run before it must raise
// none.
TEST_F(HisStatWindow, EveryKindOfItemBuildsItsReport) {
    dvtest::ScriptedModal modal;
    auto w = Open();
    struct Case { const char* caption; bool chart; int series; size_t points; };
    const Case cases[] = {
        {"前区号码走势图", true, 7, 29},        // the fifth front number, one line per position
        {"红球最大号码走势图", true, 0, 29},
        {"江恩螺旋热线码命中走势图", true, 2, 29}, // the hot numbers beside the hits
        {"前区生克关系表", false, 0, 0},
        {"除7余数表", false, 0, 0},
        {"Vantiro号码分布图3", false, 0, 0},
        {"前区尾数分布图", false, 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ClickItem(*w, c.caption)) << c.caption;
        EXPECT_TRUE(w->LastReportOk()) << c.caption;
        EXPECT_EQ(w->ChartShown(), c.chart) << c.caption;
        if (c.chart) {
            EXPECT_EQ(w->Chart1->Points(c.series).size(), c.points) << c.caption;
        } else {
            const QString page = WorkPage();
            // The heading is compared with the window's own caption, not the clicked one, because
            // the two can differ: the last case is clicked under one name and reports under
            // another.
            EXPECT_TRUE(page.contains("<h1>" + w->ItemCaption)) << c.caption;
            EXPECT_GT(dvtest::PageRows(page).size(), 2u) << c.caption;
        }
    }
    // This relies on the tail-number item being the last entry of the table above; an entry added
    // after it would change the caption seen here.
    EXPECT_EQ(w->ItemCaption, "红球尾数分布图") << "an item with an action reports under its caption";
    // The fifth front number of 2024002 is 30; the front trend has no view buttons.
    ASSERT_TRUE(ClickItem(*w, "前区号码走势图"));
    // Series 3 to 7 hold the five front positions in order. 2024002 drew 10 14 26 27 30, so its
    // first position in series 3 is 10 and its fifth in series 7 is 30.
    EXPECT_EQ(w->Chart1->Points(7).front().Value, 30);
    EXPECT_EQ(w->Chart1->Points(3).front().Value, 10);
    EXPECT_TRUE(w->pnlChartTool->isHidden());
    dvtest::grabToPng(w.get(), "his_stat_front_trend");
    ASSERT_TRUE(ClickItem(*w, "Vantiro号码分布图3"));
    dvtest::grabToPng(w.get(), "his_stat_ball_map");
    EXPECT_TRUE(modal.texts().isEmpty()) << modal.texts().join("|").toStdString();

    // A parameter the item cannot read is refused with a message; nothing is drawn.
    w->actStatExecute(101001, "第九位号码走势", "第9位");
    ASSERT_EQ(modal.texts().size(), 1);
    EXPECT_TRUE(modal.texts()[0].startsWith("统计项目“第九位号码走势”的参数有误：")) << modal.texts()[0].toStdString();
    EXPECT_FALSE(w->LastReportOk());
}

TEST_F(HisStatWindow, RangeKeysMoveTheRangeAndRefreshLongPagesGoPageByPage) {
    dvtest::ScriptedModal modal;
    auto w = Open();
    ASSERT_TRUE(ClickItem(*w, "奇号个数走势图"));
    w->cbxIssueMax->setCurrentText("2024025");
    w->cbxIssueMin->setCurrentText("2024016");
    w->btnQuery->click();
    ASSERT_EQ(w->Chart1->Points(0).size(), 10u);
    QWidget* focus = w->Chart1;
    focus->setFocus();
    struct Step { Qt::Key key; const char* min; const char* max; size_t points; };
    // The steps build on each other, starting from 2024016 to 2024025, so their order matters.
    // Enlarging by five at both ends gives 2024011 to 2024030, which is 20 draws. The last step
    // reaches 2024031, so its 15 issues hold 14 draws, the newest one not being drawn.
    const Step steps[] = {
        {Qt::Key_Equal, "2024011", "2024030", 20},   // 放大: five more at each end
        {Qt::Key_Minus, "2024016", "2024030", 15},   // 缩小: five fewer at the older end
        {Qt::Key_Comma, "2024015", "2024029", 15},   // 后退
        {Qt::Key_Period, "2024016", "2024030", 15},  // 前进
        {Qt::Key_Period, "2024017", "2024031", 14},
    };
    for (const Step& s : steps) {
        QTest::keyClick(focus, s.key);
        EXPECT_EQ(w->cbxIssueMin->currentText(), s.min) << s.key;
        EXPECT_EQ(w->cbxIssueMax->currentText(), s.max) << s.key;
        EXPECT_EQ(w->Chart1->Points(0).size(), s.points) << s.key;
    }
    // At the newest issue "前进" does nothing, not even a refresh.
    w->Chart1->AddPoint(0, "marker", 1);
    // The extra point added just before is a probe: a refresh would rebuild the series and drop
    // it, so finding it still at the end shows that the key left the report alone.
    QTest::keyClick(focus, Qt::Key_Period);
    EXPECT_EQ(w->cbxIssueMax->currentText(), "2024031");
    EXPECT_EQ(w->Chart1->Points(0).back().Label, "marker");
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST_F(HisStatWindow, LongPagesAreShownAPageAtATimeNewestFirst) {
    // 110 more draws, 2025001..2025110.
    ASSERT_TRUE(db_->conShare().transaction());
    // The numbers are made by rule, so the draws are the same on each run. For i = 1 the
    // remainders 7, 18, 29, 5 and 16 become 8, 19, 30, 6 and 17, stored sorted as 06 08 17 19 30.
    for (int i = 1; i <= 110; ++i) {
        QList<int> front;
        for (int k = 0; front.size() < 5; ++k) {
            const int n = (i * 7 + k * 11) % 35 + 1;
            if (!front.contains(n)) front << n;
        }
        std::sort(front.begin(), front.end());
        QStringList f;
        for (int n : front) f << QString("%1").arg(n, 2, 10, QChar('0'));
        // The first back number runs from 1 to 11 and the second is fixed at 12, so the pair is
        // ascending and has no duplicate. The draw dates go up by one day per issue.
        AddIssue(QString("2025%1").arg(i, 3, 10, QChar('0')), QDateTime(QDate(2025, 1, 1).addDays(i), QTime(20, 0)),
                 f.join(' '), QString("%1 %2").arg(i % 11 + 1, 2, 10, QChar('0')).arg(12, 2, 10, QChar('0')));
    }
    ASSERT_TRUE(db_->conShare().commit());
    dvtest::ScriptedModal modal;
    auto w = Open();
    ASSERT_TRUE(ClickItem(*w, "前区号码江恩螺旋图"));
    w->cbxIssueMin->setCurrentText("2024001");
    w->cbxIssueMax->setCurrentText("2025110");
    w->btnQuery->click();
    // The 30 draws of 2024 and the 110 added ones make 140. At 80 to a page this takes two pages,
    // and the report opens on the last one, where the newest draw is.
    EXPECT_EQ(w->lblInfo->text(), "统计范围共140期，为保证显示速度分2页显示，每页80期，当前为第2页。");
    EXPECT_FALSE(w->btnPageUp->isHidden());
    EXPECT_TRUE(w->btnPageUp->isEnabled());
    EXPECT_FALSE(w->btnPageDown->isEnabled());
    EXPECT_TRUE(WorkPage().contains("2025110期"));
    EXPECT_FALSE(WorkPage().contains("2024001期"));
    QTest::keyClick(w->webStat, Qt::Key_PageUp);
    EXPECT_TRUE(w->lblInfo->text().endsWith("当前为第1页。"));
    EXPECT_TRUE(WorkPage().contains("2024001期"));
    EXPECT_FALSE(WorkPage().contains("2025110期"));
    QTest::keyClick(w->webStat, Qt::Key_PageUp);  // no page before the first
    EXPECT_TRUE(w->lblInfo->text().endsWith("当前为第1页。"));
    w->btnPageDown->click();
    EXPECT_TRUE(w->lblInfo->text().endsWith("当前为第2页。"));
    dvtest::grabToPng(w.get(), "his_stat_paged");
    // Tables that add the range up into one matrix have no pages.
    ASSERT_TRUE(ClickItem(*w, "前区生克关系表"));
    EXPECT_TRUE(w->btnPageUp->isHidden());
    EXPECT_EQ(w->lblInfo->text(), dv::TfrmStatBase::InfoText());
    EXPECT_TRUE(modal.texts().isEmpty());
}

// Full screen is entered by key and by button, and left by Esc and by the exit button. The panels
// and the window's geometry must come back as they were. The second half clicks a chart line
// through real mouse events.
TEST_F(HisStatWindow, FullScreenEscapeAndLineClicks) {
    dvtest::ScriptedModal modal;
    auto w = Open();
    ASSERT_TRUE(ClickItem(*w, "前区号码走势图"));
    const QRect before = w->geometry();
    QTest::keyClick(w->Chart1, Qt::Key_F12);
    EXPECT_TRUE(w->IsFullScreen());
    EXPECT_TRUE(w->pnlTop->isHidden());
    EXPECT_TRUE(w->pnlItem->isHidden());
    EXPECT_FALSE(w->pnlExitFullScreen->isHidden());
    EXPECT_FALSE(w->Chart1->isHidden());
    dvtest::grabToPng(w.get(), "his_stat_full_screen");
    QTest::keyClick(w->Chart1, Qt::Key_Escape);
    EXPECT_FALSE(w->IsFullScreen());
    EXPECT_FALSE(w->pnlTop->isHidden());
    EXPECT_TRUE(w->pnlExitFullScreen->isHidden());
    EXPECT_EQ(w->geometry(), before);
    // Esc in the window never closes it.
    QTest::keyClick(w->webStat, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    // The exit button leaves full screen too.
    w->btnFullScreen->click();
    ASSERT_TRUE(w->IsFullScreen());
    w->btnExitWindowScreen->click();
    EXPECT_FALSE(w->IsFullScreen());

    // A click on a line makes it stand out; a second click restores it.
    QApplication::processEvents();
    auto* line = qobject_cast<QLineSeries*>(w->Chart1->Series(3));
    // The point halfway between two neighbouring points lies on the straight segment joining them,
    // so the click hits the line itself and not one of its points.
    const QPointF mid = (line->at(3) + line->at(4)) / 2;
    // The value is carried from the series' axes to the chart, from there to the scene and then to
    // viewport pixels, because the mouse event is sent to the viewport in its own coordinates.
    const QPoint at = w->Chart1->mapFromScene(w->Chart1->chart()->mapToScene(w->Chart1->chart()->mapToPosition(mid, line)));
    QTest::mouseClick(w->Chart1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(w->Chart1->PenWidth(3), 3);
    QTest::mouseClick(w->Chart1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(w->Chart1->PenWidth(3), 1);
    w->Chart1ClickSeries(TStatChartView::kBarSeries);  // bars are left alone
    EXPECT_TRUE(modal.texts().isEmpty());
}

// The dialog is opened twice, once through each of its buttons. The first pass changes a value and
// cancels, the second accepts new values, and afterwards both the stored settings and the open
// chart are checked, then a new window.
TEST_F(HisStatWindow, SettingsDialogAppliesAndCancelWritesNothing) {
    dvtest::ScriptedModal modal;
    auto w = Open();
    ASSERT_TRUE(ClickItem(*w, "奇号个数走势图"));
    // Cancel: nothing written.
    modal.onDialog([](QDialog* d) {
        auto* f = qobject_cast<dv::TfrmStatConfig*>(d);
        EXPECT_NE(f, nullptr);
        // A failed EXPECT does not end the handler, so the pointer is tested again before it is
        // used.
        if (f) f->edtDefaultIssues->setValue(5);
        return int(QDialog::Rejected);
    });
    w->btnStatConfig->click();
    EXPECT_EQ(dv::TStatSettings::Ini().ReadString("LotStat", "DefaultIssues", "~"), "~");
    EXPECT_EQ(w->cbxIssueMin->currentText(), "2024002");

    // OK with new values; the colour comes from the colour dialog.
    modal.onDialog([](QDialog* d) {
        auto* f = qobject_cast<dv::TfrmStatConfig*>(d);
        if (!f) return int(QDialog::Rejected);
        EXPECT_EQ(f->windowTitle(), "统计参数设置");
        // Still 30 although the cancelled dialog had 5 typed in: the second dialog starts from the
        // settings, not from what was left in the first.
        EXPECT_EQ(f->edtDefaultIssues->value(), 30);
        EXPECT_EQ(f->edtGraphLineWide->maximum(), 10);
        f->edtGraphLineWide->setValue(2);
        f->edtDefaultIssues->setValue(10);
        f->pnlGraphBgColor->click();
        f->btnOK->click();
        return f->result();
    });
    // Scripted before the button is clicked, because the colour dialog opens from inside the
    // handler above while the settings dialog is still running. The handlers are used up in the
    // order they were added.
    modal.onDialog([](QDialog* d) {
        auto* c = qobject_cast<QColorDialog*>(d);
        EXPECT_NE(c, nullptr);
        if (!c) return int(QDialog::Rejected);
        EXPECT_EQ(c->currentColor(), QColor(Qt::white));
        c->setCurrentColor(QColor(0xE0, 0xF0, 0xFF));
        return int(QDialog::Accepted);
    });
    w->btnConfig->click();
    TExtIniFile& ini = dv::TStatSettings::Ini();
    EXPECT_EQ(ini.ReadInteger("LotStat", "LineWide", 0), 2);
    EXPECT_EQ(ini.ReadInteger("LotStat", "DefaultIssues", 0), 10);
    EXPECT_EQ(ini.ReadInteger("LotStat", "GraphBgColor", 0), 0xFFF0E0);  // stored blue-green-red
    // Ten issues up to 2024031 start at 2024022. With the newest not drawn, nine points remain in
    // the check below.
    EXPECT_EQ(w->cbxIssueMin->currentText(), "2024022");
    EXPECT_EQ(w->Chart1->Points(0).size(), 9u) << "the report follows the new range";
    EXPECT_EQ(w->Chart1->PenWidth(0), 2);
    EXPECT_EQ(w->Chart1->PanelColour(), QColor(0xE0, 0xF0, 0xFF));

    // The background picture, once cleared, stays away.
    EXPECT_TRUE(w->Chart1->BackgroundPicture());
    w->btnClearBgImg->click();
    EXPECT_FALSE(w->Chart1->BackgroundPicture());
    // The default passed is true, so the check holds only if false was really written.
    EXPECT_FALSE(ini.ReadBool("LotStat", "ShowBgBmp", true));
    w->close();
    auto again = Open();
    EXPECT_FALSE(again->Chart1->BackgroundPicture());
    EXPECT_EQ(again->cbxIssueMin->currentText(), "2024022");
    // The grid of the value axis follows its button.
    again->btnChartAxis->click();
    EXPECT_FALSE(again->Chart1->LeftGrid());
    EXPECT_EQ(modal.texts(), QStringList({"frmStatConfig", "frmStatConfig", "dlgColor"}));
}

// The depth is a state of the chart view, separate from the report drawn in it. The test turns it
// on, changes the range, the view and the grid under it, and expects it to stay until its own
// button is clicked again. A new window starts flat.
TEST_F(HisStatWindow, TheThreeDimensionalButtonGivesTheChartDepthThroughRangeMovesAndViewSwitches) {
    dvtest::ScriptedModal modal;
    auto w = Open();
    ASSERT_TRUE(ClickItem(*w, "奇号个数走势图"));
    TStatChartView& c = *w->Chart1;
    EXPECT_TRUE(w->btnChart3D->isEnabled());
    EXPECT_EQ(w->btnChart3D->toolTip(), "三维显示");
    EXPECT_TRUE(w->btnChart3D->isCheckable());
    EXPECT_FALSE(w->btnChart3D->isChecked()) << "up at start";
    EXPECT_FALSE(c.View3D());
    // Kept as the reference picture: the flag alone would not show that the chart is drawn
    // differently.
    const QImage flat = c.Picture();

    w->btnChart3D->click();
    EXPECT_TRUE(c.View3D());
    EXPECT_TRUE(c.LeftGrid()) << "the grid keeps its own button's state";
    EXPECT_NE(c.Picture(), flat);
    dvtest::grabToPng(w.get(), "his_stat_odd_trend_3d");
    // The depth stays with the chart while the report changes under it.
    QTest::keyClick(c.viewport(), Qt::Key_Equal);
    // 2024001 is the one draw outside the default range, so enlarging can add a single point to
    // the 29.
    EXPECT_GT(c.Points(0).size(), 29u) << "the range grew";
    w->btnChartZFT->click();
    ASSERT_FALSE(c.Points(1).empty());
    EXPECT_TRUE(c.View3D());
    dvtest::grabToPng(w.get(), "his_stat_odd_histogram_3d");
    w->btnChartAxis->click();
    EXPECT_TRUE(c.View3D());
    EXPECT_FALSE(c.LeftGrid());

    w->btnChart3D->click();
    EXPECT_FALSE(c.View3D());
    w->close();
    auto again = Open();
    EXPECT_FALSE(again->btnChart3D->isChecked()) << "not remembered: up at every start";
    EXPECT_FALSE(again->Chart1->View3D());
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST_F(HisStatWindow, PrintsAndSavesTheViewInFront) {
    dvtest::ScriptedModal modal;
    auto w = Open();
    QTemporaryDir out;
    for (bool chart : {true, false}) {
        ASSERT_TRUE(ClickItem(*w, chart ? "号码和值走势图" : "前区常规统计"));
        ASSERT_EQ(w->ChartShown(), chart);
        const QString pdf = out.path() + (chart ? "/chart.pdf" : "/page.pdf");
        // Printing goes to a PDF file, so the test needs no installed printer and can look at the
        // result.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        ASSERT_TRUE(w->PrintTo(printer));
        EXPECT_TRUE(dv::TTextFile::ReadBytes(pdf).startsWith("%PDF"));
        // The size limit tells a document with content from a nearly empty one, which would also
        // start with the PDF mark.
        EXPECT_GT(QFileInfo(pdf).size(), 2000) << chart;
    }
    // The message about a missing printer can be checked only on a machine that has none, so
    // elsewhere this part is skipped.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        w->btnPrint->click();
        EXPECT_EQ(modal.texts().value(0), dv::TfrmStatBase::NoPrinterText());
    }

    // Save: the chart as a bitmap, the page as a copy beside which its pictures go.
    dv::TModalSeam::ClearLog();
    ASSERT_TRUE(ClickItem(*w, "号码和值走势图"));
    const QString bmp = out.path() + "/chart.bmp";
    // The scripted answer carries the file name the save dialog will return, so it must be set
    // before the button is clicked.
    modal.answer(QMessageBox::Ok, bmp);
    w->btnSave->click();
    ASSERT_FALSE(modal.requests().isEmpty());
    EXPECT_EQ(modal.requests()[0].filter, "位图文件(*.bmp)");
    EXPECT_EQ(modal.requests()[0].fileName, "号码和值走势图");
    const QImage saved(bmp);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), w->Chart1->size());
    ASSERT_TRUE(ClickItem(*w, "Vantiro号码分布图3"));
    const QString htm = out.path() + "/sub/map.htm";
    QDir().mkpath(out.path() + "/sub");
    modal.answer(QMessageBox::Ok, htm);
    w->btnSave->click();
    EXPECT_EQ(dvtest::ReadPage(htm), WorkPage());
    // The page refers to its pictures by relative path, so they must lie in the same subfolders
    // beside the copy for it to show them.
    EXPECT_TRUE(QFileInfo::exists(out.path() + "/sub/ball/red33/1.JPG"));
    // Cancelled: nothing written.
    modal.answer(QMessageBox::Cancel, QString());
    w->btnSave->click();
    // The one file is map.htm from the save before. The pictures are in subfolders, which this
    // listing does not count.
    EXPECT_EQ(QDir(out.path() + "/sub").entryList(QDir::Files).size(), 1);
}

TEST_F(HisStatWindow, FilterDialogsOpenTheWindowOnTheirItem) {
    dvtest::ScriptedModal modal;
    // Registers the window as the one the filter dialogs open; without it the hook answers with
    // its message about the missing window, as the end of the test shows.
    TfrmHisStat::InstallServices();
    struct Case { int id; const char* caption; const char* head; };
    for (const Case& c : {Case{2640, "前区生克关系表", "号码"}, Case{2641, "前区同出号码统计表", "号码"}}) {
        dv::TModalSeam::ClearLog();
        // The checks sit inside the handler, so they would pass unnoticed if no dialog came up.
        // The flag proves that the handler ran to its end.
        bool seen = false;
        modal.onDialog([&](QDialog* d) {
            auto* w = qobject_cast<TfrmHisStat*>(d);
            EXPECT_NE(w, nullptr);
            if (!w) return int(QDialog::Rejected);
            EXPECT_EQ(w->parentWidget(), nullptr) << "the window belongs to the desktop";
            d->show();  // its show step runs as when it is shown for real
            QApplication::processEvents();
            EXPECT_EQ(w->ItemID, c.id);
            EXPECT_EQ(w->ItemCaption, c.caption);
            EXPECT_TRUE(WorkPage().contains(QString("<h1>") + c.caption));
            EXPECT_EQ(w->grpbLeft->currentWidget()->objectName(), "grpAdvanced");
            seen = true;
            return int(QDialog::Rejected);
        });
        dv::TFltDialogHooks::ShowStatItem(c.id);
        EXPECT_TRUE(seen) << c.id;
        EXPECT_EQ(Sys("HisStatLastItemID"), QString::number(c.id));
        EXPECT_EQ(modal.texts(), QStringList{"frmHisStat"});
    }
    // An id the window does not know leaves it on its remembered item.
    TfrmHisStat w;
    w.SetStatItem(99999);
    // This window has not been shown, so its remembered item has not been loaded either and the id
    // is still -1. A query in this state reports that no item is chosen.
    EXPECT_EQ(w.ItemID, -1);
    dv::TModalSeam::ClearLog();
    w.btnQueryClick();
    EXPECT_EQ(modal.texts(), QStringList{dv::TfrmStatBase::NoItemText()});
    // An empty function takes the registration back. This sets up the last check and also keeps
    // the hook from staying installed for later tests.
    dv::TFltDialogHooks::SetStatWindow({});
    dv::TModalSeam::ClearLog();
    dv::TFltDialogHooks::ShowStatItem(2640);
    EXPECT_EQ(modal.texts(), QStringList{dv::TFltDialogHooks::StatWindowMissingText()});
}

// The export runs all items through the window the user has open, then has to return it to the
// item, parameter and points it had before. The test goes on with a cancelled export and with one
// whose folder cannot be created.
TEST_F(HisStatWindow, WebExportWritesEveryItemAndComesBackToTheUsersItem) {
    dvtest::ScriptedModal modal;
    auto w = Open();
    ASSERT_TRUE(ClickItem(*w, "奇号个数走势图"));
    const QString www = dvtest::programFolder() + "/soft/www/";
    // Pages left by an earlier run could satisfy the checks below, so the folder is removed first.
    QDir(www).removeRecursively();
    w->btnCreateAll->click();
    int items = 0;
    for (const auto& g : TfrmHisStat::Groups()) items += int(g.Items.size());
    EXPECT_EQ(items, 66);
    ASSERT_EQ(modal.texts(), QStringList{TfrmHisStat::ExportDoneText(items, www)});
    // Pages numbered in group order across all groups, the hidden back trends included.
    int n = 0;
    for (const auto& g : TfrmHisStat::Groups())
        for (const auto& it : g.Items) {
            ++n;
            const QString page = dvtest::ReadPage(www + QString("VTR%1.htm").arg(n));
            ASSERT_FALSE(page.isEmpty()) << n;
            EXPECT_EQ(dvtest::MarkupFault(page), "") << n;
            const QString pic = QString("pic/VTR%1.png").arg(n);
            // Ids from 100000 up are charts, such as 100501, and lower ones are tables, such as
            // 2006. A page must refer to a picture exactly when its item is a chart.
            EXPECT_EQ(page.contains("<img src=\"" + pic + "\">"), it.Id >= 100000) << n << " " << it.Caption.toStdString();
            if (it.Id >= 100000) {
                const QImage img(www + pic);
                EXPECT_FALSE(img.isNull()) << n;
                EXPECT_GT(img.width(), 300) << n;
            }
        }
    EXPECT_FALSE(QFileInfo::exists(www + "VTR67.htm"));
    EXPECT_TRUE(dvtest::ReadPage(www + "VTR1.htm").contains("<h1>前区号码分布图"));
    EXPECT_TRUE(dvtest::ReadPage(www + "VTR66.htm").contains("<h1>蓝球四分区走势图"));
    EXPECT_TRUE(QFileInfo::exists(www + "ball/blue16/12.JPG")) << "the ball map's pictures go along";
    EXPECT_EQ(w->ItemID, 100501);
    EXPECT_EQ(w->ItemParam, "奇号个数");
    EXPECT_EQ(w->Chart1->Points(0).size(), 29u);
    EXPECT_EQ(Sys("HisStatLastParam"), "奇号个数");

    // A cancel stops the export at once.
    dv::TModalSeam::ClearLog();
    // A zero timer fires when events are next processed, which here happens inside the export. The
    // cancel thus arrives while the export is running, as a click on the progress window's button
    // would.
    QTimer::singleShot(0, [] { dv::ProgressCancel = true; });
    QString folder;
    EXPECT_EQ(w->ExportAllPages(folder), 0);
    EXPECT_TRUE(w->ExportCancelled());
    // The flag is shared by the whole program, so it is put back before the next export starts.
    dv::ProgressCancel = false;

    // A folder that cannot be made ends the export with the error.
    QDir(www).removeRecursively();
    // A plain file under the folder's name makes creating the folder fail on any platform. It is
    // deleted at the end so that later tests can create the folder.
    dv::TTextFile::WriteBytes(dvtest::programFolder() + "/soft/www", "a file in the folder's place");
    w->btnCreateAll->click();
    EXPECT_TRUE(w->ExportFailed());
    ASSERT_EQ(modal.texts().size(), 1);
    EXPECT_TRUE(modal.texts()[0].startsWith("无法建立文件夹：")) << modal.texts()[0].toStdString();
    QFile::remove(dvtest::programFolder() + "/soft/www");
}

TEST_F(HisStatWindow, MediaComparisonRangeQueryAndTheBackNumberBox) {
    // 2024010 and 2024011 have both papers compared first, entered in opposite order. 2024012 and
    // 2024013 have a single paper each, so they can give no difference and must stay out of the
    // chart.
    ASSERT_TRUE(db_->ExecSQL("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend, FsCount, MatchNum) VALUES "
                             "('2024010', '晚报', '01 02 03 04 05 + 01 02', 1, 3), ('2024010', '周刊', '01 02 03 04 05 + 01 02', 1, 1), "
                             "('2024011', '周刊', '01 02 03 04 05 + 01 02', 1, 4), ('2024011', '晚报', '01 02 03 04 05 + 01 02', 1, 2), "
                             "('2024012', '晚报', '01 02 03 04 05 + 01 02', 1, 5), ('2024013', '日报', '01 02 03 04 05 + 01 02', 1, 2)"));
    dvtest::ScriptedModal modal;
    TfrmHisStat w;
    w.ItemCaption = "媒体对比";
    for (bool reversed : {false, true}) {
        w.cbxIssueMin->setCurrentText(reversed ? "2024020" : "2024005");
        w.cbxIssueMax->setCurrentText(reversed ? "2024005" : "2024020");
        // Cleared before each drawing, so that the two points expected below belong to this pass
        // alone.
        w.ClearChartSeries();
        w.DrawMediaCompareChart("晚报", "周刊");
        ASSERT_EQ(w.Chart1->Points(0).size(), 2u) << reversed;
        EXPECT_EQ(w.Chart1->Points(0)[0].Label, "24010");
        EXPECT_EQ(w.Chart1->Points(0)[0].Value, 2);   // 3 - 1
        EXPECT_EQ(w.Chart1->Points(0)[1].Value, -2);  // 2 - 4, whatever order the rows come in
        EXPECT_EQ(w.Minimum, -20000);
        EXPECT_EQ(w.Maximum, 20000);
        EXPECT_EQ(w.Chart1->Title(), "媒体对比\r\n ");
    }
    // No issue with both: an empty chart and the range -6..6.
    w.ClearChartSeries();
    // The second paper has an entry for 2024013 only, an issue the first one lacks, so no
    // difference can be formed.
    w.DrawMediaCompareChart("晚报", "日报");
    EXPECT_TRUE(w.Chart1->Points(0).empty());
    EXPECT_EQ(w.Minimum, -60000);
    EXPECT_EQ(w.Maximum, 60000);
    EXPECT_TRUE(modal.texts().isEmpty());

    // The range query, the boxes taken either way round.
    w.cbxIssueMin->setCurrentText("2024012");
    w.cbxIssueMax->setCurrentText("2024003");
    const TRangeSQL sql = w.BuildIssueRangeSql();
    EXPECT_TRUE(sql.SQL.endsWith("DESC"));
    // The parameters stand from older to newer whichever way the boxes are filled, as a range
    // condition needs. The typed direction is carried by the sort order, here DESC.
    EXPECT_EQ(sql.Params, QVariantList({"2024003", "2024012"}));

    // The back-number box keeps its state from one window to the next.
    w.chkIncBlue->setChecked(false);
    w.show();
    w.close();
    TfrmHisStat again;
    EXPECT_FALSE(again.chkIncBlue->isChecked());
    EXPECT_TRUE(again.IncludeBack) << "the history window always counts the back numbers";
}

// Runs all items in the chart view and again in the table view on a range of one issue that has no
// draw. Each must finish as a valid report without points or draw rows, and none may raise a
// message.
TEST_F(HisStatWindow, ARangeWithoutDrawsGivesEmptyReportsOfEveryItem) {
    dvtest::ScriptedModal modal;
    auto w = Open();
    for (bool chart : {true, false}) {
        (chart ? w->btnChartZST : w->btnHtmlTable)->click();
        for (const auto& g : TfrmHisStat::Groups())
            for (const auto& it : g.Items) {
                // Both boxes are set again before each item, so every run starts from the undrawn
                // issue, whatever the item before it did to the range.
                w->cbxIssueMin->setCurrentText("2024031");  // the current issue, not drawn yet
                w->cbxIssueMax->setCurrentText("2024031");
                w->RunItem(it);
                EXPECT_TRUE(w->LastReportOk()) << it.Caption.toStdString();
                if (w->ChartShown()) {
                    for (int s = 0; s < TStatChartView::kSeriesCount; ++s)
                        EXPECT_TRUE(w->Chart1->Points(s).empty()) << it.Caption.toStdString();
                } else {
                    EXPECT_FALSE(WorkPage().contains("<td nowrap height=\"20\">2024")) << it.Caption.toStdString();
                }
            }
    }
    ASSERT_TRUE(ClickItem(*w, "奇号个数走势图"));
    // The loop ended with the table view chosen, so the item comes up as a page. Without values
    // there is no minimum or maximum, shown as "-", and the average is given as 0, with no
    // division by the number of draws.
    EXPECT_EQ(dvtest::PageRows(WorkPage()).back().value(1), "最小值：-, 最大值：-, 平均值：0");
    EXPECT_TRUE(modal.texts().isEmpty()) << modal.texts().join("|").toStdString();
}

} // namespace
