// Indicator catalogue: names -> ids, ids -> value ranges, number kinds.
#include "unt_LotFunc.h"

#include <QHash>

namespace dv {

namespace {

// The one definition of the kinds: it fills KindBits at compile time and answers directly for
// values outside the table. Kinds overlap, so one number can have many. The front split lies
// between 17 and 18, the back split between 6 and 7.
constexpr bool KindOf(int v, int code) {
    const int d = v % 10;
    switch (code) {
    case nkOdd: return (v & 1) != 0;
    case nkEven: return (v & 1) == 0;
    case nkBig: return v > 17;
    case nkSmall: return v <= 17;
    case nkBackBig: return v > 6;
    case nkBackSmall: return v <= 6;
    case nkPrime:
        // 1 counts as prime here. The list ends at 31, which is enough for numbers up to 35, but
        // 37 would not be recognised.
        return v == 1 || v == 2 || v == 3 || v == 5 || v == 7 || v == 11 || v == 13 || v == 17 || v == 19 ||
               v == 23 || v == 29 || v == 31;
    case nkBigOdd: return (v & 1) != 0 && v > 17;
    case nkSmallOdd: return (v & 1) != 0 && v <= 17;
    case nkBigEven: return (v & 1) == 0 && v >= 18;
    case nkSmallEven: return (v & 1) == 0 && v <= 17;
    case nkTailYin: return d == 0 || d == 3 || d == 4 || d == 6 || d == 7;
    case nkTailYang: return d == 1 || d == 2 || d == 5 || d == 8 || d == 9;
    // From here on the kinds test v itself, not its last digit, so 17 is not in nkDigit7to9. Pass
    // a value already reduced to 0-9, as GetTailFeature does. nkDigit0to4 is the plain complement
    // of nkDigit5to9 and so also holds for 10 and above.
    case nkDigit7to9: return v >= 7 && v <= 9;
    case nkDigit3to6: return v >= 3 && v <= 6;
    case nkDigit0to2: return v >= 0 && v <= 2;
    case nkMod3Is0: return v == 0 || v == 3 || v == 6 || v == 9;
    case nkMod3Is1: return v == 1 || v == 4 || v == 7;
    case nkMod3Is2: return v == 2 || v == 5 || v == 8;
    case nkDigit5to9: return v >= 5 && v <= 9;
    case nkDigit0to4: return !(v >= 5 && v <= 9);
    default: return false;
    }
}

// Asks KindOf for every byte value and kind. For 18 the bits set are 1, 2, 4, 10, 13 and 21: even,
// above 17, above 6, big even, tail 8 among the yang digits, and not within 5-9.
constexpr std::array<uint32_t, 256> MakeKindBits() {
    std::array<uint32_t, 256> t{};
    for (int v = 0; v < 256; ++v)
        for (int k = 0; k <= 21; ++k)
            if (KindOf(v, k)) t[size_t(v)] |= uint32_t(1) << k;
    return t;
}

using NameList = std::vector<std::pair<QString, int>>;

// Names are unique keys for the lookup, but ids are not: 672 appears under two names, so going
// from an id back to a name is ambiguous.
NameList MakeNames() {
    // Order matters only for dialogs listing the items; lookups go by exact name.
    static const struct { const char* name; int id; } names[] = {
        {"奇号个数", 1}, {"偶号个数", 2}, {"质号个数", 3}, {"大号个数", 4}, {"小号个数", 5},
        {"大奇号个数", 6}, {"小奇号个数", 7}, {"大偶号个数", 8}, {"小偶号个数", 9},
        {"首位和值", 20}, {"号码和值", 21}, {"奇号和值", 22}, {"偶号和值", 23}, {"质号和值", 24},
        {"小号和值", 25}, {"大号和值", 26}, {"尾数和值", 27}, {"邻号间距和", 28}, {"尾号位积和", 29},
        {"号码和值尾", 30}, {"一区和值", 31}, {"二区和值", 32}, {"三区和值", 33}, {"四区和值", 34},
        {"五区和值", 35}, {"除3余数和", 36}, {"除4余数和", 37}, {"除5余数和", 38}, {"除6余数和", 39},
        {"除7余数和", 40}, {"除8余数和", 41}, {"除9余数和", 42},
        {"连号个数", 51}, {"连号组数", 52}, {"奇号连续", 53}, {"偶号连续", 54}, {"质连号个数", 55},
        {"最大升序连号", 56}, {"最大奇号连续", 57}, {"最大偶号连续", 58}, {"最大质号连续", 59},
        {"最大邻号间距", 61}, {"最小邻号间距", 62}, {"AC值", 64}, {"最大号码", 65}, {"最小号码", 66},
        {"极号间距", 67}, {"尾数组数", 68},
        {"数字奇偶特征", 71}, {"数字质合特征", 72}, {"数字012路特征", 73}, {"尾号质合特征", 74},
        {"尾号大小特征", 75}, {"尾号012路特征", 76}, {"尾号阴阳特征", 77},
        {"号码散度", 81}, {"号码偏度", 82},
        {"尾数最大值", 91}, {"尾数最小值", 92}, {"尾数跨度值", 93}, {"奇号和值尾", 94}, {"偶号和值尾", 95},
        {"大号和值尾", 96}, {"小号和值尾", 97}, {"质号和值尾", 98}, {"邻号间距和尾", 99},
        // The break items offered by the break filter.
        {"断点数", 101}, {"奇偶断点", 103}, {"大小断点", 104},
        {"第1位号码(前1)", 201}, {"第2位号码(前2)", 202}, {"第3位号码(前3)", 203}, {"第4位号码(前4)", 204},
        {"第5位号码(前5)", 205}, {"第6位号码(后1)", 206}, {"第7位号码(后2)", 207},
        {"常用过滤", 501}, {"分组号码过滤", 505}, {"号码和值过滤", 506}, {"连续号码过滤", 507},
        {"号码间隔过滤", 508}, {"号码尾数过滤", 509}, {"号码组合过滤", 601}, {"定位过滤", 602},
        {"断点过滤", 603}, {"胜负赔率过滤", 604}, {"号码匹配过滤", 605}, {"冷号过滤", 606}, {"交集滤除", 611},
        {"交集保留", 612}, {"开奖历史过滤", 621}, {"号码遗传过滤", 622}, {"超级媒体对比过滤", 623},
        {"历史指标排除过滤", 624}, {"超级媒体过滤", 631}, {"平均命中过滤", 632}, {"数字特征过滤", 633},
        {"特征串过滤", 634}, {"和值奇偶过滤", 641}, {"余数个数过滤", 642}, {"号码区间过滤", 643},
        {"号码等级和过滤", 644}, {"遗漏总值过滤", 646}, {"遗漏区间过滤", 647}, {"冷温热号过滤", 648},
        {"散度偏度过滤", 649}, {"号码生克过滤", 661}, {"号码搭配过滤", 662}, {"行列组合过滤", 671},
        {"江恩螺旋过滤", 672}, {"衡值轮盘阵过滤", 673}, {"必选余数过滤", 674}, {"尾数匹配过滤", 676},
        {"高级常规过滤", 677}, {"位势间距", 678},
        {"邻号间距个数过滤", 801}, {"定位余数", 802}, {"号码和值组合过滤", 803}, {"号码差值组合过滤", 804},
        {"自由分组过滤", 805}, {"数字对过滤", 806}, {"同位匹配过滤", 807}, {"间隔和值", 809},
        {"尾数个数", 810}, {"位势号码", 812}, {"余数比例", 813}, {"尾数类型", 814}, {"限位匹配", 815},
        {"号码和值组合统计", 853}, {"号码差值组合统计", 854}, {"历史媒体平均命中统计", 855},
        {"位势间距走势", 856}, {"过滤指标尾数类型", 857},
        {"蓝球常规智能选号", 901}, {"Vantiro幸运蓝球", 902}, {"红球黄金分割选号", 903},
        {"江恩螺旋热线码选号", 672},
        {"号码走势", 1001}, {"尾数走势", 1002}, {"奇偶走势", 1003}, {"大小走势", 1004}, {"质合走势", 1005},
        {"012路走势", 1006}, {"尾数大小", 1007}, {"奇偶", 1010}, {"大小", 1011}, {"质合", 1012},
        {"阴阳", 1013}, {"012路", 1014}, {"大中小号", 1015},
    };
    NameList list;
    // The literals are decoded as UTF-8, so this source must be stored and compiled as UTF-8 or
    // the lookups by name would fail.
    for (const auto& n : names) list.emplace_back(QString::fromUtf8(n.name), n.id);
    return list;
}

// Built on the first call and kept until the program ends, so the reference handed out by
// IndexNames stays valid.
const NameList& Names() {
    static const NameList list = MakeNames();
    return list;
}

// Also built once on first use, from Names(), so the hash and the list for dialogs cannot drift
// apart.
const QHash<QString, int>& NameIndex() {
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (const auto& [name, id] : Names())
            if (!h.contains(name)) h.insert(name, id);  // the first entry of a name wins
        return h;
    }();
    return index;
}

} // namespace

// constinit forces the table to be computed at compile time, so static initialisers in other
// source files can already use it.
constinit const std::array<uint32_t, 256> KindBits = MakeKindBits();

const std::vector<std::pair<QString, int>>& TLotFunc::IndexNames() { return Names(); }

// The exact name is tried first and the prefixes follow, so a catalogue entry beats a prefix
// match. Matching is exact, without trimming or case folding.
int TLotFunc::GetIndexID(const QString& name) {
    const auto& index = NameIndex();
    const auto it = index.constFind(name);
    if (it != index.constEnd()) return it.value();
    // Numbered copies of these filters map to their type.
    static const struct { const char* prefix; int id; } prefixes[] = {
        {"号码匹配过滤", 605}, {"平均命中过滤", 632}, {"号码等级和过滤", 644}, {"散度偏度过滤", 649}};
    // Any ending is accepted, not just digits: 号码匹配过滤2 gives 605, and so does the same prefix
    // followed by other text.
    for (const auto& p : prefixes)
        if (name.startsWith(QString::fromUtf8(p.prefix))) return p.id;
    return -1;
}

bool TLotFunc::GetIndexRange(int id, int& min, int& max, bool raiseMin) {
    if (id <= 0) return false;
    // Default for ids without a branch below, such as the counts 1-9: a bet has seven numbers, so
    // a count lies in 0-7. An unknown positive id also gets this range and the result true.
    min = 0;
    max = 7;
    // raiseMin lifts the lower limit of these sums and of id 27; the other ranges ignore it.
    if ((id >= 21 && id <= 26) || (id >= 31 && id <= 35)) {
        min = raiseMin ? 21 : 0;
        max = 199;
    } else if (id == 20) {
        max = 17;
    } else if (id == 27) {
        min = raiseMin ? 3 : 0;
        max = 60;
    } else if (id == 28) {
        max = 64;
    } else if (id == 29) {
        max = 219;
    } else if (id == 30) {
        max = 9;
    } else if (id >= 36 && id <= 42) {
        // id - 33 is the divisor, so the largest remainder is one less, taken for seven numbers.
        // Id 36 divides by 3 and gives 7 * 2 = 14; id 42 divides by 9 and gives 7 * 8 = 56.
        max = 7 * (id - 33 - 1);
    } else if (id == 53) {
        max = 5;
    } else if (id == 61 || id == 62) {
        min = 1;
        max = 31;
    } else if (id == 64) {
        max = 15;
    } else if (id == 65) {
        min = 6;
        max = 35;
    } else if (id == 66) {
        min = 1;
        max = 30;
    } else if (id == 67) {
        max = 34;
    } else if (id == 81 || id == 82) {
        max = 34;
    } else if (id >= 91 && id <= 99) {
        max = 9;
    } else if (id >= 101 && id <= 104) {
        max = 6;
    } else if (id == 646) {
        max = 180;
    }
    return true;
}

// Outside 0-255 the table would wrap: 257 would pass as the prime 1. Such values go to KindOf,
// which says no. The check of code keeps the shift in IsKindFast within its limits.
bool TLotFunc::IsNumberKind(int v, int code) {
    if (v >= 0 && v < 256) return code >= 0 && code <= 21 && IsKindFast(unsigned(v), code);
    return KindOf(v, code);
}

} // namespace dv
