#pragma once
// Smart picks offered by the number-input dialogs and the statistics pages (back-number
// feature scores, Gann-spiral hot lines), and two small helpers of bet edit boxes and help.
#include "unt_LotIssue.h"

#include <QString>
#include <functional>

class QLineEdit;

// Features of a back number 1..12 that the scores count.
enum class TBackFeature { Odd, Even, Prime, NotPrime, Big, Small, Distance, Remainder7, Group };

class TSmartChip {
public:
    static void ClearScores(TBackCounters& counters) { counters.fill(0); }
    // (n - 1) div 4 + 1: groups 1-4, 5-8, 9-12.
    static int GetBackGroup(int n) { return (n - 1) / 4 + 1; }
    // True when the back number has the feature (a and d as the feature needs them).
    static bool HasBackFeature(int n, TBackFeature feature, int a = 0, int d = 0);
    // Adds 1 to the counter of every back number 1..12 that has the feature.
    static void CountBackFeatures(TBackCounters& counters, TBackFeature feature, int a = 0, int d = 0);
    // A point for every feature of the latest back-number pattern that a number shares, from
    // the N latest drawn issues before the issue. No earlier draw: all scores 0.
    static void GetBackScores(const QString& issue, int drawCount, TBackCounters& counters);
    // Back numbers with a score of at most the limit (a negative limit counts as 0).
    static QString PickBackByCount(const QString& issue, int drawCount, int limit);
    // Numbers 1..35 in a row or column of the 6 x 6 spiral with two or more numbers of the
    // previous draw (with back: its back numbers too, at the cells of the equal front numbers).
    static QString GetSpiralHotCodes(const QString& issue, bool withBack);
};

class TLotControl {
public:
    // Change handler of bet edit boxes: blank pairs to one blank (one pass), only digits,
    // blanks and "+" kept, at most 22 characters; the caret goes to the end.
    static void CleanChipEdit(QLineEdit* edit);
    static QString CleanChipText(const QString& text);

    // Opens the help topic; when the help pages are not installed, offers to download them.
    static void ShowHelp(int topic);
    // "dazezo.chm" in the program folder: stands for the pages under help/dazezo/.
    static QString HelpFile();
    // The download of the help package from the data server (relative path, target file,
    // shown with its window and errors, unzipped); set by the online services. True on success.
    using THelpDownloader = std::function<bool(const QString& serverPath, const QString& targetFile)>;
    static void SetHelpDownloader(THelpDownloader downloader);
};
