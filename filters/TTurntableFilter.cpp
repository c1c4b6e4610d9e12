/*
 * Compiles a condition line into a mask of front numbers and a range for how many of them a bet
 * may hold; a line that does not parse fills why and pushes nothing.
 */
#include "TTurntableFilter.h"

#include "unt_LotFunc.h"

namespace dv {

TTurntableFilter::TTurntableFilter() { FltName = QStringLiteral("衡值轮盘阵过滤"); }

bool TTurntableFilter::CompileLine(int index, const QString& raw, QString& why) {
    const QString line = raw.trimmed();
    // In A圈+b1线:1~3 the colon is at index 6, leaving 1~3 with the tilde at 1. A colon at 0 is
    // refused too, since no name precedes it.
    const int colon = int(line.indexOf(u':'));
    if (colon < 1) {
        why = QStringLiteral("“:”前面必须是圈线名称。");
        return false;
    }
    TTurntableCond c;
    c.Caption = raw;
    c.LineIndex = index;
    // Names that are not on the turntable add nothing.
    if (!NumberList(TLotFunc::TurntableNamesToCodes(line.left(colon)), 1, 35, c.Numbers, why)) return false;
    const QString range = line.mid(colon + 1);
    const int tilde = int(range.indexOf(u'~'));
    if (tilde < 0 || !ToInt(range.left(tilde), c.Min) || !ToInt(range.mid(tilde + 1), c.Max)) {
        why = QStringLiteral("“:”后面必须是 最小值~最大值。");
        return false;
    }
    c.Depends = kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
