// The draw-data window from the main window: its two menu entries, the media bet dialog it
// opens, and the bet side's issue list that follows a draw typed there.
#include "TdmLottery.h"
#include "TfraBetPage.h"
#include "TfraLotFsChip.h"
#include "TfrmLotteryData.h"
#include "TfrmMain.h"
#include "TfrmMtChipEdit.h"
#include "dv_test_support.h"
#include "unt_FltDialogHooks.h"
#include "unt_LotteryData.h"
#include "unt_LotteryVar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using dv::TfrmLotteryData;

TEST(DataWindowEntry, MenuEntriesOpenTheirPagesAndTheBetSideFollowsANewDraw) {
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    w.show();
    QApplication::processEvents();
    const QString next = "2026135";
    ASSERT_EQ(w.BetPage()->cbxIssue->findText(next), -1);

    // "开奖记录维护": the draws page without OK; a draw typed there.
    modal.onDialog([&](QDialog* d) {
        auto* f = qobject_cast<TfrmLotteryData*>(d);
        EXPECT_NE(f, nullptr);
        if (!f) return int(QDialog::Rejected);
        EXPECT_EQ(f->pgcData->currentIndex(), TfrmLotteryData::PageIssue);
        EXPECT_TRUE(f->btnOK->isHidden());
        f->cbxYear->setCurrentText("2026");
        f->cbxNo->setCurrentText("135");
        f->dtpEndTime->setDate(QDate(2026, 11, 25));
        f->edtResult->setText("03 09 12 20 33");
        f->edtResult2->setText("02 11");
        f->btnAdd->click();
        return int(QDialog::Rejected);
    });
    w.RunAction("actDataBouns");
    EXPECT_TRUE(modal.texts().value(0) == "frmLotteryData") << modal.texts().join("|").toStdString();
    EXPECT_NE(w.BetPage()->cbxIssue->findText(next), -1);

    // "媒体数据维护": the media page; its dialog is the media bet dialog of the bet side.
    dv::TModalSeam::ClearLog();
    modal.onDialog([&](QDialog* d) {
        auto* f = qobject_cast<TfrmLotteryData*>(d);
        if (!f) return int(QDialog::Rejected);
        EXPECT_EQ(f->pgcData->currentIndex(), TfrmLotteryData::PageMedia);
        f->lstMediaIssue->setCurrentRow(0);
        EXPECT_EQ(f->edtMediaIssue->text(), next);
        f->btnMediaAdd->click();
        EXPECT_EQ(f->lvwMedia->topLevelItemCount(), 1);
        if (f->lvwMedia->topLevelItemCount() == 1) {
            EXPECT_EQ(f->lvwMedia->topLevelItem(0)->text(0), "体坛导报_1");
            f->lvwMedia->setCurrentItem(f->lvwMedia->topLevelItem(0));
            f->btnMediaEdit->click();
        }
        return int(QDialog::Rejected);
    });
    modal.onDialog([&](QDialog* d) {
        auto* m = qobject_cast<dv::TfrmMtChipEdit*>(d);
        EXPECT_NE(m, nullptr);
        if (!m) return int(QDialog::Rejected);
        EXPECT_TRUE(m->cbxMTName->isEnabled());
        m->cbxMTName->setCurrentText("体坛导报");
        m->fraChip->SetChipText("03 09 12 20 34 + 02 11");
        m->btnOK->click();
        return m->result();
    });
    modal.onDialog([&](QDialog* d) {
        auto* m = qobject_cast<dv::TfrmMtChipEdit*>(d);
        if (!m) return int(QDialog::Rejected);
        // An existing row keeps its name.
        EXPECT_FALSE(m->cbxMTName->isEnabled());
        EXPECT_EQ(m->cbxMTName->currentText(), "体坛导报_1");
        EXPECT_EQ(m->GetChipText(), "03 09 12 20 34 + 02 11");
        return int(QDialog::Rejected);
    });
    w.RunAction("mnuMediaData");
    EXPECT_EQ(modal.texts(), QStringList({"frmLotteryData", "frmMtChipEdit", "frmMtChipEdit"}));
    EXPECT_EQ(dmLottery->QueryInt("SELECT MatchNum FROM FL_MediaCommend WHERE LotIssue = ?", -1, {next}), 6);

    // The program folder's history is left as it was.
    ASSERT_TRUE(dv::TLotteryData::ClearMedia(next));
    ASSERT_TRUE(dv::TLotteryData::DeleteDraw(next));
    w.close();
}

// The draw picker of a filter dialog ("历史") is the same window: a draw typed there, whether
// the picker ends with OK or with "关 闭", reaches the bet side's issue list too.
TEST(DataWindowEntry, ADrawTypedInTheFilterDialogsPickerReachesTheBetSide) {
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    w.show();
    QApplication::processEvents();
    struct Case {
        const char* no;
        int close;
        const char* picked;
    };
    const Case cases[] = {{"135", int(QDialog::Rejected), ""}, {"136", int(QDialog::Accepted), "03 09 12 20 33 + 02 11"}};
    for (const Case& c : cases) {
        const QString issue = QStringLiteral("2026") + c.no;
        ASSERT_EQ(w.BetPage()->cbxIssue->findText(issue), -1);
        modal.onDialog([&](QDialog* d) {
            auto* f = qobject_cast<TfrmLotteryData*>(d);
            EXPECT_NE(f, nullptr);
            if (!f) return int(QDialog::Rejected);
            EXPECT_FALSE(f->btnOK->isHidden());
            f->cbxYear->setCurrentText("2026");
            f->cbxNo->setCurrentText(c.no);
            f->dtpEndTime->setDate(QDate(2026, 11, 25));
            f->edtResult->setText("03 09 12 20 33");
            f->edtResult2->setText("02 11");
            f->btnAdd->click();
            return c.close;
        });
        EXPECT_EQ(dv::TFltDialogHooks::PickDraw(), QString::fromUtf8(c.picked)) << c.no;
        EXPECT_NE(w.BetPage()->cbxIssue->findText(issue), -1) << c.no;
    }
    for (const Case& c : cases) ASSERT_TRUE(dv::TLotteryData::DeleteDraw(QStringLiteral("2026") + c.no));
    w.close();
}

} // namespace
