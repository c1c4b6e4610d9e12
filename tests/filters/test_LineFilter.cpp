// The line-filter engine: tolerance split, compile-once, failure messages, counts on every
// path, dependency masks, block judging, batch fitting, registration and filter-set files.
#include "catalogue_support.h"

#include "TModCountFilter.h"
#include "TSectionFilter.h"
#include "TSumOddFilter.h"
#include "dv_test_support.h"
#include "unt_ExtIniFile.h"
#include "unt_ShareFunc.h"

#include <QDir>
#include <QMessageBox>
#include <stdexcept>

using namespace dvtest;

namespace {

// A line "n" fails a bet holding the number n; "n s" also marks the super count; "throw"
// throws while it is read; "x" is malformed.
struct HoldsCond : dv::TLineCond {
    int Number = 1;
    bool Super = false;
    int64_t Value(const dv::TBet& bet) const { return (bet.Mask() >> (Number - 1)) & 1; }
    unsigned Marks(int64_t v) const { return v ? (dv::kOwnMark | (Super ? dv::kSuperMark : 0u)) : 0u; }
};

class HoldsFilter : public dv::TLineFilterOf<HoldsCond> {
public:
    HoldsFilter() { FltName = "测试过滤"; }
    DV_FILTER_CLONE(HoldsFilter)
    bool Early = false;

protected:
    HoldsFilter(const HoldsFilter&) = default;
    bool StopsEarly() const override { return Early; }
    bool CompileLine(int index, const QString& line, QString& why) override {
        if (line == "throw") throw std::runtime_error("broken field");
        HoldsCond c;
        c.Caption = line;
        c.LineIndex = index;
        const QStringList parts = line.split(' ');
        if (!ToInt(parts[0], c.Number) || c.Number < 1 || c.Number > 35) {
            why = "不是号码。";
            return false;
        }
        c.Super = parts.size() > 1;
        c.Depends = kFrontMaskBits;
        Conds.push_back(c);
        return true;
    }
};

const QString kBet = "01 02 03 04 05 + 01 02";

} // namespace

TEST(LineFilter, ToleranceLinesAreSplitOffAndEveryLineIsCompiledOnce) {
    auto f = Prepared<HoldsFilter>("E|1-2\r\nS|0-0\r\n1\r\n2\r\n9");
    EXPECT_TRUE(f->ErrOn);
    EXPECT_EQ(f->ErrMin, 1);
    EXPECT_EQ(f->ErrMax, 2);
    EXPECT_TRUE(f->SupErrOn);
    ASSERT_EQ(f->ConditionCount(), 3);
    EXPECT_EQ(f->Condition(2).Caption, "9");
    EXPECT_EQ(f->Condition(2).LineIndex, 2);
    // Two broken lines lie inside the own range: the filter counts 0.
    EXPECT_EQ(OwnCount(*f, kBet), 2);
    int32_t own = 0, super = 0;
    f->CheckBet(Bet(kBet), own, super);
    EXPECT_EQ(f->ErrCountOf(own, super), 0);
    // The packed one-line form of filter-set files reads the same.
    auto packed = Prepared<HoldsFilter>(dv::TSupFilter::PackCondText("E|1-2\r\nS|0-0\r\n1\r\n2\r\n9"));
    EXPECT_EQ(packed->ConditionCount(), 3);
}

TEST(LineFilter, AMalformedLineFailsPreparationNamingTheLine) {
    struct Case {
        const char* text;
        const char* reason; // start of PrepareErrorText
    } cases[] = {
        {"1\r\nx\r\n3", "第2行“x”：不是号码。"},
        // tolerance lines count in the line number the user sees
        {"E|0-1\r\n1\r\n99", "第3行“99”：不是号码。"},
        {"throw", "第1行“throw”：格式不正确（broken field）。"},
        {"", "没有设置过滤条件。"},
        {"E|0-1\r\nS|0-1", "只有容错设置，没有过滤条件。"},
    };
    for (const Case& c : cases) {
        HoldsFilter f;
        f.FltText = QString::fromUtf8(c.text);
        bool ok = true;
        EXPECT_NO_THROW(ok = f.Prepare()) << c.text;
        EXPECT_FALSE(ok) << c.text;
        EXPECT_EQ(f.PrepareErrorText(), QString::fromUtf8(c.reason)) << c.text;
        EXPECT_EQ(f.ConditionCount(), 0) << c.text;
    }
    // A good text after a bad one forgets the old reason.
    HoldsFilter f;
    f.FltText = "x";
    EXPECT_FALSE(f.Prepare());
    f.FltText = "3";
    EXPECT_TRUE(f.Prepare());
    EXPECT_TRUE(f.PrepareErrorText().isEmpty());
}

TEST(LineFilter, TheFactorysQuestionGivesTheReasonAndIgnoringDropsTheFilter) {
    dv::TFilterFactory factory;
    auto bad = std::make_unique<HoldsFilter>();
    bad->FltText = "1\r\n0";
    factory.AddFilter(std::move(bad));
    auto good = std::make_unique<HoldsFilter>();
    good->FltText = "1";
    factory.AddFilter(std::move(good));
    ScriptedModal modal;
    modal.answer(QMessageBox::Yes);
    ASSERT_TRUE(factory.PrepareAll());
    ASSERT_EQ(modal.texts().size(), 1);
    EXPECT_EQ(modal.texts()[0], "测试过滤 过滤条件设置错误，忽略并继续吗？\r\n第2行“0”：不是号码。");
    EXPECT_EQ(factory.GetCount(), 1);
}

TEST(LineFilter, CountsExplanationAndStatisticsFollowTheCountRules) {
    // Lines 1, 2 and 3 fail 01 02 03 04 05; line 9 passes. Line 2 also marks the super count.
    const QString text = "1\r\n2 s\r\n9\r\n3";
    auto f = Prepared<HoldsFilter>(text);
    int32_t own = 0, super = 0;
    f->CheckBet(Bet(kBet), own, super);
    EXPECT_EQ(own, 3);
    EXPECT_EQ(super, 1);

    dv::TDebugResult all;
    f->ExplainBet(Bet(kBet), true, all);
    ASSERT_EQ(all.Lines.size(), 4);
    EXPECT_EQ(all.Lines[2].Caption, "9");
    EXPECT_EQ(all.Lines[2].Value, "0");
    EXPECT_EQ(all.Lines[2].Verdict, 0);
    EXPECT_EQ(all.Lines[1].Value, "1");
    EXPECT_EQ(all.Lines[1].Verdict, 1);
    EXPECT_EQ(all.ErrCount, 3);
    EXPECT_EQ(all.SupErrCount, 1);
    dv::TDebugResult failing;
    f->ExplainBet(Bet(kBet), false, failing);
    EXPECT_EQ(failing.Lines.size(), 3);
    EXPECT_EQ(failing.FltName, "测试过滤");

    // A type that stops early stops in the run's count, never in statistics or explanations.
    f->Early = true;
    f->FltText = "E|0-1\r\n" + text;
    ASSERT_TRUE(f->Prepare());
    f->CheckBet(Bet(kBet), own, super);
    EXPECT_EQ(own, 2); // the second failing line already exceeds the range 0-1
    int32_t bo = 0, bs = 0;
    const uint64_t m = BetMask(kBet);
    f->CheckBlock(&m, 1, &bo, &bs);
    EXPECT_EQ(bo, 2);
    f->CountBetErrors(Bet(kBet), own, super);
    EXPECT_EQ(own, 3);
    f->ExplainBet(Bet(kBet), false, failing);
    EXPECT_EQ(failing.ErrCount, 3);

    // The buffer paths of dialogs, validation and the tolerance assistant reach the same
    // evaluation; with the maxima raised nothing stops.
    SetBuffers(kBet);
    EXPECT_EQ(f->GetStatErrCount(dv::TBetText(kBet)), 1);
    EXPECT_EQ(f->GetRawErrCount(dv::TBetText(kBet), 1), 3);
    EXPECT_EQ(f->GetRawErrCount(dv::TBetText(kBet), 2), 1);
}

TEST(LineFilter, DependencyMaskIsFrontOnlyExactlyWhenNoConditionReadsABackNumber) {
    struct Case {
        const char* text;
        uint64_t depends;
    } cases[] = {
        {"YYYYYnn|01-12:1,2", kFrontMaskBits},
        {"YYYYYnn|01-12:1,2\r\nYYnnnnn|20-35:0", kFrontMaskBits},
        {"YYYYYnn|01-12:1\r\nnnnnnYn|01-06:1", kChipAllBits},
        {"nnnnnnY|01-06:1", kChipAllBits},
    };
    for (const Case& c : cases) EXPECT_EQ(Prepared<dv::TSectionFilter>(c.text)->CountDependsOn(), c.depends) << c.text;
    // Position items 6 and 7 read their back number under a front mask.
    EXPECT_EQ(Prepared<dv::TSumOddFilter>("第6位号码(后1)|YYYYYnn:1")->CountDependsOn(), kChipAllBits);
    EXPECT_EQ(Prepared<dv::TSumOddFilter>("号码和值|YYYYYnn:1")->CountDependsOn(), kFrontMaskBits);
}

TEST(LineFilter, FrontOnlyLinesOfAMixedFilterAreJudgedPerFrontWithTheSameCounts) {
    // Line 1 reads the front, line 2 the back numbers: the block path splits them.
    auto f = Prepared<dv::TSectionFilter>("YYYYYnn|01-12:2,3\r\nnnnnnYY|01-06:1\r\nYYnnnnn|01-09:1");
    const std::vector<TBinChipF> bets = SplitOrderBets(40);
    std::vector<uint64_t> masks;
    for (const TBinChipF& b : bets) masks.push_back(ChipMask(b));
    std::vector<int32_t> own(masks.size()), super(masks.size());
    f->CheckBlock(masks.data(), masks.size(), own.data(), super.data());
    for (size_t i = 0; i < masks.size(); ++i) {
        int32_t o = 0, s = 0;
        f->CountBetErrors(dv::TBet(masks[i]), o, s);
        ASSERT_EQ(own[i], o) << i;
    }
}

TEST(LineFilter, BatchFittingRewritesTheAllowedValuesOfEveryFittedLine) {
    dv::TSectionFilter f;
    dv::TBatFltSet set;
    // Front numbers 01-12: 2, 2, 1, 3 of them.
    for (const char* t : {"01 02 20 30 31 + 01 02", "03 12 15 16 17 + 03 04", "05 20 21 22 23 + 05 06",
                          "01 05 09 30 35 + 07 08"}) {
        set.ChipList << t;
        set.Chips.push_back(Bet(t).Record());
    }
    set.OverlayRate = 10000;
    QStringList lines = {"E|0-1", "YYYYYnn|01-12:0", "nnnnnYY|01-12:9"};
    EXPECT_EQ(f.BatchFit(lines, set), 2);
    EXPECT_EQ(lines, QStringList({"E|0-1", "YYYYYnn|01-12:1,2,3", "nnnnnYY|01-12:2"}));
    // 75 %: the single 1 goes first.
    set.OverlayRate = 7500;
    lines = QStringList{"YYYYYnn|01-12:0"};
    EXPECT_EQ(f.BatchFit(lines, set), 1);
    EXPECT_EQ(lines[0], "YYYYYnn|01-12:2,3");
    // Lines that do not prepare are left alone; no reference bets, nothing is done.
    lines = QStringList{"YYYYYnn|01-12:0", "bad"};
    EXPECT_EQ(f.BatchFit(lines, set), 0);
    EXPECT_EQ(lines[0], "YYYYYnn|01-12:0");
    dv::TBatFltSet empty;
    EXPECT_EQ(f.BatchFit(lines, empty), 0);
}

TEST(LineFilter, EditSettingsWithoutADialogSaysSoAndChangesNothing) {
    HoldsFilter f; // a type without a dialog of its own
    f.FltText = "1\r\n2";
    ScriptedModal modal;
    EXPECT_FALSE(f.Edit());
    ASSERT_EQ(modal.texts().size(), 1);
    EXPECT_EQ(modal.texts()[0], "【测试过滤】的设置窗口在当前版本中尚未提供。");
    EXPECT_EQ(f.FltText, "1\r\n2");
}

TEST(LineFilter, EveryCatalogueTypeIsRegisteredUnderItsTypeName) {
    dv::RegisterCatalogueFilters();
    const QStringList& builtIn = dv::TFilterFactory::BuiltInNames();
    int last = -1;
    for (const dv::TCatalogueType& t : dv::CatalogueTypes()) {
        EXPECT_TRUE(dv::TFilterFactory::IsRegistered(t.TypeName)) << t.TypeName.toStdString();
        const int at = int(builtIn.indexOf(t.TypeName));
        EXPECT_GT(at, last) << t.TypeName.toStdString() << " is a built-in name, in order";
        last = at;
        dv::TFilterFactory factory;
        dv::TFilter* f = factory.CreateFilter(t.TypeName);
        ASSERT_NE(dynamic_cast<dv::TLineFilter*>(f), nullptr) << t.TypeName.toStdString();
        EXPECT_EQ(f->FltName, t.TypeName);
        EXPECT_EQ(f->Index, 999999);
        EXPECT_TRUE(f->CountAsOne);
    }
}

// A single-filter file names its type as the key; a filter-set file adds "_" and the index.
// Both load, prepare and run, and the text comes back as it was written.
TEST(LineFilter, FilterFilesNamingACatalogueTypeLoadPrepareAndRun) {
    dv::RegisterCatalogueFilters();
    const QString text = "E|0-1\r\nYYYYYnn|01-12:1,2\r\nYYYYYnn|20-35:3";
    const QString dir = QDir::tempPath() + "/dv_linefilter_files";
    QDir().mkpath(dir);
    const QString flt = dir + "/one.flt";
    TShareFunc::SaveFileText(flt, "[过滤]\r\n号码区间过滤=" + QString(text).replace("\r\n", ";") + "\r\n");
    dv::TFilterFactory single;
    QString error;
    ASSERT_TRUE(single.LoadFromFile(flt, &error)) << error.toStdString();
    ASSERT_EQ(single.GetCount(), 1);
    dv::TFilter* f = single.GetFilter(0);
    ASSERT_NE(dynamic_cast<dv::TSectionFilter*>(f), nullptr);
    EXPECT_EQ(dv::SplitTextLines(f->FltText), dv::SplitTextLines(text));
    ASSERT_TRUE(single.PrepareAll());
    // 01 02 + 20 21 22: lines pass; 01 02 03 + 20 21: two lines fail -> outside 0-1
    SetBuffers("01 02 20 21 22 + 01 02");
    EXPECT_FALSE(single.IsRejected(dv::TBetText()));
    SetBuffers("01 02 03 20 21 + 01 02");
    EXPECT_TRUE(single.IsRejected(dv::TBetText()));

    // The set's own file form round-trips the text (packed) with its index and membership.
    const QString kqp = dir + "/set.kqp";
    f->InTotalErr = true;
    ASSERT_TRUE(single.SaveToFile(kqp, &error)) << error.toStdString();
    dv::TFilterFactory again;
    ASSERT_TRUE(again.LoadFromFile(kqp, &error));
    ASSERT_EQ(again.GetCount(), 1);
    EXPECT_EQ(dv::SplitTextLines(again.GetFilter(0)->FltText), dv::SplitTextLines(text));
    EXPECT_TRUE(again.GetFilter(0)->InTotalErr);
    EXPECT_TRUE(again.GetFilter(0)->Prepare());
    QDir(dir).removeRecursively();
}
