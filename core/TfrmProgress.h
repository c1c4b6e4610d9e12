#pragma once
// The progress dialog of long loops: text, bar, Cancel (sets ProgressCancel) and a busy bar
// for work without steps. It is the GUI side of dv::IProgressSink.
#include "unt_ProgressSink.h"

#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace dv {

class TfrmProgress : public QDialog, public IProgressSink {
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget* parent = nullptr);
    ~TfrmProgress() override;

    // The one progress dialog of the program (created on first use unless the program set it).
    static TfrmProgress* Instance();
    static void SetInstance(TfrmProgress* dialog);

    void SetMax(int64_t max) override;
    void SetInfo(const QString& text) override;
    int64_t GetPosition() const { return m_Pos; }
    // 0 shows the dialog and clears ProgressCancel; the maximum with autoHide hides it. Every
    // call lets the window messages run.
    void SetPosition(int64_t value, bool autoHide);
    void SetPosition(int64_t value) override { SetPosition(value, true); }
    // A busy bar in place of the steps; bar and Cancel are hidden meanwhile.
    void SetAnimate(bool on);
    // Lets the window messages run, then tells whether Cancel was pressed.
    bool Cancelled() override;

    QLabel* lblInfo = nullptr;
    QProgressBar* pb = nullptr;
    QPushButton* btnCancel = nullptr;
    QProgressBar* Animate1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void CancelClicked();
    void Restore();
    void UpdateBar();

    int64_t m_Max = 100;
    int64_t m_Pos = 0;
    bool m_WaitCursor = false;
    // While the dialog is up a long loop runs: the program counts it as a job.
    std::unique_ptr<TJobScope> m_Job;
};

} // namespace dv
