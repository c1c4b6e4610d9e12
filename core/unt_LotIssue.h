#pragma once
// Reads of the draw history (FL_Issue) shared by the whole program, the derived draw
// statistics (FL_KJStat, frequencies, hot numbers, golden-section picks) and the media hits.
// Always call through TLotIssue. Every issue number, date and bound is a bound parameter.
// All of it runs on the main thread, on the connection of the global dmLottery; without an
// open database single values come back empty or 0 and lists empty.
//
// An issue is seven digits, year and running number ("2007001"); text order is draw order.
// An issue is drawn when its Result is neither NULL nor blank. "List" results are lines
// joined by CR LF, without a line break after the last one.
#include "unt_ProgressSink.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <array>
#include <cstdint>
#include <vector>

struct TLotIssueInfo {
    QString LotIssue;
    QDateTime EndTime;
    QString Result;   // front numbers "01 02 03 04 05"
    QString Result2;  // back numbers "01 02"
    int32_t Sale = 0;
    int32_t Bonus1 = 0;
    int32_t Bonus2 = 0;
    int32_t Bonus3 = 0;
    int32_t Count1 = 0;
    int32_t Count2 = 0;
    int32_t Count3 = 0;
    QString Memo;
};
using TArrIssue = std::vector<TLotIssueInfo>;

// A statement over a range of drawn issues, with its bounds (lower first) to bind.
struct TRangeSQL {
    QString SQL;
    QVariantList Params;
};

// Counters indexed by the number itself: front 1..35, back 1..12 (index 0 unused).
using TFrontCounters = std::array<int32_t, 36>;
using TBackCounters = std::array<int32_t, 13>;
using TNumCounters = TFrontCounters;
// Bytes of numbers (back-number history).
using TAnyCodeValArray = std::vector<uint8_t>;

enum class TNumZone { Front, Back };

// A match of the football data an issue may carry (tables FL_Player and FT_MatchInfo, which
// the program's own database need not have).
struct TTeamVs {
    int ItemID = 0;
    int MatchID = 0;
    int MatchType = 0;
    QString HostName;
    QString VisitName;
    int HostTeam = 0;
    int VisitTeam = 0;
};
using TArrTeamVs = std::vector<TTeamVs>;

// The operations every draw-history class offers.
class TLotIssueBase {
public:
    // "Now" of every query that depends on the date; an invalid value means the clock.
    // Tests set it so that "today" is a fixed day.
    static void SetNow(const QDateTime& now);
    static QDateTime Now();
    static QDate Today() { return Now().date(); }
};

class TLotIssueOne : public TLotIssueBase {
public:
    // EndTime of the issue; invalid when the issue has no row.
    static QDateTime GetIssueEndTime(const QString& issue);
    // Issues newest first; with all off only those ending today or later.
    static QString GetIssueList(bool all);
    // First issue in EndTime order ending on or after the date (invalid date: today).
    static QString GetIssueByDate(const QDate& date = QDate());
    static QString GetPrevIssue(const QString& issue);
    static QString GetNextIssue(const QString& issue);
    static QString GetFirstIssue();
    // Results (trimmed Result of at least 6 characters) below the issue (all when empty),
    // oldest first; with back "Result + Result2".
    static QString GetResultsBefore(const QString& issue, bool withBack = false);
    // The same for fromIssue <= LotIssue <= toIssue (an empty bound is open).
    static QString GetResultsInRange(const QString& fromIssue, const QString& toIssue, bool withBack = false);
    // Result of every row below the issue, newest first; undrawn rows give empty lines.
    static QString GetResultsBeforeDesc(const QString& issue);
    // Result of the latest-ending row with a result of at least 7 characters.
    static QString GetLastResult();
    // Walks the rows at or below the issue newest first, skips n rows and gives that Result;
    // empty when fewer than n + 1 rows exist.
    static QString GetResultByOffset(const QString& issue, int offset);
    // Fills the record from the issue's row (Result2 only with withBack). LotIssue is always
    // the given issue; without a row Result is emptied, Bonus1 and Bonus2 set to 0 and the
    // other fields kept as passed.
    static void GetIssueInfo(const QString& issue, TLotIssueInfo& info, bool withBack = false);
    // Records of from <= LotIssue <= to with a Result longer than 2 characters, newest first,
    // every field but Memo.
    static void GetIssueInfos(const QString& fromIssue, const QString& toIssue, TArrIssue& out);
    // Statement over all columns of the drawn rows between the lower and the higher issue;
    // ascending when a is below b, else descending.
    static TRangeSQL GetRangeSQL(const QString& a, const QString& b);
    // Rows ending on or after the date (invalid date: today).
    static int CountIssuesFrom(const QDate& date = QDate());
    // Latest EndTime of the table; invalid for an empty table.
    static QDateTime GetMaxEndTime();
    // False only when more than 2 issues end today or later and the latest end time lies at
    // least 7 days after now.
    static bool NeedIssueUpdate();
};

class TLotIssue : public TLotIssueOne {
public:
    // As TLotIssueOne::GetResultByOffset; with back the entry is Result + " + " + Result2.
    static QString GetResultByOffset(const QString& issue, int offset, bool withBack = false);

    // Full rebuild of FL_KJStat, then all media hits recomputed.
    static bool RebuildAllStats(dv::IProgressSink* progress = nullptr);
    // FL_KJStat extended by the new draws, then the open media hits filled.
    static bool UpdateAllStats(dv::IProgressSink* progress = nullptr);

    // Brings FL_KJStat up to date in one transaction (full: every row anew). Each new row gets
    // exactly the values of a full rebuild. Returns the number of rows written, -1 on a
    // database error (nothing changed). A malformed result text throws EConvertError.
    static int RebuildKJStat(bool full);
    // Omission counts of every number at the issue (inclusive; empty: after the last draw).
    static void ComputeMissCounts(const QString& upToIssue, TFrontCounters& front, TBackCounters& back);
    // Omission counts stored for the issue before the given one (the state going into it);
    // with update FL_KJStat is extended first. False (all 0) when there is none.
    static bool LoadMissCounts(const QString& issue, TFrontCounters& front, TBackCounters& back,
                               bool update);
    // How often each number of the zone was drawn in the N latest drawn issues before the issue.
    static void CountFrequencies(const QString& issue, int drawCount, TNumZone zone, TNumCounters& counters);
    // Front numbers with low <= frequency x 10000 < high around the average (factors in tenths):
    // (10000, 15) hot, (15, 5) warm, (5, 0) cold.
    static QString GetHotCodes(const QString& issue, int drawCount, int hi, int lo);
    // Golden-section picks; widths is a comma-separated list of window widths.
    static QString PickGoldenFront(const QString& issue, int drawCount, int runLength,
                                   const QString& widths, int zoneSize = 35);
    static QString PickGoldenBack(const QString& issue, int drawCount, int runLength,
                                  const QString& widths, int zoneSize = 12);
    // Back numbers of the N latest drawn issues before the issue, newest first, two per draw.
    static TAnyCodeValArray GetBackHistory(const QString& issue, int drawCount);
    // "2007001-22 24 29 31 35+04 11,..." for the drawn issues of the range, ascending.
    static QString GetRangeResultText(const QString& fromIssue, const QString& toIssue);

    // The golden-section ranking over given frequencies (index 1..Z), as a number list.
    static QString GoldenPick(const int32_t* freq, int zoneSize, int runLength, const QString& widths);

    // The matches of the issue, by ItemID. False with the database's message when the tables
    // are missing or cannot be read (the list is then empty).
    static bool GetTeamVs(const QString& issue, TArrTeamVs& out, QString* error = nullptr);
};

class TMediaFunc {
public:
    // Numbers the two bet texts share, front with front and back with back; with frontOnly
    // the result's back part is cut off first. A malformed text throws EConvertError.
    static int CountMediaMatch(const QString& commend, const QString& result, bool frontOnly);
    // Fills MatchNum and BaseHit of the open rows whose own issue is drawn (a row of an issue
    // without a row in FL_Issue stays open); False when no row is open.
    // Progress goes to the sink only when more than 20 rows are open.
    static bool UpdateMediaHits(dv::IProgressSink* progress = nullptr);
    // Reopens every row (MatchNum and BaseHit), then UpdateMediaHits.
    static bool RecalcMediaHits(dv::IProgressSink* progress = nullptr);
    // Distinct media names ascending, each followed by CR LF.
    static QString GetMediaNames();
    // Average MatchNum (or BaseHit) of the issue's counted rows x 10000, rounded; 0 when none.
    static int GetAvgHit(const QString& issue, bool useMatch);
};
