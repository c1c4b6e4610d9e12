/*
 * Turns the text pieces of condition lines into numbers and back, and supplies a scoped wait
 * cursor. The parsers return false on bad input instead of throwing, and BetMask and TildeRange
 * also explain the fault in why. Fixed4 and Fixed4Text share one scale, ten-thousandths held in a
 * 64-bit integer.
 */
#include "unt_CatalogueLines.h"

#include "unt_AChipFunc.h"
#include "unt_Filter_Base.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLocale>
#include <cmath>

namespace dv {

bool TCatalogueLines::BetMask(const QString& text, uint64_t& mask, QString& why) {
    TBinChipF chip{};
    try {
        TAChipFunc::StrToBinChip(text, chip);
    } catch (const EConvertError& e) {
        why = QStringLiteral("投注号码“%1”无法识别（%2）。").arg(text.trimmed(), e.message());
        return false;
    }
    mask = ChipMask(chip);
    return true;
}

// Only the form is checked, so "5~2" passes. On false min may already have been written.
bool TCatalogueLines::TildeRange(const QString& text, int maxChars, int32_t& min, int32_t& max, QString& why) {
    const int tilde = int(text.indexOf(u'~'));
    if (tilde < 0) {
        why = QStringLiteral("范围“%1”必须写成 下限~上限。").arg(text);
        return false;
    }
    const QString lo = text.left(tilde), hi = text.mid(tilde + 1, maxChars);
    if (!ParseInt32(lo, min) || !ParseInt32(hi, max)) {
        why = QStringLiteral("范围“%1”的上下限必须是整数。").arg(text);
        return false;
    }
    return true;
}

bool TCatalogueLines::Fixed4(const QString& text, int64_t& value) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
    QString whole, fraction;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !point) point = true;
        else if (c >= u'0' && c <= u'9') (point ? fraction : whole) += c;
        else break;
    }
    if (i < t.size() || (whole.isEmpty() && fraction.isEmpty())) {
        // Exponent forms and the like: the C locale's reading, rounded half to even.
        bool ok = false;
        // "1e2" arrives here and becomes 1000000. The limit of 1e14 keeps the scaled value within
        // 1e18, inside int64_t.
        const double d = QLocale::c().toDouble(t, &ok);
        if (!ok || !std::isfinite(d) || std::fabs(d) > 1e14) return false;
        value = int64_t(std::nearbyint(d * 10000.0));
        return true;
    }
    while (whole.size() > 1 && whole[0] == u'0') whole.remove(0, 1);
    // Fourteen digits times 10000 still fit; leading zeros were removed first so that they do not
    // count.
    if (whole.size() > 14) return false;
    int64_t v = whole.isEmpty() ? 0 : whole.toLongLong();
    const QString four = (fraction + QStringLiteral("0000")).left(4);
    v = v * 10000 + four.toLongLong();
    const QString rest = fraction.mid(4);
    if (!rest.isEmpty()) {
        bool tail = false;
        for (int k = 1; k < rest.size(); ++k) tail |= rest[k] != u'0';
        const bool overHalf = rest[0] > u'5' || (rest[0] == u'5' && tail);
        const bool half = rest[0] == u'5' && !tail;
        // Rounds half to even: "0.00005" stays 0, "0.00015" goes from 1 to 2, and "1.23456"
        // becomes 12346. The sign is applied afterwards, so negative values round alike.
        if (overHalf || (half && (v & 1))) ++v;
    }
    value = negative ? -v : v;
    return true;
}

QString TCatalogueLines::Fixed4Text(int64_t value) {
    const bool negative = value < 0;
    // Adding 1 before negating avoids overflow for the smallest int64_t.
    const uint64_t a = negative ? uint64_t(-(value + 1)) + 1 : uint64_t(value);
    QString s = QString::number(a / 10000);
    // The zero padding keeps the place value: 10500 splits into 1 and "0500", which is trimmed to
    // "1.05".
    QString f = QStringLiteral("%1").arg(a % 10000, 4, 10, QChar(u'0'));
    while (!f.isEmpty() && f.endsWith(u'0')) f.chop(1);
    if (!f.isEmpty()) s += u'.' + f;
    return negative ? u'-' + s : s;
}

// Without a GUI application there is no cursor to set, so FOn stays false.
TFitWaitCursor::TFitWaitCursor() : FOn(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (FOn) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TFitWaitCursor::~TFitWaitCursor() {
    // Qt stacks override cursors, so each one set needs exactly one restore; FOn keeps the two in
    // step.
    if (FOn) QGuiApplication::restoreOverrideCursor();
}

} // namespace dv
