/*
 * Counts how many statements of the form remainder=count hold for a bet and checks that total
 * against the allowed counts. CompileLine turns each statement into a mask of the numbers leaving
 * its remainder, so Value can test a bet with five front numbers by bit counts. Other bets take
 * the longer path through their codes and divide each number.
 */
#include "TModScaleFilter.h"

namespace dv {

int64_t TModScaleSet::Value(const TBet& bet) const {
    const uint64_t m = bet.Mask();
    int n = 0;
    if (PopCount64(m & kFrontMaskBits) == 5) {
        const uint64_t counted = CountedNumbers(m, WithBack);
        // Statements and Numbers run in parallel. For R10|0=1,3=2 the bet 3, 10, 13, 21, 35 has
        // one number with remainder 0 and two with remainder 3, so both statements hold and n is
        // 2.
        for (size_t i = 0; i < Statements.size(); ++i) n += PopCount64(counted & Numbers[i]) == Statements[i].Count;
        return n;
    }
    // Not a single bet: the numbers as the 7-number form holds them.
    const TBinChipD& codes = bet.Codes();
    const int count = LotNumCount(codes, WithBack);
    for (const TRemainderRatioCondition& s : Statements) {
        int leave = 0;
        for (int i = 0; i < count; ++i) leave += codes[i] % Divisor == s.Remainder;
        n += leave == s.Count;
    }
    return n;
}

TModScaleFilter::TModScaleFilter() { FltName = QStringLiteral("余数比例"); }

bool TModScaleFilter::CompileLine(int index, const QString& line, QString& why) {
    const QString t = line.trimmed();
    // A blank line adds no condition, so positions in Conds can fall behind line numbers;
    // LineIndex keeps the link.
    if (t.isEmpty()) return true;
    TModScaleSet c;
    c.Caption = line;
    c.LineIndex = index;
    const QChar zone = t[0].toUpper();
    if (t.size() < 2 || (zone != u'R' && zone != u'B')) {
        why = QStringLiteral("必须以 R（前区）或 B（含后区）开头。");
        return false;
    }
    c.WithBack = zone == u'B';
    const QString rest = t.mid(1);
    const int colon = int(rest.indexOf(u':'));
    if (colon < 0) {
        why = QStringLiteral("缺少“:”和条件正确个数。");
        return false;
    }
    if (!ReadIntSet(rest.mid(colon + 1), c.Counts, why)) {
        why = QStringLiteral("条件正确个数：") + why;
        return false;
    }
    const QString head = rest.left(colon);
    const int bar = int(head.indexOf(u'|'));
    // A divisor below 1 leaves no remainder to count.
    if (bar < 0 || !ParseInt32(head.left(bar), c.Divisor) || c.Divisor < 1) {
        why = QStringLiteral("除数“%1”必须是 1 以上的整数，后面跟“|”。").arg(bar < 0 ? head : head.left(bar));
        return false;
    }
    for (const QString& raw : head.mid(bar + 1).split(u',')) {
        const QString part = raw.trimmed();
        if (part.isEmpty()) continue;
        const int eq = int(part.indexOf(u'='));
        TRemainderRatioCondition s;
        if (eq < 0 || !ParseInt32(part.left(eq), s.Remainder) || !ParseInt32(part.mid(eq + 1), s.Count)) {
            why = QStringLiteral("余数条件“%1”必须写成 余数=个数。").arg(part);
            return false;
        }
        if (s.Remainder < 0 || s.Remainder >= c.Divisor) {
            why = QStringLiteral("余数 %1 必须小于除数 %2。").arg(s.Remainder).arg(c.Divisor);
            return false;
        }
        // With divisor 10, remainder 3 gives 3, 13, 23 and 33, that is bits 2, 12, 22 and 32.
        uint64_t numbers = 0;
        for (int v = 1; v <= 35; ++v)
            if (v % c.Divisor == s.Remainder) numbers |= uint64_t(1) << (v - 1);
        c.Statements.push_back(s);
        // Must be pushed together with the statement, because Value uses one index for both.
        c.Numbers.push_back(WithBackTwins(numbers));
    }
    if (c.Statements.empty()) {
        why = QStringLiteral("“|”后面没有余数条件。");
        return false;
    }
    c.Depends = c.WithBack ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
