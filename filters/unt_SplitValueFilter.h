#pragma once
// Types whose condition values are a part read from the front numbers plus a part read from
// the back numbers (hit counts, position agreements). After a split the 66 back pairs of a
// front follow each other: the run computes the front parts once per front and only the back
// parts per bet. A Cond supplies, beside the engine's Value and Marks,
//     int64_t FrontValue(const TBet& bet) const;  // reads the front numbers only
//     int64_t BackValue(const TBet& bet) const;   // reads the back numbers only
// with Value = FrontValue + BackValue for every single bet (5 + 2 numbers); other bets go
// through Value.
#include "unt_LineFilter.h"

namespace dv {

template <class Cond>
class TSplitValueFilterOf : public TLineFilterOf<Cond> {
public:
    void CheckBlock(const uint64_t* masks, size_t n, int32_t* own, int32_t* super) override {
        const size_t k = this->Conds.size();
        if (k == 0 || k > kMaxConds) {
            TLineFilterOf<Cond>::CheckBlock(masks, n, own, super);
            return;
        }
        int64_t fronts[kMaxConds];
        uint64_t front = ~uint64_t(0);
        for (size_t i = 0; i < n; ++i) {
            const uint64_t m = masks[i];
            const TBet bet(m);
            if (FrontBitCount(m) != 5 || BackBitCount(m) != 2) {
                this->CheckBet(bet, own[i], super[i]);
                front = ~uint64_t(0);
                continue;
            }
            if ((m & kFrontMaskBits) != front) {
                front = m & kFrontMaskBits;
                for (size_t c = 0; c < k; ++c) fronts[c] = this->Conds[c].FrontValue(bet);
            }
            int32_t o = 0, s = 0;
            for (size_t c = 0; c < k; ++c) {
                const unsigned mk = this->Conds[c].Marks(fronts[c] + this->Conds[c].BackValue(bet));
                o += int32_t(mk & kOwnMark);
                s += int32_t((mk & kSuperMark) >> 1);
                if (this->FStopsEarly && (mk & kOwnMark) && this->IsErrExceeded(o)) break;
            }
            own[i] = o;
            super[i] = s;
        }
    }

protected:
    static constexpr size_t kMaxConds = 64;
    TSplitValueFilterOf() = default;
    TSplitValueFilterOf(const TSplitValueFilterOf&) = default;
};

// The hits of a compound, split by zone.
struct THitParts {
    uint64_t Compound = 0;
    int64_t FrontValue(const TBet& bet) const { return PopCount64(bet.Front() & Compound); }
    int64_t BackValue(const TBet& bet) const { return PopCount64(bet.Back() & Compound); }
};

} // namespace dv
