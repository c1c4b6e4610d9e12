#pragma once
// The parts of the draw-data and data updates that need no window: the servers' answers, the
// update list and its rows, the date ranges of the update window.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace dv {

// The answer of the draw-data page.
struct TDrawDataAnswer {
    enum Kind { Message, Addresses, Failure };
    Kind kind = Failure;
    QString message;      // Message: the whole answer
    QStringList addresses; // Addresses: one script address each, trimmed, none empty

    static TDrawDataAnswer Parse(const QString& answer);
    static QString FailureText();
};

// One row of the update list.
struct TUpdateListRow {
    int DataType = 0;     // 1: a data script, 2: a filter plug-in; anything else is not kept
    QString UpdateURL;
    QString LocalPath;    // relative to the program folder, as the server wrote it
};

class TDataUpdate {
public:
    enum DataType { SqlScript = 1, FilterPlugin = 2 };

    // The rows of an update list (client-dataset XML: ROW elements with the attributes
    // DataType, UpdateURL and LocalPath), in order; false with the reason on XML that cannot be
    // read. The bytes' own encoding declaration holds.
    static bool ParseUpdateList(const QByteArray& xml, QList<TUpdateListRow>& rows, QString* error = nullptr);
    // The rows the update fetches: an address, a local path inside the program folder (not
    // absolute, no ".." step), a known data type; a plug-in only below the filter plug-in folder
    // "com/flt/" (the plug-in manager's folder).
    static bool IsUsableRow(const TUpdateListRow& row);
    static bool IsSafeLocalPath(const QString& path);
    static bool IsPluginPath(const QString& path);

    // The tree nodes of the update window by state index: 0 today, 1 the last 7 days, 2 the last
    // 30 days, 3 the smart range (from the day after the last smart update, but not after today),
    // 4 the user's own dates (start and end stay as they are).
    static void RangeOf(int state, const QDate& today, const QString& lastUpdate, QDate& start, QDate& end);
    // The first day of the smart range: the date of "yyyyMMdd..." plus one day when it lies before
    // today; today when it is today, later or unreadable.
    static QDate SmartStart(const QString& lastUpdate, const QDate& today);
};

} // namespace dv
