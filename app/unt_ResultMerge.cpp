/*
 * Counts how often each single bet occurs across several loaded files, and rewrites the back
 * numbers of result records. For a merge, AddFile collects the sources, Merge turns them into the
 * parallel lists of bets and counts, and sorting, selecting and listing then work on those two.
 * The replacement class is independent of this: it turns pair texts into back masks and combines
 * them with the front bits of the chosen records.
 */
#include "unt_ResultMerge.h"

#include "unt_AChipFunc.h"
#include "unt_ChipStream.h"
#include "unt_ProgressSink.h"
#include "unt_ResultTools.h"

#include <QFile>
#include <algorithm>
#include <numeric>

namespace dv {

int TResultMerge::AddFile(const QString& path, const QString& workFile) {
    QFile::remove(workFile);
    std::vector<uint64_t> masks;
    {
        // The inner block ends the stream's life before its work file is deleted below.
        TChipStream tmp(workFile);
        tmp.LoadFromFile(path);
        masks = TResultTools::ReadMasks(tmp);
    }
    QFile::remove(workFile);
    int32_t no = 0;
    // Numbering restarts at 1 for each file, so the final number is also the count returned.
    for (uint64_t m : masks) Sources.push_back({++no, m});
    return no;
}

bool TResultMerge::Merge(IProgressSink& progress) {
    if (Sources.size() < 2) return false;
    std::vector<uint64_t> all;
    all.reserve(Sources.size());
    for (const TChipSourceSet& s : Sources) all.push_back(s.Mask);
    all = TResultTools::ExpandSingles(all);
    progress.SetInfo(QStringLiteral("正在进行合并投注，请稍等 ..."));
    progress.SetMax(int64_t(all.size()));
    progress.SetPosition(0);
    // Sorting brings equal bets together, so the loop need only compare with the last merged
    // entry: A, B, A becomes A, A, B with counts 2 and 1.
    std::sort(all.begin(), all.end(), [](uint64_t a, uint64_t b) { return ChipTextLess(a, b); });
    Merged.clear();
    Counts.clear();
    for (size_t i = 0; i < all.size(); ++i) {
        if (!Merged.empty() && Merged.back() == all[i]) ++Counts.back();
        else {
            Merged.push_back(all[i]);
            Counts.push_back(1);
        }
        // Cancelling is polled at every 200th bet. Both lists are emptied so that no partial
        // counts can be taken for a result.
        if (i % 200 == 0 && progress.Cancelled()) {
            Merged.clear();
            Counts.clear();
            return false;
        }
    }
    return true;
}

void TResultMerge::SortMerged(int column, bool descending) {
    if (Merged.size() < 2) return;
    // Indexes are sorted instead of the bets, so that one order can be applied to both parallel
    // lists.
    std::vector<size_t> idx(Merged.size());
    std::iota(idx.begin(), idx.end(), 0);
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
        const bool less = column == 2 ? Counts[a] < Counts[b] : ChipTextLess(Merged[a], Merged[b]);
        // Descending order swaps the operands rather than negating less: a negation would be true
        // for equal entries, which breaks the ordering the sort requires. Equal counts keep their
        // previous order.
        const bool more = column == 2 ? Counts[b] < Counts[a] : ChipTextLess(Merged[b], Merged[a]);
        return descending ? more : less;
    });
    std::vector<uint64_t> m(idx.size());
    std::vector<int32_t> c(idx.size());
    for (size_t i = 0; i < idx.size(); ++i) {
        m[i] = Merged[idx[i]];
        c[i] = Counts[idx[i]];
    }
    Merged.swap(m);
    Counts.swap(c);
}

std::vector<uint64_t> TResultMerge::Selected(int min, int max) const {
    std::vector<uint64_t> out;
    for (size_t i = 0; i < Merged.size(); ++i)
        if (Counts[i] >= min && Counts[i] <= max) out.push_back(Merged[i]);
    return out;
}

QStringList TResultMerge::SourceLines() const {
    QStringList l;
    for (const TChipSourceSet& s : Sources) l << TResultTools::MaskText(s.Mask);
    return l;
}

QStringList TResultMerge::MergedLines() const {
    QStringList l;
    for (size_t i = 0; i < Merged.size(); ++i)
        l << QString::number(i + 1) + "  " + TResultTools::MaskText(Merged[i]) + "  " + QString::number(Counts[i]);
    return l;
}

QStringList TBlueReplace::PairItems(const QList<int>& backs) {
    QList<int> b = backs;
    std::sort(b.begin(), b.end());
    QStringList out;
    // The inner index starts after the outer one, so no pair repeats: 5, 1, 2 gives "01 02", "01
    // 05", "02 05".
    for (int i = 0; i < b.size(); ++i)
        for (int j = i + 1; j < b.size(); ++j) out << QString::asprintf("%02d %02d", b[i], b[j]);
    return out;
}

uint64_t TBlueReplace::ItemBackMask(const QString& item) {
    // The codec parses a complete bet, so a dummy front number is put before the pair; the mask
    // below removes it and leaves only bits 40 to 55.
    TBinChipF c{};
    TAChipFunc::StrToBinChip(QStringLiteral("01 + ") + item, c);
    return ChipMask(c) & (uint64_t(0xFFFF) << 40);
}

void TBlueReplace::Replace(TChipStream& s, const std::vector<uint64_t>& backs, int64_t first, int64_t last, bool cyclic) {
    if (backs.empty()) return;
    // All records are copied out before the writer on the same stream is created, as the loop
    // still needs the old ones.
    const std::vector<uint64_t> masks = TResultTools::ReadMasks(s);
    first = std::max<int64_t>(0, first);
    last = std::min<int64_t>(int64_t(masks.size()) - 1, last);
    constexpr uint64_t kFrontPart = (uint64_t(1) << 40) - 1;
    TChipWriter w(s);
    for (int64_t k = 0; k < int64_t(masks.size()); ++k) {
        const uint64_t m = masks[size_t(k)];
        // With first = 3 and two items, records 3, 4, 5 take items 0, 1, 0. In the other mode each
        // record in the range becomes two.
        if (k < first || k > last) w.AddMask(m);
        else if (cyclic) w.AddMask((m & kFrontPart) | backs[size_t((k - first) % int64_t(backs.size()))]);
        else
            for (uint64_t b : backs) w.AddMask((m & kFrontPart) | b);
    }
    w.Commit();
}

} // namespace dv
