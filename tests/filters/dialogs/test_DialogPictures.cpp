// Every catalogue dialog shown offscreen: its picture is saved for a look, Chinese texts
// render (the picture has content) and no text is cut off at the dialog's size.
#include "TfrmFltCodeCount.h"
#include "TfrmFltCodeEigen.h"
#include "TfrmFltCommFz.h"
#include "TfrmFltCommVal.h"
#include "TfrmFltFree.h"
#include "TfrmFltModCount.h"
#include "TfrmFltSection.h"
#include "TfrmFltSumOdd.h"
#include "TfrmFltTurntable.h"
#include "TfrmGwCountFlt.h"
#include "TfrmGwMatch.h"
#include "TfrmPosModFlt.h"
#include "dialog_support.h"

#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace dv;
using namespace dvtest;

namespace {
// The name labels failures and becomes part of the picture's file name. The dialog itself is built
// only when its case runs.
struct PictureCase {
    const char* name;
    std::function<std::unique_ptr<TfrmFltBase>()> make;
};

// Wraps construction in a deferred factory. The setup runs on the concrete type, whose own methods
// it needs, before the pointer is narrowed to the base class. Without a setup the empty function
// has to be skipped, since calling it would throw.
template <class T, class... A>
std::function<std::unique_ptr<TfrmFltBase>()> make(std::function<void(T&)> setup = {}) {
    return [setup] {
        auto d = std::make_unique<T>();
        if (setup) setup(*d);
        return std::unique_ptr<TfrmFltBase>(std::move(d));
    };
}
} // namespace

// Each dialog is measured on the tab it opens with, saved as a picture, then measured again on its
// second tab. The picture therefore covers the opening tab only.
TEST(DialogPictures, EveryDialogRendersWithNothingCutOff) {
    ScriptedModal modal;
    const PictureCase cases[] = {
        {"CommFz_sum", make<TfrmFltCommFz>([](TfrmFltCommFz& d) {
             d.SetKind(1);
             d.setWindowTitle("号码和值过滤");
             d.LoadFilterText("E|0-1\r\nK-号码和值|YYYYYnn:80~100\r\nD-尾数和值|YYYYYnn:10,11,12", true);
         })},
        {"CommFz_miss", make<TfrmFltCommFz>([](TfrmFltCommFz& d) {
             d.SetKind(3);
             d.setWindowTitle("遗漏总值过滤");
         })},
        {"CommVal", make<TfrmFltCommVal>([](TfrmFltCommVal& d) {
             d.setWindowTitle("分组号码过滤");
             d.LoadFilterText("奇号个数|YYYYYnn:2,3", true);
         })},
        {"Section", make<TfrmFltSection>()},
        {"MissSection", make<TfrmFltMissSection>()},
        {"CodeCount", make<TfrmFltCodeCount>()},
        {"Free", make<TfrmFltFree>([](TfrmFltFree& d) { d.LoadFilterText("K-*3 ** ** ** *8 + ** **", true); })},
        {"CodeEigen", make<TfrmFltCodeEigen>()},
        {"SumOdd", make<TfrmFltSumOdd>()},
        {"ModCount", make<TfrmFltModCount>()},
        {"Turntable", make<TfrmFltTurntable>([](TfrmFltTurntable& d) { d.LineToControls("A圈+b1线:1~3"); })},
        {"GwMatch", make<TfrmGwMatch>()},
        {"GwCount", make<TfrmGwCountFlt>()},
        {"PosMod", make<TfrmPosModFlt>()},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TfrmFltBase> d = c.make();
        d->show();
        // Lets pending show and layout events run first, so that texts are measured at their final
        // sizes.
        QApplication::processEvents();
        EXPECT_EQ(CutOffTexts(d.get()), QStringList{});
        const QString png = grabToPng(d.get(), QStringLiteral("dlg_%1").arg(c.name));
        EXPECT_TRUE(hasContent(png, 200));
        // The widgets of a hidden tab page are not on screen, so the second page must be brought
        // forward and laid out before its texts can be checked.
        d->pageFlt->setCurrentIndex(1);
        QApplication::processEvents();
        EXPECT_EQ(CutOffTexts(d.get()), QStringList{});
        d->hide();
    }
}
