#pragma once
// Scripts from the data servers (draw data, rules): SQLite statements, one a line, run against
// the program's database. A script runs only when every statement inserts, updates, deletes or
// replaces rows of the program's own tables; it runs in one transaction and counts as applied
// only when every statement succeeded, otherwise nothing of it stays. After an applied script
// the derived tables (FL_KJStat, the media hits) follow the draws it changed.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace dv {

class TUpdateScript {
public:
    // The statements with their 1-based line numbers: lines trimmed; empty lines and comment
    // lines ("--" or "//" at the start, or one whole "/* ... */") skipped.
    static QList<QPair<int, QString>> Statements(const QString& text);
    // Why the script may not run: the first statement that is not allowed, with its line; empty
    // when every statement may run (a script without statements may not).
    static QString Check(const QString& text);

    // Runs the script on the program's database (dmLottery). statements gets the number run.
    static bool Run(const QString& text, QString* error = nullptr, int* statements = nullptr);
    // The file's text (GBK); a missing or unreadable file is an error.
    static bool RunFile(const QString& fileName, QString* error = nullptr, int* statements = nullptr);
};

} // namespace dv
