#pragma once
// The base of every filter: tolerance ranges, the count the filter list adds up, explanation
// records, the current-bet buffers and the one-line storage form of condition texts.
#include "unt_CurLotDef.h"
#include "unt_LotteryDef.h"

#include <QString>
#include <QStringList>
#include <climits>
#include <cstdint>
#include <memory>

// The bet under test. Each thread that runs filters has its own pair; whoever runs filters
// fills both before each bet (FltChipD is the 7-number form of FltChipF).
extern thread_local TBinChipF FltChipF;
extern thread_local TBinChipD FltChipD;

namespace dv {

// Splits a text into lines the way a string list takes a text: CR LF, LF and CR end a line,
// and a break at the very end adds no empty line.
QStringList SplitTextLines(const QString& text);
// Lower-cases ASCII letters only (type names are compared this way).
QString AsciiLower(const QString& text);
// Decimal integer with optional blanks around it and an optional sign; false otherwise.
bool ParseInt32(const QString& text, int32_t& value);

// The bet text of the bet under test. The run builds it only when a filter asks for it.
class TBetText {
public:
    // The text of the current-bet buffer FltChipF of the calling thread, built on first use.
    TBetText() = default;
    // A bet that the caller already holds as text.
    explicit TBetText(const QString& text) : FText(text), FBuilt(true) {}

    const QString& Text() const;
    operator const QString&() const { return Text(); }

private:
    mutable QString FText;
    mutable bool FBuilt = false;
};

// A single bet handed to a filter as an argument: its 64-bit mask, with the 7-number form and
// the bet text made only when asked for.
class TBet {
public:
    explicit TBet(uint64_t mask) : FMask(mask) {}
    // A bet whose 7-number form the caller has already made.
    TBet(uint64_t mask, const TBinChipD& codes) : FMask(mask), FCodes(codes), FHasCodes(true) {}
    // The bet of the current-bet buffers (FltChipF with FltChipD, and its text when built).
    static TBet FromBuffers(const TBetText& text);

    uint64_t Mask() const { return FMask; }
    uint64_t Front() const { return FMask & kFrontMaskBits; }
    uint64_t Back() const { return FMask & kBackMaskBits; }
    TBinChipF Record() const { return MaskChip(FMask); }
    const TBinChipD& Codes() const {
        if (!FHasCodes) MakeCodes();
        return FCodes;
    }
    const QString& Text() const;

private:
    void MakeCodes() const;
    uint64_t FMask;
    mutable TBinChipD FCodes;
    mutable bool FHasCodes = false;
    const TBetText* FBufferText = nullptr;
    mutable QString FText;
    mutable bool FHasText = false;
};

class TFilter {
public:
    // Raw own counts at or above this value mean "rejected outright, whatever the ranges say".
    static constexpr int32_t kRejectMark = 999999;

    TFilter();
    virtual ~TFilter();

    int32_t Index = 999999;
    QString FltName;
    QString FltText;
    bool InTotalErr = false;
    bool ErrOn = false;
    int32_t ErrMin = 0;
    int32_t ErrMax = 0;
    bool SupErrOn = false;
    int32_t SupErrMin = 0;
    int32_t SupErrMax = 0;
    bool CountAsOne = true;

    // Raw failure counts of the bet in the current-bet buffers; the caller sets both to 0 first.
    virtual void CheckChip(const TBetText& text, int32_t& own, int32_t& super) = 0;
    // Raw failure counts of a bet given as an argument. The default fills the current-bet
    // buffers of the calling thread and runs CheckChip (plug-ins and types that read them).
    virtual void CheckBet(const TBet& bet, int32_t& own, int32_t& super);
    // Raw failure counts of n single bets given as masks. The run judges built-in filters this
    // way; the default runs CheckBet for each.
    virtual void CheckBlock(const uint64_t* masks, size_t n, int32_t* own, int32_t* super);
    // The bits of a bet's mask its counts depend on: the run judges bets that are equal under
    // this mask once (kFrontMaskBits: the front numbers only). All bits: bet by bet.
    virtual uint64_t CountDependsOn() const { return kChipAllBits; }
    // Fills the record for the current bet; overrides run this base part first.
    virtual void ExplainChip(const TBetText& text, bool showAll, TDebugResult& result);
    // Opens the type's setting dialog on FltText; true when OK was pressed.
    virtual bool EditSettings() = 0;
    virtual bool CheckSettings() = 0;
    // Parses the condition lines; false when a line is malformed.
    virtual bool PrepareConditions() = 0;
    virtual bool ParseToleranceLines();
    // Why the last preparation failed (the line and what is wrong with it); empty when the
    // type says nothing more than that it failed.
    virtual QString PrepareErrorText() const { return QString(); }
    // Whether the prepared state was read for the current issue (missing counts, earlier
    // draws): a judge that moves the current issue prepares such a filter again.
    virtual bool ReadsCurrentIssue() const { return false; }
    // Prepares again after the current issue moved; the caller has brought the draw
    // statistics up to date once before.
    virtual bool PrepareForIssue() { return Prepare(); }
    // Counts for the statistics of the tolerance assistant and of the validation.
    virtual void CountChipErrors(const TBetText& text, int32_t& own, int32_t& super);
    // Batch fitting: rewrites the lines in place, returns how many were rewritten.
    virtual int32_t BatchFitConditions(QStringList& lines, TBatFltSet& set);
    virtual void GetInfoText(QString& text);

    // A copy for one worker of a parallel run, made after Prepare (per-bet state included).
    // None (the default) means the filter is not thread-safe and runs on one thread.
    virtual std::unique_ptr<TFilter> CloneForWorker() const { return nullptr; }

    static bool ParseErrRange(const QString& line, int32_t& min, QChar letter, int32_t& max);

    bool Prepare();
    int32_t GetErrCount(const TBetText& text);
    // The count the filter list adds up, from raw counts (the tolerance ranges applied).
    int32_t ErrCountOf(int32_t own, int32_t super) const {
        if (ErrOn) own = (own < ErrMin || own > ErrMax) ? 1 : 0;
        if (SupErrOn) super = (super < SupErrMin || super > SupErrMax) ? 1 : 0;
        else super = 0;
        const int64_t sum = int64_t(own) + super;
        if (sum > 1 && CountAsOne) return 1;
        return sum > INT32_MAX ? INT32_MAX : int32_t(sum);
    }
    int32_t GetRawErrCount(const TBetText& text, int kind);
    int32_t GetStatErrCount(const TBetText& text);
    void DebugChip(const TBetText& text, bool showAll, TDebugResult& result);
    bool Edit();
    int32_t BatchFit(QStringList& lines, TBatFltSet& set);

protected:
    TFilter(const TFilter&) = default;
    TFilter& operator=(const TFilter&) = default;
};

// A filter of a type the program does not know (or does not build yet): it keeps its name and
// condition text, so saving the set loses nothing, and fails preparation.
class TUnknownFilter : public TFilter {
public:
    explicit TUnknownFilter(const QString& name);
    void CheckChip(const TBetText&, int32_t& own, int32_t& super) override { own = 0; super = 0; }
    bool EditSettings() override { return false; }
    bool CheckSettings() override { return true; }
    bool PrepareConditions() override { return false; }
    bool ParseToleranceLines() override { return true; }
};

// Base of the catalogue's built-in types: condition lines, with optional tolerance lines
// "E|min-max" and "S|min-max" in front.
class TSupFilter : public TFilter {
public:
    TSupFilter() = default;
    ~TSupFilter() override = default;

    QStringList Lines; // the condition lines, tolerance lines removed

    // Types that judge the bet given as an argument override CheckBet (and ExplainBet,
    // CountBetErrors) and say so here; CheckChip then takes the bet from the buffers. Types
    // that read the buffers themselves override CheckChip and keep the default.
    virtual bool JudgesBetArgument() const { return false; }

    void CheckChip(const TBetText& text, int32_t& own, int32_t& super) override;
    void CheckBet(const TBet& bet, int32_t& own, int32_t& super) override;
    void ExplainChip(const TBetText& text, bool showAll, TDebugResult& result) override;
    void CountChipErrors(const TBetText& text, int32_t& own, int32_t& super) override;
    // The explanation and the statistics count of a bet given as an argument.
    virtual void ExplainBet(const TBet& bet, bool showAll, TDebugResult& result);
    virtual void CountBetErrors(const TBet& bet, int32_t& own, int32_t& super);
    bool EditSettings() override { return true; }
    bool CheckSettings() override { return true; }
    bool PrepareConditions() override;
    bool ParseToleranceLines() override;

    // True when the running own count already decides the bet (checks stop at the first true).
    bool IsErrExceeded(int32_t own) const { return own > ErrMax || (own > 0 && !ErrOn); }

    static QString PackCondText(const QString& text);
    static QString UnpackCondText(const QString& text);

protected:
    TSupFilter(const TSupFilter&) = default;
    TSupFilter& operator=(const TSupFilter&) = default;
};

// Makes a worker copy of a filter class that keeps no shared state.
#define DV_FILTER_CLONE(Class)                                                        \
    std::unique_ptr<dv::TFilter> CloneForWorker() const override {                    \
        return std::unique_ptr<dv::TFilter>(new Class(*this));                        \
    }

} // namespace dv
