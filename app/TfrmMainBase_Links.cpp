// The main window's online strip and panels: the advertising banner with the home-page button
// and the two link labels above the work areas, the forum-link panel under the result, the
// pop-up messages and the broadcast window they lead to.
#include "TfrmMainBase.h"

#include "TfrmBroadcast.h"
#include "TfrmMsnTip.h"
#include "unt_AdImage.h"
#include "unt_AgentFile.h"
#include "unt_AppPath.h"
#include "unt_DataServer.h"
#include "unt_DownFile.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"
#include "unt_NetFunc.h"
#include "unt_NetHttp.h"
#include "unt_OnlineClock.h"
#include "unt_OnlineConfig.h"
#include "unt_PlainText.h"
#include "unt_ShareFunc.h"
#include "unt_SoftOpen.h"
#include "unt_TextFile.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {
namespace {

// Builds the banner strip and the forum panel, gives their labels addresses and turns clicks into
// opened web pages. CreateOnlinePanels has to run first, because ShowForumLinksAtStart and
// StartOnline use the widgets it makes without a check. A forum list is requested by
// RefreshBBSLinks, judged by BBSInfoCallback and put on the labels by ShowBBSLinks. Pop-up
// messages go from RequestPopMessages to PopMessageCallback, wait in pendingMessages_ and are
// taken out by ShowPopMessage. The closed_ flag turns away answers that come too late, and the
// request objects are children of onlineCalls_.
constexpr int kForumLinks = 8;
constexpr int kForumPanelHeight = 166;

// Runs a function on a left click of the watched widget, and another on its resizes.
class TClickFilter : public QObject {
public:
    // The parent owns the filter, so it needs no delete of its own. The handlers receive the
    // watched object, which lets one filter serve several widgets.
    TClickFilter(QObject* parent, std::function<void(QObject*)> click, std::function<void(QObject*)> resized = {})
        : QObject(parent), click_(std::move(click)), resized_(std::move(resized)) {}

protected:
    // A handled click returns true and goes no further. A resize returns false, so the widget
    // still processes it after the handler has run.
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The type is tested first because the cast to QMouseEvent is valid only for a mouse
        // event. An empty click_ is skipped, as calling an empty std::function throws.
        if (e->type() == QEvent::MouseButtonRelease && click_
            && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            click_(watched);
            return true;
        }
        if (e->type() == QEvent::Resize && resized_) resized_(watched);
        return false;
    }

private:
    std::function<void(QObject*)> click_;
    std::function<void(QObject*)> resized_;
};

// The object name matters: the forum labels are found again by it through findChild.
QLabel* linkLabel(const QString& name, const QString& caption, QWidget* parent) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral("QLabel{color:navy;text-decoration:underline;}"));
    return l;
}

} // namespace

// The forum list in use. BBSInfoCallback replaces it only with a download of at least kForumLinks
// entries.
QString TfrmMainBase::ForumFile() { return TAppPath::Resolve(QStringLiteral("soft/BBSInfo.xml")); }
// Receives each non-empty download before it is judged, so a list that is too short does not
// overwrite the one in use.
QString TfrmMainBase::ForumDownFile() { return TAppPath::Resolve(QStringLiteral("soft/~BBSInfo.xml")); }

// The check is made on the parsed form of the address, while OpenLink gets the text as it was
// given.
void TfrmMainBase::OpenAddress(const QString& address) {
    // Addresses from servers and files are opened only when they are web addresses.
    if (TNetUrl::IsWebUrl(TNetUrl::FromText(address))) TShareFunc::OpenLink(address);
}

void TfrmMainBase::CreateOnlinePanels(QWidget* strip, QWidget* resultSide) {
    // One filter for the forum labels and the box that holds them. The link property is read at
    // click time, so ShowBBSLinks can change a label's target without installing anything again.
    auto* links = new TClickFilter(this, [this](QObject* o) { OpenAddress(o->property("link").toString()); },
                                   [this](QObject* o) {
                                       // Resizes of the labels arrive here too, and only those of
                                       // the box may set the row width. A box 300 wide gives rows
                                       // of 290; a very narrow one still gives 10.
                                       if (o != scbLotBBSBox_) return;
                                       for (int i = 0; i < kForumLinks; ++i)
                                           if (auto* l = scbLotBBSBox_->findChild<QLabel*>(QStringLiteral("lblSoftLink%1").arg(i)))
                                               l->resize(std::max(10, scbLotBBSBox_->width() - 10), l->height());
                                   });

    // Above the work areas: the banner, the home-page button and the two link labels.
    auto* th = new QHBoxLayout(strip);
    th->setContentsMargins(0, 0, 0, 0);
    auto* pnlAd = new QFrame(strip);
    pnlAd->setObjectName("pnlAd");
    pnlAd->setFrameShape(QFrame::StyledPanel);
    auto* al = new QHBoxLayout(pnlAd);
    al->setContentsMargins(1, 1, 1, 1);
    adImage1_ = new TAdImage(pnlAd);
    adImage1_->setObjectName("AdImage1");
    adImage1_->setFixedSize(468, 60);
    adImage1_->SetAdLinkUrl(TOnlineConfig::AdLink());
    adImage1_->SetDefaultPicture(TAppPath::Locate(QStringLiteral("soft/ad/default.jpg")));
    al->addWidget(adImage1_);
    th->addWidget(pnlAd);
    th->addStretch(1);
    auto* home = new QPushButton(strip);
    home->setObjectName("btnHomePageLink");
    home->setVisible(false);
    connect(home, &QPushButton::clicked, this, &TfrmMainBase::btnHomePageLinkClick);
    th->addWidget(home);
    lblSoftLinkUrl_ = linkLabel("lblSoftLinkUrl", QStringLiteral("分析推荐讨论区"), strip);
    lblUserAskUrl_ = linkLabel("lblUserAskUrl", QStringLiteral("我要提问"), strip);
    for (QLabel* l : {lblSoftLinkUrl_, lblUserAskUrl_}) {
        // The label opens its own address, not a redirect.
        l->installEventFilter(new TClickFilter(l, [this](QObject* o) { OpenAddress(o->property("address").toString()); }));
        th->addSpacing(8);
        th->addWidget(l);
    }
    th->addSpacing(4);

    // Under the result: the forum panel, its title bar and up to eight links.
    pnlBBS_ = new QFrame(resultSide);
    pnlBBS_->setObjectName("pnlBBS");
    static_cast<QFrame*>(pnlBBS_)->setFrameShape(QFrame::StyledPanel);
    // A fixed height also sets the maximum height, which SpeedButton1Click reads to tell whether
    // the panel is open.
    pnlBBS_->setFixedHeight(kForumPanelHeight);
    auto* bv = new QVBoxLayout(pnlBBS_);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(0);
    pnlBBSTile_ = new QWidget(pnlBBS_);
    pnlBBSTile_->setObjectName("pnlBBSTile");
    pnlBBSTile_->setFixedHeight(20);
    pnlBBSTile_->setAutoFillBackground(true);
    pnlBBSTile_->setStyleSheet(QStringLiteral("#pnlBBSTile{background:#dde8f6;}"));
    auto* tl = new QHBoxLayout(pnlBBSTile_);
    tl->setContentsMargins(6, 0, 2, 0);
    auto* title = new QLabel(QStringLiteral("论坛热点推荐"), pnlBBSTile_);
    title->setObjectName("lblBBSTitle");
    title->setStyleSheet(QStringLiteral("QLabel{font-weight:bold;color:#1d4f9a;}"));
    tl->addWidget(title);
    tl->addStretch(1);
    auto* refresh = new QToolButton(pnlBBSTile_);
    refresh->setObjectName("btnRefreshBbsInfo");
    refresh->setText(QStringLiteral("刷新"));
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, this, &TfrmMainBase::btnRefreshBbsInfoClick);
    tl->addWidget(refresh);
    speedButton1_ = new QToolButton(pnlBBSTile_);
    speedButton1_->setObjectName("SpeedButton1");
    speedButton1_->setText(QStringLiteral("▼"));
    speedButton1_->setAutoRaise(true);
    connect(speedButton1_, &QToolButton::clicked, this, &TfrmMainBase::SpeedButton1Click);
    tl->addWidget(speedButton1_);
    bv->addWidget(pnlBBSTile_);
    scbLotBBS_ = new QScrollArea(pnlBBS_);
    scbLotBBS_->setObjectName("scbLotBBS");
    scbLotBBS_->setFrameShape(QFrame::NoFrame);
    // The scroll area stretches the box to its own width, and the resulting resize event is what
    // adjusts the label widths.
    scbLotBBS_->setWidgetResizable(true);
    // Made without a parent: the scroll area takes ownership in setWidget below.
    scbLotBBSBox_ = new QWidget;
    scbLotBBSBox_->setObjectName("scbLotBBSBox");
    // Room for the last row: with eight links it starts at 7 * 18 + 2 = 128 and is 16 high, so the
    // box needs 144. In a lower view the scroll area scrolls instead of cutting rows off.
    scbLotBBSBox_->setMinimumHeight((kForumLinks - 1) * 18 + 2 + 16);
    scbLotBBSBox_->installEventFilter(links);
    for (int i = 0; i < kForumLinks; ++i) {
        QLabel* l = linkLabel(QStringLiteral("lblSoftLink%1").arg(i), QString(), scbLotBBSBox_);
        l->setStyleSheet(QStringLiteral("QLabel{color:navy;}QLabel:hover{text-decoration:underline;}"));
        // Titles come from a server or a file, so markup in them is shown as text and not
        // interpreted.
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(5, i * 18 + 2, 200, 16);
        l->installEventFilter(links);
        // A row stays hidden until ShowBBSLinks has a title for it.
        l->hide();
    }
    scbLotBBS_->setWidget(scbLotBBSBox_);
    bv->addWidget(scbLotBBS_, 1);
    if (auto* lay = qobject_cast<QVBoxLayout*>(resultSide->layout())) lay->addWidget(pnlBBS_);
}

// Fills the labels from the addresses in ctx_ and the stored list, without a request.
// LoadOnlineSettings must have set those addresses before.
void TfrmMainBase::ShowForumLinksAtStart() {
    lblSoftLinkUrl_->setProperty("address", ctx_->SoftLinkUrl);
    lblUserAskUrl_->setProperty("address", ctx_->UserAskUrl);
    ShowBBSLinks(TLotXml::ReadBBSInfo(ForumFile()));
}

// The banner gets its page and folder here but is switched on only in TimerOnceTimer, after the
// start report has been sent off.
void TfrmMainBase::StartOnline() {
    adImage1_->SetAdHostUrl(ctx_->AdPage);
    adImage1_->SetAdLocalDir(ctx_->AdFolder);
    timerOnce_->start();
    timerLoop_->start();
}

// The timers stop first, so that neither of them begins a new request during the shutdown.
void TfrmMainBase::StopOnline() {
    timerOnce_->stop();
    timerLoop_->stop();
    if (adImage1_) adImage1_->SetActive(false);
    // Requests still running end here: none of them calls back into the closed window.
    qDeleteAll(onlineCalls_->children());
    // The list holds QPointers, which turn null when a window is deleted, so windows that are
    // already gone are passed over.
    for (const QPointer<QWidget>& w : std::as_const(onlineWindows_))
        if (w) w->close();
    onlineWindows_.clear();
    pendingMessages_.clear();
}

QList<QWidget*> TfrmMainBase::OnlineWindows() const {
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : onlineWindows_)
        if (w) out << w.data();
    return out;
}

void TfrmMainBase::btnHomePageLinkClick() { OpenAddress(ctx_->AgentOEM.HomePageUrl); }

// ---- forum links ------------------------------------------------------------------------------

void TfrmMainBase::RefreshBBSLinks() {
    // An empty SoftLinkXml means there is no list to ask for.
    if (closed_ || ctx_->SoftLinkXml.isEmpty()) return;
    auto* t = new TDownSoftInfoThread(onlineCalls_);
    // The answer is taken from Body() as bytes, not from the text argument, so the same bytes can
    // be parsed and written to the file.
    t->SetRequest(ctx_->SoftLinkXml, [this, t](const QString&, const QString&, int) { return BBSInfoCallback(t->Body()); },
                  QStringLiteral("2"));
    t->SetServers(ctx_->ServerList, TDataServer::LastIndex(*::IniFile, int(ctx_->ServerList.size())), ctx_->CheckNet);
    t->Start();
}

bool TfrmMainBase::BBSInfoCallback(const QByteArray& xml) {
    if (closed_ || xml.isEmpty()) return false;
    TTextFile::WriteBytes(ForumDownFile(), xml);
    // The number of entries decides: seven are refused and the stored list is read again, eight or
    // more are shown and become the stored list.
    TArrLotBBSInfo links = TLotXml::ParseBBSInfo(xml);
    if (links.size() < kForumLinks)
        links = TLotXml::ReadBBSInfo(ForumFile()); // a short list is not used: the one in use is shown again
    else
        TTextFile::WriteBytes(ForumFile(), xml);
    ShowBBSLinks(links);
    return true;
}

void TfrmMainBase::ShowBBSLinks(const TArrLotBBSInfo& links) {
    // An empty list leaves the rows as they are.
    if (links.isEmpty() || !scbLotBBSBox_) return;
    auto label = [this](int i) { return scbLotBBSBox_->findChild<QLabel*>(QStringLiteral("lblSoftLink%1").arg(i)); };
    // Hiding is done once, on the first list that has entries. Later lists write over the rows in
    // place.
    if (!bbsLabelsReady_) {
        for (int i = 0; i < kForumLinks; ++i)
            if (QLabel* l = label(i)) l->hide();
        bbsLabelsReady_ = true;
    }
    const QString base = TOnlineConfig::ForumBase();
    for (int i = 0; i < links.size(); ++i) {
        const LotBBSInfo& b = links.at(i);
        if (b.Title.isEmpty()) continue;
        if (i >= kForumLinks) break;
        QLabel* l = label(i);
        if (!l) continue;
        // An address that begins with HTTP in any letter case is complete, which covers https as
        // well. Anything else is taken as relative and put behind the forum base.
        const QString address = b.Url.left(4).toUpper() == QLatin1String("HTTP") ? b.Url : base + b.Url;
        l->setGeometry(5, i * 18 + 2, std::max(10, scbLotBBSBox_->width() - 10), 16);
        l->setText(QStringLiteral("· ") + b.Title);
        l->setProperty("address", address);
        // A click goes through the server's redirect page. The target is encoded because an &
        // inside it would otherwise end the newurl value early.
        l->setProperty("link", ctx_->ServerRoot + QStringLiteral("data/soft/SoftLink.asp?softid=89&newurl=")
                                   + TShareFunc::UrlEncode(address));
        // Qt tool tips detect rich text by themselves, and the label's plain-text format does not
        // cover them.
        l->setToolTip(PlainHint(b.Title));
        l->show();
    }
}

void TfrmMainBase::SpeedButton1Click() {
    // The current height is the only record of the state. Folded, the panel keeps the title bar of
    // 20 plus 2, so it is 22 high; the next click finds that this is not 166 and opens it again.
    if (pnlBBS_->maximumHeight() == kForumPanelHeight) {
        pnlBBS_->setFixedHeight(pnlBBSTile_->maximumHeight() + 2);
        speedButton1_->setText(QStringLiteral("▲"));
    } else {
        pnlBBS_->setFixedHeight(kForumPanelHeight);
        speedButton1_->setText(QStringLiteral("▼"));
    }
}

// ---- pop-up messages and broadcast ------------------------------------------------------------

void TfrmMainBase::RequestPopMessages() {
    if (closed_) return;
    TMsnRequest r;
    r.UserName = memberName_ ? memberName_() : QString();
    r.AgentName = TAgentFile::GetAgentName(ctx_->AgentNameKey());
    // The time of the last delivery is sent along; DefaultLastDate stands in when none has been
    // stored yet.
    r.LastDate = ::IniFile->ReadString("MsnTip", "LastShowDate",
                                       TMsnDownThread::DefaultLastDate(TOnlineClock::Now().date()));
    r.NetAddr = ctx_->LocalNetAddr;
    r.Screen = TSoftOpen::ScreenSize();
    r.OsCode = TNetFunc::GetOSVersionCode();
    auto* t = new TMsnDownThread(onlineCalls_);
    t->SetRequest(TMsnDownThread::RequestUrl(ctx_->ServerRoot, r),
                  [this](int, const TArrMessRec& list) { PopMessageCallback(list); }, TOnlineConfig::HomePage());
    t->Execute();
}

void TfrmMainBase::PopMessageCallback(const TArrMessRec& list) {
    // An empty answer leaves LastShowDate alone, so the next request asks from the same date
    // again.
    if (closed_ || list.isEmpty()) return;
    try {
        ::IniFile->WriteString("MsnTip", "LastShowDate", TOnlineClock::Now().toString("yyyy-MM-dd HH:mm:ss"));
    } catch (const EFileError&) {
        // the messages are shown all the same
    }
    // New messages go behind those still waiting, which keeps the order of arrival.
    pendingMessages_.append(list);
    PostSoftNotify(103);
}

void TfrmMainBase::ShowPopMessage() {
    if (closed_ || pendingMessages_.isEmpty()) return;
    // One call shows one message: with three waiting, two stay in the queue for later calls.
    auto* tip = new TfrmMsnTip(pendingMessages_.takeFirst());
    // A null QPointer equals a deleted window, so this drops dead entries before the new one is
    // added.
    onlineWindows_.removeAll(QPointer<QWidget>());  // windows closed since
    onlineWindows_.append(tip);
    tip->show();
}

} // namespace dv
