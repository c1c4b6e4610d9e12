/*
 * Drives the validation windows without a user: the tests fill the edits or work files, call
 * RunValidation with 0 for the typed bet, 1 for the current result or 2 for the filtered file, and
 * read the browser text and the page file. ScriptedModal stands in for the message boxes and
 * records their texts. The fixture gives the windows their filter factory through static setters
 * and takes it back after each test. The work files have fixed names in the program folder, so
 * tests remove leftovers before relying on them.
 */
#include "TfrmFltValidateBase.h"
#include "batch_test_types.h"
#include "dv_test_support.h"
#include "filter_test_types.h"
#include "unt_AChipFunc.h"
#include "unt_ChipStream.h"
#include "unt_LotteryVar.h"
#include "unt_TextFile.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace dv;
using namespace dvtest;

namespace {

class Factory : public TFilterFactoryBase {
public:
    TFilter* CreateFilter(const QString&) override { return nullptr; }
};

// Reports every bet it sees, with its front sum.
class EchoFilter : public TFilter {
public:
    EchoFilter() { FltName = QStringLiteral("回显"); }
    void CheckChip(const TBetText&, int32_t& own, int32_t& super) override { own = super = 0; }
    void ExplainChip(const TBetText& text, bool showAll, TDebugResult& r) override {
        TFilter::ExplainChip(text, showAll, r);
        // Adds a line with error 0 for every bet, whatever showAll says, so that the bets on the
        // page can be found by their text.
        r.Lines.append({QStringLiteral("号码"), text.Text(), 0});
    }
    bool EditSettings() override { return true; }
    bool CheckSettings() override { return true; }
    bool PrepareConditions() override { return true; }
    DV_FILTER_CLONE(EchoFilter)

private:
    EchoFilter(const EchoFilter&) = default;
};

// The windows use fixed file names in this same folder, so the tests must build their paths from
// it too.
QString Work(const QString& name) { return TAppPath::ProgramFolder() + u'/' + name; }

struct WindowFixture : ::testing::Test {
    Factory factory;
    void SetUp() override {
        factory.AddFilter(std::make_unique<EchoFilter>());
        // The setter is static and receives a bare pointer to a fixture member, so it has to be
        // reset before the fixture goes away.
        TfrmFltValidateBase::SetFilterFactory(&factory);
    }
    void TearDown() override {
        TfrmFltValidateBase::SetFilterFactory(nullptr);
        // The stream is a local of a test body and is already destroyed here, so its pointer must
        // not remain for the next test.
        TfrmFltValidateBase::SetResultStream(nullptr);
    }
};

} // namespace

TEST_F(WindowFixture, SingleBetTakesTheBackZoneOnlyWhenComplete) {
    TfrmFltValidate w;
    struct Case {
        QString front, back, bet;
    };
    // A half-typed back zone is dropped and the front is returned alone; an incomplete front gives
    // an empty text even when the back is complete.
    const Case cases[] = {
        {"01 02 03 04 05", "01 02", "01 02 03 04 05 + 01 02"},
        {"01 02 03 04 05", "01 ", "01 02 03 04 05"},
        {"01 02 03 04", "01 02", ""},
    };
    for (const Case& c : cases) {
        w.edtAChip->setText(c.front);
        w.edtSpecCode->setText(c.back);
        EXPECT_EQ(w.GetValidateBet(), c.bet) << c.front.toStdString();
    }
    // The reverse way: the text is split at the plus sign into the two edits.
    w.SetValidateBet("06 07 08 09 10 + 11 12");
    EXPECT_EQ(w.edtAChip->text(), QStringLiteral("06 07 08 09 10"));
    EXPECT_EQ(w.edtSpecCode->text(), QStringLiteral("11 12"));

    // Must exist before RunValidation, since the incomplete bet opens a message box that nobody
    // would close.
    dvtest::ScriptedModal modal;
    w.edtAChip->setText("01 02");
    w.RunValidation(0);
    EXPECT_EQ(modal.texts(), QStringList{"请录入完整的单式投注结果后执行单注校验！"});
    w.edtAChip->setText("01 02 03 04 05");
    w.edtSpecCode->setText("01 02");
    w.RunValidation(0);
    EXPECT_EQ(w.PagePath(), Work(QStringLiteral("~FltCheck.htm")));
    EXPECT_TRUE(w.web1->toPlainText().contains(QStringLiteral("01 02 03 04 05 + 01 02")));
    dvtest::grabToPng(&w, "FltValidate");
}

TEST_F(WindowFixture, CurrentResultIsSplitInTheCopyAndMissingFilesAreReported) {
    QFile::remove(Work("~CurTZ.tmp"));
    TChipStream result(Work("~CurTZ.tmp"));
    result.AppendChipText("01 02 03 04 05 06 + 01 02");
    TfrmFltValidateBase::SetResultStream(&result);
    TfrmFltValidate w;
    w.RunValidation(1);
    // The stream still holds its one compound record, so the split took place in a copy.
    EXPECT_EQ(result.RecordCount, 1);
    EXPECT_GT(result.CompoundCount, 0);
    const QString text = w.web1->toPlainText();
    // Two of the six bets from the compound record: one leaves out 06, the other 01.
    EXPECT_TRUE(text.contains("01 02 03 04 05 + 01 02"));
    EXPECT_TRUE(text.contains("02 03 04 05 06 + 01 02"));

    dvtest::ScriptedModal modal;
    QFile::remove(Work("~FltTZ.tmp"));
    w.RunValidation(2);
    // The window puts its own first line before the reason that the report returned.
    EXPECT_EQ(modal.texts(), QStringList{"对不起，过滤校验失败！\r\n过滤结果为空，请先进行投注和过滤操作！"});
}

TEST_F(WindowFixture, PrintsToPdfSavesACopyAndSaysWhenNoPrinterIsThere) {
    TfrmFltValidate w;
    dvtest::ScriptedModal modal;
    // Without a page, both saving and print preview must end in a message.
    w.btnSaveClick(); // nothing shown yet
    w.btnPrintViewClick();
    EXPECT_EQ(modal.texts(), (QStringList{"对不起，执行保存操作时出现未知错误！", "对不起，执行打印预览时出现未知错误！"}));
    w.edtAChip->setText("01 02 03 04 05");
    w.RunValidation(0);

    const QString pdf = Work("validate.pdf");
    QFile::remove(pdf);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Printing to a PDF file takes the same route without needing a real device; the first bytes
    // then show that a PDF was written.
    ASSERT_TRUE(w.PrintTo(printer));
    EXPECT_TRUE(TTextFile::ReadBytes(pdf).startsWith("%PDF"));

    const QString copy = Work("user/copy.htm");
    QFile::remove(copy);
    dvtest::ScriptedModal save;
    // Answers the save dialog with Ok and the target path.
    save.answer(QMessageBox::Ok, copy);
    w.btnSaveClick();
    EXPECT_EQ(TTextFile::ReadBytes(copy), TTextFile::ReadBytes(w.PagePath()));

    // The message can be checked only on a machine without printers, so elsewhere this part is
    // skipped.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        dvtest::ScriptedModal none;
        w.btnPrintClick();
        EXPECT_EQ(none.texts(), QStringList{TfrmFltValidateBase::NoPrinterText()});
    }
}

TEST_F(WindowFixture, LargePagesAskFirst) {
    QFile::remove(Work("~FltTZ.tmp"));
    {
        // The inner block destroys the stream, and so ends the writing, before the window reads
        // the file.
        TChipStream s(Work("~FltTZ.tmp"));
        const auto bets = RandomSingles(10001, 11);
        s.AppendChips(bets.data(), int64_t(bets.size()));
    }
    QFile::remove(Work("~FltCheck.htm"));
    TfrmFltValidate w;
    dvtest::ScriptedModal modal; // answers No
    w.RunValidation(2);
    ASSERT_EQ(modal.texts().size(), 1);
    EXPECT_TRUE(modal.texts()[0].startsWith(QStringLiteral("需要校验的投注共有 10001 注")));
    // The page was removed beforehand, so its absence shows that answering No writes nothing.
    EXPECT_FALSE(QFile::exists(Work("~FltCheck.htm")));
    EXPECT_TRUE(w.PagePath().isEmpty());
}

// A page far larger than the browser can take is shown only in part; the saved copy is whole.
TEST_F(WindowFixture, HugePagesShowTheirHeadAndSaveWhole) {
    QFile::remove(Work("~FltTZ.tmp"));
    std::vector<TBinChipF> bets = RandomSingles(3000, 5);
    {
        TChipStream s(Work("~FltTZ.tmp"));
        s.AppendChips(bets.data(), int64_t(bets.size()));
    }
    // The limit is static and shared by all windows. It is saved here and put back before the
    // first assertion that could leave the test early.
    const qint64 limit = TfrmFltValidateBase::ShownPageLimit;
    TfrmFltValidateBase::ShownPageLimit = 64 * 1024;
    TfrmFltValidate w;
    w.RunValidation(2);
    TfrmFltValidateBase::ShownPageLimit = limit;
    ASSERT_FALSE(w.PagePath().isEmpty());
    const qint64 size = QFileInfo(w.PagePath()).size();
    // Confirms the premise: a page below the limit would be shown whole and the checks that follow
    // would mean nothing.
    ASSERT_GT(size, 64 * 1024);
    const QString shown = w.web1->toPlainText();
    EXPECT_TRUE(shown.contains(TAChipFunc::BinChipToStr(bets.front())));
    // The first bet is shown and the last is not, so the cut falls at the end of the page.
    EXPECT_FALSE(shown.contains(TAChipFunc::BinChipToStr(bets.back())));
    EXPECT_TRUE(shown.contains(QStringLiteral("这里只显示了开头的一部分"))) << shown.right(200).toStdString();

    const QString copy = Work("user/huge.htm");
    QFile::remove(copy);
    dvtest::ScriptedModal save;
    save.answer(QMessageBox::Ok, copy);
    w.btnSaveClick();
    EXPECT_EQ(QFileInfo(copy).size(), size);
}

TEST_F(WindowFixture, BatchWindowsNameTheProjectThatFails) {
    QFile::remove(Work("~FltTZ.tmp"));
    {
        TChipStream s(Work("~FltTZ.tmp"));
        s.AppendChipText("01 02 03 04 05 + 01 02");
    }
    const QString missing = Dir() + "/missing.flt";
    TfrmBatchFltValidate w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("批量方案过滤校验"));
    // The second project file does not exist, so preparing fails and the message must end with its
    // path.
    w.SetProjects({{WriteProject("w2", "2|0"), true}, {missing, false}}, true, 0, 1);
    dvtest::ScriptedModal modal;
    w.RunValidation(2);
    EXPECT_EQ(modal.texts(), QStringList{"对不起，过滤校验失败！\r\n过滤条件设置错误，过滤操作被取消！\r\n" + missing});

    // Uses the project file written by WriteProject above, now without the missing one.
    w.SetProjects({{Dir() + "/w2.flt", true}}, true, 0, 1);
    w.RunValidation(2);
    EXPECT_TRUE(w.web1->toPlainText().contains(QStringLiteral("方案1")));

    TfrmBatBatFltValidate bb;
    EXPECT_EQ(bb.windowTitle(), QStringLiteral("批量批量方案过滤校验"));
    // The window for batches of batches hides the tab with index 3.
    EXPECT_FALSE(bb.pageValidate->isTabVisible(3));
}
