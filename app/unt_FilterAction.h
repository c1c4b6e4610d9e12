#pragma once
// The filter run of the main window without the window: the result's compounds are split in a
// copy, the copy is judged by the prepared filter set on the run kernel, and the kept bets
// replace the result while the rejected ones go to the filtered-out file. Nothing replaces the
// result or the filtered-out file before the whole run has succeeded, so a cancel or an error
// leaves both as they were.
#include "unt_FilterRun.h"

#include <QString>
#include <cstdint>

class TChipStream;

namespace dv {

class TFilterFactoryBase;

class TFilterAction {
public:
    enum class TOutcome { Done, Cancelled, Failed };

    struct TResult {
        TOutcome Outcome = TOutcome::Failed;
        QString Message;       // the text for the user
        int64_t Kept = 0;
        int64_t Rejected = 0;
    };

    // result: the current result stream; tempPath: where the copy of the result goes
    // ("~TempTZ.tmp"); fltPath: the filtered-out file ("~FltTZ.tmp"); countBefore: the total
    // as the window shows it before the run (it goes into the summary as it stands).
    static TResult Run(TChipStream& result, TFilterFactoryBase& factory, const QString& tempPath,
                       const QString& fltPath, IProgressSink& progress, const QString& countBefore,
                       const TFilterRun::TOptions& options = TFilterRun::TOptions());

    // The summary of a successful run.
    static QString SummaryText(const QString& countBefore, int64_t countAfter);
    static QString CancelledText();
    static QString FailedText(const QString& reason);
};

} // namespace dv
