// The filter side of the main window: the slot table, the factory it builds, plug-in rows,
// toggles, clearing, and the messages of the filter action.
#include "app_test_filters.h"
#include "TfraFltSide.h"
#include "TfraResultSide.h"
#include "TfrmCommFlt.h"
#include "TfrmMain.h"
#include "unt_ChipStream.h"
#include "unt_ExtIniFile.h"
#include "unt_FilterFactory.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"
#include "dv_test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using dv::TfraFltSide;

// The slot controls carry their filter's type name in the dynamic property "Hint". A widget
// without it gives an empty string.
QString hint(QWidget* w) { return w->property("Hint").toString(); }

// Each window starts from the default filter side, not from the last window's project.
void noLastProject() { QFile::remove(dvtest::programFolder() + "/LastProj.tmp"); }

// Walks the whole slot table and holds every slot's controls against its row, so a row added or
// moved in the table is checked without a change here.
TEST(FilterSide, SlotsComeFromOneTableAndUnbuiltTypesStayDisabled) {
    noLastProject();
    dvtest::RegisterHoldsNumber({"号码区间过滤"}); // slot 14
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    w.show();
    TfraFltSide* side = w.FltSide();
    QStringList tabs;
    for (int i = 0; i < side->pgcFilter->count(); ++i) tabs << side->pgcFilter->tabText(i);
    EXPECT_EQ(tabs, QStringList({"常规", "高级A", "高级B", "高级C", "过滤插件"}));
    const dv::TSupFltDef* table = TfraFltSide::SlotTable();
    for (int i = 1; i <= TfraFltSide::kSlotCount; ++i) {
        const dv::TSupFltDef& d = table[i - 1];
        // Slots count from 1 and the table from 0. Everything below relies on row i - 1 describing
        // slot i, so a mismatch ends the test.
        ASSERT_EQ(d.Slot, i);
        const TfraFltSide::TSlot& s = side->Slot(i);
        ASSERT_TRUE(s.Check && s.Edit && s.Button && s.ErrCheck) << i;
        EXPECT_EQ(s.Check->objectName(), QString("chkSupFlt%1").arg(i));
        EXPECT_EQ(s.ErrCheck->objectName(), QString("chkSupFltErr%1").arg(i));
        EXPECT_EQ(s.Check->text(), QString::fromUtf8(d.Caption));
        for (QWidget* c : std::initializer_list<QWidget*>{s.Check, s.Edit, s.Button, s.ErrCheck})
            EXPECT_EQ(hint(c), QString::fromUtf8(d.TypeName)) << i;
        // Tab also counts from 1, hence the - 1 for the scroll area that must contain the slot.
        EXPECT_TRUE(side->scbSupFlt[d.Tab - 1]->isAncestorOf(s.Check)) << i;
        // Only slots marked Typed accept typing; the others are filled through their button.
        EXPECT_EQ(s.Edit->isReadOnly(), !d.Typed) << i;
        EXPECT_FALSE(s.Edit->isEnabled());
        EXPECT_FALSE(s.ErrCheck->isEnabled());
        // Other tests of this program may have registered more types.
        const bool built = dv::TFilterFactory::IsRegistered(QString::fromUtf8(d.TypeName));
        if (i == 14) {
            EXPECT_TRUE(built);
        }
        // A slot can be ticked only if its type is registered, and the tool tip tells the user
        // which case applies.
        EXPECT_EQ(s.Check->isEnabled(), built) << i;
        EXPECT_EQ(s.Check->toolTip(), built ? QString::fromUtf8(d.TypeName)
                                            : "【" + QString::fromUtf8(d.TypeName) + "】在当前版本中尚未提供。") << i;
    }
    // A few rows of the table as they stand.
    EXPECT_EQ(hint(side->Slot(11).Check), "号码匹配过滤");
    EXPECT_EQ(hint(side->Slot(19).Check), "超级媒体对比过滤");
    EXPECT_EQ(hint(side->Slot(37).Check), "定位余数");
    // Total tolerance: 0..53 without plug-in rows, 0 and 4, disabled until ticked.
    EXPECT_EQ(side->cbxTotalErr1->count(), 54);
    EXPECT_EQ(side->cbxTotalErr1->currentText(), "0");
    EXPECT_EQ(side->cbxTotalErr2->currentText(), "4");
    EXPECT_FALSE(side->cbxTotalErr1->isEnabled());
    side->chkTotalErr->click();
    EXPECT_TRUE(side->cbxTotalErr1->isEnabled());
    EXPECT_TRUE(side->cbxTotalErr2->isEnabled());
    // Page 1 is "高级A", brought to the front so that the picture shows slots.
    side->pgcFilter->setCurrentIndex(1);
    dvtest::grabToPng(&w, "filter_side_advanced_a");
    w.SetProjModified(false);
    w.close();
}

// Follows one set of conditions from the controls into the factory and back. The steps share the
// window and the factory, so each starts from what the previous one left.
TEST(FilterSide, FactoryOrderIsCommonThenSlotNumberWithTotalTolerance) {
    noLastProject();
    dvtest::RegisterHoldsNumber({"分组号码过滤", "超级媒体过滤", "号码区间过滤"}); // slots 1, 13 (高级B), 14 (高级A)
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    w.show();
    TfraFltSide* side = w.FltSide();
    // A ticked common row is enough to put the common filter into the factory, ahead of all slots.
    w.CommFltFrame()->RowCheck(2)->click();
    // Slot 14 is ticked before 13 on purpose: the factory must follow the slot numbers, not the
    // order of the clicks or of the tabs.
    side->Slot(14).Check->click();
    side->Slot(13).Check->click();
    EXPECT_TRUE(side->Slot(14).Edit->isEnabled());
    side->Slot(14).Edit->setText("7");
    side->Slot(13).Edit->setText("8");
    EXPECT_FALSE(side->Slot(14).ErrCheck->isEnabled()); // total tolerance off
    side->chkTotalErr->click();
    EXPECT_TRUE(side->Slot(14).ErrCheck->isEnabled());
    EXPECT_FALSE(side->Slot(1).ErrCheck->isEnabled()); // slot not ticked
    // The box works only now that both conditions hold: total tolerance is on and slot 14 is
    // ticked.
    side->Slot(14).ErrCheck->click();
    // The lists start at 0, so the index equals the value: index 1 is a minimum of 1, index 3 a
    // maximum of 3.
    side->cbxTotalErr1->setCurrentIndex(1);
    side->cbxTotalErr2->setCurrentIndex(3);
    ASSERT_TRUE(w.BuildFilterFactory());
    // The reference is used again after the next BuildFilterFactory, so a build has to refill the
    // factory of the context, not replace it.
    dv::TFilterFactory& f = *w.Context().FilterFactory;
    ASSERT_EQ(f.GetCount(), 3);
    EXPECT_EQ(f.GetFilter(0)->FltName, "常用过滤");
    EXPECT_EQ(f.GetFilter(1)->FltName, "超级媒体过滤");
    EXPECT_EQ(f.GetFilter(2)->FltName, "号码区间过滤");
    EXPECT_EQ(f.GetFilter(1)->FltText, "8");
    EXPECT_FALSE(f.GetFilter(1)->InTotalErr);
    EXPECT_TRUE(f.GetFilter(2)->InTotalErr);
    EXPECT_TRUE(f.TotalErrOn);
    EXPECT_EQ(f.TotalErrMin, 1);
    EXPECT_EQ(f.TotalErrMax, 3);

    // Without the total tolerance nobody is a member and the range is 0..0.
    side->chkTotalErr->click();
    EXPECT_FALSE(side->Slot(14).ErrCheck->isEnabled());
    ASSERT_TRUE(w.BuildFilterFactory());
    // Slot 14 was made a member above and its box was not clicked again; switching off the total
    // tolerance alone takes it out.
    EXPECT_FALSE(f.GetFilter(2)->InTotalErr);
    EXPECT_FALSE(f.TotalErrOn);
    EXPECT_EQ(f.TotalErrMax, 0);

    // The factory back into the controls (a loaded filter set); a slot without a filter is
    // unticked but keeps its text.
    f.Clear();
    f.CreateFilter("号码区间过滤")->FltText = "9";
    // The factory was just cleared, so index 0 is the filter created in the line before.
    f.GetFilter(0)->InTotalErr = true;
    f.SetTotalErr(true, 2, 5);
    side->ShowFilterFactory();
    EXPECT_TRUE(side->Slot(14).Check->isChecked());
    EXPECT_EQ(side->Slot(14).Edit->text(), "9");
    EXPECT_TRUE(side->Slot(14).ErrCheck->isChecked());
    EXPECT_FALSE(side->Slot(13).Check->isChecked());
    EXPECT_EQ(side->Slot(13).Edit->text(), "8");
    EXPECT_FALSE(w.CommFltFrame()->RowCheck(2)->isChecked());
    EXPECT_TRUE(side->chkTotalErr->isChecked());
    EXPECT_EQ(side->cbxTotalErr2->currentText(), "5");

    // A loaded filter of a type that is not built yet stays ticked and may be unticked.
    dv::TFilterFactory::RegisterType("定位余数", nullptr);
    side->RefreshSlotAvailability();
    f.CreateFilter("定位余数")->FltText = "x";
    side->ShowFilterFactory();
    EXPECT_TRUE(side->Slot(37).Check->isChecked());
    // The box has to stay usable, or the user could not get rid of the loaded condition. The
    // button stays disabled because there is nothing to edit it with.
    EXPECT_TRUE(side->Slot(37).Check->isEnabled());
    EXPECT_FALSE(side->Slot(37).Button->isEnabled());
    EXPECT_EQ(side->Slot(37).Edit->text(), "x");
    side->Slot(37).Check->click();
    ASSERT_TRUE(w.BuildFilterFactory());
    EXPECT_EQ(w.FindFilterIndex("定位余数"), -1);
    // With the filter gone from the factory, nothing keeps the box usable any more, and showing
    // the factory disables it again.
    side->ShowFilterFactory();
    EXPECT_FALSE(side->Slot(37).Check->isEnabled());
    // The registry is shared by all tests of the program, so the real creator is put back and the
    // slots refreshed.
    for (const dv::TCatalogueType& t : dv::CatalogueTypes())
        if (t.TypeName == "定位余数") dv::TFilterFactory::RegisterType(t.TypeName, t.Create);
    side->RefreshSlotAvailability();

    // The slot button edits through the filter's own dialog.
    dvtest::HoldsNumberFilter::EditAnswer = "12";
    side->Slot(13).Button->click();
    EXPECT_EQ(side->Slot(13).Edit->text(), "12");

    // Clear all asks first.
    modal.answer(QMessageBox::No).answer(QMessageBox::Yes);
    w.RunAction("mnuClearFilter");
    EXPECT_TRUE(side->Slot(14).Check->isChecked());
    w.RunAction("mnuClearFilter");
    EXPECT_EQ(modal.texts().back(), "确实要清空当前全部过滤条件吗？");
    EXPECT_FALSE(side->Slot(14).Check->isChecked());
    // Clearing erases the text too, whereas showing a factory without the filter only unticks the
    // slot and keeps it.
    EXPECT_TRUE(side->Slot(14).Edit->text().isEmpty());
    EXPECT_FALSE(side->Slot(14).ErrCheck->isChecked());
    EXPECT_FALSE(side->chkTotalErr->isChecked());
    w.SetProjModified(false);
    w.close();
}

// A settings entry is "name&_&version&_&library", and each readable entry becomes a row of the
// plug-in tab, with its own tick, text, button and tolerance box.
TEST(FilterSide, PluginRowsFromTheSettingsAndTheirToggles) {
    noLastProject();
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    ::IniFile->EraseSection("过滤插件");
    ::IniFile->WriteString("过滤插件", "甲插件", "甲插件&_&1.0&_&Com\\Flt\\a.dll");
    ::IniFile->WriteString("过滤插件", "乙插件", "乙插件&_&/opt/b.dll&_&/opt/b.dll");
    ::IniFile->WriteString("过滤插件", "坏插件", "坏插件&_&1.0");
    ::IniFile->WriteString("过滤插件", "丙插件", "丙插件&_&1.0&_&c.dll"); // after the bad one: not shown
    // The entries have to be written before this, as the rows are expected right after the window
    // is shown.
    w.show();
    TfraFltSide* side = w.FltSide();
    // Four entries give two rows: the third has no library field, and reading ends there, so the
    // good fourth entry is lost as well.
    ASSERT_EQ(side->DllRows().size(), 2u);
    const auto& r0 = side->DllRows()[0];
    EXPECT_EQ(r0.Check->objectName(), "chkDllFlt0");
    EXPECT_EQ(r0.Check->text(), "甲插件");
    EXPECT_EQ(hint(r0.Check), "甲插件");
    EXPECT_EQ(r0.Button->objectName(), "btnDllFlt0");
    // A relative library path is placed under the program folder, with forward slashes and in
    // lower case. The absolute path of the second row stays as written. The version is not part of
    // the hint.
    EXPECT_EQ(hint(r0.Button), "甲插件&_&" + dvtest::programFolder() + "/com/flt/a.dll");
    EXPECT_EQ(hint(side->DllRows()[1].Button), "乙插件&_&/opt/b.dll");
    EXPECT_EQ(side->DllRows()[1].ErrCheck->objectName(), "chkDllError1");
    EXPECT_TRUE(r0.Edit->isReadOnly());
    EXPECT_EQ(side->cbxTotalErr2->count(), 56); // 0..53 + 2 rows

    // "选择" and "容错" of the plug-in tab.
    auto* select = w.findChild<QPushButton*>("btnSelectFlt4");
    auto* canErr = w.findChild<QPushButton*>("btnCanErr4");
    ASSERT_TRUE(select && canErr);
    // One click ticks every row of the tab, which in turn enables the rows' texts.
    select->click();
    EXPECT_TRUE(r0.Check->isChecked());
    EXPECT_TRUE(side->DllRows()[1].Check->isChecked());
    EXPECT_TRUE(r0.Edit->isEnabled());
    canErr->click();
    EXPECT_TRUE(r0.ErrCheck->isChecked());
    EXPECT_TRUE(side->DllRows()[1].ErrCheck->isChecked());
    // The same button works as a toggle: when the rows are already members, a second click takes
    // them out.
    canErr->click();
    EXPECT_FALSE(r0.ErrCheck->isChecked());

    // A missing library offers the download; No leaves it at that.
    modal.answer(QMessageBox::No);
    r0.Button->click();
    EXPECT_EQ(modal.texts(), QStringList{"【甲插件】过滤插件还未安装，是否从服务器下载该插件？"});
    ::IniFile->EraseSection("过滤插件");
    w.SetProjModified(false);
    w.close();
}

// The action checks in a fixed order: are there bets, are there conditions, can the conditions be
// read. Each step here removes one obstacle and meets the next message.
TEST(FilterSide, ActionMessagesAndShowFltInfo) {
    noLastProject();
    dvtest::RegisterHoldsNumber({"分组号码过滤"});
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    w.show();
    TfraFltSide* side = w.FltSide();
    ShowFltInfo = false; // trouble is shown all the same
    w.RunAction("actFilter");
    ASSERT_EQ(modal.texts().size(), 1);
    EXPECT_EQ(modal.texts().back(), "对不起，请先进行投注操作！");

    TChipStream& s = *w.Context().ResultStream;
    s.AppendChipText("01 02 03 04 05 06 + 01 02");
    // The bet was appended directly to the stream, so the page has to be brought up to date before
    // the action works with it.
    w.ShowResultPage(QString(), 1, true);
    w.RunAction("actFilter");
    EXPECT_EQ(modal.texts().back(), "对不起，请先设置过滤条件！");
    EXPECT_FALSE(w.Action("actUnDo")->isEnabled()); // no snapshot

    side->Slot(1).Check->click();
    // "x" is no number, so the filter cannot prepare itself and the question comes up.
    side->Slot(1).Edit->setText("x");
    modal.answer(QMessageBox::No);
    w.RunAction("actFilter");
    const QStringList t = modal.texts();
    // No leads to two messages: the question and then the notice of the cancelled run. The list is
    // a copy, so its size also serves as the starting count for the next step.
    EXPECT_EQ(t[t.size() - 2], "分组号码过滤 过滤条件设置错误，忽略并继续吗？");
    EXPECT_EQ(t.back(), "过滤条件设置错误，过滤操作被取消！");
    EXPECT_EQ(s.RecordCount, 1);

    // Validation and the tolerance assistant ask the same question; validation then opens its
    // window on the page of the menu entry.
    modal.answer(QMessageBox::Yes);
    w.RunAction("mnuFltValidateBefore");
    EXPECT_EQ(t.size() + 1, modal.texts().size());
    QWidget* validate = nullptr;
    // The validation window stays open after the action returns, so it is looked up among the
    // top-level windows by its object name.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "frmFltValidate") validate = top;
    ASSERT_NE(validate, nullptr);
    EXPECT_TRUE(validate->isVisible());
    validate->close();
    // Closing may only hide the window. Deleting it keeps it out of later searches among the
    // top-level windows.
    delete validate;
    modal.answer(QMessageBox::No);
    const int before = modal.texts().size();
    w.RunAction("mnuTotalErrAssistant");
    EXPECT_EQ(modal.texts().size(), before + 1); // only the question

    // A good run with the setting off shows nothing.
    side->Slot(1).Edit->setText("6");
    const int shown = modal.texts().size();
    w.RunAction("actFilter");
    EXPECT_EQ(modal.texts().size(), shown);
    EXPECT_EQ(s.TotalBets, 1); // only 01 02 03 04 05 lacks 06
    // Undo becomes available only after a completed run; the refused and cancelled ones before it
    // left no snapshot.
    EXPECT_TRUE(w.Action("actUnDo")->isEnabled());
    // This is a global setting. Left off, it would suppress the summary that later tests of this
    // program wait for.
    ShowFltInfo = true;
    w.SetProjModified(false);
    w.close();
}

// Runs a real library through a plug-in row, from the settings entry to the filtered result.
TEST(FilterSide, PluginRowFiltersInTheRun) {
    noLastProject();
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    // The test library lies outside the program folder, so its full path goes into the settings.
    const QString lib = QStringLiteral(DV_TEST_PLUGIN_DIR) + "/dvtest_flt_full.dll";
    ::IniFile->EraseSection("过滤插件");
    ::IniFile->WriteString("过滤插件", "测试过滤插件", "测试过滤插件&_&1.0&_&" + lib);
    w.show();
    TfraFltSide* side = w.FltSide();
    ASSERT_EQ(side->DllRows().size(), 1u);
    TChipStream& s = *w.Context().ResultStream;
    s.AppendChipText("01 02 03 04 05 06 07 + 01 02");
    w.ShowResultPage(QString(), 1, true);
    const auto& row = side->DllRows()[0];
    row.Check->click();
    row.Edit->setText("禁号:7"); // what the plug-in's own dialog writes
    w.RunAction("actFilter");
    // The summary must be the only message; any trouble in loading the library or reading the text
    // would add another.
    ASSERT_EQ(modal.texts().size(), 1) << modal.texts().join("|").toStdString();
    // Forbidding 07 rejects C(6,4) = 15 of the 21 bets and leaves 6.
    EXPECT_TRUE(modal.texts().back().startsWith("过滤前为：21 注。\r\n过滤后为：6 注。")) << modal.texts().back().toStdString();
    ASSERT_EQ(w.Context().FilterFactory->GetCount(), 1);
    EXPECT_EQ(w.Context().FilterFactory->GetFilter(0)->FltName, "测试过滤插件");
    ::IniFile->EraseSection("过滤插件");
    w.SetProjModified(false);
    w.close();
}

} // namespace

namespace {
TEST(BatchActions, MainWindowOpensTheBatchDialogs) {
    dvtest::ScriptedModal modal;
    QStringList seen;
    // Each handler serves one dialog, so two are queued for the two actions. Returning Rejected
    // leaves the dialogs without starting a batch.
    for (int i = 0; i < 2; ++i)
        modal.onDialog([&seen](QDialog* d) {
            seen << d->objectName() + ":" + d->windowTitle();
            return int(QDialog::Rejected);
        });
    dv::TfrmMain w;
    w.show();
    w.RunAction("actBatchFilter");
    w.RunAction("actBatBatFilter");
    // The outer parentheses are needed: the macro would otherwise split the list at its comma.
    EXPECT_EQ(seen, (QStringList{"frmBatchFlt:批量方案过滤", "frmBatBatFlt:批量批量方案过滤"}));
    w.SetProjModified(false);
    w.close();
}
} // namespace

// The common rows of a saved filter set come back with the ranges they were saved with.
TEST(FilterSide, SavedFilterSetRestoresTheCommonRanges) {
    noLastProject();
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    w.show();
    TfraFltSide* side = w.FltSide();
    dv::TfrmCommFlt* frame = w.CommFltFrame();
    // A click on a disabled box does nothing, so total tolerance comes first, then the rows, then
    // their tolerance boxes.
    side->chkTotalErr->click();
    frame->RowCheck(1)->click();
    frame->RowCheck(2)->click();
    frame->RowCanErr(1)->click();
    frame->RowCanErr(2)->click();
    // Differs from the starting value 4, so finding 1 at the end cannot come from the default.
    side->cbxTotalErr2->setCurrentText("1");
    const QString text = frame->GetFilterText();
    // The rows were ticked without touching their ranges, so these are the starting ranges of rows
    // 1 and 2, each closed by ";".
    EXPECT_EQ(text, "R|奇号个数:2~4;R|大号个数:1~3;");
    const QString file = dvtest::programFolder() + "/user/common.kqp";
    ASSERT_TRUE(w.SaveProjectParts(file, false, true));
    // Clearing between save and load makes sure that what is compared afterwards comes from the
    // file, not from controls left as they were.
    modal.answer(QMessageBox::Yes);
    w.RunAction("mnuClearFilter");
    EXPECT_FALSE(frame->RowCheck(1)->isChecked());
    ASSERT_TRUE(w.LoadFltSet(file));
    EXPECT_EQ(frame->GetFilterText(), text);
    // The range boxes are read as well as the text, since row 2 has to show 1 to 3 to the user.
    EXPECT_EQ(frame->RowMin(2)->currentText(), "1");
    EXPECT_EQ(frame->RowMax(2)->currentText(), "3");
    // The tolerance members are saved apart from the ranges; the names come back in row order,
    // each followed by "|".
    EXPECT_EQ(frame->GetErrItems(), "奇号个数|大号个数|");
    EXPECT_EQ(side->cbxTotalErr2->currentText(), "1");
    w.SetProjModified(false);
    w.close();
}
