#include "unt_ShrinkUnit.h"

#include "unt_AChipFunc.h"
#include "unt_Chip.h"
#include "unt_ChipStream.h"
#include "unt_AppPath.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <QFile>
#include <bit>
#include <cmath>

namespace {

// Front numbers of the first bet that the second lacks.
inline int FrontMissing(uint64_t a, uint64_t b) { return std::popcount(a & ~b & kFrontMaskBits); }

void WriteResult(TChipStream& stream, const TArrBinChipF& chips) {
    stream.WriteAllChips(chips, int64_t(chips.size()));
    stream.RecountChips();
    stream.TotalBets = stream.RecordCount;
    stream.CompoundCount = 0;
    stream.WriteHeader();
}

} // namespace

int64_t TShrinkUnit::ShrinkByGreedyCover(TChipStream& stream, const QString& fileName, int d,
                                         dv::IProgressSink& progress) {
    Q_UNUSED(fileName);
    const int64_t T = std::min<int64_t>(stream.TotalBets, stream.RecordCount);
    if (T <= 0) return 0;
    // The dialog is up before the bets are read: on a large result that alone takes a while.
    progress.SetInfo(QStringLiteral("正在处理投注结果，请稍等 ..."));
    // The bar counts the bets already decided (taken as a pivot or dropped near one): on a large
    // result a pivot count against a third of the bets would not move for minutes.
    progress.SetMax(T);
    progress.SetPosition(0);
    dv::ProgressCancel = false;
    const TArrBinChipF chips = stream.ReadChips(0, T);
    const size_t n = chips.size();
    std::vector<uint64_t> mask(n);
    for (size_t i = 0; i < n; ++i) mask[i] = ChipMask(chips[i]) & kFrontMaskBits;
    std::vector<uint8_t> removed(n, 0), used(n, 0);

    size_t pivot = 0;
    int limit = 7;
    int64_t round = 0, decided = 0;
    // Every 200 rounds, and on a large result (where one round walks millions of bets) at least
    // every tenth of a second, so the bar moves and Cancel is heard.
    QElapsedTimer clock;
    clock.start();
    while (limit >= d) {
        ++round;
        if (round % 200 == 1 || clock.elapsed() >= 100) {
            clock.restart();
            progress.SetPosition(decided);
            if (progress.Cancelled()) return -1;
        }
        if (!used[pivot]) ++decided;
        used[pivot] = 1;
        const uint64_t p = mask[pivot];
        int64_t candidate = -1;
        for (size_t i = 0; i < n; ++i) {
            if (removed[i] | used[i]) continue;
            const int e = FrontMissing(p, mask[i]);
            if (e <= d) {
                removed[i] = 1;
                ++decided;
            } else if (e > limit) {
                candidate = int64_t(i);
            }
        }
        if (candidate < 0) --limit;
        else pivot = size_t(candidate);
    }
    TArrBinChipF kept;
    kept.reserve(n);
    for (size_t i = 0; i < n; ++i)
        if (!removed[i]) kept.push_back(chips[i]);
    WriteResult(stream, kept);
    return stream.TotalBets;
}

int64_t TShrinkUnit::BuildStandardShrink(const QString& unionText, const QString& fileName, int m,
                                         dv::IProgressSink& progress, QString* error) {
    QFile::remove(fileName);
    TChip chip;
    chip.Reset();
    chip.ResultFile = fileName;
    chip.Progress = &progress;
    chip.ChipMethod = QStringLiteral("标准缩水");
    chip.ChipText = unionText;
    // Every bet of the result (5 of the union's numbers) lies within m numbers of a line.
    chip.ChipSetting = QStringLiteral("中%1保%2").arg(LotteryInfo.FrontCount).arg(LotteryInfo.FrontCount - m);
    chip.KeepFlags = QStringLiteral("nnnnnnnnnnnnnn");
    const int64_t r = chip.Execute();
    if (r <= 0 && error) *error = chip.LastError;
    if (r > 0) {
        TChipStream& s = chip.ResultStream();
        if (!s.UnCombineChips(progress)) return -1;
        s.WriteHeader();
    }
    return r;
}

int64_t TShrinkUnit::ShrinkByMatrixCover(TChipStream& stream, const QString& fileName, int m,
                                         dv::IProgressSink& progress) {
    progress.SetInfo(QStringLiteral("正在准备缩水处理 ..."));
    progress.SetPosition(0);
    const int64_t T = std::min<int64_t>(stream.TotalBets, stream.RecordCount);
    if (T <= 0) return 0;
    QString unionText;
    stream.GetUnionText(unionText);
    const TArrBinChipF bets = stream.ReadChips(0, T);

    // Candidates go to the program's own work file, never over the result.
    Q_UNUSED(fileName);
    const QString work = dv::TAppPath::Resolve(QFileInfo(TempTZFile).fileName());
    QString error;
    const int64_t built = BuildStandardShrink(unionText, work, m, progress, &error);
    if (built < 0) {
        QFile::remove(work);
        return -1;
    }
    if (built == 0) {
        QFile::remove(work);
        TShareFunc::ShowInfoBox(error.isEmpty() ? QStringLiteral("对不起，缩水处理失败，可能缩水矩阵库错误！") : error);
        return stream.TotalBets;
    }
    TArrBinChipF candidates;
    {
        TChipStream cand(work);
        candidates = cand.ReadAllChips();
    }
    QFile::remove(work);

    progress.SetInfo(QStringLiteral("正在进行缩水处理 ..."));
    progress.SetMax(int64_t(candidates.size()));
    progress.SetPosition(0);
    dv::ProgressCancel = false;

    // Open bets, from the last to the first as the cover walks them.
    std::vector<uint64_t> open;
    open.reserve(bets.size());
    for (size_t i = bets.size(); i-- > 0;) open.push_back(ChipMask(bets[i]) & kFrontMaskBits);
    TArrBinChipF kept;
    for (size_t k = 0; k < candidates.size() && !open.empty(); ++k) {
        if (k % 200 == 0) {
            progress.SetPosition(int64_t(k));
            // A cancel leaves the result as it was: no bet of it is lost.
            if (progress.Cancelled()) return -1;
        }
        const uint64_t c = ChipMask(candidates[k]) & kFrontMaskBits;
        size_t w = 0;
        bool covers = false;
        for (size_t i = 0; i < open.size(); ++i) {
            if (FrontMissing(open[i], c) <= m) covers = true;
            else open[w++] = open[i];
        }
        open.resize(w);
        if (covers) kept.push_back(candidates[k]);
    }
    if (!open.empty()) {
        // The wheel missed bets of the result: keep the result rather than lose them.
        TShareFunc::ShowInfoBox(QStringLiteral("对不起，缩水处理失败，可能缩水矩阵库错误！"));
        return stream.TotalBets;
    }
    WriteResult(stream, kept);
    return stream.TotalBets;
}
