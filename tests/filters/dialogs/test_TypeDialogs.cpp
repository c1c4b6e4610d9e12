// Every catalogue type of this set opens its own dialog from its edit: the dialog shows the
// type's text and gives it back unchanged on OK, keeps it on close, and its help button opens
// the type's page of the help book.
#include "TfrmFltBase.h"
#include "TfrmSupFltBase.h"
#include "dialog_support.h"
#include "history_fixture.h"
#include "unt_HelpContext.h"
#include "unt_ShareFunc.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace dv;
using namespace dvtest;

namespace {
struct TypeCase {
    const char* type;
    const char* dialog; // the dialog's object name
    int help;
    const char* text;   // a condition text the dialog shows as lines
};

const TypeCase kTypes[] = {
    {"分组号码过滤", "frmFltCommVal", help::CommValFilter, "E|0-1\r\n奇号个数|YYYYYnn:2,3"},
    {"连续号码过滤", "frmFltCommVal", help::SeqCodeFilter, "连号个数|YYYYYnn:0,1"},
    {"号码和值过滤", "frmFltCommFz", help::CodeSumFilter, "K-号码和值|YYYYYnn:80~100\r\nD-首位和值|YYYYYnn:1"},
    {"断点过滤", "frmFltCommFz", help::DDSFilter, "K-断点数|YYYYYnn:1,2"},
    {"遗漏总值过滤", "frmFltCommFz", help::CodeMissSumFilter, "K-遗漏总值过滤|YYYYYnn:20~60"},
    {"散度偏度过滤", "frmFltCommFz", help::DisperseFilter, "D-号码散度|YYYYYnn:3"},
    {"号码尾数过滤", "frmFltCommFz", help::CodeGwFilter, "K-尾数组数|YYYYYnn:3,4"},
    {"号码组合过滤", "frmFltCodeCount", help::CodeCountFilter, "D-\\1*2"},
    {"定位过滤", "frmFltFree", help::FreeFilter, "K-*3 ** ** ** *8 + ** **"},
    {"数字特征过滤", "frmFltCodeEigen", help::CodeEigenFilter, "K-数字奇偶特征:1*0****"},
    {"和值奇偶过滤", "frmFltSumOdd", help::SumOddFilter, "号码和值|YYYYYnn:1"},
    {"余数个数过滤", "frmFltModCount", help::ModCountFilter, "YYYYYnn|10/1,3,5:0,1,2"},
    {"号码区间过滤", "frmFltSection", help::SectionFilter, "YYYYYnn|01-12:1,2,3"},
    {"遗漏区间过滤", "frmFltMissSection", help::MissSectionFilter, "YYYYYnn|0-8:2,3"},
    {"衡值轮盘阵过滤", "frmFltTurntable", help::TurntableFilter, "A圈+b1线:1~3"},
    {"尾数匹配过滤", "frmGwMatch", help::GwMatchFilter, "0123,45,,,,,:1,2"},
    {"尾数个数", "frmGwCountFlt", help::GwCountFilter, "E|1-2\r\nYYYYYnn\\1,3,5:1,2"},
    {"定位余数", "frmPosModFlt", help::PosModFilter, "9/0,123,,,,,:1,2"},
};

// The context of the page the help window shows (0 when none).
int shownContext() {
    QTextBrowser* w = TShareFunc::HelpWindow();
    if (!w || !w->isVisible()) return 0;
    return QFileInfo(w->source().toLocalFile()).completeBaseName().toInt();
}
} // namespace

TEST(TypeDialogs, EachTypeOpensItsDialogWhichGivesTheTextBackOnOk) {
    THistoryDb db; // the missing-count types read the history when they prepare
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(c.type);
        ScriptedModal modal;
        std::unique_ptr<TFilter> f = CatalogueFilter(QString::fromUtf8(c.type));
        ASSERT_TRUE(f);
        const QString text = QString::fromUtf8(c.text);
        f->FltText = text;
        ASSERT_TRUE(f->Prepare()) << f->PrepareErrorText().toStdString();
        modal.onDialog([&](QDialog* d) {
            auto* dlg = dynamic_cast<TfrmFltBase*>(d);
            EXPECT_NE(dlg, nullptr);
            if (!dlg) return int(QDialog::Rejected);
            EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.type));
            EXPECT_EQ(dlg->HelpContext, c.help);
            EXPECT_EQ(dlg->SaveFilterText(), text);
            EXPECT_EQ(dlg->TypeKey(), QString::fromUtf8(c.type)); // the key of saved ".flt" files
            // the simulation runs the dialog's conditions through a filter of the type and
            // explains every line (the own range too)
            std::unique_ptr<TFilter> sim = dlg->CreateFilter();
            EXPECT_TRUE(sim && sim->FltName == QString::fromUtf8(c.type));
            dlg->edtAChip->setText("01 02 03 04 05 + 01 02");
            dlg->btnFltValidate->click();
            const int lines = int(text.split("\r\n").size());
            EXPECT_EQ(dlg->lstFltValidate->count(), lines);
            EXPECT_EQ(dlg->lstResult->count(), lines);
            dlg->btnOK->click();
            return dlg->result();
        });
        EXPECT_TRUE(f->Edit());
        EXPECT_EQ(f->FltText, text);
        ASSERT_FALSE(modal.requests().isEmpty());
        EXPECT_EQ(modal.requests()[0].text, QString::fromUtf8(c.dialog));

        // closed: the text stays, whatever the dialog held
        modal.onDialog([](QDialog* d) {
            if (auto* dlg = dynamic_cast<TfrmSupFltBase*>(d)) dlg->btnDeleteAll->click();
            d->reject();
            return d->result();
        });
        EXPECT_FALSE(f->Edit());
        EXPECT_EQ(f->FltText, text);
    }
}

TEST(TypeDialogs, HelpButtonsOpenTheTypesPage) {
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(c.type);
        ScriptedModal modal;
        const QString page = QStringLiteral(DV_BIN_DIR "/help/dazezo/%1.htm").arg(c.help);
        EXPECT_TRUE(QFileInfo(page).isFile()) << page.toStdString();
        std::unique_ptr<TFilter> f = CatalogueFilter(QString::fromUtf8(c.type));
        ASSERT_TRUE(f);
        int shown = 0;
        modal.onDialog([&](QDialog* d) {
            d->show();
            if (auto* dlg = dynamic_cast<TfrmFltBase*>(d)) dlg->btnHelp->click();
            QApplication::processEvents();
            shown = shownContext();
            if (QTextBrowser* w = TShareFunc::HelpWindow()) w->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed window goes
            d->hide();
            return int(QDialog::Rejected);
        });
        f->Edit();
        EXPECT_EQ(shown, c.help);
        EXPECT_TRUE(modal.texts().size() == 1) << modal.texts().join(" | ").toStdString();
    }
}
