#pragma once
// The bet codec of this game: bet text <-> 7-byte record <-> 7 numbers, single-bet counts,
// bitwise combination of records and checks of typed bet texts. Call it as TAChipFunc::X.
#include "unt_AChipFunc_Ltc.h"

#include <QStringList>

namespace dv_detail {
// C(n, K) for n = 0..N.
template <int N, int K>
constexpr std::array<int32_t, N + 1> ChoiceTable()
{
    std::array<int32_t, N + 1> t{};
    for (int n = K; n <= N; ++n) {
        int64_t c = 1;
        for (int i = 1; i <= K; ++i) c = c * (n - K + i) / i;
        t[size_t(n)] = int32_t(c);
    }
    return t;
}
} // namespace dv_detail

class TAChipFunc : public TAChipFuncLtc {
    // Bytes 0-4 and 5-6 of a record as mask bits.
    static constexpr uint64_t kRecordFrontBits = (uint64_t(1) << 40) - 1;
    static constexpr uint64_t kRecordBackBits = uint64_t(0xFFFF) << 40;
    // C(f, 5) for every front count a record can hold, C(b, 2) likewise for the back zone.
    static constexpr auto kFrontChoices = dv_detail::ChoiceTable<40, 5>();
    static constexpr auto kBackChoices = dv_detail::ChoiceTable<16, 2>();

public:
    // "01 02 03 04 05 + 01 02" -> record. Any single non-digit may separate the numbers. A
    // field that is not two digits (front 01-35, back 01-12) throws EConvertError; the record
    // then holds the numbers read before it. "00" sets nothing; a blank text clears the record.
    static void StrToBinChip(const QString& text, TBinChipF& chip);
    static QString BinChipToStr(const TBinChipF& chip);
    static QString MaskToStr(uint64_t mask);
    static void StrToCodes(const QString& text, TBinChipD& codes);

    // Single bet -> 5 front numbers and 2 back numbers, ascending. With 6 or 7 front numbers
    // the 6th and 7th are overwritten by the back numbers; with 8 or more only the first 7
    // front numbers are returned.
    static void BinChipToCodes(const TBinChipF& chip, TBinChipD& codes);
    static void MaskToCodes(uint64_t mask, TBinChipD& codes);
    static void CodesToBinChip(const TBinChipD& codes, TBinChipF& chip);
    static void ClearCodes(TBinChipD& codes) { codes = TBinChipD{}; }

    // Items of a position-form text ("1(23)#4" or "1,23,#,4"), one a line.
    static void StrToList(const QString& text, QStringList& list);

    // Number of single 5 + 2 bets a record stands for; 0 with fewer than 5 front numbers,
    // 0-2 back numbers count as one back choice.
    static int32_t GetChipCount(const TBinChipF& chip) { return GetChipCount(ChipMask(chip)); }
    static int32_t GetChipCount(uint64_t mask)
    {
        const int32_t f = kFrontChoices[size_t(std::popcount(mask & kRecordFrontBits))];
        const int32_t b = kBackChoices[size_t(std::popcount(mask & kRecordBackBits))];
        return b < 2 ? f : f * b;
    }
    static int32_t GetStrChipCount(const QString& text);
    static QString GetChipInfo(const TBinChipF& chip);
    static QString GetStrChipInfo(const QString& text);

    static void OrChip(const TBinChipF& a, const TBinChipF& b, TBinChipF& c);
    static void SubChip(const TBinChipF& a, const TBinChipF& b, TBinChipF& c);
    static void AndChip(const TBinChipF& a, const TBinChipF& b, TBinChipF& c);

    // Empty when the text holds only blanks, "+" and digits; else the text followed by
    // " 包含非法字符：" and the first other character.
    static QString CheckChipText(const QString& text);

    // 1-5: position of n among the front numbers; -1 when absent.
    static int FrontPosOf(const TBinChipD& codes, int n);
    // Comma-separated groups (the seven positions) -> bet text: groups 1-5 make the front
    // zone, the rest the back zone.
    static void GroupsToChipStr(const QString& text, QString& chipText);
};
