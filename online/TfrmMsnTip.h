#pragma once
// The pop-up message window ("Vantiro消息"): a small borderless window that slides up in the
// bottom-right corner of the screen and shows the messages of one arrival one after another.
// Each window keeps its own list, so a later arrival never changes what an open window shows.
#include "unt_MsnDown.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPropertyAnimation;
class QToolButton;

namespace dv {

class TClockTimer;

class TfrmMsnTip : public QWidget {
    Q_OBJECT
public:
    // Not owned by any window; frees itself when it closes.
    explicit TfrmMsnTip(const TArrMessRec& messages);
    ~TfrmMsnTip() override;

    static constexpr int kWidth = 256;
    static constexpr int kHeight = 159;
    static constexpr int kPauseMs = 10000;   // between closing one message and showing the next
    static constexpr int kAnimationMs = 200;

    int Index() const { return index_; }
    const TArrMessRec& Messages() const { return messages_; }
    // Where the window stands on a screen of that size.
    static QPoint HomePosition(const QRect& screen);

    // The close button: fades out and hides; the next message follows after the pause, none left
    // closes the window.
    void btnCloseClick();
    // The link button or a click on the text: opens the message's address, then as close.
    void btnUrlClick();
    void Timer1Timer();

    QLabel* lblCaption = nullptr;
    QLabel* lblMess = nullptr;
    QToolButton* btnClose = nullptr;
    QToolButton* btnUrl = nullptr;
    TClockTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void afterFade();

    TArrMessRec messages_;
    int index_ = 0;
    bool fading_ = false;
    QPoint dragOffset_;
    QPointer<QPropertyAnimation> anim_;
};

} // namespace dv
