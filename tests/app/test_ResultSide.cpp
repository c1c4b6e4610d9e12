// The result list and its actions on the real main window.
#include "TfraResultSide.h"
#include "TfrmChipEdit.h"
#include "TfrmDllFltManage.h"
#include "unt_PluginModule.h"
#include "TfrmMain.h"
#include "unt_ChipStream.h"
#include "unt_CurLotDef.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"
#include "unt_ResultModel.h"
#include "unt_ResultTools.h"
#include "unt_TextFile.h"
#include "unt_UnDoList.h"
#include "dv_test_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

#include <bit>

namespace {

using dv::TfraResultSide;

// The first n single bets in enumeration order (back 01 02).
TArrBinChipF firstBets(int n) {
    // Stays empty for n = 0. If n exceeds the number of front combinations, the loops run out and
    // all of them come back, without an error.
    TArrBinChipF out;
    int a[5];
    for (a[0] = 0; a[0] < 35; ++a[0])
        for (a[1] = a[0] + 1; a[1] < 35; ++a[1])
            for (a[2] = a[1] + 1; a[2] < 35; ++a[2])
                for (a[3] = a[2] + 1; a[3] < 35; ++a[3])
                    for (a[4] = a[3] + 1; a[4] < 35; ++a[4]) {
                        // Tested before the push, so the loop stops on reaching combination n + 1
                        // and exactly n bets come back.
                        if (int(out.size()) == n) return out;
                        // Bits 40 and 41 are the back pair 01 02. Bits 0 to 34 are the front
                        // numbers, each one lower than the printed number, so a = {0, 1, 2, 3, 4}
                        // becomes 01 02 03 04 05.
                        uint64_t m = uint64_t(3) << 40;
                        for (int x : a) m |= uint64_t(1) << x;
                        out.push_back(MaskChip(m));
                    }
    return out;
}

// Fixture for one test on a freshly built main window. The member order matters: modal is
// constructed before w and destroyed after it, so scripted answers are in place for any dialog
// during the whole life of the window. side and stream only point at things reached through w and
// must not be used once w is gone.
struct Window {
    dvtest::ScriptedModal modal;
    dv::TfrmMain w;
    TfraResultSide* side = nullptr;
    TChipStream* stream = nullptr;
    // The hook runs after w has been constructed, because members are built before the constructor
    // body, but before show(). Tests use it to put settings into IniFile that the shown window has
    // to reflect.
    explicit Window(const std::function<void()>& beforeShow = {}) {
        if (beforeShow) beforeShow();
        // Has to happen before show(), so that a file left behind by an earlier test is not there
        // when the window comes up and each test starts from the same state.
        QFile::remove(dvtest::programFolder() + "/LastProj.tmp");
        w.show();
        side = w.ResultSide();
        stream = w.Context().ResultStream.get();
    }
    ~Window() {
        // The flag is reset before close() so that closing does not depend on what the test
        // changed in the project.
        w.SetProjModified(false);
        w.close();
    }
    // Writes straight into the stream and then shows page 1 again, since the list and the labels
    // are checked through the page. No undo step is made on this path, which is why tests can
    // still expect actUnDo to be disabled after filling.
    void fill(const TArrBinChipF& bets) {
        stream->Clear();
        stream->AppendChips(bets);
        w.ShowResultPage(QString(), 1, true);
    }
    // Same path as fill(), but from bet texts, so compounds can be put in: one text makes one
    // record, whatever number of bets it stands for.
    void fillTexts(const QStringList& texts) {
        stream->Clear();
        for (const QString& t : texts) stream->AppendChipText(t);
        w.ShowResultPage(QString(), 1, true);
    }
    // Both rows are inclusive and zero-based on the shown page. The current index is set first,
    // because setting it can change the selection itself. The range is then added with Select,
    // which leaves the top row current while all rows from top to bottom are selected.
    void selectRows(int top, int bottom) {
        side->lstResult->clearSelection();
        side->lstResult->setCurrentIndex(side->Model()->index(top, 1));
        QItemSelection sel(side->Model()->index(top, 0), side->Model()->index(bottom, 1));
        side->lstResult->selectionModel()->select(sel, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Answers the next bet edit dialog with a text (empty: cancel).
    void answerEdit(const QString& text, QString* shown = nullptr) {
        // The callback runs later, when the dialog opens, so text is captured by value. shown is a
        // bare pointer and its target must live until the action under test has been triggered.
        modal.onDialog([text, shown](QDialog* d) {
            auto* dlg = qobject_cast<dv::TfrmChipEdit*>(d);
            if (!dlg) return int(QDialog::Rejected);
            // Read before the new text goes in, so it holds the title and the bet the dialog was
            // opened with.
            if (shown) *shown = dlg->windowTitle() + "|" + dlg->GetChipText();
            if (text.isEmpty()) return int(QDialog::Rejected);
            dlg->SetChipText(text);
            dlg->btnOK->click(); // stays open on a bet that is not whole
            // After a refused text the dialog is still marked as cancelled, so the script reports
            // a rejection and the caller sees the same outcome as for a cancel.
            return dlg->Cancelled ? int(QDialog::Rejected) : int(QDialog::Accepted);
        });
    }
};

// Checks the page arithmetic at its borders: 1000 records fill one page exactly and open no empty
// second one, 1001 leave a single line on page 2, and 2500 give two full pages and 500 lines.
TEST(ResultList, PagesOfAThousandAndPagingLimits) {
    struct Case { int records; int pages; int lastLines; };
    const Case cases[] = {{1000, 1, 1000}, {1001, 2, 1}, {2500, 3, 500}};
    for (const Case& c : cases) {
        // A new window for each case also means an empty message log, which the count of exactly
        // one message at the end of the loop relies on.
        Window x;
        x.fill(firstBets(c.records));
        EXPECT_EQ(x.side->lblResultCount->text(), QString::number(c.records));
        EXPECT_EQ(x.side->lblTotalPage->text(), QString::number(c.pages));
        EXPECT_EQ(x.side->Model()->LineCount(), std::min(c.records, 1000));
        EXPECT_EQ(x.side->Model()->Key(0), " 1");
        x.side->edtCurPage->setText("99"); // cut down to the last page
        x.side->btnJumpPage->click();
        EXPECT_EQ(x.side->edtCurPage->text(), QString::number(c.pages));
        EXPECT_EQ(x.side->Model()->LineCount(), c.lastLines);
        // Already on the last page, so the next button must leave the number alone; the prior
        // button is held at page 1 in the same way below.
        x.side->btnNextPage->click();
        EXPECT_EQ(x.side->edtCurPage->text(), QString::number(c.pages));
        // A number below the range is raised to page 1 without a message, just as 99 was cut down.
        // Only a text that is no number at all, here an empty one, is answered with the warning.
        x.side->edtCurPage->setText("0");
        x.side->btnJumpPage->click();
        EXPECT_EQ(x.side->edtCurPage->text(), "1");
        x.side->btnPriorPage->click();
        EXPECT_EQ(x.side->edtCurPage->text(), "1");
        x.side->edtCurPage->setText("");
        x.side->btnJumpPage->click();
        // Exactly one message: the jumps to 99 and 0 must have been silent.
        ASSERT_EQ(x.modal.texts().size(), 1);
        EXPECT_EQ(x.modal.texts().back(), "对不起，请输入正确的页码！");
    }
}

// One window goes through the whole life of a result, and every block builds on the records the
// block before it left. Moving or removing a step changes the counts expected further down.
TEST(ResultList, EditAddDeleteCopyAndClear) {
    Window x;
    x.fillTexts({"01 02 03 04 05 + 01 02", "02 03 04 05 06 + 01 02", "03 04 05 06 07 + 01 02", "04 05 06 07 08 + 01 02"});

    // Editing a single bet into a compound one: compound count +1, total + the difference.
    x.selectRows(1, 1);
    QString shown;
    x.answerEdit("02 03 04 05 06 07 + 01 02", &shown);
    // Created after the fill and the selection, so only the change signals of the edit itself are
    // counted.
    QSignalSpy changed(x.side->Model(), &QAbstractItemModel::dataChanged);
    x.side->findChild<QAction*>("actChipEdit")->trigger();
    EXPECT_EQ(shown, "投注结果编辑|02 03 04 05 06 + 01 02");
    // The view repaints the bet's own cell, not only the number beside it.
    ASSERT_EQ(changed.size(), 1);
    const QModelIndex from = changed[0][0].value<QModelIndex>(), to = changed[0][1].value<QModelIndex>();
    EXPECT_EQ(from.row(), 1);
    EXPECT_LE(from.column(), 1);
    EXPECT_GE(to.column(), 1);
    // The six front numbers hold C(6,5) = 6 bets. Four single bets minus the edited one plus six
    // gives 9, while the list still has four records.
    EXPECT_EQ(x.stream->TotalBets, 9);
    EXPECT_EQ(x.stream->CompoundCount, 1);
    EXPECT_EQ(x.side->lblResultCount->text(), "9");
    EXPECT_EQ(x.side->Model()->Value(1), "02 03 04 05 06 07 + 01 02");
    EXPECT_FALSE(x.w.Action("actUnDo")->isEnabled()); // no snapshot for one bet
    // ... and back: the compound count drops again.
    x.answerEdit("02 03 04 05 06 + 01 02");
    x.side->findChild<QAction*>("actChipEdit")->trigger();
    EXPECT_EQ(x.stream->TotalBets, 4);
    EXPECT_EQ(x.stream->CompoundCount, 0);
    // A text that is no bet changes nothing.
    x.answerEdit("01 02 03 04 99 + 01 02");
    x.side->findChild<QAction*>("actChipEdit")->trigger();
    EXPECT_EQ(x.side->Model()->Value(1), "02 03 04 05 06 + 01 02");
    EXPECT_EQ(x.stream->TotalBets, 4);

    // Copy: bottom line first.
    x.selectRows(0, 2);
    // Every line ends in CR LF, the last one included, and only the bet texts are copied, without
    // the numbers beside them.
    x.side->findChild<QAction*>("mnuCopyResult")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
              "03 04 05 06 07 + 01 02\r\n02 03 04 05 06 + 01 02\r\n01 02 03 04 05 + 01 02\r\n");

    // Add: appended, the last page shown with its last line selected.
    x.answerEdit("11 12 13 14 15 + 11 12");
    x.side->findChild<QAction*>("actChipAdd")->trigger();
    EXPECT_EQ(x.stream->RecordCount, 5);
    EXPECT_EQ(x.side->lblResultCount->text(), "5");
    // Row 4 is the fifth record. With everything on one page, the last line of the page is also
    // the index of the new record.
    EXPECT_EQ(x.side->lstResult->currentIndex().row(), 4);
    EXPECT_EQ(x.side->Model()->Value(4), "11 12 13 14 15 + 11 12");

    // Delete the selection, with a snapshot that undo brings back.
    x.selectRows(1, 2);
    x.side->findChild<QAction*>("actChipDeleteSelect")->trigger();
    EXPECT_EQ(x.stream->RecordCount, 3);
    // Rows 1 and 2 are gone, so the former row 3 moves up to row 1; the bet added above is now row
    // 2.
    EXPECT_EQ(x.side->Model()->Value(1), "04 05 06 07 08 + 01 02");
    ASSERT_TRUE(x.w.Action("actUnDo")->isEnabled());
    x.w.RunAction("actUnDo");
    // Back to five and not four: the snapshot was taken right before the delete, so it contains
    // the added bet.
    EXPECT_EQ(x.stream->RecordCount, 5);
    x.w.RunAction("actReDo");
    EXPECT_EQ(x.stream->RecordCount, 3);
    EXPECT_FALSE(x.w.Action("actReDo")->isEnabled()); // newest step: nothing left to redo

    // Clear asks first.
    x.modal.answer(QMessageBox::No);
    x.w.RunAction("actResultClear");
    EXPECT_EQ(x.stream->RecordCount, 3);
    x.modal.answer(QMessageBox::Yes);
    x.w.RunAction("actResultClear");
    EXPECT_EQ(x.modal.texts().back(), "确实要清除全部投注结果吗？");
    EXPECT_EQ(x.stream->RecordCount, 0);
    EXPECT_EQ(x.side->lblResultCount->text(), "0");
    // An empty result still shows one line, and its value is empty. LineCount() therefore cannot
    // be used to tell an empty result from one with a single record; RecordCount can.
    EXPECT_EQ(x.side->Model()->LineCount(), 1);
    EXPECT_TRUE(x.side->Model()->Value(0).isEmpty());
    // Adding to an empty result says so.
    x.side->findChild<QAction*>("actChipAdd")->trigger();
    EXPECT_EQ(x.modal.texts().back(), "对不起，投注结果为空，请先进行投注操作！");
}

// Sorting and shuffling may only reorder records, and splitting may only change how the bets are
// grouped, so the total of 28 bets has to hold from the fill to the end.
TEST(ResultList, SortShuffleAndSplit) {
    Window x;
    // One record: nothing moves.
    x.fillTexts({"01 02 03 04 05 06 + 01 02 03"});
    // WriteHeader() comes before each read of CurTZFile, so that the header on disk matches the
    // stream and the two byte copies can be compared as a whole.
    x.stream->WriteHeader();
    const QByteArray one = dv::TTextFile::ReadBytes(CurTZFile);
    for (const char* n : {"mnuSortByText", "mnuSortByCountUp", "mnuSortByCountDown", "actResultRandSort"})
        x.side->findChild<QAction*>(n)->trigger();
    x.stream->WriteHeader();
    EXPECT_EQ(dv::TTextFile::ReadBytes(CurTZFile), one);

    x.fillTexts({"05 06 07 08 09 + 01 02", "01 02 03 04 05 06 + 01 02", "01 02 03 04 05 06 07 + 01 02"});
    struct Case { const char* action; QStringList first; };
    const Case cases[] = {
        {"mnuSortByCountDown", {"01 02 03 04 05 06 07 + 01 02", "01 02 03 04 05 06 + 01 02", "05 06 07 08 09 + 01 02"}},
        {"mnuSortByCountUp", {"05 06 07 08 09 + 01 02", "01 02 03 04 05 06 + 01 02", "01 02 03 04 05 06 07 + 01 02"}},
        {"mnuSortByText", {"01 02 03 04 05 06 + 01 02", "01 02 03 04 05 06 07 + 01 02", "05 06 07 08 09 + 01 02"}},
    };
    // The list is not refilled between cases. Each expected order differs from the one before it,
    // starting with the filled order, so a sort that did nothing would fail. In the text order the
    // six-number bet comes before the seven-number one because after the shared "01 02 03 04 05 06
    // " a plus sign compares lower than the digit 0.
    for (const Case& c : cases) {
        x.side->findChild<QAction*>(c.action)->trigger();
        QStringList got;
        for (int r = 0; r < 3; ++r) got << x.side->Model()->Value(r);
        EXPECT_EQ(got, c.first) << c.action;
    }
    EXPECT_EQ(x.side->findChild<QAction*>("mnuSortByCountUp")->data().toInt(), 21);
    x.side->findChild<QAction*>("actResultRandSort")->trigger();
    // Only the total is checked after the shuffle, because a random order may happen to equal the
    // old one.
    EXPECT_EQ(x.stream->TotalBets, 1 + 6 + 21);

    x.side->findChild<QAction*>("actResultUnCombine")->trigger();
    // Five, six and seven front numbers with one back pair give 1, C(6,5) = 6 and C(7,5) = 21
    // single bets, each now a record of its own.
    EXPECT_EQ(x.stream->RecordCount, 28);
    EXPECT_EQ(x.stream->CompoundCount, 0);
    EXPECT_EQ(x.side->lblResultCount->text(), "28");
    EXPECT_FALSE(x.side->findChild<QAction*>("actResultCombine")->isVisible());
}

// Follows the result through files in both directions. The byte image in before is the reference
// twice: a failed load must leave it unchanged, and a saved .slf must be equal to it.
TEST(ResultList, LoadsSavesAndTheFilteredOutBets) {
    Window x;
    const QString dir = dvtest::programFolder() + "/results/";
    QDir().mkpath(dir);
    x.fillTexts({"01 02 03 04 05 + 01 02", "06 07 08 09 10 + 03 04"});
    x.stream->WriteHeader();
    const QByteArray before = dv::TTextFile::ReadBytes(CurTZFile);

    // A failed load leaves the result as it was.
    dv::TTextFile::WriteBytes(dir + "bad.txt", "not a bet\r\n");
    dv::TTextFile::WriteBytes(dir + "bad.slf", QByteArray(40, 'x'));
    for (const char* bad : {"bad.txt", "bad.slf"}) {
        // The path is the scripted answer to the file dialog; the error message that follows is
        // then found as the last logged text.
        x.modal.answer(0, dir + bad);
        x.w.RunAction("actLoadResult");
        EXPECT_EQ(x.modal.texts().back(), "对不起，打开文件失败！\r\n文件格式错误或文件已损坏！") << bad;
        x.stream->WriteHeader();
        EXPECT_EQ(dv::TTextFile::ReadBytes(CurTZFile), before) << bad;
        EXPECT_EQ(x.side->lblResultCount->text(), "2");
        // ... and costs no undo step: there is nothing to go back to.
        EXPECT_FALSE(x.w.Action("actUnDo")->isEnabled()) << bad;
        // The list behind the action is checked as well, because the enabled state of actUnDo
        // could merely be out of date.
        EXPECT_FALSE(dv::TMainContext::Current()->UnDoList->CanUnDo()) << bad;
    }
    EXPECT_EQ(x.modal.requests().front().filter.contains("*.slm"), true);

    // Save as .slf (a byte copy) and load it back after a change.
    x.modal.answer(0, dir + "saved.slf");
    x.w.RunAction("actSaveResult");
    EXPECT_EQ(x.modal.texts().back(), "投注结果保存成功！");
    EXPECT_EQ(dv::TTextFile::ReadBytes(dir + "saved.slf"), before);
    // The folder is remembered with its trailing slash, without the file name.
    EXPECT_EQ(::IniFile->ReadString("SYSTEM", "ChipResultPath", ""), dir);
    // Replaces the result with one other bet, so that the two records seen after the load can only
    // come from the file.
    x.fillTexts({"11 12 13 14 15 + 05 06"});
    x.modal.answer(0, dir + "saved.slf");
    x.w.RunAction("actLoadResult");
    EXPECT_EQ(x.side->lblResultCount->text(), "2");
    EXPECT_EQ(x.side->Model()->Value(1), "06 07 08 09 10 + 03 04");
    EXPECT_TRUE(x.w.Action("actUnDo")->isEnabled());

    // A text file.
    dv::TTextFile::WriteGbk(dir + "bets.txt", "01 02 03 04 05 06 + 01 02\r\n07 08 09 10 11 + 01 02\r\n");
    x.modal.answer(0, dir + "bets.txt");
    x.w.RunAction("actLoadResult");
    // Two records, but 6 + 1 = 7 bets: the label counts bets, not lines.
    EXPECT_EQ(x.side->lblResultCount->text(), "7");

    // The filtered-out bets of the last run.
    {
        // The old file goes first so that the stream starts without earlier bets, and the
        // enclosing block ends flt before the action loads the same file.
        QFile::remove(FltTZFile);
        TChipStream flt(FltTZFile);
        flt.AppendChipText("21 22 23 24 25 + 11 12");
    }
    x.w.RunAction("actLoadFltChip");
    EXPECT_EQ(x.side->lblResultCount->text(), "1");
    EXPECT_EQ(x.side->Model()->Value(0), "21 22 23 24 25 + 11 12");
    // Loading the filtered-out bets replaces the result but makes an undo step first, so the seven
    // bets of the text file come back.
    x.w.RunAction("actUnDo");
    EXPECT_EQ(x.side->lblResultCount->text(), "7");

    // Into a chosen folder, named after the game and the issue.
    const QString folder = dir + "sendto";
    QDir().mkpath(folder);
    x.modal.onDialog([&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        if (!fd) return int(QDialog::Rejected);
        EXPECT_EQ(fd->windowTitle(), "请选择目录");
        // The dialog is moved to the folder before the folder is selected in it; accepting it
        // hands the chosen path to the action.
        fd->setDirectory(folder);
        fd->selectFile(folder);
        return int(QDialog::Accepted);
    });
    x.side->findChild<QAction*>("actResultSaveToDir")->trigger();
    const QString named = folder + "/" + LotteryInfo.LotName + "(" + CurIssue + ").txt";
    EXPECT_EQ(x.modal.texts().back(), "投注结果保存成功！\r\n" + named);
    // The compound is written as one line, as it was loaded: neither the undo nor the export
    // splits it.
    EXPECT_EQ(dv::TTextFile::ReadBytes(named), "01 02 03 04 05 06 + 01 02\r\n07 08 09 10 11 + 01 02\r\n");

    // An empty result is not saved.
    x.stream->Clear();
    x.w.RunAction("actSaveResult");
    EXPECT_EQ(x.modal.texts().back(), "对不起，投注结果为空，请先进行投注操作！");
}

// Runs three plug-ins on the result file: one that shortens the result, one that leaves the file
// unreadable and one without the expected entry. The settings are written in the hook, before the
// window is shown, and the menu is read afterwards.
TEST(ResultList, FunctionPluginWorksOnTheClosedResultFile) {
    const QString plugins = QStringLiteral(DV_TEST_PLUGIN_DIR) + "/";
    Window x([&] {
        ::IniFile->EraseSection("功能插件");
        ::IniFile->WriteString("功能插件", "keep3", "keep3&_&1.0&_&" + plugins + "dvtest_runapp_keep3.dll");
        ::IniFile->WriteString("功能插件", "garble", "garble&_&1.0&_&" + plugins + "dvtest_runapp_garble.dll");
        ::IniFile->WriteString("功能插件", "noentry", "noentry&_&1.0&_&" + plugins + "dvtest_runapp_noentry.dll");
        ::IniFile->WriteString("功能插件", "short", "short&_&1.0");
    });
    // Entries made from the settings carry the FuncPlugin property, which separates them from the
    // fixed entries of the menu.
    QList<QAction*> items;
    for (QAction* a : x.side->mnuDllApp->actions())
        if (a->property("FuncPlugin").toBool()) items << a;
    // Four settings were written but three entries appear: the one with only two parts has no path
    // and is left out. An assertion is used because the items are accessed by index below.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(x.side->mnuDllApp->actions().first(), items.first());
    QAction* keep3 = items.at(0);
    EXPECT_EQ(keep3->text(), "keep3");
    EXPECT_EQ(keep3->property("Hint").toString(), plugins + "dvtest_runapp_keep3.dll");

    // The compound is split before the plug-in sees the file; the count shows page 1's lines.
    x.fillTexts({"01 02 03 04 05 06 + 01 02", "07 08 09 10 11 + 01 02"});
    keep3->trigger();
    // Six bets from the compound and one single make seven records before the plug-in, three after
    // it. Value(2) is the third bet of the split, after 01 02 03 04 05 and 01 02 03 04 06.
    EXPECT_EQ(x.stream->RecordCount, 3);
    EXPECT_EQ(x.side->lblResultCount->text(), "3");
    EXPECT_EQ(x.side->Model()->Value(2), "01 02 03 05 06 + 01 02");
    // The pattern would also match companions of the file with a longer name, so this shows that
    // no working copy is left in the program folder.
    EXPECT_EQ(QDir(dvtest::programFolder()).entryList({"~CurTZ.tmp*"}, QDir::Files), QStringList({"~CurTZ.tmp"}));
    x.w.RunAction("actUnDo");
    EXPECT_EQ(x.side->lblResultCount->text(), "7");

    // A plug-in that leaves no bet stream: the result comes back as it was handed over (split),
    // and the user is told.
    items.at(1)->trigger();
    // Seven records and not two prove that the restored state is the split one, taken after the
    // split and before the plug-in ran.
    EXPECT_EQ(x.stream->RecordCount, 7);
    EXPECT_EQ(x.stream->TotalBets, 7);
    EXPECT_EQ(QFile(CurTZFile).size(), 32 + 7 * 7);
    EXPECT_EQ(QDir(dvtest::programFolder()).entryList({"~CurTZ.tmp*"}, QDir::Files), QStringList({"~CurTZ.tmp"}));
    EXPECT_TRUE(x.modal.texts().back().startsWith("功能插件写回的投注结果无法读取，投注结果已恢复原样。"))
        << x.modal.texts().back().toStdString();

    // A library without the entry.
    items.at(2)->trigger();
    EXPECT_EQ(x.modal.texts().back(),
              "过滤模块没有成功装入，文件被破坏或丢失!\r\n" + plugins + "dvtest_runapp_noentry.dll");
    ::IniFile->EraseSection("功能插件");
}

// The "功能插件" menu is there to use: its manager registers function plug-ins (shown at once),
// and the companion entries start their library of the program folder with the connection text.
TEST(ResultList, FunctionPluginMenuManagesAndStartsPlugins) {
    const QString plugin = QStringLiteral(DV_TEST_PLUGIN_DIR) + "/dvtest_func_full.dll";
    const QString companion = dvtest::programFolder() + "/MatchInfo.dll";
    QFile::remove(companion);
    // The old copy is removed first because QFile::copy() does not overwrite an existing file and
    // would return false.
    ASSERT_TRUE(QFile::copy(plugin, companion));
    Window x([] { ::IniFile->EraseSection("功能插件"); });
    EXPECT_TRUE(x.side->mnuDllApp->menuAction()->isVisible());
    QAction* manage = x.side->findChild<QAction*>("mnuFuncDllManage");
    ASSERT_NE(manage, nullptr);
    EXPECT_TRUE(manage->isVisible());
    QString title;
    x.modal.onDialog([&](QDialog* d) {
        auto* form = qobject_cast<dv::TfrmDllFltManage*>(d);
        EXPECT_NE(form, nullptr);
        if (!form) return int(QDialog::Rejected);
        title = form->windowTitle();
        EXPECT_TRUE(form->AddPluginFile(plugin)); // only a function plug-in is taken in this mode
        // The button is clicked instead of accepting from outside, so the form's own OK handling
        // stores the list before its result is returned.
        form->findChild<QPushButton*>("btnOK")->click();
        return form->result();
    });
    manage->trigger();
    EXPECT_EQ(title, "过滤插件管理器");
    // The name is the key of the setting, and the path is the third part of the value, as in the
    // settings of the test above. The menu caption checked next comes from the key, not from the
    // first part, which is 2.0 here.
    EXPECT_EQ(::IniFile->ReadString("功能插件", "测试功能插件", QString()), "2.0&_&dv&_&" + plugin);
    QStringList captions;
    for (QAction* a : x.side->mnuDllApp->actions())
        if (a->property("FuncPlugin").toBool()) captions << a->text();
    EXPECT_EQ(captions, QStringList{"测试功能插件"});

    // "比赛信息维护" (hidden, as the window keeps it) runs "MatchInfo.dll" of the program folder.
    QAction* match = x.side->findChild<QAction*>("mnuMatchInfo");
    ASSERT_NE(match, nullptr);
    EXPECT_FALSE(match->isVisible());
    // The same module the run loads, held so that its state outlives the run.
    std::shared_ptr<QLibrary> probe = dv::TPluginModule::Load(companion);
    ASSERT_NE(probe, nullptr);
    auto state = reinterpret_cast<const char* (*)()>(probe->resolve("DvtFuncState"));
    ASSERT_NE(state, nullptr);
    // Has to be set before the trigger, since this text is what the library is expected to
    // receive.
    ConnectionString = "Driver=QSQLITE;Data Source=" + dvtest::programFolder() + "/data/dazezo.db;";
    // Empties the message log so that the check for no messages covers only the run of the
    // companion.
    dv::TModalSeam::ClearLog();
    match->trigger();
    EXPECT_TRUE(x.modal.texts().isEmpty()) << x.modal.texts().join("|").toStdString();
    EXPECT_EQ(QString::fromLocal8Bit(state()).section('|', 0, 0), "1");
    // section() with a start of 2 and no end takes everything after the second bar, so a
    // connection text that contained a bar itself would still be compared whole.
    EXPECT_EQ(QString::fromLocal8Bit(state()).section('|', 2), ConnectionString);
    // A companion that is not installed says so.
    x.side->findChild<QAction*>("mnuTeamInfo")->trigger();
    EXPECT_EQ(x.modal.texts().back(), "对不起，功能文件没有成功装入!\r\n" + dvtest::programFolder() + "/TeamInfo.dll");
    ::IniFile->EraseSection("功能插件");
    // The handle is released before the file is removed, because Windows refuses to delete a
    // library that is still loaded.
    probe.reset();
    QFile::remove(companion);
}

// Checks the contract for tools outside the list: save a step, change the stream, then call
// ShowResultPage(). The last call is what brings the labels, the lines and the undo actions up to
// date.
TEST(ResultList, OtherWindowsReloadTheListAndTheUndoActionsFollowTheRing) {
    Window x;
    x.fillTexts({"01 02 03 04 05 + 01 02"});
    QStringList entries;
    for (QAction* a : x.side->popResult->actions())
        if (!a->isSeparator()) entries << a->text();
    for (const char* e : {"投注编辑(&E)", "添加投注", "删除选中注", "复制选中注(&C)", "分解复式", "乱序重排", "投注结果恢复",
                          "载入被滤除的投注结果", "后区投注结果替换", "150注校验选注"})
        EXPECT_TRUE(entries.contains(QString::fromUtf8(e))) << e;

    // A tool replaces the result with a snapshot of its own and reloads through the shared hook.
    dv::TResultTools::SaveUndoStep();
    // At this point the step exists and the stream has two records, yet actUnDo is still disabled:
    // neither call refreshes the actions.
    x.stream->AppendChipText("06 07 08 09 10 + 03 04");
    EXPECT_FALSE(x.w.Action("actUnDo")->isEnabled());
    dv::TResultTools::ShowResultPage(&x.w, 1, true);
    EXPECT_EQ(x.side->lblResultCount->text(), "2");
    EXPECT_EQ(x.side->Model()->LineCount(), 2);
    EXPECT_TRUE(x.w.Action("actUnDo")->isEnabled());
    EXPECT_FALSE(x.w.Action("actReDo")->isEnabled());
}

// The bet side as it will supply the compound text.
class CompoundWindow : public dv::TfrmMain {
public:
    // Holds the last text passed to SetCompoundText(), so a test can compare what was handed over.
    QString given;
protected:
    // Returning true tells the caller that the text was taken, which lets the restore go on to its
    // closing message.
    bool SetCompoundText(const QString& text) override {
        given = text;
        return true;
    }
};

// Builds its window by hand because the fixture holds a plain TfrmMain and here the override is
// needed. The order of the fixture is kept: remove the leftover file, script the dialogs, then
// create and show the window.
TEST(ResultList, RightClickAndRestoreTheCompound) {
    QFile::remove(dvtest::programFolder() + "/LastProj.tmp");
    dvtest::ScriptedModal modal;
    CompoundWindow w;
    w.show();
    TfraResultSide* side = w.ResultSide();
    QAction* edit = side->findChild<QAction*>("actChipEdit");
    QAction* del = side->findChild<QAction*>("actChipDeleteSelect");

    // An empty result opens no menu; restoring it says it is empty.
    emit side->lstResult->customContextMenuRequested(QPoint(20, 5));
    EXPECT_FALSE(side->popResult->isVisible());
    w.RunAction("actChipResultToFs");
    EXPECT_EQ(modal.texts().back(), "对不起，当前投注结果为空，无法执行还原操作！");
    w.RunAction("actResultCodeStat");
    EXPECT_EQ(modal.texts().back(), "对不起，投注结果为空，请先进行投注操作！");

    TChipStream& s = *w.Context().ResultStream;
    s.AppendChipText("01 02 03 04 05 + 01 02");
    s.AppendChipText("03 04 05 06 07 + 02 03");
    w.ShowResultPage(QString(), 1, true);
    // A click on the second line selects it and enables editing.
    const QRect second = side->lstResult->visualRect(side->Model()->index(1, 1));
    emit side->lstResult->customContextMenuRequested(second.center());
    EXPECT_TRUE(side->popResult->isVisible());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(del->isEnabled());
    EXPECT_EQ(side->lstResult->currentIndex().row(), 1);
    side->popResult->hide();

    // The union of the result goes back to the bet side.
    w.RunAction("actChipResultToFs");
    // 01 to 05 joined with 03 to 07 gives 01 to 07, and 01 02 joined with 02 03 gives 01 02 03;
    // numbers in both bets appear once.
    EXPECT_EQ(w.given, "01 02 03 04 05 06 07 + 01 02 03");
    EXPECT_TRUE(modal.texts().back().startsWith("投注结果还原完毕，结果如下：\r\n\r\n投注复式：01 02 03 04 05 06 07 + 01 02 03\r\n投注信息："))
        << modal.texts().back().toStdString();
    w.close();
}

// Puts a stand-alone routine in place of the real shrink, so that the handling around it can be
// checked with chosen outcomes: an empty result, a success, a cancel and a run without messages.
TEST(ResultList, ShrinkOfTheResultSplitsFirstAndReports) {
    Window x;
    std::vector<int> modes;
    int64_t answer = 0;
    // The routine is set on the class, not on this window, and captures local variables by
    // reference. It must be taken out again before the test ends, or a later shrink would call
    // into variables that no longer exist.
    TfraResultSide::SetShrinkRoutine([&](int mode, const QString&) -> int64_t {
        modes.push_back(mode);
        TChipStream& s = *x.w.Context().ResultStream;
        EXPECT_EQ(s.CompoundCount, 0); // split before the shrink sees it
        // A negative value stands for a cancel and is returned before anything is deleted, so the
        // stream stays as it was.
        if (answer < 0) return answer;
        // The range is inclusive and counts from zero: with answer = 2 and six records, 2 to 5 are
        // deleted and the first two stay.
        s.DeleteChips(answer, s.RecordCount - 1);
        return s.TotalBets;
    });
    // An empty result.
    x.side->findChild<QAction*>("mnuShrink54")->trigger();
    EXPECT_EQ(x.modal.texts().back(), "投注结果为空，请先进行投注操作！");
    EXPECT_TRUE(modes.empty());

    x.fillTexts({"01 02 03 04 05 06 + 01 02"});
    answer = 2;
    ShowChipInfo = true;
    x.side->findChild<QAction*>("mnuShrink53")->trigger();
    EXPECT_EQ(x.modal.texts().back(), "缩水处理前：6 注\r\n缩水处理后：2 注");
    EXPECT_EQ(x.side->lblResultCount->text(), "2");
    EXPECT_TRUE(x.w.Action("actUnDo")->isEnabled());
    answer = -1;
    x.side->findChild<QAction*>("mnuShrink52")->trigger();
    EXPECT_EQ(x.modal.texts().back(), "缩水操作被用户取消！");
    // Two entries only, so the attempt on the empty result never reached the routine, while the
    // cancelled run did.
    EXPECT_EQ(modes, std::vector<int>({2, 3}));
    // With "ShowChipInfo" off nothing is shown.
    ShowChipInfo = false;
    // The size of the log is noted before the run, because earlier messages are still in it and an
    // empty log cannot be expected.
    const int shown = x.modal.texts().size();
    answer = 1;
    x.side->findChild<QAction*>("mnuShrink54")->trigger();
    EXPECT_EQ(x.modal.texts().size(), shown);
    EXPECT_EQ(x.side->lblResultCount->text(), "1");
    ShowChipInfo = true;
    x.w.RunAction("actUnDo");
    // The last run cut two bets to one, so a single undo gives two again and not the six from the
    // start.
    EXPECT_EQ(x.side->lblResultCount->text(), "2");
    TfraResultSide::SetShrinkRoutine({}); // back to the bet project's
}

// Uses the built-in shrink, whose exact number of bets is not fixed here. The test asks for a real
// reduction and then for the covering property, so a different but valid selection also passes.
TEST(ResultList, ShrinkByTheBetProjectsCover) {
    Window x;
    x.fillTexts({"01 02 03 04 05 06 07 08 + 01 02"});
    x.side->findChild<QAction*>("mnuShrink54")->trigger();
    const qint64 after = x.w.Context().ResultStream->TotalBets;
    EXPECT_GT(after, 0);
    // Eight front numbers with one back pair hold C(8,5) = 56 bets, and fewer must remain.
    EXPECT_LT(after, 56);
    EXPECT_EQ(x.modal.texts().back(), QStringLiteral("缩水处理前：56 注\r\n缩水处理后：%1 注").arg(after));
    EXPECT_EQ(x.side->lblResultCount->text(), QString::number(after));
    // Every dropped bet differs from a kept one in at most one front number.
    TChipStream& s = *x.w.Context().ResultStream;
    // The masks are copied out before the undo, since that puts the full result back into the
    // stream and the kept bets could no longer be read from it.
    std::vector<uint64_t> kept;
    for (int64_t i = 0; i < s.RecordCount; ++i) kept.push_back(ChipMask(s.GetChip(i)));
    x.w.RunAction("actUnDo");
    EXPECT_EQ(x.side->lblResultCount->text(), "56");
    TChipStream& all = *x.w.Context().ResultStream;
    // The restored result may hold the compound as one record; splitting it makes the loop visit
    // each of the 56 single bets.
    all.UnCombineChips();
    for (int64_t i = 0; i < all.RecordCount; ++i) {
        // Keeps bits 0 to 34, the front numbers. The back bits left in k do no harm, because m has
        // none to compare with them.
        const uint64_t m = ChipMask(all.GetChip(i)) & ((uint64_t(1) << 35) - 1);
        bool near = false;
        // Counts the front numbers of the bet that the kept one lacks. 01 02 03 04 05 against 01
        // 02 03 04 08 leaves only 05, a count of 1, so four numbers are shared and the bet is
        // covered.
        for (uint64_t k : kept) near = near || std::popcount(m & ~k) <= 1;
        EXPECT_TRUE(near) << i;
    }
}

} // namespace
