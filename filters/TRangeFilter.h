#pragma once
// "行列组合过滤" and its spiral twin: how many of a bet's numbers fall into chosen rows and
// columns of a layout of the front numbers, or how many rows or columns stay empty, must lie
// in a range.
// Text: tolerance lines, then an optional back-zone line ("YYYYYnn" front numbers only,
// "YYYYYYY" the back numbers too; without it the back numbers count), then one line a
// condition: items, ":", min, "~", max. Items: row and column codes such as R1R4C2, or "R0"
// (empty rows) or "C0" (empty columns). Back numbers are placed by their value.
#include "unt_CondFields.h"

namespace dv {

struct TRangeFltSet : TLineCond {
    enum TKind : uint8_t { kRowCol, kEmptyRows, kEmptyCols };
    QString Items;
    int32_t Min = 0;
    int32_t Max = 0;
    TKind Kind = kRowCol;
    bool WithBack = true;
    // kRowCol: the front numbers in a listed row or column, and per back number 1-12 whether
    // its place is listed.
    uint64_t Hits = 0;
    std::array<uint8_t, 12> BackHit{};
    // kEmptyRows/kEmptyCols: the front numbers of each row (column), and per back number the
    // row (column) bit of its place.
    std::array<uint64_t, 8> LineNumbers{};
    std::array<uint8_t, 12> BackLine{};
    int LineCount = 0;

    // The value is taken in two steps: the part of the front numbers (hits, or the bits of
    // the lines they fill), then the back pair added to it.
    int FrontPart(uint64_t front) const;
    int64_t Finish(int part) const;
    int64_t WithPair(int part, int b1, int b2) const;
    int64_t Value(const TBet& bet) const;
    unsigned Marks(int64_t value) const { return FailMark(value < Min || value > Max); }

private:
    int64_t ValueOfCodes(const TBinChipD& codes) const;
};

// The two layout types: the layout and the back-zone flag; the line grammar is shared.
class TLayoutFilter : public TLineFilterOf<TRangeFltSet> {
public:
    // The back-zone flag the conditions were compiled with. Batch fitting keeps the flag the
    // filter had before (a dialog sets it from its back-zone box, as its lines carry no
    // back-zone line), unless the fitted lines begin with a back-zone line of their own.
    bool BackZone = true;
    // Back-zone lines: the front parts once per front, the back pair per bet.
    void CheckBlock(const uint64_t* masks, size_t n, int32_t* own, int32_t* super) override;
    // The layout of the front numbers (rows of cells, 0 = empty cell), built at preparation.
    TArrByteArrChip Layout;
    int32_t BatchFitConditions(QStringList& lines, TBatFltSet& set) override;

protected:
    TLayoutFilter() = default;
    TLayoutFilter(const TLayoutFilter&) = default;
    virtual void BuildLayout() = 0;
    void ClearConditions() final;
    bool CompileLine(int index, const QString& line, QString& why) override;
    TFitSpec FitSpec(int i) const override;

private:
    bool FFitting = false;
    bool FFitBackZone = true;
};

class TRangeFilter : public TLayoutFilter {
public:
    TRangeFilter();
    DV_FILTER_CLONE(TRangeFilter)
    // Its setting dialog (dialogs/TfrmFltRange).
    bool EditSettings() override;
    // Row length of the square layout: the smallest side whose square holds every front number.
    int32_t RowLength = 0;

protected:
    TRangeFilter(const TRangeFilter&) = default;
    void BuildLayout() override;
};

} // namespace dv
