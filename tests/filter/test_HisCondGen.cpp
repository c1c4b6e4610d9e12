/*
 * Checks how past draws are turned into filter condition lines, first through the static functions
 * of THisCondGen and then through the windows built on them. A parameter set either ticks fixed
 * positions or slides a window of consecutive ones over the draw, and its init text supplies the
 * prefix or pattern of the lines. Positions that are not chosen become stars or empty fields. The
 * window tests act inside scripted dialogs and compare the lines that come back.
 */
#include "unt_HisCondGen.h"
#include "unt_AChipFunc.h"
#include "unt_LotFunc.h"

#include <gtest/gtest.h>

using namespace dv;

namespace {
// Chooses positions by their ticks; the vector may have five entries for the front zone or seven
// with the back zone.
THisCondParams Fixed(std::vector<bool> pos, const QString& init) {
    THisCondParams p;
    p.Positions = std::move(pos);
    p.InitText = init;
    return p;
}
// Chooses runs of n neighbouring positions; the tick vector is left at its default.
THisCondParams Window(int n, const QString& init) {
    THisCondParams p;
    p.Consecutive = true;
    p.RunLength = n;
    p.InitText = init;
    return p;
}
// Splitting an empty text would still give one part, so the empty case is answered with 0
// separately.
int Lines(const QString& text) { return text.isEmpty() ? 0 : int(text.split(QStringLiteral("\r\n")).size()); }
} // namespace

TEST(HisCondGen, WindowsOfConsecutivePositions) {
    const QStringList draws = {"01 05 12 20 33 + 02 11", "03 07 11 20 35 + 02 12"};
    struct Case {
        int n, positions, perDraw;
    };
    // A run of n fits positions - n + 1 times: 3 out of 7 gives 5. A run longer than the draw, 8
    // out of 7, gives none.
    for (const Case c : {Case{7, 7, 1}, Case{1, 7, 7}, Case{3, 7, 5}, Case{5, 5, 1}, Case{1, 5, 5}, Case{8, 7, 0}}) {
        EXPECT_EQ(int(THisCondGen::PositionSets(Window(c.n, ""), c.positions).size()), c.perDraw) << c.n;
    }
    EXPECT_EQ(Lines(THisCondGen::Free(draws, Window(7, "K-"), THisDigitMode::All)), 2);
    // Two draws with seven windows of one position each give 14 lines.
    EXPECT_EQ(Lines(THisCondGen::Free(draws, Window(1, "K-"), THisDigitMode::All)), 14);
    // Blocks follow the draw order; lines of one window run from position 1.
    const QStringList lines = THisCondGen::Free(draws, Window(6, "K-"), THisDigitMode::All).split("\r\n");
    EXPECT_EQ(lines, (QStringList{"K-01 05 12 20 33 + 02 **", "K-** 05 12 20 33 + 02 11",
                                  "K-03 07 11 20 35 + 02 **", "K-** 07 11 20 35 + 02 12"}));
}

TEST(HisCondGen, FreeDigits) {
    const QStringList draws = {"01 05 12 20 33 + 02 11"};
    const auto p = Fixed({true, false, true, false, true, false, true}, "K-");
    EXPECT_EQ(THisCondGen::Free(draws, p, THisDigitMode::All), QStringLiteral("K-01 ** 12 ** 33 + ** 11"));
    // Units mode keeps the last digit and stars the first, so 12 becomes *2; Tens mode below does
    // the opposite and gives 1*.
    EXPECT_EQ(THisCondGen::Free(draws, p, THisDigitMode::Units), QStringLiteral("K-*1 ** *2 ** *3 + ** *1"));
    EXPECT_EQ(THisCondGen::Free(draws, p, THisDigitMode::Tens), QStringLiteral("K-0* ** 1* ** 3* + ** 1*"));
    EXPECT_EQ(THisCondGen::Free({"01 02 03 04 05 + 01 02"}, Fixed({true, false, true, false, true, false, true}, "K-"),
                                THisDigitMode::All),
              QStringLiteral("K-01 ** 03 ** 05 + ** 02"));
    // A text that is not a full bet gives no line.
    EXPECT_EQ(THisCondGen::Free({"01 02 03", "xx"}, p, THisDigitMode::All), QString());
}

TEST(HisCondGen, GapsAndRemainders) {
    // Each value is the count of numbers skipped: 3 between 01 and 05, then 6, 7 and 12. The
    // leading 2 matches 34 and 35, counted on from 33 round to 01.
    EXPECT_EQ(THisCondGen::DisComb({"01 05 12 20 33 + 02 11"}, Fixed({true, true, true, true, true}, "")),
              QStringLiteral("2-3-6-7-12"));
    // Positions without a tick keep their place as a star, so the number of fields does not
    // change.
    EXPECT_EQ(THisCondGen::DisComb({"01 05 12 20 33 + 02 11"}, Fixed({true, false, true, false, false}, "J-")),
              QStringLiteral("J-2-*-6-*-*"));
    const QStringList d = {"03 07 11 20 35 + 02 12"};
    // The init text holds the divisor, a bar and the wanted remainders. Modulo 3 the draw 03 07 11
    // 20 35 02 12 gives 0, 1, 2, 2, 2, 2, 0, and the part after the bar follows the colon.
    EXPECT_EQ(THisCondGen::PosMod(d, Fixed(std::vector<bool>(7, true), "3|0,1")), QStringLiteral("3/0,1,2,2,2,2,0,:0,1"));
    EXPECT_EQ(THisCondGen::PosMod(d, Fixed({true, false, false, false, false, false, true}, "3|2")),
              QStringLiteral("3/0,,,,,,0,:2"));
    // No usable divisor: no lines rather than a division by zero.
    EXPECT_EQ(THisCondGen::PosMod(d, Fixed(std::vector<bool>(7, true), "0|1")), QString());
    EXPECT_EQ(THisCondGen::PosMod(d, Fixed(std::vector<bool>(7, true), "x|1")), QString());
}

TEST(HisCondGen, FeaturesTailTypesAndGroupedItems) {
    const QString draw = "01 05 12 20 33 + 02 11";
    TBinChipD codes;
    TAChipFunc::StrToCodes(draw, codes);
    // The expected line is built from this library result, so the test checks the masking and
    // layout of the line, not the feature itself.
    const QString odd = TLotFunc::GetFeatureStr(71, codes);
    ASSERT_EQ(odd.size(), 7);
    const QString eigen = THisCondGen::Eigen({draw}, Fixed({true, true, false, false, false, false, true}, "数字奇偶特征"));
    // Positions 1, 2 and 7 are ticked, so their characters stay and the four between them become
    // stars.
    EXPECT_EQ(eigen, QStringLiteral("D-数字奇偶特征:") + odd.left(2) + "****" + odd[6]);
    EXPECT_EQ(THisCondGen::Eigen({draw}, Fixed(std::vector<bool>(7, true), "号码和值")), QString()); // not a feature item

    TPosMask mask{};
    TLtcFuncBase::ParseMask("YYYYYnn", mask);
    const int id = TLotFunc::GetIndexID("号码和值");
    ASSERT_GT(id, 0);
    const QString f = TLotFunc::GetTailFeature(id, codes, mask);
    // Kinds 1, 3 and 6 are switched on; the others must appear as stars in the line.
    const bool kinds[6] = {true, false, true, false, false, true};
    // The same draw is passed twice and gives two equal lines: repeats are not removed at this
    // stage. The init text is cut at the dash, with the mask in front and the values moved behind
    // the colon.
    const QString gw = THisCondGen::GwType({draw, draw}, "YYYYYnn-1,2", {"号码和值"}, kinds);
    const QString line = QStringLiteral("YYYYYnn-号码和值|") + f[0] + u'*' + f[2] + "**" + f[5] + ":1,2";
    EXPECT_EQ(gw, line + "\r\n" + line);

    // 01+05+12+20+33 = 71; with the window 1..3 only 01+05+12.
    EXPECT_EQ(THisCondGen::CommFz({draw}, Fixed({true, true, true, true, true}, "K-%s|%s:"), "号码和值", false),
              QStringLiteral("K-号码和值|YYYYYnn:71"));
    EXPECT_EQ(THisCondGen::CommFz({draw}, Window(3, "K-%s|%s:"), "号码和值", false).split("\r\n").first(),
              QStringLiteral("K-号码和值|YYYnnnn:18"));
    // The number selects a list of items for one kind of filter; an unknown number such as 9 gives
    // an empty list.
    EXPECT_EQ(THisCondGen::CommFzItems(1).size(), 23);
    EXPECT_EQ(THisCondGen::CommFzItems(3), QStringList{"遗漏总值过滤"});
    // The break filter's generator offers the break items.
    EXPECT_EQ(THisCondGen::CommFzItems(2), QStringList({"断点数", "奇偶断点", "大小断点"}));
    EXPECT_TRUE(THisCondGen::CommFzItems(9).isEmpty());
}

TEST(HisCondGen, RepeatsRemovedRegardlessOfCase) {
    // The first spelling is kept and the order stays as it was.
    EXPECT_EQ(THisCondGen::RemoveRepeats({"K-01", "k-01", "D-02", "K-01"}), (QStringList{"K-01", "D-02"}));
}

// ---- the windows ---------------------------------------------------------------------------

#include "TfrmHisCondBase.h"
#include "dv_plugin.h"
#include "dv_test_support.h"
#include "unt_Filter_Dll.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

TEST(HisCondForm, ServiceCodeOpensTheGeneratorAndReturnsEachLineOnce) {
    dvtest::ScriptedModal modal;
    // The callback plays the user while the dialog is open, and its return value becomes the
    // dialog's result.
    modal.onDialog([](QDialog* d) {
        auto* f = dynamic_cast<TfrmHisCondFree*>(d);
        EXPECT_NE(f, nullptr);
        // Leaves the callback when another dialog was opened, since the steps below would use a
        // null pointer.
        if (!f) return int(QDialog::Rejected);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("自由过滤条件生成"));
        // Nothing ticked: a warning, no lines.
        f->btnCreateFlt->click();
        EXPECT_EQ(f->lstFilter->count(), 0);
        f->pageChip->setCurrentIndex(1);
        // Two equal draws on purpose: the list shows both lines, while the text returned after OK
        // has the line once.
        f->AddChipLines({"01 02 03 04 05 + 01 02", "01 02 03 04 05 + 01 02"});
        f->cbxRedType->setCurrentIndex(1);
        f->cbxRedCount->setCurrentIndex(6); // 7 positions: one line per draw
        f->btnCreateFlt->click();
        EXPECT_EQ(f->lstFilter->count(), 2);
        dvtest::grabToPng(f, "HisCondFree");
        f->btnOK->click();
        return f->result();
    });
    // Registers the handlers that CommCall needs to reach the generator windows.
    TfrmHisCondBase::InstallServices();
    const QString out = TDllFilter::CommCall(DV_COMM_HIS_COND_FREE, "K-", "", 0);
    EXPECT_EQ(out, QStringLiteral("K-01 02 03 04 05 + 01 02"));
    // The dialog's name is recorded first, because the warning appears while it is already open.
    EXPECT_EQ(modal.texts(), (QStringList{"frmHisCondFree", "对不起，请至少选择一期开奖号码！"}));
    // Takes the handlers out again so that later tests do not open these windows.
    for (int code : {2003, 2004, 2005, 2010, 2011, 2013}) TDllFilter::SetCommHandler(code, nullptr);
}

TEST(HisCondForm, EmptyResultKeepsTheWindowOpenAndGroupedKindsFillTheItems) {
    dvtest::ScriptedModal modal;
    TfrmHisCondCommFz f;
    // The part before the @ picks the item list, here the 23 items of list 1, and is cut off; the
    // rest stays as the init text.
    f.SetInitText("1@K-%s|%s:");
    EXPECT_EQ(f.cbxFZType->count(), 23);
    EXPECT_EQ(f.InitText, QStringLiteral("K-%s|%s:"));
    TLotIssueInfo draw;
    draw.LotIssue = "2024001";
    draw.Result = "01 05 12 20 33";
    draw.Result2 = "02 11";
    f.ShowDraws({draw});
    ASSERT_EQ(f.lvwRec->topLevelItemCount(), 1);
    f.lvwRec->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // A draw is ticked but no line was generated yet, so OK must warn and leave the window open.
    f.btnOK->click();
    EXPECT_EQ(modal.texts(), QStringList{"对不起，生成的过滤条件为空！"});
    EXPECT_NE(f.result(), QDialog::Accepted);
    f.btnCreateFlt->click();
    ASSERT_EQ(f.lstFilter->count(), 1);
    // The line covers the five front numbers: 01+05+12+20+33 = 71.
    EXPECT_EQ(f.lstFilter->item(0)->text(), QStringLiteral("K-号码和值|YYYYYnn:71"));
}
