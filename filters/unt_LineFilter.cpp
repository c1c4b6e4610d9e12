/*
 * Holds the common part of filters whose text is a list of lines, each compiled into conditions.
 * Preparation separates the tolerance lines, compiles the remaining ones, loads the history and
 * works out which numbers the answers depend on; a failure leaves a reason in FPrepareError and no
 * conditions. The prepared conditions then serve to explain a bet, count its errors or fit their
 * value ranges to reference bets. The readers at the end turn text fields into sets and masks for
 * the line compilers.
 */
#include "unt_LineFilter.h"

#include "unt_ShareFunc.h"

#include <QCursor>
#include <QGuiApplication>
#include <bit>
#include <exception>

namespace dv {

namespace {
// The hourglass while batch fitting, where there is a GUI.
class TWaitCursor {
public:
    // The cast gives null without an application object or with a console one, and override
    // cursors need a GUI application.
    TWaitCursor() : FOn(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (FOn) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~TWaitCursor() {
        if (FOn) QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time and undo an override set by someone else.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    bool FOn;
};
} // namespace

// Runs the base parser first, then derives the number of tolerance lines as all lines minus those
// left in Lines: 5 lines with 3 left give 2. Blank text gets its own message, ahead of the one for
// tolerance lines alone.
bool TLineFilter::ParseToleranceLines() {
    FPrepareError.clear();
    FToleranceLines = 0;
    const bool ok = TSupFilter::ParseToleranceLines();
    if (FltText.trimmed().isEmpty()) {
        FPrepareError = QStringLiteral("没有设置过滤条件。");
        return false;
    }
    const QString text = FltText.contains(u';') ? UnpackCondText(FltText) : FltText;
    FToleranceLines = int(SplitTextLines(text).size() - Lines.size());
    if (!ok) FPrepareError = QStringLiteral("只有容错设置，没有过滤条件。");
    return ok;
}

void TLineFilter::Fail(int lineIndex, const QString& why) {
    const QString line = lineIndex >= 0 && lineIndex < Lines.size() ? Lines[lineIndex] : QString();
    FPrepareError = QStringLiteral("第%1行“%2”：%3").arg(lineIndex + FToleranceLines + 1).arg(line, why);
}

bool TLineFilter::PrepareConditions() {
    ClearConditions();
    FFrontConds.clear();
    FBackConds.clear();
    // Stands for all numbers until preparation succeeds, so after a failure no narrower dependency
    // is claimed.
    FDepends = kChipAllBits;
    FStopsEarly = StopsEarly();
    if (!ParseToleranceLines()) return false;
    // The handlers below use this index to tell an error in a line from one outside the lines; -1
    // means no line.
    int at = -1;
    try {
        for (at = 0; at < Lines.size(); ++at) {
            QString why;
            if (!CompileLine(at, Lines[at], why)) {
                Fail(at, why.isEmpty() ? QStringLiteral("格式不正确。") : why);
                ClearConditions();
                return false;
            }
        }
        // After the loop the index is one past the last line, and a failure while loading history
        // would otherwise be reported for a line that does not exist.
        at = -1;
        QString why;
        if (!LoadHistory(why)) {
            FPrepareError = why.isEmpty() ? QStringLiteral("历史开奖数据不可用。") : why;
            ClearConditions();
            return false;
        }
    } catch (const std::exception& e) {
        // A reader deep down may throw on a field it cannot convert: the text is invalid.
        const QString why = QStringLiteral("格式不正确（%1）。").arg(QString::fromUtf8(e.what()));
        if (at >= 0) Fail(at, why);
        else FPrepareError = why;
        ClearConditions();
        return false;
    } catch (...) {
        if (at >= 0) Fail(at, QStringLiteral("格式不正确。"));
        else FPrepareError = QStringLiteral("过滤条件无法读取。");
        ClearConditions();
        return false;
    }
    // The front bits are widened to the whole front even if a condition reads only some or none of
    // them; back bits are added as the conditions report them.
    uint64_t depends = 0;
    for (int i = 0; i < ConditionCount(); ++i) depends |= Condition(i).Depends;
    // A filter without conditions answers the same for every bet.
    FDepends = (depends & ~kFrontMaskBits) ? (depends | kFrontMaskBits) : kFrontMaskBits;
    // Sorts the conditions by whether they read anything beyond the front numbers. A filter that
    // stops early leaves both lists empty.
    if (!FStopsEarly) {
        for (int i = 0; i < ConditionCount(); ++i)
            ((Condition(i).Depends & ~kFrontMaskBits) ? FBackConds : FFrontConds).push_back(i);
    }
    return true;
}

// Counts come on top of what the base call put into the result. Unmarked conditions are listed
// only with showAll. With 2 own and 1 super error the total is 3, or 1 when CountAsOne is set.
void TLineFilter::ExplainBet(const TBet& bet, bool showAll, TDebugResult& result) {
    TSupFilter::ExplainBet(bet, showAll, result);
    for (int i = 0; i < ConditionCount(); ++i) {
        const int64_t v = ConditionValue(i, bet);
        const unsigned m = ConditionMarks(i, v);
        if (m & kOwnMark) ++result.ErrCount;
        if (m & kSuperMark) ++result.SupErrCount;
        if (m || showAll)
            result.Lines.append(TOneDebugResult{Condition(i).Caption, ConditionValueText(i, v), ConditionVerdict(i, m)});
    }
    const int64_t sum = int64_t(result.ErrCount) + result.SupErrCount;
    result.TotalCount = (sum > 1 && CountAsOne) ? 1 : int32_t(std::min<int64_t>(sum, INT32_MAX));
}

// Adds the marks without branching, which relies on kOwnMark being bit 0 and kSuperMark bit 1.
// Must use the same marks as ExplainBet, or the explanation would contradict the count.
void TLineFilter::CountBetErrors(const TBet& bet, int32_t& own, int32_t& super) {
    own = 0;
    super = 0;
    for (int i = 0; i < ConditionCount(); ++i) {
        const unsigned m = ConditionMarks(i, ConditionValue(i, bet));
        own += int32_t(m & kOwnMark);
        super += int32_t((m & kSuperMark) >> 1);
    }
}

bool TLineFilter::EditSettings() {
    TShareFunc::ShowInfoBox(QStringLiteral("【") + FltName + QStringLiteral("】的设置窗口在当前版本中尚未提供。"));
    return false;
}

// Adds to the histogram, so the caller clears it first. Values outside its buckets are dropped and
// do not take part in the fit.
bool TLineFilter::FitHistogram(int i, const TBatFltSet& set, std::vector<int32_t>& histogram) {
    for (const TBinChipF& chip : set.Chips) {
        const int64_t v = ConditionValue(i, TBet(ChipMask(chip)));
        if (v >= 0 && v < int64_t(histogram.size())) ++histogram[size_t(v)];
    }
    return true;
}

// Replaces everything after the first colon: "A:1-3" with values "2-5" becomes "A:2-5".
QString TLineFilter::FitLine(const QString& line, const QString& values) const {
    const int colon = int(line.indexOf(u':'));
    return colon < 0 ? line : line.left(colon + 1) + values;
}

// Overwrites FltText with the given lines and returns how many conditions were fitted. If
// preparation fails the lines stay as they were and the result is 0.
int32_t TLineFilter::BatchFitConditions(QStringList& lines, TBatFltSet& set) {
    FltText = lines.join(QStringLiteral("\r\n"));
    if (!PrepareConditions()) return 0;
    const TWaitCursor wait;
    // Tolerance lines at the top of the given lines are not conditions.
    const int offset = int(lines.size() - Lines.size());
    int32_t count = 0;
    std::vector<int32_t> histogram;
    for (int i = 0; i < ConditionCount(); ++i) {
        const TFitSpec spec = FitSpec(i);
        // LineIndex counts from the first condition line; with 2 tolerance lines above, index 0 is
        // lines[2].
        const int li = Condition(i).LineIndex + offset;
        if (spec.Buckets <= 0 || li < 0 || li >= lines.size()) continue;
        histogram.assign(size_t(spec.Buckets), 0);
        if (!FitHistogram(i, set, histogram)) continue;
        const QString values = TLotFuncBase::GetShareRange(std::span<const int32_t>(histogram), spec.Mode, set.OverlayRate);
        if (values.isEmpty()) continue;
        lines[li] = FitLine(lines[li], values);
        ++count;
    }
    return count;
}

// ---------------------------------------------------------------------------------------------

const std::array<uint16_t, 4096>& TLineFilter::BackCodePairs() {
    // Maps a set of back numbers to its two lowest, the first in the low byte and the second in
    // the high byte, 0 where there is none. Numbers 3 and 6 give 3 + 6 * 256 = 1539; further
    // numbers are ignored.
    static const std::array<uint16_t, 4096> table = [] {
        std::array<uint16_t, 4096> t{};
        for (unsigned bits = 0; bits < 4096; ++bits) {
            unsigned b = bits;
            const unsigned first = b ? unsigned(std::countr_zero(b)) + 1 : 0;
            // Clears the lowest set bit; for an empty set the unsigned wrap leaves 0.
            b &= b - 1;
            const unsigned second = b ? unsigned(std::countr_zero(b)) + 1 : 0;
            t[bits] = uint16_t(first | second << 8);
        }
        return t;
    }();
    return table;
}

TByteSet TLineFilter::CountSet(const QString& text) {
    TByteSet set;
    TLtcFuncBase::StrToByteSet(text, 0, u',', set);
    return set;
}

TPosMask TLineFilter::PosMask(const QString& text) {
    TPosMask mask{};
    TLtcFuncBase::ParseMask(text, mask);
    return mask;
}

// Number n sets bit n-1, so "01 05" gives 0x11; from must be at least 1 for the shift. Repeats
// merge, blank text gives an empty set, and after a failure bits may hold the numbers read so far.
bool TLineFilter::NumberList(const QString& text, int from, int to, uint64_t& bits, QString& why) {
    bits = 0;
    for (const QString& item : text.split(u' ', Qt::SkipEmptyParts)) {
        int32_t v = 0;
        if (item.size() != 2 || !item[0].isDigit() || !item[1].isDigit() || !ParseInt32(item, v) || v < from ||
            v > to) {
            why = QStringLiteral("号码“%1”不是 %2-%3 之间的两位数。")
                      .arg(item)
                      .arg(from, 2, 10, QChar(u'0'))
                      .arg(to, 2, 10, QChar(u'0'));
            return false;
        }
        bits |= uint64_t(1) << (v - 1);
    }
    return true;
}

// "12,,5" fills set 0 with 1 and 2, leaves set 1 empty and puts 5 in set 2. Groups after the
// seventh are neither stored nor checked.
bool TLineFilter::DigitGroups(const QString& text, std::array<TSet40, 7>& sets, QString& why) {
    sets.fill(0);
    const QStringList groups = (text + u',').split(u',');
    for (int k = 0; k < 7 && k < groups.size(); ++k) {
        for (QChar c : groups[k]) {
            if (c < u'0' || c > u'9') {
                why = QStringLiteral("“%1”不是数字。").arg(c);
                return false;
            }
            AddSet40(sets[size_t(k)], c.unicode() - u'0');
        }
    }
    return true;
}

// Only D or d means delete; any other first character counts as keep. On failure del is left
// unchanged.
bool TLineFilter::KeepDeletePrefix(const QString& line, bool& del, QString& why) {
    if (line.size() < 2 || line[1] != u'-') {
        why = QStringLiteral("第二个字符必须是“-”。");
        return false;
    }
    del = line[0] == u'D' || line[0] == u'd';
    return true;
}

} // namespace dv
