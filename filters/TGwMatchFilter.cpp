#include "TGwMatchFilter.h"

#include "unt_LotFunc.h"

namespace dv {

int64_t TGwMatchCond::Value(const TBet& bet) const { return TLotFunc::CountTailMatches(bet.Codes(), Digits); }

TGwMatchFilter::TGwMatchFilter() { FltName = QStringLiteral("尾数匹配过滤"); }

bool TGwMatchFilter::CompileLine(int index, const QString& line, QString& why) {
    const int colon = int(line.indexOf(u':'));
    if (colon < 5) {
        why = QStringLiteral("“:”前面必须是七组尾数。");
        return false;
    }
    TGwMatchCond c;
    c.Caption = line;
    c.LineIndex = index;
    if (!DigitGroups(line.left(colon), c.Digits, why)) return false;
    c.Counts = CountSet(line.mid(colon + 1));
    // Empty groups of the back positions never match: such a line reads the front only.
    c.Depends = (c.Digits[5] | c.Digits[6]) ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
