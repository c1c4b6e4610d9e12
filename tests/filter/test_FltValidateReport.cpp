/*
 * Checks the HTML pages that TFltValidateReport builds for filters on a bet file, filters on past
 * draws, batches, and batches of batches. Each test fills a factory, builds the page at the path
 * from Page(), and reads it back through Tables(), which reduces the HTML to plain cell texts.
 * That path is shared, so a page must be read before the next build replaces it. Expected verdicts
 * are worked out again from the front sums of the bets, and the totals and messages are compared
 * with them.
 */
#include "batch_test_types.h"
#include "filter_test_types.h"
#include "dv_test_support.h"
#include "unt_ChipStream.h"
#include "unt_FltValidateReport.h"
#include "unt_LotteryVar.h"
#include "unt_TextFile.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace dv;
using namespace dvtest;

namespace {

// Explains itself with one line per bet: the front sum, failing when it is odd; with show-all
// off a passing bet gives no line. The caption holds characters that HTML must escape.
class SumFilter : public TFilter {
public:
    SumFilter() { FltName = QStringLiteral("和值<过滤>"); }
    void CheckChip(const TBetText&, int32_t& own, int32_t& super) override {
        // The bet text argument is ignored: Sum() reads FltChipD, so the bet must already be
        // decoded there when this is called.
        own = Sum() % 2;
        super = 0;
    }
    void ExplainChip(const TBetText& text, bool showAll, TDebugResult& r) override {
        // The base call comes first, so the counts set below are the ones that remain in r.
        TFilter::ExplainChip(text, showAll, r);
        const int v = Sum() % 2;
        // Both counts are set before the early return, so a passing bet still reports zero errors
        // when it gives no line.
        r.ErrCount = v;
        r.TotalCount = v;
        if (v == 0 && !showAll) return;
        r.Lines.append({QStringLiteral("和值 & <奇>"), QString::number(Sum()), v});
    }
    bool EditSettings() override { return true; }
    bool CheckSettings() override { return true; }
    bool PrepareConditions() override { return true; }
    DV_FILTER_CLONE(SumFilter)
    static int Sum() {
        int s = 0;
        // Adds the five front numbers and leaves out the back zone: 01 02 03 04 05 + 01 02 gives
        // 15. Being static, it also serves IssueFilter further down.
        for (int i = 0; i < 5; ++i) s += FltChipD[i];
        return s;
    }

private:
    // Private, so copies can be made only from inside the class, which is where the clone macro
    // expands.
    SumFilter(const SumFilter&) = default;
};

// An older plug-in: free text only.
class TextFilter : public TFilter {
public:
    TextFilter() { FltName = QStringLiteral("插件"); }
    void CheckChip(const TBetText&, int32_t& own, int32_t& super) override { own = super = 0; }
    void ExplainChip(const TBetText& text, bool showAll, TDebugResult& r) override {
        TFilter::ExplainChip(text, showAll, r);
        // Holds a tag-like piece and a CR LF: the page must show the first as plain text and the
        // second as a line break within one cell.
        r.Text = QStringLiteral("第一行<b>\r\n第二行");
    }
    bool EditSettings() override { return true; }
    bool CheckSettings() override { return true; }
    bool PrepareConditions() override { return true; }
};

// Every table of the page, each as rows of cell texts.
using Table = std::vector<std::vector<QString>>;
// Lets Qt parse the page and returns its tables in the order of the root frame's children; tables
// nested in other tables are not visited. When rawText is given, it receives the decoded HTML for
// checks on the title and on escaping.
std::vector<Table> Tables(const QString& path, QString* rawText = nullptr) {
    const QByteArray bytes = TTextFile::ReadBytes(path);
    const QString html = TTextFile::FromGbk(bytes);
    if (rawText) *rawText = html;
    QTextDocument doc;
    doc.setHtml(html);
    std::vector<Table> out;
    for (QTextFrame* f : doc.rootFrame()->childFrames()) {
        // The children of the root frame need not be tables, so other frames are passed over.
        auto* t = qobject_cast<QTextTable*>(f);
        if (!t) continue;
        Table table;
        for (int r = 0; r < t->rows(); ++r) {
            std::vector<QString> row;
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                // For a position covered by a span, cellAt returns the spanning cell, whose row
                // and column are those of its top left corner. Skipping the mismatch lists such a
                // cell once, so rows under a span come out shorter than the table is wide.
                if (cell.row() != r || cell.column() != c) continue; // spanned
                QTextCursor a = cell.firstCursorPosition(), b = cell.lastCursorPosition();
                a.setPosition(b.position(), QTextCursor::KeepAnchor);
                // selectedText gives Unicode separators instead of newlines; both kinds are mapped
                // to a newline so that expected texts can be written plainly.
                row.push_back(a.selectedText().replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n'));
            }
            table.push_back(row);
        }
        out.push_back(table);
    }
    return out;
}

// Writes the texts as a fresh bet file. The old file is removed first so that bets of an earlier
// run cannot mix in, and the stream is destroyed on return, before the caller uses the path.
QString BetFile(const QString& name, const std::vector<QString>& texts) {
    const QString path = Dir() + u'/' + name;
    QFile::remove(path);
    TChipStream s(path);
    for (const QString& t : texts) s.AppendChipText(t);
    return path;
}

QString BetFile(const QString& name, const std::vector<TBinChipF>& bets) {
    const QString path = Dir() + u'/' + name;
    QFile::remove(path);
    TChipStream s(path);
    s.AppendChips(bets.data(), int64_t(bets.size()));
    return path;
}

class Factory : public TFilterFactoryBase {
public:
    // The tests hand over finished filters with AddFilter, so nothing has to be created by name.
    TFilter* CreateFilter(const QString&) override { return nullptr; }
};

class StopAfter : public IProgressSink {
public:
    explicit StopAfter(int n) : FLeft(n) {}
    void SetMax(int64_t) override {}
    void SetPosition(int64_t) override {}
    void SetInfo(const QString&) override {}
    // Answers false n times and true from then on: with n = 1 the first call gives false, the
    // second true. The counter is a plain int without locking, which suits the one-thread run it
    // is used in.
    bool Cancelled() override { return FLeft-- <= 0; }
    int FLeft;
};

QString Page() { return TAppPath::ProgramFolder() + QStringLiteral("/~FltCheck.htm"); }

} // namespace

TEST(FltValidatePage, CellsHeadAndEscaping) {
    Factory f;
    f.AddFilter(std::make_unique<SumFilter>());
    f.AddFilter(std::make_unique<TextFilter>());
    // A compound record of 6 bets, split in the work copy; the file itself stays compound.
    const QString bets = BetFile("page1.slf", {QStringLiteral("01 02 03 04 05 06 + 01 02")});
    const QByteArray before = TTextFile::ReadBytes(bets);
    TFltValidateReport::TOptions o;
    const TValidateResult r = TFltValidateReport::BuildFilterPage(f, bets, true, Page(), NullProgress(), o);
    ASSERT_TRUE(r.Ok) << r.Text.toStdString();
    // On success Text carries the path of the page; on failure it carries the message instead.
    EXPECT_EQ(r.Text, Page());
    EXPECT_EQ(r.Bets, 6);
    EXPECT_EQ(TTextFile::ReadBytes(bets), before);

    QString html;
    const auto tables = Tables(Page(), &html);
    const QByteArray raw = TTextFile::ReadBytes(Page());
    EXPECT_TRUE(raw.contains("charset=gb2312"));
    // Looks for the GBK bytes in the file itself, which proves the encoding on disk and not just
    // the decoded text.
    EXPECT_TRUE(raw.contains(TTextFile::ToGbk(QStringLiteral("<title>dediVantiro过滤校验结果</title>"))));
    EXPECT_FALSE(html.contains(QStringLiteral("<过滤>"))); // escaped, never raw
    // One heading table plus one table for each of the 6 bets, since choosing 5 of 6 front numbers
    // gives 6 and the back pair is fixed.
    ASSERT_EQ(tables.size(), 7u);
    EXPECT_EQ(tables[0][0], (std::vector<QString>{"被校验投注", "过滤名称", "过滤条件", "校验结果", "判定", "本容", "超容", "总容错"}));
    // Bets in split order: 01 02 03 04 05, 01 02 03 04 06, ...
    const QString firstBets[] = {"01 02 03 04 05 + 01 02", "01 02 03 04 06 + 01 02"};
    const int sums[] = {15, 16};
    for (int b = 0; b < 2; ++b) {
        const Table& t = tables[size_t(b + 1)];
        ASSERT_EQ(t.size(), 2u);
        const bool fails = sums[b] % 2 == 1;
        // 15 is odd, so the first bet is marked as filtered out with counts 1, 0, 1; 16 is even,
        // so the second is kept with 0, 0, 0.
        EXPECT_EQ(t[0], (std::vector<QString>{firstBets[b], "和值<过滤>", "和值 & <奇>", QString::number(sums[b]),
                                              fails ? "滤除" : "保留", fails ? "1" : "0", "0", fails ? "1" : "0"}));
        // The second filter's row has two cells because the other positions are covered by spans,
        // which Tables() skips. The CR LF of the filter has become a single newline.
        EXPECT_EQ(t[1], (std::vector<QString>{"插件", "第一行<b>\n第二行"}));
    }
}

TEST(FltValidatePage, QuietBetsWriteNoBlockAndThreadsGiveTheSamePage) {
    Factory f;
    f.AddFilter(std::make_unique<SumFilter>());
    const auto singles = RandomSingles(1500, 3);
    const QString bets = BetFile("quiet.slf", singles);
    int failing = 0;
    for (const auto& b : singles) failing += FrontSum(b) % 2;
    QByteArray one;
    // One thread must come first: its page is the reference that the four-thread page is compared
    // with, byte for byte.
    for (int threads : {1, 4}) {
        TFltValidateReport::TOptions o;
        o.Threads = threads;
        // 37 does not divide 1500: 40 full chunks make 1480 bets and the last chunk holds 20, so a
        // partial chunk is covered too.
        o.ChunkBets = 37;
        const TValidateResult r = TFltValidateReport::BuildFilterPage(f, bets, false, Page(), NullProgress(), o);
        ASSERT_TRUE(r.Ok);
        if (threads == 1) {
            one = TTextFile::ReadBytes(Page());
            // With show-all off, just the heading table and the bets with an odd sum remain.
            EXPECT_EQ(Tables(Page()).size(), size_t(1 + failing));
        } else {
            EXPECT_EQ(TTextFile::ReadBytes(Page()), one);
        }
    }
}

TEST(FltValidatePage, CancelSaysSoAndListsOnlyFinishedBets) {
    Factory f;
    f.AddFilter(std::make_unique<SumFilter>());
    const QString bets = BetFile("cancel.slf", RandomSingles(1000, 4));
    // The sink lets the first query pass and stops at the second. Two chunks of 100 bets are
    // finished by then, hence 200 bets and 201 tables with the heading.
    StopAfter stop(1);
    TFltValidateReport::TOptions o;
    o.Threads = 1;
    o.ChunkBets = 100;
    const TValidateResult r = TFltValidateReport::BuildFilterPage(f, bets, true, Page(), stop, o);
    // A cancelled run still counts as Ok, because a readable page was written; Cancelled tells the
    // two apart.
    ASSERT_TRUE(r.Ok);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(r.Bets, 200);
    QString html;
    EXPECT_EQ(Tables(Page(), &html).size(), 201u);
    EXPECT_TRUE(html.contains(QStringLiteral("过滤校验操作被取消！")));
    // The closing tags must be written after a cancel as well, so the page stays complete HTML.
    EXPECT_TRUE(html.trimmed().endsWith(QStringLiteral("</body></html>")));
}

TEST(FltValidatePage, LargePagesNeedConsentAndMissingFilesTellWhich) {
    Factory f;
    f.AddFilter(std::make_unique<SumFilter>());
    const QString bets = BetFile("large.slf", RandomSingles(10001, 5));
    // Removed so that its absence after the refusal shows that nothing was written.
    QFile::remove(Page());
    int64_t asked = 0;
    TFltValidateReport::TOptions o;
    o.ConfirmLarge = [&](int64_t n) {
        asked = n;
        return false;
    };
    TValidateResult r = TFltValidateReport::BuildFilterPage(f, bets, true, Page(), NullProgress(), o);
    EXPECT_FALSE(r.Ok);
    // A refusal is not Ok but has no message, so a caller can tell the user's own choice from an
    // error.
    EXPECT_TRUE(r.Text.isEmpty());
    EXPECT_EQ(asked, 10001);
    EXPECT_FALSE(QFile::exists(Page()));
    o.ConfirmLarge = [](int64_t) { return true; };
    r = TFltValidateReport::BuildFilterPage(f, bets, true, Page(), NullProgress(), o);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(Tables(Page()).size(), 10002u);

    r = TFltValidateReport::BuildFilterPage(f, Dir() + "/none.tmp", true, Page(), NullProgress(), o);
    EXPECT_EQ(r.Text, QStringLiteral("过滤结果为空，请先进行投注和过滤操作！"));
    // The message depends on the file name: ~CurTZ.tmp asks for bets first, while the other
    // missing file asks for betting and filtering.
    r = TFltValidateReport::BuildFilterPage(f, Dir() + "/~CurTZ.tmp", true, Page(), NullProgress(), o);
    EXPECT_EQ(r.Text, QStringLiteral("投注结果为空，请先进行投注操作！"));
}

namespace {
// Counts a strict failure for odd sums and records the current issue it saw.
class IssueFilter : public TFilter {
public:
    // Gets one entry per CheckChip call, so its length shows how often the filter ran and its
    // order shows the order of the draws.
    QStringList Seen;
    IssueFilter() { FltName = QStringLiteral("历史"); }
    void CheckChip(const TBetText&, int32_t& own, int32_t& super) override {
        Seen << CurIssue;
        own = SumFilter::Sum() % 2 ? TFilter::kRejectMark : 0;
        super = 0;
    }
    bool EditSettings() override { return true; }
    bool CheckSettings() override { return true; }
    bool PrepareConditions() override { return true; }
};
} // namespace

TEST(FltValidatePage, HistoryPageSetsTheIssuePerDraw) {
    Factory f;
    // The factory owns the filter; this bare pointer is kept to read Seen afterwards and is valid
    // as long as f lives.
    auto* issues = new IssueFilter;
    f.AddFilter(std::unique_ptr<TFilter>(issues));
    auto two = dvtest::ConstFilter(2);
    two->FltName = QStringLiteral("二<>");
    // With this off, both errors of the filter enter the total, not just one.
    two->CountAsOne = false;
    f.AddFilter(std::move(two));
    TArrIssue draws(3);
    draws[0].LotIssue = "2024001";
    draws[0].Result = "01 02 03 04 05"; // 15: odd
    draws[0].Result2 = "01 02";
    draws[1].LotIssue = "2024002";
    draws[1].Result = "01 02 03 04 06";
    draws[1].Result2 = "03 04";
    draws[2].LotIssue = "2024003";
    draws[2].Result = "02 03 04 05 07"; // 21: odd
    draws[2].Result2 = "05 06";
    // A value that none of the draws has, so the check after the build proves that the global was
    // put back.
    CurIssue = "2099001";
    const TValidateResult r = TFltValidateReport::BuildHistoryPage(f, draws, true, Page(), NullProgress());
    ASSERT_TRUE(r.Ok) << r.Text.toStdString();
    EXPECT_EQ(CurIssue, QStringLiteral("2099001"));
    EXPECT_EQ(issues->Seen, (QStringList{"2024001", "2024002", "2024003"}));
    QString html;
    const auto tables = Tables(Page(), &html);
    EXPECT_TRUE(html.contains(QStringLiteral("<title>dediVantiro历史校验结果</title>")));
    ASSERT_EQ(tables.size(), 1u);
    const Table& t = tables[0];
    ASSERT_EQ(t.size(), 8u); // 2 header rows, 3 draws, 2 header rows, total
    EXPECT_EQ(t[1], (std::vector<QString>{"历史", "二<>"}));
    // The sum 15 is odd, so the strict filter shows a cross and adds 1; with the 2 of the constant
    // filter the total is 3.
    EXPECT_EQ(t[2], (std::vector<QString>{"2024001", "01 02 03 04 05 + 01 02", "×", "2", "3"}));
    EXPECT_EQ(t[3], (std::vector<QString>{"2024002", "01 02 03 04 06 + 03 04", "√", "2", "2"}));
    // Over 3 draws there are 2 strict failures and 3 times 2 constant errors, so the row total is
    // 3 + 2 + 3 = 8.
    EXPECT_EQ(t[7], (std::vector<QString>{"合计", "3 期", "2", "6", "8"}));
}

TEST(FltValidatePage, BatchPagesFollowTheBatchRule) {
    const auto singles = RandomSingles(300, 9);
    const QString bets = BetFile("batch.slf", singles);
    TBatchFltFactory batch;
    // The first two projects are tolerant and the third is not. The last two arguments ask for
    // exactly one failure.
    batch.SetProjects({{WriteProject("v2", "2|0"), true}, {WriteProject("v3", "3|0"), true}, {WriteProject("v7", "7|0"), false}},
                      true, 1, 1);
    ASSERT_TRUE(batch.PrepareAll());
    TFltValidateReport::TOptions o;
    o.ChunkBets = 16;
    TValidateResult r = TFltValidateReport::BuildBatchPage(batch, bets, Page(), NullProgress(), o);
    ASSERT_TRUE(r.Ok);
    QString html;
    auto tables = Tables(Page(), &html);
    EXPECT_TRUE(html.contains(QStringLiteral("<title>dediVantiro批量方案过滤校验结果</title>")));
    ASSERT_EQ(tables.size(), 301u);
    EXPECT_EQ(tables[0][0], (std::vector<QString>{"被校验投注", "方案1", "方案2", "方案3", "判定", "容错"}));
    auto mark = [](bool b) { return b ? QStringLiteral("×") : QStringLiteral("√"); };
    for (size_t i = 0; i < singles.size(); ++i) {
        const int s = FrontSum(singles[i]);
        const bool a = s % 2 == 0, b = s % 3 == 0, c = s % 7 == 0;
        const int n = a + b + c;
        // A sum of 15 fails v3 alone and is kept. 30 fails v2 and v3, 25 fails none, and both are
        // rejected for the wrong count. 49 fails v7 alone: the count is 1, yet the untolerant
        // project rejects it.
        const bool rejected = c || n != 1;
        EXPECT_EQ(tables[i + 1][0], (std::vector<QString>{TAChipFunc::BinChipToStr(singles[i]), mark(a), mark(b), mark(c),
                                                          rejected ? "滤除" : "保留", QString::number(n)}));
    }

    // One level up: the batch above and a batch of one untolerant project.
    const QString fa = Dir() + "/va.kqb", fb = Dir() + "/vb.kqb";
    TBatchListFile::TContent a, b;
    a.ErrOn = true;
    a.ErrMin = 1;
    a.ErrMax = 1;
    // Uses the project files written above again. The 0 for v7 repeats its untolerant role from
    // the direct batch.
    a.Entries = {{Dir() + "/v2.flt", true, 1}, {Dir() + "/v3.flt", true, 1}, {Dir() + "/v7.flt", true, 0}};
    b.Entries = {{WriteProject("v5", "5|0"), true, 0}};
    ASSERT_TRUE(TBatchListFile::Write(fa, a));
    ASSERT_TRUE(TBatchListFile::Write(fb, b));
    TBatBatFltFactory bb;
    // From 0 to 1 batches may fail, so a bet is rejected only when both do.
    bb.SetProjects({{fa, true}, {fb, true}}, true, 0, 1);
    ASSERT_TRUE(bb.PrepareAll());
    r = TFltValidateReport::BuildBatBatPage(bb, bets, Page(), NullProgress(), o);
    ASSERT_TRUE(r.Ok);
    tables = Tables(Page(), &html);
    EXPECT_TRUE(html.contains(QStringLiteral("<title>dediVantiro批量批量方案过滤校验结果</title>")));
    ASSERT_EQ(tables.size(), 1u);
    const Table& t = tables[0];
    // All bets share one table here: a heading row, one row per bet and three closing rows.
    ASSERT_EQ(t.size(), 1 + singles.size() + 3);
    EXPECT_EQ(t[0], (std::vector<QString>{"被校验投注", "批量1", "批量2", "容错", "判定"}));
    int64_t totalA = 0, totalB = 0;
    for (size_t i = 0; i < singles.size(); ++i) {
        const int s = FrontSum(singles[i]);
        const int n1 = (s % 2 == 0) + (s % 3 == 0);
        // The sum 21 is rejected by the first batch because of 7 but passes the second, so n is 1
        // and the bet is kept. The sum 35 is rejected by both and filtered out.
        const bool ra = s % 7 == 0 || n1 != 1, rb = s % 5 == 0;
        totalA += ra;
        totalB += rb;
        const int n = ra + rb;
        EXPECT_EQ(t[i + 1], (std::vector<QString>{TAChipFunc::BinChipToStr(singles[i]), mark(ra), mark(rb),
                                                  QString::number(n), n > 1 ? "滤除" : "保留"}));
    }
    // The last two rows give, per batch, the bets rejected and the bets kept, which add up to 300.
    EXPECT_EQ(t[t.size() - 2], (std::vector<QString>{"过滤注数", QString::number(totalA), QString::number(totalB), "过滤注数"}));
    EXPECT_EQ(t.back(), (std::vector<QString>{"保留注数", QString::number(300 - totalA), QString::number(300 - totalB), "保留注数"}));
}
