/*
 * Fetches the server's list of update files for a date range and puts each listed file to use.
 * btnStartClick passes the two date fields to RunUpdate, which asks the finder for a server,
 * downloads the list and hands its bytes to useFiles. There the files are first downloaded under
 * work names; then scripts are run, and filter plug-ins are verified, installed and registered.
 * Failures are gathered in errorText_, which btnStartClick shows after the run, and the date of
 * the last update moves on only when nothing failed.
 */
#include "TfrmUpdate.h"

#include "TfrmDllFltManage.h"
#include "TfrmDownLoad.h"
#include "unt_AppPath.h"
#include "unt_CodeSign.h"
#include "unt_DataUpdate.h"
#include "unt_DownFile.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_ServerPages.h"
#include "unt_ShareFunc.h"
#include "unt_SoftReg.h"
#include "unt_TextFile.h"
#include "unt_UpdateScript.h"
#include "unt_WaitCursor.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dv {
namespace {

// The position in this array is the state number handed to RangeOf, and the constructor's loop
// counts to five, so adding or moving an entry affects both.
const char* const kStates[] = {"本日数据", "本周数据", "本月数据", "智能数据更新", "自定义日期范围"};

QString noServerText() { return QStringLiteral("未搜索到当前可用的服务器，请稍候再试!!"); }

} // namespace

TfrmUpdate::TfrmUpdate(ServerFinder finder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      finder_(std::move(finder)) {
    setObjectName("frmUpdate");
    setWindowTitle(QStringLiteral("赔率及媒体数据更新"));

    tvwUpdateType = new QTreeWidget(this);
    tvwUpdateType->setObjectName("tvwUpdateType");
    tvwUpdateType->setHeaderHidden(true);
    tvwUpdateType->setRootIsDecorated(false);
    tvwUpdateType->setFixedWidth(150);
    for (int i = 0; i < 5; ++i) {
        // The state number travels with the node as user data, so the click handler depends on
        // neither the caption nor the row position.
        auto* item = new QTreeWidgetItem(tvwUpdateType, QStringList(QString::fromUtf8(kStates[i])));
        item->setData(0, Qt::UserRole, i);
    }
    connect(tvwUpdateType, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { applyState(item->data(0, Qt::UserRole).toInt()); });

    lblHint = new QLabel(QStringLiteral("请选择需要进行数据更新的日期范围，然后点击[开始更新]。"), this);
    lblHint->setObjectName("lblHint");
    lblHint->setWordWrap(true);
    auto makeDate = [this](const char* name) {
        auto* d = new QDateEdit(QDate::currentDate(), this);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    dateStart = makeDate("dateStart");
    dateEnd = makeDate("dateEnd");
    lstUpdateList = new QListWidget(this);
    lstUpdateList->setObjectName("lstUpdateList");
    auto makeBar = [this](const char* name) {
        auto* b = new QProgressBar(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setRange(0, 100);
        b->setValue(0);
        return b;
    };
    prgDownload = makeBar("prgDownload");
    prgUpdate = makeBar("prgUpdate");
    btnStart = new QPushButton(QStringLiteral("开始更新"), this);
    btnStart->setObjectName("btnStart");
    btnStart->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName("btnClose");
    connect(btnStart, &QPushButton::clicked, this, &TfrmUpdate::btnStartClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* right = new QGridLayout;
    right->addWidget(lblHint, 0, 0, 1, 4);
    right->addWidget(new QLabel(QStringLiteral("开始日期："), this), 1, 0);
    right->addWidget(dateStart, 1, 1);
    right->addWidget(new QLabel(QStringLiteral("结束日期："), this), 1, 2);
    right->addWidget(dateEnd, 1, 3);
    right->addWidget(new QLabel(QStringLiteral("更新文件："), this), 2, 0, 1, 4);
    right->addWidget(lstUpdateList, 3, 0, 1, 4);
    right->addWidget(new QLabel(QStringLiteral("下载进度："), this), 4, 0);
    right->addWidget(prgDownload, 4, 1, 1, 3);
    right->addWidget(new QLabel(QStringLiteral("更新进度："), this), 5, 0);
    right->addWidget(prgUpdate, 5, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnStart);
    buttons->addWidget(btnClose);
    right->addLayout(buttons, 6, 0, 1, 4);
    auto* top = new QHBoxLayout(this);
    top->addWidget(tvwUpdateType);
    top->addLayout(right, 1);
    setFixedSize(560, 330);
}

TfrmUpdate::~TfrmUpdate() = default;

// Each showing starts with today in both fields, except while an update runs: the dates the run
// was started with then stay visible.
void TfrmUpdate::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!running_) {
        dateStart->setDate(QDate::currentDate());
        dateEnd->setDate(QDate::currentDate());
    }
}

// setCurrentItem only moves the selection and does not emit itemClicked, so the dates have to be
// set by the explicit applyState call. A state without a node leaves the selection as it was but
// still reaches applyState.
void TfrmUpdate::SelectState(int state) {
    for (int i = 0; i < tvwUpdateType->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tvwUpdateType->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() == state) tvwUpdateType->setCurrentItem(item);
    }
    applyState(state);
}

void TfrmUpdate::applyState(int state) {
    // Both variables go in holding the dates now on screen, so a date that RangeOf does not change
    // is written back as it was.
    QDate start = dateStart->date(), end = dateEnd->date();
    TDataUpdate::RangeOf(state, QDate::currentDate(), TSoftReg::GetDataUpdateTime(), start, end);
    dateStart->setDate(start);
    dateEnd->setDate(end);
}

// running_ turns away a second start during an update and also keeps showEvent from resetting the
// dates. It is cleared last, after the message box has been closed and the bars are back at zero.
void TfrmUpdate::btnStartClick() {
    if (running_) return;
    running_ = true;
    btnStart->setEnabled(false);
    const bool ok = RunUpdate(dateStart->date().toString(QStringLiteral("yyyyMMdd")),
                              dateEnd->date().toString(QStringLiteral("yyyyMMdd")));
    // A false result with an empty errorText_ means that RunUpdate has already shown its no-server
    // message, so no second box follows.
    if (ok) TShareFunc::ShowInfoBox(QStringLiteral("恭喜，本次媒体数据下载成功！"), this);
    else if (!errorText_.isEmpty()) TShareFunc::ShowWarningBox(errorText_, this);
    prgDownload->setValue(0);
    prgUpdate->setValue(0);
    btnStart->setEnabled(true);
    running_ = false;
}

bool TfrmUpdate::RunSqlFile(const QString& path, QString* error) { return TUpdateScript::RunFile(path, error); }

// The name the plug-in reports about itself becomes the settings key, so registering another file
// with the same name writes to the same key. Without a name there is no key, and nothing is
// written.
bool TfrmUpdate::RegisterFilterPlugin(const QString& path) {
    TDllFltInfo info;
    if (!TfrmDllFltManage::ReadPluginInfo(path, QString(), info) || info.Name.isEmpty()) return false;
    const std::shared_ptr<TExtIniFile> ini = ::IniFile ? ::IniFile : TExtIniFile::AppSettings();
    ini->WriteString(QStringLiteral("过滤插件"), info.Name, TfrmDllFltManage::RegistrationValue(info));
    return true;
}

// An empty errorText_ together with false is reserved for the missing server; the other failures
// leave their reason there for the caller to show.
bool TfrmUpdate::RunUpdate(const QString& startDate, const QString& endDate) {
    errorText_.clear();
    const QString root = finder_ ? finder_() : QString();
    if (root.isEmpty()) {
        TShareFunc::ShowInfoBox(noServerText(), this);
        return false;
    }
    TWaitCursor wait;
    // Only the first eight characters, the yyyyMMdd part, of the stored update time are used as
    // the start.
    const QString start = startDate.isEmpty() ? TSoftReg::GetDataUpdateTime().left(8) : startDate;
    // A date far ahead stands for the open end, so the request carries two dates in either case.
    const QString end = endDate.isEmpty() ? QStringLiteral("20990909") : endDate;

    const QString listFile = TAppPath::Resolve(QStringLiteral("~update.txt"));
    // Stays empty when the download fails. An empty answer has no XML header, so that case ends
    // below with the network failure text.
    QByteArray answer;
    if (TfrmDownLoad::DownloadFile(root + TServerPages::Update(start, end), listFile, false, false, false))
        answer = TTextFile::ReadBytes(listFile);
    QFile::remove(listFile);
    const QString text = TTextFile::FromGbk(answer);
    // A reply beginning with "[e" in either letter case is a message and is shown as it came. This
    // test has to precede the XML test, which would otherwise report such a reply as a network
    // failure.
    if (text.toLower().startsWith(QLatin1String("[e"))) {
        errorText_ = text;
        return false;
    }
    if (!answer.startsWith("<?xml")) {
        errorText_ = TDownFile::NetFailText();
        return false;
    }
    return useFiles(root, answer);
}

bool TfrmUpdate::useFiles(const QString& root, const QByteArray& list) {
    QList<TUpdateListRow> rows;
    QString why;
    if (!TDataUpdate::ParseUpdateList(list, rows, &why)) {
        errorText_ = QStringLiteral("更新文件列表无法读取：") + why;
        return false;
    }
    // Rows without an address, with a path outside the program folder or of an unknown kind are
    // left out; a plug-in that would land outside the plug-in folder is refused.
    QList<TUpdateListRow> files;
    // One line per file that was refused or could not be used. A single entry makes the whole run
    // return false, although the files that did succeed keep their effect.
    QStringList failed;
    for (const TUpdateListRow& r : rows) {
        if (TDataUpdate::IsUsableRow(r)) files << r;
        else if (r.DataType == TDataUpdate::FilterPlugin && !r.UpdateURL.isEmpty() && TDataUpdate::IsSafeLocalPath(r.LocalPath))
            failed << QDir::toNativeSeparators(r.LocalPath) + QStringLiteral("（过滤插件只能放在 com\\flt 目录下）");
    }

    lstUpdateList->clear();
    QStringList urls, staged;
    for (int i = 0; i < files.size(); ++i) {
        lstUpdateList->addItem(QDir::toNativeSeparators(TAppPath::Normalize(files.at(i).LocalPath)));
        urls << files.at(i).UpdateURL;
        // Nothing reaches its place before it was checked: every file arrives as a work file.
        staged << TAppPath::Resolve(QStringLiteral("~upd%1.tmp").arg(i));
    }
    const int n = int(files.size());
    // The maximum is at least 1 because a QProgressBar with the range 0 to 0 shows a busy
    // animation. An empty list thus leaves a plain bar at zero.
    prgDownload->setRange(0, std::max(n, 1));
    prgUpdate->setRange(0, std::max(n, 1));
    // Work names depend only on the position (~upd0.tmp, ~upd1.tmp and so on), so a leftover from
    // an earlier run would pass the existence test below as a file of this run.
    for (const QString& f : staged) QFile::remove(f);
    TfrmDownLoad::DownloadFiles(urls, staged, false, false, prgDownload);

    for (int i = 0; i < n; ++i) {
        prgUpdate->setValue(i + 1);
        const TUpdateListRow& row = files.at(i);
        const QString name = QDir::toNativeSeparators(TAppPath::Normalize(row.LocalPath));
        if (!QFileInfo::exists(staged.at(i))) {
            failed << name + QStringLiteral("（下载失败）");
            continue;
        }
        if (row.DataType == TDataUpdate::SqlScript) {
            QString error;
            // dataChanged_ is set per file, so callers learn of applied data even when a later
            // file fails and the run returns false.
            if (RunSqlFile(staged.at(i), &error)) dataChanged_ = true;
            else failed << name + QStringLiteral("（") + error + QStringLiteral("）");
            QFile::remove(staged.at(i));
            continue;
        }
        // A filter plug-in: its signature beside its address, then into the plug-in folder.
        QString error;
        const QByteArray signature = TDownFile::GetUrlBytes(TCodeSign::SignatureUrl(row.UpdateURL));
        const QString target = TAppPath::Resolve(row.LocalPath);
        // Verification comes before registration, so RegisterFilterPlugin reads the library only
        // from its final place and only after its signature was accepted.
        if (!TCodeSign::InstallVerified(staged.at(i), signature, target, false, &error)) {
            failed << TCodeSign::RefusedText(name, error);
            continue;
        }
        if (RegisterFilterPlugin(target)) dataChanged_ = true;
        else failed << name + QStringLiteral("（不是有效的过滤插件）");
    }
    if (!failed.isEmpty()) {
        errorText_ = QStringLiteral("以下文件没有更新成功：\r\n") + failed.join(QStringLiteral("\r\n"));
        return false;
    }
    // Reached only with no failures, which includes a list with no files to use. After a partial
    // run the old date stays, so a later update with an empty start covers the same days again.
    TSoftReg::SetDataUpdateTime(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    return true;
}

} // namespace dv
