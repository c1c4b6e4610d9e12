/*
 * Gathers all compounds into a single condition that tells whether a bet lies inside any of them.
 * The two filter types share this code and differ in name and delete mode.
 */
#include "TIntersectDeleteFilter.h"

#include "unt_CatalogueLines.h"

namespace dv {

TIntersectDeleteFilter::TIntersectDeleteFilter() { FltName = QStringLiteral("交集滤除"); }

TIntersectKeepFilter::TIntersectKeepFilter() {
    FltName = QStringLiteral("交集保留");
    FDeleteMode = 0;
}

bool TIntersectDeleteFilter::CompileLine(int index, const QString& line, QString& why) {
    uint64_t mask = 0;
    if (!TCatalogueLines::BetMask(line, mask, why)) return false;
    if (index == 0) {
        TIntersectCond c;
        c.Caption = QStringLiteral("...");
        c.Delete = FDeleteMode != 0;
        Conds.push_back(c);
    }
    Conds.front().Compounds.push_back(mask);
    return true;
}

} // namespace dv
