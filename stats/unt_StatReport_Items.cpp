// Single-valued report items: the parameter grammars and the value of one draw.
#include "unt_StatReport.h"

#include "TdmLottery.h"
#include "unt_AChipFunc.h"
#include "unt_ChipFeature.h"
#include "unt_SmartChip.h"
#include "unt_StatHtml.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace dv {

using stathtml::RoundDiv;

namespace {

// A parameter that cannot be read; the message says what is wrong.
struct TParamError {
    QString why;
};

// Ends the reading of a parameter by throwing; PrepareStatItem catches it and builds lastError_
// from the text. As it does not return, the lines after a failed check can rely on the checked
// condition.
[[noreturn]] void Bad(const QString& why) { throw TParamError{why}; }

// Text before the first separator; empty when it is missing.
QString Before(const QString& t, const QString& sep) {
    const qsizetype k = t.indexOf(sep);
    return k < 0 ? QString() : t.left(k);
}
// Text after the first separator; the whole text when it is missing.
QString After(const QString& t, const QString& sep) {
    const qsizetype k = t.indexOf(sep);
    return k < 0 ? t : t.mid(k + sep.size());
}
// Hands the text back unchanged so that it can be nested in Before or After. Those two do not
// report a missing separator, so a grammar that insists on one has to call this first.
QString Required(const QString& t, const QString& sep) {
    if (!t.contains(sep)) Bad(QStringLiteral("缺少分隔符“%1”").arg(sep));
    return t;
}

// Blanks around the number are dropped. An empty text, trailing letters and a value too large for
// an int all fail the conversion and are reported under the name given in what.
int Int(const QString& text, const QString& what) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok) Bad(QStringLiteral("%1“%2”不是整数").arg(what, text.trimmed()));
    return v;
}
// Both bounds are allowed values. The text must first pass as an integer, so a non-number gets the
// message of Int and not the range message.
int IntIn(const QString& text, const QString& what, int lo, int hi) {
    const int v = Int(text, what);
    if (v < lo || v > hi) Bad(QStringLiteral("%1%2超出%3-%4的范围").arg(what).arg(v).arg(lo).arg(hi));
    return v;
}

// Integers 0-255 separated by the separator (blank items skipped).
TByteSet ValueSet(const QString& text, QChar sep, const QString& what) {
    // An empty text gives an empty set and no error. The range check keeps each member within one
    // byte.
    TByteSet set;
    for (const QString& item : text.split(sep)) {
        if (item.trimmed().isEmpty()) continue;
        set.Add(IntIn(item, what, 0, 255));
    }
    return set;
}

// Digits of a text as a set (blanks ignored).
TSet40 DigitSet(const QString& text) {
    // Each character counts by itself, so "15 3" gives the members 1, 5 and 3, and a number of two
    // digits cannot be expressed.
    TSet40 set = 0;
    for (QChar c : text) {
        if (c.isSpace()) continue;
        // The comparison admits just the ASCII digits, which keeps the subtraction below within
        // 0-9. QChar::isDigit would also accept the digits of other scripts.
        if (c < u'0' || c > u'9') Bad(QStringLiteral("“%1”不是数字").arg(c));
        AddSet40(set, c.unicode() - u'0');
    }
    return set;
}

// An unknown name is not an error here. A result of zero or less becomes 0, and ValueAt later
// works with that ID.
int IndexIdOf(const QString& name) {
    const int id = TLotFunc::GetIndexID(name.trimmed());
    return id > 0 ? id : 0;
}

// A row-column selector: "R0" (empty rows), "C0" (empty columns), or names such as "R1C3".
void CheckSelector(const QString& sel, int side) {
    const QString s = sel.trimmed();
    if (s.isEmpty()) Bad(QStringLiteral("缺少行列选择"));
    // Line number 0 is accepted only when the selector stands alone. In "R0C1" it reaches the loop
    // below, where digits start at 1, and is rejected.
    if (s.size() == 2 && (s[0] == u'R' || s[0] == u'C') && s[1] == u'0') return;
    if (s.size() % 2 != 0) Bad(QStringLiteral("行列选择“%1”有误").arg(s));
    for (qsizetype i = 0; i < s.size(); i += 2) {
        const QChar kind = s[i], digit = s[i + 1];
        // A line is named by one digit, so at most nine lines per direction can be selected. With
        // a side of 6 the digits 1 to 6 pass and "R7" is refused.
        if ((kind != u'R' && kind != u'C') || digit < u'1' || digit > QChar(u'0' + std::min(side, 9)))
            Bad(QStringLiteral("行列选择“%1”有误").arg(s));
    }
}

// 1005 and 2104: the prime set the history values are counted against.
bool InPrimeSet(int v) {
    // The number 1 belongs to this set although mathematics does not count it as a prime. The set
    // ends at 31; zero, negative and larger values fall to the default.
    switch (v) {
    case 1: case 2: case 3: case 5: case 7: case 11: case 13: case 17: case 19: case 23: case 29: case 31:
        return true;
    default:
        return false;
    }
}

// Bit n-1 stands for number n, so the numbers 1 and 3 give binary 101. ValueAt ANDs the result
// with ChipMask, so both need the same bit layout. The 64-bit shift is needed because number 35
// uses bit 34.
uint64_t NumListMask(const QString& list) {
    TNumFlags flags{};
    TAChipFunc::NumStrToFlags(list, flags);
    uint64_t m = 0;
    for (int n = 1; n <= 35; ++n)
        if (flags[size_t(n - 1)]) m |= uint64_t(1) << (n - 1);
    return m;
}

} // namespace

// Rounds the square root up to the next whole side. 35 numbers give 5.916 + 0.49999, rounded to 6;
// 37 give 6.083 + 0.49999, rounded to 7. The addend stays just below one half so that an exact
// square such as 36 remains 6.
int TStatReport::LayoutSide() {
    const double n = double(LotteryInfo.FrontMax - LotteryInfo.FrontMin + 1);
    return int(std::lround(std::sqrt(n) + 0.49999));
}

bool TStatReport::PrepareStatItem(int itemId, const QString& parameter) {
    // PrepareItem fills only the fields its ID needs, so the state of the previous item must go
    // first. IncludeBack lies outside item_ and keeps its value unless the new item sets it.
    item_ = TStatItemState{};
    item_.ItemParam = parameter;
    lastError_.clear();
    if (!EnsureHistory()) return false;
    try {
        // A plain false, as opposed to a throw, comes from loading missing counts or media data.
        // It skips the handlers and reaches the clean-up below with the message that lastError_
        // holds by then.
        if (PrepareItem(itemId, parameter)) return true;
    } catch (const TParamError& e) {
        lastError_ = QStringLiteral("统计项目的参数“%1”有误：%2").arg(parameter, e.why);
    } catch (const EConvertError& e) {
        lastError_ = QStringLiteral("统计项目的参数“%1”有误：%2").arg(parameter, e.message());
    }
    const QString error = lastError_;
    // Reading can stop after some fields were already filled. The half-read state is dropped so
    // that no later value is computed from it; only the raw parameter text is kept.
    item_ = TStatItemState{};
    item_.ItemParam = parameter;
    lastError_ = error;
    return false;
}

// Translates the parameter into the fields that ValueAt reads under the same ID. Count, Second,
// Pattern and Text2 change their meaning from case to case, so an item must be prepared and
// evaluated with one and the same ID.
bool TStatReport::PrepareItem(int id, const QString& p) {
    TStatItemState& s = item_;
    // Stores the mask as text and in parsed form. The old mask is cleared first, so positions that
    // ParseMask does not write cannot keep earlier values.
    auto setMask = [&](const QString& text) {
        s.MaskText = text;
        s.Mask = {};
        TLtcFuncBase::ParseMask(text, s.Mask);
    };
    auto setName = [&](const QString& name) {
        s.IndexName = name;
        s.IndexID = IndexIdOf(name);
    };
    switch (id) {
    case 501:
    case 624:
        if (p.contains(u'|')) {
            // A leading B gives a mask text with Y in all seven places; any other start leaves the
            // last two at n. ValueAt uses only the seventh position for these two IDs. Without a
            // bar the whole parameter is the index name.
            setMask(p.startsWith(u'B') ? QStringLiteral("YYYYYYY") : QStringLiteral("YYYYYnn"));
            setName(After(p, QStringLiteral("|")));
        } else {
            setMask(QStringLiteral("YYYYYnn"));
            setName(p);
        }
        return true;
    case 505: case 506: case 507: case 508: case 509: case 603: case 641: case 646: case 649: {
        // A colon takes precedence, so a bar after it stays part of the mask text. If both are
        // missing, the name is empty and the whole parameter is taken as the mask.
        const QString sep = p.contains(u':') ? QStringLiteral(":") : QStringLiteral("|");
        setName(Before(p, sep));
        setMask(After(p, sep));
        // This item also reads the stored missing counts, so its preparation succeeds only if they
        // can be refreshed.
        if (id == 646) return RefreshMissRows();
        return true;
    }
    case 601:
        IncludeBack = p.startsWith(u'/');
        return true;
    case 605:
    case 606:
        TAChipFunc::StrToBinChip(p, s.ItemBet);
        return true;
    case 622: {
        const QString kind = p.left(2);
        // The kind goes to SameFeatureCount as 1 or 2. With 0, which any other prefix gives,
        // ValueAt counts common numbers instead.
        s.Count = kind == u"JO" ? 1 : kind == u"ZH" ? 2 : 0;
        // One is added because the parameter gives the draws to skip, while ValueAt subtracts a
        // distance. "JO0" compares with the draw just before, and "JO3" goes back four draws.
        s.Second = IntIn(p.mid(2), QStringLiteral("间隔期数"), 0, 100000) + 1;
        return true;
    }
    case 632:
        // Carriage returns become line feeds, so either line ending works; the empty lines that a
        // CR LF pair leaves behind are skipped. Each remaining line is one compound bet.
        for (QString line : QString(p).replace(u'\r', u'\n').split(u'\n')) {
            line = line.trimmed();
            if (line.isEmpty()) continue;
            TBinChipF c;
            TAChipFunc::StrToBinChip(line, c);
            s.Compounds.push_back(c);
        }
        return true;
    case 633:
        Required(p, QStringLiteral(":"));
        setName(Before(p, QStringLiteral(":")));
        s.Pattern = After(p, QStringLiteral(":"));
        return true;
    case 642: {
        Required(p, QStringLiteral("|"));
        setMask(Before(p, QStringLiteral("|")));
        const QString rest = After(p, QStringLiteral("|"));
        // A slash or a backslash separates divisor and remainders, and the backslash also sets
        // RemainderUnique. In "YYYYYnn|3/0,1" the divisor is 3 and the remainders are 0 and 1.
        qsizetype k = rest.indexOf(u'/');
        s.RemainderUnique = false;
        if (k < 0) {
            k = rest.indexOf(u'\\');
            s.RemainderUnique = true;
        }
        if (k < 0) Bad(QStringLiteral("缺少分隔符“/”"));
        s.Count = IntIn(rest.left(k), QStringLiteral("除数"), 1, 1000000);
        for (const QString& r : rest.mid(k + 1).split(u',')) {
            if (r.trimmed().isEmpty()) continue;
            // A remainder must be smaller than the divisor and must also fit the 40-member set.
            // Divisor 3 allows 0 to 2; divisor 100 is cut off at 39.
            AddSet40(s.RemainderSet, IntIn(r, QStringLiteral("余数"), 0, std::min(39, s.Count - 1)));
        }
        return true;
    }
    case 643:
    case 647: {
        Required(p, QStringLiteral("|"));
        setMask(Before(p, QStringLiteral("|")));
        const QString rest = After(p, QStringLiteral("|"));
        Required(rest, QStringLiteral("-"));
        // The first hyphen separates the bounds. A minimum with a minus sign would leave an empty
        // text in front of it, which Int rejects.
        s.Count = Int(Before(rest, QStringLiteral("-")), QStringLiteral("最小值"));
        s.Second = Int(After(rest, QStringLiteral("-")), QStringLiteral("最大值"));
        if (id == 647) return RefreshMissRows();
        return true;
    }
    case 644:
        for (const QString& entry : p.split(u',')) {
            if (entry.trimmed().isEmpty()) continue;
            Required(entry, QStringLiteral("="));
            TCodeGradeSet g;
            g.Grade = uint8_t(IntIn(Before(entry, QStringLiteral("=")), QStringLiteral("等级"), 0, 255));
            for (const QString& n : After(entry, QStringLiteral("=")).split(u' ', Qt::SkipEmptyParts)) {
                // Numbers need their leading zero: "1=01 02,2=03" gives grade 1 the numbers 1 and
                // 2 and grade 2 the number 3, while "1=1" is refused.
                if (n.size() != 2) Bad(QStringLiteral("号码“%1”应为两位数字").arg(n));
                g.Set.Add(IntIn(n, QStringLiteral("号码"), 1, LotteryInfo.FrontMax));
            }
            s.Grades.push_back(g);
        }
        if (s.Grades.empty()) Bad(QStringLiteral("缺少号码等级"));
        return true;
    case 648: {
        const qsizetype k = p.indexOf(QStringLiteral("期"));
        // The count is the text before the first 期. Without that character an empty text is passed
        // on, which makes IntIn report the error.
        s.Count = IntIn(k < 0 ? QString() : p.left(k), QStringLiteral("统计期数"), 1, 100000);
        if (p.contains(QStringLiteral("冷号"))) {
            // Second and Third bound the wanted frequency in tenths of the average: below 0.5 for
            // cold, 0.5 up to 1.5 for warm, 1.5 upwards for hot. The 10000 is a thousand times the
            // average and serves as an open upper end.
            s.Second = 0;
            s.Third = 5;
        } else if (p.contains(QStringLiteral("温号"))) {
            s.Second = 5;
            s.Third = 15;
        } else if (p.contains(QStringLiteral("热号"))) {
            s.Second = 15;
            s.Third = 10000;
        } else {
            Bad(QStringLiteral("未指定冷号、温号或热号"));
        }
        return true;
    }
    case 662: {
        s.Pattern = p.left(2);
        if (s.Pattern.size() != 2 || !s.Pattern[0].isDigit() || !s.Pattern[1].isDigit())
            Bad(QStringLiteral("号码“%1”应为两位数字").arg(s.Pattern));
        IntIn(s.Pattern, QStringLiteral("号码"), 1, LotteryInfo.FrontMax);
        // The list starts at index 3; the character at index 2 is taken as the separator without
        // being examined.
        s.Text2 = p.mid(3);
        // The parsed bits are thrown away, as ValueAt works on the text. Parsing here makes any
        // conversion error show up while the item is prepared, not in the middle of a run over the
        // draws.
        TBinChipF check;
        TAChipFunc::StrToBinChip(s.Text2, check);
        return true;
    }
    case 671:
        // The side has to be known before CheckSelector runs, because it limits the line digits.
        // ValueAt passes the same side to the counting calls.
        s.Count = LayoutSide();
        s.Pattern = p.contains(u'|') ? Before(p, QStringLiteral("|")) : p;
        setMask(p.contains(u'|') ? After(p, QStringLiteral("|")) : QString());
        CheckSelector(s.Pattern, s.Count);
        return true;
    case 672:
    case 4672: {
        // Item 4672 ignores its parameter and is item 672 with a fixed text.
        const QString text = id == 4672 ? QStringLiteral("热线码|YYYYYYY") : p;
        // The selector ends at the bar, as in the square layout.
        s.Pattern = text.contains(u'|') ? Before(text, QStringLiteral("|")) : text;
        setMask(text.contains(u'|') ? After(text, QStringLiteral("|")) : QString());
        TLtcFuncBase::MakeSpiralMatrix(LotteryInfo.FrontMin, LotteryInfo.FrontMax, s.Spiral);
        // The hot-line keyword is no selector, since its lines are found anew for each draw in
        // ValueAt. Other patterns are checked against the side of the spiral, which must therefore
        // be built first.
        if (!s.Pattern.contains(QStringLiteral("热线码"))) CheckSelector(s.Pattern, int(s.Spiral.size()));
        return true;
    }
    case 674: {
        Required(p, QStringLiteral("|"));
        setMask(p.left(7));
        const QString rest = After(p, QStringLiteral("|"));
        Required(rest, QStringLiteral("/"));
        s.ModDivisor = IntIn(Before(rest, QStringLiteral("/")), QStringLiteral("除数"), 1, 1000000);
        const TSet40 digits = DigitSet(After(rest, QStringLiteral("/")));
        // Only the remainders 0-9 can be chosen, even with a larger divisor. "YYYYYnn|5/013" means
        // divisor 5 with the remainders 0, 1 and 3 chosen.
        for (int d = 0; d < 10; ++d) s.ModChosen[size_t(d)] = InSet40(digits, d);
        return true;
    }
    case 676: {
        const QStringList parts = p.split(u',');
        // The place in the list is the position, so blank parts are kept here: "1,,3" leaves the
        // second position with an empty set. The limit keeps the index within the seven positions.
        if (parts.size() > 7) Bad(QStringLiteral("最多7个位置"));
        for (int i = 0; i < int(parts.size()); ++i) s.TailDigits[size_t(i)] = DigitSet(parts[i]);
        return true;
    }
    case 677:
        for (const QString& raw : p.split(u'/')) {
            const QString line = raw.trimmed();
            if (line.isEmpty()) continue;
            const qsizetype dash = line.indexOf(u'-'), bar = line.indexOf(u'|');
            // A missing bar is -1 and so also smaller than the dash; one comparison covers both
            // the missing and the misplaced bar.
            if (dash < 0 || bar < dash) Bad(QStringLiteral("条件“%1”应为 标志-指标|取值").arg(line));
            TOneCommCondSet c;
            c.IndexID = IndexIdOf(line.mid(dash + 1, bar - dash - 1));
            c.WithBack = line.startsWith(u'B');
            c.Values = ValueSet(line.mid(bar + 1), u',', QStringLiteral("取值"));
            s.Conditions.push_back(c);
        }
        return true;
    case 678:
        for (const QString& raw : p.split(u'|')) {
            if (raw.trimmed().isEmpty()) continue;
            Required(raw, QStringLiteral("="));
            TGapCondition c;
            c.Pos = IntIn(Before(raw, QStringLiteral("=")), QStringLiteral("间隔位置"), 1, 5);
            c.Set = ValueSet(After(raw, QStringLiteral("=")), u',', QStringLiteral("取值"));
            s.GapConditions.push_back(c);
        }
        return true;
    case 812:
        for (const QString& raw : p.split(u'|')) {
            if (raw.trimmed().isEmpty()) continue;
            Required(raw, QStringLiteral("="));
            // Two separators are demanded in turn, first the equals sign and then a hyphen in what
            // follows it. "2=5-12" asks for position 2 between 5 and 12.
            const QString range = Required(After(raw, QStringLiteral("=")), QStringLiteral("-"));
            TPosRangeCondition c;
            c.Pos = IntIn(Before(raw, QStringLiteral("=")), QStringLiteral("位置"), 1, 7);
            c.Min = Int(Before(range, QStringLiteral("-")), QStringLiteral("最小值"));
            c.Max = Int(After(range, QStringLiteral("-")), QStringLiteral("最大值"));
            s.PosConditions.push_back(c);
        }
        return true;
    case 801:
        s.GapSet = ValueSet(p, u',', QStringLiteral("间隔"));
        return true;
    case 802: {
        Required(p, QStringLiteral("/"));
        s.Count = IntIn(Before(p, QStringLiteral("/")), QStringLiteral("除数"), 1, 1000000);
        const QStringList parts = After(p, QStringLiteral("/")).split(u',');
        if (parts.size() > 7) Bad(QStringLiteral("最多7个位置"));
        for (int i = 0; i < int(parts.size()); ++i) s.PosRemainders[size_t(i)] = DigitSet(parts[i]);
        return true;
    }
    case 803:
    case 804:
        Required(p, QStringLiteral(":"));
        setMask(Before(p, QStringLiteral(":")));
        // The values start after the first equals sign. Whatever stands between the colon and that
        // sign is not read.
        s.PairSet = ValueSet(After(Required(p, QStringLiteral("=")), QStringLiteral("=")), u',',
                             QStringLiteral("取值"));
        return true;
    case 805:
        for (const QString& raw : After(Required(p, QStringLiteral("|")), QStringLiteral("|")).split(u',')) {
            const QString group = raw.trimmed();
            // The first blank group ends the list, unlike the other lists here, which skip blanks
            // and read on.
            if (group.isEmpty()) break;
            s.Groups.push_back(ValueSet(group, u' ', QStringLiteral("号码")));
        }
        return true;
    case 806:
        s.Count = TLotFunc::GetTailTypeIndex(p.trimmed());
        if (s.Count < 0) Bad(QStringLiteral("未知的尾数类型“%1”").arg(p.trimmed()));
        return true;
    case 807: {
        const QStringList parts = p.split(u',');
        if (parts.size() > 7) Bad(QStringLiteral("最多7个位置"));
        for (int i = 0; i < int(parts.size()); ++i)
            s.PosSets[size_t(i)] = ValueSet(parts[i], u' ', QStringLiteral("号码"));
        return true;
    }
    case 810:
        // The layout is fixed: seven mask characters, one mode character, then the tails.
        // "YYYYYYY/1,2" includes the back numbers, sets TailRepeats and chooses the tails 1 and 2.
        // The length check covers the access to index 7.
        if (p.size() < 8) Bad(QStringLiteral("参数太短"));
        s.TailWithBack = p.left(7) == u"YYYYYYY";
        s.TailRepeats = p[7] == u'/';
        for (const QString& d : p.mid(8).split(u',')) {
            if (d.trimmed().isEmpty()) continue;
            s.TailSet.Add(IntIn(d, QStringLiteral("尾数"), 0, 9));
        }
        return true;
    case 813: {
        Required(p, QStringLiteral("|"));
        IncludeBack = p.startsWith(u'B');
        const qsizetype bar = p.indexOf(u'|');
        // The first character is a flag and never part of the divisor. In "B3|0=2" the bar is at
        // index 2, so one character is taken and the divisor is 3; the condition then asks for
        // remainder 0 with count 2.
        s.Count = IntIn(p.mid(1, bar - 1), QStringLiteral("除数"), 1, 256);
        for (const QString& raw : p.mid(bar + 1).split(u',')) {
            if (raw.trimmed().isEmpty()) continue;
            Required(raw, QStringLiteral("="));
            TRemainderRatioCondition c;
            c.Remainder = IntIn(Before(raw, QStringLiteral("=")), QStringLiteral("余数"), 0, s.Count - 1);
            c.Count = IntIn(After(raw, QStringLiteral("=")), QStringLiteral("个数"), 0, 7);
            s.Ratios.push_back(c);
        }
        return true;
    }
    case 814: {
        const qsizetype dash = p.indexOf(u'-'), bar = p.indexOf(u'|');
        if (dash < 0 || bar < dash) Bad(QStringLiteral("参数应为 位置-指标|特征"));
        setMask(p.left(dash));
        setName(p.mid(dash + 1, bar - dash - 1));
        s.Text2 = p.mid(bar + 1);
        return true;
    }
    case 855:
        // The hits are brought up to date before LoadMediaHits sums them; in the other order the
        // report would show the state before the update.
        TMediaFunc::UpdateMediaHits();
        return LoadMediaHits();
    case 856: {
        const QString t = p.trimmed();
        // An empty parameter gives a null character, which lies below '1' and is refused by the
        // same test as a wrong ending.
        const QChar last = t.isEmpty() ? QChar() : t.back();
        if (last < u'1' || last > u'5') Bad(QStringLiteral("应以间隔位置1-5结尾"));
        s.Count = last.unicode() - u'0';
        return true;
    }
    case 857: {
        const qsizetype dash = p.indexOf(u'-'), bar = p.indexOf(u'|'), open = p.indexOf(u'[');
        if (dash < 0 || bar < dash || open < bar) Bad(QStringLiteral("参数应为 位置-指标|特征[..."));
        setMask(p.left(dash));
        setName(p.mid(dash + 1, bar - dash - 1));
        const QString feature = p.mid(bar + 1, open - bar - 1).trimmed();
        s.Count = TLotFunc::GetIndexID(feature);
        // The accepted IDs 1010-1015 stand for character positions 0-5 of the tail feature;
        // ValueAt subtracts 1010 to get the position.
        if (s.Count < 1010 || s.Count > 1015) Bad(QStringLiteral("未知的特征“%1”").arg(feature));
        return true;
    }
    case 901: case 902: case 903: {
        const qsizetype open = p.indexOf(u'['), close = p.indexOf(u']');
        if (open < 0 || close < open) Bad(QStringLiteral("参数应为 [期数,个数]"));
        const QString inner = p.mid(open + 1, close - open - 1);
        Required(inner, QStringLiteral(","));
        s.Count = IntIn(Before(inner, QStringLiteral(",")), QStringLiteral("统计期数"), 1, 100000);
        const int pick = IntIn(After(inner, QStringLiteral(",")), QStringLiteral("个数"), 0, 35);
        // One number in the parameter becomes a different threshold per item: 5 gives 4 for 901, 6
        // for 902 and 9 for 903. ValueAt uses it as a score limit for 901 and hands it to
        // GoldenPick for the other two.
        s.Second = id == 901 ? pick - 1 : id == 902 ? pick + 1 : pick + 4;
        return true;
    }
    case 1001: case 1002: case 1003: case 1004: case 1005: case 1006: case 1007: {
        // "第3位" yields position 3. The second search starts behind the first mark, so an earlier 位
        // in the text does no harm.
        const qsizetype a = p.indexOf(QStringLiteral("第")), b = p.indexOf(QStringLiteral("位"), a + 1);
        if (a < 0 || b < 0) Bad(QStringLiteral("应写明“第k位”"));
        s.PosNumber = IntIn(p.mid(a + 1, b - a - 1), QStringLiteral("位置"), 1, 7);
        return true;
    }
    default:
        // The remaining IDs need no parsed parameter. Some, such as 634 and 673, read the raw
        // ItemParam in ValueAt.
        return true;
    }
}

bool TStatReport::LoadMediaHits() {
    // Cleared before the checks, so a failed load leaves no sums of an earlier run behind.
    media_.clear();
    if (!dmLottery || !dmLottery->IsOpen()) return Fail(QStringLiteral("数据库尚未打开，无法读取媒体数据！"));
    QSqlQuery q(dmLottery->conShare());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT LotIssue, SUM(MatchNum), COUNT(MatchNum), SUM(BaseHit), COUNT(BaseHit) "
                               "FROM FL_MediaCommend GROUP BY LotIssue")))
        return Fail(QStringLiteral("读取媒体数据失败：") + q.lastError().text());
    while (q.next()) {
        // The issue is trimmed because padded database text would not match the trimmed issue that
        // GetItemValue looks up.
        TMediaHits& m = media_[q.value(0).toString().trimmed()];
        m.MatchSum = q.value(1).toLongLong();
        // In SQL, COUNT of a column leaves out NULL entries, as SUM does, so the average taken in
        // ValueAt covers only rows that have a value.
        m.MatchCount = q.value(2).toLongLong();
        m.BaseSum = q.value(3).toLongLong();
        m.BaseCount = q.value(4).toLongLong();
    }
    return true;
}

// Needs a prior PrepareStatItem with the same ID. The number of draws before the issue is both the
// window end for the frequency items and, less one, the index of the previous draw. Without a
// history the result is 0, just like a genuine zero.
int64_t TStatReport::GetItemValue(int itemId, const QString& issue, const TBinChipF& bits, const TBinChipD& codes) {
    if (!EnsureHistory()) return 0;
    return ValueAt(itemId, History.CountBefore(issue), issue.trimmed(), bits, codes);
}

// Computes one draw from the prepared item_. Results are scaled by 10000, so averages keep four
// decimals in an integer. Some items also append a point to series2_ on each call, so a second
// call for the same draw adds a second point.
int64_t TStatReport::ValueAt(int id, int before, const QString& issue, const TBinChipF& bits,
                             const TBinChipD& code) {
    const TStatItemState& s = item_;
    // The true previous draw, whichever way round the range is walked.
    const THistoryDraw* prev = before > 0 && before <= History.Count() ? &History[before - 1] : nullptr;
    // Calls that take one flag instead of the whole mask get its seventh position.
    const bool flag7 = s.Mask[6] != 0;
    auto addSeries2 = [&](double v) { series2_.push_back({stathtml::IssueLabel(issue), v}); };
    constexpr int64_t k = 10000;

    switch (id) {
    case 501:
    case 624:
        return k * TLotFunc::GetChipIndexValue(s.IndexID, code, flag7);
    case 505: case 506: case 507: case 508: case 509: case 603:
        return k * TLotFunc::GetIndexValue(s.IndexID, code, s.Mask);
    case 641:
        return k * (TLotFunc::GetIndexValue(s.IndexID, code, s.Mask) % 2);
    case 605:
    case 606:
        return k * TLotFunc::CommonCount(bits, s.ItemBet);
    case 622: {
        // Near the start of the history there may be no draw that far back; the value is then 0.
        const int at = before - s.Second;
        if (at < 0 || at >= History.Count()) return 0;
        const THistoryDraw& d = History[at];
        if (s.Count == 0) return k * TLotFunc::CommonCount(bits, d.Bits);
        return k * TLtcFuncBase::SameFeatureCount(code, d.Codes, s.Count);
    }
    case 632: {
        if (s.Compounds.empty()) return 0;
        int64_t sum = 0;
        for (const TBinChipF& c : s.Compounds) sum += TLotFunc::CommonCount(bits, c);
        // The mean number of hits per compound: 2, 1 and 1 hits over three compounds give 40000 /
        // 3, stored as 13333. The check for an empty list above prevents a division by zero.
        return RoundDiv(sum * k, int64_t(s.Compounds.size()));
    }
    case 634:
        // currentText_ is not an argument, so the caller must have set it to the text of the same
        // draw as bits and code.
        return k * TLotFunc::CountSubText(currentText_, s.ItemParam);
    case 642:
        return k * TLtcFuncBase::ModSetCount(code, s.Count, s.RemainderSet, s.Mask, s.RemainderUnique);
    case 643:
        return k * TLtcFuncBase::CountInRange(code, s.Count, s.Second, s.Mask);
    case 644:
        return k * TLotFunc::GetGradeSum(code, s.Grades, false);
    case 646:
    case 647: {
        static const TMissRow none;
        // Takes the row of the previous draw, because the draw's own row already shows 0 for the
        // numbers just drawn. Without a previous draw or a stored row the empty row stands in.
        const TMissRow* m = prev ? History.MissRow(before - 1) : nullptr;
        if (!m) m = &none;
        if (id == 646) return k * TLotFunc::GetMissSum(code, m->Front, s.Mask, m->Back);
        return k * TLotFunc::CountMissInRange(code, m->Front, m->Back, s.Count, s.Second, s.Mask);
    }
    case 648: {
        TNumCounters f;
        History.FrontFrequencies(before, s.Count, f);
        int64_t sum = 0;
        for (int n = 1; n <= 35; ++n) sum += f[size_t(n)];
        // The average hits per front number, scaled by 10000. If 30 draws give 150 hits, it is
        // 42857; cold then means 0-2 hits, warm 3-6 and hot 7 or more.
        const int64_t avg = RoundDiv(sum * k, 35);
        const int64_t low = RoundDiv(int64_t(s.Second) * avg, 10), high = RoundDiv(int64_t(s.Third) * avg, 10);
        uint64_t hot = 0;
        for (int n = 1; n <= 35; ++n) {
            const int64_t v = int64_t(f[size_t(n)]) * k;
            // The lower bound is included and the upper one is not, so the three bands meet
            // without sharing a number.
            if (low <= v && v < high) hot |= uint64_t(1) << (n - 1);
        }
        addSeries2(std::popcount(hot));
        return k * PopCount64(ChipMask(bits) & hot);
    }
    case 649:
        if (s.IndexID == 81) return k * TLotFunc::GetDispersionMasked(code, s.Mask);
        // Skew compares two draws, so the first draw of the history gets 0.
        if (s.IndexID == 82) return prev ? k * TLotFunc::GetSkewMasked(code, prev->Codes, s.Mask) : 0;
        return 0;
    case 662:
        return k * TLtcFuncBase::CommonCountIfHas(currentText_, s.Pattern, s.Text2);
    case 671:
        if (s.Pattern == u"R0") return k * TLtcFuncBase::EmptyRowCount(code, s.Count, flag7);
        // With R0 handled above, a 0 in second place can only be C0, since CheckSelector refuses
        // it elsewhere. The order of these tests matters.
        if (s.Pattern.size() > 1 && s.Pattern[1] == u'0') return k * TLtcFuncBase::EmptyColCount(code, s.Count, flag7);
        return k * TLtcFuncBase::RowColPatternCount(code, s.Pattern, s.Count, flag7);
    case 672:
    case 4672: {
        if (s.Pattern.contains(QStringLiteral("热线码"))) {
            if (!prev) {
                addSeries2(0);
                return 0;
            }
            TRowColCounts counts;
            // The previous draw is laid on the spiral to find the hot lines; the present draw is
            // then counted on those lines. The mask flag affects only the first step, as the final
            // count always passes false. The second series records how many numbers the hot lines
            // hold.
            TLtcFuncBase::MatrixRowColCounts(prev->Codes, s.Spiral, flag7, counts);
            const QString hot = TLtcFuncBase::GetHotLineCodes(s.Spiral, counts);
            addSeries2(TAChipFunc::NumCount(hot));
            const QString names = TLtcFuncBase::GetHotLineNames(counts);
            return k * TLtcFuncBase::MatrixRowColPatternCount(code, names, s.Spiral, false);
        }
        if (s.Pattern == u"R0") return k * TLtcFuncBase::MatrixEmptyRows(code, s.Spiral, flag7);
        if (s.Pattern.size() > 1 && s.Pattern[1] == u'0') return k * TLtcFuncBase::MatrixEmptyCols(code, s.Spiral, flag7);
        return k * TLtcFuncBase::MatrixRowColPatternCount(code, s.Pattern, s.Spiral, flag7);
    }
    case 673:
        return k * TLotFunc::CountOnTurntable(currentText_, s.ItemParam);
    case 674: {
        std::array<int32_t, 10> counters{};
        TLotFunc::CountRemainders(code, s.ModDivisor, s.Mask, counters);
        int n = 0;
        // Counts the chosen remainders that occur, not the numbers. With divisor 5, remainders 0
        // and 1 chosen and 5, 10 and 11 counted, the result is 2 and not 3.
        for (int r = 0; r < 10; ++r) n += s.ModChosen[size_t(r)] && counters[size_t(r)] > 0;
        return k * n;
    }
    case 676:
        return k * TLotFunc::CountTailMatches(code, s.TailDigits);
    case 677: {
        int n = 0;
        for (const TOneCommCondSet& c : s.Conditions)
            n += c.Values.Has(TLotFunc::GetChipIndexValue(c.IndexID, code, c.WithBack));
        return k * n;
    }
    case 678: {
        std::array<int, 5> gaps;
        TLotFunc::GetCircleGaps(code, gaps);
        return k * TLotFunc::CountGapMatches(gaps, s.GapConditions);
    }
    case 801:
        return k * TLotFunc::CountGapsInSet(code, s.GapSet);
    case 802:
        return k * TLotFunc::CountPosRemainders(s.Count, code, s.PosRemainders);
    case 803:
        return k * TLotFunc::CountPairSumsInSet(code, s.PairSet, s.Mask);
    case 804:
        return k * TLotFunc::CountPairDiffsInSet(code, s.PairSet, s.Mask);
    case 805: {
        std::vector<int> used;
        return k * TLtcFuncBase::CountHitGroups(code, s.Groups, used);
    }
    case 806:
        return k * TLotFunc::CountDigitPairs(code, s.Count);
    case 807:
        return k * TLtcFuncBase::CountPosMatches(code, s.PosSets);
    case 810:
        return k * TLotFunc::CountTailsInSet(code, s.TailWithBack, s.TailSet, s.TailRepeats);
    case 812:
        return k * TLotFunc::CountPosInRange(code, s.PosConditions);
    case 813:
        return k * TLotFunc::CountRemainderRatios(code, s.Count, IncludeBack, s.Ratios);
    case 814:
        return k * TLotFunc::CountSameChars(s.Text2, TLotFunc::GetTailFeature(s.IndexID, code, s.Mask));
    case 855: {
        const auto it = media_.constFind(issue);
        if (it == media_.constEnd()) return 0;
        // IncludeBack selects which sum and count are averaged. A draw without media rows has
        // already returned 0.
        const int64_t sum = IncludeBack ? it->MatchSum : it->BaseSum;
        const int64_t count = IncludeBack ? it->MatchCount : it->BaseCount;
        return count > 0 ? RoundDiv(sum * k, count) : 0;
    }
    case 856: {
        std::array<int, 5> gaps;
        TLotFunc::GetCircleGaps(code, gaps);
        // The clamp keeps the index valid even when the item was not prepared and Count is outside
        // 1-5.
        return k * gaps[size_t(std::clamp(s.Count, 1, 5) - 1)];
    }
    case 857: {
        const QString feature = TLotFunc::GetTailFeature(s.IndexID, code, s.Mask);
        const int pos = s.Count - 1010;
        if (pos < 0 || pos >= feature.size() || !feature[pos].isDigit()) return 0;
        return k * (feature[pos].unicode() - u'0');
    }
    case 901: {
        // The back-number scores of the window before the issue, as the smart pick counts them.
        const THistoryArray::TBackWindow w = History.BackWindow(before, s.Count);
        TBackCounters scores{};
        if (w.Count > 0) {
            // Each feature is scored by majority in the window. Of 30 draws, 16 odd ones score
            // Odd, while 15 go to Even. An exact half for primes scores neither side, and a tie in
            // size counts as Small.
            const int half = w.Count / 2;
            TSmartChip::CountBackFeatures(scores, w.Odd > half ? TBackFeature::Odd : TBackFeature::Even);
            if (w.Prime > half) TSmartChip::CountBackFeatures(scores, TBackFeature::Prime);
            else if (w.Prime < half) TSmartChip::CountBackFeatures(scores, TBackFeature::NotPrime);
            TSmartChip::CountBackFeatures(scores, w.Big > half ? TBackFeature::Big : TBackFeature::Small);
            // With a single draw in the window the second number is replaced by the first, which
            // makes the distance 0.
            const int h0 = w.First, h1 = w.Count > 1 ? w.Second : w.First;
            TSmartChip::CountBackFeatures(scores, TBackFeature::Distance, h0, std::abs(h0 - h1));
            TSmartChip::CountBackFeatures(scores, TBackFeature::Remainder7, h0 % 7);
            TSmartChip::CountBackFeatures(scores, TBackFeature::Group, TSmartChip::GetBackGroup(h0));
        }
        const int cap = std::max(0, s.Second);
        QStringList picked;
        for (int n = 1; n <= 12; ++n)
            if (scores[size_t(n)] <= cap) picked << stathtml::Num2(n);
        const QString text = picked.join(u' ');
        addSeries2(picked.size());
        QString front, back;
        TAChipFunc::SplitChipStr(currentText_, front, back);
        // The check for an empty back part is needed because every text contains the empty string.
        return !back.isEmpty() && text.contains(back) ? k : 0;
    }
    case 902: {
        TNumCounters f;
        History.BackFrequencies(before, s.Count, f);
        const QString picked = TLotIssue::GoldenPick(f.data(), LotteryInfo.BackMax, s.Second, QStringLiteral("1,3,5"));
        addSeries2(TAChipFunc::NumCount(picked));
        TBinChipF c;
        // The plus sign leaves the front part empty, so the picked numbers are read as back
        // numbers.
        TAChipFunc::StrToBinChip(QStringLiteral(" + ") + picked, c);
        return k * TLotFunc::CommonCount(bits, c);
    }
    case 903: {
        TNumCounters f;
        History.FrontFrequencies(before, s.Count, f);
        const QString picked =
            TLotIssue::GoldenPick(f.data(), LotteryInfo.FrontMax, s.Second, QStringLiteral("1,3,5,7"));
        addSeries2(TAChipFunc::NumCount(picked));
        return k * PopCount64(ChipMask(bits) & NumListMask(picked));
    }
    case 1001: case 1002: case 1003: case 1004: case 1005: case 1006: case 1007: {
        if (s.PosNumber < 1 || s.PosNumber > 7) return 0;
        const int v = code[s.PosNumber - 1];
        // For the number 27 the seven items give 270000, 70000, 10000, 10000, 0, 0 and 10000: the
        // number, its last digit, odd, at least 18, prime set, remainder by 3, last digit at least
        // 5.
        switch (id) {
        case 1001: return k * v;
        case 1002: return k * (v % 10);
        case 1003: return k * (v % 2);
        case 1004: return v >= 18 ? k : 0;
        case 1005: return InPrimeSet(v) ? k : 0;
        case 1006: return k * (v % 3);
        default: return v % 10 >= 5 ? k : 0;
        }
    }
    case 2101: case 2102: case 2103: case 2104: case 2105: case 2106: case 2107: case 2108: case 2109:
        return GetBackTrendValue(id, issue, code[6]);
    case 3001:
        return k * code[0];
    case 3002:
        return k * code[4];
    default:
        return 0;
    }
}

// Values for the back number b, scaled by 10000 like those of ValueAt, which passes it the seventh
// code. It reads no prepared item, so the IDs work without a parameter.
int64_t TStatReport::GetBackTrendValue(int itemId, const QString& issue, int b) {
    if (!EnsureHistory()) return 0;
    constexpr int64_t k = 10000;
    // The derived items show the number itself as a second series. 2101 is left out because its
    // value already is the number.
    if (itemId != 2101 && itemId >= 2101 && itemId <= 2109) series2_.push_back({stathtml::IssueLabel(issue), double(b)});
    switch (itemId) {
    case 2101: return k * b;
    case 2102: return b % 2 ? k : 0;
    case 2103: return b > 8 ? k : 0;
    case 2104: return InPrimeSet(b) ? k : 0;
    case 2105: {
        // Against the true previous draw, whichever way round the range is walked.
        const int before = History.CountBefore(issue);
        // The first draw of the history has no predecessor and is measured against 0, so its
        // distance equals b.
        const int prev = before > 0 ? History[before - 1].Codes[6] : 0;
        return k * std::abs(b - prev);
    }
    case 2106: return k * (b % 10);
    case 2107: return k * (b % 3);
    case 2108: return k * (b % 7);
    // Groups of four: 1-4 give 1, 5-8 give 2, 9-12 give 3. Zero is counted in the first group.
    case 2109: return b == 0 ? k : k * ((b - 1) / 4 + 1);
    default: return 0;
    }
}

} // namespace dv
