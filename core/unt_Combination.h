#pragma once
// k-of-n combinations of labelled items in ascending order, optionally kept only when they
// meet a banker rule or group rules; read back as label texts or as bet records.
#include "unt_CurLotDef.h"

#include <QString>
#include <QStringList>
#include <vector>

// A group rule: a kept combination holds MinHit..MaxHit of Items.
struct TDanSet {
    int32_t Count = 0;
    std::vector<uint8_t> Items;  // item numbers, ascending
    int32_t MinHit = 0;
    int32_t MaxHit = 0;
};
using TArrDanSet = std::vector<TDanSet>;

class TCombination {
public:
    // n items (1..n), danCount bankers, k items per combination.
    TCombination(int n, int danCount, int k);

    // Labels from CR LF separated lines; line i labels item i (line 0 holds none).
    // True when there are more than n lines, i.e. every item has a label.
    bool SetItems(const QString& text);
    // The DanCount bankers as two-character labels at positions 1, 4, 7, ... False at the
    // first label that names no item.
    bool SetDanText(const QString& text);
    void SetDanRange(int min, int max);
    // Group rules "01 02 03:1-2;05 06:0-1". False when a label names no item or no line has a
    // rule; a hit limit that is not a number throws EConvertError.
    bool SetGroups(const QString& text);
    void SetTemplate(const TBinChipF& chip) { Template = chip; }
    void SetAvailable(int i);
    void SetAvailableRange(int a, int b);
    void ResetBounds();

    // 1 bounded, 2 banker rule, 3 group rules, anything else plain. False (and no result) when
    // the combinations would not fit in memory.
    bool Execute(int mode);

    // Appends each kept combination as its labels joined by blanks; returns ResultCount.
    int GetTextList(QStringList& list) const;
    // Each kept combination as a record: front bits from the labels' numbers, back bytes from
    // Template. A label that is not a number 0-35 throws EConvertError.
    int GetBinChips(TArrBinChipF& chips) const;

    static int64_t CalcCount(int n, int k, int d);

    // Item numbers of kept combination i (PickCount of them, ascending).
    const uint8_t* Result(int i) const { return Results.data() + size_t(i) * PickCount; }

    uint8_t ItemCount = 0;
    uint8_t PickCount = 0;
    std::vector<bool> Available;  // index 0..n
    std::vector<uint8_t> LowBounds, HighBounds;
    int32_t DanCount = 0;
    std::vector<uint8_t> DanItems;
    int32_t DanMin = 0, DanMax = 0;
    TArrDanSet Groups;
    std::vector<uint8_t> Current;
    std::vector<uint8_t> Results;  // ResultCount rows of PickCount item numbers
    int32_t ResultCount = 0;
    QStringList Labels;
    TBinChipF Template;

private:
    int LabelIndex(QStringView label) const;
    template <class Keep>
    void Enumerate(bool bounded, Keep keep);
};
