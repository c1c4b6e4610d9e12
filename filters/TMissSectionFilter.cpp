/*
 * Counts the numbers at chosen positions whose missing count lies between two bounds, and judges a
 * bet by that count. CompileLine stores the bounds and positions, LoadHistory reads the missing
 * counts for the current issue and hands them to each condition, and SetState boils them down to
 * the bits that Value tests. Value therefore needs a successful load first. Batch fitting leaves
 * this state aside and measures each reference bet against the counts before its own issue, held
 * in FFitStates.
 */
#include "TMissSectionFilter.h"

#include "unt_AChipFunc.h"
#include "unt_CatalogueLines.h"
#include "unt_LotFunc.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"


namespace dv {

namespace {
const QString kIncomplete = QStringLiteral("对不起，历史开奖号码不完整，请检查！");
const QString kIncompleteHint =
    QStringLiteral("提示：您可以通过[在线升级]获取最新的开奖结果，或者在数据维护中录入最新的开奖结果！");

std::span<const int32_t> FrontSpan(const TMissState& s) { return {s.Front.data() + 1, 35}; }
std::span<const int32_t> BackSpan(const TMissState& s) { return {s.Back.data() + 1, 12}; }
} // namespace

// Front number n goes to bit n - 1 and back number n to bit 39 + n, so back 1 is bit 40; both
// bounds are included. The zone flags depend on Mask alone but are set only here.
void TMissSectionCond::SetState(const TMissState& state) {
    InRange = 0;
    for (int n = 1; n <= 35; ++n)
        if (state.Front[size_t(n)] >= Lower && state.Front[size_t(n)] <= Upper) InRange |= uint64_t(1) << (n - 1);
    for (int n = 1; n <= 12; ++n)
        if (state.Back[size_t(n)] >= Lower && state.Back[size_t(n)] <= Upper) InRange |= uint64_t(1) << (39 + n);
    FrontAll = Mask[0] && Mask[1] && Mask[2] && Mask[3] && Mask[4];
    FrontNone = !(Mask[0] || Mask[1] || Mask[2] || Mask[3] || Mask[4]);
    BackAll = Mask[5] && Mask[6];
    BackNone = !(Mask[5] || Mask[6]);
}

// The bit count needs at most five front and two back numbers, because beyond that it would take
// in numbers outside the seven positions the loop looks at.
int64_t TMissSectionCond::Value(const TBet& bet) const {
    const uint64_t m = bet.Mask();
    // Whole zones by bit count; single positions by the bet's numbers.
    if ((FrontAll || FrontNone) && (BackAll || BackNone) && FrontBitCount(m) <= 5 && BackBitCount(m) <= 2)
        return PopCount64(m & InRange & ((FrontAll ? kFrontMaskBits : 0) | (BackAll ? kBackMaskBits : 0)));
    const TBinChipD& codes = bet.Codes();
    int n = 0;
    for (int i = 0; i < 7; ++i) {
        // An empty position holds 0 and would make the front shift negative.
        if (!Mask[size_t(i)] || codes[i] == 0) continue;
        const int bit = i < 5 ? codes[i] - 1 : 39 + codes[i];
        n += (InRange >> bit) & 1u;
    }
    return n;
}

// Works from the given state instead of InRange, so fitting can use another state for each bet.
int64_t TMissSectionCond::ValueFor(const TBinChipD& codes, const TMissState& state) const {
    return TLotFunc::CountMissInRange(codes, FrontSpan(state), BackSpan(state), Lower, Upper, Mask);
}

TMissSectionFilter::TMissSectionFilter() { FltName = QStringLiteral("遗漏区间过滤"); }

bool TMissSectionFilter::CompileLine(int index, const QString& line, QString& why) {
    const int bar = int(line.indexOf(u'|'));
    if (bar < 6) {
        why = QStringLiteral("“|”前面必须是 7 位的号码位选择。");
        return false;
    }
    TMissSectionCond c;
    c.Caption = line;
    c.LineIndex = index;
    c.Mask = PosMask(line.left(bar));
    const QString rest = line.mid(bar + 1, 500);
    const int colon = int(rest.indexOf(u':'));
    // For YYYYYnn|0-8:2,3 the range is 0-8, giving Lower 0 and Upper 8; without a colon the whole
    // rest is tried as the range first.
    const QString range = colon < 0 ? rest : rest.left(colon);
    const int dash = int(range.indexOf(u'-'));
    if (dash < 0 || !ToInt(range.left(dash), c.Lower) || !ToInt(range.mid(dash + 1), c.Upper)) {
        why = QStringLiteral("遗漏区间“%1”必须写成 下限-上限。").arg(range);
        return false;
    }
    if (colon < 0) {
        why = QStringLiteral("缺少“:”和保留个数。");
        return false;
    }
    c.Counts = CountSet(rest.mid(colon + 1));
    c.Depends = MaskReadsBack(c.Mask) ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

bool TMissSectionFilter::PrepareForIssue() {
    // LoadHistory looks at this flag while Prepare runs, so it must be lowered again for ordinary
    // preparations to show their warning.
    FForIssue = true;
    const bool ok = Prepare();
    FForIssue = false;
    return ok;
}

bool TMissSectionFilter::LoadHistory(QString& why) {
    FState = TMissState{};
    if (!TLotIssue::LoadMissCounts(CurIssue, FState.Front, FState.Back, !FForIssue)) {
        if (!FForIssue) TShareFunc::ShowWarningBox(kIncomplete + QStringLiteral("\r\n") + kIncompleteHint);
        why = kIncomplete;
        return false;
    }
    for (TMissSectionCond& c : Conds) c.SetState(FState);
    return true;
}

int32_t TMissSectionFilter::BatchFitConditions(QStringList& lines, TBatFltSet& set) {
    // Each reference bet must be a draw with its issue (bets typed by hand have none).
    bool ok = !set.Chips.empty() && set.Issues.size() == qsizetype(set.Chips.size());
    std::vector<TMissState> states;
    if (ok) TLotIssue::RebuildKJStat(false);
    for (size_t k = 0; ok && k < set.Chips.size(); ++k) {
        const QString issue = set.Issues[qsizetype(k)].trimmed();
        TMissState s;
        // The state going into the issue; the very first draw starts from nothing missed.
        if (!TLotIssue::LoadMissCounts(issue, s.Front, s.Back, false) && !TLotIssueOne::GetPrevIssue(issue).isEmpty())
            ok = false;
        // One state per bet in the same order, since FitHistogram pairs them by index.
        states.push_back(s);
    }
    if (!ok) {
        TShareFunc::ShowInfoBox(QStringLiteral("遗漏区间过滤只能按历史开奖号码设置：每一期开奖号码按该期之前的遗漏值统计。\r\n"
                                               "指定的号码没有期号，或者历史开奖数据不完整，本次未更新任何过滤条件。"));
        return 0;
    }
    FFitStates = std::move(states);
    const int32_t n = TLineFilter::BatchFitConditions(lines, set);
    FFitStates.clear();
    return n;
}

bool TMissSectionFilter::FitHistogram(int i, const TBatFltSet& set, std::vector<int32_t>& histogram) {
    if (FFitStates.size() != set.Chips.size()) return false;
    const TMissSectionCond& c = Conds[size_t(i)];
    for (size_t k = 0; k < set.Chips.size(); ++k) {
        TBinChipD codes;
        TAChipFunc::BinChipToCodes(set.Chips[k], codes);
        const int64_t v = c.ValueFor(codes, FFitStates[k]);
        // Seven positions give values 0 to 7, matching the eight buckets of FitSpec; a value
        // outside the histogram is left uncounted.
        if (v >= 0 && v < int64_t(histogram.size())) ++histogram[size_t(v)];
    }
    return true;
}

} // namespace dv
