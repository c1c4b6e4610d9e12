/*
 * Counts how often each value of an indicator occurs over the single bets of a stream. ItemOf
 * turns a tab into an item, Compute scans the records with that item, and BuildRows prints the
 * finished distribution as HTML. The scan fills separate TStatState counters, which are merged
 * after it ends, so the counting itself shares no counters. Both a whole record and the pieces of
 * a compound one go through the same small lambda, which caches the last value before it adds it.
 */
#include "unt_ResultStat.h"

#include "unt_ChipStream.h"
#include "unt_LotFunc.h"

#include <bit>
#include <map>

namespace dv {
namespace {

// Values of the tabs stay small; the odd one outside the window goes to a map.
constexpr int kWindow = 1024;

// The counters of one part of the scan. The states are merged in Compute, so a field added here
// needs its merge step there too.
struct TStatState {
    std::vector<int64_t> Window = std::vector<int64_t>(size_t(2 * kWindow), 0); // value + kWindow
    std::map<int, int64_t> Outside;
    int64_t Bets = 0;
    int Lowest = 0, Highest = 0;
    // All ones marks an empty cache: a real key has just front and back bits set, so the first bet
    // does not match it and gets computed.
    uint64_t CachedKey = ~uint64_t(0);
    int CachedValue = 0;

    void Add(int v) {
        // The first value sets both bounds. Starting from the zeros instead would pull 0 into the
        // range of values that are all above or below it.
        if (Bets == 0) Lowest = Highest = v;
        else {
            Lowest = std::min(Lowest, v);
            Highest = std::max(Highest, v);
        }
        ++Bets;
        // The window takes -1024 to 1023: value -1024 lands at index 0, value 1023 at index 2047.
        if (v >= -kWindow && v < kWindow) ++Window[size_t(v + kWindow)];
        else ++Outside[v];
    }
};

// Unpacks a bet mask into positions, lowest bit first, so both parts come out ascending. Bit 0
// gives front number 1 and bit 40 gives back number 1. Positions without a number stay 0, and
// numbers beyond five front or two back are cut off.
inline void MaskCodes(uint64_t m, TBinChipD& codes) {
    codes = TBinChipD{};
    int j = 0;
    for (uint64_t f = m & kFrontMaskBits; f && j < 5; f &= f - 1) codes[j++] = uint8_t(std::countr_zero(f) + 1);
    j = 5;
    for (uint64_t b = m & kBackMaskBits; b && j < 7; b &= b - 1) codes[j++] = uint8_t(std::countr_zero(b) - 39);
}

} // namespace

const std::vector<TResultStatTab>& TResultStat::Tabs() {
    static const std::vector<TResultStatTab> tabs = {
        {"奇号个数", 0}, {"偶号个数", 0},   {"大号个数", 0},     {"小号个数", 0},     {"质号个数", 0},
        {"连号个数", 0}, {"号码和值尾", 0}, {"号码和值", 0},     {"尾数和值", 0},     {"连号组数", 0},
        {"AC值", 0},     {"和值除3余数", 3}, {"和值除5余数", 5}, {"和值除7余数", 7},
    };
    return tabs;
}

// The name is looked up first, and a known indicator leaves Divisor at 0 even when one was passed,
// because BetValue tests the divisor before the id. On False the item has still been overwritten
// with the name and mask.
bool TResultStat::ItemOf(const QString& caption, int divisor, const TPosMask& mask, TResultStatItem& item) {
    item = TResultStatItem{};
    item.Name = caption.trimmed();
    item.Mask = mask;
    item.IndexID = TLotFunc::GetIndexID(item.Name);
    if (item.IndexID > 0) return true;
    item.IndexID = 0;
    if (divisor > 0) {
        item.Divisor = divisor;
        return true;
    }
    return false;
}

int TResultStat::BetValue(const TResultStatItem& item, uint64_t bet) {
    TBinChipD codes;
    MaskCodes(bet, codes);
    // A masked sum of 17 with divisor 5 counts as value 2.
    if (item.Divisor > 0) return TLotFunc::GetCodeSumMasked(codes, item.Mask) % item.Divisor;
    return TLotFunc::GetIndexValue(item.IndexID, codes, item.Mask);
}

TScanResult TResultStat::Compute(const TChipStream& s, const TResultStatItem& item, TResultDistribution& out,
                                 IProgressSink& progress, const TScanOptions& options) {
    // The bits a value depends on: the back numbers only when a back position is in the mask.
    const bool back = item.Mask[5] || item.Mask[6];
    const uint64_t keyBits = kFrontMaskBits | (back ? kBackMaskBits : 0);
    // Reuses the value while the key stays the same. With a mask of front positions alone, all
    // back pairs of one front five share a key, so BetValue runs once for them, yet each pair is
    // still counted as a bet.
    auto value = [&item, keyBits](TStatState& st, uint64_t bet) {
        const uint64_t key = bet & keyBits;
        if (key != st.CachedKey) {
            st.CachedKey = key;
            st.CachedValue = BetValue(item, bet);
        }
        st.Add(st.CachedValue);
    };
    std::vector<TStatState> states;
    TScanResult r = ScanStream(
        s, 0, s.RecordCount, progress, states, [] { return TStatState{}; },
        [&value](TStatState& st, const TBinChipF* recs, size_t n, int64_t) {
            for (size_t i = 0; i < n; ++i) {
                const uint64_t m = ChipMask(recs[i]);
                const uint64_t front = m & kFrontMaskBits;
                const uint64_t backBits = m & kBackMaskBits;
                const int f = std::popcount(front);
                const int b = std::popcount(backBits);
                if (f < 5) continue; // a split drops it
                if (f == 5 && b <= 2) {
                    value(st, m);
                    continue;
                }
                // The single bets the split makes of it: every 5 of the front numbers with the back
                // part as it is (fewer than three) or with every pair of it.
                int fp[35], bp[12];
                // Six front and three back numbers make 6 fives times 3 pairs, so 18 bets are
                // counted.
                int nf = 0, nb = 0;
                for (uint64_t x = front; x; x &= x - 1) fp[nf++] = std::countr_zero(x);
                for (uint64_t x = backBits; x; x &= x - 1) bp[nb++] = std::countr_zero(x);
                // Indexes into fp, kept strictly ascending, so each five comes up exactly once.
                int c[5] = {0, 1, 2, 3, 4};
                for (;;) {
                    uint64_t fm = 0;
                    for (int j : c) fm |= uint64_t(1) << fp[j];
                    if (b <= 2) value(st, fm | backBits);
                    else
                        for (int y = 1; y < nb; ++y)
                            for (int x = 0; x < y; ++x) value(st, fm | (uint64_t(1) << bp[x]) | (uint64_t(1) << bp[y]));
                    // Finds the rightmost index that can still move. With six numbers, 0 1 2 3 5
                    // has its last index at the limit, so the fourth moves up and the next five is
                    // 0 1 2 4 5. When none can move, all fives are done.
                    int j = 4;
                    while (j >= 0 && c[j] == nf - 5 + j) --j;
                    if (j < 0) break;
                    ++c[j];
                    for (int t = j + 1; t < 5; ++t) c[t] = c[t - 1] + 1;
                }
            }
        },
        options);
    // A scan that did not finish leaves the caller's distribution as it was.
    if (!r.Ok) return r;
    TResultDistribution d;
    for (const TStatState& st : states) {
        // A state without bets still holds 0 as both bounds, which would wrongly widen the merged
        // range.
        if (st.Bets == 0) continue;
        if (d.Bets == 0) {
            d.Lowest = st.Lowest;
            d.Highest = st.Highest;
        } else {
            d.Lowest = std::min(d.Lowest, st.Lowest);
            d.Highest = std::max(d.Highest, st.Highest);
        }
        d.Bets += st.Bets;
    }
    if (d.Bets > 0) {
        // One counter per value, gaps included: -2 to 3 gives six. The difference is taken in 64
        // bits so that it cannot overflow an int.
        d.Counts.assign(size_t(int64_t(d.Highest) - d.Lowest + 1), 0);
        for (const TStatState& st : states) {
            if (st.Bets == 0) continue;
            // Walks just the part of the state's range that lies in the window; the rest comes
            // from the map below.
            for (int v = std::max(st.Lowest, -kWindow); v <= std::min(st.Highest, kWindow - 1); ++v)
                d.Counts[size_t(v - d.Lowest)] += st.Window[size_t(v + kWindow)];
            for (const auto& [v, c] : st.Outside) d.Counts[size_t(v - d.Lowest)] += c;
        }
    }
    out = std::move(d);
    return r;
}

// Without bets the value columns are left out and no division by zero takes place. The percentage
// total is fixed text, so rounding in the single cells (1 of 3 gives 33.33) does not show in it.
QString TResultStat::BuildRows(const QString& name, const TResultDistribution& d) {
    const bool any = d.Bets > 0;
    QString values, counts, percents;
    if (any)
        for (int v = d.Lowest; v <= d.Highest; ++v) {
            const int64_t c = d.CountOf(v);
            values += QStringLiteral("<td>%1</td>").arg(v);
            counts += QStringLiteral("<td>%1</td>").arg(c);
            percents += QStringLiteral("<td>%1</td>").arg(QString::asprintf("%0.2f", double(c) * 100.0 / double(d.Bets)));
        }
    return QStringLiteral("<tr align=\"center\"><td nowrap><b>") + name.toHtmlEscaped() + QStringLiteral("</b></td>")
        + values + QStringLiteral("<td nowrap>合计</td></tr>\r\n")
        + QStringLiteral("<tr align=\"center\"><td nowrap><b>结果注数</b></td>") + counts
        + QStringLiteral("<td nowrap>%1</td></tr>\r\n").arg(d.Bets)
        + QStringLiteral("<tr align=\"center\"><td nowrap><b>百分比(%)</b></td>") + percents
        + QStringLiteral("<td nowrap>100.00</td></tr>\r\n");
}

} // namespace dv
