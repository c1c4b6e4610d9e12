/*
 * Treats number lists as sets: a text is read into a mask, combined with bit operations and
 * written back in ascending order without repeats. Malformed lists throw EConvertError from
 * ParseZone. The combination count at the end stands apart and uses no list.
 */
#include "unt_AChipFunc_Ltc.h"

#include <limits>

uint64_t TAChipFuncLtc::NumStrToMask(const QString& text)
{
    uint64_t mask = 0;
    ParseZone(text, 35, 0, mask, QString(), text, false);
    return mask;
}

QString TAChipFuncLtc::MaskToNumStr(uint64_t mask)
{
    // Room for 35 numbers of three characters, so the mask may hold bits 0-34 only; the callers
    // here keep to that. Bits 0, 1 and 4 give "01 02 05".
    char16_t buf[35 * 3];
    qsizetype len = 0;
    while (mask) {
        const int n = std::countr_zero(mask) + 1;
        mask &= mask - 1;
        buf[len++] = char16_t('0' + n / 10);
        buf[len++] = char16_t('0' + n % 10);
        buf[len++] = u' ';
    }
    return QString(reinterpret_cast<const QChar*>(buf), len > 0 ? len - 1 : 0);
}

void TAChipFuncLtc::FlagsToNumStr(const TNumFlags& flags, QString& text)
{
    uint64_t mask = 0;
    for (int i = 0; i < 35; ++i)
        if (flags[size_t(i)]) mask |= uint64_t(1) << i;
    text = MaskToNumStr(mask);
}

void TAChipFuncLtc::NumStrToFlags(const QString& text, TNumFlags& flags)
{
    flags.fill(false);
    uint64_t mask = 0;
    try {
        ParseZone(text, 35, 0, mask, QString(), text, false);
    } catch (...) {
        for (int i = 0; i < 35; ++i) flags[size_t(i)] = (mask >> i) & 1;
        throw;
    }
    for (int i = 0; i < 35; ++i) flags[size_t(i)] = (mask >> i) & 1;
}

void TAChipFuncLtc::NumAt(const QString& text, int i, QString& item)
{
    // Item 3 of "01 02 05" starts at offset 6 and is "05". An index below 1 or past the end gives
    // an empty text.
    item = i >= 1 ? text.mid(qsizetype(3) * (i - 1), 2) : QString();
}

// 8 to 11 gives "08 09 10 11"; a greater than b gives an empty text.
void TAChipFuncLtc::RangeNumStr(int a, int b, QString& text)
{
    text.clear();
    for (int n = a; n <= b; ++n) {
        if (n != a) text += QLatin1Char(' ');
        text += QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    }
}

void TAChipFuncLtc::SortNumStr(QString& text)
{
    text = MaskToNumStr(NumStrToMask(text));
}

// Both inputs are read before text is written, so text may be a or b itself; DiffNumStr allows the
// same.
void TAChipFuncLtc::UnionNumStr(const QString& a, const QString& b, QString& text)
{
    text = MaskToNumStr(NumStrToMask(a) | NumStrToMask(b));
}

void TAChipFuncLtc::DiffNumStr(const QString& a, const QString& b, QString& text)
{
    text = MaskToNumStr(NumStrToMask(a) & ~NumStrToMask(b));
}

// Searches front and back slots alike, so 3 matches in either zone. 0 is refused because it marks
// an unused slot.
bool TAChipFuncLtc::ChipHasNum(const TBinChipD& codes, int n)
{
    if (n == 0) return false;
    for (int i = 0; i < 7; ++i)
        if (codes[i] == n) return true;
    return false;
}

int64_t TAChipFuncLtc::CombinCount(int n, int k, int d)
{
    if (d > k) return 1;
    const int m = n - d;  // items left to choose from
    const int r = k - d;  // items still to choose
    if (r == 0) return 1;
    if (m < r || m < 0) return 0;
    // Each partial product is itself a binomial coefficient, so the division is exact.
    __int128 c = 1;
    for (int i = 1; i <= r; ++i) {
        c = c * (m - r + i) / i;
        if (c > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    }
    return int64_t(c);
}
