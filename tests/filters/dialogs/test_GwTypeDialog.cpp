// The setting dialog of the last-digit type filter and its position frame: lines out of the
// controls and back, the count boxes that follow the ticked classes, refused lines, the select
// buttons, the assistants, the history generator and the edit of a filter through the seam.
#include "TGwTypeFilter.h"
#include "TfraLotCodeCheck2.h"
#include "TfrmGwType.h"
#include "TfrmHisCondBase.h"
#include "catalogue_support.h"
#include "dialog_seam_support.h"
#include "history_fixture.h"
#include "unt_CatalogueDialogs.h"
#include "unt_HelpContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace dv;
using dvtest::ScriptedModal;

namespace {

QString shownCounts(const TfrmGwType& d) {
    QStringList out;
    for (int n = 0; n <= TfrmGwType::kClasses; ++n)
        if (!d.CountBox(n)->isHidden()) out << d.CountBox(n)->text() + (d.CountBox(n)->isChecked() ? "*" : "");
    return out.join(u' ');
}

} // namespace

TEST(GwTypeDialog, ThePositionFrameReadsAndWritesItsMask) {
    TfraLotCodeCheck2 f;
    EXPECT_EQ(f.GetPosMask(), "YYYYYnn");
    EXPECT_EQ(f.Box(1)->text(), "前1");
    EXPECT_EQ(f.Box(7)->text(), "后2");
    f.SetPosMask("nYyY"); // only an upper-case Y ticks; boxes past the mask stay
    EXPECT_EQ(f.GetPosMask(), "nYnYYnn");
    f.btnSelectAll->click(); // box 1 unticked: all ticked
    EXPECT_EQ(f.GetPosMask(), "YYYYYYY");
    f.ToggleAll();
    EXPECT_EQ(f.GetPosMask(), "nnnnnnn");
    EXPECT_EQ(f.btnSelectAll->property("Tag").toInt(), 4);
}

TEST(GwTypeDialog, LinesGoFromTheControlsAndComeBack) {
    ScriptedModal modal;
    TfrmGwType d;
    EXPECT_EQ(d.cbxItem->count(), 23);
    EXPECT_EQ(d.cbxItem->currentText(), "号码和值");
    EXPECT_EQ(d.Pattern(), "******");
    EXPECT_EQ(shownCounts(d), "0");
    struct Case {
        QString line, mask, item, pattern, counts, written;
    };
    const Case cases[] = {
        {"YYYYYnn-号码和值|1*0**2:2,3", "YYYYYnn", "号码和值", "1*0**2", "0 1 2* 3*", "YYYYYnn-号码和值|1*0**2:2,3"},
        // a short pattern: the rows past it take no part
        {"YYnnnYY-除3余数和|**1*2:0,1", "YYnnnYY", "除3余数和", "**1*2*", "0* 1* 2", "YYnnnYY-除3余数和|**1*2*:0,1"},
        // no mask: all seven positions, as the filter reads it
        {"尾数和值|010110:6", "YYYYYYY", "尾数和值", "010110", "0 1 2 3 4 5 6*", "YYYYYYY-尾数和值|010110:6"},
        {"nnnnnYY-首位和值|******:0", "nnnnnYY", "首位和值", "******", "0*", "nnnnnYY-首位和值|******:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        d.LineToControls(c.line);
        EXPECT_EQ(d.fraLotCodeCheck21->GetPosMask(), c.mask);
        EXPECT_EQ(d.cbxItem->currentText(), c.item);
        EXPECT_EQ(d.Pattern(), c.pattern);
        EXPECT_EQ(shownCounts(d), c.counts);
        EXPECT_EQ(d.ControlsToLine(), c.written);
        EXPECT_TRUE(dvtest::Prepared<TGwTypeFilter>(c.written));
    }
    // each class character picks its radio button, and an unticked row's choices are disabled
    d.LineToControls("YYYYYnn-号码和值|012012:1");
    EXPECT_TRUE(d.Radio(1, u'0')->isChecked());
    EXPECT_TRUE(d.Radio(2, u'1')->isChecked());
    EXPECT_TRUE(d.Radio(5, u'1')->isChecked());
    EXPECT_TRUE(d.Radio(6, u'2')->isChecked());
    EXPECT_EQ(d.Pattern(), "010012"); // row 3 has no "2": it keeps its choice
    d.LineToControls("YYYYYnn-号码和值|*0****:1");
    EXPECT_FALSE(d.Radio(1, u'1')->parentWidget()->isEnabled());
    EXPECT_TRUE(d.Radio(2, u'0')->parentWidget()->isEnabled());
    EXPECT_TRUE(dvtest::Messages(modal).isEmpty());
}

TEST(GwTypeDialog, ALineWithoutCountsOrPositionsIsRefused) {
    ScriptedModal modal;
    TfrmGwType d;
    // two classes ticked: the counts 0-2 are shown; a hidden ticked count is not written
    d.LineToControls("YYYYYnn-号码和值|11****:2");
    EXPECT_EQ(shownCounts(d), "0 1 2*");
    d.RowBox(2)->setChecked(false);
    EXPECT_EQ(shownCounts(d), "0 1");
    EXPECT_EQ(d.Counts(), "");
    d.btnAddClick();
    d.LineToControls("nnnnnnn-号码和值|1*****:1");
    d.btnAddClick();
    EXPECT_TRUE(d.FLines.isEmpty());
    EXPECT_EQ(dvtest::Messages(modal), QStringList({TfrmGwType::IncompleteText(), TCatalogueDialogs::NoPositionText()}));
}

TEST(GwTypeDialog, SelectButtonsFlipTheClassesAndTheCounts) {
    TfrmGwType d;
    d.RowBox(3)->setChecked(true);
    d.btnAllSelectType->click(); // row 1 unticked: all ticked
    EXPECT_EQ(d.Pattern(), "111102");
    EXPECT_EQ(shownCounts(d), "0 1 2 3 4 5 6");
    d.btnAllSelectCount->click();
    EXPECT_EQ(d.Counts(), "0,1,2,3,4,5,6");
    d.btnAllSelectCount->click();
    EXPECT_EQ(d.Counts(), "");
    d.btnAllSelectType->click();
    EXPECT_EQ(d.Pattern(), "******");
}

TEST(GwTypeDialog, TheAssistantsGetTheMaskTheIndicatorAndTheClasses) {
    ScriptedModal modal;
    dvtest::ScriptedAssistant assistant("1~2");
    TfrmGwType d;
    d.setWindowTitle("尾数类型");
    d.LineToControls("YYYYYnn-尾数和值|1***0*:0");
    d.StatButton(5)->click();
    ASSERT_EQ(assistant.calls.size(), 1);
    EXPECT_EQ(assistant.calls[0].caption, "过滤指标尾数类型");
    EXPECT_EQ(assistant.calls[0].text, "YYYYYnn-尾数和值|012路[0,1,2表示：０路,１路,２路]");
    EXPECT_EQ(assistant.calls[0].help, help::GwTypeFilter);
    EXPECT_EQ(d.Counts(), "0"); // the trend's answer is not used
    d.btnHisFlt->click();
    EXPECT_EQ(assistant.calls[1].caption, "尾数类型");
    EXPECT_EQ(assistant.calls[1].text, "YYYYYnn-尾数和值|1***0*");
    EXPECT_EQ(d.Counts(), "1,2");
    for (const char* hint : {"奇偶", "大小", "质合", "阴阳", "012路", "大中小号"})
        EXPECT_FALSE(TfrmGwType::Legend(QString::fromUtf8(hint)).isEmpty()) << hint;
}

TEST(GwTypeDialog, TheGeneratorAddsTheLastDigitTypesOfPastDraws) {
    ScriptedModal modal;
    // front sum 93: last digit 3 is odd, small, prime, 阴, remainder 0 and middle
    dvtest::THistoryDb db({"05 10 20 28 30 + 01 02"});
    TfrmGwType d;
    d.LineToControls("YYYYYnn-号码和值|1*****:0,1");
    QString init;
    modal.onDialog([&](QDialog* g) {
        auto* form = dynamic_cast<TfrmHisCondBase*>(g);
        EXPECT_NE(form, nullptr);
        if (!form) return int(QDialog::Rejected);
        EXPECT_EQ(g->objectName(), "frmHisCondGwType");
        init = form->InitText;
        form->show();
        QApplication::processEvents();
        EXPECT_EQ(form->lvwRec->topLevelItemCount(), 1);
        if (form->lvwRec->topLevelItemCount() > 0) form->lvwRec->topLevelItem(0)->setCheckState(0, Qt::Checked);
        form->btnCreateFltClick();
        form->btnOKClick();
        return form->result();
    });
    d.btnHisConn->click();
    EXPECT_EQ(init, "YYYYYnn-0,1");
    EXPECT_EQ(d.FLines, QStringList({"YYYYYnn-号码和值|101101:0,1"}));
    EXPECT_TRUE(dvtest::Prepared<TGwTypeFilter>(d.FLines.join("\r\n")));
    EXPECT_TRUE(d.btnHisConn->isVisibleTo(&d));
}

TEST(GwTypeDialog, EditingAFilterShowsItsLinesAndTakesTheDialogsTextOnOk) {
    ScriptedModal modal;
    TGwTypeFilter f;
    f.FltText = "E|0-0\r\nYYYYYnn-号码和值|1*0**2:1";
    EXPECT_TRUE(dvtest::EditThroughSeam<TfrmGwType>(modal, f, [](TfrmGwType& d) {
        EXPECT_EQ(d.windowTitle(), "尾数类型");
        EXPECT_EQ(d.HelpContext, help::GwTypeFilter);
        EXPECT_EQ(d.FLines, QStringList({"YYYYYnn-号码和值|1*0**2:1"}));
        // 05 10 20 28 30 sums to 93: only the odd mark agrees
        d.edtAChip->setText("05 10 20 28 30 + 01 02");
        d.btnFltValidate->click();
        EXPECT_EQ(d.lblFltResult->text(), "保留");
        dvtest::ClickRow(&d, 0);
        d.Radio(3, u'1')->setChecked(true); // prime: two marks agree now
        d.btnReplaceClick();
        d.btnFltValidate->click();
        EXPECT_EQ(d.lblFltResult->text(), "滤除");
        EXPECT_EQ(dvtest::CutOffTexts(&d), QStringList());
        EXPECT_TRUE(dvtest::hasContent(dvtest::GrabDialog(&d, "last-digit-type"), 200));
        return true;
    }));
    EXPECT_EQ(f.FltText, "E|0-0\r\nYYYYYnn-号码和值|1*1**2:1");
    EXPECT_TRUE(dvtest::Messages(modal).isEmpty()) << dvtest::Messages(modal).join("|").toStdString();
}
