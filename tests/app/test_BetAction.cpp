// The bet action on the real main window: balls clicked, methods chosen, "投注 >>" pressed.
#include "TfraBetPage.h"
#include "TfraBitChip.h"
#include "TfraLotFsChip.h"
#include "TfraResultSide.h"
#include "TfrmFZDJSet.h"
#include "TfrmMain.h"
#include "TfrmProgress.h"
#include "unt_WheelMatrix.h"
#include "unt_AppPath.h"
#include "unt_Chip.h"
#include "unt_ChipStream.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"
#include "unt_UnDoList.h"
#include "dv_test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <bit>
#include <stdexcept>

namespace {

using dv::TfraBetPage;
using dv::TfrmMain;

// Presses the bet button of a real main window and checks that the result stream, the result list,
// the status label and the message boxes agree. SetUp builds a new window over a fresh copy of the
// draw database. A bet test then selects numbers, picks a method page, calls pressBet and reads
// the outcome through result(), the list helpers and the scripted modal log. The tests also touch
// globals such as CurIssue, CurChipText and ShowChipInfo, which outlive a single window.
class BetAction : public ::testing::Test {
protected:
    // The files have to be in place before TfrmMain is constructed, because the issue list checked
    // by the tests is already filled when the window comes up.
    void SetUp() override {
        // The shipped draw history, so the issue list is the real one.
        const QString data = dv::TAppPath::ProgramFolder() + "/data";
        QDir().mkpath(data);
        // QFile::copy refuses to overwrite, so a database left by an earlier test has to go first
        // or the copy below fails.
        QFile::remove(data + "/dazezo.db");
        ASSERT_TRUE(QFile::copy(QStringLiteral(DV_BIN_DIR) + "/data/dazezo.db", data + "/dazezo.db"));
        // Each window starts from the default bet page, not from the last window's project.
        QFile::remove(dv::TAppPath::ProgramFolder() + "/LastProj.tmp");
        w = std::make_unique<TfrmMain>();
        w->show();
        QApplication::processEvents();
        page = w->BetPage();
        // Boxes logged while the window started are dropped, so a test sees only those it causes
        // itself.
        dv::TModalSeam::ClearLog();
    }
    // The window is destroyed here, while the modal member still exists; page dangles from this
    // point on.
    void TearDown() override {
        w->hide();
        w.reset();
    }

    // Zone 1 is the front area and zone 2 the back area. A click toggles a ball, so clicking one
    // that is already selected takes it out again.
    void clickBalls(int zone, std::initializer_list<int> numbers) {
        for (int n : numbers) QTest::mouseClick(page->fraChip->Ball(zone, n), Qt::LeftButton);
    }
    // The click runs the whole bet synchronously, boxes included; the event loop is then turned
    // once so that queued widget updates land before the checks.
    void pressBet() {
        auto* btn = w->findChild<QPushButton*>("btnChip");
        ASSERT_NE(btn, nullptr);
        btn->click();
        QApplication::processEvents();
    }
    QString status() const { return w->findChild<QLabel*>("stpChip")->text(); }
    TChipStream& result() const { return *w->Context().ResultStream; }
    QString listCount() const { return w->ResultSide()->lblResultCount->text(); }
    int listRows() const { return w->ResultSide()->lstResult->model()->rowCount(); }
    // Column 1 of the list model holds the bet text; row counts from 0.
    QString listText(int row) const {
        QAbstractItemModel* m = w->ResultSide()->lstResult->model();
        return m->data(m->index(row, 1)).toString();
    }
    // The empty check is needed because last() may not be called on an empty list.
    QString lastText() const { return modal.texts().isEmpty() ? QString() : modal.texts().last(); }

    // Declared before the window pointer, so it is constructed earlier and destroyed later than
    // the window whose dialogs it answers.
    dvtest::ScriptedModal modal;
    std::unique_ptr<TfrmMain> w;
    // Not owned: it belongs to the window in w and is fetched anew in SetUp.
    TfraBetPage* page = nullptr;
};

// Builds the complete box text, so tests compare it exactly. The summary counts the bets of the
// full compound, while n is what the chosen method left of them.
QString infoText(const QString& summary, qint64 n) {
    return QStringLiteral("投注原式：") + summary + QStringLiteral("\r\n处理后为：") + QString::number(n)
         + QStringLiteral(" 注\r\n\r\n您可以使用条件过滤对投注结果进行进一步优化。");
}

TEST_F(BetAction, ClickedBallsExpandByEveryChosenMethod) {
    ASSERT_GT(page->cbxIssue->count(), 100);
    EXPECT_EQ(CurIssue, page->cbxIssue->currentText());
    clickBalls(1, {1, 2, 3, 4, 5, 6, 7});
    clickBalls(2, {1, 2});
    // Five of 7 front numbers give 21 combinations and two of 2 back numbers give 1, so 21 x 1
    // bets.
    EXPECT_EQ(status(), QStringLiteral("原式：7 个前区号码，2 个后区号码，共 21 注"));
    EXPECT_EQ(CurChipText, "01 02 03 04 05 06 07 + 01 02");

    // Plain banker-less expansion.
    pressBet();
    EXPECT_EQ(listCount(), "21");
    EXPECT_EQ(listRows(), 21);
    EXPECT_EQ(listText(0), "01 02 03 04 05 + 01 02");
    EXPECT_EQ(result().TotalBets, 21);
    EXPECT_EQ(result().RecordCount, 21);
    EXPECT_EQ(result().GetChipText(0), "01 02 03 04 05 + 01 02");
    EXPECT_EQ(lastText(), infoText(QStringLiteral("7 个前区号码，2 个后区号码，共 21 注"), 21));
    EXPECT_EQ(modal.requests().last().kind, dv::ModalKind::Info);
    EXPECT_TRUE(w->Action("actUnDo")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Two bankers: the other three front numbers of each bet come from the remaining five.
    page->edtPTDT->setText("01 02");
    pressBet();
    // Choosing 3 of the remaining 5 front numbers gives 10 bets.
    EXPECT_EQ(result().TotalBets, 10);
    TArrBinChipF bets = result().ReadAllChips();
    // Front number n sits in bit n-1 of the chip, so 0x03 tests for 01 and 02 together.
    for (const TBinChipF& b : bets) EXPECT_EQ(b[0] & 0x03, 0x03);

    // The full-combination page.
    page->pageChipMode->setCurrentIndex(3);
    EXPECT_EQ(page->lblChipMod->text(), QStringLiteral("全排列(中5保5)"));
    pressBet();
    // The banker text is still in its edit, but this page ignores it and gives all 21 bets again.
    EXPECT_EQ(result().TotalBets, 21);

    // The shrink page on ten front numbers: fewer bets than the 252 of the full expansion, and
    // every 5 of the 10 numbers still meets a bet in at least 4.
    clickBalls(1, {8, 9, 10});
    page->pageChipMode->setCurrentIndex(1);
    page->cbxBZSS->setCurrentText("中5保4");
    // Clearing here limits the download check below to the boxes of this one press.
    dv::TModalSeam::ClearLog();
    pressBet();
    const int shrunk = result().TotalBets;
    EXPECT_GT(shrunk, 0);
    EXPECT_LT(shrunk, 252);
    EXPECT_EQ(lastText(), infoText(QStringLiteral("10 个前区号码，2 个后区号码，共 252 注"), shrunk));
    for (const QString& t : modal.texts()) EXPECT_FALSE(t.contains(QStringLiteral("下载"))) << t.toStdString();

    dvtest::grabToPng(w.get(), "bet_action_main_window");
}

TEST_F(BetAction, AMissingWheelIsMadeWithProgressInsteadOfADownload) {
    // 13 numbers, 5 drawn, 4 kept: no shipped file for it.
    const dv::TWheelKey key{5, 13, 5, 4};
    // A wheel made by an earlier run would be found again and the generation skipped, so the user
    // copy is removed and the next line confirms that no other copy exists.
    QFile::remove(dv::TWheelMatrix::UserPath(key));
    ASSERT_TRUE(dv::TWheelMatrix::Locate(key).isEmpty());
    clickBalls(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    clickBalls(2, {1, 2});
    page->pageChipMode->setCurrentIndex(1);
    page->cbxBZSS->setCurrentText("中5保4");
    pressBet();
    EXPECT_TRUE(QFileInfo::exists(dv::TWheelMatrix::UserPath(key)));
    const int bets = result().TotalBets;
    ASSERT_GT(bets, 0);
    // 1287 is the full expansion, 5 chosen out of 13, so a working wheel must stay below it.
    EXPECT_LT(bets, 1287);
    EXPECT_EQ(lastText(), infoText(QStringLiteral("13 个前区号码，2 个后区号码，共 1287 注"), bets));
    for (const dv::ModalRequest& r : modal.requests()) EXPECT_NE(r.kind, dv::ModalKind::Question);
    EXPECT_FALSE(dv::TfrmProgress::Instance()->isVisible());
    // Every 5 of the 13 numbers meet some bet in at least 4 of them.
    std::vector<uint64_t> fronts;
    // The low 35 bits of the mask are the front numbers; the AND strips the back numbers so they
    // can't count as hits.
    for (const TBinChipF& b : result().ReadAllChips()) fronts.push_back(ChipMask(b) & ((1ull << 35) - 1));
    int uncovered = 0;
    // Walks all 8192 subsets of the 13 numbers as bit masks and keeps the 1287 with exactly five
    // bits, each standing for one possible draw.
    for (uint32_t m = 0; m < (1u << 13); ++m) {
        if (std::popcount(m) != 5) continue;
        bool met = false;
        // The common bits are the numbers hit: bet 01 02 03 04 05 against draw 01 02 03 04 13
        // shares four and covers it.
        for (uint64_t f : fronts) met = met || std::popcount(f & m) >= 4;
        uncovered += !met;
    }
    EXPECT_EQ(uncovered, 0);
}

TEST_F(BetAction, RefusedSettingsChangeNothingAndTakeNoUndoStep) {
    clickBalls(1, {1, 2, 3, 4, 5, 6});
    clickBalls(2, {1, 2});
    pressBet();
    ASSERT_EQ(result().TotalBets, 6);
    // Taken after one successful bet, this is the undo position that every refused press below
    // must leave alone.
    const int top = w->Context().UnDoList->Top;

    // The cases share one window and run in order, each starting from the controls the case before
    // left. Reordering them can change which message appears.
    struct Case {
        const char* name;
        // Runs when the loop reaches the case, not while the table is built.
        std::function<void()> arrange;
        QString message;
    } cases[] = {
        {"cold numbers missing",
         [&] {
             page->pageChipMode->setCurrentIndex(2);
             page->rdbCoolImmit->setChecked(true);
             page->edtCoolImmit->clear();
         },
         QStringLiteral("对不起，投注条件设置错误或不完整！")},
        {"cold numbers inside the compound",
         [&] { page->edtCoolImmit->setText("01 20 21:0-2"); },
         QStringLiteral("对不起，所选冷号不能包含投注复式中的投注结果！\r\n\r\n投注复式: 01 02 03 04 05 06 + 01 02\r\n冷号复式: 01 20 21")},
        {"banker outside the compound",
         [&] {
             page->pageChipMode->setCurrentIndex(0);
             page->rdbPTDT->setChecked(true);
             page->edtPTDT->setText("20");
         },
         QStringLiteral("对不起，投注条件设置错误！\r\n\r\n[原因分析]\r\n1、选择的胆必须被包含在原投注复式中。\r\n2、胆的个数太大。")},
        {"one back number",
         [&] {
             page->pageChipMode->setCurrentIndex(0);
             // Ball 2 is already selected, so this click removes it and leaves one back number.
             // The outside banker 20 is still entered, yet the back area message is expected, so
             // the compound has to be checked before the bankers.
             QTest::mouseClick(page->fraChip->Ball(2, 2), Qt::LeftButton);
         },
         QStringLiteral("对不起，[后区]投注复式错误！")},
        {"nothing selected",
         [&] { page->fraChip->ClearAll(); },
         QStringLiteral("对不起，投注复式错误！")},
        {"positional entry with the shrink page",
         [&] {
             page->pageCode->setCurrentIndex(1);
             page->fraBitChip->SetChipText("01,02,03,04,05,06,07");
             page->pageChipMode->setCurrentIndex(1);
         },
         QStringLiteral("对不起，位势选号不能跟缩水投注组合使用！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Cleared after arrange, so the single box counted below can only come from the press.
        dv::TModalSeam::ClearLog();
        pressBet();
        // Fatal on purpose: the next lines index element 0, which must exist.
        ASSERT_EQ(modal.texts().size(), 1);
        EXPECT_EQ(modal.texts()[0], c.message);
        EXPECT_EQ(modal.requests()[0].kind, dv::ModalKind::Warning);
        EXPECT_EQ(result().TotalBets, 6);
        EXPECT_EQ(result().RecordCount, 6);
        EXPECT_EQ(w->Context().UnDoList->Top, top);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The list still shows the bets it showed.
        EXPECT_EQ(listRows(), 6);
        EXPECT_EQ(listText(0), "01 02 03 04 05 + 01 02");
    }
    EXPECT_EQ(listCount(), "6");
}

TEST_F(BetAction, OverlayGroupsFromTheirDialogShapeTheBets) {
    clickBalls(1, {1, 2, 3, 4, 5, 6, 7, 8});
    clickBalls(2, {1, 2});
    // The handler has to be registered before the click, because the dialog is modal and the click
    // returns only once it is closed.
    modal.onDialog([](QDialog* d) {
        auto* fz = static_cast<dv::TfrmFZDJSet*>(d);
        fz->fraChip->SetFrontText("01 02 03");
        fz->cbxMin->setCurrentText("1");
        fz->cbxMax->setCurrentText("1");
        fz->btnAdd->click();
        fz->btnOK->click();
        return int(QDialog::Accepted);
    });
    page->btnFZDJ->click();
    EXPECT_EQ(page->edtFZDJ->text(), "01 02 03:1-1");
    EXPECT_EQ(page->lblChipMod->text(), QStringLiteral("分组叠加(中5保5)"));
    pressBet();
    // Exactly one of 01-03 and four of 04-08 in every bet: 3 x 5 of them.
    EXPECT_EQ(result().TotalBets, 15);
    // Bits 0 to 2 are 01, 02 and 03, and the group 1-1 allows exactly one of them.
    for (const TBinChipF& b : result().ReadAllChips()) EXPECT_EQ(std::popcount(unsigned(b[0] & 0x07)), 1);
    EXPECT_EQ(listCount(), "15");
    EXPECT_EQ(lastText(), infoText(QStringLiteral("8 个前区号码，2 个后区号码，共 56 注"), 15));
}

// A project whose expansion throws.
class ThrowingChip : public TChip {
public:
    // Throws before any bet is produced; the text of the exception must reappear in the error box.
    int64_t Execute() override { throw std::runtime_error("disk full"); }
};

TEST_F(BetAction, ErrorsOfTheExpansionAreShownAndTheCursorComesBack) {
    clickBalls(1, {1, 2, 3, 4, 5});
    clickBalls(2, {1, 2});
    // Swapped in after the balls are selected. The press has to run the object held by the
    // context, or the exception would not occur.
    w->Context().Chip = std::make_unique<ThrowingChip>();
    pressBet();
    EXPECT_EQ(lastText(), QStringLiteral("执行投注操作时出错：disk full"));
    EXPECT_EQ(listCount(), "0");
    EXPECT_EQ(result().TotalBets, 0);
    // The wait cursor must be taken back on the exception path too, or the application would keep
    // it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(status(), QStringLiteral("原式：5 个前区号码，2 个后区号码，共 1 注"));
}

TEST_F(BetAction, WithoutChipInfoASuccessfulBetShowsNoBox) {
    // The flag is global, so its value is saved and put back before the checks and can't leak into
    // other tests.
    const bool saved = ShowChipInfo;
    ShowChipInfo = false;
    page->fraChip->SetChipText("01 02 03 04 05 06 + 01 02 03");
    pressBet();
    ShowChipInfo = saved;
    EXPECT_TRUE(modal.texts().isEmpty());
    // Five of 6 front numbers give 6 and two of 3 back numbers give 3, so 18 bets.
    EXPECT_EQ(listCount(), "18");
    EXPECT_EQ(result().TotalBets, 18);
    EXPECT_EQ(status(), QStringLiteral("原式：6 个前区号码，3 个后区号码，共 18 注"));
}

TEST_F(BetAction, NumberActionsReachTheBallGrid) {
    w->RunAction("actCodeSelectAll");
    EXPECT_EQ(dv::TfraLotFsChip::ReadNumbers(page->fraChip->GetFrontText()).size(), 35);
    EXPECT_TRUE(status().startsWith(QStringLiteral("原式：35 个前区号码，12 个后区号码")));
    w->RunAction("actCodeClearAll");
    EXPECT_EQ(page->fraChip->GetChipText(), "");
    w->RunAction("actCodeRandom");
    // The random action selects a compound, not a single bet: 16 front and 8 back numbers.
    EXPECT_EQ(dv::TfraLotFsChip::ReadNumbers(page->fraChip->GetFrontText()).size(), 16);
    EXPECT_EQ(dv::TfraLotFsChip::ReadNumbers(page->fraChip->GetBackText()).size(), 8);
    const QString before = page->fraChip->GetChipText();
    w->RunAction("actCodeSmart"); // the grid's own smart operation does nothing
    EXPECT_EQ(page->fraChip->GetChipText(), before);
    EXPECT_TRUE(modal.texts().isEmpty());
}

} // namespace
