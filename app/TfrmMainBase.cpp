#include "TfrmMainBase.h"

#include "TdmLottery.h"
#include "TfrmAbout.h"
#include "TfrmBaseConfig.h"
#include "TfrmCommFlt.h"
#include "TfrmFileBase.h"
#include "TfrmProgress.h"
#include "unt_LotIssue.h"
#include "TfrmInput.h"
#include "TfrmTextViewer.h"
#include "unt_AppPath.h"
#if __has_include("unt_Chip.h")
#include "unt_Chip.h"
#define DV_HAVE_CHIP 1
#else
// Until the bet project is part of the build.
class TChip {
public:
    void LoadFromFile(const QString&) {}
    void SaveToFile(const QString&) {}
};
#endif
#include "unt_ChipStream.h"
#include "unt_ExtIniFile.h"
#include "unt_CurLotInit.h"
#include "unt_FilterFactory.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"
#include "unt_UnDoList.h"
#include "unt_TextFile.h"
#include "unt_CurLotDef.h"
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
#include <QNetworkInterface>
#include <QProcess>
#include <QPushButton>
#include <QMessageBox>
#include <QProgressBar>
#include <QLabel>
#include <QTimer>
#include <cstdio>

namespace dv {
namespace {
const char* const kCaptionProduct = "dediVantiro";
const char* const kVersion = "1.13";

void infoBox(const QString& text) { TShareFunc::ShowInfoBox(text); }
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

QString TfrmMainBase::WorkFile(const QString& name) { return TAppPath::Resolve(name); }

void TfrmMainBase::FormCreate() {
    // The program formats its own dates; the user's system formats are left alone.
    ctx_ = std::make_unique<TMainContext>();
    TLotteryInit::InitCurrentLottery();
    TExtIniFile& ini = *::IniFile;

    LoadAgentInfo();
    setWindowTitle(BuildCaption(ctx_->AgentOEM.AgentName, ctx_->AgentOEM.VersionType));
    QApplication::setApplicationName(QString::fromLatin1(kCaptionProduct));

    ctx_->LoadedLibraries.clear();
    ctx_->CheckNet = ini.ReadBool("SYSTEM", "chkCheckInternet", true);
    const QString daturl = ini.ReadString("SYSTEM", "daturl", QString());
    ctx_->ServerList = daturl.length() >= 8 ? daturl.split(';', Qt::SkipEmptyParts) : TMainContext::DefaultServerList();
    if (ctx_->ServerList.isEmpty()) ctx_->ServerList = TMainContext::DefaultServerList();
    int last = ini.ReadInteger("SYSTEM", "uslast", 0);
    if (last < 0 || last >= ctx_->ServerList.size()) last = 0;
    ctx_->ServerRoot = ctx_->ServerList.at(last);

    ctx_->CreateDatabase(DbFileName);
    ctx_->CreateFilterFactory();
    frmCommFlt_ = new TfrmCommFlt(this);
    frmCommFlt_->setObjectName("frmCommFlt");
    frmCommFlt_->hide();
    ctx_->CreateUnDoList();

    try {
        ctx_->CreateResultStream(CurTZFile);
    } catch (const std::exception& e) {
        TShareFunc::ShowErrorBox(QStringLiteral("无法建立投注结果文件！\r\n") + CurTZFile + "\r\n"
                                 + QString::fromStdString(e.what()));
        throw;
    }

    ctx_->CreateChip();

    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        if (nic.flags().testFlag(QNetworkInterface::IsLoopBack) || nic.hardwareAddress().isEmpty()) continue;
        ctx_->LocalNetAddr = nic.hardwareAddress();
        break;
    }
}

void TfrmMainBase::LoadAgentInfo() {
    TAgentOEM& a = ctx_->AgentOEM;
    a = TAgentOEM{};
    const QString path = WorkFile("user.dat");
    std::shared_ptr<TExtIniFile> f;
    if (QFileInfo::exists(path)) {
        try {
            f = TExtIniFile::ForPath(path);
        } catch (const EFileError&) {
            f.reset(); // an unreadable agent file counts as none
        }
    }
    if (f) {
        a.AgentID = f->ReadInteger("SYSTEM", "agentid", 0);
        const QString stored = f->ReadString("SYSTEM", "agent", QString());
        const QString name = TShareFunc::HexUnscramble(stored, ctx_->AgentNameKey());
        a.AgentName = name == stored ? QString() : name;
        a.SoftName = f->ReadString("SYSTEM", "SoftName", QString());
        a.VisibleRule = f->ReadString("SYSTEM", "VisibleRule", a.VisibleRule);
        a.HomePageUrl = f->ReadString("SYSTEM", "HomePageUrl", DefaultHomePage());
        a.HomePageCaption = f->ReadString("SYSTEM", "HomePageCaption", a.HomePageCaption);
        a.VersionType = f->ReadString("SYSTEM", "VersionType", a.VersionType);
        a.SaleUrlRoot = f->ReadString("SYSTEM", "SaleUrlRoot", QString());
        a.MiUrl = f->ReadString("SYSTEM", "MiUrl", QString());
        a.KjUrl = f->ReadString("SYSTEM", "KjUrl", QString());
        a.HMAgent = f->ReadString("SYSTEM", "HMAgent", QString());
    } else {
        a.HomePageUrl = DefaultHomePage();
    }
    if (a.SaleUrlRoot.isEmpty())
        a.SaleUrlRoot = ::IniFile->ReadString("SYSTEM", "SaleUrlRoot", QStringLiteral("http://buy.dedivantiro.example"));
    if (auto* home = findChild<QPushButton*>("btnHomePageLink")) {
        home->setVisible(!a.HomePageUrl.isEmpty() && a.VisibleRule.size() >= 5 && a.VisibleRule.at(4) == '1');
        home->setText(a.HomePageCaption);
    }
}

QString TfrmMainBase::DefaultHomePage() { return QStringLiteral("http://www.dedivantiro.example/"); }

bool TfrmMainBase::AutoLoadProj() const { return ::IniFile && ::IniFile->ReadBool("SYSTEM", "AutoLoadProj", true); }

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
    const QString last = LastProjFile;
    if (AutoLoadProj() && QFileInfo::exists(last)) LoadProject(last);
    ctx_->AdPage = ctx_->ServerRoot + "data/ad/softad.asp?softid=89&ver=1.13";
    ctx_->AdFolder = WorkFile("soft\\ad\\");
    timerOnce_->start();
    timerLoop_->start();
    ProjModified = false;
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
    if (AutoLoadProj()) SaveProject(LastProjFile);
    ctx_->Release();
    delete frmCommFlt_;
    frmCommFlt_ = nullptr;
    ctx_->ReleaseDatabase();
}

void TfrmMainBase::FormDestroy() {
    if (!closed_) FormClose();
    DeleteWorkFiles();
    ctx_.reset();
}

void TfrmMainBase::DeleteWorkFiles() {
    try {
        TShareFunc::DeleteFilesInDir(TAppPath::ProgramFolder(), QStringLiteral("~*"));
    } catch (const EFileError&) {
        // Work files left behind are removed at the next end.
    }
}

// ---- overridable steps ----------------------------------------------------------------------

bool TfrmMainBase::DoFilter(QString&) { return false; }
void TfrmMainBase::InitPanels() {
    if (frmCommFlt_) frmCommFlt_->InitFrame();
}
void TfrmMainBase::BindSupFltControls() {}
QString TfrmMainBase::GetShrinkParam(int) { return {}; }
QString TfrmMainBase::GetCompoundText() { return {}; }
bool TfrmMainBase::SetCompoundText(const QString&) { return false; }
QString TfrmMainBase::GetChipMethod() { return QStringLiteral("普通胆拖"); }
bool TfrmMainBase::FillChip() { return true; }
bool TfrmMainBase::ShowChip() { return true; }
void TfrmMainBase::BuildBuyMenu(int) {}

// ---- project files --------------------------------------------------------------------------

bool TfrmMainBase::LoadChipSet(const QString& file) {
    TChip* chip = ctx_->Chip.get();
    if (!chip) return false;
    try {
        chip->LoadFromFile(file);
        return ShowChip();
    } catch (const std::exception&) {
        return false;
    }
}

bool TfrmMainBase::SaveChipSet(const QString& file) {
    TChip* chip = ctx_->Chip.get();
    if (!chip) return false;
    FillChip(); // a setting the bet check refuses is still saved as the user left it
    chip->SaveToFile(file);
    return true;
}
bool TfrmMainBase::LoadFltSet(const QString& file) {
    TFilterFactory* f = ctx_->FilterFactory.get();
    if (!f) return false;
    // The factory parses the whole set first and stays as it was on an error.
    if (!f->LoadFromFile(file)) return false;
    if (filterSide_) filterSide_->ShowFilterFactory();
    return true;
}

bool TfrmMainBase::SaveFltSet(const QString& file) {
    TFilterFactory* f = ctx_->FilterFactory.get();
    if (!f) return false;
    if (filterSide_) {
        if (!filterSide_->BuildFilterFactory()) return false;
        filterSide_->StoreTotalErr();
    }
    return f->SaveToFile(file);
}

bool TfrmMainBase::LoadProject(const QString& file) {
    if (!QFileInfo::exists(file)) return false;
    bool ok = false;
    try {
        ok = LoadChipSet(file) && LoadFltSet(file);
    } catch (const std::exception&) {
        ok = false;
    }
    ProjModified = false;
    return ok;
}

namespace {
// The parts are written into a sibling file that then replaces the target in one step, so a
// failed save leaves the previous project whole.
QString partFile(const QString& file) {
    const QFileInfo fi(file);
    return fi.absolutePath() + "/~" + fi.fileName() + ".saving";
}

bool replaceFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}
} // namespace

bool TfrmMainBase::SaveProjectParts(const QString& file, bool withBet, bool withFilter) {
    const QString tmp = partFile(file);
    QFile::remove(tmp);
    bool ok = false;
    try {
        ok = (!withBet || SaveChipSet(tmp)) && (!withFilter || SaveFltSet(tmp));
        // Neither part asked: an empty project file, as deleting the old one would leave.
        if (ok && !QFileInfo::exists(tmp)) ok = TTextFile::WriteBytes(tmp, QByteArray());
    } catch (const std::exception&) {
        ok = false;
    }
    if (ok) ok = replaceFile(tmp, file);
    if (!ok) QFile::remove(tmp);
    return ok;
}

bool TfrmMainBase::SaveProject(const QString& file) { return SaveProjectParts(file, true, true); }

bool TfrmMainBase::AskSaveProject() {
    if (!ProjModified) return true;
    const int b = TShareFunc::AskBox(
        QStringLiteral("当前投注方案被修改，是否需要将当前投注方案保存？\r\n\r\n[是] 保存当前投注方案，继续操作\r\n"
                       "[否] 不保存当前投注方案，继续操作\r\n[取消] 取消当前操作\r\n"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (b == QMessageBox::Yes) {
        // A save that was cancelled or failed leaves the changes unsaved: the user goes back to them.
        RunAction("actFileSaveProj");
        return !ProjModified;
    }
    return b == QMessageBox::No;
}

int TfrmMainBase::FindFilterIndex(const QString& typeName) {
    TMainContext* c = TMainContext::Current();
    if (!c || !c->FilterFactory) return -1;
    for (int i = 0; i < c->FilterFactory->GetCount(); ++i)
        if (c->FilterFactory->GetFilter(i)->FltName == typeName) return i;
    return -1;
}

bool TfrmMainBase::IsProjModified() const { return ProjModified; }
void TfrmMainBase::SetProjModified(bool modified) { ProjModified = modified; }

// ---- file dialogs ---------------------------------------------------------------------------

QString TfrmMainBase::OpenFileDialog(const QString& filter, const QString& folder) {
    QString result;
    TfrmFileBase::OpenFileDialogFor(this, filter, folder, false, result);
    return result;
}

QString TfrmMainBase::SaveFileDialog(const QString& filter, const QString& folder, const QString& defaultName,
                                     const QString& defaultExt) {
    QString result;
    TfrmFileBase::SaveFileDialogFor(this, filter, folder, defaultName, defaultExt, result);
    return result;
}

QString TfrmMainBase::ProjectFilter() { return QStringLiteral("投注方案文件(*.kqp)|*.kqp"); }

QString TfrmMainBase::SettingsFolder(const QString& key) const {
    return ::IniFile ? ::IniFile->ReadString("SYSTEM", key, ChipDir) : ChipDir;
}

void TfrmMainBase::StoreSettingsFolder(const QString& key, const QString& file) {
    if (!::IniFile) return;
    try {
        ::IniFile->WriteString("SYSTEM", key, QFileInfo(file).absolutePath() + "/");
    } catch (const EFileError&) {
        // The folder is only a convenience for the next dialog.
    }
}

// ---- tools ----------------------------------------------------------------------------------

void TfrmMainBase::mnuToolNotebookClick() {
    auto* viewer = new TfrmTextViewer(this);
    viewer->show();
    viewer->raise();
}

void TfrmMainBase::mnuToolCalcClick() {
    // The calculator is a program named in the settings.
    const QString def = QStringLiteral("gnome-calculator");
    const QString cmd = (::IniFile ? ::IniFile->ReadString("SYSTEM", "CalcProgram", def) : def).trimmed();
    QStringList args = QProcess::splitCommand(cmd);
    const QString program = args.isEmpty() ? QString() : args.takeFirst();
    if (program.isEmpty() || !QProcess::startDetached(program, args))
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，欲打开的程序不存在！"));
}

// ---- file and system actions ----------------------------------------------------------------

void TfrmMainBase::BindFileActions() {
    SetActionHandler("actFileExit", [this] { close(); });
    SetActionHandler("actFileNewProj", [this] { actFileNewProjExecute(); });
    SetActionHandler("actFileLoadProj", [this] { actFileLoadProjExecute(); });
    SetActionHandler("actFileSaveProj", [this] { actFileSaveProjExecute(); });
    SetActionHandler("actFileLoadFltSet", [this] { actFileLoadFltSetExecute(); });
    SetActionHandler("actFileSaveFltSet", [this] { actFileSaveFltSetExecute(); });
    SetActionHandler("actFileLoadChipSet", [this] { actFileLoadChipSetExecute(); });
    SetActionHandler("actFileSaveChipSet", [this] { actFileSaveChipSetExecute(); });
}

void TfrmMainBase::actFileNewProjExecute() {
    if (!AskSaveProject()) return;
    if (HasActionHandler("actCodeClearAll")) RunAction("actCodeClearAll");
    if (filterSide_) filterSide_->ClearAllFilters();
    if (resultSide_) resultSide_->ShowEmptyResult();
    ProjModified = false;
}

void TfrmMainBase::actFileLoadProjExecute() {
    if (!AskSaveProject()) return;
    const QString file = OpenFileDialog(ProjectFilter(), SettingsFolder("ChipProjPath"));
    if (file.isEmpty()) return;
    if (LoadProject(file)) {
        ProjModified = false;
    } else {
        TShareFunc::ShowWarningBox(QStringLiteral("投注方案调出失败，请检查文件是否正确！"));
    }
}

void TfrmMainBase::actFileSaveProjExecute() {
    const QString file = SaveFileDialog(ProjectFilter(), SettingsFolder("ChipProjPath"),
                                        CurIssue + LotteryInfo.LotName + QStringLiteral("投注方案"), "kqp");
    if (file.isEmpty()) return;
    StoreSettingsFolder("ChipProjPath", file);
    if (SaveProject(file)) {
        TShareFunc::ShowInfoBox(QStringLiteral("保存投注方案成功！"));
        ProjModified = false;
    } else {
        TShareFunc::ShowWarningBox(QStringLiteral("保存投注方案失败，请检查设置条件是否正确！"));
    }
}

void TfrmMainBase::actFileLoadFltSetExecute() {
    const QString file = OpenFileDialog(ProjectFilter(), SettingsFolder("FltSetPath"));
    if (file.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadFltSet(file);
    QApplication::restoreOverrideCursor();
}

void TfrmMainBase::actFileSaveFltSetExecute() {
    const QString file = SaveFileDialog(ProjectFilter(), SettingsFolder("FltSetPath"),
                                        CurIssue + QStringLiteral("过滤方案"), "kqp");
    if (file.isEmpty()) return;
    StoreSettingsFolder("FltSetPath", file);
    if (!SaveProjectParts(file, false, true))
        TShareFunc::ShowWarningBox(QStringLiteral("保存过滤设置失败，请检查设置条件是否正确！"));
}

void TfrmMainBase::actFileLoadChipSetExecute() {
    const QString file = OpenFileDialog(ProjectFilter(), QString());
    if (!file.isEmpty()) LoadChipSet(file);
}

void TfrmMainBase::actFileSaveChipSetExecute() {
    const QString file = SaveFileDialog(ProjectFilter(), QString(), CurIssue + QStringLiteral("投注方案"), "kqp");
    if (!file.isEmpty()) SaveProjectParts(file, true, false);
}

void TfrmMainBase::actCodeInputExecute() {
    TfrmInput* dlg = TfrmInput::Instance();
    dlg->setWindowTitle(QStringLiteral("输入投注"));
    dlg->SetPrompt(QStringLiteral("请按数字格式输入投注复式，每个号码间无间隔或用逗号、空格或减号隔开，例如：\r\n"
                                  "● 01 03 06 11 15 16 18 22 30\r\n● 010306111516182230\r\n"
                                  "● 01,03,06,11,15,16,18,22,30\r\n\r\n提示：按回车键将生成一个空格。"));
    dlg->SetValue(GetCompoundText());
    dlg->Cancelled = true; // only OK of this showing counts
    if (dlg->Execute()) SetCompoundText(dlg->GetValue());
    dlg->hide();
}

void TfrmMainBase::actDataStatExecute() {
    if (TShareFunc::AskBox(QStringLiteral("系统将对历史数据进行重新统计分析，这可能需要几分钟。\r\n您确实需要继续执行该功能吗？"))
        != QMessageBox::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TfrmProgress* progress = TfrmProgress::Instance();
    const bool ok = TLotIssue::RebuildAllStats(progress);
    progress->close();
    QApplication::restoreOverrideCursor();
    if (ok) TShareFunc::ShowInfoBox(QStringLiteral("恭喜，本次历史数据统计完毕！"));
    else if (!ProgressCancel)
        TShareFunc::ShowWarningBox(QStringLiteral("历史数据统计失败！\r\n")
                                   + (::dmLottery ? ::dmLottery->LastError() : QString()));
}

void TfrmMainBase::BindSystemActions() {
    // Two notes kept scrambled under the member-password key.
    static const char* const kNotes[][2] = {
        {"actResultBbpe", "B7386D4C3F419F0A9BCF469C4AD654E326E8659C6974773BAC460AA11CA606DB4A"},
        {"actResultBbpe2",
         "4657695E7D04C00F844B7D1689596C633F62109721A230A710E79E0AA723ADF7AD1AA31C8D3B937D3D6B45B020"},
    };
    for (const auto& n : kNotes) {
        const QString hex = QString::fromLatin1(n[1]);
        SetActionHandler(QString::fromLatin1(n[0]),
                         [this, hex] { TShareFunc::ShowInfoBox(TShareFunc::HexUnscramble(hex, ctx_->AgentNameKey())); });
    }
    SetActionHandler("actDataStat", [this] { actDataStatExecute(); });
    SetActionHandler("actSysConfig", [this] {
        TfrmBaseConfig dlg(this);
        dlg.UnDoList = ctx_->UnDoList.get();
        dlg.CheckNet = &ctx_->CheckNet;
        TModalSeam::Exec(&dlg);
    });
    SetActionHandler("mnuAbout", [this] {
        TfrmAbout dlg(this);
        dlg.SetInfo(QString::fromLatin1(kCaptionProduct), QString::fromLatin1(kVersion), ProductInfo.HomePage);
        TModalSeam::Exec(&dlg);
    });
    SetActionHandler("actCodeInput", [this] { actCodeInputExecute(); });
    SetActionHandler("mnuToolNotebook", [this] { mnuToolNotebookClick(); });
    SetActionHandler("mnuToolCalc", [this] { mnuToolCalcClick(); });
    SetActionHandler("actHelp", [this] {
        int topic = 0;
        for (QWidget* w = QApplication::focusWidget(); w && topic == 0; w = w->parentWidget())
            topic = w->property("HelpContext").toInt();
        TShareFunc::ShowHelpTopic(HelpFile, topic < 100 ? 101 : topic);
    });
    struct Web { const char* action; const char* key; const char* address; };
    static const Web webs[] = {
        {"actHelpHomePage", "HomePageUrl", "http://www.dedivantiro.example/"},
        {"actHelpGuestBook", "GuestBookUrl", "http://www.dedivantiro.example/guestbook/"},
        {"actHelpBBS", "BBSUrl", "http://bbs.dedivantiro.example/"},
    };
    for (const Web& w : webs) {
        SetActionHandler(QString::fromLatin1(w.action), [w] {
            const QString def = QString::fromLatin1(w.address);
            TShareFunc::OpenInBrowser(::IniFile ? ::IniFile->ReadString("SYSTEM", QString::fromLatin1(w.key), def) : def);
        });
    }
    if (auto* home = findChild<QPushButton*>("btnHomePageLink"))
        connect(home, &QPushButton::clicked, this, [this] { TShareFunc::OpenInBrowser(ctx_->AgentOEM.HomePageUrl); });
    SetActionHandler("actMediaModal", [this] {
        TIniEditor::MediaFilter().ModeFileEdit(KQMTSetFile, this);
    });
    SetActionHandler("actMCompModal", [this] {
        TIniEditor::MediaCompare().ModeFileEdit(KQCompSetFile, this);
    });
}

} // namespace dv
