/*
 * Interprets what an update server sends and works out which dates to update. TDrawDataAnswer
 * sorts a text answer into a message, a list of addresses or neither. TDataUpdate reads the rows
 * of an XML list, and IsUsableRow then decides separately whether a row may be acted on, since
 * parsing keeps incomplete rows too. All functions work on their arguments alone and do no network
 * or file access.
 */
#include "unt_DataUpdate.h"

#include "unt_AppPath.h"

#include <QXmlStreamReader>

namespace dv {

TDrawDataAnswer TDrawDataAnswer::Parse(const QString& answer) {
    TDrawDataAnswer a;
    if (answer.startsWith(QLatin1String("[i]"))) {
        a.kind = Message;
        a.message = answer;
        return a;
    }
    if (answer.left(4).compare(QLatin1String("http"), Qt::CaseInsensitive) != 0) return a;
    QString list = answer.trimmed();
    list.replace(QLatin1String("<br>"), QLatin1String("\n"));
    list.replace(u';', u'\n');
    for (const QString& line : list.split(u'\n')) {
        const QString address = line.trimmed();
        if (!address.isEmpty()) a.addresses << address;
    }
    a.kind = a.addresses.isEmpty() ? Failure : Addresses;
    return a;
}

QString TDrawDataAnswer::FailureText() {
    return QStringLiteral("对不起，数据更新失败！\r\n请检查网络连接是否正常，或请稍后再试！");
}

bool TDataUpdate::ParseUpdateList(const QByteArray& xml, QList<TUpdateListRow>& rows, QString* error) {
    rows.clear();
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement || r.name() != QLatin1String("ROW")) continue;
        const QXmlStreamAttributes at = r.attributes();
        TUpdateListRow row;
        bool ok = false;
        row.DataType = at.value(QLatin1String("DataType")).toInt(&ok);
        if (!ok) row.DataType = 0;
        row.UpdateURL = at.value(QLatin1String("UpdateURL")).toString().trimmed();
        row.LocalPath = at.value(QLatin1String("LocalPath")).toString().trimmed();
        rows << row;
    }
    if (r.hasError()) {
        // An XML error discards the rows read so far, so a truncated list is not half applied.
        rows.clear();
        if (error) *error = r.errorString();
        return false;
    }
    return true;
}

bool TDataUpdate::IsSafeLocalPath(const QString& path) {
    // Stored paths come with either separator.
    QString p = path.trimmed();
    p.replace(u'\\', u'/');
    // Refuses whatever is not a file path relative to a folder: a leading slash, a drive such as
    // "C:x", or a trailing slash.
    if (p.isEmpty() || p.startsWith(u'/') || (p.size() >= 2 && p.at(1) == u':') || p.endsWith(u'/')) return false;
    // Only a whole step of ".." is refused; a name such as "a..b" passes.
    for (const QString& step : p.split(u'/'))
        if (step == QLatin1String("..")) return false;
    return true;
}

bool TDataUpdate::IsPluginPath(const QString& path) {
    if (!IsSafeLocalPath(path)) return false;
    const QString p = TAppPath::Normalize(path.trimmed());
    // The prefix is 8 characters long, so a greater size means that something follows the folder.
    return p.startsWith(QLatin1String("com/flt/")) && p.size() > 8;
}

bool TDataUpdate::IsUsableRow(const TUpdateListRow& row) {
    if (row.UpdateURL.isEmpty() || !IsSafeLocalPath(row.LocalPath)) return false;
    if (row.DataType == SqlScript) return true;
    return row.DataType == FilterPlugin && IsPluginPath(row.LocalPath);
}

QDate TDataUpdate::SmartStart(const QString& lastUpdate, const QDate& today) {
    const QDate last = QDate::fromString(lastUpdate.left(8), QStringLiteral("yyyyMMdd"));
    // "20240310" with today 15 March gives 11 March. An unreadable date, or one not before today,
    // gives today.
    if (!last.isValid() || last >= today) return today;
    return last.addDays(1);
}

void TDataUpdate::RangeOf(int state, const QDate& today, const QString& lastUpdate, QDate& start, QDate& end) {
    switch (state) {
    case 0: start = today; end = today; break;
    case 1: start = today.addDays(-7); end = today; break;
    case 2: start = today.addDays(-30); end = today; break;
    case 3: start = SmartStart(lastUpdate, today); end = today; break;
    // An unknown state leaves start and end as the caller set them.
    default: break;
    }
}

} // namespace dv
