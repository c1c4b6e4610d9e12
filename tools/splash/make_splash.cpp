// Draws the start-up picture resources/soft/splash.jpg (512 x 318).
// Build and run: tools/splash/make-splash
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

// Paints straight onto a QImage in back-to-front order, so each step covers what lies beneath it.
// The first argument is the output path; without it splash.jpg goes to the current directory.
int main(int argc, char** argv) {
    // Must precede QGuiApplication, which picks its platform plugin while being constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("splash.jpg");
    QImage img(512, 318, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient bg(0, 0, 0, 318);
    bg.setColorAt(0, QColor(16, 42, 92));
    bg.setColorAt(1, QColor(6, 16, 40));
    // A new QImage has undefined pixels, so this fill must cover the whole picture.
    p.fillRect(img.rect(), bg);

    // A faint arc of numbered balls: five red front balls and two blue back balls.
    const int front[] = {3, 11, 18, 26, 33};
    const int back[] = {5, 10};
    auto ball = [&](QPointF c, double r, QColor col, int n) {
        // The highlight sits up and left of the centre: for r = 24 it shifts 8 pixels each way and
        // the gradient fades over 33.6.
        QRadialGradient g(c - QPointF(r / 3, r / 3), r * 1.4);
        g.setColorAt(0, col.lighter(170));
        g.setColorAt(0.5, col);
        g.setColorAt(1, col.darker(200));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, r, r);
        p.setPen(Qt::white);
        QFont f(QStringLiteral("DejaVu Sans"), int(r * 0.8), QFont::Bold);
        p.setFont(f);
        p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter,
                   QString::asprintf("%02d", n));
    };
    for (int i = 0; i < 7; ++i) {
        const double x = 62 + i * 65;
        // Half a sine wave lifts the middle: y is about 194 for i = 0 and 6, and 174 for i = 3.
        const double y = 200 - 26 * std::sin(3.14159 * (i + 0.5) / 7);
        if (i < 5) ball({x, y}, 24, QColor(200, 30, 40), front[i]);
        else ball({x, y}, 24, QColor(30, 90, 210), back[i - 5]);
    }

    p.setPen(QColor(255, 214, 90));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 34, QFont::Bold));
    p.drawText(QRect(0, 40, 512, 60), Qt::AlignCenter, QStringLiteral("dediVantiro"));
    p.setPen(QColor(220, 228, 245));
    p.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 15));
    p.drawText(QRect(0, 100, 512, 30), Qt::AlignCenter, QStringLiteral("超级大乐透 选号 · 过滤 · 校验"));
    p.setPen(QColor(150, 165, 200));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    // The 500-wide box ends the text 12 pixels short of the right edge.
    p.drawText(QRect(0, 280, 500, 24), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Version 1.13"));
    p.setPen(QColor(120, 140, 190));
    // The last ball's gradient brush is still set and would fill the frame over the whole picture.
    p.setBrush(Qt::NoBrush);
    p.drawRect(img.rect().adjusted(0, 0, -1, -1));
    p.end();
    return img.save(out, "JPG", 92) ? 0 : 1;
}
