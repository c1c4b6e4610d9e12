#pragma once
// "冷号过滤": how many numbers a bet shares with a chosen compound (front and back) must lie in
// a range. Line: bet text, ":", min, "~", max. Example: 03 07 12 19 25 31:0~1
#include "unt_SplitValueFilter.h"

namespace dv {

struct TCoolCond : TLineCond, THitParts {
    int32_t Min = 0;
    int32_t Max = 0;
    int64_t Value(const TBet& bet) const { return PopCount64(bet.Mask() & Compound); }
    unsigned Marks(int64_t value) const { return FailMark(value < Min || value > Max); }
};

class TCoolFilter : public TSplitValueFilterOf<TCoolCond> {
public:
    TCoolFilter();
    DV_FILTER_CLONE(TCoolFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;
    // Every line with ":" after its first character is fitted on its own (the others, and
    // lines whose compound does not read, stay as they are).
    int32_t BatchFitConditions(QStringList& lines, TBatFltSet& set) override;

protected:
    TCoolFilter(const TCoolFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    bool StopsEarly() const override { return true; }
};

// The batch aide of the compound-hit types: for each line with ":" after its first character,
// the hits of every reference bet with the line's compound over 8 buckets, the fitted range
// (mode 0) or value list (mode 1) after ":". Returns the number of lines rewritten.
int32_t FitCompoundHitLines(QStringList& lines, const TBatFltSet& set, int mode);

} // namespace dv
