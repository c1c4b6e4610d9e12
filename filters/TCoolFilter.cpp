/*
 * Limits how many numbers a bet shares with a compound, and fits that limit to reference bets.
 * Compiling reads the compound and its range into a condition; the batch fit works on the text
 * lines alone and rewrites what follows ":" without touching compiled conditions.
 */
#include "TCoolFilter.h"

#include "unt_CatalogueLines.h"

namespace dv {

TCoolFilter::TCoolFilter() { FltName = QStringLiteral("冷号过滤"); }

bool TCoolFilter::CompileLine(int index, const QString& line, QString& why) {
    const int colon = int(line.indexOf(u':'));
    if (colon < 1) {
        why = QStringLiteral("必须写成 冷号复式:下限~上限。");
        return false;
    }
    TCoolCond c;
    c.Caption = line;
    c.LineIndex = index;
    if (!TCatalogueLines::BetMask(line.left(colon), c.Compound, why)) return false;
    if (!TCatalogueLines::TildeRange(line.mid(colon + 1, 100), 10, c.Min, c.Max, why)) return false;
    // A compound without back numbers can only share front numbers, so the back bits of the bet do
    // not matter.
    c.Depends = (c.Compound & kBackMaskBits) ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

int32_t TCoolFilter::BatchFitConditions(QStringList& lines, TBatFltSet& set) {
    return FitCompoundHitLines(lines, set, 0);
}

int32_t FitCompoundHitLines(QStringList& lines, const TBatFltSet& set, int mode) {
    const TFitWaitCursor wait;
    int32_t changed = 0;
    // Buckets 0 to 7 cover every hit count of a bet with five front and two back numbers. The
    // vector serves all lines, so it is zeroed again for each one.
    std::vector<int32_t> histogram(8);
    for (QString& line : lines) {
        const QString t = line.trimmed();
        const int colon = int(t.indexOf(u':'));
        if (colon < 1) continue;
        const QString compound = t.left(colon);
        uint64_t mask = 0;
        QString why;
        if (!TCatalogueLines::BetMask(compound, mask, why)) continue;
        std::fill(histogram.begin(), histogram.end(), 0);
        for (const TBinChipF& chip : set.Chips) {
            const int hits = PopCount64(ChipMask(chip) & mask);
            // A chip with more than 7 hits has no bucket and is left out of the fit.
            if (hits < int(histogram.size())) ++histogram[size_t(hits)];
        }
        const QString values = TLotFuncBase::GetShareRange(std::span<const int32_t>(histogram), mode, set.OverlayRate);
        // With no fitted text the line keeps its old values and is not counted as changed.
        if (values.isEmpty()) continue;
        line = compound + u':' + values;
        ++changed;
    }
    return changed;
}

} // namespace dv
