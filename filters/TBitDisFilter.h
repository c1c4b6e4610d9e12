#pragma once
// "位势间距": the five gaps between neighbouring front numbers taken round a circle (gap 1 from
// the fifth number round to the first, 35 and 01 being neighbours with gap 0; gap k between the
// (k-1)-th and the k-th), allowed values for chosen gaps, and how many of these may hold.
// Line: conditions joined by "|", each gap 1-5, "=", values "a,b,c" or a range "low-high";
// then ":" and the allowed counts. Example: 1=0,1,2|3=2-6:1,2
#include "unt_CondFields.h"

namespace dv {

// Every circular gap of five front numbers lies in 0..30 (01 02 03 04 05 leaves 30 round the
// circle): the values a gap condition can ask for.
constexpr int kMaxCircleGap = 30;

// One condition of a line: the gap (or, in the position number filter, the position), the
// range when the values were written as one, and the values.
struct TBitValSet {
    int32_t Pos = 0;
    int32_t Low = 0;
    int32_t High = 0;
    TByteSet Values;
};
using TArrBitValSet = std::vector<TBitValSet>;

// A parsed line: its conditions and the allowed counts.
struct TBitDisSet : TLineCond {
    TArrBitValSet Conditions;
    TByteSet Counts;
    unsigned Marks(int64_t value) const { return FailMark(!Counts.Has(int(value))); }
};

// The line shell both twins share: conditions "p=..." joined by "|", ":", allowed counts.
// readValues reads the text after "=" into the condition; false with a reason.
bool ReadBitDisLine(const QString& line, TBitDisSet& set,
                    bool (*readValues)(const QString& text, TBitValSet& cond, QString& why), QString& why);

struct TBitDisCond : TBitDisSet {
    int64_t Value(const TBet& bet) const;
};

class TBitDisFilter : public TLineFilterOf<TBitDisCond> {
public:
    TBitDisFilter();
    DV_FILTER_CLONE(TBitDisFilter)
    // Its setting dialog (dialogs/TfrmFltBitDis).
    bool EditSettings() override;

protected:
    TBitDisFilter(const TBitDisFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    TFitSpec FitSpec(int i) const override { return {int(Conds[size_t(i)].Conditions.size()) + 1, 1}; }
};

} // namespace dv
