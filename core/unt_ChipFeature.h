#pragma once
// Bet features of the 7-number form (one character per byte), the rank of a front
// combination and the neighbour combinations that differ in one front number.
#include "unt_CurLotDef.h"

#include <QString>
#include <cstdint>

namespace dv {

// Row r (0-34), column c (0-4): C(34 - r, 4 - c) when r >= c, else 0.
extern const int32_t CombinTable[35][5];

class TChipFeature {
public:
    static QString OddFeature(const TBinChipD& codes);
    static QString PrimeFeature(const TBinChipD& codes);
    static QString Mod3Feature(const TBinChipD& codes);
    static QString TailPrimeFeature(const TBinChipD& codes);
    static QString TailBigFeature(const TBinChipD& codes);
    static QString TailMod3Feature(const TBinChipD& codes);
    static QString TailYinFeature(const TBinChipD& codes);
    // Feature of indicator ids 71-77; an empty text for any other id.
    static QString GetFeatureStr(int id, const TBinChipD& codes);

    // Rank 1..324632 of the ascending front numbers (bytes 0-4) among all 5-of-35
    // combinations in lexicographic order; 0 when a byte is not a front number 1-35.
    static int CombinIndex(const TBinChipD& codes);
    // The 150 front combinations sharing exactly 4 numbers with the bet, back bytes 0.
    static void GetOneSwapChips(const TBinChipD& codes, TArrBinChipD& chips);
};

} // namespace dv
