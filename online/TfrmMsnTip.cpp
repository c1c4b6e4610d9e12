/*
 * Shows a list of messages one at a time in a small frameless window. showEvent fills the labels
 * from the entry at index_, so showing the window is what brings up the next message. Dismissing
 * one starts Timer1 and fades the window out; afterFade hides it and advances index_, and
 * Timer1Timer shows it again. Once index_ reaches the end of messages_ the window closes and
 * thereby frees itself. With a manual TOnlineClock both animations are skipped and the same steps
 * run at once.
 */
#include "TfrmMsnTip.h"

#include "unt_NetHttp.h"
#include "unt_OnlineClock.h"
#include "unt_PlainText.h"
#include "unt_ShareFunc.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QToolButton>

namespace dv {

TfrmMsnTip::TfrmMsnTip(const TArrMessRec& messages)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), messages_(messages) {
    setObjectName(QStringLiteral("frmMsnTip"));
    setWindowTitle(QStringLiteral("Vantiro消息"));
    // Closing deletes the window, so it must be created with new and not be used after close().
    // The other two attributes keep its closing from ending the application and its appearing from
    // taking the focus away from the user's work.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kWidth, kHeight);

    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setGeometry(10, 5, 206, 20);
    lblCaption->setStyleSheet(QStringLiteral("QLabel{color:white;font-weight:bold;}"));
    // Plain text here and in lblMess keeps markup in a message from being rendered.
    lblCaption->setTextFormat(Qt::PlainText);

    btnClose = new QToolButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setText(QStringLiteral("×"));
    btnClose->setToolTip(QStringLiteral("关闭"));
    btnClose->setAutoRaise(true);
    btnClose->setGeometry(kWidth - 26, 4, 20, 20);
    btnClose->setStyleSheet(QStringLiteral("QToolButton{color:white;font-weight:bold;border:none;}"
                                           "QToolButton:hover{background:#3f7fd0;}"));
    connect(btnClose, &QToolButton::clicked, this, &TfrmMsnTip::btnCloseClick);

    lblMess = new QLabel(this);
    lblMess->setObjectName(QStringLiteral("lblMess"));
    lblMess->setGeometry(12, 34, kWidth - 24, 92);
    lblMess->setWordWrap(true);
    lblMess->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMess->setTextFormat(Qt::PlainText);
    lblMess->setToolTip(QStringLiteral("点击查看详情"));
    lblMess->setCursor(Qt::PointingHandCursor);
    lblMess->setStyleSheet(QStringLiteral("QLabel{color:navy;}"));
    lblMess->installEventFilter(this);

    btnUrl = new QToolButton(this);
    btnUrl->setObjectName(QStringLiteral("btnUrl"));
    btnUrl->setText(QStringLiteral("查看详情 >>"));
    btnUrl->setAutoRaise(true);
    btnUrl->setCursor(Qt::PointingHandCursor);
    btnUrl->setGeometry(kWidth - 92, kHeight - 27, 84, 22);
    btnUrl->setStyleSheet(QStringLiteral("QToolButton{color:#0b3d91;border:none;text-decoration:underline;}"));
    connect(btnUrl, &QToolButton::clicked, this, &TfrmMsnTip::btnUrlClick);

    Timer1 = new TClockTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kPauseMs);
    Timer1->setSingleShot(true);
    connect(Timer1, &TClockTimer::timeout, this, &TfrmMsnTip::Timer1Timer);
}

TfrmMsnTip::~TfrmMsnTip() = default;

// Works from the whole screen rectangle and leaves fixed gaps of 8 pixels at the right and 30 at
// the bottom. A 1920 x 1080 screen at 0,0 gives x = 1920 - 256 - 8 = 1656 and y = 1080 - 159 - 30
// = 891.
QPoint TfrmMsnTip::HomePosition(const QRect& screen) {
    return {screen.x() + screen.width() - kWidth - 8, screen.y() + screen.height() - kHeight - 30};
}

void TfrmMsnTip::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Being shown ends a pause still running, so the timer cannot fire for a message already on
    // screen.
    Timer1->stop();
    if (index_ < messages_.size()) {
        const TMessRec& m = messages_.at(index_);
        lblCaption->setText(m.Title);
        lblMess->setText(m.Text);
        btnUrl->setToolTip(PlainHint(m.Url));
    }
    const QScreen* s = QGuiApplication::primaryScreen();
    const QPoint home = HomePosition(s ? s->geometry() : QRect(0, 0, 800, 600));
    setWindowOpacity(1.0);
    if (TOnlineClock::IsManual()) {
        move(home);
    } else {
        // Slides up from the lower edge into its place.
        if (anim_) anim_->stop();
        // DeleteWhenStopped frees each animation when it ends, and the QPointer then becomes null,
        // which is why anim_ is tested before every stop().
        anim_ = new QPropertyAnimation(this, "pos", this);
        anim_->setDuration(kAnimationMs);
        anim_->setStartValue(QPoint(home.x(), home.y() + 40));
        anim_->setEndValue(home);
        anim_->start(QAbstractAnimation::DeleteWhenStopped);
    }
    update();
}

void TfrmMsnTip::btnCloseClick() {
    // Further clicks during the fade are ignored, so neither the fade nor the pause starts over.
    if (fading_) return;
    fading_ = true;
    // The pause counts from the click and includes the fade: of the 10000 ms the window is hidden
    // for about 9800.
    Timer1->start();
    if (TOnlineClock::IsManual()) {
        afterFade();
        return;
    }
    if (anim_) anim_->stop();
    anim_ = new QPropertyAnimation(this, "windowOpacity", this);
    anim_->setDuration(kAnimationMs);
    anim_->setStartValue(1.0);
    anim_->setEndValue(0.0);
    connect(anim_, &QPropertyAnimation::finished, this, &TfrmMsnTip::afterFade);
    anim_->start(QAbstractAnimation::DeleteWhenStopped);
}

// With two messages the first call moves index_ from 0 to 1 and leaves the window hidden until
// Timer1 fires; the second makes it 2 and closes. Timer1 is a child of the window, so the pause
// already started goes away with it.
void TfrmMsnTip::afterFade() {
    fading_ = false;
    hide();
    setWindowOpacity(1.0);
    ++index_;
    if (index_ >= messages_.size()) close();
}

void TfrmMsnTip::btnUrlClick() {
    if (fading_) return;
    if (index_ < messages_.size()) {
        const QString url = messages_.at(index_).Url;
        // An address that fails the check is not opened, but the click still dismisses the message
        // below.
        if (TNetUrl::IsWebUrl(TNetUrl::FromText(url))) TShareFunc::OpenLink(url);
    }
    btnCloseClick();
}

void TfrmMsnTip::Timer1Timer() {
    if (messages_.isEmpty() || index_ >= messages_.size()) {
        close();
        return;
    }
    show();
}

void TfrmMsnTip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0.0, QColor(0x2f, 0x6f, 0xc8));
    g.setColorAt(1.0, QColor(0x9c, 0xc4, 0xf0));
    p.fillRect(rect(), g);
    p.fillRect(QRect(6, 30, width() - 12, height() - 36), QColor(0xf2, 0xf7, 0xff));
    p.setPen(QColor(0x1d, 0x4f, 0x9a));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TfrmMsnTip::mousePressEvent(QMouseEvent* e) {
    // Pressing on the background moves the window.
    if (e->button() == Qt::LeftButton) dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(e);
}

void TfrmMsnTip::mouseMoveEvent(QMouseEvent* e) {
    // Keeps the grabbed point under the pointer. The new place lasts for this message only, as
    // showEvent returns the window to its home position.
    if (e->buttons() & Qt::LeftButton) move(e->globalPosition().toPoint() - dragOffset_);
    QWidget::mouseMoveEvent(e);
}

bool TfrmMsnTip::eventFilter(QObject* watched, QEvent* e) {
    // The event type is tested before the cast, since only a mouse event may be read as
    // QMouseEvent.
    if (watched == lblMess && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        btnUrlClick();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace dv
