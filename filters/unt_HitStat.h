#pragma once
// Hits of a stream of bets against a list of compounds: for each compound, how many bets share
// 0, 1, ... 7 numbers with it (front with front, back with back). One pass over the stream
// counts every compound, in chunks on all cores; the report rows of the hit statistics window
// are written from the counts.
#include "unt_FilterRun.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class TChipStreamBase;

namespace dv {

class IProgressSink;

// The records of an open bet stream, read with positioned reads of its file (Fetch may run on
// several threads at once). The count is the stream's own record counter.
class TOpenStreamSource : public IChipSource {
public:
    explicit TOpenStreamSource(const TChipStreamBase& stream);
    int64_t Count() const override { return FCount; }
    const TBinChipF* Fetch(int64_t first, size_t n, TBinChipF* buffer, QString& error) override;

private:
    const TChipStreamBase& FStream;
    int64_t FCount = 0;
};

class THitStat {
public:
    // Bets by shared numbers 0..7 (a record sharing more counts as 7).
    using THistogram = std::array<int64_t, 8>;

    struct TOptions {
        int Threads = 0;            // 0: all cores
        int ChunkRecords = 1 << 16; // records a worker reads at a time
    };

    // One pass over the source for every compound (64-bit masks). Progress is set in records
    // on the calling thread, which also polls cancel. False when cancelled (error empty) or when
    // a read failed (error says why); the counts are then incomplete.
    static bool Count(IChipSource& source, const std::vector<uint64_t>& compounds, std::vector<THistogram>& out,
                      IProgressSink& progress, QString& error, const TOptions& options);
    static bool Count(IChipSource& source, const std::vector<uint64_t>& compounds, std::vector<THistogram>& out,
                      IProgressSink& progress, QString& error) {
        return Count(source, compounds, out, progress, error, TOptions());
    }

    // sum(i x count[i]) / bets; 0 when there are no bets.
    static double Average(const THistogram& h, int64_t bets);
    // count x 100 / bets; 0 when there are no bets.
    static double Percent(int64_t count, int64_t bets);

    // The two head rows of the report table.
    static QString HeadRows();
    // The two rows of one compound, numbered `number`, over `bets` single bets.
    static QString CompoundRows(int number, const THistogram& h, int64_t bets);
    // The page: the template with "#caption#", "#content#" and "#updatetime#" replaced (each the
    // first time it occurs in the template; texts put in are not searched again). A template
    // without them (or an empty one) gives the content alone.
    static QString FillPage(const QString& templateText, const QString& caption, const QString& content,
                            const QString& updateTime);
};

} // namespace dv
