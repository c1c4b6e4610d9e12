/*
 * Builds a frameless start window that loads its picture once in the constructor and remembers
 * whether that worked.
 */
#include "TfrmSplash.h"

#include "unt_AppPath.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace dv {

TfrmSplash::TfrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("frmSplash");
    setFixedSize(512, 318);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    imgSplash_ = new QLabel(this);
    imgSplash_->setObjectName("imgSplash");
    imgSplash_->setScaledContents(true);
    l->addWidget(imgSplash_);
    const QString path = TAppPath::Locate(QStringLiteral("soft\\splash.jpg"));
    if (QFileInfo::exists(path)) {
        QPixmap pic(path);
        // A file that exists but cannot be decoded gives a null pixmap and counts as no picture.
        if (!pic.isNull()) {
            imgSplash_->setPixmap(pic);
            hasPicture_ = true;
        }
    }
    // Subtracting the window's own centre gives the top left corner: on a 1920 x 1080 screen at
    // the origin, (959, 539) minus (255, 158) is (704, 381).
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

} // namespace dv
