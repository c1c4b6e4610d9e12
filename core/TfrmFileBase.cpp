/*
 * Turns a caller's file question into a request for the modal seam and the answer into a path. The
 * member functions pass their arguments to the static ones, which hold the logic, so windows of
 * other classes get the same behaviour. An empty result stands for "nothing chosen" throughout,
 * and the returned bool is derived from it.
 */
#include "TfrmFileBase.h"

#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"

#include <QFileInfo>
#include <QMessageBox>

namespace dv {

TfrmFileBase::TfrmFileBase(QWidget* parent) : TfrmBase(parent) {}

// Texts and masks alternate, so the parts are taken in pairs and a last text without a mask is
// dropped. "Text|*.txt;*.csv|All|*.*" becomes "Text (*.txt *.csv);;All (*.*)". A string without a
// bar is taken to be in Qt's form already.
QString TfrmFileBase::QtFilter(const QString& filter) {
    if (!filter.contains(u'|')) return filter;
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString text = parts[i].trimmed();
        QString mask = parts[i + 1].trimmed();
        mask.replace(u';', u' ');
        // Qt reads the patterns from the parentheses of the text: those shown are the ones that
        // apply, even where the text names others ("RTF文件(*.rft)" for "*.rtf").
        const qsizetype open = text.lastIndexOf(u'(');
        out << (open >= 0 && text.endsWith(u')') ? text.left(open) : text + u' ') + "(" + mask + ")";
    }
    return out.join(QStringLiteral(";;"));
}

bool TfrmFileBase::OpenFileDialogFor(QWidget*, const QString& filter, const QString& initialFolder,
                                     bool multiSelect, QString& result) {
    ModalRequest r;
    r.kind = ModalKind::OpenFile;
    r.filter = QtFilter(filter);
    r.folder = initialFolder;
    r.multiSelect = multiSelect;
    // On cancel the caller's earlier value is overwritten with the empty text too.
    result = TModalSeam::Ask(r).text;
    return !result.isEmpty();
}

bool TfrmFileBase::SaveFileDialogFor(QWidget*, const QString& filter, const QString& initialFolder,
                                     const QString& defaultName, const QString& defaultExt, QString& result,
                                     int* filterIndex) {
    ModalRequest r;
    r.kind = ModalKind::SaveFile;
    r.filter = QtFilter(filter);
    r.folder = initialFolder;
    r.fileName = defaultName;
    const ModalAnswer a = TModalSeam::Ask(r);
    result = a.text;
    // Written before the cancel check, so the caller's index changes even when no file was chosen.
    if (filterIndex) *filterIndex = a.filterIndex;
    if (result.isEmpty()) return false;
    // Only the file name decides: a dot in a folder name is no extension.
    if (!defaultExt.isEmpty() && !QFileInfo(result).fileName().contains(u'.')) result += u'.' + defaultExt;
    // The test comes after the extension was added, so the question is about the name that will
    // really be written: "list" with "txt" is checked as "list.txt". Any answer but Yes empties
    // the result, which then counts as a cancel; the file dialog is not shown again.
    if (QFileInfo::exists(result)) {
        ModalRequest q;
        q.kind = ModalKind::Question;
        q.caption = TShareFunc::BoxCaption();
        q.text = QStringLiteral("该文件已经存在,确实要覆盖吗？\r\n") + result;
        q.buttons = int(QMessageBox::Yes | QMessageBox::No);
        q.defaultButton = int(QMessageBox::No);
        if (TModalSeam::Ask(q).button != int(QMessageBox::Yes)) result.clear();
    }
    return !result.isEmpty();
}

bool TfrmFileBase::OpenFileDialog(const QString& filter, const QString& initialFolder, bool multiSelect, QString& result) {
    return OpenFileDialogFor(this, filter, initialFolder, multiSelect, result);
}

bool TfrmFileBase::SaveFileDialog(const QString& filter, const QString& initialFolder, const QString& defaultName,
                                  const QString& defaultExt, QString& result) {
    return SaveFileDialogFor(this, filter, initialFolder, defaultName, defaultExt, result);
}

// With an empty default extension the name comes back as chosen.
bool TfrmFileBase::SaveFileDialogEx(const QString& filter, int& filterIndex, const QString& defaultName, QString& result) {
    return SaveFileDialogFor(this, filter, QString(), defaultName, QString(), result, &filterIndex);
}

} // namespace dv
