/*
 * Holds the text handling shared by the codec classes: cutting a bet at "+", joining it again,
 * converting position forms, and reading number fields into mask bits. ParseZone is the one place
 * where digits become bits, so the layout rules and the wording of errors for the derived classes
 * are decided there.
 */
#include "unt_AChipFunc_Base.h"

#include <QList>
#include <algorithm>

bool TAChipFuncBase::SplitChipStr(const QString& text, QString& front, QString& back)
{
    const QString t = text.trimmed();
    front.clear();
    back.clear();
    if (t.isEmpty()) return false;
    const qsizetype plus = t.indexOf(QLatin1Char('+'));
    if (plus < 0) {
        front = t;
    } else {
        front = t.left(plus).trimmed();
        // The first "+" splits the zones; a later one stays in the back text.
        back = t.mid(plus + 1, 500).trimmed();
    }
    return true;
}

QString TAChipFuncBase::JoinChipStr(const QString& front, const QString& back)
{
    const QString f = front.trimmed();
    const QString b = back.trimmed();
    if (b.isEmpty()) return f;
    // With an empty front part the result starts with a blank, as in " + 01".
    return f + QStringLiteral(" + ") + b;
}

// Outside parentheses each digit, "#" or "*" is an item of its own and gets a comma at once;
// inside, the comma waits for ")". So "1(23)#4" grows as "1,", "1,23,", "1,23,#,", "1,23,#,4,".
// Other characters, blanks included, are dropped.
void TAChipFuncBase::GroupedToCommaStr(const QString& text, QString& result)
{
    if (text.contains(QLatin1Char(','))) {
        result = text;
        return;
    }
    QString r;
    r.reserve(text.size() * 2);
    bool inGroup = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('#') || c == QLatin1Char('*') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
            r += c;
            if (!inGroup) r += QLatin1Char(',');
        } else if (c == QLatin1Char('(')) {
            inGroup = true;
        } else if (c == QLatin1Char(')')) {
            r += QLatin1Char(',');
            inGroup = false;
        }
    }
    // Removes the comma left after the last item.
    if (r.size() >= 2) r.chop(1);
    result = r;
}

// Items of two or more characters get parentheses and an empty item becomes "#", so "1,23,,4"
// gives "1(23)#4". A text without a comma is taken to be grouped already.
void TAChipFuncBase::CommaToGroupedStr(const QString& text, QString& result)
{
    if (!text.contains(QLatin1Char(','))) {
        result = text;
        return;
    }
    QString r;
    for (const QStringView item : QStringView(text).split(QLatin1Char(','))) {
        const QStringView t = item.trimmed();
        if (t.isEmpty())
            r += QLatin1Char('#');
        else if (t.size() > 1)
        {
            r += QLatin1Char('(');
            r += t;
            r += QLatin1Char(')');
        }
        else
            r += t;
    }
    result = r;
}

static inline bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Fields sit at fixed steps of three characters: two digits and one separator. A second blank
// between numbers shifts the next field and makes it an error, as does a single digit such as "7
// 08".
void TAChipFuncBase::ParseZone(QStringView zone, int maxNum, int shift, uint64_t& mask,
                               const QString& zoneName, QStringView wholeText, bool betText)
{
    const QStringView z = zone.trimmed();
    const qsizetype len = z.size();
    const QChar* p = z.data();
    int field = 0;
    for (qsizetype pos = 0; pos < len; pos += 3) {
        ++field;
        // The length test comes first so that a lone last character is not read past the end.
        const bool twoDigits = pos + 1 < len && isDigit(p[pos]) && isDigit(p[pos + 1]);
        // The character after a field separates it from the next one; a third digit there
        // means the field is not two digits long.
        const bool separated = pos + 2 >= len || !isDigit(p[pos + 2]);
        const int n = twoDigits ? (p[pos].unicode() - '0') * 10 + (p[pos + 1].unicode() - '0') : -1;
        if (!twoDigits || !separated || n > maxNum) {
            // Show a too long digit run whole, else the two characters of the field.
            qsizetype run = pos;
            while (run < len && run - pos < 8 && isDigit(p[run])) ++run;
            QStringView bad = run - pos > 2 ? z.mid(pos, run - pos) : z.mid(pos, 2);
            if (!bad.trimmed().isEmpty()) bad = bad.trimmed();
            const QString subject = (betText ? QStringLiteral("投注号码“%1”") : QStringLiteral("号码“%1”"))
                                        .arg(wholeText.trimmed().toString());
            // One arg() call: the user's text may itself hold "%1".
            throw EConvertError(QStringLiteral("%1有误：%2第 %3 个号码“%4”应为 01-%5 的两位数字")
                                    .arg(subject, zoneName, QString::number(field), bad.toString(),
                                         QString::number(maxNum)));
        }
        // n is 0 for "00", which would otherwise shift by one bit too few.
        if (n > 0) mask |= uint64_t(1) << (shift + n - 1);
    }
}
