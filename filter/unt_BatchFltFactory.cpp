/*
 * Turns list files into nested filter groups and runs such a group over a file of bets. Each
 * listed file becomes a group that passes a bet when its sum of failures lies within a range; an
 * outer group then sums the verdicts of its inner groups in the same way, and a further level
 * stacks whole lists. Groups built from prepared factories borrow the filters, so the factories
 * must outlive them. The run splits compound bets on a temporary copy, streams the single bets
 * through the group, and replaces the result only after the rejected bets have been committed.
 */
#include "unt_BatchFltFactory.h"

#include "unt_AppPath.h"
#include "unt_ChipStream.h"
#include "unt_TextFile.h"
#include "unt_UnDoList.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

namespace dv {

// ---------------------------------------------------------------------------------------------
// List files

TBatchListEntry TBatchListFile::ParseEntry(const QString& line) {
    // For "@1 2 --- --- a.txt" this gives Enabled true, State 2 and path a.txt. The two
    // three-character columns must be present but their content is not kept.
    static const QRegularExpression at(QStringLiteral("^@([01]) ([012]) (\\d{3}|---) (\\d{3}|---) (.*)$"));
    static const QRegularExpression amp(QStringLiteral("^&([01]) ([012]) (.*)$"));
    const QString t = line.trimmed();
    TBatchListEntry e;
    QRegularExpressionMatch m = at.match(t);
    if (m.hasMatch()) {
        e.Enabled = m.captured(1) == u'1';
        e.State = m.captured(2).toInt();
        e.Path = m.captured(5).trimmed();
        return e;
    }
    m = amp.match(t);
    if (m.hasMatch()) {
        e.Enabled = m.captured(1) == u'1';
        e.State = m.captured(2).toInt();
        e.Path = m.captured(3).trimmed();
        return e;
    }
    // A line in neither form is taken whole as a path, with the entry's default flags. That
    // includes a marked line with a digit out of range, such as "@3 ...".
    e.Path = t;
    return e;
}

QString TBatchListFile::EntryLine(const TBatchListEntry& entry) {
    // One entry a line: a line break in a path would read back as further entries.
    QString path = entry.Path.trimmed();
    path.replace(u'\r', u' ').replace(u'\n', u' ');
    // Entries are written in the "@" form whichever form they were read from, with both middle
    // columns set to dashes.
    return QStringLiteral("@%1 %2 --- --- ").arg(entry.Enabled ? 1 : 0).arg(entry.State) + path;
}

// Returns true for any input, since a line that fits no form counts as a path; blank lines are
// skipped.
bool TBatchListFile::Parse(const QStringList& lines, TContent& content) {
    content = TContent();
    int first = 0;
    while (first < lines.size() && lines[first].trimmed().isEmpty()) ++first;
    if (first < lines.size()) {
        int32_t min = 0, max = 0;
        // Only the first non-blank line can hold the range. If it does not parse as one, first
        // stays put and the loop below reads it as an entry.
        if (TFilter::ParseErrRange(lines[first].trimmed(), min, u'e', max)) {
            content.ErrOn = true;
            content.ErrMin = min;
            content.ErrMax = max;
            ++first;
        }
    }
    for (int i = first; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) continue;
        TBatchListEntry e = ParseEntry(lines[i]);
        if (!e.Path.isEmpty()) content.Entries.push_back(e);
    }
    return true;
}

bool TBatchListFile::Read(const QString& fileName, TContent& content, QString* error) {
    // Cleared before the checks, so a failed read never leaves entries of an earlier file behind.
    content = TContent();
    if (!QFileInfo::exists(fileName)) {
        if (error) *error = QStringLiteral("文件不存在：%1").arg(fileName);
        return false;
    }
    bool ok = false;
    const QString text = TTextFile::ReadGbk(fileName, &ok);
    if (!ok) {
        if (error) *error = QStringLiteral("无法读取文件：%1").arg(fileName);
        return false;
    }
    return Parse(SplitTextLines(text), content);
}

QString TBatchListFile::ToText(const TContent& content) {
    QString text;
    // The range line is written only when the range is on, e.g. "E|0-2" for 0 to 2; without it
    // Parse leaves ErrOn at its default.
    if (content.ErrOn) text += QStringLiteral("E|%1-%2\r\n").arg(content.ErrMin).arg(content.ErrMax);
    for (const TBatchListEntry& e : content.Entries) text += EntryLine(e) + QStringLiteral("\r\n");
    return text;
}

bool TBatchListFile::Write(const QString& fileName, const TContent& content, QString* error) {
    return TTextFile::WriteGbk(fileName, ToText(content), error);
}

// ---------------------------------------------------------------------------------------------
// Groups

void TFilterGroup::SetMembers(std::vector<TFilter*> members, int32_t totalMin, int32_t totalMax) {
    // Filters owned so far are destroyed here, so the new members must not be among them. The new
    // ones are only borrowed and must outlive the group.
    FOwned.clear();
    FMembers = std::move(members);
    FMin = totalMin;
    FMax = totalMax;
}

void TFilterGroup::AddOwned(std::unique_ptr<TFilter> member) {
    if (!member) return;
    // The raw pointer is stored before the move empties member. FMembers is what the checks walk;
    // FOwned only keeps the filter alive.
    FMembers.push_back(member.get());
    FOwned.push_back(std::move(member));
}

bool TFilterGroup::Rejects(const TBetText& text) {
    int64_t sum = 0;
    if (TFilterFactoryBase::RejectedWithin(FMembers.data(), 0, int(FMembers.size()), sum, FMax, text)) return true;
    // Too few failures reject as well: with a range of 1 to 3, a bet with sum 0 is rejected. The
    // lower bound is tested only after the call has not rejected against FMax.
    return sum < FMin;
}

void TFilterGroup::CheckChip(const TBetText& text, int32_t& own, int32_t& super) {
    // A group counts as one failure at most, however many members fail, so an outer group sums
    // failed groups and not failed conditions.
    own = Rejects(text) ? 1 : 0;
    super = 0;
}

void TFilterGroup::CheckBet(const TBet& bet, int32_t& own, int32_t& super) {
    int64_t sum = 0;
    const bool rejects = TFilterFactoryBase::RejectedWithin(FMembers.data(), 0, int(FMembers.size()), sum, FMax, bet);
    // Same rule as Rejects, on the other bet form; the two must stay in step.
    own = rejects || sum < FMin ? 1 : 0;
    super = 0;
}

uint64_t TFilterGroup::CountDependsOn() const {
    uint64_t d = 0;
    // The group depends on whatever at least one member depends on, so the bits are joined with
    // OR.
    for (TFilter* m : FMembers) d |= m->CountDependsOn();
    return d;
}

std::unique_ptr<TFilter> TFilterGroup::CloneForWorker() const {
    auto copy = std::unique_ptr<TFilterGroup>(new TFilterGroup());
    // Only the TFilter part is assigned, because FOwned holds unique pointers that cannot be
    // copied. The range and the members therefore follow by hand, and a new field of this class
    // needs its own line here.
    copy->TFilter::operator=(*this);
    copy->FMin = FMin;
    copy->FMax = FMax;
    for (TFilter* m : FMembers) {
        auto c = m->CloneForWorker();
        // One member that cannot be cloned makes the whole clone fail, since a group without it
        // would judge differently.
        if (!c) return nullptr;
        copy->AddOwned(std::move(c));
    }
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Batch factory

TBatchFltFactory::~TBatchFltFactory() { ClearFactories(); }

void TBatchFltFactory::Reset() {
    ClearFactories();
    Projects.clear();
    LastError.clear();
    ErrOn = false;
    ErrMin = 0;
    ErrMax = 0;
    FailedIndex = -1;
}

void TBatchFltFactory::ClearFactories() {
    // The group goes first because it points at filters that the factories own.
    FGroup.reset();
    Factories.clear();
}

bool TBatchFltFactory::LoadFromFile(const QString& fileName) {
    TBatchListFile::TContent content;
    // A failed read returns before SetProjects, so the former projects and factories stay in
    // place.
    if (!TBatchListFile::Read(fileName, content, &LastError)) return false;
    TArrFltProject projects;
    // State 1 makes a project tolerant, while 0 and 2 do not. Entries are taken over whatever
    // their Enabled flag says.
    for (const TBatchListEntry& e : content.Entries) projects.push_back({e.Path, e.State == 1});
    SetProjects(projects, content.ErrOn, content.ErrMin, content.ErrMax);
    return true;
}

void TBatchFltFactory::SetProjects(const TArrFltProject& projects, bool errOn, int32_t min, int32_t max) {
    ClearFactories();
    Projects = projects;
    ErrOn = errOn;
    // With the range off, the passed bounds are dropped, so stale numbers cannot stay behind.
    ErrMin = errOn ? min : 0;
    ErrMax = errOn ? max : 0;
}

bool TBatchFltFactory::PrepareAll() {
    ClearFactories();
    FailedIndex = -1;
    LastError.clear();
    for (size_t i = 0; i < Projects.size(); ++i) {
        auto f = std::make_unique<TFilterFactory>();
        QString error;
        const bool ok = f->LoadFromFile(Projects[i].FileName, &error) && f->PrepareAll();
        // The factory is stored even when it failed, so Factories ends with the one at
        // FailedIndex. FGroup stays empty in that case.
        Factories.push_back(std::move(f));
        if (!ok) {
            LastError = BatchText::FactoryPrepareError() + Projects[i].FileName;
            FailedIndex = int(i);
            return false;
        }
    }
    FGroup = MakeGroup();
    return true;
}

// Builds two levels: one group per project with the range of its filter set, and around them a
// group with the range of this batch. The result borrows filters from Factories, so it must not be
// used after ClearFactories or after this object is gone.
std::unique_ptr<TFilterGroup> TBatchFltFactory::MakeGroup() const {
    auto group = std::make_unique<TFilterGroup>();
    group->FltName = QStringLiteral("批量过滤");
    for (size_t i = 0; i < Factories.size() && i < Projects.size(); ++i) {
        const TFilterFactory& set = *Factories[i];
        std::vector<TFilter*> members;
        for (int k = 0; k < set.GetCount(); ++k) members.push_back(set.GetFilter(k));
        auto project = std::make_unique<TFilterGroup>();
        project->FltName = Projects[i].FileName;
        project->InTotalErr = Projects[i].Tolerant;
        project->SetMembers(std::move(members), set.TotalErrMin, set.TotalErrMax);
        group->AddOwned(std::move(project));
    }
    group->SetRange(RuleMin(), RuleMax());
    return group;
}

bool TBatchFltFactory::IsRejected(const TBetText& text) {
    // Built on first use and kept until ClearFactories drops it.
    if (!FGroup) FGroup = MakeGroup();
    return FGroup->Rejects(text);
}

void TBatBatFltFactory::SetProjects(const TArrFltProject& projects, bool errOn, int32_t min, int32_t max) {
    Batches.clear();
    Projects = projects;
    ErrOn = errOn;
    ErrMin = errOn ? min : 0;
    ErrMax = errOn ? max : 0;
}

bool TBatBatFltFactory::PrepareAll() {
    Batches.clear();
    FailedIndex = -1;
    LastError.clear();
    for (size_t i = 0; i < Projects.size(); ++i) {
        auto b = std::make_unique<TBatchFltFactory>();
        // Each project file is itself a list file here, so a whole batch factory loads and
        // prepares it.
        const bool ok = b->LoadFromFile(Projects[i].FileName) && b->PrepareAll();
        if (!ok) {
            LastError = BatchText::RunPrepareError() + Projects[i].FileName;
            FailedIndex = int(i);
            // All or nothing: unlike the single batch, no partly prepared entries are kept, and
            // FailedIndex tells which project stopped it.
            Batches.clear();
            return false;
        }
        Batches.push_back(std::move(b));
    }
    return true;
}

std::unique_ptr<TFilterGroup> TBatBatFltFactory::MakeGroup() const {
    auto group = std::make_unique<TFilterGroup>();
    group->FltName = QStringLiteral("批量批量过滤");
    for (size_t i = 0; i < Batches.size() && i < Projects.size(); ++i) {
        // The inner groups are owned by the new group, but their filters still belong to Batches,
        // which must outlive it.
        auto batch = Batches[i]->MakeGroup();
        batch->FltName = Projects[i].FileName;
        batch->InTotalErr = Projects[i].Tolerant;
        group->AddOwned(std::move(batch));
    }
    group->SetRange(RuleMin(), RuleMax());
    return group;
}

bool CollectBatchProjects(const std::vector<TBatchListEntry>& entries, const QString& currentResultFile,
                          TArrFltProject& projects, QString& error) {
    ResetDllPathList();
    projects.clear();
    error.clear();
    if (!QFileInfo::exists(currentResultFile)) {
        error = BatchText::NoResult();
        return false;
    }
    if (entries.empty()) {
        error = BatchText::EmptyList();
        return false;
    }
    for (const TBatchListEntry& e : entries) {
        const QString path = e.Path.trimmed();
        if (!QFileInfo::exists(path)) {
            error = BatchText::MissingFile() + path;
            // One missing file empties the list again, so a caller never gets a partial set of
            // projects.
            projects.clear();
            return false;
        }
        projects.push_back({path, e.State == 1});
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The run

namespace {

class TFactoryOfOne : public TFilterFactoryBase {
public:
    // The filter is handed in through AddFilter, so there is nothing to create by name.
    TFilter* CreateFilter(const QString&) override { return nullptr; }
};

// Hands the run kernel a group that the caller keeps.
class TGroupProxy : public TFilter {
public:
    explicit TGroupProxy(TFilter* group) : FGroup(group) { FltName = group->FltName; }
    void CheckChip(const TBetText& text, int32_t& own, int32_t& super) override { FGroup->CheckChip(text, own, super); }
    void CheckBet(const TBet& bet, int32_t& own, int32_t& super) override { FGroup->CheckBet(bet, own, super); }
    // Forwarded as well, so that whole blocks are judged by the group's own CheckBlock.
    void CheckBlock(const uint64_t* masks, size_t n, int32_t* own, int32_t* super) override {
        FGroup->CheckBlock(masks, n, own, super);
    }
    uint64_t CountDependsOn() const override { return FGroup->CountDependsOn(); }
    bool EditSettings() override { return false; }
    bool CheckSettings() override { return true; }
    bool PrepareConditions() override { return true; }
    std::unique_ptr<TFilter> CloneForWorker() const override {
        auto copy = FGroup->CloneForWorker();
        if (!copy) return nullptr;
        // The pointer is taken before the move. The clone's proxy owns its group through FOwned,
        // whereas the first proxy leaves FOwned empty and relies on the caller.
        auto proxy = std::make_unique<TGroupProxy>(copy.get());
        proxy->FOwned = std::move(copy);
        return proxy;
    }

private:
    TFilter* FGroup;
    std::unique_ptr<TFilter> FOwned;
};

class TWriterSink : public IChipSink {
public:
    explicit TWriterSink(TChipWriter& w) : FWriter(w) {}
    bool Append(const TBinChipF* records, size_t count) override {
        // The sink reports failure through its return value, so a writer's exception is turned
        // into false instead of passing through the run.
        try {
            FWriter.Add(records, int64_t(count));
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }

private:
    TChipWriter& FWriter;
};

} // namespace

bool TBatchFltRun::SinglesFile(TChipStream& stream, QTemporaryFile& temp, QString& path, IProgressSink& progress) {
    stream.WriteHeader();
    // Without compound bets the stream's own file is used directly, so path may name the result
    // itself. Otherwise it names temp's file, which lasts only as long as the caller's temp
    // object.
    path = stream.FileName();
    if (stream.CompoundCount <= 0) return true;
    // The split runs on a copy: the stream itself changes only when the whole run succeeds.
    temp.setFileTemplate(TAppPath::ProgramFolder() + QStringLiteral("/~BatSplitXXXXXX.tmp"));
    if (!temp.open()) throw EChipFileError(temp.fileTemplate(), QStringLiteral("无法建立临时文件：%1").arg(temp.errorString()));
    path = temp.fileName();
    // Closing keeps the file and its name until temp is destroyed, and lets the copy and the
    // second stream open it by name.
    temp.close();
    stream.CopyToFile(path, false);
    TChipStream copy(path);
    return copy.UnCombineChips(progress);
}

bool TBatchFltRun::ReadSingles(TChipStream& stream, TArrBinChipF& out, IProgressSink& progress) {
    out.clear();
    if (stream.CompoundCount <= 0) {
        stream.ReadAllChips(out);
        return true;
    }
    QTemporaryFile temp;
    QString path;
    if (!SinglesFile(stream, temp, path, progress)) return false;
    // The bets must be read completely here, because temp deletes its file on return. The unnamed
    // stream is gone by the end of this statement, before that happens.
    TChipStream(path).ReadAllChips(out);
    return true;
}

QString TBatchFltRun::CountMessage(int64_t before, int64_t kept) {
    QString m = QStringLiteral("过滤前为：%1 注。\r\n过滤后为：%2 注。").arg(before).arg(kept);
    if (kept == 0)
        m += QStringLiteral("\r\n\r\n特别提醒：请检查您的过滤条件设置是否正确！\r\n原因分析：您可以使用过滤校验功能对过滤条件进行检验！");
    else
        m += QStringLiteral("\r\n\r\n特别提醒：\r\n使用过滤功能后将不能保证您中奖,\r\n投注结果是否中奖将取决于你的过滤条件！");
    return m;
}

// Early returns leave Ok unset and explain themselves in Message; Cancelled separates a stop by
// the user from a failure.
TBatchRunResult TBatchFltRun::Run(TFilterGroup& group, TChipStream& result, TUnDoList* undo,
                                  const QString& filteredOutFile, IProgressSink& progress,
                                  const TFilterRun::TOptions& options) {
    TBatchRunResult r;
    // The input is read in chunks from a file of single bets, never held whole in memory.
    QTemporaryFile temp;
    QString inputPath;
    try {
        if (!SinglesFile(result, temp, inputPath, progress)) {
            r.Cancelled = true;
            r.Message = BatchText::Cancelled();
            return r;
        }
    } catch (const EChipStreamError& e) {
        r.Message = e.Message();
        return r;
    } catch (const EFileError& e) {
        r.Message = e.Message();
        return r;
    }
    TFileChipSource source;
    if (!source.Open(inputPath)) {
        r.Message = source.ErrorText();
        return r;
    }
    progress.SetInfo(QStringLiteral("正在进行批量过滤处理，请稍等 ..."));

    TFactoryOfOne factory;
    // The factory owns only the proxy, so group stays with the caller and must live until the run
    // ends.
    factory.AddFilter(std::make_unique<TGroupProxy>(&group));
    // Declared outside the try block so that the handlers below can still cancel it.
    TChipFileSink rejected(filteredOutFile);
    try {
        TChipWriter writer(result);
        TWriterSink kept(writer);
        if (!rejected.Open()) {
            r.Message = QStringLiteral("无法写入被滤除的投注结果：%1").arg(rejected.ErrorText());
            rejected.Cancel();
            return r;
        }
        const TFilterRunResult run = TFilterRun::Run(factory, source, kept, rejected, progress, options);
        // The source may be reading the result's own file, so it is closed before the commit
        // replaces that file's content.
        source.Close();
        if (!run.Ok) {
            rejected.Cancel();
            r.Cancelled = run.Cancelled;
            r.Message = run.Cancelled ? BatchText::Cancelled() : run.Error;
            return r;
        }
        // The undo step must be saved before writer.Commit, while the result still holds the old
        // bets.
        if (undo) undo->SaveStep();
        // The rejected bets are safe on disk before the result loses them.
        if (!rejected.Finish() || !rejected.Commit()) {
            r.Message = QStringLiteral("无法写入被滤除的投注结果：%1").arg(rejected.ErrorText());
            return r;
        }
        writer.Commit();
        // Counted in single bets after the split: 30 kept and 70 rejected give 100, even if the
        // result held fewer compound entries.
        r.Before = run.Kept + run.Rejected;
        r.Kept = run.Kept;
    } catch (const EChipStreamError& e) {
        rejected.Cancel();
        r.Message = e.Message();
        return r;
    } catch (const EFileError& e) {
        rejected.Cancel();
        r.Message = e.Message();
        return r;
    }
    r.Ok = true;
    r.Message = CountMessage(r.Before, r.Kept);
    return r;
}

} // namespace dv
