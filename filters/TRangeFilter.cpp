#include "TRangeFilter.h"

namespace dv {

namespace {
// Row and column codes of an item text ("R1C3R6"): flags for the digits 1-9.
bool ReadLineCodes(const QString& items, unsigned& rows, unsigned& cols, QString& why) {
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

int64_t TRangeFltSet::ValueOfNumbers(uint64_t numbers) const {
    if (Kind == kRowCol) return PopCount64(numbers & Hits);
    int empty = 0;
    for (int k = 0; k < LineCount; ++k) empty += (numbers & LineNumbers[size_t(k)]) == 0;
    return empty;
}

int64_t TRangeFltSet::ValueOfCodes(const TBinChipD& codes) const {
    // Not a single bet: the numbers as the 7-number form holds them, each placed by its value.
    const int n = LotNumCount(codes, WithBack);
    int hits = 0;
    unsigned lines = 0;
    for (int i = 0; i < n; ++i) {
        const int v = codes[i];
        if (v < 1 || v > 35) continue;
        hits += int((Hits >> (v - 1)) & 1u);
        for (int k = 0; k < LineCount; ++k)
            if ((LineNumbers[size_t(k)] >> (v - 1)) & 1u) lines |= 1u << k;
    }
    if (Kind == kRowCol) return hits;
    return LineCount - PopCount64(lines);
}

int64_t TRangeFltSet::Value(const TBet& bet) const {
    const uint64_t m = bet.Mask();
    if (PopCount64(m & kFrontMaskBits) == 5) return ValueOfNumbers(CountedNumbers(m, WithBack));
    return ValueOfCodes(bet.Codes());
}

// ---------------------------------------------------------------------------------------------

void TLayoutFilter::ClearConditions() {
    TLineFilterOf<TRangeFltSet>::ClearConditions();
    BackZone = FFitting ? FFitBackZone : true;
    BuildLayout();
}

bool TLayoutFilter::CompileLine(int index, const QString& line, QString& why) {
    const QString t = line.trimmed();
    if (t.isEmpty()) return true;
    // The back-zone line comes first, before any condition.
    if (index == 0 && t.startsWith(QStringLiteral("YYYYY"))) {
        auto yes = [&](int i) { return i < t.size() && (t[i] == u'Y' || t[i] == u'y'); };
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
        for (uint64_t& numbers : c.LineNumbers) numbers = WithBackTwins(numbers);
    } else {
        unsigned rowCodes = 0, colCodes = 0;
        if (!ReadLineCodes(c.Items, rowCodes, colCodes, why)) return false;
        for (int r = 0; r < int(Layout.size()); ++r)
            for (int k = 0; k < int(Layout[size_t(r)].size()); ++k) {
                const int v = Layout[size_t(r)][size_t(k)];
                const bool listed = (r < 9 && ((rowCodes >> (r + 1)) & 1u)) || (k < 9 && ((colCodes >> (k + 1)) & 1u));
                if (listed && v >= 1 && v <= 35) front |= uint64_t(1) << (v - 1);
            }
        c.Hits = WithBackTwins(front);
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

int32_t TLayoutFilter::BatchFitConditions(QStringList& lines, TBatFltSet& set) {
    FFitBackZone = BackZone;
    FFitting = true;
    const int32_t n = TLineFilterOf<TRangeFltSet>::BatchFitConditions(lines, set);
    FFitting = false;
    return n;
}

// ---------------------------------------------------------------------------------------------

TRangeFilter::TRangeFilter() { FltName = QStringLiteral("行列组合过滤"); }

void TRangeFilter::BuildLayout() {
    RowLength = TLtcFuncBase::SquareSide(LotteryInfo.FrontMin, LotteryInfo.FrontMax);
    TLtcFuncBase::MakeSquareMatrix(LotteryInfo.FrontMin, LotteryInfo.FrontMax, Layout);
}

} // namespace dv
