#pragma once
// "衡值轮盘阵过滤": how many front numbers lie on the named circles and lines of the turntable
// must lie in a range. Line: names joined by "+", ":", min, "~", max. Example: A圈+b1线:1~3
#include "unt_LineFilter.h"

namespace dv {

struct TTurntableCond : TLineCond {
    uint64_t Numbers = 0; // number bits of the named circles and lines
    int32_t Min = 0;
    int32_t Max = 0;
    int64_t Value(const TBet& bet) const { return PopCount64(bet.Front() & Numbers); }
    unsigned Marks(int64_t value) const { return FailMark(value < Min || value > Max); }
};

class TTurntableFilter : public TLineFilterOf<TTurntableCond> {
public:
    TTurntableFilter();
    DV_FILTER_CLONE(TTurntableFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;

protected:
    TTurntableFilter(const TTurntableFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
};

} // namespace dv
