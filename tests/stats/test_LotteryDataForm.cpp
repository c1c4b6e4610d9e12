// The draw-data window driven through its buttons, every question and file dialog answered
// through the modal seam.
#include "TfrmLotteryData.h"
#include "dv_plugin.h"
#include "dv_test_support.h"
#include "lotterydata_fixture.h"
#include "unt_Filter_Dll.h"
#include "unt_FltDialogHooks.h"
#include "unt_TextFile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using dv::TfrmLotteryData;

// Runs a real window on the fixture's test data. The helpers work through the window's own
// widgets, so a test takes the same route as a user's click or choice.
class LotteryDataForm : public dvtest::LotteryDataFixture {
protected:
    // The base comes first so that the test data is in place when the window is built. Processing
    // the pending events lets the window finish showing before a test asks for focus or
    // visibility.
    void SetUp() override {
        LotteryDataFixture::SetUp();
        form_ = std::make_unique<TfrmLotteryData>();
        form_->show();
        QApplication::processEvents();
    }
    // The reverse order of SetUp: the window goes before the data it works on. The media editor is
    // static and may hold a lambda with references to a test's local variables, so it must not
    // outlive the test.
    void TearDown() override {
        form_.reset();
        TfrmLotteryData::SetMediaEditor({});
        LotteryDataFixture::TearDown();
    }
    TfrmLotteryData& f() { return *form_; }
    // Translates the current row of the view into the record at the same position in the model.
    // Without a current row the result is an empty string.
    QString CurrentIssue() {
        const QModelIndex i = f().grdIssue->currentIndex();
        return i.isValid() ? f().Grid->Rows()[size_t(i.row())].LotIssue : QString();
    }
    void ChooseRow(int row) { f().grdIssue->setCurrentIndex(f().Grid->index(row, 0)); }
    // Splits the issue into its two boxes: "2024011" becomes year "2024" and number "011".
    void SetIssue(const QString& issue) {
        f().cbxYear->setCurrentText(issue.left(4));
        f().cbxNo->setCurrentText(issue.mid(4));
    }
    // value(0) gives a null pointer when the issue is not in the list, where indexing the empty
    // result would fail.
    void ChooseMediaIssue(const QString& issue) {
        f().lstMediaIssue->setCurrentItem(f().lstMediaIssue->findItems(issue, Qt::MatchExactly).value(0));
    }
    // Each entry becomes "name=bet text" in display order, so one comparison checks content and
    // sorting together.
    QStringList MediaList() {
        QStringList out;
        for (int i = 0; i < f().lvwMedia->topLevelItemCount(); ++i)
            out << f().lvwMedia->topLevelItem(i)->text(0) + "=" + f().lvwMedia->topLevelItem(i)->text(1);
        return out;
    }

    // Held by pointer so that a test can drop the window early, as the draw picker test does.
    std::unique_ptr<TfrmLotteryData> form_;
};

TEST_F(LotteryDataForm, ShowsTheDrawsNewestFirstAndTheChosenRowInThePanel) {
    EXPECT_EQ(f().windowTitle(), "彩票数据维护");
    EXPECT_EQ(f().pgcData->tabText(0), " 彩票期号与开奖 ");
    EXPECT_EQ(f().pgcData->tabText(1), " 媒体推荐投注 ");
    // The OK button belongs to picking a draw; here the window was opened for maintenance.
    EXPECT_FALSE(f().btnOK->isVisible());
    EXPECT_EQ(f().lblLotName->text(), "超级大乐透");
    QStringList captions;
    for (QPushButton* b : {f().btnAdd, f().btnSave, f().btnDelete, f().btnImport, f().btnExport, f().btnClear,
                           f().btnClose, f().btnHelp})
        captions << b->text();
    EXPECT_EQ(captions, QStringList({"添 加", "保 存", "删 除", "导 入", "导 出", "清 空", "关 闭", "帮 助"}));
    // Years from the first year of the game to next year ("today" is 2024-03-11 here).
    EXPECT_EQ(f().cbxYear->itemText(0), "2007");
    EXPECT_EQ(f().cbxYear->itemText(f().cbxYear->count() - 1), "2025");
    // All numbers from 001 to 999 are offered, whatever the year, which is the range the import
    // accepts too.
    EXPECT_EQ(f().cbxNo->count(), 999);
    EXPECT_EQ(f().cbxNo->itemText(0), "001");
    EXPECT_EQ(f().cbxNo->itemText(998), "999");
    QStringList heads;
    for (int c = 0; c < 4; ++c) heads << f().Grid->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(heads, QStringList({"彩票期号", "开奖日期", "开奖结果", "销售金额"}));
    // Ten draws, newest first, so row r holds issue 2024010 - r. The tests below rely on this when
    // they choose a row by number.
    ASSERT_EQ(f().Grid->rowCount(), 10);
    EXPECT_EQ(f().Grid->index(0, 0).data().toString(), "2024010");
    EXPECT_EQ(f().Grid->index(0, 1).data().toString(), "2024-03-09");
    // The grid column shows the front numbers alone; the back numbers appear in the panel below.
    EXPECT_EQ(f().Grid->index(0, 2).data().toString(), "06 08 18 29 34");
    EXPECT_EQ(f().Grid->index(0, 3).data().toInt(), 17000010);

    // Choosing a row must fill the whole panel, including the issue boxes, which GetIssueText puts
    // together again.
    ChooseRow(2);  // 2024008
    EXPECT_EQ(f().GetIssueText(), "2024008");
    EXPECT_EQ(f().dtpEndTime->date(), QDate(2024, 3, 7));
    EXPECT_EQ(f().edtResult->text(), "02 08 11 21 23");
    EXPECT_EQ(f().edtResult2->text(), "04 07");
    EXPECT_EQ(QStringList({f().edtSale->text(), f().edtCount1->text(), f().edtBonus1->text(), f().edtCount2->text(),
                           f().edtBonus2->text(), f().edtCount3->text()}),
              QStringList({"17000008", "2", "5000008", "18", "90008", "0"}));

    const QString png = dvtest::grabToPng(&f(), "lottery_data_draws");
    EXPECT_TRUE(dvtest::hasContent(png, 2000));
    f().ShowPage(TfrmLotteryData::PageMedia);
    // The page lists recommendations for the chosen issue, so one with entries is chosen before
    // the picture is taken.
    ChooseMediaIssue("2024005");
    EXPECT_TRUE(dvtest::hasContent(dvtest::grabToPng(&f(), "lottery_data_media"), 2000));
}

// Runs six faulty inputs through the Add button, then a good one, then the same issue a second
// time. A faulty input must give one warning, put the focus in the field at fault and add no row.
TEST_F(LotteryDataForm, AddChecksTheInputAndEntersTheDraw) {
    dvtest::ScriptedModal modal;
    SetIssue("2024011");
    f().dtpEndTime->setDate(QDate(2024, 3, 11));
    struct Bad {
        QLineEdit* edit;
        const char* text;
        QString message;
    };
    // Each entry spoils one field and names the message for it. An empty sales field is an error
    // here, although an empty figure in an import file counts as 0.
    const Bad bad[] = {
        {f().edtSale, "12.5", TfrmLotteryData::SaleNotIntegerText()},
        {f().edtSale, "", TfrmLotteryData::SaleNotIntegerText()},
        {f().edtBonus1, "五百万", "对不起，一等奖金必须为一不小于0的整数！"},
        {f().edtCount3, "-2", "对不起，三等奖个数必须为一不小于0的整数！"},
        {f().edtResult, "3 9 12 20 33", "对不起，开奖结果有误：前区必须是5个从小到大排列、互不相同的两位号码（01-35）！"},
        {f().edtResult2, "11 02", "对不起，开奖结果有误：后区必须是2个从小到大排列、互不相同的两位号码（01-12）！"},
    };
    // Both draw fields are made valid first, so that in each round the spoiled field is the one
    // thing wrong.
    f().edtResult->setText("03 09 12 20 33");
    f().edtResult2->setText("02 11");
    for (const Bad& b : bad) {
        // The good text is put back at the end of the round; left in place, a fault would be
        // reported again in the following rounds.
        const QString keep = b.edit->text();
        b.edit->setText(QString::fromUtf8(b.text));
        // Drops the messages of the round before, so the size check and index 0 refer to this
        // click.
        dv::TModalSeam::ClearLog();
        f().btnAdd->click();
        ASSERT_EQ(modal.texts().size(), 1) << b.text;
        EXPECT_EQ(modal.texts()[0], b.message) << b.text;
        EXPECT_EQ(modal.requests()[0].kind, dv::ModalKind::Warning);
        EXPECT_TRUE(b.edit->hasFocus()) << b.text;
        b.edit->setText(keep);
    }
    // Still the ten rows of the start: none of the six faulty inputs got through.
    EXPECT_EQ(f().Grid->rowCount(), 10);

    dv::TModalSeam::ClearLog();
    f().edtSale->setText("18000000");
    f().btnAdd->click();
    EXPECT_TRUE(modal.texts().isEmpty()) << modal.texts().join("|").toStdString();
    // The grid is reloaded after the add and the new issue becomes the current row, so the user
    // sees what was entered.
    EXPECT_EQ(f().Grid->rowCount(), 11);
    EXPECT_EQ(CurrentIssue(), "2024011");
    // The date field supplies a day without a time, so the new draw is stored at midnight.
    EXPECT_EQ(Rows("SELECT Result, Result2, Sale, EndTime FROM FL_Issue WHERE LotIssue = '2024011'"),
              QStringList({"03 09 12 20 33|02 11|18000000|2024-03-11 00:00:00"}));
    // The statistics row exists at once, without a separate rebuild.
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_KJStat WHERE LotIssue = '2024011'", -1), 1);
    EXPECT_TRUE(f().DataChanged());

    // The same issue again.
    f().btnAdd->click();
    // The log was cleared before the successful add, which left no message, so this one text comes
    // from the second click.
    EXPECT_EQ(modal.texts(), QStringList({TfrmLotteryData::AddFailedText()}));
    EXPECT_EQ(f().Grid->rowCount(), 11);
}

// Saving writes the panel back to the chosen row. The issue in the panel must match that row, so a
// save can neither rename a draw nor overwrite it with another one's data.
TEST_F(LotteryDataForm, SaveChangesOnlyTheChosenRowAndKeepsItChosen) {
    dvtest::ScriptedModal modal;
    ChooseRow(2);  // 2024008, drawn at 20:00
    // Changes one front number, 23 to 24, and a third-grade figure; the other fields keep what the
    // row put there.
    f().edtResult->setText("02 08 11 21 24");
    f().edtCount3->setText("33");
    f().btnSave->click();
    EXPECT_TRUE(modal.texts().isEmpty()) << modal.texts().join("|").toStdString();
    EXPECT_EQ(f().grdIssue->currentIndex().row(), 2);
    EXPECT_EQ(CurrentIssue(), "2024008");
    // The time 20:00:00 must survive, although the panel edits the day alone. Taking the date from
    // the field as it is would move the draw to midnight.
    EXPECT_EQ(Rows("SELECT Result, Count3, EndTime FROM FL_Issue WHERE LotIssue = '2024008'"),
              QStringList({"02 08 11 21 24|33|2024-03-07 20:00:00"}));
    ExpectDerivedAsFullRebuild("saved in the window");

    // Another issue typed into the panel is not written over the chosen row.
    const QStringList before = Draws();
    // Row 2 is still chosen while the panel now names 2024011. The refusal mentions both issues
    // and points to the Add button.
    SetIssue("2024011");
    f().btnSave->click();
    EXPECT_EQ(modal.texts().value(0),
              TfrmLotteryData::SaveFailedText() + "\r\n所选记录是第 2024008 期，输入的期号是第 2024011 期；新的一期请用“添 加”。");
    EXPECT_EQ(Draws(), before);
}

// Deleting and clearing each run twice, first answered No and then Yes, to show that a No leaves
// the data as it was.
TEST_F(LotteryDataForm, DeleteAndClearAskFirst) {
    dvtest::ScriptedModal modal;
    ChooseRow(4);  // 2024006
    // The answer is queued before the click, because the question appears while the click is being
    // handled.
    modal.answer(QMessageBox::No);
    f().btnDelete->click();
    EXPECT_EQ(modal.texts(), QStringList({"确实要删除第 [2024006] 期彩票期号和开奖数据吗？\r\n"
                                          "注意：彩票期号及相关数据删除后将无法恢复，请谨慎使用！"}));
    EXPECT_EQ(f().Grid->rowCount(), 10);
    modal.answer(QMessageBox::Yes);
    f().btnDelete->click();
    EXPECT_EQ(f().Grid->rowCount(), 9);
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_Issue WHERE LotIssue = '2024006'", -1), 0);
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_KJStat WHERE LotIssue = '2024006'", -1), 0);
    // Row 4 held 2024006. With that row gone the older 2024005 moves up into its place, so the
    // selection stays at the same height in the list.
    EXPECT_EQ(CurrentIssue(), "2024005");  // the same row position

    dv::TModalSeam::ClearLog();
    modal.answer(QMessageBox::No);
    f().btnClear->click();
    EXPECT_EQ(modal.texts(), QStringList({"确实要删除 [超级大乐透] 全部彩票期号和开奖数据吗？\r\n"
                                          "注意：彩票期号及相关数据删除后将无法恢复，请谨慎使用！"}));
    EXPECT_EQ(modal.requests()[0].kind, dv::ModalKind::Question);
    EXPECT_EQ(f().Grid->rowCount(), 9);
    modal.answer(QMessageBox::Yes);
    f().btnClear->click();
    EXPECT_EQ(f().Grid->rowCount(), 0);
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_KJStat", -1), 0);
    // The recommendations are the user's own: they stay, waiting for their draws.
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_MediaCommend WHERE MatchNum IS NULL", -1), 3);
    // The issue list on the media page follows the draws, so it is empty even though three
    // recommendations are still stored.
    EXPECT_EQ(f().lstMediaIssue->count(), 0);
    // Nothing chosen: nothing to delete, nothing asked.
    dv::TModalSeam::ClearLog();
    f().btnDelete->click();
    EXPECT_TRUE(modal.texts().isEmpty());
}

// Each round queues a path for the file dialog, clicks, and looks at two requests: the dialog
// itself and the report after it.
TEST_F(LotteryDataForm, ImportAndExportThroughTheFileDialogs) {
    dvtest::ScriptedModal modal;
    const QString good = WriteFile("good.txt", dv::TTextFile::ToGbk("[超级大乐透]\r\n"
                                                                    "2024010,2024-03-09,06 08 18 29 34 + 09 11\r\n"
                                                                    "2024011,2024-03-11,03 09 12 20 33 + 02 11\r\n"));
    modal.answer(0, good);
    f().btnImport->click();
    ASSERT_EQ(modal.requests().size(), 2u);
    EXPECT_EQ(modal.requests()[0].kind, dv::ModalKind::OpenFile);
    EXPECT_EQ(modal.requests()[0].filter, "文本文件(*.txt);;所有文件(*.*)");
    // The file holds 2024010, which exists, and 2024011, which is new: one imported and one
    // skipped, both told to the user.
    EXPECT_EQ(modal.texts()[1], "开奖记录导入完毕，本次共成功导入 1 条记录！\r\n另有 1 条记录的期号已经存在，没有导入。");
    EXPECT_EQ(f().Grid->rowCount(), 11);
    // The media page must learn of the new issue too and list it at the top, without being opened
    // again.
    EXPECT_EQ(f().lstMediaIssue->item(0)->text(), "2024011");

    dv::TModalSeam::ClearLog();
    const QString bad = WriteFile("bad.txt", dv::TTextFile::ToGbk("[x]\r\n2024012,2024-03-13,03 09 12 20 33 + 02 11\r\n"
                                                                  "2024013,2024-03-16,03 09 12 20 + 02 11\r\n"));
    modal.answer(0, bad);
    f().btnImport->click();
    EXPECT_EQ(modal.texts().value(1), "开奖记录导入失败，文件中有错误的数据行，本次没有导入任何记录：\r\n"
                                      "第 3 行：前区必须是5个从小到大排列、互不相同的两位号码（01-35）");
    EXPECT_EQ(f().Grid->rowCount(), 11);
    dv::TModalSeam::ClearLog();
    f().btnImport->click();  // the file dialog cancelled
    // No answer is queued, so the dialog counts as cancelled. The single logged text is the
    // dialog's own; a cancelled import gives no report.
    EXPECT_EQ(modal.texts().size(), 1);
    dv::TModalSeam::ClearLog();
    // A path that does not exist gets past the dialog and fails on reading, which is shown as an
    // error and not as bad lines.
    modal.answer(0, dir_.path() + "/gone.txt");
    f().btnImport->click();
    ASSERT_EQ(modal.requests().size(), 2u);
    EXPECT_EQ(modal.requests()[1].kind, dv::ModalKind::Error);
    EXPECT_EQ(modal.texts()[1], "无法读取文件：" + dir_.path() + "/gone.txt");

    // action is the object name of the menu entry and name the file name suggested in the dialog.
    struct Export {
        const char* action;
        const char* name;
        const char* report;
        const char* firstLine;
    };
    // Both kinds of tail export suggest the same file name, so it is the first line that tells
    // them apart. All three report 11 rows, since the imported 2024011 has a draw as well.
    const Export exports[] = {
        {"mnuExportRecords", "超级大乐透开奖记录.txt", "开奖记录导出完毕，本次共成功保存 11 条记录！", "[超级大乐透]"},
        {"mnuExportTails", "超级大乐透开奖号码尾数记录.txt", "开奖记录尾数导出完毕，本次共成功保存 11 条记录！", "2491541"},
        {"mnuExportIssueTails", "超级大乐透开奖号码尾数记录.txt", "开奖记录尾数导出完毕，本次共成功保存 11 条记录！",
         "2024001  2024-02-29  2491541"},
    };
    QStringList items;
    for (QAction* a : f().popExport->actions()) items << a->text();
    EXPECT_EQ(items, QStringList({"导出开奖号码记录", "导出开奖号码尾数", "导出期号、开奖尾数"}));
    for (const Export& e : exports) {
        dv::TModalSeam::ClearLog();
        const QString target = dir_.path() + "/" + e.action;  // no extension: ".txt" is added
        modal.answer(0, target);
        // The entry is found by its object name, so this lookup does not depend on the visible
        // captions or their order.
        f().popExport->findChild<QAction*>(e.action)->trigger();
        ASSERT_EQ(modal.requests().size(), 2u) << e.action;
        EXPECT_EQ(modal.requests()[0].kind, dv::ModalKind::SaveFile);
        EXPECT_EQ(modal.requests()[0].fileName, QString::fromUtf8(e.name));
        EXPECT_EQ(modal.requests()[0].filter, "文本文件(*.txt)");
        EXPECT_EQ(modal.texts()[1], QString::fromUtf8(e.report));
        // Reading from the path with ".txt" also proves that the extension was added, because the
        // dialog answer had none.
        const QStringList lines = dv::TTextFile::SplitLines(dv::TTextFile::ReadGbk(target + ".txt"));
        EXPECT_EQ(lines.value(0), QString::fromUtf8(e.firstLine)) << e.action;
    }
    // An existing file is only overwritten after a Yes.
    dv::TModalSeam::ClearLog();
    // The loop above already wrote mnuExportTails.txt. The two queued answers are used in turn:
    // the path for the file dialog, then No for the overwrite question.
    modal.answer(0, dir_.path() + "/mnuExportTails.txt").answer(QMessageBox::No);
    f().popExport->findChild<QAction*>("mnuExportTails")->trigger();
    // The dialog and the question, and no third request: after a No there is no success report.
    EXPECT_EQ(modal.requests().size(), 2u);
    EXPECT_TRUE(modal.texts()[1].startsWith("该文件已经存在,确实要覆盖吗？"));
}

TEST_F(LotteryDataForm, MediaPageAddsEditsDeletesAndClearsRecommendations) {
    dvtest::ScriptedModal modal;
    f().ShowPage(TfrmLotteryData::PageMedia);
    // Without a chosen issue there is nothing to attach a recommendation to. Edit stays disabled
    // even after an issue is chosen, until an entry is selected.
    EXPECT_FALSE(f().btnMediaAdd->isEnabled());
    EXPECT_EQ(f().lstMediaIssue->item(0)->text(), "2024010");
    ChooseMediaIssue("2024005");
    EXPECT_EQ(f().edtMediaIssue->text(), "2024005");
    EXPECT_EQ(MediaList(), QStringList({"周刊=05 06 07 08 09 + 11 12", "晚报=01 09 19 20 31 32 + 02 03"}));
    EXPECT_TRUE(f().btnMediaAdd->isEnabled());
    EXPECT_FALSE(f().btnMediaEdit->isEnabled());

    // Without the dialog installed the button says so.
    f().btnMediaAdd->click();
    EXPECT_EQ(modal.texts(), QStringList({TfrmLotteryData::MediaEditorMissingText()}));

    // The dialog stand-in answers what a user types into it.
    std::deque<dv::TMediaBetEdit> answers;
    QList<dv::TMediaBetEdit> asked;
    TfrmLotteryData::SetMediaEditor([&](dv::TMediaBetEdit& e, QWidget*) {
        // Keeps a copy of what the window passed in before it is overwritten, so the test can
        // check how the dialog was prefilled.
        asked << e;
        if (answers.empty()) return false;
        // Whether the name can be edited is the window's decision. It is saved across the
        // assignment so that an answer cannot change it.
        const bool nameEditable = e.NameEditable;
        e = answers.front();
        e.NameEditable = nameEditable;
        answers.pop_front();
        return true;
    });
    // Its fourth value is true, unlike in the next two, and the entry is stored as 体坛_6. The 6
    // equals the bet count: six front numbers give six ways to choose five, times one way for the
    // two back numbers.
    answers.push_back({"体坛", "01 09 19 20 30 33 + 02 11", true, true});
    answers.push_back({"周刊", "01 02 03 04 05 + 01 02", true, false});  // the name is taken
    answers.push_back({"", "01 02 03 04 05 + 01 02", true, false});
    dv::TModalSeam::ClearLog();
    f().btnMediaAdd->click();
    f().btnMediaAdd->click();
    f().btnMediaAdd->click();
    // Three clicks give two messages: the first add works, the second meets a name already used
    // for this issue, and the third has no name.
    EXPECT_EQ(modal.texts(), QStringList({TfrmLotteryData::MediaAddFailedText(), "对不起，请输入媒体名称！"}));
    EXPECT_EQ(MediaList(), QStringList({"体坛_6=01 09 19 20 30 33 + 02 11", "周刊=05 06 07 08 09 + 11 12",
                                        "晚报=01 09 19 20 31 32 + 02 03"}));
    // The new entry is scored at once. All five drawn front numbers and both back numbers are in
    // the bet, hence 7 hits in total and 5 in the front zone.
    EXPECT_EQ(Rows("SELECT FsCount, MatchNum, BaseHit FROM FL_MediaCommend WHERE MediaName = '体坛_6'"),
              QStringList({"6|7|5"}));

    // Editing keeps the name and reopens the hits, which are computed again at once.
    f().lvwMedia->topLevelItem(2)->setSelected(true);
    f().lvwMedia->setCurrentItem(f().lvwMedia->topLevelItem(2));
    answers.push_back({"ignored", "11 12 13 14 15 + 05 06", true, true});
    f().btnMediaEdit->click();
    EXPECT_FALSE(asked.last().NameEditable);
    EXPECT_EQ(asked.last().MediaName, "晚报");
    EXPECT_EQ(asked.last().ChipText, "01 09 19 20 31 32 + 02 03");
    EXPECT_EQ(Rows("SELECT Commend, FsCount, MatchNum, BaseHit FROM FL_MediaCommend "
                   "WHERE LotIssue = '2024005' AND MediaName = '晚报'"),
              QStringList({"11 12 13 14 15 + 05 06|1|0|0"}));
    ExpectDerivedAsFullRebuild("media edited in the window");

    // Delete asks, then takes every selected row.
    dv::TModalSeam::ClearLog();
    // Drops the selection left by the edit, so exactly the first and the third entry are selected
    // and the question speaks of 2.
    f().lvwMedia->clearSelection();
    f().lvwMedia->topLevelItem(0)->setSelected(true);
    f().lvwMedia->topLevelItem(2)->setSelected(true);
    // The No belongs to the first click and the Yes to the second.
    modal.answer(QMessageBox::No).answer(QMessageBox::Yes);
    f().btnMediaDelete->click();
    EXPECT_EQ(MediaList().size(), 3);
    f().btnMediaDelete->click();
    EXPECT_EQ(modal.texts(), QStringList({"确实要删除选中的 2 条媒体数据吗？", "确实要删除选中的 2 条媒体数据吗？"}));
    EXPECT_EQ(MediaList(), QStringList({"周刊=05 06 07 08 09 + 11 12"}));

    dv::TModalSeam::ClearLog();
    modal.answer(QMessageBox::Yes);
    f().btnMediaClear->click();
    EXPECT_EQ(modal.texts(), QStringList({TfrmLotteryData::MediaClearText()}));
    EXPECT_EQ(modal.requests()[0].caption, "系统提示");
    EXPECT_TRUE(MediaList().isEmpty());
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_MediaCommend WHERE LotIssue = '2024005'", -1), 0);
    // Clearing covers the chosen issue alone: the recommendation of another issue is still there.
    EXPECT_EQ(db_->QueryInt("SELECT COUNT(*) FROM FL_MediaCommend", -1), 1);
}

TEST_F(LotteryDataForm, PicksADrawForTheFilterDialogsAndPlugins) {
    // The services open a window of their own, so the one made by SetUp is not needed here.
    form_.reset();
    dvtest::ScriptedModal modal;
    // Registers both the draw picker of the filter dialogs and the plug-in service; the calls
    // below go through those hooks and not straight to the window.
    TfrmLotteryData::InstallServices();
    // OK on the third row hands over its draw; closing hands over nothing.
    modal.onDialog([this](QDialog* d) {
        auto* form = qobject_cast<TfrmLotteryData*>(d);
        // isHidden() looks at the button's own state, so the check also holds when the dialog is
        // not on the screen.
        EXPECT_TRUE(form && !form->btnOK->isHidden());
        EXPECT_EQ(form->pgcData->currentIndex(), TfrmLotteryData::PageIssue);
        form->grdIssue->setCurrentIndex(form->Grid->index(2, 0));
        form->btnOK->click();
        // Hands back the result that the button click left in the dialog, so accepting or
        // rejecting is decided by the window's code and not by the test.
        return d->result();
    });
    modal.onDialog([](QDialog* d) {
        qobject_cast<TfrmLotteryData*>(d)->btnClose->click();
        return d->result();
    });
    // The scripted dialogs are used in the order they were queued. The first takes row 2, issue
    // 2024008, and the draw comes back with front and back numbers joined by " + ".
    EXPECT_EQ(dv::TFltDialogHooks::PickDraw(), "02 08 11 21 23 + 04 07");
    EXPECT_EQ(dv::TFltDialogHooks::PickDraw(), "");
    // Service 2006 of the plug-ins opens the same window.
    modal.onDialog([](QDialog* d) {
        qobject_cast<TfrmLotteryData*>(d)->btnOK->click();
        return d->result();
    });
    // No row is chosen by the script, so OK hands over the row that is current on opening: the
    // newest draw, 2024010.
    EXPECT_EQ(dv::TDllFilter::CommCall(DV_COMM_SELECT_DRAW, {}, {}, 0), "06 08 18 29 34 + 09 11");
    EXPECT_EQ(modal.requests().size(), 3u);
    // An undrawn issue has no draw to hand over.
    ASSERT_TRUE(db_->ExecSQL("INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('2024011', '2024-03-11 20:00:00')"));
    modal.onDialog([](QDialog* d) {
        qobject_cast<TfrmLotteryData*>(d)->btnOK->click();
        return d->result();
    });
    // The inserted 2024011 is now the newest and therefore the current row. OK on it gives the
    // same empty string as closing the window.
    EXPECT_EQ(TfrmLotteryData::SelectDraw(), "");
    // Both hooks are static and would stay installed for later tests, so they are taken out again.
    dv::TFltDialogHooks::SetDrawPicker({});
    dv::TDllFilter::SetCommHandler(DV_COMM_SELECT_DRAW, {});
}

} // namespace
