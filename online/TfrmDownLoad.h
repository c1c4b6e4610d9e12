#pragma once
// The program's file download dialog ("文件下载") and its class-level download primitives.
// While a transfer runs the dialog (when shown) is the only window that takes input; its Cancel
// aborts the transfer. A target file is replaced only by a whole download; a package is
// unpacked into the program folder only after every entry passed the checks of TZipInstall.
#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace dv {


class TfrmDownLoad : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDownLoad(QWidget* parent = nullptr);
    ~TfrmDownLoad() override;

    // One file; the window (and with it the unpacking) only with showWindow. reportErrors shows
    // the error text of a failure in an information box. cancelled, when given, tells whether
    // the user stopped the transfer.
    static bool DownloadFile(const QString& url, const QString& localFile, bool reportErrors, bool showWindow,
                             bool unzip, bool* cancelled = nullptr);
    // Each address into its file, in order; one window for the list. The external bar, when
    // given, shows the 1-based position. Returns the number of files fetched; a cancel stops
    // the list.
    static int DownloadFiles(const QStringList& urls, const QStringList& localFiles, bool reportErrors,
                             bool showWindow, QProgressBar* external = nullptr);
    // The page's text (GBK), empty on any failure.
    static QString DownloadText(const QString& url);
    // The page's Last-Modified; an invalid date-time on any failure.
    static QDateTime GetLastModified(const QString& url);

    // One transfer with this dialog (and its unzip flag).
    bool Download(const QString& url, const QString& localFile);
    QString GetErrorText() const { return errorText_; }
    bool Cancelled() const { return cancelled_; }
    void SetUnzip(bool on) { unzip_ = on; }

    // The text of a package that could not be unpacked.
    static QString UnzipFailText(const QString& reason);

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void reject() override;
    void closeEvent(class QCloseEvent* e) override;

private:
    void Cancel();
    void ShowAndPaint();

    // Cookies live as long as the dialog, across the files of a list.
    std::shared_ptr<class TNetCookieStore> cookies_;
    bool unzip_ = false;
    bool cancelled_ = false;
    QString errorText_;
};

} // namespace dv
