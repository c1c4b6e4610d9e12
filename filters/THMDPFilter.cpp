/*
 * Checks which partner numbers accompany a given number A in the front part of a bet. A bet
 * without A passes whatever the counts say; otherwise the number of B's members present must be
 * listed.
 */
#include "THMDPFilter.h"

namespace dv {

THMDPFilter::THMDPFilter() { FltName = QStringLiteral("号码搭配过滤"); }

bool THMDPFilter::CompileLine(int index, const QString& line, QString& why) {
    if (line.indexOf(u'|') != 2) {
        why = QStringLiteral("“|”必须是第三个字符。");
        return false;
    }
    THMDPCond c;
    c.Caption = line;
    c.LineIndex = index;
    // A must fill both characters, so 7 is written 07; an empty set or a space is refused.
    if (!NumberList(line.left(2), 1, 35, c.A, why) || c.A == 0 || line.left(2).contains(u' ')) {
        why = QStringLiteral("号码A“%1”不是 01-35 之间的两位数。").arg(line.left(2));
        return false;
    }
    const QString rest = line.mid(3);
    const int colon = int(rest.indexOf(u':'));
    if (colon < 0) {
        why = QStringLiteral("缺少“:”和保留个数。");
        return false;
    }
    if (!NumberList(rest.left(colon), 1, 35, c.B, why)) {
        why = QStringLiteral("号码B：") + why;
        return false;
    }
    c.Counts = CountSet(rest.mid(colon + 1));
    c.Depends = kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
