/*
 * A small notepad dialog that loads, edits, saves and prints GBK text. Its buttons ask for a file
 * name through TModalSeam and pass it to OpenFile or SaveFile, which other code can also call
 * directly. Both change fileName_ and the title only after success, so the title names the file
 * last read or written.
 */
#include "TfrmTextViewer.h"

#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"
#include "unt_TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

TfrmTextViewer::TfrmTextViewer(QWidget* parent) : QDialog(parent) {
    setObjectName("frmTextViewer");
    // The dialog deletes itself when closed, so it has to be created with new, and a pointer to it
    // is dead after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 520);
    auto* v = new QVBoxLayout(this);
    edtText_ = new QPlainTextEdit(this);
    edtText_->setObjectName("edtText");
    v->addWidget(edtText_, 1);
    auto* h = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Keeps Enter from pressing one of these buttons, which a dialog would otherwise allow.
        b->setAutoDefault(false);
        h->addWidget(b);
        return b;
    };
    QPushButton* open = button("btnOpen", "打开(&O)");
    QPushButton* save = button("btnSave", "保存(&S)");
    QPushButton* print = button("btnPrint", "打印(&P)");
    h->addStretch(1);
    QPushButton* close = button("btnClose", "关闭(&C)");
    v->addLayout(h);
    connect(open, &QPushButton::clicked, this, [this] {
        ModalRequest r;
        r.kind = ModalKind::OpenFile;
        r.filter = QStringLiteral("文本文件(*.txt);;所有文件(*)");
        const QString f = TModalSeam::Ask(r).text;
        if (!f.isEmpty()) OpenFile(f);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        ModalRequest r;
        r.kind = ModalKind::SaveFile;
        r.filter = QStringLiteral("文本文件(*.txt)");
        r.fileName = fileName_;
        // An empty answer means that no file was chosen, and nothing is written.
        const QString f = TModalSeam::Ask(r).text;
        if (!f.isEmpty()) SaveFile(f);
    });
    connect(print, &QPushButton::clicked, this, &TfrmTextViewer::Print);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    updateTitle();
}

void TfrmTextViewer::updateTitle() {
    setWindowTitle(QStringLiteral("记事本") + (fileName_.isEmpty() ? QString() : " - " + QFileInfo(fileName_).fileName()));
}

// On failure the present text and file name stay untouched. A missing file has size 0, passes the
// size check and is reported by the read instead.
bool TfrmTextViewer::OpenFile(const QString& file) {
    if (const qint64 size = QFileInfo(file).size(); size > kMaxOpenBytes) {
        TShareFunc::ShowInfoBox(QStringLiteral("文件太大（%1 MB），无法在记事本中打开：\r\n%2\r\n请用其他文本编辑程序查看该文件。")
                                    .arg((size + (1 << 20) - 1) >> 20)
                                    .arg(QDir::toNativeSeparators(file)),
                                this);
        return false;
    }
    bool ok = false;
    const QString text = TTextFile::ReadGbk(file, &ok);
    if (!ok) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，打开文件失败！\r\n") + file);
        return false;
    }
    edtText_->setPlainText(text);
    fileName_ = file;
    updateTitle();
    return true;
}

// Writes the whole edited text; on failure fileName_ keeps the earlier name.
bool TfrmTextViewer::SaveFile(const QString& file) {
    QString error;
    if (!TTextFile::WriteGbk(file, edtText_->toPlainText(), &error)) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，文件保存失败！\r\n") + file + "\r\n" + error);
        return false;
    }
    fileName_ = file;
    updateTitle();
    return true;
}

void TfrmTextViewer::Print() {
    QPrinter printer;
    QPrintDialog dlg(&printer, this);
    // Printing uses the printer as the dialog has set it up; cancelling prints nothing.
    if (TModalSeam::Exec(&dlg) == QDialog::Accepted) edtText_->print(&printer);
}

} // namespace dv
