#pragma once
// The broadcast window ("Vantiro系统广播"): a server page in a borderless window with rounded
// corners, shown at most once a day, and again when the page changed since it was last shown.
// The window exists at most once; its page fetch belongs to it and ends with it.
#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <memory>

class QLabel;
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

    QTextBrowser* WebBrowser1 = nullptr;
    QToolButton* btnMinWin = nullptr;
    QToolButton* btnClose = nullptr;
    QLabel* Image2 = nullptr;

Q_SIGNALS:
    void PageLoaded(bool ok);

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

    QUrl page_;
    std::unique_ptr<TNetCall> call_;
    QPoint dragOffset_;
};

} // namespace dv
