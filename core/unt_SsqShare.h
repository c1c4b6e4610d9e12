#pragma once
// Reference bets for the filter dialogs: bet files read into plain lists of bet texts.
#include <QString>
#include <QStringList>

class TSsqShare {
public:
    // By extension: "slm" media conditions, "txt"/"ssq" bet texts or the program's report;
    // 0 for a missing file or another extension.
    static int LoadChipFileToList(const QString& path, QStringList& list);
    // The file's lines up to the first one of at most one character; the program's report is
    // read by LoadReportChipFile (then 1 when bets were found, else 0).
    static int LoadTextChipFile(const QString& path, QStringList& list);
    // The compound bets of the result block of the program's report; returns the list's count.
    static int LoadReportChipFile(const QString& path, QStringList& list);
    // The bet field (the third) of every line with three "|", in file order.
    static int LoadMediaChipFile(const QString& path, QStringList& list);
};
