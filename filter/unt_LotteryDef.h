#pragma once
// Records that filters hand to their callers: what a filter says about one bet, and the set of
// reference bets that batch fitting works on.
#include "unt_CurLotDef.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace dv {

// One reported line of an explanation.
struct TOneDebugResult {
    QString Caption;   // the condition line, or the tolerance line text
    QString Value;     // the value computed for the bet, as decimal text
    int32_t Verdict = 0; // 1 the line fails, 0 it passes
};

// What a filter says about one bet.
struct TDebugResult {
    QString FltName;
    QList<TOneDebugResult> Lines;
    QString Text;            // free text (older plug-ins only)
    int32_t ErrCount = 0;    // own count (raw, then 0/1 when the own range is on)
    int32_t SupErrCount = 0; // super count, likewise
    int32_t TotalCount = 0;  // the filter's count for the bet after tolerance
};

// Reference bets of batch fitting.
struct TBatFltSet {
    QStringList ChipList;      // the bets as texts, one per line
    TArrBinChipF Chips;        // the same bets as records, same order
    bool DeleteSup = false;    // leave outlying values out
    int64_t OverlayRate = 10000; // coverage share in 1/10000
    QString IssueMin;
    QString IssueMax;
    // The issue of each reference bet when the bets are draws of the history (same order as
    // Chips); empty for bets typed or imported by hand.
    QStringList Issues;
};

} // namespace dv
