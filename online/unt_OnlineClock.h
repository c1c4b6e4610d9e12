#pragma once
// The time the online services run on: the date for their once-a-day rules and the timers of
// the start report, the banner and the pop-up window. The program runs on the system clock; a
// test installs a TManualClock and moves time by hand, so that a five-minute loop or a 10 s
// pause costs no waiting.
#include <QDateTime>
#include <QObject>
#include <vector>

class QTimer;

namespace dv {

class TManualClock;

class TOnlineClock {
public:
    // The current local date and time.
    static QDateTime Now();
    // A manual clock is installed (windows then skip their animations).
    static bool IsManual();
    static TManualClock* Manual();
};

// A timer on the current clock; the interface of QTimer that the online windows use. A timer
// started while a manual clock is installed runs on that clock.
class TClockTimer : public QObject {
    Q_OBJECT
public:
    explicit TClockTimer(QObject* parent = nullptr);
    ~TClockTimer() override;

    void setInterval(int ms);
    int interval() const { return interval_; }
    void setSingleShot(bool on) { singleShot_ = on; }
    bool isSingleShot() const { return singleShot_; }
    void start();
    void start(int ms);
    void stop();
    bool isActive() const;
    // Milliseconds until the next timeout, -1 when inactive.
    qint64 remainingTime() const;

Q_SIGNALS:
    void timeout();

private:
    friend class TManualClock;
    void fire();

    int interval_ = 0;
    bool singleShot_ = false;
    QTimer* timer_ = nullptr;        // on the system clock
    TManualClock* manual_ = nullptr; // on a manual clock
    qint64 due_ = -1;                // manual: elapsed time of the next timeout
    quint64 order_ = 0;              // manual: start order, for timeouts due together
};

// A clock that moves only when told. Installed while it lives (one at a time).
class TManualClock {
public:
    explicit TManualClock(const QDateTime& start = QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0)));
    ~TManualClock();
    TManualClock(const TManualClock&) = delete;
    TManualClock& operator=(const TManualClock&) = delete;

    QDateTime Now() const { return start_.addMSecs(elapsed_); }
    qint64 Elapsed() const { return elapsed_; }
    // Moves time on by ms: every timer due on the way times out at its moment, in time order,
    // and the events it posted are delivered before the next one.
    void Advance(qint64 ms);
    // Jumps the date and time without firing anything (a new day).
    void SetNow(const QDateTime& now);

private:
    friend class TClockTimer;
    void add(TClockTimer* t);
    void remove(TClockTimer* t);

    QDateTime start_;
    qint64 elapsed_ = 0;
    quint64 nextOrder_ = 0;
    std::vector<TClockTimer*> timers_;
};

} // namespace dv
