/*
 * Counts the numbers of a bet whose last digit is in a chosen set and fails the bet when that
 * count is not listed. The line is read by fixed places: seven mask characters, one mark, then the
 * digits up to ":" and the counts.
 */
#include "TGwCountFilter.h"

#include "unt_LotFunc.h"

namespace dv {

int64_t TGwCountCond::Value(const TBet& bet) const {
    return TLotFunc::CountTailsInSet(bet.Codes(), Seven, Digits, EveryNumber);
}

TGwCountFilter::TGwCountFilter() { FltName = QStringLiteral("尾数个数"); }

bool TGwCountFilter::CompileLine(int index, const QString& line, QString& why) {
    TGwCountCond c;
    c.Caption = line;
    c.LineIndex = index;
    // Only a mask of seven "Y" takes in the back numbers; any other mask means the five front
    // ones.
    c.Seven = line.left(7) == QStringLiteral("YYYYYYY");
    // Any mark but "/" counts a digit once.
    c.EveryNumber = line.size() > 7 && line[7] == u'/';
    const QString rest = line.mid(8);
    const int colon = int(rest.indexOf(u':'));
    if (colon < 0) {
        why = QStringLiteral("缺少“:”和保留个数。");
        return false;
    }
    c.Digits = CountSet(rest.left(colon));
    c.Counts = CountSet(rest.mid(colon + 1));
    c.Depends = c.Seven ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
