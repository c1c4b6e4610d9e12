/*
 * Fetches files over the network, with or without a small progress window, and can unpack a
 * fetched package into the program folder. DownloadFile and DownloadFiles make a dialog on the
 * stack, run Download once per address and report the error text after the window is hidden.
 * DownloadText and GetLastModified need no dialog and go straight to TNet::Fetch. The cancel
 * button, Escape and the close box only raise cancelled_, which the running transfer asks for
 * through its callback.
 */
#include "TfrmDownLoad.h"

#include "unt_AppPath.h"
#include "unt_DownFile.h"
#include "unt_ModalSeam.h"
#include "unt_NetHttp.h"
#include "unt_OnlineConfig.h"
#include "unt_ShareFunc.h"
#include "unt_ZipInstall.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <climits>

namespace dv {
namespace {

// Shared by the file, text and date requests, so they send the same headers and use the same proxy
// mode. The Referer header is left out when there is none to send.
TNetRequest downloadRequest(const QString& url) {
    TNetRequest r;
    r.Url = url;
    r.Headers = {{"User-Agent", TOnlineConfig::DownloadAgent()}, {"Accept", "text/html, */*"}};
    const QByteArray referer = TOnlineConfig::Referer();
    if (!referer.isEmpty()) r.Headers.append({"Referer", referer});
    r.Proxy = TNetProxyMode::Settings;
    return r;
}

void setBar(QProgressBar* bar, qint64 received, qint64 total) {
    if (!bar) return;
    if (total <= 0) {
        bar->setRange(0, 0); // size not announced: a busy bar
        return;
    }
    // The bar counts in int, so larger sizes are halved until they fit. A total of 3000000000
    // gives shift 1 and a range of 1500000000; 1000000000 bytes received then stand at 500000000.
    int shift = 0;
    while ((total >> shift) > INT_MAX) ++shift;
    bar->setRange(0, int(total >> shift));
    // QProgressBar ignores a value outside its range, so a transfer longer than announced is held
    // at the total.
    bar->setValue(int(std::min(received, total) >> shift));
}

} // namespace

TfrmDownLoad::TfrmDownLoad(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmDownLoad");
    setWindowTitle(QStringLiteral("文件下载"));
    setFixedSize(375, 136);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(10, 10, 10, 10);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    Label1 = new QLabel(QStringLiteral("在下载指定文件之前，请先确认您的计算机已经接入了互连网。如果你下载成功，"
                                       "系统将自动将文件安装到相应的目录下（覆盖原文件）。"),
                        this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName("btnCancel");
    g->addWidget(Image1, 0, 0, 2, 1);
    g->addWidget(Label1, 0, 1, 1, 2);
    g->addWidget(ProgressBar1, 1, 1, 1, 2);
    g->addWidget(btnCancel, 2, 2);
    g->setColumnStretch(1, 1);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmDownLoad::Cancel);
    // Nothing else of the program takes input while the dialog is up.
    setWindowModality(Qt::ApplicationModal);
    cookies_ = std::make_shared<TNetCookieStore>();
}

TfrmDownLoad::~TfrmDownLoad() = default;

// Nothing is closed here. The transfer sees the flag the next time it asks, and the disabled
// button shows that the request was taken; Download enables it again.
void TfrmDownLoad::Cancel() {
    cancelled_ = true;
    btnCancel->setEnabled(false);
}

// The base method is not called, because it would hide the dialog while Download is still running
// in it.
void TfrmDownLoad::reject() { Cancel(); }

void TfrmDownLoad::closeEvent(QCloseEvent* e) {
    Cancel();
    e->ignore(); // the class method that owns the dialog closes it when the transfer has stopped
}

// The transfer does not go through the dialog's own event loop, so the window is painted here
// first; user input stays queued meanwhile. An owner centred at 600,400 puts the 375 by 136
// window's corner at 413,333.
void TfrmDownLoad::ShowAndPaint() {
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
    show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString TfrmDownLoad::UnzipFailText(const QString& reason) {
    return QStringLiteral("文件已下载，但解压安装失败！\r\n") + reason;
}

// cancelled_ starts afresh for each file, but errorText_ is not cleared, so after a list it holds
// the text of the last failure.
bool TfrmDownLoad::Download(const QString& url, const QString& localFile) {
    cancelled_ = false;
    btnCancel->setEnabled(true);
    TNetRequest r = downloadRequest(url);
    r.TargetFile = localFile;
    r.Cookies = cookies_;
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    TNetWait wait;
    wait.Cancelled = [this] { return cancelled_; };
    wait.Progress = [this](qint64 received, qint64 total) {
        if (isVisible()) setBar(ProgressBar1, received, total);
    };
    // With the window up its Cancel must work; without it the user's input waits.
    wait.BlockInput = !isVisible();
    const TNetResult res = TNet::Fetch(r, wait);
    // Brings back a normal range in case setBar had switched to the busy bar.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    if (!res.Ok()) {
        // A cancel is the user's own doing and gets no message.
        if (res.Error != TNetError::Cancelled) errorText_ = TDownFile::NetFailText();
        return false;
    }
    if (!unzip_) return true;

    setWindowTitle(QStringLiteral("正在解压安装......"));
    ProgressBar1->setRange(0, 100);
    // Lets the new title be painted before Unpack starts; user input is left waiting, as it is in
    // the progress callback below.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QString why;
    const bool ok = TZipInstall::Unpack(localFile, TAppPath::ProgramFolder(), &why, [this](int percent) {
        ProgressBar1->setValue(percent);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    setWindowTitle(QStringLiteral("文件下载"));
    ProgressBar1->setValue(0);
    if (!ok) {
        // A package that could not be unpacked is deleted; one that was unpacked stays at
        // localFile.
        QFile::remove(localFile);
        errorText_ = UnzipFailText(why);
        return false;
    }
    return true;
}

bool TfrmDownLoad::DownloadFile(const QString& url, const QString& localFile, bool reportErrors, bool showWindow,
                                bool unzip, bool* cancelled) {
    TfrmDownLoad dlg(TModalSeam::OwnerWindow());
    // Unpacking only with the window.
    if (showWindow) {
        dlg.SetUnzip(unzip);
        dlg.ShowAndPaint();
    }
    const bool ok = dlg.Download(url, localFile);
    // The dialog stays on top of other windows, so it is hidden before a message box can open.
    dlg.hide();
    if (cancelled) *cancelled = dlg.Cancelled();
    if (reportErrors && !dlg.GetErrorText().isEmpty()) TShareFunc::ShowInfoBox(dlg.GetErrorText());
    return ok;
}

int TfrmDownLoad::DownloadFiles(const QStringList& urls, const QStringList& localFiles, bool reportErrors,
                                bool showWindow, QProgressBar* external) {
    TfrmDownLoad dlg(TModalSeam::OwnerWindow());
    if (showWindow) dlg.ShowAndPaint();
    int fetched = 0;
    // The shorter list decides: 3 addresses with 2 file names fetch 2 files.
    const qsizetype n = std::min(urls.size(), localFiles.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (external) external->setValue(int(i + 1));
        if (dlg.Download(urls.at(i), localFiles.at(i))) ++fetched;
        // Must be asked before the next Download, which clears the flag. A plain failure does not
        // end the loop, it is just not counted.
        if (dlg.Cancelled()) break;
    }
    dlg.hide();
    if (reportErrors && !dlg.GetErrorText().isEmpty()) TShareFunc::ShowInfoBox(dlg.GetErrorText());
    return fetched;
}

QString TfrmDownLoad::DownloadText(const QString& url) {
    const TNetResult res = TNet::Fetch(downloadRequest(url));
    return res.Ok() ? TNet::Text(res.Body) : QString();
}

QDateTime TfrmDownLoad::GetLastModified(const QString& url) {
    TNetRequest r = downloadRequest(url);
    // Only the headers are requested; the page's body is not needed for its date.
    r.HeadersOnly = true;
    const TNetResult res = TNet::Fetch(r);
    return res.Ok() ? res.LastModified : QDateTime();
}

} // namespace dv
