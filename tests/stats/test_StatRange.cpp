// Zoom and scroll of the issue range over the list, newest first (index 0 the newest issue).
#include "unt_StatRange.h"

#include <gtest/gtest.h>

using dv::TStatRange;

// Indexes grow towards older issues, so the older end is max + issues - 1, held at count - 1: 5 +
// 30 - 1 = 34, but 29 becomes 19 in a list of 20. An empty list gives 0, not -1.
TEST(StatRange, DefaultRangeEndsAtTheMaximumAndStopsAtTheOldestIssue) {
    struct Case { int count, max, issues, min; };
    const Case cases[] = {
        {100, 0, 30, 29},  // the last 30 draws
        {100, 5, 30, 34},  // up to an older current issue
        {20, 0, 30, 19},   // fewer draws than the default: from the oldest
        {20, 3, 1, 3},     // one draw
        {0, 0, 30, 0},     // no issues at all
    };
    for (const Case& c : cases) EXPECT_EQ(TStatRange::DefaultMin(c.count, c.max, c.issues), c.min) << c.count << "/" << c.max;
}

TEST(StatRange, MovesKeepInsideTheListAndTheNewerEndNeverOlder) {
    enum Move { More, Less, Prior, Next };
    struct Case {
        const char* what;
        Move move;
        TStatRange before;
        int min, max;
        bool moved;
    };
    // The range before the move is given as list size, older end, newer end. Less moves the older
    // end first and the newer end only if it would then be older: from 12 and 10 the older end
    // goes to 7, and 10 lies past it, so it drops to 5. From 10 and 20 the ends come to 5 and 15,
    // and 15 is cut to 5.
    const Case cases[] = {
        {"more: five draws at each end", More, {100, 40, 10}, 45, 5, true},
        {"more: three before the end goes to the oldest, not the newest", More, {100, 96, 10}, 99, 5, true},
        {"more: at the oldest and newest nothing moves", More, {100, 99, 0}, 99, 0, true},
        {"more: the newer end stops at the newest", More, {100, 40, 2}, 45, 0, true},
        {"less: five draws fewer at the older end", Less, {100, 40, 10}, 35, 10, true},
        {"less: the newer end follows when it would be older", Less, {100, 12, 10}, 7, 5, true},
        {"less: and takes the older end's place when still older", Less, {100, 10, 20}, 5, 5, true},
        {"less: both at the newest end", Less, {100, 3, 2}, 0, 0, true},
        {"less: at the newest the newer end comes along", Less, {100, 0, 0}, 0, 0, true},
        {"prior: one issue older", Prior, {100, 40, 10}, 41, 11, true},
        {"prior: at the oldest nothing", Prior, {100, 99, 70}, 99, 70, false},
        {"prior: the newer end stops at the oldest", Prior, {100, 98, 99}, 99, 99, true},
        {"next: one issue newer", Next, {100, 40, 10}, 39, 9, true},
        {"next: at the newest nothing", Next, {100, 40, 0}, 40, 0, false},
        {"next: nothing in an empty list", Next, {0, 0, 0}, 0, 0, false},
    };
    for (const Case& c : cases) {
        TStatRange r = c.before;
        // More and Less report nothing here, so their cases expect true even where the range stays
        // put; Prior and Next return false when they can't move.
        bool moved = true;
        switch (c.move) {
        case More: r.More(); break;
        case Less: r.Less(); break;
        case Prior: moved = r.Prior(); break;
        case Next: moved = r.Next(); break;
        }
        EXPECT_EQ(r.Min, c.min) << c.what;
        EXPECT_EQ(r.Max, c.max) << c.what;
        EXPECT_EQ(moved, c.moved) << c.what;
    }
}
