#pragma once
// Merging result files by how often each single bet occurs in them, and giving the bets of the
// result other back numbers.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TChipStream;

namespace dv {

class IProgressSink;

struct TChipSourceSet {
    int32_t ChipNo = 0; // number within its file, from 1
    uint64_t Mask = 0;
};

class TResultMerge {
public:
    std::vector<TChipSourceSet> Sources;
    std::vector<uint64_t> Merged; // distinct single bets
    std::vector<int32_t> Counts;  // parallel to Merged

    // Loads a bet file (text, media or binary by extension) through a work stream and appends
    // its bets; returns the bets added.
    int AddFile(const QString& path, const QString& workFile);
    void ClearSources() { Sources.clear(); }
    // Splits the compounds, then counts equal single bets (text order). False with fewer than
    // two sources or when cancelled.
    bool Merge(IProgressSink& progress);
    // column 1 text, 2 count.
    void SortMerged(int column, bool descending);
    // The bets with min <= count <= max, in the merged order.
    std::vector<uint64_t> Selected(int min, int max) const;
    QStringList SourceLines() const;
    QStringList MergedLines() const; // "n  text  count"
};

class TBlueReplace {
public:
    // Every pair of the back numbers (1..12), ascending: "01 02".
    static QStringList PairItems(const QList<int>& backs);
    // The back bits of an item ("01 02"); throws the codec's error for a bad item.
    static uint64_t ItemBackMask(const QString& item);
    // Records first..last (0-based, inclusive) get the items' back numbers: cyclic, record k
    // takes item (k - first) mod items; else each record is copied once per item. Records
    // outside the range stay where they are. Counters are recounted.
    static void Replace(TChipStream& s, const std::vector<uint64_t>& backs, int64_t first, int64_t last, bool cyclic);
};

} // namespace dv
