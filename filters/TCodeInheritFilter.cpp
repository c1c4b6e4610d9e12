/*
 * Compiles a line into a draw, a range and, for JO and ZH, a mask of agreeing numbers per
 * position. Value can then judge a bet of five front and two back numbers by bit operations alone;
 * for JO and ZH, bets of other sizes go through SameFeatureCount.
 */
#include "TCodeInheritFilter.h"

#include "unt_AChipFunc.h"
#include "unt_CatalogueLines.h"

namespace dv {

TCodeInheritFilter::TCodeInheritFilter() { FltName = QStringLiteral("号码遗传过滤"); }

bool TCodeInheritFilter::CompileLine(int index, const QString& line, QString& why) {
    TCodeInheritCond c;
    const QString kind = line.left(2);
    if (kind == QLatin1String("YC")) c.Kind = 0;
    else if (kind == QLatin1String("JO")) c.Kind = 1;
    else if (kind == QLatin1String("ZH")) c.Kind = 2;
    else {
        why = QStringLiteral("必须以 YC、JO 或 ZH 开头。");
        return false;
    }
    const int first = int(line.indexOf(u':'));
    // The text after the first colon is cut at 200 characters, so a second colon beyond that
    // counts as missing.
    const QString rest = first < 0 ? QString() : line.mid(first + 1, 200);
    const int second = int(rest.indexOf(u':'));
    if (first < 0 || second < 0) {
        why = QStringLiteral("必须写成 类型期号:开奖号码:下限~上限。");
        return false;
    }
    c.Caption = line;
    c.LineIndex = index;
    if (!TCatalogueLines::BetMask(rest.left(second), c.Draw, why)) return false;
    TAChipFunc::MaskToCodes(c.Draw, c.DrawCodes);
    // The agreement of each number with the draw, position by position, as SameFeatureCount
    // judges it.
    for (int i = 0; i < 7; ++i) {
        if (c.DrawCodes[size_t(i)] == 0) continue;
        // Back numbers sit 40 bits above the front ones, as in the bet mask: front 35 is bit 34,
        // back 12 is bit 51.
        const int last = i < 5 ? 35 : 12, shift = i < 5 ? 0 : 40;
        for (int v = 1; v <= last; ++v) {
            // All other positions stay zero on both sides, so a result of 1 marks agreement at
            // position i. YC needs no table and leaves Agree empty.
            TBinChipD a{}, d{};
            a[size_t(i)] = uint8_t(v);
            d[size_t(i)] = c.DrawCodes[size_t(i)];
            if (c.Kind && TLtcFuncBase::SameFeatureCount(a, d, c.Kind) == 1) c.Agree[size_t(i)] |= uint64_t(1) << (shift + v - 1);
        }
    }
    if (!TCatalogueLines::TildeRange(rest.mid(second + 1, 100), 10, c.Min, c.Max, why)) return false;
    // Parity and primality by position read the back positions when the draw has them.
    const bool back = c.Kind == 0 ? (c.Draw & kBackMaskBits) != 0 : (c.DrawCodes[5] || c.DrawCodes[6]);
    // A YC draw without back numbers cannot be matched by a bet's back numbers, so the front mask
    // alone decides.
    c.Depends = back ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
