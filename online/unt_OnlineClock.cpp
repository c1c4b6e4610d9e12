/*
 * Gives the online code one current time and one kind of timer, each backed by the system or by
 * the manual clock g_manual points to. A timer picks its side in start() and keeps it until
 * stop(): on the system side a child QTimer calls fire(), on the manual side the timer joins
 * timers_ and Advance() calls fire(). Both ways end in the timeout signal.
 */
#include "unt_OnlineClock.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

namespace dv {
namespace {
TManualClock* g_manual = nullptr;
} // namespace

QDateTime TOnlineClock::Now() { return g_manual ? g_manual->Now() : QDateTime::currentDateTime(); }
bool TOnlineClock::IsManual() { return g_manual != nullptr; }
TManualClock* TOnlineClock::Manual() { return g_manual; }

// ---- timer ----------------------------------------------------------------------------------

TClockTimer::TClockTimer(QObject* parent) : QObject(parent) {}

TClockTimer::~TClockTimer() { stop(); }

void TClockTimer::setInterval(int ms) {
    interval_ = std::max(0, ms);
    // A running timer starts its new interval now, as a QTimer does.
    if (timer_ && timer_->isActive()) timer_->setInterval(interval_);
    // Counts from now, not from the earlier start: at elapsed 300, changing 1000 to 500 moves the
    // timeout to 800.
    if (manual_ && due_ >= 0) due_ = manual_->elapsed_ + interval_;
}

void TClockTimer::start(int ms) {
    setInterval(ms);
    start();
}

void TClockTimer::start() {
    // Leaves the old clock's list first, since the clock may have changed since the last start.
    stop();
    if (g_manual) {
        manual_ = g_manual;
        due_ = manual_->elapsed_ + interval_;
        order_ = manual_->nextOrder_++;
        manual_->add(this);
        return;
    }
    if (!timer_) {
        timer_ = new QTimer(this);
        connect(timer_, &QTimer::timeout, this, &TClockTimer::fire);
    }
    timer_->setSingleShot(singleShot_);
    timer_->start(interval_);
}

void TClockTimer::stop() {
    if (timer_) timer_->stop();
    if (manual_) {
        manual_->remove(this);
        manual_ = nullptr;
    }
    due_ = -1;
}

bool TClockTimer::isActive() const { return manual_ ? due_ >= 0 : timer_ && timer_->isActive(); }

qint64 TClockTimer::remainingTime() const {
    if (manual_) return due_ >= 0 ? std::max<qint64>(0, due_ - manual_->elapsed_) : -1;
    return timer_ && timer_->isActive() ? timer_->remainingTime() : -1;
}

void TClockTimer::fire() {
    if (manual_) {
        if (singleShot_) {
            // Stopped before the signal goes out, so a slot may call start() again and the restart
            // holds.
            stop();
        } else {
            due_ += std::max(1, interval_); // a zero interval still lets time move on
            // A fresh order number puts this timer behind others already due at the same moment.
            order_ = manual_->nextOrder_++;
        }
    }
    Q_EMIT timeout();
}

// ---- manual clock ---------------------------------------------------------------------------

TManualClock::TManualClock(const QDateTime& start) : start_(start) { g_manual = this; }

TManualClock::~TManualClock() {
    // Timers may outlive the clock; without this their later stop() would reach a destroyed
    // object. They end up inactive and do not move to the system clock.
    for (TClockTimer* t : timers_) {
        t->manual_ = nullptr;
        t->due_ = -1;
    }
    if (g_manual == this) g_manual = nullptr;
}

void TManualClock::add(TClockTimer* t) {
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) timers_.push_back(t);
}

void TManualClock::remove(TClockTimer* t) { timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end()); }

// Only start_ shifts; elapsed_ stays, and with it every due time.
void TManualClock::SetNow(const QDateTime& now) { start_ = now.addMSecs(-elapsed_); }

void TManualClock::Advance(qint64 ms) {
    const qint64 target = elapsed_ + std::max<qint64>(0, ms);
    QCoreApplication::processEvents();
    // The list is searched anew each round, because slots and delivered events may start or stop
    // timers. Advance(1000) from 0 with a repeating 400 ms timer fires at 400 and 800 and leaves
    // it due at 1200.
    for (;;) {
        TClockTimer* next = nullptr;
        for (TClockTimer* t : timers_) {
            if (t->due_ < 0 || t->due_ > target) continue;
            if (!next || t->due_ < next->due_ || (t->due_ == next->due_ && t->order_ < next->order_)) next = t;
        }
        if (!next) break;
        elapsed_ = next->due_;
        next->fire();
        QCoreApplication::processEvents();
    }
    elapsed_ = target;
}

} // namespace dv
