/*
 * Classifies, values and compares bets of five front and two back numbers. A name becomes an id
 * through GetIndexID, the id gets its limits from GetIndexRange, and the same id selects the value
 * to compute from a bet's numbers. Numbers by position come as TBinChipD, while comparisons
 * between two bets use the TBinChipF bitmap, where common numbers fall out of an AND and a bit
 * count. The kind tests share the constant table KindBits, and the class declares no state of its
 * own, so its calls need no set order. One chain exists: CountGapMatches takes the gaps that
 * GetCircleGaps has filled.
 */
#pragma once
// The indicator library: the catalogue of indicator names and ranges, the value of an
// indicator for one bet in the 7-number form, and the comparisons and measures of bets.
//
// Two families choose the numbers that take part:
//  - masked (GetIndexValue): the positions whose flag is set, in position order;
//  - with back (GetChipIndexValue): the first N numbers, N = GetNumCount(codes, withBack).
// Everything on the per-bet path works on the 7 bytes with small tables: no allocation, no text.
#include "unt_LtcFunc_Base.h"

#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace dv {

// Per-position conditions of some filter measures.
struct TGapCondition {
    // Position 1 is the gap that wraps from the fifth front number round to the first; positions
    // 2-5 are the gap just before that number. Other values never match.
    int Pos = 0;  // 1-5
    TByteSet Set;
};
// Both bounds are inclusive, so Min above Max can never match. A position outside 1-7 is skipped.
struct TPosRangeCondition {
    int Pos = 0;  // 1-7
    int Min = 0;
    int Max = 0;
};
// Holds when exactly Count numbers leave this remainder; a Count of 0 therefore asks that no
// number does.
struct TRemainderRatioCondition {
    int Remainder = 0;
    int Count = 0;
};

// Number kinds (IsNumberKind codes).
enum : int {
    // Each code is also a bit index in KindBits, so codes must stay below 32 and keep their
    // values. A new kind needs a case in KindOf, and the limit 21 raised in both MakeKindBits and
    // IsNumberKind. nkNever has no case and is false for every number.
    nkOdd = 0, nkEven = 1, nkBig = 2, nkSmall = 3, nkBackBig = 4, nkBackSmall = 5, nkPrime = 6, nkNever = 7,
    nkBigOdd = 8, nkSmallOdd = 9, nkBigEven = 10, nkSmallEven = 11, nkTailYin = 12, nkTailYang = 13,
    nkDigit7to9 = 14, nkDigit3to6 = 15, nkDigit0to2 = 16, nkMod3Is0 = 17, nkMod3Is1 = 18, nkMod3Is2 = 19,
    nkDigit5to9 = 20, nkDigit0to4 = 21
};

// Bit k of KindBits[v] is set when v is of kind k (all 256 byte values).
extern const std::array<uint32_t, 256> KindBits;
// Unchecked for speed: kind must be 0-31, since a larger shift is undefined, and v is reduced to
// its low byte, so 257 would be read as 1. IsNumberKind is the checked form.
inline bool IsKindFast(unsigned v, int kind) { return (KindBits[v & 255u] >> kind) & 1u; }

class TLotFunc : public TLtcFuncBase {
public:
    // --- catalogue ---
    static int GetIndexID(const QString& name);
    // Returns false for ids of 0 or less and then leaves min and max untouched, which covers the
    // -1 that GetIndexID gives for an unknown name.
    static bool GetIndexRange(int id, int& min, int& max, bool raiseMin);
    static bool IsNumberKind(int v, int code);
    // The catalogue's name list in its order (name, id), for dialogs that offer items.
    static const std::vector<std::pair<QString, int>>& IndexNames();

    static int GetNumCount(const TBinChipD& codes, bool withBack) { return LotNumCount(codes, withBack); }
    // Bridges the two families: false gives 1,1,1,1,1,0,0 and true gives seven ones. It does not
    // look at the codes, so the back flags can be set for positions that hold 0.
    static TPosMask MaskOf(bool withBack) { return {1, 1, 1, 1, 1, uint8_t(withBack), uint8_t(withBack)}; }

    // --- indicator values ---
    // Masked family; the third argument of the old interface is not used.
    static int GetIndexValue(int id, const TBinChipD& codes, const TPosMask& mask);
    // Keeps calls with four arguments compiling; the third is dropped.
    static int GetIndexValue(int id, const TBinChipD& codes, int /*unused*/, const TPosMask& mask) {
        return GetIndexValue(id, codes, mask);
    }
    // With-back family.
    static int GetChipIndexValue(int id, const TBinChipD& codes, bool withBack);
    // Feature string of ids 71-77 ("" for other ids).
    static QString GetFeatureStr(int id, const TBinChipD& codes);

    // Building blocks (also called directly by filters).
    static int CountByKind(const TBinChipD& codes, int kind, bool withBack);
    static int CountByKindMasked(const TBinChipD& codes, int kind, const TPosMask& mask);
    static int SumByKind(const TBinChipD& codes, int kind, bool withBack);
    static int SumByKindMasked(const TBinChipD& codes, int kind, const TPosMask& mask);
    static int GetCodeSum(const TBinChipD& codes, bool withBack);
    static int GetCodeSumMasked(const TBinChipD& codes, const TPosMask& mask);
    static int GetTailSum(const TBinChipD& codes, bool withBack);
    static int GetTailSumMasked(const TBinChipD& codes, const TPosMask& mask);
    static int GetGapSum(const TBinChipD& codes, bool withBack);
    static int GetGapSumMasked(const TBinChipD& codes, const TPosMask& mask);
    static int GetTailPosSum(const TBinChipD& codes, bool withBack);
    static int GetTailPosSumMasked(const TBinChipD& codes, const TPosMask& mask);
    static int GetZoneSum(const TBinChipD& codes, const TPosMask& mask, int zone);
    static int GetConsecCount(const TBinChipD& codes, bool withBack);
    static int GetConsecCountMasked(const TBinChipD& codes, const TPosMask& mask);
    static int GetConsecGroups(const TBinChipD& codes, bool withBack);
    static int GetConsecGroupsMasked(const TBinChipD& codes, const TPosMask& mask);
    static int GetMaxConsecRun(const TBinChipD& codes, bool withBack);
    static int GetMaxConsecRunMasked(const TBinChipD& codes, const TPosMask& mask);
    static int GetKindPairCount(const TBinChipD& codes, int kind, bool withBack);
    static int GetKindPairCountMasked(const TBinChipD& codes, int kind, const TPosMask& mask);
    static int GetMaxKindRun(const TBinChipD& codes, int kind, bool withBack);
    static int GetMaxKindRunMasked(const TBinChipD& codes, int kind, const TPosMask& mask);
    static int GetMaxGap(const TBinChipD& codes);
    static int GetMinGap(const TBinChipD& codes);
    static int GetACValue(const TBinChipD& codes, bool withBack);
    static int GetMaxCode(const TBinChipD& codes, bool withBack);
    static int GetMinCode(const TBinChipD& codes, bool withBack);
    static int GetExtremeSpan(const TBinChipD& codes, bool withBack);
    static int GetTailKinds(const TBinChipD& codes, bool withBack);
    static int GetTailKindsMasked(const TBinChipD& codes, const TPosMask& mask);
    static int GetDispersion(const TBinChipD& codes, bool withBack);
    static int GetDispersionMasked(const TBinChipD& codes, const TPosMask& mask);
    static int GetSkew(const TBinChipD& codes, const TBinChipD& reference, bool withBack);
    static int GetSkewMasked(const TBinChipD& codes, const TBinChipD& reference, const TPosMask& mask);

    // --- comparisons of bitmap records ---
    static int CommonCount(const TBinChipF& a, const TBinChipF& b) { return PopCount64(ChipMask(a) & ChipMask(b)); }
    // The mask picks bytes of the bitmap here, not positions of a bet. A byte with several common
    // bits still counts once.
    static int MaskedCommonBytes(const TBinChipF& a, const TBinChipF& b, const TPosMask& mask);
    // One-sided: front numbers of a that b lacks. With 1 2 3 4 5 against 1 2 3 4 9 the result is 1
    // either way round, but bets with different amounts of front numbers can give different
    // results when swapped.
    static int DiffCount(const TBinChipF& a, const TBinChipF& b) {
        return PopCount64(ChipMask(a) & ~ChipMask(b) & kFrontMaskBits);
    }
    static int DiffCountLimited(const TBinChipF& a, const TBinChipF& b, int limit);
    // Back numbers play no part, so two bets that differ just there are near, with a difference of
    // 0.
    static bool IsNearChip(const TBinChipF& a, const TBinChipF& b) { return DiffCount(a, b) <= 1; }
    static bool IsSameChip(const TBinChipF& a, const TBinChipF& b) { return a == b; }
    // True when b holds all of a's numbers, front and back; an a without numbers is part of any b.
    static bool IsSubChip(const TBinChipF& a, const TBinChipF& b) { return (ChipMask(a) & ~ChipMask(b)) == 0; }
    // Packs both hit counts into one decimal value: 4 common front numbers and 1 common back
    // number give 41.
    static int GetHitCode(const TBinChipF& a, const TBinChipF& b) {
        const uint64_t c = ChipMask(a) & ChipMask(b);
        return 10 * PopCount64(c & kFrontMaskBits) + PopCount64(c & kBackMaskBits);
    }

    // --- measures on codes ---
    static int CountInSet(const TBinChipD& codes, TSet40 set40, bool withBack);
    static int CountSubText(const QString& text, const QString& pattern);
    static int CountSameChars(const QString& a, const QString& b);
    static QString GetCountPattern(const TBinChipD& codes, bool withBack);
    // This form, like the other overloads with a text parameter, replaces whatever text held
    // before.
    static void GetCountPattern(const TBinChipD& codes, bool withBack, QString& text) {
        text = GetCountPattern(codes, withBack);
    }
    static int GetGradeSum(const TBinChipD& codes, const TArrCodeGradeSet& grades, bool withBack);
    // Mind the argument order: the mask stands between the two miss tables here, while
    // CountMissInRange takes both tables first and the mask last.
    static int64_t GetMissSum(const TBinChipD& codes, std::span<const int32_t> frontMiss, const TPosMask& mask,
                              std::span<const int32_t> backMiss);
    // Both limits are inclusive.
    static int CountMissInRange(const TBinChipD& codes, std::span<const int32_t> frontMiss,
                                std::span<const int32_t> backMiss, int64_t min, int64_t max, const TPosMask& mask);
    // The result is the number of set members that some pair produces, not the number of pairs;
    // the same holds for CountPairSumsInSet.
    static int CountPairDiffsInSet(const TBinChipD& codes, const TByteSet& set, const TPosMask& mask);
    static int CountPairSumsInSet(const TBinChipD& codes, const TByteSet& set, const TPosMask& mask);
    // Adds to the counters without clearing them, so the caller zeroes them first, or leaves them
    // to accumulate over several bets.
    static void CountRemainders(const TBinChipD& codes, int d, const TPosMask& mask, std::span<int32_t> counters);
    // Expects the front numbers in ascending order; otherwise gaps can be negative.
    static void GetCircleGaps(const TBinChipD& codes, std::array<int, 5>& gaps);
    static int CountGapsInSet(const TBinChipD& codes, const TByteSet& set);
    static int CountGapMatches(const std::array<int, 5>& gaps, std::span<const TGapCondition> conditions);
    static int CountPosInRange(const TBinChipD& codes, std::span<const TPosRangeCondition> conditions);
    // sets[i] belongs to position i + 1. There is no mask, so all seven positions are tested.
    static int CountPosRemainders(int d, const TBinChipD& codes, const std::array<TSet40, 7>& sets);
    static int CountRemainderRatios(const TBinChipD& codes, int d, bool withBack,
                                    std::span<const TRemainderRatioCondition> conditions);
    static int CountTailMatches(const TBinChipD& codes, const std::array<TSet40, 7>& sets);
    static int CountTailsInSet(const TBinChipD& codes, bool withBack, const TByteSet& set, bool repeats);
    static QString GetTailFeature(int id, const TBinChipD& codes, const TPosMask& mask);
    static void GetTailFeature(int id, const TBinChipD& codes, QString& text, const TPosMask& mask) {
        text = GetTailFeature(id, codes, mask);
    }
    static int GetTailTypeIndex(const QString& name);
    // row is 0-2 and selects one of three ways to pair the digits 0-4 with 5-9; another row gives
    // 0.
    static int CountDigitPairs(const TBinChipD& codes, int row);
    static QString TurntableNamesToCodes(const QString& names);
    static void TurntableNamesToCodes(const QString& names, QString& text) { text = TurntableNamesToCodes(names); }
    // Numbers named by several circles or lines count once.
    static int CountOnTurntable(const QString& betText, const QString& names);
};

// The turntable rows (1-16) of 4 numbers.
extern const uint8_t TurntableTable[16][4];

} // namespace dv
