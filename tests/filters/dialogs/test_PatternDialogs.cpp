// The dialogs of the pattern filters: pattern counts, positional digits (with their digit frame)
// and digit features (with their feature frame).
#include "TCodeCountFilter.h"
#include "TCodeEigenFilter.h"
#include "TFreeFilter.h"
#include "TfraChipEigen.h"
#include "TfraLotDsChip2.h"
#include "TfrmFltCodeCount.h"
#include "TfrmFltCodeEigen.h"
#include "TfrmFltFree.h"
#include "TfrmHisCondBase.h"
#include "dialog_support.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dv;
using namespace dvtest;

namespace {
// The question asked before a line already in the list is added again, by a dialog with
// CheckDuplicates set; the pattern count dialog adds the repeated line without it.
const QString kDuplicate = QStringLiteral("当前过滤条件已经存在，确实需要再次添加吗？");

// A generator window driven with bets of the second page; checks its start text.
std::function<int(QDialog*)> generate(const QString& expectInit, const QStringList& bets) {
    // Captured by value because the handler is called at a later button click, when the arguments
    // given to generate() may be gone.
    return [=](QDialog* w) {
        auto* g = dynamic_cast<TfrmHisCondBase*>(w);
        EXPECT_NE(g, nullptr);
        if (!g) return int(QDialog::Rejected);
        EXPECT_EQ(g->InitText, expectInit);
        g->pageChip->setCurrentIndex(1);
        g->AddChipLines(bets);
        g->btnCreateFlt->click();
        g->btnOK->click();
        // The window's own result is returned instead of a fixed Accepted, so the caller acts on
        // what the click on OK really set.
        return g->result();
    };
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Pattern counts

TEST(CodeCountDialog, ControlsMakeTheLineAndTheLineComesBack) {
    ScriptedModal modal;
    struct Case {
        bool keep, back;
        QString c1, c2, c3;
        QString line;
    };
    // A line is K or D, "-", then "/" with the back numbers or "\" without them, then the three
    // counts. Keep, back included and 5, 0, 6 give "K-/506"; a "*" is written as it stands.
    const QList<Case> cases = {
        {false, false, "1", "*", "2", "D-\\1*2"},
        {true, true, "5", "0", "6", "K-/506"},
        {true, false, "*", "*", "*", "K-\\***"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        TfrmFltCodeCount d;
        (c.keep ? d.rdbKeep : d.rdbDelete)->setChecked(true);
        d.chkIncludeSpec->setChecked(c.back);
        Select(d.cbxCount1, c.c1);
        Select(d.cbxCount2, c.c2);
        Select(d.cbxCount3, c.c3);
        d.btnAdd->click();
        d.btnAdd->click(); // no duplicate question in this dialog
        ASSERT_EQ(d.FLines, (QStringList{c.line, c.line}));

        // The second dialog starts with the radio button and the back box opposite to the line, so
        // the checks pass only if clicking the row really sets them.
        TfrmFltCodeCount back;
        (c.keep ? back.rdbDelete : back.rdbKeep)->setChecked(true);
        back.chkIncludeSpec->setChecked(!c.back);
        back.LoadFilterText(c.line, true);
        ClickRow(&back, 0);
        EXPECT_EQ(back.rdbKeep->isChecked(), c.keep);
        EXPECT_EQ(back.chkIncludeSpec->isChecked(), c.back);
        EXPECT_EQ(back.cbxCount1->currentText() + back.cbxCount2->currentText() + back.cbxCount3->currentText(),
                  c.c1 + c.c2 + c.c3);
    }
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST(CodeCountDialog, LinesTheControlsCannotShowAndTheAssistant) {
    ScriptedModal modal;
    TfrmFltCodeCount d;
    EXPECT_TRUE(d.rdbDelete->isChecked());
    EXPECT_EQ(d.HelpContext, help::CodeCountFilter);
    EXPECT_FALSE(d.btnBatFltAide->isVisibleTo(&d));
    // a typed count of 7 over seven numbers: the combo has no such item
    d.LineToControls("k-/7*1");
    EXPECT_TRUE(d.rdbKeep->isChecked());
    EXPECT_EQ(d.cbxCount1->currentIndex(), -1);
    EXPECT_EQ(d.cbxCount3->currentText(), "1");
    // "-" not second: nothing changes
    d.LineToControls("KD-\\123");
    EXPECT_TRUE(d.rdbKeep->isChecked());
    EXPECT_EQ(d.cbxCount3->currentText(), "1");

    QString aide;
    int helpAsked = 0;
    TFltDialogHooks::SetFltAssistant([&](const QString& caption, const QString& text, int help) {
        EXPECT_EQ(caption, d.windowTitle());
        aide = text;
        helpAsked = help;
        return QStringLiteral("1~2");
    });
    // The first combo has had no selection since the 7 above, so it gets a listed count again.
    // With the middle "*" and the last 1 still in place and the back box off, the assistant sees
    // "\2*1", without the "K-".
    Select(d.cbxCount1, "2");
    d.chkIncludeSpec->setChecked(false);
    d.btnHisFlt->click();
    EXPECT_EQ(aide, "\\2*1");
    EXPECT_EQ(helpAsked, help::CodeCountFilter);
    EXPECT_EQ(d.cbxCount1->currentText(), "2"); // the answer is not used
    TFltDialogHooks::SetFltAssistant({});
}

// ---------------------------------------------------------------------------------------------
// Positional digits

TEST(FreeDialog, DigitFrameWritesAndReadsTheBetLayout) {
    // Positions 1 to 5 are the front numbers and 6 and 7 the back ones. Each is written as its
    // tens digit and then its units digit, with "*" where nothing is chosen.
    TfraLotDsChip2 f;
    EXPECT_EQ(f.GetChipText(), "** ** ** ** ** + ** **");
    EXPECT_EQ(f.Tens(1)->count(), 5);  // *, 0-3
    EXPECT_EQ(f.Tens(6)->count(), 3);  // *, 0, 1
    EXPECT_EQ(f.Units(7)->count(), 11);
    Select(f.Units(1), "3");
    Select(f.Units(5), "8");
    Select(f.Tens(7), "1");
    EXPECT_EQ(f.GetChipText(), "*3 ** ** ** *8 + ** 1*");
    EXPECT_EQ(f.GetChipText().size(), 22);

    f.SetChipText("0* 1* 2* 3* 31 + 0* 12");
    EXPECT_EQ(f.GetChipText(), "0* 1* 2* 3* 31 + 0* 12");
    // a digit the position does not offer leaves its combo without a selection
    f.SetChipText("** ** ** ** ** + 2* **");
    // The back tens offer only 0 and 1, so the 2 gives no selection at all instead of falling back
    // to "*".
    EXPECT_EQ(f.Tens(6)->currentIndex(), -1);

    // the "all" combos: the same index everywhere, the first item where it does not exist
    f.cbxCodeAll->setCurrentIndex(3); // "2"
    // Setting an index from code does not emit the combo's activated signal, so the handler is
    // called directly.
    f.cbxCodeAllChange();
    EXPECT_EQ(f.Tens(1)->currentText(), "2");
    EXPECT_EQ(f.Tens(6)->currentText(), "*");
    f.cbxCodeGwAll->setCurrentIndex(10); // "9"
    f.cbxCodeGwAllChange();
    // Index 3 is "2" in the front tens but lies beyond the three items of the back tens, which
    // fall back to "*". Index 10 is "9" in all the units lists, hence "29" in front and "*9" at
    // the back.
    EXPECT_EQ(f.GetChipText(), "29 29 29 29 29 + *9 *9");
    f.ResetAll();
    EXPECT_EQ(f.GetChipText(), "** ** ** ** ** + ** **");
}

TEST(FreeDialog, ControlsMakeTheLineAndTheLineComesBack) {
    ScriptedModal modal;
    TfrmFltFree d;
    EXPECT_TRUE(d.CheckDuplicates);
    EXPECT_TRUE(d.rdbDelete->isChecked());
    d.rdbKeep->setChecked(true);
    Select(d.fraChip->Units(1), "3");
    Select(d.fraChip->Units(5), "8");
    d.btnAdd->click();
    ASSERT_EQ(d.FLines, QStringList{"K-*3 ** ** ** *8 + ** **"});
    // The answer is queued before the second add, which meets its own line in the list. After "no"
    // the list still holds one line.
    modal.answer(kNo);
    d.btnAdd->click();
    EXPECT_EQ(modal.texts(), QStringList{kDuplicate});
    EXPECT_EQ(d.FLines.size(), 1);

    TfrmFltFree back;
    back.LoadFilterText("d-1* ** ** ** ** + 0* *2", true);
    ClickRow(&back, 0);
    EXPECT_TRUE(back.rdbDelete->isChecked());
    EXPECT_EQ(back.fraChip->GetChipText(), "1* ** ** ** ** + 0* *2");
    // "全 *": every position back to any
    back.btnAllStar->click();
    EXPECT_EQ(back.ControlsToLine(), "D-** ** ** ** ** + ** **");
    // no "-" second: nothing changes
    back.LineToControls("K*3 ** ** ** ** + ** **");
    // The line above starts with K, so a delete line here shows that the radio button was left
    // alone along with the digits.
    EXPECT_EQ(back.ControlsToLine(), "D-** ** ** ** ** + ** **");
}

TEST(FreeDialog, LastDigitImport) {
    struct Case {
        QString line;
        bool ok;
        QString pattern;
    };
    // A line of bare digits gives one tail per digit, even eight of them. A bet gives the last
    // digit of each number, so 10 becomes "*0"; a bet with a number missing or with "x5" is
    // refused.
    const QList<Case> cases = {
        {"1234567", true, "*1 *2 *3 *4 *5 + *6 *7"},
        {"12345678", true, "*1 *2 *3 *4 *5 + *6 *7 *8"}, // longer than any bet text
        {"01 12 23 34 35 + 06 10", true, "*1 *2 *3 *4 *5 + *6 *0"},
        {"01 12 23 + 06 10", false, ""},  // not a single bet
        {"01 12 23 34 x5 + 06 10", false, ""},
    };
    for (const Case& c : cases) {
        QString p;
        EXPECT_EQ(TfrmFltFree::LastDigitPattern(c.line, p), c.ok) << c.line.toStdString();
        // The pattern is compared only after success; what it holds after a refusal is not part of
        // the check.
        if (c.ok) { EXPECT_EQ(p, c.pattern) << c.line.toStdString(); }
    }
    EXPECT_EQ(QString("*1 *2 *3 *4 *5 + *6 *7").size(), 22);

    // a file: lines appended with the prefix of the radio buttons until the first bad line
    ScriptedModal modal;
    QTemporaryDir dir;
    const QString file = dir.path() + "/tails.txt";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The blank line is skipped and the bet gives the tails 5 6 7 8 9 + 1 2. The line after them
    // is bad, and the good one behind it must not be imported.
    out.write(QStringEncoder("GB18030").encode(QStringLiteral("1234567\r\n\r\n05 06 17 28 29 + 01 12\r\n坏行 01\r\n7654321\r\n")));
    // Closing flushes the buffered text to disk before the dialog opens the same file.
    out.close();
    TfrmFltFree d;
    d.rdbKeep->setChecked(true);
    // A line already in the list shows that the import appends, and that the keep choice marks
    // only the new lines.
    d.FLines = {"D-** ** ** ** ** + ** **"};
    modal.answer(0, file);
    d.btnGwImport->click();
    EXPECT_EQ(d.FLines, (QStringList{"D-** ** ** ** ** + ** **", "K-*1 *2 *3 *4 *5 + *6 *7", "K-*5 *6 *7 *8 *9 + *1 *2"}));
    const auto reqs = modal.requests();
    // One request is the file choice and the other the failure message. The count is asserted
    // because both are indexed below.
    ASSERT_EQ(reqs.size(), 2);
    EXPECT_EQ(reqs[0].filter, QStringLiteral("号码尾数文件(*.txt)"));
    EXPECT_EQ(reqs[1].text, TfrmFltFree::ImportFailedText());
    EXPECT_EQ(d.SelectedRow(), -1);
    // the imported lines judge as the filter reads them
    TFreeFilter f;
    f.FltText = d.FLines.join("\r\n");
    EXPECT_TRUE(f.Prepare());
}

TEST(FreeDialog, HistoryButtonHandsTheKeepPrefixToTheGenerator) {
    ScriptedModal modal;
    TfrmFltFree d;
    d.rdbKeep->setChecked(true);
    modal.onDialog(generate("K-", {"01 02 03 04 05 + 01 02"}));
    d.btnHisConn->click();
    ASSERT_EQ(d.FLines.size(), 1);
    EXPECT_TRUE(d.FLines[0].startsWith("K-")) << d.FLines[0].toStdString();
    // Two characters for "K-" and 22 for the digit layout.
    EXPECT_EQ(d.FLines[0].size(), 24);
}

// ---------------------------------------------------------------------------------------------
// Digit features

TEST(CodeEigenDialog, ControlsMakeTheLineAndTheLineComesBack) {
    ScriptedModal modal;
    struct Case {
        bool keep;
        QString feature;
        QList<int> items; // the item index of positions 1..7
        QString line;
    };
    // Item 0 is "*". In the two-way features here item 1 writes 1 and item 2 writes 0, so {1, 0,
    // 2} gives "1*0"; in the 012路 features item n writes n-1, so {1, 2, 3} gives "012".
    const QList<Case> cases = {
        {true, "数字奇偶特征", {1, 0, 2, 0, 0, 0, 0}, "K-数字奇偶特征:1*0****"},
        {false, "数字012路特征", {1, 2, 3, 0, 0, 3, 1}, "D-数字012路特征:012**20"},
        {false, "尾号012路特征", {3, 0, 0, 0, 0, 0, 2}, "D-尾号012路特征:2*****1"},
        {true, "尾号阴阳特征", {2, 2, 1, 1, 0, 0, 0}, "K-尾号阴阳特征:0011***"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        TfrmFltCodeEigen d;
        (c.keep ? d.rdbKeep : d.rdbDelete)->setChecked(true);
        // The feature is chosen before the positions because it decides what their lists offer; an
        // index means nothing until the right list is in place.
        Select(d.fraChipEigen1->cbxType, c.feature);
        for (int i = 0; i < 7; ++i) d.fraChipEigen1->Position(i + 1)->setCurrentIndex(c.items[i]);
        d.btnAdd->click();
        ASSERT_EQ(d.FLines, QStringList{c.line});

        TfrmFltCodeEigen back;
        back.LoadFilterText(c.line, true);
        ClickRow(&back, 0);
        EXPECT_EQ(back.rdbKeep->isChecked(), c.keep);
        EXPECT_EQ(back.fraChipEigen1->cbxType->currentText(), c.feature);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(back.fraChipEigen1->Position(i + 1)->currentIndex(), c.items[i]) << i;
    }
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST(CodeEigenDialog, FeatureItemsPrefixlessLinesAndTheGenerator) {
    ScriptedModal modal;
    TfrmFltCodeEigen d;
    EXPECT_EQ(d.fraChipEigen1->cbxType->count(), 7);
    EXPECT_EQ(d.fraChipEigen1->Position(1)->itemText(1), "奇号(01,03...)");
    Select(d.fraChipEigen1->cbxType, "尾号012路特征");
    EXPECT_EQ(d.fraChipEigen1->Position(7)->count(), 4);
    EXPECT_EQ(d.fraChipEigen1->Position(7)->itemText(3), "2路(2,5,8)");
    EXPECT_EQ(d.lblInfo->text(), QStringLiteral("注：符合以上条件的投注将被滤除"));

    // a line without prefix is a delete line; loading resets the position lists first
    d.rdbKeep->setChecked(true);
    // Position 6 is set beforehand so that the "*" found there after loading proves the reset. The
    // two-character pattern fills positions 1 and 2 and leaves the other five at "*".
    d.fraChipEigen1->Position(6)->setCurrentIndex(2);
    d.LineToControls("数字质合特征:10");
    EXPECT_TRUE(d.rdbDelete->isChecked());
    EXPECT_EQ(d.fraChipEigen1->cbxType->currentText(), "数字质合特征");
    EXPECT_EQ(d.fraChipEigen1->GetPattern(), "10*****");
    // a line without ":" changes only the keep choice
    d.LineToControls("K-数字质合特征");
    EXPECT_TRUE(d.rdbKeep->isChecked());
    EXPECT_EQ(d.fraChipEigen1->GetPattern(), "10*****");

    // the assistant sees feature:pattern; its answer is not used
    QString aide;
    TFltDialogHooks::SetFltAssistant([&](const QString&, const QString& text, int) {
        aide = text;
        return QStringLiteral("0~1");
    });
    d.btnHisFlt->click();
    EXPECT_EQ(aide, "数字质合特征:10*****");
    TFltDialogHooks::SetFltAssistant({});

    // "历史生成" hands the feature name to the generator, which writes delete lines
    modal.onDialog(generate("数字质合特征", {"01 04 07 10 13 + 02 05"}));
    d.btnHisConn->click();
    ASSERT_EQ(d.FLines.size(), 1);
    EXPECT_TRUE(d.FLines[0].startsWith("D-数字质合特征:")) << d.FLines[0].toStdString();
    TCodeEigenFilter f;
    f.FltText = d.FLines.join("\r\n");
    EXPECT_TRUE(f.Prepare());
}
