// The validation window is a window of its own: it may stay open after the main window whose
// filters and result it checked has gone, and a later main window of the same process starts
// from nothing of the earlier one.
#include "app_test_filters.h"
#include "TfraFltSide.h"
#include "TfrmFltValidateBase.h"
#include "TfrmMain.h"
#include "unt_ChipStream.h"
#include "unt_MainContext.h"
#include "dv_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(ValidateWindowLife, OutlivingTheMainWindowItChecksNothingThatWasFreed) {
    QFile::remove(dvtest::programFolder() + "/LastProj.tmp");
    dvtest::RegisterHoldsNumber({"分组号码过滤"});
    dvtest::ScriptedModal modal;
    QPointer<dv::TfrmFltValidate> validate;
    {
        dv::TfrmMain w;
        w.show();
        w.Context().ResultStream->AppendChipText("01 02 03 04 05 06 + 01 02");
        dv::TfraFltSide* side = w.FltSide();
        side->Slot(1).Check->click();
        side->Slot(1).Edit->setText("6");
        w.RunAction("mnuFltValidateHistory");
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<dv::TfrmFltValidate*>(top)) validate = v;
        ASSERT_FALSE(validate.isNull()) << modal.texts().join("|").toStdString();
        EXPECT_NE(dv::TfrmFltValidateBase::FilterFactory(), nullptr);
        w.SetProjModified(false);
        w.close();
    }
    // The filters it pointed at are gone with their window.
    ASSERT_EQ(dv::TfrmFltValidateBase::FilterFactory(), nullptr);
    ASSERT_FALSE(validate.isNull());
    const int before = modal.texts().size();
    validate->btnValidateHis->click();
    ASSERT_EQ(modal.texts().size(), before + 1);
    EXPECT_EQ(modal.texts().back(), QStringLiteral("对不起，过滤校验失败！\r\n对不起，请先设置过滤条件！"));
    delete validate.data();
}

} // namespace
