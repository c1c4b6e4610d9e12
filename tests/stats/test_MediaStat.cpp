// Media statistics: the three pages over a small media table, the summary with its filters, and
// the media filter template it saves.
#include "../core/db_fixture.h"
#include "TfrmMTStat.h"
#include "unt_LotteryVar.h"
#include "unt_MediaStat.h"
#include "unt_TextFile.h"
#include "chart_check.h"
#include "dv_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>

namespace {

using dv::TMediaStat;

// Every test runs on the same small table: five drawn issues, a sixth without numbers, and four
// media. The current issue and the template file live outside the database, so SetUp puts both
// into a known state and TearDown puts them back.
class MediaStat : public dvtest::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // No number is drawn twice, fronts stop at 25 and backs at 10. Fronts 30 to 35 and backs
        // 11 and 12 in the recommendations are therefore sure misses, and a hit count can be read
        // off a row: 01 02 03 30 31 + 01 11 against the first draw gives 3 + 1 = 4.
        AddDraws({"01 02 03 04 05 + 01 02", "06 07 08 09 10 + 03 04", "11 12 13 14 15 + 05 06",
                  "16 17 18 19 20 + 07 08", "21 22 23 24 25 + 09 10"});
        AddIssue(Issue(6), QDateTime(QDate(2024, 3, 12), QTime(20, 0)));
        // Bonus2 of issues 1 to 5 in order. The values 80000 and 6000000 fall below and above the
        // range 100000 to 5000000, so the bonus filter has to drop issues 4 and 5, one at each
        // end.
        const int bonus[] = {200000, 150000, 3000000, 80000, 6000000};
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(db_->ExecSQL("UPDATE FL_Issue SET Bonus2 = ? WHERE LotIssue = ?", {bonus[i - 1], Issue(i)}));
        // Hits (front and back together): 甲报 4, 2, 0; 乙刊 5, 3; 丙网 0, 3; the last media only
        // recommends the undrawn issue.
        const struct { int issue; const char* media; const char* commend; int count; } rows[] = {
            {1, "甲报", "01 02 03 30 31 + 01 11", 1},        {2, "甲报", "06 07 30 31 32 33 + 11 12", 6},
            {3, "甲报", "30 31 32 33 34 + 11 12", 1},        {2, "乙刊", "06 07 08 30 31 + 03 04", 1},
            {4, "乙刊", "16 17 30 31 32 + 07 11 12", 4},     {1, "丙网", "30 31 32 33 34 + 11 12", 1},
            {5, "丙网", "21 22 23 30 31 + 11 12", 2},        {6, "只推未开", "01 02 03 04 05 + 01 02", 1},
        };
        // MatchNum is not inserted, so the hit counts stay open until something computes them:
        // opening the window, "高级", or a direct call of UpdateMediaHits.
        for (const auto& r : rows)
            ASSERT_TRUE(db_->ExecSQL("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend, FsCount) VALUES (?, ?, ?, ?)",
                                     {Issue(r.issue), QString::fromUtf8(r.media), QString::fromUtf8(r.commend), r.count}));
        // CurIssue is global to the process. It is kept here so that TearDown can restore it for
        // later tests; issue 2 is chosen because two media recommend it, which gives the sort
        // orders something to show.
        savedIssue_ = ::CurIssue;
        ::CurIssue = Issue(2);
        QDir().mkpath(dvtest::programFolder() + "/data");
        QFile::remove(dv::TfrmMTStat::TemplateFile());
    }
    void TearDown() override {
        ::CurIssue = savedIssue_;
        QFile::remove(dv::TfrmMTStat::TemplateFile());
        DbFixture::TearDown();
    }
    // Pads to three digits, so Issue(2) is "2024002" and text order equals issue order.
    static QString Issue(int n) { return QString("2024%1").arg(n, 3, 10, QChar('0')); }
    // Needs an item in every cell of the column: QStandardItemModel returns null for a cell never
    // set, and the text is read without a check.
    static QStringList Column(const QStandardItemModel* m, int col) {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->item(r, col)->text();
        return out;
    }
    static QStringList Row(const QStandardItemModel* m, int row) {
        QStringList out;
        for (int c = 0; c < m->columnCount(); ++c) out << m->item(row, c)->text();
        return out;
    }
    QString savedIssue_;
};

// Follows the first page through its sort list, its direction box and its issue list, and
// separates what queries again from what merely changes a control.
TEST_F(MediaStat, OneIssuePageSortsItsRowsAndQueriesOnlyWhenAListChanges) {
    dvtest::ScriptedModal modal;
    dv::TfrmMTStat w;
    w.FormShow();
    // The hit counts were filled on opening; the current issue is shown, newest first lists.
    EXPECT_EQ(w.cbxIssue->currentText(), Issue(2));
    EXPECT_EQ(w.cbxIssue->itemText(0), Issue(6));
    // The range opens at its widest, from the oldest issue to the newest, although the lists
    // themselves run newest first.
    EXPECT_EQ(w.cbxMediaFrom->currentText(), Issue(1));
    EXPECT_EQ(w.cbxMediaTo->currentText(), Issue(6));
    EXPECT_EQ(w.cbxMedia->currentText(), w.cbxMedia->itemText(0));
    EXPECT_EQ(w.lblDraw->text(), "开奖结果：06 07 08 09 10 + 03 04");
    // Name, descending.
    EXPECT_EQ(Column(w.mdlIssue, 0), QStringList({"甲报", "乙刊"}));
    EXPECT_EQ(Row(w.mdlIssue, 0), QStringList({"甲报", "06 07 30 31 32 33 + 11 12", "6", "2", "2"}));
    // "降序" alone does not query again; the next change of a list does, with the box as it is.
    w.chkIssueDesc->setChecked(false);
    EXPECT_EQ(Column(w.mdlIssue, 0), QStringList({"甲报", "乙刊"}));
    // The new sort key triggers the query, and the box unticked above takes effect only now: 2
    // before 5 is ascending.
    w.cbxIssueSort->setCurrentIndex(dv::TMediaStat::isMatchNum);
    EXPECT_EQ(Column(w.mdlIssue, 3), QStringList({"2", "5"}));
    w.cbxIssueSort->setCurrentIndex(dv::TMediaStat::isFsCount);
    EXPECT_EQ(Column(w.mdlIssue, 2), QStringList({"1", "6"}));
    // "高级" counts every hit again: a spoilt count is mended.
    ASSERT_TRUE(db_->ExecSQL("UPDATE FL_MediaCommend SET MatchNum = 9 WHERE MediaName = '乙刊'"));
    // Changing the sort key reads the stored counts and does not compute them, so the spoilt 9
    // must show up here. Otherwise the check after "高级" would prove nothing.
    w.cbxIssueSort->setCurrentIndex(dv::TMediaStat::isMediaName);
    EXPECT_EQ(Column(w.mdlIssue, 3), QStringList({"9", "2"}));
    // The recount gives 乙刊 06 07 08 + 03 04 against the same draw, 3 + 2 = 5, and the grid is
    // filled again by the same click.
    w.btnAdvance->click();
    EXPECT_EQ(Column(w.mdlIssue, 3), QStringList({"5", "2"}));
    // The undrawn issue lists its row with the hit count still open.
    w.cbxIssue->setCurrentText(Issue(6));
    EXPECT_EQ(w.lblDraw->text(), "开奖结果：");
    EXPECT_EQ(Row(w.mdlIssue, 0), QStringList({"只推未开", "01 02 03 04 05 + 01 02", "1", "", ""}));
    EXPECT_TRUE(modal.requests().isEmpty()) << modal.texts().join('|').toStdString();
}

// Narrows and reverses the range of the second page, then checks that chart and labels are made
// from the rows listed in the grid.
TEST_F(MediaStat, OneMediaPageTakesItsRangeAndSumsUpIntoTheChart) {
    dvtest::ScriptedModal modal;
    dv::TfrmMTStat w;
    w.FormShow();
    w.cbxMedia->setCurrentText("甲报");
    EXPECT_EQ(Column(w.mdlMedia, 0), QStringList({Issue(3), Issue(2), Issue(1)})); // issue, descending
    EXPECT_EQ(Row(w.mdlMedia, 2), QStringList({Issue(1), "01 02 03 04 05 + 01 02", "01 02 03 30 31 + 01 11", "1", "4",
                                               "200000"}));
    // The range is inclusive, in either order.
    w.cbxMediaFrom->setCurrentText(Issue(2));
    EXPECT_EQ(Column(w.mdlMedia, 0), QStringList({Issue(3), Issue(2)}));
    w.cbxMediaTo->setCurrentText(Issue(2));
    // From is now issue 3 and To issue 2. The rows equal those of 2 to 3, so the ends are put in
    // order before the query.
    w.cbxMediaFrom->setCurrentText(Issue(3));
    EXPECT_EQ(Column(w.mdlMedia, 0), QStringList({Issue(3), Issue(2)}));
    // Both ends go back to the full range, because the summary below expects all three issues of
    // 甲报.
    w.cbxMediaFrom->setCurrentText(Issue(1));
    w.cbxMediaTo->setCurrentText(Issue(6));

    ASSERT_TRUE(w.btnMediaSumClick());
    // Bars follow the grid, newest issue first: issue 3 has 0 hits, issue 2 has 2, issue 1 has 4.
    // The labels drop the century, "2024003" becoming "24003".
    EXPECT_EQ(dvtest::ChartValues(w.chtMedia, 0), std::vector<double>({0, 2, 4}));
    EXPECT_EQ(dvtest::ChartLabels(w.chtMedia, 0), QStringList({"24003", "24002", "24001"}));
    EXPECT_EQ(w.lblHitRange->text(), "媒体命中范围：0 - 4");
    EXPECT_EQ(w.lblBonusRange->text(), "二等奖金范围：150000 - 3000000");

    // A media whose only recommendation is not drawn yet has no rows: the summary says so and
    // leaves the labels.
    w.cbxMedia->setCurrentText("只推未开");
    // The range still reaches issue 6, so it is the absent draw, not the range, that keeps this
    // row out.
    EXPECT_EQ(w.mdlMedia->rowCount(), 0);
    EXPECT_FALSE(w.btnMediaSumClick());
    EXPECT_EQ(modal.texts(), QStringList({"统计汇总是出错，可能数据为空！"}));
    EXPECT_EQ(w.lblHitRange->text(), "媒体命中范围：0 - 4");
    w.pgcStat->setCurrentIndex(1);
    w.cbxMedia->setCurrentText("甲报");
    // Sums up once more for 甲报, since the last attempt failed and the picture should show a chart
    // that belongs to the selected media.
    w.btnMediaSumClick();
    w.show();
    EXPECT_TRUE(dvtest::hasContent(dvtest::grabToPng(&w, "media-stat-one-media"), 200));
}

// Calls the summary without a window. Each case sets only the filter groups it is about; the
// others keep their defaults and stay off.
TEST_F(MediaStat, AllMediaSummaryAveragesInRealNumbersAndFilters) {
    const struct {
        const char* name;
        std::function<void(dv::TAllMediaFilter&)> set;
        int sort;
        bool desc;
        // The average is taken over FsCount, the lowest and highest over the hits: 甲报 has counts
        // 1, 6, 1, so 8 / 3 = 2.67, and hits 4, 2, 0. Equal keys are expected by name ascending
        // even when the sort is descending: for issues 4-5 both highest hits are 3 and 丙网 precedes
        // 乙刊. That case also passes its two issues in reverse.
        QStringList rows; // name|times|average|min|max
    } cases[] = {
        {"no filter, by average", [](dv::TAllMediaFilter&) {}, TMediaStat::asCountAvg, true,
         {"甲报|3|2.67|0|4", "乙刊|2|2.50|3|5", "丙网|2|1.50|0|3"}},
        {"by the lowest hit, ascending", [](dv::TAllMediaFilter&) {}, TMediaStat::asShotMin, false,
         {"丙网|2|1.50|0|3", "甲报|3|2.67|0|4", "乙刊|2|2.50|3|5"}},
        {"grade-2 bonus 100000-5000000", [](dv::TAllMediaFilter& f) { f.UseBonus = true; }, TMediaStat::asMtTimes, true,
         {"甲报|3|2.67|0|4", "丙网|1|1.00|0|0", "乙刊|1|1.00|5|5"}},
        {"issues 4-5", [](dv::TAllMediaFilter& f) { f.UseIssues = true; f.IssueFrom = Issue(5); f.IssueTo = Issue(4); },
         TMediaStat::asShotMax, true, {"丙网|1|2.00|3|3", "乙刊|1|4.00|3|3"}},
        {"three recommendations", [](dv::TAllMediaFilter& f) { f.UseTimes = true; f.TimesMin = 3; f.TimesMax = 3; },
         TMediaStat::asMediaName, false, {"甲报|3|2.67|0|4"}},
        {"average 2 and more (2.5 is not cut to 2)",
         [](dv::TAllMediaFilter& f) { f.UseCount = true; f.CountMin = 2; f.CountMax = 9999; }, TMediaStat::asCountAvg, false,
         {"乙刊|2|2.50|3|5", "甲报|3|2.67|0|4"}},
        {"average up to 2", [](dv::TAllMediaFilter& f) { f.UseCount = true; f.CountMin = 1; f.CountMax = 2; },
         TMediaStat::asCountAvg, false, {"丙网|2|1.50|0|3"}},
    };
    // No window is opened here, so the hit counts must be filled by hand first; the lowest and
    // highest hit are built from them.
    TMediaFunc::UpdateMediaHits();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh filter for each case, so that no switch set by one case leaks into the next.
        dv::TAllMediaFilter f;
        c.set(f);
        std::vector<dv::TMediaSummary> rows;
        QString error;
        ASSERT_TRUE(TMediaStat::AllMedia(f, c.sort, c.desc, rows, &error)) << error.toStdString();
        QStringList got;
        for (const auto& r : rows)
            got << QString("%1|%2|%3|%4|%5").arg(r.MediaName).arg(r.MtTimes).arg(r.CountAvg, 0, 'f', 2).arg(r.ShotMin).arg(r.ShotMax);
        EXPECT_EQ(got, c.rows);
    }
    // Nothing of the text of a value reaches the statement.
    dv::TAllMediaFilter f;
    f.UseIssues = true;
    f.IssueFrom = "2024001' OR '1'='1";
    // The statement is only built, not run. Its two parameters are the two ends of the issue
    // range; a quote inside a bound value cannot end a literal in the SQL.
    const TRangeSQL q = TMediaStat::AllMediaQuery(f, 0, false);
    EXPECT_FALSE(q.SQL.contains("2024001"));
    EXPECT_EQ(q.Params.size(), 2);
}

// Checks when the filter edits are read: only for a ticked group, and before the grid is touched.
TEST_F(MediaStat, AllMediaPageRefusesANumberThatDoesNotParse) {
    dvtest::ScriptedModal modal;
    dv::TfrmMTStat w;
    w.FormShow();
    // An unticked group is not read.
    w.edtTimesMin->setText("x");
    ASSERT_TRUE(w.btnAllSumClick());
    // Three of the four media: 只推未开 has no drawn issue to be summed over.
    EXPECT_EQ(w.mdlAll->rowCount(), 3);
    EXPECT_EQ(Row(w.mdlAll, 0), QStringList({"甲报", "3", "2.67", "0", "4"})); // name, descending
    EXPECT_FALSE(w.edtTimesMin->isEnabled());
    w.chkTimesRange->setChecked(true);
    EXPECT_TRUE(w.edtTimesMin->isEnabled());
    // The same "x" that was ignored above now stops the summary, and the message names both the
    // group and the offending text.
    EXPECT_FALSE(w.btnAllSumClick());
    EXPECT_EQ(modal.texts(), QStringList({"对不起，“推荐次数范围”中的“x”不是正确的整数数字！"}));
    EXPECT_EQ(w.mdlAll->rowCount(), 3); // the grid as it was
    w.edtTimesMin->setText("3");
    w.edtTimesMax->setText("3");
    ASSERT_TRUE(w.btnAllSumClick());
    EXPECT_EQ(Column(w.mdlAll, 0), QStringList({"甲报"}));
    // A click on the sort list sums up again.
    w.chkTimesRange->setChecked(false);
    w.chkAllDesc->setChecked(false);
    w.cbxAllSort->setCurrentIndex(TMediaStat::asMtTimes);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends the signal itself.
    emit w.cbxAllSort->activated(TMediaStat::asMtTimes);
    EXPECT_EQ(Column(w.mdlAll, 1), QStringList({"2", "2", "3"}));
    w.pgcStat->setCurrentIndex(2);
    w.show();
    EXPECT_TRUE(dvtest::hasContent(dvtest::grabToPng(&w, "media-stat-all"), 200));
}

// Goes through saving in the order a user meets it: nothing to save, a new name, an existing name
// answered No and then Yes, and a cancelled name.
TEST_F(MediaStat, SaveAsTemplateWritesTheHitRangesAndAsksBeforeReplacing) {
    EXPECT_EQ(TMediaStat::TemplateValue(0, 3), "0-3@_@0-4");
    // The second range is the first widened by one at each end, 3-5 to 2-6; the lower end stops at
    // 0, as 0-3 to 0-4 above shows.
    EXPECT_EQ(TMediaStat::TemplateValue(3, 5), "3-5@_@2-6");
    dvtest::ScriptedModal modal;
    dv::TfrmMTStat w;
    w.FormShow();
    // Nothing summed up yet: nothing to save, nothing asked.
    EXPECT_FALSE(w.btnSaveModalClick());
    EXPECT_EQ(modal.texts(), QStringList({"对不起，没有可以保存的媒体统计结果，请先进行统计汇总！"}));
    ASSERT_TRUE(w.btnAllSumClick());

    const QString file = dv::TfrmMTStat::TemplateFile();
    // Another template with the same key 甲报 is already in the file, so a save that ignored
    // sections would overwrite its line.
    dv::TTextFile::WriteGbk(file, "[其他]\r\n甲报=1-2@_@0-3\r\n");
    // Answers are queued before the click that opens the dialog. The blanks around the name must
    // be gone in the section written below.
    modal.answer(QDialog::Accepted, " 近期 ");
    ASSERT_TRUE(w.btnSaveModalClick());
    const dv::ModalRequest ask = modal.requests().back();
    EXPECT_EQ(ask.kind, dv::ModalKind::Input);
    EXPECT_EQ(ask.caption, "新建模板");
    EXPECT_EQ(ask.text, "请输入新模板的名称：          ");
    const QByteArray bytes = dv::TTextFile::ReadBytes(file);
    EXPECT_TRUE(bytes.contains(QByteArray("\xBC\xD7\xB1\xA8"))); // 甲报 in GBK
    EXPECT_EQ(dv::TTextFile::FromGbk(bytes), "[其他]\r\n甲报=1-2@_@0-3\r\n[近期]\r\n甲报=0-4@_@0-5\r\n乙刊=3-5@_@2-6\r\n"
                                             "丙网=0-3@_@0-4\r\n");

    // The same name again: asked, No keeps the file.
    w.chkTimesRange->setChecked(true);
    w.edtTimesMin->setText("3");
    w.edtTimesMax->setText("3");
    ASSERT_TRUE(w.btnAllSumClick());
    // Two answers in the order of the dialogs: the first for the name, the second for the question
    // whether to replace.
    modal.answer(QDialog::Accepted, "近期").answer(QMessageBox::No);
    EXPECT_FALSE(w.btnSaveModalClick());
    EXPECT_EQ(modal.texts().back(), "该模板已经存在，要替换它吗？");
    EXPECT_EQ(dv::TTextFile::ReadBytes(file), bytes);
    // Yes replaces the template with the rows shown now; the other template stays.
    modal.answer(QDialog::Accepted, "近期").answer(QMessageBox::Yes);
    ASSERT_TRUE(w.btnSaveModalClick());
    // The section is replaced as a whole, not merged: the lines of 乙刊 and 丙网 from the first save
    // are gone.
    EXPECT_EQ(dv::TTextFile::ReadGbk(file), "[其他]\r\n甲报=1-2@_@0-3\r\n[近期]\r\n甲报=0-4@_@0-5\r\n");
    // A cancelled name writes nothing.
    const int asked = int(modal.requests().size());
    modal.answer(QDialog::Rejected, QString());
    EXPECT_FALSE(w.btnSaveModalClick());
    // Exactly one more request, the name itself; after a cancel neither the replace question nor a
    // message follows.
    EXPECT_EQ(int(modal.requests().size()), asked + 1);
    EXPECT_TRUE(TMediaStat::TemplateExists(file, "近期"));
    // The name has to match in full; 近 is merely the beginning of 近期.
    EXPECT_FALSE(TMediaStat::TemplateExists(file, "近"));
}

// In a file of sections and key=value lines, a name with a leading bracket would read as a heading
// and one with "=" would be split in the wrong place.
TEST_F(MediaStat, TemplateRowsWithoutAUsableNameAreSkipped) {
    const QString file = dvtest::programFolder() + "/data/skip.mtm";
    QFile::remove(file);
    const std::vector<dv::TMediaSummary> rows = {
        {"", 1, 1, 0, 1}, {"[坏]", 1, 1, 0, 1}, {"a=b", 1, 1, 0, 1}, {"好报", 2, 1, 1, 2}};
    QStringList skipped;
    QString error;
    ASSERT_TRUE(TMediaStat::SaveTemplate(file, "T", rows, &skipped, &error)) << error.toStdString();
    // The row with the empty name is left out too, but it is not reported among the skipped names.
    EXPECT_EQ(skipped, QStringList({"[坏]", "a=b"}));
    EXPECT_EQ(dv::TTextFile::ReadGbk(file), "[T]\r\n好报=1-2@_@0-3\r\n");
    // TearDown removes only the regular template file, so this one is deleted here.
    QFile::remove(file);
}

} // namespace
