/*
 * Lets the user tick circles and lines of a number wheel with a smallest and largest count, and
 * turns these controls into a condition line and back. A changed tick runs chkRange1Click, which
 * looks up the numbers behind the ticked names, packs them into a bit mask and hands it to the
 * drawing, so picture and check boxes agree. GetAideText is the one source of the names for the
 * line, the drawing and the assistant. LineToControls reverses ControlsToLine and refreshes the
 * drawing once, after the boxes and combos are set.
 */
#include "TfrmFltTurntable.h"

#include "TTurntableFilter.h"
#include "unt_CatalogueDialogs.h"
#include "unt_Filter_Base.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_LotFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtMath>

namespace dv {

using D = TCatalogueDialogs;

namespace {
// Rows of the turntable table: circles A-D are rows 1-2, 3-4, 5-6, 7-8; lines a1..d2 rows 9-16.
int circleOf(int number) {
    // Two table rows make one circle: c = 1 searches rows 2 and 3. The first match wins; a number
    // in none of the eight rows gives -1, which must be checked before it is used as a circle
    // index.
    for (int c = 0; c < 4; ++c)
        for (int r = 2 * c; r < 2 * c + 2; ++r)
            for (uint8_t v : TurntableTable[r])
                if (v == number) return c;
    return -1;
}
// a1 up, then a quarter turn less for each line letter; x2 lies opposite x1.
double spokeAngle(int spoke) { return qDegreesToRadians(90.0 - 45.0 * (spoke / 2) + (spoke % 2) * 180.0); }
} // namespace

TTurntableView::TTurntableView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("imgTurntable"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void TTurntableView::SetMarked(uint64_t numbers) {
    FMarked = numbers;
    update();
}

QColor TTurntableView::ShapeColor(int number) const {
    // The range test comes first and keeps the shift between 0 and 31. Number 7 reads bit 6; bits
    // for 33 to 35 may be set in the mask but are not shown by any colour.
    return number >= 1 && number <= 32 && ((FMarked >> (number - 1)) & 1u) ? MarkColor() : QColor(Qt::white);
}

void TTurntableView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const QPointF c(width() / 2.0, height() / 2.0);
    // The sizes below derive from the disc radius, so the picture scales with the shorter side. At
    // 360 pixels disc is 14.4, inner 46.08, outer 142.56 and step 32.16; the 2.6 discs left
    // outside the outer circle make room for the line names.
    const double disc = side / 25.0;
    const double inner = 3.2 * disc, outer = side / 2.0 - 2.6 * disc;
    const double step = (outer - inner) / 3.0;
    auto radius = [&](int circle) { return inner + step * circle; };
    // The sine is negated because widget y grows downwards; 90 degrees must lie above the middle.
    auto at = [&](double angle, double r) { return c + QPointF(std::cos(angle) * r, -std::sin(angle) * r); };
    QFont f = font();
    f.setPointSizeF(std::max(6.0, disc * 0.62));
    p.setFont(f);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    // the circles and the lines through the middle, with their names
    for (int k = 0; k < 4; ++k) p.drawEllipse(c, radius(k), radius(k));
    const QString lineNames = QStringLiteral("abcd");
    // Steps by two because one stroke through the middle covers both halves of a line. s = 2 picks
    // letter 1, "b", which is written at the b1 end only.
    for (int s = 0; s < 8; s += 2) {
        const double a = spokeAngle(s), r = outer + disc;
        p.drawLine(at(a, r), at(a + M_PI, r));
        const QPointF name = at(a, outer + 1.9 * disc);
        p.drawText(QRectF(name.x() - 2 * disc, name.y() - disc, 4 * disc, 2 * disc), Qt::AlignCenter,
                   lineNames.mid(s / 2, 1) + QStringLiteral("线"));
    }
    p.setPen(QColor(0, 0, 160));
    for (int k = 0; k < 4; ++k) {
        // 67.5 degrees is midway between a1 (90) and b1 (45), so the circle names stay off the
        // lines, half a step outside their own circle.
        const QPointF name = at(qDegreesToRadians(67.5), radius(k) + step * 0.5);
        p.drawText(QRectF(name.x() - 2 * disc, name.y() - disc, 4 * disc, 2 * disc), Qt::AlignCenter,
                   QString(QChar(u'A' + k)) + QStringLiteral("圈"));
    }
    // the hub and one disc per number where its circle meets its line
    p.setPen(QPen(QColor(90, 90, 90), 1));
    // The painter has no brush until here, which keeps the four circles as outlines. Hub and discs
    // come last and are filled, so they cover the strokes crossing beneath them.
    p.setBrush(Qt::white);
    p.drawEllipse(c, disc * 0.8, disc * 0.8);
    p.setPen(Qt::black);
    for (int s = 0; s < 8; ++s) {
        for (uint8_t v : TurntableTable[8 + s]) {
            const int k = circleOf(v);
            // Without this, index -1 would give a radius one step inside the inner circle and draw
            // the number near the hub.
            if (k < 0) continue;
            const QPointF pos = at(spokeAngle(s), radius(k));
            p.setBrush(ShapeColor(v));
            p.drawEllipse(pos, disc, disc);
            p.drawText(QRectF(pos.x() - disc, pos.y() - disc, 2 * disc, 2 * disc), Qt::AlignCenter,
                       QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')));
        }
    }
}

QStringList TfrmFltTurntable::RangeNames() {
    // These captions are also the names stored in the condition line and matched on loading, so
    // changing one changes the line format. The order matters too: the constructor places indexes
    // 0 to 3 as circles and 4 to 11 as line halves.
    return {"A圈", "B圈", "C圈", "D圈", "a1线", "a2线", "b1线", "b2线", "c1线", "c2线", "d1线", "d2线"};
}

TfrmFltTurntable::TfrmFltTurntable(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFltTurntable"));
    setWindowTitle(QStringLiteral("衡值轮盘阵过滤"));
    HelpContext = help::TurntableFilter;
    btnBatFltAide->setVisible(false); // the type fits no line
    btnHisErr->setVisible(false);

    grpbFilter = new QGroupBox(QStringLiteral("过滤设置(&S)"));
    grpbFilter->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QHBoxLayout(grpbFilter);
    imgTurntable = new TTurntableView(grpbFilter);
    lay->addWidget(imgTurntable, 1);
    auto* side = new QVBoxLayout;
    auto* grid = new QGridLayout;
    const QStringList names = RangeNames();
    for (int i = 0; i < 12; ++i) {
        chkRange[i] = new QCheckBox(names[i], grpbFilter);
        chkRange[i]->setObjectName(QStringLiteral("chkRange%1").arg(i + 1));
        // circles in the first column, the two halves of each line side by side
        if (i < 4) grid->addWidget(chkRange[i], i, 0);
        else grid->addWidget(chkRange[i], (i - 4) / 2, 1 + (i - 4) % 2);
        connect(chkRange[i], &QCheckBox::toggled, this, &TfrmFltTurntable::chkRange1Click);
    }
    side->addLayout(grid);
    side->addWidget(D::Label(grpbFilter, QStringLiteral("[设置]")));
    auto* range = new QHBoxLayout;
    cbxMin = D::Combo(grpbFilter, "cbxMin", D::NumberItems(0, 6), QStringLiteral("0"));
    cbxMax = D::Combo(grpbFilter, "cbxMax", D::NumberItems(0, 6), QStringLiteral("4"));
    range->addWidget(cbxMin);
    range->addWidget(D::Label(grpbFilter, QStringLiteral("≤出号个数≤")));
    range->addWidget(cbxMax);
    range->addStretch();
    side->addLayout(range);
    side->addStretch();
    lay->addLayout(side);
    SetEditor(grpbFilter);
    // Must follow the loop and the creation of imgTurntable: it reads all twelve boxes and writes
    // to the drawing.
    chkRange1Click();
}

QString TfrmFltTurntable::GetAideText() {
    QStringList ticked;
    // Names come out in array order whatever the order of ticking, so the same choice gives the
    // same text.
    for (QCheckBox* b : chkRange)
        if (b->isChecked()) ticked << b->text();
    return ticked.join(u'+');
}

QString TfrmFltTurntable::ControlsToLine() {
    const QString names = GetAideText();
    if (names.isEmpty()) return {};
    int32_t lo = 0, hi = 0;
    // The range is checked only when both texts parse; a refused range gives an empty line, as
    // does a dialog without a ticked name.
    if (ParseInt32(cbxMin->currentText(), lo) && ParseInt32(cbxMax->currentText(), hi) && !CheckRange(lo, hi, true))
        return {};
    return names + u':' + cbxMin->currentText() + u'~' + cbxMax->currentText();
}

void TfrmFltTurntable::LineToControls(const QString& line) {
    // For "A圈+b1线:1~3" the colon is at 6: the left part gives two names, the rest "1~3" splits at
    // index 1 into min 1 and max 3. A missing or leading colon leaves the controls untouched.
    const int colon = int(line.indexOf(u':'));
    if (colon < 1) return;
    // whole names: a name is ticked when it stands between the "+" of the line
    QStringList names;
    for (const QString& n : line.left(colon).split(u'+')) names << n.trimmed();
    for (QCheckBox* b : chkRange) {
        // Blocked so that a half-loaded set of ticks does not redraw the wheel for each box; the
        // call at the end does it once.
        const QSignalBlocker block(b);
        b->setChecked(names.contains(b->text()));
    }
    const QString rest = line.mid(colon + 1, 100);
    const int tilde = int(rest.indexOf(u'~'));
    D::SelectText(cbxMin, tilde < 0 ? rest : rest.left(tilde));
    D::SelectText(cbxMax, tilde < 0 ? QString() : rest.mid(tilde + 1, 10));
    chkRange1Click(); // the drawing follows the loaded names
}

void TfrmFltTurntable::chkRange1Click() {
    uint64_t marked = 0;
    const QString codes = TLotFunc::TurntableNamesToCodes(GetAideText());
    for (const QString& n : codes.split(u' ', Qt::SkipEmptyParts)) {
        int32_t v = 0;
        // The 64-bit one is needed because number 35 shifts by 34. A number that is listed twice
        // just sets the same bit again.
        if (ParseInt32(n, v) && v >= 1 && v <= 35) marked |= uint64_t(1) << (v - 1);
    }
    imgTurntable->SetMarked(marked);
}

std::unique_ptr<TFilter> TfrmFltTurntable::CreateFilter() { return std::make_unique<TTurntableFilter>(); }

void TfrmFltTurntable::btnHisFltClick() {
    const QString aide = GetAideText();
    if (aide.isEmpty()) return;
    // The assistant is asked about the names alone; its answer replaces min and max and leaves the
    // ticks as they are. An answer that does not parse changes nothing.
    const QString answer = TFltDialogHooks::ShowFltAssistant(windowTitle(), aide, 0);
    int32_t a = 0, b = 0;
    if (!D::ParseAssistantRange(answer, a, b)) return;
    D::SelectText(cbxMin, QString::number(a));
    D::SelectText(cbxMax, QString::number(b));
}

bool TTurntableFilter::EditSettings() {
    TfrmFltTurntable dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
