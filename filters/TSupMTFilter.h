#pragma once
// "超级媒体过滤": per media line a compound with a hit range and a wider tolerance range, kept
// or removed. A line failing its hit range counts once in the own count and, failing its
// tolerance range too, once in the super count.
// Line: "Y" (active) or "n" | media name | compound | hit min "-" hit max | tolerance min "-"
// tolerance max | "保留" or "删除". Example: Y|体坛周报|03 08 12 19 27 31 + 05 09|2-4|0-6|保留
// A condition text shorter than 500 characters holding ".slm" after its first character names
// a media file (relative paths below the program folder) whose text is read at preparation.
#include "unt_SplitValueFilter.h"

namespace dv {

struct TSupMTCond : TLineCond, THitParts {
    bool Delete = false;
    int32_t HitMin = 0, HitMax = 0, TolMin = 0, TolMax = 0;
    int64_t Value(const TBet& bet) const { return PopCount64(bet.Mask() & Compound); }
    unsigned Marks(int64_t hits) const {
        const bool in = hits >= HitMin && hits <= HitMax;
        if (in != Delete) return 0;
        const bool inTol = hits >= TolMin && hits <= TolMax;
        return kOwnMark | (inTol == Delete ? kSuperMark : 0u);
    }
    int32_t Verdict(unsigned marks) const { return (marks & kSuperMark) ? 2 : (marks & kOwnMark) ? 1 : 0; }
};

class TSupMTFilter : public TSplitValueFilterOf<TSupMTCond> {
public:
    TSupMTFilter();
    DV_FILTER_CLONE(TSupMTFilter)
    // Its setting dialog (dialogs/TfrmFltSupMedia).
    bool EditSettings() override;

    // The media file the condition text names, or empty.
    static QString MediaFileOf(const QString& conditionText);
    bool ParseToleranceLines() override;

protected:
    TSupMTFilter(const TSupMTFilter&) = default;
    bool CompileLine(int index, const QString& line, QString& why) override;
};

} // namespace dv
