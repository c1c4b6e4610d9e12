#pragma once
// The chart of the statistics windows: nine series kept by index, as the report code addresses
// them (0 red line, 1 bars, 2 dotted blue line, 3-7 five more lines, 8 a ninth line), one
// category axis of the labels the points carry (issues, histogram values), a value axis, the
// panel colour and a background picture drawn in the middle. Reports add their points by
// index and call Refresh once; the chart is built from what the series hold.
#include "unt_StatReport.h"

#include <QChartView>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <array>
#include <vector>

class QAbstractSeries;
class QBarSeries;
class QBarSet;
class QCategoryAxis;
class QLineSeries;
class QValueAxis;
class QPainter;

namespace dv {

// A colour of the settings file: 0x00BBGGRR, as the settings store colours.
QColor ColorFromSetting(int value);
int ColorToSetting(const QColor& colour);

class TStatChartView : public QChartView {
    Q_OBJECT
public:
    static constexpr int kSeriesCount = 9;
    static constexpr int kBarSeries = 1;
    static constexpr int kMinDepth = 5;
    static constexpr int kMaxDepth = 10;
    // Series names by index (the order in which the reports address them).
    static QString SeriesName(int index);

    explicit TStatChartView(QWidget* parent = nullptr);
    ~TStatChartView() override;

    // --- what the series hold ---------------------------------------------------------
    void ClearSeries();
    void ClearSeries(int index);
    // A point (a bar for series 1) at the label's place on the category axis; a label seen for
    // the first time gets the next place.
    void AddPoint(int index, const QString& label, double value);
    const std::vector<TChartPoint>& Points(int index) const;
    const QStringList& Categories() const { return categories_; }
    // Puts what the series hold on the chart: axes, ranges, value marks.
    void Refresh();

    // Title lines as the reports give them ("caption\r\n ").
    void SetTitle(const QString& title);
    QString Title() const { return title_; }

    // --- look ---------------------------------------------------------------------------
    void SetPanelColour(const QColor& colour);
    QColor PanelColour() const { return panel_; }
    // The pen width of every line series.
    void SetLineWidth(int width);
    int PenWidth(int index) const;
    void SetPenWidth(int index, int width);
    void SetSeriesColour(int index, const QColor& colour);
    QColor SeriesColour(int index) const;
    void SetBackgroundPicture(bool on);
    bool BackgroundPicture() const { return picture_; }
    void SetLeftGrid(bool on);
    bool LeftGrid() const;
    // The chart drawn with depth: bars as boxes, lines as ribbons, the plot area with its
    // floor, left wall and back wall. The front stays as the flat chart draws it.
    void SetView3D(bool on);
    bool View3D() const { return view3D_; }
    // How far (pixels, right and up) the back of the chart lies behind its front.
    int Depth() const;
    // The labels of the category axis, thinned so that they do not overlap; turned upright
    // when they are long.
    QStringList ShownLabels() const { return shownLabels_; }
    int LabelAngle() const;
    bool ValueMarksShown(int index) const;

    // --- output ---------------------------------------------------------------------------
    // The chart as it stands, as a picture of the view's size (at least 320 x 200).
    QImage Picture();
    // Draws the chart over the rectangle (printing).
    void PaintTo(QPainter& painter, const QRectF& target);

    QAbstractSeries* Series(int index) const;
    QValueAxis* AxisY() const { return axisY_; }
    QCategoryAxis* AxisX() const { return axisX_; }

Q_SIGNALS:
    // A line series was clicked (bars are not reported).
    void SeriesClicked(int index);

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TSlot {
        std::vector<TChartPoint> Points;
        QColor Colour;
        Qt::PenStyle Style = Qt::SolidLine;
        int Width = 1;
    };
    void ApplyPen(int index);
    void UpdateAxisX();
    void DrawDepth(QPainter* painter);
    int Place(const QString& label);

    std::array<TSlot, kSeriesCount> slots_;
    std::array<QLineSeries*, kSeriesCount> lines_{};  // null at the bar index
    QBarSeries* bars_ = nullptr;
    QBarSet* barSet_ = nullptr;
    QCategoryAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    QStringList categories_;
    QHash<QString, int> places_;
    QStringList shownLabels_;
    QString title_;
    QColor panel_ = Qt::white;
    bool picture_ = true;
    bool view3D_ = false;
    QImage backImage_;
};

} // namespace dv
