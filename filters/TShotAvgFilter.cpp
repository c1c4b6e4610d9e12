/*
 * Folds the whole list of compounds into one condition, so that judging a bet costs one weight
 * lookup per number however long the list is. CompileLine gathers the range and the weights line
 * by line; LoadHistory must follow, as it copies the range into the condition and fills the table
 * of averages that Value reads.
 */
#include "TShotAvgFilter.h"

#include "unt_CatalogueLines.h"

namespace dv {

int64_t TShotAvgCond::Average(int64_t sum, int64_t compounds) {
    if (compounds <= 0) return 0;
    // sum / compounds x 10000, rounded half to even.
    const int64_t num = sum * 10000;
    int64_t q = num / compounds;
    const int64_t r2 = 2 * (num % compounds);
    // An exact half goes to the even neighbour: over 32 compounds, sum 1 gives 312.5 and stays
    // 312, while sum 3 gives 937.5 and becomes 938.
    if (r2 > compounds || (r2 == compounds && (q & 1))) ++q;
    return q;
}

int64_t TShotAvgCond::Value(const TBet& bet) const {
    // The hits summed over the compounds, number by number.
    int64_t sum = 0;
    for (uint64_t m = bet.Mask() & kChipAllBits; m; m &= m - 1) sum += Weight[size_t(std::countr_zero(m))];
    // A compound bet can exceed the table, which ends at 7 hits per compound, and is then divided
    // directly.
    return sum < int64_t(Averages.size()) ? Averages[size_t(sum)] : Average(sum, Compounds);
}

QString TShotAvgCond::ValueText(int64_t average) const { return TCatalogueLines::Fixed4Text(average); }

TShotAvgFilter::TShotAvgFilter() { FltName = QStringLiteral("平均命中过滤"); }

bool TShotAvgFilter::CompileLine(int index, const QString& line, QString& why) {
    if (index == 0 && line.contains(u'~')) {
        const int tilde = int(line.indexOf(u'~'));
        int64_t lo = 0, hi = 0;
        if (!TCatalogueLines::Fixed4(line.left(tilde), lo) || !TCatalogueLines::Fixed4(line.mid(tilde + 1, 1000), hi)) {
            why = QStringLiteral("平均命中范围必须写成 下限~上限 的小数，例如 1.2~4.8。");
            return false;
        }
        FMin = lo;
        FMax = hi;
        return true;
    }
    uint64_t mask = 0;
    if (!TCatalogueLines::BetMask(line, mask, why)) return false;
    if (Conds.empty()) {
        TShotAvgCond c;
        c.LineIndex = index;
        c.Depends = kFrontMaskBits;
        Conds.push_back(c);
    }
    TShotAvgCond& c = Conds.front();
    ++c.Compounds;
    for (uint64_t m = mask; m; m &= m - 1) ++c.Weight[size_t(std::countr_zero(m))];
    // One compound with a back number is enough; later front-only compounds do not take this back.
    if (mask & kBackMaskBits) c.Depends = kChipAllBits;
    return true;
}

bool TShotAvgFilter::LoadHistory(QString& why) {
    // After the last line: the range and at least one compound.
    if (Conds.empty()) {
        why = QStringLiteral("没有设置投注复式。");
        return false;
    }
    TShotAvgCond& c = Conds.front();
    c.Min = FMin;
    c.Max = FMax;
    c.Caption = QString::asprintf("%.2f-%.2f", double(FMin) / 10000.0, double(FMax) / 10000.0);
    // A single bet shares at most 7 numbers with each compound.
    c.Averages.resize(size_t(7 * c.Compounds + 1));
    // With 2 compounds the table has 15 entries, for sums 0 to 14.
    for (size_t s = 0; s < c.Averages.size(); ++s) c.Averages[s] = TShotAvgCond::Average(int64_t(s), c.Compounds);
    return true;
}

} // namespace dv
