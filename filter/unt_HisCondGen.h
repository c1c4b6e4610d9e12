#pragma once
// History-condition generators: past draws (bet texts "01 02 03 04 05 + 06 07") become condition
// lines for the filter dialogs. Each generator works draw by draw; the lines of one draw and the
// draws' blocks are joined by CR LF.
#include <QString>
#include <QStringList>
#include <vector>

namespace dv {

struct THisCondParams {
    // "固定位置": one line per draw from the ticked positions; "连续组合": one line per window of
    // RunLength consecutive positions.
    bool Consecutive = false;
    std::vector<bool> Positions; // ticked positions, from position 1
    int RunLength = 3;
    QString InitText;            // what the calling dialog handed in
};

enum class THisDigitMode { All, Units, Tens }; // "全码", "个位", "十位"

class THisCondGen {
public:
    // The position sets of the lines of one draw (each of `positions` flags).
    static std::vector<std::vector<bool>> PositionSets(const THisCondParams& p, int positions);

    // 2003: positional digits ("K-01 ** 03 ** 05 + ** 02").
    static QString Free(const QStringList& draws, const THisCondParams& p, THisDigitMode mode);
    // 2005: the five front gaps ("2-3-*-7-*").
    static QString DisComb(const QStringList& draws, const THisCondParams& p);
    // 2004: "D-" + item + ":" + 7 feature characters of ids 71-77.
    static QString Eigen(const QStringList& draws, const THisCondParams& p);
    // 2010: divisor "|" allowed remainders -> "d/r,r,,...:allowed".
    static QString PosMod(const QStringList& draws, const THisCondParams& p);
    // 2011: mask "-" values; kinds = the six feature switches (odd/even ... size).
    static QString GwType(const QStringList& draws, const QString& initText, const QStringList& items,
                          const bool kinds[6]);
    // 2013: pattern with two "%s" (item, mask), then the item's value.
    static QString CommFz(const QStringList& draws, const THisCondParams& p, const QString& item, bool incBlue);

    // The items of the grouped-item kinds 0..5 of the "常用分组" generator.
    static QStringList CommFzItems(int kind);
    // The 23 sums (default items of the last-digit type generator).
    static QStringList SumItems();

    // Lines without repeats, the first of each kept, compared without regard to case.
    static QStringList RemoveRepeats(const QStringList& lines);
};

} // namespace dv
