#pragma once
// Small results for the result statistics tests: a bet stream in a folder of its own, random
// results with compound records, and the single bets a split makes of them, enumerated plainly.
#include "unt_ChipStream.h"
#include "unt_CurLotDef.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <bit>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace dvtest {

inline uint64_t BetMask(const std::vector<int>& front, const std::vector<int>& back) {
    uint64_t m = 0;
    for (int n : front) m |= uint64_t(1) << (n - 1);
    for (int n : back) m |= uint64_t(1) << (39 + n);
    return m;
}

// A record of f front and b back numbers drawn at random.
inline uint64_t RandomRecord(QRandomGenerator& rng, int f, int b) {
    uint64_t m = 0;
    while (std::popcount(m & kFrontMaskBits) < f) m |= uint64_t(1) << rng.bounded(35);
    while (std::popcount(m & kBackMaskBits) < b) m |= uint64_t(1) << (40 + rng.bounded(12));
    return m;
}

// Mostly single bets, some compound records (6-8 front, 3-4 back), a few that a split drops.
inline std::vector<uint64_t> RandomResult(quint32 seed, int records) {
    QRandomGenerator rng(seed);
    std::vector<uint64_t> out;
    for (int i = 0; i < records; ++i) {
        const int kind = rng.bounded(10);
        if (kind < 6) out.push_back(RandomRecord(rng, 5, 2));
        else if (kind < 8) out.push_back(RandomRecord(rng, 5 + rng.bounded(4), 2 + rng.bounded(3)));
        else if (kind < 9) out.push_back(RandomRecord(rng, 5 + rng.bounded(2), rng.bounded(2)));
        else out.push_back(RandomRecord(rng, 4, 2));
    }
    return out;
}

// The single bets of a record as the split writes them, by nested loops over the numbers.
inline std::vector<uint64_t> PlainSplit(uint64_t m) {
    std::vector<int> f, b;
    for (int n = 1; n <= 35; ++n)
        if (m >> (n - 1) & 1) f.push_back(n);
    for (int n = 1; n <= 12; ++n)
        if (m >> (39 + n) & 1) b.push_back(n);
    std::vector<uint64_t> backs;
    if (b.size() <= 2) backs.push_back(m & kBackMaskBits);
    else
        for (size_t x = 0; x < b.size(); ++x)
            for (size_t y = x + 1; y < b.size(); ++y) backs.push_back(BetMask({}, {b[x], b[y]}));
    std::vector<uint64_t> out;
    const size_t n = f.size();
    if (n < 5) return out;
    for (size_t a = 0; a < n; ++a)
        for (size_t c = a + 1; c < n; ++c)
            for (size_t d = c + 1; d < n; ++d)
                for (size_t e = d + 1; e < n; ++e)
                    for (size_t g = e + 1; g < n; ++g)
                        for (uint64_t bk : backs) out.push_back(BetMask({f[a], f[c], f[d], f[e], f[g]}, {}) | bk);
    return out;
}

inline std::vector<uint64_t> PlainSplit(const std::vector<uint64_t>& records) {
    std::vector<uint64_t> out;
    for (uint64_t m : records) {
        const auto s = PlainSplit(m);
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}

// A result stream on a file of its own.
class ResultFile {
public:
    explicit ResultFile(const std::vector<uint64_t>& records = {}) {
        EXPECT_TRUE(dir_.isValid());
        stream_ = std::make_unique<TChipStream>(Path());
        Fill(records);
    }
    QString Path() const { return dir_.path() + "/~CurTZ.tmp"; }
    TChipStream& Stream() { return *stream_; }
    void Fill(const std::vector<uint64_t>& records) {
        stream_->Clear();
        std::vector<TBinChipF> recs;
        for (uint64_t m : records) recs.push_back(MaskChip(m));
        if (!recs.empty()) stream_->AppendChips(recs.data(), int64_t(recs.size()));
    }
    QByteArray Bytes() const {
        QFile f(Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<TChipStream> stream_;
};

} // namespace dvtest
