// The catalogue's types on the filter side: their slots are enabled, a filter set naming them
// loads into the slots, and the filter action runs them.
#include "TfraFltSide.h"
#include "TfrmMain.h"
#include "unt_ChipStream.h"
#include "unt_FilterCatalogue.h"
#include "unt_LineFilter.h"
#include "unt_MainContext.h"
#include "unt_TextFile.h"
#include "app_test_filters.h"
#include "dv_test_support.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using dv::TfraFltSide;

using dvtest::slotOf;

TEST(CatalogueSlots, RegisteredTypesEnableTheirSlotsAndALoadedSetRuns) {
    QFile::remove(dvtest::programFolder() + "/LastProj.tmp");
    dvtest::registerCatalogueTypes();
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    w.show();
    TfraFltSide* side = w.FltSide();
    int slotted = 0;
    for (const dv::TCatalogueType& t : dv::CatalogueTypes()) {
        const int slot = slotOf(t.TypeName);
        // The break and turntable filters have no slot: they act through batch filtering.
        if (t.TypeName == "断点过滤" || t.TypeName == "衡值轮盘阵过滤") {
            EXPECT_EQ(slot, 0);
            continue;
        }
        ASSERT_GT(slot, 0) << t.TypeName.toStdString();
        ++slotted;
        EXPECT_TRUE(side->Slot(slot).Check->isEnabled()) << t.TypeName.toStdString();
        EXPECT_TRUE(side->Slot(slot).Button->isEnabled()) << t.TypeName.toStdString();
        EXPECT_EQ(side->Slot(slot).Check->toolTip(), t.TypeName);
    }
    EXPECT_EQ(slotted, int(dv::CatalogueTypes().size()) - 2);

    // Bets of 01-07 + 01 02 with an odd front sum (3 odd numbers: 12 bets) and without 07: 3.
    const QString file = dvtest::programFolder() + "/user/catalogue.kqp";
    dv::TTextFile::WriteGbk(file, "[过滤]\r\n和值奇偶过滤_999999=号码和值|YYYYYnn:1\r\n"
                                  "余数个数过滤_999999=YYYYYnn|7/0:0\r\n[容错]\r\n高级过滤=\r\n总容错=N|0-0\r\n");
    ASSERT_TRUE(w.LoadFltSet(file));
    const int sumOdd = slotOf("和值奇偶过滤"), modCount = slotOf("余数个数过滤");
    EXPECT_TRUE(side->Slot(sumOdd).Check->isChecked());
    EXPECT_EQ(side->Slot(sumOdd).Edit->text(), "号码和值|YYYYYnn:1");
    EXPECT_EQ(side->Slot(sumOdd).Edit->cursorPosition(), 0);
    EXPECT_TRUE(side->Slot(modCount).Check->isChecked());

    TChipStream& s = *w.Context().ResultStream;
    s.AppendChipText("01 02 03 04 05 06 07 + 01 02");
    w.ShowResultPage(QString(), 1, true);
    w.RunAction("actFilter");
    ASSERT_FALSE(modal.texts().isEmpty());
    EXPECT_TRUE(modal.texts().back().startsWith("过滤前为：21 注。\r\n过滤后为：3 注。")) << modal.texts().back().toStdString();
    EXPECT_EQ(s.TotalBets, 3);
    dv::TFilterFactory& f = *w.Context().FilterFactory;
    ASSERT_EQ(f.GetCount(), 2);
    EXPECT_NE(dynamic_cast<dv::TLineFilter*>(f.GetFilter(0)), nullptr);

    // A condition the type cannot read: the question names the line; No cancels the run.
    side->Slot(modCount).Edit->setText("YYYYYnn|0/1:1");
    modal.answer(QMessageBox::No);
    const int before = modal.texts().size();
    w.RunAction("actFilter");
    ASSERT_GE(modal.texts().size(), before + 1);
    EXPECT_EQ(modal.texts()[before], "余数个数过滤 过滤条件设置错误，忽略并继续吗？\r\n"
                                     "第1行“YYYYYnn|0/1:1”：除数“0”必须是 1 以上的整数。");
    EXPECT_EQ(s.TotalBets, 3);
    w.SetProjModified(false);
    w.close();
}

} // namespace
