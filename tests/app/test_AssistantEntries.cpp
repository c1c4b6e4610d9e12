// The assistants as the main window installs them: every entry of the filter side and of the
// bet page opens its window (none says that it is not available), and the total-tolerance
// assistant's answer sets the total tolerance.
#include "TfraBitChip.h"
#include "TfraFltSide.h"
#include "TfrmFltAssistant.h"
#include "TfrmFltErrAssistant.h"
#include "TfrmMain.h"
#include "TfrmSmartBlueChip.h"
#include "dv_plugin.h"
#include "dv_test_support.h"
#include "unt_ChipAssistantHook.h"
#include "unt_FilterCatalogue.h"
#include "unt_FilterFactory.h"
#include "unt_Filter_Dll.h"
#include "unt_FltDialogHooks.h"
#include "unt_ModalSeam.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void noLastProject() { QFile::remove(dvtest::programFolder() + "/LastProj.tmp"); }

// Answers every box with its default and every window with Cancel, after pressing the
// assistant buttons a window has (a filter dialog's "过滤助手" and "容错助手", a smart pick's
// "历史命中" for each of its methods). Records what every request showed.
class PressAssistants {
public:
    PressAssistants() {
        dv::TModalSeam::ClearLog();
        dv::TModalSeam::SetAnswerer([this](const dv::ModalRequest& r) { return Answer(r); });
    }
    ~PressAssistants() { dv::TModalSeam::SetAnswerer({}); }
    QStringList Texts, Windows;

private:
    dv::ModalAnswer Answer(const dv::ModalRequest& r) {
        Texts << r.text;
        if (r.kind != dv::ModalKind::Dialog) return {r.kind == dv::ModalKind::Question ? int(QMessageBox::Yes) : int(QMessageBox::Ok), {}, 0};
        Windows << r.dialog->objectName();
        if (auto* smart = qobject_cast<dv::TfrmSmartBlueChip*>(r.dialog)) {
            for (QRadioButton* m : smart->Methods()) {
                m->setChecked(true);
                smart->btnHistory->click();
            }
        } else {
            for (const char* name : {"btnHisFlt", "btnHisErr"}) {
                auto* b = r.dialog->findChild<QAbstractButton*>(QString::fromLatin1(name));
                if (b && b->isVisibleTo(r.dialog) && b->isEnabled()) b->click();
            }
        }
        return {QDialog::Rejected, {}, 0};
    }
};

TEST(AssistantEntries, NoFilterSidePathSaysItIsNotAvailable) {
    noLastProject();
    dv::RegisterCatalogueFilters();
    PressAssistants press;
    dv::TfrmMain w;
    w.show();
    // Every window the filter dialogs open through the hooks is there.
    EXPECT_TRUE(dv::TFltDialogHooks::HasFltAssistant());
    EXPECT_TRUE(dv::TFltDialogHooks::HasErrAssistant());
    EXPECT_TRUE(dv::TFltDialogHooks::HasDrawPicker());
    EXPECT_TRUE(dv::TFltDialogHooks::HasStatWindow());
    EXPECT_TRUE(dv::TFltDialogHooks::HasHitSort());
    EXPECT_TRUE(dv::TFltDialogHooks::HasHitResult());
    EXPECT_TRUE(dv::TChipAssistantHook::Installed());

    // The common conditions: each row's label.
    for (int i = 1; i <= 16; ++i) {
        auto* label = w.findChild<QLabel*>(QString("lblCommFlt%1").arg(i));
        ASSERT_TRUE(label) << i;
        QTest::mouseClick(label, Qt::LeftButton);
    }
    EXPECT_EQ(press.Windows.count("frmFltAssistant"), 16);
    // The bet page: the trend menu of every position and the smart picks' "历史命中".
    auto* bits = w.findChild<dv::TfraBitChip*>();
    ASSERT_TRUE(bits);
    for (int p = 1; p <= 7; ++p) {
        bits->btnStat[size_t(p)]->click();
        bits->pmnTrend->hide();
        for (QAction* a : bits->pmnTrend->actions()) a->trigger();
    }
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->objectName().startsWith("btnSmart")) b->click();
    EXPECT_TRUE(press.Windows.contains("frmSmartRedChip"));
    EXPECT_TRUE(press.Windows.contains("frmSmartBlueChip"));
    // The filter side: the total-tolerance label and its menu item.
    QTest::mouseClick(w.FltSide()->lblTotalErr, Qt::LeftButton);
    w.RunAction("mnuTotalErrAssistant");
    EXPECT_EQ(press.Windows.count("frmFltErrAssistant"), 2);
    // Every catalogue type's dialog with its assistant buttons.
    dv::TFilterFactory factory;
    for (const dv::TCatalogueType& t : dv::CatalogueTypes()) factory.CreateFilter(t.TypeName)->Edit();
    // The hooks themselves and the plug-ins' services.
    dv::TFltDialogHooks::ShowFltAssistant("号码走势", "第1位", 0);
    dv::TFilter* kj = factory.CreateFilter("开奖历史过滤");
    kj->FltText = "D5";
    ASSERT_TRUE(kj->Prepare());
    dv::TFltDialogHooks::ShowFilterErr(*kj, "开奖历史过滤", 0);
    dv::TFltDialogHooks::ShowHitSort("01 02 03 04 05 + 01 02");
    dv::TFltDialogHooks::ShowHitResult("01 02 03 04 05 + 01 02");
    for (int32_t code : {DV_COMM_FLT_ASSISTANT, DV_COMM_ERR_ASSISTANT, DV_COMM_HIS_COND_FREE, DV_COMM_HIS_COND_EIGEN,
                         DV_COMM_HIS_COND_DIS_COMB, DV_COMM_SELECT_DRAW, DV_COMM_HIS_COND_POS_MOD, DV_COMM_HIS_COND_GW_TYPE,
                         DV_COMM_HIS_COND_COMM_FZ})
        dv::TDllFilter::CommCall(code, "号码走势", "第1位", 0);
    for (const QString& t : press.Texts) EXPECT_FALSE(t.contains("暂不可用")) << t.toStdString();
    EXPECT_GE(press.Windows.count("frmFltAssistant"), 16 + 7 * 6 + 5 + 2);
    w.SetProjModified(false);
    w.close();
}

// The total-tolerance assistant's answer ticks the total tolerance and selects its range; a
// count beyond the list takes the list's last number.
TEST(AssistantEntries, TotalToleranceAnswerSetsTheRange) {
    for (const auto& [answer, min, max] : {std::tuple{"1~3", "1", "3"}, std::tuple{"0~99", "0", "53"}}) {
        noLastProject();
        dvtest::ScriptedModal modal;
        dv::TfrmMain w;
        w.show();
        dv::TfraFltSide* side = w.FltSide();
        ASSERT_FALSE(side->chkTotalErr->isChecked());
        auto* row = w.findChild<QCheckBox*>("chkComm1");
        ASSERT_TRUE(row);
        row->click();
        modal.onDialog([&](QDialog* d) {
            auto* a = qobject_cast<dv::TfrmFltErrAssistant*>(d);
            EXPECT_TRUE(a);
            if (!a) return int(QDialog::Rejected);
            EXPECT_EQ(a->edtFltSet->text(), "总容错 历史总容错统计");
            EXPECT_GT(a->Stat().Values.size(), 0u);
            a->edtFltCon->setText(QString::fromLatin1(answer));
            a->btnOneFltOk->click();
            return a->result();
        });
        QTest::mouseClick(side->lblTotalErr, Qt::LeftButton);
        EXPECT_TRUE(side->chkTotalErr->isChecked());
        EXPECT_TRUE(side->cbxTotalErr1->isEnabled());
        EXPECT_EQ(side->cbxTotalErr1->currentText(), min);
        EXPECT_EQ(side->cbxTotalErr2->currentText(), max);
        w.SetProjModified(false);
        w.close();
    }
}

} // namespace
