#pragma once
// The common base of the program's windows and of its number-entry frames.
#include <QDialog>
#include <QFrame>

class QBoxLayout;
class QPushButton;

namespace dv {

class TfrmBase : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBase(QWidget* parent = nullptr);

protected:
    // Adds the right-aligned "确定 取消 帮助" row to lay: OK is the default button and Cancel
    // rejects; what OK and Help do is the caller's.
    void AddOkCancelHelp(QBoxLayout* lay, QPushButton*& ok, QPushButton*& cancel, QPushButton*& help);
};

class TfraBase : public QFrame {
    Q_OBJECT
public:
    explicit TfraBase(QWidget* parent = nullptr);
};

} // namespace dv
