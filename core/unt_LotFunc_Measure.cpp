// Comparisons of bets and the measures single filter types count.
#include "unt_LotFunc.h"

#include "unt_AChipFunc.h"

namespace dv {

// Rows 1-8 hold each number 1-32 once, and rows 9-16 hold them all once more in other groups. No
// entry may be 0, because TurntableMask shifts by the entry minus 1.
const uint8_t TurntableTable[16][4] = {
    {1, 31, 13, 21}, {11, 27, 7, 17}, {32, 2, 20, 12}, {22, 6, 26, 16}, {15, 19, 3, 29}, {5, 23, 9, 25},
    {18, 14, 30, 4}, {28, 10, 24, 8}, {18, 15, 32, 1}, {11, 22, 5, 28}, {14, 19, 2, 31}, {27, 6, 23, 10},
    {30, 3, 20, 13}, {24, 9, 26, 7}, {4, 29, 12, 21}, {8, 25, 16, 17}};

namespace {

// Turntable names and their rows (1-based, inclusive).
struct TurntableName {
    const char* name;
    int first, last;
};
// A circle spans two rows (8 numbers) and a line one row (4 numbers).
constexpr TurntableName kTurntableNames[] = {
    {"A圈", 1, 2}, {"B圈", 3, 4}, {"C圈", 5, 6}, {"D圈", 7, 8}, {"a1线", 9, 9}, {"a2线", 10, 10},
    {"b1线", 11, 11}, {"b2线", 12, 12}, {"c1线", 13, 13}, {"c2线", 14, 14}, {"d1线", 15, 15}, {"d2线", 16, 16}};

// Front numbers of the named turntable rows as record bits (number n = bit n-1).
uint64_t TurntableMask(const QString& names) {
    // Bits are ORed together, so repeated names or a circle and a line that share numbers add
    // nothing twice. Names that match no entry are ignored, and a text without a known name gives
    // 0.
    uint64_t m = 0;
    for (const QString& part : names.split(u'+')) {
        const QString name = part.trimmed();
        for (const auto& t : kTurntableNames) {
            if (name != QString::fromUtf8(t.name)) continue;
            for (int r = t.first; r <= t.last; ++r)
                for (uint8_t v : TurntableTable[r - 1]) m |= uint64_t(1) << (v - 1);
        }
    }
    return m;
}

// Column d is the partner of digit d: row 0 adds 5, row 1 completes to 9, row 2 completes to 10
// except that 0 goes with 5. Each row uses 5-9 once, so no number can land in two pairs.
constexpr int kDigitPartners[3][5] = {{5, 6, 7, 8, 9}, {9, 8, 7, 6, 5}, {5, 9, 8, 7, 6}};

// Number v sits at index v - 1. Numbers the table does not cover, and 0, count as a miss of 0.
int MissOf(std::span<const int32_t> table, int v) {
    return (v >= 1 && size_t(v) <= table.size()) ? table[size_t(v - 1)] : 0;
}

} // namespace

int TLotFunc::MaskedCommonBytes(const TBinChipF& a, const TBinChipF& b, const TPosMask& mask) {
    int n = 0;
    for (int i = 0; i < 7; ++i) n += mask[size_t(i)] && (a[i] & b[i]) != 0;
    return n;
}

int TLotFunc::DiffCountLimited(const TBinChipF& a, const TBinChipF& b, int limit) {
    const int d = DiffCount(a, b);
    // Everything over the limit becomes limit + 1: with limit 2, a difference of 5 returns 3. A
    // difference of 0 stays 0 whatever the limit.
    return d == 0 ? 0 : std::min(d, limit + 1);
}

int TLotFunc::CountInSet(const TBinChipD& codes, TSet40 set40, bool withBack) {
    const int n = GetNumCount(codes, withBack);
    int c = 0;
    for (int i = 0; i < n; ++i) c += InSet40(set40, codes[i]);
    return c;
}

int TLotFunc::CountSubText(const QString& text, const QString& pattern) {
    // An empty pattern is found at position 0 and removes nothing, so the loop below would not
    // end.
    if (pattern.isEmpty()) return 0;
    int count = 0;
    QString rest = text;
    for (;;) {
        const qsizetype p = rest.indexOf(pattern);
        if (p < 0) break;
        ++count;
        // Searching resumes after the whole match, so matches do not overlap: "aa" occurs twice in
        // "aaaa". At most 500 characters are kept after each match.
        rest = rest.mid(p + pattern.size(), 500);
    }
    return count;
}

int TLotFunc::CountSameChars(const QString& a, const QString& b) {
    int n = 0;
    // Compares position by position up to the shorter text; any surplus is ignored.
    for (qsizetype i = 0; i < b.size() && i < a.size(); ++i) n += a[i] == b[i];
    return n;
}

QString TLotFunc::GetCountPattern(const TBinChipD& codes, bool withBack) {
    // The digits are the odd, big and prime counts in that order: 2, 3 and 2 give "232". A count
    // is at most 7, so the text stays three characters long.
    return QString::asprintf("%d%d%d", CountByKind(codes, nkOdd, withBack), CountByKind(codes, nkBig, withBack),
                             CountByKind(codes, nkPrime, withBack));
}

int TLotFunc::GetGradeSum(const TBinChipD& codes, const TArrCodeGradeSet& grades, bool withBack) {
    const int n = GetNumCount(codes, withBack);
    int sum = 0;
    for (int i = 0; i < n; ++i)
        for (const auto& g : grades)
            if (g.Set.Has(codes[i])) {
                sum += g.Grade;
                // The first set holding the number decides, so the order of grades matters where
                // sets overlap. A number in no set adds nothing.
                break;
            }
    return sum;
}

int64_t TLotFunc::GetMissSum(const TBinChipD& codes, std::span<const int32_t> frontMiss, const TPosMask& mask,
                             std::span<const int32_t> backMiss) {
    int64_t sum = 0;
    for (int i = 0; i < 7; ++i)
        if (mask[size_t(i)] && codes[i] != 0) sum += MissOf(i < 5 ? frontMiss : backMiss, codes[i]);
    return sum;
}

int TLotFunc::CountMissInRange(const TBinChipD& codes, std::span<const int32_t> frontMiss,
                               std::span<const int32_t> backMiss, int64_t min, int64_t max, const TPosMask& mask) {
    int n = 0;
    for (int i = 0; i < 7; ++i) {
        // Skipping 0 matters here: an empty position has a miss of 0 and would count whenever the
        // range includes 0.
        if (!mask[size_t(i)] || codes[i] == 0) continue;
        const int64_t m = MissOf(i < 5 ? frontMiss : backMiss, codes[i]);
        n += m >= min && m <= max;
    }
    return n;
}

namespace {
// set is taken by value, so removing members leaves the caller's set alone. With 1, 3, 5 and the
// set {2}, the differences are 2, 4 and 2, and the result is 1.
template <typename F>
int CountPairsInSet(const TBinChipD& codes, TByteSet set, const TPosMask& mask, F value) {
    int n = 0;
    for (int i = 0; i < 7; ++i) {
        if (!mask[size_t(i)] || codes[i] == 0) continue;
        for (int j = i + 1; j < 7; ++j) {
            if (!mask[size_t(j)] || codes[j] == 0) continue;
            const int v = value(int(codes[i]), int(codes[j]));
            if (set.Has(v)) {
                ++n;
                set.Remove(v);  // each member counts once
            }
        }
    }
    return n;
}
} // namespace

int TLotFunc::CountPairDiffsInSet(const TBinChipD& codes, const TByteSet& set, const TPosMask& mask) {
    return CountPairsInSet(codes, set, mask, [](int a, int b) { return std::abs(a - b); });
}

int TLotFunc::CountPairSumsInSet(const TBinChipD& codes, const TByteSet& set, const TPosMask& mask) {
    // A sum that does not fit in a byte becomes -1 rather than wrapping round to a small number.
    return CountPairsInSet(codes, set, mask, [](int a, int b) { return a + b < 256 ? a + b : -1; });
}

void TLotFunc::CountRemainders(const TBinChipD& codes, int d, const TPosMask& mask, std::span<int32_t> counters) {
    if (d <= 0) return;
    for (int i = 0; i < 7; ++i) {
        if (!mask[size_t(i)] || codes[i] == 0) continue;
        const size_t r = size_t(codes[i] % d);
        // Remainders beyond the end of counters are dropped, so a span shorter than d is allowed.
        if (r < counters.size()) counters[r] += 1;
    }
}

void TLotFunc::GetCircleGaps(const TBinChipD& c, std::array<int, 5>& gaps) {
    // Counts the numbers passed when going from the fifth past 35 to the first: 35 - c[4] above it
    // plus c[0] - 1 below. For 3 8 15 22 30 this is 7, and the others are 4, 6, 6 and 7. The five
    // gaps always add up to 30.
    gaps[0] = int(c[0]) - int(c[4]) + 34;
    for (int i = 1; i < 5; ++i) gaps[size_t(i)] = int(c[i]) - int(c[i - 1]) - 1;
}

int TLotFunc::CountGapsInSet(const TBinChipD& codes, const TByteSet& set) {
    std::array<int, 5> gaps;
    GetCircleGaps(codes, gaps);
    int n = 0;
    for (int g : gaps) n += set.Has(g);
    return n;
}

int TLotFunc::CountGapMatches(const std::array<int, 5>& gaps, std::span<const TGapCondition> conditions) {
    int n = 0;
    // Conditions are counted one by one, so two that hold for the same position give 2.
    for (const auto& c : conditions) n += c.Pos >= 1 && c.Pos <= 5 && c.Set.Has(gaps[size_t(c.Pos - 1)]);
    return n;
}

int TLotFunc::CountPosInRange(const TBinChipD& codes, std::span<const TPosRangeCondition> conditions) {
    int n = 0;
    for (const auto& c : conditions) {
        if (c.Pos < 1 || c.Pos > 7) continue;
        const int v = codes[c.Pos - 1];
        n += v >= c.Min && v <= c.Max;
    }
    return n;
}

int TLotFunc::CountPosRemainders(int d, const TBinChipD& codes, const std::array<TSet40, 7>& sets) {
    if (d <= 0) return 0;
    int n = 0;
    // A position holding 0 has remainder 0 and matches a set that contains 0. An empty set takes
    // its position out of the count.
    for (int i = 0; i < 7; ++i) n += InSet40(sets[size_t(i)], codes[i] % d);
    return n;
}

int TLotFunc::CountRemainderRatios(const TBinChipD& codes, int d, bool withBack,
                                   std::span<const TRemainderRatioCondition> conditions) {
    // The upper limit keeps each remainder, at most d - 1, inside the 256 counters of hist.
    if (d <= 0 || d > 256) return 0;
    std::array<int, 256> hist{};
    const int n = GetNumCount(codes, withBack);
    for (int i = 0; i < n; ++i) ++hist[size_t(codes[i] % d)];
    int matches = 0;
    for (const auto& c : conditions)
        matches += c.Remainder >= 0 && c.Remainder < d && hist[size_t(c.Remainder)] == c.Count;
    return matches;
}

int TLotFunc::CountTailMatches(const TBinChipD& codes, const std::array<TSet40, 7>& sets) {
    int n = 0;
    // The same test as CountPosRemainders with a divisor of 10.
    for (int i = 0; i < 7; ++i) n += InSet40(sets[size_t(i)], codes[i] % 10);
    return n;
}

int TLotFunc::CountTailsInSet(const TBinChipD& codes, bool withBack, const TByteSet& set, bool repeats) {
    // The length is fixed and does not depend on the codes, so a 0 among them counts as tail 0.
    const int n = withBack ? 7 : 5;
    unsigned seen = 0;
    int hits = 0;
    for (int i = 0; i < n; ++i) {
        const int d = codes[i] % 10;
        // Without repeats a digit is tested the first time it occurs. For 3 13 23 4 5 and the set
        // {3, 4} the result is 2, with repeats 4.
        if (!repeats && ((seen >> d) & 1u)) continue;
        seen |= 1u << d;
        hits += set.Has(d);
    }
    return hits;
}

QString TLotFunc::GetTailFeature(int id, const TBinChipD& codes, const TPosMask& mask) {
    // The remainder of a negative value is negative in C++; adding 10 and reducing again brings it
    // into 0-9, so -3 becomes 7. The table lookups and digit classes below rely on that range.
    const int v = ((GetIndexValue(id, codes, mask) % 10) + 10) % 10;
    // Characters in order: odd, 5-9, prime, yin, remainder by 3, and the class 0-2, 3-6 or 7-9.
    // The digit 7 gives "111112".
    QString s(6, u'0');
    s[0] = (v & 1) ? u'1' : u'0';
    s[1] = IsKindFast(unsigned(v), nkDigit5to9) ? u'1' : u'0';
    s[2] = IsKindFast(unsigned(v), nkPrime) ? u'1' : u'0';
    s[3] = IsKindFast(unsigned(v), nkTailYin) ? u'1' : u'0';
    s[4] = (v % 3 == 0) ? u'0' : (v == 1 || v == 4 || v == 7) ? u'1' : u'2';
    s[5] = v >= 7 ? u'2' : v >= 3 ? u'1' : u'0';
    return s;
}

int TLotFunc::GetTailTypeIndex(const QString& name) {
    if (name == u"GWDYS") return 0;
    if (name == u"GWHBS") return 1;
    if (name == u"GWYSS") return 2;
    return -1;
}

int TLotFunc::CountDigitPairs(const TBinChipD& codes, int row) {
    if (row < 0 || row > 2) return 0;
    int c[10] = {};
    for (int i = 0; i < 5; ++i) ++c[codes[i] % 10];
    int sum = 0;
    for (int d = 0; d <= 4; ++d)
        if (c[d] > 0) sum += std::min(c[d], c[kDigitPartners[row][d]]);
    return sum;
}

QString TLotFunc::TurntableNamesToCodes(const QString& names) {
    const uint64_t m = TurntableMask(names);
    TNumFlags flags{};
    // Going through flags lists a number once even when several of the named rows contain it.
    for (int n = 1; n <= 35; ++n) flags[size_t(n - 1)] = (m >> (n - 1)) & 1u;
    QString text;
    TAChipFunc::FlagsToNumStr(flags, text);
    return text;
}

int TLotFunc::CountOnTurntable(const QString& betText, const QString& names) {
    TBinChipF bet;
    TAChipFunc::StrToBinChip(betText, bet);
    // The turntable mask holds just front bits, so the back numbers of the bet never count.
    return PopCount64(ChipMask(bet) & TurntableMask(names));
}

} // namespace dv
