#include "unt_StatChart.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFont>
#include <QLineSeries>
#include <QPainter>
#include <QRadialGradient>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace dv {

QColor ColorFromSetting(int value) {
    const auto v = uint32_t(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int ColorToSetting(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

namespace {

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
    QImage img(260, 150, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0xD0, 0x30, 0x30), QColor(0xE0, 0x90, 0x20), QColor(0x30, 0x60, 0xD0)};
    for (int i = 0; i < 3; ++i) {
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

QString TStatChartView::SeriesName(int index) {
    return index >= 0 && index < kSeriesCount ? QString::fromLatin1(kDefs[index].Name) : QString();
}

TStatChartView::TStatChartView(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("Chart1"));
    setRenderHint(QPainter::Antialiasing);
    backImage_ = MakeBackImage();
    auto* c = new QChart;
    c->legend()->hide();
    c->setBackgroundVisible(false);       // the view paints the panel and its picture
    c->setPlotAreaBackgroundVisible(false);
    c->setMargins(QMargins(6, 4, 6, 4));
    QFont tf = c->titleFont();
    tf.setBold(true);
    tf.setPointSize(std::max(tf.pointSize(), 10));
    c->setTitleFont(tf);
    c->setTitleBrush(QColor(Qt::blue));
    axisX_ = new QCategoryAxis;
    axisX_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisX_->setGridLineVisible(false);
    axisY_ = new QValueAxis;
    axisY_->setLabelFormat(QStringLiteral("%g"));
    c->addAxis(axisX_, Qt::AlignBottom);
    c->addAxis(axisY_, Qt::AlignLeft);
    for (int i = 0; i < kSeriesCount; ++i) {
        slots_[size_t(i)].Colour = QColor(kDefs[i].Colour);
        slots_[size_t(i)].Style = kDefs[i].Style;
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
        s->setPointLabelsClipping(false);
        QFont lf = s->pointLabelsFont();
        lf.setPointSize(7);
        s->setPointLabelsFont(lf);
        c->addSeries(s);
        s->attachAxis(axisX_);
        s->attachAxis(axisY_);
        lines_[size_t(i)] = s;
        connect(s, &QXYSeries::clicked, this, [this, i] { Q_EMIT SeriesClicked(i); });
        ApplyPen(i);
    }
    setChart(c);
    SetLeftGrid(true);
    Refresh();
}

TStatChartView::~TStatChartView() = default;

QAbstractSeries* TStatChartView::Series(int index) const {
    if (index == kBarSeries) return bars_;
    return index >= 0 && index < kSeriesCount ? lines_[size_t(index)] : nullptr;
}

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

void TStatChartView::ClearSeries() {
    for (int i = 0; i < kSeriesCount; ++i) slots_[size_t(i)].Points.clear();
    categories_.clear();
    places_.clear();
}

void TStatChartView::ClearSeries(int index) {
    if (index >= 0 && index < kSeriesCount) slots_[size_t(index)].Points.clear();
}

int TStatChartView::Place(const QString& label) {
    auto it = places_.constFind(label);
    if (it != places_.constEnd()) return *it;
    const int at = int(categories_.size());
    categories_ << label;
    places_.insert(label, at);
    return at;
}

void TStatChartView::AddPoint(int index, const QString& label, double value) {
    if (index < 0 || index >= kSeriesCount) return;
    Place(label);
    slots_[size_t(index)].Points.push_back({label, value});
}

const std::vector<TChartPoint>& TStatChartView::Points(int index) const {
    static const std::vector<TChartPoint> none;
    return index >= 0 && index < kSeriesCount ? slots_[size_t(index)].Points : none;
}

void TStatChartView::Refresh() {
    double lo = 0, hi = 0;
    bool any = false;
    auto see = [&](double v) {
        if (!any) lo = hi = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        any = true;
    };
    for (int i = 0; i < kSeriesCount; ++i) {
        const TSlot& slot = slots_[size_t(i)];
        if (i == kBarSeries) {
            QList<qreal> values(categories_.size(), 0.0);
            for (const TChartPoint& p : slot.Points) values[places_.value(p.Label)] = p.Value;
            if (barSet_->count() > 0) barSet_->remove(0, barSet_->count());
            if (!slot.Points.empty()) {
                barSet_->append(values);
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
    axisY_->setRange(lo >= 0 && lo - pad < 0 ? 0 : lo - pad, hi + pad);
    axisY_->applyNiceNumbers();
    UpdateAxisX();
}

void TStatChartView::UpdateAxisX() {
    const QStringList old = axisX_->categoriesLabels();
    for (const QString& l : old) axisX_->remove(l);
    shownLabels_.clear();
    const int n = int(categories_.size());
    axisX_->setRange(-0.5, std::max(n, 1) - 0.5);
    if (n == 0) return;
    int longest = 0;
    for (const QString& l : categories_) longest = std::max(longest, int(l.size()));
    const bool upright = longest > 4;
    axisX_->setLabelsAngle(upright ? -90 : 0);
    // One label per so many pixels of the plot's width, so that none covers the next.
    const double plotWidth =
        std::max(100.0, chart()->plotArea().width() > 0 ? chart()->plotArea().width() : double(width()));
    const QFontMetrics fm(axisX_->labelsFont());
    // Upright labels take a line height each and a little air, or the chart shortens them.
    const double each = upright ? fm.height() * 1.4 + 6 : fm.horizontalAdvance(QString(longest, u'8')) + 10;
    const int fit = std::max(1, int(plotWidth / each));
    const int step = std::max(1, (n + fit - 1) / fit);
    // The newest label (the last) always shows; the others count back from it.
    for (int i = (n - 1) % step; i < n; i += step) {
        axisX_->append(categories_[i], i);
        shownLabels_ << categories_[i];
    }
}

void TStatChartView::SetTitle(const QString& title) {
    title_ = title;
    QString shown = title.toHtmlEscaped();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    shown.replace(u'\n', QStringLiteral("<br>"));
    chart()->setTitle(shown);
}

void TStatChartView::SetPanelColour(const QColor& colour) {
    panel_ = colour;
    resetCachedContent();
    viewport()->update();
}

void TStatChartView::SetLineWidth(int width) {
    for (int i = 0; i < kSeriesCount; ++i) SetPenWidth(i, width);
}

int TStatChartView::PenWidth(int index) const {
    return index >= 0 && index < kSeriesCount ? slots_[size_t(index)].Width : 0;
}

void TStatChartView::SetPenWidth(int index, int width) {
    if (index < 0 || index >= kSeriesCount || index == kBarSeries) return;
    slots_[size_t(index)].Width = std::max(1, width);
    ApplyPen(index);
}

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

void TStatChartView::SetLeftGrid(bool on) { axisY_->setGridLineVisible(on); }
bool TStatChartView::LeftGrid() const { return axisY_->isGridLineVisible(); }
int TStatChartView::LabelAngle() const { return axisX_->labelsAngle(); }

bool TStatChartView::ValueMarksShown(int index) const {
    if (index == kBarSeries) return bars_->isLabelsVisible() && !slots_[size_t(index)].Points.empty();
    return index >= 0 && index < kSeriesCount && lines_[size_t(index)]->pointLabelsVisible();
}

void TStatChartView::drawBackground(QPainter* painter, const QRectF& rect) {
    painter->fillRect(rect, panel_);
    if (!picture_) return;
    const QRectF scene = sceneRect();
    const QPointF at(scene.center().x() - backImage_.width() / 2.0, scene.center().y() - backImage_.height() / 2.0);
    painter->drawImage(at, backImage_);
}

void TStatChartView::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    UpdateAxisX();
}

QImage TStatChartView::Picture() {
    if (width() < 320 || height() < 200) resize(std::max(width(), 640), std::max(height(), 400));
    return grab().toImage();
}

void TStatChartView::PaintTo(QPainter& painter, const QRectF& target) {
    const QRectF source = viewport()->rect();
    painter.save();
    painter.fillRect(target, panel_);
    render(&painter, target, source.toRect(), Qt::KeepAspectRatio);
    painter.restore();
}

} // namespace dv
