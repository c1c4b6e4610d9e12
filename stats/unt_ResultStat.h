#pragma once
// The distribution of one number indicator over the single bets of the result, without the
// window: the value of every bet under a position mask (or the sum of the masked numbers modulo
// a divisor), counted per value, and the HTML rows of the page. Compound records count as the
// single bets they split into; the result itself is not changed. One pass on all cores.
#include "unt_LtcFunc_Base.h"
#include "unt_ProgressSink.h"
#include "unt_StreamScan.h"

#include <QString>
#include <cstdint>
#include <vector>

class TChipStream;

namespace dv {

// A page tab of the window: an indicator by its name, or the remainder of the masked sum.
struct TResultStatTab {
    const char* Caption;
    int Divisor; // 0: the indicator of that name
};

// What is counted: an indicator id, or (Divisor > 0) the masked sum modulo the divisor.
struct TResultStatItem {
    QString Name;     // the tab's caption, trimmed (page caption, chart title, first row head)
    int IndexID = 0;
    int Divisor = 0;
    TPosMask Mask{1, 1, 1, 1, 1, 1, 1};
};

// Counts per whole value, from the lowest to the highest value seen: nothing is left out, and
// nothing is read outside the counters.
struct TResultDistribution {
    int64_t Bets = 0;     // single bets counted
    int Lowest = 0;       // meaningful only when Bets > 0
    int Highest = -1;
    std::vector<int64_t> Counts; // Counts[v - Lowest]
    int64_t CountOf(int v) const {
        return v < Lowest || v > Highest ? 0 : Counts[size_t(v - Lowest)];
    }
};

class TResultStat {
public:
    // The tabs in their order.
    static const std::vector<TResultStatTab>& Tabs();
    static QString RemainderHint() { return QStringLiteral("和值余数"); }
    // The item of a tab, False when the caption names no indicator and the tab is no remainder
    // tab (such a tab computes nothing).
    static bool ItemOf(const QString& caption, int divisor, const TPosMask& mask, TResultStatItem& item);

    // The value of one single bet.
    static int BetValue(const TResultStatItem& item, uint64_t bet);

    static TScanResult Compute(const TChipStream& s, const TResultStatItem& item, TResultDistribution& out,
                               IProgressSink& progress = NullProgress(), const TScanOptions& options = {});

    // The three table rows of the page: values, bets per value with the total, percentages.
    static QString BuildRows(const QString& name, const TResultDistribution& d);
};

} // namespace dv
