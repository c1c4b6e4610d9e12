/*
 * Gives the result tools common access to the current stream and a compact form of its bets. A
 * typical tool reads the records as 64-bit masks, expands or filters them in memory, takes an undo
 * step and writes the masks back. In a mask the front numbers occupy bits 0 to 39 and the back
 * numbers bits 40 to 55, so the two zones can be separated and joined with plain bit operations.
 */
#include "unt_ResultTools.h"

#include "TfrmMainBase.h"
#include "unt_AChipFunc.h"
#include "unt_ChipStream.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"
#include "unt_ProgressSink.h"
#include "unt_UnDoList.h"

#include <QAction>
#include <QFile>

namespace dv {
namespace {
// The function-local static is built on first use, so the hook can be set or read without
// depending on initialisation order between source files.
std::function<void(TfrmMainBase*, int, bool)>& ReloadHook() {
    static std::function<void(TfrmMainBase*, int, bool)> hook;
    return hook;
}

// The numbers of one zone of a mask, as bit positions.
int Bits(uint64_t m, int* out) {
    int n = 0;
    while (m) {
        out[n++] = std::countr_zero(m);
        // Clears the lowest set bit, so positions come out ascending and the loop runs once per
        // number.
        m &= m - 1;
    }
    return n;
}

// Every k-subset of the positions, ascending in lexicographic order.
template <class F>
void ForEachSubset(const int* pos, int n, int k, F&& f) {
    if (k > n) return;
    // Room for eight indexes; the callers here ask for at most five.
    int idx[8];
    for (int i = 0; i < k; ++i) idx[i] = i;
    for (;;) {
        uint64_t m = 0;
        for (int i = 0; i < k; ++i) m |= uint64_t(1) << pos[idx[i]];
        f(m);
        // Finds the rightmost index that can still move, advances it and packs the later ones
        // right behind it. For n = 4, k = 2 the order is 01, 02, 03, 12, 13, 23; when no index can
        // move, all subsets are done.
        int i = k - 1;
        while (i >= 0 && idx[i] == n - k + i) --i;
        if (i < 0) return;
        ++idx[i];
        for (int j = i + 1; j < k; ++j) idx[j] = idx[j - 1] + 1;
    }
}
} // namespace

TChipStream* TResultTools::Result() {
    TMainContext* c = TMainContext::Current();
    return c ? c->ResultStream.get() : nullptr;
}

bool TResultTools::SaveUndoStep() {
    TMainContext* c = TMainContext::Current();
    if (!c || !c->UnDoList || !c->ResultStream) return false;
    // The header goes out before the step is saved; keep this order.
    c->ResultStream->WriteHeader();
    return c->UnDoList->SaveStep();
}

void TResultTools::ShowResultPage(TfrmMainBase* main, int page, bool refreshCounts) {
    // The one place that reloads the result list after a tool changed the result.
    if (ReloadHook()) ReloadHook()(main, page, refreshCounts);
}

void TResultTools::SetShowResultPage(std::function<void(TfrmMainBase*, int, bool)> reload) {
    ReloadHook() = std::move(reload);
}

void TResultTools::DiscardRejected() {
    if (!FltTZFile.isEmpty()) QFile::remove(FltTZFile);
}

bool TResultTools::SplitResult(IProgressSink& progress) {
    TChipStream* s = Result();
    // With no result or no compounds there is nothing to split, which counts as success and takes
    // no undo step.
    if (!s || s->CompoundCount <= 0) return true;
    // The return value is ignored on purpose of flow: the split goes ahead even when undo is off.
    SaveUndoStep();
    return s->UnCombineChips(progress);
}

std::vector<uint64_t> TResultTools::ReadMasks(const TChipStream& s) {
    std::vector<uint64_t> out(size_t(std::max<int32_t>(0, s.RecordCount)));
    constexpr int64_t kBlock = 1 << 16;
    std::vector<TBinChipF> buf(kBlock);
    for (int64_t first = 0; first < int64_t(out.size()); first += kBlock) {
        const int64_t n = s.ReadChips(first, kBlock, buf.data());
        for (int64_t i = 0; i < n; ++i) out[size_t(first + i)] = ChipMask(buf[size_t(i)]);
        // A short read ends the loop and trims the list to what was really read, so no zero masks
        // are left at the end.
        if (n < kBlock) {
            out.resize(size_t(first + n));
            break;
        }
    }
    return out;
}

std::vector<uint64_t> TResultTools::ExpandSingles(const std::vector<uint64_t>& masks) {
    std::vector<uint64_t> out;
    out.reserve(masks.size());
    int fp[40], bp[16];
    for (uint64_t m : masks) {
        const uint64_t front = m & ((uint64_t(1) << 40) - 1), back = m & (uint64_t(0xFFFF) << 40);
        const int nf = Bits(front, fp), nb = Bits(back, bp);
        // Records with at most five front and two back numbers pass through unchanged, incomplete
        // ones included.
        if (nf <= 5 && nb <= 2) {
            out.push_back(m);
            continue;
        }
        // Each front subset is paired with each back subset: 6 front and 3 back numbers give 6 x 3
        // = 18 bets. The minimum covers records with fewer than five front numbers but too many
        // back ones, whose front is then taken whole.
        ForEachSubset(fp, nf, std::min(nf, 5), [&](uint64_t f) {
            if (nb <= 2) out.push_back(f | back);
            else ForEachSubset(bp, nb, 2, [&](uint64_t b) { out.push_back(f | b); });
        });
    }
    return out;
}

void TResultTools::WriteMasks(TChipStream& s, const std::vector<uint64_t>& masks) {
    TChipWriter w(s);
    for (uint64_t m : masks) w.AddMask(m);
    w.Commit();
}

QString TResultTools::MaskText(uint64_t m) { return TAChipFunc::BinChipToStr(MaskChip(m)); }

} // namespace dv
