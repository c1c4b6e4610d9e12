/*
 * Turns condition texts into bit sets, counts how the numbers of a bet fall into them, and places
 * numbers on square or spiral grids to count hits per row and column. Callers first parse a text
 * into a set, mask or matrix and then hand it to the counting functions; everything travels
 * through arguments, and no call leaves state behind for the next. Grid counts come in two forms:
 * arithmetic on (v - 1) for grids filled row by row from 1, and a cell search through FindInMatrix
 * for other layouts. The range fitter at the top stands apart and works on a plain histogram.
 */
#include "unt_LtcFunc_Base.h"

#include "unt_AChipFunc.h"

#include <QStringBuilder>

namespace dv {

// Each s x s block whose top left cell is at 4 - s / 2 in both directions holds exactly 1 to s *
// s. MakeSpiralMatrix relies on this to cut every side up to 8 from one table, so changing a cell
// breaks several sizes.
const uint8_t SpiralTable[8][8] = {
    {57, 58, 59, 60, 61, 62, 63, 64}, {56, 31, 32, 33, 34, 35, 36, 37}, {55, 30, 13, 14, 15, 16, 17, 38},
    {54, 29, 12, 3, 4, 5, 18, 39},     {53, 28, 11, 2, 1, 6, 19, 40},    {52, 27, 10, 9, 8, 7, 20, 41},
    {51, 26, 25, 24, 23, 22, 21, 42},  {50, 49, 48, 47, 46, 45, 44, 43}};

// ---------------------------------------------------------------- range fitting

QString TLotFuncBase::GetShareRange(std::span<const int32_t> h, int mode, int64_t share) {
    if (h.empty()) return {};
    // Negative counts are read as 0, so they can neither lower the total nor move the ends.
    auto count = [&](int v) -> int64_t { return h[size_t(v)] > 0 ? h[size_t(v)] : 0; };
    int64_t total = 0;
    int lo = -1, hi = -1;
    for (int v = 0; v < int(h.size()); ++v) {
        if (count(v) == 0) continue;
        total += count(v);
        if (lo < 0) lo = v;
        hi = v;
    }
    if (total <= 0) return {};
    // share <= c / total * 10000, compared exactly in integers.
    auto covers = [&](int64_t c) { return __int128(share) * total <= __int128(c) * 10000; };
    // Strict on purpose: once the kept count equals the share exactly, the loop stops. The 128-bit
    // products keep share * total from overflowing.
    auto above = [&](int64_t c) { return __int128(share) * total < __int128(c) * 10000; };
    int64_t cur = total;
    // Each pass drops one value or ends the loop. With counts {0,1,2,6,1} and share 8000 the total
    // is 10: value 1 goes (9 left), then value 4 (8 left), which meets 80% exactly, giving "2~3".
    for (int step = 0; lo <= hi && above(cur); ++step) {
        const bool lowFirst = (step % 2) == 0;
        const int64_t c1 = cur - count(lowFirst ? lo : hi);
        if (covers(c1)) {
            lowFirst ? ++lo : --hi;
            cur = c1;
            continue;
        }
        // The end whose turn it is would cut too deep, so the other end is tried in the same pass;
        // if that fails too, the range is final.
        const int64_t c2 = cur - count(lowFirst ? hi : lo);
        if (!covers(c2)) break;
        lowFirst ? --hi : ++lo;
        cur = c2;
    }
    if (lo > hi) return {};
    if (mode == 1) {
        QStringList values;
        for (int v = lo; v <= hi; ++v)
            if (count(v) > 0) values << QString::number(v);
        return values.join(u',');
    }
    // An end may be a value with count 0, because dropping stops as soon as the share is met:
    // {5,0,5} at 5000 gives "1~2", while mode 1 lists only "2".
    return QString::number(lo) % u'~' % QString::number(hi);
}

// ---------------------------------------------------------------- value sets

namespace {

// Splits at the separator and at line breaks; empty (trimmed) items are left out.
QStringList SplitLines(const QString& text, QChar separator) {
    // All separators become line feeds first, so one split handles them; the empty items that
    // "\r\n" produces are dropped below.
    QString t = text;
    t.replace(separator, u'\n');
    t.replace(u'\r', u'\n');
    QStringList out;
    for (const QString& line : t.split(u'\n')) {
        const QString s = line.trimmed();
        if (!s.isEmpty()) out << s;
    }
    return out;
}

// Numbers taking part under a mask, in position order.
struct Picked {
    // Only the first n entries are set; the rest are uninitialised and must not be read.
    uint8_t v[7];
    int n = 0;
};
inline Picked PickMasked(const TBinChipD& codes, const TPosMask& mask) {
    Picked p;
    for (int i = 0; i < 7; ++i)
        if (mask[size_t(i)]) p.v[p.n++] = codes[i];
    return p;
}

// NumTexts is indexed from 0, hence n - 1. Numbers outside 1 to 35 are padded by hand, so 0
// becomes "00".
inline QString TwoDigits(int n) {
    return (n >= 1 && n <= 35) ? QString::fromLatin1(NumTexts[n - 1]) : QString::number(n).rightJustified(2, u'0');
}

inline TBinChipF BetTextToChip(const QString& text) {
    TBinChipF c;
    TAChipFunc::StrToBinChip(text, c);
    return c;
}

} // namespace

void TLtcFuncBase::StrToByteSet(const QString& text, int offset, QChar separator, TByteSet& set) {
    set.Clear();
    for (const QString& line : SplitLines(text, separator)) {
        bool ok = false;
        const int v = line.toInt(&ok);
        if (!ok) {
            set.Clear();
            return;
        }
        // The addition runs in 64 bits so that it cannot overflow int. Add ignores results outside
        // 0 to 255 without clearing the set: "5,300" with offset 0 leaves just 5.
        set.Add(int(int64_t(v) + offset));
    }
}

QString TLtcFuncBase::ByteSetToCommaText(const TByteSet& set) {
    QStringList out;
    // Reading bits upwards sorts the values and removes duplicates, so a set parsed from "7,3,7"
    // is written back as "3,7".
    for (int v = 0; v < 256; ++v)
        if (set.Has(v)) out << QString::number(v);
    return out.join(u',');
}

QString TLtcFuncBase::MakeRangeList(int a, int b, const QString& separator) {
    if (b < a) return {};
    QStringList out;
    out.reserve(b - a + 1);
    // With a 64-bit counter the loop also ends when b is the largest int, where an int counter
    // would overflow.
    for (int64_t v = a; v <= b; ++v) out << QString::number(v);
    return out.join(separator);
}

void TLtcFuncBase::StrToHundredSets(const QString& text, int offset, QChar separator, THundredSets& sets) {
    for (auto& s : sets) s.Clear();
    for (const QString& line : SplitLines(text, separator)) {
        bool ok = false;
        const int v = line.toInt(&ok);
        if (!ok) {
            for (auto& s : sets) s.Clear();
            return;
        }
        if (v < 0 || v > 999) continue;
        // 450 with offset 0 goes to part 2 as bit 50, the place where InHundredSets looks for it.
        // The part is chosen before the offset is added.
        const int part = v / 200;
        sets[size_t(part)].Add(int(int64_t(v) + offset - 200 * part));
    }
}

bool TLtcFuncBase::InHundredSets(int v, const THundredSets& sets) {
    if (v < 0 || v > 999) return false;
    const int part = v / 200;
    return sets[size_t(part)].Has(v - 200 * part);
}

void TLtcFuncBase::TextToPosSets(const QString& text, TPosSets& sets) {
    // "3 5,,7" gives {3,5} for position 1, nothing for position 2 and {7} for position 3.
    // Positions without text get an empty set, which makes InPosSets reject any non-zero code
    // there; parts after the seventh are ignored.
    const QStringList parts = text.split(u',');
    for (int i = 0; i < 7; ++i) {
        if (i < parts.size())
            StrToByteSet(parts[i], 0, u' ', sets[size_t(i)]);
        else
            sets[size_t(i)].Clear();
    }
}

// A zero code passes as an unfilled position, whereas CountPosMatches does not count it, so a pass
// here does not imply seven matches.
bool TLtcFuncBase::InPosSets(const TBinChipD& codes, const TPosSets& sets) {
    for (int i = 0; i < 7; ++i)
        if (codes[i] != 0 && !sets[size_t(i)].Has(codes[i])) return false;
    return true;
}

int TLtcFuncBase::CountPosMatches(const TBinChipD& codes, const TPosSets& sets) {
    int n = 0;
    for (int i = 0; i < 7; ++i)
        if (codes[i] != 0 && sets[size_t(i)].Has(codes[i])) ++n;
    return n;
}

// Looks at the five front numbers only. Group order matters: with groups {1,2} and {2,3}, numbers
// 1 and 2 both fall to group 0 and give 1, while 2 and 3 give 2. On return, used holds the group
// indexes in order of first hit.
int TLtcFuncBase::CountHitGroups(const TBinChipD& codes, const TArrByteSet& groups, std::vector<int>& used) {
    used.clear();
    for (int i = 0; i < 5; ++i) {
        for (int g = 0; g < int(groups.size()); ++g) {
            if (!groups[size_t(g)].Has(codes[i])) continue;
            if (std::find(used.begin(), used.end(), g) == used.end()) used.push_back(g);
            break;  // a number counts for the first group that holds it
        }
    }
    return int(used.size());
}

void TLtcFuncBase::StrToCodeGradeSets(const QString& text, TArrCodeGradeSet& grades) {
    grades.clear();
    // The first "=" must have at least one character before it, or the whole text yields no
    // grades.
    if (text.indexOf(u'=') < 1) return;
    for (const QString& item : text.split(u',')) {
        TCodeGradeSet entry;
        const int eq = item.indexOf(u'=');
        if (eq >= 0) {
            bool ok = false;
            const int g = item.left(eq).trimmed().toInt(&ok);
            if (ok) entry.Grade = uint8_t(g);
            const QString nums = item.mid(eq + 1).trimmed();
            // Numbers are read at fixed places, two characters plus one separator: "01 05 12" has
            // 8 characters, so (8 + 1) / 3 = 3. A lone last digit, as in "01 5", is left out.
            const int count = (int(nums.size()) + 1) / 3;
            for (int i = 0; i < count; ++i) {
                const int v = nums.mid(3 * i, 2).toInt(&ok);
                if (ok) entry.Set.Add(v);
            }
        }
        // Every comma item adds an entry, even one without "=", which keeps grade 0 and an empty
        // set, so entry indexes match item positions.
        grades.push_back(entry);
    }
}

// The returned count covers only the characters read. A caller that reuses flags with a text
// shorter than 7 must clear them first, or the count will not match the flags.
int TLtcFuncBase::ParseMask(const QString& text, TPosMask& flags) {
    int count = 0;
    const int n = std::min<int>(int(text.size()), 7);
    for (int i = 0; i < n; ++i) {
        flags[size_t(i)] = text[i] == u'Y' ? 1 : 0;
        count += flags[size_t(i)];
    }
    return count;
}

int TLtcFuncBase::CountInRange(const TBinChipD& codes, int min, int max, const TPosMask& mask) {
    int n = 0;
    for (int i = 0; i < 7; ++i)
        if (mask[size_t(i)] && codes[i] != 0 && codes[i] >= min && codes[i] <= max) ++n;
    return n;
}

int TLtcFuncBase::ModSetCount(const TBinChipD& codes, int divisor, TSet40 set40, const TPosMask& mask, bool unique) {
    if (divisor <= 0) return 0;
    int n = 0;
    for (int i = 0; i < 7; ++i) {
        if (!mask[size_t(i)] || codes[i] == 0) continue;
        const int r = codes[i] % divisor;
        if (!InSet40(set40, r)) continue;
        ++n;
        // set40 is this call's own copy, so a used remainder can be struck out to count once.
        // Numbers 3, 13 and 24 with divisor 10 and set {3,4} give 3 normally and 2 when unique.
        if (unique) set40 &= ~(uint64_t(1) << r);
    }
    return n;
}

int TLtcFuncBase::SameFeatureCount(const TBinChipD& a, const TBinChipD& b, int type) {
    static constexpr uint64_t primes = (1ull << 1) | (1ull << 2) | (1ull << 3) | (1ull << 5) | (1ull << 7) |
                                       (1ull << 11) | (1ull << 13) | (1ull << 17) | (1ull << 19) | (1ull << 23) |
                                       (1ull << 29) | (1ull << 31);
    // Bit 1 is set in the table, so 1 counts as prime here. The test against 64 keeps the shift
    // defined for larger bytes.
    auto prime = [](int v) { return v < 64 && ((primes >> v) & 1u); };
    if (type != 1 && type != 2) return 0;
    int n = 0;
    for (int i = 0; i < 7; ++i) {
        if (a[i] == 0 || b[i] == 0) continue;
        // Type 1 compares parity through the lowest bit of the XOR; type 2 also matches when
        // neither number is prime.
        if (type == 1 ? ((a[i] ^ b[i]) & 1) == 0 : prime(a[i]) == prime(b[i])) ++n;
    }
    return n;
}

// Compares from the start and ignores text beyond the pattern, so "1*3" matches "1234". A "*" on
// either side stands for exactly one character.
bool TLtcFuncBase::MatchWildcard(const QString& pattern, const QString& text) {
    if (text.size() < pattern.size()) return false;
    for (int i = 0; i < int(pattern.size()); ++i)
        if (pattern[i] != text[i] && pattern[i] != u'*' && text[i] != u'*') return false;
    return true;
}

int TLtcFuncBase::CommonCountOfStr(const QString& betA, const QString& betB) {
    return PopCount64(ChipMask(BetTextToChip(betA)) & ChipMask(BetTextToChip(betB)));
}

int TLtcFuncBase::CommonCountIfHas(const QString& bet, const QString& part, const QString& other) {
    const int plus = bet.indexOf(u'+');
    const QString front = (plus < 0 ? bet : bet.left(plus)).trimmed();
    // This is a plain text search, so "1" is also found inside "10". The -1 separates a missing
    // part from 0, which means no common numbers.
    if (!front.contains(part)) return -1;
    return CommonCountOfStr(front, other);
}

void TLtcFuncBase::CountFrontCodes(const QStringList& lines, std::array<int32_t, 60>& counters) {
    counters.fill(0);
    for (const QString& line : lines) {
        // Only the low 40 bits are kept, so counters 40 to 59 stay 0. A number repeated within a
        // line is a single bit and counts once for that line.
        uint64_t m = ChipMask(BetTextToChip(line.trimmed())) & ((uint64_t(1) << 40) - 1);
        while (m) {
            counters[size_t(std::countr_zero(m))] += 1;
            // Clears the lowest set bit, so the loop runs once per number: mask 20 visits bits 2
            // and 4.
            m &= m - 1;
        }
    }
}

void TLtcFuncBase::GetPairSumSet(const TBinChipD& codes, const TPosMask& mask, TByteSet& set) {
    set.Clear();
    // 3, 8 and 12 give the sums 11, 15 and 20. Fewer than two picked positions leave the set
    // empty, and a masked position holding 0 takes part as 0.
    const Picked p = PickMasked(codes, mask);
    for (int i = 0; i < p.n; ++i)
        for (int j = i + 1; j < p.n; ++j) set.Add(p.v[i] + p.v[j]);
}

void TLtcFuncBase::GetPairDiffSet(const TBinChipD& codes, const TPosMask& mask, TByteSet& set) {
    set.Clear();
    // The same pairs as in GetPairSumSet, with order removed by the absolute value: 3, 8 and 12
    // give 4, 5 and 9. Two equal numbers add 0.
    const Picked p = PickMasked(codes, mask);
    for (int i = 0; i < p.n; ++i)
        for (int j = i + 1; j < p.n; ++j) set.Add(std::abs(int(p.v[i]) - int(p.v[j])));
}

// ---------------------------------------------------------------- layouts

int TLtcFuncBase::SquareSide(int from, int to) {
    // Finds the smallest s with s * s >= n: 1 to 35 needs side 6 and 1 to 37 needs side 7. A
    // reversed range gives 0 and therefore an empty matrix.
    const int64_t n = int64_t(to) - from + 1;
    if (n <= 0) return 0;
    int s = 0;
    while (int64_t(s) * s < n) ++s;
    return s;
}

void TLtcFuncBase::MakeSquareMatrix(int from, int to, TArrByteArrChip& matrix) {
    const int s = SquareSide(from, to);
    matrix.assign(size_t(s), TByteArrayChip(size_t(s), 0));
    // Cells are bytes, so the range must stay within 0 to 255. For 1 to 35 the last of the 36
    // cells becomes 0.
    int64_t v = from;
    for (int r = 0; r < s; ++r)
        for (int c = 0; c < s; ++c, ++v) matrix[size_t(r)][size_t(c)] = v <= to ? uint8_t(v) : 0;
}

void TLtcFuncBase::MakeSpiralMatrix(int from, int to, TArrByteArrChip& matrix) {
    const int s = SquareSide(from, to);
    matrix.assign(size_t(s), TByteArrayChip(size_t(s), 0));
    // Aligns the block with the table's centre. For 1 to 35, s is 6 and o is 1, so the corner cell
    // is 31 and the cell holding 36 is blanked. The argument from affects only the side; the
    // spiral itself starts at 1.
    const int o = 4 - s / 2;
    for (int r = 0; r < s; ++r)
        for (int c = 0; c < s; ++c) {
            const int tr = o + r, tc = o + c;
            if (tr < 0 || tr > 7 || tc < 0 || tc > 7) continue;  // a layout larger than the table
            const int v = SpiralTable[tr][tc];
            matrix[size_t(r)][size_t(c)] = v <= to ? uint8_t(v) : 0;
        }
}

// On a miss, column and row keep their old values. Searching for 0 would find an empty cell, so
// callers rule out zero codes first.
bool TLtcFuncBase::FindInMatrix(int v, const TArrByteArrChip& matrix, int& column, int& row) {
    for (int r = 0; r < int(matrix.size()); ++r)
        for (int c = 0; c < int(matrix[size_t(r)].size()); ++c)
            if (matrix[size_t(r)][size_t(c)] == v) {
                row = r;
                column = c;
                return true;
            }
    return false;
}

void TLtcFuncBase::RowColCounts(const TBinChipD& codes, int side, bool withBack, TRowColCounts& counts) {
    counts.fill(0);
    if (side <= 0) return;
    const int n = LotNumCount(codes, withBack);
    unsigned rows = 0, cols = 0;
    for (int i = 0; i < n; ++i) {
        const int v = codes[i];
        if (v == 0) continue;
        // With side 6, number 14 gives r = 2 and c = 1, raising counts[3] and counts[9].
        const int r = (v - 1) / side, c = (v - 1) % side;
        if (r < 6) ++counts[size_t(1 + r)];
        if (c < 6) ++counts[size_t(8 + c)];
        // Line indexes above 31 share bit 31 to keep the shift defined; only the six lowest bits
        // are read below.
        rows |= 1u << std::min(r, 31);
        cols |= 1u << std::min(c, 31);
    }
    const int lines = std::min(side, 6);
    for (int k = 0; k < lines; ++k) {
        if (!((rows >> k) & 1u)) ++counts[0];
        if (!((cols >> k) & 1u)) ++counts[7];
    }
}

void TLtcFuncBase::MatrixRowColCounts(const TBinChipD& codes, const TArrByteArrChip& matrix, bool withBack,
                                      TRowColCounts& counts) {
    // Slots 0 and 7 stay 0 here, unlike in RowColCounts; MatrixEmptyRows and MatrixEmptyCols
    // supply the empty lines.
    counts.fill(0);
    const int n = LotNumCount(codes, withBack);
    for (int i = 0; i < n; ++i) {
        int c = 0, r = 0;
        if (codes[i] == 0 || !FindInMatrix(codes[i], matrix, c, r)) continue;
        if (r < 6) ++counts[size_t(1 + r)];
        if (c < 6) ++counts[size_t(8 + c)];
    }
}

namespace {
// Treats the grid as width x width, so rows are also counted up to width. With width 6, the
// numbers 1, 2, 8, 15 and 30 touch rows 0, 1, 2 and 4, leaving 2 empty rows.
int EmptyLines(const TBinChipD& codes, int width, bool withBack, bool byRow) {
    if (width <= 0) return 0;
    const int n = LotNumCount(codes, withBack);
    std::vector<bool> hit(size_t(width), false);
    for (int i = 0; i < n; ++i) {
        if (codes[i] == 0) continue;
        const int k = byRow ? (codes[i] - 1) / width : (codes[i] - 1) % width;
        if (k < width) hit[size_t(k)] = true;
    }
    return int(std::count(hit.begin(), hit.end(), false));
}
int MatrixEmptyLines(const TBinChipD& codes, const TArrByteArrChip& matrix, bool withBack, bool byRow) {
    // The column count comes from the first row; the k < lines test below protects hit if another
    // row is longer.
    const int lines = byRow ? int(matrix.size()) : (matrix.empty() ? 0 : int(matrix.front().size()));
    std::vector<bool> hit(size_t(lines), false);
    const int n = LotNumCount(codes, withBack);
    for (int i = 0; i < n; ++i) {
        int c = 0, r = 0;
        if (codes[i] == 0 || !TLtcFuncBase::FindInMatrix(codes[i], matrix, c, r)) continue;
        const int k = byRow ? r : c;
        if (k < lines) hit[size_t(k)] = true;
    }
    return int(std::count(hit.begin(), hit.end(), false));
}
// Row and column names of a pattern such as "R1C3R6": flags for the digits 1-9.
void PatternLines(const QString& pattern, unsigned& rows, unsigned& cols) {
    rows = cols = 0;
    // Characters are taken strictly in pairs. An unknown pair is skipped whole, so one stray
    // character shifts all pairs after it.
    for (int i = 0; i + 1 < int(pattern.size()); i += 2) {
        const QChar kind = pattern[i], digit = pattern[i + 1];
        if (digit < u'1' || digit > u'9') continue;
        // Digit d sets bit d and leaves bit 0 unused, so callers must test 1-based rows and
        // columns. "R1C3R6" sets row bits 1 and 6 and column bit 3.
        const unsigned bit = 1u << (digit.unicode() - u'0');
        if (kind == u'R') rows |= bit;
        else if (kind == u'C') cols |= bit;
    }
}
} // namespace

int TLtcFuncBase::EmptyRowCount(const TBinChipD& codes, int width, bool withBack) {
    return EmptyLines(codes, width, withBack, true);
}
int TLtcFuncBase::EmptyColCount(const TBinChipD& codes, int width, bool withBack) {
    return EmptyLines(codes, width, withBack, false);
}
int TLtcFuncBase::MatrixEmptyRows(const TBinChipD& codes, const TArrByteArrChip& matrix, bool withBack) {
    return MatrixEmptyLines(codes, matrix, withBack, true);
}
int TLtcFuncBase::MatrixEmptyCols(const TBinChipD& codes, const TArrByteArrChip& matrix, bool withBack) {
    return MatrixEmptyLines(codes, matrix, withBack, false);
}

int TLtcFuncBase::RowColPatternCount(const TBinChipD& codes, const QString& pattern, int rowLength, bool withBack) {
    if (rowLength <= 0) return 0;
    unsigned rows, cols;
    PatternLines(pattern, rows, cols);
    const int n = LotNumCount(codes, withBack);
    int hits = 0;
    for (int i = 0; i < n; ++i) {
        if (codes[i] == 0) continue;
        const int r = (codes[i] - 1) / rowLength + 1, c = (codes[i] - 1) % rowLength + 1;
        // A number on both a named row and a named column counts once. With length 6 and "R1C3", 3
        // and 15 each hit and 8 does not. The limit of 9 matches the one-digit names and bounds
        // the shift.
        if ((r <= 9 && ((rows >> r) & 1u)) || (c <= 9 && ((cols >> c) & 1u))) ++hits;
    }
    return hits;
}

int TLtcFuncBase::MatrixRowColPatternCount(const TBinChipD& codes, const QString& pattern,
                                           const TArrByteArrChip& matrix, bool withBack) {
    unsigned rows, cols;
    PatternLines(pattern, rows, cols);
    const int n = LotNumCount(codes, withBack);
    int hits = 0;
    for (int i = 0; i < n; ++i) {
        int c = 0, r = 0;
        if (codes[i] == 0 || !FindInMatrix(codes[i], matrix, c, r)) continue;
        // FindInMatrix counts from 0 and the pattern bits from 1.
        ++r, ++c;
        if ((r <= 9 && ((rows >> r) & 1u)) || (c <= 9 && ((cols >> c) & 1u))) ++hits;
    }
    return hits;
}

QString TLtcFuncBase::GetHotLineCodes(const TArrByteArrChip& matrix, const TRowColCounts& counts) {
    QStringList out;
    for (int v = 1; v <= 35; ++v) {
        int c = 0, r = 0;
        if (!FindInMatrix(v, matrix, c, r)) continue;
        // Lists every number on a line with two or more hits, not just the numbers that were hit.
        // The counts must come from the same matrix, and lines past the sixth have no counter.
        if ((r < 6 && counts[size_t(1 + r)] >= 2) || (c < 6 && counts[size_t(8 + c)] >= 2)) out << TwoDigits(v);
    }
    return out.join(u' ');
}

QString TLtcFuncBase::GetHotLineNames(const TRowColCounts& counts) {
    QString out;
    for (int k = 1; k <= 6; ++k) {
        // Names come out by index, row before column: counts[1] = 2 and counts[10] = 3 give
        // "R1C3", a form that PatternLines can read back.
        if (counts[size_t(k)] >= 2) out += u'R' % QString::number(k);
        if (counts[size_t(7 + k)] >= 2) out += u'C' % QString::number(k);
    }
    return out;
}

} // namespace dv
