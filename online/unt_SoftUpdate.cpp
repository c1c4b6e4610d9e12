/*
 * Asks the data server for a newer program version, offers it and hands over to a separate updater
 * program. Check starts a background fetch and a timer; the text comes back through StoreDownText,
 * passes handleLater and is judged by ParseUpdateAnswer, while a timeout or an empty text goes to
 * failed. An accepted offer makes sure a verified updater is in place, records the hand-off and
 * asks the program to end. The hand-off lives in static storage, apart from the checking object,
 * and StartPendingUpdater carries it out.
 */
#include "unt_SoftUpdate.h"

#include "TfrmDownLoad.h"
#include "Tfrm_UpdateInfo.h"
#include "unt_AppPath.h"
#include "unt_CodeSign.h"
#include "unt_DownFile.h"
#include "unt_ProgressSink.h"
#include "unt_ServerPages.h"
#include "unt_ShareFunc.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTimer>

namespace dv {
namespace {

struct Pending {
    bool set = false;
    QString url;
};
// One record for the whole process: it outlives the TSoftUpdate object that set it, so the static
// functions can still read it after the windows are gone.
Pending& pending() {
    static Pending p;
    return p;
}

QString blanksAsQuestionMarks(QString text) { return text.replace(u' ', u'?'); }

const char* const kProduct = "dediVantiro";

} // namespace

TSoftUpgradeAnswer TSoftUpgradeAnswer::Parse(const QString& text) {
    TSoftUpgradeAnswer a;
    QString body = text;
    // Semicolons and line breaks both end a pair, so a value cannot hold either: "info=a;b" gives
    // Info "a", and "b" is dropped for want of "=".
    body.replace(u';', u'\n');
    QStringList seen;
    for (const QString& line : body.split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        const QString key = line.left(eq).trimmed().toLower();
        // With "result=1;Result=0" the key is the same in lower case, so Result stays "1".
        if (seen.contains(key)) continue; // the first line of a key counts
        seen << key;
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("result")) a.Result = value;
        else if (key == QLatin1String("ver")) a.Ver = value;
        else if (key == QLatin1String("url")) a.Url = value;
        else if (key == QLatin1String("msg")) a.Msg = value;
        else if (key == QLatin1String("info")) a.Info = value;
    }
    return a;
}

TSoftUpdate::TSoftUpdate(QObject* parent) : QObject(parent) {
    wait_ = new QTimer(this);
    wait_->setSingleShot(true);
    connect(wait_, &QTimer::timeout, this, [this] {
        // The fetch is removed before the check is closed. fetch_ is a QPointer, so it is null
        // when the fetch is already gone, and deleting null does nothing.
        delete fetch_.data();
        failed();
    });
}

TSoftUpdate::~TSoftUpdate() = default;

void TSoftUpdate::SetServer(std::function<QString()> root, std::function<bool()> checkNet) {
    root_ = std::move(root);
    checkNet_ = std::move(checkNet);
}

void TSoftUpdate::SetTerminate(std::function<bool()> terminate) { terminate_ = std::move(terminate); }

QString TSoftUpdate::OfflineQuestion() {
    return QStringLiteral("连接失败，请确认接入互联网或稍后再试！\r\n如果您使用代理服务器连接，请在[系统设置]里设置代理服务器信息！"
                          "\r\n\r\n需要继续执行吗？");
}

QString TSoftUpdate::FailText() { return QStringLiteral("对不起，在线升级失败！\r\n请检查网络连接是否正常，或请稍后再试！"); }

void TSoftUpdate::Check(bool manual) {
    if (checking_) return;
    // Without a checkNet function the online test is made.
    const bool checkNet = checkNet_ ? checkNet_() : true;
    if (checkNet && !TDownFile::IsInternetConnected()) {
        // Offline, an automatic check ends silently; a manual one goes on only after a Yes. The
        // early exit still emits Finished, since endCheck would not: checking_ is not set yet.
        if (!manual || TShareFunc::AskBox(OfflineQuestion(), QMessageBox::Yes | QMessageBox::No, owner_)
                           != QMessageBox::Yes) {
            Q_EMIT Finished();
            return;
        }
    }
    checking_ = true;
    mode_ = manual ? QString() : QStringLiteral("auto");
    // Emptied so that DownTextSlot(0) does not return the previous check's answer while this one
    // runs.
    slots_[0].clear();
    auto* fetch = new TDownStrThread(this);
    fetch_ = fetch;
    fetch->SetRequest((root_ ? root_() : QString()) + TServerPages::SoftUpgrade(),
                      [this](const QString& text, const QString& slot) { StoreDownText(text, slot); },
                      QStringLiteral("0"));
    // Started before the fetch: should the text arrive during Start, StoreDownText stops a timer
    // that is already running. The other way round, the timer would be left running after the
    // answer.
    wait_->start(waitMs_);
    fetch->Start();
}

void TSoftUpdate::StoreDownText(const QString& text, const QString& slot) {
    if (slot != QLatin1String("0") && slot != QLatin1String("1")) return;
    slots_[slot.toInt()] = text;
    // Slot "1" is only stored. A text for slot "0" is stored too, but goes further only while a
    // check is open.
    if (slot != QLatin1String("0") || !checking_) return;
    wait_->stop();
    if (text.isEmpty()) {
        failed();
        return;
    }
    handleLater(text);
}

void TSoftUpdate::handleLater(const QString& text) {
    // Handled from the event loop, outside the network reply that brought the text, and never
    // in the middle of a long job (whose progress lets events through): an offer accepted there
    // would end the program under the job.
    if (TJobScope::Running()) {
        // Asks again every 200 ms until the job is over. checking_ stays set meanwhile, so no
        // second check can begin.
        QTimer::singleShot(200, this, [this, text] { handleLater(text); });
        return;
    }
    QMetaObject::invokeMethod(this, [this, text] {
        // Tested again because a job may have begun between queuing this call and running it.
        if (TJobScope::Running()) {
            handleLater(text);
            return;
        }
        ParseUpdateAnswer(text, mode_);
        // Comes after the parsing, so IsChecking stays true while the offer or a message is open.
        endCheck();
    }, Qt::QueuedConnection);
}

void TSoftUpdate::failed() {
    // No answer (no network, a server error, the time is up): the automatic check stays silent,
    // but a user who asked must not be left waiting for nothing.
    const bool manual = checking_ && mode_.isEmpty();
    // The manual flag is taken before this call because endCheck clears checking_, on which it
    // depends.
    endCheck();
    if (manual) TShareFunc::ShowInfoBox(FailText(), owner_);
}

void TSoftUpdate::endCheck() {
    // Makes Finished come once per check, even if two paths try to close it.
    if (!checking_) return;
    checking_ = false;
    Q_EMIT Finished();
}

void TSoftUpdate::ParseUpdateAnswer(const QString& text, const QString& mode) {
    const bool manual = mode.isEmpty();
    const TSoftUpgradeAnswer a = TSoftUpgradeAnswer::Parse(text);
    // An answer without a result, such as an error page, counts as a failed check and not as "no
    // update".
    if (a.Result.isEmpty()) {
        if (manual) TShareFunc::ShowInfoBox(FailText(), owner_);
        return;
    }
    if (a.Result == QLatin1String("0")) {
        if (manual) TShareFunc::ShowInfoBox(a.Msg.isEmpty() ? QStringLiteral("对不起，在线升级失败！") : a.Msg, owner_);
        return;
    }
    // Result "9" is passed on as the forced flag; other values left here, such as "1", make an
    // ordinary offer.
    if (Tfrm_UpdateInfo::Execute(a.Ver, QString::fromLatin1(kProduct), a.Info, a.Result == QLatin1String("9"), owner_)
        != Tfrm_UpdateInfo::kUpdate)
        return;
    accept(a);
}

void TSoftUpdate::accept(const TSoftUpgradeAnswer& answer) {
    // An updater counts as present only with its signature still matching; anything else is
    // fetched anew, checked, and only then put in place.
    if (!TCodeSign::CheckInstalled(UpdaterFile())) {
        QString why;
        if (!fetchUpdater(&why)) {
            // An empty reason means the download itself failed and has been reported, so no second
            // message follows.
            if (!why.isEmpty()) TShareFunc::ShowWarningBox(TCodeSign::RefusedText(QStringLiteral("SoftUpdate.exe"), why), owner_);
            return;
        }
    }
    RunSoftUpdater(answer.Url);
    // RunSoftUpdater only records the hand-off. If the program stays open, the record is cleared,
    // or the updater would start at some later exit the user did not link with it.
    if (!terminate_ || !terminate_()) ClearPendingUpdater();
}

bool TSoftUpdate::fetchUpdater(QString* why) {
    const QString url = (root_ ? root_() : QString()) + TServerPages::SoftUpdater();
    const QString staged = TAppPath::Resolve(QStringLiteral("~SoftUpdate.tmp"));
    // A leftover of an earlier attempt must not be taken for the new download.
    QFile::remove(staged);
    // A failed download has told the user already.
    if (!TfrmDownLoad::DownloadFile(url, staged, true, true, false)) {
        QFile::remove(staged);
        return false;
    }
    // The signature is fetched separately and checked against the staged file; the updater's real
    // name is passed only as the target of the verified install.
    const QByteArray signature = TDownFile::GetUrlBytes(TCodeSign::SignatureUrl(url));
    return TCodeSign::InstallVerified(staged, signature, UpdaterFile(), true, why);
}

QString TSoftUpdate::UpdaterFile() { return TAppPath::Resolve(QStringLiteral("SoftUpdate.exe")); }

QStringList TSoftUpdate::UpdaterArguments(const QString& programPath, const QString& url) {
    // The order is fixed, as the updater gets plain positional arguments. A path "/opt/my app/x"
    // goes out as "/opt/my?app/x".
    return {blanksAsQuestionMarks(programPath), blanksAsQuestionMarks(url),
            blanksAsQuestionMarks(QString::fromLatin1(kProduct)), QStringLiteral("1")};
}

void TSoftUpdate::RunSoftUpdater(const QString& url) {
    pending().set = true;
    pending().url = url;
}

bool TSoftUpdate::HasPendingUpdater() { return pending().set; }

void TSoftUpdate::ClearPendingUpdater() { pending() = Pending(); }

bool TSoftUpdate::StartPendingUpdater() {
    if (!pending().set) return false;
    const QString url = pending().url;
    // Cleared before the start is tried, so each record is used once: a second call returns false
    // whether or not this start works. The address is copied first because clearing empties it.
    ClearPendingUpdater();
    const QString updater = UpdaterFile();
    // Time has passed since the offer was accepted, so the file on disk is checked again right
    // before it runs.
    if (!TCodeSign::CheckInstalled(updater)) return false;
    // Detached, so the updater keeps running after this process ends; it works in the program
    // folder.
    return QProcess::startDetached(updater, UpdaterArguments(QCoreApplication::applicationFilePath(), url),
                                   TAppPath::ProgramFolder());
}

} // namespace dv
