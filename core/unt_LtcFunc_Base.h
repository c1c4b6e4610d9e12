#pragma once
// Base of the indicator library: value sets read from condition texts, number layouts
// (square, spiral), row/column hit counts, simple pattern matches and the range fitter.
#include "unt_CurLotDef.h"

#include <QString>
#include <QStringList>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace dv {

// Bit count without a library call on the baseline x86-64 target (no POPCNT there).
inline int PopCount64(uint64_t x) {
#if defined(__POPCNT__)
    return __builtin_popcountll(x);
#else
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return int((x * 0x0101010101010101ull) >> 56);
#endif
}

// 256-bit set: bit v = value v (0-255).
struct TByteSet {
    std::array<uint64_t, 4> w{};
    bool Has(int v) const { return unsigned(v) < 256u && ((w[unsigned(v) >> 6] >> (unsigned(v) & 63)) & 1u); }
    void Add(int v) {
        if (unsigned(v) < 256u) w[unsigned(v) >> 6] |= uint64_t(1) << (unsigned(v) & 63);
    }
    void Remove(int v) {
        if (unsigned(v) < 256u) w[unsigned(v) >> 6] &= ~(uint64_t(1) << (unsigned(v) & 63));
    }
    void Clear() { w = {}; }
    bool Empty() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    int Count() const {
        return PopCount64(w[0]) + PopCount64(w[1]) + PopCount64(w[2]) + PopCount64(w[3]);
    }
    bool operator==(const TByteSet&) const = default;
};
using TArrByteSet = std::vector<TByteSet>;

// 40-bit set (one zone's numbers, remainders, digits): bit v = member v (0-39).
using TSet40 = uint64_t;
constexpr TSet40 kSet40Bits = (uint64_t(1) << 40) - 1;
inline bool InSet40(TSet40 s, int v) { return unsigned(v) < 40u && ((s >> unsigned(v)) & 1u); }
inline void AddSet40(TSet40& s, int v) {
    if (unsigned(v) < 40u) s |= uint64_t(1) << unsigned(v);
}

// Values 0-999 by ranges of 200: part k holds 200k .. 200k+199 as bits v - 200k.
using THundredSets = std::array<TByteSet, 5>;
// One set per position 1-7 of a 7-number form.
using TPosSets = std::array<TByteSet, 7>;

struct TCodeGradeSet {
    uint8_t Grade = 0;
    TByteSet Set;
};
using TArrCodeGradeSet = std::vector<TCodeGradeSet>;

// Number matrix: rows of cells, 0 marks an empty cell.
using TByteArrayChip = std::vector<uint8_t>;
using TArrByteArrChip = std::vector<TByteArrayChip>;

// [0] empty rows, [1..6] hits per row, [7] empty columns, [8..13] hits per column.
using TRowColCounts = std::array<uint8_t, 14>;

// Position flags for the 7 positions (front 1-5, back 1-2); non-zero = the position takes part.
using TPosMask = std::array<uint8_t, 7>;

// The 8 x 8 square spiral with 1 at row 4, column 4.
extern const uint8_t SpiralTable[8][8];

// Root of the indicator library: the range fitter shared by the batch aides.
class TLotFuncBase {
public:
    // Narrowest value range that still covers `share` (1/10000 units) of the histogram
    // counts: shrinks alternately from the low and the high end. Mode 1 gives the values
    // with a count inside the range joined by ","; any other mode "lo~hi". Empty when
    // the histogram holds nothing or everything was dropped.
    static QString GetShareRange(std::span<const int32_t> counts, int mode, int64_t share);
    static void GetShareRange(std::span<const int32_t> counts, int mode, QString& text, int64_t share) {
        text = GetShareRange(counts, mode, share);
    }
    // The same computation under the name the codec base gives it.
    static void GetCoverRange(std::span<const int32_t> counts, int mode, QString& text, int64_t rate) {
        text = GetShareRange(counts, mode, rate);
    }
    static QString GetCoverRange(std::span<const int32_t> counts, int mode, int64_t rate) {
        return GetShareRange(counts, mode, rate);
    }
};

class TLtcFuncBase : public TLotFuncBase {
public:
    // The base counts all 7 positions; TLotFunc narrows it to 5 or 7.
    static int GetNumCount(const TBinChipD&, bool) { return 7; }

    // --- value sets ---
    // Lines split at `separator`, each an integer plus offset; a non-integer line empties the set.
    static void StrToByteSet(const QString& text, int offset, QChar separator, TByteSet& set);
    static void CommaTextToByteSet(const QString& text, TByteSet& set) { StrToByteSet(text, 0, u',', set); }
    static QString ByteSetToCommaText(const TByteSet& set);
    static void ByteSetToCommaText(const TByteSet& set, QString& text) { text = ByteSetToCommaText(set); }
    static QString MakeRangeList(int a, int b, const QString& separator = QStringLiteral(","));
    static void StrToHundredSets(const QString& text, int offset, QChar separator, THundredSets& sets);
    static bool InHundredSets(int v, const THundredSets& sets);
    static void TextToPosSets(const QString& text, TPosSets& sets);
    static bool InPosSets(const TBinChipD& codes, const TPosSets& sets);
    static int CountPosMatches(const TBinChipD& codes, const TPosSets& sets);
    static int CountHitGroups(const TBinChipD& codes, const TArrByteSet& groups, std::vector<int>& used);
    static void StrToCodeGradeSets(const QString& text, TArrCodeGradeSet& grades);
    // Flag i is set when character i+1 is an upper-case "Y"; flags past the text stay as they were.
    static int ParseMask(const QString& text, TPosMask& flags);
    static int CountInRange(const TBinChipD& codes, int min, int max, const TPosMask& mask);
    static int ModSetCount(const TBinChipD& codes, int divisor, TSet40 set40, const TPosMask& mask, bool unique);
    static int SameFeatureCount(const TBinChipD& a, const TBinChipD& b, int type);
    static bool MatchWildcard(const QString& pattern, const QString& text);
    // Bet texts: conversion errors of the codec reach the caller.
    static int CommonCountOfStr(const QString& betA, const QString& betB);
    static int CommonCountIfHas(const QString& bet, const QString& part, const QString& other);
    static void CountFrontCodes(const QStringList& lines, std::array<int32_t, 60>& counters);
    static void GetPairSumSet(const TBinChipD& codes, const TPosMask& mask, TByteSet& set);
    static void GetPairDiffSet(const TBinChipD& codes, const TPosMask& mask, TByteSet& set);

    // --- layouts ---
    static int SquareSide(int from, int to);
    static void MakeSquareMatrix(int from, int to, TArrByteArrChip& matrix);
    static void MakeSpiralMatrix(int from, int to, TArrByteArrChip& matrix);
    static bool FindInMatrix(int v, const TArrByteArrChip& matrix, int& column, int& row);
    static void RowColCounts(const TBinChipD& codes, int side, bool withBack, TRowColCounts& counts);
    static void MatrixRowColCounts(const TBinChipD& codes, const TArrByteArrChip& matrix, bool withBack,
                                   TRowColCounts& counts);
    static int EmptyRowCount(const TBinChipD& codes, int width, bool withBack);
    static int EmptyColCount(const TBinChipD& codes, int width, bool withBack);
    static int MatrixEmptyRows(const TBinChipD& codes, const TArrByteArrChip& matrix, bool withBack);
    static int MatrixEmptyCols(const TBinChipD& codes, const TArrByteArrChip& matrix, bool withBack);
    static int RowColPatternCount(const TBinChipD& codes, const QString& pattern, int rowLength, bool withBack);
    static int MatrixRowColPatternCount(const TBinChipD& codes, const QString& pattern,
                                        const TArrByteArrChip& matrix, bool withBack);
    static QString GetHotLineCodes(const TArrByteArrChip& matrix, const TRowColCounts& counts);
    static void GetHotLineCodes(const TArrByteArrChip& matrix, const TRowColCounts& counts, QString& text) {
        text = GetHotLineCodes(matrix, counts);
    }
    static QString GetHotLineNames(const TRowColCounts& counts);
    static void GetHotLineNames(const TRowColCounts& counts, QString& text) { text = GetHotLineNames(counts); }
};

// Number of leading numbers that take part: 7 when back numbers are asked for and both
// back bytes are set, else 5.
inline int LotNumCount(const TBinChipD& codes, bool withBack) {
    return (withBack && codes[5] != 0 && codes[6] != 0) ? 7 : 5;
}

} // namespace dv
