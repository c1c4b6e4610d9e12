#include "TfrmMainBase.h"

#include "unt_AppPath.h"
#include "unt_MainContext.h"
#include "unt_IniEditor.h"
#include "unt_ModalSeam.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QLabel>
#include <QTimer>

namespace dv {
namespace {
const char* const kCaptionProduct = "dediVantiro";
const char* const kVersion = "1.13";

void infoBox(const QString& text) {
    ModalRequest r;
    r.kind = ModalKind::Info;
    r.caption = QStringLiteral("系统提示");
    r.text = text;
    r.buttons = QMessageBox::Ok;
    TModalSeam::Ask(r);
}
} // namespace

TfrmMainBase::TfrmMainBase(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1180, 760);
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateLayout();
    CreateStatusBar();
    timerOnce_ = new QTimer(this);
    timerOnce_->setObjectName("TimerOnce");
    timerOnce_->setSingleShot(true);
    timerOnce_->setInterval(500);
    timerLoop_ = new QTimer(this);
    timerLoop_->setObjectName("TimerLoop");
    timerLoop_->setInterval(5000);
    BindFileActions();
    BindSystemActions();
    FormCreate();
}

TfrmMainBase::~TfrmMainBase() { FormDestroy(); }

QString TfrmMainBase::NotAvailableText() { return QStringLiteral("对不起，该功能在当前版本中尚未提供！"); }

QAction* TfrmMainBase::Action(const QString& name) const { return actions_.value(name, nullptr); }

QStringList TfrmMainBase::ActionNames() const { return actions_.keys(); }

void TfrmMainBase::SetActionHandler(const QString& name, std::function<void()> handler) {
    handlers_.insert(name, std::move(handler));
}

void TfrmMainBase::Trigger(const QString& name) {
    auto it = handlers_.constFind(name);
    if (it == handlers_.constEnd() || !*it) {
        infoBox(NotAvailableText());
        return;
    }
    (*it)();
}

void TfrmMainBase::RunAction(const QString& name) {
    if (QAction* a = Action(name)) a->trigger();
}

void TfrmMainBase::SetStatusInfo(const QString& text) { stpInfo_->setText(text); }

void TfrmMainBase::BringToFront() {
    if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

// ---- caption --------------------------------------------------------------------------------

QString TfrmMainBase::GetAgentTag(const QString& agentName) {
    if (agentName.isEmpty()) return {};
    if (agentName.contains('(') || agentName.contains(QStringLiteral("（")) || agentName.contains(QStringLiteral("【")))
        return agentName;
    return QStringLiteral("【") + agentName + QStringLiteral("】");
}

QString TfrmMainBase::GetBuildDate() {
    const QString exe = QCoreApplication::applicationFilePath();
    return QFileInfo(exe).lastModified().toString("yyMMdd");
}

QString TfrmMainBase::BuildCaption(const QString& agentName, const QString& versionType) {
    QString c = QString::fromLatin1(kCaptionProduct) + GetAgentTag(agentName) + " " + QString::fromLatin1(kVersion);
    if (versionType == "0") c += " Build " + GetBuildDate();
    return c;
}

// ---- life cycle -----------------------------------------------------------------------------

void TfrmMainBase::FormCreate() {
    ctx_ = std::make_unique<TMainContext>();
    LoadAgentInfo();
    setWindowTitle(BuildCaption(ctx_->AgentOEM.AgentName, ctx_->AgentOEM.VersionType));
    QApplication::setApplicationDisplayName(QString());
    ctx_->LoadedLibraries.clear();
    ctx_->ServerList = TMainContext::DefaultServerList();
    ctx_->ServerRoot = ctx_->ServerList.value(0);
}

void TfrmMainBase::LoadAgentInfo() {}

void TfrmMainBase::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmMainBase::FormShow() {
    BindSupFltControls();
    InitPanels();
    AfterFormShow();
    for (int kind = 0; kind < 4; ++kind) BuildBuyMenu(kind);
    timerOnce_->start();
    timerLoop_->start();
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
    timerOnce_->stop();
    timerLoop_->stop();
    BeforeFormClose();
}

void TfrmMainBase::FormDestroy() {
    if (!closed_) FormClose();
    DeleteWorkFiles();
    ctx_.reset();
}

void TfrmMainBase::DeleteWorkFiles() {
    QDir dir(TAppPath::ProgramFolder());
    for (const QString& f : dir.entryList({QStringLiteral("~*")}, QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(f); // a file in use stays; nothing to report
}

// ---- overridable steps ----------------------------------------------------------------------

bool TfrmMainBase::DoFilter(QString&) { return false; }
void TfrmMainBase::InitPanels() {}
void TfrmMainBase::BindSupFltControls() {}
QString TfrmMainBase::GetShrinkParam(int) { return {}; }
QString TfrmMainBase::GetCompoundText() { return {}; }
bool TfrmMainBase::SetCompoundText(const QString&) { return false; }
QString TfrmMainBase::GetChipMethod() { return QStringLiteral("普通胆拖"); }
bool TfrmMainBase::FillChip() { return true; }
bool TfrmMainBase::ShowChip() { return true; }
void TfrmMainBase::BuildBuyMenu(int) {}

// ---- project files --------------------------------------------------------------------------

bool TfrmMainBase::LoadChipSet(const QString&) { return false; }
bool TfrmMainBase::SaveChipSet(const QString&) { return false; }
bool TfrmMainBase::LoadFltSet(const QString&) { return false; }
bool TfrmMainBase::SaveFltSet(const QString&) { return false; }
bool TfrmMainBase::LoadProject(const QString& file) {
    if (!QFileInfo::exists(file)) return false;
    return LoadChipSet(file) && LoadFltSet(file);
}
bool TfrmMainBase::SaveProject(const QString& file) { return SaveChipSet(file) && SaveFltSet(file); }
bool TfrmMainBase::SaveProjectParts(const QString& file, bool withBet, bool withFilter) {
    return (!withBet || SaveChipSet(file)) && (!withFilter || SaveFltSet(file));
}
bool TfrmMainBase::AskSaveProject() { return true; }

// ---- file and system actions ----------------------------------------------------------------

void TfrmMainBase::BindFileActions() {
    SetActionHandler("actFileExit", [this] { close(); });
}

void TfrmMainBase::BindSystemActions() {
    SetActionHandler("actMediaModal", [this] {
        TIniEditor::MediaFilter().ModeFileEdit(TAppPath::Resolve(QStringLiteral("data\\KQMTSet.mtm")), this);
    });
    SetActionHandler("actMCompModal", [this] {
        TIniEditor::MediaCompare().ModeFileEdit(TAppPath::Resolve(QStringLiteral("data\\KQCompSet.mtm")), this);
    });
}

} // namespace dv
