/*
 * Counts the positions whose number leaves a remainder allowed at that position. CompileLine reads
 * the divisor, seven remainder groups and the allowed counts, and Value hands divisor, codes and
 * groups to CountPosRemainders.
 */
#include "TPosModFilter.h"

#include "unt_LotFunc.h"

namespace dv {

int64_t TPosModCond::Value(const TBet& bet) const {
    return TLotFunc::CountPosRemainders(Divisor, bet.Codes(), Remainders);
}

TPosModFilter::TPosModFilter() { FltName = QStringLiteral("定位余数"); }

bool TPosModFilter::CompileLine(int index, const QString& line, QString& why) {
    const int slash = int(line.indexOf(u'/'));
    // The slash index is the length of the divisor, so divisors run from 1 to 99.
    if (slash != 1 && slash != 2) {
        why = QStringLiteral("必须以一位或两位的除数和“/”开头。");
        return false;
    }
    TPosModCond c;
    c.Caption = line;
    c.LineIndex = index;
    // A divisor below 1 leaves no remainder to compare.
    if (!ToInt(line.left(slash), c.Divisor) || c.Divisor < 1) {
        why = QStringLiteral("除数“%1”必须是 1 以上的整数。").arg(line.left(slash));
        return false;
    }
    const QString rest = line.mid(slash + 1);
    const int colon = int(rest.indexOf(u':'));
    if (colon < 5) {
        why = QStringLiteral("“/”和“:”之间必须是七组余数。");
        return false;
    }
    if (!DigitGroups(rest.left(colon), c.Remainders, why)) return false;
    c.Counts = CountSet(rest.mid(colon + 1));
    // In 9/0,123,,,,,:1,2 groups six and seven are empty, so the line depends on front numbers
    // only.
    c.Depends = (c.Remainders[5] | c.Remainders[6]) ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
