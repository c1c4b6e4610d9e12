#pragma once
// The run kernel: judges a stream of single bets with a prepared filter set and writes the kept
// and the rejected bets, each in input order. Chunks are judged on all cores and joined in
// chunk order, so the output is byte for byte that of a one-thread run.
#include "unt_FilterFactory.h"
#include "unt_ProgressSink.h"

#include <QSaveFile>
#include <QString>
#include <cstdint>

namespace dv {

// Receives blocks of records in order.
class IChipSink {
public:
    virtual ~IChipSink() = default;
    // False when the records could not be stored (the run then stops with an error).
    virtual bool Append(const TBinChipF* records, size_t count) = 0;
};

// A bet stream file of single bets written beside its target: Finish puts the count in the
// head, Commit renames the file over the target, Cancel (or no Commit) leaves the target as it was.
class TChipFileSink : public IChipSink {
public:
    explicit TChipFileSink(const QString& path);
    bool Open();
    bool Append(const TBinChipF* records, size_t count) override;
    bool Finish();
    bool Commit();
    void Cancel();
    QString ErrorText() const;

private:
    QSaveFile FFile;
    int64_t FCount = 0;
};

struct TFilterRunResult {
    bool Ok = false;        // the run went to the end and everything was written
    bool Cancelled = false;
    QString Error;          // set when neither Ok nor Cancelled
    int64_t Kept = 0;
    int64_t Rejected = 0;
};

class TFilterRun {
public:
    struct TOptions {
        int Threads = 0;            // 0: all cores; 1: the calling thread alone
        int ChunkRecords = 1 << 16; // bets per chunk
    };

    // The factory must be prepared (PrepareAll, on the GUI thread). Progress is reported and
    // cancel polled on the calling thread, in records judged. Filters without a worker copy
    // (plug-ins, types that are not thread-safe) and every filter after them in the list run
    // on the calling thread, in bet order.
    static TFilterRunResult Run(TFilterFactoryBase& factory, const TBinChipF* records, int64_t count,
                                IChipSink& kept, IChipSink& rejected, IProgressSink& progress,
                                const TOptions& options);
    static TFilterRunResult Run(TFilterFactoryBase& factory, const TBinChipF* records, int64_t count,
                                IChipSink& kept, IChipSink& rejected, IProgressSink& progress) {
        return Run(factory, records, count, kept, rejected, progress, TOptions());
    }

    // Bet stream files: the input must hold single bets. Both outputs are written to temporary
    // files and replace keptPath and rejectedPath only when the whole run succeeded, so a
    // cancel or an error leaves every file as it was (keptPath may be the input file itself).
    static TFilterRunResult RunFile(TFilterFactoryBase& factory, const QString& inputPath,
                                    const QString& keptPath, const QString& rejectedPath,
                                    IProgressSink& progress, const TOptions& options);
    static TFilterRunResult RunFile(TFilterFactoryBase& factory, const QString& inputPath,
                                    const QString& keptPath, const QString& rejectedPath,
                                    IProgressSink& progress) {
        return RunFile(factory, inputPath, keptPath, rejectedPath, progress, TOptions());
    }
};

} // namespace dv
