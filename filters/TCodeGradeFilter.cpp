/*
 * Turns a line of grade lists and a sum range into a grade table indexed by number, so that
 * judging a bet takes five lookups and a comparison with the range.
 */
#include "TCodeGradeFilter.h"

namespace dv {

TCodeGradeFilter::TCodeGradeFilter() { FltName = QStringLiteral("号码等级和过滤"); }

bool TCodeGradeFilter::CompileLine(int index, const QString& raw, QString& why) {
    const QString line = raw.trimmed();
    TCodeGradeCond c;
    c.Caption = raw;
    c.LineIndex = index;
    // Only "D"/"d" deletes; every other letter keeps.
    if (!KeepDeletePrefix(line, c.Delete, why)) return false;
    const QString body = line.mid(2);
    const int bar = int(body.indexOf(u'|'));
    // Without a bar the range is empty, has no dash and is refused below, so body.left(bar) is not
    // reached with -1.
    const QString range = bar < 0 ? QString() : body.mid(bar + 1);
    const int dash = int(range.indexOf(u'-'));
    if (dash < 0 || !ToInt(range.left(dash), c.Min) || !ToInt(range.mid(dash + 1), c.Max)) {
        why = QStringLiteral("“|”后面必须是 最小值-最大值。");
        return false;
    }
    TArrCodeGradeSet grades;
    TLtcFuncBase::StrToCodeGradeSets(body.left(bar), grades);
    // The first list holding a number wins: with 1=05,2=05 number 5 gets grade 1. Numbers in no
    // list keep grade 0 and add nothing.
    for (int n = 1; n <= 35; ++n)
        for (const TCodeGradeSet& g : grades)
            if (g.Set.Has(n)) {
                c.Grade[size_t(n)] = g.Grade;
                break;
            }
    c.Depends = kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
