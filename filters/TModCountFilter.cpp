/*
 * Checks how many numbers at chosen positions leave one of a set of remainders. CompileLine cuts a
 * line from left to right into positions, divisor, counting mark, remainders and allowed counts,
 * and stores a condition only after its checks pass; Value then hands those fields to ModSetCount.
 */
#include "TModCountFilter.h"

namespace dv {

int64_t TModCountCond::Value(const TBet& bet) const {
    return TLtcFuncBase::ModSetCount(bet.Codes(), Divisor, Remainders, Mask, Once);
}

TModCountFilter::TModCountFilter() { FltName = QStringLiteral("余数个数过滤"); }

bool TModCountFilter::CompileLine(int index, const QString& line, QString& why) {
    const int bar = int(line.indexOf(u'|'));
    if (bar < 6) {
        why = QStringLiteral("“|”前面必须是 7 位的号码位选择。");
        return false;
    }
    TModCountCond c;
    c.Caption = line;
    c.LineIndex = index;
    c.Mask = PosMask(line.left(bar));
    const QString rest = line.mid(bar + 1);
    int mark = int(rest.indexOf(u'/'));
    if (mark < 0) {
        mark = int(rest.indexOf(u'\\'));
        // If there is no backslash either, the line is rejected and c is dropped with this flag.
        c.Once = true;
    }
    if (mark < 0) {
        why = QStringLiteral("缺少计数方式“/”或“\\”。");
        return false;
    }
    // A divisor below 1 leaves no remainder to count.
    if (!ToInt(rest.left(mark), c.Divisor) || c.Divisor < 1) {
        why = QStringLiteral("除数“%1”必须是 1 以上的整数。").arg(rest.left(mark));
        return false;
    }
    const QString tail = rest.mid(mark + 1);
    const int colon = int(tail.indexOf(u':'));
    if (colon < 0) {
        why = QStringLiteral("缺少“:”和保留个数。");
        return false;
    }
    // In 10/1,3,5:0,1,2 this reads 1, 3 and 5; empty items are skipped, so 1,,3 reads as 1 and 3.
    for (const QString& item : tail.left(colon).split(u',', Qt::SkipEmptyParts)) {
        int32_t r = 0;
        if (!ToInt(item, r)) {
            why = QStringLiteral("余数“%1”不是整数。").arg(item);
            return false;
        }
        AddSet40(c.Remainders, r);
    }
    c.Counts = CountSet(tail.mid(colon + 1));
    c.Depends = MaskReadsBack(c.Mask) ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
