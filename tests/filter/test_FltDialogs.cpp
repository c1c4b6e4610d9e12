// The filter dialog bases driven offscreen through a small indicator filter type.
#include "TfrmSelectFltCond.h"
#include "TfrmBatFltSetBase.h"
#include "TfrmSetFltBound.h"
#include "TJorviListView.h"
#include "dv_test_support.h"
#include "fltdlg_test_types.h"
#include "unt_ExtIniFile.h"
#include "unt_FilterFactory.h"
#include "unt_FltDialogHooks.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace dv;
using dvtest::ScriptedModal;

namespace {
const int kYes = int(QMessageBox::Yes);
const int kNo = int(QMessageBox::No);
const int kOk = int(QMessageBox::Ok);

// Writes into the application's own settings, which last beyond one test. The tests that press
// Save or Load in a dialog therefore set the keys that steer it themselves.
void setSys(const QString& key, const QString& value) {
    TExtIniFile::AppSettings()->WriteString(QStringLiteral("SYSTEM"), key, value);
}

// Gives an empty string for a file that cannot be opened, so a missing file and an empty one look
// the same to the caller.
QString readGbk(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QStringDecoder("GBK").decode(f.readAll());
}

void writeGbk(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringEncoder("GBK").encode(text));
}

bool hasContent(const QString& png) { return dvtest::hasContent(png, 200); }

// The widget is shown and the pending events are handled first, so that layout and painting are
// done before the picture is taken.
QString grab(QWidget* w, const QString& name) {
    w->show();
    QApplication::processEvents();
    const QString png = dvtest::grabToPng(w, name);
    w->hide();
    return png;
}

QStringList listRows(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

// Changing the selection by code sends no mouse click, so the click handler is called by hand.
// ClearAndSelect leaves exactly this one row selected.
void clickRow(TfrmSupFltBase* dlg, int row) {
    QListView* v = dlg->lstFilter;
    v->setCurrentIndex(v->model()->index(row, 0));
    v->selectionModel()->select(v->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    dlg->lstFilterClick();
}

// bounded leaves out its upper end, so 36 and 13 give 1..35 and 1..12. Numbers drawn twice are
// drawn again, and both zones are sorted and padded to two digits, as in "03 09 12 20 33 + 02 11".
QString randomBet(QRandomGenerator& rng) {
    QList<int> front, back;
    while (front.size() < 5) {
        const int n = int(rng.bounded(1, 36));
        if (!front.contains(n)) front << n;
    }
    while (back.size() < 2) {
        const int n = int(rng.bounded(1, 13));
        if (!back.contains(n)) back << n;
    }
    std::sort(front.begin(), front.end());
    std::sort(back.begin(), back.end());
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); };
    QStringList f, b;
    for (int n : front) f << two(n);
    for (int n : back) b << two(n);
    return f.join(u' ') + QStringLiteral(" + ") + b.join(u' ');
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Tolerance panel

TEST(FltDialogPanel, ToleranceLinesGoIntoThePanelAndComeBack) {
    // A row gives the text, the expected state of the tolerance controls, the lines left as
    // conditions and the text saved again. Tolerance lines count only at the start, E before S, in
    // either letter case. Saving brings them into one form: "e|0-2" becomes "E|0-2", and the ";"
    // of the one-line form becomes a line break.
    struct Case {
        QString text;
        bool own;
        int o1, o2;
        bool sup;
        int s1, s2;
        QStringList lines;
        QString saved;
    };
    const QList<Case> cases = {
        // the super range alone: the engine reads it, so the dialog keeps it
        {"S|0-2\r\n奇号个数:1", false, 0, 0, true, 0, 2, {"奇号个数:1"}, "S|0-2\r\n奇号个数:1"},
        // the one-line form of ".flt" files
        {"E|1-3;奇号个数:1,2", true, 1, 3, false, 0, 0, {"奇号个数:1,2"}, "E|1-3\r\n奇号个数:1,2"},
        {"e|0-2\r\ns|1-1\r\n大号个数:2", true, 0, 2, true, 1, 1, {"大号个数:2"}, "E|0-2\r\nS|1-1\r\n大号个数:2"},
        // not a tolerance line: it stays a condition line
        {"E|2-\r\n奇号个数:1", false, 0, 0, false, 0, 0, {"E|2-", "奇号个数:1"}, "E|2-\r\n奇号个数:1"},
        // an "E" line after the "S" line is an ordinary line
        {"S|0-1\r\nE|1-1\r\n奇号个数:1", false, 0, 0, true, 0, 1, {"E|1-1", "奇号个数:1"},
         "S|0-1\r\nE|1-1\r\n奇号个数:1"},
    };
    for (const Case& c : cases) {
        auto d = dvtest::MakeSupDialog();
        // The super controls start hidden and disabled, so they are switched on before a text with
        // an S line is loaded.
        d.dlg->ShowSuperRange(true);
        d.dlg->LoadFilterText(c.text, true);
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(d.dlg->chkCanErr->isChecked(), c.own);
        EXPECT_EQ(d.dlg->chkCanSupErr->isChecked(), c.sup);
        // The numbers are compared only when the box should be ticked; in the other rows the zeros
        // say nothing about the fields.
        if (c.own) {
            EXPECT_EQ(d.dlg->edtCanErr1->value(), c.o1);
            EXPECT_EQ(d.dlg->edtCanErr2->value(), c.o2);
            EXPECT_TRUE(d.dlg->edtCanErr1->isEnabled());
        }
        if (c.sup) {
            EXPECT_EQ(d.dlg->edtCanSupErr1->value(), c.s1);
            EXPECT_EQ(d.dlg->edtCanSupErr2->value(), c.s2);
            EXPECT_TRUE(d.dlg->edtCanSupErr1->isEnabled());
        }
        EXPECT_EQ(d.dlg->FLines, c.lines);
        EXPECT_EQ(d.dlg->SaveFilterText(), c.saved);
    }

    // a blank text changes nothing
    auto d = dvtest::MakeSupDialog();
    d.dlg->LoadFilterText("E|1-2\r\n奇号个数:1", true);
    d.dlg->LoadFilterText("  \r\n ", true);
    EXPECT_TRUE(d.dlg->chkCanErr->isChecked());
    EXPECT_EQ(d.dlg->FLines, QStringList{"奇号个数:1"});
}

TEST(FltDialogPanel, ControlsStartOffAndReversedRangesAreRefused) {
    ScriptedModal modal;
    auto d = dvtest::MakeSupDialog();
    TfrmSupFltBase* dlg = d.dlg.get();
    EXPECT_FALSE(dlg->chkCanErr->isChecked());
    EXPECT_FALSE(dlg->edtCanErr1->isEnabled());
    EXPECT_TRUE(dlg->chkCanSupErr->isHidden());
    EXPECT_FALSE(dlg->chkCanSupErr->isEnabled());
    EXPECT_EQ(dlg->edtCanErr2->maximum(), 10000);
    EXPECT_EQ(dlg->edtCanSupErr2->maximum(), 100000);

    dlg->chkCanErr->setChecked(true);
    EXPECT_TRUE(dlg->edtCanErr1->isEnabled() && dlg->edtCanErr2->isEnabled());
    dlg->chkCanErr->setChecked(false);
    dlg->ShowSuperRange(true);
    EXPECT_TRUE(dlg->chkCanSupErr->isEnabled()); // without the own range
    dlg->chkCanSupErr->setChecked(true);
    EXPECT_TRUE(dlg->edtCanSupErr1->isEnabled());
    EXPECT_FALSE(dlg->edtCanErr1->isEnabled());

    const QString warning = QStringLiteral("对不起，最小范围值不能最大范围值，请重新设置！");
    d.edtVals->setText("1");
    dlg->btnAddClick();
    dlg->chkCanErr->setChecked(true);
    dlg->edtCanErr1->setValue(3);
    dlg->edtCanErr2->setValue(1);
    dlg->btnOK->click();
    // A refused OK leaves Cancelled true, so whoever opened the dialog can tell that no text was
    // accepted.
    EXPECT_TRUE(dlg->Cancelled);
    EXPECT_EQ(modal.texts(), QStringList{warning});
    dlg->btnSave->click(); // refused before any file dialog
    EXPECT_EQ(modal.texts(), (QStringList{warning, warning}));

    // The own range is now 3..3 and valid, so the third warning comes from the super range 5..2
    // alone. Equal ends are allowed, as 3..3 and 5..5 pass at the end.
    dlg->edtCanErr2->setValue(3);
    dlg->edtCanSupErr1->setValue(5);
    dlg->edtCanSupErr2->setValue(2);
    dlg->btnOK->click();
    EXPECT_TRUE(dlg->Cancelled);
    EXPECT_EQ(modal.texts().size(), 3);
    dlg->edtCanSupErr2->setValue(5);
    dlg->btnOK->click();
    EXPECT_FALSE(dlg->Cancelled);
    EXPECT_EQ(dlg->result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg->SaveFilterText(), "E|3-3\r\nS|5-5\r\n奇号个数:1");
}

// ---------------------------------------------------------------------------------------------
// Single-filter files

TEST(FltDialogFiles, SaveWritesTheTypeKeyAndLoadReadsItBack) {
    QTemporaryDir dir;
    // With the value 2 a save neither asks about the batch list nor writes to it, so the log holds
    // just the file dialog and the success message.
    setSys("SaveFlt2Batch", "2");
    setSys("ClearFlt4Load", "1");
    const QString file = dir.path() + "/mine.flt";
    {
        ScriptedModal modal;
        auto d = dvtest::MakeSupDialog();
        ASSERT_NE(d.dlg->windowTitle(), dvtest::kIdxTypeName); // the caption is not the key
        d.dlg->LoadFilterText("E|1-2\r\n奇号个数:2,3\r\n大号个数:1", true);
        modal.answer(0, dir.path() + "/mine"); // the extension is added
        d.dlg->btnSave->click();
        const auto reqs = modal.requests();
        ASSERT_EQ(reqs.size(), 2);
        EXPECT_EQ(reqs[0].kind, ModalKind::SaveFile);
        EXPECT_EQ(reqs[0].fileName, dvtest::kIdxTypeName);
        EXPECT_TRUE(reqs[0].filter.contains("*.flt"));
        EXPECT_EQ(reqs[1].text, QStringLiteral("用户定义过滤条件保存成功!"));
        // A settings value is a single line, so the line breaks between the conditions are written
        // as ";". The key is the bare type name without an index.
        EXPECT_EQ(readGbk(file), QStringLiteral("[过滤]\r\n测试指标=E|1-2;奇号个数:2,3;大号个数:1\r\n"));
        // The folder is remembered with a closing slash, and the load dialog of the next block has
        // to open there.
        EXPECT_EQ(TExtIniFile::AppSettings()->ReadString("SYSTEM", "FltCondPath", ""), dir.path() + "/");
    }
    {
        // loading replaces the dialog's lines (ClearFlt4Load 1) and opens in the saved folder
        ScriptedModal modal;
        auto d = dvtest::MakeSupDialog();
        d.dlg->LoadFilterText("质号个数:1", true);
        modal.answer(0, file);
        d.dlg->btnLoad->click();
        ASSERT_EQ(modal.requests().size(), 1);
        EXPECT_EQ(modal.requests()[0].folder, dir.path() + "/");
        EXPECT_EQ(d.dlg->FLines, (QStringList{"奇号个数:2,3", "大号个数:1"}));
        EXPECT_TRUE(d.dlg->chkCanErr->isChecked());
        EXPECT_EQ(d.dlg->edtCanErr2->value(), 2);
    }
    {
        // asked: No appends to the lines already there
        setSys("ClearFlt4Load", "0");
        ScriptedModal modal;
        auto d = dvtest::MakeSupDialog();
        d.dlg->LoadFilterText("质号个数:1", true);
        // The answers are used up in the order of the questions: first the file, then whether to
        // clear the old lines.
        modal.answer(0, file).answer(kNo);
        d.dlg->btnLoad->click();
        EXPECT_EQ(modal.texts().last(), QStringLiteral("导入文件前需要先清空原有数据吗？"));
        EXPECT_EQ(d.dlg->FLines, (QStringList{"质号个数:1", "奇号个数:2,3", "大号个数:1"}));
    }
    {
        // a file that cannot be read as a settings file
        ScriptedModal modal;
        auto d = dvtest::MakeSupDialog();
        // The path handed back is a folder, which cannot be read as a file.
        modal.answer(0, dir.path());
        d.dlg->btnLoad->click();
        EXPECT_EQ(modal.texts().last(), QStringLiteral("对不起，打开文件失败！\r\n文件格式错误或文件已损坏！"));
    }
}

TEST(FltDialogFiles, SavedFilesJoinTheBatchList) {
    QTemporaryDir dir;
    const QString bat = dir.path() + "/LastBat.tmp";
    // LastBatFile is global. It points into the temporary folder during this test and is set back
    // at the end, so that later saves do not aim at a folder that is gone.
    const QString keep = LastBatFile;
    LastBatFile = bat;
    const QString flt = dir.path() + "/a.flt";
    // mode is the SaveFlt2Batch value: 1 adds the saved file without asking, 0 asks first, 2
    // leaves the list alone. The first entry of a list is the bare path, a later one is "&1 0 "
    // followed by the path, and each ends with a line break.
    struct Case {
        QString mode;
        bool exists;
        QString before;
        QList<int> answers; // after the file dialog
        QString after;
    };
    const QList<Case> cases = {
        {"1", false, "", {}, flt + "\r\n"},
        {"1", true, "", {}, flt + "\r\n"},
        {"1", true, "x.flt\r\n", {}, "x.flt\r\n&1 0 " + flt + "\r\n"},
        // a list whose last line lacks its break does not swallow the new entry
        {"1", true, "x.flt", {}, "x.flt\r\n&1 0 " + flt + "\r\n"},
        {"0", true, "x.flt\r\n", {kYes}, "x.flt\r\n&1 0 " + flt + "\r\n"},
        {"0", true, "x.flt\r\n", {kNo}, "x.flt\r\n"},
        {"2", true, "x.flt\r\n", {}, "x.flt\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.mode + "|" + c.before).toStdString());
        // The list is removed so that a row with exists false really starts without one. The
        // filter file is removed so that no overwrite question uses up a scripted answer.
        QFile::remove(bat);
        QFile::remove(flt);
        if (c.exists) writeGbk(bat, c.before);
        setSys("SaveFlt2Batch", c.mode);
        ScriptedModal modal;
        auto d = dvtest::MakeSupDialog();
        d.dlg->LoadFilterText("奇号个数:1", true);
        modal.answer(0, flt);
        for (int a : c.answers) modal.answer(a);
        d.dlg->btnSave->click();
        EXPECT_EQ(modal.texts().last(), QStringLiteral("用户定义过滤条件保存成功!"));
        if (c.mode == "0") {
            EXPECT_TRUE(modal.texts().contains(QStringLiteral("是否将保存后的文件添加到批量方案过滤文件列表中？")));
        }
        EXPECT_EQ(readGbk(bat), c.after);
    }
    LastBatFile = keep;
}

TEST(FltDialogFiles, FailedSaveSaysSoAndKeepsTheOldFile) {
    QTemporaryDir dir;
    setSys("SaveFlt2Batch", "2");
    // A plain file lies where the path needs a folder, so the save fails whatever rights the user
    // has.
    const QString blocker = dir.path() + "/plain";
    writeGbk(blocker, "not a folder");
    ScriptedModal modal;
    auto d = dvtest::MakeSupDialog();
    d.dlg->LoadFilterText("奇号个数:1", true);
    modal.answer(0, blocker + "/x.flt");
    d.dlg->btnSave->click();
    ASSERT_FALSE(modal.texts().isEmpty());
    EXPECT_TRUE(modal.texts().last().startsWith(QStringLiteral("对不起，保存文件失败！")));
    EXPECT_FALSE(modal.texts().contains(QStringLiteral("用户定义过滤条件保存成功!")));

    // overwriting: No keeps the old file as it was
    const QString old = dir.path() + "/old.flt";
    writeGbk(old, "[过滤]\r\n测试指标=大号个数:2\r\n");
    // The second answer belongs to the question about overwriting the existing file.
    modal.answer(0, old).answer(kNo);
    d.dlg->btnSave->click();
    EXPECT_EQ(readGbk(old), QStringLiteral("[过滤]\r\n测试指标=大号个数:2\r\n"));
}

TEST(FltDialogFiles, SeveralConditionsOfTheTypeAreChosenFromAList) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/multi.flt";
    // The type name is matched as a part of the key: 测试指标 and 我的测试指标_2 both count, 其他过滤 does not.
    // Two matches are what makes the choice dialog open.
    writeGbk(file, "[过滤]\r\n测试指标= 奇号个数:1 \r\n其他过滤=x\r\n我的测试指标_2=大号个数:2;质号个数:3\r\n");
    {
        ScriptedModal modal;
        // The handler runs in place of the modal loop, and its return value is the dialog's
        // result. It uses EXPECT with a plain return, because ASSERT only compiles in a function
        // that returns nothing.
        modal.onDialog([](QDialog* dlg) {
            auto* sel = qobject_cast<TfrmSelectFltCond*>(dlg);
            EXPECT_TRUE(sel);
            if (!sel) return int(QDialog::Rejected);
            EXPECT_EQ(sel->windowTitle(), QStringLiteral("选择过滤条件"));
            EXPECT_EQ(sel->lvwFltCond->topLevelItemCount(), 2);
            EXPECT_TRUE(sel->lvwFltCond->topLevelItem(0)->isSelected());
            EXPECT_EQ(sel->lvwFltCond->topLevelItem(1)->text(0), QStringLiteral("我的测试指标_2"));
            EXPECT_TRUE(hasContent(grab(sel, "frmSelectFltCond")));
            sel->lvwFltCond->clearSelection();
            sel->btnOK->click(); // nothing selected: stays open
            EXPECT_EQ(sel->result(), 0);
            sel->lvwFltCond->topLevelItem(1)->setSelected(true);
            sel->btnOK->click();
            return sel->result();
        });
        EXPECT_EQ(TfrmSelectFltCond::SelectCondition(file, dvtest::kIdxTypeName),
                  QStringLiteral("大号个数:2;质号个数:3"));
        EXPECT_EQ(modal.texts(), (QStringList{"frmSelectFltCond", "请选择一个过滤条件！"}));
        // The global FltStrSets still holds both candidates after the call, not just the chosen
        // one.
        EXPECT_EQ(FltStrSets.size(), 2);
        EXPECT_EQ(FltStrSets[0].Cond, QStringLiteral("奇号个数:1")); // trimmed
    }
    {
        ScriptedModal modal; // cancelled
        EXPECT_TRUE(TfrmSelectFltCond::SelectCondition(file, dvtest::kIdxTypeName).isEmpty());
        // Only one key contains 其他, so its value comes back without a dialog. A name that matches
        // nothing and an empty file name give an empty text, again without one, so the log keeps
        // the single entry of the cancelled choice.
        EXPECT_EQ(TfrmSelectFltCond::SelectCondition(file, QStringLiteral("其他")), QStringLiteral("x"));
        EXPECT_TRUE(TfrmSelectFltCond::SelectCondition(file, QStringLiteral("无此类型")).isEmpty());
        EXPECT_TRUE(TfrmSelectFltCond::SelectCondition(QString(), dvtest::kIdxTypeName).isEmpty());
        EXPECT_EQ(modal.texts(), QStringList{"frmSelectFltCond"});
    }
}

// ---------------------------------------------------------------------------------------------
// Simulation

TEST(FltDialogSimulation, VerdictMatchesTheRunForEveryBet) {
    struct Case {
        QString text;
        bool super;
    };
    const QList<Case> cases = {
        {"奇号个数:2,3", false},
        {"E|1-2\r\n奇号个数:2,3\r\n大号个数:1,2,3\r\n质号个数:1,2", false},
        {"E|0-0\r\n奇号个数:0,1,2,3,4,5", false},
        {"S|0-0\r\nD-奇号个数:3\r\n大号个数:0,1,2,3,4,5", true},
        {"E|0-3\r\nS|1-2\r\nD-奇号个数:3\r\nD-大号个数:2\r\n质号个数:1,2", true},
    };
    QRandomGenerator rng(20261221);
    ScriptedModal modal;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto d = dvtest::MakeSupDialog();
        d.dlg->ShowSuperRange(c.super);
        d.dlg->LoadFilterText(c.text, true);
        // run is the reference: a filter prepared from the same text without the dialog. The label
        // must give the verdict that the factory reaches with it.
        dvtest::TIdxTestFilter run;
        run.FltText = c.text;
        ASSERT_TRUE(run.Prepare());
        TFilter* list[] = {&run};
        for (int i = 0; i < 150; ++i) {
            const QString bet = randomBet(rng);
            d.dlg->edtAChip->setText(bet);
            d.dlg->btnFltValidate->click();
            // The direct call reads the bet from the globals, so both are filled for each bet. The
            // mask must come first, because the codes are derived from it.
            TAChipFunc::StrToBinChip(bet, FltChipF);
            TAChipFunc::BinChipToCodes(FltChipF, FltChipD);
            // A new sum for each bet, so that nothing of the previous one reaches this verdict.
            int64_t sum = 0;
            const bool rejected = TFilterFactoryBase::RejectedWithin(list, 0, 1, sum, 0, TBetText(bet));
            ASSERT_EQ(d.dlg->lblFltResult->text(), rejected ? QStringLiteral("滤除") : QStringLiteral("保留")) << bet.toStdString();
            dvtest::TIdxTestFilter raw;
            raw.FltText = c.text;
            raw.Prepare();
            // The dialog shows the raw count of broken lines. It can be above zero for a bet that
            // is kept, when the own range allows that many.
            EXPECT_EQ(d.dlg->lblFltTimes->text(), QString::number(raw.GetRawErrCount(TBetText(bet), 1)));
        }
    }
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST(FltDialogSimulation, ShowsTheLinesAndRefusesWrongBets) {
    ScriptedModal modal;
    auto d = dvtest::MakeSupDialog();
    TfrmSupFltBase* dlg = d.dlg.get();
    // 01 02 03 04 05: 3 odd, 0 big (over 17), 4 prime (1 counts)
    dlg->LoadFilterText("E|0-1\r\n奇号个数:1\r\n大号个数:2\r\n质号个数:4", true);
    dlg->edtAChip->setText("01 02 03 04 05 + 01 02");
    dlg->btnFltValidate->click();
    EXPECT_EQ(listRows(dlg->lstFltValidate),
              (QStringList{"奇号个数:1", "大号个数:2", "质号个数:4", QStringLiteral("本级容错：0-1")}));
    // The first three rows are the measured values, and the last one, beside the tolerance line,
    // is the number of broken lines. 3 is not 1 and 0 is not 2, but 4 is 4, so two lines are
    // broken. That is outside 0-1 and the bet is filtered out.
    EXPECT_EQ(listRows(dlg->lstResult), (QStringList{"3", "0", "4", "2"}));
    EXPECT_EQ(dlg->lblFltTimes->text(), "2");
    EXPECT_EQ(dlg->lblCanErr->text(), "0 - 1");
    EXPECT_EQ(dlg->lblFltResult->text(), QStringLiteral("滤除"));
    // A row chosen in either list is taken over by the other, so a condition and its measured
    // value stay side by side.
    dlg->lstFltValidate->setCurrentRow(2);
    EXPECT_EQ(dlg->lstResult->currentRow(), 2);
    dlg->lstResult->setCurrentRow(1);
    EXPECT_EQ(dlg->lstFltValidate->currentRow(), 1);

    // no own range and no broken line: kept
    dlg->LoadFilterText("奇号个数:3", true);
    dlg->btnFltValidate->click();
    EXPECT_EQ(dlg->lblCanErr->text(), QStringLiteral("无容错"));
    EXPECT_EQ(dlg->lblFltTimes->text(), "0");
    EXPECT_EQ(dlg->lblFltResult->text(), QStringLiteral("保留"));
    EXPECT_TRUE(modal.texts().isEmpty());

    // the result menu
    dlg->mnuCopyResult->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "奇号个数:3");
    QTemporaryDir dir;
    // The name is given without an extension, and the file is then expected as res.txt.
    modal.answer(0, dir.path() + "/res");
    dlg->mnuSaveResult->trigger();
    EXPECT_EQ(modal.requests().last().fileName, dlg->windowTitle() + QStringLiteral("校验结果"));
    EXPECT_EQ(readGbk(dir.path() + "/res.txt"), "奇号个数:3\r\n");
    dlg->mnuClearResult->trigger();
    EXPECT_EQ(dlg->lstFltValidate->count(), 0);

    const QString badBet = QStringLiteral("对不起，所设置的投注结果错误，请重新设置！\r\n\r\n请按数字格式输入一个单式投注结果，例如：\r\n"
                                          "● 01 02 03 04 05 + 01 02");
    // The bets have one back number too few, a back number above 12, the same back number twice,
    // and six front numbers with one back number. The last has seven numbers in all, so the zones
    // must be counted apart and not together.
    for (const char* bet : {"01 02 03 04 05 + 01", "01 02 03 04 05 + 01 13", "01 02 03 04 05 + 01 01",
                            "01 02 03 04 05 06 + 01"}) {
        TModalSeam::ClearLog();
        dlg->edtAChip->setText(bet);
        dlg->btnFltValidate->click();
        EXPECT_EQ(modal.texts(), QStringList{badBet}) << bet;
    }
    TModalSeam::ClearLog();
    // The bet is valid again, so the message can only come from the empty condition list. After
    // that, a line with an unknown item name has to give a second message.
    dlg->edtAChip->setText("01 02 03 04 05 + 01 02");
    dlg->btnDeleteAllClick();
    dlg->btnFltValidate->click();
    EXPECT_EQ(modal.texts(), QStringList{QStringLiteral("对不起，过滤条件未设置或设置错误!")});
    dlg->LoadFilterText("无此指标:1", true);
    dlg->btnFltValidate->click();
    EXPECT_EQ(modal.texts().size(), 2);

    // the bet is remembered for the next dialog
    dlg->edtAChip->setText("06 07 08 09 10 + 03 04");
    // Rejecting the dialog is enough to store the bet; it need not be accepted.
    dlg->reject();
    auto next = dvtest::MakeSupDialog();
    EXPECT_EQ(next.dlg->edtAChip->text(), "06 07 08 09 10 + 03 04");
    // typing cleans the text
    next.dlg->edtAChip->clear();
    // The text is sent as key events because the cleaning belongs to typing: the double blank
    // becomes one and the letter is dropped, which leaves "01 02+".
    QTest::keyClicks(next.dlg->edtAChip, "01  02a+");
    EXPECT_EQ(next.dlg->edtAChip->text(), "01 02+");
}

// ---------------------------------------------------------------------------------------------
// Windows of other subsystems

TEST(FltDialogHooks, AssistantsAnswerIntoTheDialogOrSayTheyAreMissing) {
    ScriptedModal modal;
    dvtest::TfrmIdxTestFlt dlg;
    dlg.cbxItem->setCurrentText(QStringLiteral("奇号个数"));
    // None of the three windows is hooked in at this point, so each button has to report its own
    // as missing.
    dlg.btnHisErr->click();
    dlg.btnHisFlt->click();
    dlg.btnComplexInput->click();
    EXPECT_EQ(modal.texts(), (QStringList{TFltDialogHooks::ErrAssistantMissingText(),
                                          TFltDialogHooks::FltAssistantMissingText(),
                                          TFltDialogHooks::DrawPickerMissingText()}));
    EXPECT_EQ(modal.texts()[0], QStringLiteral("容错助手窗口暂不可用。"));

    QString seenName, seenCaption, seenAide, seenText;
    TFltDialogHooks::SetErrAssistant([&](TFilter& f, const QString& name, int) {
        seenName = name;
        seenText = f.FltText;
        return QStringLiteral("1~3");
    });
    TFltDialogHooks::SetFltAssistant([&](const QString& caption, const QString& aide, int) {
        seenCaption = caption;
        seenAide = aide;
        return QStringLiteral("3~5");
    });
    TFltDialogHooks::SetDrawPicker([] { return QStringLiteral("03 09 12 20 33 + 02 11"); });
    TModalSeam::ClearLog();

    dlg.btnHisErr->click(); // no condition yet
    EXPECT_EQ(modal.texts(), QStringList{QStringLiteral("过滤条件为空或设置错误，请检查后重试！")});
    dlg.LoadFilterText("K-奇号个数:1,2", true);
    QTest::mouseClick(dlg.Label6, Qt::LeftButton); // the label does what the button does
    EXPECT_EQ(seenName, dvtest::kIdxTypeName);
    EXPECT_EQ(seenText, "K-奇号个数:1,2");
    // The answer "1~3" ticks the own range and fills its two ends. The answer "3~5" of the other
    // assistant goes to the value field below and is written out there as 3,4,5.
    EXPECT_TRUE(dlg.chkCanErr->isChecked());
    EXPECT_EQ(dlg.edtCanErr1->value(), 1);
    EXPECT_EQ(dlg.edtCanErr2->value(), 3);

    dlg.btnHisFlt->click();
    EXPECT_EQ(seenCaption, dlg.windowTitle());
    EXPECT_EQ(seenAide, QStringLiteral("奇号个数"));
    EXPECT_EQ(dlg.edtValue->text(), "3,4,5");
    dlg.btnComplexInput->click();
    EXPECT_EQ(dlg.edtAChip->text(), "03 09 12 20 33 + 02 11");
    // The one message is still the warning about the empty condition. With the hooks set, none of
    // the three buttons reports a missing window.
    EXPECT_EQ(modal.texts().size(), 1);

    // The hooks are global and two of them hold references to locals of this test, so they must be
    // emptied before the test returns.
    TFltDialogHooks::SetErrAssistant({});
    TFltDialogHooks::SetFltAssistant({});
    TFltDialogHooks::SetDrawPicker({});
}

// ---------------------------------------------------------------------------------------------
// Condition lists

TEST(FltDialogList, AddReplaceDeleteAndCounter) {
    ScriptedModal modal;
    auto d = dvtest::MakeSupDialog();
    TfrmSupFltBase* dlg = d.dlg.get();
    EXPECT_EQ(dlg->lblFltCountInfo->text(), QStringLiteral("当前序号/总数：0/0"));
    dlg->btnAdd->click(); // the controls give no line
    EXPECT_TRUE(dlg->FLines.isEmpty());

    d.edtVals->setText("1");
    dlg->btnAdd->click();
    d.edtVals->setText("2");
    dlg->btnAdd->click();
    dlg->btnAdd->click(); // the same line again: no question in a plain list
    EXPECT_TRUE(modal.texts().isEmpty());
    EXPECT_EQ(dlg->FLines, (QStringList{"奇号个数:1", "奇号个数:2", "奇号个数:2"}));
    EXPECT_EQ(dlg->lblFltCountInfo->text(), QStringLiteral("当前序号/总数：3/3"));
    EXPECT_TRUE(dlg->btnReplace->isEnabled());

    clickRow(dlg, 0);
    EXPECT_EQ(d.edtVals->text(), "1");
    EXPECT_EQ(dlg->lblFltCountInfo->text(), QStringLiteral("当前序号/总数：1/3"));
    d.cbxItem->setCurrentText(QStringLiteral("大号个数"));
    d.edtVals->setText("4");
    dlg->btnReplace->click();
    EXPECT_EQ(dlg->FLines[0], "大号个数:4");

    // deleting the selected last row selects the new last row
    clickRow(dlg, 2);
    dlg->btnDelete->click();
    EXPECT_EQ(dlg->FLines.size(), 2);
    EXPECT_EQ(dlg->SelectedRow(), 1);
    EXPECT_EQ(dlg->lblFltCountInfo->text(), QStringLiteral("当前序号/总数：2/2"));

    // replace with nothing selected appends
    EXPECT_EQ(d.cbxItem->currentText(), QStringLiteral("奇号个数")); // the new selection's line
    dlg->lstFilter->clearSelection();
    dlg->lstFilterClick();
    EXPECT_FALSE(dlg->btnReplace->isEnabled());
    d.edtVals->setText("5");
    // The handler is called directly, because click() does nothing on a disabled button.
    dlg->btnReplaceClick();
    EXPECT_EQ(dlg->FLines, (QStringList{"大号个数:4", "奇号个数:2", "奇号个数:5"}));
    EXPECT_EQ(dlg->SelectedRow(), 2);

    // several rows at once
    auto* sel = dlg->lstFilter->selectionModel();
    // The two selected rows have one between them. Removing row 0 moves the other from 2 to 1, so
    // the deletion has to allow for the shift or it would take the wrong line.
    sel->select(dlg->lstFilter->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    sel->select(dlg->lstFilter->model()->index(2, 0), QItemSelectionModel::Select);
    dlg->btnDelete->click();
    EXPECT_EQ(dlg->FLines, QStringList{"奇号个数:2"});
    EXPECT_EQ(dlg->lstFilter->model()->rowCount(), 1);

    // The text is split at ";" and at line breaks, the pieces are trimmed and blank ones are
    // dropped, so two lines are added here. The last added line becomes the selected one.
    dlg->AddCondLines(" 质号个数:1 ;;大号个数:2\r\n  ");
    EXPECT_EQ(dlg->FLines, (QStringList{"奇号个数:2", "质号个数:1", "大号个数:2"}));
    EXPECT_EQ(dlg->SelectedRow(), 2);
    EXPECT_EQ(dlg->lstFilter->model()->data(dlg->lstFilter->model()->index(1, 0), Qt::ToolTipRole).toString(),
              "质号个数:1");

    dlg->btnDeleteAll->click();
    EXPECT_TRUE(dlg->FLines.isEmpty());
    EXPECT_FALSE(dlg->btnReplace->isEnabled());
    EXPECT_EQ(dlg->lblFltCountInfo->text(), QStringLiteral("当前序号/总数：0/0"));
    EXPECT_TRUE(modal.texts().isEmpty());
}

TEST(FltDialogList, KeepDeleteLinesAndRanges) {
    ScriptedModal modal;
    dvtest::TfrmIdxTestFlt dlg;
    EXPECT_EQ(dlg.btnHisFlt->text(), QStringLiteral("过滤助手"));
    struct Case {
        // head and values are what the item and value fields must show. A range is written out,
        // 3~5 as 3,4,5, but a reversed one stays as it is, and so does 0~2000000000, which would
        // give two thousand million numbers.
        QString line;
        bool keep;
        QString head, values;
    };
    const QList<Case> cases = {
        {"k-奇号个数:3~5", true, "奇号个数", "3,4,5"},
        {"D-大号个数:1,2", false, "大号个数", "1,2"},
        {"号码和值:60~62", false, "号码和值", "60,61,62"}, // no prefix: the choice stays
        {"K-号码和值:5~3", true, "号码和值", "5~3"},      // reversed: shown as written
        {"K-号码和值:0~2000000000", true, "号码和值", "0~2000000000"},
    };
    // One dialog serves all rows, so their order matters: the line without a prefix keeps the
    // Delete choice that the row before it made.
    for (const Case& c : cases) {
        dlg.LineToControls(c.line);
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(dlg.rdbKeep->isChecked(), c.keep);
        EXPECT_EQ(dlg.rdbDelete->isChecked(), !c.keep);
        EXPECT_EQ(dlg.cbxItem->currentText(), c.head);
        EXPECT_EQ(dlg.edtValue->text(), c.values);
    }
    dlg.LineToControls(":3"); // starts with ":": nothing changes
    dlg.LineToControls("奇号个数");
    // This is still the value of the last row above: neither a line with an empty item name nor
    // one without ":" may touch the fields.
    EXPECT_EQ(dlg.edtValue->text(), "0~2000000000");

    dlg.cbxItem->setCurrentText(QStringLiteral("奇号个数"));
    dlg.edtValue->setText("1,2");
    dlg.rdbDelete->setChecked(true);
    EXPECT_EQ(dlg.ControlsToLine(), "D-奇号个数:1,2");
    // Hiding the Keep button drops the prefix from the line, although Delete is still chosen. The
    // dialog is not shown in this test, so the check must rest on the button's own hidden flag;
    // isVisible would be false even before this line.
    dlg.rdbKeep->setVisible(false);
    EXPECT_EQ(dlg.ControlsToLine(), "奇号个数:1,2");
    dlg.rdbKeep->setVisible(true);
    dlg.rdbKeep->setChecked(true);

    // duplicates are asked about here, letter case ignored
    dlg.btnAdd->click();
    dlg.LineToControls("k-奇号个数:1,2");
    modal.answer(kNo);
    dlg.btnAdd->click();
    EXPECT_EQ(modal.texts(), QStringList{QStringLiteral("当前过滤条件已经存在，确实需要再次添加吗？")});
    EXPECT_EQ(dlg.FLines.size(), 1);
    modal.answer(kYes);
    dlg.btnAdd->click();
    EXPECT_EQ(dlg.FLines, (QStringList{"K-奇号个数:1,2", "K-奇号个数:1,2"}));

    // no item: the type warns and nothing is added
    TModalSeam::ClearLog();
    // Entry 0 of the item box means that no item is chosen.
    dlg.cbxItem->setCurrentIndex(0);
    dlg.btnAdd->click();
    EXPECT_EQ(modal.texts(), QStringList{QStringLiteral("请选择过滤项目！")});
    EXPECT_EQ(dlg.FLines.size(), 2);
}

TEST(FltDialogList, ValuePickerAndBatchAide) {
    ScriptedModal modal;
    dvtest::TfrmIdxTestFlt dlg;
    dlg.cbxItem->setCurrentText(QStringLiteral("奇号个数"));
    dlg.edtValue->setText("3,5");
    // The handler is queued before the click, because the click returns only after the picker has
    // been closed.
    modal.onDialog([](QDialog* d) {
        auto* picker = qobject_cast<TfrmSetFltBound*>(d);
        EXPECT_TRUE(picker);
        if (!picker) return int(QDialog::Rejected);
        int min = 0, max = 0;
        TLotFunc::GetIndexRange(TLotFunc::GetIndexID(QStringLiteral("奇号个数")), min, max, false);
        // There is one tick box per value with both ends included, hence the + 1.
        EXPECT_EQ(picker->chkValue->count(), max - min + 1);
        EXPECT_EQ(picker->TickedText(), "3,5");
        // The list starts at 0, so row 1 is the value 1. The ticked values come back in list
        // order, which puts 1 before 3 and 5.
        picker->chkValue->item(1)->setCheckState(Qt::Checked);
        picker->btnOKClick();
        return picker->result();
    });
    dlg.btnSelectValue->click();
    EXPECT_EQ(dlg.edtValue->text(), "1,3,5");
    dlg.cbxItem->setCurrentIndex(0);
    dlg.btnSelectValue->click(); // no item chosen
    EXPECT_EQ(modal.texts().last(), QStringLiteral("对不起，请先选择过滤项目！"));

    TModalSeam::ClearLog();
    dlg.btnBatFltAide->click();
    EXPECT_EQ(modal.texts(), QStringList{QStringLiteral("对不起，当前过滤条件为空！")});

    dlg.LoadFilterText("K-奇号个数:1;D-大号个数:0", true);
    TModalSeam::ClearLog();
    modal.onDialog([](QDialog* d) {
        auto* set = qobject_cast<TfrmBatFltSetBase*>(d);
        EXPECT_TRUE(set);
        if (!set) return int(QDialog::Rejected);
        set->pageChip->setCurrentIndex(1);
        set->lstChip->addItems({"01 02 03 04 05 + 01 02", "02 04 06 20 30 + 03 04"});
        set->btnOKClick();
        return set->result();
    });
    dlg.btnBatFltAide->click();
    // odd counts 3 and 0, big counts 0 and 2
    EXPECT_EQ(dlg.FLines, (QStringList{"K-奇号个数:0,3", "D-大号个数:0,2"}));
    EXPECT_EQ(dlg.SelectedRow(), 0);
    EXPECT_TRUE(modal.texts().contains(QStringLiteral("批量过滤助手完成，本次成功更新 2 条过滤条件的参数值！")));
}

// ---------------------------------------------------------------------------------------------
// End to end: lines in, OK, text out, saved, loaded back, simulated; one dialog per base

TEST(FltDialogEndToEnd, EachBaseEditsSavesLoadsAndSimulates) {
    QTemporaryDir dir;
    setSys("SaveFlt2Batch", "2");
    setSys("ClearFlt4Load", "1");
    const QString bet = "01 02 03 04 05 + 01 02"; // 3 odd, no big number

    // One row per dialog base, with the text expected after OK and the verdict on the fixed bet.
    // In the first two rows 3 odd numbers fit and 1 big number does not, so one broken line lies
    // within 0-1 and the bet is kept. The third row breaks both lines: 3 is not among 0,1,2, and 0
    // big numbers is a value to delete.
    struct Base {
        QString name;
        std::function<std::unique_ptr<TfrmFltBase>()> make;
        std::function<void(TfrmFltBase*)> enterLines;
        QString expected;
        QString verdict;
    };
    const QList<Base> bases = {
        {"frmPlainTestFlt", [] { return std::unique_ptr<TfrmFltBase>(new dvtest::TfrmPlainTestFlt); },
         [](TfrmFltBase* f) {
             static_cast<dvtest::TfrmPlainTestFlt*>(f)->edtText->setPlainText("奇号个数:3\n大号个数:1");
         },
         "E|0-1\r\n奇号个数:3\r\n大号个数:1", QStringLiteral("保留")},
        {"frmSupTestFlt",
         [] {
             // the editor of MakeSupDialog lives as long as the dialog
             auto* d = new dvtest::SupDialog(dvtest::MakeSupDialog());
             // release hands the dialog to the returned pointer alone. The holder with the editor
             // objects is deleted when the dialog reports its end; if it still owned the dialog,
             // the dialog would be deleted twice.
             TfrmSupFltBase* dlg = d->dlg.release();
             QObject::connect(dlg, &QObject::destroyed, [d] { delete d; });
             return std::unique_ptr<TfrmFltBase>(dlg);
         },
         [](TfrmFltBase* f) {
             auto* dlg = static_cast<TfrmSupFltBase*>(f);
             // The editor fields are not members of the base class, so they are looked up by type.
             // findChild gives the first match, which is clear only while the panel has one box of
             // each kind.
             auto* item = dlg->pnlEditor->findChild<QComboBox*>();
             auto* vals = dlg->pnlEditor->findChild<QLineEdit*>();
             item->setCurrentText(QStringLiteral("奇号个数"));
             vals->setText("3");
             dlg->btnAdd->click();
             item->setCurrentText(QStringLiteral("大号个数"));
             vals->setText("1");
             dlg->btnAdd->click();
         },
         "E|0-1\r\n奇号个数:3\r\n大号个数:1", QStringLiteral("保留")},
        {"frmFzTestFlt", [] { return std::unique_ptr<TfrmFltBase>(new dvtest::TfrmIdxTestFlt); },
         [](TfrmFltBase* f) {
             auto* dlg = static_cast<dvtest::TfrmIdxTestFlt*>(f);
             dlg->cbxItem->setCurrentText(QStringLiteral("奇号个数"));
             dlg->SetValueText("0~2");
             dlg->btnAdd->click();
             dlg->cbxItem->setCurrentText(QStringLiteral("大号个数"));
             dlg->rdbDelete->setChecked(true);
             dlg->edtValue->setText("0");
             dlg->btnAdd->click();
         },
         "E|0-1\r\nK-奇号个数:0,1,2\r\nD-大号个数:0", QStringLiteral("滤除")},
    };
    for (const Base& b : bases) {
        SCOPED_TRACE(b.name.toStdString());
        ScriptedModal modal;
        dvtest::TIdxTestFilter filter;
        // The filter starts with a tolerance line and no condition. The dialog has to show it as a
        // ticked box and put it in front of the entered lines again.
        filter.FltText = "E|0-1";
        auto dlg = b.make();
        modal.onDialog([&](QDialog* d) {
            auto* f = static_cast<TfrmFltBase*>(d);
            EXPECT_EQ(f->windowTitle(), dvtest::kIdxTypeName);
            EXPECT_TRUE(f->chkCanErr->isChecked());
            b.enterLines(f);
            EXPECT_TRUE(hasContent(grab(f, b.name)));
            f->btnOK->click();
            return f->result();
        });
        // EditFilter opens the dialog, which runs the handler queued above, and after OK the new
        // text must be in the filter.
        ASSERT_TRUE(TfrmFltBase::EditFilter(filter, *dlg));
        EXPECT_EQ(filter.FltText, b.expected);
        ASSERT_TRUE(filter.Prepare());

        const QString file = dir.path() + "/" + b.name + ".flt";
        modal.answer(0, file);
        dlg->btnSave->click();
        EXPECT_EQ(modal.texts().last(), QStringLiteral("用户定义过滤条件保存成功!"));
        EXPECT_EQ(readGbk(file), "[过滤]\r\n" + dvtest::kIdxTypeName + "=" + QString(b.expected).replace("\r\n", ";") + "\r\n");

        // The second dialog gets its text from the saved file only, so a result equal to expected
        // covers the way through the file as well.
        auto again = b.make();
        modal.answer(0, file);
        again->btnLoad->click();
        EXPECT_EQ(again->SaveFilterText(), b.expected);
        again->pageFlt->setCurrentWidget(again->tabFltValidate);
        again->edtAChip->setText(bet);
        again->btnFltValidate->click();
        EXPECT_EQ(again->lblFltResult->text(), b.verdict);
        TAChipFunc::StrToBinChip(bet, FltChipF);
        TAChipFunc::BinChipToCodes(FltChipF, FltChipD);
        // GetErrCount takes the own range into account: in the first two rows one line is broken,
        // but 0-1 allows it and the count is 0. A count above zero must go with the verdict 滤除.
        EXPECT_EQ(filter.GetErrCount(TBetText(bet)) > 0, b.verdict == QStringLiteral("滤除"));
        if (b.name == "frmPlainTestFlt") {
            again->show(); // showing opens the first page
            EXPECT_EQ(again->pageFlt->currentIndex(), 0);
            again->pageFlt->setCurrentWidget(again->tabFltValidate);
            QApplication::processEvents();
            EXPECT_TRUE(hasContent(dvtest::grabToPng(again.get(), "frmFltBase_simulation")));
            again->hide();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Small pieces of the base

namespace {
// Refuses the first validation and accepts from the second on, while asked counts how often the
// base consulted it.
class TfrmRefusingFlt : public dvtest::TfrmPlainTestFlt {
public:
    bool ValidateSettings() override { return ++asked > 1; }
    int asked = 0;
};
} // namespace

TEST(FltDialogBase, ValidationRangeCombosAndCaption) {
    ScriptedModal modal;
    // the plain base asks the type before OK closes; the list bases do not
    TfrmRefusingFlt plain;
    plain.btnOK->click();
    EXPECT_TRUE(plain.Cancelled);
    plain.btnOK->click();
    EXPECT_FALSE(plain.Cancelled);
    EXPECT_EQ(plain.asked, 2);

    QComboBox combo;
    // The range may run up or down, and the entry equal to selected becomes current. From 5 down
    // to 1 the value 2 is at index 3; 9 does not occur in 2..4, so the index is -1. The rows share
    // one combo box, so each call has to replace the old entries.
    struct Case {
        int from, selected, to;
        QStringList items;
        int index;
    };
    const QList<Case> cases = {
        {0, 3, 5, {"0", "1", "2", "3", "4", "5"}, 3},
        {5, 2, 1, {"5", "4", "3", "2", "1"}, 3},
        {2, 9, 4, {"2", "3", "4"}, -1},
    };
    for (const Case& c : cases) {
        TfrmFltBase::FillRangeCombo(&combo, c.from, c.selected, c.to);
        QStringList items;
        for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(combo.currentIndex(), c.index);
    }

    dvtest::TfrmIdxTestFlt fz;
    EXPECT_EQ(fz.cbxMin->count(), 13);
    EXPECT_TRUE(fz.pnlRange->isHidden());
    fz.ShowRangeCombos(true);
    EXPECT_FALSE(fz.pnlRange->isHidden());
    TfrmFzFltBase bare;
    EXPECT_EQ(bare.windowTitle(), QStringLiteral("分组过滤"));
    EXPECT_TRUE(bare.CheckDuplicates);
    // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the parent of a
    // page's parent.
    EXPECT_EQ(bare.tabFilter->parentWidget()->parentWidget(), bare.pageFlt);
    EXPECT_EQ(bare.pageFlt->tabText(0), QStringLiteral(" 高级过滤设置 "));
    EXPECT_EQ(bare.pageFlt->tabText(1), QStringLiteral(" 模拟过滤 "));
    EXPECT_TRUE(bare.ControlsToLine().isEmpty()); // no head conversion given
    EXPECT_TRUE(modal.texts().isEmpty());
}
