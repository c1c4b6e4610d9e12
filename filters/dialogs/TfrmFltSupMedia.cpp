/*
 * Edits a list of media bets kept as text lines in FLines. A line begins with a check mark and one
 * more character, followed by name, compound, hit range, tolerance range and operation, separated
 * by bars. LineData cuts these lines into table cells, while buttons and menus change the text
 * through the shared media functions and then call Refresh. In batch modify mode a changed range
 * or operation goes straight into the selected lines, and FFilling blocks this while
 * LineToControls fills the controls. A separate page runs a list of saved filter files as one set.
 */
#include "TfrmFltSupMedia.h"

#include "TSupMTFilter.h"
#include "TfraChipBase.h"
#include "TfrmStat310.h"
#include "TfrmSupFltShotSet.h"
#include "unt_AChipFunc.h"
#include "unt_AppPath.h"
#include "unt_CatalogueDialogs.h"
#include "unt_CatalogueLines.h"
#include "unt_ExtIniFile.h"
#include "unt_FileError.h"
#include "unt_FilterFactory.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_LotteryVar.h"
#include "unt_MediaTemplates.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"
#include "unt_SsqShare.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace dv {
namespace {
// These two words are stored in the lines, and LineToControls compares with the first. The caption
// of the delete button is a different word, so the stored text must not be taken from the
// captions.
const QString kKeep = QStringLiteral("保留");
const QString kDelete = QStringLiteral("删除");

// The shared settings object is used when it is set; otherwise the application settings take its
// place.
std::shared_ptr<TExtIniFile> settings() { return IniFile ? IniFile : TExtIniFile::AppSettings(); }

// The folder is created on demand so that the file dialogs have a place to open. mkpath does
// nothing when it already exists.
QString mediaFolder() {
    const QString dir = TAppPath::Resolve(QStringLiteral("data/mt"));
    QDir().mkpath(dir);
    return dir;
}

// Creates a named action. Without a key it is reached through its menu alone; without a menu, as
// for actValidate, it is reached through its key alone.
QAction* action(QWidget* owner, QMenu* menu, const char* name, const QString& text, const QKeySequence& key = {}) {
    auto* a = new QAction(text, owner);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        // The keys work wherever the focus is in the window.
        owner->addAction(a);
    }
    if (menu) menu->addAction(a);
    return a;
}
} // namespace

// These are suggestions for the name list. The combo is editable, so other names can be typed and
// loaded lines can bring their own.
QStringList TfrmFltSupMedia::DefaultMediaNames() {
    return {QStringLiteral("体坛周报"), QStringLiteral("足彩310"),   QStringLiteral("南方体育"),
            QStringLiteral("球报球经"), QStringLiteral("体坛导报"),   QStringLiteral("中国足球报"),
            QStringLiteral("中国体彩网"), QStringLiteral("体育时报"), QStringLiteral("羊城体育"),
            QStringLiteral("新世纪体育")};
}

TfrmFltSupMedia::TfrmFltSupMedia(QWidget* parent) : TfrmSupFltBase2(parent) {
    setObjectName(QStringLiteral("frmFltSupMedia"));
    setWindowTitle(QStringLiteral("超级媒体过滤"));
    // The plain title is kept because ShowFileInCaption later writes a file path behind it.
    DesignCaption = windowTitle();
    setSizeGripEnabled(true);
    HelpContext = help::SupMedia;
    ShowSuperRange(true);
    btnHisFlt->setVisible(true);
    // The order of the columns is tied to LineData: columns 1 to 5 show the line's fields 0 to 4,
    // and column 6 is calculated. A column added or moved here needs the same change there and in
    // the widths below.
    SetColumns({QStringLiteral("选择"), QStringLiteral("媒体名称"), QStringLiteral("推荐投注"), QStringLiteral("匹配范围"),
                QStringLiteral("容错范围"), QStringLiteral("操作"), QStringLiteral("注数")});
    lvwFilter->setAlternatingRowColors(false);
    // grid lines between the cells
    lvwFilter->setStyleSheet(QStringLiteral(
        "QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"
        "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
    BuildEditor();
    BuildBatchPage();
    const int widths[] = {48, 96, 300, 70, 70, 48, 60};
    for (int c = 0; c < 7; ++c) lvwFilter->header()->resizeSection(c, widths[c]);
    resize(940, 760);
}

// Builds the menu bar, the compound frame and the condition controls. The signals are connected at
// the very end, so setting the defaults does not yet run BatchChange.
void TfrmFltSupMedia::BuildEditor() {
    auto* editor = new QWidget;
    auto* lay = new QVBoxLayout(editor);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(editor);
    BuildMenus(bar);
    lay->addWidget(bar);

    grpCondSet = new QGroupBox(QStringLiteral("[条件设置]"), editor);
    grpCondSet->setObjectName(QStringLiteral("grpCondSet"));
    auto* cond = new QHBoxLayout(grpCondSet);
    grpChip = new QGroupBox(QStringLiteral("媒体复式"), grpCondSet);
    grpChip->setObjectName(QStringLiteral("grpChip"));
    fraChip = TFltDialogHooks::CreateChipFrame(grpChip);
    fraChip->setObjectName(QStringLiteral("fraChip"));
    fraChip->InitFrame(CurIssue);
    (new QVBoxLayout(grpChip))->addWidget(fraChip);
    cond->addWidget(grpChip, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(TCatalogueDialogs::Label(grpCondSet, QStringLiteral("[媒体名称]")));
    cbxMTName = TCatalogueDialogs::Combo(grpCondSet, "cbxMTName", DefaultMediaNames());
    cbxMTName->setEditable(true);
    side->addWidget(cbxMTName);
    side->addSpacing(6);
    side->addWidget(TCatalogueDialogs::Label(grpCondSet, QStringLiteral("符合命中场数范围的注")));
    // The items are 0 to 7 in order, so the index of an item equals its value. LineToControls
    // relies on this when it sets an index from a number in the line.
    const QStringList items = TCatalogueDialogs::NumberItems(0, 7);
    cbxZJNumMin = TCatalogueDialogs::Combo(grpCondSet, "cbxZJNumMin", items, QStringLiteral("2"));
    cbxZJNumMax = TCatalogueDialogs::Combo(grpCondSet, "cbxZJNumMax", items, QStringLiteral("4"));
    cbxZJErrorMin = TCatalogueDialogs::Combo(grpCondSet, "cbxZJErrorMin", items, QStringLiteral("0"));
    cbxZJErrorMax = TCatalogueDialogs::Combo(grpCondSet, "cbxZJErrorMax", items, QStringLiteral("6"));
    auto rangeRow = [&](QComboBox* a, const QString& text, QComboBox* b) {
        auto* row = new QHBoxLayout;
        row->addWidget(a);
        row->addWidget(TCatalogueDialogs::Label(grpCondSet, text));
        row->addWidget(b);
        row->addStretch();
        side->addLayout(row);
    };
    rangeRow(cbxZJNumMin, QStringLiteral("≤命中场数≤"), cbxZJNumMax);
    rangeRow(cbxZJErrorMin, QStringLiteral("≤容错场数≤"), cbxZJErrorMax);
    auto* grpMode = new QGroupBox(QStringLiteral("[过滤操作]"), grpCondSet);
    auto* modeRow = new QHBoxLayout(grpMode);
    rdbKeep = TCatalogueDialogs::Radio(grpMode, "rdbKeep", QStringLiteral("保留"));
    rdbKeep->setToolTip(kKeep);
    rdbDelete = TCatalogueDialogs::Radio(grpMode, "rdbDelete", QStringLiteral("滤除"));
    rdbDelete->setToolTip(kDelete);
    rdbKeep->setChecked(true);
    modeRow->addWidget(rdbKeep);
    modeRow->addWidget(rdbDelete);
    side->addWidget(grpMode);
    auto* grpEdit = new QGroupBox(QStringLiteral("[编辑模式]"), grpCondSet);
    auto* editRow = new QHBoxLayout(grpEdit);
    rdbEditMod = TCatalogueDialogs::Radio(grpEdit, "rdbEditMod", QStringLiteral("普通模式"));
    rdbModifyMod = TCatalogueDialogs::Radio(grpEdit, "rdbModifyMod", QStringLiteral("批量修改"));
    // Batch modify is the starting mode. showEvent replaces it with the stored one if there is
    // any.
    rdbModifyMod->setChecked(true);
    editRow->addWidget(rdbEditMod);
    editRow->addWidget(rdbModifyMod);
    side->addWidget(grpEdit);
    side->addStretch();
    cond->addLayout(side);
    lay->addWidget(grpCondSet);
    SetEditor(editor);

    // Each combo is paired with the part of the line it controls, so one handler serves the four
    // bounds. The lambda copies the part, as the loop variable is gone by the time the signal
    // comes.
    const std::pair<QComboBox*, TMediaLines::TPart> parts[] = {{cbxZJNumMin, TMediaLines::HitMin},
                                                                {cbxZJNumMax, TMediaLines::HitMax},
                                                                {cbxZJErrorMin, TMediaLines::TolMin},
                                                                {cbxZJErrorMax, TMediaLines::TolMax}};
    for (const auto& [combo, part] : parts)
        connect(combo, &QComboBox::currentIndexChanged, this, [this, p = part] { BatchChange(p); });
    // The two operation buttons exclude each other, so the toggle of one reports a change in
    // either direction. Connecting both would write the same change twice.
    connect(rdbKeep, &QRadioButton::toggled, this, [this] { BatchChange(TMediaLines::ModePart); });
}

void TfrmFltSupMedia::BuildMenus(QWidget* host) {
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    // Makes a button that opens a menu. The menu is returned through the reference so that the
    // caller can fill it, and it belongs to the button.
    auto menuButton = [&](const char* name, const QString& text, QMenu*& menu) {
        QPushButton* b = TCatalogueDialogs::Button(host, name, text);
        menu = new QMenu(b);
        b->setMenu(menu);
        row->addWidget(b);
        return b;
    };
    QMenu* mImport = nullptr;
    QMenu* mExport = nullptr;
    QMenu* mOperate = nullptr;
    btnImport = menuButton("btnImport", QStringLiteral("导入"), mImport);
    btnExport = menuButton("btnExport", QStringLiteral("导出"), mExport);
    btnOperate = menuButton("btnOperate", QStringLiteral("操作"), mOperate);
    mnuImportFile = action(this, mImport, "mnuImportFile", QStringLiteral("从文件导入"), QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuImportDb = action(this, mImport, "mnuImportDb", QStringLiteral("从数据库导入"));
    mnuImportHistory = action(this, mImport, "mnuImportHistory", QStringLiteral("导入历史开奖记录"));
    mnuSaveFile = action(this, mExport, "mnuSaveFile", QStringLiteral("保存到文件"), QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSaveDb = action(this, mExport, "mnuSaveDb", QStringLiteral("保存到数据库"));

    mnuCheckAll = action(this, mOperate, "mnuCheckAll", QStringLiteral("选择全部"));
    mnuUncheckAll = action(this, mOperate, "mnuUncheckAll", QStringLiteral("全部取消选择"));
    mnuInvertCheck = action(this, mOperate, "mnuInvertCheck", QStringLiteral("反向选择"));
    mOperate->addSeparator();
    mnuSelectAll = action(this, mOperate, "mnuSelectAll", QStringLiteral("选中全部"), QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuDeleteSelected = action(this, mOperate, "mnuDeleteSelected", QStringLiteral("删除选中媒体"), QKeySequence(Qt::CTRL | Qt::Key_D));
    mnuDeleteAll = action(this, mOperate, "mnuDeleteAll", QStringLiteral("删除全部媒体"));
    mnuDeleteBacks = action(this, mOperate, "mnuDeleteBacks", QStringLiteral("删除全部蓝球"));
    mOperate->addSeparator();
    mnuShotSet = action(this, mOperate, "mnuShotSet", QStringLiteral("批量条件设置"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    const QString shiftTexts[4] = {QStringLiteral("下限加1"), QStringLiteral("下限减1"), QStringLiteral("上限加1"),
                                   QStringLiteral("上限减1")};
    const QKeySequence keys[2][4] = {
        {QKeySequence(Qt::CTRL | Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_F3),
         QKeySequence(Qt::CTRL | Qt::Key_F4)},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B),
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D)}};
    const char* names[2][4] = {{"mnuHitMinUp", "mnuHitMinDown", "mnuHitMaxUp", "mnuHitMaxDown"},
                               {"mnuTolMinUp", "mnuTolMinDown", "mnuTolMaxUp", "mnuTolMaxDown"}};
    const QString subs[2] = {QStringLiteral("匹配场数范围"), QStringLiteral("容错场数范围")};
    for (int r = 0; r < 2; ++r) {
        QMenu* sub = mOperate->addMenu(subs[r]);
        for (int k = 0; k < 4; ++k) {
            mnuShift[r][k] = action(this, sub, names[r][k], shiftTexts[k], keys[r][k]);
            // The position k encodes bound and direction: 0 and 1 move the lower bound up and
            // down, 2 and 3 the upper one. Row r chooses hits or tolerance, so r = 1 and k = 3
            // lowers the upper tolerance bound by 1. The texts, names and keys above must keep
            // this order.
            const TMediaLines::TPart part = r == 0 ? (k < 2 ? TMediaLines::HitMin : TMediaLines::HitMax)
                                                   : (k < 2 ? TMediaLines::TolMin : TMediaLines::TolMax);
            const int delta = (k % 2 == 0) ? 1 : -1;
            connect(mnuShift[r][k], &QAction::triggered, this, [this, part, delta] { ShiftBoundClick(part, delta); });
        }
    }
    mOperate->addSeparator();
    mnuSortByCount = action(this, mOperate, "mnuSortByCount", QStringLiteral("按投注大小排序"));
    mnuSortByName = action(this, mOperate, "mnuSortByName", QStringLiteral("按媒体名称排序"));

    btnValidate = TCatalogueDialogs::Button(host, "btnValidate", QStringLiteral("过滤条件验证"));
    // A hidden action carries the shortcut of the validate button. Both run the same check with
    // the success message switched on.
    actValidate = action(this, nullptr, "actValidate", QStringLiteral("过滤条件验证"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    btnApplyMod = TCatalogueDialogs::Button(host, "btnApplyMod", QStringLiteral("应用过滤模板"));
    btnImportMod = TCatalogueDialogs::Button(host, "btnImportMod", QStringLiteral("导入过滤模板"));
    btnExportMod = TCatalogueDialogs::Button(host, "btnExportMod", QStringLiteral("导出过滤模板"));
    btnCodeStat = TCatalogueDialogs::Button(host, "btnCodeStat", QStringLiteral("媒体号码统计"));
    btnResultStat = TCatalogueDialogs::Button(host, "btnResultStat", QStringLiteral("结果统计"));
    row->addSpacing(8);
    for (QPushButton* b : {btnValidate, btnApplyMod, btnImportMod, btnExportMod, btnCodeStat, btnResultStat}) row->addWidget(b);
    row->addStretch();

    connect(mnuImportFile, &QAction::triggered, this, &TfrmFltSupMedia::ImportFileClick);
    connect(mnuImportDb, &QAction::triggered, this, &TfrmFltSupMedia::ImportDbClick);
    connect(mnuImportHistory, &QAction::triggered, this, &TfrmFltSupMedia::ImportHistoryClick);
    connect(mnuSaveFile, &QAction::triggered, this, &TfrmFltSupMedia::SaveFileClick);
    connect(mnuSaveDb, &QAction::triggered, this, &TfrmFltSupMedia::SaveDbClick);
    connect(mnuCheckAll, &QAction::triggered, this, [this] { SetAllChecks(true); });
    connect(mnuUncheckAll, &QAction::triggered, this, [this] { SetAllChecks(false); });
    connect(mnuInvertCheck, &QAction::triggered, this, &TfrmFltSupMedia::InvertChecksClick);
    connect(mnuSelectAll, &QAction::triggered, this, &TfrmFltSupMedia::SelectAllRows);
    connect(mnuDeleteSelected, &QAction::triggered, this, &TfrmFltSupMedia::btnDeleteClick);
    connect(mnuDeleteAll, &QAction::triggered, this, &TfrmFltSupMedia::btnDeleteAllClick);
    connect(mnuDeleteBacks, &QAction::triggered, this, &TfrmFltSupMedia::DeleteBacksClick);
    connect(mnuShotSet, &QAction::triggered, this, &TfrmFltSupMedia::ShotSetClick);
    connect(mnuSortByCount, &QAction::triggered, this, &TfrmFltSupMedia::SortByCountClick);
    connect(mnuSortByName, &QAction::triggered, this, &TfrmFltSupMedia::SortByNameClick);
    connect(btnValidate, &QPushButton::clicked, this, [this] { ValidateConditions(true); });
    connect(actValidate, &QAction::triggered, this, [this] { ValidateConditions(true); });
    connect(btnApplyMod, &QPushButton::clicked, this, &TfrmFltSupMedia::ApplyTemplateClick);
    connect(btnImportMod, &QPushButton::clicked, this, &TfrmFltSupMedia::ImportTemplateClick);
    connect(btnExportMod, &QPushButton::clicked, this, &TfrmFltSupMedia::ExportTemplateClick);
    connect(btnCodeStat, &QPushButton::clicked, this, &TfrmFltSupMedia::CodeStatClick);
    connect(btnResultStat, &QPushButton::clicked, this, &TfrmFltSupMedia::ResultStatClick);
}

// Adds the page for filter files and a button panel of its own. The panel sits in the dialog's
// layout, outside the page, and starts hidden; PageChanged shows it in place of the normal tool
// panel.
void TfrmFltSupMedia::BuildBatchPage() {
    tabBatch = new QWidget(pageFlt);
    tabBatch->setObjectName(QStringLiteral("tabBatch"));
    auto* lay = new QHBoxLayout(tabBatch);
    auto* left = new QVBoxLayout;
    left->addWidget(TCatalogueDialogs::Label(tabBatch, QStringLiteral("超级媒体过滤文件：")));
    lstFltFiles = new QListWidget(tabBatch);
    lstFltFiles->setObjectName(QStringLiteral("lstFltFiles"));
    lstFltFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    left->addWidget(lstFltFiles, 1);
    lay->addLayout(left, 3);
    lblBatchSteps = TCatalogueDialogs::Label(tabBatch,
                                             QStringLiteral("[批量超级媒体过滤操作步骤]\n\n1、生成超级媒体过滤文件；\n"
                                                            "2、将需要进行过滤的超级媒体过滤文件添加到左边的列表框；\n"
                                                            "3、执行过滤操作。"),
                                             "lblBatchSteps");
    lblBatchSteps->setWordWrap(true);
    lblBatchSteps->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lay->addWidget(lblBatchSteps, 2);
    pageFlt->insertTab(2, tabBatch, QStringLiteral(" 批量媒体过滤 "));

    pnlBatch = new QFrame(this);
    pnlBatch->setObjectName(QStringLiteral("pnlBatch"));
    auto* row = new QHBoxLayout(pnlBatch);
    row->setContentsMargins(4, 4, 4, 4);
    btnAddFile = TCatalogueDialogs::Button(pnlBatch, "btnAddFile", QStringLiteral("添加文件"));
    btnDeleteFile = TCatalogueDialogs::Button(pnlBatch, "btnDeleteFile", QStringLiteral("删除文件"));
    btnClearFile = TCatalogueDialogs::Button(pnlBatch, "btnClearFile", QStringLiteral("清空文件"));
    btnFileList = TCatalogueDialogs::Button(pnlBatch, "btnFileList", QStringLiteral("操作列表"));
    auto* listMenu = new QMenu(btnFileList);
    btnFileList->setMenu(listMenu);
    mnuSaveList = action(this, listMenu, "mnuSaveList", QStringLiteral("保存条件"));
    mnuLoadList = action(this, listMenu, "mnuLoadList", QStringLiteral("导入条件"));
    chkBatErr = new QCheckBox(pnlBatch);
    chkBatErr->setObjectName(QStringLiteral("chkBatErr"));
    // The limits start disabled and follow the check box connected below. Their values remain
    // while disabled, so BatchFilterClick must look at the check box before it uses them.
    auto spin = [this](const char* name) {
        auto* s = new QSpinBox(pnlBatch);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, 100000);
        s->setEnabled(false);
        s->setMinimumWidth(64);
        return s;
    };
    edtBatErr1 = spin("edtBatErr1");
    edtBatErr2 = spin("edtBatErr2");
    btnBatFilter = TCatalogueDialogs::Button(pnlBatch, "btnBatFilter", QStringLiteral("过 滤"));
    btnBatClose = TCatalogueDialogs::Button(pnlBatch, "btnBatClose", QStringLiteral("关 闭"));
    for (QPushButton* b : {btnAddFile, btnDeleteFile, btnClearFile, btnFileList}) row->addWidget(b);
    row->addSpacing(12);
    row->addWidget(chkBatErr);
    row->addWidget(edtBatErr1);
    row->addWidget(TCatalogueDialogs::Label(pnlBatch, QStringLiteral("≤本级容错≤")));
    row->addWidget(edtBatErr2);
    row->addStretch();
    row->addWidget(btnBatFilter);
    row->addWidget(btnBatClose);
    layout()->addWidget(pnlBatch);
    pnlBatch->setVisible(false);

    connect(chkBatErr, &QCheckBox::toggled, this, [this](bool on) {
        edtBatErr1->setEnabled(on);
        edtBatErr2->setEnabled(on);
    });
    connect(btnAddFile, &QPushButton::clicked, this, &TfrmFltSupMedia::AddFilesClick);
    connect(btnDeleteFile, &QPushButton::clicked, this, &TfrmFltSupMedia::DeleteFilesClick);
    connect(btnClearFile, &QPushButton::clicked, this, &TfrmFltSupMedia::ClearFilesClick);
    connect(mnuSaveList, &QAction::triggered, this, &TfrmFltSupMedia::SaveFileListClick);
    connect(mnuLoadList, &QAction::triggered, this, &TfrmFltSupMedia::LoadFileListClick);
    connect(btnBatFilter, &QPushButton::clicked, this, [this] { BatchFilterClick(); });
    connect(btnBatClose, &QPushButton::clicked, this, &TfrmFltSupMedia::btnCloseClick);
    connect(pageFlt, &QTabWidget::currentChanged, this, &TfrmFltSupMedia::PageChanged);
}

// The two panels exclude each other, so the normal buttons cannot be pressed while the file page
// is open. The page is compared by its widget, which still works if tabs are added or moved.
void TfrmFltSupMedia::PageChanged(int index) {
    const bool batch = pageFlt->widget(index) == tabBatch;
    pnlBatch->setVisible(batch);
    pnlTool->setVisible(!batch);
}

// The missing modify key defaults to the opposite of the edit key. Normal mode is chosen when edit
// is stored as true and modify as false; other combinations, such as both false, give batch
// modify. If the settings cannot be read, the current mode stays.
void TfrmFltSupMedia::showEvent(QShowEvent* event) {
    TfrmSupFltBase2::showEvent(event);
    try {
        const bool edit = settings()->ReadBool(SettingsSection(), QStringLiteral("rdbEditMod"), false);
        const bool modify = settings()->ReadBool(SettingsSection(), QStringLiteral("rdbModifyMod"), !edit);
        (modify || !edit ? rdbModifyMod : rdbEditMod)->setChecked(true);
    } catch (const EFileError&) {
    }
}

// Accepting and rejecting a dialog both end in done, so the edit mode is saved after a cancel too.
// A write error is swallowed so that it cannot keep the window from closing.
void TfrmFltSupMedia::done(int result) {
    try {
        settings()->WriteBool(SettingsSection(), QStringLiteral("rdbEditMod"), rdbEditMod->isChecked());
        settings()->WriteBool(SettingsSection(), QStringLiteral("rdbModifyMod"), rdbModifyMod->isChecked());
    } catch (const EFileError&) {
        // the mode is only a convenience
    }
    TfrmSupFltBase2::done(result);
}

// ---- lines --------------------------------------------------------------------------------------

int TfrmFltSupMedia::ComboValue(const QComboBox* combo) {
    // Returns -1 for a text that is not a number, for example when a combo has no choice. The
    // valid items begin at 0, so callers can test for a negative value.
    int32_t v = 0;
    return ParseInt32(combo->currentText(), v) ? v : -1;
}

// Collects what is common to a group of lines and leaves name and compound empty. ControlsToLine
// fills in these two itself, while the imports hand the result on so that new lines start with the
// ranges and operation now shown.
TMediaSetList TfrmFltSupMedia::ControlRanges() const {
    TMediaSetList m;
    m.MediaName.clear();
    m.Compound.clear();
    m.HitRange = cbxZJNumMin->currentText() + u'-' + cbxZJNumMax->currentText();
    m.TolRange = cbxZJErrorMin->currentText() + u'-' + cbxZJErrorMax->currentText();
    m.Mode = rdbDelete->isChecked() ? kDelete : kKeep;
    return m;
}

// Checks the name, then the compound, then the ranges, and returns an empty text at the first
// fault. The list is not touched here.
QString TfrmFltSupMedia::ControlsToLine() {
    const QString name = cbxMTName->currentText().trimmed();
    // A name holding a field or line separator would break the line (and the templates).
    if (const QString fault = TMediaTemplates::NameFault(name); !fault.isEmpty()) {
        TShareFunc::ShowWarningBox(TMediaTemplates::BadMediaNameText(fault), this);
        cbxMTName->setFocus();
        return {};
    }
    const QString chip = fraChip->GetChipText().trimmed();
    uint64_t mask = 0;
    QString why;
    // BetMask gives its reason in why, which is shown for an unreadable compound. An empty one has
    // its own message and skips the call.
    if (chip.isEmpty() || !TCatalogueLines::BetMask(chip, mask, why)) {
        TShareFunc::ShowWarningBox(chip.isEmpty() ? NoCompoundText() : why, this);
        return {};
    }
    // The negative values are tested first, so CheckRange does not get the -1 of a combo without a
    // choice.
    const int v[4] = {ComboValue(cbxZJNumMin), ComboValue(cbxZJNumMax), ComboValue(cbxZJErrorMin), ComboValue(cbxZJErrorMax)};
    if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0 || !CheckRange(v[0], v[1], true) || !CheckRange(v[2], v[3], true))
        return {};
    TMediaSetList m = ControlRanges();
    m.MediaName = name;
    m.Compound = chip;
    return TMediaFiles::SupMediaLine(m);
}

void TfrmFltSupMedia::LineToControls(const QString& line) {
    // The first two characters hold the check mark and its separator and are skipped; at most 200
    // characters after them are read. A|01 02|2-4|0-6|保留 then gives five fields. At least four are
    // needed, since the code below reads fields 0 to 3 directly.
    const QStringList f = line.mid(2, 200).split(u'|');
    if (f.size() <= 3) return;
    // Setting a combo or radio button fires the same signals as a change by the user. Without this
    // flag BatchChange would write the half-filled controls into the selected lines.
    FFilling = true;
    cbxMTName->setCurrentText(f[0]);
    // A line without a compound (from a template) leaves no numbers of another line behind.
    if (!fraChip->SetChipText(f[1])) fraChip->ClearAll();
    // Turns one side of a range such as 2-4 into a combo index: part 0 gives 2 and part 1 gives 4.
    // A missing, unreadable or too large number gives -1, which empties the combo instead of
    // showing the value of an earlier line.
    auto indexOf = [](const QString& range, int part) {
        int32_t v = -1;
        if (!ParseInt32(range.section(u'-', part, part), v) || v < 0 || v > 7) return -1;
        return int(v);
    };
    cbxZJNumMin->setCurrentIndex(indexOf(f[2], 0));
    cbxZJNumMax->setCurrentIndex(indexOf(f[2], 1));
    cbxZJErrorMin->setCurrentIndex(indexOf(f[3], 0));
    cbxZJErrorMax->setCurrentIndex(indexOf(f[3], 1));
    // Only the exact keep word selects keep. Another word or a missing fifth field selects delete.
    const bool keep = f.value(4).trimmed() == kKeep;
    rdbKeep->setChecked(keep);
    rdbDelete->setChecked(!keep);
    FFilling = false;
}

// Supplies the table cells straight from the text, so there is no second copy to keep in step with
// FLines. Column 0 gives the mark and the check state; the other columns answer for display and
// tooltip, which lets a cut-off compound be read in full.
QVariant TfrmFltSupMedia::LineData(int row, int column, int role) const {
    if (row < 0 || row >= FLines.size()) return {};
    const QString& line = FLines[row];
    if (column == 0) {
        if (role == Qt::DisplayRole) return line.trimmed().left(1);
        if (role == Qt::CheckStateRole) return TMediaLines::IsChecked(line) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const QStringList f = line.mid(2, 200).split(u'|');
    // Column 1 is field 0, the name, and column 5 is field 4, the operation. value gives an empty
    // text when a short line lacks the field.
    if (column <= 5) return f.value(column - 1);
    try {
        // The number of bets is counted from the compound when the cell is asked for. A compound
        // that cannot be counted throws, and the question mark keeps the exception out of the
        // table view.
        return TAChipFunc::GetStrChipCount(f.value(1).trimmed());
    } catch (const std::exception&) {
        return QStringLiteral("?");
    }
}

// Reports false for a row outside the list and for an empty line, which has no mark to change.
// Otherwise the mark is changed in the text itself.
bool TfrmFltSupMedia::SetLineCheck(int row, bool checked) {
    if (row < 0 || row >= FLines.size() || FLines[row].isEmpty()) return false;
    TMediaLines::SetCheck(FLines[row], checked);
    return true;
}

std::unique_ptr<TFilter> TfrmFltSupMedia::CreateFilter() { return std::make_unique<TSupMTFilter>(); }

// Writes one changed control into the selected lines and leaves their other parts alone. If rows 2
// and 5 are selected and the lower hit bound goes from 2 to 3, both get 3 there and keep their own
// upper bounds. Nothing happens in normal mode, without a selection or while a line is being
// loaded.
void TfrmFltSupMedia::BatchChange(TMediaLines::TPart part) {
    if (FFilling || !rdbModifyMod->isChecked()) return;
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty()) return;
    int value = 0;
    switch (part) {
    case TMediaLines::HitMin: value = ComboValue(cbxZJNumMin); break;
    case TMediaLines::HitMax: value = ComboValue(cbxZJNumMax); break;
    case TMediaLines::TolMin: value = ComboValue(cbxZJErrorMin); break;
    case TMediaLines::TolMax: value = ComboValue(cbxZJErrorMax); break;
    case TMediaLines::ModePart: value = rdbDelete->isChecked() ? 1 : 0; break;
    }
    // A combo without a choice gives -1, which must not get into the lines.
    if (value < 0) return;
    TMediaLines::SetPart(FLines, rows, part, value);
    Refresh(-1, true);
}

QStringList TfrmFltSupMedia::Compounds() const {
    QStringList out;
    // Skips the same two leading characters as the other readers and takes field 1. Each line
    // gives one entry, whether it is checked or not, and the entry is empty when the line has no
    // compound.
    for (const QString& l : FLines) out << l.mid(2, 200).section(u'|', 1, 1).trimmed();
    return out;
}

void TfrmFltSupMedia::ShowFileInCaption(const QString& path) {
    // Starting from DesignCaption makes a second file replace the path of the first instead of
    // being added behind it.
    setWindowTitle(DesignCaption + u'(' + QDir::toNativeSeparators(path) + u')');
}

// ---- menus and buttons --------------------------------------------------------------------------

bool TfrmFltSupMedia::ValidateConditions(bool showSuccess) {
    // Validate returns the reasons and sets first to a row to show, so -1 stays when it names
    // none.
    int first = -1;
    QStringList reasons;
    {
        const TFitWaitCursor wait;
        reasons = TMediaLines::Validate(FLines, first);
    }
    // An empty list of reasons means that the lines are valid. With showSuccess off the method
    // then says nothing, so it can also serve as a silent check before another step.
    if (reasons.isEmpty()) {
        if (showSuccess) TShareFunc::ShowInfoBox(TMediaLines::ValidText(), this);
        return true;
    }
    // The faulty row is selected before the message opens, so it can be seen beside the reasons.
    if (first >= 0) SelectRow(first);
    TShareFunc::ShowInfoBox(TMediaLines::InvalidHead() + reasons.join(QStringLiteral("\r\n")), this);
    return false;
}

void TfrmFltSupMedia::ApplyTemplateClick() {
    const std::optional<TTemplateFile::Section> s = TCatalogueDialogs::PickTemplate(TMediaTemplates::MediaFilter);
    if (!s) return;
    std::vector<int> missing;
    {
        const TFitWaitCursor wait;
        // ApplySup changes FLines in place and returns the rows the template does not cover. The
        // block around it ends the wait cursor before the question is asked.
        missing = TMediaTemplates::ApplySup(FLines, *s);
        Refresh(-1, true);
    }
    if (missing.empty()) return;
    if (TShareFunc::AskBox(QStringLiteral("有 %1 个媒体推荐未包含在模板中！\r\n要取消对该部分媒体的选择吗？").arg(missing.size()),
                           QMessageBox::Yes | QMessageBox::No, this)
        != QMessageBox::Yes)
        return;
    // Lines not covered are unchecked, not removed, so their compounds remain in the list. The row
    // numbers stay valid during the loop and their order does not matter.
    for (int r : missing) TMediaLines::SetCheck(FLines[r], false);
    Refresh(-1, true);
}

// Replaces the whole list with lines made from the template, unlike ApplyTemplateClick, which
// keeps the present lines. Such lines may lack a compound, and LineToControls then clears the ball
// frame.
void TfrmFltSupMedia::ImportTemplateClick() {
    const std::optional<TTemplateFile::Section> s = TCatalogueDialogs::PickTemplate(TMediaTemplates::MediaFilter);
    if (!s) return;
    FLines = TMediaTemplates::ImportSup(*s);
    Refresh(-1, true);
    Refresh(0, false);
    lvwFilterClick();
}

void TfrmFltSupMedia::ExportTemplateClick() {
    // An empty result means that no line gave a template entry, so the save dialog is not opened.
    const QList<TTemplateFile::Entry> entries = TMediaTemplates::ExportSup(FLines);
    if (entries.isEmpty()) {
        TShareFunc::ShowInfoBox(NoCompoundText(), this);
        return;
    }
    TCatalogueDialogs::SaveTemplateAs(TMediaTemplates::FilePath(TMediaTemplates::MediaFilter), entries, this);
}

void TfrmFltSupMedia::CodeStatClick() {
    if (FLines.isEmpty()) {
        TShareFunc::ShowInfoBox(NoCompoundText(), this);
        return;
    }
    // The statistic covers the compounds of the whole list, including unchecked lines.
    TfrmStat310::ShowCodeStat(Compounds(), QStringLiteral("媒体推荐复式号码统计"), this);
}

void TfrmFltSupMedia::ResultStatClick() {
    if (FLines.isEmpty()) {
        TShareFunc::ShowInfoBox(NoCompoundText(), this);
        return;
    }
    TShareFunc::ShowInfoBox(TFltDialogHooks::ResultStatMissingText(), this);
}

void TfrmFltSupMedia::btnHisFltClick() { TFltDialogHooks::ShowMediaStat(); }

void TfrmFltSupMedia::ImportFileClick() {
    QString path;
    if (!OpenFileDialog(QStringLiteral("投注结果文件(*.txt)|*.txt|超级媒体文件(*.slm)|*.slm"), mediaFolder(), false, path)) return;
    ImportFile(path);
}

// Loads either a saved filter or plain bets, chosen by the path in lower case. A saved filter
// brings its own ranges, while plain bets get those now set in the controls. Both ways replace the
// list, and both end in the same error message and a false result.
bool TfrmFltSupMedia::ImportFile(const QString& path) {
    bool ok = false;
    if (path.toLower().indexOf(QLatin1String(".slm"), 1) >= 1) {
        QString text;
        ok = TMediaFiles::LoadSlm(path, text);
        if (ok) LoadFilterText(text, true);
    } else {
        // Every line must be a bet before anything replaces the list.
        QStringList bets;
        // The reader has to find at least one line. ok then stays true as long as the bets below
        // can be read.
        ok = TSsqShare::LoadChipFileToList(path, bets) > 0;
        QStringList clean;
        for (const QString& b : bets) {
            const QString bet = b.trimmed();
            if (bet.isEmpty()) continue;
            uint64_t mask = 0;
            QString why;
            // One bad bet is enough to refuse the file: with three lines and an unreadable second
            // one, the old list stays as it was. A bet that is readable but selects no number
            // counts as bad too.
            if (!TCatalogueLines::BetMask(bet, mask, why) || mask == 0) ok = false;
            clean << bet;
        }
        // A file with nothing but blank lines has no bad bet, so it must be refused here;
        // otherwise it would empty the list.
        if (clean.isEmpty()) ok = false;
        if (ok) {
            FLines = TMediaLines::LinesForBets(clean, QStringLiteral("投注结果"), ControlRanges());
            Refresh(-1, true);
        }
    }
    if (!ok) {
        TShareFunc::ShowErrorBox(OpenFailedText(), this);
        return false;
    }
    // The title changes after success alone, so a failed import leaves the name of the file still
    // shown in the list.
    ShowFileInCaption(path);
    return true;
}

// Loads the media stored for the current issue and gives them the ranges and operation from the
// controls. An empty result returns before FLines is replaced, so the present list survives.
void TfrmFltSupMedia::ImportDbClick() {
    const TArrMediaChip media = TMediaLines::IssueMedia(CurIssue);
    if (media.empty()) {
        TShareFunc::ShowInfoBox(QStringLiteral("对不起，您的数据库中本期媒体推荐数据为空！"), this);
        return;
    }
    FLines = TMediaLines::LinesForMedia(media, ControlRanges());
    Refresh(-1, true);
}

void TfrmFltSupMedia::ImportHistoryClick() {
    TArrMediaChip draws;
    {
        const TFitWaitCursor wait;
        // Past draws come in the same form as media bets, so the same function turns them into
        // lines. The block limits the wait cursor to the reading, before a message can open.
        draws = TMediaLines::DrawHistory();
    }
    if (draws.empty()) {
        TShareFunc::ShowInfoBox(QStringLiteral("对不起，您的数据库中没有开奖记录！"), this);
        return;
    }
    FLines = TMediaLines::LinesForMedia(draws, ControlRanges());
    Refresh(-1, true);
}

void TfrmFltSupMedia::SaveFileClick() {
    // The tolerance settings are checked before the file dialog, so the user is not asked for a
    // name when saving would stop anyway. The suggested name is the current issue.
    if (!CheckToleranceRanges()) return;
    QString path;
    if (!SaveFileDialog(QStringLiteral("超级媒体文件(*.slm)|*.slm"), ChipDir, CurIssue, QStringLiteral("slm"), path)) return;
    QString error;
    if (!TMediaFiles::SaveSlm(path, SaveFilterText(), &error)) {
        TShareFunc::ShowErrorBox(QStringLiteral("对不起，保存文件失败！\r\n") + error, this);
        return;
    }
    // The new path goes into the title once the file is written.
    ShowFileInCaption(path);
    TShareFunc::ShowInfoBox(QStringLiteral("用户定义过滤条件已经保存!"), this);
}

void TfrmFltSupMedia::SaveDbClick() {
    TMediaLines::TSaveResult r;
    {
        const TFitWaitCursor wait;
        // The lines are stored under the current issue, the one ImportDbClick reads from. The
        // outcome comes back in r and is shown as a report either way.
        r = TMediaLines::SaveIssueMedia(CurIssue, FLines);
    }
    TShareFunc::ShowInfoBox(TMediaLines::SaveReport(r), this);
}

void TfrmFltSupMedia::SetAllChecks(bool on) {
    TMediaLines::SetAllChecks(FLines, on);
    Refresh(-1, true);
}

void TfrmFltSupMedia::InvertChecksClick() {
    TMediaLines::InvertChecks(FLines);
    Refresh(-1, true);
}

void TfrmFltSupMedia::SelectAllRows() {
    lvwFilter->selectAll();
    // Selecting by code is followed by the same handler a click runs, so the controls do not lag
    // behind the selection.
    lvwFilterClick();
}

void TfrmFltSupMedia::DeleteBacksClick() {
    // Works on the text of the whole list, whatever is selected or checked.
    TMediaLines::RemoveBacks(FLines);
    Refresh(-1, true);
}

// Applies the settings from a second window to the list. Cancelling it, or a value that cannot be
// read, returns before FLines is touched.
void TfrmFltSupMedia::ShotSetClick() {
    TfrmSupFltShotSet form(this);
    if (TModalSeam::Exec(&form) != QDialog::Accepted) return;
    TArrChipShotSet sets;
    // The window checked its values when OK was pressed; nothing changes unless all read.
    if (!form.GetShotSets(sets)) return;
    int n = 0;
    {
        const TFitWaitCursor wait;
        if (form.SelectedOnly()) {
            std::vector<int> rows;
            for (int r : SelectedRows()) rows.push_back(r);
            // The selected rows are passed by pointer, even when there are none. That differs from
            // the call below without rows, which is meant for the whole list.
            n = TMediaFiles::ApplyShotSets(FLines, sets, &rows);
        } else {
            n = TMediaFiles::ApplyShotSets(FLines, sets);
        }
        Refresh(-1, true);
    }
    TShareFunc::ShowInfoBox(QStringLiteral("本次共应用设置了 %1 个媒体！").arg(n), this);
}

// Moves one bound of the selected lines by delta, for example from 2-4 to 3-4 for the lower hit
// bound and +1.
void TfrmFltSupMedia::ShiftBoundClick(TMediaLines::TPart part, int delta) {
    TMediaLines::ShiftBound(FLines, SelectedRows(), part, delta);
    Refresh(-1, true);
    // The controls still show the old bound, so the first selected line is loaded again. FFilling
    // keeps this from being written back through BatchChange.
    if (const int row = SelectedRow(); row >= 0) LineToControls(FLines[row]);
}

void TfrmFltSupMedia::SortByCountClick() {
    TMediaLines::SortByCount(FLines);
    // The selection belongs to row numbers, and after sorting these hold other lines. If it
    // stayed, the next change in a combo would go into lines the user did not pick.
    lvwFilter->clearSelection();
    Refresh(-1, true);
}

void TfrmFltSupMedia::SortByNameClick() {
    TMediaLines::SortByName(FLines);
    // Cleared for the same reason as in SortByCountClick.
    lvwFilter->clearSelection();
    Refresh(-1, true);
}

// ---- batch page ---------------------------------------------------------------------------------

QStringList TfrmFltSupMedia::BatchFiles() const {
    QStringList out;
    for (int i = 0; i < lstFltFiles->count(); ++i) out << lstFltFiles->item(i)->text();
    return out;
}

// Replaces the file list and skips blank entries: a.slm;;b.slm split at the semicolons gives two
// files.
void TfrmFltSupMedia::SetBatchFiles(const QStringList& files) {
    lstFltFiles->clear();
    for (const QString& f : files)
        if (!f.trimmed().isEmpty()) lstFltFiles->addItem(f.trimmed());
}

void TfrmFltSupMedia::AddFilesClick() {
    QString chosen;
    if (!OpenFileDialog(QStringLiteral("超级媒体文件(*.slm)|*.slm"), mediaFolder(), true, chosen)) return;
    // The dialog returns several files in one text, separated by line breaks. They are added
    // behind the present ones, and a file chosen twice is listed twice.
    for (const QString& f : chosen.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        lstFltFiles->addItem(QDir::toNativeSeparators(f.trimmed()));
}

void TfrmFltSupMedia::DeleteFilesClick() {
    // Deleting a list item also takes it out of its widget. selectedItems returns a separate list,
    // so the loop is not disturbed by this.
    for (QListWidgetItem* item : lstFltFiles->selectedItems()) delete item;
}

void TfrmFltSupMedia::ClearFilesClick() { lstFltFiles->clear(); }

void TfrmFltSupMedia::SaveFileListClick() {
    if (lstFltFiles->count() == 0) {
        TShareFunc::ShowInfoBox(QStringLiteral("对不起，请先设置过滤条件！"), this);
        return;
    }
    QString error;
    // The paths are stored as one text joined by semicolons, which LoadFileListClick splits again.
    // A failure without an error text passes without a message.
    if (!SaveCondFile(BatchKey(), BatchFiles().join(u';'), &error) && !error.isEmpty())
        TShareFunc::ShowErrorBox(QStringLiteral("对不起，保存文件失败！\r\n") + error, this);
}

void TfrmFltSupMedia::LoadFileListClick() {
    const QString text = LoadCondFile(BatchKey());
    // An empty text leaves the present file list in place; otherwise the loaded list replaces it.
    if (text.isEmpty()) return;
    SetBatchFiles(text.split(u';'));
}

// Runs the listed files as one filter set and returns what RunFilters reports. The range is
// checked first, then the list, so a refused start does not reach the filters.
bool TfrmFltSupMedia::BatchFilterClick() {
    const bool tolerance = chkBatErr->isChecked();
    // With the box unticked both limits are taken as 0, whatever the disabled fields still show.
    const int min = tolerance ? edtBatErr1->value() : 0, max = tolerance ? edtBatErr2->value() : 0;
    if (tolerance && !CheckRange(min, max, true)) return false;
    const QStringList files = BatchFiles();
    // Nothing to run: the main window's own filter set stays as it is.
    if (files.isEmpty()) {
        TShareFunc::ShowInfoBox(QStringLiteral("对不起，请先设置过滤条件！"), this);
        return false;
    }
    QString message;
    const bool ran = TFltDialogHooks::RunFilters(
        [&](TFilterFactory& factory) {
            for (const QString& path : files) {
                auto f = std::make_unique<TSupMTFilter>();
                // Here the filter text is the path of a saved file and not the conditions
                // themselves. The flag below goes with the common tolerance set on the factory
                // after the loop.
                f->FltText = path;
                f->InTotalErr = true;
                // Ownership moves to the factory, so f must not be used after this call.
                factory.AddFilter(std::move(f));
            }
            factory.SetTotalErr(tolerance, min, max);
        },
        message);
    // A message can come with success as well as with failure, so it is shown independently of the
    // result.
    if (!message.isEmpty()) TShareFunc::ShowInfoBox(message, this);
    return ran;
}

// A new dialog is made for each edit. The edit mode still carries over, because done saves it and
// showEvent reads it again.
bool TSupMTFilter::EditSettings() {
    TfrmFltSupMedia dialog;
    return TfrmFltBase::EditFilter(*this, dialog);
}

} // namespace dv
