// The setting dialog of the advanced common filter: lines out of the sixteen rows and back, the
// messages of an incomplete line, the row tools, the value pickers, the assistants, the batch
// setting of the rows' values from past draws and the edit of a filter through the modal seam.
#include "TSupCommFilter.h"
#include "TfrmSupComm.h"
#include "dialog_seam_support.h"
#include "history_fixture.h"
#include "unt_HelpContext.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QToolButton>
#include <QMouseEvent>
#include <QTest>

using namespace dv;
using dvtest::ScriptedModal;

namespace {

// "k" for a ticked row, "k+" with its back box, "=values" after it.
QStringList rowState(const TfrmSupComm& d) {
    QStringList out;
    for (int k = 1; k <= TfrmSupComm::kRows; ++k) {
        const TfrmSupComm::TRow& r = d.Row(k);
        if (r.Item->isChecked() || r.Blue->isChecked() || !r.Code->text().isEmpty())
            out << QStringLiteral("%1%2%3=%4")
                       .arg(k)
                       .arg(r.Item->isChecked() ? "" : "?")
                       .arg(r.Blue->isChecked() ? "+" : "")
                       .arg(r.Code->text());
    }
    return out;
}

} // namespace

TEST(SupCommDialog, LinesGoFromTheRowsAndComeBack) {
    ScriptedModal modal;
    TfrmSupComm d;
    struct Case {
        QString line;
        QStringList rows;
        QString counts;
        QString written; // what the controls give back
    };
    const Case cases[] = {
        {"R-奇号个数|2,3/B-号码和值|70,71,72:1,2", {"1=2,3", "3+=70,71,72"}, "1,2", "R-奇号个数|2,3/B-号码和值|70,71,72:1,2"},
        // rows are written in row order, whatever the order of the line
        {"R-尾数组数|3,4/R-大号个数|1:0", {"2=1", "16=3,4"}, "0", "R-大号个数|1/R-尾数组数|3,4:0"},
        // the back box of a row without back zone is ticked, yet the row is written "R-"
        {"B-连号个数|0,1:1", {"13+=0,1"}, "1", "R-连号个数|0,1:1"},
        // an indicator of no row is left out
        {"R-首位和值|3/R-AC值|7,8:1", {"12=7,8"}, "1", "R-AC值|7,8:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        d.LineToControls(c.line);
        EXPECT_EQ(rowState(d), c.rows);
        EXPECT_EQ(d.edtCodeVal->text(), c.counts);
        EXPECT_EQ(d.ControlsToLine(), c.written);
    }
    EXPECT_TRUE(dvtest::Messages(modal).isEmpty());
    // the written lines are lines the filter reads
    auto f = std::make_unique<TSupCommFilter>();
    f->FltText = "R-奇号个数|2,3/B-号码和值|70,71,72:1,2\r\nR-连号个数|0,1:1";
    EXPECT_TRUE(f->Prepare()) << f->PrepareErrorText().toStdString();

    // incomplete: no row, a ticked row without values, no counts; nothing is added
    d.LineToControls("R-奇号个数|2:1");
    d.Row(1).Item->setChecked(false);
    d.btnAddClick();
    d.Row(1).Item->setChecked(true);
    d.Row(5).Item->setChecked(true);
    d.btnAddClick();
    d.Row(5).Item->setChecked(false);
    d.edtCodeVal->clear();
    d.btnAddClick();
    EXPECT_TRUE(d.FLines.isEmpty());
    EXPECT_EQ(dvtest::Messages(modal), QStringList({TfrmSupComm::NoRowText(), TfrmSupComm::NoValuesText(), TfrmSupComm::NoCountsText()}));
    for (const ModalRequest& r : modal.requests()) EXPECT_EQ(r.kind, ModalKind::Info);

    // an added line clicked again comes back
    d.LineToControls("R-奇号个数|2,3/B-号码和值|70:1");
    d.btnAddClick();
    d.LineToControls("R-大号个数|1:0");
    dvtest::ClickRow(&d, 0);
    EXPECT_EQ(rowState(d), QStringList({"1=2,3", "3+=70"}));
}

TEST(SupCommDialog, RowToolsTickAllRowsAndTheEnabledBackBoxes) {
    TfrmSupComm d;
    for (int k = 1; k <= 16; ++k) {
        EXPECT_FALSE(d.Row(k).Item->isChecked());
        EXPECT_EQ(d.Row(k).Item->toolTip(), QString::fromUtf8(TfrmSupComm::Rows()[size_t(k - 1)].Indicator));
        EXPECT_EQ(d.Row(k).Blue->isEnabled(), !(k == 10 || k == 11 || k == 13 || k == 14)) << k;
    }
    d.Row(5).Item->setChecked(true);
    d.btnSelectAll->click(); // row 1 unticked: all ticked
    for (int k = 1; k <= 16; ++k) EXPECT_TRUE(d.Row(k).Item->isChecked()) << k;
    d.btnSelectAll->click();
    for (int k = 1; k <= 16; ++k) EXPECT_FALSE(d.Row(k).Item->isChecked()) << k;
    d.btnIncludeBlue->click();
    for (int k = 1; k <= 16; ++k) EXPECT_EQ(d.Row(k).Blue->isChecked(), d.Row(k).Blue->isEnabled()) << k;
    d.btnIncludeBlue->click();
    for (int k = 1; k <= 16; ++k) EXPECT_FALSE(d.Row(k).Blue->isChecked()) << k;
}

TEST(SupCommDialog, PickersOfferTheIndicatorsRangeAndTheCounts) {
    ScriptedModal modal;
    TfrmSupComm d;
    dvtest::PickerSeen seen;
    d.Row(3).Code->setText("70,71");
    dvtest::PickValues(modal, seen, {"80", "82"});
    d.Row(3).Set->click();
    EXPECT_EQ(seen.values.first(), "21");
    EXPECT_EQ(seen.values.last(), "199");
    EXPECT_EQ(seen.ticked, QStringList({"70", "71"}));
    EXPECT_EQ(d.Row(3).Code->text(), "80,82");
    dvtest::PickValues(modal, seen, {});
    d.Row(3).Set->click(); // cancelled: the values stay
    EXPECT_EQ(d.Row(3).Code->text(), "80,82");
    dvtest::PickValues(modal, seen, {"7"});
    d.Row(12).Set->click(); // AC 值
    EXPECT_EQ(seen.values.first(), "0");
    EXPECT_EQ(d.Row(12).Code->text(), "7");
    d.edtCodeVal->setText("2");
    dvtest::PickValues(modal, seen, {"1", "2"});
    d.btnSelectCode->click();
    QStringList counts;
    for (int i = 0; i <= 16; ++i) counts << QString::number(i);
    EXPECT_EQ(seen.values, counts);
    EXPECT_EQ(seen.ticked, QStringList({"2"}));
    EXPECT_EQ(d.edtCodeVal->text(), "1,2");
    EXPECT_TRUE(dvtest::Messages(modal).isEmpty());
}

TEST(SupCommDialog, TheAssistantsFillARowsValuesOrTheCounts) {
    ScriptedModal modal;
    dvtest::ScriptedAssistant assistant("70~73");
    TfrmSupComm d;
    d.setWindowTitle("高级常规过滤");
    // a click on a row's caption: the common filter's assistant for the row's indicator
    d.Row(3).Blue->setChecked(true);
    d.show();
    QApplication::processEvents();
    QTest::mouseClick(d.Row(3).Caption, Qt::LeftButton);
    ASSERT_EQ(assistant.calls.size(), 1);
    EXPECT_EQ(assistant.calls[0].caption, "常用过滤");
    EXPECT_EQ(assistant.calls[0].text, "B|号码和值");
    EXPECT_EQ(assistant.calls[0].help, 0);
    EXPECT_EQ(d.Row(3).Code->text(), "70,71,72,73");
    EXPECT_FALSE(d.Row(3).Item->isChecked()); // the click only fills the values
    d.lblCaption1Click(1);
    EXPECT_EQ(assistant.calls.last().text, "R|奇号个数");
    // a cancelled assistant changes nothing
    assistant.answer(QString());
    d.lblCaption1Click(3);
    EXPECT_EQ(d.Row(3).Code->text(), "70,71,72,73");

    // 过滤助手: the ticked conditions; its range ticks the counts
    d.Row(3).Item->setChecked(true);
    d.LineToControls("R-奇号个数|2,3/B-号码和值|70,71:0");
    assistant.answer("1~2");
    d.btnHisFlt->click();
    EXPECT_EQ(assistant.calls.last().caption, "高级常规过滤");
    EXPECT_EQ(assistant.calls.last().text, "R-奇号个数|2,3/B-号码和值|70,71");
    EXPECT_EQ(assistant.calls.last().help, help::SupCommFilter);
    EXPECT_EQ(d.edtCodeVal->text(), "1,2");
    const int calls = int(assistant.calls.size());
    d.LineToControls(":1");
    d.btnHisFlt->click(); // nothing ticked: the message, no assistant
    EXPECT_EQ(assistant.calls.size(), calls);
    EXPECT_EQ(dvtest::Messages(modal), QStringList({TfrmSupComm::NoRowText()}));
    d.hide();
}

TEST(SupCommDialog, BatchSettingFitsTheTickedRowsToThePastDraws) {
    ScriptedModal modal;
    // odd counts 5, 0, 2 (with the back numbers 6, 2, 4); front sums 25, 30, 16
    dvtest::THistoryDb db({"01 03 05 07 09 + 01 02", "02 04 06 08 10 + 03 05", "01 02 03 04 06 + 07 09"});
    TfrmSupComm d;
    d.btnBatSet->click();
    EXPECT_EQ(dvtest::Messages(modal), QStringList({TfrmSupComm::NoBatchRowText()}));
    EXPECT_EQ(modal.requests()[0].kind, ModalKind::Warning);

    d.LineToControls("B-奇号个数|1/R-号码和值|99/R-连号组数|5:1");
    // 连号个数 0, 0, 3 over the front numbers (0, 0, 4 with 07 09 of the back)
    d.Row(13).Item->setChecked(true);
    d.Row(13).Blue->setChecked(true); // disabled: counted over the front numbers
    dvtest::FitToDraws(modal, "2024001", "2024003");
    d.btnBatSet->click();
    EXPECT_EQ(d.Row(1).Code->text(), "2,3,4,5,6");
    QStringList sums;
    for (int v = 16; v <= 30; ++v) sums << QString::number(v);
    EXPECT_EQ(d.Row(3).Code->text(), sums.join(','));
    EXPECT_EQ(d.Row(14).Code->text(), "0,1"); // 连号组数: 0, 0, 1
    EXPECT_EQ(d.Row(13).Code->text(), "0,1,2,3");
    EXPECT_EQ(dvtest::Messages(modal).last(), "批量设置完成，本次成功更新 4 条过滤条件的参数值！");
    EXPECT_EQ(d.edtCodeVal->text(), "1"); // the counts stay

    // cancelled: nothing changes
    d.Row(1).Code->setText("9");
    const int shown = int(dvtest::Messages(modal).size());
    d.btnBatSet->click();
    EXPECT_EQ(d.Row(1).Code->text(), "9");
    EXPECT_EQ(dvtest::Messages(modal).size(), shown);
}

TEST(SupCommDialog, EditingAFilterShowsItsLinesAndTakesTheDialogsTextOnOk) {
    ScriptedModal modal;
    TSupCommFilter f;
    f.FltText = "E|0-1;R-奇号个数|2,3:1";
    EXPECT_TRUE(dvtest::EditThroughSeam<TfrmSupComm>(modal, f, [](TfrmSupComm& d) {
        EXPECT_EQ(d.windowTitle(), "高级常规过滤");
        EXPECT_EQ(d.HelpContext, help::SupCommFilter);
        EXPECT_EQ(d.FLines, QStringList({"R-奇号个数|2,3:1"}));
        d.LineToControls("R-大号个数|1,2/B-号码和值|60,61:2");
        d.btnAddClick();
        // the simulation judges a bet with the dialog's text
        // 3 odd numbers hold the first line; no big number and the sum 18 fail the second
        d.edtAChip->setText("01 02 03 04 05 + 01 02");
        d.btnFltValidate->click();
        EXPECT_EQ(d.lblFltTimes->text(), "1");
        EXPECT_EQ(d.lblFltResult->text(), "保留"); // within the tolerance 0-1
        EXPECT_EQ(dvtest::CutOffTexts(&d), QStringList());
        EXPECT_TRUE(dvtest::hasContent(dvtest::GrabDialog(&d, "supcomm"), 200));
        return true;
    }));
    EXPECT_EQ(f.FltText, "E|0-1\r\nR-奇号个数|2,3:1\r\nR-大号个数|1,2/B-号码和值|60,61:2");
    EXPECT_TRUE(dvtest::Messages(modal).isEmpty()) << dvtest::Messages(modal).join("|").toStdString();
}
