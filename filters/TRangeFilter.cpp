/*
 * Places a bet's numbers on a grid and counts either the numbers on listed rows and columns or the
 * rows or columns left empty. ClearConditions rebuilds the grid, CompileLine reduces each line to
 * bit masks over it, and the checks work on those masks without the grid, so the order is clear,
 * compile, check. A single bet's value is made in two steps: FrontPart for the front numbers, then
 * Finish or WithPair. CheckBlock uses this split to keep the front step while only the back pair
 * changes.
 */
#include "TRangeFilter.h"

namespace dv {

namespace {
// Row and column codes of an item text ("R1C3R6"): flags for the digits 1-9.
bool ReadLineCodes(const QString& items, unsigned& rows, unsigned& cols, QString& why) {
    // Digit d sets bit d, so bit 0 stays clear: R1C3R6 gives rows 66 (bits 1 and 6) and cols 8
    // (bit 3).
    rows = cols = 0;
    if (items.size() % 2 != 0) {
        why = QStringLiteral("行列项目“%1”必须由 R 或 C 加一位数字组成。").arg(items);
        return false;
    }
    for (int i = 0; i < int(items.size()); i += 2) {
        const QChar kind = items[i], digit = items[i + 1];
        if ((kind != u'R' && kind != u'C') || digit < u'1' || digit > u'9') {
            why = QStringLiteral("行列项目“%1”不是 R 或 C 加 1-9 的数字。").arg(items.mid(i, 2));
            return false;
        }
        (kind == u'R' ? rows : cols) |= 1u << (digit.unicode() - u'0');
    }
    return true;
}
} // namespace

namespace {
inline int PopCount8(unsigned v) { return PopCount64(v & 0xFFu); }
// The two back numbers of a single bet as 0-11; false for any other back zone.
inline bool BackPair(uint64_t mask, int& b1, int& b2) {
    uint64_t b = mask & kBackMaskBits;
    if (PopCount64(b) != 2) return false;
    b1 = std::countr_zero(b) - 40;
    b &= b - 1;
    b2 = std::countr_zero(b) - 40;
    return true;
}
} // namespace

// The result has two meanings by Kind: a hit count for kRowCol, otherwise a set of occupied lines
// with bit k for line k. It becomes a value only through Finish or WithPair.
int TRangeFltSet::FrontPart(uint64_t front) const {
    if (Kind == kRowCol) return PopCount64(front & Hits);
    unsigned lines = 0;
    for (int k = 0; k < LineCount; ++k)
        if (front & LineNumbers[size_t(k)]) lines |= 1u << k;
    return int(lines);
}

int64_t TRangeFltSet::Finish(int part) const { return Kind == kRowCol ? part : LineCount - PopCount8(unsigned(part)); }

int64_t TRangeFltSet::WithPair(int part, int b1, int b2) const {
    if (Kind == kRowCol) return part + BackHit[size_t(b1)] + BackHit[size_t(b2)];
    // A back number may land on a line already occupied, so the sets are merged rather than
    // counted apart. With 6 lines, 4 of them occupied, one back number on an occupied line and one
    // on a new line, the value is 6 - 5 = 1.
    return LineCount - PopCount8(unsigned(part) | BackLine[size_t(b1)] | BackLine[size_t(b2)]);
}

int64_t TRangeFltSet::ValueOfCodes(const TBinChipD& codes) const {
    // Not a single bet: the numbers as the 7-number form holds them, each placed by its value.
    const int n = LotNumCount(codes, WithBack);
    int hits = 0;
    unsigned lines = 0;
    for (int i = 0; i < n; ++i) {
        const int v = codes[i];
        // Also keeps the shifts below within 0 to 34.
        if (v < 1 || v > 35) continue;
        hits += int((Hits >> (v - 1)) & 1u);
        for (int k = 0; k < LineCount; ++k)
            if ((LineNumbers[size_t(k)] >> (v - 1)) & 1u) lines |= 1u << k;
    }
    if (Kind == kRowCol) return hits;
    return LineCount - PopCount8(lines);
}

int64_t TRangeFltSet::Value(const TBet& bet) const {
    const uint64_t m = bet.Mask();
    const uint64_t front = m & kFrontMaskBits;
    if (PopCount64(front) != 5) return ValueOfCodes(bet.Codes());
    const int part = FrontPart(front);
    int b1 = 0, b2 = 0;
    // The back numbers count only as a pair, as the 7-number form takes them.
    if (WithBack && BackPair(m, b1, b2)) return WithPair(part, b1, b2);
    if (WithBack && PopCount64(m & kBackMaskBits) > 2) return ValueOfCodes(bet.Codes());
    // Reached with WithBack off, or with fewer than two back numbers, which are then left out.
    return Finish(part);
}

// ---------------------------------------------------------------------------------------------

void TLayoutFilter::ClearConditions() {
    TLineFilterOf<TRangeFltSet>::ClearConditions();
    // While fitting, a clear must keep the zone remembered by BatchFitConditions instead of
    // falling back to true.
    BackZone = FFitting ? FFitBackZone : true;
    BuildLayout();
}

bool TLayoutFilter::CompileLine(int index, const QString& line, QString& why) {
    const QString t = line.trimmed();
    if (t.isEmpty()) return true;
    // The back-zone line comes first, before any condition.
    if (index == 0 && t.startsWith(QStringLiteral("YYYYY"))) {
        auto yes = [&](int i) { return i < t.size() && (t[i] == u'Y' || t[i] == u'y'); };
        // YYYYYnn switches the back zone off, and so does a bare YYYYY, since missing characters
        // count as no.
        BackZone = yes(5) && yes(6);
        return true;
    }
    const int colon = int(t.indexOf(u':'));
    if (colon < 1) {
        why = QStringLiteral("缺少行列项目和“:”。");
        return false;
    }
    TRangeFltSet c;
    c.Caption = line;
    c.LineIndex = index;
    c.Items = t.left(colon);
    c.WithBack = BackZone;
    const QString range = t.mid(colon + 1);
    const int tilde = int(range.indexOf(u'~'));
    if (tilde < 0 || !ToInt(range.left(tilde), c.Min) || !ToInt(range.mid(tilde + 1), c.Max)) {
        why = QStringLiteral("“:”后面必须写成 最小值~最大值。");
        return false;
    }

    // At most eight lines, because PopCount8 looks at eight bits and the entries of BackLine are
    // cut to a byte.
    const int rows = int(std::min<size_t>(Layout.size(), 8));
    const int cols = Layout.empty() ? 0 : int(std::min<size_t>(Layout.front().size(), 8));
    uint64_t front = 0;
    if (c.Items.size() >= 2 && c.Items[1] == u'0') {
        if (c.Items != u"R0" && c.Items != u"C0") {
            why = QStringLiteral("空行、空列项目只能是“R0”或“C0”。");
            return false;
        }
        const bool byRow = c.Items[0] == u'R';
        c.Kind = byRow ? TRangeFltSet::kEmptyRows : TRangeFltSet::kEmptyCols;
        c.LineCount = byRow ? rows : cols;
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < int(Layout[size_t(r)].size()) && k < cols; ++k) {
                const int v = Layout[size_t(r)][size_t(k)];
                if (v >= 1 && v <= 35) c.LineNumbers[size_t(byRow ? r : k)] |= uint64_t(1) << (v - 1);
            }
        // A back number sits on the cell of the front number with the same value. The plain
        // assignment relies on each number lying on at most one line.
        for (int k = 0; k < c.LineCount; ++k)
            for (int b = 0; b < 12; ++b)
                if ((c.LineNumbers[size_t(k)] >> b) & 1u) c.BackLine[size_t(b)] = uint8_t(1u << k);
    } else {
        unsigned rowCodes = 0, colCodes = 0;
        if (!ReadLineCodes(c.Items, rowCodes, colCodes, why)) return false;
        for (int r = 0; r < int(Layout.size()); ++r)
            for (int k = 0; k < int(Layout[size_t(r)].size()); ++k) {
                const int v = Layout[size_t(r)][size_t(k)];
                const bool listed = (r < 9 && ((rowCodes >> (r + 1)) & 1u)) || (k < 9 && ((colCodes >> (k + 1)) & 1u));
                // A number on both a listed row and a listed column sets one bit, so it counts
                // once.
                if (listed && v >= 1 && v <= 35) front |= uint64_t(1) << (v - 1);
            }
        c.Hits = front;
        for (int b = 0; b < 12; ++b) c.BackHit[size_t(b)] = uint8_t((front >> b) & 1u);
    }
    c.Depends = c.WithBack ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

TLineFilter::TFitSpec TLayoutFilter::FitSpec(int i) const {
    const TRangeFltSet& c = Conds[size_t(i)];
    // Buckets for every value the line can take: hits of 5 or 7 numbers, or empty lines.
    const int top = c.Kind == TRangeFltSet::kRowCol ? (c.WithBack ? 7 : 5) : c.LineCount;
    return {top + 1, 0};
}

void TLayoutFilter::CheckBlock(const uint64_t* masks, size_t n, int32_t* own, int32_t* super) {
    if (!BackZone || Conds.empty()) {
        TLineFilterOf<TRangeFltSet>::CheckBlock(masks, n, own, super);
        return;
    }
    std::vector<int> parts(Conds.size(), 0);
    // No masked front has all bits set, so the first bet that reaches the comparison fills parts.
    uint64_t last = ~uint64_t(0);
    for (size_t i = 0; i < n; ++i) {
        const uint64_t m = masks[i];
        const uint64_t front = m & kFrontMaskBits;
        int b1 = 0, b2 = 0;
        if (PopCount64(front) != 5 || !BackPair(m, b1, b2)) {
            CheckBet(TBet(m), own[i], super[i]);
            continue;
        }
        // The order of the masks does not change the result, but parts are reused only while
        // successive bets share their front numbers.
        if (front != last) {
            last = front;
            for (size_t k = 0; k < Conds.size(); ++k) parts[k] = Conds[k].FrontPart(front);
        }
        int32_t o = 0;
        for (size_t k = 0; k < Conds.size(); ++k) {
            const TRangeFltSet& c = Conds[k];
            o += int32_t(c.Marks(c.WithBack ? c.WithPair(parts[k], b1, b2) : c.Finish(parts[k])));
        }
        own[i] = o;
        super[i] = 0;
    }
}

int32_t TLayoutFilter::BatchFitConditions(QStringList& lines, TBatFltSet& set) {
    FFitBackZone = BackZone;
    FFitting = true;
    const int32_t n = TLineFilterOf<TRangeFltSet>::BatchFitConditions(lines, set);
    FFitting = false;
    return n;
}

// ---------------------------------------------------------------------------------------------

TRangeFilter::TRangeFilter() { FltName = QStringLiteral("行列组合过滤"); }

// Runs at each ClearConditions, so a change of the front range in LotteryInfo takes effect at the
// next one.
void TRangeFilter::BuildLayout() {
    RowLength = TLtcFuncBase::SquareSide(LotteryInfo.FrontMin, LotteryInfo.FrontMax);
    TLtcFuncBase::MakeSquareMatrix(LotteryInfo.FrontMin, LotteryInfo.FrontMax, Layout);
}

} // namespace dv
