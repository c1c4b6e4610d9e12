// The main window's data-server pieces: the server list it starts with, the current root, the
// hidden server search, the help download, the start report and the two online timers.
#include "TfrmMainBase.h"

#include "TfrmBroadcast.h"
#include "unt_AdImage.h"
#include "unt_DownFile.h"
#include "unt_NetHttp.h"
#include "unt_OnlineClock.h"
#include "unt_OnlineConfig.h"
#include "unt_ProgressSink.h"
#include "unt_ServerPages.h"
#include "unt_SoftOpen.h"

#include <QLabel>

#include "TfrmDownLoad.h"
#include "TfrmFindSvr.h"
#include "unt_DataServer.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"
#include "unt_NetFunc.h"
#include "unt_ShareFunc.h"
#include "unt_SmartChip.h"

namespace dv {

// Keeps the main window in touch with its data server: it loads the start values, reports the
// start and spreads the answer over ctx_, the settings file and the link labels.
// LoadOnlineSettings has to run before the timers start, because it fills the server list and root
// that the requests use. TimerOnceTimer sends the report, ParseSoftOpenAnswer takes in the answer,
// and TimerLoopTimer repeats the forum and message requests. Follow-up work is announced by a code
// through PostSoftNotify and carried out in WMSoftNotify.
void TfrmMainBase::LoadOnlineSettings() {
    TExtIniFile& ini = *::IniFile;
    ctx_->CheckNet = ini.ReadBool("SYSTEM", "chkCheckInternet", true);
    ctx_->ServerList = TDataServer::ServerList(ini);
    const int last = TDataServer::LastIndex(ini, int(ctx_->ServerList.size()));
    ctx_->ServerRoot.clear();
    // With an empty list the root stays empty, and at() is not called on a list without entries.
    if (!ctx_->ServerList.isEmpty()) SetServerRoot(ctx_->ServerList.at(last));
    ctx_->LocalNetAddr = TNetFunc::GetMacAddress(0);
    // Until a start report says otherwise.
    ctx_->SoftLinkXml = TOnlineConfig::SoftLinkXml();
    ctx_->SoftLinkUrl = TOnlineConfig::SoftLinkUrl();
    ctx_->UserAskUrl = TOnlineConfig::UserAskUrl();
    ctx_->LoopMinutes = TSoftOpen::kDefaultLoopMinutes;
    // A missing help file comes from the current server, as it is: nothing is unpacked.
    TLotControl::SetHelpDownloader([this](const QString& serverPath, const QString& target) {
        return ctx_ && TfrmDownLoad::DownloadFile(ctx_->ServerRoot + serverPath, target, true, true, false);
    });
}

void TfrmMainBase::SetServerRoot(const QString& root) { ctx_->ServerRoot = TDataServer::FixRoot(root); }

// When no server is found, the current root stays in use. A found one goes into ctx_ only; this
// method does not write it to the settings.
void TfrmMainBase::actConnTestExecute() {
    const QString root = TfrmFindSvr::Execute(ctx_->ServerList, ctx_->ServerRoot, ctx_->CheckNet, this);
    if (root.isEmpty()) {
        TShareFunc::ShowInfoBox(QStringLiteral("未找到可用的数据更新服务器，请稍候再试!!!"), this);
        return;
    }
    TShareFunc::ShowInfoBox(QStringLiteral("已搜索到当前可用的服务器，您可以执行数据更新操作了。"), this);
    ctx_->ServerRoot = root;
}

// ---- timers ---------------------------------------------------------------------------------

void TfrmMainBase::TimerOnceTimer() {
    // Stopping makes this a single shot. Only the branch for a running job starts it again, which
    // waits one more full interval.
    timerOnce_->stop();
    if (closed_) return;
    // A long job lets timers through while it shows its progress: the start waits for its end.
    if (TJobScope::Running()) {
        timerOnce_->start();
        return;
    }
    ReportSessionStart();
    if (adImage1_) adImage1_->SetActive(true);
    // A missing autoupdate key counts as yes. The check itself is a function set from outside and
    // may be absent.
    if (autoUpdateCheck_ && ::IniFile && ::IniFile->ReadBool("SYSTEM", "autoupdate", true)) autoUpdateCheck_();
}

void TfrmMainBase::TimerLoopTimer() {
    if (closed_) return;
    // LoopMinutes may have been changed by the start report, so the interval is set anew on each
    // tick; 10 minutes give 600000 milliseconds.
    timerLoop_->setInterval(ctx_->LoopMinutes * 60000);
    RefreshBBSLinks();
    RequestPopMessages();
}

// ---- start report -------------------------------------------------------------------------

void TfrmMainBase::ReportSessionStart() {
    // The connection is tested only when CheckNet is on. If the test fails, nothing is sent, and
    // TimerOnceTimer does not try again by itself.
    if (closed_ || (ctx_->CheckNet && !TDownFile::IsInternetConnected())) return;
    auto* t = new TDownSoftInfoThread(onlineCalls_);
    const QSize screen = TSoftOpen::ScreenSize();
    t->SetRequest(TServerPages::SoftOpen(ctx_->AgentOEM.AgentID, ctx_->LocalNetAddr,
                                         QStringLiteral("%1*%2").arg(screen.width()).arg(screen.height())),
                  [this](const QString& text, const QString& root, int index) {
                      return ParseSoftOpenAnswer(text, root, index);
                  },
                  QStringLiteral("1"));
    t->SetServers(ctx_->ServerList, TDataServer::LastIndex(*::IniFile, int(ctx_->ServerList.size())), ctx_->CheckNet);
    t->Start();
}

namespace {

// A failed write is swallowed here, so callers can store a value in the middle of the answer
// without losing the rest of it.
void writeSetting(const QString& key, const QString& value) {
    if (!::IniFile) return;
    try {
        ::IniFile->WriteString("SYSTEM", key, value);
    } catch (const EFileError&) {
        // the answer still counts for this run
    }
}

} // namespace

bool TfrmMainBase::ParseSoftOpenAnswer(const QString& answer, const QString& root, int index) {
    if (closed_ || answer.trimmed().isEmpty()) return false;
    const QStringList lines = TSoftOpen::AnswerLines(answer);
    // Up to here nothing has been changed, so a refused answer leaves the earlier settings in
    // force.
    if (!TSoftOpen::IsAccepted(lines)) return false;
    auto value = [&lines](const char* key) { return TSoftOpen::Value(lines, QString::fromLatin1(key)); };

    // A missing or non-numeric recid gives 0.
    startRecID_ = value("recid").toInt();
    // The order is part of the contract with BuildBuyMenu: the position of a key is the kind
    // passed to it.
    static const char* const kBuyKeys[] = {"BuyFcUrl", "BuyTcUrl", "BuyZcUrl", "BuyKpUrl"};
    for (int kind = 0; kind < 4; ++kind) {
        const QString v = value(kBuyKeys[kind]);
        // Values of one character or none count as not given, and the stored address and its menu
        // stay.
        if (v.size() <= 1) continue;
        writeSetting(QString::fromLatin1(kBuyKeys[kind]), v);
        BuildBuyMenu(kind);
    }
    // The purchase site is taken only as a web address.
    const QString sale = value("SaleUrlRoot");
    if (sale.startsWith(QLatin1String("http:"), Qt::CaseInsensitive)
        || sale.startsWith(QLatin1String("https:"), Qt::CaseInsensitive)) {
        ctx_->SaleUrlRoot = sale;
        writeSetting("SaleUrlRoot", sale);
    }
    const QString mini = value("miniurl");
    // Set even when the value is empty, unlike the addresses further down, which keep their old
    // value in that case.
    ctx_->BroadcastUrl = mini;
    if (mini.size() > 6) {
        // The page's date is asked off the event loop's way; the broadcast follows its answer.
        TNetRequest req = TDownFile::TextRequest(mini);
        req.HeadersOnly = true;
        auto* call = new TNetCall(req, onlineCalls_);
        connect(call, &TNetCall::Finished, this, [this, call] {
            // A failed request gives a null date, and the broadcast is still announced.
            ctx_->BroadcastModified = call->Result().Ok() ? call->Result().LastModified : QDateTime();
            // The call is still emitting its signal here, so it is deleted later from the event
            // loop and not at once.
            call->deleteLater();
            PostSoftNotify(101);
        });
        call->Start();
    }
    const QString daturl = value("daturl");
    if (!daturl.isEmpty()) writeSetting("daturl", daturl);
    // Without a usable number the minutes set earlier remain.
    if (const auto minutes = TSoftOpen::LoopMinutes(value("LoopInteval"))) ctx_->LoopMinutes = *minutes;
    const QString xml = value("SoftLinkXML");
    if (!xml.isEmpty()) {
        ctx_->SoftLinkXml = xml;
        // Asks for the forum list from the new address without waiting for the next tick of
        // timerLoop_.
        PostSoftNotify(102);
    }
    const QString softLink = value("SoftLinkUrl");
    if (!softLink.isEmpty()) ctx_->SoftLinkUrl = softLink;
    // The label is set outside the test on purpose: it then shows the address in ctx_, whether new
    // or kept.
    if (lblSoftLinkUrl_) lblSoftLinkUrl_->setProperty("address", ctx_->SoftLinkUrl);
    const QString ask = value("UserAskUrl");
    if (!ask.isEmpty()) ctx_->UserAskUrl = ask;
    if (lblUserAskUrl_) lblUserAskUrl_->setProperty("address", ctx_->UserAskUrl);

    // The server that answered becomes the current one for later requests.
    SetServerRoot(root);
    // A root that is not in the list (-1) leaves the stored choice alone.
    if (::IniFile && index >= 0) {
        try {
            ::IniFile->WriteInteger("SYSTEM", "uslast", index);
        } catch (const EFileError&) {
            // only the next start's first choice is lost
        }
    }
    ctx_->StartReportAccepted = true;
    return true;
}

// ---- follow-up work -------------------------------------------------------------------------

void TfrmMainBase::PostSoftNotify(int code) { Q_EMIT SoftNotify(code); }

int TfrmMainBase::WMSoftNotify(int code) {
    // Notices may still arrive after closing; they are answered with 1 like the others, but no
    // work is done.
    if (closed_) return 1;
    switch (code) {
    case 101:
        TfrmBroadcast::ShowBroadcast(ctx_->BroadcastUrl, ctx_->BroadcastModified);
        if (TfrmBroadcast* b = TfrmBroadcast::Instance()) {
            // The broadcast window can be announced more than once, so it is added to the list for
            // StopOnline only if it is not there yet.
            if (!onlineWindows_.contains(b)) onlineWindows_.append(b);
        }
        break;
    case 102:
        RefreshBBSLinks();
        break;
    case 103:
        ShowPopMessage();
        break;
    default:
        break;
    }
    return 1;
}

void TfrmMainBase::BindOnlineActions() {
    SetActionHandler("actConnTest", [this] { actConnTestExecute(); });
}

} // namespace dv
