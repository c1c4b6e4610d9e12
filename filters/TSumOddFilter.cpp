/*
 * Compiles lines that name an indicator, the positions it reads and the wanted parity; the value
 * itself comes from TLotFunc, and the condition compares its lowest bit with the parity.
 */
#include "TSumOddFilter.h"

#include "unt_LotFunc.h"

namespace dv {

int64_t TSumOddCond::Value(const TBet& bet) const { return TLotFunc::GetIndexValue(ItemId, bet.Codes(), Mask); }

QString TSumOddCond::ValueText(int64_t value) const {
    // The text shows the parity word with the value in brackets, so 101 reads 奇数(101).
    return ((value & 1) ? QStringLiteral("奇数(") : QStringLiteral("偶数(")) + QString::number(value) + u')';
}

TSumOddFilter::TSumOddFilter() { FltName = QStringLiteral("和值奇偶过滤"); }

bool TSumOddFilter::CompileLine(int index, const QString& line, QString& why) {
    const int bar = int(line.indexOf(u'|'));
    if (bar < 0) {
        why = QStringLiteral("缺少“|”。");
        return false;
    }
    TSumOddCond c;
    c.Caption = line;
    c.LineIndex = index;
    const QString name = line.left(bar);
    c.ItemId = TLotFunc::GetIndexID(name);
    if (c.ItemId < 0) {
        why = QStringLiteral("不认识的过滤项目“%1”。").arg(name);
        return false;
    }
    const QString rest = line.mid(bar + 1);
    const int colon = int(rest.indexOf(u':'));
    if (colon < 0 || !ToInt(rest.mid(colon + 1), c.Parity)) {
        why = QStringLiteral("“:”后面必须是 1（奇数）或 0（偶数）。");
        return false;
    }
    c.Mask = PosMask(rest.left(colon));
    // Whether back numbers matter depends on the indicator as well as on the mask, so both are
    // asked.
    c.Depends = IndexReadsBack(c.ItemId, c.Mask) ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
