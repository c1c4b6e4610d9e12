// The dialogs of the item filters: grouped items, item values and consecutive numbers, number
// and missing-count intervals. Each is driven offscreen: controls to a line and back, the
// warnings, the kind's items and buttons, and the edit of a filter through the modal seam.
#include "TCodeMissSumFilter.h"
#include "TCodeSumFilter.h"
#include "TCommValFilter.h"
#include "TDDSFilter.h"
#include "TDisperseFilter.h"
#include "TMissSectionFilter.h"
#include "TSectionFilter.h"
#include "TSeqCodeCountFilter.h"
#include "TfraLotCodeCheck.h"
#include "TfrmFltCommFz.h"
#include "TfrmFltCommVal.h"
#include "TfrmFltSection.h"
#include "TfrmHisCondBase.h"
#include "dialog_support.h"
#include "unt_FilterCatalogue.h"
#include "unt_FilterFactory.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace dv;
using namespace dvtest;

namespace {
// Checks the item filter dialogs in both directions: controls are set and Add must give an exact
// line, then a second dialog loads that line and must show the same controls. A line has a head, a
// colon and the ticked or typed values; the head holds a seven-letter position mask joined by "|"
// to an item or an interval, and grouped items put K- or D- in front. Further tests switch kinds
// with SetKind, provoke the warnings and run a filter's own Edit. Edit and the history button open
// dialogs modally, so their handler must be registered with ScriptedModal before the call.
const QString kNoPosition = QStringLiteral("对不起，请至少选择一个以上号码位！");
const QString kNoValue = QStringLiteral("对不起，请至少选择一个以上保留值！");
const QString kReversed = QStringLiteral("对不起，最小范围值不能最大范围值，请重新设置！");

// Runs the filter's own edit with a dialog driven by `drive`; the answer of the dialog.
template <class Dlg>
bool editWith(TFilter& f, ScriptedModal& modal, std::function<void(Dlg&)> drive) {
    // The handler stands in for the user. It returns the dialog's own result, so whether Edit
    // succeeds depends on the button that drive clicked. EXPECT_NE records a failure without
    // stopping, hence the separate return before the pointer is used.
    modal.onDialog([drive](QDialog* d) {
        auto* dlg = dynamic_cast<Dlg*>(d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return int(QDialog::Rejected);
        drive(*dlg);
        return dlg->result();
    });
    return f.Edit();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Item values and consecutive numbers

TEST(CommValDialog, ControlsMakeTheLineAndTheLineComesBack) {
    ScriptedModal modal;
    struct Case {
        int kind;
        QString item, mask, ticks;
        QString line;
    };
    const QList<Case> cases = {
        {0, "奇号个数", "YYYYYnn", "2,3", "奇号个数|YYYYYnn:2,3"},
        {0, "小偶号个数", "YYYYYYY", "0,7", "小偶号个数|YYYYYYY:0,7"},
        {2, "最大质号连续", "nnnnnYY", "1", "最大质号连续|nnnnnYY:1"},
        {2, "连号个数", "YnYnYnn", "0,1,2,3,4,5,6,7", "连号个数|YnYnYnn:0,1,2,3,4,5,6,7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        TfrmFltCommVal d;
        d.SetKind(c.kind);
        Select(d.cbxFZType, c.item);
        d.fraCheck->SetPosMask(c.mask);
        Tick(d.chkgrpVal, c.ticks);
        d.btnAdd->click();
        ASSERT_EQ(d.FLines, QStringList{c.line});

        // A second, fresh dialog loads the line, so the values compared below can come only from
        // the text and not from controls left over in the first one. The kind is set before
        // loading because it decides which items the box offers.
        TfrmFltCommVal back;
        back.SetKind(c.kind);
        back.LoadFilterText(c.line, true);
        ClickRow(&back, 0);
        EXPECT_EQ(back.cbxFZType->currentText(), c.item);
        EXPECT_EQ(back.fraCheck->GetPosMask(), c.mask);
        EXPECT_EQ(Ticked(back.chkgrpVal), c.ticks);
        // "替换" writes the changed controls over the selected row
        Tick(back.chkgrpVal, "5");
        // Replace works on the row that ClickRow selected. Tick sets the whole group, so the
        // former values go: "2,3" becomes "5", not "2,3,5".
        back.btnReplace->click();
        EXPECT_EQ(back.FLines, QStringList{c.item + u'|' + c.mask + QStringLiteral(":5")});
    }
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST(CommValDialog, KindsItemsWarningsAndAddAll) {
    ScriptedModal modal;
    TfrmFltCommVal d;
    EXPECT_EQ(d.cbxFZType->count(), 9);
    EXPECT_EQ(d.HelpContext, help::CommValFilter);
    EXPECT_EQ(d.chkgrpVal->Count(), 8);
    // Changing the kind refills the item box and changes the help topic and the type of filter
    // made. Going back to 0 below checks that the change can be undone on the same dialog.
    d.SetKind(2);
    EXPECT_EQ(d.cbxFZType->count(), 7);
    EXPECT_EQ(d.cbxFZType->currentText(), "连号个数");
    EXPECT_EQ(d.HelpContext, help::SeqCodeFilter);
    EXPECT_NE(dynamic_cast<TSeqCodeCountFilter*>(d.CreateFilter().get()), nullptr);
    d.SetKind(0);
    EXPECT_EQ(d.CreateFilter()->FltName, "分组号码过滤");

    // no position: the warning and no line
    d.fraCheck->SetPosMask("nnnnnnn");
    Tick(d.chkgrpVal, "1");
    d.btnAdd->click();
    EXPECT_TRUE(d.FLines.isEmpty());
    EXPECT_EQ(modal.texts(), QStringList{kNoPosition});
    // no value: the base's warning
    d.fraCheck->SetPosMask("YYYYYnn");
    Tick(d.chkgrpVal, "");
    d.btnAdd->click();
    EXPECT_EQ(modal.texts().last(), kNoValue);

    // "全部添加": one line per item, even with no value ticked, no duplicate question
    d.btnAllAdd->click();
    ASSERT_EQ(d.FLines.size(), 9);
    // Add all skips the value check that has just stopped Add, so the line ends at the colon.
    EXPECT_EQ(d.FLines.first(), "奇号个数|YYYYYnn:");
    EXPECT_EQ(d.FLines.last(), "小偶号个数|YYYYYnn:");
    Tick(d.chkgrpVal, "2");
    d.btnAllAdd->click();
    EXPECT_EQ(d.FLines.size(), 18);
    // The second run appends nine more lines, so index 9 is its first. They carry the value 2 and
    // differ from the first nine.
    EXPECT_EQ(d.FLines[9], "奇号个数|YYYYYnn:2");
    EXPECT_EQ(d.SelectedRow(), -1);
    // Still the two warnings from above: neither run of Add all raised a message.
    EXPECT_EQ(modal.texts().size(), 2);

    // "结果统计" hands the item and the mask over
    QString statItem, statMask;
    // The hook is static and outlives this dialog, while the handler captures local strings by
    // reference. It therefore has to be reset before the test ends, which the empty handler
    // further down does; with no handler set, the button shows a message instead.
    TFltDialogHooks::SetResultStat([&](const QString& item, const QString& mask, int help) {
        statItem = item;
        statMask = mask;
        // The parameter hides the namespace name for ordinary use, but in front of "::" the
        // compiler looks up only namespaces and types, so help::CommValFilter still resolves.
        EXPECT_EQ(help, help::CommValFilter);
    });
    Select(d.cbxFZType, "大号个数");
    d.fraCheck->SetPosMask("nnYYYnn");
    d.btnResultStat->click();
    EXPECT_EQ(statItem, "大号个数");
    EXPECT_EQ(statMask, "nnYYYnn");
    TFltDialogHooks::SetResultStat({});
    d.btnResultStat->click();
    EXPECT_EQ(modal.texts().last(), TFltDialogHooks::ResultStatMissingText());
}

TEST(CommValDialog, TheFiltersEditOpensItAndTakesTheTextOnOk) {
    RegisterCatalogueFilters();
    ScriptedModal modal;
    TSeqCodeCountFilter f;
    // The first line is the tolerance. The dialog shows it in chkCanErr and keeps it out of
    // FLines, yet it must be back in front of the other lines when the text is saved.
    f.FltText = "E|0-1\r\n连号个数|YYYYYnn:0,1";
    const bool ok = editWith<TfrmFltCommVal>(f, modal, [](TfrmFltCommVal& d) {
        EXPECT_EQ(d.windowTitle(), "连续号码过滤");
        EXPECT_EQ(d.cbxFZType->itemText(0), "连号个数"); // the consecutive items
        EXPECT_TRUE(d.chkCanErr->isChecked());
        EXPECT_EQ(d.FLines, QStringList{"连号个数|YYYYYnn:0,1"});
        Select(d.cbxFZType, "奇号连续");
        Tick(d.chkgrpVal, "0");
        d.btnAdd->click();
        d.btnOK->click();
    });
    EXPECT_TRUE(ok);
    // The new line has the mask YYYYYnn although the handler set none: it is the mask the dialog
    // starts with.
    EXPECT_EQ(f.FltText, "E|0-1\r\n连号个数|YYYYYnn:0,1\r\n奇号连续|YYYYYnn:0");
    EXPECT_TRUE(f.Prepare());
    // The log names the opened dialog and nothing else, so no warning or question came up on the
    // way.
    EXPECT_EQ(modal.texts(), QStringList{"frmFltCommVal"});

    // closed without OK: the text stays
    const bool closed = editWith<TfrmFltCommVal>(f, modal, [](TfrmFltCommVal& d) {
        d.btnDeleteAll->click();
        d.btnClose->click();
    });
    EXPECT_FALSE(closed);
    // Delete all emptied the dialog's own list. The filter takes the text over only on OK, so its
    // three lines are untouched.
    EXPECT_EQ(f.FltText, "E|0-1\r\n连号个数|YYYYYnn:0,1\r\n奇号连续|YYYYYnn:0");
}

// ---------------------------------------------------------------------------------------------
// Number and missing-count intervals

TEST(SectionDialogs, ControlsMakeTheLineAndTheLineComesBack) {
    ScriptedModal modal;
    struct Case {
        bool miss;
        QString lo, hi, mask, ticks;
        QString line;
    };
    // Number bounds are written with two digits, missing-count bounds without a leading zero. The
    // combos are searched by their text, so the two forms cannot be swapped. Equal bounds such as
    // 05-05 are a valid interval.
    const QList<Case> cases = {
        {false, "01", "12", "YYYYYnn", "1,2,3", "YYYYYnn|01-12:1,2,3"},
        {false, "29", "35", "nnnnnYY", "0", "nnnnnYY|29-35:0"},
        {false, "05", "05", "YYYYYYY", "7", "YYYYYYY|05-05:7"},
        {true, "0", "8", "YYYYYnn", "2,3", "YYYYYnn|0-8:2,3"},
        {true, "10", "180", "nYnYnYn", "0,1", "nYnYnYn|10-180:0,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        std::unique_ptr<TfrmFzValFltBase> d, back;
        // The two dialogs have combos of the same names but no common base that declares them
        // here, so the case's miss flag picks the cast. static_cast checks nothing: the flag must
        // match the type built below. The return type is spelled out because a braced list cannot
        // be deduced.
        auto combos = [&c](TfrmFzValFltBase* x) -> std::pair<QComboBox*, QComboBox*> {
            if (c.miss) {
                auto* m = static_cast<TfrmFltMissSection*>(x);
                return {m->cbxSecMin, m->cbxSecMax};
            }
            auto* s = static_cast<TfrmFltSection*>(x);
            return {s->cbxSecMin, s->cbxSecMax};
        };
        auto frame = [&c](TfrmFzValFltBase* x) {
            return c.miss ? static_cast<TfrmFltMissSection*>(x)->fraCheck : static_cast<TfrmFltSection*>(x)->fraCheck;
        };
        if (c.miss) {
            d = std::make_unique<TfrmFltMissSection>();
            back = std::make_unique<TfrmFltMissSection>();
        } else {
            d = std::make_unique<TfrmFltSection>();
            back = std::make_unique<TfrmFltSection>();
        }
        Select(combos(d.get()).first, c.lo);
        Select(combos(d.get()).second, c.hi);
        frame(d.get())->SetPosMask(c.mask);
        Tick(d->chkgrpVal, c.ticks);
        d->btnAdd->click();
        ASSERT_EQ(d->FLines, QStringList{c.line});

        back->LoadFilterText(c.line, true);
        ClickRow(back.get(), 0);
        EXPECT_EQ(combos(back.get()).first->currentText(), c.lo);
        EXPECT_EQ(combos(back.get()).second->currentText(), c.hi);
        EXPECT_EQ(frame(back.get())->GetPosMask(), c.mask);
        EXPECT_EQ(Ticked(back->chkgrpVal), c.ticks);
        // The dialog is not shown, so isVisible() would be false for any child. isVisibleTo()
        // tells whether the panel would appear if the dialog were shown.
        EXPECT_FALSE(back->pnlItem->isVisibleTo(back.get()));
    }
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST(SectionDialogs, ZonesReversedIntervalsAndBoundsTheCombosLack) {
    ScriptedModal modal;
    TfrmFltSection d;
    EXPECT_EQ(d.cbxSecMin->currentText(), "01");
    EXPECT_EQ(d.cbxSecMax->currentText(), "12");
    const QStringList zones = {"01-07", "08-14", "15-21", "22-28", "29-35"};
    // Each zone button sets both bounds to a block of seven numbers: button 2 gives 2 * 7 + 1 = 15
    // up to 21.
    for (int i = 0; i < 5; ++i) {
        d.btnSec[i]->click();
        EXPECT_EQ(d.cbxSecMin->currentText() + u'-' + d.cbxSecMax->currentText(), zones[i]);
    }
    // min above max: the base's warning and no line
    Select(d.cbxSecMin, "20");
    Select(d.cbxSecMax, "10");
    Tick(d.chkgrpVal, "1");
    d.btnAdd->click();
    // Positions and a value are chosen, so the order of the bounds is the sole reason for the
    // refusal.
    EXPECT_TRUE(d.FLines.isEmpty());
    EXPECT_EQ(modal.texts(), QStringList{kReversed});
    // a bound without its leading zero, as a typed line may have it, is not found
    d.LoadFilterText("YYYYYnn|1-12:2", true);
    ClickRow(&d, 0);
    // The combo holds "01", so "1" matches no entry and the box is left without a choice. The
    // upper bound and the values of the same line are still taken over.
    EXPECT_EQ(d.cbxSecMin->currentIndex(), -1);
    EXPECT_EQ(d.cbxSecMax->currentText(), "12");
    EXPECT_EQ(Ticked(d.chkgrpVal), "2");
    // a head with "|" first changes no head control
    d.cbxSecMin->setCurrentIndex(0);
    // The empty text before "|" makes the head invalid, so 03-05 is ignored and the lower bound
    // stays at 01. The part after the colon is read on its own, which is why 4 gets ticked.
    d.LineToControls("|03-05:4");
    EXPECT_EQ(d.cbxSecMin->currentText(), "01");
    EXPECT_EQ(Ticked(d.chkgrpVal), "4");

    TfrmFltMissSection m;
    // The entries run from 0 to 180, hence 181 of them.
    EXPECT_EQ(m.cbxSecMin->count(), 181);
    EXPECT_EQ(m.cbxSecMin->currentText() + u'-' + m.cbxSecMax->currentText(), "0-8");
    EXPECT_EQ(m.HelpContext, help::MissSectionFilter);
    m.LoadFilterText("YYYYYnn|0-200:1", true); // the filter takes 200, the combos stop at 180
    ClickRow(&m, 0);
    EXPECT_EQ(m.cbxSecMax->currentIndex(), -1);
    m.fraCheck->SetPosMask("nnnnnnn");
    m.btnAdd->click();
    EXPECT_EQ(modal.texts().last(), kNoPosition);
    EXPECT_FALSE(m.btnHisErr->isVisibleTo(&m));
    EXPECT_TRUE(m.btnHisFlt->isVisibleTo(&m) && m.btnBatFltAide->isVisibleTo(&m));
}

TEST(SectionDialogs, TheFiltersEditOpensTheirDialog) {
    ScriptedModal modal;
    TSectionFilter f;
    f.FltText = "YYYYYnn|01-12:2,3";
    EXPECT_TRUE(editWith<TfrmFltSection>(f, modal, [](TfrmFltSection& d) {
        // The last zone button fills in 29-35, so the added line differs from the loaded one in
        // interval and value.
        d.btnSec[4]->click();
        Tick(d.chkgrpVal, "0");
        d.btnAdd->click();
        d.btnOK->click();
    }));
    EXPECT_EQ(f.FltText, "YYYYYnn|01-12:2,3\r\nYYYYYnn|29-35:0");
    TMissSectionFilter m;
    EXPECT_TRUE(editWith<TfrmFltMissSection>(m, modal, [](TfrmFltMissSection& d) {
        EXPECT_EQ(d.windowTitle(), "遗漏区间过滤");
        Tick(d.chkgrpVal, "1");
        d.btnAdd->click();
        d.btnOK->click();
    }));
    // The filter started with no text, so the line shows the starting state of the dialog: mask
    // YYYYYnn and interval 0-8.
    EXPECT_EQ(m.FltText, "YYYYYnn|0-8:1");
}

// ---------------------------------------------------------------------------------------------
// Grouped items

TEST(CommFzDialog, ControlsMakeTheLineAndTheLineComesBack) {
    ScriptedModal modal;
    struct Case {
        int kind;
        bool keep;
        QString item, mask, values;
        QString line;
        QString shown; // edtValue after loading the line back
    };
    // K- stands in front when rdbKeep is checked and D- when rdbDelete is. A range typed as 80~100
    // goes into the line as typed, but loading the line expands it into the list from
    // MakeRangeList, so the shown text differs from the typed one in the first case.
    const QList<Case> cases = {
        {1, true, "号码和值", "YYYYYnn", "80~100", "K-号码和值|YYYYYnn:80~100", TLtcFuncBase::MakeRangeList(80, 100)},
        {2, false, "奇偶断点", "YYYYYYY", "1,2", "D-奇偶断点|YYYYYYY:1,2", "1,2"},
        {3, true, "遗漏总值过滤", "YYYYYnn", "10,20", "K-遗漏总值过滤|YYYYYnn:10,20", "10,20"},
        {4, false, "号码偏度", "nnnnnYY", "3", "D-号码偏度|nnnnnYY:3", "3"},
        {5, true, "邻号间距和尾", "YnnnYnn", "0,9", "K-邻号间距和尾|YnnnYnn:0,9", "0,9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        TfrmFltCommFz d;
        d.SetKind(c.kind);
        (c.keep ? d.rdbKeep : d.rdbDelete)->setChecked(true);
        Select(d.cbxFZType, c.item);
        d.fraCheck->SetPosMask(c.mask);
        d.edtValue->setText(c.values);
        d.btnAdd->click();
        ASSERT_EQ(d.FLines, QStringList{c.line});

        TfrmFltCommFz back;
        back.SetKind(c.kind);
        (c.keep ? back.rdbDelete : back.rdbKeep)->setChecked(true);
        // The radio buttons were just set to the opposite of the expected choice. A match after
        // the load therefore proves that the K- or D- prefix was read, and not that the default
        // happened to fit.
        back.LoadFilterText(c.line, true);
        ClickRow(&back, 0);
        EXPECT_EQ(back.rdbKeep->isChecked(), c.keep);
        EXPECT_EQ(back.cbxFZType->currentText(), c.item);
        EXPECT_EQ(back.fraCheck->GetPosMask(), c.mask);
        EXPECT_EQ(back.edtValue->text(), c.shown);
    }
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST(CommFzDialog, KindsOfferTheirItemsButtonsAndFilters) {
    struct Case {
        int kind;
        QString type;
        int items;
        int help;
        bool hisErr, allAdd, hisConn;
    };
    const QList<Case> cases = {
        {1, "号码和值过滤", 23, help::CodeSumFilter, true, true, true},
        {2, "断点过滤", 3, help::DDSFilter, true, true, true},
        {3, "遗漏总值过滤", 1, help::CodeMissSumFilter, false, false, false},
        {4, "散度偏度过滤", 2, help::DisperseFilter, false, true, false},
        {5, "号码尾数过滤", 13, help::CodeGwFilter, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        TfrmFltCommFz d;
        d.SetKind(c.kind);
        EXPECT_EQ(d.cbxFZType->count(), c.items);
        EXPECT_EQ(d.cbxFZType->currentIndex(), 0);
        EXPECT_EQ(d.HelpContext, c.help);
        // Kind 3 hides these three buttons, kind 4 leaves just Add all, and the other kinds show
        // the three of them.
        EXPECT_EQ(d.btnHisErr->isVisibleTo(&d), c.hisErr);
        EXPECT_EQ(d.btnAllAdd->isVisibleTo(&d), c.allAdd);
        EXPECT_EQ(d.btnHisConn->isVisibleTo(&d), c.hisConn);
        EXPECT_EQ(d.CreateFilter()->FltName, c.type);
    }
    TfrmFltCommFz d;
    d.SetKind(2);
    EXPECT_EQ(d.cbxFZType->itemText(0), "断点数"); // the break items, not the consecutive ones
}

TEST(CommFzDialog, AddAllWarningsAndTheDuplicateQuestion) {
    ScriptedModal modal;
    TfrmFltCommFz d;
    d.SetKind(4);
    d.rdbDelete->setChecked(true);
    d.edtValue->setText("1,2");
    d.btnAllAdd->click();
    // Kind 4 has two items, so Add all gives two lines that share the prefix, the mask and the
    // values.
    EXPECT_EQ(d.FLines, (QStringList{"D-号码散度|YYYYYnn:1,2", "D-号码偏度|YYYYYnn:1,2"}));
    d.fraCheck->SetPosMask("nnnnnnn");
    d.btnAllAdd->click();
    d.btnAdd->click();
    EXPECT_EQ(d.FLines.size(), 2);
    // Add all skips the value check in the item value dialog, but here the position check holds
    // for it as for Add: both clicks warn and neither adds a line.
    EXPECT_EQ(modal.texts(), (QStringList{kNoPosition, kNoPosition}));
    d.fraCheck->SetPosMask("YYYYYnn");
    // The answer must be queued before the click, since the question comes up inside it. With No,
    // the list keeps its two lines.
    modal.answer(kNo);
    d.btnAdd->click(); // the first item's line is there already
    EXPECT_EQ(modal.texts().last(), QStringLiteral("当前过滤条件已经存在，确实需要再次添加吗？"));
    EXPECT_EQ(d.FLines.size(), 2);
}

TEST(CommFzDialog, HistoryButtonRunsTheGeneratorWithTheKindsItems) {
    ScriptedModal modal;
    TfrmFltCommFz d;
    d.SetKind(1);
    d.rdbKeep->setChecked(true);
    modal.onDialog([](QDialog* w) {
        auto* g = dynamic_cast<TfrmHisCondCommFz*>(w);
        EXPECT_NE(g, nullptr);
        if (!g) return int(QDialog::Rejected);
        EXPECT_EQ(g->cbxFZType->count(), 23);
        // The generator receives the line with two gaps, one for the item and one for the mask.
        // The prefix is already fixed by the radio button of the calling dialog.
        EXPECT_EQ(g->InitText, "K-%s|%s:");
        EXPECT_EQ(g->HelpContext, help::CodeSumFilter);
        g->pageChip->setCurrentIndex(1);
        g->AddChipLines({"01 05 12 20 33 + 02 11"});
        g->btnCreateFlt->click();
        g->btnOK->click();
        return g->result();
    });
    d.btnHisConn->click();
    // The sum of the front numbers: 01 + 05 + 12 + 20 + 33 = 71. The mask YYYYYnn leaves out the
    // back numbers 02 and 11; with them it would be 84.
    EXPECT_EQ(d.FLines, QStringList{"K-号码和值|YYYYYnn:71"});
    EXPECT_EQ(d.SelectedRow(), 0);
    // cancelled: nothing added
    d.btnHisConn->click();
    EXPECT_EQ(d.FLines.size(), 1);

    // the break filter's generator offers the break items
    TfrmFltCommFz b;
    b.SetKind(2);
    b.rdbDelete->setChecked(true);
    modal.onDialog([](QDialog* w) {
        auto* g = dynamic_cast<TfrmHisCondCommFz*>(w);
        if (!g) return int(QDialog::Rejected);
        EXPECT_EQ(g->cbxFZType->itemText(0), "断点数");
        EXPECT_EQ(g->InitText, "D-%s|%s:");
        return int(QDialog::Rejected);
    });
    b.btnHisConn->click();
    EXPECT_TRUE(b.FLines.isEmpty());
}

TEST(CommFzDialog, EveryGroupedTypesEditOpensItWithItsKind) {
    ScriptedModal modal;
    for (const QString& type : {QStringLiteral("号码和值过滤"), QStringLiteral("断点过滤"), QStringLiteral("遗漏总值过滤"),
                                QStringLiteral("散度偏度过滤"), QStringLiteral("号码尾数过滤")}) {
        SCOPED_TRACE(type.toStdString());
        std::unique_ptr<TFilter> f = CatalogueFilter(type);
        ASSERT_TRUE(f);
        // K-x names an item that the item box does not offer. The line has to survive the edit
        // unchanged, since the dialog keeps it as text and nothing selects it here.
        f->FltText = "E|1-2\r\nK-x|YYYYYnn:1";
        // Kept outside the handler because the expected text is built after the edit has returned.
        // It differs from type to type, so it also shows that the dialog was opened with the
        // matching kind.
        QString firstItem;
        EXPECT_TRUE(editWith<TfrmFltCommFz>(*f, modal, [&](TfrmFltCommFz& d) {
            EXPECT_EQ(d.windowTitle(), type);
            firstItem = d.cbxFZType->itemText(0);
            d.rdbDelete->setChecked(true);
            d.edtValue->setText("3");
            d.btnAdd->click();
            d.btnOK->click();
        }));
        EXPECT_EQ(f->FltText, "E|1-2\r\nK-x|YYYYYnn:1\r\nD-" + firstItem + "|YYYYYnn:3");
    }
}
