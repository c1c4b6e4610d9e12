#pragma once
// A small draw-history database made for one test, installed as the program's module.
#include "TdmLottery.h"
#include "unt_LotIssue.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace dvtest {

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.path() + "/fixture.db";
        db_ = std::make_unique<TdmLottery>();
        ASSERT_TRUE(db_->OpenDatabase(path_)) << db_->LastError().toStdString();
        dmLottery = db_.get();
        // A fixed "now": Monday 2024-03-11 10:00.
        TLotIssue::SetNow(QDateTime(QDate(2024, 3, 11), QTime(10, 0)));
    }
    void TearDown() override {
        TLotIssue::SetNow(QDateTime());
        dmLottery = nullptr;
        db_.reset();
    }

    // One FL_Issue row; empty result texts are stored as NULL.
    void AddIssue(const QString& issue, const QDateTime& end, const QString& result = {},
                  const QString& result2 = {}) {
        ASSERT_TRUE(db_->ExecSQL("INSERT INTO FL_Issue (LotIssue, EndTime, Result, Result2) VALUES (?, ?, ?, ?)",
                                 {issue, TdmLottery::DateTimeText(end),
                                  result.isEmpty() ? QVariant() : QVariant(result),
                                  result2.isEmpty() ? QVariant() : QVariant(result2)}))
            << db_->LastError().toStdString();
    }
    // Drawn issues "2024001".. with one day between them, ending before the fixed today.
    void AddDraws(const QStringList& results) {
        const QDate first = QDate(2024, 3, 10).addDays(-results.size());
        for (int i = 0; i < results.size(); ++i) {
            const QStringList parts = results[i].split(" + ");
            AddIssue(QString("2024%1").arg(i + 1, 3, 10, QChar('0')),
                     QDateTime(first.addDays(i), QTime(20, 0)), parts.value(0), parts.value(1));
        }
    }

    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<TdmLottery> db_;
};

} // namespace dvtest
