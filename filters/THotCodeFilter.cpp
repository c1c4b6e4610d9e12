/*
 * Limits how many hot, warm or cold numbers a bet holds. The opening line sets the number of draws
 * to count, and each later line names a class and its range. A class is looked up when a line
 * first needs it and then reused, so several lines of one class share the same numbers.
 */
#include "THotCodeFilter.h"

#include "unt_CatalogueLines.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"

namespace dv {

THotCodeFilter::THotCodeFilter() { FltName = QStringLiteral("冷温热号过滤"); }

void THotCodeFilter::ClearConditions() {
    TLineFilterOf<THotCodeCond>::ClearConditions();
    // Drops the class numbers, since they depend on the current issue and on the draw count.
    FHave.fill(0);
    FClass.fill(0);
}

bool THotCodeFilter::CompileLine(int index, const QString& line, QString& why) {
    if (index == 0) {
        if (!ParseInt32(line.mid(4), FDraws)) {
            why = QStringLiteral("统计期数必须写成 LWR:期数。");
            return false;
        }
        return true;
    }
    const int colon = int(line.indexOf(u':'));
    const QString code = colon < 1 ? QString() : line.left(colon).toUpper();
    // Factors in tenths of the average frequency: hot from 1.5, warm 0.5 to 1.5, cold below 0.5.
    static const struct {
        const char* Code;
        int Hi, Lo;
    } kClasses[3] = {{"RH", 10000, 15}, {"WH", 15, 5}, {"LH", 5, 0}};
    int k = 0;
    while (k < 3 && code != QLatin1String(kClasses[k].Code)) ++k;
    if (k == 3) {
        why = QStringLiteral("必须以 RH（热号）、WH（温号）或 LH（冷号）加“:”开头。");
        return false;
    }
    THotCodeCond c;
    c.Caption = line;
    c.LineIndex = index;
    if (!TCatalogueLines::TildeRange(line.mid(colon + 1), 10, c.Min, c.Max, why)) return false;
    if (!FHave[size_t(k)]) {
        const QString numbers = TLotIssue::GetHotCodes(CurIssue, FDraws, kClasses[k].Hi, kClasses[k].Lo);
        if (!TCatalogueLines::BetMask(numbers, FClass[size_t(k)], why)) return false;
        // Set only after the numbers were read, so a failed lookup is not taken for a finished
        // one.
        FHave[size_t(k)] = 1;
    }
    // Value counts over the whole bet mask, so back bits are removed here to keep back numbers out
    // of the count.
    c.Numbers = FClass[size_t(k)] & kFrontMaskBits;
    c.Depends = kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
