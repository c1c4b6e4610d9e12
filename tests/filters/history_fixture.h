#pragma once
// A draw history for the history types: a database of its own installed as the program's
// module, the current issue set, and both put back afterwards.
//  - HistoryDraws(): 37 draws, issues 2024001-2024037; draw 37 repeats the front numbers of
//    draw 3 (03 05 10 15 28), so some bets resemble two draws to the same degree.
//  - THistoryDb installs it (or a history of the test's own) for the life of the object.
#include "../core/db_fixture.h"
#include "unt_LotteryVar.h"

namespace dvtest {

inline const QStringList& HistoryDraws() {
    static const QStringList draws = {
        "11 14 19 27 31 + 08 09", "01 12 16 33 34 + 01 06", "03 05 10 15 28 + 07 12",
        "03 22 29 32 35 + 02 12", "02 06 08 10 24 + 01 08", "10 11 22 26 32 + 03 11",
        "03 05 13 16 31 + 04 11", "05 08 13 25 31 + 03 06", "19 24 27 29 35 + 07 09",
        "02 18 21 25 32 + 02 03", "01 05 15 32 34 + 10 12", "08 11 12 21 23 + 06 12",
        "05 07 11 16 20 + 03 07", "03 11 16 24 34 + 03 07", "01 23 25 32 33 + 04 11",
        "05 11 16 27 29 + 08 12", "03 04 17 19 27 + 03 04", "05 10 22 26 31 + 01 05",
        "02 09 14 31 34 + 03 06", "20 24 28 31 32 + 03 09", "01 02 09 18 25 + 05 10",
        "16 17 21 26 27 + 03 12", "02 07 10 12 26 + 08 11", "05 08 09 10 19 + 05 09",
        "11 15 21 26 32 + 03 12", "03 04 13 25 33 + 01 07", "05 12 15 26 30 + 05 10",
        "03 10 16 21 25 + 05 12", "04 07 32 33 35 + 09 10", "13 19 20 21 34 + 02 10",
        "05 13 21 23 27 + 02 12", "02 05 29 31 33 + 09 12", "02 05 15 25 26 + 01 11",
        "03 16 18 26 28 + 07 12", "16 21 25 26 30 + 04 08", "03 06 12 31 32 + 06 10",
        "03 05 10 15 28 + 01 02",
    };
    return draws;
}

inline QString HistoryIssue(int n) { return QString("2024%1").arg(n, 3, 10, QChar('0')); }

// DbFixture's database without the gtest fixture: draws 2024001.. and the current issue.
class THistoryDb {
public:
    explicit THistoryDb(const QStringList& draws = HistoryDraws(), const QString& current = QString()) {
        savedIssue_ = CurIssue;
        savedModule_ = dmLottery;
        db_ = std::make_unique<TdmLottery>();
        if (!dir_.isValid() || !db_->OpenDatabase(dir_.path() + "/history.db")) {
            ADD_FAILURE() << "no fixture database";
            return;
        }
        dmLottery = db_.get();
        TLotIssue::SetNow(QDateTime(QDate(2024, 3, 11), QTime(10, 0)));
        const QDate first = QDate(2024, 1, 1);
        for (int i = 0; i < draws.size(); ++i) {
            const QStringList parts = draws[i].split(" + ");
            EXPECT_TRUE(db_->ExecSQL("INSERT INTO FL_Issue (LotIssue, EndTime, Result, Result2) VALUES (?, ?, ?, ?)",
                                     {HistoryIssue(i + 1), TdmLottery::DateTimeText(QDateTime(first.addDays(i), QTime(20, 0))),
                                      parts.value(0), parts.value(1)}));
        }
        CurIssue = current.isEmpty() ? HistoryIssue(int(draws.size()) + 1) : current;
    }
    ~THistoryDb() {
        CurIssue = savedIssue_;
        TLotIssue::SetNow(QDateTime());
        dmLottery = savedModule_;
    }
    THistoryDb(const THistoryDb&) = delete;
    THistoryDb& operator=(const THistoryDb&) = delete;
    TdmLottery& Db() { return *db_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<TdmLottery> db_;
    QString savedIssue_;
    TdmLottery* savedModule_ = nullptr;
};

} // namespace dvtest
