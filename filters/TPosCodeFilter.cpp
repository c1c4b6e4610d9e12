/*
 * Counts how many chosen positions hold a number inside their own range. CompileLine leaves the
 * shell of the line to ReadBitDisLine and supplies ReadNumberRange for the ranges; lines on back
 * positions alone also get a table by back pair.
 */
#include "TPosCodeFilter.h"

namespace dv {

namespace {
bool ReadNumberRange(const QString& text, TBitValSet& cond, QString& why) {
    const int dash = int(text.indexOf(u'-'));
    if (dash < 0 || !ParseInt32(text.left(dash), cond.Low) || !ParseInt32(text.mid(dash + 1), cond.High)) {
        why = QStringLiteral("号码范围必须写成 最小号码-最大号码。");
        return false;
    }
    return true;
}
} // namespace

int64_t TPosCodeCond::ValueOfCodes(const TBinChipD& codes) const {
    int n = 0;
    // A position outside 1..7 never holds.
    for (const TBitValSet& c : Conditions) {
        if (c.Pos < 1 || c.Pos > 7) continue;
        const int v = codes[c.Pos - 1];
        // Both ends belong to the range, so one with Low above High never holds.
        n += v >= c.Low && v <= c.High;
    }
    return n;
}

TPosCodeFilter::TPosCodeFilter() { FltName = QStringLiteral("位势号码"); }

bool TPosCodeFilter::CompileLine(int index, const QString& line, QString& why) {
    if (line.trimmed().isEmpty()) return true;
    TPosCodeCond c;
    c.Caption = line;
    c.LineIndex = index;
    if (!ReadBitDisLine(line, c, ReadNumberRange, why)) return false;
    bool back = false, front = false;
    for (const TBitValSet& v : c.Conditions) {
        back |= v.Pos == 6 || v.Pos == 7;
        front |= v.Pos >= 1 && v.Pos <= 5;
    }
    c.Depends = back ? kChipAllBits : kFrontMaskBits;
    // A front position would make the value differ between bets with the same back pair, so mixed
    // lines get no table.
    if (back && !front) c.ByPair = TableByBackPair([&](const TBinChipD& codes) { return int(c.ValueOfCodes(codes)); }, c.PairValue);
    Conds.push_back(c);
    return true;
}

} // namespace dv
