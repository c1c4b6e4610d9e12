/*
 * Runs the main window from creation to release. The constructor builds the controls, binds
 * handlers to action names and ends in FormCreate, which sets up the program-wide objects in ctx_.
 * The first show fills the panels and loads the last project. Closing asks about unsaved work, and
 * FormClose then stops the online work, saves the last project and releases the objects, in that
 * order; the destructor catches up on this when the window was not closed before. Trigger looks an
 * action's handler up by name.
 */
#include "TfrmMainBase.h"
#include "unt_BatchActions.h"
#include "unt_DataActions.h"
#include "unt_FltDialogInstall.h"
#include "unt_ResultStatActions.h"
#include "unt_ResultTools.h"
#include "unt_UpdateActions.h"
#include "unt_StatActions.h"
#include "unt_AssistantActions.h"

#include "TdmLottery.h"
#include "TfrmAbout.h"
#include "TfrmBaseConfig.h"
#include "TfrmCommFlt.h"
#include "TfrmFileBase.h"
#include "TfrmFltValidateBase.h"
#include "TfrmProgress.h"
#include "unt_LotIssue.h"
#include "TfrmInput.h"
#include "TfrmTextViewer.h"
#include "unt_AppPath.h"
#include "unt_Chip.h"
#include "unt_ChipStream.h"
#include "unt_ExtIniFile.h"
#include "unt_CurLotInit.h"
#include "unt_FilterFactory.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"
#include "unt_SmartChip.h"
#include "unt_UnDoList.h"
#include "unt_TextFile.h"
#include "unt_CurLotDef.h"
#include "unt_MainContext.h"
#include "unt_IniEditor.h"
#include "unt_ModalSeam.h"
#include "unt_HelpContext.h"
#include "unt_OnlineConfig.h"
#include "unt_OnlineClock.h"
#include "unt_AgentFile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QMessageBox>
#include <QProgressBar>
#include <QLabel>
#include <QTimer>
#include <cstdio>

namespace dv {
namespace {

void infoBox(const QString& text) { TShareFunc::ShowInfoBox(text); }
} // namespace

TfrmMainBase::TfrmMainBase(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    setAttribute(Qt::WA_DeleteOnClose, false);
    TModalSeam::SetMainWindow(this);
    setProperty("HelpContext", help::Main);
    resize(1180, 760);
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateLayout();
    CreateStatusBar();
    timerOnce_ = new TClockTimer(this);
    timerOnce_->setObjectName("TimerOnce");
    timerOnce_->setSingleShot(true);
    timerOnce_->setInterval(500);
    connect(timerOnce_, &TClockTimer::timeout, this, &TfrmMainBase::TimerOnceTimer);
    timerLoop_ = new TClockTimer(this);
    timerLoop_->setObjectName("TimerLoop");
    timerLoop_->setInterval(5000);
    connect(timerLoop_, &TClockTimer::timeout, this, &TfrmMainBase::TimerLoopTimer);
    onlineCalls_ = new QObject(this);
    onlineCalls_->setObjectName("onlineCalls");
    connect(this, &TfrmMainBase::SoftNotify, this, &TfrmMainBase::WMSoftNotify, Qt::QueuedConnection);
    BindFileActions();
    BindSystemActions();
    BindOnlineActions();
    BindBuyActions();
    TResultTools::Install(this);
    InstallBatchActions(this);
    InstallFltDialogHooks(this);
    InstallDataActions(this);
    InstallResultStatActions(this);
    InstallUpdateActions(this);
    InstallStatActions(this);
    InstallAssistantActions(this);
    // Virtual functions called from here reach this class's own versions, as the derived part does
    // not exist yet; steps that a derived window overrides wait for FormShow.
    FormCreate();
}

TfrmMainBase::~TfrmMainBase() { FormDestroy(); }

QString TfrmMainBase::NotAvailableText() { return QStringLiteral("对不起，该功能在当前版本中尚未提供！"); }

QAction* TfrmMainBase::Action(const QString& name) const { return actions_.value(name, nullptr); }

QStringList TfrmMainBase::ActionNames() const { return actions_.keys(); }

void TfrmMainBase::SetActionHandler(const QString& name, std::function<void()> handler) {
    // Binding a name again replaces its handler, so the last caller wins: a derived constructor
    // can override what was bound here.
    handlers_.insert(name, std::move(handler));
}

void TfrmMainBase::Trigger(const QString& name) {
    // A long job lets window messages through for its progress: whatever arrives that way (a
    // shortcut, a timer, a queued click) waits until the job is done.
    if (TJobScope::Running()) {
        QApplication::beep();
        return;
    }
    auto it = handlers_.constFind(name);
    // An empty std::function gets the same message as an unbound name.
    if (it == handlers_.constEnd() || !*it) {
        infoBox(NotAvailableText());
        return;
    }
    (*it)();
}

void TfrmMainBase::RunAction(const QString& name) {
    // Goes through the QAction instead of calling Trigger, so a disabled action does not run; an
    // unknown name does nothing.
    if (QAction* a = Action(name)) a->trigger();
}

void TfrmMainBase::SetStatusInfo(const QString& text) { stpInfo_->setText(text); }

void TfrmMainBase::BringToFront() {
    // Only the minimized bit is cleared, so a window that was maximized before comes back
    // maximized.
    if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

// ---- caption --------------------------------------------------------------------------------

QString TfrmMainBase::GetAgentTag(const QString& agentName) {
    if (agentName.isEmpty()) return {};
    // A name that brings its own bracket is used as it is: "ABC(1)" stays, while "ABC" becomes
    // "【ABC】".
    if (agentName.contains('(') || agentName.contains(QStringLiteral("（")) || agentName.contains(QStringLiteral("【")))
        return agentName;
    return QStringLiteral("【") + agentName + QStringLiteral("】");
}

QString TfrmMainBase::GetBuildDate() {
    // The date is the time stamp of the program file, so it follows the file on disk and not the
    // moment of compiling.
    const QString exe = QCoreApplication::applicationFilePath();
    return QFileInfo(exe).lastModified().toString("yyMMdd");
}

QString TfrmMainBase::BuildCaption(const QString& agentName, const QString& versionType) {
    QString c = QString::fromLatin1(kProductName) + GetAgentTag(agentName) + " " + QString::fromLatin1(kVersionText);
    if (versionType == "0") c += " Build " + GetBuildDate();
    return c;
}

// ---- life cycle -----------------------------------------------------------------------------

QString TfrmMainBase::WorkFile(const QString& name) { return TAppPath::Resolve(name); }

void TfrmMainBase::FormCreate() {
    // The program formats its own dates; the user's system formats are left alone.
    ctx_ = std::make_unique<TMainContext>();
    TLotteryInit::InitCurrentLottery();

    LoadAgentInfo();
    setWindowTitle(BuildCaption(ctx_->AgentOEM.AgentName, ctx_->AgentOEM.VersionType));
    QApplication::setApplicationName(QString::fromLatin1(kProductName));

    ctx_->LoadedLibraries.clear();
    LoadOnlineSettings();

    if (!ctx_->CreateDatabase(DbFileName)) {
        // Without its draw history the program still starts, but the user must know why the
        // issue list is empty and how to get the shipped history back.
        TShareFunc::ShowErrorBox(QStringLiteral("无法打开开奖数据库文件！\r\n%1\r\n%2\r\n\r\n"
                                                "彩票期号、开奖数据和统计将无法使用。请关闭软件，删除或移走该文件后重新启动，"
                                                "软件会恢复附带的开奖数据。")
                                     .arg(QDir::toNativeSeparators(DbFileName), ctx_->Database->LastError()));
    }
    ctx_->CreateFilterFactory();
    frmCommFlt_ = new TfrmCommFlt(this);
    frmCommFlt_->setObjectName("frmCommFlt");
    frmCommFlt_->hide();
    ctx_->CreateUnDoList();
    // The common-condition frame has to exist by now, since the filter side puts it into its first
    // tab.
    CreateSides();

    try {
        ctx_->CreateResultStream(CurTZFile);
    } catch (const std::exception& e) {
        TShareFunc::ShowErrorBox(QStringLiteral("无法建立投注结果文件！\r\n") + CurTZFile + "\r\n"
                                 + QString::fromStdString(e.what()));
        // Unlike the database, the result file is required. The exception leaves the constructor,
        // so the destructor, and FormClose with it, does not run.
        throw;
    }

    ctx_->CreateChip();
    ShowForumLinksAtStart();
}

void TfrmMainBase::LoadAgentInfo() {
    TAgentOEM& a = ctx_->AgentOEM;
    a = TAgentFile::Load(TAgentFile::FileName(), ctx_->AgentNameKey(), DefaultHomePage());
    // The root comes from the agent file, else from the settings, else from the built-in default.
    if (a.SaleUrlRoot.isEmpty())
        a.SaleUrlRoot = ::IniFile->ReadString("SYSTEM", "SaleUrlRoot", TOnlineConfig::SaleUrlRoot());
    ctx_->SaleUrlRoot = a.SaleUrlRoot;
    if (auto* home = findChild<QPushButton*>("btnHomePageLink")) {
        home->setVisible(a.HomePageVisible());
        home->setText(a.HomePageCaption);
    }
}

QString TfrmMainBase::DefaultHomePage() { return TOnlineConfig::HomePage(); }

// A missing setting counts as on; without a settings object the last project is neither loaded nor
// saved.
bool TfrmMainBase::AutoLoadProj() const { return ::IniFile && ::IniFile->ReadBool("SYSTEM", "AutoLoadProj", true); }

void TfrmMainBase::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!shown_) {
        // Set before FormShow, so that a further show event arriving while it works cannot run the
        // start steps twice.
        shown_ = true;
        FormShow();
    }
}

void TfrmMainBase::FormShow() {
    BindSupFltControls();
    InitPanels();
    AfterFormShow();
    ArrangeTabOrder();
    for (int kind = 0; kind < 4; ++kind) BuildBuyMenu(kind);
    const QString last = LastProjFile;
    if (AutoLoadProj() && QFileInfo::exists(last)) LoadProject(last);
    ctx_->AdPage = ctx_->ServerRoot + "data/ad/softad.asp?softid=89&ver=1.13";
    ctx_->AdFolder = WorkFile("soft\\ad\\");
    StartOnline();
    // Comes last, because filling the panels and loading the project can set the flag although the
    // user has changed nothing yet.
    ProjModified = false;
}

void TfrmMainBase::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // A window system without a window manager resizes below the minimum the window asks for,
    // and the sides would cover each other: the window takes its minimum back (a few times in a
    // row at most, should something keep shrinking it).
    const QSize min = minimumSize();
    if (isMinimized() || isMaximized() || isFullScreen() || (width() >= min.width() && height() >= min.height())) {
        undersized_ = 0;
        return;
    }
    // Counts 1 to 3 each ask for one resize; the fourth gives up until a resize event passes the
    // test above and resets the count.
    if (++undersized_ > 3) return;
    // Done from the event loop, not inside the resize event, with the size checked again by then.
    // expandedTo takes the larger value per side: 800x700 with a minimum of 900x600 becomes
    // 900x700.
    QTimer::singleShot(0, this, [this] {
        const QSize min = minimumSize();
        if (width() < min.width() || height() < min.height()) resize(size().expandedTo(min));
    });
}

void TfrmMainBase::closeEvent(QCloseEvent* e) {
    if (closed_) {
        e->accept();
        return;
    }
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
}

bool TfrmMainBase::FormCloseQuery() { return AskSaveProject(); }

void TfrmMainBase::FormClose() {
    closed_ = true;
    StopOnline();
    ReportSessionEnd();
    // The last hook while the objects still exist. On the destructor path only the empty base
    // version runs, as the derived part is already gone.
    BeforeFormClose();
    TLotControl::SetHelpDownloader({});
    // Written whatever was answered to the save question, for the next start to load, and before
    // Release lets go of the objects behind the project.
    if (AutoLoadProj()) SaveProject(LastProjFile);
    // The validation window may stay open after this one: it must not reach what is freed here.
    TfrmFltValidateBase::SetFilterFactory(nullptr);
    TfrmFltValidateBase::SetResultStream(nullptr);
    ctx_->Release();
    // Deleted here, not later with the window's other children, so that the frame is gone before
    // the database is released.
    delete frmCommFlt_;
    frmCommFlt_ = nullptr;
    ctx_->ReleaseDatabase();
}

void TfrmMainBase::FormDestroy() {
    if (!closed_) FormClose();
    // Follows FormClose, since "~*" also covers work files in use until then, such as
    // "~CurTZ.tmp". "LastProj.tmp" does not match and stays for the next start.
    DeleteWorkFiles();
    ctx_.reset();
}

void TfrmMainBase::DeleteWorkFiles() {
    // This runs inside the destructor, where an escaping exception would end the program.
    try {
        TShareFunc::DeleteFilesInDir(TAppPath::ProgramFolder(), QStringLiteral("~*"));
    } catch (const EFileError&) {
        // Work files left behind are removed at the next end.
    }
}

// ---- overridable steps ----------------------------------------------------------------------

void TfrmMainBase::InitPanels() {
    if (frmCommFlt_) frmCommFlt_->InitFrame();
    InitSidePanels();
}
// Defaults for a window without a bet side: there is no compound to read or show, while FillChip
// and ShowChip report success with nothing to do.
QString TfrmMainBase::GetShrinkParam(int) { return {}; }
QString TfrmMainBase::GetCompoundText() { return {}; }
bool TfrmMainBase::SetCompoundText(const QString&) { return false; }
QString TfrmMainBase::CheckCompoundText(const QString&) { return {}; }
QString TfrmMainBase::GetChipMethod() { return QStringLiteral("普通胆拖"); }
bool TfrmMainBase::FillChip() { return true; }
bool TfrmMainBase::ShowChip() { return true; }

} // namespace dv
