#pragma once
// The report builders that only the history statistics window has: stored missing counts and
// their sums, pairing matrices and co-occurrence lists, remainder tables, and the small maps of
// every draw (square row-column layout and spiral).
#include "unt_StatReport.h"

namespace dv {

class THisStatReport : public TStatReport {
public:
    // FL_KJStat is brought up to date first; False with LastError() on a database error.
    bool BuildMissTable(bool back, QString& rows);
    // Reads the stored rows as they are.
    bool BuildMissSumTable(QString& rows);
    void BuildFrontPairMatrix(bool withBack, QString& rows);
    void BuildBackPairMatrix(QString& rows);
    void BuildFrontTogetherTable(bool withBack, QString& rows);
    void BuildBackTogetherTable(QString& rows);
    // Front numbers per remainder of the divisor (1 or more).
    void BuildRemainderTable(int divisor, bool withBack, QString& rows);
    void BuildRowColMap(bool withBack, QString& rows);
    void BuildSpiralMap(bool withBack, QString& rows);
};

} // namespace dv
