// The advanced slots of the filter side open their type's setting dialog: the dialog shows the
// slot's condition text, and on OK the slot shows the dialog's text.
#include "TfraFltSide.h"
#include "TfrmFltBase.h"
#include "TfrmMain.h"
#include "app_test_filters.h"
#include "dv_test_support.h"
#include "unt_FilterCatalogue.h"
#include "unt_FilterFactory.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

struct SlotCase {
    int slot;
    const char* dialog; // the dialog's object name
    const char* before; // the slot's text
    const char* after;  // the text the dialog is given
};

} // namespace

TEST(FilterSideDialogs, EachSlotOpensItsTypesDialogAndShowsTheTextItGivesBack) {
    QFile::remove(dvtest::programFolder() + "/LastProj.tmp");
    dvtest::registerCatalogueTypes();
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    w.show();
    dv::TfraFltSide* side = w.FltSide();
    side->RefreshSlotAvailability();
    const SlotCase cases[] = {
        {1, "frmFltCommVal", "奇号个数|YYYYYnn:2,3", "大号个数|YYYYYnn:1,2"},
        {2, "frmFltCommVal", "", "连号个数|YYYYYnn:0"},
        {3, "frmFltCommFz", "K-号码和值|YYYYYnn:80~100", "E|0-1\r\nK-号码和值|YYYYYnn:70~110"},
        {4, "frmFltCommFz", "", "D-尾数组数|YYYYYnn:1"},
        {6, "frmFltFree", "K-*3 ** ** ** ** + ** **", "D-** ** ** ** *8 + ** **"},
        {7, "frmFltSumOdd", "", "号码和值|YYYYYnn:0"},
        {9, "frmFltCodeEigen", "", "K-数字奇偶特征:1******"},
        {10, "frmFltModCount", "", "YYYYYnn|10/1,3:0,1"},
        {14, "frmFltSection", "YYYYYnn|01-12:1", "YYYYYnn|01-12:1,2"},
        {18, "frmFltCommFz", "", "K-遗漏总值过滤|YYYYYnn:20~60"},
        {21, "frmFltMissSection", "", "YYYYYnn|0-8:2,3"},
        {24, "frmFltCommFz", "", "D-号码偏度|YYYYYnn:3"},
        {29, "frmFltCodeCount", "", "D-\\1*2"},
        {30, "frmGwMatch", "", "13,13,13,13,13,,:5"},
        {36, "frmGwCountFlt", "", "YYYYYnn\\1,3:1"},
        {37, "frmPosModFlt", "", "3/0,0,0,0,0,,:5"},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.slot);
        const dv::TfraFltSide::TSlot& s = side->Slot(c.slot);
        ASSERT_TRUE(s.Button->isEnabled());
        s.Check->click();
        s.Edit->setText(QString::fromUtf8(c.before));
        QString title, shown, name;
        modal.onDialog([&](QDialog* d) {
            auto* dlg = dynamic_cast<dv::TfrmFltBase*>(d);
            if (!dlg) return int(QDialog::Rejected);
            name = dlg->objectName();
            title = dlg->windowTitle();
            shown = dlg->SaveFilterText();
            dlg->LoadFilterText(QString::fromUtf8(c.after), true);
            dlg->btnOK->click();
            return dlg->result();
        });
        s.Button->click();
        EXPECT_EQ(name, QString::fromUtf8(c.dialog));
        EXPECT_EQ(title, s.Check->property("Hint").toString());
        EXPECT_EQ(shown, QString::fromUtf8(c.before));
        EXPECT_EQ(s.Edit->text(), QString::fromUtf8(c.after));
        EXPECT_EQ(s.Edit->cursorPosition(), 0); // a long condition shows from its start

        // closed: the slot keeps its text
        modal.onDialog([](QDialog* d) {
            d->reject();
            return d->result();
        });
        s.Button->click();
        EXPECT_EQ(s.Edit->text(), QString::fromUtf8(c.after));
    }
    // the texts reach the factory as the slots show them
    ASSERT_TRUE(w.BuildFilterFactory());
    EXPECT_EQ(w.FindFilterIndex("定位余数") >= 0, true);
    w.SetProjModified(false);
    w.close();
}
