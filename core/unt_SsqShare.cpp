/*
 * Reads bet files of several layouts into one list of texts. LoadChipFileToList chooses the reader
 * by extension, and the text reader passes the file on to the report reader when its first line
 * marks a report. The text reader replaces the caller's list, while the report and media readers
 * append to it.
 */
#include "unt_SsqShare.h"

#include "unt_ChipStream.h"

#include <QFileInfo>
#include <QRegularExpression>

// For the extensions it knows the result is a success flag, not a number of bets: plain text and
// media files give 1 even when the list stays empty.
int TSsqShare::LoadChipFileToList(const QString& path, QStringList& list) {
    if (!QFileInfo::exists(path)) return 0;
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("slm")) return LoadMediaChipFile(path, list);
    if (ext == QLatin1String("txt") || ext == QLatin1String("ssq")) return LoadTextChipFile(path, list);
    return 0;
}

int TSsqShare::LoadTextChipFile(const QString& path, QStringList& list) {
    list = TChipStream::ReadLines(path);
    if (!list.isEmpty() && list.first().contains(QLatin1String("Vantiro"))) {
        // Needed because the report reader appends and returns the size of the whole list;
        // leftover lines would pass for bets.
        list.clear();
        return LoadReportChipFile(path, list) > 0 ? 1 : 0;
    }
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].trimmed().size() <= 1) {
            list = list.mid(0, i);
            break;
        }
    }
    return 1;
}

int TSsqShare::LoadReportChipFile(const QString& path, QStringList& list) {
    const QStringList lines = TChipStream::ReadLines(path);
    qsizetype i = 0;
    while (i < lines.size() && !lines[i].contains(QStringLiteral("[投注处理结果]"))) ++i;
    // Entries after the first of a row carry their own number ("12: "); it is not part of the bet.
    static const QRegularExpression number(QStringLiteral("^\\d+:\\s*"));
    // Starts behind the heading and stops at the first line with "<". If the heading was not
    // found, i is already past the end and nothing is read.
    for (++i; i < lines.size() && !lines[i].contains(u'<'); ++i) {
        const qsizetype colon = lines[i].indexOf(u':');
        // Without a colon the index is -1, so mid(0) keeps the whole line.
        const QString rest = lines[i].mid(colon + 1).trimmed();
        // Two blanks separate the bets of a row; longer runs leave empty pieces or stray blanks,
        // which the trim and the empty check absorb.
        for (const QString& piece : rest.split(QStringLiteral("  "))) {
            QString bet = piece.trimmed();
            bet.remove(number);
            if (bet.isEmpty()) continue;
            bet = TChipStream::ReportBetText(bet); // without the report's separators, as the stream reads it
            if (bet.size() > 21) list.append(bet);
        }
    }
    return int(list.size());
}

int TSsqShare::LoadMediaChipFile(const QString& path, QStringList& list) {
    for (const QString& line : TChipStream::ReadLines(path)) {
        if (line.count(u'|') < 3) continue;
        // Fields count from 0, so "a|b|0102|c" gives "0102".
        const QString bet = line.section(u'|', 2, 2);
        if (bet.size() > 1) list.append(bet);
    }
    return 1;
}
