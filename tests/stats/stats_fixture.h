#pragma once
// A draw history of thirty draws (issues 2024001-2024030) and one undrawn issue 2024031, in a
// database of its own, for the statistics tests. Features the tests lean on:
//  - 2024016 holds the run 07 08 09;
//  - 13 is drawn in 2024009, 2024010 and 2024011 (three in a row), 15 in 2024009 and 2024010.
#include "../core/db_fixture.h"

#include "unt_HistoryArray.h"

namespace dvtest {

inline const QStringList& StatDraws() {
    static const QStringList draws = {
        "08 09 12 15 35 + 03 11", "10 14 26 27 30 + 03 12", "02 05 13 16 27 + 02 07",
        "09 12 21 33 34 + 11 12", "09 13 15 18 29 + 01 05", "06 17 18 34 35 + 02 12",
        "05 11 13 24 27 + 01 07", "11 17 24 25 32 + 07 09", "12 13 15 20 35 + 01 07",
        "04 13 15 21 23 + 07 11", "07 10 13 32 34 + 08 09", "11 16 27 28 30 + 05 08",
        "01 03 15 16 28 + 07 11", "09 17 29 33 34 + 01 11", "06 15 24 26 30 + 04 09",
        "07 08 09 19 33 + 10 11", "05 10 11 13 29 + 02 09", "21 26 29 31 33 + 07 12",
        "05 16 22 24 34 + 02 09", "07 19 22 26 30 + 02 03", "04 09 16 20 26 + 08 11",
        "02 10 13 30 31 + 01 04", "03 04 05 08 27 + 05 12", "21 22 23 26 31 + 01 04",
        "02 13 22 23 33 + 02 12", "05 11 13 24 35 + 05 11", "12 26 29 32 34 + 04 06",
        "03 14 17 18 25 + 08 09", "15 18 19 21 24 + 06 10", "03 10 21 28 33 + 06 09",
    };
    return draws;
}

inline QString StatIssue(int n) { return QString("2024%1").arg(n, 3, 10, QChar('0')); }

class StatFixture : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // One transaction: one write to the disk instead of one per row.
        ASSERT_TRUE(db_->conShare().transaction());
        AddDraws(StatDraws());
        AddIssue(StatIssue(31), QDateTime(QDate(2024, 3, 12), QTime(20, 0)));
        ASSERT_TRUE(db_->conShare().commit());
    }
    // The history as the reports load it.
    dv::THistoryArray LoadHistory(bool withMiss = false) {
        dv::THistoryArray h;
        QString error;
        EXPECT_TRUE(h.Load(&error)) << error.toStdString();
        if (withMiss) {
            EXPECT_GE(TLotIssue::RebuildKJStat(false), 0);
            EXPECT_TRUE(h.LoadMissRows(&error)) << error.toStdString();
        }
        return h;
    }
};

} // namespace dvtest
