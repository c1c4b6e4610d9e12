// The start report's answer texts, and the manual clock the online timers run on
// in tests.
#include "unt_OnlineClock.h"
#include "unt_SoftOpen.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using dv::TClockTimer;
using dv::TManualClock;
using dv::TSoftOpen;

TEST(StartReport, AnswerKeysAreFoundWithoutLetterCaseAndTrimmed) {
    const QStringList lines =
        TSoftOpen::AnswerLines("  \r\nResult=1<br>recid= 77 <br>BuyFcUrl=http://a/b?x=1&y=2\r\nbuyfcurl=second"
                               "<br>novalue<br>LoopInteval=<br>miniurl = http://m/p.htm \r\n");
    EXPECT_TRUE(TSoftOpen::IsAccepted(lines));
    EXPECT_EQ(TSoftOpen::Value(lines, "recid"), "77");
    // The text after the first "=" of the first line with the key.
    EXPECT_EQ(TSoftOpen::Value(lines, "BUYFCURL"), "http://a/b?x=1&y=2");
    EXPECT_EQ(TSoftOpen::Value(lines, "miniurl"), "http://m/p.htm");
    EXPECT_EQ(TSoftOpen::Value(lines, "LoopInteval"), "");
    EXPECT_EQ(TSoftOpen::Value(lines, "novalue"), "");
    EXPECT_EQ(TSoftOpen::Value(lines, "absent"), "");

    for (const char* refused : {"result=0<br>recid=1", "recid=1", "result=10", "result= 1x", ""})
        EXPECT_FALSE(TSoftOpen::IsAccepted(TSoftOpen::AnswerLines(refused))) << refused;
}

TEST(StartReport, LoopMinutesAreKeptBetweenOneMinuteAndOneDay) {
    struct Case { const char* value; int minutes; };  // -1: the value leaves the minutes unchanged
    const Case cases[] = {{"5", 5},       {" 45 ", 45}, {"1440", 1440}, {"1441", 1440}, {"99999999", 1440},
                          {"0", 1},       {"-3", 1},    {"", -1},       {"abc", -1},    {"5m", -1},
                          {"9999999999999", 1440}};
    for (const Case& c : cases) {
        const auto m = TSoftOpen::LoopMinutes(c.value);
        EXPECT_EQ(m ? *m : -1, c.minutes) << c.value;
        // Every clamped value fits a timer's interval in milliseconds.
        if (m) {
            EXPECT_GT(*m * 60000, 0);
        }
    }
}

TEST(ManualClock, TimersFireAtTheirMomentsInOrder) {
    TManualClock clock(QDateTime(QDate(2026, 5, 1), QTime(23, 59, 59)));
    TClockTimer once, loop, late;
    once.setSingleShot(true);
    once.setInterval(500);
    loop.setInterval(5000);
    QStringList log;
    QObject::connect(&once, &TClockTimer::timeout, [&] { log << QString("once@%1").arg(clock.Elapsed()); });
    QObject::connect(&loop, &TClockTimer::timeout, [&] {
        log << QString("loop@%1").arg(clock.Elapsed());
        loop.setInterval(60000);  // from inside its own timeout: counts from now
    });
    QObject::connect(&late, &TClockTimer::timeout, [&] { log << QString("late@%1").arg(clock.Elapsed()); });
    once.start();
    loop.start();
    late.start(5000);  // due together with the loop's first tick, started after it

    clock.Advance(499);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(once.remainingTime(), 1);
    clock.Advance(1);
    EXPECT_EQ(log, QStringList{"once@500"});
    EXPECT_FALSE(once.isActive());
    clock.Advance(70000);
    EXPECT_EQ(log, (QStringList{"once@500", "loop@5000", "late@5000", "late@10000", "late@15000", "late@20000",
                                "late@25000", "late@30000", "late@35000", "late@40000", "late@45000", "late@50000",
                                "late@55000", "late@60000", "loop@65000", "late@65000", "late@70000"}));
    // The date moves with it.
    EXPECT_EQ(clock.Now(), QDateTime(QDate(2026, 5, 2), QTime(0, 1, 9, 500)));
    late.stop();
    EXPECT_EQ(late.remainingTime(), -1);
}
