/*
 * Builds conditions that compute one indicator over chosen positions of a bet and fail the bet
 * when the value is not listed. A line is cut at its first "|" and then at the first ":" after it,
 * and its condition is stored only when both are found and the item name is known.
 */
#include "TCommValFilter.h"

#include "unt_LotFunc.h"

namespace dv {

int64_t TCommFlt2Cond::Value(const TBet& bet) const { return TLotFunc::GetIndexValue(ItemId, bet.Codes(), Mask); }

TCommValFilter::TCommValFilter() { FltName = QStringLiteral("分组号码过滤"); }

bool TCommValFilter::CompileLine(int index, const QString& line, QString& why) {
    const int bar = int(line.indexOf(u'|'));
    if (bar < 1) {
        why = QStringLiteral("缺少“过滤项目|”。");
        return false;
    }
    TCommFlt2Cond c;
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
    if (colon < 0) {
        why = QStringLiteral("缺少“:”和保留值。");
        return false;
    }
    c.Mask = PosMask(rest.left(colon));
    // An empty list (a line written with nothing ticked) keeps no bet.
    c.Values = CountSet(rest.mid(colon + 1));
    // The back bits count as input only when this item, under this mask, reads back numbers.
    c.Depends = IndexReadsBack(c.ItemId, c.Mask) ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
