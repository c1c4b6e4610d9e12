#pragma once
// Number-list texts ("01 02 05 35": two digits, one blank between) and combination counts.
#include "unt_AChipFunc_Base.h"

#include <array>

// Flag n-1 set = number n is in the list.
using TNumFlags = std::array<bool, 35>;

class TAChipFuncLtc : public TAChipFuncBase {
public:
    static void FlagsToNumStr(const TNumFlags& flags, QString& text);
    // Throws EConvertError on a field that is not two digits 01-35 ("00" sets nothing).
    static void NumStrToFlags(const QString& text, TNumFlags& flags);
    static int NumCount(const QString& text) { return int((text.trimmed().size() + 1) / 3); }
    // Item i (1-based) of the list: the two characters at positions 3i-2 and 3i-1.
    static void NumAt(const QString& text, int i, QString& item);
    static void RangeNumStr(int a, int b, QString& text);
    // Ascending, without repeats.
    static void SortNumStr(QString& text);
    static void UnionNumStr(const QString& a, const QString& b, QString& text);
    // Numbers of a that are not in b.
    static void DiffNumStr(const QString& a, const QString& b, QString& text);
    static bool ChipHasNum(const TBinChipD& codes, int n);

    // C(n-d, k-d): the k-of-n combinations that contain d given items. 1 when d > k, 0 when
    // n < k. Exact in 64 bits as long as the result fits; saturates at INT64_MAX beyond.
    static int64_t CombinCount(int n, int k, int d = 0);

protected:
    static uint64_t NumStrToMask(const QString& text);
    static QString MaskToNumStr(uint64_t mask);
};
