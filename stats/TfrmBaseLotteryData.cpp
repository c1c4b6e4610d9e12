/*
 * Provides the table model of the draw list and builds the maintenance window around it, with one
 * tab for draws and one for media recommendations. The two Build methods create the widgets and
 * connect buttons and selection changes to the record and media methods. Rows enter the grid
 * through SetRows, whose reset drops the current row; SelectRow then picks a row and makes sure
 * GridRowChanged runs for it. On the media tab, UpdateMediaButtons derives the enabled buttons
 * from the chosen issue, the list's contents and its selection.
 */
#include "TfrmBaseLotteryData.h"

#include "unt_CurLotDef.h"
#include "unt_SmartChip.h"

#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dv {
namespace {

// Returns the pointer with its own type, so a widget can be created, named and assigned to its
// typed field in one expression.
template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

// ---- the draw list --------------------------------------------------------------------------

void TIssueGridModel::SetRows(TArrIssue rows) {
    // The swap has to sit between begin and end so that views discard their old indexes. The reset
    // clears the grid's current row without emitting currentRowChanged, so a caller that wants the
    // input fields to follow must go through SelectRow.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// A valid parent means a cell, and cells of a flat table have no children, so both counts answer 0
// for it.
int TIssueGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int TIssueGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant TIssueGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const TLotIssueInfo& r = rows_[size_t(index.row())];
    // Must stay ahead of the display-role test below, which returns an empty value for all other
    // roles. Only the sales column is right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() == 3) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case 0: return r.LotIssue;
    // A draw without a valid date shows an empty cell.
    case 1: return r.EndTime.isValid() ? r.EndTime.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    case 2: return r.Result;
    case 3: return r.Sale;
    default: return {};
    }
}

QVariant TIssueGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The base class answers for the vertical header and the other roles; the section is
    // range-checked before it indexes the captions.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const captions[] = {"彩票期号", "开奖日期", "开奖结果", "销售金额"};
    return section >= 0 && section < 4 ? QString::fromUtf8(captions[section]) : QVariant();
}

// ---- the window -----------------------------------------------------------------------------

TfrmBaseLotteryData::TfrmBaseLotteryData(QWidget* parent) : TfrmFileBase(parent) {
    setObjectName(QStringLiteral("frmLotteryData"));
    setWindowTitle(QStringLiteral("彩票数据维护"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(760, 560);
    auto* lay = new QVBoxLayout(this);
    pgcData = named(new QTabWidget(this), "pgcData");
    // The order of the two tabs matters: ShowPage passes PageIssue and PageMedia straight on as
    // tab indexes.
    pgcData->addTab(BuildIssuePage(), QStringLiteral(" 彩票期号与开奖 "));
    pgcData->addTab(BuildMediaPage(), QStringLiteral(" 媒体推荐投注 "));
    lay->addWidget(pgcData, 1);

    auto* bottom = new QHBoxLayout;
    lblLotName = named(new QLabel(LotteryInfo.LotName, this), "lblLotName");
    QFont f = lblLotName->font();
    f.setBold(true);
    lblLotName->setFont(f);
    bottom->addWidget(lblLotName);
    bottom->addStretch(1);
    btnOK = named(new QPushButton(QStringLiteral("确 定"), this), "btnOK");
    btnClose = named(new QPushButton(QStringLiteral("关 闭"), this), "btnClose");
    btnHelp = named(new QPushButton(QStringLiteral("帮 助"), this), "btnHelp");
    // The button starts hidden but is connected to accept() below all the same, so making it
    // visible is enough to put it to use.
    btnOK->setVisible(false);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit would then
    // press one of them. The buttons on both pages are switched off for the same reason.
    btnOK->setAutoDefault(false);
    btnClose->setAutoDefault(false);
    btnHelp->setAutoDefault(false);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnClose);
    bottom->addWidget(btnHelp);
    lay->addLayout(bottom);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // HelpContext is read through this at the moment of the click, so a value set after
    // construction is honoured.
    connect(btnHelp, &QPushButton::clicked, this, [this] { TLotControl::ShowHelp(HelpContext); });
}

// The page is created without a parent; addTab in the constructor takes ownership of it.
QWidget* TfrmBaseLotteryData::BuildIssuePage() {
    auto* page = named(new QWidget, "tabIssue");
    auto* v = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* panel = named(new QGroupBox(page), "pnlInput");
    auto* g = new QGridLayout(panel);

    cbxYear = named(new QComboBox(panel), "cbxYear");
    // The list runs one year past the current one, so a draw of the coming year can be chosen too.
    // Today's year is selected by its text, not by position, because the first year comes from
    // FirstYear().
    const int lastYear = TLotIssue::Today().year() + 1;
    for (int y = FirstYear(); y <= lastYear; ++y) cbxYear->addItem(QString::number(y));
    cbxYear->setCurrentIndex(cbxYear->findText(QString::number(TLotIssue::Today().year())));
    cbxNo = named(new QComboBox(panel), "cbxNo");
    // Numbers are padded to three digits, which gives each text from GetIssueText the same number
    // part: 7 is listed as "007".
    for (int n = 1; n <= 999; ++n) cbxNo->addItem(QStringLiteral("%1").arg(n, 3, 10, QChar(u'0')));
    cbxNo->setMaxVisibleItems(20);
    dtpEndTime = named(new QDateEdit(QDate::currentDate(), panel), "dtpEndTime");
    dtpEndTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpEndTime->setCalendarPopup(true);

    auto* issueRow = new QHBoxLayout;
    issueRow->addWidget(cbxYear);
    issueRow->addWidget(new QLabel(QStringLiteral("年 第"), panel));
    issueRow->addWidget(cbxNo);
    issueRow->addWidget(new QLabel(QStringLiteral("期"), panel));
    issueRow->addSpacing(16);
    issueRow->addWidget(new QLabel(QStringLiteral("截止日期："), panel));
    issueRow->addWidget(dtpEndTime);
    issueRow->addStretch(1);
    g->addLayout(issueRow, 0, 0, 1, 4);

    edtResult = named(new QLineEdit(panel), "edtResult");
    // Room for five two-digit numbers and four separators, 5*2 + 4 = 14; the second field holds
    // two numbers and one separator, 2*2 + 1 = 5.
    edtResult->setMaxLength(14);
    edtResult->setPlaceholderText(QStringLiteral("01 02 03 04 05"));
    edtResult2 = named(new QLineEdit(panel), "edtResult2");
    edtResult2->setMaxLength(5);
    edtResult2->setPlaceholderText(QStringLiteral("01 02"));
    edtResult2->setMaximumWidth(70);
    // textEdited fires for the user's typing only, so filling the field with setText does not
    // start the clean-up.
    connect(edtResult, &QLineEdit::textEdited, this, [this] { TLotControl::CleanChipEdit(edtResult); });
    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(edtResult, 1);
    resultRow->addWidget(new QLabel(QStringLiteral("+"), panel));
    resultRow->addWidget(edtResult2);
    g->addWidget(new QLabel(QStringLiteral("开奖结果："), panel), 1, 0);
    g->addLayout(resultRow, 1, 1);
    auto figure = [&](const char* name) {
        auto* e = named(new QLineEdit(QStringLiteral("0"), panel), name);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    edtSale = figure("edtSale");
    g->addWidget(new QLabel(QStringLiteral("销售金额："), panel), 1, 2);
    g->addWidget(edtSale, 1, 3);
    edtBonus1 = figure("edtBonus1");
    edtCount1 = figure("edtCount1");
    edtBonus2 = figure("edtBonus2");
    edtCount2 = figure("edtCount2");
    edtBonus3 = figure("edtBonus3");
    edtCount3 = figure("edtCount3");
    const std::pair<const char*, QLineEdit*> cells[] = {
        {"一等奖金：", edtBonus1}, {"一等奖个数：", edtCount1}, {"二等奖金：", edtBonus2},
        {"二等奖个数：", edtCount2}, {"三等奖金：", edtBonus3}, {"三等奖个数：", edtCount3}};
    // Places two caption and edit pairs per row, starting below the result row. For i = 3 the row
    // is 2 + 3/2 = 3, the caption column (3 % 2)*2 = 2 and the edit column 3. The order of cells
    // therefore decides the layout.
    for (int i = 0; i < 6; ++i) {
        g->addWidget(new QLabel(QString::fromUtf8(cells[i].first), panel), 2 + i / 2, (i % 2) * 2);
        g->addWidget(cells[i].second, 2 + i / 2, (i % 2) * 2 + 1);
    }
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 1);
    top->addWidget(panel, 1);

    auto* buttons = new QGridLayout;
    btnAdd = named(new QPushButton(QStringLiteral("添 加"), page), "btnAdd");
    btnSave = named(new QPushButton(QStringLiteral("保 存"), page), "btnSave");
    btnDelete = named(new QPushButton(QStringLiteral("删 除"), page), "btnDelete");
    btnImport = named(new QPushButton(QStringLiteral("导 入"), page), "btnImport");
    btnExport = named(new QPushButton(QStringLiteral("导 出"), page), "btnExport");
    btnClear = named(new QPushButton(QStringLiteral("清 空"), page), "btnClear");
    // This array sets the positions, row by row with two per row, independently of the order of
    // creation: i = 3 lands in row 1, column 1, which is the export button.
    QPushButton* order[] = {btnAdd, btnImport, btnSave, btnExport, btnDelete, btnClear};
    for (int i = 0; i < 6; ++i) {
        order[i]->setAutoDefault(false);
        buttons->addWidget(order[i], i / 2, i % 2);
    }
    // Row 3 is empty and takes the spare height, keeping the three button rows together at the
    // top.
    buttons->setRowStretch(3, 1);
    top->addLayout(buttons);
    v->addLayout(top);

    popExport = named(new QMenu(this), "popExport");
    struct Item { const char* name; const char* caption; TDrawExportKind kind; };
    const Item items[] = {{"mnuExportRecords", "导出开奖号码记录", TDrawExportKind::Records},
                          {"mnuExportTails", "导出开奖号码尾数", TDrawExportKind::Tails},
                          {"mnuExportIssueTails", "导出期号、开奖尾数", TDrawExportKind::IssueTails}};
    for (const Item& it : items) {
        QAction* a = popExport->addAction(QString::fromUtf8(it.caption));
        a->setObjectName(QString::fromLatin1(it.name));
        // The kind is copied into the lambda because items and it are local and no longer exist
        // when the menu is used.
        connect(a, &QAction::triggered, this, [this, k = it.kind] { ExportFile(k); });
    }

    Grid = new TIssueGridModel(this);
    grdIssue = named(new QTableView(page), "grdIssue");
    // setModel gives the view a new selection model, so the currentRowChanged connection further
    // down has to come after it. Setting another model later would lose that connection; new data
    // should go through SetRows instead.
    grdIssue->setModel(Grid);
    grdIssue->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdIssue->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdIssue->setSelectionMode(QAbstractItemView::SingleSelection);
    grdIssue->setAlternatingRowColors(true);
    grdIssue->verticalHeader()->setDefaultSectionSize(22);
    grdIssue->verticalHeader()->setVisible(false);
    grdIssue->horizontalHeader()->setStretchLastSection(true);
    grdIssue->setColumnWidth(0, 110);
    grdIssue->setColumnWidth(1, 110);
    grdIssue->setColumnWidth(2, 180);
    v->addWidget(grdIssue, 1);

    // Covers mouse, keyboard and changes from code alike; -1 tells GridRowChanged that no row is
    // current.
    connect(grdIssue->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) { GridRowChanged(cur.isValid() ? cur.row() : -1); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { AddRecord(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { UpdateRecord(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteRecord(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { ImportFile(); });
    // The menu at the mouse; popup() does not wait, so no click is ever held up here.
    connect(btnExport, &QPushButton::clicked, this, [this] { popExport->popup(QCursor::pos()); });
    connect(btnClear, &QPushButton::clicked, this, [this] { ClearRecords(); });
    return page;
}

QWidget* TfrmBaseLotteryData::BuildMediaPage() {
    auto* page = named(new QWidget, "tabMedia");
    auto* h = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("选择彩票期号："), page));
    edtMediaIssue = named(new QLineEdit(page), "edtMediaIssue");
    // Read-only, because its text is more than display: UpdateMediaButtons takes a non-blank text
    // here to mean that an issue is chosen.
    edtMediaIssue->setReadOnly(true);
    left->addWidget(edtMediaIssue);
    lstMediaIssue = named(new QListWidget(page), "lstMediaIssue");
    lstMediaIssue->setMaximumWidth(180);
    edtMediaIssue->setMaximumWidth(180);
    left->addWidget(lstMediaIssue, 1);
    h->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("本期媒体推荐数据："), page));
    head->addStretch(1);
    btnMediaAdd = named(new QPushButton(QStringLiteral("添加"), page), "btnMediaAdd");
    btnMediaEdit = named(new QPushButton(QStringLiteral("编辑"), page), "btnMediaEdit");
    btnMediaDelete = named(new QPushButton(QStringLiteral("删除"), page), "btnMediaDelete");
    btnMediaClear = named(new QPushButton(QStringLiteral("清空"), page), "btnMediaClear");
    for (QPushButton* b : {btnMediaAdd, btnMediaEdit, btnMediaDelete, btnMediaClear}) {
        b->setAutoDefault(false);
        head->addWidget(b);
    }
    right->addLayout(head);
    lvwMedia = named(new QTreeWidget(page), "lvwMedia");
    lvwMedia->setHeaderLabels({QStringLiteral("媒体名称"), QStringLiteral("预测结果")});
    lvwMedia->setRootIsDecorated(false);
    // Several recommendations can be selected at once, so the edit button, enabled by any
    // selection, may be pressed with more than one row marked.
    lvwMedia->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwMedia->setColumnWidth(0, 160);
    right->addWidget(lvwMedia, 1);
    h->addLayout(right, 3);

    // This signal also comes from keyboard moves and from changes made in code, with row -1 when
    // no item is current, so MediaIssueClicked runs for more than clicks.
    connect(lstMediaIssue, &QListWidget::currentRowChanged, this, [this] { MediaIssueClicked(); });
    connect(lvwMedia, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateMediaButtons(); });
    connect(lvwMedia, &QTreeWidget::itemDoubleClicked, this, [this] { MediaEdit(); });
    connect(btnMediaAdd, &QPushButton::clicked, this, [this] { MediaAdd(); });
    connect(btnMediaEdit, &QPushButton::clicked, this, [this] { MediaEdit(); });
    connect(btnMediaDelete, &QPushButton::clicked, this, [this] { MediaDelete(); });
    connect(btnMediaClear, &QPushButton::clicked, this, [this] { MediaClear(); });
    // Called last because it reads the edit and the tree and sets all four buttons, which must
    // exist by now. With nothing filled in yet it disables all four.
    UpdateMediaButtons();
    return page;
}

// Any value other than PageMedia opens the issue page, so an unknown number cannot select a tab
// that does not exist.
void TfrmBaseLotteryData::ShowPage(int page) { pgcData->setCurrentIndex(page == PageMedia ? PageMedia : PageIssue); }

// Joins the year and the padded number without a separator: "2010" and "007" give "2010007".
QString TfrmBaseLotteryData::GetIssueText() const { return cbxYear->currentText() + cbxNo->currentText(); }

// Returns -1 when no row is current or the index lies beyond the model's rows, so callers have to
// test for it before using the result as an index.
int TfrmBaseLotteryData::CurrentRow() const {
    const QModelIndex i = grdIssue->currentIndex();
    return i.isValid() && i.row() < Grid->rowCount() ? i.row() : -1;
}

void TfrmBaseLotteryData::SelectRow(int row) {
    // An empty grid has no row to select, so the fields are told directly. The check must also
    // precede the clamp, whose upper bound would otherwise be -1, below its lower bound.
    if (Grid->rowCount() == 0) {
        GridRowChanged(-1);
        return;
    }
    // Out-of-range requests go to the nearest row: with 5 rows, 9 becomes 4 and -1 becomes 0.
    // After deleting the last row a caller can thus pass the old number.
    row = std::clamp(row, 0, Grid->rowCount() - 1);
    const QModelIndex i = Grid->index(row, 0);
    // Setting the index that is already current emits no signal, so the handler is called by hand;
    // in the other case setCurrentIndex below triggers it through the connection.
    if (grdIssue->currentIndex() == i) GridRowChanged(row); // the same row with new contents
    grdIssue->setCurrentIndex(i);
    grdIssue->scrollTo(i);
}

// Adding wants only a chosen issue, clearing also at least one row, editing and deleting a
// selection. Filling the list does not by itself change the selection, so code that adds rows has
// to call this for the clear button to follow.
void TfrmBaseLotteryData::UpdateMediaButtons() {
    const bool issue = !edtMediaIssue->text().trimmed().isEmpty();
    const bool rows = !lvwMedia->selectedItems().isEmpty();
    btnMediaAdd->setEnabled(issue);
    btnMediaClear->setEnabled(issue && lvwMedia->topLevelItemCount() > 0);
    btnMediaEdit->setEnabled(rows);
    btnMediaDelete->setEnabled(rows);
}

} // namespace dv
