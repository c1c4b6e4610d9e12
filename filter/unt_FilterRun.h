#pragma once
// The run kernel: judges a stream of single bets with a prepared filter set and writes the kept
// and the rejected bets, each in input order. Chunks are read into reused buffers and judged on
// all cores, filter by filter over blocks of bets; each output file has a writer of its own that
// takes the chunks in order, so the output is byte for byte that of a one-thread run.
#include "unt_ChipStream_Base.h"
#include "unt_FilterFactory.h"
#include "unt_ProgressSink.h"

#include <QString>
#include <cstdint>

namespace dv {

// Gives the records of a run. Fetch may be called from several threads at once.
class IChipSource {
public:
    virtual ~IChipSource() = default;
    virtual int64_t Count() const = 0;
    // Records [first, first + n): the buffer (room for n records) filled, or a pointer into the
    // source's own memory; nullptr on a read error, with the reason in error.
    virtual const TBinChipF* Fetch(int64_t first, size_t n, TBinChipF* buffer, QString& error) = 0;
};

// Records held in memory by the caller.
class TMemoryChipSource : public IChipSource {
public:
    TMemoryChipSource(const TBinChipF* records, int64_t count) : FRecords(records), FCount(count) {}
    int64_t Count() const override { return FCount; }
    const TBinChipF* Fetch(int64_t first, size_t, TBinChipF*, QString&) override { return FRecords + first; }

private:
    const TBinChipF* FRecords;
    int64_t FCount;
};

// The records of a bet stream file, read with positioned reads (never mapped whole, so the
// memory of a run does not grow with the stream).
class TFileChipSource : public IChipSource {
public:
    TFileChipSource() = default;
    ~TFileChipSource() override;
    TFileChipSource(const TFileChipSource&) = delete;
    TFileChipSource& operator=(const TFileChipSource&) = delete;

    // Opens the file and checks its header against its size; false with ErrorText otherwise.
    bool Open(const QString& path);
    void Close();
    const TChipFileHead& Head() const { return FHead; }
    const QString& ErrorText() const { return FError; }

    int64_t Count() const override { return FHead.RecordCount; }
    const TBinChipF* Fetch(int64_t first, size_t n, TBinChipF* buffer, QString& error) override;

private:
    QString FPath;
    QString FError;
    TChipFileHead FHead;
    int FFd = -1;
};

// Receives blocks of records in order. The kept and the rejected sink of a run are written from
// two threads at once; each sink is called by one thread at a time.
class IChipSink {
public:
    virtual ~IChipSink() = default;
    // False when the records could not be stored (the run then stops with an error).
    virtual bool Append(const TBinChipF* records, size_t count) = 0;
};

// A bet stream file of single bets written beside its target: Finish puts the count in the
// head, Commit renames the file over the target, Cancel (or no Commit) leaves the target as it
// was. No sync to disk: the run's outputs are work files; the rename keeps the replacement whole.
class TChipFileSink : public IChipSink {
public:
    explicit TChipFileSink(const QString& path);
    ~TChipFileSink() override;
    bool Open();
    bool Append(const TBinChipF* records, size_t count) override;
    bool Finish();
    bool Commit();
    void Cancel();
    QString ErrorText() const { return FError; }

private:
    QString FTarget;
    QString FTemp;
    QString FError;
    int FFd = -1;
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
        int Threads = 0;               // 0: all cores; 1: the calling thread alone
        int ChunkRecords = 1 << 16;    // bets per chunk (read, judged and written as one)
        bool UseCountDepends = true;   // judge bets equal under a filter's dependency mask once
    };

    // The factory must be prepared (PrepareAll, on the GUI thread). Progress is reported and
    // cancel polled on the calling thread, in records judged. The leading filters that have a
    // worker copy are judged in blocks on all cores; the first one without (plug-ins, types
    // that are not thread-safe) and every filter after it run on the calling thread, bet by
    // bet in bet order, through the current-bet buffers.
    static TFilterRunResult Run(TFilterFactoryBase& factory, IChipSource& source, IChipSink& kept,
                                IChipSink& rejected, IProgressSink& progress, const TOptions& options);
    static TFilterRunResult Run(TFilterFactoryBase& factory, const TBinChipF* records, int64_t count,
                                IChipSink& kept, IChipSink& rejected, IProgressSink& progress,
                                const TOptions& options) {
        TMemoryChipSource source(records, count);
        return Run(factory, source, kept, rejected, progress, options);
    }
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
