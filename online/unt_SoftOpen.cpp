/*
 * Turns the start report's answer into lines, looks values up in them by key and bounds the loop
 * interval. The functions hold no state: the result of AnswerLines feeds Value, on which
 * IsAccepted rests.
 */
#include "unt_SoftOpen.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>

namespace dv {

QSize TSoftOpen::ScreenSize() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(0, 0);
}

QStringList TSoftOpen::AnswerLines(const QString& answer) {
    QString text = answer.trimmed();
    text.replace(QLatin1String("<br>"), QLatin1String("\n"), Qt::CaseInsensitive);
    // "\r\n" stands first so that a Windows line end is one break, not two with an empty line
    // between.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

QString TSoftOpen::Value(const QStringList& lines, const QString& key) {
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) return line.mid(eq + 1).trimmed();
    }
    return {};
}

bool TSoftOpen::IsAccepted(const QStringList& lines) { return Value(lines, QStringLiteral("result")) == QLatin1String("1"); }

std::optional<int> TSoftOpen::LoopMinutes(const QString& value) {
    bool ok = false;
    // Read as 64 bits, so a number beyond int, such as 3000000000, is brought to 1440 instead of
    // being refused.
    const qlonglong n = value.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return int(std::clamp<qlonglong>(n, kMinLoopMinutes, kMaxLoopMinutes));
}

} // namespace dv
