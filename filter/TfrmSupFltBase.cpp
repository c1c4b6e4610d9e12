/*
 * Keeps a list of text conditions on a dialog page, where lines are built from editor controls,
 * loaded back into them, replaced, deleted or fitted in bulk. FLines is the only store: the list
 * model reads it through a pointer, so a change to FLines must be followed by RefreshCondList,
 * which resets the model, selects a row and updates the counter. That refresh is silent, so
 * handlers that want the controls to follow the new selection call lstFilterClick afterwards.
 * Conversion between controls and line goes through two virtual methods that fall back on
 * functions set from outside.
 */
#include "TfrmSupFltBase.h"

#include "TfrmBatFltSet.h"
#include "unt_ExtIniFile.h"
#include "unt_Filter_Base.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"

#include <QAbstractListModel>
#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace dv {

// The list box reads its rows from the dialog's line list.
class TCondLineModel : public QAbstractListModel {
public:
    // Both pointers refer to members of the dialog, so the model sees later changes of the list
    // and of the hint flag without being told their values.
    TCondLineModel(const QStringList* lines, const bool* hint, QObject* parent)
        : QAbstractListModel(parent), FLines(lines), FHint(hint) {}
    // A flat list has children only under the invalid root index; a valid parent must report zero
    // rows.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(FLines->size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        // FLines is changed before Reset is called, so an index from the longer list can still
        // arrive here and must not be read.
        if (!index.isValid() || index.row() >= FLines->size()) return {};
        if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && *FHint)) return FLines->at(index.row());
        return {};
    }
    // A full reset makes attached views drop their selection and current row, so the caller has to
    // select again.
    void Reset() {
        beginResetModel();
        endResetModel();
    }

private:
    const QStringList* FLines;
    const bool* FHint;
};

namespace {
std::shared_ptr<TExtIniFile> settings() { return IniFile ? IniFile : TExtIniFile::AppSettings(); }
const QString kSystem = QStringLiteral("SYSTEM");

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default; without this, Enter in an edit field could press
    // one of the list buttons.
    b->setAutoDefault(false);
    return b;
}
} // namespace

TfrmSupFltBase::TfrmSupFltBase(QWidget* parent) : TfrmFltBase(parent) {
    setObjectName(QStringLiteral("frmSupFltBase"));
    // An unreadable settings file is no reason to refuse the dialog: FItemHint then keeps its
    // initial true.
    try {
        FItemHint = settings()->ReadBool(kSystem, QStringLiteral("FltItemHint"), true);
    } catch (const EFileError&) {
    }

    // editor column: the type's controls and the note
    pnlCondEdit = new QWidget(tabFilter);
    pnlCondEdit->setObjectName(QStringLiteral("pnlCondEdit"));
    auto* editCol = new QVBoxLayout(pnlCondEdit);
    editCol->setContentsMargins(0, 0, 0, 0);
    // The editor panel leaves the old layout before it gets a new parent, so only one layout
    // manages it.
    FFilterLayout->removeWidget(pnlEditor);
    pnlEditor->setParent(pnlCondEdit);
    editCol->addWidget(pnlEditor, 1);
    lblInfo = new QLabel(QStringLiteral("注：不符合以上条件的投注将被滤除"), pnlCondEdit);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setStyleSheet(QStringLiteral("color: #a00000;"));
    editCol->addWidget(lblInfo);

    // list buttons
    auto* btnCol = new QVBoxLayout;
    btnAdd = button(tabFilter, "btnAdd", QStringLiteral("添加 =>"));
    btnReplace = button(tabFilter, "btnReplace", QStringLiteral("替换 >= "));
    btnDelete = button(tabFilter, "btnDelete", QStringLiteral("删除 <="));
    btnDeleteAll = button(tabFilter, "btnDeleteAll", QStringLiteral("全删 <<"));
    btnHisFlt = button(tabFilter, "btnHisFlt", QStringLiteral("过滤助手"));
    btnCol->addStretch();
    for (QPushButton* b : {btnAdd, btnReplace, btnDelete, btnDeleteAll}) btnCol->addWidget(b);
    btnCol->addSpacing(12);
    btnCol->addWidget(btnHisFlt);
    btnCol->addStretch();
    btnReplace->setEnabled(false);

    // the line list
    auto* listCol = new QVBoxLayout;
    lstFilter = new QListView(tabFilter);
    lstFilter->setObjectName(QStringLiteral("lstFilter"));
    lstFilter->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstFilter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstFilter->setUniformItemSizes(true);
    FModel = new TCondLineModel(&FLines, &FItemHint, this);
    lstFilter->setModel(FModel);
    lstFilter->setMinimumWidth(240);
    listCol->addWidget(lstFilter, 1);
    lblFltCountInfo = new QLabel(tabFilter);
    lblFltCountInfo->setObjectName(QStringLiteral("lblFltCountInfo"));
    btnBatFltAide = button(tabFilter, "btnBatFltAide", QStringLiteral("▲批量过滤助手"));
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(lblFltCountInfo, 1);
    countRow->addWidget(btnBatFltAide);
    listCol->addLayout(countRow);

    auto* row = new QHBoxLayout;
    row->addWidget(pnlCondEdit, 3);
    row->addLayout(btnCol);
    row->addLayout(listCol, 2);
    FFilterLayout->insertLayout(0, row, 1);

    // simulation list menu
    popValidateResult = new QMenu(this);
    popValidateResult->setObjectName(QStringLiteral("popValidateResult"));
    mnuCopyResult = popValidateResult->addAction(QStringLiteral("复制校验结果"));
    mnuCopyResult->setObjectName(QStringLiteral("mnuCopyResult"));
    mnuSaveResult = popValidateResult->addAction(QStringLiteral("保存校验结果"));
    mnuSaveResult->setObjectName(QStringLiteral("mnuSaveResult"));
    popValidateResult->addSeparator();
    mnuClearResult = popValidateResult->addAction(QStringLiteral("清除校验结果"));
    mnuClearResult->setObjectName(QStringLiteral("mnuClearResult"));
    lstFltValidate->setContextMenuPolicy(Qt::CustomContextMenu);
    // A list widget reports the position in viewport coordinates, so the viewport does the
    // mapping; the outer widget would be off by its frame.
    connect(lstFltValidate, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popValidateResult->popup(lstFltValidate->viewport()->mapToGlobal(p)); });
    connect(mnuCopyResult, &QAction::triggered, this, &TfrmSupFltBase::mnuCopyResultClick);
    connect(mnuSaveResult, &QAction::triggered, this, &TfrmSupFltBase::mnuSaveResultClick);
    connect(mnuClearResult, &QAction::triggered, this, &TfrmSupFltBase::mnuClearResultClick);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmSupFltBase::btnAddClick);
    connect(btnReplace, &QPushButton::clicked, this, &TfrmSupFltBase::btnReplaceClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmSupFltBase::btnDeleteClick);
    connect(btnDeleteAll, &QPushButton::clicked, this, &TfrmSupFltBase::btnDeleteAllClick);
    connect(btnHisFlt, &QPushButton::clicked, this, [this] { btnHisFltClick(); });
    connect(btnBatFltAide, &QPushButton::clicked, this, &TfrmSupFltBase::btnBatFltAideClick);
    connect(lstFilter, &QListView::clicked, this, &TfrmSupFltBase::lstFilterClick);
    connect(lstFilter, &QListView::doubleClicked, this, &TfrmSupFltBase::btnDeleteClick);
    // This covers keyboard movement, while clicked also covers a click on the row that is already
    // current. It must come after setModel, which creates the selection model connected here.
    connect(lstFilter->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) lstFilterClick();
            });
    RefreshCondList(-1);
}

TfrmSupFltBase::~TfrmSupFltBase() {
    // An exception that leaves a destructor ends the program, so a failed write only loses the
    // hint setting.
    try {
        settings()->WriteBool(kSystem, QStringLiteral("FltItemHint"), FItemHint);
    } catch (const EFileError&) {
    }
}

void TfrmSupFltBase::SetLineConversion(ToLineFn controlsToLine, FromLineFn lineToControls) {
    FToLine = std::move(controlsToLine);
    FFromLine = std::move(lineToControls);
}

void TfrmSupFltBase::LineToControls(const QString& line) {
    if (FFromLine) FFromLine(line);
}

// Without a conversion function the line is empty, which makes the add and replace handlers return
// without a change.
QString TfrmSupFltBase::ControlsToLine() { return FToLine ? FToLine() : QString(); }

QString TfrmSupFltBase::GetAideText() { return FAideFn ? FAideFn() : QString(); }

QString TfrmSupFltBase::GetConditionText() { return FLines.join(QStringLiteral("\r\n")); }

// The text is unpacked before it is split into lines. No row is selected afterwards and the
// controls keep their content.
void TfrmSupFltBase::SetConditionText(const QString& text, bool replace) {
    const QStringList lines = SplitTextLines(TSupFilter::UnpackCondText(text));
    if (replace) FLines = lines;
    else FLines += lines;
    RefreshCondList(-1);
}

// The current row counts only while it is also selected: with extended selection, Ctrl+click can
// deselect a row that stays current.
int TfrmSupFltBase::SelectedRow() const {
    const QModelIndex cur = lstFilter->currentIndex();
    if (!cur.isValid() || cur.row() >= FLines.size()) return -1;
    return lstFilter->selectionModel()->isSelected(cur) ? cur.row() : -1;
}

// The row must be in range, which RefreshCondList checks. ClearAndSelect leaves exactly this row
// selected, whatever the view's extended selection made of the new current index.
void TfrmSupFltBase::SelectRow(int row) {
    lstFilter->setCurrentIndex(FModel->index(row, 0));
    lstFilter->selectionModel()->select(FModel->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

void TfrmSupFltBase::UpdateCountInfo() {
    // Rows count from 0 and "none" is -1, so adding 1 shows 3/5 for row 2 of five lines and 0/5
    // without a selection.
    lblFltCountInfo->setText(QStringLiteral("当前序号/总数：%1/%2").arg(SelectedRow() + 1).arg(FLines.size()));
}

void TfrmSupFltBase::RefreshCondList(int index) {
    // Blocking the selection model keeps currentChanged from running lstFilterClick, which would
    // overwrite what the user has in the controls.
    const QSignalBlocker block(lstFilter->selectionModel());
    FModel->Reset();
    if (index >= 0 && index < FLines.size()) SelectRow(int(index));
    UpdateCountInfo();
}

void TfrmSupFltBase::lstFilterClick() {
    const int row = SelectedRow();
    btnReplace->setEnabled(row >= 0);
    UpdateCountInfo();
    // With no selected row the controls are left as they are.
    if (row >= 0) LineToControls(FLines[row]);
}

void TfrmSupFltBase::btnAddClick() {
    const QString line = ControlsToLine();
    if (line.isEmpty()) return;
    // The question comes up only when the check is on and the line is present; an answer other
    // than Yes adds nothing.
    if (CheckDuplicates && FLines.contains(line, Qt::CaseInsensitive)
        && TShareFunc::AskBox(QStringLiteral("当前过滤条件已经存在，确实需要再次添加吗？")) != QMessageBox::Yes)
        return;
    FLines.append(line);
    RefreshCondList(int(FLines.size()) - 1);
    btnReplace->setEnabled(SelectedRow() >= 0);
}

void TfrmSupFltBase::btnReplaceClick() {
    const QString line = ControlsToLine();
    if (line.isEmpty()) return;
    const int row = SelectedRow();
    // Without a selected row there is nothing to overwrite, so the line is appended instead.
    if (row >= 0) {
        FLines[row] = line;
        RefreshCondList(row);
    } else {
        FLines.append(line);
        RefreshCondList(int(FLines.size()) - 1);
    }
    btnReplace->setEnabled(SelectedRow() >= 0);
}

void TfrmSupFltBase::btnDeleteClick() {
    QList<int> rows;
    for (const QModelIndex& i : lstFilter->selectionModel()->selectedRows()) rows << i.row();
    if (rows.isEmpty()) return;
    // The position is taken before the removal; if the current row is not selected, the first
    // reported selected row stands in.
    const int former = SelectedRow() >= 0 ? SelectedRow() : rows.first();
    // Removing from the bottom up keeps the remaining numbers right: for rows 1 and 3, removing 3
    // first leaves row 1 where it was.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int r : rows)
        if (r < FLines.size()) FLines.removeAt(r);
    const int count = int(FLines.size());
    // The selection stays near the old place. With five lines, rows 3 and 4 deleted and former 4,
    // three lines remain and min(4, 2) selects row 2.
    RefreshCondList(count == 0 ? -1 : std::min(former, count - 1));
    lstFilterClick();
    btnReplace->setEnabled(count > 0 && SelectedRow() >= 0);
}

void TfrmSupFltBase::btnDeleteAllClick() {
    FLines.clear();
    RefreshCondList(-1);
    btnReplace->setEnabled(false);
}

// The button does nothing here; a derived dialog overrides this to give it work.
void TfrmSupFltBase::btnHisFltClick() {}

void TfrmSupFltBase::AddCondLines(const QString& text) {
    QString t = text;
    // Semicolons become line breaks first, so "a; b;;c" yields the three lines a, b and c.
    // Duplicates are not asked about here, unlike in btnAddClick.
    t.replace(u';', QStringLiteral("\r\n"));
    for (const QString& line : SplitTextLines(t)) {
        const QString s = line.trimmed();
        if (!s.isEmpty()) FLines.append(s);
    }
    RefreshCondList(int(FLines.size()) - 1);
    btnReplace->setEnabled(SelectedRow() >= 0);
}

void TfrmSupFltBase::btnBatFltAideClick() {
    if (FLines.isEmpty()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，当前过滤条件为空！"), this);
        return;
    }
    TBatFltSet set;
    if (!TfrmBatFltSetBase::Execute(&TfrmBatFltSet::CreateForm, set)) return;
    std::unique_ptr<TFilter> filter = CreateFilter();
    if (!filter) return;
    const int n = filter->BatchFit(FLines, set);
    if (n <= 0) {
        // The selected row is read before the refresh resets the model, so the selection survives
        // it.
        RefreshCondList(SelectedRow());
        return;
    }
    RefreshCondList(0);
    // The parameter values may have changed, so the first row is loaded again to keep the controls
    // from showing old ones.
    lstFilterClick();
    TShareFunc::ShowInfoBox(QStringLiteral("批量过滤助手完成，本次成功更新 %1 条过滤条件的参数值！").arg(n), this);
}

void TfrmSupFltBase::btnOKClick() {
    // The base's own tolerance check stays; the type's validation is not asked here.
    if (!CheckToleranceRanges()) return;
    // Set before accept, so code that runs while the dialog closes already sees the confirmed
    // state.
    Cancelled = false;
    accept();
}

void TfrmSupFltBase::mnuCopyResultClick() {
    QStringList lines;
    for (int i = 0; i < lstFltValidate->count(); ++i) lines << lstFltValidate->item(i)->text();
    QGuiApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
}

void TfrmSupFltBase::mnuSaveResultClick() {
    QString file;
    QString folder = ChipDir;
    // A relative folder is resolved by AppFilePath, so the result does not hang on the process's
    // current directory.
    if (QFileInfo(folder).isRelative()) folder = TShareFunc::AppFilePath(folder);
    if (!SaveFileDialog(QStringLiteral("文本文件(*.txt)|*.txt"), folder, windowTitle() + QStringLiteral("校验结果"),
                        QStringLiteral("txt"), file))
        return;
    QStringList lines;
    for (int i = 0; i < lstFltValidate->count(); ++i) lines << lstFltValidate->item(i)->text();
    try {
        // The file ends with a line break, unlike the clipboard copy: rows a and b give
        // "a\r\nb\r\n", and an empty list gives an empty text.
        TShareFunc::SaveFileText(file, lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    } catch (const EFileError& e) {
        TShareFunc::ShowErrorBox(QStringLiteral("对不起，保存文件失败！\r\n") + e.Message(), this);
    }
}

void TfrmSupFltBase::mnuClearResultClick() {
    // the value list beside it would no longer match any row
    lstFltValidate->clear();
    lstResult->clear();
}

} // namespace dv
