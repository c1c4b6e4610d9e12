/*
 * Compiles grouped item lines into conditions and measures bets and reference draws with them.
 * CompileLine resolves the item, the position mask and the value set, then asks MeasureOf, which a
 * derived type can override, which calculation applies; Value dispatches on that choice.
 * FitHistogram replays past draws for the measures that depend on history, refilling the history
 * fields of a local copy so that the compiled condition stays untouched.
 */
#include "TCommGroupFilter.h"

#include "unt_LotFunc.h"
#include "unt_LotIssue.h"

#include <algorithm>
#include <numeric>

namespace dv {

// MissSum reads FrontMiss and BackMiss, and Skew reads Reference, so these must be filled before
// the call; the other measures work without history.
int64_t TCommFltSet::Value(const TBet& bet) const {
    switch (Measure) {
    case Index: return TLotFunc::GetIndexValue(ItemId, bet.Codes(), Mask);
    case MissSum: return TLotFunc::GetMissSum(bet.Codes(), FrontMiss, Mask, BackMiss);
    case Dispersion: return TLotFunc::GetDispersionMasked(bet.Codes(), Mask);
    case Skew: return TLotFunc::GetSkewMasked(bet.Codes(), Reference, Mask);
    case Zero: return 0;
    }
    return 0;
}

bool TCommGroupFilter::CompileLine(int index, const QString& raw, QString& why) {
    const QString line = raw.trimmed();
    TCommFltSet c;
    c.Caption = raw;
    c.LineIndex = index;
    if (!KeepDeletePrefix(line, c.Delete, why)) return false;
    const QString body = line.mid(2);
    const int bar = int(body.indexOf(u'|'));
    // A bar at position 0 means an empty item name and is refused like a missing bar.
    if (bar < 1) {
        why = QStringLiteral("缺少“过滤项目|”。");
        return false;
    }
    const QString name = body.left(bar);
    c.ItemId = TLotFunc::GetIndexID(name);
    if (c.ItemId < 0) {
        why = QStringLiteral("不认识的过滤项目“%1”。").arg(name);
        return false;
    }
    const QString rest = body.mid(bar + 1);
    const int colon = int(rest.indexOf(u':'));
    if (colon < 0) {
        why = QStringLiteral("缺少“:”和过滤值。");
        return false;
    }
    c.Mask = PosMask(rest.left(colon));
    const QString values = rest.mid(colon + 1);
    const int tilde = int(values.indexOf(u'~'));
    if (tilde >= 0) {
        // Each set holds 200 consecutive values: 450 is stored as 50 in set 2. A reversed range
        // lists nothing.
        int32_t lo = 0, hi = 0;
        if (!ToInt(values.left(tilde), lo) || !ToInt(values.mid(tilde + 1), hi)) {
            why = QStringLiteral("范围“%1”必须写成 最小值~最大值。").arg(values);
            return false;
        }
        // Only values a set can hold are listed: a range of any width costs at most 1000.
        for (int v = std::max(lo, 0); v <= std::min(hi, 999); ++v)
            c.Values[size_t(v / 200)].Add(v % 200);
    } else {
        TLtcFuncBase::StrToHundredSets(values, 0, u',', c.Values);
    }
    c.Measure = MeasureOf(c.ItemId);
    // Whether the back numbers matter depends on the measure: an index decides by item and mask,
    // Zero never reads them, the rest go by the mask alone.
    const bool back = c.Measure == TCommFltSet::Index ? IndexReadsBack(c.ItemId, c.Mask)
                    : c.Measure == TCommFltSet::Zero  ? false
                                                      : MaskReadsBack(c.Mask);
    c.Depends = back ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

bool TCommGroupFilter::FitHistogram(int i, const TBatFltSet& set, std::vector<int32_t>& histogram) {
    TCommFltSet c = Conds[size_t(i)];
    if (c.Measure != TCommFltSet::MissSum && c.Measure != TCommFltSet::Skew)
        return TLineFilter::FitHistogram(i, set, histogram);
    // These values need each draw's own issue: bets typed by hand have none.
    if (set.Issues.size() != int(set.Chips.size()) || set.Chips.empty()) return false;
    std::vector<size_t> order(set.Chips.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Issues are compared as text, so this is oldest first as long as they have equal width. Skew
    // relies on the order to find the preceding draw.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return set.Issues[int(a)] < set.Issues[int(b)]; });
    auto count = [&](const TBinChipF& chip) {
        const int64_t v = c.Value(TBet(ChipMask(chip)));
        // Values outside the histogram are dropped, so the size it arrives with limits what is
        // counted.
        if (v >= 0 && v < int64_t(histogram.size())) ++histogram[size_t(v)];
    };
    if (c.Measure == TCommFltSet::Skew) {
        // Each draw against the draw before it; the earliest has none in the set.
        for (size_t k = 1; k < order.size(); ++k) {
            // With draws A, B and C in issue order, B is measured against A and C against B. The
            // predecessor is the previous draw of the set, even where issues between them are
            // absent from it.
            c.Reference = TBet(ChipMask(set.Chips[order[k - 1]])).Codes();
            count(set.Chips[order[k]]);
        }
        return true;
    }
    // The statistics table is brought up to date once, then read per draw.
    TLotIssue::RebuildKJStat(false);
    for (size_t k : order) {
        TFrontCounters front;
        TBackCounters back;
        // A draw whose counts cannot be loaded is left out and the fit goes on with the rest.
        if (!TLotIssue::LoadMissCounts(set.Issues[int(k)], front, back, false)) continue;
        std::copy(front.begin() + 1, front.end(), c.FrontMiss.begin());
        std::copy(back.begin() + 1, back.end(), c.BackMiss.begin());
        count(set.Chips[k]);
    }
    return true;
}

} // namespace dv
