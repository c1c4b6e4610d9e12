/*
 * Supplies the grouped item filter with the missing counts for the current issue. LoadHistory
 * reads them once and copies them into every compiled condition, where Value uses them.
 */
#include "TCodeMissSumFilter.h"

#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"

namespace dv {

TCodeMissSumFilter::TCodeMissSumFilter() {
    FltName = QStringLiteral("遗漏总值过滤");
    Kind = 3;
}

// The flag is off only while Prepare runs, so a LoadHistory call within it reads the statistics
// without updating them first; it is restored whatever Prepare returns.
bool TCodeMissSumFilter::PrepareForIssue() {
    FUpdateStats = false;
    const bool ok = Prepare();
    FUpdateStats = true;
    return ok;
}

bool TCodeMissSumFilter::LoadHistory(QString& why) {
    // Read once here, with the statistics table brought up to date first; never per bet.
    TFrontCounters front;
    TBackCounters back;
    if (!TLotIssue::LoadMissCounts(::CurIssue, front, back, FUpdateStats)) {
        why = QStringLiteral("对不起，历史开奖号码不完整，请检查！\r\n"
                             "提示：您可以通过[在线升级]获取最新的开奖结果，或者在数据维护中录入最新的开奖结果！");
        return false;
    }
    for (TCommFltSet& c : Conds) {
        // The counters are indexed by number and their slot 0 is skipped, so number 1 lands at
        // index 0.
        std::copy(front.begin() + 1, front.end(), c.FrontMiss.begin());
        std::copy(back.begin() + 1, back.end(), c.BackMiss.begin());
    }
    return true;
}

} // namespace dv
