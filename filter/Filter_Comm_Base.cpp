/*
 * Turns condition text into rows of item, range and strictness, then judges bets against them.
 * PrepareConditions has to succeed first: it fills FRows, which the checking, counting, explaining
 * and fitting methods walk through. Derived classes supply the indicator values, item ids and zone
 * handling. CheckChip keeps its last answer under a key of the bet's codes, and PrepareConditions
 * drops that answer because new rows would make it wrong.
 */
#include "Filter_Comm_Base.h"

#include "unt_AChipFunc.h"
#include "unt_LtcFunc_Base.h"

#include <QCursor>
#include <QGuiApplication>
#include <cstring>

namespace dv {

const std::vector<TCommFltItem>& CommFltItems() {
    static const std::vector<TCommFltItem> items = {
        {QStringLiteral("奇号个数"), 2, 4, true},      {QStringLiteral("大号个数"), 1, 3, true},
        {QStringLiteral("号码和值"), 60, 160, true},   {QStringLiteral("尾数和值"), 18, 38, true},
        {QStringLiteral("最小号码"), 1, 15, true},     {QStringLiteral("最大号码"), 22, 35, true},
        {QStringLiteral("奇号连续"), 0, 3, true},      {QStringLiteral("偶号连续"), 0, 3, true},
        {QStringLiteral("极号间距"), 10, 29, true},    {QStringLiteral("最大邻号间距"), 6, 23, false},
        {QStringLiteral("AC值"), 7, 15, true},         {QStringLiteral("连号个数"), 0, 3, false},
        {QStringLiteral("质号个数"), 1, 3, true},      {QStringLiteral("尾数组数"), 3, 6, true},
        {QStringLiteral("连号组数"), 0, 2, false},     {QStringLiteral("最小邻号间距"), 1, 4, false},
    };
    return items;
}

// The first item gives "R|奇号个数:2~4;". The semicolon after the last item leaves an empty piece,
// which PrepareConditions skips.
QString DefaultCommFilterText() {
    QString text;
    for (const TCommFltItem& it : CommFltItems())
        text += QStringLiteral("R|%1:%2~%3;").arg(it.Name).arg(it.DefaultMin).arg(it.DefaultMax);
    return text;
}

TCommFilterBase::TCommFilterBase() {
    FltName = QStringLiteral("常用过滤");
    Index = -1;
    InTotalErr = true;
    CountAsOne = false;
}

bool TCommFilterBase::PrepareConditions() {
    CountAsOne = false;
    FCacheValid = false;
    // no answers by the front alone until the rows are known to allow it
    FFrontOnly = false;
    FLines = SplitTextLines(QString(FltText).replace(u';', QStringLiteral("\r\n")));
    FRows.clear();
    for (int i = 0; i < FLines.size(); ++i) {
        QString line = FLines[i].trimmed();
        if (line.isEmpty()) continue;
        const int row = int(FRows.size());
        // The row has to be in FRows before SetItemZone runs, since that call finds it by index.
        FRows.push_back(TCommFltRow{});
        const int bar = int(line.indexOf(u'|'));
        if (bar >= 0) {
            SetItemZone(row, line.left(bar + 1));
            line = line.mid(bar + 1);
        }
        FLines[i] = line;
        TCommFltRow& r = FRows.back();
        r.Line = line;
        r.LineIndex = i;
        const int c = int(line.indexOf(u':'));
        const int d = int(line.indexOf(u'~'));
        // For "奇号个数:2~4" c is 4 and d is 6, so Min is read from position 5 and Max from position
        // 7. A missing colon, an empty name or a missing or misplaced tilde ends here.
        if (c <= 0 || d <= c) return false;
        const QString name = line.left(c);
        r.ItemId = GetItemId(name);
        if (r.ItemId <= 0) return false;
        if (!ParseInt32(line.mid(c + 1, d - c - 1), r.Min)) return false;
        if (!ParseInt32(line.mid(d + 1, 10), r.Max)) return false;
        r.Tolerant = ErrItems.contains(name);
    }
    // Reached only when every row parsed. One row that uses the back numbers is enough to turn
    // this off again.
    FFrontOnly = true;
    for (int i = 0; i < int(FRows.size()); ++i)
        if (ItemUsesBack(i)) FFrontOnly = false;
    return true;
}

int32_t TCommFilterBase::Evaluate(const TBinChipD& bet) {
    int32_t own = 0;
    for (int i = 0; i < int(FRows.size()); ++i) {
        const TCommFltRow& r = FRows[size_t(i)];
        const int32_t v = GetItemValue(i, bet);
        if (v < r.Min || v > r.Max) {
            // A strict failure overrides whatever tolerant rows have counted so far, and the
            // remaining rows are not evaluated.
            if (!r.Tolerant) return kRejectMark;
            ++own;
        }
    }
    return own;
}

void TCommFilterBase::CheckChip(const TBetText&, int32_t& own, int32_t& super) {
    uint64_t key = 0;
    // The key starts at 0, so bytes not copied compare equal. With five bytes copied, all back
    // pairs of one front share the answer; with seven, a different back pair is evaluated anew.
    std::memcpy(&key, FltChipD.b.data(), FFrontOnly ? 5 : 7);
    if (!FCacheValid || key != FCacheKey) {
        FCacheOwn = Evaluate(FltChipD);
        FCacheKey = key;
        FCacheValid = true;
    }
    own = FCacheOwn;
    super = 0;
}

void TCommFilterBase::CheckBet(const TBet& bet, int32_t& own, int32_t& super) {
    own = Evaluate(bet.Codes());
    super = 0;
}

// Counts strict and tolerant rows alike and goes through all of them, so unlike Evaluate it never
// gives the reject mark.
void TCommFilterBase::CountChipErrors(const TBetText&, int32_t& own, int32_t& super) {
    own = 0;
    super = 0;
    for (int i = 0; i < int(FRows.size()); ++i) {
        const int32_t v = GetItemValue(i, FltChipD);
        if (v < FRows[size_t(i)].Min || v > FRows[size_t(i)].Max) ++own;
    }
}

void TCommFilterBase::ExplainChip(const TBetText& text, bool showAll, TDebugResult& result) {
    TFilter::ExplainChip(text, showAll, result);
    for (int i = 0; i < int(FRows.size()); ++i) {
        const TCommFltRow& r = FRows[size_t(i)];
        const int32_t v = GetItemValue(i, FltChipD);
        const bool fails = v < r.Min || v > r.Max;
        if (fails) {
            ++result.ErrCount;
            ++result.TotalCount;
        }
        if (fails || showAll) result.Lines.append(TOneDebugResult{r.Line, QString::number(v), fails ? 1 : 0});
    }
}

// Rewrites only the ranges in lines; FltText and FRows keep the ones that came in. The result is
// the number of ranges written, and 0 when the text does not parse.
int32_t TCommFilterBase::BatchFitConditions(QStringList& lines, TBatFltSet& set) {
    FltText = lines.join(QStringLiteral("\r\n"));
    if (!PrepareConditions()) return 0;
    // Override cursors need a QGuiApplication, which a program without windows does not have.
    const bool cursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (cursor) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // FLines follows the given lines one to one (line breaks only came from the join).
    int32_t count = 0;
    std::vector<int32_t> hist(316);
    for (int i = 0; i < int(FRows.size()); ++i) {
        std::fill(hist.begin(), hist.end(), 0);
        for (const TBinChipF& chip : set.Chips) {
            TBinChipD codes;
            TAChipFunc::BinChipToCodes(chip, codes);
            const int32_t v = GetItemValue(i, codes);
            // The bounds match the 316 slots of hist; other values are left out.
            if (v >= 0 && v <= 315) ++hist[size_t(v)];
        }
        QString range;
        TLotFuncBase::GetShareRange(std::span<const int32_t>(hist), 0, range, set.OverlayRate);
        const int li = FRows[size_t(i)].LineIndex;
        if (!range.isEmpty() && li < lines.size()) {
            const QString& old = lines[li];
            // The given line still has its zone prefix, so "R|奇号个数:2~4" keeps "R|奇号个数:" and gets
            // the new range behind it.
            lines[li] = old.left(old.indexOf(u':') + 1) + range;
            ++count;
        }
    }
    if (cursor) QGuiApplication::restoreOverrideCursor();
    return count;
}

} // namespace dv
