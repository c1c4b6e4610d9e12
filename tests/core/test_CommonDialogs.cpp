/*
 * Drives the shared dialogs, the bet frame base and the sortable list view as a user would, with
 * clicks and key strokes, and checks what they show and return. ScriptedModal stands in for the
 * user wherever a modal window would block: queued answers are used up in order, and a function
 * given to onDialog works the dialog and returns its result. What was asked is recorded in
 * requests() for later checks. The progress tests also share the global ProgressCancel, which
 * links the Cancel button to the running work.
 */
#include "TJorviListView.h"
#include "TfraChipBase.h"
#include "TfrmFileBase.h"
#include "TfrmInput.h"
#include "TfrmProgress.h"
#include "dv_test_support.h"
#include "unt_ChipStream.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace dv;

namespace {
// A picture that is not one flat colour: something was drawn.
bool hasContent(const QString& png) { return dvtest::hasContent(png, 50); }
} // namespace

TEST(Progress, ShowsStepsAndCancels) {
    TfrmProgress dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("进度条"));
    EXPECT_EQ(dlg.btnCancel->text(), QStringLiteral("取消"));
    for (const char* name : {"lblInfo", "pb", "btnCancel", "Animate1"}) EXPECT_TRUE(dlg.findChild<QWidget*>(name)) << name;

    // Left over from an earlier run, as it were, so that the check after showing proves the flag
    // is reset.
    ProgressCancel = true;
    dlg.SetInfo(QStringLiteral("正在进行复式分解，请稍等 ..."));
    dlg.SetMax(400);
    dlg.SetPosition(0, true);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(ProgressCancel); // cleared by showing
    dlg.SetPosition(100, true);
    EXPECT_EQ(dlg.GetPosition(), 100);
    // Compared with the bar's own maximum, since the bar need not count in the same units as the
    // dialog: 100 of 400 is a quarter of whatever scale it uses.
    EXPECT_EQ(dlg.pb->value(), dlg.pb->maximum() / 4);
    EXPECT_TRUE(hasContent(dvtest::grabToPng(&dlg, "frmProgress")));

    // The busy phase swaps bar and Cancel for the animation.
    dlg.SetAnimate(true);
    EXPECT_FALSE(dlg.Animate1->isHidden());
    EXPECT_TRUE(dlg.pb->isHidden());
    EXPECT_TRUE(dlg.btnCancel->isHidden());
    // Brings Cancel back; the click below needs a visible button.
    dlg.SetAnimate(false);

    QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
    EXPECT_TRUE(ProgressCancel);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.Cancelled());

    // Closing restores bar and Cancel after a busy phase; reaching the maximum hides.
    dlg.SetPosition(0, true);
    dlg.SetAnimate(true);
    dlg.close();
    EXPECT_FALSE(dlg.pb->isHidden());
    EXPECT_FALSE(dlg.btnCancel->isHidden());
    dlg.SetPosition(0, true);
    // With false as second argument even the maximum leaves the dialog open; the same position
    // with true closes it.
    dlg.SetPosition(400, false);
    EXPECT_TRUE(dlg.isVisible());
    dlg.SetPosition(400, true);
    EXPECT_FALSE(dlg.isVisible());
    // Override cursors belong to the whole application, so one left behind would outlast the
    // dialog.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Progress, CancelButtonStopsASplitInsideOneHugeRecord) {
    QTemporaryDir dir;
    TChipStream s(dir.filePath("~CurTZ.tmp"));
    // Sets every number in one record: front number n is bit n - 1 and back number n is bit 39 +
    // n. That single record stands for C(35, 5) * C(12, 2) = 324632 * 66 = 21425712 bets, so a
    // cancel noticed only between records would come too late.
    uint64_t all = 0;
    for (int n = 1; n <= 35; ++n) all |= uint64_t(1) << (n - 1);
    for (int n = 1; n <= 12; ++n) all |= uint64_t(1) << (39 + n);
    s.WriteAllChips({MaskChip(all)}, 21425712);
    TfrmProgress dlg;
    // The click arrives while the split lets the window messages run.
    QTimer::singleShot(0, dlg.btnCancel, [&] { dlg.btnCancel->click(); });
    // A cancelled split returns false and must leave the stream as it was, with its one record and
    // the full number of bets.
    EXPECT_FALSE(s.UnCombineChips(dlg));
    EXPECT_EQ(s.RecordCount, 1);
    EXPECT_EQ(s.TotalBets, 21425712);
    EXPECT_FALSE(dlg.isVisible());
}

TEST(FileBase, SaveDialogAddsTheExtensionAndAsksBeforeOverwriting) {
    QTemporaryDir dir;
    TfrmFileBase form;
    QString result;
    {
        dvtest::ScriptedModal modal;
        // The first name has no extension and gets the default one; the second already has .txt
        // and keeps it although the default is slf.
        modal.answer(0, dir.filePath("abc")).answer(0, dir.filePath("abc.txt"));
        EXPECT_TRUE(form.SaveFileDialog("投注结果文件(*.slf)|*.slf", dir.path(), "abc", "slf", result));
        EXPECT_EQ(result, dir.filePath("abc.slf"));
        EXPECT_EQ(modal.requests()[0].filter, QStringLiteral("投注结果文件(*.slf)"));
        EXPECT_EQ(modal.requests()[0].folder, dir.path());
        EXPECT_EQ(modal.requests()[0].fileName, QStringLiteral("abc"));
        EXPECT_TRUE(form.SaveFileDialog("", "", "", "slf", result));
        EXPECT_EQ(result, dir.filePath("abc.txt"));
        EXPECT_EQ(modal.requests().size(), 2); // no question for new files
    }
    // An empty file is enough to make the next save meet an existing name.
    QFile f(dir.filePath("abc.slf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString question = QStringLiteral("该文件已经存在,确实要覆盖吗？\r\n") + dir.filePath("abc.slf");
    {
        dvtest::ScriptedModal modal;
        // The answers are taken in the order of the windows, first the file name and then the
        // button. The name given is "abc", so the question about abc.slf shows that the check for
        // an existing file comes after the extension is added.
        modal.answer(0, dir.filePath("abc")).answer(QMessageBox::No);
        EXPECT_FALSE(form.SaveFileDialog("", "", "", "slf", result));
        // Refusing to overwrite also clears the path, so a caller cannot go on with the rejected
        // name.
        EXPECT_TRUE(result.isEmpty());
        ASSERT_EQ(modal.requests().size(), 2);
        const auto q = modal.requests()[1]; // a copy: the list is a temporary
        EXPECT_EQ(q.kind, ModalKind::Question);
        EXPECT_EQ(q.caption, QStringLiteral("系统提示"));
        EXPECT_EQ(q.text, question);
        EXPECT_EQ(q.buttons, int(QMessageBox::Yes | QMessageBox::No));
        EXPECT_EQ(q.defaultButton, int(QMessageBox::No));
    }
    {
        dvtest::ScriptedModal modal;
        // Two answers serve the first call; the second call finds none left, which counts as
        // cancelled.
        modal.answer(0, dir.filePath("abc.slf")).answer(QMessageBox::Yes);
        EXPECT_TRUE(form.SaveFileDialog("", "", "", "slf", result));
        EXPECT_EQ(result, dir.filePath("abc.slf"));
        // Cancelled dialog: empty.
        EXPECT_FALSE(form.SaveFileDialog("", "", "", "slf", result));
        EXPECT_TRUE(result.isEmpty());
    }
    {
        dvtest::ScriptedModal modal;
        modal.answer(0, dir.filePath("x.txt"));
        int index = 0;
        // The filter text comes in pairs of description and pattern. Descriptions without a
        // pattern in brackets get theirs added, and the pairs are joined by ";;" as Qt expects.
        EXPECT_TRUE(form.SaveFileDialogEx("文本文件|*.txt|全部|*.*", index, "x", result));
        EXPECT_EQ(modal.requests()[0].filter, QStringLiteral("文本文件 (*.txt);;全部 (*.*)"));
    }
}

// The patterns in the shown text are those that apply, whatever the text said.
TEST(FileBase, FilterTextsShowThePatternsThatApply) {
    // In the first case the text says *.rft but the pattern is *.rtf, and the pattern wins.
    // Several patterns are separated by a semicolon on the way in and by a blank on the way out.
    const struct { const char* in; const char* out; } cases[] = {
        {"RTF文件(*.rft)|*.rtf", "RTF文件(*.rtf)"},
        {"投注结果文件(*.txt)|*.txt|投注结果文件(*.slf)|*.slf", "投注结果文件(*.txt);;投注结果文件(*.slf)"},
        {"文本文件|*.txt;*.ssq", "文本文件 (*.txt *.ssq)"},
        {"Excel表格(*.xls)|*.xlsx", "Excel表格(*.xlsx)"},
    };
    for (const auto& c : cases) EXPECT_EQ(TfrmFileBase::QtFilter(c.in), QString(c.out)) << c.in;
}

TEST(FileBase, OpenDialogPassesFilterFolderAndSelection) {
    dvtest::ScriptedModal modal;
    QTemporaryDir dir;
    // Several chosen files travel as one string with CR LF between the paths.
    modal.answer(0, dir.filePath("1.txt") + "\r\n" + dir.filePath("2.txt"));
    TfrmFileBase form;
    QString result;
    EXPECT_TRUE(form.OpenFileDialog("文本文件(*.txt;*.ssq)|*.txt;*.ssq", dir.path(), true, result));
    EXPECT_EQ(result, dir.filePath("1.txt") + "\r\n" + dir.filePath("2.txt"));
    const auto r = modal.requests()[0];
    EXPECT_EQ(r.kind, ModalKind::OpenFile);
    EXPECT_TRUE(r.multiSelect);
    EXPECT_EQ(r.folder, dir.path());
    EXPECT_EQ(r.filter, QStringLiteral("文本文件(*.txt *.ssq)")); // Qt parts patterns at blanks
    // No answer is left, so this is a cancelled dialog, and the paths of the first call must not
    // remain in the result.
    EXPECT_FALSE(form.OpenFileDialog("", "", false, result));
    EXPECT_TRUE(result.isEmpty());
}

TEST(Input, KeyFilterAndEnter) {
    TfrmInput dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("输入"));
    EXPECT_EQ(dlg.btnOK->text(), QStringLiteral("确定(&O)"));
    EXPECT_EQ(dlg.btnClose->text(), QStringLiteral("取消(&C)"));
    EXPECT_EQ(dlg.lblInfo->text(), TfrmInput::DefaultPrompt());
    EXPECT_TRUE(dlg.lblInfo->text().startsWith(QStringLiteral("请按数字格式输入投注复式")));
    for (const char* name : {"actEditPaste", "actEditCut", "actEditCopy", "actEditUndo", "actEditSelectAll"})
        EXPECT_TRUE(dlg.findChild<QAction*>(name)) << name;
    // Set before the dialog appears; the check after the first round expects the tab to have
    // turned into a blank.
    QGuiApplication::clipboard()->setText(QStringLiteral("01\t02"));

    dvtest::ScriptedModal modal;
    bool confirmedBySecondEnter = false;
    // Runs in place of the modal loop, so it has to show the dialog itself, and the value it
    // returns is what Execute sees as the outcome.
    modal.onDialog([&](QDialog* d) {
        auto* in = static_cast<TfrmInput*>(d);
        in->show();
        // Comma and hyphen are accepted as separators and typed as blanks.
        QTest::keyClicks(in->edtVal, QStringLiteral("01,02-03"));
        EXPECT_EQ(in->edtVal->text(), QStringLiteral("01 02 03"));
        in->edtVal->clear();
        // Letters and the dot are dropped, the underscore becomes a blank and the plus sign stays,
        // which leaves "01 +2".
        QTest::keyClicks(in->edtVal, QStringLiteral("0a1_+x2."));
        EXPECT_EQ(in->edtVal->text(), QStringLiteral("01 +2"));
        in->edtVal->clear();
        QTest::keyClicks(in->edtVal, QStringLiteral("01"));
        // After a digit, Enter only adds a blank so that the next number can follow; Enter after
        // that blank confirms.
        QTest::keyClick(in->edtVal, Qt::Key_Return);
        EXPECT_EQ(in->edtVal->text(), QStringLiteral("01 "));
        EXPECT_FALSE(in->isHidden());
        QTest::keyClick(in->edtVal, Qt::Key_Return);
        confirmedBySecondEnter = in->result() == QDialog::Accepted;
        return in->result();
    });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_TRUE(confirmedBySecondEnter);
    EXPECT_FALSE(dlg.Cancelled);
    // The edit still held "01 " with the blank from the first Enter; GetValue returns it trimmed.
    EXPECT_EQ(dlg.GetValue(), QStringLiteral("01"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("01 02")); // tabs become blanks

    // Without the blank rule the first Enter confirms; closing restores the rule.
    modal.onDialog([&](QDialog* d) {
        auto* in = static_cast<TfrmInput*>(d);
        in->show();
        EXPECT_TRUE(in->Cancelled); // reset by showing
        in->SetEnterAddsBlank(false);
        // SetValue trims the text and selects it, so typing would replace it.
        in->SetValue(QStringLiteral("  05 06 "));
        EXPECT_EQ(in->edtVal->selectedText(), QStringLiteral("05 06"));
        QTest::keyClick(in->edtVal, Qt::Key_Enter);
        return in->result();
    });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_TRUE(dlg.EnterAddsBlank);
    EXPECT_EQ(dlg.GetValue(), QStringLiteral("05 06"));

    // The same dialog object is used for a third round. The round before left Cancelled false, so
    // the check after Execute shows that the close button really counts as cancelling.
    modal.onDialog([&](QDialog* d) {
        auto* in = static_cast<TfrmInput*>(d);
        in->show();
        EXPECT_TRUE(hasContent(dvtest::grabToPng(in, "frmInput")));
        QTest::mouseClick(in->btnClose, Qt::LeftButton);
        return in->result();
    });
    EXPECT_FALSE(dlg.Execute());
    EXPECT_TRUE(dlg.Cancelled);
    EXPECT_EQ(modal.requests().last().text, QStringLiteral("frmInput"));
}

namespace {
// The smallest usable frame: it stores the text and refuses an empty one. It does not report
// changes on its own, which is why the test calls DoChange.
class TestFrame : public TfraChipBase {
public:
    QString text;
    bool SetChipText(const QString& t) override {
        text = t;
        return !t.isEmpty();
    }
    QString GetChipText() const override { return text; }
};
} // namespace

TEST(ChipFrame, ChangeUpdatesTheInfoLabelAndCallsBack) {
    TestFrame frame;
    QLabel label;
    int calls = 0;
    frame.InitFrame(QStringLiteral("26001"));
    EXPECT_EQ(frame.Issue(), QStringLiteral("26001"));
    EXPECT_EQ(&frame.SetInfoLabel(&label), &frame);
    frame.SetOnChange([&] { ++calls; });
    frame.SetChipText(QStringLiteral("01 02 03 04 05"));
    frame.DoChange();
    EXPECT_EQ(label.text(), QStringLiteral("01 02 03 04 05")); // the base's info is the bet text
    EXPECT_EQ(calls, 1);
    // Starting the frame again detaches both label and callback, so the DoChange that follows must
    // leave the call count at 1.
    frame.InitFrame(QStringLiteral("26002"));
    EXPECT_EQ(frame.InfoLabel(), nullptr);
    frame.DoChange();
    EXPECT_EQ(calls, 1);
    // The base class used directly takes no text and has no info to show.
    TfraChipBase plain;
    EXPECT_FALSE(plain.SetChipText("01"));
    EXPECT_TRUE(plain.GetInfoText().isEmpty());
}

TEST(ListView, SortsByTheClickedColumn) {
    TJorviListView lv;
    lv.setColumnCount(3);
    lv.setHeaderLabels({QStringLiteral("号码"), QStringLiteral("次数"), QStringLiteral("比例")});
    // Kind 1 compares as whole numbers and kind 2 as decimals; column 0 stays with text.
    lv.SetColumnKind(1, 1);
    lv.SetColumnKind(2, 2);
    // The first column differs only in case for two rows, and the counts include a tie and an
    // empty cell, so each ordering rule has a row that shows it.
    const struct { const char* a; const char* n; const char* d; int state; } rows[] = {
        {"b", "10", "1.5", 0}, {"A", "9", "0.25", 1}, {"c", "", "1.50004", 0}, {"a", "9", "x", 0},
    };
    for (const auto& r : rows) {
        auto* it = new QTreeWidgetItem(&lv, {QString::fromUtf8(r.a), QString::fromUtf8(r.n), QString::fromUtf8(r.d)});
        it->setData(0, TJorviListView::StateIndexRole, r.state);
    }
    auto column = [&](int c) {
        QStringList l;
        for (int i = 0; i < lv.topLevelItemCount(); ++i) l << lv.topLevelItem(i)->text(c);
        return l;
    };
    // As numbers 9 comes before 10, which text order would reverse, and the empty cell comes
    // first. The two rows with 9 are ordered by state index, 0 for "a" before 1 for "A".
    lv.ColumnClick(1);
    EXPECT_EQ(lv.SortKind(), 1);
    EXPECT_TRUE(lv.Ascending());
    EXPECT_EQ(column(1), (QStringList{"", "9", "9", "10"}));
    EXPECT_EQ(column(0), (QStringList{"c", "a", "A", "b"})); // equal counts: smaller state index first
    // A second click on the same column turns the order round.
    lv.ColumnClick(1);
    EXPECT_FALSE(lv.Ascending());
    EXPECT_EQ(column(1), (QStringList{"10", "9", "9", ""}));
    lv.ColumnClick(0); // another column: ascending again, case-insensitive text
    EXPECT_TRUE(lv.Ascending());
    // The first two rows are "a" and "A", equal when case is ignored, so only the rest is
    // compared.
    EXPECT_EQ(column(0).mid(2), (QStringList{"b", "c"}));
    lv.ColumnClick(2);
    // 1.5 and 1.50004 are equal at four decimals; "x" does not convert and compares equal.
    EXPECT_EQ(lv.Compare(lv.findItems("b", Qt::MatchExactly).first(), lv.findItems("c", Qt::MatchExactly).first()), 0);
    // With sorting switched off the click is ignored, and column 2 remains the sort column.
    lv.SortingOn = false;
    lv.ColumnClick(1);
    EXPECT_EQ(lv.SortColumn(), 2);
    lv.resize(300, 160);
    lv.show();
    EXPECT_TRUE(hasContent(dvtest::grabToPng(&lv, "JorviListView")));
}
