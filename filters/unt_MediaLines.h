#pragma once
// What the super media dialog does to its media lines ("Y|name|compound|2-4|0-6|保留"),
// without widgets: ticks, range bounds, batch changes of selected lines, sorting, the check
// of the conditions, media from the database and the draw history, saving media to the
// database, and the number statistics of a list of compounds.
#include "unt_MediaFiles.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace dv {

class TMediaLines {
public:
    // Field numbers of a line split at "|".
    enum TField { Check = 0, Name = 1, Compound = 2, HitRange = 3, TolRange = 4, Mode = 5 };
    // A part of a line that the batch change rewrites.
    enum TPart { HitMin, HitMax, TolMin, TolMax, ModePart };

    // The first character of a line := "Y" or "n" (empty lines stay empty).
    static void SetCheck(QString& line, bool on);
    static bool IsChecked(const QString& line) { return line.trimmed().startsWith(u'Y'); }
    static void SetAllChecks(QStringList& lines, bool on);
    // "Y" becomes "n", anything else "Y".
    static void InvertChecks(QStringList& lines);
    // Every compound keeps its front part only.
    static void RemoveBacks(QStringList& lines);
    // The bound of the given range (HitMin, HitMax, TolMin or TolMax) of the rows moves by
    // delta, kept within 0..7; written back as "%d-%d". Lines whose range does not read stay.
    static void ShiftBound(QStringList& lines, const QList<int>& rows, TPart part, int delta);
    // Sets one part of the rows: a bound to value (the other bound kept) or the mode to
    // "保留"/"删除" (value 0 keep, 1 delete).
    static void SetPart(QStringList& lines, const QList<int>& rows, TPart part, int value);
    // Stable sorts, ascending: by the single-bet count of the compound (a compound that does
    // not read counts 0), or by the media name in plain text order.
    static void SortByCount(QStringList& lines);
    static void SortByName(QStringList& lines);

    // The check of "过滤条件验证": the reasons (empty when the conditions are valid) and the
    // first line with a fault (-1 when none). Besides the compounds' characters and repeated
    // media it finds every line that the filter could not prepare.
    static QStringList Validate(const QStringList& lines, int& firstBad);
    static QString ValidText() {
        return QStringLiteral("恭喜，您的超级媒体过滤条件设置有效（条件合法、无重复媒体）！");
    }
    static QString InvalidHead() { return QStringLiteral("超级媒体过滤条件设置错误！\r\n"); }

    // A line for each bet: "Y|" + name + "|" + bet + "|" + the ranges and mode of `like`.
    static QStringList LinesForBets(const QStringList& bets, const QString& name, const TMediaSetList& like);
    static QStringList LinesForMedia(const TArrMediaChip& media, const TMediaSetList& like);

    // --- database ---
    // The media recommendations of an issue (FL_MediaCommend), ordered by name.
    static TArrMediaChip IssueMedia(const QString& issue);
    // Every draw whose trimmed result has at least 7 characters, ordered by issue: name = the
    // issue, bet = result " + " back result.
    static TArrMediaChip DrawHistory();
    struct TSaveResult {
        int Saved = 0;
        QStringList Existing; // names the issue already had (or that the list names twice)
        QStringList Failed;   // names whose line could not be saved (no name, a bad compound)
    };
    // Inserts one row per line (active or not) for the issue; a name the issue has already is
    // never replaced.
    static TSaveResult SaveIssueMedia(const QString& issue, const QStringList& lines);
    static QString SaveReport(const TSaveResult& r);

    // --- number statistics ---
    struct TCodeStat {
        std::array<int32_t, 35> Counts{}; // front numbers 01-35
        int64_t Total = 0;
        int Skipped = 0; // compounds that do not read
    };
    static TCodeStat CountFrontCodes(const QStringList& compounds);
    // count / total x 100, rounded to two decimals, without trailing zeros, then "%"; a zero
    // total gives "0.00%".
    static QString ShareText(int64_t count, int64_t total);
};

} // namespace dv
