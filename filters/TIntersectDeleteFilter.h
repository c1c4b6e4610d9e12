#pragma once
// "交集滤除" and "交集保留": whether a bet lies inside one of a list of compounds (every number
// of the bet, front and back, in the compound). The whole list is one condition: the delete
// type fails contained bets, the keep type the others. One compound a line, as a bet text.
#include "unt_LineFilter.h"

namespace dv {

struct TIntersectCond : TLineCond {
    std::vector<uint64_t> Compounds;
    bool Delete = true;
    int64_t Value(const TBet& bet) const {
        const uint64_t m = bet.Mask();
        for (uint64_t c : Compounds)
            if ((m & ~c) == 0) return 1;
        return 0;
    }
    unsigned Marks(int64_t contained) const { return FailMark((contained != 0) == Delete); }
    QString ValueText(int64_t contained) const {
        if ((contained != 0) != Delete) return QStringLiteral("保留");
        return contained ? QStringLiteral("存在") : QStringLiteral("不存在");
    }
};

class TIntersectDeleteFilter : public TLineFilterOf<TIntersectCond> {
public:
    TIntersectDeleteFilter();
    DV_FILTER_CLONE(TIntersectDeleteFilter)
    // Opens the dialog of both types on the condition text.
    bool EditSettings() override;

protected:
    TIntersectDeleteFilter(const TIntersectDeleteFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    // 1 in the delete type, 0 in the keep type.
    uint8_t FDeleteMode = 1;
};

class TIntersectKeepFilter : public TIntersectDeleteFilter {
public:
    TIntersectKeepFilter();
    DV_FILTER_CLONE(TIntersectKeepFilter)

protected:
    TIntersectKeepFilter(const TIntersectKeepFilter&) = default;
};

} // namespace dv
