#pragma once
// The bar and line charts of the result and media windows on Qt Charts: one series, a label
// under every point, the value shown on it.
#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

class QChartView;
class QWidget;

namespace dv {

class TBarChart {
public:
    // A chart view with an empty chart, titled, without legend.
    static QChartView* Create(QWidget* parent, const QString& title, const QString& objectName);
    // Replaces the chart's series by one bar series (labels and values of the same length).
    static void SetBars(QChartView* view, const QStringList& labels, const std::vector<double>& values,
                        const QColor& colour = QColor(0xFF, 0x80, 0x40));
    // Replaces the chart's series by one line series.
    static void SetLine(QChartView* view, const QStringList& labels, const std::vector<double>& values,
                        const QColor& colour = Qt::red);
    static void Clear(QChartView* view);
    static void SetTitle(QChartView* view, const QString& title);
    // The values of the chart's first series, and the labels under the axis (with many points
    // only every few points has one).
    static std::vector<double> Values(const QChartView* view);
    static QStringList Labels(const QChartView* view);
};

} // namespace dv
