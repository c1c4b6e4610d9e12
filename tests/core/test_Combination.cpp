/*
 * Checks TCombination, which picks k of the items 1..n and keeps each pick as a row of item
 * numbers. A test builds the object with n, the number of bankers and k, gives it labels and rules
 * where needed, calls Execute with a mode, then reads the rows as numbers, label text or binary
 * records. Labels go in before bankers and groups, since the texts of those rules name items by
 * label. Expected counts come from plain combinatorics or from a second, independent enumeration.
 */
#include "unt_AChipFunc.h"
#include "unt_Combination.h"

#include <gtest/gtest.h>

#include <set>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the global namespace
// where QString lives; inside the unnamed namespace below it would not be found.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// CR LF, then the labels one a line, so that line i labels item i.
QString labelText(const QStringList& labels) { return "\r\n" + labels.join("\r\n"); }

QStringList numberLabels(int from, int to)
{
    // Two digits with a leading zero, so that item 5 is labelled "05", the form used in the banker
    // and group texts.
    QStringList l;
    for (int i = from; i <= to; ++i) l << QString::asprintf("%02d", i);
    return l;
}

QStringList texts(TCombination& c)
{
    QStringList l;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(c.GetTextList(l), c.ResultCount);
    return l;
}

// Every k-of-n choice in lexicographic order, by a method that shares nothing with the walk.
std::vector<std::vector<int>> reference(int n, int k)
{
    std::vector<std::vector<int>> out;
    // Without this, begin() + k would run past the end of the mask.
    if (k > n) return out;
    std::vector<bool> pick(size_t(n), false);
    // The mask starts with its k marks at the front, and prev_permutation moves them back. For
    // n=3, k=2 it goes 110, 101, 011, which gives {1,2}, {1,3}, {2,3}. With k=0 it yields one
    // empty choice.
    std::fill(pick.begin(), pick.begin() + k, true);
    do {
        std::vector<int> c;
        for (int i = 0; i < n; ++i)
            if (pick[size_t(i)]) c.push_back(i + 1);
        out.push_back(c);
    } while (std::prev_permutation(pick.begin(), pick.end()));
    return out;
}

} // namespace

TEST(Combination, PlainEnumerationIsLexicographic)
{
    // {5, 5} has a single row, {4, 5} has none although Execute still succeeds, and {9, 0} has one
    // empty row.
    const struct { int n, k; } cases[] = {{6, 5}, {7, 3}, {10, 1}, {5, 5}, {4, 5}, {12, 2}, {9, 0}};
    for (const auto& c : cases) {
        // With no bounds or groups set, these modes must all give the same rows.
        for (int mode : {0, 1, 7}) {
            TCombination comb(c.n, 0, c.k);
            ASSERT_TRUE(comb.Execute(mode));
            const auto ref = reference(c.n, c.k);
            ASSERT_EQ(comb.ResultCount, int(ref.size())) << c.n << " " << c.k;
            ASSERT_EQ(comb.ResultCount, comb.CalcCount(c.n, c.k, 0));
            for (int r = 0; r < comb.ResultCount; ++r)
                for (int i = 0; i < c.k; ++i) ASSERT_EQ(comb.Result(r)[i], ref[size_t(r)][size_t(i)]);
        }
    }
    TCombination six(6, 0, 5);
    six.SetItems(labelText(numberLabels(1, 6)));
    six.Execute(0);
    const QStringList l = texts(six);
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l.first(), QString("01 02 03 04 05"));
    EXPECT_EQ(l.last(), QString("02 03 04 05 06"));

    // A second run starts afresh.
    six.Execute(0);
    EXPECT_EQ(six.ResultCount, 6);
}

TEST(Combination, UnavailableItemsAndBoundsNarrowTheWalk)
{
    TCombination comb(7, 0, 3);
    // Available is indexed by item number, not from zero: this takes out item 3.
    comb.Available[3] = false;
    comb.Execute(0);
    EXPECT_EQ(comb.ResultCount, 20);  // C(6, 3)
    for (int r = 0; r < comb.ResultCount; ++r)
        for (int i = 0; i < 3; ++i) EXPECT_NE(comb.Result(r)[i], 3);

    TCombination bounded(7, 0, 3);
    // Bounds are indexed by position in the row and hold item numbers. Rows ascend, so a first
    // item of at least 2 and a last of at most 6 keep the whole row within 2..6, and C(5, 3) = 10.
    bounded.LowBounds[0] = 2;
    bounded.HighBounds[2] = 6;
    bounded.Execute(1);
    EXPECT_EQ(bounded.ResultCount, 10);  // 3 of items 2..6
    EXPECT_EQ(bounded.Result(0)[0], 2);
    bounded.Execute(0);  // the plain walk ignores the bounds
    EXPECT_EQ(bounded.ResultCount, 35);
}

TEST(Combination, BankerRule)
{
    // With 2 bankers among 8 items and 5 picked, both in gives C(6, 3) = 20, just one gives 2 *
    // C(6, 4) = 30 and none gives C(6, 5) = 6. So 1..2 is 50 and 0..2 is the full 56, while 3 hits
    // cannot be had from 2 bankers.
    const struct {
        int min, max, count;
    } cases[] = {{2, 2, 20}, {1, 2, 50}, {0, 0, 6}, {0, 2, 56}, {3, 3, 0}};
    for (const auto& c : cases) {
        TCombination comb(8, 2, 5);
        ASSERT_TRUE(comb.SetItems(labelText(numberLabels(1, 8))));
        ASSERT_TRUE(comb.SetDanText("05 03"));
        // The bankers are kept in ascending order, whatever the order in the text.
        EXPECT_EQ(comb.DanItems, (std::vector<uint8_t>{3, 5}));
        // The 2..2 case sets no range, which checks that the default demands every banker.
        if (c.min != 2 || c.max != 2) comb.SetDanRange(c.min, c.max);
        comb.Execute(2);
        EXPECT_EQ(comb.ResultCount, c.count) << c.min << ".." << c.max;
        for (int r = 0; r < comb.ResultCount; ++r) {
            const uint8_t* it = comb.Result(r);
            const int h = int(std::count(it, it + 5, 3) + std::count(it, it + 5, 5));
            EXPECT_TRUE(h >= c.min && h <= c.max);
        }
    }

    TCombination comb(8, 2, 5);
    comb.SetItems(labelText(numberLabels(1, 8)));
    EXPECT_FALSE(comb.SetDanText("03 09"));  // no such item
    EXPECT_FALSE(comb.SetDanText("03"));     // fewer labels than bankers
    EXPECT_FALSE(comb.SetItems(labelText(numberLabels(1, 7))));  // item 8 has no label
}

TEST(Combination, GroupRules)
{
    // For the third case, k=4 needs two of 01 02 03, one of 05 06 and item 04: 3 * 2 = 6. In the
    // second, picking 5 of 6 leaves out one item, so at least two of the three are always in. A
    // part without a colon is passed over if another part holds a rule.
    const struct {
        const char* groups;
        int k;
        int count;
    } cases[] = {
        {"01 02 03:1-1", 3, 9},
        {"01 02 03:1-1", 5, 0},
        {"01 02 03:1-2;05 06:0-1", 4, 6},
        {"01 02 03:1-2;05 06:0-1", 3, 15},
        {"01 02:0-1;03 04:1-2", 3, 14},
        {"no rule here;01:1-1", 2, 5},
        {" 01 02 03 : 0 - 3 ;", 3, 20},
        {"01 02 03:2-3", 5, 6},
    };
    const QStringList labels = numberLabels(1, 6);
    for (const auto& c : cases) {
        TCombination comb(6, 0, c.k);
        comb.SetItems(labelText(labels));
        ASSERT_TRUE(comb.SetGroups(c.groups)) << c.groups;
        comb.Execute(3);
        // Cross-check by brute force over the plain result.
        TCombination plain(6, 0, c.k);
        plain.Execute(0);
        // The brute force uses the groups as SetGroups parsed them, so a parsing mistake would
        // pass here; the fixed count in the table catches that.
        int expected = 0;
        for (int r = 0; r < plain.ResultCount; ++r) {
            bool keep = true;
            for (const TDanSet& g : comb.Groups) {
                int h = 0;
                for (uint8_t item : g.Items) h += int(std::count(plain.Result(r), plain.Result(r) + c.k, item));
                keep = keep && h >= g.MinHit && h <= g.MaxHit;
            }
            expected += keep;
        }
        EXPECT_EQ(comb.ResultCount, expected) << c.groups << " k=" << c.k;
        EXPECT_EQ(comb.ResultCount, c.count) << c.groups << " k=" << c.k;
    }

    TCombination comb(6, 0, 3);
    comb.SetItems(labelText(labels));
    ASSERT_TRUE(comb.SetGroups("01 02 03:1-2;05 06:0-1"));
    ASSERT_EQ(comb.Groups.size(), 2u);
    EXPECT_EQ(comb.Groups[1].Items, (std::vector<uint8_t>{5, 6}));
    EXPECT_EQ(comb.Groups[1].MaxHit, 1);
    // An unknown label or a text without any rule returns false, whereas a hit range that is not
    // two numbers throws.
    EXPECT_FALSE(comb.SetGroups("01 07:1-1"));
    EXPECT_FALSE(comb.SetGroups("01 02"));
    EXPECT_THROW(comb.SetGroups("01 02:a-1"), EConvertError);
    EXPECT_THROW(comb.SetGroups("01 02:1"), EConvertError);
}

TEST(Combination, RecordsOfAllFrontCombinations)
{
    TCombination comb(35, 0, 5);
    comb.SetItems(labelText(numberLabels(1, 35)));
    TBinChipF tpl;
    TAChipFunc::StrToBinChip("01 02 03 + 04 11", tpl);
    comb.SetTemplate(tpl);
    ASSERT_TRUE(comb.Execute(0));
    // Starts with one blank record, so the size check below also shows that GetBinChips replaces
    // the content instead of appending.
    TArrBinChipF chips{TBinChipF{}};
    ASSERT_EQ(comb.GetBinChips(chips), 324632);
    ASSERT_EQ(chips.size(), 324632u);
    EXPECT_EQ(TAChipFunc::BinChipToStr(chips.front()), QString("01 02 03 04 05 + 04 11"));
    EXPECT_EQ(TAChipFunc::BinChipToStr(chips.back()), QString("31 32 33 34 35 + 04 11"));
    std::set<uint64_t> seen;
    for (const TBinChipF& c : chips) {
        const uint64_t m = ChipMask(c);
        ASSERT_EQ(FrontBitCount(m), 5);
        // Bits from 40 up hold the back numbers. They must come from the template, while its front
        // numbers give way to those of the row.
        ASSERT_EQ(m >> 40, ChipMask(tpl) >> 40);
        seen.insert(m);
    }
    // The set drops duplicates, so an equal size proves that the records are distinct.
    EXPECT_EQ(seen.size(), 324632u);
}

TEST(Combination, RecordsFollowTheLabelsOfACompound)
{
    TCombination comb(6, 1, 5);
    // Item numbers and labels differ here: the first row is items 1 2 3 4 6, which must come out
    // as 03 07 11 20 35.
    comb.SetItems(labelText({"03", "07", "11", "20", "33", "35"}));
    ASSERT_TRUE(comb.SetDanText("35"));
    comb.Execute(2);
    TArrBinChipF chips;
    ASSERT_EQ(comb.GetBinChips(chips), 5);
    const QStringList l = texts(comb);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TAChipFunc::BinChipToStr(chips[size_t(i)]), l[i]);
    EXPECT_EQ(l.first(), QString("03 07 11 20 35"));

    // Not a number, above 35, with a leading blank, and negative. The walk works on item numbers
    // alone, so such a label surfaces only when records are made.
    const char* bad[] = {"3a", "36", " 5", "-1"};
    for (const char* label : bad) {
        TCombination c(2, 0, 1);
        c.SetItems(labelText({"01", label}));
        c.Execute(0);
        EXPECT_THROW(c.GetBinChips(chips), EConvertError) << label;
    }
}

TEST(Combination, TooManyCombinationsGiveNoResultInsteadOfExhaustingMemory)
{
    TCombination huge(200, 0, 100);
    EXPECT_FALSE(huge.Execute(0));
    EXPECT_EQ(huge.ResultCount, 0);
    // Filled beforehand to show that a failed run empties the caller's array.
    TArrBinChipF chips(3);
    EXPECT_EQ(huge.GetBinChips(chips), 0);
    EXPECT_TRUE(chips.empty());
}

TEST(Combination, CalcCount)
{
    EXPECT_EQ(TCombination::CalcCount(35, 5, 0), 324632);
    // Bankers take up places: two of the five are fixed, leaving C(8, 3) = 56.
    EXPECT_EQ(TCombination::CalcCount(10, 5, 2), 56);
    EXPECT_EQ(TCombination::CalcCount(4, 5, 0), 0);
    EXPECT_EQ(TCombination::CalcCount(4, 2, 3), 1);
}
