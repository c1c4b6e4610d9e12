#pragma once
// The picture shown while the main window is being created.
#include <QWidget>

class QLabel;

namespace dv {

class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    // Borderless, 512 x 318, centred, on top; the picture is "soft/splash.jpg" of the program
    // folder stretched over the window (an empty panel when the file is missing).
    explicit TfrmSplash(QWidget* parent = nullptr);
    bool HasPicture() const { return hasPicture_; }

private:
    QLabel* imgSplash_ = nullptr;
    bool hasPicture_ = false;
};

} // namespace dv
