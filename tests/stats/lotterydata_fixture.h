#pragma once
// A dozen real draws with figures, two media recommendations and up-to-date derived tables,
// plus snapshots of the derived tables to compare with a full rebuild.
#include "../core/db_fixture.h"
#include "unt_LotteryData.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace dvtest {

class LotteryDataFixture : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        AddDraws({"22 24 29 31 35 + 04 11", "15 22 31 34 35 + 05 12", "03 04 18 23 32 + 01 06",
                  "06 10 16 17 25 + 02 04", "01 09 19 20 30 + 02 11", "01 16 20 23 28 + 03 06",
                  "14 16 25 26 35 + 04 09", "02 08 11 21 23 + 04 07", "01 03 09 19 34 + 09 12",
                  "06 08 18 29 34 + 09 11"});
        // Figures of every carried column, so a round trip has something to lose.
        for (int i = 1; i <= 10; ++i)
            ASSERT_TRUE(db_->ExecSQL("UPDATE FL_Issue SET Sale = ?, Count1 = ?, Bonus1 = ?, Count2 = ?, Bonus2 = ? "
                                     "WHERE LotIssue = ?",
                                     {17000000 + i, i % 3, 5000000 + i, 10 + i, 90000 + i, Issue(i)}));
        ASSERT_TRUE(db_->ExecSQL("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend, FsCount) VALUES "
                                 "('2024005', '晚报', '01 09 19 20 31 32 + 02 03', 6), "
                                 "('2024005', '周刊', '05 06 07 08 09 + 11 12', 1), "
                                 "('2024008', '晚报', '02 08 11 21 23 + 04 07', 1)"));
        ASSERT_GT(TLotIssue::RebuildKJStat(true), 0);
        TMediaFunc::UpdateMediaHits();
    }

    // A fresh database with the same contents.
    void Reset() {
        TearDown();
        QFile::remove(path_);
        SetUp();
    }

    static QString Issue(int n) { return QString("2024%1").arg(n, 3, 10, QChar('0')); }

    // Every row of a query, columns joined by "|", NULL shown as "~".
    QStringList Rows(const QString& sql) const {
        QStringList out;
        QSqlQuery q(db_->conShare());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << (q.value(i).isNull() ? QString("~") : q.value(i).toString());
            out << cols.join('|');
        }
        return out;
    }
    QStringList Derived() const {
        return Rows("SELECT * FROM FL_KJStat ORDER BY LotIssue")
            + Rows("SELECT LotIssue, MediaName, MatchNum, BaseHit FROM FL_MediaCommend ORDER BY LotIssue, MediaName");
    }
    QStringList Draws() const {
        return Rows("SELECT LotIssue, EndTime, Result, Result2, Sale, Count1, Bonus1, Count2, Bonus2, Count3, Bonus3 "
                    "FROM FL_Issue ORDER BY LotIssue");
    }
    // The derived tables as they stand, and as a full rebuild makes them.
    void ExpectDerivedAsFullRebuild(const char* what) {
        const QStringList now = Derived();
        TLotIssue::RebuildAllStats();
        EXPECT_EQ(now, Derived()) << what;
    }
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

} // namespace dvtest
