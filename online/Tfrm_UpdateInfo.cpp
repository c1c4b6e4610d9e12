/*
 * Shows a frameless dialog that offers a new version and loads its release notes in the
 * background. The first showEvent starts the download through loadNotes; when the call finishes,
 * showNotes fills the text field from the downloaded file or with a failure text. The buttons end
 * the dialog with kUpdate or kCancel, and Execute hands that choice to the caller. Since there is
 * no title bar, eventFilter turns mouse drags on the panel and the picture into window moves.
 */
#include "Tfrm_UpdateInfo.h"

#include "unt_AppPath.h"
#include "unt_DownFile.h"
#include "unt_ModalSeam.h"
#include "unt_NetHttp.h"
#include "unt_OnlineConfig.h"
#include "unt_TextFile.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace dv {

Tfrm_UpdateInfo::Tfrm_UpdateInfo(const QString& version, const QString& product, const QString& notesUrl, bool forced,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), notesUrl_(notesUrl), forced_(forced) {
    setObjectName("frm_UpdateInfo");
    setWindowTitle(product + QStringLiteral("更新说明"));
    setFixedSize(494, 379);

    pnlMain = new QFrame(this);
    pnlMain->setObjectName("pnlMain");
    pnlMain->setFrameShape(QFrame::StyledPanel);
    // The selector names pnlMain because QLabel and QPlainTextEdit derive from QFrame too; a bare
    // QFrame rule would give the child widgets the same border and background.
    pnlMain->setStyleSheet(QStringLiteral("QFrame#pnlMain { border: 1px solid #5b7ba3; background: #f4f8fc; }"));
    imgLogo = new QLabel(pnlMain);
    imgLogo->setObjectName("imgLogo");
    imgLogo->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(40, 40));
    lblCaption = new QLabel(product + QStringLiteral("更新说明"), pnlMain);
    lblCaption->setObjectName("lblCaption");
    QFont f = lblCaption->font();
    f.setBold(true);
    // Enlarges the caption relative to the user's font, for instance from 9 to 10.8 points.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    lblCaption->setFont(f);
    lblVersion = new QLabel(QStringLiteral("目前的最新版本是 V") + version
                                + QStringLiteral(", 您是否需要立即升级？\r\n\r\n注意：软件升级前会自动关闭当前软件。"),
                            pnlMain);
    lblVersion->setObjectName("lblVersion");
    lblVersion->setWordWrap(true);
    memNotes = new QPlainTextEdit(pnlMain);
    memNotes->setObjectName("memNotes");
    memNotes->setReadOnly(true);
    memNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnUpdate = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("升  级"), pnlMain);
    btnUpdate->setObjectName("btnUpdate");
    btnUpdate->setDefault(true);
    btnCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("取  消"), pnlMain);
    btnCancel->setObjectName("btnCancel");
    // Only half of the forced mode: Escape and closing the window go through reject, which has its
    // own check.
    btnCancel->setEnabled(!forced);
    connect(btnUpdate, &QPushButton::clicked, this, [this] { done(kUpdate); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(kCancel); });

    auto* head = new QHBoxLayout;
    head->addWidget(imgLogo, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(lblCaption);
    texts->addWidget(lblVersion);
    head->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnUpdate);
    buttons->addWidget(btnCancel);
    auto* inner = new QVBoxLayout(pnlMain);
    inner->addLayout(head);
    inner->addWidget(memNotes, 1);
    inner->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pnlMain);

    // The window has no title bar: it is moved by its panel and picture.
    pnlMain->installEventFilter(this);
    imgLogo->installEventFilter(this);
    notesFile_ = TAppPath::Resolve(QStringLiteral("~temp.tmp"));
}

// Defined here and not in the header, where TNetCall is only declared: destroying the unique_ptr
// needs the complete type.
Tfrm_UpdateInfo::~Tfrm_UpdateInfo() = default;

int Tfrm_UpdateInfo::Execute(const QString& version, const QString& product, const QString& notesUrl, bool forced,
                             QWidget* owner) {
    Tfrm_UpdateInfo dlg(version, product, notesUrl, forced, owner);
    // Folds every result other than kUpdate into kCancel, including the 0 that QDialog uses for a
    // rejected dialog.
    return TModalSeam::Exec(&dlg) == kUpdate ? kUpdate : kCancel;
}

void Tfrm_UpdateInfo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    TModalSeam::CentreOn(this, parentWidget());
    // Show events can come more than once; the flag keeps the notes from being downloaded again.
    if (!notesStarted_) {
        notesStarted_ = true;
        loadNotes();
    }
}

void Tfrm_UpdateInfo::reject() {
    // A forced offer can only be accepted.
    if (!forced_) done(kCancel);
}

void Tfrm_UpdateInfo::loadNotes() {
    memNotes->setPlainText(QStringLiteral("正在下载更新说明……"));
    TNetRequest r = TDownFile::TextRequest(notesUrl_);
    r.TargetFile = notesFile_;
    // Caps the size of the reply, as the notes are read into memory as a whole.
    r.MaxBytes = TOnlineConfig::MaxTextBytes();
    call_ = std::make_unique<TNetCall>(r);
    // The call stays in call_ until the dialog is destroyed, so it is not deleted inside its own
    // signal and its result can still be read here.
    connect(call_.get(), &TNetCall::Finished, this, [this] { showNotes(call_->Result().Ok()); });
    call_->Start();
}

// read turns true only through ReadGbk, so a failed download and an unreadable file end in the
// same failure text. notesDone_ is set in both cases, since it tells that waiting is over and not
// that it succeeded.
void Tfrm_UpdateInfo::showNotes(bool ok) {
    bool read = false;
    const QString text = ok ? TTextFile::ReadGbk(notesFile_, &read) : QString();
    memNotes->setPlainText(read ? text : QStringLiteral("更新说明下载失败。"));
    notesDone_ = true;
}

bool Tfrm_UpdateInfo::eventFilter(QObject* watched, QEvent* e) {
    if (watched != pnlMain && watched != imgLogo) return QDialog::eventFilter(watched, e);
    // The cast is done before the event type is known, so m may be used only inside the mouse
    // cases below.
    auto* m = static_cast<QMouseEvent*>(e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (m->button() == Qt::LeftButton) {
            dragging_ = true;
            // Keeps the distance from the window corner to the mouse. With the corner at (100,
            // 200) and a press at (130, 215) it is (30, 15); a mouse at (150, 225) then puts the
            // corner at (120, 210).
            dragOffset_ = m->globalPosition().toPoint() - frameGeometry().topLeft();
        }
        break;
    case QEvent::MouseMove:
        if (dragging_ && (m->buttons() & Qt::LeftButton)) {
            // The window manager moves it when it can; else it follows the mouse.
            if (windowHandle() && windowHandle()->startSystemMove()) dragging_ = false;
            else move(m->globalPosition().toPoint() - dragOffset_);
        }
        break;
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        break;
    default:
        break;
    }
    // The events are only watched, not consumed, so the panel and the picture still receive them.
    return QDialog::eventFilter(watched, e);
}

} // namespace dv
