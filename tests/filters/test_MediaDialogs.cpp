// The super media and media comparison dialogs, the range setting window and the number
// statistics, offscreen through the modal seam: lines out of the controls and back, batch
// changes of selected lines, the dialog's lines judged as the filter judges them (also through
// a saved ".slm" file on the batch page), templates, imports and saves, and each window's picture.
#include "catalogue_support.h"
#include "dialog_support.h"
#include "dv_test_support.h"
#include "history_fixture.h"

#include "TSupMCompFlt.h"
#include "TSupMTFilter.h"
#include "TfraChipBase.h"
#include "TfrmFltSupMComp.h"
#include "TfrmFltSupMedia.h"
#include "TfrmStat310.h"
#include "TfrmSupFltShotSet.h"
#include "unt_FilterFactory.h"
#include "unt_FltDialogHooks.h"
#include "unt_MediaTemplates.h"
#include "unt_TextFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeWidget>

using namespace dv;
using dvtest::ScriptedModal;

namespace {

// The warning expected for a medium's name that holds "|". That character separates the fields of
// a filter line, so such a name would shift the fields after it.
const QString kBadName = TMediaTemplates::BadMediaNameText("“|”");

// The super media dialog's edit area set as a user sets it.
void setControls(TfrmFltSupMedia& d, const QString& name, const QString& chip, int hitMin, int hitMax, int tolMin,
                 int tolMax, bool keep) {
    // Has to come first: in the batch mode a changed control is written into the selected lines,
    // so setting the controls one by one would rewrite whatever rows are selected.
    d.rdbEditMod->setChecked(true); // no batch change while the controls are set
    d.cbxMTName->setCurrentText(name);
    d.fraChip->SetChipText(chip);
    // The range lists start at 0 and go up by one, so an index is also the number shown: the
    // indexes 2, 4, 0 and 6 give the ranges "2-4" and "0-6".
    d.cbxZJNumMin->setCurrentIndex(hitMin);
    d.cbxZJNumMax->setCurrentIndex(hitMax);
    d.cbxZJErrorMin->setCurrentIndex(tolMin);
    d.cbxZJErrorMax->setCurrentIndex(tolMax);
    (keep ? d.rdbKeep : d.rdbDelete)->setChecked(true);
}

// Replaces the selection with the given rows. The last row of the list ends up as the current one;
// with an empty list nothing stays selected.
void selectRows(TfrmSupFltBase2& d, const QList<int>& rows) {
    d.lvwFilter->clearSelection();
    auto* m = d.lvwFilter->model();
    for (int r : rows) {
        d.lvwFilter->selectionModel()->select(m->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current row without touching the selection; a selecting flag here
        // could drop the rows picked in earlier rounds.
        d.lvwFilter->selectionModel()->setCurrentIndex(m->index(r, 0), QItemSelectionModel::NoUpdate);
    }
}

// Text of one cell as the view's model gives it, so a check through it covers the model and not
// just the dialog's FLines.
QString cell(const TfrmSupFltBase2& d, int row, int col, int role = Qt::DisplayRole) {
    return d.lvwFilter->model()->index(row, col).data(role).toString();
}

// The template picker answers a name for its lifetime and records the files it was given.
class ScriptedPicker {
public:
    // The stored function captures this, so the object must stay where it is for as long as the
    // picker is installed. A second picker made while one is alive replaces it, and the first
    // one's calls then stop growing.
    explicit ScriptedPicker(const QString& name) {
        TFltDialogHooks::SetTemplatePicker([this, name](int kind, const QString& file) {
            // Records the kind and the bare file name, as in "1:KQMTSet.mtm", so that the
            // expectations don't depend on the folder the program runs in.
            calls << QStringLiteral("%1:%2").arg(kind).arg(QFileInfo(file).fileName());
            return name;
        });
    }
    // Puts back an empty hook, not the one that was there before. Pickers that overlap must
    // therefore end together, as the ones in the template test do at the end of its scope.
    ~ScriptedPicker() { TFltDialogHooks::SetTemplatePicker({}); }
    QStringList calls;
};

// Whether the factory rejects the bet.
bool rejects(TFilterFactoryBase& f, uint64_t mask) {
    const TBet bet(mask);
    // The bet is handed over in the globals FltChipF and FltChipD, while IsRejected gets an empty
    // TBetText. Both have to be set anew before each call, or the factory would judge the bet
    // before.
    FltChipF = bet.Record();
    FltChipD = bet.Codes();
    return f.IsRejected(TBetText());
}

QString freshPath(const QString& name) {
    const QString dir = dvtest::programFolder() + "/media-dialogs";
    QDir().mkpath(dir);
    // Removes what an earlier run left, so a later read can't succeed on an old file. The path
    // returned names a file that doesn't exist yet, in a folder that does.
    QFile::remove(dir + "/" + name);
    return dir + "/" + name;
}

// Fields of a line: tick, name, compound, hit range, tolerance range, mode. The three cover a keep
// line with back numbers, a delete line without them, and an unticked line. Several tests compare
// against these texts character by character, so a change here moves their worked results too.
const QStringList kLines = {"Y|体坛周报|03 08 12 19 27 31 + 05 09|2-4|0-6|保留",
                            "Y|南方体育|01 02 03 04 05 06 07|0-1|0-3|删除",
                            "n|足彩310|10 11 12 13 14 15|2-4|0-6|保留"};

} // namespace

TEST(SupMediaDialog, LinesGoFromTheControlsAndComeBack) {
    ScriptedModal modal;
    TfrmFltSupMedia d;
    EXPECT_EQ(d.objectName(), "frmFltSupMedia");
    EXPECT_EQ(d.windowTitle(), "超级媒体过滤");
    EXPECT_EQ(d.HelpContext, 450);
    EXPECT_TRUE(d.SuperRangeShown());
    // defaults of the Part: 2-4, 0-6, keep, the batch mode
    EXPECT_EQ(d.ControlRanges().HitRange, "2-4");
    EXPECT_EQ(d.ControlRanges().TolRange, "0-6");
    EXPECT_TRUE(d.rdbKeep->isChecked());
    EXPECT_TRUE(d.rdbModifyMod->isChecked());
    EXPECT_EQ(d.rdbDelete->toolTip(), "删除");

    // The blanks around the name are there on purpose: the line must come out equal to kLines[0],
    // which has none.
    setControls(d, " 体坛周报 ", "03 08 12 19 27 31 + 05 09", 2, 4, 0, 6, true);
    EXPECT_EQ(d.ControlsToLine(), kLines[0]);
    setControls(d, "南方体育", "01 02 03 04 05 06 07", 0, 1, 0, 3, false);
    EXPECT_EQ(d.ControlsToLine(), kLines[1]);
    d.LineToControls(kLines[0]);
    EXPECT_EQ(d.cbxMTName->currentText(), "体坛周报");
    EXPECT_EQ(d.fraChip->GetChipText(), "03 08 12 19 27 31 + 05 09");
    // Both ranges checked in one go: "2-4" followed by "0-6" reads "2-40-6".
    EXPECT_EQ(d.ControlRanges().HitRange + d.ControlRanges().TolRange, "2-40-6");
    EXPECT_TRUE(d.rdbKeep->isChecked());
    // a line of three fields or fewer changes nothing
    d.LineToControls("Y|甲|01 02 03 04 05|1-2");
    // The line offered stops after its hit range, without tolerance and mode. The name is still
    // 体坛周报 and not 甲, so nothing of it was taken over, not even the fields it does have.
    EXPECT_EQ(d.cbxMTName->currentText(), "体坛周报");
    EXPECT_TRUE(modal.texts().isEmpty());

    // what cannot become a line: a name with a separator, no compound, a range the wrong way
    const struct {
        QString name, chip;
        int hitMin, hitMax;
        QString warning;
    } bad[] = {{"体坛|周报", "01 02 03 04 05", 2, 4, kBadName},
               {"体坛周报", "", 2, 4, TfrmFltSupMedia::NoCompoundText()},
               {"体坛周报", "01 02 03 04 05", 5, 4, "对不起，最小范围值不能最大范围值，请重新设置！"}};
    for (const auto& c : bad) {
        // Each row has one fault and is otherwise valid, so the warning can be tied to it: a "|"
        // in the name, an empty compound, or hits from 5 to 4.
        setControls(d, c.name, c.chip, c.hitMin, c.hitMax, 0, 6, true);
        modal.requests(); // (log grows below)
        // The log keeps the texts of earlier rounds, so the count before the call is what shows
        // that exactly one box came up.
        const int before = int(modal.texts().size());
        EXPECT_TRUE(d.ControlsToLine().isEmpty()) << c.name.toStdString();
        ASSERT_EQ(modal.texts().size(), before + 1);
        EXPECT_EQ(modal.texts().back(), c.warning);
    }

    // the rows in columns; clicking the tick writes the flag
    d.LoadFilterText(kLines.join("\r\n"), true);
    ASSERT_EQ(d.lvwFilter->model()->rowCount(), 3);
    EXPECT_EQ(cell(d, 0, 0), "Y");
    EXPECT_EQ(d.lvwFilter->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(d.lvwFilter->model()->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(cell(d, 0, 1), "体坛周报");
    EXPECT_EQ(cell(d, 0, 2), "03 08 12 19 27 31 + 05 09");
    EXPECT_EQ(cell(d, 1, 3), "0-1");
    EXPECT_EQ(cell(d, 1, 4), "0-3");
    EXPECT_EQ(cell(d, 1, 5), "删除");
    // The last column is the number of single bets in the compound, five front numbers and two
    // back numbers to a bet. Six front numbers give 6 choices of five, and the two back numbers
    // one choice, so 6 x 1 = 6. The next row has seven front numbers and no back ones, which gives
    // 21.
    EXPECT_EQ(cell(d, 0, 6), "6");
    EXPECT_EQ(cell(d, 1, 6), "21");
    // Ticking goes through setData with the check state role, the way a view reports a click on
    // the box. It must return true and also change the first field of the text in FLines, since
    // that text is what is saved.
    EXPECT_TRUE(d.lvwFilter->model()->setData(d.lvwFilter->model()->index(2, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(d.FLines[2].startsWith("Y|足彩310|"));
    d.lvwFilter->model()->setData(d.lvwFilter->model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_TRUE(d.FLines[0].startsWith("n|体坛周报|"));
}

TEST(SupMediaDialog, TheBatchModeRewritesThePartThatChangedOfEverySelectedLine) {
    ScriptedModal modal;
    TfrmFltSupMedia d;
    d.LoadFilterText(kLines.join("\r\n"), true);
    d.rdbModifyMod->setChecked(true);
    // a click on a row fills the controls without writing them back anywhere
    selectRows(d, {1});
    // Filling the controls changes them, and in the batch mode a change is written into the
    // selected line. The comparison with kLines right after proves that the dialog tells its own
    // filling from a user's change.
    d.lvwFilterClick();
    EXPECT_EQ(d.FLines, kLines);
    EXPECT_EQ(d.cbxZJNumMax->currentText(), "1");
    selectRows(d, {0, 2});
    // One bound is changed and the other keeps the value of its line: 2-4 becomes 2-6 in both
    // selected rows. The tolerance works alike, 0-6 becoming 1-6, while row 1 outside the
    // selection stays as it was.
    d.cbxZJNumMax->setCurrentIndex(6);
    d.cbxZJErrorMin->setCurrentIndex(1);
    d.rdbDelete->setChecked(true);
    EXPECT_EQ(d.FLines, (QStringList{"Y|体坛周报|03 08 12 19 27 31 + 05 09|2-6|1-6|删除", kLines[1],
                                     "n|足彩310|10 11 12 13 14 15|2-6|1-6|删除"}));
    // Rewriting the lines must leave the selection standing, otherwise the next change would reach
    // fewer rows than the user marked.
    EXPECT_EQ(d.SelectedRows(), (QList<int>{0, 2}));
    // the normal mode leaves the lines alone
    d.rdbEditMod->setChecked(true);
    // The control now says 0, yet the line still reads 2-6: in this mode the controls are a draft
    // that reaches the list by an explicit step.
    d.cbxZJNumMin->setCurrentIndex(0);
    EXPECT_TRUE(d.FLines[0].contains("|2-6|1-6|"));
    // the bounds menu: selected lines only, within 0..7
    d.rdbModifyMod->setChecked(true);
    d.mnuShift[0][2]->trigger(); // hit max + 1
    // The first step took the hit maximum from 6 to 7. This one would give 8 and is held at 7, the
    // end of the lists.
    d.mnuShift[0][2]->trigger();
    d.mnuShift[1][1]->trigger(); // tolerance min - 1
    EXPECT_EQ(d.FLines[0], "Y|体坛周报|03 08 12 19 27 31 + 05 09|2-7|0-6|删除");
    EXPECT_EQ(d.FLines[1], kLines[1]);
    // ticks, blue numbers and sorting
    d.mnuInvertCheck->trigger();
    EXPECT_EQ(d.FLines[0].left(1) + d.FLines[1].left(1) + d.FLines[2].left(1), "nnY");
    d.mnuCheckAll->trigger();
    EXPECT_EQ(d.FLines[0].left(1) + d.FLines[1].left(1) + d.FLines[2].left(1), "YYY");
    d.mnuDeleteBacks->trigger();
    EXPECT_TRUE(d.FLines[0].contains("|03 08 12 19 27 31|"));
    // Ascending by number of bets. Without back numbers 体坛周报 and 足彩310 have 6 bets each and 南方体育
    // has 21, so 南方体育 moves from the middle to the end and 体坛周报 keeps its place in front.
    d.mnuSortByCount->trigger();
    EXPECT_EQ(d.FLines[0].section('|', 1, 1) + d.FLines[2].section('|', 1, 1), "体坛周报南方体育");
    EXPECT_TRUE(modal.texts().isEmpty()) << modal.texts().join("|").toStdString();
}

TEST(SupMediaDialog, TheDialogsLinesAreJudgedAsTheFilterJudgesThemAlsoFromASavedFileOnTheBatchPage) {
    ScriptedModal modal;
    TSupMTFilter filter;
    // The E and S lines carry the two tolerances and stand before the media lines. Loading them
    // must tick chkCanErr and chkCanSupErr and leave just the one media line in FLines.
    filter.FltText = "E|0-1\r\nS|0-0\r\n" + kLines[2];
    const bool ok = dvtest::EditThroughSeam<TfrmFltSupMedia>(modal, filter, [](TfrmFltSupMedia& d) {
        EXPECT_EQ(d.FLines, QStringList{kLines[2]});
        EXPECT_TRUE(d.chkCanErr->isChecked());
        EXPECT_TRUE(d.chkCanSupErr->isChecked());
        // Empties the media list but not the tolerances; the text compared after the dialog closes
        // still starts with the E and S lines.
        d.btnDeleteAllClick();
        setControls(d, "体坛周报", "03 08 12 19 27 31 + 05 09", 2, 4, 0, 6, true);
        d.btnAddClick();
        setControls(d, "南方体育", "01 02 03 04 05 06 07", 0, 1, 0, 3, false);
        d.btnAddClick();
        setControls(d, "足彩310", "10 11 12 13 14 15", 2, 4, 0, 6, true);
        d.btnAddClick();
        // A line added from the controls is ticked, while kLines[2] begins with "n", so the tick
        // is taken off afterwards.
        d.SetLineCheck(2, false);
        return true;
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(filter.FltText, "E|0-1\r\nS|0-0\r\n" + kLines.join("\r\n"));

    // own and super counts worked by hand: shares with 体坛周报 (keep 2-4, tolerance 0-6) and
    // 南方体育 (delete 0-1, tolerance 0-3); the unticked line never counts
    auto f = dvtest::Prepared<TSupMTFilter>(kLines.join("\r\n"));
    const struct {
        const char* bet;
        int own, super;
    } cases[] = {{"01 02 03 08 12 + 01 02", 0, 0},  // 3 kept; 3 outside 0-1
                 {"04 05 20 21 22 + 01 02", 1, 0},  // 0: below 2-4 yet in 0-6; 2 outside 0-1
                 {"20 21 22 23 24 + 01 02", 2, 1},  // 0 as above; 0 inside 0-1 and 0-3
                 {"03 08 12 19 27 + 05 09", 2, 2},  // 7: outside 2-4 and 0-6; 1 inside 0-1 and 0-3
                 {"03 08 12 20 21 + 01 02", 1, 1},  // 3 kept; 1 inside 0-1 and 0-3
                 {"10 11 12 13 14 + 01 02", 2, 1}}; // as the second; the unticked line (5 hits) counts nothing
    for (const auto& c : cases) {
        int32_t own = 0, super = 0;
        f->CheckBet(dvtest::Bet(c.bet), own, super);
        EXPECT_EQ(own, c.own) << c.bet;
        EXPECT_EQ(super, c.super) << c.bet;
    }

    // saved to a ".slm" file and listed on the batch page, the main window's run sees the
    // same decisions as the filter itself
    TfrmFltSupMedia d;
    d.LoadFilterText(filter.FltText, true);
    const QString slm = freshPath("本期.slm");
    // Answers are used up in the order queued, so they must follow the order of the windows: first
    // the file dialog with its path, then the box that confirms the save.
    modal.answer(QDialog::Accepted, slm).answer(QMessageBox::Ok);
    d.SaveFileClick();
    EXPECT_EQ(modal.texts().back(), "用户定义过滤条件已经保存!");
    EXPECT_EQ(d.windowTitle(), "超级媒体过滤(" + QDir::toNativeSeparators(slm) + ")");
    // Compared as bytes, not as text, so that the encoding is checked along with the content: the
    // file is the condition text in GBK and nothing else.
    EXPECT_EQ(dv::TTextFile::ReadBytes(slm), dv::TTextFile::ToGbk(filter.FltText));
    d.SetBatchFiles({slm});
    TFilterFactory batch;
    bool ran = false;
    // Stands in for the main window's run. The dialog passes fill, which puts its batch filters
    // into the factory it is given, and shows the message set here. The function refers to locals
    // of the test, so it is taken out again right after the click.
    TFltDialogHooks::SetFilterRun([&](const std::function<void(TFilterFactory&)>& fill, QString& message) {
        batch.Clear();
        fill(batch);
        // PrepareAll has to run between filling and judging; its result becomes the result of
        // BatchFilterClick.
        ran = batch.PrepareAll();
        message = "过滤完毕";
        return ran;
    });
    modal.answer(QMessageBox::Ok);
    EXPECT_TRUE(d.BatchFilterClick());
    TFltDialogHooks::SetFilterRun({});
    EXPECT_EQ(modal.texts().back(), "过滤完毕");
    ASSERT_EQ(batch.GetCount(), 1);
    // The batch filter's text is the path of the file, not what the file holds. The comparison
    // with the direct factory below is what shows that the contents are really read and applied.
    EXPECT_EQ(batch.GetFilter(0)->FltText, slm);
    // The filter is marked for the overall tolerance, while the tolerance itself stays off because
    // its box on the batch panel was not ticked.
    EXPECT_TRUE(batch.GetFilter(0)->InTotalErr);
    EXPECT_FALSE(batch.TotalErrOn);
    TFilterFactory direct;
    auto own = std::make_unique<TSupMTFilter>();
    own->FltText = filter.FltText;
    direct.AddFilter(std::move(own));
    ASSERT_TRUE(direct.PrepareAll());
    int rejected = 0;
    // Both factories judge the same bet one after the other, and the test stops at the first bet
    // they disagree on.
    for (uint64_t m : dvtest::RandomBets(3000, 26)) {
        const bool r = rejects(direct, m);
        rejected += r;
        ASSERT_EQ(rejects(batch, m), r);
    }
    // Guards against an empty comparison: two factories that pass everything, or reject
    // everything, would agree as well. With 3000 bets, more than 100 must fall on either side.
    EXPECT_GT(rejected, 100);
    EXPECT_LT(rejected, 2900);
}

TEST(SupMediaDialog, TheBatchPageKeepsItsListAndHandsItsToleranceToTheRun) {
    ScriptedModal modal;
    TfrmFltSupMedia d;
    // Needed for the checks on the panels: isVisible is false for a child as long as its window
    // has not been shown.
    d.show();
    d.pageFlt->setCurrentWidget(d.tabBatch);
    EXPECT_TRUE(d.pnlBatch->isVisible());
    EXPECT_FALSE(d.pnlTool->isVisible());
    // A choice of several files comes back as one text with a line break between the names, and
    // the dialog has to split it into three entries.
    modal.answer(QDialog::Accepted, "a.slm\r\nb.slm\r\nc.slm");
    d.btnAddFile->click();
    EXPECT_EQ(d.BatchFiles(), (QStringList{"a.slm", "b.slm", "c.slm"}));
    EXPECT_EQ(modal.requests().back().filter, TfrmFileBase::QtFilter("超级媒体文件(*.slm)|*.slm"));
    EXPECT_TRUE(modal.requests().back().multiSelect);
    d.lstFltFiles->item(1)->setSelected(true);
    d.btnDeleteFile->click();
    EXPECT_EQ(d.BatchFiles(), (QStringList{"a.slm", "c.slm"}));

    // the list through a ".flt" file under its own key
    const QString flt = freshPath("批量.flt");
    modal.answer(QDialog::Accepted, flt).answer(QMessageBox::No); // not into the batch list
    d.mnuSaveList->trigger();
    EXPECT_TRUE(dv::TTextFile::ReadGbk(flt).contains("批量媒体过滤=a.slm;c.slm"));
    // The list is emptied before loading, so that the two entries found afterwards can have come
    // from nowhere but the file.
    d.btnClearFile->click();
    modal.answer(QDialog::Accepted, flt);
    d.mnuLoadList->trigger();
    EXPECT_EQ(d.BatchFiles(), (QStringList{"a.slm", "c.slm"}));

    // the tolerance of the panel; without the main window the run says so
    d.chkBatErr->setChecked(true);
    d.edtBatErr1->setValue(1);
    d.edtBatErr2->setValue(2);
    bool on = false;
    // Start values that differ from the expected on, 1 and 2, so the checks fail if the run is not
    // reached or the panel's values are not handed over.
    int32_t min = -1, max = -1;
    TFltDialogHooks::SetFilterRun([&](const std::function<void(TFilterFactory&)>& fill, QString& message) {
        // A factory of its own, used just to read back the tolerance that fill put into it;
        // nothing is prepared or judged. Returning false makes BatchFilterClick report false too.
        TFilterFactory f;
        fill(f);
        f.GetTotalErr(on, min, max);
        message.clear();
        return false;
    });
    EXPECT_FALSE(d.BatchFilterClick());
    EXPECT_TRUE(on);
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, 2);
    // From here on no run is installed, which is the state of a dialog used without the main
    // window.
    TFltDialogHooks::SetFilterRun({});
    modal.answer(QMessageBox::Ok);
    EXPECT_FALSE(d.BatchFilterClick());
    EXPECT_EQ(modal.texts().back(), TFltDialogHooks::FilterRunMissingText());
    // the empty list can neither be saved nor run (the main window's filters stay)
    d.btnClearFile->click();
    modal.answer(QMessageBox::Ok);
    d.mnuSaveList->trigger();
    EXPECT_EQ(modal.texts().back(), "对不起，请先设置过滤条件！");
    bool asked = false;
    // The assignment in the return statement notes the call and reports success, so if the empty
    // list did reach the run, both the false result and the flag would give it away.
    TFltDialogHooks::SetFilterRun([&](const std::function<void(TFilterFactory&)>&, QString&) { return asked = true; });
    modal.answer(QMessageBox::Ok);
    EXPECT_FALSE(d.BatchFilterClick());
    TFltDialogHooks::SetFilterRun({});
    EXPECT_FALSE(asked);
    EXPECT_EQ(modal.texts().back(), "对不起，请先设置过滤条件！");
    EXPECT_TRUE(dvtest::GrabDialog(d, "supmedia_batch_page"));
    d.pageFlt->setCurrentIndex(0);
    EXPECT_TRUE(d.pnlTool->isVisible());
}

TEST(SupMediaDialog, TemplatesApplyImportAndExportUnderCheckedNames) {
    const QString path = TMediaTemplates::FilePath(TMediaTemplates::MediaFilter);
    // The template folder may not exist yet in the test's program folder, and the file is written
    // directly, without the dialog.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A template is a section in brackets with one entry per medium: the name, "=", the hit range,
    // "@_@" and the tolerance range. It has no place for the compound or the mode, which matters
    // for the import at the end.
    ASSERT_TRUE(dv::TTextFile::WriteGbk(path, "[周末]\r\n体坛周报=1-3@_@0-5\r\n南方体育=2-5@_@1-7\r\n"));
    ScriptedModal modal;
    ScriptedPicker picker("周末");
    TfrmFltSupMedia d;
    d.LoadFilterText(kLines.join("\r\n"), true);
    // apply: 足彩310 is not in the template; Yes unticks it (it was unticked already) ...
    d.SetLineCheck(2, true);
    modal.answer(QMessageBox::Yes);
    d.btnApplyMod->click();
    EXPECT_EQ(picker.calls, QStringList{"1:KQMTSet.mtm"});
    EXPECT_EQ(modal.texts().back(), "有 1 个媒体推荐未包含在模板中！\r\n要取消对该部分媒体的选择吗？");
    // Applying replaces the two ranges and nothing else: 体坛周报 goes from 2-4 and 0-6 to 1-3 and
    // 0-5, 南方体育 keeps its mode 删除. The medium missing from the template keeps its ranges and loses
    // its tick.
    EXPECT_EQ(d.FLines, (QStringList{"Y|体坛周报|03 08 12 19 27 31 + 05 09|1-3|0-5|保留",
                                     "Y|南方体育|01 02 03 04 05 06 07|2-5|1-7|删除", "n|足彩310|10 11 12 13 14 15|2-4|0-6|保留"}));

    // export: a name that would break the file is refused; an existing one asks, No keeps it
    const QByteArray before = dv::TTextFile::ReadBytes(path);
    // A "]" would close the section's header too early, so the name is turned down before anything
    // is written.
    modal.answer(QDialog::Accepted, "新]模板").answer(QMessageBox::Ok);
    d.btnExportMod->click();
    EXPECT_EQ(modal.texts().back(), TMediaTemplates::BadTemplateNameText("“]”"));
    modal.answer(QDialog::Accepted, "周末").answer(QMessageBox::No);
    d.btnExportMod->click();
    EXPECT_EQ(modal.requests().back().text, "该模板已经存在，要替换它吗？");
    EXPECT_EQ(modal.requests().back().caption, "系统提示");
    EXPECT_EQ(dv::TTextFile::ReadBytes(path), before);
    modal.answer(QDialog::Accepted, "全部");
    d.btnExportMod->click();
    // The last request is still the prompt for the name: a new name is stored without a question
    // or a closing box.
    EXPECT_EQ(modal.requests().back().caption, "新建模板");
    EXPECT_EQ(modal.requests().back().text, "请输入新模板的名称：          ");
    // The new section goes behind the old one, which stays byte for byte. The unticked 足彩310 is
    // exported as well, with its ranges 2-4 and 0-6.
    EXPECT_EQ(dv::TTextFile::ReadBytes(path),
              dv::TTextFile::ToGbk("[周末]\r\n体坛周报=1-3@_@0-5\r\n南方体育=2-5@_@1-7\r\n[全部]\r\n体坛周报=1-3@_@0-5\r\n"
                                   "南方体育=2-5@_@1-7\r\n足彩310=2-4@_@0-6\r\n"));

    // import: the template's media replace the list, the first row selected
    ScriptedPicker all("全部");
    d.btnImportMod->click();
    // What a template doesn't hold comes back at its default: the compounds are empty and 南方体育, a
    // delete line before the export, returns as 保留.
    EXPECT_EQ(d.FLines, (QStringList{"Y|体坛周报||1-3|0-5|保留", "Y|南方体育||2-5|1-7|保留", "Y|足彩310||2-4|0-6|保留"}));
    EXPECT_EQ(d.SelectedRow(), 0);
    EXPECT_EQ(d.cbxMTName->currentText(), "体坛周报");
    // a cancelled pick changes nothing
    ScriptedPicker none("");
    d.btnApplyMod->click();
    EXPECT_EQ(d.FLines.size(), 3);
}

TEST(SupMediaDialog, FilesTheDatabaseAndTheDrawHistoryFillTheList) {
    // Declared before the dialog, so the database is there when the dialog is made and is closed
    // after the dialog is gone.
    dvtest::THistoryDb db;
    ScriptedModal modal;
    TfrmFltSupMedia d;
    // Sets the ranges 1-3 and 0-5 and the mode 删除 that the imports without ranges of their own
    // take over. The name "x" must not appear in them: a bet from a text file is named 投注结果.
    setControls(d, "x", "", 1, 3, 0, 5, false);
    // bets of a text file, each a line with the controls' ranges and mode
    const QString txt = freshPath("推荐.txt");
    ASSERT_TRUE(dv::TTextFile::WriteGbk(txt, "01 02 03 04 05 06 + 01 02\r\n07 08 09 10 11\r\n"));
    EXPECT_TRUE(d.ImportFile(txt));
    EXPECT_EQ(d.FLines, (QStringList{"Y|投注结果|01 02 03 04 05 06 + 01 02|1-3|0-5|删除", "Y|投注结果|07 08 09 10 11|1-3|0-5|删除"}));
    EXPECT_EQ(d.windowTitle(), "超级媒体过滤(" + QDir::toNativeSeparators(txt) + ")");
    // a line that is no bet: the failure box, the list as it was
    const QString bad = freshPath("坏.txt");
    // The first line is a valid bet and the second has 55, beyond the highest front number 35. The
    // list keeps its two lines, so the file is taken as a whole or not at all.
    ASSERT_TRUE(dv::TTextFile::WriteGbk(bad, "01 02 03 04 05 06 + 01 02\r\n01 02 03 04 55\r\n"));
    EXPECT_FALSE(d.ImportFile(bad));
    EXPECT_EQ(modal.texts().back(), "打开文件失败！\r\n文件格式错误或文件已损坏！");
    EXPECT_EQ(d.FLines.size(), 2);
    // a ".slm" file is the whole condition text
    const QString slm = freshPath("媒体.slm");
    // A ".slm" file replaces the list and brings its own ranges, modes and ticks, so the lines
    // must equal kLines and not carry 1-3 and 0-5.
    ASSERT_TRUE(dv::TTextFile::WriteGbk(slm, "E|1-2\r\n" + kLines.join("\r\n")));
    EXPECT_TRUE(d.ImportFile(slm));
    EXPECT_EQ(d.FLines, kLines);
    // Both bounds in one number: 1 x 10 + 2 = 12 for the line "E|1-2".
    EXPECT_EQ(d.edtCanErr1->value() * 10 + d.edtCanErr2->value(), 12);
    // the file dialog starts in data/mt of the program folder
    modal.answer(QDialog::Accepted, QString());
    d.mnuImportFile->trigger();
    EXPECT_EQ(modal.requests().back().filter, TfrmFileBase::QtFilter("投注结果文件(*.txt)|*.txt|超级媒体文件(*.slm)|*.slm"));
    EXPECT_TRUE(QDir(modal.requests().back().folder).absolutePath().endsWith("/data/mt"));

    // the current issue's media from the database, none first
    modal.answer(QMessageBox::Ok);
    d.mnuImportDb->trigger();
    EXPECT_EQ(modal.texts().back(), "对不起，您的数据库中本期媒体推荐数据为空！");
    EXPECT_EQ(d.FLines, kLines);
    // The second name holds a "|", which the database can store but a filter line can't, so it
    // comes into the list as 体坛_周报.
    for (const auto& [name, chip] : {std::pair<QString, QString>{"南方体育", "01 02 03 04 05 06"}, {"体坛|周报", "07 08 09 10 11 12"}})
        ASSERT_TRUE(db.Db().ExecSQL("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend) VALUES (?, ?, ?)",
                                    {CurIssue, name, chip}));
    d.mnuImportDb->trigger();
    // The ranges are those set in the controls at the start: loading the ".slm" file in between
    // changed the list and not the edit area. The order also differs from the order of insertion.
    EXPECT_EQ(d.FLines, (QStringList{"Y|体坛_周报|07 08 09 10 11 12|1-3|0-5|删除", "Y|南方体育|01 02 03 04 05 06|1-3|0-5|删除"}));
    // saved back: both names exist for the issue, so nothing is replaced
    modal.answer(QMessageBox::Ok);
    d.mnuSaveDb->trigger();
    EXPECT_TRUE(modal.texts().back().startsWith("媒体推荐数据保存完毕，本次共计保存成功：1 个媒体推荐数据！"));
    EXPECT_TRUE(modal.texts().back().contains("南方体育"));
    // the draw history: one line per draw
    d.mnuImportHistory->trigger();
    // ASSERT and not EXPECT, because the next line reads the first entry. A draw becomes a line
    // named by its issue, with the controls' ranges.
    ASSERT_EQ(d.FLines.size(), 37);
    EXPECT_EQ(d.FLines[0], "Y|2024001|11 14 19 27 31 + 08 09|1-3|0-5|删除");
}

TEST(SupMediaDialog, TheCheckSelectsTheFirstFaultAndNamesIt) {
    ScriptedModal modal;
    TfrmFltSupMedia d;
    d.LoadFilterText(kLines.join("\r\n"), true);
    modal.answer(QMessageBox::Ok);
    EXPECT_TRUE(d.ValidateConditions());
    EXPECT_EQ(modal.texts().back(), "恭喜，您的超级媒体过滤条件设置有效（条件合法、无重复媒体）！");
    // Adds an exact copy of 南方体育 straight to FLines, past the checks of the edit area; Refresh
    // then brings the view in line, so that a row can be selected in it.
    d.FLines << kLines[1];
    d.Refresh(-1, true);
    modal.answer(QMessageBox::Ok);
    d.actValidate->trigger();
    // The box counts from 1 and the list from 0: rows 1 and 3 are reported as 2 and 4, and the
    // first of the pair, row 1, gets selected.
    EXPECT_EQ(modal.texts().back(),
              "超级媒体过滤条件设置错误！\r\n出错原因：过滤条件中包含重复媒体推荐数据！\r\n第 2 与第 4 个媒体数据重复。");
    EXPECT_EQ(d.SelectedRow(), 1);
}

TEST(SupMediaDialog, RangesBySizeClassGoToTheLinesOfTheirSize) {
    ScriptedModal modal;
    TfrmFltSupMedia d;
    // Sizes by hand: five front and two back numbers are 1 bet, six front numbers 6, ten front
    // numbers 252, and six front with three back numbers 6 x 3 = 18. The last one is just past the
    // upper end of class 2.
    d.LoadFilterText(QStringList{"Y|单注|01 02 03 04 05 + 01 02|2-4|0-6|保留", "Y|六码|01 02 03 04 05 06|2-4|0-6|保留",
                                 "Y|大复式|01 02 03 04 05 06 07 08 09 10|2-4|0-6|保留", "n|蓝|01 02 03 04 05 06 + 01 02 03|2-4|0-6|保留"}
                         .join("\r\n"),
                     true);
    // class 2 (2-16 bets) as 2-3 and 0-5, applied to all media: of 1, 6, 252 and 18 bets only
    // the 6-bet compound falls into it
    modal.onDialog([](QDialog* dlg) {
        auto* f = static_cast<TfrmSupFltShotSet*>(dlg);
        EXPECT_EQ(f->windowTitle(), "媒体命中范围批量设置");
        // The arrays start at 0 and the classes at 1, so index 1 is the class of 2 to 16 bets.
        f->chkChipCount[1]->setChecked(true);
        f->cbxShotMin[1]->setCurrentIndex(2);
        f->cbxShotMax[1]->setCurrentIndex(3);
        f->cbxErrMin[1]->setCurrentIndex(0);
        f->cbxErrMax[1]->setCurrentIndex(5);
        f->btnOK->click();
        // The result of the window's own OK handling is passed on; returning a fixed Accepted
        // would hide a refusal by OK.
        return f->result();
    });
    // Queued before the menu is triggered, as the window and the closing box both run inside that
    // call.
    modal.answer(QMessageBox::Ok);
    d.mnuShotSet->trigger();
    EXPECT_EQ(modal.texts().back(), "本次共应用设置了 1 个媒体！");
    EXPECT_EQ(d.FLines[1], "Y|六码|01 02 03 04 05 06|2-3|0-5|保留");
    EXPECT_TRUE(d.FLines[0].endsWith("|2-4|0-6|保留"));
    EXPECT_TRUE(d.FLines[3].endsWith("|2-4|0-6|保留"));
    // only the selected rows; class 1 and class 3 this time
    selectRows(d, {0, 3});
    modal.onDialog([](QDialog* dlg) {
        auto* f = static_cast<TfrmSupFltShotSet*>(dlg);
        f->rdbSelected->setChecked(true);
        f->chkChipCount[0]->setChecked(true);
        // No range is set for the two classes, so the window's default values are what gets
        // applied; the expected texts are built from DefaultShotSet for that reason.
        f->chkChipCount[2]->setChecked(true);
        f->btnOK->click();
        return f->result();
    });
    modal.answer(QMessageBox::Ok);
    d.mnuShotSet->trigger();
    EXPECT_EQ(modal.texts().back(), "本次共应用设置了 2 个媒体！");
    const TChipShotSet c1 = TMediaFiles::DefaultShotSet(1), c3 = TMediaFiles::DefaultShotSet(3);
    // With the defaults of class 1, hits 1-2 and tolerance 0-3, the line of one bet ends in
    // "|1-2|0-3|保留". The mode is not part of the range setting and stays.
    EXPECT_TRUE(d.FLines[0].endsWith(QStringLiteral("|%1-%2|%3-%4|保留").arg(c1.HitMin).arg(c1.HitMax).arg(c1.TolMin).arg(c1.TolMax)));
    EXPECT_TRUE(d.FLines[3].endsWith(QStringLiteral("|%1-%2|%3-%4|保留").arg(c3.HitMin).arg(c3.HitMax).arg(c3.TolMin).arg(c3.TolMax)));
    // The compound of 252 bets was not selected, and its class was not ticked either.
    EXPECT_TRUE(d.FLines[2].endsWith("|2-4|0-6|保留"));
    // a cancelled window changes nothing
    const QStringList before = d.FLines;
    // No answer is scripted for this call, so the window comes back cancelled.
    d.mnuShotSet->trigger();
    EXPECT_EQ(d.FLines, before);
}

TEST(SupFltShotSet, EveryClassStartsWithValuesTheListsShowAndOkRefusesARangeTheWrongWay) {
    ScriptedModal modal;
    TfrmSupFltShotSet f;
    for (int i = 0; i < TfrmSupFltShotSet::kClasses; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(f.chkChipCount[size_t(i)]->objectName(), QStringLiteral("chkChipCount%1").arg(i + 1));
        EXPECT_EQ(f.cbxErrMax[size_t(i)]->objectName(), QStringLiteral("cbxErrMax%1").arg(i + 1));
        // The lists of a class are locked until its box is ticked, although they already show
        // their default values.
        EXPECT_FALSE(f.cbxShotMin[size_t(i)]->isEnabled());
        const TChipShotSet d = TMediaFiles::DefaultShotSet(i + 1);
        // A default missing from a list would leave that list at index -1, which OK refuses; this
        // catches a default that doesn't fit the lists.
        for (QComboBox* c : {f.cbxShotMin[size_t(i)], f.cbxShotMax[size_t(i)], f.cbxErrMin[size_t(i)], f.cbxErrMax[size_t(i)]})
            EXPECT_GE(c->currentIndex(), 0) << c->objectName().toStdString();
        EXPECT_EQ(f.cbxShotMin[size_t(i)]->currentText().toInt(), d.HitMin);
        EXPECT_EQ(f.cbxErrMax[size_t(i)]->currentText().toInt(), d.TolMax);
    }
    // class 1: hit 1-2, tolerance 0-3; class 12 clamped to the lists' 7
    EXPECT_EQ(f.cbxShotMin[0]->currentText() + f.cbxShotMax[0]->currentText() + f.cbxErrMin[0]->currentText()
                  + f.cbxErrMax[0]->currentText(),
              "1203");
    EXPECT_EQ(f.cbxShotMax[11]->currentText(), "7");
    EXPECT_TRUE(f.rdbAll->isChecked());

    f.chkChipCount[4]->setChecked(true);
    EXPECT_TRUE(f.cbxShotMin[4]->isEnabled());
    f.cbxShotMin[4]->setCurrentIndex(6);
    f.cbxShotMax[4]->setCurrentIndex(5);
    modal.answer(QMessageBox::Ok);
    f.btnOK->click();
    EXPECT_EQ(modal.texts().back(), "对不起，最小范围值不能最大范围值，请重新设置！");
    // The result is still 0, as OK returned without accepting the window, so the user can correct
    // the range.
    EXPECT_EQ(f.result(), 0);
    // a class loaded without a value stops OK as well
    f.LoadText("65-128|5-9:0-6\r\n");
    EXPECT_EQ(f.cbxShotMax[4]->currentIndex(), -1);
    modal.answer(QMessageBox::Ok);
    f.btnOK->click();
    EXPECT_EQ(modal.texts().back(), "对不起，请为“65-128 注复式推荐”选择命中场数和容错场数！");
}

TEST(SupFltShotSet, ASavedFileChecksExactlyTheClassesThatWereChecked) {
    ScriptedModal modal;
    TfrmSupFltShotSet f;
    f.chkChipCount[1]->setChecked(true);
    f.cbxShotMin[1]->setCurrentIndex(2);
    f.cbxShotMax[1]->setCurrentIndex(4);
    f.cbxErrMin[1]->setCurrentIndex(0);
    f.cbxErrMax[1]->setCurrentIndex(6);
    // Ticked without touching its ranges, to show that a class left at its defaults is saved with
    // them.
    f.chkChipCount[10]->setChecked(true);
    const QString path = freshPath("范围.txt");
    modal.answer(QDialog::Accepted, path);
    f.btnSave->click();
    EXPECT_EQ(modal.requests().back().fileName, "媒体命中范围批量设置");
    const TChipShotSet c11 = TMediaFiles::DefaultShotSet(11);
    // One line for each ticked class: the bounds of its size, "|", the hit range, ":" and the
    // tolerance. The classes without a tick leave no trace in the file.
    EXPECT_EQ(dv::TTextFile::ReadGbk(path), QStringLiteral("2-16|2-4:0-6\r\n10000-50000|%1-%2:%3-%4\r\n")
                                                .arg(c11.HitMin)
                                                .arg(c11.HitMax)
                                                .arg(c11.TolMin)
                                                .arg(c11.TolMax));
    TfrmSupFltShotSet g;
    // Ticked before loading so that the loop below can show loading also takes ticks away: class 1
    // is not in the file and must end up unticked.
    g.chkChipCount[0]->setChecked(true);
    modal.answer(QDialog::Accepted, path);
    g.btnLoad->click();
    for (int i = 0; i < TfrmSupFltShotSet::kClasses; ++i) EXPECT_EQ(g.chkChipCount[size_t(i)]->isChecked(), i == 1 || i == 10) << i;
    EXPECT_EQ(g.SaveText(), f.SaveText());
    TArrChipShotSet sets;
    ASSERT_TRUE(g.GetShotSets(sets));
    ASSERT_EQ(sets.size(), 2u);
    // Both bounds in one number: 2 x 100 + 16 = 216. The sets hold just the two ticked classes, in
    // the order of the window.
    EXPECT_EQ(sets[0].CountMin * 100 + sets[0].CountMax, 216);
    EXPECT_EQ(sets[1].CountMax, 50000);
    // ";" reads as a line break
    g.LoadText("1-1|0-1:0-2;5000-99999999|1-1:1-1");
    EXPECT_TRUE(g.chkChipCount[0]->isChecked());
    EXPECT_FALSE(g.chkChipCount[11]->isChecked()); // "5000-..." names no class
    EXPECT_TRUE(dvtest::GrabDialog(f, "supmedia_shotset"));
}

TEST(Stat310, NumberStatisticsOfTheLinesCompounds) {
    ScriptedModal modal;
    TfrmFltSupMedia d;
    modal.answer(QMessageBox::Ok);
    d.btnCodeStat->click();
    EXPECT_EQ(modal.texts().back(), "对不起，请先设置媒体推荐复式！");
    d.LoadFilterText(kLines.join("\r\n"), true);
    QStringList rows;
    modal.onDialog([&](QDialog* dlg) {
        auto* f = static_cast<TfrmStat310*>(dlg);
        EXPECT_EQ(f->windowTitle(), "媒体推荐复式号码统计");
        QTableWidget* g = f->sgrdResultCodeCount;
        // A heading row and one row for each front number from 1 to 35, so the row's index is the
        // number itself.
        EXPECT_EQ(g->rowCount(), 36);
        EXPECT_EQ(g->columnCount(), 3);
        for (int r : {0, 1, 3, 12, 35}) rows << g->item(r, 0)->text() + "|" + g->item(r, 1)->text() + "|" + g->item(r, 2)->text();
        EXPECT_TRUE(dvtest::GrabDialog(*f, "supmedia_stat310"));
        return int(QDialog::Accepted);
    });
    d.btnCodeStat->click();
    // 19 front numbers in all; 03 and 12 stand in two compounds each
    EXPECT_EQ(rows, (QStringList{" 号码| 出号次数| 百分比", " 01| 1| 5.26%", " 03| 2| 10.53%", " 12| 2| 10.53%", " 35| 0| 0%"}));
    // a long list counts through the progress window and gives the same figures
    QStringList many;
    // Half of the 300 compounds have 02 and all have 01, five front numbers each, 1500 in total.
    // So 01 comes to 300 or 20%, and 02 to 150. The back numbers 01 and 02 would raise these
    // figures if they were counted.
    for (int i = 0; i < 300; ++i) many << (i % 2 ? "01 02 03 04 05" : "01 06 07 08 09 + 01 02");
    TfrmStat310 f;
    ASSERT_TRUE(f.SetCompounds(many));
    EXPECT_EQ(f.sgrdResultCodeCount->item(1, 1)->text(), " 300");
    EXPECT_EQ(f.sgrdResultCodeCount->item(1, 2)->text(), " 20%");
    EXPECT_EQ(f.sgrdResultCodeCount->item(2, 1)->text(), " 150");
}

TEST(SupMediaDialog, PictureOfTheSettingsPage) {
    ScriptedModal modal;
    TfrmFltSupMedia d;
    // The tolerances are loaded along with the lines and a row is clicked, so that the picture
    // shows filled fields and not an empty dialog.
    d.LoadFilterText("E|0-1\r\nS|0-0\r\n" + kLines.join("\r\n"), true);
    selectRows(d, {0});
    d.lvwFilterClick();
    EXPECT_TRUE(dvtest::GrabDialog(d, "supmedia_settings"));
}

// ---- media comparison ---------------------------------------------------------------------------

namespace {
const QString kTitan = "01 03 09 15 22 27 + 04 11";
const QString kSouth = "02 03 10 15 28 33 + 01 11";
// A comparison line: name and bet of the first medium, "-", name and bet of the second, ":", the
// range of the difference, "|" and its tolerance. Bounds can be negative, so "~" stands between
// them and not "-".
const QString kCompLine = "体坛周报|" + kTitan + "-南方体育|" + kSouth + ":-2~2|-4~4";

// The media bet dialog answers the given edits in turn, for its lifetime.
class ScriptedMediaEditor {
public:
    // The hook holds a pointer to this object, which must therefore outlive its use and not be
    // copied while it is installed.
    explicit ScriptedMediaEditor(QList<TMediaBetEdit> answers) : answers_(std::move(answers)) {
        TFltDialogHooks::SetMediaBetEditor([this](TMediaBetEdit& e, QWidget*) {
            asked << e;
            // With the answers used up the edit counts as cancelled, so one click too many adds
            // nothing.
            if (answers_.isEmpty()) return false;
            const TMediaBetEdit a = answers_.takeFirst();
            // Keeps to the rule of the real dialog that a fixed name can't be changed; a name
            // given in the answer is then ignored.
            if (e.NameEditable) e.MediaName = a.MediaName;
            e.ChipText = a.ChipText;
            e.AutoCount = a.AutoCount;
            return true;
        });
    }
    ~ScriptedMediaEditor() { TFltDialogHooks::SetMediaBetEditor({}); }
    QList<TMediaBetEdit> asked;

private:
    QList<TMediaBetEdit> answers_;
};
} // namespace

TEST(SupMCompDialog, MediaFromTheBetDialogBecomeLinesAndAllPairs) {
    ScriptedModal modal;
    TfrmFltSupMComp d;
    EXPECT_EQ(d.objectName(), "frmFltSupMComp");
    EXPECT_EQ(d.HelpContext, 30073);
    EXPECT_TRUE(d.SuperRangeShown());
    EXPECT_FALSE(d.CheckDuplicates);
    EXPECT_EQ(d.cbxMin->currentText() + d.cbxMax->currentText() + d.cbxErrMin->currentText() + d.cbxErrMax->currentText(),
              "-22-44");
    // The differences run from -7 to 7, which makes 15 entries.
    EXPECT_EQ(d.cbxMin->count(), 15);
    {
        // a name holding "|" is stored with "_"; the count is added when the box says so
        ScriptedMediaEditor editor({{"体坛周报", kTitan, true, false},
                                    {"南方|体育", kSouth, true, true},
                                    {"羊城体育", "05 06 07 08 09", true, false},
                                    {"足彩310", "10 11 12 13 14", true, false}});
        for (int i = 0; i < 4; ++i) d.btnMTAdd->click();
        EXPECT_EQ(d.Media().size(), 4u);
        // The "|" has become "_", and "_6" is the number of bets: six front numbers give 6 choices
        // of five, the two back numbers one.
        EXPECT_EQ(d.Media()[1].MediaName, "南方_体育_6");
        EXPECT_EQ(d.cbxMTName2->itemText(1), "南方_体育_6");
        EXPECT_EQ(d.lblMTInfo->text(), "4/4");
    }
    {
        // a name that would break a template key is refused
        ScriptedMediaEditor editor({{"体坛=周报", kTitan, true, false}});
        modal.answer(QMessageBox::Ok);
        d.btnMTAdd->click();
        EXPECT_EQ(modal.texts().back(), TMediaTemplates::BadMediaNameText("“=”"));
        EXPECT_EQ(d.Media().size(), 4u);
    }
    {
        // a double click edits the bet, the name stays
        ScriptedMediaEditor editor({{"", "05 06 07 08 09 10", true, false}});
        d.EditMediumClick(2);
        ASSERT_EQ(editor.asked.size(), 1);
        EXPECT_FALSE(editor.asked[0].NameEditable);
        EXPECT_EQ(editor.asked[0].MediaName, "羊城体育");
        EXPECT_EQ(d.Media()[2].ChipText, "05 06 07 08 09 10");
    }
    // choosing a name puts its bet into the edit beside it
    d.cbxMTName1->setCurrentIndex(0);
    // setCurrentIndex doesn't emit activated, which Qt sends for a choice by the user. The signal
    // is emitted by hand so that the dialog fills in the bet.
    emit d.cbxMTName1->activated(0);
    d.cbxMTName2->setCurrentIndex(1);
    emit d.cbxMTName2->activated(1);
    EXPECT_EQ(d.edtMedia1->text(), kTitan);
    EXPECT_EQ(d.ControlsToLine(), "体坛周报|" + kTitan + "-南方_体育_6|" + kSouth + ":-2~2|-4~4");
    // An incomplete bet: the line stays empty and the warning names the bets as the cause.
    d.edtMedia2->setText("02 03 1");
    EXPECT_TRUE(d.ControlsToLine().isEmpty());
    EXPECT_EQ(modal.texts().back(), TfrmFltSupMComp::BadBetsText());
    d.LineToControls(kCompLine);
    // The line's bet goes into the edit even though its name is not in the list, so a line can be
    // edited without its medium being loaded.
    EXPECT_EQ(d.edtMedia2->text(), kSouth);
    EXPECT_EQ(d.cbxMTName2->currentIndex(), -1); // no medium of that name

    // all pairs: 4 media give 6 lines in row order, the last selected
    d.btnAddAllClick();
    ASSERT_EQ(d.FLines.size(), 6);
    EXPECT_TRUE(d.FLines[0].startsWith("体坛周报|" + kTitan + "-南方_体育_6|"));
    EXPECT_TRUE(d.FLines[5].startsWith("羊城体育|05 06 07 08 09 10-足彩310|"));
    EXPECT_EQ(d.SelectedRow(), 5);
    EXPECT_TRUE(dvtest::GrabDialog(d, "supmcomp_settings"));
}

TEST(SupMCompDialog, ManyMediaAskFirstAndTheTextAlwaysHoldsTheMediaLine) {
    ScriptedModal modal;
    TfrmFltSupMComp d;
    // no media and no lines: the empty media line, and a filter that passes every bet
    EXPECT_EQ(d.SaveFilterText(), ";");
    auto f = dvtest::Prepared<TSupMCompFlt>(d.SaveFilterText());
    for (uint64_t m : dvtest::RandomBets(50, 3)) {
        // Started at -1 so that a sum of 0 can come only from CheckBet having written both values.
        int32_t own = -1, super = -1;
        f->CheckBet(TBet(m), own, super);
        EXPECT_EQ(own + super, 0);
    }
    for (int i = 0; i < 151; ++i) d.AddMedium(QStringLiteral("媒体%1").arg(i), "01 02 03 04 05");
    modal.answer(QMessageBox::No);
    d.btnAddAll->click();
    EXPECT_EQ(modal.texts().back(), "当前使用的媒体推荐投注太多，确实需要继续执行吗？");
    EXPECT_TRUE(d.FLines.isEmpty());
    modal.answer(QMessageBox::Yes);
    d.btnAddAll->click();
    // Each medium is paired once with every later one: 151 x 150 / 2 = 11325 lines.
    EXPECT_EQ(d.FLines.size(), 151 * 150 / 2);

    // a text back into a fresh dialog: the media line fills the media list, the lines stay
    TfrmFltSupMComp e;
    // The media are joined by "," and closed by ";", and the first comparison line follows on the
    // same line of text. Saving must give back the same text, tolerance line included.
    e.LoadFilterText("E|0-2\r\n" + TMediaFiles::CompMediaLine({{"体坛周报", kTitan}, {"南方体育", kSouth}}) + ";" + kCompLine, true);
    ASSERT_EQ(e.Media().size(), 2u);
    EXPECT_EQ(e.cbxMTName1->count(), 2);
    EXPECT_EQ(e.FLines, QStringList{kCompLine});
    EXPECT_EQ(e.SaveFilterText(), "E|0-2\r\n体坛周报|" + kTitan + ",南方体育|" + kSouth + ";" + kCompLine);
    // a typed text without the media line keeps its first line (the filter reads it so too)
    TfrmFltSupMComp g;
    g.LoadFilterText(kCompLine + "\r\n" + kCompLine, true);
    EXPECT_TRUE(g.Media().empty());
    EXPECT_EQ(g.FLines.size(), 2);
    // a bet sharing 3 numbers with A and 1 with B: difference 2, kept by -2~2
    auto h = dvtest::Prepared<TSupMCompFlt>(g.SaveFilterText());
    int32_t own = -1, super = -1;
    // The bet shares 01, 09 and 22 with 体坛周报 and 02 with 南方体育. 3 - 1 = 2 lies on the upper bound,
    // which still belongs to the range.
    h->CheckBet(dvtest::Bet("01 02 09 22 30 + 05 06"), own, super);
    EXPECT_EQ(own, 0);
}

TEST(SupMCompDialog, TheAssistantsAnswerSetsTheRangeAndWidensTheTolerance) {
    ScriptedModal modal;
    TfrmFltSupMComp d;
    modal.answer(QMessageBox::Ok);
    d.btnHisFlt->click();
    EXPECT_EQ(modal.texts().back(), "对不起，请选择需要分析的媒体！");
    d.AddMedium("体坛周报", kTitan);
    d.AddMedium("南方体育", kSouth);
    d.cbxMTName1->setCurrentIndex(0);
    d.cbxMTName2->setCurrentIndex(1);
    const struct {
        const char* answer;
        // The tolerance is the answer widened by 2 on both sides and held within -7 to 7: 0~3
        // gives -2 and 5, while -6~6 would give -8 and 8 and ends at -7 and 7. An answer beyond
        // the lists, -9~9, is cut to them, and an empty one opens the full range.
        const char* ranges; // min max tolerance min tolerance max
    } cases[] = {{"-1~1", "-1 1 -3 3"}, {"0~3", "0 3 -2 5"}, {"-6~6", "-6 6 -7 7"}, {"-9~9", "-7 7 -7 7"}, {"", "-7 7 -7 7"}};
    for (const auto& c : cases) {
        // Made anew in each round, so its record of calls starts empty and a size of 1 means one
        // question for this click.
        dvtest::ScriptedAssistant assistant(c.answer);
        d.btnHisFlt->click();
        ASSERT_EQ(assistant.calls.size(), 1);
        EXPECT_EQ(assistant.calls[0].text, "体坛周报|南方体育");
        EXPECT_EQ(assistant.calls[0].help, 30073);
        EXPECT_EQ(QStringList({d.cbxMin->currentText(), d.cbxMax->currentText(), d.cbxErrMin->currentText(),
                               d.cbxErrMax->currentText()})
                      .join(' '),
                  c.ranges)
            << c.answer;
    }
}

TEST(SupMCompDialog, TemplatesApplyAndDropTheLinesWithoutAValue) {
    const QString path = TMediaTemplates::FilePath(TMediaTemplates::MediaCompare);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The key of a comparison is the two names with "|" between them, in the order of the line.
    // The value has the range and the tolerance parted by "@_@".
    ASSERT_TRUE(dv::TTextFile::WriteGbk(path, "[对比]\r\n体坛周报|南方体育=-1~1@_@-3~3\r\n"));
    ScriptedModal modal;
    ScriptedPicker picker("对比");
    TfrmFltSupMComp d;
    d.AddMedium("体坛周报", kTitan);
    d.AddMedium("南方体育", kSouth);
    d.AddMedium("羊城体育", "05 06 07 08 09");
    // Three media make three pairs, of which the template knows the first; the answer Yes below
    // removes the two with 羊城体育.
    d.btnAddAllClick();
    ASSERT_EQ(d.FLines.size(), 3);
    modal.answer(QMessageBox::Yes);
    d.btnApplyMod->click();
    EXPECT_EQ(picker.calls, QStringList{"2:KQCompSet.mtm"});
    EXPECT_EQ(modal.texts().back(), "有 2 个媒体对比未包含在模板中！\r\n要删除该部分媒体对比记录吗？");
    EXPECT_EQ(d.FLines, QStringList{"体坛周报|" + kTitan + "-南方体育|" + kSouth + ":-1~1|-3~3"});
    // export under a new name, checked first
    modal.answer(QDialog::Accepted, "对比:二").answer(QMessageBox::Ok);
    d.btnExportMod->click();
    EXPECT_EQ(modal.texts().back(), TMediaTemplates::BadTemplateNameText("“:”"));
    modal.answer(QDialog::Accepted, "对比").answer(QMessageBox::Yes);
    // Changed directly in the list so that the exported values differ from those in the file;
    // otherwise a replaced section would look the same as one left alone.
    d.FLines[0].replace(":-1~1|-3~3", ":0~2|-2~4");
    d.btnExportMod->click();
    // The answer Yes replaces the section in place: there is one section with the new values and
    // no second one of the same name.
    EXPECT_EQ(dv::TTextFile::ReadBytes(path), dv::TTextFile::ToGbk("[对比]\r\n体坛周报|南方体育=0~2@_@-2~4\r\n"));
}

TEST(SupMCompDialog, MediaFilesKeepTheirOrderThroughExportAndImport) {
    ScriptedModal modal;
    TfrmFltSupMComp d;
    modal.answer(QMessageBox::Ok);
    d.btnMTExport->click();
    EXPECT_EQ(modal.texts().back(), "对不起，媒体投注为空，保存失败！");
    d.AddMedium("体坛周报", kTitan);
    d.AddMedium("南方体育", kSouth);
    // A single number is no full bet. The list and the export take it as it is, and the import is
    // the step that drops it.
    d.AddMedium("甲", "01");
    const QString mdc = freshPath("媒体投注结果.mdc");
    modal.answer(QDialog::Accepted, mdc);
    d.btnMTExport->click();
    EXPECT_EQ(modal.requests().back().fileName, "媒体投注结果.mdc");
    EXPECT_EQ(dv::TTextFile::ReadBytes(mdc), dv::TTextFile::ToGbk("体坛周报|" + kTitan + "\r\n南方体育|" + kSouth + "\r\n甲|01"));
    TfrmFltSupMComp e;
    modal.answer(QDialog::Accepted, mdc);
    e.btnMTImport->click();
    EXPECT_EQ(modal.requests().back().filter, TfrmFileBase::QtFilter("媒体投注文件(*.mdc)|*.mdc|超级媒体文件(*.slm)|*.slm"));
    // the bet too short to be one is left out
    ASSERT_EQ(e.Media().size(), 2u);
    EXPECT_EQ(e.Media()[0].MediaName, "体坛周报");
    EXPECT_EQ(e.Media()[1].ChipText, kSouth);
    // a ".slm" file gives its media names and compounds
    const QString slm = freshPath("对比.slm");
    ASSERT_TRUE(dv::TTextFile::WriteGbk(slm, kLines.join("\r\n")));
    EXPECT_TRUE(e.ImportMedia(slm));
    // Importing adds to the list: two media from before and three from the file. The same name may
    // stand twice, as 体坛周报 does now at 0 and 2.
    ASSERT_EQ(e.Media().size(), 5u);
    EXPECT_EQ(e.Media()[2].MediaName, "体坛周报");
    EXPECT_EQ(e.Media()[4].ChipText, "10 11 12 13 14 15");
    // clearing asks first
    modal.answer(QMessageBox::No);
    e.btnMTClear->click();
    EXPECT_EQ(modal.texts().back(), "确实要删除所有媒体数据吗？");
    EXPECT_EQ(e.Media().size(), 5u);
    modal.answer(QMessageBox::Yes);
    e.btnMTClear->click();
    EXPECT_TRUE(e.Media().empty());
    // The name lists of the edit area must be emptied along with the media, or a name could be
    // chosen that has no bet behind it.
    EXPECT_EQ(e.cbxMTName1->count(), 0);
}
