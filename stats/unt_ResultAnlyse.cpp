/*
 * Counts how often front numbers, and combinations of one to three of them, occur in a stream of
 * bet records. Both counts hand ScanStream a function that adds a block of records to a state,
 * then sum the states and fill the output if the scan succeeded. Combination counters are
 * addressed by colex rank during the scan and reordered through ComboList at the end, so that
 * Counts and ComboTexts share one index. The remaining functions read the range and export count
 * typed by the user and format percentages.
 */
#include "unt_ResultAnlyse.h"

#include "unt_ChipStream.h"

#include <bit>

namespace dv {
namespace {

// The division leaves no remainder, because after step i the value is itself a binomial, C(n-k+i,
// i). For C(5, 2) it runs 4, then 4 * 5 / 2 = 10.
constexpr int64_t Choose(int n, int k) {
    if (k < 0 || n < k) return 0;
    int64_t c = 1;
    for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
    return c;
}

// Colex rank of the numbers x < y < z (0-based): x + C(y, 2) + C(z, 3); the counters are kept in
// this order (no multiplications in the hot loop) and put into text order at the end.
struct TRankTables {
    std::array<int32_t, 35> C2{}, C3{};
    constexpr TRankTables() {
        for (int i = 0; i < 35; ++i) {
            C2[size_t(i)] = int32_t(Choose(i, 2));
            C3[size_t(i)] = int32_t(Choose(i, 3));
        }
    }
};
constexpr TRankTables kRank;

// Needs ascending numbers. The ranks fill 0 to C(35, k) - 1 without gaps: 32, 33, 34 gives 32 +
// 528 + 5984 = 6544, the last of 6545.
int ColexRank(const int* n, int k) {
    int r = n[0];
    if (k > 1) r += kRank.C2[size_t(n[1])];
    if (k > 2) r += kRank.C3[size_t(n[2])];
    return r;
}

// The combinations in text order, each with its colex rank.
struct TComboList {
    QStringList Texts;
    std::vector<int> Rank;
};

TComboList MakeComboList(int k) {
    TComboList l;
    int n[3] = {0, 1, 2};
    auto text = [&] {
        QString t;
        for (int i = 0; i < k; ++i) {
            if (i) t += u' ';
            t += QStringLiteral("%1").arg(n[i] + 1, 2, 10, QChar(u'0'));
        }
        return t;
    };
    // Ascending enumeration of k-of-35.
    for (;;) {
        l.Texts << text();
        l.Rank.push_back(ColexRank(n, k));
        // Looks for the rightmost number that can still grow; position i ends at 35 - k + i. For k
        // = 2, "01 35" cannot grow on the right, so the left number moves up and the next text is
        // "02 03".
        int i = k - 1;
        while (i >= 0 && n[i] == 35 - k + i) --i;
        if (i < 0) break;
        ++n[i];
        for (int j = i + 1; j < k; ++j) n[j] = n[j - 1] + 1;
    }
    return l;
}

// The lists are built on the first call and live until the program ends, so the returned
// references stay valid.
const TComboList& ComboList(int k) {
    static const TComboList lists[3] = {MakeComboList(1), MakeComboList(2), MakeComboList(3)};
    return lists[std::clamp(k, 1, 3) - 1];
}

struct TComboState {
    std::vector<int64_t> Counts; // colex order
    int64_t Total = 0;
};

// Adds w to every k-number combination of the front mask.
inline void AddCombos(std::vector<int64_t>& counts, uint64_t front, int k, int64_t w) {
    // Room for 35 positions, so the caller must have masked the back numbers out of front. Taking
    // the lowest bit first makes pos ascending, as the ranks require.
    int pos[35];
    int f = 0;
    for (uint64_t m = front; m; m &= m - 1) pos[f++] = std::countr_zero(m);
    int64_t* c = counts.data();
    switch (k) {
    case 1:
        for (int a = 0; a < f; ++a) c[pos[a]] += w;
        break;
    case 2:
        for (int b = 1; b < f; ++b) {
            const int rb = kRank.C2[size_t(pos[b])];
            for (int a = 0; a < b; ++a) c[rb + pos[a]] += w;
        }
        break;
    default:
        // The largest number is the outer loop, so its table value and that of the middle number
        // are looked up once and the inner loop just adds x.
        for (int z = 2; z < f; ++z) {
            const int rz = kRank.C3[size_t(pos[z])];
            for (int y = 1; y < z; ++y) {
                const int ry = rz + kRank.C2[size_t(pos[y])];
                for (int x = 0; x < y; ++x) c[ry + pos[x]] += w;
            }
        }
        break;
    }
}

} // namespace

// A start of "0" and an end of "999" on 120 records give 1 to 120. A start beyond the end is
// accepted here and counts nothing in CountCodes. On a bad text first and last keep their values.
bool TResultAnlyse::ReadRange(bool all, const QString& startText, const QString& endText, int64_t recordCount,
                              int64_t& first, int64_t& last, QString& message) {
    if (all) {
        first = 1;
        last = recordCount;
        return true;
    }
    bool okA = false, okB = false;
    const qlonglong a = startText.trimmed().toLongLong(&okA);
    const qlonglong b = endText.trimmed().toLongLong(&okB);
    if (!okA || !okB) {
        message = BadRangeText();
        return false;
    }
    first = a <= 0 ? 1 : a;
    last = b > recordCount ? recordCount : b;
    return true;
}

TScanResult TResultAnlyse::CountCodes(const TChipStream& s, int64_t first, int64_t last, TCodeCounts& out,
                                      IProgressSink& progress, const TScanOptions& options) {
    first = std::max<int64_t>(first, 1);
    last = std::min<int64_t>(last, s.RecordCount);
    const int64_t count = last >= first ? last - first + 1 : 0;
    std::vector<TCodeCounts> states;
    // The scan takes a 0-based start, hence first - 1.
    TScanResult r = ScanStream(
        s, first - 1, count, progress, states, [] { return TCodeCounts{}; },
        [](TCodeCounts& st, const TBinChipF* recs, size_t n, int64_t) {
            for (size_t i = 0; i < n; ++i) {
                const uint64_t m = ChipMask(recs[i]);
                const int bets = ChipBetCount(m);
                st.TotalBets += bets;
                if (bets < 2) ++st.SingleRecords;
                else ++st.CompoundRecords;
                // Bit 0 stands for number 1, hence the + 1; Counters[0] stays 0.
                for (uint64_t f = m & kFrontMaskBits; f; f &= f - 1) ++st.Counters[size_t(std::countr_zero(f) + 1)];
            }
        },
        options);
    if (!r.Ok) return r;
    TCodeCounts sum;
    for (const TCodeCounts& st : states) {
        for (size_t i = 0; i < sum.Counters.size(); ++i) sum.Counters[i] += st.Counters[i];
        sum.TotalBets += st.TotalBets;
        sum.SingleRecords += st.SingleRecords;
        sum.CompoundRecords += st.CompoundRecords;
    }
    out = sum;
    return r;
}

TScanResult TResultAnlyse::CountCombos(const TChipStream& s, int k, TComboCounts& out, IProgressSink& progress,
                                       const TScanOptions& options) {
    k = std::clamp(k, 1, 3);
    const size_t n = size_t(ComboCount(k));
    // Bets a record of f front numbers puts on each of its k-combinations, per back pair.
    std::array<int64_t, 36> perCombo{}, perRecord{};
    for (int f = 5; f <= 35; ++f) {
        // With k numbers fixed, the other 5 - k come from the remaining f - k. Six front numbers
        // and k = 2 give C(4, 3) = 4 bets on each pair, out of 6 bets in the record.
        perCombo[size_t(f)] = Choose(f - k, 5 - k);
        perRecord[size_t(f)] = Choose(f, 5);
    }
    std::vector<TComboState> states;
    TScanResult r = ScanStream(
        s, 0, s.RecordCount, progress, states, [n] { return TComboState{std::vector<int64_t>(n, 0), 0}; },
        [&perCombo, &perRecord, k](TComboState& st, const TBinChipF* recs, size_t count, int64_t) {
            // After a split the back pairs of one front combination follow each other: a run of
            // equal fronts is added once.
            uint64_t runFront = 0;
            int64_t runWeight = 0;
            for (size_t i = 0; i < count; ++i) {
                const uint64_t m = ChipMask(recs[i]);
                const uint64_t front = m & kFrontMaskBits;
                const int f = std::popcount(front);
                if (f < 5) continue; // a split drops it
                const int b = std::popcount(m & kBackMaskBits);
                // Three back numbers make 3 pairs. A record with fewer than two is weighted as one
                // bet per front combination.
                const int64_t pairs = b >= 2 ? int64_t(b) * (b - 1) / 2 : 1;
                st.Total += perRecord[size_t(f)] * pairs;
                const int64_t w = perCombo[size_t(f)] * pairs;
                // runFront starts at 0, which no record reaching this line can have, as it holds
                // at least five front numbers. The first record therefore always opens a run.
                if (front == runFront) {
                    runWeight += w;
                    continue;
                }
                if (runWeight) AddCombos(st.Counts, runFront, k, runWeight);
                runFront = front;
                runWeight = w;
            }
            // The last run has no successor to trigger its addition. Runs end with the block, and
            // one that continues in another block is added in two parts with the same sum.
            if (runWeight) AddCombos(st.Counts, runFront, k, runWeight);
        },
        options);
    if (!r.Ok) return r;
    std::vector<int64_t> colex(n, 0);
    int64_t total = 0;
    for (const TComboState& st : states) {
        for (size_t i = 0; i < n; ++i) colex[i] += st.Counts[i];
        total += st.Total;
    }
    const TComboList& list = ComboList(k);
    out.K = k;
    // The counts add up to C(5, k) times this total, since each single bet contains that many
    // combinations: 10 for k = 2.
    out.TotalBets = total;
    out.Counts.assign(n, 0);
    // Index 2 in text order is "01 02 05", whose colex rank is 0 + 0 + C(4, 3) = 4, so its count
    // is read from colex[4].
    for (size_t i = 0; i < n; ++i) out.Counts[i] = colex[size_t(list.Rank[i])];
    return r;
}

int TResultAnlyse::ComboCount(int k) { return int(Choose(35, std::clamp(k, 1, 3))); }

const QStringList& TResultAnlyse::ComboTexts(int k) { return ComboList(k).Texts; }

QString TResultAnlyse::PercentText(int64_t count, int64_t total) {
    return QString::asprintf("%0.2f", total > 0 ? double(count) * 100.0 / double(total) : 0.0);
}

// Numbers above the int range are refused like other bad text, and n then keeps its value.
bool TResultAnlyse::ReadExportCount(const QString& text, int& n) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        n = 0;
        return true;
    }
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || v < 0) return false;
    n = v;
    return true;
}

} // namespace dv
