/*
 * Two dialogs that run filter files in a batch, over a shared base that owns the file list, the
 * tolerance fields and the buttons. The derived class sets file kinds and the last-list path in
 * SetupFileKinds, and supplies RunBatch and OpenValidation. A run goes from the list through
 * CollectProjects to a factory, which prepares and makes a group, and RunGroup applies that group
 * to the result stream. The list is loaded when the dialog is shown and saved in done. Both
 * dialogs share g_host, so SetHost has to come before a run that should use the host's stream.
 */
#include "TfrmBaseBatchFlt.h"
#include "unt_HelpContext.h"
#include "unt_SmartChip.h"

#include "TfrmFltValidateBase.h"
#include "TfrmProgress.h"
#include "unt_AppPath.h"
#include "unt_ChipStream.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dv {
namespace {

TfrmBaseBatchFlt::THost g_host;

template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Relative names are taken from the program folder, not from the current directory of the process;
// absolute names stay as they are.
QString WorkFile(const QString& name) {
    QString f = name;
    if (QFileInfo(f).isRelative()) f = TAppPath::ProgramFolder() + u'/' + f;
    return f;
}

// The entries number the states 0 clear, 1 ticked, 2 partial, while Qt numbers partial 1 and
// ticked 2, so a plain cast would swap the two. Other numbers become clear.
Qt::CheckState StateOf(int s) { return s == 1 ? Qt::Checked : s == 2 ? Qt::PartiallyChecked : Qt::Unchecked; }
int StateOf(Qt::CheckState s) { return s == Qt::Checked ? 1 : s == Qt::PartiallyChecked ? 2 : 0; }

} // namespace

void TfrmBaseBatchFlt::SetHost(const THost& host) { g_host = host; }
const TfrmBaseBatchFlt::THost& TfrmBaseBatchFlt::Host() { return g_host; }

// The widgets are created without a parent; the layouts and the tab widget bring them under the
// dialog, which then deletes them. SetupFileKinds is left to the derived constructors, because a
// virtual call from here would not reach their versions.
TfrmBaseBatchFlt::TfrmBaseBatchFlt(QWidget* parent) : TfrmFileBase(parent) {
    setObjectName(QStringLiteral("frmBaseBatchFlt"));
    setWindowTitle(QStringLiteral("批量方案过滤"));
    auto* root = new QVBoxLayout(this);
    pageMain = named(new QTabWidget, "pageMain");
    root->addWidget(pageMain, 1);
    auto* page = new QWidget;
    auto* pl = new QHBoxLayout(page);
    auto* listSide = new QVBoxLayout;
    lblHeading = named(new QLabel(QStringLiteral(" 容错 — 过滤方案文件")), "lblHeading");
    lstFileList = named(new QListWidget, "lstFileList");
    lstFileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lblNote = named(new QLabel(QStringLiteral(" 注意：请在需要批量容错的过滤方案前打勾。")), "lblNote");
    lblFileCount = named(new QLabel(QStringLiteral("0/0")), "lblFileCount");
    listSide->addWidget(lblHeading);
    listSide->addWidget(lstFileList, 1);
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(lblNote, 1);
    noteRow->addWidget(lblFileCount);
    listSide->addLayout(noteRow);
    pl->addLayout(listSide, 1);
    auto* buttons = new QVBoxLayout;
    btnAddFile = named(new QPushButton(QStringLiteral("添加文件")), "btnAddFile");
    btnDeleteFile = named(new QPushButton(QStringLiteral("删除文件")), "btnDeleteFile");
    btnMoveUp = named(new QPushButton(QStringLiteral("文件上移")), "btnMoveUp");
    btnMoveDown = named(new QPushButton(QStringLiteral("文件下移")), "btnMoveDown");
    btnDeleteAll = named(new QPushButton(QStringLiteral("全部删除")), "btnDeleteAll");
    btnFltValidate = named(new QPushButton(QStringLiteral("过滤校验")), "btnFltValidate");
    btnSelectAll = named(new QPushButton(QStringLiteral("全选")), "btnSelectAll");
    btnClearAll = named(new QPushButton(QStringLiteral("全清")), "btnClearAll");
    for (QPushButton* b : {btnAddFile, btnDeleteFile, btnMoveUp, btnMoveDown, btnDeleteAll, btnFltValidate, btnSelectAll, btnClearAll})
        buttons->addWidget(b);
    buttons->addStretch();
    pl->addLayout(buttons);
    pageMain->addTab(page, QStringLiteral(" 批量过滤设置 "));

    auto* bar = new QHBoxLayout;
    chkCanErr = named(new QCheckBox, "chkCanErr");
    edtCanErr1 = named(new QSpinBox, "edtCanErr1");
    edtCanErr2 = named(new QSpinBox, "edtCanErr2");
    for (QSpinBox* s : {edtCanErr1, edtCanErr2}) {
        s->setRange(0, 9999);
        // Matches the unticked chkCanErr: toggled is sent only on a change, so the connections
        // below do not set the starting state.
        s->setEnabled(false);
    }
    bar->addWidget(chkCanErr);
    bar->addWidget(edtCanErr1);
    bar->addWidget(new QLabel(QStringLiteral("≤批量容错≤")));
    bar->addWidget(edtCanErr2);
    bar->addStretch();
    btnClose = named(new QPushButton(QStringLiteral("关 闭")), "btnClose");
    btnOK = named(new QPushButton(QStringLiteral("批量过滤")), "btnOK");
    btnLoad = named(new QPushButton(QStringLiteral("调出设置")), "btnLoad");
    btnSave = named(new QPushButton(QStringLiteral("保存设置")), "btnSave");
    btnHelp = named(new QPushButton(QStringLiteral("帮 助")), "btnHelp");
    for (QPushButton* b : {btnClose, btnOK, btnLoad, btnSave, btnHelp}) bar->addWidget(b);
    root->addLayout(bar);

    connect(chkCanErr, &QCheckBox::toggled, edtCanErr1, &QWidget::setEnabled);
    connect(chkCanErr, &QCheckBox::toggled, edtCanErr2, &QWidget::setEnabled);
    // This covers changes of the current row only; methods that add or remove entries call
    // UpdateCount themselves, as the total can change while the row stays.
    connect(lstFileList, &QListWidget::currentRowChanged, this, [this] { UpdateCount(); });
    connect(btnAddFile, &QPushButton::clicked, this, [this] { btnAddFileClick(); });
    connect(btnDeleteFile, &QPushButton::clicked, this, [this] { btnDeleteFileClick(); });
    connect(btnDeleteAll, &QPushButton::clicked, this, [this] { btnDeleteAllClick(); });
    connect(btnMoveUp, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(btnMoveDown, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { SetAllTicks(true); });
    connect(btnClearAll, &QPushButton::clicked, this, [this] { SetAllTicks(false); });
    connect(btnLoad, &QPushButton::clicked, this, [this] { btnLoadClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnFltValidate, &QPushButton::clicked, this, [this] { btnFltValidateClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    setProperty("HelpContext", help::BatchFilter);
    connect(btnHelp, &QPushButton::clicked, this, [] { TLotControl::ShowHelp(help::BatchFilter); });
    resize(720, 460);
}

TfrmBaseBatchFlt::~TfrmBaseBatchFlt() = default;

void TfrmBaseBatchFlt::showEvent(QShowEvent* e) {
    TfrmFileBase::showEvent(e);
    // A window can also get a show event when it is restored after being minimised; loading again
    // then would throw away edits to the list.
    if (m_Shown) return;
    m_Shown = true;
    SetupFileKinds();
    LoadList(LastListFile);
}

// Closing, accepting and rejecting a shown QDialog all end here. The flag keeps a dialog that was
// never shown from overwriting the last list with an empty one, and clearing it makes the next
// show load the list again.
void TfrmBaseBatchFlt::done(int r) {
    if (m_Shown) {
        m_Shown = false;
        SaveList(LastListFile);
    }
    TfrmFileBase::done(r);
}

// Without a current row currentRow is -1, so an empty list shows "0/0", and the third of five
// entries shows "3/5".
void TfrmBaseBatchFlt::UpdateCount() {
    lblFileCount->setText(QStringLiteral("%1/%2").arg(lstFileList->currentRow() + 1).arg(lstFileList->count()));
}

std::vector<TBatchListEntry> TfrmBaseBatchFlt::Entries() const {
    std::vector<TBatchListEntry> out;
    for (int i = 0; i < lstFileList->count(); ++i) {
        const QListWidgetItem* it = lstFileList->item(i);
        out.push_back({it->text().trimmed(), true, StateOf(it->checkState())});
    }
    return out;
}

void TfrmBaseBatchFlt::AddEntry(const TBatchListEntry& e) {
    auto* it = new QListWidgetItem(e.Path, lstFileList);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(StateOf(e.State));
}

bool TfrmBaseBatchFlt::ErrOn() const { return chkCanErr->isChecked(); }
// The spin boxes keep their numbers while chkCanErr is off, so callers get 0 instead: with 2 and 5
// entered and the box clear, both limits are 0.
int32_t TfrmBaseBatchFlt::ErrMin() const { return ErrOn() ? edtCanErr1->value() : 0; }
int32_t TfrmBaseBatchFlt::ErrMax() const { return ErrOn() ? edtCanErr2->value() : 0; }

void TfrmBaseBatchFlt::LoadList(const QString& file) {
    TBatchListFile::TContent c;
    if (QFileInfo::exists(file) && TBatchListFile::Read(file, c)) {
        // Cleared only after a successful read, so a missing or unreadable file leaves the current
        // entries in place.
        lstFileList->clear();
        for (const TBatchListEntry& e : c.Entries) AddEntry(e);
        // Also enables or disables the spin boxes through toggled. They pull a loaded number
        // outside 0 to 9999 to the nearest limit.
        chkCanErr->setChecked(c.ErrOn);
        if (c.ErrOn) {
            edtCanErr1->setValue(c.ErrMin);
            edtCanErr2->setValue(c.ErrMax);
        }
    }
    UpdateCount();
}

void TfrmBaseBatchFlt::SaveList(const QString& file) {
    if (file.isEmpty()) return;
    TBatchListFile::TContent c;
    c.Entries = Entries();
    c.ErrOn = chkCanErr->isChecked();
    c.ErrMin = edtCanErr1->value();
    c.ErrMax = edtCanErr2->value();
    QString error;
    if (!TBatchListFile::Write(file, c, &error)) TShareFunc::ShowErrorBox(error);
}

void TfrmBaseBatchFlt::btnAddFileClick() {
    QString files;
    if (!OpenFileDialog(EntryFilter, TShareFunc::AppFilePath(QStringLiteral("User")), true, files)) return;
    const QStringList chosen = files.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& raw : chosen) {
        const QString f = raw.trimmed();
        bool present = false;
        for (int i = 0; i < lstFileList->count() && !present; ++i) present = lstFileList->item(i)->text() == f;
        // Refusing skips this one file, and the loop goes on with the rest. The test compares the
        // whole text, so the same file written differently counts as new.
        if (present && TShareFunc::AskBox(QStringLiteral("该过滤方案文件已经存在，确实需要再次添加吗？\r\n") + f) != QMessageBox::Yes)
            continue;
        // State 0 means that a new entry starts without a tick; the user marks the ones meant for
        // the batch tolerance.
        AddEntry({f, true, 0});
    }
    UpdateCount();
}

void TfrmBaseBatchFlt::btnDeleteFileClick() {
    // Deleting a QListWidgetItem takes it out of its list. selectedItems returns a separate list
    // of pointers, so the deletions do not disturb the loop.
    qDeleteAll(lstFileList->selectedItems());
    UpdateCount();
}

void TfrmBaseBatchFlt::btnDeleteAllClick() {
    if (TShareFunc::AskBox(QStringLiteral("确实要删除列表中的全部文件吗？\r\n备注：这些文件只是从列表中删除，不会被从硬盘删除！")) !=
        QMessageBox::Yes)
        return;
    lstFileList->clear();
    UpdateCount();
}

// Moves the current row alone, even when several rows are selected.
void TfrmBaseBatchFlt::MoveSelected(int delta) {
    const int row = lstFileList->currentRow();
    const int to = row + delta;
    // Without a current row, row is -1; the other two tests stop the first row from going up and
    // the last from going down.
    if (row < 0 || to < 0 || to >= lstFileList->count()) return;
    // takeItem hands over ownership until insertItem gives it back. Taking row 2 moves row 3 up to
    // 2, so inserting at 3 puts the item just behind it.
    QListWidgetItem* it = lstFileList->takeItem(row);
    lstFileList->insertItem(to, it);
    lstFileList->setCurrentRow(to);
    UpdateCount();
}

void TfrmBaseBatchFlt::SetAllTicks(bool on) {
    for (int i = 0; i < lstFileList->count(); ++i) lstFileList->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TfrmBaseBatchFlt::btnLoadClick() {
    QString folder = TShareFunc::AppFilePath(QStringLiteral("User"));
    try {
        folder = TExtIniFile::AppSettings()->ReadString(QStringLiteral("SYSTEM"), FolderKey(), folder);
    } catch (const EFileError&) {
    }
    QString file;
    if (!OpenFileDialog(ListFilter, folder, false, file)) return;
    LoadList(file.trimmed());
}

void TfrmBaseBatchFlt::btnSaveClick() {
    QString folder = TShareFunc::AppFilePath(QStringLiteral("User"));
    try {
        folder = TExtIniFile::AppSettings()->ReadString(QStringLiteral("SYSTEM"), FolderKey(), folder);
    } catch (const EFileError&) {
    }
    QString file;
    if (!SaveFileDialog(ListFilter, folder, CurIssue + windowTitle(), ListExt, file)) return;
    file = file.trimmed();
    try {
        // A failure to remember the folder does not stop the list from being saved.
        // TWorkFiles::RememberedFolders reads this same section, so the folder becomes one of
        // those it returns.
        TExtIniFile::AppSettings()->WriteString(QStringLiteral("SYSTEM"), FolderKey(), QFileInfo(file).absolutePath());
    } catch (const EFileError&) {
    }
    SaveList(file);
}

// Validation and run both start here, so they work from the same entries, ticked or not, in list
// order.
bool TfrmBaseBatchFlt::CollectProjects(TArrFltProject& projects, QString& error) {
    return CollectBatchProjects(Entries(), WorkFile(CurTZFile), projects, error);
}

void TfrmBaseBatchFlt::btnFltValidateClick() {
    TArrFltProject projects;
    QString error;
    if (!CollectProjects(projects, error)) {
        TShareFunc::ShowWarningBox(error);
        return;
    }
    OpenValidation(projects, ErrOn(), ErrMin(), ErrMax());
}

void TfrmBaseBatchFlt::btnOKClick() {
    TfrmProgress::Instance()->hide();
    QString message;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunBatch(message);
    // Restored before the message box, which would otherwise appear under the wait cursor. An
    // empty message shows no box.
    QApplication::restoreOverrideCursor();
    if (!message.isEmpty()) TShareFunc::ShowInfoBox(message);
}

// Common end of both RunBatch versions. Stream and file errors become the message instead of
// leaving this method, and the result page is shown after a failure too. The caller's group has to
// live until this returns.
void TfrmBaseBatchFlt::RunGroup(TFilterGroup& group, const QString& prepareInfo, QString& message) {
    TfrmProgress* progress = TfrmProgress::Instance();
    progress->SetInfo(prepareInfo);
    std::unique_ptr<TChipStream> own;
    TChipStream* result = g_host.Result;
    try {
        // With a host stream the run works on that one; otherwise it opens CurTZFile for the
        // length of this call.
        if (!result) {
            own = std::make_unique<TChipStream>(WorkFile(CurTZFile));
            result = own.get();
        }
        const TBatchRunResult r = TBatchFltRun::Run(group, *result, g_host.UnDo, WorkFile(FltTZFile), *progress);
        message = r.Message;
    } catch (const EChipStreamError& e) {
        message = e.Message();
    } catch (const EFileError& e) {
        message = e.Message();
    }
    progress->hide();
    // The own stream is released before the page is shown, so nothing here still holds the file by
    // then.
    own.reset();
    if (g_host.ShowResultPage) g_host.ShowResultPage();
}

// ---------------------------------------------------------------------------------------------

TfrmBatchFlt::TfrmBatchFlt(QWidget* parent) : TfrmBaseBatchFlt(parent) {
    setObjectName(QStringLiteral("frmBatchFlt"));
    SetupFileKinds();
}

void TfrmBatchFlt::SetupFileKinds() {
    setWindowTitle(QStringLiteral("批量方案过滤"));
    EntryFilter = QStringLiteral("过滤设置文件(*.flt)|*.flt|投注方案文件(*.kqp)|*.kqp");
    ListFilter = QStringLiteral("批量方案过滤文件(*.kqb)|*.kqb");
    ListExt = QStringLiteral("kqb");
    LastListFile = WorkFile(LastBatFile);
}

void TfrmBatchFlt::RunBatch(QString& message) {
    TArrFltProject projects;
    if (!CollectProjects(projects, message)) return;
    TBatchFltFactory batch;
    batch.SetProjects(projects, ErrOn(), ErrMin(), ErrMax());
    if (!batch.PrepareAll()) {
        // The max keeps a negative FailedIndex from being used as a position.
        message = BatchText::RunPrepareError() + projects[size_t(std::max(0, batch.FailedIndex))].FileName;
        if (Host().ShowResultPage) Host().ShowResultPage();
        return;
    }
    // Made only after PrepareAll succeeded. Being declared after batch, the group is destroyed
    // before the factory it came from.
    auto group = batch.MakeGroup();
    RunGroup(*group, QStringLiteral("正在进行批量过滤准备，请稍等 ..."), message);
}

void TfrmBatchFlt::OpenValidation(const TArrFltProject& projects, bool on, int32_t min, int32_t max) {
    // The dialog is a local object, so its settings go in before Exec and it is gone once this
    // method returns.
    TfrmBatchFltValidate w(this);
    w.SetProjects(projects, on, min, max);
    TModalSeam::Exec(&w);
}

TfrmBatBatFlt::TfrmBatBatFlt(QWidget* parent) : TfrmBaseBatchFlt(parent) {
    setObjectName(QStringLiteral("frmBatBatFlt"));
    SetupFileKinds();
}

// The entries here are .kqb lists, the kind TfrmBatchFlt saves, and this dialog saves .kbb lists
// of them. It writes to the tab and labels, so the base constructor must have run.
void TfrmBatBatFlt::SetupFileKinds() {
    setWindowTitle(QStringLiteral("批量批量方案过滤"));
    pageMain->setTabText(0, QStringLiteral(" 批量批量过滤设置 "));
    lblHeading->setText(QStringLiteral(" 容错 — 批量过滤方案文件"));
    lblNote->setText(QStringLiteral(" 注意：请在需要批量容错的批量过滤方案前打勾。"));
    EntryFilter = QStringLiteral("批量方案过滤文件(*.kqb)|*.kqb");
    ListFilter = QStringLiteral("批量批量方案过滤文件(*.kbb)|*.kbb");
    ListExt = QStringLiteral("kbb");
    LastListFile = WorkFile(LastBBFile);
}

void TfrmBatBatFlt::RunBatch(QString& message) {
    TArrFltProject projects;
    if (!CollectProjects(projects, message)) return;
    TBatBatFltFactory batches;
    batches.SetProjects(projects, ErrOn(), ErrMin(), ErrMax());
    if (!batches.PrepareAll()) {
        // The factory supplies the whole text here, while TfrmBatchFlt puts the failed file's name
        // into the message itself.
        message = batches.LastError;
        if (Host().ShowResultPage) Host().ShowResultPage();
        return;
    }
    auto group = batches.MakeGroup();
    RunGroup(*group, QStringLiteral("正在进行批量批量过滤准备，请稍等 ..."), message);
}

void TfrmBatBatFlt::OpenValidation(const TArrFltProject& projects, bool on, int32_t min, int32_t max) {
    TfrmBatBatFltValidate w(this);
    w.SetProjects(projects, on, min, max);
    TModalSeam::Exec(&w);
}

} // namespace dv
