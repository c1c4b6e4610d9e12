/*
 * Shows one list of values as bars or as a line in a chart view and reads it back from there. No
 * copy is kept beside the chart: its series and axes hold the data. SetBars and SetLine both empty
 * the chart, add their new series and then let AddAxes build the axes, in that order, because a
 * series can take an axis once both belong to the same chart.
 */
#include "unt_BarChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCategoryAxis>
#include <QChartView>
#include <QLineSeries>
#include <QLinearGradient>
#include <QValueAxis>
#include <algorithm>

namespace dv {
namespace {

// Removed axes pass to the caller, unlike the series, which the chart deletes itself, so they are
// deleted here. The loop runs over a copy of the axis list, so the chart's own list may shrink
// meanwhile.
void ClearChart(QChart* c) {
    c->removeAllSeries();
    for (QAbstractAxis* a : c->axes()) {
        c->removeAxis(a);
        delete a;
    }
}

void AddAxes(QChart* c, QAbstractSeries* s, const QStringList& labels, double max) {
    QAbstractAxis* xAxis = nullptr;
    if (labels.size() <= 36) {
        auto* x = new QBarCategoryAxis;
        x->append(labels);
        if (labels.size() > 20) {
            QFont f = x->labelsFont();
            f.setPointSizeF(std::max(6.0, f.pointSizeF() - 1.5));
            x->setLabelsFont(f);
        }
        xAxis = x;
    } else {
        // Too many points for a label each: every few points one, on the point itself.
        auto* x = new QCategoryAxis;
        x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // Points sit at 0, 1, 2 and so on; half a unit on both sides keeps the first and the last
        // off the frame.
        x->setRange(-0.5, double(labels.size()) - 0.5);
        // Rounded up, so at most 20 labels are set: 37 points give step 2 and 19 labels, 100
        // points give step 5 and 20 labels.
        const int step = int((labels.size() + 19) / 20);
        for (int i = 0; i < labels.size(); i += step) x->append(labels[i], double(i));
        x->setGridLineVisible(false);
        xAxis = x;
    }
    auto* y = new QValueAxis;
    // 15 percent of headroom leaves room for the value texts above the highest point: 20 gives 23
    // before rounding. With no values or only zeros the range is 0 to 1, not an empty one.
    y->setRange(0, max > 0 ? max * 1.15 : 1);
    y->applyNiceNumbers();
    // Counts are whole numbers: a small range gets one tick per unit, not repeated labels.
    if (y->max() <= 10) y->setTickCount(std::max(2, int(y->max()) + 1));
    y->setLabelFormat(QStringLiteral("%.0f"));
    c->addAxis(xAxis, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    s->attachAxis(xAxis);
    s->attachAxis(y);
}

} // namespace

QChartView* TBarChart::Create(QWidget* parent, const QString& title, const QString& objectName) {
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont f = chart->titleFont();
    f.setBold(true);
    chart->setTitleFont(f);
    chart->setTitleBrush(QBrush(Qt::blue));
    chart->legend()->hide();
    chart->setBackgroundBrush(Qt::white);
    // The plot's background picture: a pale wash from the top.
    QLinearGradient g(0, 0, 0, 1);
    // In this mode the gradient's 0 to 1 spans the painted area, so the wash fits the plot at any
    // size.
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, QColor(0xF4, 0xF8, 0xFF));
    g.setColorAt(1, QColor(0xFF, 0xFF, 0xF2));
    chart->setPlotAreaBackgroundBrush(g);
    chart->setPlotAreaBackgroundVisible(true);
    auto* view = new QChartView(chart, parent);
    view->setObjectName(objectName);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

void TBarChart::SetBars(QChartView* view, const QStringList& labels, const std::vector<double>& values,
                        const QColor& colour) {
    QChart* c = view->chart();
    ClearChart(c);
    auto* set = new QBarSet(QString());
    set->setColor(colour);
    set->setLabelColor(Qt::black);
    for (double v : values) set->append(v);
    auto* series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(values.size() <= 40);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    // With the default of six significant digits 1234567 would be shown in exponent form.
    series->setLabelsPrecision(12);
    c->addSeries(series);
    AddAxes(c, series, labels, values.empty() ? 0 : *std::max_element(values.begin(), values.end()));
}

void TBarChart::SetLine(QChartView* view, const QStringList& labels, const std::vector<double>& values,
                        const QColor& colour) {
    QChart* c = view->chart();
    ClearChart(c);
    auto* series = new QLineSeries;
    series->setColor(colour);
    series->setPointsVisible(true);
    series->setPointLabelsVisible(values.size() <= 60);
    series->setPointLabelsFormat(QStringLiteral("@yPoint"));
    // The index is the x value, which fits both axis kinds of AddAxes: either one has point i at
    // i.
    for (size_t i = 0; i < values.size(); ++i) series->append(double(i), values[i]);
    c->addSeries(series);
    AddAxes(c, series, labels, values.empty() ? 0 : *std::max_element(values.begin(), values.end()));
}

void TBarChart::Clear(QChartView* view) { ClearChart(view->chart()); }

void TBarChart::SetTitle(QChartView* view, const QString& title) { view->chart()->setTitle(title); }

std::vector<double> TBarChart::Values(const QChartView* view) {
    std::vector<double> out;
    const QList<QAbstractSeries*> series = view->chart()->series();
    if (series.isEmpty()) return out;
    if (auto* bars = qobject_cast<QBarSeries*>(series.first())) {
        if (!bars->barSets().isEmpty()) {
            const QBarSet* set = bars->barSets().first();
            for (int i = 0; i < set->count(); ++i) out.push_back(set->at(i));
        }
    } else if (auto* line = qobject_cast<QLineSeries*>(series.first())) {
        for (const QPointF& p : line->points()) out.push_back(p.y());
    }
    return out;
}

// A thinned axis gives back fewer labels than Values gives values, so the two lists cannot be
// paired by index then: 100 points have 20 labels.
QStringList TBarChart::Labels(const QChartView* view) {
    for (QAbstractAxis* a : view->chart()->axes(Qt::Horizontal))
        if (auto* x = qobject_cast<QBarCategoryAxis*>(a)) return x->categories();
        else if (auto* v = qobject_cast<QCategoryAxis*>(a)) return v->categoriesLabels();
    return {};
}

} // namespace dv
