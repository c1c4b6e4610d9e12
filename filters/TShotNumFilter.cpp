/*
 * Reads each line as a compound and its allowed hit counts, and hands batch fitting to the shared
 * compound-hit routine.
 */
#include "TShotNumFilter.h"

#include "TCoolFilter.h"
#include "unt_CatalogueLines.h"

namespace dv {

TShotNumFilter::TShotNumFilter() { FltName = QStringLiteral("号码匹配过滤"); }

bool TShotNumFilter::CompileLine(int index, const QString& line, QString& why) {
    const int colon = int(line.indexOf(u':'));
    // Position 0 is refused as well, since it leaves no compound text.
    if (colon < 1) {
        why = QStringLiteral("必须写成 投注复式:命中个数。");
        return false;
    }
    TShotNumCond c;
    c.Caption = line;
    c.LineIndex = index;
    if (!TCatalogueLines::BetMask(line.left(colon), c.Compound, why)) return false;
    c.Counts = CountSet(line.mid(colon + 1, 100));
    // Without back numbers in the compound, a bet's back pair cannot add a hit.
    c.Depends = (c.Compound & kBackMaskBits) ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

int32_t TShotNumFilter::BatchFitConditions(QStringList& lines, TBatFltSet& set) {
    return FitCompoundHitLines(lines, set, 1);
}

} // namespace dv
