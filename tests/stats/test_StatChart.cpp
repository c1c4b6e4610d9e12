// The statistics chart: series kept by index, one category axis of the labels, thinned labels,
// colours as the settings store them, and a picture that shows the chart.
#include "dv_test_support.h"

#include "unt_StatChart.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QDir>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <gtest/gtest.h>

using dv::TStatChartView;

namespace {

QString Issue(int n) { return QString("24%1").arg(n, 3, 10, QChar('0')); }

} // namespace

TEST(StatChart, SeriesAreKeptByIndexWithTheirKindsAndColours) {
    TStatChartView chart;
    struct Case { int index; const char* name; QRgb colour; bool bar; Qt::PenStyle style; };
    const Case cases[] = {
        {0, "Series1", 0xFF0000, false, Qt::SolidLine}, {1, "Series2", 0xFF8040, true, Qt::SolidLine},
        {2, "Series4", 0x0000FF, false, Qt::DotLine},   {3, "Series3", 0x00FF80, false, Qt::SolidLine},
        {4, "Series5", 0xFF8000, false, Qt::SolidLine}, {5, "Series6", 0x008080, false, Qt::SolidLine},
        {6, "Series7", 0xFF00FF, false, Qt::SolidLine}, {7, "Series8", 0x808040, false, Qt::SolidLine},
        {8, "Series9", 0xFF0000, false, Qt::SolidLine},
    };
    for (const Case& c : cases) {
        QAbstractSeries* s = chart.Series(c.index);
        ASSERT_NE(s, nullptr) << c.index;
        EXPECT_EQ(s->name(), c.name);
        EXPECT_EQ(chart.SeriesColour(c.index).rgb() & 0xFFFFFF, c.colour) << c.index;
        EXPECT_EQ(s->type() == QAbstractSeries::SeriesTypeBar, c.bar) << c.index;
        if (auto* line = qobject_cast<QLineSeries*>(s)) { EXPECT_EQ(line->pen().style(), c.style) << c.index; }
    }
    EXPECT_EQ(chart.Series(9), nullptr);

    // Points go to the series named by the index; labels share one axis in order of arrival.
    chart.AddPoint(0, Issue(1), 3);
    chart.AddPoint(2, Issue(1), 5);
    chart.AddPoint(0, Issue(2), 1.5);
    chart.AddPoint(2, Issue(3), 4);
    chart.Refresh();
    EXPECT_EQ(chart.Categories(), QStringList({Issue(1), Issue(2), Issue(3)}));
    auto* s0 = qobject_cast<QLineSeries*>(chart.Series(0));
    auto* s2 = qobject_cast<QLineSeries*>(chart.Series(2));
    EXPECT_EQ(s0->points(), QList<QPointF>({{0, 3}, {1, 1.5}}));
    EXPECT_EQ(s2->points(), QList<QPointF>({{0, 5}, {2, 4}}));
    EXPECT_TRUE(chart.ValueMarksShown(0));
    EXPECT_GE(chart.AxisY()->max(), 5.0);
    EXPECT_LE(chart.AxisY()->min(), 1.5);

    // Bars take the value at their label's place.
    chart.ClearSeries();
    chart.AddPoint(1, "2", 4);
    chart.AddPoint(1, "5", 7);
    chart.Refresh();
    auto* bars = qobject_cast<QBarSeries*>(chart.Series(1));
    ASSERT_EQ(bars->barSets().size(), 1);
    EXPECT_EQ(bars->barSets()[0]->count(), 2);
    EXPECT_EQ(bars->barSets()[0]->at(1), 7);
    EXPECT_TRUE(s0->points().isEmpty());
    EXPECT_EQ(chart.LabelAngle(), 0);  // short labels stay level
    EXPECT_EQ(chart.AxisY()->min(), 0);
}

TEST(StatChart, CategoryLabelsAreThinnedToTheWidthAndTheNewestAlwaysShows) {
    TStatChartView chart;
    chart.resize(700, 400);
    chart.show();
    for (int n : {30, 40, 300, 7}) {
        chart.ClearSeries();
        for (int i = 1; i <= n; ++i) chart.AddPoint(0, Issue(i), i % 5);
        chart.Refresh();
        QApplication::processEvents();
        const QStringList shown = chart.ShownLabels();
        chart.grab().save(QString("/tmp/dv-test-pictures/labels_%1.png").arg(n));
        ASSERT_FALSE(shown.isEmpty()) << n;
        EXPECT_EQ(shown.last(), Issue(n)) << n;
        // The axis holds exactly what is shown: nothing of the earlier report stays behind.
        EXPECT_EQ(chart.AxisX()->categoriesLabels(), shown) << n;
        EXPECT_EQ(chart.LabelAngle(), -90) << n;  // issue labels stand upright
        // Upright labels need about a line's height each: no more than the width holds.
        EXPECT_LE(shown.size(), 700 / 14) << n;
        if (n <= 7) { EXPECT_EQ(shown.size(), n); }
        // Value marks only while they can be read.
        EXPECT_EQ(chart.ValueMarksShown(0), n <= 100) << n;
    }
}

TEST(StatChart, ColoursReadAsTheSettingsStoreThemAndThePictureShowsTheChart) {
    struct Case { int setting; QRgb rgb; };
    for (const Case& c : {Case{255, 0xFF0000}, Case{16777215, 0xFFFFFF}, Case{4227327, 0xFF8040}, Case{8453888, 0x00FF80},
                          Case{33023, 0xFF8000}}) {
        EXPECT_EQ(dv::ColorFromSetting(c.setting).rgb() & 0xFFFFFF, c.rgb) << c.setting;
        EXPECT_EQ(dv::ColorToSetting(QColor(c.rgb)), c.setting);
    }
    TStatChartView chart;
    chart.resize(640, 400);
    chart.SetTitle("大号个数走势图\r\n ");
    EXPECT_EQ(chart.Title(), "大号个数走势图\r\n ");
    for (int i = 1; i <= 12; ++i) chart.AddPoint(0, Issue(i), (i * 7) % 5);
    chart.Refresh();
    chart.SetPanelColour(QColor(0xFF, 0xFF, 0xE0));
    const QImage pic = chart.Picture();
    ASSERT_FALSE(pic.isNull());
    EXPECT_EQ(pic.size(), QSize(640, 400));
    int red = 0;
    for (int y = 0; y < pic.height(); y += 2)
        for (int x = 0; x < pic.width(); x += 2) {
            const QColor c = pic.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
        }
    EXPECT_GT(red, 100) << "the red trend line is drawn";
    EXPECT_EQ(pic.pixelColor(2, 2).rgb() & 0xFFFFFF, 0xFFFFE0u) << "the panel colour";
    pic.save(QDir::tempPath() + "/dv-test-pictures/stat_chart.png");
}

namespace {

// Where a value of a series lies in the view's picture.
QPoint PixelOf(TStatChartView& chart, QPointF value, int series) {
    QChart* c = chart.chart();
    const QPointF scene = c->mapToScene(c->mapToPosition(value, chart.Series(series)));
    return chart.mapFromScene(scene) + chart.viewport()->pos();
}

QRgb Rgb(const QImage& img, QPoint at) { return img.pixel(at) & 0xFFFFFF; }

} // namespace

TEST(StatChart, TheThreeDimensionalViewAddsDepthFacesAndLeavesTheFrontAsItWas) {
    const QColor panel(0xFF, 0xFF, 0xE0);
    const double values[] = {3, 7, 5, 9, 2, 6};
    TStatChartView chart;
    chart.resize(640, 400);
    chart.SetBackgroundPicture(false);  // a plain panel, so that the background is one colour
    chart.SetPanelColour(panel);
    for (int i = 0; i < 6; ++i) chart.AddPoint(1, Issue(i + 1), values[i]);
    chart.Refresh();
    EXPECT_FALSE(chart.View3D()) << "flat at start";
    const QImage flat = chart.Picture();
    chart.SetView3D(true);
    EXPECT_TRUE(chart.View3D());
    const QImage deep = chart.Picture();
    ASSERT_EQ(flat.size(), deep.size());
    flat.save(QDir::tempPath() + "/dv-test-pictures/stat_chart_bars_2d.png");
    deep.save(QDir::tempPath() + "/dv-test-pictures/stat_chart_bars_3d.png");

    const int d = chart.Depth();
    EXPECT_GE(d, TStatChartView::kMinDepth);
    EXPECT_LE(d, TStatChartView::kMaxDepth);
    const QRgb bg = panel.rgb() & 0xFFFFFF;
    const QColor bar = chart.SeriesColour(1);
    for (int k = 0; k < 6; ++k) {
        const QPoint topLeft = PixelOf(chart, {k - 0.3, values[k]}, 1);
        const QPoint bottomRight = PixelOf(chart, {k + 0.3, 0}, 1);
        const int midY = (topLeft.y() + bottomRight.y()) / 2;
        // The front of the bar is the flat one, pixel for pixel.
        const QRect front = QRect(topLeft, bottomRight).adjusted(2, 2, -2, -2);
        int changed = 0;
        for (int y = front.top(); y <= front.bottom(); ++y)
            for (int x = front.left(); x <= front.right(); ++x) changed += flat.pixel(x, y) != deep.pixel(x, y);
        EXPECT_EQ(changed, 0) << "bar " << k;
        EXPECT_EQ(Rgb(deep, front.center()), bar.rgb() & 0xFFFFFF) << "bar " << k;
        // Right of the bar: its side face, darker than the front; above its top edge, its top face.
        const QPoint side(bottomRight.x() + d / 2, midY);
        const QPoint top(topLeft.x() + d / 2 + 4, topLeft.y() - d / 2);
        EXPECT_EQ(Rgb(flat, side), bg) << "bar " << k;
        EXPECT_EQ(Rgb(deep, side), bar.darker(150).rgb() & 0xFFFFFF) << "bar " << k;
        EXPECT_EQ(Rgb(flat, top), bg) << "bar " << k;
        EXPECT_EQ(Rgb(deep, top), bar.darker(118).rgb() & 0xFFFFFF) << "bar " << k;
        // Past the depth the panel shows through in both.
        const QPoint beyond(bottomRight.x() + d + 4, midY);
        EXPECT_EQ(Rgb(deep, beyond), bg) << "bar " << k;
        // The floor between the bars, at half the depth above the axis.
        const QPoint floor(bottomRight.x() + d + 4, bottomRight.y() - d / 2);
        EXPECT_EQ(Rgb(flat, floor), bg) << "bar " << k;
        EXPECT_EQ(Rgb(deep, floor), panel.darker(112).rgb() & 0xFFFFFF) << "bar " << k;
    }
    // Nothing changes outside the plot area and the depth behind it: axes, labels and title stay.
    const QRectF plot = chart.chart()->mapRectToScene(chart.chart()->plotArea());
    const QRect zone =
        QRect(chart.mapFromScene(plot.topLeft()), chart.mapFromScene(plot.bottomRight())).translated(chart.viewport()->pos());
    const QRect depthZone = zone.adjusted(-1, -d - 1, d + 1, 1);
    int outside = 0;
    for (int y = 0; y < flat.height(); ++y)
        for (int x = 0; x < flat.width(); ++x)
            if (flat.pixel(x, y) != deep.pixel(x, y) && !depthZone.contains(x, y)) ++outside;
    EXPECT_EQ(outside, 0);

    // Printing draws the same depth.
    QImage printed(chart.viewport()->size(), QImage::Format_RGB32);
    {
        QPainter p(&printed);
        chart.PaintTo(p, QRectF(QPointF(0, 0), printed.size()));
    }
    const QPoint side = PixelOf(chart, {0.3, values[0] / 2}, 1) - chart.viewport()->pos() + QPoint(d / 2, 0);
    EXPECT_EQ(Rgb(printed, side), bar.darker(150).rgb() & 0xFFFFFF);

    // Off again, the picture is the flat one.
    chart.SetView3D(false);
    EXPECT_EQ(chart.Picture(), flat);
}

TEST(StatChart, LinesBecomeRibbonsInTheThreeDimensionalView) {
    TStatChartView chart;
    chart.resize(640, 400);
    chart.SetBackgroundPicture(false);
    chart.SetLineWidth(3);  // a line solid enough to be found pixel by pixel
    for (int i = 0; i < 8; ++i) chart.AddPoint(0, Issue(i + 1), i < 4 ? 4 : 2);
    chart.Refresh();
    const QImage flat = chart.Picture();
    chart.SetView3D(true);
    const QImage deep = chart.Picture();
    deep.save(QDir::tempPath() + "/dv-test-pictures/stat_chart_line_3d.png");
    const int d = chart.Depth();
    // Halfway along a level stretch, just behind the line: the ribbon, reddish; flat, the panel.
    for (double x : {0.5, 1.5, 2.5, 4.5, 5.5, 6.5}) {
        const QPoint on = PixelOf(chart, {x, x < 4 ? 4.0 : 2.0}, 0);
        const QPoint behind = on + QPoint(d / 2, -d / 2);
        EXPECT_EQ(Rgb(flat, behind), 0xFFFFFFu) << x;
        const QColor c = deep.pixelColor(behind);
        EXPECT_TRUE(c.red() > 200 && c.green() < 200 && c.green() == c.blue()) << x << " " << c.name().toStdString();
        // The line itself is where it was, drawn over its ribbon.
        for (const QImage* img : {&flat, &deep}) {
            const QColor line = img->pixelColor(on);
            EXPECT_TRUE(line.red() > 200 && line.green() < 80) << x << " " << line.name().toStdString();
        }
    }
}
