/*
 * Parses lines of gap conditions and counts how many of them hold for a bet. ReadBitDisLine
 * handles the shell of the line and calls readValues for the text after each equals sign, so
 * another value syntax can be plugged in. CompileLine passes ReadGapValues and stores the result;
 * Value later yields the number that Marks checks against the allowed counts.
 */
#include "TBitDisFilter.h"

#include "unt_LotFunc.h"

namespace dv {

bool ReadBitDisLine(const QString& line, TBitDisSet& set,
                    bool (*readValues)(const QString& text, TBitValSet& cond, QString& why), QString& why) {
    const QString t = line.trimmed();
    const int colon = int(t.indexOf(u':'));
    if (colon < 0) {
        why = QStringLiteral("缺少“:”和条件正确个数。");
        return false;
    }
    if (!ReadIntSet(t.mid(colon + 1), set.Counts, why)) {
        why = QStringLiteral("条件正确个数：") + why;
        return false;
    }
    // Empty pieces are skipped, so 1=0||3=2 gives two conditions; a line with nothing but bars is
    // refused after the loop.
    for (const QString& raw : t.left(colon).split(u'|')) {
        const QString part = raw.trimmed();
        if (part.isEmpty()) continue;
        const int eq = int(part.indexOf(u'='));
        TBitValSet cond;
        if (eq < 0 || !ParseInt32(part.left(eq), cond.Pos)) {
            why = QStringLiteral("条件“%1”必须以 位置序号= 开头。").arg(part);
            return false;
        }
        if (!readValues(part.mid(eq + 1).trimmed(), cond, why)) {
            why = QStringLiteral("条件“%1”：").arg(part) + why;
            return false;
        }
        set.Conditions.push_back(cond);
    }
    if (set.Conditions.empty()) {
        why = QStringLiteral("“:”前面没有条件。");
        return false;
    }
    return true;
}

namespace {
// "a,b,c" or "low-high" (every value of the range).
bool ReadGapValues(const QString& text, TBitValSet& cond, QString& why) {
    const int dash = int(text.indexOf(u'-'));
    if (dash < 0) return ReadIntSet(text, cond.Values, why);
    if (!ParseInt32(text.left(dash), cond.Low) || !ParseInt32(text.mid(dash + 1), cond.High)) {
        why = QStringLiteral("范围必须写成 下限-上限。");
        return false;
    }
    // The clamp to 0..255 bounds the loop however wide the range is. 2-6 adds 2, 3, 4, 5 and 6; a
    // reversed range such as 6-2 adds no value but still reads.
    for (int v = std::max(cond.Low, 0); v <= std::min(cond.High, 255); ++v) cond.Values.Add(v);
    return true;
}
} // namespace

// For 1=0,1,2|3=2-6 a bet with gap 1 equal to 1 and gap 3 equal to 9 gives 1. Two conditions on
// the same gap count separately.
int64_t TBitDisCond::Value(const TBet& bet) const {
    std::array<int, 5> gaps;
    TLotFunc::GetCircleGaps(bet.Codes(), gaps);
    int n = 0;
    // A gap number outside 1..5 never holds.
    for (const TBitValSet& c : Conditions) n += c.Pos >= 1 && c.Pos <= 5 && c.Values.Has(gaps[size_t(c.Pos - 1)]);
    return n;
}

TBitDisFilter::TBitDisFilter() { FltName = QStringLiteral("位势间距"); }

bool TBitDisFilter::CompileLine(int index, const QString& line, QString& why) {
    // A blank line is accepted but adds no condition.
    if (line.trimmed().isEmpty()) return true;
    TBitDisCond c;
    c.Caption = line;
    c.LineIndex = index;
    if (!ReadBitDisLine(line, c, ReadGapValues, why)) return false;
    c.Depends = kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
