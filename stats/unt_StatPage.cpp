/*
 * Turns report rows into an HTML page on disk and shows it in a text browser. BuildStatPage takes
 * the template text through ReadTemplate, which falls back to the compiled-in page, has
 * FillTemplate put caption, content and time into it, and writes the result. ShowPage then loads
 * that file, so it has to run after a successful build. EnsureBallPictures is called by neither of
 * them; a page with ball pictures needs it run before it is shown. The class has no state of its
 * own, only a file-wide set of template paths already warned about.
 */
#include "unt_StatPage.h"

#include "unt_AppPath.h"

#include "unt_ShareFunc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QRadialGradient>
#include <QSaveFile>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>
#include <algorithm>
#include <vector>

namespace dv {

namespace {
// Guards g_warned; hold it for each access to the set.
QMutex g_warnMutex;
QSet<QString> g_warned;  // template paths already reported missing

// An unopened file and an empty one both give an empty text, so only *ok tells them apart.
QString ReadUtf8(const QString& path, bool* ok) {
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

// The user's own template in the program folder, else the one shipped beside the program.
QString TStatPage::TemplateFile() { return TAppPath::Locate(QStringLiteral("Soft\\StatMod.htm")); }
QString TStatPage::Template2File() { return TAppPath::Locate(QStringLiteral("Soft\\StatMod2.htm")); }
QString TStatPage::WorkFile() { return TShareFunc::AppFilePath(QStringLiteral("Soft\\~temp.htm")); }
QString TStatPage::WorkFolder() { return QFileInfo(WorkFile()).absolutePath(); }

QString TStatPage::BuiltInTemplate(const QString& templatePath) {
    const bool second = QFileInfo(templatePath).fileName().compare(QLatin1String("StatMod2.htm"), Qt::CaseInsensitive) == 0;
    bool ok = false;
    return ReadUtf8(second ? QStringLiteral(":/dv/soft/StatMod2.htm") : QStringLiteral(":/dv/soft/StatMod.htm"), &ok);
}

QString TStatPage::ReadTemplate(const QString& templatePath, bool* builtIn) {
    bool ok = false;
    QString text = ReadUtf8(templatePath, &ok);
    // A template without the content placeholder would show nothing of the report.
    const bool useBuiltIn = !ok || !text.contains(QLatin1String("#content#"));
    // Reported even though the caller gets a usable text, because BuildStatPage decides from it
    // whether to warn.
    if (builtIn) *builtIn = useBuiltIn;
    return useBuiltIn ? BuiltInTemplate(templatePath) : text;
}

QString TStatPage::FillTemplate(const QString& templateText, const QString& caption, const QString& content,
                                const QDateTime& when) {
    return TShareFunc::FillPageTemplate(templateText, caption, content, when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

bool TStatPage::BuildStatPage(const QString& templatePath, const QString& caption, const QString& targetFile,
                              const QString& content, QString* error) {
    bool builtIn = false;
    const QString tpl = ReadTemplate(templatePath, &builtIn);
    if (builtIn) {
        bool first = false;
        {
            // The inner block releases the lock before the warning box opens. QMutex is not
            // recursive, so a page built while the box is up would otherwise wait on it.
            QMutexLocker lock(&g_warnMutex);
            first = !g_warned.contains(templatePath);
            g_warned.insert(templatePath);
        }
        if (first)
            TShareFunc::ShowWarningBox(QStringLiteral("统计报表模板文件“%1”不存在或已损坏，本次使用程序内置的模板显示统计结果。")
                                           .arg(QDir::toNativeSeparators(templatePath)));
    } else {
        // A good template clears its entry, so if the file goes missing again later the user is
        // warned again.
        QMutexLocker lock(&g_warnMutex);
        g_warned.remove(templatePath);
    }
    const QString page = FillTemplate(tpl, caption, content, QDateTime::currentDateTime());
    QDir().mkpath(QFileInfo(targetFile).absolutePath());
    // QSaveFile replaces the target only in commit(), so a failure in any of the three steps
    // leaves the old page whole. A folder that mkpath could not create shows up here as a failed
    // open.
    QSaveFile f(targetFile);
    if (!f.open(QIODevice::WriteOnly) || f.write(page.toUtf8()) < 0 || !f.commit()) {
        if (error) *error = QStringLiteral("无法写入统计页面“%1”：%2").arg(QDir::toNativeSeparators(targetFile), f.errorString());
        return false;
    }
    if (error) error->clear();
    return true;
}

// Loads by address rather than by HTML text, because the browser resolves relative picture paths
// against the page's own location.
void TStatPage::ShowPage(QTextBrowser* view, const QString& pageFile) {
    if (!view) return;
    // Report tables keep their rows on one line (the browser does not read "nowrap"): a wide
    // table scrolls instead of breaking "2024001" or a draw's numbers apart.
    view->setLineWrapMode(QTextEdit::NoWrap);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The work page keeps its name from report to report: the browser would keep showing the
    // old page for the same address unless told to read it again.
    const QUrl url = QUrl::fromLocalFile(pageFile);
    if (view->source() == url) view->reload();
    else view->setSource(url);
}

void TStatPage::EnsureBallPictures(const QString& folder) {
    // The cast also gives null when there is no application object at all, so both cases end here
    // before any font is touched.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    struct Kind {
        const char* name;
        int count;
        QColor colour;
    };
    const Kind kinds[] = {{"red33", 35, QColor(0xD0, 0x10, 0x10)},     {"goldred33", 35, QColor(0xE0, 0x70, 0x00)},
                          {"pink33", 35, QColor(0xE0, 0x30, 0xC0)},    {"blue16", 12, QColor(0x10, 0x40, 0xD0)},
                          {"azury16", 12, QColor(0x10, 0xA0, 0xE0)}};
    constexpr int side = 22;
    for (const Kind& k : kinds) {
        const QString dir = folder + QStringLiteral("/ball/") + QLatin1String(k.name);
        for (int n = 1; n <= k.count; ++n) {
            const QString file = dir + QStringLiteral("/%1.JPG").arg(n);
            // Existing files are never redrawn: a changed colour or size below reaches a folder
            // only after its old pictures are deleted.
            if (QFileInfo::exists(file)) continue;
            QDir().mkpath(dir);
            // JPEG has no transparency, so the corners around the ball are filled with white.
            QImage img(side, side, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            // The light centre sits up and left of the middle, at about (7.7, 6.6) of 22 pixels,
            // which makes the disc look round.
            QRadialGradient g(QPointF(side * 0.35, side * 0.3), side * 0.7);
            g.setColorAt(0, k.colour.lighter(170));
            g.setColorAt(1, k.colour);
            p.setBrush(g);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(1, 1, side - 2, side - 2));
            QFont font = p.font();
            font.setBold(true);
            font.setPixelSize(11);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')));
            // Painting has to be finished before the image is saved.
            p.end();
            img.save(file, "JPG", 95);
        }
    }
}

} // namespace dv
