#pragma once
// The queries of the media statistics window over FL_MediaCommend and FL_Issue, and the media
// filter template it saves. Every value is a bound parameter; only the sort column, chosen from
// a fixed list, is part of the statement text.
#include "unt_LotIssue.h"

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <vector>

namespace dv {

// The filters of the all-media page; a group takes part only when its box is ticked. Bounds
// are inclusive.
struct TAllMediaFilter {
    bool UseIssues = false;
    QString IssueFrom, IssueTo;
    bool UseBonus = false;
    int64_t BonusMin = 100000, BonusMax = 5000000;
    bool UseTimes = false;
    int64_t TimesMin = 1, TimesMax = 100;
    bool UseCount = false;
    int64_t CountMin = 1, CountMax = 9999;
};

// A row of the all-media grid.
struct TMediaSummary {
    QString MediaName;
    int64_t MtTimes = 0;
    double CountAvg = 0;
    int ShotMin = 0;
    int ShotMax = 0;
};

class TMediaStat {
public:
    // Sort lists of the three pages, in the order their items stand.
    enum TIssueSort { isMediaName, isMatchNum, isFsCount };
    enum TMediaSort { msLotIssue, msMatchNum, msFsCount, msBonus2 };
    enum TAllSort { asMediaName, asMtTimes, asCountAvg, asShotMin, asShotMax };

    // One issue: MediaName, Commend, FsCount, MatchNum, BaseHit of the issue's rows.
    static TRangeSQL IssueQuery(const QString& issue, int sort, bool descending);
    // One media: LotIssue, Result, Result2, Commend, FsCount, MatchNum, Bonus2 of its counted
    // rows of drawn issues between the two issues (either order).
    static TRangeSQL MediaQuery(const QString& media, const QString& issueA, const QString& issueB, int sort,
                                bool descending);
    // All media: MediaName, MtTimes, CountAvg (a real average), ShotMin, ShotMax.
    static TRangeSQL AllMediaQuery(const TAllMediaFilter& filter, int sort, bool descending);
    // Runs the all-media query; False with the message on a database error.
    static bool AllMedia(const TAllMediaFilter& filter, int sort, bool descending, std::vector<TMediaSummary>& rows,
                         QString* error = nullptr);

    // The draw of a row as a bet text: front, and " + " back when there is a back part.
    static QString DrawText(const QString& result, const QString& result2);

    // A number field of the filters: a whole number, else False.
    static bool ReadNumber(const QString& text, int64_t& value);

    // The template value of a media: its hit range and that range widened by one on each side
    // (never below 0): "0-3@_@0-4".
    static QString TemplateValue(int shotMin, int shotMax);
    // Whether the template file holds a section of that name (letter case of a-z ignored, as the
    // settings store matches headers).
    static bool TemplateExists(const QString& file, const QString& name);
    // Erases the section and writes one key per row with a media name, in row order, in one save.
    // Rows whose name cannot be stored as a key go to *skipped. False with the message when the
    // file could not be written (it is then as it was).
    static bool SaveTemplate(const QString& file, const QString& name, const std::vector<TMediaSummary>& rows,
                             QStringList* skipped = nullptr, QString* error = nullptr);
};

} // namespace dv
