#pragma once
// One-line input of a typed bet: blanks, commas, dashes and underscores type a blank, Enter
// types a blank unless the text already ends in one (then it confirms).
#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dv {

class TfrmInput : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInput(QWidget* parent = nullptr);

    // The one input dialog of the program (created on first use unless the program set it).
    static TfrmInput* Instance();
    static void SetInstance(TfrmInput* dialog);

    void SetPrompt(const QString& text);
    QString GetValue() const;
    void SetValue(const QString& text);
    void SetEnterAddsBlank(bool flag) { EnterAddsBlank = flag; }
    // Shows the dialog modally (through the modal seam); true when confirmed with OK.
    bool Execute();

    bool Cancelled = true;
    bool EnterAddsBlank = true;

    QLabel* lblInfo = nullptr;
    QLineEdit* edtVal = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnClose = nullptr;
    QAction* actEditPaste = nullptr;
    QAction* actEditCut = nullptr;
    QAction* actEditCopy = nullptr;
    QAction* actEditUndo = nullptr;
    QAction* actEditSelectAll = nullptr;

    static QString DefaultPrompt();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void Confirm();
};

} // namespace dv
