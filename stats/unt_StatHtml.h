#pragma once
// Number texts and small HTML pieces shared by the report builders of the statistics pages.
#include <QString>
#include <cstdint>

namespace dv::stathtml {

// "01".."99" (two digits at least).
inline QString Num2(int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); }

// num / den (den > 0) to the nearest whole number, halves to even.
inline int64_t RoundDiv(int64_t num, int64_t den) {
    const bool neg = num < 0;
    const uint64_t a = neg ? uint64_t(0) - uint64_t(num) : uint64_t(num);
    uint64_t q = a / uint64_t(den);
    const uint64_t r = a % uint64_t(den);
    if (2 * r > uint64_t(den) || (2 * r == uint64_t(den) && (q & 1))) ++q;
    return neg ? -int64_t(q) : int64_t(q);
}

// A value held x 10000 in shortest decimal form: 24000 -> "2.4", 10000 -> "1", -5 -> "-0.0005".
inline QString ScaledText(int64_t v) {
    const bool neg = v < 0;
    const uint64_t a = neg ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    QString s = QString::number(a / 10000);
    uint64_t frac = a % 10000;
    if (frac) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QChar(u'0'));
        while (f.endsWith(u'0')) f.chop(1);
        s += u'.' + f;
    }
    return neg && a ? u'-' + s : s;
}

// A value held x 10000 with a fixed number of decimals (0-4), halves rounded away from zero:
// FixedText(24000, 2) -> "2.40".
inline QString FixedText(int64_t v, int decimals) {
    int64_t unit = 1;
    for (int i = decimals; i < 4; ++i) unit *= 10;
    const bool neg = v < 0;
    const uint64_t a = neg ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    const uint64_t q = (a + uint64_t(unit) / 2) / uint64_t(unit);  // in units of 10^-decimals
    uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    QString s = QString::number(q / scale);
    if (decimals > 0) s += u'.' + QStringLiteral("%1").arg(q % scale, decimals, 10, QChar(u'0'));
    return neg && q ? u'-' + s : s;
}

// The chart label of an issue: without its first two characters.
inline QString IssueLabel(const QString& issue) { return issue.mid(2); }

inline QString Esc(const QString& text) { return text.toHtmlEscaped(); }

// The start of a table row of the report pages (a click marks it) and of their header rows.
inline const QString kRowStart = QStringLiteral("<tr align=\"center\" onClick=\"bgstyle(this);\">");
inline const QString kHeadStart = QStringLiteral("<tr align=\"center\" class=\"TableHead\">");

} // namespace dv::stathtml
