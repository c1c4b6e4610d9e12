#pragma once
// Field readers shared by the count-of-conditions types (layout, advanced common, position
// gap, last-digit type, position number, remainder ratio). They read a field whole or fail
// with a reason, so a line the program cannot read fails preparation with its number instead
// of rejecting every bet.
#include "unt_LineFilter.h"

#include <QString>

namespace dv {

// Comma list of integers ("1,2,5"); blanks around items and empty items are allowed, values
// outside 0-255 hold no place in a set. False with a reason for an item that is no integer.
inline bool ReadIntSet(const QString& text, TByteSet& set, QString& why) {
    set.Clear();
    for (const QString& item : text.split(u',')) {
        if (item.trimmed().isEmpty()) continue;
        int32_t v = 0;
        if (!ParseInt32(item, v)) {
            why = QStringLiteral("“%1”不是整数。").arg(item.trimmed());
            return false;
        }
        set.Add(v);
    }
    return true;
}

// Ids of the indicator catalogue that name a property of a bet (filter types, measures,
// smart picks and charts have ids of 500 and above).
inline bool IsBetIndicator(int id) { return id >= 1 && id < 500; }

// Text before / after the first occurrence of a character (after: empty when it is missing).
inline QString TextBeforeChar(const QString& text, QChar c) {
    const qsizetype at = text.indexOf(c);
    return at < 0 ? text : text.left(at);
}
inline QString TextAfterChar(const QString& text, QChar c) {
    const qsizetype at = text.indexOf(c);
    return at < 0 ? QString() : text.mid(at + 1);
}

// The numbers of a single bet that a count over "the front numbers, or all seven with the back
// numbers" takes: the back pair only when asked for and the bet holds two back numbers (the
// first two, as the 7-number form keeps them).
inline uint64_t CountedNumbers(uint64_t mask, bool withBack) {
    uint64_t m = mask & kFrontMaskBits;
    if (!withBack) return m;
    uint64_t b = mask & kBackMaskBits;
    if (PopCount64(b) < 2) return m;
    const uint64_t first = b & (~b + 1);
    b ^= first;
    return m | first | (b & (~b + 1));
}

// A set of front numbers (bit n-1 for number n) with the same values as back numbers added
// (bit 39+m for back number m): back numbers are looked up by their value.
inline uint64_t WithBackTwins(uint64_t frontNumbers) {
    return (frontNumbers & kFrontMaskBits) | ((frontNumbers & 0xFFFull) << 40);
}

// The pair index of a single bet's two back numbers (first back number x 12 + second, both
// counted from 0); false for a bet that is no single bet of 5 + 2 numbers.
inline bool BackPairIndex(uint64_t mask, int& pair) {
    if (PopCount64(mask & kFrontMaskBits) != 5) return false;
    uint64_t b = mask & kBackMaskBits;
    if (PopCount64(b) != 2) return false;
    const int b1 = std::countr_zero(b) - 40;
    b &= b - 1;
    pair = b1 * 12 + (std::countr_zero(b) - 40);
    return true;
}

// A value of the 7-number form tabled by back pair, for values that read the back numbers
// only (the caller knows so from the line); as a check, false (no table) when two different
// fronts give different values for some pair.
template <class F>
bool TableByBackPair(F&& value, std::array<int16_t, 144>& table) {
    TBinChipD low, high;
    for (int i = 0; i < 5; ++i) {
        low[i] = uint8_t(1 + i);
        high[i] = uint8_t(31 + i);
    }
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b) {
            low[5] = high[5] = uint8_t(a + 1);
            low[6] = high[6] = uint8_t(b + 1);
            const int v = value(low);
            if (v != value(high)) return false;
            table[size_t(a * 12 + b)] = int16_t(v);
        }
    return true;
}

} // namespace dv
