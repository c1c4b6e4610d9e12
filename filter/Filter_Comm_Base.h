#pragma once
// The common-condition filter: up to 16 indicator rows, each strict (a bet outside the range is
// rejected outright) or tolerant (it counts 1 toward the total tolerance).
#include "unt_Filter_Base.h"

#include <QStringList>
#include <vector>

namespace dv {

struct TCommFltRow {
    int32_t ItemId = 0;
    int32_t Min = 0;
    int32_t Max = 0;
    bool Tolerant = false;
    bool BackZone = false; // the value over all 7 numbers instead of the 5 front numbers
    QString Line;          // the condition line without its zone prefix
    int LineIndex = 0;     // which of the condition lines it came from
};

// The 16 rows of the common-condition frame: item name, the combo boxes' first choices, and
// whether the row has a back-zone switch.
struct TCommFltItem {
    QString Name;
    int32_t DefaultMin;
    int32_t DefaultMax;
    bool HasBackZone;
};
const std::vector<TCommFltItem>& CommFltItems();
// The condition text the frame gives with every row ticked at its defaults, front zone only.
QString DefaultCommFilterText();

class TCommFilterBase : public TFilter {
public:
    TCommFilterBase();
    ~TCommFilterBase() override = default;

    QStringList FLines;             // condition lines, zone prefixes removed
    std::vector<TCommFltRow> FRows; // one per non-empty condition line
    QString ErrItems;               // item name + "|" for each tolerant row

    void CheckChip(const TBetText& text, int32_t& own, int32_t& super) override;
    void CheckBet(const TBet& bet, int32_t& own, int32_t& super) override;
    uint64_t CountDependsOn() const override { return FFrontOnly ? kFrontMaskBits : kChipAllBits; }
    void ExplainChip(const TBetText& text, bool showAll, TDebugResult& result) override;
    bool EditSettings() override { return true; } // the frame on the main window edits it
    bool CheckSettings() override { return true; }
    // Empty lines are skipped; a malformed line or an unknown item makes the text invalid.
    bool PrepareConditions() override;
    void CountChipErrors(const TBetText& text, int32_t& own, int32_t& super) override;
    int32_t BatchFitConditions(QStringList& lines, TBatFltSet& set) override;

    // The row's indicator value for a bet in its 7-number form.
    virtual int32_t GetItemValue(int row, const TBinChipD& bet) = 0;
    virtual int32_t GetItemId(const QString& itemName) = 0;
    virtual void SetItemZone(int row, const QString& prefix) = 0;
    // Whether the row's value depends on the back numbers of the bet (values that do not are
    // cached per front combination: the back pairs of one front follow each other).
    virtual bool ItemUsesBack(int row) const { return true; }

protected:
    TCommFilterBase(const TCommFilterBase&) = default;

private:
    int32_t Evaluate(const TBinChipD& bet);
    bool FFrontOnly = false; // no row looks at the back numbers
    // CheckChip's answer for the last bet of the buffers: the back pairs of one front follow
    // each other where callers go through the buffers.
    bool FCacheValid = false;
    uint64_t FCacheKey = 0;
    int32_t FCacheOwn = 0;
};

} // namespace dv
