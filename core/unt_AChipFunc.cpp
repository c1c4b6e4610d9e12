/*
 * Converts bets between text, the 7-byte record and the 7-number array, with a 64-bit mask as the
 * common middle form. Number n of the front zone is bit n - 1 and number n of the back zone is bit
 * 40 + n - 1, so sorting and removing repeats come for free from walking the bits upwards. Text is
 * read by ParseZone of the base class and its EConvertError passes through to the caller. Counting
 * and describing a bet start from the same mask.
 */
#include "unt_AChipFunc.h"

namespace {

constexpr int kFrontBits = 40;  // bytes 0-4 of the record
// Spans all 40 bits of bytes 0-4, more than the 35 numbers that parsing can set; kAllBack likewise
// spans 16 bits for 12 numbers.
constexpr uint64_t kAllFront = (uint64_t(1) << kFrontBits) - 1;
constexpr uint64_t kAllBack = uint64_t(0xFFFF) << kFrontBits;

} // namespace

// "01 02 + 03" sets bits 0 and 1 for the front and bit 42 for the back. Clearing comes first so
// that a blank text leaves an empty record rather than the caller's old content.
void TAChipFunc::StrToBinChip(const QString& text, TBinChipF& chip)
{
    ClearChip(chip);
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty()) return;
    QStringView front = t, back;
    const qsizetype plus = t.indexOf(QLatin1Char('+'));
    if (plus >= 0) {
        front = t.left(plus).trimmed();
        back = t.mid(plus + 1).left(500).trimmed();
    }
    uint64_t mask = 0;
    try {
        ParseZone(front, 35, 0, mask, QStringLiteral("前区"), text, true);
        if (!back.isEmpty()) ParseZone(back, 12, kFrontBits, mask, QStringLiteral("后区"), text, true);
    } catch (...) {
        chip = MaskChip(mask);
        throw;
    }
    chip = MaskChip(mask);
}

QString TAChipFunc::BinChipToStr(const TBinChipF& chip) { return MaskToStr(ChipMask(chip)); }

QString TAChipFunc::MaskToStr(uint64_t mask)
{
    uint64_t front = mask & kFrontMaskBits;
    uint64_t back = (mask & kBackMaskBits) >> kFrontBits;
    char16_t buf[35 * 3 + 2 + 12 * 3];
    qsizetype len = 0;
    while (front) {
        const int n = std::countr_zero(front) + 1;
        // Clears the lowest set bit, so the loop runs once per number, in ascending order.
        front &= front - 1;
        buf[len++] = char16_t('0' + n / 10);
        buf[len++] = char16_t('0' + n % 10);
        buf[len++] = u' ';
    }
    if (back) {
        // Front numbers end in a blank already; without any, the join gives " + " alone.
        if (len == 0) buf[len++] = u' ';
        buf[len++] = u'+';
        buf[len++] = u' ';
        while (back) {
            const int n = std::countr_zero(back) + 1;
            back &= back - 1;
            buf[len++] = char16_t('0' + n / 10);
            buf[len++] = char16_t('0' + n % 10);
            buf[len++] = u' ';
        }
    }
    // Drops the blank written after the last number; an empty mask gives an empty string.
    return QString(reinterpret_cast<const QChar*>(buf), len > 0 ? len - 1 : 0);
}

void TAChipFunc::StrToCodes(const QString& text, TBinChipD& codes)
{
    TBinChipF chip;
    StrToBinChip(text, chip);
    BinChipToCodes(chip, codes);
}

void TAChipFunc::BinChipToCodes(const TBinChipF& chip, TBinChipD& codes) { MaskToCodes(ChipMask(chip), codes); }

// Slots without a number stay 0. Front numbers are written first and back numbers then start at
// slot 5, so with 7 front numbers and 1 back number, slot 5 is replaced while slot 6 keeps the 7th
// front number.
void TAChipFunc::MaskToCodes(uint64_t mask, TBinChipD& codes)
{
    ClearCodes(codes);
    uint64_t front = mask & kAllFront;
    for (int j = 0; front; ++j) {
        if (j == 7) return;  // an 8th front number: the record is no single bet, stop here
        codes[j] = uint8_t(std::countr_zero(front) + 1);
        front &= front - 1;
    }
    uint64_t back = (mask & kAllBack) >> kFrontBits;
    for (int j = 5; back && j < 7; ++j) {
        codes[j] = uint8_t(std::countr_zero(back) + 1);
        back &= back - 1;
    }
}

// Out-of-range entries, including the 0 of an unused slot, are skipped, and a repeated number sets
// the same bit twice. A front 3 becomes bit 2, a back 2 becomes bit 41.
void TAChipFunc::CodesToBinChip(const TBinChipD& codes, TBinChipF& chip)
{
    uint64_t mask = 0;
    for (int i = 0; i < 5; ++i) {
        const int n = codes[i];
        if (n >= 1 && n <= 35) mask |= uint64_t(1) << (n - 1);
    }
    for (int i = 5; i < 7; ++i) {
        const int m = codes[i];
        if (m >= 1 && m <= 12) mask |= uint64_t(1) << (kFrontBits + m - 1);
    }
    chip = MaskChip(mask);
}

// A text with a comma is split as it stands, otherwise the grouped form is converted first:
// "1(23)#4" gives 1, 23, # and 4. An empty text gives one empty item.
void TAChipFunc::StrToList(const QString& text, QStringList& list)
{
    QString comma = text;
    if (!text.contains(QLatin1Char(','))) GroupedToCommaStr(text, comma);
    list = comma.split(QLatin1Char(','));
}

int32_t TAChipFunc::GetStrChipCount(const QString& text)
{
    TBinChipF chip;
    // Parentheses mark the grouped form. "(01)(02)(03)(04)(05)" becomes "01,02,03,04,05", which
    // parses because any non-digit may separate numbers, and counts as 1 bet.
    if (text.contains(QLatin1Char('('))) {
        QString comma;
        GroupedToCommaStr(text, comma);
        StrToBinChip(comma, chip);
    } else {
        StrToBinChip(text, chip);
    }
    return GetChipCount(chip);
}

QString TAChipFunc::GetChipInfo(const TBinChipF& chip)
{
    const uint64_t mask = ChipMask(chip);
    return QStringLiteral("%1 个前区号码，%2 个后区号码，共 %3 注")
        .arg(std::popcount(mask & kAllFront))
        .arg(std::popcount(mask & kAllBack))
        .arg(GetChipCount(mask));
}

QString TAChipFunc::GetStrChipInfo(const QString& text)
{
    TBinChipF chip;
    StrToBinChip(text, chip);
    return GetChipInfo(chip);
}

// Works byte by byte, reading both inputs before writing, so c may be the same record as a or b.
// The same holds for SubChip and AndChip.
void TAChipFunc::OrChip(const TBinChipF& a, const TBinChipF& b, TBinChipF& c)
{
    for (int i = 0; i < 7; ++i) c[i] = a[i] | b[i];
}

void TAChipFunc::SubChip(const TBinChipF& a, const TBinChipF& b, TBinChipF& c)
{
    for (int i = 0; i < 7; ++i) c[i] = a[i] & ~b[i];
}

void TAChipFunc::AndChip(const TBinChipF& a, const TBinChipF& b, TBinChipF& c)
{
    for (int i = 0; i < 7; ++i) c[i] = a[i] & b[i];
}

QString TAChipFunc::CheckChipText(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'+' || (u >= u'0' && u <= u'9')) continue;
        return text + QStringLiteral(" 包含非法字符：") + c;
    }
    return QString();
}

int TAChipFunc::FrontPosOf(const TBinChipD& codes, int n)
{
    // 0 stands for an unused slot, so looking it up must not report a position.
    if (n <= 0) return -1;
    for (int i = 0; i < 5; ++i)
        if (codes[i] == n) return i + 1;
    return -1;
}

// Groups may hold several numbers: "01,02 03,04,05,06,07,08" gives "01 02 03 04 05 06 + 07 08".
// Each union also sorts the zone and removes repeats, and throws EConvertError on a malformed
// group.
void TAChipFunc::GroupsToChipStr(const QString& text, QString& chipText)
{
    const QStringList groups = text.split(QLatin1Char(','));
    QString front, back;
    for (int i = 0; i < groups.size(); ++i) {
        QString& zone = i < 5 ? front : back;
        QString joined;
        UnionNumStr(zone, groups[i], joined);
        zone = joined;
    }
    chipText = JoinChipStr(front, back);
}
