/*
 * Shows the plug-ins registered in one settings section as table rows and lets the user add,
 * delete and reorder them. The mode selects the section, the name export, the file filter and the
 * folder, so it has to be set before LoadGrid. While the window is open, the table is the only
 * working copy: edits touch rows, and the OK button writes the whole section through SaveGrid. A
 * new file is loaded first to ask it for its name, version and author. Paths are stored relative
 * to the program folder where possible and made absolute again for display.
 */
#include "TfrmDllFltManage.h"
#include "unt_HelpContext.h"
#include "unt_SmartChip.h"

#include "unt_AppPath.h"
#include "unt_ExtIniFile.h"
#include "unt_Filter_Dll_Base.h"
#include "unt_LotteryVar.h"
#include "unt_ModalSeam.h"
#include "unt_PluginModule.h"
#include "unt_ShareFunc.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dv {
namespace {

// Separates version, author and path within one settings value, for example
// "1.0&_&Author&_&Com/Flt/a.dll".
const QString kSep = QStringLiteral("&_&");

enum Column { ColName = 0, ColVersion = 1, ColAuthor = 2, ColFile = 3 };

// The global settings object is preferred; without one the application's own settings are used.
std::shared_ptr<TExtIniFile> Settings() { return IniFile ? IniFile : TExtIniFile::AppSettings(); }

// A text from a plug-in must stay one value of one settings line.
QString OneLine(const QString& text) {
    // Each break character becomes one space, so the length stays the same and a CR LF pair leaves
    // two spaces.
    QString t = text;
    for (QChar& c : t)
        if (c == u'\r' || c == u'\n') c = u' ';
    return t;
}

QString Cell(const QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    // A cell without an item reads as empty text, so callers need no null test.
    return item ? item->text() : QString();
}

bool IsAbsolutePluginPath(const QString& p) {
    // A colon in second place marks a Windows drive path such as "C:\x.dll". Qt would not call
    // that absolute on other platforms.
    return (p.size() > 1 && p[1] == u':') || QDir::isAbsolutePath(p);
}

} // namespace

TfrmDllFltManage::TfrmDllFltManage(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDllFltManage"));
    setWindowTitle(QStringLiteral("过滤插件管理器"));
    resize(560, 380);

    grpDllFlt_ = new QGroupBox(QStringLiteral("过滤插件"), this);
    grpDllFlt_->setObjectName(QStringLiteral("grpDllFlt"));
    auto* note = new QLabel(QStringLiteral("注意：新添加的过滤插件在软件重新启动后生效。"), grpDllFlt_);
    note->setObjectName(QStringLiteral("lblNote"));

    sgrdDllFlt_ = new QTableWidget(0, 4, grpDllFlt_);
    sgrdDllFlt_->setObjectName(QStringLiteral("sgrdDllFlt"));
    sgrdDllFlt_->setHorizontalHeaderLabels(
        {QStringLiteral(" 插件名称"), QStringLiteral(" 版本号"), QStringLiteral("   开发商"), QStringLiteral("文件名")});
    sgrdDllFlt_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgrdDllFlt_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgrdDllFlt_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgrdDllFlt_->verticalHeader()->hide();
    sgrdDllFlt_->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    sgrdDllFlt_->setColumnWidth(ColVersion, 60);
    sgrdDllFlt_->setColumnWidth(ColAuthor, 140);
    // The hidden column carries the path in the form it was loaded or chosen, so that it moves and
    // disappears with its row; the line below the table shows it in full.
    sgrdDllFlt_->setColumnHidden(ColFile, true);

    edtDllFilename_ = new QLineEdit(grpDllFlt_);
    edtDllFilename_->setObjectName(QStringLiteral("edtDllFilename"));
    edtDllFilename_->setReadOnly(true);

    auto makeButton = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a dialog are auto-default otherwise, and Enter would trigger one of
        // them.
        b->setAutoDefault(false);
        return b;
    };
    btnMoveUp_ = makeButton("btnMoveUp", QStringLiteral("上移"));
    btnMoveDown_ = makeButton("btnMoveDown", QStringLiteral("下移"));
    btnAdd_ = makeButton("btnAdd", QStringLiteral("添加"));
    btnDelete_ = makeButton("btnDelete", QStringLiteral("删除"));
    btnClose_ = makeButton("btnClose", QStringLiteral("取消"));
    btnOK_ = makeButton("btnOK", QStringLiteral("确定"));
    btnHelp_ = makeButton("btnHelp", QStringLiteral("帮助"));

    auto* side = new QVBoxLayout;
    side->addWidget(btnMoveUp_);
    side->addWidget(btnMoveDown_);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(sgrdDllFlt_, 1);
    middle->addLayout(side);
    auto* group = new QVBoxLayout(grpDllFlt_);
    group->addWidget(note);
    group->addLayout(middle, 1);
    group->addWidget(edtDllFilename_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAdd_);
    buttons->addWidget(btnDelete_);
    buttons->addStretch();
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnClose_);
    buttons->addWidget(btnHelp_);
    auto* root = new QVBoxLayout(this);
    root->addWidget(grpDllFlt_, 1);
    root->addLayout(buttons);

    connect(sgrdDllFlt_, &QTableWidget::cellClicked, this, [this](int row, int) { RowClicked(row); });
    // cellClicked misses keyboard movement, and this signal misses a click on the cell that is
    // already current, so both are connected. It reports row -1 when the table is emptied, which
    // RowClicked ignores.
    connect(sgrdDllFlt_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { RowClicked(row); });
    connect(btnMoveUp_, &QPushButton::clicked, this, [this] { MoveRow(-1); });
    connect(btnMoveDown_, &QPushButton::clicked, this, [this] { MoveRow(1); });
    connect(btnAdd_, &QPushButton::clicked, this, [this] { AddPlugin(); });
    connect(btnDelete_, &QPushButton::clicked, this, [this] { DeleteRow(); });
    connect(btnOK_, &QPushButton::clicked, this, [this] {
        // Nothing is written before this point, so closing with the cancel button discards every
        // change in the table.
        SaveGrid();
        accept();
    });
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::reject);
    setProperty("HelpContext", help::PluginManager);
    connect(btnHelp_, &QPushButton::clicked, this, [] { TLotControl::ShowHelp(help::PluginManager); });
}

// Only stores the number. Rows already in the table are not reloaded, and SaveGrid would write
// them to the section of the new mode.
void TfrmDllFltManage::SetMode(int mode) { mode_ = mode; }

QString TfrmDllFltManage::Section() const {
    return mode_ == 1 ? QStringLiteral("功能插件") : QStringLiteral("过滤插件");
}

QString TfrmDllFltManage::NameExport() const {
    return mode_ == 1 ? QStringLiteral("GetFuncName") : QStringLiteral("GetFilterName");
}

QString TfrmDllFltManage::FileFilter() const {
    // Shared libraries of this platform are offered beside the two names the plug-ins keep.
    return mode_ == 1 ? QStringLiteral("功能插件(*.dll);;功能插件(*.bit);;功能插件(*.so)")
                      : QStringLiteral("过滤插件(*.dll);;过滤插件(*.bit);;过滤插件(*.so)");
}

QString TfrmDllFltManage::PluginFolder() const {
    return TAppPath::Locate(mode_ == 1 ? QStringLiteral("Com\\Func\\") : QStringLiteral("Com\\Flt\\"));
}

bool TfrmDllFltManage::ReadPluginInfo(const QString& path, const QString& nameExport, TDllFltInfo& info) {
    // Clears what the caller passed in, so after a failed load only FileName is filled.
    info = TDllFltInfo();
    info.FileName = path;
    const auto module = TPluginModule::Load(path);
    if (!module) {
        TShareFunc::ShowInfoBox(QStringLiteral("过滤插件没有成功装入!\r\n") + path);
        return false;
    }
    TPluginModule::Pin(module); // the module stays for the rest of the run
    auto text = [&module](const QString& name) {
        const QByteArray symbol = name.toLatin1();
        auto fn = reinterpret_cast<dv_get_text_fn>(module->resolve(symbol.constData()));
        // A missing export gives an empty text instead of an error. For the name this makes
        // AddPluginFile refuse the file; version and author may stay empty.
        return fn ? OneLine(TDllFilterBase::FromPlugin(fn())) : QString();
    };
    info.Name = text(nameExport.isEmpty() ? QStringLiteral("GetFilterName") : nameExport).trimmed();
    // A name is a key of the settings file: it must be able to stand as one.
    if (info.Name.contains(u'=') || info.Name.startsWith(u'[')) info.Name.clear();
    // A separator inside a plug-in's text gets a space, so "1&_&2" is stored as "1&_ &2" and
    // LoadGrid does not split it.
    info.Version = text(QStringLiteral("GetVersion")).replace(kSep, QStringLiteral("&_ &"));
    info.Author = text(QStringLiteral("GetAuthor")).replace(kSep, QStringLiteral("&_ &"));
    return true;
}

QString TfrmDllFltManage::StoredPath(const QString& path) {
    const QString p = path.trimmed();
    // A path that is already relative is returned trimmed, so storing a loaded row again does not
    // change its path.
    if (!IsAbsolutePluginPath(p)) return p;
    const QString folder = QDir::cleanPath(TAppPath::ProgramFolder());
    // Both sides are brought to forward slashes and cleaned of ".." parts before they are
    // compared; otherwise a path that climbs out of the folder could look as if it were inside.
    const QString file = QDir::cleanPath(QDir::fromNativeSeparators(p));
    // Inside means below the folder, not a name that merely begins with the folder's text.
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    // With the folder /opt/app, the file /opt/app/Com/Flt/a.so is stored as Com/Flt/a.so.
    if (file.startsWith(prefix)) return file.mid(prefix.size());
    return p;
}

QString TfrmDllFltManage::RegistrationValue(const TDllFltInfo& info) {
    // The order version, author, path is fixed, because LoadGrid reads the parts by position.
    return info.Version + kSep + info.Author + kSep + StoredPath(info.FileName);
}

QString TfrmDllFltManage::AbsolutePath(const QString& stored) {
    const QString p = stored.trimmed();
    // An empty path stays empty instead of turning into the program folder.
    if (p.isEmpty() || IsAbsolutePluginPath(p)) return p;
    return TAppPath::Locate(p);
}

void TfrmDllFltManage::addRow(const TDllFltInfo& info) {
    const int row = sgrdDllFlt_->rowCount();
    sgrdDllFlt_->insertRow(row);
    const QString cells[4] = {info.Name, info.Version, info.Author, info.FileName};
    // The table takes ownership of the items.
    for (int c = 0; c < 4; ++c) sgrdDllFlt_->setItem(row, c, new QTableWidgetItem(cells[c]));
}

void TfrmDllFltManage::selectRow(int row) {
    if (row < 0 || row >= sgrdDllFlt_->rowCount()) return;
    sgrdDllFlt_->setCurrentCell(row, ColName);
    sgrdDllFlt_->selectRow(row);
    // Called directly because setCurrentCell signals nothing when the current cell stays the same,
    // as can happen after a deletion. The path line would then still show the old row.
    RowClicked(row);
}

void TfrmDllFltManage::LoadGrid() {
    sgrdDllFlt_->setRowCount(0);
    edtDllFilename_->clear();
    auto ini = Settings();
    QStringList keys;
    ini->ReadSection(Section(), keys);
    for (const QString& key : keys) {
        const QStringList parts = ini->ReadString(Section(), key, QString()).split(kSep);
        TDllFltInfo info;
        info.Name = key;
        // value() returns an empty text for a missing part, so a shortened registration still
        // gives a row.
        info.Version = parts.value(0);
        info.Author = parts.value(1);
        info.FileName = parts.value(2);
        addRow(info);
    }
    if (sgrdDllFlt_->rowCount() > 0) selectRow(0);
}

void TfrmDllFltManage::SaveGrid() {
    auto ini = Settings();
    try {
        // Erasing the section first removes deleted plug-ins and lets the rest be written in table
        // order, which is how a move takes effect.
        ini->EraseSection(Section());
        for (int row = 0; row < sgrdDllFlt_->rowCount(); ++row) {
            TDllFltInfo info;
            info.Name = Cell(sgrdDllFlt_, row, ColName);
            // The name is the key of the settings line, so a row without one cannot be stored.
            if (info.Name.isEmpty()) continue;
            info.Version = Cell(sgrdDllFlt_, row, ColVersion);
            info.Author = Cell(sgrdDllFlt_, row, ColAuthor);
            // This may be a relative path from LoadGrid or an absolute one just picked;
            // RegistrationValue brings both to the stored form.
            info.FileName = Cell(sgrdDllFlt_, row, ColFile);
            ini->WriteString(Section(), info.Name, RegistrationValue(info));
        }
    } catch (const EFileError& e) {
        TShareFunc::ShowErrorBox(e.Message());
    }
}

void TfrmDllFltManage::RowClicked(int row) {
    if (row < 0 || row >= sgrdDllFlt_->rowCount()) return;
    edtDllFilename_->setText(AbsolutePath(Cell(sgrdDllFlt_, row, ColFile)));
}

bool TfrmDllFltManage::AddPlugin() {
    ModalRequest r;
    r.kind = ModalKind::OpenFile;
    r.filter = FileFilter();
    r.folder = PluginFolder();
    QDir().mkpath(r.folder); // the plug-ins' own folder, where the dialog opens
    const QString path = TModalSeam::Ask(r).text;
    if (path.isEmpty()) return false;
    return AddPluginFile(path);
}

bool TfrmDllFltManage::AddPluginFile(const QString& path) {
    TDllFltInfo info;
    // ReadPluginInfo has already told the user about a failed load, so no second message follows.
    if (!ReadPluginInfo(path, NameExport(), info)) return false;
    if (info.Name.isEmpty()) {
        TShareFunc::ShowInfoBox(QStringLiteral("对不起，您所选择的不是正确的过滤插件文件！"));
        return false;
    }
    addRow(info);
    selectRow(sgrdDllFlt_->rowCount() - 1);
    return true;
}

void TfrmDllFltManage::DeleteRow() {
    const int row = sgrdDllFlt_->currentRow();
    if (row < 0 || row >= sgrdDllFlt_->rowCount()) return;
    sgrdDllFlt_->removeRow(row);
    // After the removal the same index holds the next row. If the last of three rows was deleted,
    // min(2, 1) selects the new last row.
    if (sgrdDllFlt_->rowCount() == 0) edtDllFilename_->clear();
    else selectRow(std::min(row, sgrdDllFlt_->rowCount() - 1));
}

void TfrmDllFltManage::MoveRow(int delta) {
    const int row = sgrdDllFlt_->currentRow();
    const int other = row + delta;
    // The test of row is needed beside that of other: with no current row, -1 + 1 would give the
    // valid row 0.
    if (row < 0 || other < 0 || other >= sgrdDllFlt_->rowCount()) return;
    for (int c = 0; c < sgrdDllFlt_->columnCount(); ++c) {
        // takeItem hands the item over without deleting it. Both have to be taken before either is
        // set, because setItem deletes the item it replaces. The loop includes the hidden path
        // column.
        QTableWidgetItem* a = sgrdDllFlt_->takeItem(row, c);
        QTableWidgetItem* b = sgrdDllFlt_->takeItem(other, c);
        sgrdDllFlt_->setItem(row, c, b);
        sgrdDllFlt_->setItem(other, c, a);
    }
    selectRow(other);
}

int TfrmDllFltManage::Execute(int mode, QWidget* parent) {
    // The form lives on the stack and is destroyed on return; the result is that of the modal run.
    TfrmDllFltManage form(parent);
    form.SetMode(mode);
    form.LoadGrid();
    return TModalSeam::Exec(&form);
}

} // namespace dv
