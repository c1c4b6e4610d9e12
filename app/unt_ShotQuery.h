#pragma once
// Win query: prize rules from the template "data/WinList.mod", every bet of the result against
// one draw, the winning rows into tmp_ShotQueryResult in one transaction.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TChipStream;
struct TLotIssueInfo;

namespace dv {

class IProgressSink;

struct TWinMod {
    QString Name;
    int Grade = 0;
    int HitCode = 0;
    int64_t Bonus = 0;
    bool Selected = false;
};
using TArrWinMod = std::vector<TWinMod>;

class TWinModList {
public:
    enum Status { Loaded, Missing, BadField };
    // Rules in template order from section "超级大乐透"; a missing file or a field that is not
    // a number gives the three default rules.
    static Status Load(const QString& path, TArrWinMod& rules);
    static TArrWinMod DefaultRules();
    static QString TemplatePath(); // "data/WinList.mod" of the program folder
    // A program folder without the template gets the shipped one.
    static void InstallShipped();
};

struct TShotSummary {
    QString Name;
    int64_t Count = 0;
    int64_t Bonus = 0;   // of the rows whose amount is known
    int64_t Unknown = 0; // rows of a floating prize whose amount the draw record does not give
};

class TShotQueryFunc {
public:
    // "01 02 03 04 05 + 01 02": five different front numbers 01-35 and two different back
    // numbers 01-12; empty text when sound, else the message.
    static QString CheckDraw(const QString& text, uint64_t* mask = nullptr);
    // Marks the rules: filter 0 every rule with a grade; else only those named like rule
    // filter - 1.
    static void SelectRules(TArrWinMod& rules, int filter);
    // The first three rules take the draw's Bonus1..3 (kept when the draw has none).
    static void TakeDrawBonus(TArrWinMod& rules, const TLotIssueInfo& draw);
    // A record of the result that hits a selected rule: its number (from 1), mask and rule.
    struct THit {
        int64_t Id;
        uint64_t Mask;
        int Rule;
    };
    // The records that hit a selected rule (ruleOf: the rule of each hit code 10 x front hits +
    // back hits, or -1), in stream order, scanned in chunks on all cores (threads 0) or on the
    // given number of threads. A cancel keeps the hits of the chunks before it; false then.
    static bool Search(const TChipStream& s, uint64_t draw, const int (&ruleOf)[64], std::vector<THit>& hits,
                       IProgressSink& progress, int threads = 0);
    // Walks the result and fills tmp_ShotQueryResult (emptied first) in one transaction.
    // Returns the rows written; cancelled keeps the rows found so far.
    static int64_t Run(const TChipStream& s, uint64_t draw, const TArrWinMod& rules, QSqlDatabase db,
                       IProgressSink& progress, QString* error = nullptr);
    // A prize amount of 0 is one that is not known (a floating prize of a draw recorded without
    // its amounts): it shows as "浮动" and stays out of every sum.
    static QString BonusText(int64_t bonus);
    // The grid's rows with the amount as shown ("浮动" for an unknown one).
    static QString GridQuery();
    // Rows grouped by prize, in the order of their average grade.
    static std::vector<TShotSummary> Summary(QSqlDatabase db);
    static QString SummaryMessage(const std::vector<TShotSummary>& lines);
};

} // namespace dv
