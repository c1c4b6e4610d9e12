#pragma once
// What the result analysis counts, without the window:
//  - per front number, how many records of a range of the result contain it, with the bets,
//    single and compound records of the range;
//  - how many single bets of the result contain each combination of one, two or three front
//    numbers. Compound records count as the single bets they split into (a record of f front and
//    b back numbers puts C(f-k, 5-k) x C(b, 2) bets on each of its k-number combinations), so the
//    counts are those of the split result while the result itself is left as it is.
// Both are one pass over the stream on all cores.
#include "unt_ProgressSink.h"
#include "unt_StreamScan.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

class TChipStream;

namespace dv {

struct TCodeCounts {
    std::array<int64_t, 36> Counters{};  // index = front number 1..35
    int64_t TotalBets = 0;
    int64_t SingleRecords = 0;
    int64_t CompoundRecords = 0;
    int64_t Money() const { return TotalBets * 2; }
};

struct TComboCounts {
    int K = 0;
    std::vector<int64_t> Counts;  // in ascending (lexicographic) order of the combinations
    int64_t TotalBets = 0;        // single bets of the split result
};

class TResultAnlyse {
public:
    // The range of page one: record numbers from 1, inclusive. With all the whole stream;
    // otherwise a start of 0 or less becomes 1 and an end past the stream the last record. A start
    // or end that is not a whole number gives False and the message.
    static bool ReadRange(bool all, const QString& startText, const QString& endText, int64_t recordCount,
                          int64_t& first, int64_t& last, QString& message);
    static QString BadRangeText() { return QStringLiteral("对不起，请输入正确的统计范围（必须为整数数字）！"); }

    // Records first..last (from 1, inclusive; nothing when first > last).
    static TScanResult CountCodes(const TChipStream& s, int64_t first, int64_t last, TCodeCounts& out,
                                  IProgressSink& progress = NullProgress(), const TScanOptions& options = {});

    // k = 1, 2 or 3 over the whole stream.
    static TScanResult CountCombos(const TChipStream& s, int k, TComboCounts& out,
                                   IProgressSink& progress = NullProgress(), const TScanOptions& options = {});

    // Number of k-of-35 combinations (35, 595, 6545).
    static int ComboCount(int k);
    // The combinations' texts ("01 02 03"), in the order of TComboCounts::Counts.
    static const QStringList& ComboTexts(int k);

    // count x 100 / total as "%0.2f" ("0.00" for an empty total).
    static QString PercentText(int64_t count, int64_t total);

    // The export count: empty is 0; a text that is not a whole number of 0 or more gives False.
    static bool ReadExportCount(const QString& text, int& n);
    static QString BadExportCountText() { return QStringLiteral("对不起，请输入正确的导出条数（必须为整数数字）！"); }
};

} // namespace dv
