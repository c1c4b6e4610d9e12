/*
 * Shows how far a long loop has come while that loop keeps the GUI thread busy. The loop sets the
 * maximum, calls SetPosition(0) to start, then reports positions and asks Cancelled between steps.
 * Messages are handled only inside those calls, which is how a click on Cancel gets through. The
 * wait cursor and the job last while the dialog is up, and both are released when it hides.
 */
#include "TfrmProgress.h"

#include "unt_ModalSeam.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {
namespace {
QPointer<TfrmProgress> g_instance;
constexpr int kBarSteps = 10000; // the bar's own range; positions are scaled onto it
} // namespace

TfrmProgress::TfrmProgress(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("进度条"));
    // Shown over the window it works for and modal to the whole program: while a long loop lets
    // the window messages run, no click or key reaches another window.
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setRange(0, kBarSteps);
    pb->setTextVisible(false);
    Animate1 = new QProgressBar(this);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setRange(0, 0); // busy
    Animate1->setTextVisible(false);
    Animate1->hide();
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &TfrmProgress::CancelClicked);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lblInfo);
    lay->addWidget(pb);
    lay->addWidget(Animate1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnCancel);
    lay->addLayout(row);
    resize(360, 120);
}

// Override cursors are stacked for the whole application, so one still pushed here would outlive
// the dialog.
TfrmProgress::~TfrmProgress() {
    if (m_WaitCursor) QApplication::restoreOverrideCursor();
}

TfrmProgress* TfrmProgress::Instance() {
    if (!g_instance) g_instance = new TfrmProgress();
    return g_instance;
}

void TfrmProgress::SetInstance(TfrmProgress* dialog) { g_instance = dialog; }

// A negative maximum becomes 0, for which UpdateBar leaves the bar empty instead of dividing by
// zero.
void TfrmProgress::SetMax(int64_t max) {
    m_Max = std::max<int64_t>(max, 0);
    UpdateBar();
}

void TfrmProgress::SetInfo(const QString& text) {
    lblInfo->setText(text);
    // Painted at once, as the loop may not return to the event loop for a while.
    lblInfo->repaint();
}

void TfrmProgress::UpdateBar() {
    // Multiplied before dividing to keep the fraction: position 50 of 200 gives 50 * 10000 / 200 =
    // 2500. Positions outside the range are held at its ends.
    const int64_t v = m_Max > 0 ? std::clamp<int64_t>(m_Pos, 0, m_Max) * kBarSteps / m_Max : 0;
    pb->setValue(int(v));
}

void TfrmProgress::SetPosition(int64_t value, bool autoHide) {
    m_Pos = value;
    UpdateBar();
    // Only position 0 shows the dialog, so one closed in mid-loop stays closed while later
    // positions arrive.
    if (value == 0) {
        ProgressCancel = false;
        // A repeated 0 must not push a second cursor, because Restore pops just one.
        if (!m_WaitCursor) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_WaitCursor = true;
        }
        if (!isVisible()) TModalSeam::CentreOn(this, TModalSeam::OwnerWindow());
        show();
        raise();
        repaint();
    } else if (autoHide && value >= m_Max) {
        hide();
    }
    // A click on Cancel may be handled in here, so the dialog can be hidden when this returns.
    QCoreApplication::processEvents();
}

void TfrmProgress::SetAnimate(bool on) {
    Animate1->setVisible(on);
    pb->setVisible(!on);
    btnCancel->setVisible(!on);
}

bool TfrmProgress::Cancelled() {
    QCoreApplication::processEvents();
    return ProgressCancel.load();
}

void TfrmProgress::CancelClicked() {
    // The flag outlasts the closed dialog until the next SetPosition(0), so the loop still finds
    // it at its next check.
    ProgressCancel = true;
    close();
}

// May run several times for one closing, from hideEvent and closeEvent; m_WaitCursor makes sure
// the cursor is popped once.
void TfrmProgress::Restore() {
    SetAnimate(false);
    if (m_WaitCursor) {
        QApplication::restoreOverrideCursor();
        m_WaitCursor = false;
    }
}

void TfrmProgress::showEvent(QShowEvent* e) {
    // The job is held from here to hideEvent, and a repeated show event keeps the existing one.
    if (!m_Job) m_Job = std::make_unique<TJobScope>();
    QDialog::showEvent(e);
}

void TfrmProgress::hideEvent(QHideEvent* e) {
    m_Job.reset();
    Restore();
    QDialog::hideEvent(e);
}

void TfrmProgress::closeEvent(QCloseEvent* e) {
    Restore();
    QDialog::closeEvent(e);
}

// QDialog's closeEvent calls this for a visible dialog and refuses the close if it is still
// visible afterwards, so it has to hide.
void TfrmProgress::reject() {
    // Escape or the window's close button: closing, as any other way of closing.
    hide();
}

} // namespace dv
