#pragma once
// Validation selection: how many other bets of the result share exactly k front numbers with
// a bet, and the fast variant (how many of its one-number swaps are in the result).
//
// The counts come from how often each 1- to 5-number front subset occurs in the result:
// A_s(i) = sum over the s-subsets S of bet i of (bets containing S) - 1 = sum over j != i of
// C(|i ∩ j|, s), and the exact counts e_k follow from A_5 .. A_1 by back substitution. No
// pair of bets is ever compared.
#include <array>
#include <cstdint>
#include <vector>

class TChipStream;

namespace dv {

class IProgressSink;

// c[k]: other bets sharing exactly k front numbers (k = 0..5).
using TNeighbourCounts = std::array<int32_t, 6>;

struct TShotCond {
    int k = 4;
    int64_t min = 0, max = 150;
};

class TValidate26Func {
public:
    // Front numbers must be five per record (single bets).
    static void CountNeighbours(const std::vector<uint64_t>& masks, std::vector<TNeighbourCounts>& out,
                                int threads = 0);
    // The plain pair loop, for checking the above on small results.
    static void CountNeighboursByPairs(const std::vector<uint64_t>& masks, std::vector<TNeighbourCounts>& out);
    // Distinct present front combinations that share exactly 4 numbers with each bet.
    static void CountSwapNeighbours(const std::vector<uint64_t>& masks, std::vector<int32_t>& out, int threads = 0);

    // Which bets pass the checked conditions (k ascending). tolerance: lower and upper count
    // of violated conditions a bet may have.
    static std::vector<uint8_t> StandardKeep(const std::vector<TNeighbourCounts>& counts,
                                             const std::vector<TShotCond>& conds, bool tolerance, int t1, int t2);

    // Rewrite the result keeping the passing bets in order; false when cancelled (result
    // unchanged). kept: the bets kept.
    static bool RunStandard(TChipStream& s, const std::vector<TShotCond>& conds, bool tolerance, int t1, int t2,
                            IProgressSink& progress, int64_t* kept = nullptr);
    static bool RunFast(TChipStream& s, int64_t min, int64_t max, IProgressSink& progress, int64_t* kept = nullptr);

    // Rank of a set of s front numbers (bits 0..34) among all s-subsets of 35.
    static int SubsetRank(uint64_t frontBits);
};

} // namespace dv
