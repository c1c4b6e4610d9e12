/*
 * Fetches a list of advertising pictures and shows them in turn in a clickable label.
 * TAdImage::SetActive starts a TAdDownThread, which downloads and parses the list, then fetches
 * the pictures one after another, and falls back to the cached list when offline or when no usable
 * entry arrives. Its Finished signal delivers the list to a global that is shared by the banners,
 * and a one-second timer calls ShowNextAd to step through it. The worker runs once and deletes
 * itself after reporting.
 */
#include "unt_AdImage.h"

#include "unt_DownFile.h"
#include "unt_NetHttp.h"
#include "unt_OnlineClock.h"
#include "unt_PlainText.h"
#include "unt_ShareFunc.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMouseEvent>
#include <QPixmap>
#include <QRegularExpression>

namespace dv {
namespace {

// A static inside the function is built at first use, so it does not depend on the order in which
// globals are initialised.
TArrImgAdRec& globalList() {
    static TArrImgAdRec list;
    return list;
}

bool isWebAddress(const QString& text) { return TNetUrl::IsWebUrl(TNetUrl::FromText(text)); }

// A listed picture that is not an address names a file of the banner's folder; anything that
// could reach outside it is not taken.
bool isPlainFileName(const QString& name) {
    // The colon is refused because it could introduce a drive, and characters below 32 are control
    // characters.
    if (name.isEmpty() || name == u'.' || name == QLatin1String("..")) return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32) return false;
    return true;
}

QString withSlash(const QString& folder) {
    QString f = QDir::fromNativeSeparators(folder);
    // An empty folder stays empty; adding a slash would turn it into the root directory.
    if (!f.isEmpty() && !f.endsWith(u'/')) f += u'/';
    return f;
}

} // namespace

// ---- list, cache and pictures ---------------------------------------------------------------

TAdDownThread::TAdDownThread(QObject* parent) : QObject(parent) {}
TAdDownThread::~TAdDownThread() = default;

void TAdDownThread::SetRequest(const QString& listUrl, const QString& localDir) {
    url_ = listUrl;
    dir_ = withSlash(localDir);
}

QString TAdDownThread::CacheFile(const QString& localDir) { return withSlash(localDir) + QStringLiteral("ad.dat"); }

TArrImgAdRec TAdDownThread::ParseAdList(const QString& text, const QString& localDir) {
    // The two-character break comes first in the pattern, so a Windows line end counts as one
    // break and adds no empty line to the count below.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast(); // the break that ends the text
    QHash<QString, QString> values;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        // Lines without "=" or with nothing before it are skipped. Only the first "=" separates,
        // so "ad1.text=a=b" gives the value "a=b".
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed().toLower();
        // The first of several lines with the same key wins.
        if (!values.contains(key)) values.insert(key, line.mid(eq + 1).trimmed());
    }
    const QString dir = withSlash(localDir);
    TArrImgAdRec out;
    // Four lines make up one entry, and the line count limits the numbers looked up: nine lines
    // allow ad1 and ad2 only. A number without a usable image is skipped, and the others keep
    // theirs.
    const int count = int(lines.size() / 4);
    for (int n = 1; n <= count; ++n) {
        const QString prefix = QStringLiteral("ad%1.").arg(n);
        TImgAdRec r;
        r.Image = values.value(prefix + "image").toLower();
        if (r.Image.isEmpty()) continue;
        if (isWebAddress(r.Image))
            r.LocalFile = dir + QStringLiteral("~ad%1.jpg").arg(n);
        else if (isPlainFileName(r.Image))
            r.LocalFile = dir + r.Image;
        else
            continue;
        r.Text = values.value(prefix + "text");
        r.Url = values.value(prefix + "url");
        bool ok = false;
        const int stay = values.value(prefix + "staytime").toInt(&ok);
        // A missing or non-numeric stay time becomes 2.
        r.StayTime = ok ? stay : 2;
        out.append(r);
    }
    return out;
}

bool TAdDownThread::SaveAdCache(const TArrImgAdRec& list, const QString& localDir) {
    QString text;
    for (int i = 0; i < list.size(); ++i) {
        const TImgAdRec& r = list.at(i);
        const int n = i + 1;
        // Stores the local file name in place of the address, so a list read back from the cache
        // needs no download. Numbering starts again at 1 without gaps, in keeping with the
        // four-lines-per-entry count of ParseAdList: an entry kept in ~ad3.jpg may become ad1.
        text += QStringLiteral("ad%1.image=%2\r\n").arg(n).arg(QFileInfo(r.LocalFile).fileName());
        text += QStringLiteral("ad%1.text=%2\r\n").arg(n).arg(r.Text);
        text += QStringLiteral("ad%1.url=%2\r\n").arg(n).arg(r.Url);
        text += QStringLiteral("ad%1.staytime=%2\r\n").arg(n).arg(r.StayTime);
    }
    try {
        return TShareFunc::SaveFileText(CacheFile(localDir), text);
    } catch (const std::exception&) {
        return false; // the old cache stays
    }
}

// Offline, Finished is emitted before this method returns, so the request must be set and the
// signal connected beforehand.
void TAdDownThread::Execute() {
    if (!dir_.isEmpty()) QDir().mkpath(dir_);
    if (!TDownFile::IsInternetConnected()) {
        loadCache();
        finish();
        return;
    }
    call_ = std::make_unique<TNetCall>(TDownFile::TextRequest(url_));
    connect(call_.get(), &TNetCall::Finished, this, &TAdDownThread::onList);
    call_->Start();
}

void TAdDownThread::onList() {
    const TNetResult& r = call_->Result();
    const QString text = r.Ok() ? TNet::Text(r.Body) : QString();
    // The call is still emitting its signal here, so it is released and deleted later. r refers
    // into it, which is why the text is copied out first.
    call_.release()->deleteLater();
    list_ = ParseAdList(text, dir_);
    if (list_.isEmpty()) {
        loadCache();
        finish();
        return;
    }
    next_ = 0;
    fetched_ = 0;
    downloadNext();
}

void TAdDownThread::loadCache() {
    const QString cache = CacheFile(dir_);
    list_ = QFileInfo::exists(cache) ? ParseAdList(TShareFunc::LoadFileText(cache), dir_) : TArrImgAdRec();
}

void TAdDownThread::downloadNext() {
    while (next_ < list_.size() && !isWebAddress(list_.at(next_).Image)) ++next_; // a file name cannot be fetched
    if (next_ >= list_.size()) {
        // Only a complete set replaces the cache.
        if (fetched_ == list_.size()) SaveAdCache(list_, dir_);
        finish();
        return;
    }
    TNetRequest req = TDownFile::TextRequest(list_.at(next_).Image);
    req.TargetFile = list_.at(next_).LocalFile;
    call_ = std::make_unique<TNetCall>(req);
    connect(call_.get(), &TNetCall::Finished, this, [this] {
        // A failed picture does not stop the chain; it stays in the list, and ShowNextAd passes
        // over it if its file is missing.
        if (call_->Result().Ok()) ++fetched_;
        call_.release()->deleteLater();
        ++next_;
        downloadNext();
    });
    call_->Start();
}

void TAdDownThread::finish() {
    Q_EMIT Finished(list_);
    deleteLater();
}

// ---- the banner -----------------------------------------------------------------------------

const TArrImgAdRec& TAdImage::AdList() { return globalList(); }
void TAdImage::SetAdList(const TArrImgAdRec& list) { globalList() = list; }

TAdImage::TAdImage(QWidget* parent) : QLabel(parent) {
    setScaledContents(true);
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    timer_ = new TClockTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &TClockTimer::timeout, this, &TAdImage::ShowNextAd);
}

// Ends a running fetch and the timer while the banner's members still exist.
TAdImage::~TAdImage() { SetActive(false); }

void TAdImage::SetAdLocalDir(const QString& folder) { localDir_ = withSlash(folder); }

void TAdImage::SetDefaultPicture(const QString& file) {
    QPixmap pm;
    if (pm.load(file)) setPixmap(pm);
}

void TAdImage::SetActive(bool on) {
    delete worker_.data(); // a fetch still running is aborted
    if (!on) {
        timer_->stop();
        return;
    }
    worker_ = new TAdDownThread(this);
    // Connected before Execute, which may report at once when offline; ListArrived is then emitted
    // inside SetActive.
    connect(worker_, &TAdDownThread::Finished, this, [this](const TArrImgAdRec& list) {
        SetAdList(list);
        Q_EMIT ListArrived();
    });
    worker_->SetRequest(hostUrl_, localDir_);
    worker_->Execute();
    timer_->start();
}

bool TAdImage::Active() const { return timer_->isActive(); }

void TAdImage::ShowNextAd() {
    const TArrImgAdRec& list = AdList();
    if (list.isEmpty()) return;
    // tag_ counts down the ticks left for the current picture. A stay time of 2 gives 1, 0 and -1
    // on the next three ticks, so the change comes on the third.
    if (--tag_ >= 0) return;
    // The remainder also brings an old index into range after a shorter list has arrived: index 7
    // with three entries becomes 2.
    index_ = (index_ + 1) % int(list.size());
    const TImgAdRec& r = list.at(index_);
    QPixmap pm;
    // A picture that is missing (or no picture at all) is passed over at the next tick.
    if (!QFileInfo::exists(r.LocalFile) || !pm.load(r.LocalFile)) return;
    setPixmap(pm);
    setToolTip(PlainHint(r.Text));
    // Set only once the picture has loaded, so a click opens the link of the picture on screen and
    // not of one that was passed over.
    linkUrl_ = r.Url;
    tag_ = r.StayTime;
}

bool TAdImage::OpenAdLink() {
    if (!isWebAddress(linkUrl_)) return false;
    return TShareFunc::OpenLink(linkUrl_);
}

void TAdImage::mouseReleaseEvent(QMouseEvent* e) {
    // A release outside the label does not count as a click, so the user can drag away to cancel.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) OpenAdLink();
    QLabel::mouseReleaseEvent(e);
}

} // namespace dv
