/*
 * Turns a request record into an answer, either by asking an installed callback or by running the
 * matching Qt widget. Ask is the hub: it copies the request, settles its owner and start folder,
 * logs the copy, gets the answer and remembers the folder of a picked file for the next file
 * request. Exec wraps a dialog in such a request and goes the same way. The callback, log, main
 * window and remembered folder are process-wide function-local statics, so they outlive a single
 * call.
 */
#include "unt_ModalSeam.h"

#include "unt_AppPath.h"

#include "unt_LotteryVar.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QMutex>
#include <QPointer>
#include <QScreen>

namespace dv {
namespace {
TModalSeam::Answerer& answerer() { static TModalSeam::Answerer a; return a; }
QList<ModalRequest>& requestLog() { static QList<ModalRequest> l; return l; }
QMutex& logMutex() { static QMutex m; return m; }
// QPointer turns null when the window is destroyed, so OwnerWindow cannot return a dangling main
// window.
QPointer<QWidget>& mainWindow() { static QPointer<QWidget> w; return w; }
QString& chosenFolder() { static QString f; return f; }

bool isFileKind(ModalKind k) { return k == ModalKind::OpenFile || k == ModalKind::SaveFile; }

bool usable(QWidget* w) { return w && w->isVisible() && !w->isMinimized(); }

// File kinds leave button at 0, so for them an empty text is the sole sign of a cancel.
ModalAnswer showReal(const ModalRequest& r) {
    ModalAnswer a;
    QWidget* owner = r.owner;
    switch (r.kind) {
    case ModalKind::Error:
    case ModalKind::Info:
    case ModalKind::Question:
    case ModalKind::Warning: {
        QMessageBox::Icon icon = r.kind == ModalKind::Error ? QMessageBox::Critical
                               : r.kind == ModalKind::Info ? QMessageBox::Information
                               : r.kind == ModalKind::Question ? QMessageBox::Question
                                                               : QMessageBox::Warning;
        QMessageBox box(icon, r.caption, r.text,
                        QMessageBox::StandardButtons(r.buttons ? r.buttons : int(QMessageBox::Ok)), owner);
        if (r.defaultButton) box.setDefaultButton(QMessageBox::StandardButton(r.defaultButton));
        // With a window manager Qt centres the box itself; without one, or before the box has
        // its size, it would land anywhere.
        box.adjustSize();
        TModalSeam::CentreOn(&box, owner);
        a.button = box.exec();
        break;
    }
    case ModalKind::OpenFile: {
        if (r.multiSelect) {
            a.text = QFileDialog::getOpenFileNames(owner, r.caption, r.folder, r.filter).join("\r\n");
        } else {
            a.text = QFileDialog::getOpenFileName(owner, r.caption, r.folder, r.filter);
        }
        break;
    }
    case ModalKind::SaveFile: {
        QFileDialog dlg(owner, r.caption, r.folder, r.filter);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        // The program asks its own overwrite question.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!r.fileName.isEmpty()) dlg.selectFile(r.fileName);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
            a.text = dlg.selectedFiles().first();
            // One-based: picking the second of two filters gives indexOf 1 and so 2, while 0 means
            // cancelled or not found.
            a.filterIndex = dlg.nameFilters().indexOf(dlg.selectedNameFilter()) + 1;
        }
        break;
    }
    case ModalKind::Input: {
        bool ok = false;
        QString t = QInputDialog::getText(owner, r.caption, r.text, QLineEdit::Normal, r.fileName, &ok);
        // The button, not the text, tells an accepted empty input from a cancel.
        a.button = ok ? QDialog::Accepted : QDialog::Rejected;
        a.text = ok ? t : QString();
        break;
    }
    case ModalKind::Dialog:
        a.button = r.dialog ? r.dialog->exec() : QDialog::Rejected;
        break;
    }
    return a;
}
} // namespace

void TModalSeam::SetAnswerer(Answerer a) { answerer() = std::move(a); }
bool TModalSeam::IsScripted() { return bool(answerer()); }

QWidget* TModalSeam::OwnerWindow() {
    // A modal window blocks input to the windows behind it, so it has to win over the others.
    if (QWidget* m = QApplication::activeModalWidget(); usable(m)) return m;
    if (QWidget* a = QApplication::activeWindow(); usable(a)) return a;
    if (usable(mainWindow())) return mainWindow();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && usable(w)) return w;
    return nullptr;
}

void TModalSeam::SetMainWindow(QWidget* window) { mainWindow() = window; }

void TModalSeam::CentreOn(QWidget* window, QWidget* owner) {
    if (!window) return;
    QRect area = owner && owner != window ? owner->window()->frameGeometry() : QRect();
    if (area.isEmpty()) {
        QScreen* s = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (!s) return;
        area = s->availableGeometry();
    }
    // QRect::center rounds down: for a 1000x800 area at 0,0 it is (499,399), so a 200x100 window
    // moves to (399,349).
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

QString TModalSeam::DefaultFolder() {
    const QString chosen = chosenFolder();
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir()) return chosen;
    if (QFileInfo(ChipDir).isDir()) return ChipDir;
    // A default folder that has gone (a removed drive, a folder deleted since): the program's own
    // user folder rather than wherever the program happened to be started.
    const QString user = TAppPath::Resolve(QStringLiteral("user/"));
    return QFileInfo(user).isDir() ? user : QString();
}

void TModalSeam::ForgetChosenFolder() { chosenFolder().clear(); }

ModalAnswer TModalSeam::Ask(const ModalRequest& request) {
    ModalRequest r = request;
    if (r.kind == ModalKind::Dialog) {
        // showReal ignores this owner and just runs the dialog; it is filled in for the log and
        // the answerer.
        if (!r.owner && r.dialog && r.dialog->parentWidget()) r.owner = r.dialog->parentWidget()->window();
    } else if (!usable(r.owner)) {
        // A window that is not up (a dialog asking while it is being built) cannot hold a box:
        // the box goes over the window in front.
        r.owner = OwnerWindow();
    }
    if (!r.owner) r.owner = OwnerWindow();
    if (isFileKind(r.kind) && (r.folder.isEmpty() || !QFileInfo(r.folder).isDir())) r.folder = DefaultFolder();
    {
        // Locked for the append only. A modal window runs its own event loop, from which another
        // Ask may come, and QMutex is not recursive, so holding it across the answer could
        // deadlock.
        QMutexLocker lock(&logMutex());
        requestLog().append(r);
    }
    const ModalAnswer a = answerer() ? answerer()(r) : showReal(r);
    // A cancel keeps the earlier folder. For a multiple choice the first path counts:
    // "/a/x.txt\r\n/a/y.txt" stores "/a".
    if (isFileKind(r.kind) && !a.text.isEmpty())
        chosenFolder() = QFileInfo(a.text.section(QStringLiteral("\r\n"), 0, 0)).absolutePath();
    return a;
}

// A null dialog is still logged and, unscripted, gives QDialog::Rejected.
int TModalSeam::Exec(QDialog* dialog) {
    ModalRequest r;
    r.kind = ModalKind::Dialog;
    r.dialog = dialog;
    r.caption = dialog ? dialog->windowTitle() : QString();
    r.text = dialog ? dialog->objectName() : QString();
    return Ask(r).button;
}

// Hands out the live list, so later requests and ClearLog show through a reference the caller has
// kept.
const QList<ModalRequest>& TModalSeam::Log() { return requestLog(); }
void TModalSeam::ClearLog() {
    QMutexLocker lock(&logMutex());
    requestLog().clear();
}

} // namespace dv
