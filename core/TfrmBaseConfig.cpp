/*
 * Lets the user edit the program's settings on three tabs and stores them in the SYSTEM section of
 * an ini file. The constructor builds the controls, connects them and then loads the stored
 * values. Apply and OK both run ApplySettings, which checks the folder and the proxy, writes the
 * file through SaveSettings and then updates the running program's shared variables. OK closes the
 * dialog only when that succeeds. LoadSettings and SaveSettings must keep the same keys, since
 * nothing else links a control to its stored value.
 */
#include "TfrmBaseConfig.h"
#include "unt_HelpContext.h"
#include "unt_SmartChip.h"

#include "unt_CurLotInit.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"
#include "unt_UnDoList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QSysInfo>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

#include <sys/sysinfo.h>

namespace dv {
namespace {
const QString kSys = QStringLiteral("SYSTEM");

// Returns the widget with its own type, so that creating, naming and assigning fit in one
// expression.
template <typename W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

// The settings file is the one passed in, else the program's shared IniFile, else a newly
// requested AppSettings. Loading and saving use this same object for the dialog's whole life.
TfrmBaseConfig::TfrmBaseConfig(QWidget* parent, std::shared_ptr<TExtIniFile> ini)
    : TfrmBase(parent), m_Ini(ini ? std::move(ini) : (IniFile ? IniFile : TExtIniFile::AppSettings())) {
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("系统配置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    pageConfig = named(new QTabWidget(this), "pageConfig");

    // ---- general
    auto* general = new QWidget;
    auto* info = new QGroupBox(QStringLiteral("系统信息"), general);
    auto* grid = new QGridLayout(info);
    lblScreen = named(new QLabel, "lblScreen");
    lblMemory = named(new QLabel, "lblMemory");
    lblFreeMemory = named(new QLabel, "lblFreeMemory");
    lblCPU = named(new QLabel, "lblCPU");
    btnDisplaySet = named(new QPushButton(QStringLiteral("设置")), "btnDisplaySet");
    grid->addWidget(new QLabel(QStringLiteral("屏幕分辨率：")), 0, 0);
    grid->addWidget(lblScreen, 0, 1);
    grid->addWidget(btnDisplaySet, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("物理内存：")), 1, 0);
    grid->addWidget(lblMemory, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("可用内存：")), 2, 0);
    grid->addWidget(lblFreeMemory, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("处理器：")), 3, 0);
    grid->addWidget(lblCPU, 3, 1);
    chkShowExceed = named(new QCheckBox(QStringLiteral("显示过期彩票期号")), "chkShowExceed");
    chkAutoUpdate = named(new QCheckBox(QStringLiteral("自动检测软件升级信息")), "chkAutoUpdate");
    chkScan360 = named(new QCheckBox(QStringLiteral("每日第一次登录前执行安全扫描")), "chkScan360");
    chkAutoLoadProj = named(new QCheckBox(QStringLiteral("软件启动时自动调出上一次投注方案")), "chkAutoLoadProj");
    auto* gl = new QVBoxLayout(general);
    gl->addWidget(info);
    for (QWidget* w : {static_cast<QWidget*>(chkShowExceed), static_cast<QWidget*>(chkAutoUpdate),
                       static_cast<QWidget*>(chkScan360), static_cast<QWidget*>(chkAutoLoadProj)})
        gl->addWidget(w);
    gl->addStretch();

    // ---- betting
    auto* betting = new QWidget;
    auto* bl = new QVBoxLayout(betting);
    bl->addWidget(new QLabel(QStringLiteral("文件默认打开与保存路径：")));
    auto* dirRow = new QHBoxLayout;
    edtChipDir = named(new QLineEdit, "edtChipDir");
    btnSelectDir = named(new QPushButton(QStringLiteral("选择")), "btnSelectDir");
    dirRow->addWidget(edtChipDir);
    dirRow->addWidget(btnSelectDir);
    bl->addLayout(dirRow);
    chkShowChipInfo = named(new QCheckBox(QStringLiteral("投注完毕后显示投注结果信息")), "chkShowChipInfo");
    chkShowFltInfo = named(new QCheckBox(QStringLiteral("过滤完毕后显示过滤结果信息")), "chkShowFltInfo");
    chkUncombineBeforeFlt = named(new QCheckBox(QStringLiteral("执行过滤操作前进行复式分解")), "chkUncombineBeforeFlt");
    for (QWidget* w : {chkShowChipInfo, chkShowFltInfo, chkUncombineBeforeFlt}) bl->addWidget(w);
    auto* redoRow = new QHBoxLayout;
    chkReDo = named(new QCheckBox(QStringLiteral("允许恢复投注结果次数")), "chkReDo");
    edtRedoTimes = named(new QSpinBox, "edtRedoTimes");
    // The spin box also guards the loaded value: a stored 0 becomes 1, and 500 becomes 99.
    edtRedoTimes->setRange(1, 99);
    redoRow->addWidget(chkReDo);
    redoRow->addWidget(edtRedoTimes);
    redoRow->addStretch();
    bl->addLayout(redoRow);
    // Adds a title and three radio buttons for prompt, yes and no to the betting tab. The position
    // in out is the number kept in the ini file, so the order of the captions must not change.
    auto threeWay = [&](const QString& title, QRadioButton** out, const char* stem) {
        bl->addWidget(new QLabel(title));
        auto* row = new QHBoxLayout;
        // Both sets of buttons share one parent widget. Without a group for each set, Qt would
        // treat the six as one exclusive set, and answering one question would clear the other.
        auto* group = new QButtonGroup(this);
        const QString caps[3] = {QStringLiteral("提示"), QStringLiteral("是"), QStringLiteral("否")};
        for (int i = 0; i < 3; ++i) {
            out[i] = new QRadioButton(caps[i]);
            out[i]->setObjectName(QString::fromLatin1(stem) + QString::number(i));
            group->addButton(out[i], i);
            row->addWidget(out[i]);
        }
        row->addStretch();
        bl->addLayout(row);
    };
    threeWay(QStringLiteral("高级过滤设置中调出投注过滤条件前是否清空原有条件："), rdbClearFlt4Load, "rdbClearFlt4Load");
    threeWay(QStringLiteral("高级过滤设置中保存过滤条件时是否添加到批量方案中："), rdbSaveFlt2Batch, "rdbSaveFlt2Batch");
    bl->addStretch();

    // ---- network
    auto* network = new QWidget;
    auto* nl = new QVBoxLayout(network);
    auto* proxyGroup = new QButtonGroup(this);
    rdbUseSysProxy = named(new QRadioButton(QStringLiteral("使用系统 Internet 连接设置")), "rdbUseSysProxy");
    rdbNotUseProxy = named(new QRadioButton(QStringLiteral("不使用代理服务器")), "rdbNotUseProxy");
    rdbUseProxy = named(new QRadioButton(QStringLiteral("使用下面的代理服务器设置")), "rdbUseProxy");
    for (QRadioButton* r : {rdbUseSysProxy, rdbNotUseProxy, rdbUseProxy}) {
        proxyGroup->addButton(r);
        nl->addWidget(r);
    }
    auto* proxyForm = new QFormLayout;
    edtProxyIP = named(new QLineEdit, "edtProxyIP");
    edtProxyPort = named(new QLineEdit, "edtProxyPort");
    proxyForm->addRow(QStringLiteral("代理服务器："), edtProxyIP);
    proxyForm->addRow(QStringLiteral("端口："), edtProxyPort);
    nl->addLayout(proxyForm);
    chkCheckInternet = named(new QCheckBox(QStringLiteral("连接网络前检测Internet连接状态")), "chkCheckInternet");
    nl->addWidget(chkCheckInternet);
    nl->addStretch();

    // The tab order is relied on elsewhere: ApplySettings opens tab 1 for a bad folder and tab 2
    // for a bad proxy, and the current index is stored in the ini file.
    pageConfig->addTab(general, QStringLiteral(" 常规设置 "));
    pageConfig->addTab(betting, QStringLiteral(" 投注设置 "));
    pageConfig->addTab(network, QStringLiteral(" 网络配置 "));

    btnApply = named(new QPushButton(QStringLiteral("应 用")), "btnApply");
    btnCancel = named(new QPushButton(QStringLiteral("取 消")), "btnCancel");
    btnOK = named(new QPushButton(QStringLiteral("确 定")), "btnOK");
    btnHelp = named(new QPushButton(QStringLiteral("帮 助")), "btnHelp");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    for (QPushButton* b : {btnApply, btnCancel, btnOK}) buttons->addWidget(b);
    btnOK->setDefault(true);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(pageConfig);
    lay->addLayout(buttons);

    connect(btnApply, &QPushButton::clicked, this, &TfrmBaseConfig::ApplySettings);
    // A failed check keeps the dialog open with the faulty field focused.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (ApplySettings()) accept();
    });
    // Drops edits made since the last Apply; what was applied before stays in force.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] { TLotControl::ShowHelp(HelpContext); });
    connect(btnSelectDir, &QPushButton::clicked, this, &TfrmBaseConfig::SelectFolder);
    connect(btnDisplaySet, &QPushButton::clicked, this, &TfrmBaseConfig::OpenDisplaySettings);
    // UpdateEnabled follows the undo check box and the three proxy buttons, so the dependent
    // fields change while the user clicks.
    connect(chkReDo, &QCheckBox::toggled, this, &TfrmBaseConfig::UpdateEnabled);
    for (QRadioButton* r : {rdbUseSysProxy, rdbNotUseProxy, rdbUseProxy})
        connect(r, &QRadioButton::toggled, this, &TfrmBaseConfig::UpdateEnabled);

    // Comes after the controls exist, as both calls write into them. The system figures are read
    // once and do not follow later changes.
    FillSystemInfo();
    LoadSettings();
    resize(520, 460);
}

void TfrmBaseConfig::FillSystemInfo() {
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        lblScreen->setText(QStringLiteral("%1 × %2").arg(s->size().width()).arg(s->size().height()));
    }
    // Linux's sysinfo call supplies the memory figures. If it fails, both memory labels stay
    // empty.
    struct sysinfo si {};
    if (::sysinfo(&si) == 0) {
        // The kernel counts memory in blocks of mem_unit bytes, and 0 is taken as 1. For example,
        // 4194304 blocks of 4096 bytes, divided by 1048576, show as 16384 MB.
        const double unit = double(si.mem_unit ? si.mem_unit : 1);
        lblMemory->setText(QString::asprintf("%d MB", int(std::lround(double(si.totalram) * unit / 1048576.0))));
        // Free memory here is unused memory plus buffers. The page cache is not counted, so the
        // figure can be well below what the system could release.
        lblFreeMemory->setText(QString::asprintf("%d MB", int(std::lround(double(si.freeram + si.bufferram) * unit / 1048576.0))));
    }
    const QString arch = QSysInfo::currentCpuArchitecture();
    // Only "i386" gets the Intel caption; another name, such as "x86_64", shows as other type. The
    // number after it is the count of threads Qt considers ideal, usually the logical processors.
    const QString type = arch == QLatin1String("i386") ? QStringLiteral("Intel Pentium") : QStringLiteral("其他类型");
    lblCPU->setText(QStringLiteral("%1 × %2").arg(type).arg(QThread::idealThreadCount()));
}

// Disabled fields keep their contents, and SaveSettings still writes them, so a proxy address
// survives a switch to another mode.
void TfrmBaseConfig::UpdateEnabled() {
    edtRedoTimes->setEnabled(chkReDo->isChecked());
    const bool proxy = rdbUseProxy->isChecked();
    edtProxyIP->setEnabled(proxy);
    edtProxyPort->setEnabled(proxy);
}

// Puts the stored values, or the defaults given here, into the controls. It changes nothing
// outside the dialog.
void TfrmBaseConfig::LoadSettings() {
    TExtIniFile& ini = *m_Ini;
    // A stored tab number outside the range is pulled to the nearest tab: with three tabs, 7
    // becomes 2 and -1 becomes 0.
    pageConfig->setCurrentIndex(std::clamp(ini.ReadInteger(kSys, QStringLiteral("pageConfig"), 0), 0, pageConfig->count() - 1));
    chkShowExceed->setChecked(ini.ReadBool(kSys, QStringLiteral("chkShowExceed"), true));
    // Some keys differ from the control names, as here and in the next line. Renaming one without
    // its partner in SaveSettings would make the setting fall back to its default.
    chkAutoUpdate->setChecked(ini.ReadBool(kSys, QStringLiteral("autoupdate"), true));
    chkScan360->setChecked(ini.ReadBool(kSys, QStringLiteral("Scan360"), true));
    edtChipDir->setText(ini.ReadString(kSys, QStringLiteral("DefaultChipDir"), TShareFunc::AppFilePath(QStringLiteral("User\\"))));
    chkShowChipInfo->setChecked(ini.ReadBool(kSys, QStringLiteral("ShowChipInfo"), true));
    chkShowFltInfo->setChecked(ini.ReadBool(kSys, QStringLiteral("ShowFltInfo"), true));
    chkUncombineBeforeFlt->setChecked(ini.ReadBool(kSys, QStringLiteral("UncombineBeforeFlt"), false));
    chkAutoLoadProj->setChecked(ini.ReadBool(kSys, QStringLiteral("AutoLoadProj"), true));
    chkReDo->setChecked(ini.ReadBool(kSys, QStringLiteral("chkReDo"), true));
    edtRedoTimes->setValue(ini.ReadInteger(kSys, QStringLiteral("edtRedoTimes"), 5));
    // Read first, so the two modes below can override it. If the file has this set but lacks the
    // rdbUseSysProxy key, that key's default of true selects the system proxy. SaveSettings writes
    // the three keys together, which avoids this.
    rdbUseProxy->setChecked(ini.ReadBool(kSys, QStringLiteral("rdbUseProxy"), false));
    edtProxyIP->setText(ini.ReadString(kSys, QStringLiteral("edtProxyIP"), QString()));
    edtProxyPort->setText(ini.ReadString(kSys, QStringLiteral("edtProxyPort"), QString()));
    // Radio buttons of one group: the later ones win, as they are set in this order.
    if (ini.ReadBool(kSys, QStringLiteral("rdbUseSysProxy"), true)) rdbUseSysProxy->setChecked(true);
    if (ini.ReadBool(kSys, QStringLiteral("rdbNotUseProxy"), false)) rdbNotUseProxy->setChecked(true);
    // Covers a file in which the three modes are stored as false; the group would otherwise show
    // no choice.
    if (!rdbUseProxy->isChecked() && !rdbUseSysProxy->isChecked() && !rdbNotUseProxy->isChecked())
        rdbUseSysProxy->setChecked(true);
    chkCheckInternet->setChecked(ini.ReadBool(kSys, QStringLiteral("chkCheckInternet"), true));
    auto threeWay = [&](const QString& key, QRadioButton** r) {
        // Prompt is selected first, so a stored 0 or an unknown value such as 5 leaves it in
        // place. Only 1 and 2 move the choice, to yes and no.
        r[0]->setChecked(true);
        const int v = ini.ReadInteger(kSys, key, 0);
        if (v == 1 || v == 2) r[v]->setChecked(true);
    };
    threeWay(QStringLiteral("ClearFlt4Load"), rdbClearFlt4Load);
    threeWay(QStringLiteral("SaveFlt2Batch"), rdbSaveFlt2Batch);
    // toggled fires only when a state changes. An undo box that is loaded as unchecked was
    // unchecked already, so without this call its spin box would stay enabled.
    UpdateEnabled();
}

// Writes the controls as they stand, without checks; ApplySettings makes those before calling it.
void TfrmBaseConfig::SaveSettings() {
    TExtIniFile& ini = *m_Ini;
    ini.WriteInteger(kSys, QStringLiteral("pageConfig"), pageConfig->currentIndex());
    ini.WriteBool(kSys, QStringLiteral("chkShowExceed"), chkShowExceed->isChecked());
    ini.WriteBool(kSys, QStringLiteral("autoupdate"), chkAutoUpdate->isChecked());
    ini.WriteBool(kSys, QStringLiteral("Scan360"), chkScan360->isChecked());
    // The folder is stored as typed. ChipDir receives the form worked out by ChipFolderOf instead.
    ini.WriteString(kSys, QStringLiteral("DefaultChipDir"), edtChipDir->text());
    ini.WriteBool(kSys, QStringLiteral("ShowChipInfo"), chkShowChipInfo->isChecked());
    ini.WriteBool(kSys, QStringLiteral("ShowFltInfo"), chkShowFltInfo->isChecked());
    ini.WriteBool(kSys, QStringLiteral("UncombineBeforeFlt"), chkUncombineBeforeFlt->isChecked());
    ini.WriteBool(kSys, QStringLiteral("AutoLoadProj"), chkAutoLoadProj->isChecked());
    ini.WriteBool(kSys, QStringLiteral("chkReDo"), chkReDo->isChecked());
    ini.WriteInteger(kSys, QStringLiteral("edtRedoTimes"), edtRedoTimes->value());
    ini.WriteBool(kSys, QStringLiteral("rdbUseProxy"), rdbUseProxy->isChecked());
    ini.WriteString(kSys, QStringLiteral("edtProxyIP"), edtProxyIP->text());
    ini.WriteString(kSys, QStringLiteral("edtProxyPort"), edtProxyPort->text());
    ini.WriteBool(kSys, QStringLiteral("rdbUseSysProxy"), rdbUseSysProxy->isChecked());
    ini.WriteBool(kSys, QStringLiteral("rdbNotUseProxy"), rdbNotUseProxy->isChecked());
    ini.WriteBool(kSys, QStringLiteral("chkCheckInternet"), chkCheckInternet->isChecked());
    // The reverse of the loading step: yes gives 1, no gives 2, and otherwise 0 stands for prompt.
    auto threeWay = [](QRadioButton** r) { return r[1]->isChecked() ? 1 : (r[2]->isChecked() ? 2 : 0); };
    ini.WriteInteger(kSys, QStringLiteral("ClearFlt4Load"), threeWay(rdbClearFlt4Load));
    ini.WriteInteger(kSys, QStringLiteral("SaveFlt2Batch"), threeWay(rdbSaveFlt2Batch));
    // Passes the choice to the running program through a shared pointer that may be null. If a
    // write above throws, this line is not reached and the old value stays.
    if (CheckNet) *CheckNet = chkCheckInternet->isChecked();
}

// Both checks come before the first write, so a false result means that neither the ini file nor
// the shared variables were changed. The folder may have been created by then.
bool TfrmBaseConfig::ApplySettings() {
    // The folder as the next start will read it, made now: file dialogs open in it at once.
    const QString dir = TLotteryInit::ChipFolderOf(edtChipDir->text());
    // The path must be creatable or already there, and must be a directory in the end.
    if (!QDir().mkpath(dir) || !QFileInfo(dir).isDir()) {
        TShareFunc::ShowWarningBox(QStringLiteral("文件默认打开与保存路径不存在，也无法建立：\r\n%1\r\n请选择一个可以使用的文件夹。")
                                       .arg(QDir::toNativeSeparators(dir)),
                                   this);
        // The betting tab is brought to the front first, because the focus would be of no use to
        // the user on a hidden tab.
        pageConfig->setCurrentIndex(1);
        edtChipDir->setFocus();
        return false;
    }
    // The proxy fields are checked only when that mode is chosen; in the other modes an unfinished
    // address or port does not block saving.
    if (rdbUseProxy->isChecked()) {
        // A proxy the network layer could not use would quietly become no proxy or port 80.
        bool ok = false;
        // Blanks around the port are ignored, so " 8080 " passes. "80a" fails the conversion, and
        // 0 and 70000 fail the range test.
        const int port = edtProxyPort->text().trimmed().toInt(&ok);
        const bool noHost = edtProxyIP->text().trimmed().isEmpty();
        // When host and port are both wrong, the host is reported first, and the focus goes to the
        // field that the message names.
        if (noHost || !ok || port < 1 || port > 65535) {
            TShareFunc::ShowWarningBox(noHost ? QStringLiteral("请填写代理服务器的地址。")
                                              : QStringLiteral("代理服务器的端口必须是 1 到 65535 之间的整数。"),
                                       this);
            pageConfig->setCurrentIndex(2);
            (noHost ? edtProxyIP : edtProxyPort)->setFocus();
            return false;
        }
    }
    // A file error is shown but does not stop the method. The new settings still apply to this
    // run, the result is true and OK closes the dialog.
    try {
        SaveSettings();
    } catch (const EFileError& e) {
        TShareFunc::ShowErrorBox(e.Message());
    }
    // From here on the running program takes over the values, so these settings need no restart.
    ChipDir = dir;
    ShowChipInfo = chkShowChipInfo->isChecked();
    ShowFltInfo = chkShowFltInfo->isChecked();
    // The undo list may not exist yet. The limit is passed on even when undo is switched off.
    if (UnDoList) {
        UnDoList->Enabled = chkReDo->isChecked();
        UnDoList->SetMaxCount(edtRedoTimes->value());
    }
    return true;
}

// Changes only the text of the folder field; the choice takes effect through ApplySettings.
// Cancelling leaves the field alone.
void TfrmBaseConfig::SelectFolder() {
    QFileDialog dlg(this, QStringLiteral("选择目录"), edtChipDir->text());
    dlg.setObjectName(QStringLiteral("dlgSelectDir"));
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    if (TModalSeam::Exec(&dlg) == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
        QString dir = dlg.selectedFiles().first();
        // The dialog returns a folder without a closing slash, so "/data/bets" becomes
        // "/data/bets/". The test avoids doubling it for the root folder.
        if (!dir.endsWith(u'/')) dir += u'/';
        edtChipDir->setText(QDir::toNativeSeparators(dir));
    }
}

void TfrmBaseConfig::OpenDisplaySettings() {
    // The desktop's own display settings, where one is installed.
    const struct { const char* program; const char* arg; } tools[] = {
        {"gnome-control-center", "display"}, {"kcmshell6", "kcm_kscreen"}, {"kcmshell5", "kcm_kscreen"},
        {"xfce4-display-settings", nullptr}, {"lxrandr", nullptr}, {"arandr", nullptr},
    };
    // Tries the programs in the order listed and stops at the first that starts. startDetached
    // returns false when a program cannot be started, for instance because it is not installed.
    for (const auto& t : tools) {
        QStringList args;
        // Tools without an argument are started with an empty list; converting their null pointer
        // would add an empty argument.
        if (t.arg) args << QString::fromLatin1(t.arg);
        if (QProcess::startDetached(QString::fromLatin1(t.program), args)) return;
    }
    // Reached only when none of the listed programs could be started.
    TShareFunc::ShowInfoBox(QStringLiteral("没有找到桌面系统的显示设置程序，请在系统设置中调整屏幕分辨率。"));
}

} // namespace dv
