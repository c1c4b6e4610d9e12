/*
 * Turns past draw texts into condition lines, one string per generator call. Free, DisComb, Eigen,
 * PosMod and CommFz share one path: PositionSets picks the positions, ForEachLine parses the draws
 * and calls the generator's lambda once per draw and set, and the lambda formats one line. GwType
 * runs its own loop over items, because its mask comes from the text and not from the ticked
 * positions. Bad input is never reported: an unreadable draw is skipped, and an unusable item,
 * divisor or run length gives an empty result. Nothing is kept between calls.
 */
#include "unt_HisCondGen.h"

#include "unt_AChipFunc.h"
#include "unt_ChipFeature.h"
#include "unt_LotFunc.h"

#include <QSet>

namespace dv {
namespace {

// The seven numbers of a draw; false for a text that is not a full bet.
bool DrawCodes(const QString& draw, TBinChipD& codes) {
    try {
        TAChipFunc::StrToCodes(draw.trimmed(), codes);
    } catch (const std::exception&) {
        return false;
    }
    // Callers pass zeroed codes, so a position the parser left unfilled still holds 0 here and the
    // draw is refused.
    for (int i = 0; i < 7; ++i)
        if (codes[size_t(i)] == 0) return false;
    return true;
}

QString Two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); }

// Runs make(codes, positions) for every draw and every position set.
template <class Make>
QString ForEachLine(const QStringList& draws, const THisCondParams& p, int positions, Make make) {
    const auto sets = THisCondGen::PositionSets(p, positions);
    QStringList blocks;
    for (const QString& d : draws) {
        TBinChipD codes{};
        if (!DrawCodes(d, codes)) continue;
        QStringList lines;
        for (const auto& set : sets) lines << make(codes, set);
        // With no position sets a draw adds no block, so the joined text gets no blank lines.
        if (!lines.isEmpty()) blocks << lines.join(QStringLiteral("\r\n"));
    }
    return blocks.join(QStringLiteral("\r\n"));
}

} // namespace

std::vector<std::vector<bool>> THisCondGen::PositionSets(const THisCondParams& p, int positions) {
    std::vector<std::vector<bool>> out;
    // Fixed positions give exactly one set, even with nothing ticked. Missing flags count as
    // unticked and surplus ones are ignored.
    if (!p.Consecutive) {
        std::vector<bool> set(size_t(positions), false);
        for (int i = 0; i < positions && i < int(p.Positions.size()); ++i) set[size_t(i)] = p.Positions[size_t(i)];
        out.push_back(set);
        return out;
    }
    const int n = p.RunLength;
    // A run length of 0 or less would otherwise produce sets with nothing selected. No sets means
    // no lines at all.
    if (n < 1 || n > positions) return out;
    // Windows overlap and move by one: RunLength 3 over 7 positions gives 5 sets, over 5 positions
    // 3 sets.
    for (int start = 0; start + n <= positions; ++start) {
        std::vector<bool> set(size_t(positions), false);
        for (int k = start; k < start + n; ++k) set[size_t(k)] = true;
        out.push_back(set);
    }
    return out;
}

QString THisCondGen::Free(const QStringList& draws, const THisCondParams& p, THisDigitMode mode) {
    return ForEachLine(draws, p, 7, [&](const TBinChipD& c, const std::vector<bool>& set) {
        QStringList parts;
        for (int i = 0; i < 7; ++i) {
            QString t = set[size_t(i)] ? Two(c[size_t(i)]) : QStringLiteral("**");
            // Units masks the tens digit, so 07 becomes *7; Tens masks the other one, giving 0*.
            // An unticked position stays ** either way.
            if (mode == THisDigitMode::Units) t[0] = u'*';
            else if (mode == THisDigitMode::Tens) t[1] = u'*';
            parts << t;
        }
        const QString text = parts.join(u' ');
        // The joined text is 20 characters, with the space after the fifth number at index 14.
        // Both cuts include that space, which puts one on each side of the plus: "01 02 03 04 05 +
        // 06 07".
        return p.InitText + text.left(15) + u'+' + text.mid(14);
    });
}

QString THisCondGen::DisComb(const QStringList& draws, const THisCondParams& p) {
    return ForEachLine(draws, p, 5, [&](const TBinChipD& c, const std::vector<bool>& set) {
        // Each gap counts the numbers skipped between neighbours; the first wraps from the fifth
        // number past 35 round to the first. For 03 08 15 22 30 the gaps are 7, 4, 6, 6, 7, where
        // 7 covers 31 to 35 plus 1 and 2. The numbers must be ascending, and the five gaps then
        // add up to 30.
        const int g[5] = {c[0] - c[4] + 34, c[1] - c[0] - 1, c[2] - c[1] - 1, c[3] - c[2] - 1, c[4] - c[3] - 1};
        QStringList parts;
        for (int i = 0; i < 5; ++i) parts << (set[size_t(i)] ? QString::number(g[i]) : QStringLiteral("*"));
        return p.InitText + parts.join(u'-');
    });
}

QString THisCondGen::Eigen(const QStringList& draws, const THisCondParams& p) {
    const int id = TLotFunc::GetIndexID(p.InitText.trimmed());
    if (id < 71 || id > 77) return QString();
    return ForEachLine(draws, p, 7, [&](const TBinChipD& c, const std::vector<bool>& set) {
        const QString f = TChipFeature::GetFeatureStr(id, c);
        QString out;
        // A feature text shorter than seven characters is filled up with stars, so the line keeps
        // its width.
        for (int i = 0; i < 7; ++i) out += set[size_t(i)] && i < f.size() ? f[i] : QChar(u'*');
        return QStringLiteral("D-") + p.InitText + u':' + out;
    });
}

QString THisCondGen::PosMod(const QStringList& draws, const THisCondParams& p) {
    const int bar = int(p.InitText.indexOf(u'|'));
    const QString before = bar >= 0 ? p.InitText.left(bar) : p.InitText;
    const QString after = bar >= 0 ? p.InitText.mid(bar + 1) : QString();
    bool ok = false;
    const int d = before.trimmed().toInt(&ok);
    // This also keeps zero away from the remainder operation below.
    if (!ok || d <= 0) return QString(); // no divisor, no lines
    return ForEachLine(draws, p, 7, [&](const TBinChipD& c, const std::vector<bool>& set) {
        QString out = before + u'/';
        // An unticked position keeps its comma, so fields stay in place. "5|0,1" with 01 07 12 23
        // 30 + 04 11 and position 2 unticked gives "5/1,,2,3,0,4,1,:0,1".
        for (int i = 0; i < 7; ++i) out += (set[size_t(i)] ? QString::number(c[size_t(i)] % d) : QString()) + u',';
        return out + u':' + after;
    });
}

QString THisCondGen::GwType(const QStringList& draws, const QString& initText, const QStringList& items,
                            const bool kinds[6]) {
    // Only the first dash splits, so later dashes stay in the values. Without a dash the whole
    // text is the mask and the values are empty.
    const int dash = int(initText.indexOf(u'-'));
    const QString maskText = dash >= 0 ? initText.left(dash) : initText;
    const QString values = dash >= 0 ? initText.mid(dash + 1) : QString();
    TPosMask mask{};
    TLtcFuncBase::ParseMask(maskText, mask);
    QStringList blocks;
    for (const QString& d : draws) {
        TBinChipD codes{};
        if (!DrawCodes(d, codes)) continue;
        QStringList lines;
        for (const QString& item : items) {
            const int id = TLotFunc::GetIndexID(item);
            // An unknown item loses only its own line; the draw's other items still get theirs.
            if (id < 0) continue;
            const QString f = TLotFunc::GetTailFeature(id, codes, mask);
            QString six;
            for (int k = 0; k < 6; ++k) six += kinds[k] && k < f.size() ? f[k] : QChar(u'*');
            lines << maskText + u'-' + item + u'|' + six + u':' + values;
        }
        if (!lines.isEmpty()) blocks << lines.join(QStringLiteral("\r\n"));
    }
    return blocks.join(QStringLiteral("\r\n"));
}

QString THisCondGen::CommFz(const QStringList& draws, const THisCondParams& p, const QString& item, bool incBlue) {
    const int id = TLotFunc::GetIndexID(item);
    if (id < 0) return QString();
    return ForEachLine(draws, p, 5, [&](const TBinChipD& c, const std::vector<bool>& set) {
        // The same letters are parsed for the calculation and printed in the line, so the value
        // always belongs to the mask shown. Positions 1 and 2 without the back numbers give
        // "YYnnnnn".
        QString maskText;
        for (int i = 0; i < 5; ++i) maskText += set[size_t(i)] ? u'Y' : u'n';
        maskText += incBlue ? QStringLiteral("YY") : QStringLiteral("nn");
        TPosMask mask{};
        TLtcFuncBase::ParseMask(maskText, mask);
        const int value = TLotFunc::GetIndexValue(id, c, mask);
        QString line = p.InitText;
        const int a = int(line.indexOf(QStringLiteral("%s")));
        if (a >= 0) line.replace(a, 2, item);
        // The search resumes behind the inserted item, so its text is never taken for the second
        // placeholder. A pattern with a single placeholder gets the item and no mask.
        const int b = int(line.indexOf(QStringLiteral("%s"), a >= 0 ? a + item.size() : 0));
        if (b >= 0) line.replace(b, 2, maskText);
        return line + QString::number(value);
    });
}

QStringList THisCondGen::SumItems() {
    return {"号码和值", "尾数和值", "邻号间距和", "尾号位积和", "奇号和值", "偶号和值", "质号和值", "大号和值",
            "小号和值", "号码和值尾", "一区和值", "二区和值", "三区和值", "四区和值", "五区和值", "除3余数和",
            "除4余数和", "除5余数和", "除6余数和", "除7余数和", "除8余数和", "除9余数和", "首位和值"};
}

// The names are lookup keys as well as labels: CommFz finds its item by this text, and a name
// GetIndexID does not know yields no lines.
QStringList THisCondGen::CommFzItems(int kind) {
    switch (kind) {
    case 0:
        return {"奇号个数", "偶号个数", "质号个数", "大号个数", "小号个数", "大奇号个数", "小奇号个数", "大偶号个数", "小偶号个数"};
    case 1: return SumItems();
    // Kind 2 comes only from the break filter's dialog: its items, not the consecutive ones.
    case 2: return {"断点数", "奇偶断点", "大小断点"};
    case 3: return {"遗漏总值过滤"};
    case 4: return {"号码散度", "号码偏度"};
    case 5:
        return {"尾数最大值", "尾数最小值", "尾数跨度值", "尾数和值", "号码和值尾", "尾数组数", "尾号位积和",
                "奇号和值尾", "偶号和值尾", "大号和值尾", "小号和值尾", "质号和值尾", "邻号间距和尾"};
    default: return {};
    }
}

// The generators do not call this themselves, and they return joined text, which has to be split
// into lines first.
QStringList THisCondGen::RemoveRepeats(const QStringList& lines) {
    QStringList out;
    QSet<QString> seen;
    for (const QString& l : lines) {
        // The lowered text serves only for comparing; the line goes out in its own case and in its
        // original order.
        const QString key = l.toLower();
        if (seen.contains(key)) continue;
        seen.insert(key);
        out << l;
    }
    return out;
}

} // namespace dv
