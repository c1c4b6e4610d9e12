#pragma once
// The program's own small text window ("记事本"): open, edit, save and print plain text.
#include <QDialog>

class QPlainTextEdit;

namespace dv {

class TfrmTextViewer : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTextViewer(QWidget* parent = nullptr);
    QPlainTextEdit* Editor() const { return edtText_; }
    QString FileName() const { return fileName_; }

    // Larger files are left to other programs: the edit would take minutes over them.
    static constexpr qint64 kMaxOpenBytes = qint64(32) << 20;
    bool OpenFile(const QString& file);  // GBK text; false (with a message) when unreadable or too large
    bool SaveFile(const QString& file);  // GBK with CR LF, through a temporary file
    void Print();

private:
    void updateTitle();
    QPlainTextEdit* edtText_ = nullptr;
    QString fileName_;
};

} // namespace dv
