/*
 * Turns each text line into a TSectionCond by cutting it at the bar, the colon and the dash, and
 * stores it only once the required parts have been read.
 */
#include "TSectionFilter.h"

namespace dv {

TSectionFilter::TSectionFilter() { FltName = QStringLiteral("号码区间过滤"); }

bool TSectionFilter::CompileLine(int index, const QString& line, QString& why) {
    const int bar = int(line.indexOf(u'|'));
    if (bar < 6) {
        why = QStringLiteral("“|”前面必须是 7 位的号码位选择。");
        return false;
    }
    TSectionCond c;
    c.Caption = line;
    c.LineIndex = index;
    c.Mask = PosMask(line.left(bar));
    const QString rest = line.mid(bar + 1);
    const int colon = int(rest.indexOf(u':'));
    if (colon < 0) {
        why = QStringLiteral("缺少“:”和保留个数。");
        return false;
    }
    const QString range = rest.left(colon);
    const int dash = int(range.indexOf(u'-'));
    if (dash < 0 || !ToInt(range.left(dash), c.Lower) || !ToInt(range.mid(dash + 1), c.Upper)) {
        why = QStringLiteral("区间“%1”必须写成 下限-上限。").arg(range);
        return false;
    }
    c.Counts = CountSet(rest.mid(colon + 1));
    // A line whose mask reads no back position keeps the same value for every back pair, so it
    // depends on the front bits only.
    c.Depends = MaskReadsBack(c.Mask) ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
