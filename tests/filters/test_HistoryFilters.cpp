// The draw-history types: draw history, history item exclusion, miss interval, hot/warm/cold.
// Small histories worked by hand, the fixture history of 37 draws against plain loops, the
// state fixed at preparation and read again under another current issue.
#include "catalogue_support.h"
#include "dv_test_support.h"
#include "history_fixture.h"

#include "THisItemFilter.h"
#include "THotCodeFilter.h"
#include "TKjRecFilter.h"
#include "TMissSectionFilter.h"

#include "unt_FltValidateReport.h"
#include "unt_TextFile.h"

#include <QRegularExpression>
#include <QSqlQuery>

using namespace dvtest;

namespace {

// Three draws, issues 2024001-2024003; the current issue 2024004.
const QStringList kThree = {"01 02 03 04 05 + 01 02", "01 06 07 08 09 + 01 03", "10 11 12 13 14 + 02 03"};

template <class T>
int32_t Own(const QString& text, const QString& bet) {
    auto f = Prepared<T>(text);
    return OwnCount(*f, bet);
}

template <class T>
QString FailureOf(const QString& text) {
    T f;
    f.FltText = text;
    EXPECT_FALSE(f.Prepare()) << text.toStdString();
    return f.PrepareErrorText();
}

int RowCount(TdmLottery& db, const QString& table) {
    QSqlQuery q(db.conShare());
    return q.exec("SELECT COUNT(*) FROM " + table) && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

TEST(KjRecFilter, CountsTheEarlierDrawsSharingAChosenNumberOfFrontNumbers) {
    THistoryDb db({"01 02 03 04 05 + 01 02", "01 02 03 10 11 + 03 04", "20 21 22 23 24 + 05 06"});
    const QString bet = "01 02 03 04 05 + 11 12"; // hits 5, 3 and 0
    struct Case {
        const char* text;
        int own;
    } cases[] = {
        {"D5", 1}, {"D3", 1}, {"D0", 1}, {"D4", 0}, {"D1\r\nD2", 0},
        {"D5;D3;", 2},        // the dialog's stored form
        {"D5;D4;D3;D2;D1;", 2},
        {"D9", 0},            // counts above 7 add nothing
        {"d5x", 1},           // only the second character is read
    };
    for (const Case& c : cases) EXPECT_EQ(Own<dv::TKjRecFilter>(c.text, bet), c.own) << c.text;
    // The back numbers do not count: the draws hold the front numbers only.
    EXPECT_EQ(Own<dv::TKjRecFilter>("D5", "01 02 03 04 05 + 01 02"), 1);

    auto f = Prepared<dv::TKjRecFilter>("D3");
    ASSERT_EQ(f->ConditionCount(), 3);
    EXPECT_EQ(f->Lines, QStringList({"01 02 03 04 05", "01 02 03 10 11", "20 21 22 23 24"}));
    const dv::TOneDebugResult e = Explained(*f, bet, 1);
    EXPECT_EQ(e.Caption, "01 02 03 10 11");
    EXPECT_EQ(e.Value, "3");
    EXPECT_EQ(e.Verdict, 1);
    dv::TDebugResult failing;
    f->ExplainBet(Bet(bet), false, failing);
    EXPECT_EQ(failing.Lines.size(), 1);

    // Own range 0 to 2 with D3: three front numbers shared with at most two draws pass.
    auto g = Prepared<dv::TKjRecFilter>("E|0-2\r\nD3");
    SetBuffers("01 02 03 20 21 + 01 02"); // 3 hits with the first two draws
    EXPECT_EQ(g->GetErrCount(dv::TBetText()), 0);
    auto h = Prepared<dv::TKjRecFilter>("E|0-1\r\nD3");
    EXPECT_EQ(h->GetErrCount(dv::TBetText()), 1);

    EXPECT_TRUE(FailureOf<dv::TKjRecFilter>("D5\r\nDX").startsWith("第2行“DX”"));
    EXPECT_FALSE(FailureOf<dv::TKjRecFilter>("D").isEmpty());

    // Another current issue: only the draws before it.
    CurIssue = HistoryIssue(2);
    EXPECT_EQ(Own<dv::TKjRecFilter>("D5", "01 02 03 10 11 + 01 02"), 0);
    EXPECT_EQ(Own<dv::TKjRecFilter>("D3", "01 02 03 10 11 + 01 02"), 1);
    CurIssue = HistoryIssue(3);
    EXPECT_EQ(Own<dv::TKjRecFilter>("D5", "01 02 03 10 11 + 01 02"), 1);
    CurIssue = HistoryIssue(1); // no earlier draw: every bet passes
    EXPECT_EQ(Own<dv::TKjRecFilter>("D0", bet), 0);
}

TEST(KjRecFilter, SubsetTablesGiveThePlainPerDrawCounts) {
    THistoryDb db;
    std::vector<uint64_t> draws;
    for (const QString& d : HistoryDraws()) draws.push_back(BetMask(d) & kFrontMaskBits);
    // Random bets, and bets near the draws (the draw itself, one and two numbers changed), so
    // that every hit count occurs.
    std::vector<uint64_t> bets = RandomBets(2000, 3);
    QRandomGenerator rng(5);
    for (uint64_t d : draws) {
        for (int change = 0; change <= 2; ++change) {
            uint64_t m = d;
            for (int k = 0; k < change; ++k) {
                uint64_t drop = m;
                for (int skip = int(rng.bounded(5)); skip > 0; --skip) drop &= drop - 1;
                m &= ~(drop & (~drop + 1)); // one of the five numbers out
                while (std::popcount(m) < 5) m |= uint64_t(1) << rng.bounded(35);
            }
            bets.push_back(m | (uint64_t(1) << 40) | (uint64_t(1) << 45));
        }
    }
    dv::TFrontSubsetCounts tables;
    ASSERT_TRUE(tables.Build(draws));
    std::array<int, 6> seen{};
    for (uint64_t bet : bets) {
        std::array<int64_t, 6> exact{}, fast{};
        for (uint64_t d : draws) ++exact[size_t(std::popcount(bet & d))];
        tables.HitHistogram(bet & kFrontMaskBits, fast);
        ASSERT_EQ(fast, exact) << TAChipFunc::MaskToStr(bet).toStdString();
        for (int k = 0; k < 6; ++k) seen[size_t(k)] += exact[size_t(k)] > 0;
    }
    for (int k = 0; k < 6; ++k) EXPECT_GT(seen[size_t(k)], 0) << "hit count " << k;

    // The filter's run count (tables) against its per-draw conditions, for several choices.
    for (const char* text : {"D5", "D4\r\nD5", "D3", "D0\r\nD2", "D1\r\nD2\r\nD3\r\nD4\r\nD5"}) {
        auto f = Prepared<dv::TKjRecFilter>(text);
        ASSERT_EQ(f->ConditionCount(), HistoryDraws().size());
        for (uint64_t bet : bets) {
            int32_t own = 0, super = 0, plain = 0, ps = 0;
            f->CheckBet(dv::TBet(bet), own, super);
            f->CountBetErrors(dv::TBet(bet), plain, ps);
            ASSERT_EQ(own, plain) << text << " on " << TAChipFunc::MaskToStr(bet).toStdString();
        }
    }
    // The repeated draw 03 05 10 15 28 counts twice.
    EXPECT_EQ(Own<dv::TKjRecFilter>("D5", "03 05 10 15 28 + 01 02"), 2);
}

TEST(HisItemFilter, ComparesWithTheDrawCountedBackFromTheCurrentIssue) {
    // Front sums: 15, 35, 60 (newest last); odd counts 3, 3, 2.
    THistoryDb db({"01 02 03 04 05 + 01 02", "05 06 07 08 09 + 03 04", "10 11 12 13 14 + 05 06"});
    ScriptedModal modal;
    struct Case {
        const char* text;
        const char* bet;
        int own;
    } cases[] = {
        {"G0:号码和值", "10 11 12 13 14 + 01 02", 1},
        {"G0:号码和值", "10 11 12 13 15 + 10 11", 0},
        {"G1:号码和值", "01 02 03 04 25 + 01 02", 1}, // two issues before the current one
        {"G2:号码和值", "01 02 03 04 05 + 11 12", 1},
        {"G2:奇号个数", "01 03 05 10 12 + 01 02", 1},
        {"G2:奇号个数", "01 03 10 12 14 + 01 02", 0},
        {"E|0-2\r\nG0:号码和值\r\nG0:偶号个数\r\nG1:奇号个数", "10 11 12 13 14 + 01 02", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(Own<dv::THisItemFilter>(c.text, c.bet), c.own) << c.text << " on " << c.bet;
    // With the own range off the first equal value ends the check.
    auto f = Prepared<dv::THisItemFilter>("G0:号码和值\r\nG0:偶号个数");
    int32_t own = 0, super = 0;
    f->CheckBet(Bet("10 11 12 13 14 + 01 02"), own, super);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(Explained(*f, "10 11 12 13 15 + 01 02", 0).Value, "61");

    // Beyond the history, unknown indicators and bad generations: invalid without a message.
    EXPECT_TRUE(FailureOf<dv::THisItemFilter>("G0:号码和值\r\nG3:号码和值").startsWith("第2行"));
    FailureOf<dv::THisItemFilter>("G0:号码总和");
    FailureOf<dv::THisItemFilter>("Gx:号码和值");
    FailureOf<dv::THisItemFilter>(":号码和值");
    EXPECT_TRUE(modal.texts().isEmpty());

    // Another current issue: G0 is the draw before that one.
    CurIssue = HistoryIssue(3);
    EXPECT_EQ(Own<dv::THisItemFilter>("G0:号码和值", "05 06 07 08 09 + 01 02"), 1);

    // An undrawn issue in between: the history is incomplete, the user is told.
    ASSERT_TRUE(db.Db().ExecSQL("INSERT INTO FL_Issue (LotIssue, EndTime) VALUES (?, ?)",
                                {HistoryIssue(4), TdmLottery::DateTimeText(QDateTime(QDate(2024, 1, 5), QTime(20, 0)))}));
    CurIssue = HistoryIssue(5);
    EXPECT_TRUE(FailureOf<dv::THisItemFilter>("G0:号码和值").contains("历史开奖号码不完整"));
    ASSERT_EQ(modal.requests().size(), 1);
    EXPECT_EQ(modal.requests()[0].kind, dv::ModalKind::Warning);
    EXPECT_EQ(modal.requests()[0].text, "对不起，历史开奖号码不完整，请检查！\r\n"
                                        "提示：您可以通过[在线升级]获取最新的开奖结果，或者在数据维护中录入最新的开奖结果！");
    EXPECT_EQ(Own<dv::THisItemFilter>("G1:号码和值", "10 11 12 13 14 + 01 02"), 1);
}

TEST(MissSectionFilter, CountsNumbersByTheirMissingCountsGoingIntoTheCurrentIssue) {
    // Going into issue 4: 10-14 missed 0 draws, 01 and 06-09 one, 02-05 two, the others three;
    // back 02 03 none, 01 one, the others three.
    THistoryDb db(kThree);
    ScriptedModal modal;
    EXPECT_EQ(RowCount(db.Db(), "FL_KJStat"), 0);
    struct Case {
        const char* text;
        const char* bet;
        int own;
    } cases[] = {
        {"YYYYYnn|0-0:0", "10 20 21 22 23 + 04 05", 1}, // repeats a number of the last draw
        {"YYYYYnn|0-0:0", "15 20 21 22 23 + 04 05", 0},
        {"YYYYYnn|1-2:2,3", "01 02 06 20 21 + 05 06", 0},
        {"YYYYYnn|1-2:2,3", "01 20 21 22 23 + 05 06", 1},
        {"nnnnnYY|0-0:2", "20 21 22 23 24 + 02 03", 0},
        {"nnnnnYY|0-0:2", "20 21 22 23 24 + 01 02", 1},
        {"YnnnnYn|3-3:2", "15 20 21 22 23 + 04 05", 0}, // single positions: 15 and the back 04
        {"YnnnnYn|3-3:2", "01 20 21 22 23 + 04 05", 1},
        {"YYYYYnn|200-300:0", "01 02 03 04 05 + 01 02", 0}, // a bound beyond the dialog's 180
        // all five missed at most 8 draws; the back 04 missed 3; 10 and 11 were just drawn
        {"YYYYYnn|0-8:2,3\r\nnnnnnYY|3-3:0\r\nYYYYYnn|0-0:2", "10 11 15 20 21 + 01 04", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(Own<dv::TMissSectionFilter>(c.text, c.bet), c.own) << c.text << " on " << c.bet;
    // The statistics table was brought up to date once, before the bets.
    EXPECT_EQ(RowCount(db.Db(), "FL_KJStat"), 3);
    auto f = Prepared<dv::TMissSectionFilter>("YYYYYnn|0-0:0");
    EXPECT_EQ(f->MissState().Front[1], 1);
    EXPECT_EQ(f->MissState().Front[35], 3);
    EXPECT_EQ(f->MissState().Back[1], 1);

    for (const char* t : {"YYYYY|0-8:1", "YYYYYnn|a-8:1", "YYYYYnn|0~8:1", "YYYYYnn|0-8"})
        EXPECT_TRUE(FailureOf<dv::TMissSectionFilter>(t).startsWith("第1行")) << t;
    EXPECT_TRUE(modal.texts().isEmpty());

    // Under issue 3 the state going into it: 01 and 06-09 were just drawn.
    CurIssue = HistoryIssue(3);
    EXPECT_EQ(Own<dv::TMissSectionFilter>("YYYYYnn|0-0:0", "10 20 21 22 23 + 04 05"), 0);
    EXPECT_EQ(Own<dv::TMissSectionFilter>("YYYYYnn|0-0:0", "06 20 21 22 23 + 04 05"), 1);

    // Random bets on the fixture history against the plain count over the loaded state.
    THistoryDb big;
    for (const char* text : {"YYYYYnn|0-3:1", "YYYYYYY|2-9:2", "YnYnYYn|0-5:1", "nnnnnYY|0-2:1"}) {
        auto g = Prepared<dv::TMissSectionFilter>(text);
        const dv::TMissState& s = g->MissState();
        dv::TPosMask mask{};
        dv::TLtcFuncBase::ParseMask(QString(text).left(7), mask);
        const QString range = QString(text).section('|', 1).section(':', 0, 0);
        const int lo = range.section('-', 0, 0).toInt(), hi = range.section('-', 1).toInt();
        const int allowed = QString(text).section(':', 1).toInt();
        for (uint64_t m : RandomBets(2000)) {
            const TBinChipD c = Codes(m);
            int n = 0;
            for (int i = 0; i < 7; ++i) {
                const int miss = i < 5 ? s.Front[c[i]] : s.Back[c[i]];
                n += mask[size_t(i)] && miss >= lo && miss <= hi;
            }
            int32_t own = 0, super = 0;
            g->CheckBet(dv::TBet(m), own, super);
            ASSERT_EQ(own, n == allowed ? 0 : 1) << text << " on " << TAChipFunc::MaskToStr(m).toStdString();
        }
    }
}

TEST(MissSectionFilter, WithoutHistoryPreparationFailsWithTheWarning) {
    THistoryDb db(QStringList{});
    ScriptedModal modal;
    EXPECT_EQ(FailureOf<dv::TMissSectionFilter>("YYYYYnn|0-8:2,3"), "对不起，历史开奖号码不完整，请检查！");
    ASSERT_EQ(modal.texts().size(), 1);
    EXPECT_EQ(modal.texts()[0], "对不起，历史开奖号码不完整，请检查！\r\n"
                                "提示：您可以通过[在线升级]获取最新的开奖结果，或者在数据维护中录入最新的开奖结果！");
}

TEST(MissSectionFilter, BatchFittingTakesEachReferenceDrawsOwnMissingCounts) {
    THistoryDb db(kThree);
    ScriptedModal modal;
    // Going into issue 2 the numbers 06-09 had missed one draw, going into issue 3 the numbers
    // 10-14 two: the line's values for draws 2 and 3 are 4 and 0. (The counts going into the
    // current issue would give 5 and 0.)
    dv::TBatFltSet set;
    set.IssueMin = HistoryIssue(2);
    set.IssueMax = HistoryIssue(3);
    for (int i : {2, 1}) { // newest first, as the dialog may list them
        set.ChipList << kThree[i];
        set.Chips.push_back(Bet(kThree[i]).Record());
        set.Issues << HistoryIssue(i + 1);
    }
    QStringList lines = {"E|0-1", "YYYYYnn|1-1:0", "nnnnnYY|0-0:2"};
    dv::TMissSectionFilter f;
    EXPECT_EQ(f.BatchFit(lines, set), 2);
    // Back numbers: going into issue 2, 01 and 02 missed 0 (01 03 -> 1 of them); going into
    // issue 3, 01 and 03 missed 0 (02 03 -> 1).
    EXPECT_EQ(lines, QStringList({"E|0-1", "YYYYYnn|1-1:0,4", "nnnnnYY|0-0:1"}));
    EXPECT_TRUE(modal.texts().isEmpty());

    // Bets typed by hand have no issue: nothing is offered, and the user is told why.
    QStringList typed = {"YYYYYnn|1-1:0"};
    dv::TBatFltSet manual = set;
    manual.Issues.clear();
    EXPECT_EQ(f.BatchFit(typed, manual), 0);
    EXPECT_EQ(typed, QStringList({"YYYYYnn|1-1:0"}));
    ASSERT_EQ(modal.requests().size(), 1);
    EXPECT_EQ(modal.requests()[0].kind, dv::ModalKind::Info);
}

TEST(HotCodeFilter, ClassesAreFixedAtPreparationForTheCurrentIssue) {
    THistoryDb db(kThree);
    // N = 1: the hot numbers are the five front numbers of the last draw, nothing is warm,
    // every other front number is cold.
    struct Case {
        const char* text;
        const char* bet;
        int own;
    } cases[] = {
        {"LWR:1\r\nRH:1~4", "10 11 12 13 14 + 01 02", 1},
        {"LWR:1\r\nRH:1~4", "10 20 21 22 23 + 01 02", 0},
        {"LWR:1\r\nrh:1~4", "10 11 12 13 14 + 01 02", 1}, // the class code in any case
        {"LWR:1\r\nWH:0~0", "10 11 12 13 14 + 01 02", 0},
        {"LWR:1\r\nLH:0~1", "10 11 12 13 20 + 01 02", 0},
        {"LWR:1\r\nLH:0~1", "10 11 20 21 22 + 01 02", 1},
        {"LWR:1\r\nRH:1~10", "10 11 12 13 14 + 10 11", 0},
        {"LWR:1\r\nRH:2~4\r\nWH:1~5\r\nLH:0~3", "10 20 21 22 23 + 01 02", 3},
        {"LWR:20", "10 11 12 13 14 + 01 02", 0}, // no class: no condition
        // N = 3: 01 drawn twice, 02-14 once; the average 15/35: hot from 0.64, cold below 0.21.
        {"LWR:3\r\nRH:5~5", "01 02 06 10 14 + 01 02", 0},
        {"LWR:3\r\nLH:2~2", "01 02 06 30 35 + 01 02", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Own<dv::THotCodeFilter>(c.text, c.bet), c.own) << c.text << " on " << c.bet;
    auto f = Prepared<dv::THotCodeFilter>("LWR:1\r\nRH:1~4");
    EXPECT_EQ(f->DrawCount(), 1);
    EXPECT_EQ(Explained(*f, "10 11 12 20 21 + 10 11").Value, "3");
    EXPECT_EQ(f->CountDependsOn(), kFrontMaskBits);
    for (const char* t : {"LWR:x\r\nRH:1~4", "LWR:5\r\nXX:1~2", "LWR:5\r\nRH:1-4", "LWR:5\r\n:1~4", "LWR:5\r\nRH:a~4"})
        EXPECT_FALSE(FailureOf<dv::THotCodeFilter>(t).isEmpty()) << t;

    // Prepared under issue 3, the hot numbers are those of draw 2; the prepared filter keeps
    // them until it is prepared again.
    CurIssue = HistoryIssue(3);
    auto g = Prepared<dv::THotCodeFilter>("LWR:1\r\nRH:0~0");
    EXPECT_EQ(OwnCount(*g, "06 20 21 22 23 + 01 02"), 1);
    EXPECT_EQ(OwnCount(*g, "10 20 21 22 23 + 01 02"), 0);
    CurIssue = HistoryIssue(4);
    EXPECT_EQ(OwnCount(*g, "10 20 21 22 23 + 01 02"), 0);
    ASSERT_TRUE(g->Prepare());
    EXPECT_EQ(OwnCount(*g, "10 20 21 22 23 + 01 02"), 1);
}

TEST(HistoryTypes, HistoryValidationPreparesEachForTheDrawsOwnIssueWithoutBoxes) {
    // Draw 3 repeats the front numbers of draw 1; front sums 15, 31, 15.
    THistoryDb db({"01 02 03 04 05 + 01 02", "01 06 07 08 09 + 01 03", "01 02 03 04 05 + 05 06"});
    ScriptedModal modal;
    dv::RegisterCatalogueFilters();
    dv::TFilterFactory factory;
    factory.CreateFilter("开奖历史过滤")->FltText = "D5";
    factory.CreateFilter("历史指标排除过滤")->FltText = "G0:号码和值";
    factory.CreateFilter("遗漏区间过滤")->FltText = "YYYYYnn|0-0:1";
    factory.CreateFilter("冷温热号过滤")->FltText = "LWR:1\r\nRH:1~5";
    factory.CreateFilter("号码遗传过滤")->FltText = "YC0:01 02 03 04 05 + 01 02:0~4";
    for (int i = 0; i < factory.GetCount(); ++i)
        EXPECT_EQ(factory.GetFilter(i)->ReadsCurrentIssue(), i < 4) << factory.GetFilter(i)->FltName.toStdString();
    ASSERT_TRUE(factory.PrepareAll());
    TArrIssue draws;
    TLotIssue::GetIssueInfos(HistoryIssue(1), HistoryIssue(3), draws);
    std::reverse(draws.begin(), draws.end());
    const QString page = QDir(programFolder()).filePath("user/history-check.htm");
    QDir().mkpath(QFileInfo(page).path());
    const dv::TValidateResult r = dv::TFltValidateReport::BuildHistoryPage(factory, draws, true, page, dv::NullProgress());
    ASSERT_TRUE(r.Ok) << r.Text.toStdString();
    QStringList cells;
    const QRegularExpression cell("<td><font color=(?:red|blue)>([^<]*)</font></td>");
    for (auto it = cell.globalMatch(dv::TTextFile::FromGbk(dv::TTextFile::ReadBytes(page))); it.hasNext();)
        cells << it.next().captured(1);
    // Draw 1 has no earlier draw: nothing resembles it, there is no previous sum, no missing
    // counts and no hot number. Draw 2 shares one number with draw 1. Draw 3 repeats draw 1.
    // The inheritance line keeps its own draw: only draw 1 and draw 3 repeat five of it.
    EXPECT_EQ(cells.mid(0, 15), QStringList({"√", "×", "×", "×", "×",  //
                                             "√", "√", "√", "√", "√",  //
                                             "×", "√", "√", "√", "×"}))
        << cells.join(' ').toStdString();
    EXPECT_TRUE(modal.texts().isEmpty()) << modal.texts().join('|').toStdString();
    // Afterwards every filter holds the state going into the current issue again.
    EXPECT_EQ(CurIssue, HistoryIssue(4));
    EXPECT_EQ(OwnCount(*dynamic_cast<dv::TLineFilter*>(factory.GetFilter(0)), "01 02 03 04 05 + 11 12"), 2);
    EXPECT_EQ(OwnCount(*dynamic_cast<dv::TLineFilter*>(factory.GetFilter(1)), "01 02 03 04 05 + 11 12"), 1);
}
