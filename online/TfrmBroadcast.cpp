/*
 * Shows a web page in a small frameless window, once a day or again when the page has changed.
 * ShowBroadcast puts the page's date to TBroadcastRule, which keeps its dates in the settings, and
 * OpenPage reuses the open window or makes one. Navigate fetches the page through call_; laying
 * out the answer makes the browser ask for pictures, which pass through wantPicture, a waiting
 * list and a limited number of running calls. A decoded picture joins the document under its
 * address, and a timer has the page laid out again. All of this relies on Navigate first dropping
 * what the previous page had asked for.
 */
#include "TfrmBroadcast.h"

#include "unt_DownFile.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_NetHttp.h"
#include "unt_OnlineClock.h"
#include "unt_OnlineConfig.h"
#include "unt_ShareFunc.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTimer>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QGuiApplication>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace dv {
namespace {

const QString kSection = QStringLiteral("Broadcast");
// Apply both writes and parses with these formats; a stored date in another form counts as
// missing.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The page reads nothing itself: pictures with web addresses are handed to the window, which
// fetches them and adds them to the document; style sheets, other addresses and files of this
// computer are never read.
class TPageBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    // Called during layout, possibly repeatedly for one address, so the receiver has to weed out
    // repeats.
    std::function<void(const QUrl&)> PictureWanted;
    // An empty answer that is not "none": the document would otherwise read local files itself.
    QVariant loadResource(int type, const QUrl& name) override {
        if (type == QTextDocument::ImageResource && PictureWanted) {
            const QUrl base = document()->baseUrl();
            // A relative name is joined to the page's address only if that is a web address;
            // otherwise it stays relative and is not asked for.
            const QUrl url = name.isRelative() && TNetUrl::IsWebUrl(base) ? base.resolved(name) : name;
            if (TNetUrl::IsWebUrl(url)) PictureWanted(url);
        }
        return QVariant(QByteArray());
    }
};

// The picture in an answer, or a null image when the body is no picture or too large. Plain
// pixel formats only: a drawing format may name further files, which are read from this computer.
QImage decodePicture(const QByteArray& body, qint64 maxPixels) {
    static const QList<QByteArray> formats = {"png", "jpeg", "jpg", "gif", "bmp", "webp"};
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    // The format is judged from the bytes, not from what the server called them.
    const QByteArray format = QImageReader::imageFormat(&buffer).toLower();
    if (!formats.contains(format)) return {};
    QImageReader reader(&buffer, format);
    const QSize announced = reader.size();
    // Checked before decoding, so a small body announcing a huge picture costs no memory. The
    // product is taken in 64 bits: 100000 x 100000 would overflow an int.
    if (announced.isValid() && qint64(announced.width()) * announced.height() > maxPixels) return {};
    QImage image = reader.read();
    // Checked again for pictures whose size was not known in advance or came out different.
    if (qint64(image.width()) * image.height() > maxPixels) return {};
    return image;
}

} // namespace

// ---- once a day ------------------------------------------------------------------------------

TBroadcastRule::Decision TBroadcastRule::Decide(const QDateTime& pageModified, const QDateTime& storedModified,
                                                const QDate& lastShown, const QDate& today) {
    Decision d;
    if (!pageModified.isValid()) return d;
    // The page's date is kept whenever it is newer than the one kept, also at the first showing
    // of a day: an unchanged page is then not shown a second time that day.
    const bool changed = pageModified > storedModified;
    // Shown yesterday and unchanged: show and write the show date only. Shown today but newer:
    // show and write both dates. Shown today and unchanged: nothing. A last showing in the future
    // also differs from today, so it does not block the page.
    if (lastShown != today || changed) d.Show = d.WriteShowDate = true;
    d.WriteModified = changed;
    return d;
}

// Reads the two stored dates, lets Decide judge them and writes back what it asks for; returns
// whether to show the page. Without a valid page date nothing is read or written.
bool TBroadcastRule::Apply(TExtIniFile& settings, const QDateTime& pageModified, const QDateTime& now) {
    if (!pageModified.isValid()) return false;
    // The stored text carries no time zone and is read back as local time, so the page's time is
    // made local before it is compared and written.
    const QDateTime page = pageModified.toLocalTime();
    QDateTime stored = QDateTime::fromString(settings.ReadString(kSection, QStringLiteral("LastModified"), QString()).trimmed(),
                                             kDateTimeFormat);
    // A missing or unreadable date counts as a week ago. On 10 May, with nothing stored, both
    // dates become 3 May: the page is shown, but a page of 1 May is not newer, so its date is not
    // written.
    if (!stored.isValid()) stored = now.addDays(-7);
    QDate shown = QDate::fromString(settings.ReadString(kSection, QStringLiteral("LastShowDate"), QString()).trimmed(),
                                    kDateFormat);
    if (!shown.isValid()) shown = now.date().addDays(-7);
    const Decision d = Decide(page, stored, shown, now.date());
    try {
        if (d.WriteModified) settings.WriteString(kSection, QStringLiteral("LastModified"), page.toString(kDateTimeFormat));
        if (d.WriteShowDate) settings.WriteString(kSection, QStringLiteral("LastShowDate"), now.date().toString(kDateFormat));
    } catch (const EFileError&) {
        // the page is shown all the same; the rule starts afresh next time
    }
    return d.Show;
}

// ---- the window -----------------------------------------------------------------------------

TfrmBroadcast::TfrmBroadcast() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    // Instance finds the window by this name; changing it here alone would open a second window
    // each time.
    setObjectName(QStringLiteral("frmBroadcast"));
    setWindowTitle(QStringLiteral("Vantiro系统广播"));
    // Closing destroys the window, so no pointer to it is kept anywhere here.
    setAttribute(Qt::WA_DeleteOnClose);
    // This window does not count when Qt decides whether the last window has closed and the
    // program should quit.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(kWidth, kHeight);

    auto* title = new QLabel(QStringLiteral("Vantiro系统广播"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setGeometry(12, 4, 300, 20);
    title->setStyleSheet(QStringLiteral("QLabel{color:white;font-weight:bold;}"));
    // Presses on the title fall through to the window, so it can be dragged by its title.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto button = [this](const char* name, const QString& text, const QString& hint, int x) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setGeometry(x, 4, 22, 20);
        b->setStyleSheet(QStringLiteral("QToolButton{color:white;font-weight:bold;border:none;}"
                                        "QToolButton:hover{background:#c05a1a;}"));
        return b;
    };
    btnMinWin = button("btnMinWin", QStringLiteral("—"), QStringLiteral("最小化"), kWidth - 54);
    btnClose = button("btnClose", QStringLiteral("×"), QStringLiteral("关闭"), kWidth - 30);
    connect(btnMinWin, &QToolButton::clicked, this, &QWidget::showMinimized);
    connect(btnClose, &QToolButton::clicked, this, &QWidget::close);

    auto* browser = new TPageBrowser(this);
    browser->PictureWanted = [this](const QUrl& url) { wantPicture(url); };
    WebBrowser1 = browser;
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setGeometry(3, 28, 477, 324);
    // The browser must not follow links itself; a click only emits anchorClicked, which openLink
    // handles.
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setFrameShape(QFrame::NoFrame);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, &TfrmBroadcast::openLink);

    Image2 = new QLabel(QStringLiteral("访问Vantiro首页 >>"), this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(kWidth - 170, 358, 160, 24);
    Image2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->setStyleSheet(QStringLiteral("QLabel{color:white;text-decoration:underline;}"));
    // A label has no click signal; eventFilter watches for the mouse release instead.
    Image2->installEventFilter(this);

    // Started anew by each picture, the zero-delay timer fires once for pictures arriving
    // together. Marking the whole document dirty makes the layout take up the sizes of the new
    // pictures.
    relayout_ = new QTimer(this);
    relayout_->setSingleShot(true);
    relayout_->setInterval(0);
    connect(relayout_, &QTimer::timeout, this, [this] {
        QTextDocument* doc = WebBrowser1->document();
        doc->markContentsDirty(0, doc->characterCount());
    });
}

TfrmBroadcast::~TfrmBroadcast() = default;

TfrmBroadcast* TfrmBroadcast::Instance() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmBroadcast"))
            if (auto* b = qobject_cast<TfrmBroadcast*>(w)) return b;
    return nullptr;
}

void TfrmBroadcast::ShowBroadcast(const QString& pageUrl, const QDateTime& pageModified) {
    if (!pageModified.isValid() || !::IniFile) return;
    // Apply stores the dates before the page is fetched, so a page that then fails to load still
    // counts as shown today.
    if (TBroadcastRule::Apply(*::IniFile, pageModified, TOnlineClock::Now())) OpenPage(pageUrl);
}

TfrmBroadcast* TfrmBroadcast::OpenPage(const QString& pageUrl) {
    TfrmBroadcast* w = Instance();
    if (!w) {
        w = new TfrmBroadcast;
        // Only a new window is centred; one already open stays where the user put it.
        if (const QScreen* s = QGuiApplication::primaryScreen()) w->move(s->availableGeometry().center() - w->rect().center());
    }
    w->show();
    w->Navigate(pageUrl);
    w->raise();
    w->activateWindow();
    return w;
}

// True for the page itself only; pictures still on their way do not count.
bool TfrmBroadcast::Loading() const { return call_ && call_->IsRunning(); }

void TfrmBroadcast::Navigate(const QString& pageUrl) {
    page_ = TNetUrl::FromText(pageUrl);
    if (call_) call_.release()->deleteLater(); // the page asked for before is no longer wanted
    dropPictures();
    WebBrowser1->clear();
    call_ = std::make_unique<TNetCall>(TDownFile::TextRequest(pageUrl));
    connect(call_.get(), &TNetCall::Finished, this, [this] {
        // call_ must be empty before setHtml below, because wantPicture turns every request away
        // while it is set. The result stays readable after deleteLater, since the object lives
        // until control returns to the event loop.
        TNetCall* done = call_.release();
        done->deleteLater();  // still inside its signal
        const TNetResult& r = done->Result();
        const bool ok = r.Ok();
        // The page's pictures are asked for while it is laid out, from here on.
        if (ok) {
            // Set before the HTML, so that relative picture names met during layout resolve
            // against the right address.
            WebBrowser1->document()->setBaseUrl(r.FinalUrl.isValid() ? r.FinalUrl : page_);
            WebBrowser1->setHtml(TNet::Text(r.Body));
        } else {
            WebBrowser1->setPlainText(FailText());
        }
        Q_EMIT PageLoaded(ok);
    });
    call_->Start();
}

// Forgetting the asked addresses gives the next page its full allowance and lets it ask for the
// same pictures again.
void TfrmBroadcast::dropPictures() {
    pictureCalls_.clear();  // aborted without Finished
    picturesWaiting_.clear();
    picturesAsked_.clear();
    relayout_->stop();
}

void TfrmBroadcast::wantPicture(const QUrl& url) {
    // picturesAsked_ holds waiting, running, finished and failed addresses alike. It therefore
    // caps the pictures of a page, and keeps a failed one from being fetched again at every
    // layout.
    if (call_ || picturesAsked_.contains(url) || picturesAsked_.size() >= kMaxPictures) return;
    picturesAsked_.insert(url);
    picturesWaiting_.append(url);
    startPictures();
}

void TfrmBroadcast::startPictures() {
    // Fills the free places in order of asking; called for each new address and whenever a call
    // ends.
    while (int(pictureCalls_.size()) < kPictureCalls && !picturesWaiting_.isEmpty()) {
        const QUrl url = picturesWaiting_.takeFirst();
        TNetRequest r = TDownFile::TextRequest(url.toString(QUrl::FullyEncoded));
        r.Headers.append(qMakePair(QByteArray("Accept"), QByteArray("image/*")));
        r.MaxBytes = kMaxPictureBytes;
        r.TotalTimeoutMs = kPictureTimeoutMs;
        auto call = std::make_unique<TNetCall>(std::move(r));
        TNetCall* c = call.get();
        connect(c, &TNetCall::Finished, this, [this, c, url] { pictureArrived(c, url); });
        // Stored before Start, because pictureArrived ignores a call it does not find in this
        // list. The raw pointer c serves as its key once the owner has been moved.
        pictureCalls_.push_back(std::move(call));
        c->Start();
    }
}

void TfrmBroadcast::pictureArrived(TNetCall* call, const QUrl& url) {
    const auto it = std::find_if(pictureCalls_.begin(), pictureCalls_.end(), [call](const auto& p) { return p.get() == call; });
    if (it == pictureCalls_.end()) return;
    // Taken out of the list before erasing, which would otherwise delete the call inside its own
    // signal. Erasing also frees the place that startPictures fills below.
    std::unique_ptr<TNetCall> done = std::move(*it);
    pictureCalls_.erase(it);
    QImage image;
    if (done->Result().Ok()) image = decodePicture(done->Result().Body, kMaxPicturePixels);
    done.release()->deleteLater();  // still inside its signal
    if (!image.isNull()) {
        WebBrowser1->document()->addResource(QTextDocument::ImageResource, url, image);
        relayout_->start();
    }
    // Runs after failures too, or a few bad pictures would hold up those still waiting.
    startPictures();
    Q_EMIT PictureLoaded(url, !image.isNull());
}

void TfrmBroadcast::openLink(const QUrl& link) {
    const QUrl base = WebBrowser1->document()->baseUrl();
    // Relative links are completed first: "#top" becomes the page's own address with that fragment
    // and is opened. Links that are not web addresses do nothing.
    const QUrl target = base.isValid() ? base.resolved(link) : link;
    if (TNetUrl::IsWebUrl(target)) TShareFunc::OpenLink(target.toString());
}

// The mask cuts the corners to a radius of 8 and fits one size only, hence the calls on show and
// on resize.
void TfrmBroadcast::applyRegion() {
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width() + 1, height()), 8, 8);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TfrmBroadcast::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    applyRegion();
}

void TfrmBroadcast::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    applyRegion();
}

void TfrmBroadcast::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0.0, QColor(0xe0, 0x7a, 0x2e));
    g.setColorAt(1.0, QColor(0xb3, 0x4a, 0x12));
    p.fillRect(rect(), g);
    // One pixel larger on every side than the browser at (3, 28), 477 x 324, which leaves a thin
    // frame around it.
    p.fillRect(QRect(2, 27, 479, 326), QColor(0xf0, 0xd8, 0xc0));
}

void TfrmBroadcast::mousePressEvent(QMouseEvent* e) {
    // Pressing on the background moves the window.
    if (e->button() == Qt::LeftButton) dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(e);
}

void TfrmBroadcast::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton) move(e->globalPosition().toPoint() - dragOffset_);
    QWidget::mouseMoveEvent(e);
}

bool TfrmBroadcast::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Image2 && e->type() == QEvent::MouseButtonRelease) {
        const QString home = TOnlineConfig::HomePage();
        if (TNetUrl::IsWebUrl(TNetUrl::FromText(home))) TShareFunc::OpenLink(home);
        // The release is consumed even when the home page is no web address and nothing opens.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace dv
