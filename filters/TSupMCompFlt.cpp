/*
 * Counts how many lines a bet fails when each line compares its hits in two media compounds, once
 * against the range and once against the tolerance range. CompileLine collects the conditions and
 * LoadHistory then regroups them into a TMediaCompPlan, which counts hits once per distinct
 * compound and judges many lines together. Judge uses the plan for bets of up to 7 numbers and
 * otherwise goes through the conditions one by one, as it also does while no plan exists.
 */
#include "TSupMCompFlt.h"

#include "unt_CatalogueLines.h"
#include "unt_MediaFiles.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace dv {

namespace {
// The sum of the 8 byte counts of w (their total is at most 255).
inline int32_t ByteSum(uint64_t w) { return int32_t((w * 0x0101010101010101ull) >> 56); }
} // namespace

void TMediaCompPlan::Build(const std::vector<TSupMCompCond>& conds) {
    std::map<uint64_t, uint32_t> media;
    auto mediumOf = [&](uint64_t m) {
        // Equal compounds share one index, handed out in order of first appearance, so repeated
        // media are counted once per bet.
        auto [it, fresh] = media.emplace(m, uint32_t(FMedia.size()));
        if (fresh) FMedia.push_back(m);
        return it->second;
    };
    std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, uint32_t> ranges;
    for (const TSupMCompCond& c : conds) {
        TLine line;
        line.A = mediumOf(c.A);
        line.B = mediumOf(c.B);
        auto [it, fresh] = ranges.emplace(std::make_tuple(c.Min, c.Max, c.TolMin, c.TolMax), uint32_t(FRanges.size()));
        if (fresh) {
            TRange r;
            for (int x = 0; x < 8; ++x)
                for (int v = 0; v < 8; ++v) {
                    // x and v are the hits in A and in B, each 0 to 7, so this table covers only
                    // bets of up to 7 numbers.
                    const unsigned m = c.Marks(x - v);
                    r.Marks[size_t(x)][size_t(v)] = uint8_t(m);
                    // Byte v of Own[x] is filled when that pair of hits earns the mark: x = 2 and
                    // v = 5 fills bits 40 to 47 of Own[2].
                    if (m & kOwnMark) r.Own[size_t(x)] |= uint64_t(0xFF) << (8 * v);
                    if (m & kSuperMark) r.Super[size_t(x)] |= uint64_t(0xFF) << (8 * v);
                }
            FRanges.push_back(r);
        }
        line.Range = it->second;
        FLines.push_back(line);
    }
    // Up to 255 media, a count in one byte of the prefix sums cannot overflow into the next byte.
    FPacked = FMedia.size() <= 255;
    if (!FPacked) return;
    // Lines of one medium A and one range, their media B in runs of consecutive indexes (a
    // medium B named twice starts a second run).
    std::map<std::pair<uint32_t, uint32_t>, std::vector<uint32_t>> groups;
    for (const TLine& l : FLines) groups[{l.A, l.Range}].push_back(l.B);
    for (auto& [key, partners] : groups) {
        // Runs only grow at their end, so the indexes must be ascending.
        std::sort(partners.begin(), partners.end());
        TGroup g;
        g.A = key.first;
        g.Range = key.second;
        g.FirstRun = uint32_t(FRuns.size());
        for (uint32_t b : partners) {
            // The size test keeps a group from extending the last run of the group before it.
            // Partners 2, 3, 3, 4 give the runs 2-4 and 3-5, ends excluded, so the repeated 3 is
            // counted twice, once for each line.
            if (FRuns.size() > g.FirstRun && FRuns.back().To == b) ++FRuns.back().To;
            else FRuns.push_back({b, b + 1});
        }
        g.Runs = uint32_t(FRuns.size()) - g.FirstRun;
        FGroups.push_back(g);
    }
}

// The bet must hold at most 7 numbers, as hit counts index tables of 8 entries and select one of 8
// bytes.
void TMediaCompPlan::Count(uint64_t bet, int32_t& own, int32_t& super) const {
    own = 0;
    super = 0;
    const size_t n = FMedia.size();
    if (!FPacked) {
        thread_local std::vector<uint8_t> many;
        // The buffer is kept per thread and only grows, which avoids an allocation for each bet.
        if (many.size() < n) many.resize(n);
        for (size_t i = 0; i < n; ++i) many[i] = uint8_t(PopCount64(bet & FMedia[i]));
        for (const TLine& l : FLines) {
            const uint8_t m = FRanges[l.Range].Marks[many[l.A]][many[l.B]];
            own += m & kOwnMark;
            super += (m & kSuperMark) >> 1;
        }
        return;
    }
    // prefix[i]: byte v counts the media before i with v hits.
    uint8_t hits[255];
    uint64_t prefix[256];
    prefix[0] = 0;
    for (size_t i = 0; i < n; ++i) {
        hits[i] = uint8_t(PopCount64(bet & FMedia[i]));
        prefix[i + 1] = prefix[i] + (uint64_t(1) << (8 * hits[i]));
    }
    for (const TGroup& g : FGroups) {
        const TRange& r = FRanges[g.Range];
        const uint64_t om = r.Own[hits[g.A]], sm = r.Super[hits[g.A]];
        for (uint32_t k = g.FirstRun; k < g.FirstRun + g.Runs; ++k) {
            // Each byte of the later prefix is at least as large as that of the earlier one, so
            // the subtraction never borrows across bytes.
            const uint64_t c = prefix[FRuns[k].To] - prefix[FRuns[k].From];
            // If a run has three media with 2 hits and one with 5, and the mask covers only byte
            // 5, this adds 1.
            own += ByteSum(c & om);
            super += ByteSum(c & sm);
        }
    }
}

TSupMCompFlt::TSupMCompFlt() { FltName = QStringLiteral("超级媒体对比过滤"); }

void TSupMCompFlt::ClearConditions() {
    TLineFilterOf<TSupMCompCond>::ClearConditions();
    FMediaLine = false;
    // The plan holds its own copy of the compounds, so keeping it would go on judging by the old
    // lines.
    FPlan.reset();
}

bool TSupMCompFlt::CompileLine(int index, const QString& line, QString& why) {
    // The media line of the dialog is no condition; a typed text may start with a condition.
    if (index == 0 && !TMediaFiles::IsCompLine(line)) {
        FMediaLine = true;
        return true;
    }
    // Each mark is searched only behind the one before it, and a missing one passes -1 down, so
    // the single test on the colon catches them all.
    const int bar1 = int(line.indexOf(u'|'));
    const int dash = bar1 < 0 ? -1 : int(line.indexOf(u'-', bar1 + 1));
    const int bar2 = dash < 0 ? -1 : int(line.indexOf(u'|', dash + 1));
    const int colon = bar2 < 0 ? -1 : int(line.indexOf(u':', bar2 + 1));
    if (colon < 0) {
        why = QStringLiteral("必须写成 媒体A|投注A-媒体B|投注B:下限~上限|容错下限~容错上限。");
        return false;
    }
    TSupMCompCond c;
    c.Caption = line;
    c.LineIndex = index;
    if (!TCatalogueLines::BetMask(line.mid(bar1 + 1, dash - bar1 - 1), c.A, why)) return false;
    if (!TCatalogueLines::BetMask(line.mid(bar2 + 1, colon - bar2 - 1), c.B, why)) return false;
    const QString rest = line.mid(colon + 1);
    const int bar3 = int(rest.indexOf(u'|'));
    if (bar3 < 0) {
        why = QStringLiteral("缺少“|”和容错范围。");
        return false;
    }
    if (!TCatalogueLines::TildeRange(rest.left(bar3), 10, c.Min, c.Max, why)) return false;
    if (!TCatalogueLines::TildeRange(rest.mid(bar3 + 1), 10, c.TolMin, c.TolMax, why)) return false;
    c.Depends = ((c.A | c.B) & kBackMaskBits) ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

bool TSupMCompFlt::LoadHistory(QString&) {
    // After the last line: the conditions regrouped for the run.
    auto plan = std::make_shared<TMediaCompPlan>();
    // Build appends to the plan's lists, so it is given a new plan each time.
    plan->Build(Conds);
    FPlan = std::move(plan);
    return true;
}

void TSupMCompFlt::Judge(uint64_t mask, int32_t& own, int32_t& super) const {
    // Larger bets can hit a compound more than 7 times, beyond the plan's tables.
    if (FPlan && PopCount64(mask & kChipAllBits) <= 7) {
        FPlan->Count(mask, own, super);
        return;
    }
    own = 0;
    super = 0;
    for (const TSupMCompCond& c : Conds) {
        const unsigned m = c.Marks(c.Value(TBet(mask)));
        own += int32_t(m & kOwnMark);
        super += int32_t((m & kSuperMark) >> 1);
    }
}

void TSupMCompFlt::CheckBet(const TBet& bet, int32_t& own, int32_t& super) { Judge(bet.Mask(), own, super); }

void TSupMCompFlt::CheckBlock(const uint64_t* masks, size_t n, int32_t* own, int32_t* super) {
    for (size_t i = 0; i < n; ++i) Judge(masks[i], own[i], super[i]);
}

} // namespace dv
