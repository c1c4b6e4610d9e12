#pragma once
// Wheel-matrix files ("Matrix\S{K}\C{n}S{N}E{M}.db"): naming, reading, checking and making them.
//
// A wheel over n numbers is a list of lines of K indexes (1..n) such that every N-subset of the
// n numbers meets some line in at least M numbers. Inside the program a line is a 64-bit mask
// of its indexes (index i is bit i-1).
#include "unt_ProgressSink.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace dv {

struct TWheelKey {
    int K = 0; // indexes per line
    int n = 0; // numbers the wheel is laid over
    int N = 0; // drawn among the n ...
    int M = 0; // ... guarantees a line holding M of them
    bool operator==(const TWheelKey&) const = default;
};

// Knobs of the search; the defaults are what the program uses. The result depends only on the
// key and these values, never on timing or the number of cores.
struct TWheelSearchOptions {
    int Chains = 8;              // independent searches, the smallest wheel wins
    int AnnealChains = 4;        // the first ones anneal, the others weigh uncovered subsets
    double WorkPerChain = 0.8e9; // upper bound of one chain's work (roughly a second per 1e9)
    double WorkPerTarget = 4e5;  // ... and of the work per subset to cover (0: no such bound)
    double StepFactor = 1e5;     // an annealing step gives up after this many moves per line...
    double StepMinMoves = 2e5;   // ... but not before this many
    int GreedyCandidates = 24;
    std::vector<uint64_t> Start; // a wheel to start from instead of the greedy one (if it covers)
};

class TWheelMatrix {
public:
    static constexpr int kMaxNumbers = 35;
    // Largest target count the generator takes on (memory and time stay reasonable).
    static constexpr uint64_t kMaxTargets = 16'000'000;

    // "Matrix\S5\C10S5E4.db"
    static QString RelativeName(const TWheelKey& key);
    // Where the program keeps the file (program folder) and where the build put the shipped copy.
    static QString UserPath(const TWheelKey& key);
    static QString ShippedPath(const TWheelKey& key);
    // An existing file for the key (the program folder first, then the shipped data); empty if none.
    static QString Locate(const TWheelKey& key);

    // Whether a wheel with this key can exist at all (and is small enough to be made here).
    static bool Feasible(const TWheelKey& key, QString* why = nullptr);

    // Makes a wheel; empty when infeasible or cancelled (cancelled tells which). Progress goes to
    // the sink, whose Cancelled() is polled from the calling thread while worker threads search.
    static std::vector<uint64_t> Generate(const TWheelKey& key, IProgressSink* progress = nullptr,
                                          bool* cancelled = nullptr,
                                          const TWheelSearchOptions& options = {});

    // Exhaustive check over every N-subset (a bitset of covered subsets); why says what failed.
    static bool Verify(const std::vector<uint64_t>& lines, const TWheelKey& key, QString* why = nullptr);

    // File text: one line per wheel line, K two-digit fields, CR LF; note (if any) follows the
    // fields of the first line after a blank, where readers ignore it.
    static QByteArray Format(const std::vector<uint64_t>& lines, const QByteArray& note = {});

    // Reads and checks every line before returning any: K two-digit fields, each 1..n, no index
    // twice. Blank lines are skipped. On failure badLine is the 1-based line and reason says why.
    static bool Parse(const QByteArray& bytes, int K, int n, std::vector<uint64_t>* lines,
                      int* badLine = nullptr, QString* reason = nullptr);

    enum class TEnsure { Ok, Infeasible, Cancelled, Failed };
    // The file for the key: found, or generated (with progress and cancel) and kept in the
    // program folder. path gets the file, error a message on failure.
    static TEnsure Ensure(const TWheelKey& key, IProgressSink* progress, QString* path,
                          QString* error = nullptr);

    // Every (K, N, M) that the bet page can ask for: the standard shrink (K 5), the compound
    // shrink (K 6-8), each also with one or two bankers (K, N and M less by the banker count).
    static std::vector<std::array<int, 3>> OfferedKinds();

    // The N-subsets a line of K covers (used by the search, the check and the tests).
    static uint64_t LineCoverage(int K, int n, int N, int M);
    static uint64_t Binomial(int n, int k);
};

} // namespace dv
