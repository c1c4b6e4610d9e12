#pragma once
// "尾数类型": the last digit of a sum-type indicator over chosen positions, described by six
// marks (odd, 5-9, prime, 阴 {0,3,4,6,7}, remainder by 3, size class 0-2 / 3-6 / 7-9), compared
// with a pattern of fixed ("1", "0", "2") and open ("*") marks; the number of agreeing marks
// must be an allowed count.
// Line: optional position mask and "-" (all seven positions without it), indicator name, "|",
// pattern, ":", allowed counts. Example: YYYYYnn-号码和值|1*0**2:2,3
#include "unt_CondFields.h"

namespace dv {

struct TGwTypeCond : TLineCond {
    int32_t Id = 0;
    QString Pattern;
    TByteSet Counts;
    TPosMask Mask{};
    // Marks agreeing with the pattern, by last digit.
    std::array<uint8_t, 10> Agree{};
    // An indicator over back positions only: the value by back pair.
    bool ByPair = false;
    std::array<int16_t, 144> PairValue{};
    int64_t ValueOfCodes(const TBinChipD& codes) const;
    int64_t Value(const TBet& bet) const {
        int pair = 0;
        if (ByPair && BackPairIndex(bet.Mask(), pair)) return PairValue[size_t(pair)];
        return ValueOfCodes(bet.Codes());
    }
    unsigned Marks(int64_t value) const { return FailMark(!Counts.Has(int(value))); }
};

class TGwTypeFilter : public TLineFilterOf<TGwTypeCond> {
public:
    TGwTypeFilter();
    DV_FILTER_CLONE(TGwTypeFilter)
    // Its setting dialog (dialogs/TfrmGwType).
    bool EditSettings() override;
    // The six marks of a last digit, as "1"/"0" (odd, 5-9, prime, 阴), "0"-"2" (remainder by
    // 3) and "0"-"2" (small, middle, big).
    static QString TailMarks(int digit);

protected:
    TGwTypeFilter(const TGwTypeFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
    TFitSpec FitSpec(int i) const override { return {int(std::min<qsizetype>(Conds[size_t(i)].Pattern.size(), 6)) + 1, 1}; }
};

} // namespace dv
