#pragma once
// Texts from the servers shown in labels and hints: always as plain text, so that markup in them
// is shown as it stands instead of being laid out (or reaching for pictures and files).
#include <QString>
#include <QTextDocument>

namespace dv {

// A hint shows its text as it is (a hint that looks like markup is escaped into a page of its own).
inline QString PlainHint(const QString& text) {
    return Qt::mightBeRichText(text) ? QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>") : text;
}

} // namespace dv
