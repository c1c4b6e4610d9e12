// The main window's size: a minimum at which nothing overlaps, and the sides on a splitter.
#include "TfrmMain.h"
#include "dv_test_support.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QWindow>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

QString nameOf(const QWidget* w) {
    QString n = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (const QWidget* p = w->parentWidget()) n = (p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName()) + "/" + n;
    return n;
}

// Visible children that take part in the layout of w (not the pages a stack hides, not the
// scrolled contents of a scroll area, not top-level windows).
QList<QWidget*> laidOutChildren(const QWidget* w) {
    QList<QWidget*> out;
    if (qobject_cast<const QAbstractScrollArea*>(w)) return out;
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c || c->isWindow() || !c->isVisible() || c->width() <= 0 || c->height() <= 0) continue;
        out << c;
    }
    return out;
}

// Every problem of the shown layout: a child that leaves its parent, or two siblings that cover
// each other.
QStringList overlaps(const QWidget* w) {
    QStringList out;
    const QList<QWidget*> kids = laidOutChildren(w);
    for (int i = 0; i < kids.size(); ++i) {
        const QRect g = kids[i]->geometry();
        if (!w->rect().contains(g) && !qobject_cast<const QStackedWidget*>(w))
            out << QStringLiteral("%1 leaves its parent (%2 in %3x%4)")
                       .arg(nameOf(kids[i]))
                       .arg(QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()))
                       .arg(w->width())
                       .arg(w->height());
        for (int j = i + 1; j < kids.size(); ++j)
            if (g.intersects(kids[j]->geometry()))
                out << nameOf(kids[i]) + " covers " + nameOf(kids[j]);
        out << overlaps(kids[i]);
    }
    return out;
}

TEST(WindowSize, AtItsMinimumNothingOverlapsAndSmallerIsRefused) {
    dvtest::ScriptedModal modal;
    QFile::remove(dvtest::programFolder() + "/LastProj.tmp");
    dv::TfrmMain w;
    w.show();
    QApplication::processEvents();
    const QSize min = w.minimumSize();
    EXPECT_GE(min.width(), 640);
    EXPECT_LE(min.width(), 1024); // fits a small desktop
    EXPECT_LE(min.height(), 720);
    w.resize(min);
    QApplication::processEvents();
    EXPECT_EQ(w.size(), min);
    const QStringList problems = overlaps(&w);
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    dvtest::grabToPng(&w, "main_minimum_size");

    // Asked for less (a window system without a window manager does that), the window keeps
    // its minimum.
    for (const QSize& small : {QSize(800, 560), QSize(500, 400)}) {
        w.windowHandle()->resize(small); // the window system's own resize, past the widget's clamp
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_GE(w.width(), min.width());
        EXPECT_GE(w.height(), min.height());
    }

    // The three sides share the width through the splitter, none of them collapses.
    auto* split = w.findChild<QSplitter*>("splMain");
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(split->count(), 3);
    EXPECT_FALSE(split->childrenCollapsible());
    w.resize(min.width() + 300, min.height());
    QApplication::processEvents();
    const QList<int> before = split->sizes();
    split->setSizes({before[0] + 200, before[1] - 100, before[2] - 100});
    QApplication::processEvents();
    EXPECT_GT(split->sizes()[0], before[0]);
    EXPECT_TRUE(overlaps(&w).isEmpty()) << overlaps(&w).join("\n").toStdString();
    w.SetProjModified(false);
    w.close();
}

} // namespace
