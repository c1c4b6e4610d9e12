/*
 * Describes the last digit of an indicator by six marks and counts how many agree with a pattern.
 * Compiling works out the agreement for all ten digits once, so judging a bet needs only the
 * indicator value and a table lookup. Where the indicator rests on back numbers alone, the results
 * are also tabled by back pair.
 */
#include "TGwTypeFilter.h"

#include "unt_LotFunc.h"

namespace dv {

QString TGwTypeFilter::TailMarks(int d) {
    // Brings any integer into 0-9, negatives included: -3 becomes 7. As an example of the marks,
    // digit 9 gives 110002.
    d = ((d % 10) + 10) % 10;
    QString s(6, u'0');
    if (d % 2) s[0] = u'1';
    if (d >= 5) s[1] = u'1';
    if (TLotFunc::IsNumberKind(d, 6)) s[2] = u'1';
    if (d == 0 || d == 3 || d == 4 || d == 6 || d == 7) s[3] = u'1';
    s[4] = QChar(u'0' + d % 3);
    s[5] = d >= 7 ? u'2' : d >= 3 ? u'1' : u'0';
    return s;
}

int64_t TGwTypeCond::ValueOfCodes(const TBinChipD& codes) const {
    const int v = TLotFunc::GetIndexValue(Id, codes, Mask);
    // The result is the number of agreeing marks, not the indicator value. Digit 9 with marks
    // 110002 agrees with 1*0**2 in three places, giving 3.
    return Agree[size_t(((v % 10) + 10) % 10)];
}

TGwTypeFilter::TGwTypeFilter() { FltName = QStringLiteral("尾数类型"); }

bool TGwTypeFilter::CompileLine(int index, const QString& line, QString& why) {
    QString t = line.trimmed();
    // A blank line is accepted but adds no condition, so a condition's place in Conds can differ
    // from its line number; LineIndex keeps the latter.
    if (t.isEmpty()) return true;
    TGwTypeCond c;
    c.Caption = line;
    c.LineIndex = index;
    const int dash = int(t.indexOf(u'-'));
    if (dash >= 0) {
        // The mask is exactly seven characters, so the first "-" in a line that has one must stand
        // at index 7.
        if (dash != 7) {
            why = QStringLiteral("“-”前面必须是 7 位的号码位选择。");
            return false;
        }
        c.Mask = PosMask(t.left(dash));
        t = t.mid(dash + 1);
    } else {
        c.Mask = PosMask(QStringLiteral("YYYYYYY"));
    }
    const int bar = int(t.indexOf(u'|'));
    if (bar < 0) {
        why = QStringLiteral("缺少“|”和尾数类型。");
        return false;
    }
    const QString name = t.left(bar).trimmed();
    c.Id = TLotFunc::GetIndexID(name);
    if (!IsBetIndicator(c.Id)) {
        why = QStringLiteral("“%1”不是指标名称。").arg(name);
        return false;
    }
    const QString rest = t.mid(bar + 1);
    const int colon = int(rest.indexOf(u':'));
    if (colon < 0) {
        why = QStringLiteral("缺少“:”和条件正确个数。");
        return false;
    }
    c.Pattern = rest.left(colon).trimmed();
    for (QChar ch : c.Pattern) {
        if (ch != u'0' && ch != u'1' && ch != u'2' && ch != u'*') {
            why = QStringLiteral("尾数类型“%1”只能由 1、0、2 和 * 组成。").arg(c.Pattern);
            return false;
        }
    }
    if (!ReadIntSet(rest.mid(colon + 1), c.Counts, why)) {
        why = QStringLiteral("条件正确个数：") + why;
        return false;
    }
    // "*" never agrees, nor does a pattern place beyond the sixth mark.
    for (int d = 0; d < 10; ++d) c.Agree[size_t(d)] = uint8_t(TLotFunc::CountSameChars(TailMarks(d), c.Pattern));
    c.Depends = IndexReadsBack(c.Id, c.Mask) ? kChipAllBits : kFrontMaskBits;
    // Over back positions only, an indicator reads no front number (AC and the front position
    // items read theirs whatever the mask says).
    const bool frontMasked = c.Mask[0] || c.Mask[1] || c.Mask[2] || c.Mask[3] || c.Mask[4];
    // The table is filled through ValueOfCodes, which reads Id, Mask and Agree; all three must be
    // set before this step.
    if (!frontMasked && c.Id != 64 && (c.Id < 201 || c.Id > 205))
        c.ByPair = TableByBackPair([&](const TBinChipD& codes) { return int(c.ValueOfCodes(codes)); }, c.PairValue);
    Conds.push_back(c);
    return true;
}

} // namespace dv
