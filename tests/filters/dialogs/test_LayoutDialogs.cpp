// The setting dialogs of the row-column and spiral filters: the layout picture, lines out of the
// boxes and back, the whole condition text, the draw navigator, the hot lines, the assistant and
// the edit of a filter through the modal seam.
#include "TfrmFltRange.h"
#include "TfrmFltScrew.h"
#include "TRangeFilter.h"
#include "TScrewFilter.h"
#include "catalogue_support.h"
#include "dialog_seam_support.h"
#include "history_fixture.h"
#include "unt_HelpContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>

using namespace dv;
using dvtest::ScriptedModal;

namespace {

const QString kRangeMessage = QStringLiteral("对不起，最小范围值不能最大范围值，请重新设置！");

// The cell a number's label stands on, from its place in the picture.
QPoint cellOf(const TfrmFltRangeBase& d, int n) {
    const QLabel* b = d.Ball(n);
    return {(b->x() - d.lblCol[0]->x()) / 29, (b->y() - d.lblRow[0]->y()) / 23};
}

QStringList tickedBoxes(const TfrmFltRangeBase& d) {
    QStringList out;
    for (int k = 1; k <= 8; ++k)
        if (d.RowBox(k)->isChecked()) out << QStringLiteral("R%1").arg(k);
    for (int k = 1; k <= 8; ++k)
        if (d.ColBox(k)->isChecked()) out << QStringLiteral("C%1").arg(k);
    return out;
}

QColor back(const TfrmFltRangeBase& d, int n) { return d.Ball(n)->palette().color(QPalette::Window); }
QColor ink(const TfrmFltRangeBase& d, int n) { return d.Ball(n)->palette().color(QPalette::WindowText); }

} // namespace

TEST(LayoutDialogs, TheLayoutsShowSixRowsAndColumnsAndPutEachNumberOnItsCell) {
    TfrmFltRange square;
    square.FormShow();
    TfrmFltScrew spiral;
    spiral.FormShow();
    for (TfrmFltRangeBase* d : {static_cast<TfrmFltRangeBase*>(&square), static_cast<TfrmFltRangeBase*>(&spiral)}) {
        SCOPED_TRACE(d->objectName().toStdString());
        for (int k = 1; k <= 8; ++k) {
            EXPECT_EQ(TfrmFltRangeBase::Shown(d->RowBox(k)), k <= 6) << k;
            EXPECT_EQ(TfrmFltRangeBase::Shown(d->ColBox(k)), k <= 6) << k;
        }
        EXPECT_FALSE(TfrmFltRangeBase::Shown(d->lblRow[6]));
        for (int n = 1; n <= 35; ++n) EXPECT_TRUE(TfrmFltRangeBase::Shown(d->Ball(n))) << n;
        for (int n = 36; n <= 49; ++n) EXPECT_FALSE(TfrmFltRangeBase::Shown(d->Ball(n))) << n;
        // every shown box ticked: the hidden ones never reach a line
        d->btnSelectAllClick(0);
        EXPECT_FALSE(d->RowBox(7)->isChecked());
        EXPECT_EQ(d->ControlsToLine(), "R1R2R3R4R5R6C1C2C3C4C5C6:0~4");
        d->btnSelectAllClick(1);
        EXPECT_TRUE(tickedBoxes(*d).isEmpty());
    }
    // square: rows of six; spiral: 01 in the middle winding outwards, the corner R1C6 empty
    const struct {
        int n;
        QPoint squareCell, spiralCell;
    } cells[] = {{1, {0, 0}, {3, 3}}, {6, {5, 0}, {4, 3}}, {7, {0, 1}, {4, 4}},
                 {31, {0, 5}, {0, 0}}, {35, {4, 5}, {4, 0}}, {21, {2, 3}, {5, 5}}};
    for (const auto& c : cells) {
        EXPECT_EQ(cellOf(square, c.n), c.squareCell) << c.n;
        EXPECT_EQ(cellOf(spiral, c.n), c.spiralCell) << c.n;
    }
    for (int n = 1; n <= 35; ++n) EXPECT_NE(cellOf(spiral, n), QPoint(5, 0)) << n;
}

TEST(LayoutDialogs, LinesGoFromTheBoxesAndComeBack) {
    ScriptedModal modal;
    TfrmFltRange d;
    d.FormShow();
    // out of the boxes
    d.RowBox(1)->setChecked(true);
    d.RowBox(4)->setChecked(true);
    d.ColBox(2)->setChecked(true);
    d.cbxMin->setCurrentText("1");
    d.cbxMax->setCurrentText("3");
    EXPECT_EQ(d.ControlsToLine(), "R1R4C2:1~3");
    EXPECT_EQ(d.GetAideText(), "R1R4C2");
    EXPECT_TRUE(modal.texts().isEmpty());

    // back into them: exactly the named boxes that the layout shows
    struct Case {
        QString line;
        QStringList ticked;
        QString min, max;
    };
    const Case cases[] = {
        {"R2C9:1~3", {"R2"}, "1", "3"},
        {"R7C8R2:1~3", {"R2"}, "1", "3"}, // boxes the layout does not show stay unticked
        {"C6R5R1:0~7", {"R1", "R5", "C6"}, "0", "7"},
        {"R3:2~9", {"R3"}, "2", ""},   // 9 is no count: the box keeps no choice
        {"R0:1~3", {}, "1", "3"},      // the empty-row item ticks no row
        {"C1:5", {"C1"}, "1", "3"},    // no "~": the counts stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        d.cbxMin->setCurrentText("1");
        d.cbxMax->setCurrentText("3");
        d.LineToControls(c.line);
        EXPECT_EQ(tickedBoxes(d), c.ticked);
        EXPECT_EQ(d.cbxMin->currentText(), c.min);
        EXPECT_EQ(d.cbxMax->currentText(), c.max);
    }
    // without ":" or with ":" first nothing changes
    d.LineToControls("R4C4:2~2");
    for (const QString line : {"R1C1", ":R1~3", ""}) {
        d.LineToControls(line);
        EXPECT_EQ(tickedBoxes(d), QStringList({"R4", "C4"})) << line.toStdString();
        EXPECT_EQ(d.cbxMin->currentText(), "2");
    }

    // a count box left without a choice, a minimum above the maximum, no box: no line is added
    d.LineToControls("R1:2~9");
    d.btnAddClick();
    d.LineToControls("R1:5~2");
    d.btnAddClick();
    d.btnSelectAllClick(1);
    d.cbxMin->setCurrentText("0");
    d.cbxMax->setCurrentText("4");
    d.btnAddClick();
    EXPECT_TRUE(d.FLines.isEmpty());
    EXPECT_EQ(modal.texts(), QStringList({TfrmFltRangeBase::NoCountRangeText(), kRangeMessage,
                                          TfrmFltRangeBase::NoLinesChosenText()}));
    EXPECT_EQ(modal.requests()[1].kind, ModalKind::Warning);
    EXPECT_EQ(modal.requests()[2].kind, ModalKind::Info);
    EXPECT_EQ(d.GetAideText(), "");
    EXPECT_EQ(modal.texts().size(), 4);

    // a line added and clicked again comes back into the boxes
    d.LineToControls("R2C3:1~2");
    d.btnAddClick();
    d.btnSelectAllClick(1);
    dvtest::ClickRow(&d, 0);
    EXPECT_EQ(tickedBoxes(d), QStringList({"R2", "C3"}));
}

TEST(LayoutDialogs, TheWholeTextKeepsTheBackZoneAndTheEmptyRowAndColumnBoxes) {
    struct Case {
        QString text;
        QStringList list;
        bool blue, row0, col0;
        QString saved;
    };
    const Case cases[] = {
        {"YYYYYnn\r\nR1:1~2\r\nR0:1~3\r\nC0:0~2", {"R1:1~2"}, false, true, true,
         "YYYYYnn\r\nR1:1~2\r\nR0:1~3\r\nC0:0~2\r\n"},
        // no back-zone line: the back numbers count, so the box is ticked
        {"R1:1~2;C2:0~1", {"R1:1~2", "C2:0~1"}, true, false, false, "YYYYYYY\r\nR1:1~2\r\nC2:0~1\r\n"},
        {"YYYYYyy\r\nC0:2~4", {}, true, false, true, "YYYYYYY\r\nC0:2~4\r\n"},
        // only the last two lines are boxes; an empty-row line before them stays a list line
        {"YYYYYnn\r\nR0:0~1\r\nR3:1~1\r\nC0:1~2", {"R0:0~1", "R3:1~1"}, false, false, true,
         "YYYYYnn\r\nR0:0~1\r\nR3:1~1\r\nC0:1~2\r\n"},
        // with the tolerance line of the panel
        {"E|0-1\r\nYYYYYnY\r\nR6:1~1", {"R6:1~1"}, false, false, false, "E|0-1\r\nYYYYYnn\r\nR6:1~1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TfrmFltScrew d;
        d.chkRow0->setChecked(true);
        d.LoadFilterText(c.text, false); // a load always replaces the list here
        EXPECT_EQ(d.FLines, c.list);
        EXPECT_EQ(d.chkBlue->isChecked(), c.blue);
        EXPECT_EQ(d.chkRow0->isChecked(), c.row0);
        EXPECT_EQ(d.chkCol0->isChecked(), c.col0);
        EXPECT_EQ(d.cbxMinRow0->isEnabled(), c.row0);
        EXPECT_EQ(d.cbxMaxCol0->isEnabled(), c.col0);
        EXPECT_EQ(d.SaveFilterText(), c.saved);
        // what the dialog writes the filter reads
        auto f = dvtest::Prepared<TScrewFilter>(d.SaveFilterText());
        EXPECT_EQ(f->BackZone, c.blue);
    }
    TfrmFltRange d;
    d.LoadFilterText("YYYYYnn\r\nR1:1~2\r\nR0:1~3\r\nC0:0~2", true);
    EXPECT_EQ(d.cbxMinRow0->currentText() + d.cbxMaxRow0->currentText(), "13");
    EXPECT_EQ(d.cbxMinCol0->currentText() + d.cbxMaxCol0->currentText(), "02");
    d.LoadFilterText("YYYYYnn\r\nR2:0~1", true);
    EXPECT_FALSE(d.chkRow0->isChecked());
    EXPECT_EQ(d.SaveFilterText(), "YYYYYnn\r\nR2:0~1\r\n");
}

TEST(LayoutDialogs, TickedRowsAndColumnsColourTheirNumbers) {
    TfrmFltRange d;
    d.FormShow();
    const QColor cream = TfrmFltRangeBase::CreamColor(), chosen = TfrmFltRangeBase::ChosenColor();
    d.RowBox(2)->setChecked(true); // 07-12
    d.ColBox(1)->setChecked(true); // 01 07 13 19 25 31
    for (int n = 1; n <= 35; ++n) {
        const bool on = (n >= 7 && n <= 12) || (n - 1) % 6 == 0;
        EXPECT_EQ(back(d, n), on ? chosen : cream) << n;
    }
    d.RowBox(2)->setChecked(false);
    EXPECT_EQ(back(d, 7), chosen); // its column is still ticked
    EXPECT_EQ(back(d, 8), cream);
    // a line read back colours the picture as clicks would
    d.LineToControls("R6:1~1");
    EXPECT_EQ(back(d, 33), chosen);
    EXPECT_EQ(back(d, 7), cream);
}

TEST(LayoutDialogs, TheNavigatorMarksEachDrawAndStopsAtBothEnds) {
    ScriptedModal modal;
    const QStringList draws = {"01 02 03 04 05 + 06 07", "31 32 33 34 35 + 01 12", "07 14 21 28 35 + 07 08"};
    dvtest::THistoryDb db(draws);
    TfrmFltRange d;
    d.show(); // the show marks the draw before the current issue
    QApplication::processEvents();
    EXPECT_EQ(d.edtIssue->text(), "2024003");
    const QColor red = TfrmFltRangeBase::FrontMarkColor(), blue = TfrmFltRangeBase::BackMarkColor(),
                 grey = TfrmFltRangeBase::PlainTextColor();
    EXPECT_EQ(ink(d, 14), red);
    EXPECT_TRUE(d.Ball(14)->font().bold());
    EXPECT_EQ(ink(d, 8), blue); // back numbers on the labels of their values
    EXPECT_EQ(ink(d, 7), blue);
    EXPECT_EQ(ink(d, 1), grey);
    EXPECT_FALSE(d.Ball(1)->font().bold());

    // past the newest draw: the message, the draw stays marked
    d.btnNextIssue->click();
    EXPECT_EQ(modal.texts(), QStringList({TfrmFltRangeBase::EndOfDrawsText()}));
    EXPECT_EQ(modal.requests()[0].kind, ModalKind::Info);
    EXPECT_EQ(d.edtIssue->text(), "2024003");
    EXPECT_EQ(ink(d, 14), red);

    d.btnPreIssue->click();
    EXPECT_EQ(d.edtIssue->text(), "2024002");
    EXPECT_EQ(ink(d, 14), grey); // the former marks are gone
    EXPECT_FALSE(d.Ball(14)->font().bold());
    EXPECT_EQ(ink(d, 33), red);
    EXPECT_EQ(ink(d, 12), blue);
    d.btnPreIssue->click();
    EXPECT_EQ(d.edtIssue->text(), "2024001");
    d.btnPreIssue->click();
    EXPECT_EQ(modal.texts().size(), 2);
    EXPECT_EQ(modal.texts().back(), TfrmFltRangeBase::EndOfDrawsText());
    EXPECT_EQ(d.edtIssue->text(), "2024001");
    EXPECT_EQ(ink(d, 5), red);
    d.btnNextIssue->click();
    EXPECT_EQ(d.edtIssue->text(), "2024002");
    EXPECT_EQ(modal.texts().size(), 2);
    d.hide();
}

TEST(LayoutDialogs, HotLinesTickExactlyTheRowsAndColumnsOfTwoOrMoreNumbersOfTheShownDraw) {
    ScriptedModal modal;
    // On the spiral 03 05 lie in R3, 28 01 02 in R4, 03 02 in C3, 15 01 in C4; the others alone.
    dvtest::THistoryDb db({"11 12 13 14 15 + 01 02", "03 05 10 15 28 + 01 02"});
    TfrmFltScrew d;
    d.show();
    QApplication::processEvents();
    ASSERT_EQ(d.edtIssue->text(), "2024002");
    d.RowBox(1)->setChecked(true);
    d.ColBox(6)->setChecked(true);
    d.cbxMin->setCurrentText("2");
    d.cbxMax->setCurrentText("5");
    d.btnScrewHotLine->click();
    EXPECT_EQ(tickedBoxes(d), QStringList({"R3", "R4", "C3", "C4"}));
    EXPECT_EQ(d.cbxMin->currentText() + d.cbxMax->currentText(), "25");
    // 11 12 13 14 15 + 01 02: R2 holds 13 14 15, R4 11 01 02; C2 11 12 13, C3 14 02, C4 15 01
    d.btnPreIssue->click();
    d.btnScrewHotLine->click();
    EXPECT_EQ(tickedBoxes(d), QStringList({"R2", "R4", "C2", "C3", "C4"}));
    EXPECT_TRUE(modal.texts().isEmpty());
    d.hide();
}

TEST(LayoutDialogs, TheAssistantGetsTheItemsWithTheMaskAndFillsItsPairOfBoxes) {
    ScriptedModal modal;
    dvtest::ScriptedAssistant assistant("2~3");
    TfrmFltScrew d;
    d.FormShow();
    d.setWindowTitle("江恩螺旋过滤");
    d.RowBox(1)->setChecked(true);
    d.ColBox(3)->setChecked(true);
    d.chkRow0->setChecked(true);
    d.chkCol0->setChecked(true);
    struct Case {
        QPushButton* button;
        QString text;
        QComboBox *min, *max;
    };
    const Case cases[] = {
        {d.btnHisFlt, "R1C3|YYYYYnn", d.cbxMin, d.cbxMax},
        {d.RzButton1, "R0|YYYYYnn", d.cbxMinRow0, d.cbxMaxRow0},
        {d.RzButton2, "C0|YYYYYnn", d.cbxMinCol0, d.cbxMaxCol0},
        {d.btnHotCode, "热线码|YYYYYnn", d.cbxMin, d.cbxMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        c.min->setCurrentText("0");
        c.max->setCurrentText("0");
        assistant.calls.clear();
        c.button->click();
        ASSERT_EQ(assistant.calls.size(), 1);
        EXPECT_EQ(assistant.calls[0].caption, "江恩螺旋过滤");
        EXPECT_EQ(assistant.calls[0].text, c.text);
        EXPECT_EQ(assistant.calls[0].help, help::ScrewFilter);
        EXPECT_EQ(c.min->currentText() + c.max->currentText(), "23");
    }
    // the back zone widens the mask; a cancelled assistant changes nothing
    d.chkBlue->setChecked(true);
    assistant.answer(QString());
    assistant.calls.clear();
    d.btnHisFlt->click();
    ASSERT_EQ(assistant.calls.size(), 1);
    EXPECT_EQ(assistant.calls[0].text, "R1C3|YYYYYYY");
    EXPECT_EQ(d.cbxMin->currentText(), "2");
    // nothing ticked: the message, and no assistant
    d.btnSelectAllClick(1);
    assistant.calls.clear();
    d.btnHisFlt->click();
    EXPECT_TRUE(assistant.calls.isEmpty());
    EXPECT_EQ(modal.texts(), QStringList({TfrmFltRangeBase::NoLinesChosenText()}));
}

TEST(LayoutDialogs, BatchFittingCountsTheBackNumbersExactlyWhenTheBoxSaysSo) {
    // Square R1 holds 01-06: 5 and 4 front numbers, 7 and 6 with the back pairs. The spiral's
    // C3 holds 33 14 03 02 09 24: 2 front numbers each, 3 with the back pairs.
    TBatFltSet set;
    for (const QString bet : {"01 02 03 04 05 + 01 02", "01 02 03 04 07 + 03 04"}) {
        TBinChipF chip;
        TAChipFunc::StrToBinChip(bet, chip);
        set.Chips.push_back(chip);
        set.ChipList << bet;
    }
    struct Case {
        bool spiral, blue;
        QString fitted;
    };
    const Case cases[] = {{false, false, "R1:4~5"}, {false, true, "R1:6~7"}, {true, false, "C3:2~2"}, {true, true, "C3:3~3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.spiral).arg(c.blue).toStdString());
        std::unique_ptr<TfrmFltRangeBase> d;
        if (c.spiral) d = std::make_unique<TfrmFltScrew>();
        else d = std::make_unique<TfrmFltRange>();
        d->chkBlue->setChecked(c.blue);
        QStringList lines = {c.spiral ? "C3:0~7" : "R1:0~7"};
        auto f = d->CreateFilter();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->BatchFit(lines, set), 1);
        EXPECT_EQ(lines.first(), c.fitted);
    }
}

TEST(LayoutDialogs, EditingAFilterShowsItsTextAndTakesTheDialogsTextOnOk) {
    ScriptedModal modal;
    TRangeFilter f;
    f.FltText = "E|0-1\r\nYYYYYnn\r\nR1:1~2\r\nR0:1~3";
    const bool ok = dvtest::EditThroughSeam<TfrmFltRange>(modal, f, [](TfrmFltRange& d) {
        EXPECT_EQ(d.windowTitle(), "行列组合过滤");
        EXPECT_EQ(d.HelpContext, help::RangeFilter);
        EXPECT_EQ(d.FLines, QStringList({"R1:1~2"}));
        EXPECT_TRUE(d.chkCanErr->isChecked());
        EXPECT_EQ(dvtest::CutOffTexts(&d), QStringList());
        EXPECT_TRUE(dvtest::hasContent(dvtest::GrabDialog(&d, "layout-range"), 200));
        d.LineToControls("R3C5:0~1");
        d.btnAddClick();
        d.chkBlue->setChecked(true);
        d.chkRow0->setChecked(false);
        return true;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(f.FltText, "E|0-1\r\nYYYYYYY\r\nR1:1~2\r\nR3C5:0~1\r\n");
    EXPECT_TRUE(f.Prepare());

    // closed without OK: the text stays
    TScrewFilter s;
    s.FltText = "YYYYYnn\r\nR2:1~1";
    EXPECT_FALSE(dvtest::EditThroughSeam<TfrmFltScrew>(modal, s, [](TfrmFltScrew& d) {
        EXPECT_EQ(d.windowTitle(), "江恩螺旋过滤");
        EXPECT_EQ(d.HelpContext, help::ScrewFilter);
        EXPECT_EQ(dvtest::CutOffTexts(&d), QStringList());
        EXPECT_TRUE(dvtest::hasContent(dvtest::GrabDialog(&d, "layout-spiral"), 200));
        d.btnDeleteAllClick();
        return false;
    }));
    EXPECT_EQ(s.FltText, "YYYYYnn\r\nR2:1~1");
    EXPECT_EQ(modal.requests().size(), 2);
    EXPECT_EQ(modal.requests()[0].kind, ModalKind::Dialog);
}
