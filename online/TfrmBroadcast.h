#pragma once
// The broadcast window ("Vantiro系统广播"): a server page in a borderless window with rounded
// corners, shown at most once a day, and again when the page changed since it was last shown.
// The window exists at most once; its page fetch and the fetches of the page's pictures belong
// to it and end with it.
#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <QList>
#include <QSet>
#include <memory>
#include <vector>

class QLabel;
class QTimer;
class QTextBrowser;
class QToolButton;
class TExtIniFile;

namespace dv {

class TNetCall;

// The once-a-day rule on the settings' section "Broadcast": shown when it was not shown today,
// or when the page is newer than the date kept ("LastModified"), which then becomes the page's.
class TBroadcastRule {
public:
    struct Decision {
        bool Show = false;
        bool WriteShowDate = false;
        bool WriteModified = false;
    };
    // pageModified invalid: the page's date is unknown and nothing is shown.
    static Decision Decide(const QDateTime& pageModified, const QDateTime& storedModified, const QDate& lastShown,
                           const QDate& today);
    // Reads "LastModified" (default: now minus 7 days) and "LastShowDate" (default: today minus
    // 7 days), decides and writes what the decision says. True when the page is to be shown.
    static bool Apply(TExtIniFile& settings, const QDateTime& pageModified, const QDateTime& now);
};

class TfrmBroadcast : public QWidget {
    Q_OBJECT
public:
    TfrmBroadcast();
    ~TfrmBroadcast() override;

    static constexpr int kWidth = 483;
    static constexpr int kHeight = 389;

    // The window for the page when the rule of the program's settings allows it.
    static void ShowBroadcast(const QString& pageUrl, const QDateTime& pageModified);
    // The one broadcast window (found by its name "frmBroadcast", else made) shows the page.
    static TfrmBroadcast* OpenPage(const QString& pageUrl);
    static TfrmBroadcast* Instance();

    // Fetches the page into the browser (web addresses only); a failed fetch shows a short note.
    void Navigate(const QString& pageUrl);
    QUrl PageUrl() const { return page_; }
    bool Loading() const;
    static QString FailText() { return QStringLiteral("系统广播页面暂时无法打开。"); }

    // The page's pictures come from web addresses only (relative ones against the page's own),
    // each address fetched once, a few at a time, in the background; a picture joins the page
    // when it arrived and decodes. What the page names beyond these limits stays out.
    static constexpr int kMaxPictures = 32;
    static constexpr qint64 kMaxPictureBytes = 2 << 20;
    static constexpr qint64 kMaxPicturePixels = 4096 * 4096;
    static constexpr int kPictureCalls = 4;
    static constexpr int kPictureTimeoutMs = 30000;
    bool LoadingPictures() const { return !pictureCalls_.empty() || !picturesWaiting_.isEmpty(); }

    QTextBrowser* WebBrowser1 = nullptr;
    QToolButton* btnMinWin = nullptr;
    QToolButton* btnClose = nullptr;
    QLabel* Image2 = nullptr;

Q_SIGNALS:
    void PageLoaded(bool ok);
    // A picture's fetch ended; ok when it is now part of the page.
    void PictureLoaded(const QUrl& url, bool ok);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void applyRegion();
    void openLink(const QUrl& link);
    void wantPicture(const QUrl& url);
    void startPictures();
    void pictureArrived(TNetCall* call, const QUrl& url);
    void dropPictures();

    QUrl page_;
    std::unique_ptr<TNetCall> call_;
    QPoint dragOffset_;
    QSet<QUrl> picturesAsked_;  // of the page shown, every address once
    QList<QUrl> picturesWaiting_;
    std::vector<std::unique_ptr<TNetCall>> pictureCalls_;
    QTimer* relayout_ = nullptr;  // several pictures arriving together lay the page out once
};

} // namespace dv
