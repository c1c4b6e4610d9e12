#pragma once
// Shrinking an existing result in place: the greedy cover drops bets close to kept ones, the
// matrix cover keeps wheel lines that stand in for the result's bets.
#include "unt_ProgressSink.h"

#include <QString>
#include <cstdint>

class TChipStream;

class TShrinkUnit {
public:
    // fileName is the current-result work file; both covers work on the stream handed in.
    // Bets (-1 when cancelled: the stream is untouched then).
    static int64_t ShrinkByGreedyCover(TChipStream& stream, const QString& fileName, int distance,
                                       dv::IProgressSink& progress = dv::NullProgress());
    static int64_t ShrinkByMatrixCover(TChipStream& stream, const QString& fileName, int m,
                                       dv::IProgressSink& progress = dv::NullProgress());
    // Single-bet candidates over the numbers of unionText written to fileName: every 5 of those
    // numbers lie within m numbers of some candidate. Bets, 0 when none, -1 when cancelled;
    // error gets the reason.
    static int64_t BuildStandardShrink(const QString& unionText, const QString& fileName, int m,
                                       dv::IProgressSink& progress = dv::NullProgress(), QString* error = nullptr);
};
