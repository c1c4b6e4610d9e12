/*
 * Fails bets that repeat the indicator value of an earlier draw. Compiling a line finds the
 * indicator, picks the draw from the history and stores its value as Past, which each bet's value
 * is later compared with. The history is loaded once and shared by the lines until the conditions
 * are cleared.
 */
#include "THisItemFilter.h"

#include "unt_AChipFunc.h"
#include "unt_CatalogueLines.h"
#include "unt_LotFunc.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"

namespace dv {

int64_t THisItemCond::Value(const TBet& bet) const { return TLotFunc::GetChipIndexValue(Id, bet.Codes(), false); }

THisItemFilter::THisItemFilter() { FltName = QStringLiteral("历史指标排除过滤"); }

void THisItemFilter::ClearConditions() {
    TLineFilterOf<THisItemCond>::ClearConditions();
    // The history belongs to one current issue; keeping it would make the next preparation count
    // back from the wrong draw.
    FHistory.clear();
    FHistoryRead = false;
}

bool THisItemFilter::PrepareForIssue() {
    // CompileLine looks at this flag before it shows the warning box, so it has to be set before
    // Prepare and reset afterwards.
    FQuiet = true;
    const bool ok = Prepare();
    FQuiet = false;
    return ok;
}

bool THisItemFilter::CompileLine(int index, const QString& line, QString& why) {
    const int colon = int(line.indexOf(u':'));
    if (colon < 1) {
        why = QStringLiteral("必须写成 G期数:指标名称。");
        return false;
    }
    THisItemCond c;
    c.Caption = line;
    c.LineIndex = index;
    const QString name = line.mid(colon + 1, 500);
    c.Id = TLotFunc::GetIndexID(name);
    if (c.Id < 0) {
        why = QStringLiteral("没有名为“%1”的指标。").arg(name);
        return false;
    }
    int32_t n = 0;
    // Takes the text between the leading letter and ":"; for G0 the colon is at 2 and one
    // character, "0", is read.
    if (!ParseInt32(line.mid(1, colon - 1), n)) {
        why = QStringLiteral("期数“%1”不是整数。").arg(line.mid(1, colon - 1));
        return false;
    }
    if (!FHistoryRead) {
        FHistory = SplitTextLines(TLotIssueOne::GetResultsBeforeDesc(CurIssue));
        FHistoryRead = true;
    }
    // Index 0 is the newest draw, so with 50 draws n may run from 0 to 49.
    if (n < 0 || n >= FHistory.size()) {
        why = QStringLiteral("第 %1 期之前没有这么多期开奖记录。").arg(CurIssue);
        return false;
    }
    const QString draw = FHistory[n].trimmed();
    if (draw.isEmpty()) {
        if (!FQuiet)
            TShareFunc::ShowWarningBox(QStringLiteral("对不起，历史开奖号码不完整，请检查！\r\n"
                                                  "提示：您可以通过[在线升级]获取最新的开奖结果，或者在数据维护中录入最新的开奖结果！"));
        why = QStringLiteral("对不起，历史开奖号码不完整，请检查！");
        return false;
    }
    uint64_t mask = 0;
    if (!TCatalogueLines::BetMask(draw, mask, why)) return false;
    TBinChipD codes;
    TAChipFunc::MaskToCodes(mask, codes);
    // Uses the same call and flag as Value, so that the past value and a bet's value are
    // comparable.
    c.Past = TLotFunc::GetChipIndexValue(c.Id, codes, false);
    c.Depends = kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
