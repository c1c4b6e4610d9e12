#include "TDisperseFilter.h"

#include "unt_AChipFunc.h"
#include "unt_LotFunc.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"

namespace dv {

TDisperseFilter::TDisperseFilter() {
    FltName = QStringLiteral("散度偏度过滤");
    Kind = 4;
}

TCommFltSet::TMeasure TDisperseFilter::MeasureOf(int itemId) const {
    if (itemId == 81) return TCommFltSet::Dispersion;
    if (itemId == 82) return TCommFltSet::Skew;
    return TCommFltSet::Zero;
}

bool TDisperseFilter::ReadsCurrentIssue() const {
    // From the lines, which stay when a preparation failed.
    for (const QString& line : Lines) {
        const QString body = line.trimmed().mid(2);
        if (MeasureOf(TLotFunc::GetIndexID(body.left(body.indexOf(u'|')))) == TCommFltSet::Skew) return true;
    }
    return false;
}

bool TDisperseFilter::LoadHistory(QString& why) {
    if (!ReadsCurrentIssue()) return true;
    // The skew compares with the draw before the current issue: without it the value means
    // nothing, so the filter is not run on an empty draw.
    const QString prev = TLotIssue::GetPrevIssue(::CurIssue);
    if (prev.isEmpty()) {
        why = QStringLiteral("注意：第 %1 期之前没有开奖记录，无法计算号码偏度！").arg(::CurIssue);
        return false;
    }
    const QString result = TLotIssue::GetResultByOffset(prev, 0, true);
    TBinChipD reference{};
    bool ok = !result.trimmed().isEmpty();
    if (ok) {
        try {
            TBinChipF chip;
            TAChipFunc::StrToBinChip(result, chip);
            TAChipFunc::BinChipToCodes(chip, reference);
            ok = FrontBitCount(ChipMask(chip)) == 5;
        } catch (const EConvertError&) {
            ok = false;
        }
    }
    if (!ok) {
        why = QStringLiteral("注意：第 %1 期开奖记录不完整，可能导致过滤出错！").arg(prev);
        return false;
    }
    for (TCommFltSet& c : Conds) c.Reference = reference;
    return true;
}

} // namespace dv
