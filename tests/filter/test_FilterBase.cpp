/*
 * Pins down the rules that filter types share: how tolerance lines are split from the condition
 * text, how raw own and super counts become the count that is added up, and how explanations and
 * packed text come out. FltText is set first; Prepare then rereads the ranges and leaves the
 * condition lines in Lines, and counting passes the results of CheckChip through the ranges and
 * CountAsOne. LineFilter yields counts that follow from its text, while ConstFilter yields fixed
 * ones, so its ranges can be set by hand without Prepare.
 */
#include "filter_test_types.h"
#include "unt_Filter_Base.h"

#include <gtest/gtest.h>

using dv::TFilter;
using dv::TSupFilter;
using dvtest::ConstFilter;

TEST(FilterBase, ParseErrRangeReadsOnlyWellFormedLines) {
    const struct { const char* line; char letter; bool ok; int min, max; } cases[] = {
        {"E|0-2", 'e', true, 0, 2},
        {"e|0-2", 'e', true, 0, 2},       // read in either case
        {"E|0-2", 'E', true, 0, 2},
        {"S|1-3", 's', true, 1, 3},
        {"E|12-123456789", 'e', true, 12, 123456789},
        {"E|2-", 'e', false, 2, 0},       // empty maximum; the minimum read stays
        {"E|-1-3", 'e', false, 0, 0},     // first dash at position 3
        {"E 1-3", 'e', false, 0, 0},      // no "|" at position 2
        {"S|0-1", 'e', false, 0, 0},      // other letter
        {"E|a-3", 'e', false, 0, 0},
        {"E|1-x", 'e', false, 1, 0},
        {"E||1-3", 'e', false, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t mn = -7, mx = -7;
        EXPECT_EQ(TFilter::ParseErrRange(c.line, mn, QChar(c.letter), mx), c.ok) << c.line;
        // -7 marks an untouched output. A refused line may leave both numbers alone, so they are
        // compared only if the minimum changed; E|1-x then has to give 1 and 0.
        if (c.ok || mn != -7) {
            EXPECT_EQ(mn, c.min) << c.line;
            EXPECT_EQ(mx, c.max) << c.line;
        }
    }
    int32_t mn = -7, mx = -7;
    EXPECT_FALSE(TFilter::ParseErrRange("E 1-3", mn, u'e', mx));
    EXPECT_EQ(mn, -7); // nothing changed before the dash test
}

namespace {
// A catalogue-like type: each condition line "F" fails, any other line passes; checks stop
// early as the types do.
class LineFilter : public TSupFilter {
public:
    // Adds up over calls, so a test sets it back to 0 before it measures again.
    int32_t Looked = 0;
    bool PrepareConditions() override { return true; }
    void CheckChip(const dv::TBetText&, int32_t& own, int32_t& super) override {
        own = 0;
        super = SuperCount;
        for (const QString& l : Lines) {
            ++Looked;
            // The failure is counted before the limit is asked, so on an early stop own is already
            // one past the maximum and still falls outside the range.
            if (l == "F" && IsErrExceeded(++own)) break;
        }
    }
    // Reported unchanged, however early the loop over the lines stops.
    int32_t SuperCount = 0;
};
} // namespace

TEST(FilterBase, ToleranceLinesAreTakenFromTheFront) {
    // Prepare fails when no condition line is left, yet the ranges read until then stay set. The
    // packed row writes character 7 as \a because a hex escape would swallow the F after it.
    const struct { const char* text; bool ok; bool errOn; int emin, emax; bool supOn; int smin, smax; int lines; } cases[] = {
        {"E|1-2\r\nF\r\nF", true, true, 1, 2, false, 0, 0, 2},
        {"E|1-2;\aS|0-1;\aF", true, true, 1, 2, true, 0, 1, 1},   // packed form
        {"S|0-1\r\nF", true, false, 0, 0, true, 0, 1, 1},         // S without E
        {"S|0-1\r\nE|1-2\r\nF", true, false, 0, 0, true, 0, 1, 2}, // E after S is a condition line
        {"E|1-2", false, true, 1, 2, false, 0, 0, 0},             // only tolerance lines
        {"E|1-2\r\nS|0-3", false, true, 1, 2, true, 0, 3, 0},
        {"   ", false, false, 0, 0, false, 0, 0, 0},
        {"E|2-\r\nF", true, false, 0, 0, false, 0, 0, 2},         // malformed: an ordinary line
        {"F\r\n", true, false, 0, 0, false, 0, 0, 1},
    };
    for (const auto& c : cases) {
        LineFilter f;
        f.FltText = QString::fromLatin1(c.text);
        EXPECT_EQ(f.Prepare(), c.ok) << c.text;
        EXPECT_EQ(f.ErrOn, c.errOn) << c.text;
        EXPECT_EQ(f.SupErrOn, c.supOn) << c.text;
        if (c.errOn) {
            EXPECT_EQ(f.ErrMin, c.emin);
            EXPECT_EQ(f.ErrMax, c.emax);
        }
        if (c.supOn) {
            EXPECT_EQ(f.SupErrMin, c.smin);
            EXPECT_EQ(f.SupErrMax, c.smax);
        }
        EXPECT_EQ(f.Lines.size(), c.lines) << c.text;
    }
}

TEST(FilterBase, PrepareResetsRangesEachTime) {
    LineFilter f;
    f.FltText = "E|1-2\r\nF";
    ASSERT_TRUE(f.Prepare());
    EXPECT_TRUE(f.ErrOn);
    // The same object is prepared again: a range kept from the first text would forgive failures
    // that the new text does not allow.
    f.FltText = "F";
    ASSERT_TRUE(f.Prepare());
    EXPECT_FALSE(f.ErrOn);
    EXPECT_EQ(f.ErrMax, 0);
}

// The count the filter list adds up, from raw counts through both ranges and CountAsOne.
TEST(FilterBase, ErrCountDecisionTable) {
    // With its range on, a count gives 0 inside and 1 outside; with it off, own counts raw and
    // super not at all. CountAsOne then caps the sum at 1. Own 2 without a range and super 2
    // outside 0-1 make 2 + 1 = 3.
    const struct {
        bool errOn; int emin, emax; bool supOn; int smin, smax; bool asOne; int own, super; int expect;
    } cases[] = {
        {true, 1, 2, false, 0, 0, true, 0, 0, 1},   // below the minimum counts 1
        {true, 1, 2, false, 0, 0, true, 1, 0, 0},
        {true, 1, 2, false, 0, 0, true, 2, 0, 0},
        {true, 1, 2, false, 0, 0, true, 3, 0, 1},
        {false, 0, 0, false, 0, 0, true, 3, 0, 1},  // no range: raw count, then as one
        {false, 0, 0, false, 0, 0, false, 3, 0, 3},
        {false, 0, 0, false, 0, 0, false, 0, 5, 0}, // super ignored while its range is off
        {false, 0, 0, true, 0, 1, false, 2, 2, 3},  // super outside: 1
        {false, 0, 0, true, 0, 1, false, 2, 1, 2},
        {true, 0, 0, true, 0, 0, false, 1, 1, 2},
        {true, 0, 0, true, 0, 0, true, 1, 1, 1},
    };
    for (const auto& c : cases) {
        auto f = ConstFilter(c.own, c.super);
        f->ErrOn = c.errOn; f->ErrMin = c.emin; f->ErrMax = c.emax;
        f->SupErrOn = c.supOn; f->SupErrMin = c.smin; f->SupErrMax = c.smax;
        f->CountAsOne = c.asOne;
        EXPECT_EQ(f->GetErrCount(dv::TBetText("x")), c.expect)
            << c.errOn << c.emin << c.emax << c.supOn << c.asOne << " own " << c.own << " super " << c.super;
    }
}

TEST(FilterBase, StatCountKeepsRawCountsOutsideTheRange) {
    // Own 5 against 1-2 stays 5 here, where GetErrCount would give 1. A 0 below the minimum must
    // become 1, or it would read as a pass.
    const struct { bool errOn; int emin, emax; bool supOn; int smin, smax; bool asOne; int own, super; int expect; } cases[] = {
        {true, 1, 2, false, 0, 0, false, 0, 0, 1},   // 0 outside becomes 1
        {true, 1, 2, false, 0, 0, false, 2, 0, 0},
        {true, 1, 2, false, 0, 0, false, 5, 0, 5},   // other values stay
        {true, 1, 2, false, 0, 0, true, 5, 0, 1},
        {false, 0, 0, true, 1, 2, false, 0, 0, 1},
        {false, 0, 0, true, 1, 2, false, 0, 4, 4},
        {false, 0, 0, false, 1, 2, false, 3, 4, 3},
    };
    for (const auto& c : cases) {
        auto f = ConstFilter(c.own, c.super);
        f->ErrOn = c.errOn; f->ErrMin = c.emin; f->ErrMax = c.emax;
        f->SupErrOn = c.supOn; f->SupErrMin = c.smin; f->SupErrMax = c.smax;
        f->CountAsOne = c.asOne;
        EXPECT_EQ(f->GetStatErrCount(dv::TBetText("x")), c.expect) << c.own << "/" << c.super;
    }
}

TEST(FilterBase, EarlyStopAndRawCount) {
    LineFilter f;
    f.FltText = "F\r\nF\r\nF";
    ASSERT_TRUE(f.Prepare());
    EXPECT_EQ(f.GetErrCount(dv::TBetText("x")), 1);
    EXPECT_EQ(f.Looked, 1); // no range: the first failing line decides
    f.Looked = 0;
    f.FltText = "E|0-1\r\nF\r\nP\r\nF\r\nF";
    ASSERT_TRUE(f.Prepare());
    EXPECT_EQ(f.GetErrCount(dv::TBetText("x")), 1);
    EXPECT_EQ(f.Looked, 3); // stops at the second failure (2 > 1)
    f.Looked = 0;
    f.SuperCount = 4;
    // The last argument picks the count: 1 gives own (3 failing lines), 2 gives super (4), and 0
    // gives their sum, 7.
    EXPECT_EQ(f.GetRawErrCount(dv::TBetText("x"), 1), 3);
    EXPECT_EQ(f.Looked, 4); // nothing stops early
    EXPECT_EQ(f.GetRawErrCount(dv::TBetText("x"), 2), 4);
    EXPECT_EQ(f.GetRawErrCount(dv::TBetText("x"), 0), 7);
    EXPECT_TRUE(f.ErrOn);
    EXPECT_EQ(f.ErrMin, 0); // the minimum stays
    // The widened range stays on the filter after the call, so Prepare has to run again before
    // GetErrCount judges by the range in the text.
    EXPECT_EQ(f.ErrMax, std::numeric_limits<int32_t>::max());
}

TEST(FilterBase, IsErrExceeded) {
    LineFilter f;
    EXPECT_FALSE(f.IsErrExceeded(0));
    EXPECT_TRUE(f.IsErrExceeded(1)); // range off: any failure
    f.ErrOn = true;
    f.ErrMax = 2;
    // A count equal to the maximum is still allowed; only 3 goes beyond it.
    EXPECT_FALSE(f.IsErrExceeded(2));
    EXPECT_TRUE(f.IsErrExceeded(3));
}

namespace {
class ExplainFilter : public LineFilter {
public:
    void ExplainChip(const dv::TBetText& t, bool showAll, dv::TDebugResult& r) override {
        // The base part goes first because the loop below only appends and increments. Unlike
        // CheckChip it does not stop early, so each failing line gets listed.
        TSupFilter::ExplainChip(t, showAll, r);
        for (const QString& l : Lines) {
            const bool fail = l == "F";
            if (fail) ++r.ErrCount;
            if (fail || showAll) r.Lines.append({l, fail ? "1" : "0", fail ? 1 : 0});
        }
        r.SupErrCount = SuperCount;
    }
};
} // namespace

TEST(FilterBase, DebugChipAppendsToleranceLines) {
    ExplainFilter f;
    f.FltName = "号码和值过滤";
    f.FltText = "E|1-1\r\nS|0-0\r\nF\r\nP\r\nF";
    ASSERT_TRUE(f.Prepare());
    f.SuperCount = 2;
    dv::TDebugResult r;
    r.Text = "old";
    // The old text and line are there to show that DebugChip clears a reused result before filling
    // it.
    r.Lines.append({"stale", "", 1});
    f.DebugChip(dv::TBetText("x"), false, r);
    EXPECT_EQ(r.FltName, "号码和值过滤");
    EXPECT_TRUE(r.Text.isEmpty());
    ASSERT_EQ(r.Lines.size(), 4);
    EXPECT_EQ(r.Lines[0].Caption, "F");
    EXPECT_EQ(r.Lines[1].Caption, "F");
    EXPECT_EQ(r.Lines[2].Caption, "本级容错：1-1");
    EXPECT_EQ(r.Lines[2].Value, "2");
    EXPECT_EQ(r.Lines[2].Verdict, 1);
    EXPECT_EQ(r.Lines[3].Caption, "超容错：0-0");
    EXPECT_EQ(r.Lines[3].Value, "2");
    EXPECT_EQ(r.Lines[3].Verdict, 1);
    // The raw counts are replaced by verdicts: 2 failures lie outside 1-1 and super 2 outside 0-0,
    // so both become 1. Their sum of 2 is then capped at 1.
    EXPECT_EQ(r.ErrCount, 1);
    EXPECT_EQ(r.SupErrCount, 1);
    EXPECT_EQ(r.TotalCount, 1); // CountAsOne

    f.DebugChip(dv::TBetText("x"), true, r);
    // Three condition lines plus two tolerance lines; without show-all the passing P is left out,
    // which gave 4 above.
    EXPECT_EQ(r.Lines.size(), 5); // every line with show-all
}

TEST(FilterBase, PackingIsLengthPreservingAndTurnsEverySemicolon) {
    const QString text = QString("a\r\nb\r");
    const QString packed = TSupFilter::PackCondText(text);
    // CR turns into a semicolon and the LF after it into character 7, one character for one, so
    // positions in the text stay valid.
    EXPECT_EQ(packed, QString("a;") + QChar(7) + "b;");
    EXPECT_EQ(packed.size(), text.size());
    EXPECT_EQ(TSupFilter::UnpackCondText(packed), text);
    // Unpacking cannot tell a semicolon of the text itself from a packed CR, so both turn into CR.
    EXPECT_EQ(TSupFilter::UnpackCondText("x;y"), QString("x\ry"));
    EXPECT_EQ(TSupFilter::PackCondText("a\nb"), QString("a\nb")); // a lone LF stays
}

TEST(FilterBase, UnknownTypeKeepsNameAndFailsPreparation) {
    dv::TUnknownFilter f("某插件");
    f.FltText = "abc";
    EXPECT_FALSE(f.Prepare());
    EXPECT_EQ(f.FltName, "某插件");
    EXPECT_EQ(f.FltText, "abc");
}

TEST(FilterBase, BatchFitNeedsReferenceBets) {
    LineFilter f;
    QStringList lines{"a"};
    // The set is left without reference bets, so the 0 comes from that and not from a lack of
    // lines.
    dv::TBatFltSet set;
    EXPECT_EQ(f.BatchFit(lines, set), 0);
}
