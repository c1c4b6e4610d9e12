#pragma once
// What a statistics chart shows: the values and labels of one of its series.
#include "unt_StatChart.h"

#include <QStringList>
#include <vector>

namespace dvtest {

inline std::vector<double> ChartValues(const dv::TStatChartView* view, int series) {
    std::vector<double> out;
    for (const dv::TChartPoint& p : view->Points(series)) out.push_back(p.Value);
    return out;
}

inline QStringList ChartLabels(const dv::TStatChartView* view, int series) {
    QStringList out;
    for (const dv::TChartPoint& p : view->Points(series)) out << p.Label;
    return out;
}

} // namespace dvtest
