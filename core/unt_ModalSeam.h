#pragma once
// Every message box, question, file dialog, input box and modal dialog of the program passes
// through this seam, so tests can answer them without a window ever blocking.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class QDialog;

namespace dv {

enum class ModalKind { Error, Info, Question, Warning, OpenFile, SaveFile, Input, Dialog };

struct ModalRequest {
    ModalKind kind = ModalKind::Info;
    QString caption;
    QString text;            // message text, input prompt or dialog object name
    int buttons = 0;         // QMessageBox::StandardButtons for boxes
    int defaultButton = 0;   // QMessageBox::StandardButton
    QString filter;          // file dialogs
    QString folder;          // file dialogs: initial folder
    QString fileName;        // file dialogs: proposed name; input: proposed text
    bool multiSelect = false;
    QDialog* dialog = nullptr; // ModalKind::Dialog: the dialog about to be shown
    // The window the box or dialog belongs to and is centred on; the seam fills it in when the
    // caller names none (see TModalSeam::OwnerWindow).
    QWidget* owner = nullptr;
};

struct ModalAnswer {
    int button = 0;          // the pressed QMessageBox::StandardButton, or QDialog::DialogCode for dialogs
    QString text;            // chosen file(s) (CR LF separated) or typed text; empty = cancelled
    int filterIndex = 0;
};

class TModalSeam {
public:
    using Answerer = std::function<ModalAnswer(const ModalRequest&)>;

    // Installs a scripted answerer (tests). An empty function restores the real windows.
    static void SetAnswerer(Answerer answerer);
    static bool IsScripted();

    static ModalAnswer Ask(const ModalRequest& request);
    // Shows a modal dialog; scripted, the answerer may drive it and decides the result.
    static int Exec(QDialog* dialog);

    // The window a request without an owner belongs to: the modal dialog in front, else the
    // active window, else the program's main window. Never a hidden window.
    static QWidget* OwnerWindow();
    static void SetMainWindow(QWidget* window);
    // Moves a window over the middle of its owner's window (of the screen without an owner).
    static void CentreOn(QWidget* window, QWidget* owner);
    // Where a file dialog without a (still existing) folder of its own starts: the folder the user
    // last chose a file in, else the user folder.
    static QString DefaultFolder();
    static void ForgetChosenFolder();

    // Every request seen since the last ClearLog, in order (tests assert the exact texts).
    static const QList<ModalRequest>& Log();
    static void ClearLog();
};

} // namespace dv
