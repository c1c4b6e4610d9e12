// Each dialog's help button opens its own page of the help book.
#include "TfrmFltCodeGrade2.h"
#include "TfrmFltCodeInherit.h"
#include "TfrmFltCool.h"
#include "TfrmFltHMDP.h"
#include "TfrmFltHisItem.h"
#include "TfrmFltHotCode.h"
#include "TfrmFltIntersection.h"
#include "TfrmFltKjRecord.h"
#include "TfrmFltShotAvg.h"
#include "TfrmFltShotNum.h"
#include "TfrmFltXSXK.h"
#include "dialog_support.h"
#include "unt_HelpContext.h"
#include "unt_ShareFunc.h"

#include "../history_fixture.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace dv;
using namespace dvtest;

// A table-driven run: each round builds one dialog, clicks its help button and reads the page back
// from the shared help window's source. The scripted modal lives through all rounds, so a message
// raised by any dialog shows up in the final check.
TEST(DialogHelp, EachDialogsHelpButtonOpensItsOwnPage) {
    ScriptedModal modal;
    THistoryDb db;
    struct Case {
        int context;
        std::function<TfrmFltBase*()> make;
    };
    // The factories hand out bare pointers and run only inside the loop, after the history
    // database is set up. The unique_ptr there takes ownership.
    const Case cases[] = {
        {help::CoolFilter, [] { return new TfrmFltCool; }},           {help::IntersectFilter, [] { return new TfrmFltIntersection; }},
        {help::ShotNumFilter, [] { return new TfrmFltShotNum; }},     {help::ShotAvgFilter, [] { return new TfrmFltShotAvg; }},
        {help::KjRecFilter, [] { return new TfrmFltKjRecord; }},      {help::HotCodeFilter, [] { return new TfrmFltHotCode; }},
        {help::CodeInheritFilter, [] { return new TfrmFltCodeInherit; }}, {help::HisItemFilter, [] { return new TfrmFltHisItem; }},
        {help::CodeGradeFilter, [] { return new TfrmFltCodeGrade2; }}, {help::XsxkFilter, [] { return new TfrmFltXSXK; }},
        {help::HMDPFilter, [] { return new TfrmFltHMDP; }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TfrmFltBase> d(c.make());
        d->show();
        d->btnHelp->click();
        QTextBrowser* w = TShareFunc::HelpWindow();
        // Stops before a null window is used; the context number tells which dialog failed.
        ASSERT_TRUE(w) << c.context;
        EXPECT_TRUE(w->isVisible()) << c.context;
        // The page's file name is its context number: 454.html would give 454. A name that is no
        // number gives 0.
        EXPECT_EQ(QFileInfo(w->source().toLocalFile()).completeBaseName().toInt(), c.context);
        // Closed so that an earlier round cannot satisfy the next visibility check.
        w->close();
        d->hide();
    }
    EXPECT_TRUE(modal.texts().isEmpty()) << modal.texts().join(" | ").toStdString();
}
