/*
 * Checks the wheel generator from both sides: the .db files under resources/matrix, and wheels
 * made during the run. A wheel is a list of bit masks, and it covers a key when every N-subset of
 * the n numbers shares at least M bits with some line. Coverage is judged by Verify and, on
 * smaller keys, by a brute walk that shares no code with it, so a mistake in one shows up as a
 * disagreement. The remaining tests fix the text format, the keys that must be refused, and the
 * way Ensure makes, keeps and finds a file.
 */
#include "chip_fixture.h"
#include "dv_test_support.h"
#include "unt_AppPath.h"
#include "unt_TextFile.h"
#include "unt_WheelMatrix.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <bit>
#include <gtest/gtest.h>
#include <map>

using dv::TWheelKey;
using dv::TWheelMatrix;

namespace {

// Independent of the generator's own check: walks every N-subset as a mask.
bool BruteCovers(const std::vector<uint64_t>& lines, const TWheelKey& k) {
    // Without this exit v would start at 0, where countr_zero gives 64 and the shift in the step
    // below would exceed the word.
    if (k.N == 0) return true;
    // The smallest mask with N bits set; the walk goes upwards from here and ends at the first
    // value that needs bit n. This needs n below 64.
    uint64_t v = (uint64_t(1) << k.N) - 1;
    const uint64_t limit = uint64_t(1) << k.n;
    while (v < limit) {
        bool hit = false;
        for (uint64_t l : lines)
            if (std::popcount(l & v) >= k.M) {
                hit = true;
                break;
            }
        if (!hit) return false;
        // Steps to the next larger number with the same count of bits. For v = 0110: t = 0111, t +
        // 1 = 1000, the lowest zero bit of t less one is 0111, shifted right by 2 gives 0001, so
        // the next v is 1001.
        const uint64_t t = v | (v - 1);
        v = (t + 1) | (((~t & -~t) - 1) >> (std::countr_zero(v) + 1));
    }
    return true;
}

// Best known covering sizes the shipped wheels are held to (within 10 %).
const std::map<std::array<int, 3>, int> kBestKnown = {
    {{10, 5, 4}, 51},  {{11, 5, 4}, 66},  {{12, 5, 4}, 113}, {{13, 5, 4}, 157}, {{14, 5, 4}, 229},
    {{15, 5, 4}, 294}, {{16, 5, 4}, 404}, {{10, 5, 3}, 17},  {{11, 5, 3}, 20},  {{12, 5, 3}, 29},
    {{13, 5, 3}, 34},  {{14, 5, 3}, 43},  {{15, 5, 3}, 55},  {{16, 5, 3}, 65},  {{10, 6, 5}, 50},
    {{11, 6, 5}, 100}, {{12, 6, 5}, 132}, {{13, 6, 5}, 245}, {{14, 6, 5}, 371}, {{15, 6, 5}, 578},
    {{16, 6, 5}, 808}, {{15, 6, 4}, 117}, {{16, 6, 4}, 152}, {{13, 6, 3}, 21},
};

} // namespace

TEST(WheelMatrix, EveryShippedFileIsAWheelOfItsName) {
    const QString root = QString(DV_SOURCE_DIR) + "/resources/matrix";
    // The captures come in the order of the key's fields: S5/C10S5E4.db gives K = 5, n = 10, N =
    // 5, M = 4.
    const QRegularExpression name(R"(^S(\d+)/C(\d+)S(\d+)E(\d+)\.db$)");
    int files = 0;
    std::map<std::array<int, 3>, int> covering;
    QDirIterator it(root, {"*.db"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        const auto m = name.match(rel);
        ASSERT_TRUE(m.hasMatch()) << rel.toStdString();
        const TWheelKey key{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
        std::vector<uint64_t> lines;
        int bad = 0;
        QString reason, why;
        ASSERT_TRUE(TWheelMatrix::Parse(dv::TTextFile::ReadBytes(path), key.K, key.n, &lines, &bad, &reason))
            << rel.toStdString() << " line " << bad << ": " << reason.toStdString();
        EXPECT_TRUE(TWheelMatrix::Verify(lines, key, &why)) << rel.toStdString() << ": " << why.toStdString();
        // With N equal to M the wheel is a plain covering design, so its size can be held against
        // the table. The key is reordered to n, K, M to match it.
        if (key.N == key.M) covering[{key.n, key.K, key.M}] = int(lines.size());
        ++files;
    }
    // With a wrong or empty folder the loop would check nothing and still pass.
    EXPECT_GT(files, 100);
    for (const auto& [design, best] : kBestKnown) {
        const auto found = covering.find(design);
        ASSERT_NE(found, covering.end()) << "C(" << design[0] << "," << design[1] << "," << design[2] << ") not shipped";
        // For a best of 51 the bound is 56.1, so 56 lines pass and 57 fail.
        EXPECT_LE(found->second, best * 1.1) << "C(" << design[0] << "," << design[1] << "," << design[2] << ")";
    }
}

TEST(WheelMatrix, GeneratedSamplesCoverAndRepeat) {
    dv::TWheelSearchOptions quick;
    // Both Generate calls for a sample get these same options; the comparison byte for byte
    // depends on that.
    quick.WorkPerChain = 2e7;
    quick.Chains = 4;
    const TWheelKey samples[] = {{5, 9, 4, 4}, {5, 10, 5, 3}, {6, 11, 5, 4}, {3, 12, 3, 2},
                                 {4, 13, 4, 2}, {7, 12, 6, 5}, {5, 11, 6, 5}, {8, 14, 7, 4}};
    for (const auto& k : samples) {
        SCOPED_TRACE(TWheelMatrix::RelativeName(k).toStdString());
        const auto lines = TWheelMatrix::Generate(k, nullptr, nullptr, quick);
        // Has to stop the test, since lines.begin() + 1 below is invalid on an empty list.
        ASSERT_FALSE(lines.empty());
        QString why;
        EXPECT_TRUE(TWheelMatrix::Verify(lines, k, &why)) << why.toStdString();
        EXPECT_TRUE(BruteCovers(lines, k));
        for (uint64_t l : lines) EXPECT_EQ(std::popcount(l), k.K);
        // The same key gives the same file, byte for byte.
        EXPECT_EQ(TWheelMatrix::Format(TWheelMatrix::Generate(k, nullptr, nullptr, quick)), TWheelMatrix::Format(lines));
        // Without a line the check and the brute walk still agree.
        const std::vector<uint64_t> fewer(lines.begin() + 1, lines.end());
        // A lost line need not break the coverage, so the test asks only that both checks give the
        // same answer.
        if (!fewer.empty()) { EXPECT_EQ(TWheelMatrix::Verify(fewer, k), BruteCovers(fewer, k)); }
    }
}

TEST(WheelMatrix, TrivialAndImpossibleKeys) {
    EXPECT_EQ(TWheelMatrix::Generate({3, 10, 1, 0}).size(), 1u);    // no guarantee beyond the bankers
    EXPECT_EQ(TWheelMatrix::Generate({6, 6, 5, 5}).size(), 1u);     // the whole compound is one line
    EXPECT_EQ(TWheelMatrix::Generate({4, 8, 4, 4}).size(), 70u);    // every 4 of 8
    // In turn: M above K, K above n, N below M, N above n, and K of zero.
    const TWheelKey impossible[] = {{5, 10, 6, 6}, {5, 4, 3, 3}, {5, 10, 3, 4}, {5, 10, 11, 2}, {0, 10, 2, 2}};
    for (const auto& k : impossible) {
        SCOPED_TRACE(TWheelMatrix::RelativeName(k).toStdString());
        QString why;
        EXPECT_FALSE(TWheelMatrix::Feasible(k, &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_TRUE(TWheelMatrix::Generate(k).empty());
    }
    EXPECT_EQ(TWheelMatrix::RelativeName({5, 10, 5, 4}), QString("Matrix\\S5\\C10S5E4.db"));
    EXPECT_TRUE(TWheelMatrix::UserPath({5, 10, 5, 4}).endsWith("/matrix/S5/C10S5E4.db"));
}

TEST(WheelMatrix, ParseChecksEveryLine) {
    const struct {
        const char* text;
        bool ok;
        int badLine;
    } cases[] = {
        {"010203\r\n040506\r\n", true, 0},
        {"010203 note\r\n\r\n040506", true, 0},
        {"010203\r\n0405\r\n", false, 2},
        {"010203\r\n04x506\r\n", false, 2},
        {"010203\r\n040511\r\n", false, 2},   // index beyond n = 10
        {"010203\r\n000102\r\n", false, 2},   // index 0
        {"010203\r\n050505\r\n", false, 2},   // an index twice
        {"\r\n\r\n", false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint64_t> lines;
        int bad = 0;
        QString reason;
        EXPECT_EQ(TWheelMatrix::Parse(QByteArray(c.text), 3, 10, &lines, &bad, &reason), c.ok);
        if (!c.ok) {
            EXPECT_EQ(bad, c.badLine);
            EXPECT_FALSE(reason.isEmpty());
        } else {
            EXPECT_EQ(lines.size(), 2u);
            // Index i sits in bit i - 1, so 010203 becomes bits 0 to 2.
            EXPECT_EQ(lines[0], 0b111u);
        }
    }
    // Bits 0, 1 and 9 print as 01, 02 and 10. The note goes on the first line only.
    EXPECT_EQ(TWheelMatrix::Format({0b111, 0b1000000011}, "note"), QByteArray("010203 note\r\n010210\r\n"));
}

TEST(WheelMatrix, MissingFileIsGeneratedKeptAndCancellable) {
    // Beyond the shipped sizes: made on demand, then found again where it was kept.
    const TWheelKey key{4, 17, 3, 2};
    // A file for this key left in the user folder by an earlier run would stop the test here.
    ASSERT_TRUE(TWheelMatrix::Locate(key).isEmpty());
    CancelAtOnce cancel;
    QString path, error;
    // A cancelled run must give an error text and leave no file that a later Locate could take for
    // a finished wheel.
    EXPECT_EQ(TWheelMatrix::Ensure(key, &cancel, &path, &error), TWheelMatrix::TEnsure::Cancelled);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(TWheelMatrix::Locate(key).isEmpty());

    EXPECT_EQ(TWheelMatrix::Ensure(key, nullptr, &path, &error), TWheelMatrix::TEnsure::Ok);
    EXPECT_EQ(path, TWheelMatrix::UserPath(key));
    EXPECT_EQ(TWheelMatrix::Locate(key), path);
    std::vector<uint64_t> lines;
    ASSERT_TRUE(TWheelMatrix::Parse(dv::TTextFile::ReadBytes(path), key.K, key.n, &lines));
    // Small enough for the brute walk: 17 numbers have 680 triples.
    EXPECT_TRUE(BruteCovers(lines, key));

    EXPECT_EQ(TWheelMatrix::Ensure({5, 10, 6, 6}, nullptr, &path, &error), TWheelMatrix::TEnsure::Infeasible);
}
