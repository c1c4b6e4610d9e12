/*
 * Connects the main window's online entries to the server search, downloads and update objects
 * behind them. The draw-data path first needs an accepted start report, then searches for a
 * server, asks it for script addresses, and downloads and runs the scripts one after another. The
 * current server root lives in the main window's context: a successful search replaces it, and
 * later requests read it from there. InstallUpdateActions must run before SoftUpdateOf can find
 * the update object.
 */
#include "unt_UpdateActions.h"

#include "TfrmDownLoad.h"
#include "TfrmFindSvr.h"
#include "TfrmMainBase.h"
#include "TfrmUpdate.h"
#include "unt_CurLotDef.h"
#include "unt_DataServer.h"
#include "unt_DataUpdate.h"
#include "unt_DownFile.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_FileError.h"
#include "unt_MainContext.h"
#include "unt_ModalSeam.h"
#include "unt_ServerPages.h"
#include "unt_ShareFunc.h"
#include "unt_SoftUpdate.h"
#include "unt_UpdateScript.h"
#include "unt_WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTimer>

namespace dv {
namespace {

QString noServerText() { return QStringLiteral("未搜索到当前可用的服务器，请稍候再试!!"); }

// Entries of the online menu that the window keeps hidden; nothing else starts them.
const char* const kHiddenEntries[] = {"actDataSmartUpdate", "actDataLotRuleUpdate", "actDataHistoryDown",
                                      "actDataIssueDown"};

QString userPixel() {
    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a screen the default QSize is used, whose sides are -1, so the text becomes "-1*-1".
    const QSize size = s ? s->size() : QSize();
    return QStringLiteral("%1*%2").arg(size.width()).arg(size.height());
}

// The start report sent at once to the current root, for an update that needs it.
bool SendStartReportNow(TfrmMainBase* main) {
    TMainContext& ctx = main->Context();
    // Copied before the request, so the address, the index and the parsed answer all refer to the
    // same server even if the context's root changes meanwhile.
    const QString root = ctx.ServerRoot;
    const QString answer =
        TDownFile::GetUrlText(root + TServerPages::SoftOpen(ctx.AgentOEM.AgentID, ctx.LocalNetAddr, userPixel()));
    return ParseSoftOpenAnswer(main, answer, root, TDataServer::IndexOf(ctx.ServerList, root));
}

void OpenUpdateWindow(TfrmMainBase* main, bool smart) {
    // The form gets the server search as a function and runs it when it needs a server, so opening
    // the window does not search by itself.
    TfrmUpdate form([main] { return FindUpdateServer(main); }, main);
    if (!smart) {
        TModalSeam::Exec(&form);
    } else {
        // Shown while it runs, then gone: the smart range at once, as "开始更新" would.
        TWaitCursor wait;
        form.show();
        form.SelectState(3);
        // Called directly and not through a click, so the run belongs to this block; the form is a
        // local object and disappears when the function returns.
        form.btnStartClick();
    }
    // Asked after either way of running, so the issue is refreshed only when the form reports
    // changed data and a refresh handler is registered.
    if (form.DataChanged() && main->HasActionHandler(QStringLiteral("mnuDataRefreshIssue")))
        main->RunAction(QStringLiteral("mnuDataRefreshIssue"));
}

} // namespace

bool ParseSoftOpenAnswer(TfrmMainBase* main, const QString& answer, const QString& root, int index) {
    return main->ParseSoftOpenAnswer(answer, root, index);
}

QString FindUpdateServer(TfrmMainBase* main) {
    TMainContext& ctx = main->Context();
    // An empty answer leaves the context's root untouched, so a failed search does not lose the
    // server used before.
    const QString root = TfrmFindSvr::Execute(ctx.ServerList, ctx.ServerRoot, ctx.CheckNet, main);
    if (root.isEmpty()) return {};
    ctx.ServerRoot = root;
    return root;
}

QStringList DownloadDrawData(TfrmMainBase* main) {
    const QString root = FindUpdateServer(main);
    if (root.isEmpty()) {
        TShareFunc::ShowInfoBox(noServerText(), main);
        return {};
    }
    TDrawDataAnswer a;
    {
        // The inner block ends the wait cursor before any message box below opens.
        TWaitCursor wait;
        const TMainContext& ctx = main->Context();
        a = TDrawDataAnswer::Parse(TDownFile::GetUrlText(
            root + TServerPages::DownIssue(ctx.AgentOEM.AgentID, LotteryInfo.LotID, LotteryInfo.LotName, ctx.LocalNetAddr)));
    }
    if (a.kind == TDrawDataAnswer::Message) TShareFunc::ShowWarningBox(a.message, main);
    else if (a.kind == TDrawDataAnswer::Failure) TShareFunc::ShowWarningBox(TDrawDataAnswer::FailureText(), main);
    // Only an answer of kind Addresses passes its list on. The other kinds give an empty list,
    // which the caller takes as the sign to stop.
    return a.kind == TDrawDataAnswer::Addresses ? a.addresses : QStringList();
}

void actDataDownloadKJExecute(TfrmMainBase* main) {
    TMainContext& ctx = main->Context();
    if (!ctx.StartReportAccepted) {
        if (ctx.CheckNet && !TDownFile::IsInternetConnected()) return;
        SendStartReportNow(main);
    }
    // ctx is a reference, so this second test sees what the report just sent has changed, and the
    // result of SendStartReportNow is not needed. The report is sent at most once per call.
    if (!ctx.StartReportAccepted) {
        TShareFunc::ShowWarningBox(QStringLiteral("网络忙或数据服务器不可用，请稍后再试！"), main);
        return;
    }
    const QStringList scripts = DownloadDrawData(main);
    if (scripts.isEmpty()) return;

    const QString file = TfrmMainBase::WorkFile(QStringLiteral("~down.sql"));
    int applied = 0;
    bool cancelled = false;
    QStringList failed;
    {
        TWaitCursor wait;
        main->SetStatusInfo(QStringLiteral("正在进行数据更新 ..."));
        for (const QString& address : scripts) {
            // All scripts share one work file, so the previous one is removed before the next
            // download and cannot be taken for it.
            QFile::remove(file);
            // A cancel stops the update; what was applied before stays.
            if (!TfrmDownLoad::DownloadFile(address, file, true, true, false, &cancelled)) {
                // A cancel leaves the loop, while a download that fails otherwise skips just that
                // script. The failed list therefore names only scripts that were fetched but did
                // not run.
                if (cancelled) break;
                continue;
            }
            QString error;
            // Scripts stand on their own here: with one applied, one failing and a cancel at the
            // third, applied is 1, the failing one is reported, and the refresh question still
            // follows.
            if (TfrmUpdate::RunSqlFile(file, &error)) ++applied;
            else failed << address + QStringLiteral("\r\n") + error;
        }
        main->SetStatusInfo(QStringLiteral("就绪"));
        QFile::remove(file);
    }
    if (!failed.isEmpty())
        TShareFunc::ShowWarningBox(QStringLiteral("以下数据文件没有执行，其中的数据都没有更新：\r\n")
                                       + failed.join(QStringLiteral("\r\n")),
                                   main);
    if (applied == 0) {
        // A cancel before anything was applied ends without the "nothing updated" message, since
        // the user chose to stop.
        if (cancelled) return;
        TShareFunc::ShowWarningBox(QStringLiteral("彩票数据更新完毕，但本次未更新任何数据！\r\n"
                                                  "可能您的彩票期号已经更新，或者服务商未提供最新数据下载！"),
                                   main);
        return;
    }
    if (TShareFunc::AskBox(QStringLiteral("彩票期号及开奖数据更新成功，感谢使用！\r\n需要立即刷新到当前彩票期号吗？"),
                           QMessageBox::Yes | QMessageBox::No, main)
        == QMessageBox::Yes)
        main->RunAction(QStringLiteral("mnuDataRefreshIssue"));
}

void actDataLotRuleUpdateExecute(TfrmMainBase* main) {
    const QString root = FindUpdateServer(main);
    if (root.isEmpty()) {
        TShareFunc::ShowInfoBox(noServerText(), main);
        return;
    }
    const QString file = TfrmMainBase::WorkFile(QStringLiteral("~team.sql"));
    // A leftover from an earlier run is removed first, so the file that gets run comes from this
    // download.
    QFile::remove(file);
    if (TfrmDownLoad::DownloadFile(root + TServerPages::LotRule(), file, true, true, false)) {
        int statements = 0;
        QString error;
        // A script that runs without error but holds no statement also counts as a failure; that
        // is why the count is asked for besides the result.
        if (!TUpdateScript::RunFile(file, &error, &statements) || statements < 1)
            TShareFunc::ShowWarningBox(QStringLiteral("对不起，更新彩票玩法失败！\r\n"
                                                      "可能您的彩票玩法已经更新，或者服务器未提供最新数据下载！")
                                           + (error.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + error),
                                       main);
        else
            TShareFunc::ShowInfoBox(QStringLiteral("恭喜，彩票玩法在线升级成功！"), main);
    }
    QFile::remove(file);
}

// The lookup goes by object name, so it must match the name set in InstallUpdateActions. The
// result is null before that function has run.
TSoftUpdate* SoftUpdateOf(TfrmMainBase* main) { return main->findChild<TSoftUpdate*>(QStringLiteral("SoftUpdate")); }

void InstallUpdateActions(TfrmMainBase* main) {
    for (const char* name : kHiddenEntries)
        if (QAction* a = main->Action(QString::fromLatin1(name))) a->setVisible(false);

    // The window is the parent and deletes the object with itself, so the handlers below may keep
    // the bare pointer.
    auto* soft = new TSoftUpdate(main);
    soft->setObjectName(QStringLiteral("SoftUpdate"));
    soft->SetOwner(main);
    // Passed as functions and not as values, so each use reads the root and the network setting as
    // they are then; the server search can change the root at any time.
    soft->SetServer([main] { return main->Context().ServerRoot; }, [main] { return main->Context().CheckNet; });
    // Accepting an update ends the program; the updater starts once the window has closed.
    soft->SetTerminate([main] {
        // The window may refuse to close; false then reports that the program goes on. Otherwise
        // the quit is queued, so it runs from the event loop after the current call has returned.
        if (!main->close()) return false;
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return true;
    });

    main->SetActionHandler(QStringLiteral("actDataDownloadKJ"), [main] { actDataDownloadKJExecute(main); });
    // The flag tells the two starts apart: true for the user's own request, false for the
    // automatic check registered at the end.
    main->SetActionHandler(QStringLiteral("actSoftUpdate"), [soft] { soft->Check(true); });
    main->SetActionHandler(QStringLiteral("actDataLotRuleUpdate"), [main] { actDataLotRuleUpdateExecute(main); });
    // The hidden entries still get their handlers, so the actions work when run by name.
    main->SetActionHandler(QStringLiteral("actDataSmartUpdate"), [main] { OpenUpdateWindow(main, true); });
    main->SetActionHandler(QStringLiteral("actDataHistoryDown"), [main] { OpenUpdateWindow(main, false); });
    main->SetActionHandler(QStringLiteral("actDataIssueDown"), [] {});

    // The automatic check shortly after the first show (the window's one-shot timer runs it when
    // "autoupdate" is on). It only starts the check: the answer is handled when it arrives.
    main->SetAutoUpdateCheck([soft] { soft->Check(false); });
}

} // namespace dv
