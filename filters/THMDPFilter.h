#pragma once
// "号码搭配过滤": in a bet whose front numbers hold A, the number of B's numbers among its front
// numbers must be an allowed count. Line: A, "|", B, ":", counts. Example: 07|01 12 33:1,2
#include "unt_LineFilter.h"

namespace dv {

struct THMDPCond : TLineCond {
    uint64_t A = 0;
    uint64_t B = 0;
    TByteSet Counts;
    // -1 without A.
    int64_t Value(const TBet& bet) const {
        const uint64_t front = bet.Front();
        return (front & A) ? PopCount64(front & B) : -1;
    }
    unsigned Marks(int64_t value) const { return FailMark(value >= 0 && !Counts.Has(int(value))); }
};

class THMDPFilter : public TLineFilterOf<THMDPCond> {
public:
    THMDPFilter();
    DV_FILTER_CLONE(THMDPFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;

protected:
    THMDPFilter(const THMDPFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
};

} // namespace dv
