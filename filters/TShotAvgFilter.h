#pragma once
// "平均命中过滤": the average number of numbers a bet shares with a list of compounds (typically
// media recommendations) must lie in a decimal range. First line min "~" max (for example
// 1.2~4.8), then one compound a line; the whole list is one condition. Averages are fixed
// point (x 10000, rounded half to even), so they compare exactly with the bounds.
#include "unt_LineFilter.h"

namespace dv {

struct TShotAvgCond : TLineCond {
    int64_t Min = 0, Max = 0;      // x 10000
    int64_t Compounds = 0;          // how many compounds
    std::array<int32_t, 56> Weight{}; // per mask bit: how many compounds hold that number
    std::vector<int64_t> Averages;    // by summed hits of a single bet: the average x 10000
    int64_t Value(const TBet& bet) const;
    static int64_t Average(int64_t sum, int64_t compounds);
    unsigned Marks(int64_t average) const { return FailMark(Min > average || average > Max); }
    QString ValueText(int64_t average) const;
};

class TShotAvgFilter : public TLineFilterOf<TShotAvgCond> {
public:
    TShotAvgFilter();
    DV_FILTER_CLONE(TShotAvgFilter)
    // Opens the type's setting dialog on the condition text.
    bool EditSettings() override;

    // The range as last read (x 10000); a text without a range line keeps it.
    int64_t RangeMin() const { return FMin; }
    int64_t RangeMax() const { return FMax; }

protected:
    TShotAvgFilter(const TShotAvgFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    bool LoadHistory(QString& why) override;

private:
    int64_t FMin = 0, FMax = 0;
};

} // namespace dv
