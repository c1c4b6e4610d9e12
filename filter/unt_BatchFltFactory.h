#pragma once
// Batch filtering: several filter projects judge each bet, and a batch tolerance decides from
// the number of projects that reject it. A batch list file names the projects; a list of batch
// lists does the same one level up.
#include "unt_FilterFactory.h"
#include "unt_FilterRun.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TChipStream;
class TUnDoList;

class QTemporaryFile;

namespace dv {

// One entry of a batch list: a project file and whether its rejection only counts toward the
// batch tolerance.
struct TFltProjectSet {
    QString FileName;
    bool Tolerant = false;
};
using TArrFltProject = std::vector<TFltProjectSet>;

// One line of a batch list file as the list control keeps it.
struct TBatchListEntry {
    QString Path;
    bool Enabled = true;
    int State = 0; // 0 unticked, 1 ticked, 2 greyed
};

// ".kqb" / ".kbb" list files (and "LastBat.tmp", "LastBB.tmp"): an optional first line
// "E|min-max", then one line per entry "@1 <state> --- --- <path>".
class TBatchListFile {
public:
    struct TContent {
        bool ErrOn = false;
        int32_t ErrMin = 0;
        int32_t ErrMax = 0;
        std::vector<TBatchListEntry> Entries;
    };

    // Reads the entry lines the way the list control writes them, "&" lines, and any other
    // line as a plain path. The path is taken whole (a "---" inside it stays). Blank lines are
    // skipped. False when the file is missing or cannot be read.
    static bool Read(const QString& fileName, TContent& content, QString* error = nullptr);
    static bool Parse(const QStringList& lines, TContent& content);
    static TBatchListEntry ParseEntry(const QString& line);
    static QString EntryLine(const TBatchListEntry& entry);
    // Every line ends with CR LF; the tolerance line leads when ErrOn is set.
    static QString ToText(const TContent& content);
    static bool Write(const QString& fileName, const TContent& content, QString* error = nullptr);
};

// A filter made of other filters: it rejects a bet by the rule of a filter set (members count
// toward the range, a failing non-member rejects outright, and the total must reach the
// minimum). Its own count is 1 when it rejects. A batch is a group of project sets, a batch of
// batches a group of batches.
class TFilterGroup : public TFilter {
public:
    TFilterGroup() = default;
    // Views onto filters that someone else owns (they must outlive the group).
    void SetMembers(std::vector<TFilter*> members, int32_t totalMin, int32_t totalMax);
    // A group that owns its members.
    void AddOwned(std::unique_ptr<TFilter> member);
    void SetRange(int32_t totalMin, int32_t totalMax) {
        FMin = totalMin;
        FMax = totalMax;
    }

    int MemberCount() const { return int(FMembers.size()); }
    TFilter* Member(int i) const { return FMembers[size_t(i)]; }
    int32_t RangeMin() const { return FMin; }
    int32_t RangeMax() const { return FMax; }

    // The decision of the group for the current bet.
    bool Rejects(const TBetText& text);

    void CheckChip(const TBetText& text, int32_t& own, int32_t& super) override;
    void CheckBet(const TBet& bet, int32_t& own, int32_t& super) override;
    // What the members' counts depend on together.
    uint64_t CountDependsOn() const override;
    bool EditSettings() override { return false; }
    bool CheckSettings() override { return true; }
    bool PrepareConditions() override { return true; }
    // A copy with copies of every member; none when a member has none.
    std::unique_ptr<TFilter> CloneForWorker() const override;

private:
    std::vector<TFilter*> FMembers;
    std::vector<std::unique_ptr<TFilter>> FOwned;
    int32_t FMin = 0;
    int32_t FMax = 0;
};

class TBatchFltFactory {
public:
    TBatchFltFactory() { Reset(); }
    ~TBatchFltFactory();
    TBatchFltFactory(const TBatchFltFactory&) = delete;
    TBatchFltFactory& operator=(const TBatchFltFactory&) = delete;

    QString LastError;
    bool ErrOn = false;
    int32_t ErrMin = 0;
    int32_t ErrMax = 0;
    std::vector<std::unique_ptr<TFilterFactory>> Factories;
    TArrFltProject Projects;

    // No sets, no projects, tolerance off 0..0.
    void Reset();
    void ClearFactories();

    // Reads a batch list file; false when it is missing or unreadable.
    bool LoadFromFile(const QString& fileName);
    // Sets the projects and the range directly (the batch dialog's list).
    void SetProjects(const TArrFltProject& projects, bool errOn, int32_t min, int32_t max);
    // Loads and prepares one filter set per project (preparation may ask the user). A project
    // that fails sets LastError, keeps the sets up to and including it and gives false;
    // FailedIndex then names it.
    bool PrepareAll();
    int FailedIndex = -1;

    // The batch rule for the bet in the current-bet buffers (after PrepareAll).
    bool IsRejected(const TBetText& text);
    // A view of the prepared sets as one filter (valid while the factory lives unchanged).
    std::unique_ptr<TFilterGroup> MakeGroup() const;

    // The range the rule applies: 0..0 when the tolerance is off.
    int32_t RuleMin() const { return ErrOn ? ErrMin : 0; }
    int32_t RuleMax() const { return ErrOn ? ErrMax : 0; }

private:
    std::unique_ptr<TFilterGroup> FGroup;
};

// The batch files of a batch-of-batches list, each judged by its own batch factory.
class TBatBatFltFactory {
public:
    QString LastError;
    bool ErrOn = false;
    int32_t ErrMin = 0;
    int32_t ErrMax = 0;
    TArrFltProject Projects; // the batch list files; tolerant = ticked
    std::vector<std::unique_ptr<TBatchFltFactory>> Batches;
    int FailedIndex = -1;

    void SetProjects(const TArrFltProject& projects, bool errOn, int32_t min, int32_t max);
    // Loads and prepares every batch file before any bet is judged; the first failure sets
    // LastError ("过滤条件设置错误，过滤操作被取消！" + file) and gives false.
    bool PrepareAll();
    std::unique_ptr<TFilterGroup> MakeGroup() const;
    int32_t RuleMin() const { return ErrOn ? ErrMin : 0; }
    int32_t RuleMax() const { return ErrOn ? ErrMax : 0; }
};

// A run of a prepared group over the current result: kept bets stay in the result, rejected
// ones go to the filtered-out file.
struct TBatchRunResult {
    bool Ok = false;
    bool Cancelled = false;
    QString Message; // the text to show: the counts on success, else the reason
    int64_t Before = 0;
    int64_t Kept = 0;
};

class TBatchFltRun {
public:
    // Compound records are split first (in a work copy, so a cancel leaves the result as it
    // was); the kernel judges the single bets on all cores; only a run that went to the end
    // takes an undo snapshot, replaces the filtered-out file and then the result.
    static TBatchRunResult Run(TFilterGroup& group, TChipStream& result, TUnDoList* undo,
                               const QString& filteredOutFile, IProgressSink& progress,
                               const TFilterRun::TOptions& options = TFilterRun::TOptions());
    // "过滤前为：..." with the closing reminder.
    static QString CountMessage(int64_t before, int64_t kept);
    // The single bets of a stream in order; compound records are split in a work copy.
    // False when the split was cancelled; throws the stream's errors.
    static bool ReadSingles(TChipStream& stream, TArrBinChipF& out, IProgressSink& progress);
    // The file that holds the stream's bets as single bets: its own file when it holds no
    // compound record, else a split copy in temp (opened by the call). False when cancelled.
    static bool SinglesFile(TChipStream& stream, QTemporaryFile& temp, QString& path, IProgressSink& progress);
};

// Texts shared by the batch dialogs and the batch validation.
namespace BatchText {
inline QString RunPrepareError() { return QStringLiteral("过滤条件设置错误，过滤操作被取消！\r\n"); }
inline QString FactoryPrepareError() { return QStringLiteral("过滤条件设置错误，批量过滤操作被取消！\r\n"); }
inline QString Cancelled() { return QStringLiteral("批量过滤操作被取消！"); }
inline QString NoResult() { return QStringLiteral("对不起，投注结果为空，请先进行投注操作！"); }
inline QString EmptyList() { return QStringLiteral("对不起，请选择添加方案文件后再进行批量过滤！"); }
inline QString MissingFile() { return QStringLiteral("方案文件不存在，请检查或删除后重试！\r\n"); }
} // namespace BatchText

// Entries of the dialog's list -> projects. Errors: no current result file, an empty list, a
// project file that does not exist (the first one).
bool CollectBatchProjects(const std::vector<TBatchListEntry>& entries, const QString& currentResultFile,
                          TArrFltProject& projects, QString& error);

} // namespace dv
