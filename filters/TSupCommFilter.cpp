/*
 * Judges lines that count how many of their indicator conditions hold. CompileLine puts the
 * conditions that read only front numbers first, and the rest of the code relies on that order:
 * CheckBlock settles this front part once per front and lets Decide go on from there for each back
 * pair. For indicators that add up, it also replaces the evaluation of the whole bet by the
 * front's value plus a stored amount for the pair.
 */
#include "TSupCommFilter.h"

#include "unt_LotFunc.h"

namespace dv {

namespace {
// The change and break counts read all 7 bytes even over the front zone.
bool ReadsBack(const TOneCommCondSet& c) { return c.Back || c.Id == 101 || c.Id == 103 || c.Id == 104; }

// Indicators that add up over the numbers taking part: counts of a kind, sums (of numbers,
// of a kind, of tens and last digits, of a zone, of remainders).
bool AddsUp(int id) { return (id >= 1 && id <= 9) || (id >= 20 && id <= 27) || (id >= 31 && id <= 42); }

// What each back pair adds to such an indicator: the 7 numbers of a bet against its 5.
void FillBackAdd(TOneCommCondSet& c) {
    TBinChipD codes;
    // Front 1 to 5 is only a sample: for an indicator that adds up, the pair's share is the same
    // over any front.
    for (int i = 0; i < 5; ++i) codes[i] = uint8_t(i + 1);
    const int front = TLotFunc::GetChipIndexValue(c.Id, codes, false);
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b) {
            codes[5] = uint8_t(a + 1);
            codes[6] = uint8_t(b + 1);
            // The index is zero-based and the pair ascending: back numbers 3 and 8 go to 2 x 12 +
            // 7 = 31, where a plain sum of the numbers stores 11.
            c.BackAdd[size_t(a * 12 + b)] = int16_t(TLotFunc::GetChipIndexValue(c.Id, codes, true) - front);
        }
    c.Additive = true;
}

} // namespace

int TSupCommSet::Holds(const TBinChipD& codes, int from, int to) const {
    int n = 0;
    for (int i = from; i < to; ++i) {
        const TOneCommCondSet& c = Conditions[size_t(i)];
        n += c.Values.Has(TLotFunc::GetChipIndexValue(c.Id, codes, c.Back));
    }
    return n;
}

// Gives the same verdict as counting all conditions, but through Decide, which may leave the last
// ones unevaluated.
bool TSupCommSet::Fails(const TBinChipD& codes, int from, int holds) const {
    return Decide(from, holds, [&](int i) {
        const TOneCommCondSet& c = Conditions[size_t(i)];
        return c.Values.Has(TLotFunc::GetChipIndexValue(c.Id, codes, c.Back));
    });
}

TSupCommFilter::TSupCommFilter() { FltName = QStringLiteral("高级常规过滤"); }

bool TSupCommFilter::CompileLine(int index, const QString& line, QString& why) {
    const QString t = line.trimmed();
    // A blank line is accepted and adds no condition.
    if (t.isEmpty()) return true;
    const int colon = int(t.indexOf(u':'));
    if (colon < 0) {
        why = QStringLiteral("缺少“:”和条件正确个数。");
        return false;
    }
    TSupCommSet c;
    c.Caption = line;
    c.LineIndex = index;
    if (!ReadIntSet(t.mid(colon + 1), c.Counts, why)) {
        why = QStringLiteral("条件正确个数：") + why;
        return false;
    }
    TArrOneCommCondSet back;
    for (const QString& raw : t.left(colon).split(u'/')) {
        const QString part = raw.trimmed();
        if (part.isEmpty()) continue;
        const int dash = int(part.indexOf(u'-'));
        const int bar = int(part.indexOf(u'|'));
        const QString zone = dash < 0 ? QString() : part.left(dash).trimmed();
        // The dash must come before the bar; with no bar at all, bar is -1 and fails the same
        // test.
        if (dash < 0 || bar < dash || (zone != u"R" && zone != u"B")) {
            why = QStringLiteral("条件“%1”必须写成 R-指标名称|取值 或 B-指标名称|取值。").arg(part);
            return false;
        }
        TOneCommCondSet cond;
        const QString name = part.mid(dash + 1, bar - dash - 1).trimmed();
        cond.Id = TLotFunc::GetIndexID(name);
        if (!IsBetIndicator(cond.Id)) {
            why = QStringLiteral("“%1”不是指标名称。").arg(name);
            return false;
        }
        cond.Back = zone == u"B";
        // Front-zone conditions need no table, because their value does not change with the back
        // pair.
        if (cond.Back && AddsUp(cond.Id)) FillBackAdd(cond);
        if (!ReadIntSet(part.mid(bar + 1), cond.Values, why)) {
            why = QStringLiteral("“%1”的取值：").arg(name) + why;
            return false;
        }
        (ReadsBack(cond) ? back : c.Conditions).push_back(cond);
    }
    if (c.Conditions.empty() && back.empty()) {
        why = QStringLiteral("“:”前面没有指标条件。");
        return false;
    }
    // Must be taken before the back conditions are appended below, as it marks where they start.
    c.FrontCount = int(c.Conditions.size());
    c.Allowed = c.Counts.w[0];
    // With 63 conditions the count is at most 63 and still has a bit in the 64-bit word; a 64th
    // condition could reach count 64, which has none.
    c.Early = c.Conditions.size() + back.size() <= 63;
    c.Conditions.insert(c.Conditions.end(), back.begin(), back.end());
    c.Depends = back.empty() ? kFrontMaskBits : kChipAllBits;
    Conds.push_back(c);
    return true;
}

void TSupCommFilter::CheckBet(const TBet& bet, int32_t& own, int32_t& super) {
    const TBinChipD& codes = bet.Codes();
    own = 0;
    super = 0;
    for (const TSupCommSet& c : Conds) own += c.Fails(codes, 0, 0);
}

// Bets may come in any order and still get the right result, but work is saved only while
// neighbours share a front.
void TSupCommFilter::CheckBlock(const uint64_t* masks, size_t n, int32_t* own, int32_t* super) {
    // Per line: the verdict of a front-only line, or the front conditions holding in a mixed
    // one; per back condition that adds up: its value over the front numbers.
    std::vector<int> front(Conds.size(), 0);
    // Offsets of each line's conditions in the flat frontValue array: lines of 2 and 3 conditions
    // give 0, 2, 5.
    std::vector<size_t> at(Conds.size() + 1, 0);
    for (size_t k = 0; k < Conds.size(); ++k) at[k + 1] = at[k] + Conds[k].Conditions.size();
    std::vector<int> frontValue(at.back(), 0);
    // No masked front can equal all ones, so the first bet always fills the per-front values.
    uint64_t last = ~uint64_t(0);
    TBinChipD codes{};
    for (size_t i = 0; i < n; ++i) {
        const uint64_t m = masks[i];
        if ((m & kFrontMaskBits) != last) {
            last = m & kFrontMaskBits;
            codes = TBet(m).Codes();
            for (size_t k = 0; k < Conds.size(); ++k) {
                const TSupCommSet& c = Conds[k];
                if (c.FrontOnly()) {
                    // Here the slot holds the verdict, 0 or 1; for a mixed line it holds a count
                    // of conditions.
                    front[k] = c.Fails(codes, 0, 0);
                    continue;
                }
                front[k] = c.FrontHolds(codes);
                for (size_t j = size_t(c.FrontCount); j < c.Conditions.size(); ++j)
                    if (c.Conditions[j].Additive)
                        frontValue[at[k] + j] = TLotFunc::GetChipIndexValue(c.Conditions[j].Id, codes, false);
            }
        }
        int pair = 0;
        const bool single = BackPairIndex(m, pair);
        // The front's 7-number form with this bet's back pair (made once per front).
        if (single) {
            // Bit 40 stands for back number 1. Back numbers 3 and 8 become bits 2 and 7 after the
            // shift; the lowest gives the first code, and clearing it leaves the second.
            uint64_t back = (m & kBackMaskBits) >> 40;
            codes[5] = uint8_t(std::countr_zero(back) + 1);
            back &= back - 1;
            codes[6] = uint8_t(std::countr_zero(back) + 1);
        }
        const TBet bet = single ? TBet(m, codes) : TBet(m);
        int32_t o = 0;
        for (size_t k = 0; k < Conds.size(); ++k) {
            const TSupCommSet& c = Conds[k];
            if (c.FrontOnly()) {
                o += front[k];
                continue;
            }
            // Starts behind the front conditions with their count already in hand. If 1 holds, one
            // condition is left and 1 and 2 are both allowed, the line passes without evaluating
            // it.
            o += c.Decide(c.FrontCount, front[k], [&](int j) {
                const TOneCommCondSet& x = c.Conditions[size_t(j)];
                // The stored sums apply only to a single back pair; a bet with another back part
                // is evaluated from its own codes.
                const int v = single && x.Additive ? frontValue[at[k] + size_t(j)] + x.BackAdd[size_t(pair)]
                                                   : TLotFunc::GetChipIndexValue(x.Id, bet.Codes(), x.Back);
                return x.Values.Has(v);
            });
        }
        own[i] = o;
        super[i] = 0;
    }
}

} // namespace dv
