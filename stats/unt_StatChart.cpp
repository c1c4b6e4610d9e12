/*
 * Holds the points of nine series by index and draws them as a chart, flat or with depth. AddPoint
 * and ClearSeries change just the stored points and labels; Refresh then carries them over to the
 * Qt series and fits both axes. Labels are shared by all series: each has one whole-number place
 * on the category axis, and lines and bars meet there. Colours and widths live in the slots and
 * are pushed to the Qt objects when set. The panel, picture and depth faces are painted in
 * drawBackground, beneath the chart's own items.
 */
#include "unt_StatChart.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFont>
#include <QLineSeries>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace dv {

// Red sits in the lowest byte: 0x00FF8040 becomes red 64, green 128, blue 255. The top byte is
// ignored.
QColor ColorFromSetting(int value) {
    const auto v = uint32_t(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The reverse of ColorFromSetting; the alpha of the colour is dropped.
int ColorToSetting(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

namespace {

// The starting look of a series. The colours carry no alpha byte, which QColor ignores when built
// from a QRgb, so they come out opaque. The name does not follow the index: index 2 is Series4 and
// index 3 is Series3.
struct TSeriesDef {
    const char* Name;
    QRgb Colour;
    Qt::PenStyle Style;
};

// Index order is the order the reports address the series in.
const TSeriesDef kDefs[TStatChartView::kSeriesCount] = {
    {"Series1", 0xFF0000, Qt::SolidLine}, {"Series2", 0xFF8040, Qt::SolidLine}, {"Series4", 0x0000FF, Qt::DotLine},
    {"Series3", 0x00FF80, Qt::SolidLine}, {"Series5", 0xFF8000, Qt::SolidLine}, {"Series6", 0x008080, Qt::SolidLine},
    {"Series7", 0xFF00FF, Qt::SolidLine}, {"Series8", 0x808040, Qt::SolidLine}, {"Series9", 0xFF0000, Qt::SolidLine},
};

// Value marks stay readable up to this many points a series.
constexpr size_t kMaxMarkedPoints = 100;

// The picture behind the chart: a few pale balls and the program's name.
QImage MakeBackImage() {
    // Transparent outside the drawing, so that the panel colour shows through whatever it is set
    // to.
    QImage img(260, 150, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0xD0, 0x30, 0x30), QColor(0xE0, 0x90, 0x20), QColor(0x30, 0x60, 0xD0)};
    for (int i = 0; i < 3; ++i) {
        // The three circles span 40 to 220, which centres them in the width of 260.
        const QRectF r(40 + i * 64, 10, 52, 52);
        QRadialGradient g(r.center() - QPointF(8, 8), 34);
        g.setColorAt(0, colours[i].lighter(180));
        g.setColorAt(1, colours[i]);
        p.setOpacity(0.16);
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawEllipse(r);
    }
    p.setOpacity(0.14);
    QFont f = p.font();
    f.setPixelSize(34);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x20, 0x40, 0x80));
    p.drawText(QRect(0, 70, 260, 70), Qt::AlignCenter, QStringLiteral("dediVantiro"));
    return img;
}

} // namespace

// An index out of range gives a null string.
QString TStatChartView::SeriesName(int index) {
    return index >= 0 && index < kSeriesCount ? QString::fromLatin1(kDefs[index].Name) : QString();
}

// Builds the chart once; later calls just change what is in it. The chart owns the axes and
// series, the bar series owns its set, and the view owns the chart, so the pointers kept here
// merely refer to them.
TStatChartView::TStatChartView(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("Chart1"));
    setRenderHint(QPainter::Antialiasing);
    backImage_ = MakeBackImage();
    auto* c = new QChart;
    c->legend()->hide();
    c->setBackgroundVisible(false);       // the view paints the panel and its picture
    c->setPlotAreaBackgroundVisible(false);
    // Room on the right for the depth of the three-dimensional view, kept in the flat one too so
    // that the front stands in the same place in both.
    c->setMargins(QMargins(6, 4, 6 + kMaxDepth, 4));
    QFont tf = c->titleFont();
    tf.setBold(true);
    tf.setPointSize(std::max(tf.pointSize(), 10));
    c->setTitleFont(tf);
    c->setTitleBrush(QColor(Qt::blue));
    axisX_ = new QCategoryAxis;
    // Puts a label at its value instead of the middle of a range, so it stands under the bar or
    // point with that whole number.
    axisX_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisX_->setGridLineVisible(false);
    axisY_ = new QValueAxis;
    axisY_->setLabelFormat(QStringLiteral("%g"));
    // The axes must be in the chart before a series can be attached to them, and so must the
    // series itself.
    c->addAxis(axisX_, Qt::AlignBottom);
    c->addAxis(axisY_, Qt::AlignLeft);
    for (int i = 0; i < kSeriesCount; ++i) {
        slots_[size_t(i)].Colour = QColor(kDefs[i].Colour);
        slots_[size_t(i)].Style = kDefs[i].Style;
        // The bar index gets its own objects, and its entry in lines_ stays null. Code that walks
        // lines_ has to allow for that.
        if (i == kBarSeries) {
            bars_ = new QBarSeries;
            bars_->setName(SeriesName(i));
            barSet_ = new QBarSet(SeriesName(i));
            barSet_->setColor(slots_[size_t(i)].Colour);
            barSet_->setBorderColor(slots_[size_t(i)].Colour.darker(130));
            barSet_->setLabelColor(QColor(0x40, 0x20, 0x00));
            bars_->append(barSet_);
            bars_->setBarWidth(0.6);
            bars_->setLabelsVisible(true);
            bars_->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
            c->addSeries(bars_);
            bars_->attachAxis(axisX_);
            bars_->attachAxis(axisY_);
            continue;
        }
        auto* s = new QLineSeries;
        s->setName(SeriesName(i));
        s->setPointsVisible(true);
        s->setMarkerSize(4);
        s->setPointLabelsFormat(QStringLiteral("@yPoint"));
        // Lets the mark of a point near the edge of the plot be drawn in full.
        s->setPointLabelsClipping(false);
        QFont lf = s->pointLabelsFont();
        lf.setPointSize(7);
        s->setPointLabelsFont(lf);
        c->addSeries(s);
        s->attachAxis(axisX_);
        s->attachAxis(axisY_);
        lines_[size_t(i)] = s;
        connect(s, &QXYSeries::clicked, this, [this, i] { Q_EMIT SeriesClicked(i); });
        // Needs both the slot and the entry in lines_ filled in, so it comes last.
        ApplyPen(i);
    }
    setChart(c);
    // The depth faces reach past the items that change; repaint the whole view.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    SetLeftGrid(true);
    // Comes after setChart, because it measures the plot through chart().
    Refresh();
}

TStatChartView::~TStatChartView() = default;

// Gives null for an index out of range.
QAbstractSeries* TStatChartView::Series(int index) const {
    if (index == kBarSeries) return bars_;
    return index >= 0 && index < kSeriesCount ? lines_[size_t(index)] : nullptr;
}

// Carries a slot's colour, style and width over to its line. It returns early for the bars, which
// have no line. The index is not checked for range here, so callers must do it.
void TStatChartView::ApplyPen(int index) {
    QLineSeries* s = lines_[size_t(index)];
    if (!s) return;
    const TSlot& slot = slots_[size_t(index)];
    QPen pen(slot.Colour);
    pen.setWidth(slot.Width);
    pen.setStyle(slot.Style);
    s->setPen(pen);
    s->setColor(slot.Colour);
    s->setPointLabelsColor(slot.Colour.darker(150));
    // Square points, as small as the line allows.
    const int side = std::max(4, slot.Width + 3);
    QImage marker(side, side, QImage::Format_ARGB32_Premultiplied);
    marker.fill(slot.Colour);
    s->setMarkerSize(side);
    s->setLightMarker(marker);
}

// Drops the labels together with the points. The two must go together, since a point without a
// place for its label could not be positioned. The chart shows the old data until Refresh.
void TStatChartView::ClearSeries() {
    for (int i = 0; i < kSeriesCount; ++i) slots_[size_t(i)].Points.clear();
    categories_.clear();
    places_.clear();
}

// Keeps the labels, since other series may use them. The places on the axis therefore stay, even
// those that just this series had.
void TStatChartView::ClearSeries(int index) {
    if (index >= 0 && index < kSeriesCount) slots_[size_t(index)].Points.clear();
}

// Keeps categories_ and places_ in step: the place of a label is its index in the list. Labels A,
// B, A give 0, 1, 0, so the list holds no duplicates.
int TStatChartView::Place(const QString& label) {
    auto it = places_.constFind(label);
    if (it != places_.constEnd()) return *it;
    const int at = int(categories_.size());
    categories_ << label;
    places_.insert(label, at);
    return at;
}

void TStatChartView::AddPoint(int index, const QString& label, double value) {
    // Checked before Place, so that a rejected point does not leave an empty place on the axis.
    if (index < 0 || index >= kSeriesCount) return;
    Place(label);
    slots_[size_t(index)].Points.push_back({label, value});
}

// The reference is to live storage: adding points to the series or clearing it can invalidate what
// a caller holds.
const std::vector<TChartPoint>& TStatChartView::Points(int index) const {
    static const std::vector<TChartPoint> none;
    return index >= 0 && index < kSeriesCount ? slots_[size_t(index)].Points : none;
}

// Rebuilds the chart from the slots. One pass fills the Qt series and gathers the lowest and
// highest value for the value axis.
void TStatChartView::Refresh() {
    double lo = 0, hi = 0;
    bool any = false;
    auto see = [&](double v) {
        // The first value replaces the starting zeros, so a chart of values around 500 is not
        // stretched down to 0.
        if (!any) lo = hi = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        any = true;
    };
    for (int i = 0; i < kSeriesCount; ++i) {
        const TSlot& slot = slots_[size_t(i)];
        if (i == kBarSeries) {
            // A bar set goes by position, so every category needs an entry, and labels without a
            // bar get 0. If a label was added twice, the last value wins. Lines keep both points.
            QList<qreal> values(categories_.size(), 0.0);
            for (const TChartPoint& p : slot.Points) values[places_.value(p.Label)] = p.Value;
            if (barSet_->count() > 0) barSet_->remove(0, barSet_->count());
            if (!slot.Points.empty()) {
                barSet_->append(values);
                // Bars stand on zero, so zero must be within the range.
                see(0);
            }
            for (const TChartPoint& p : slot.Points) see(p.Value);
            continue;
        }
        QList<QPointF> pts;
        pts.reserve(qsizetype(slot.Points.size()));
        for (const TChartPoint& p : slot.Points) {
            pts << QPointF(places_.value(p.Label), p.Value);
            see(p.Value);
        }
        QLineSeries* s = lines_[size_t(i)];
        s->replace(pts);
        s->setPointLabelsVisible(!pts.isEmpty() && size_t(pts.size()) <= kMaxMarkedPoints);
    }
    if (!any) {
        lo = 0;
        hi = 1;
    }
    // Room above and below for the value marks.
    const double pad = std::max(1.0, (hi - lo) * 0.12);
    // The padding does not push the axis below zero when no value is negative: 0 to 50 has a pad
    // of 6 and gives 0 to 56, while -10 to 40 gives -16 to 46. Nice numbers may then widen this.
    axisY_->setRange(lo >= 0 && lo - pad < 0 ? 0 : lo - pad, hi + pad);
    axisY_->applyNiceNumbers();
    UpdateAxisX();
    // The depth faces are painted by the view, not by chart items, so the view has to be repainted
    // too.
    viewport()->update();
}

// Chooses which labels fit and how they are turned. It runs after new data and after a resize,
// since both change the room per label.
void TStatChartView::UpdateAxisX() {
    const QStringList old = axisX_->categoriesLabels();
    // The axis refuses a label it already has, so the old ones go first.
    for (const QString& l : old) axisX_->remove(l);
    shownLabels_.clear();
    const int n = int(categories_.size());
    // Half a category of room at each end keeps the outer bars whole: three labels give -0.5 to
    // 2.5.
    axisX_->setRange(-0.5, std::max(n, 1) - 0.5);
    if (n == 0) return;
    int longest = 0;
    for (const QString& l : categories_) longest = std::max(longest, int(l.size()));
    // Four characters still lie flat; from five on, the labels stand upright.
    const bool upright = longest > 4;
    axisX_->setLabelsAngle(upright ? -90 : 0);
    // One label per so many pixels of the plot's width, so that none covers the next.
    const double plotWidth =
        std::max(100.0, chart()->plotArea().width() > 0 ? chart()->plotArea().width() : double(width()));
    const QFontMetrics fm(axisX_->labelsFont());
    // Upright labels take a line height each and a little air, or the chart shortens them.
    const double each = upright ? fm.height() * 1.4 + 6 : fm.horizontalAdvance(QString(longest, u'8')) + 10;
    const int fit = std::max(1, int(plotWidth / each));
    // Rounded up. With 50 labels and room for 12 the step is 5, and starting at 49 % 5 = 4 the
    // labels 4, 9 and so on to 49 are shown.
    const int step = std::max(1, (n + fit - 1) / fit);
    // The newest label (the last) always shows; the others count back from it.
    for (int i = (n - 1) % step; i < n; i += step) {
        axisX_->append(categories_[i], i);
        shownLabels_ << categories_[i];
    }
}

// Title returns the text as given; the chart gets an HTML form of it. Escaping comes before the
// line breaks are put in, or the break tags would be escaped as well. The two-character line end
// is replaced first so that no carriage return is left over.
void TStatChartView::SetTitle(const QString& title) {
    title_ = title;
    QString shown = title.toHtmlEscaped();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    shown.replace(u'\n', QStringLiteral("<br>"));
    chart()->setTitle(shown);
}

void TStatChartView::SetPanelColour(const QColor& colour) {
    panel_ = colour;
    // Drops a background the view may have cached, so that drawBackground runs with the new
    // colour.
    resetCachedContent();
    viewport()->update();
}

// The bar index is passed too, and SetPenWidth ignores it.
void TStatChartView::SetLineWidth(int width) {
    for (int i = 0; i < kSeriesCount; ++i) SetPenWidth(i, width);
}

// For the bars this is the unchanged default of 1; an index out of range gives 0.
int TStatChartView::PenWidth(int index) const {
    return index >= 0 && index < kSeriesCount ? slots_[size_t(index)].Width : 0;
}

void TStatChartView::SetPenWidth(int index, int width) {
    if (index < 0 || index >= kSeriesCount || index == kBarSeries) return;
    // At least 1, since Qt treats a width of 0 as a special hairline pen.
    slots_[size_t(index)].Width = std::max(1, width);
    ApplyPen(index);
}

// The slot is updated as well as the Qt object, because DrawDepth takes its face colours from the
// slot.
void TStatChartView::SetSeriesColour(int index, const QColor& colour) {
    if (index < 0 || index >= kSeriesCount) return;
    slots_[size_t(index)].Colour = colour;
    if (index == kBarSeries) {
        barSet_->setColor(colour);
        barSet_->setBorderColor(colour.darker(130));
    } else {
        ApplyPen(index);
    }
}

QColor TStatChartView::SeriesColour(int index) const {
    return index >= 0 && index < kSeriesCount ? slots_[size_t(index)].Colour : QColor();
}

void TStatChartView::SetBackgroundPicture(bool on) {
    picture_ = on;
    resetCachedContent();
    viewport()->update();
}

// The axis itself holds this setting, so there is no second copy to keep in step.
void TStatChartView::SetLeftGrid(bool on) { axisY_->setGridLineVisible(on); }
bool TStatChartView::LeftGrid() const { return axisY_->isGridLineVisible(); }

void TStatChartView::SetView3D(bool on) {
    if (view3D_ == on) return;
    view3D_ = on;
    resetCachedContent();
    viewport()->update();
}

// Measures the pixels between places 0 and 1: 14 pixels give a depth of 7, 40 are held at 10 and 6
// are raised to 5. Without labels the assumed 20 gives 10.
int TStatChartView::Depth() const {
    // Half a category, within bounds: wide bars get a box, crowded ones a hint of one.
    const double category = categories_.isEmpty()
                                ? 20.0
                                : std::abs(chart()->mapToPosition(QPointF(1, 0), bars_).x() -
                                           chart()->mapToPosition(QPointF(0, 0), bars_).x());
    return std::clamp(int(std::lround(category * 0.5)), kMinDepth, kMaxDepth);
}

// Paints the faces behind the chart, in scene coordinates. The chart items are drawn later and
// cover the front edges.
void TStatChartView::DrawDepth(QPainter* painter) {
    QChart* c = chart();
    const QRectF plot = c->mapRectToScene(c->plotArea());
    // Before the layout is done, or in a tiny view, there is no plot worth drawing.
    if (plot.width() < 4 || plot.height() < 4) return;
    const double d = Depth();
    // Right and up: y grows downwards in the scene.
    const QPointF back(d, -d);
    auto at = [c](const QPointF& value, QAbstractSeries* series) { return c->mapToScene(c->mapToPosition(value, series)); };
    // The edge from a to b and its copy moved by off, joined into a parallelogram.
    auto quad = [](const QPointF& a, const QPointF& b, const QPointF& off) {
        return QPolygonF({a, b, b + off, a + off});
    };

    painter->save();
    // Leaves room above and to the right for the depth, and cuts off what reaches past it.
    painter->setClipRect(plot.adjusted(0, -d, d, 0));
    // Floor and left wall, shaded a little darker than the panel; the back wall as a frame.
    const QColor wall = panel_.darker(112);
    // A pen of width 0 stays one pixel wide at whatever scale, also in print.
    const QPen edge(panel_.darker(160), 0);
    painter->setPen(edge);
    painter->setBrush(wall);
    painter->drawPolygon(quad(plot.bottomLeft(), plot.bottomRight(), back));
    painter->drawPolygon(quad(plot.topLeft(), plot.bottomLeft(), back));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(plot.translated(back));
    painter->drawLine(plot.topRight(), plot.topRight() + back);
    painter->drawLine(plot.bottomRight(), plot.bottomRight() + back);

    // Line series: a ribbon from each line to the back.
    for (int i = 0; i < kSeriesCount; ++i) {
        QLineSeries* s = lines_[size_t(i)];
        // Skips the null bar entry first. A single point has no segment to make a ribbon from.
        if (!s || !s->isVisible() || s->count() < 2) continue;
        const QColor colour = slots_[size_t(i)].Colour;
        QColor face = colour.darker(115);
        face.setAlpha(120);
        const QList<QPointF> pts = s->points();
        QPolygonF front;
        front.reserve(pts.size());
        for (const QPointF& p : pts) front << at(p, s);
        // One fill for the whole ribbon, so that its pieces neither overlap nor show seams.
        QPainterPath ribbon;
        ribbon.setFillRule(Qt::WindingFill);
        for (qsizetype k = 1; k < front.size(); ++k) ribbon.addPolygon(quad(front[k - 1], front[k], back));
        painter->fillPath(ribbon.simplified(), face);
        // The back edge of the ribbon; its front edge is the line itself.
        painter->setPen(QPen(colour.darker(140), 0));
        painter->drawPolyline(front.translated(back));
    }

    // Bars: the top and right faces of each box, left to right so that a bar hides the faces
    // of its left neighbour behind it. The faces start under the front, which covers the seam.
    if (bars_->isVisible() && !slots_[size_t(kBarSeries)].Points.empty()) {
        const QColor colour = slots_[size_t(kBarSeries)].Colour;
        const QPen border(colour.darker(130), 0);
        const double half = bars_->barWidth() / 2;
        // If zero lies outside the visible range, the box starts at the edge of the plot instead.
        const double y0 = std::clamp(at(QPointF(0, 0), bars_).y(), plot.top(), plot.bottom());
        for (qsizetype k = 0; k < barSet_->count(); ++k) {
            const double y1 = std::clamp(at(QPointF(double(k), barSet_->at(k)), bars_).y(), plot.top(), plot.bottom());
            // Zero bars, including those that fill in for labels without a value, get no box.
            if (std::abs(y1 - y0) < 0.5) continue;
            const double left = at(QPointF(k - half, 0), bars_).x();
            const double right = at(QPointF(k + half, 0), bars_).x();
            // A negative bar ends below the zero line, so top and bottom are sorted rather than
            // assumed.
            const double top = std::min(y0, y1), bottom = std::max(y0, y1);
            painter->setPen(border);
            painter->setBrush(colour.darker(118));
            // The face starts one pixel lower and reaches one pixel further, so its back edge
            // still lies exactly at the depth. The right face does the same sideways.
            painter->drawPolygon(quad(QPointF(left, top + 1), QPointF(right, top + 1), back - QPointF(0, 1)));
            painter->setBrush(colour.darker(150));
            painter->drawPolygon(quad(QPointF(right - 1, top), QPointF(right - 1, bottom), back + QPointF(1, 0)));
        }
    }
    painter->restore();
}
int TStatChartView::LabelAngle() const { return axisX_->labelsAngle(); }

// For lines this reports what the last Refresh decided; for bars it looks at the stored points, so
// it changes as soon as they do. The bars must be handled first, as their entry in lines_ is null.
bool TStatChartView::ValueMarksShown(int index) const {
    if (index == kBarSeries) return bars_->isLabelsVisible() && !slots_[size_t(index)].Points.empty();
    return index >= 0 && index < kSeriesCount && lines_[size_t(index)]->pointLabelsVisible();
}

// The order makes the layers: panel, picture, then depth faces, with the chart on top. This shows
// because the chart's own backgrounds are switched off.
void TStatChartView::drawBackground(QPainter* painter, const QRectF& rect) {
    painter->fillRect(rect, panel_);
    const QRectF scene = sceneRect();
    if (picture_) {
        const QPointF at(scene.center().x() - backImage_.width() / 2.0, scene.center().y() - backImage_.height() / 2.0);
        painter->drawImage(at, backImage_);
    }
    if (view3D_) DrawDepth(painter);
}

void TStatChartView::resizeEvent(QResizeEvent* event) {
    // The base class resizes the chart first, so that the labels are thinned for the new plot
    // width.
    QChartView::resizeEvent(event);
    UpdateAxisX();
}

// If either side is too small, the view itself is enlarged and stays so: 300 x 500 becomes 640 x
// 500.
QImage TStatChartView::Picture() {
    if (width() < 320 || height() < 200) resize(std::max(width(), 640), std::max(height(), 400));
    return grab().toImage();
}

void TStatChartView::PaintTo(QPainter& painter, const QRectF& target) {
    const QRectF source = viewport()->rect();
    painter.save();
    // Keeping the aspect ratio can leave strips of the target uncovered, so all of it gets the
    // panel colour first.
    painter.fillRect(target, panel_);
    render(&painter, target, source.toRect(), Qt::KeepAspectRatio);
    painter.restore();
}

} // namespace dv
