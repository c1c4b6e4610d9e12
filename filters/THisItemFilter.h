#pragma once
// "历史指标排除过滤": removes bets whose indicator value (front numbers only) equals the value
// the indicator had in an earlier draw, counted back from the current issue.
// Line: "G", generation n (0 = the draw right before the current issue), ":", indicator name.
// Example: G0:号码和值
#include "unt_LineFilter.h"

namespace dv {

struct THisItemCond : TLineCond {
    int32_t Id = 0;
    int32_t Past = 0; // the indicator's value in the chosen draw
    int64_t Value(const TBet& bet) const;
    unsigned Marks(int64_t value) const { return FailMark(value == Past); }
};

class THisItemFilter : public TLineFilterOf<THisItemCond> {
public:
    THisItemFilter();
    DV_FILTER_CLONE(THisItemFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;
    bool ReadsCurrentIssue() const override { return true; }
    // Again for another current issue, without the warning box (a validation over many draws
    // counts a draw without its history as failing instead).
    bool PrepareForIssue() override;

protected:
    THisItemFilter(const THisItemFilter&) = default;
    void ClearConditions() override;
    bool CompileLine(int index, const QString& line, QString& why) override;
    bool StopsEarly() const override { return true; }

private:
    // Front results of every issue before the current one, newest first (read on the first
    // line of each preparation).
    QStringList FHistory;
    bool FHistoryRead = false;
    bool FQuiet = false;
};

} // namespace dv
