#pragma once
// The line-filter engine every catalogue type is written on.
//
// A type derives from TLineFilterOf<Cond> and supplies only its grammar and its measure:
//   - Cond: a struct derived from TLineCond (the compiled record of one condition) with
//       int64_t Value(const TBet& bet) const;   // the measure of the bet (no state but the record)
//       unsigned Marks(int64_t value) const;     // kOwnMark and/or kSuperMark when the bet fails
//       QString ValueText(int64_t value) const;  // optional: the value as the explanation shows it
//       int32_t Verdict(unsigned marks) const;    // optional: the explanation's verdict (default
//                                                 // 1 when the own mark is set, else 0)
//     Set Cond::Depends to the bet bits the value reads (kFrontMaskBits when only front numbers).
//   - CompileLine(index, line, why): parse Lines[index] once, push its record(s) into Conds (a
//     line may also give none); false with a reason in `why` when the line is malformed.
//   - optional hooks: LoadHistory (state read from the draw history at preparation), FitSpec
//     (histogram size and mode of batch fitting), FitHistogram (values that need more than the
//     bet), StopsEarly (the own count stops at the first IsErrExceeded).
//   - a type whose LoadHistory reads state for the current issue returns true from
//     ReadsCurrentIssue, so the history validation prepares it again for each draw's issue
//     (PrepareForIssue: without bringing the draw statistics up to date again).
//   - DV_FILTER_CLONE(Class) in every class that is created, and a line in unt_FilterCatalogue.cpp.
// The engine splits off the tolerance lines, compiles every line at preparation, reports a
// malformed line by its number (PrepareErrorText, shown in the factory's question), never lets
// an exception out of preparation, and gives per bet the counts (CheckBet, CheckBlock), the
// explanation of every line (ExplainBet) and the statistics count over every line
// (CountBetErrors). The counts depend only on the records and the bet, so worker copies run on
// all cores; front-only conditions of a mixed filter are judged once per front combination.
#include "unt_Filter_Base.h"
#include "unt_LtcFunc_Base.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace dv {

// What a failing condition adds: one to the own count and/or one to the super count.
constexpr unsigned kOwnMark = 1;
constexpr unsigned kSuperMark = 2;
inline unsigned FailMark(bool fails) { return fails ? kOwnMark : 0u; }

// The part of a compiled record the engine reads.
struct TLineCond {
    QString Caption;                   // the condition line as written (explanations)
    int LineIndex = 0;                 // its index in Lines
    uint64_t Depends = kChipAllBits;   // the bet bits its value reads
    QString ValueText(int64_t value) const { return QString::number(value); }
    int32_t Verdict(unsigned marks) const { return (marks & kOwnMark) ? 1 : 0; }
};

class TLineFilter : public TSupFilter {
public:
    TLineFilter() = default;
    ~TLineFilter() override = default;

    bool JudgesBetArgument() const final { return true; }
    bool ParseToleranceLines() override;
    // Tolerance lines, then every condition line compiled, then the history state.
    bool PrepareConditions() final;
    uint64_t CountDependsOn() const override { return FDepends; }
    void ExplainBet(const TBet& bet, bool showAll, TDebugResult& result) override;
    void CountBetErrors(const TBet& bet, int32_t& own, int32_t& super) override;
    // Until a type has its dialog: an information box, and false (nothing changed).
    bool EditSettings() override;
    // The contract of batch fitting for every condition whose FitSpec has buckets.
    int32_t BatchFitConditions(QStringList& lines, TBatFltSet& set) override;
    QString PrepareErrorText() const override { return FPrepareError; }

    // Conditions as compiled (also for tests and dialogs).
    virtual int ConditionCount() const = 0;
    virtual const TLineCond& Condition(int i) const = 0;
    virtual int64_t ConditionValue(int i, const TBet& bet) const = 0;
    virtual unsigned ConditionMarks(int i, int64_t value) const = 0;
    virtual QString ConditionValueText(int i, int64_t value) const = 0;
    virtual int32_t ConditionVerdict(int i, unsigned marks) const = 0;

    // The two back numbers of each back-number set (12 bits) as bytes 5-6 of the 7-number
    // form: low byte the smaller number, 0 where there is none.
    static const std::array<uint16_t, 4096>& BackCodePairs();

    // --- helpers of the line grammars (shared by the types) ---
    // Decimal integer, blanks around it allowed.
    static bool ToInt(const QString& text, int32_t& value) { return ParseInt32(text, value); }
    // Comma list of integers as a 256-bit set (a non-integer item empties the set; values
    // outside 0-255 are dropped).
    static TByteSet CountSet(const QString& text);
    // "YYYYYnn": an upper-case Y takes the position; a mask shorter than 7 leaves the rest out.
    static TPosMask PosMask(const QString& text);
    // Whether a masked value reads a back number.
    static bool MaskReadsBack(const TPosMask& mask) { return mask[5] || mask[6]; }
    // Whether an indicator's value (TLotFunc::GetIndexValue) under a mask reads a back number:
    // the position items 6 and 7 read theirs whatever the mask says.
    static bool IndexReadsBack(int id, const TPosMask& mask) { return MaskReadsBack(mask) || id == 206 || id == 207; }
    // Two-digit numbers separated by blanks ("01 12 33"), each in from..to, as number bits
    // (number n = bit n-1); false with a reason for any other field.
    static bool NumberList(const QString& text, int from, int to, uint64_t& bits, QString& why);
    // Seven groups of single digits separated by "," (fewer groups: the rest empty, more: the
    // rest ignored); false with a reason for a character that is not a digit.
    static bool DigitGroups(const QString& text, std::array<TSet40, 7>& sets, QString& why);
    // "D-..." (either case) deletes, any other letter keeps; the line must have "-" second.
    static bool KeepDeletePrefix(const QString& line, bool& del, QString& why);

protected:
    TLineFilter(const TLineFilter&) = default;

    struct TFitSpec {
        int Buckets = 0; // histogram size; 0: the condition is not fitted
        int Mode = 0;    // GetShareRange mode: 1 a value list, else "lo~hi"
    };

    // The reason PrepareErrorText gives (for a type that fails before its lines are read).
    void SetPrepareError(const QString& why) { FPrepareError = why; }

    virtual void ClearConditions() = 0;
    virtual bool CompileLine(int index, const QString& line, QString& why) = 0;
    virtual bool LoadHistory(QString& why) { return true; }
    virtual bool StopsEarly() const { return false; }
    virtual TFitSpec FitSpec(int i) const { return {}; }
    // Fills the histogram of condition i over the reference bets; false leaves the line as it
    // is. The default counts ConditionValue of each bet.
    virtual bool FitHistogram(int i, const TBatFltSet& set, std::vector<int32_t>& histogram);
    // The line with its allowed values replaced by the fitted ones: text up to the first ":".
    virtual QString FitLine(const QString& line, const QString& values) const;

    // Front-only conditions (judged once per front combination) and the others, in line
    // order; both empty when the count stops early (then every bet goes through the lines in
    // order).
    std::vector<int> FFrontConds;
    std::vector<int> FBackConds;
    bool FStopsEarly = false;

private:
    void Fail(int lineIndex, const QString& why);
    QString FPrepareError;
    uint64_t FDepends = kChipAllBits;
    int FToleranceLines = 0;
};

// The evaluation loops over a type's records, without a virtual call per line.
template <class Cond>
class TLineFilterOf : public TLineFilter {
public:
    std::vector<Cond> Conds;

    int ConditionCount() const override { return int(Conds.size()); }
    const TLineCond& Condition(int i) const override { return Conds[size_t(i)]; }
    int64_t ConditionValue(int i, const TBet& bet) const override { return Conds[size_t(i)].Value(bet); }
    unsigned ConditionMarks(int i, int64_t value) const override { return Conds[size_t(i)].Marks(value); }
    QString ConditionValueText(int i, int64_t value) const override { return Conds[size_t(i)].ValueText(value); }
    int32_t ConditionVerdict(int i, unsigned marks) const override { return Conds[size_t(i)].Verdict(marks); }

    void CheckBet(const TBet& bet, int32_t& own, int32_t& super) override { Judge(bet, own, super); }

    void CheckBlock(const uint64_t* masks, size_t n, int32_t* own, int32_t* super) override {
        // The back pairs of one front follow each other: its front-only conditions are judged
        // once, and its numbers are put in the 7-number form once.
        uint64_t front = ~uint64_t(0);
        int32_t frontOwn = 0, frontSuper = 0;
        TBinChipD codes{};
        const std::array<uint16_t, 4096>& pairs = BackCodePairs();
        for (size_t i = 0; i < n; ++i) {
            const uint64_t m = masks[i];
            if ((m & kFrontMaskBits) != front) {
                front = m & kFrontMaskBits;
                const TBet bet(m);
                codes = bet.Codes();
                frontOwn = frontSuper = 0;
                if (!FStopsEarly)
                    for (int c : FFrontConds) Add(Conds[size_t(c)], bet, frontOwn, frontSuper);
            }
            if (!FStopsEarly && FBackConds.empty()) {
                own[i] = frontOwn;
                super[i] = frontSuper;
                continue;
            }
            const uint16_t pair = pairs[(m & kBackMaskBits) >> 40];
            codes[5] = uint8_t(pair);
            codes[6] = uint8_t(pair >> 8);
            const TBet bet(m, codes);
            if (FStopsEarly) {
                Judge(bet, own[i], super[i]);
                continue;
            }
            int32_t o = frontOwn, s = frontSuper;
            for (int c : FBackConds) Add(Conds[size_t(c)], bet, o, s);
            own[i] = o;
            super[i] = s;
        }
    }

protected:
    TLineFilterOf() = default;
    TLineFilterOf(const TLineFilterOf&) = default;
    void ClearConditions() override { Conds.clear(); }

private:
    static void Add(const Cond& c, const TBet& bet, int32_t& own, int32_t& super) {
        const unsigned m = c.Marks(c.Value(bet));
        own += int32_t(m & kOwnMark);
        super += int32_t((m & kSuperMark) >> 1);
    }
    void Judge(const TBet& bet, int32_t& own, int32_t& super) const {
        own = 0;
        super = 0;
        if (!FStopsEarly) {
            for (const Cond& c : Conds) Add(c, bet, own, super);
            return;
        }
        for (const Cond& c : Conds) {
            const unsigned m = c.Marks(c.Value(bet));
            own += int32_t(m & kOwnMark);
            super += int32_t((m & kSuperMark) >> 1);
            if ((m & kOwnMark) && IsErrExceeded(own)) return;
        }
    }
};

} // namespace dv
