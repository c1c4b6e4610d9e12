#pragma once
// The common base of the program's windows and of its number-entry frames.
#include <QDialog>
#include <QFrame>

namespace dv {

class TfrmBase : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBase(QWidget* parent = nullptr);
};

class TfraBase : public QFrame {
    Q_OBJECT
public:
    explicit TfraBase(QWidget* parent = nullptr);
};

} // namespace dv
