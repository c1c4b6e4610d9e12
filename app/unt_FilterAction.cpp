#include "unt_FilterAction.h"

#include "unt_ChipStream.h"
#include "unt_FilterFactory.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <optional>
#include <vector>

namespace dv {
namespace {

// Collects records into a replacement of a stream's whole file; nothing changes before Commit.
class TReplacementSink : public IChipSink {
public:
    explicit TReplacementSink(TChipStreamBase& stream) : FOut(stream) {}
    bool Append(const TBinChipF* records, size_t count) override {
        try {
            FOut.Write(records, int64_t(count) * kChipRecordSize);
        } catch (const std::exception& e) {
            FError = QString::fromUtf8(e.what());
            return false;
        }
        FCount += int64_t(count);
        return true;
    }
    // Single bets only: every record is one bet.
    void Commit() {
        TChipFileHead head;
        TChipStreamBase::StoreCounter(head.TotalBets, FCount);
        TChipStreamBase::StoreCounter(head.RecordCount, FCount);
        FOut.Commit(head);
    }
    const QString& Error() const { return FError; }

private:
    TChipStreamBase::TReplacement FOut;
    int64_t FCount = 0;
    QString FError;
};

QString exceptionText(const std::exception& e) {
    if (auto* s = dynamic_cast<const EChipStreamError*>(&e)) return s->Message();
    if (auto* f = dynamic_cast<const EFileError*>(&e)) return f->Message();
    return QString::fromUtf8(e.what());
}

// The filtered-out file as a stream; an unreadable old file is no reason to stop a run, it is
// replaced anyway.
std::unique_ptr<TChipStream> openFilteredOut(const QString& path) {
    try {
        return std::make_unique<TChipStream>(path);
    } catch (const EChipFormatError&) {
        QFile::remove(path);
        return std::make_unique<TChipStream>(path);
    }
}

} // namespace

QString TFilterAction::SummaryText(const QString& countBefore, int64_t countAfter) {
    QString m = QStringLiteral("过滤前为：") + countBefore + QStringLiteral(" 注。") + "\r\n" + QStringLiteral("过滤后为：")
                + QString::number(countAfter) + QStringLiteral(" 注。");
    if (countAfter <= 0)
        m += QStringLiteral("\r\n\r\n特别提醒：请检查您的过滤条件设置是否正确！\r\n原因分析：您可以使用过滤校验功能对过滤条件进行检验！");
    else
        m += QStringLiteral("\r\n\r\n特别提醒：\r\n使用过滤功能后将不能保证您中奖,\r\n投注结果是否中奖将取决于你的过滤条件！");
    return m;
}

QString TFilterAction::CancelledText() {
    return QStringLiteral("过滤操作被取消！\r\n投注结果保持过滤前的内容不变。");
}

QString TFilterAction::FailedText(const QString& reason) {
    return QStringLiteral("过滤操作失败：") + reason + QStringLiteral("\r\n投注结果保持过滤前的内容不变。");
}

TFilterAction::TResult TFilterAction::Run(TChipStream& result, TFilterFactoryBase& factory, const QString& tempPath,
                                          const QString& fltPath, IProgressSink& progress,
                                          const QString& countBefore, const TFilterRun::TOptions& options) {
    TResult res;
    try {
        // The copy of the result, split into single bets. The result itself is not touched.
        result.WriteHeader();
        result.CopyToFile(tempPath, false);
        // Opening the copy as a stream checks every record; only a copy with compound records
        // needs it, for the split (the run itself refuses anything but single bets).
        if (result.CompoundCount > 0) {
            TChipStream copy(tempPath);
            if (!copy.UnCombineChips(progress)) {
                res.Outcome = TOutcome::Cancelled;
                res.Message = CancelledText();
                return res;
            }
        }

        TFileChipSource input;
        if (!input.Open(tempPath)) throw EChipFormatError(input.ErrorText());

        std::unique_ptr<TChipStream> filtered = openFilteredOut(fltPath);
        std::optional<TReplacementSink> kept(std::in_place, result);
        std::optional<TReplacementSink> rejected(std::in_place, *filtered);

        progress.SetInfo(QStringLiteral("正在进行过滤处理，请稍等 ..."));
        progress.SetMax(input.Head().TotalBets);
        ProgressCancel = false;
        progress.SetPosition(0);
        const TFilterRunResult run = TFilterRun::Run(factory, input, *kept, *rejected, progress, options);
        input.Close();
        if (run.Cancelled) {
            res.Outcome = TOutcome::Cancelled;
            res.Message = CancelledText();
            return res;
        }
        if (!run.Ok) {
            QString why = run.Error;
            if (!kept->Error().isEmpty()) why += "\r\n" + kept->Error();
            if (!rejected->Error().isEmpty()) why += "\r\n" + rejected->Error();
            res.Message = FailedText(why);
            return res;
        }
        // The filtered-out bets first: should the result's replacement fail, it still holds
        // what it held before.
        rejected->Commit();
        kept->Commit();
        res.Kept = run.Kept;
        res.Rejected = run.Rejected;
        res.Outcome = TOutcome::Done;
        res.Message = SummaryText(countBefore, result.TotalBets);
    } catch (const std::exception& e) {
        res.Outcome = TOutcome::Failed;
        res.Message = FailedText(exceptionText(e));
    }
    return res;
}

} // namespace dv
