// The advanced slots of the filter side open the setting dialogs of their types: the slot's text
// goes into the dialog, OK writes the dialog's text back, closing keeps the slot as it was.
#include "TfraFltSide.h"
#include "TfrmSupFltBase.h"
#include "TfrmMain.h"
#include "unt_FilterCatalogue.h"
#include "unt_FilterFactory.h"
#include "app_test_filters.h"
#include "dv_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using dv::TfraFltSide;

using dvtest::slotOf;

struct SlotCase {
    const char* type;
    const char* dialog; // the dialog's object name
    QString text;       // the slot's text before
    QString added;      // a line the user adds
    QString after;      // the slot's text after OK
};

TEST(CatalogueDialogSlots, EachSlotOpensItsTypesDialogAndTakesItsTextOnOk) {
    QFile::remove(dvtest::programFolder() + "/LastProj.tmp");
    dvtest::registerCatalogueTypes();
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    w.show();
    TfraFltSide* side = w.FltSide();
    const SlotCase cases[] = {
        {"行列组合过滤", "frmFltRange", "YYYYYnn\r\nR1:1~2", "R2C2:0~1", "YYYYYnn\r\nR1:1~2\r\nR2C2:0~1\r\n"},
        {"江恩螺旋过滤", "frmFltScrew", "YYYYYYY\r\nC3:1~1", "R2C2:0~1", "YYYYYYY\r\nC3:1~1\r\nR2C2:0~1\r\n"},
        {"位势间距", "frmFltBitDis", "1=0,1|2=3:1", "5=14:0", "1=0,1|2=3:1\r\n5=14:0"},
        {"位势号码", "frmFltPosCode", "1=1-6:1", "6=1-4|7=1-4:0", "1=1-6:1\r\n6=1-4|7=1-4:0"},
        {"余数比例", "frmFltModScale", "R10|0=1:1", "B3|0=0:1", "R10|0=1:1\r\nB3|0=0:1"},
        {"尾数类型", "frmGwType", "YYYYYnn-号码和值|1*****:1", "YYYYYYY-尾数和值|*0****:0", "YYYYYnn-号码和值|1*****:1\r\nYYYYYYY-尾数和值|*0****:0"},
        {"高级常规过滤", "frmSupComm", "R-奇号个数|2,3:1", "R-大号个数|1/B-AC值|7:0", "R-奇号个数|2,3:1\r\nR-大号个数|1/B-AC值|7:0"},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.type);
        const int slot = slotOf(QString::fromUtf8(c.type));
        ASSERT_GT(slot, 0);
        QLineEdit* edit = side->Slot(slot).Edit;
        edit->setText(c.text);
        // closed: the slot keeps its text
        QString caption, lines;
        modal.onDialog([&](QDialog* d) {
            EXPECT_EQ(d->objectName(), QString::fromUtf8(c.dialog));
            caption = d->windowTitle();
            return int(QDialog::Rejected);
        });
        side->Slot(slot).Button->click();
        // the remainder ratio dialog keeps a caption of its own
        EXPECT_EQ(caption, c.type == std::string("余数比例") ? QStringLiteral("余数比例过滤") : QString::fromUtf8(c.type));
        EXPECT_EQ(edit->text(), c.text);
        // OK: the line the user added is in the slot
        modal.onDialog([&](QDialog* d) {
            auto* dlg = qobject_cast<dv::TfrmSupFltBase*>(d);
            EXPECT_NE(dlg, nullptr);
            if (!dlg) return int(QDialog::Rejected);
            dlg->show();
            QApplication::processEvents();
            dlg->LineToControls(c.added);
            dlg->btnAddClick();
            dlg->btnOK->click();
            return dlg->result();
        });
        side->Slot(slot).Button->click();
        EXPECT_EQ(edit->text(), c.after);
    }
    EXPECT_EQ(modal.requests().size(), 2 * int(std::size(cases))) << modal.texts().join("|").toStdString();
    w.SetProjModified(false);
    w.close();
}

} // namespace
