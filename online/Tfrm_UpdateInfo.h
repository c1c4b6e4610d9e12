#pragma once
// The offer of a new version: its number, the release notes fetched from the server, "升  级" and
// "取  消" (disabled when the update is forced, so such an offer can only be accepted).
#include <QDialog>
#include <memory>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace dv {

class TNetCall;

class Tfrm_UpdateInfo : public QDialog {
    Q_OBJECT
public:
    static constexpr int kUpdate = 1;
    static constexpr int kCancel = 2;

    Tfrm_UpdateInfo(const QString& version, const QString& product, const QString& notesUrl, bool forced,
                    QWidget* parent = nullptr);
    ~Tfrm_UpdateInfo() override;

    // Shows the offer modally over the owner; kUpdate or kCancel.
    static int Execute(const QString& version, const QString& product, const QString& notesUrl, bool forced,
                       QWidget* owner = nullptr);

    // Whether the notes (or the text of their failure) are shown.
    bool NotesDone() const { return notesDone_; }

    QFrame* pnlMain = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* lblCaption = nullptr;
    QLabel* lblVersion = nullptr;
    QPlainTextEdit* memNotes = nullptr;
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void loadNotes();
    void showNotes(bool ok);

    QString notesUrl_;
    QString notesFile_;
    bool forced_ = false;
    bool notesStarted_ = false;
    bool notesDone_ = false;
    std::unique_ptr<TNetCall> call_;
    QPoint dragOffset_;
    bool dragging_ = false;
};

} // namespace dv
