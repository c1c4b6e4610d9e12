#include "unt_ModalSeam.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QMutex>

namespace dv {
namespace {
TModalSeam::Answerer& answerer() { static TModalSeam::Answerer a; return a; }
QList<ModalRequest>& requestLog() { static QList<ModalRequest> l; return l; }
QMutex& logMutex() { static QMutex m; return m; }

ModalAnswer showReal(const ModalRequest& r) {
    ModalAnswer a;
    QWidget* owner = QApplication::activeWindow();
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
            a.filterIndex = dlg.nameFilters().indexOf(dlg.selectedNameFilter()) + 1;
        }
        break;
    }
    case ModalKind::Input: {
        bool ok = false;
        QString t = QInputDialog::getText(owner, r.caption, r.text, QLineEdit::Normal, r.fileName, &ok);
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

ModalAnswer TModalSeam::Ask(const ModalRequest& request) {
    {
        QMutexLocker lock(&logMutex());
        requestLog().append(request);
    }
    if (answerer()) return answerer()(request);
    return showReal(request);
}

int TModalSeam::Exec(QDialog* dialog) {
    ModalRequest r;
    r.kind = ModalKind::Dialog;
    r.dialog = dialog;
    r.caption = dialog ? dialog->windowTitle() : QString();
    r.text = dialog ? dialog->objectName() : QString();
    return Ask(r).button;
}

const QList<ModalRequest>& TModalSeam::Log() { return requestLog(); }
void TModalSeam::ClearLog() {
    QMutexLocker lock(&logMutex());
    requestLog().clear();
}

} // namespace dv
