#pragma once
// Reading report rows back: the cells of the tables QTextDocument makes of them, and a check
// that the markup is well formed (every tag closed in order, colours as "#rrggbb").
#include <QRegularExpression>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <functional>

#include <ostream>

// Readable test failures for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace dvtest {

// Text of every table of the rows (outer tables first, then nested ones in document order),
// one string per cell, indexed [table][row][column]; a cell covered by a span is "".
inline std::vector<std::vector<QStringList>> ParseTables(const QString& rows) {
    QTextDocument doc;
    doc.setHtml("<html><body><table>" + rows + "</table></body></html>");
    std::vector<QTextTable*> tables;
    std::function<void(QTextFrame*)> walk = [&](QTextFrame* f) {
        for (QTextFrame* child : f->childFrames()) {
            if (auto* t = qobject_cast<QTextTable*>(child)) tables.push_back(t);
            walk(child);
        }
    };
    walk(doc.rootFrame());
    std::vector<std::vector<QStringList>> out;
    for (QTextTable* t : tables) {
        std::vector<QStringList> cells;
        for (int r = 0; r < t->rows(); ++r) {
            QStringList row;
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                if (cell.row() != r || cell.column() != c) {
                    row << QString();
                    continue;
                }
                QTextCursor cur = cell.firstCursorPosition();
                cur.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                QString text = cur.selectedText();
                text.replace(QChar::ParagraphSeparator, ' ').replace(QChar::LineSeparator, ' ').replace(QChar(0xA0), ' ');
                row << text.trimmed();
            }
            cells.push_back(row);
        }
        out.push_back(cells);
    }
    return out;
}

// The cells of the first (outer) table.
inline std::vector<QStringList> ParseRows(const QString& rows) {
    auto tables = ParseTables(rows);
    return tables.empty() ? std::vector<QStringList>{} : tables.front();
}

// Empty when every element is closed in the order it was opened and every colour attribute is
// "#rrggbb"; else what is wrong.
inline QString MarkupFault(const QString& html) {
    static const QRegularExpression tag(R"(<(/?)([A-Za-z][A-Za-z0-9]*)([^>]*)>)");
    static const QRegularExpression colour(R"re((?:bgcolor|color|bordercolor\w*)\s*=\s*"([^"]*)")re",
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rgb("^#[0-9A-Fa-f]{6}$");
    static const QStringList voidTags = {"br", "img", "meta", "hr", "input", "link"};
    QStringList stack;
    auto it = tag.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString name = m.captured(2).toLower();
        auto c = colour.globalMatch(m.captured(3));
        while (c.hasNext()) {
            const QString v = c.next().captured(1);
            if (!rgb.match(v).hasMatch()) return "colour " + v + " in " + m.captured(0);
        }
        if (voidTags.contains(name)) continue;
        if (m.captured(1).isEmpty()) {
            stack << name;
        } else {
            if (stack.isEmpty() || stack.last() != name)
                return "</" + name + "> closes <" + (stack.isEmpty() ? QString() : stack.last()) + "> at "
                    + QString::number(m.capturedStart());
            stack.removeLast();
        }
    }
    return stack.isEmpty() ? QString() : "unclosed <" + stack.join("> <") + ">";
}

} // namespace dvtest
