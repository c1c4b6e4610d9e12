/*
 * Counts the earlier draws whose number of front numbers in common with a bet is one of the chosen
 * hit counts. The condition lines only collect those counts in FChosen; LoadHistory then turns
 * each earlier draw into a condition carrying that set, so it has to run after the lines are
 * compiled. Bets with five front numbers are answered from subset tables by inclusion and
 * exclusion, others by walking the draws.
 */
#include "TKjRecFilter.h"

#include "unt_CatalogueLines.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"

namespace dv {

namespace {
// C(n, k) for n = 0..35, k = 0..5.
constexpr auto kChoose = [] {
    std::array<std::array<uint32_t, 6>, 36> c{};
    for (int n = 0; n <= 35; ++n) {
        c[size_t(n)][0] = 1;
        for (int k = 1; k <= 5 && k <= n; ++k) c[size_t(n)][size_t(k)] = c[size_t(n - 1)][size_t(k - 1)] + (k <= n - 1 ? c[size_t(n - 1)][size_t(k)] : 0);
    }
    return c;
}();

int Numbers(uint64_t front, int* out) {
    int n = 0;
    while (front && n < 35) {
        out[n++] = std::countr_zero(front);
        front &= front - 1;
    }
    return n;
}
} // namespace

// Sums C(number, position), which numbers the k-subsets from 0 without gaps: {0,1} gives 0, {0,2}
// gives 1, {1,2} gives 2. The numbers must ascend and stay below 35; the largest five-number rank
// is 324631, the last entry of its table.
uint32_t TFrontSubsetCounts::Rank(const int* numbers, int k) {
    uint32_t r = 0;
    for (int i = 0; i < k; ++i) r += kChoose[size_t(numbers[i])][size_t(i + 1)];
    return r;
}

bool TFrontSubsetCounts::Build(const std::vector<uint64_t>& draws) {
    FDraws = int64_t(draws.size());
    for (int k = 1; k <= 5; ++k) FCounts[size_t(k)].assign(kChoose[35][size_t(k)], 0);
    int n[35];
    for (uint64_t d : draws) {
        const int p = Numbers(d & kFrontMaskBits, n);
        // The tables are only partly filled at this point, so the caller must drop them.
        if (p > 5) return false;
        // Every non-empty subset of the draw's numbers, as index bits over its p numbers.
        for (unsigned s = 1; s < (1u << p); ++s) {
            int sub[5], k = 0;
            for (int i = 0; i < p; ++i)
                if (s & (1u << i)) sub[k++] = n[i];
            ++FCounts[size_t(k)][Rank(sub, k)];
        }
    }
    return true;
}

void TFrontSubsetCounts::HitHistogram(uint64_t front, std::array<int64_t, 6>& draws) const {
    int n[35];
    // The bet must hold exactly five numbers, since the loop below reads n[0] to n[4].
    Numbers(front, n);
    // S[j]: pairs (draw, j-subset of the bet inside the draw) = sum over draws of C(hits, j).
    std::array<int64_t, 6> s{FDraws, 0, 0, 0, 0, 0};
    for (unsigned m = 1; m < 32; ++m) {
        int sub[5], k = 0;
        for (int i = 0; i < 5; ++i)
            if (m & (1u << i)) sub[k++] = n[i];
        s[size_t(k)] += FCounts[size_t(k)][Rank(sub, k)];
    }
    // Exactly k hits: N_k = sum over j >= k of (-1)^(j-k) C(j, k) S_j.
    for (int k = 0; k <= 5; ++k) {
        int64_t v = 0;
        // One draw with 3 hits gives S = 1, 3, 3, 1, so N_3 = 1, N_2 = 3 - 3 = 0, N_1 = 3 - 6 + 3
        // = 0 and N_0 = 1 - 3 + 3 - 1 = 0.
        for (int j = k; j <= 5; ++j) v += ((j - k) & 1 ? -1 : 1) * int64_t(kChoose[size_t(j)][size_t(k)]) * s[size_t(j)];
        draws[size_t(k)] = v;
    }
}

TKjRecFilter::TKjRecFilter() { FltName = QStringLiteral("开奖历史过滤"); }

// Compiling only adds bits to FChosen, so earlier choices would survive without the reset.
void TKjRecFilter::ClearConditions() {
    TLineFilterOf<TKjRecCond>::ClearConditions();
    FChosen = 0;
    FTables.reset();
}

bool TKjRecFilter::CompileLine(int, const QString& line, QString& why) {
    if (line.size() < 2 || line[1] < u'0' || line[1] > u'9') {
        why = QStringLiteral("必须写成 D 加命中个数，例如 D5。");
        return false;
    }
    const int k = line[1].unicode() - u'0';
    // Digits 8 and 9 are accepted but choose nothing, as FChosen has eight bits.
    if (k <= 7) FChosen |= uint8_t(1u << k);
    return true;
}

bool TKjRecFilter::LoadHistory(QString& why) {
    // The earlier draws replace the condition lines, the oldest first.
    Lines = SplitTextLines(TLotIssueOne::GetResultsBefore(CurIssue));
    std::vector<uint64_t> draws;
    draws.reserve(size_t(Lines.size()));
    for (int i = 0; i < Lines.size(); ++i) {
        TKjRecCond c;
        Lines[i] = Lines[i].trimmed();
        c.Caption = Lines[i];
        c.LineIndex = i;
        uint64_t mask = 0;
        if (!TCatalogueLines::BetMask(c.Caption, mask, why)) {
            why = QStringLiteral("开奖号码“%1”无法识别。").arg(c.Caption);
            return false;
        }
        c.Draw = mask & kFrontMaskBits;
        c.Chosen = FChosen;
        c.Depends = kFrontMaskBits;
        Conds.push_back(c);
        draws.push_back(c.Draw);
    }
    auto tables = std::make_shared<TFrontSubsetCounts>();
    // A failed Build is no error: FTables is not set and CountOf goes draw by draw.
    if (tables->Build(draws)) FTables = std::move(tables);
    return true;
}

int32_t TKjRecFilter::CountOf(uint64_t mask) const {
    if (FTables && FrontBitCount(mask) == 5) {
        std::array<int64_t, 6> hist;
        FTables->HitHistogram(mask & kFrontMaskBits, hist);
        int64_t n = 0;
        for (int k = 0; k <= 5; ++k)
            if ((FChosen >> k) & 1u) n += hist[size_t(k)];
        return int32_t(n);
    }
    // Any other bet: draw by draw.
    int32_t n = 0;
    for (const TKjRecCond& c : Conds) n += int32_t(c.Marks(c.Value(TBet(mask))) & kOwnMark);
    return n;
}

void TKjRecFilter::CheckBet(const TBet& bet, int32_t& own, int32_t& super) {
    own = CountOf(bet.Mask());
    super = 0;
}

void TKjRecFilter::CheckBlock(const uint64_t* masks, size_t n, int32_t* own, int32_t* super) {
    for (size_t i = 0; i < n; ++i) {
        own[i] = CountOf(masks[i]);
        super[i] = 0;
    }
}

} // namespace dv
