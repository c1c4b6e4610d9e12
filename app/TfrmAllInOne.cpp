/*
 * Builds two dialogs that work on betting results. In the merge dialog, sources from files or from
 * the current result gather in Merge, merging fills a second list with a count per bet, and the
 * bets within a chosen count range can replace the current result. Both tables read straight from
 * Merge, so a change to its data has to be followed by RefreshSources or RefreshMerged. The second
 * dialog collects groups of back numbers as text entries and a few options; it changes no result
 * itself but hands the entries out through Items.
 */
#include "TfrmAllInOne.h"
#include "unt_HelpContext.h"
#include "unt_SmartChip.h"

#include "TfrmProgress.h"
#include "unt_AppPath.h"
#include "unt_ChipStream.h"
#include "unt_FuncTableModel.h"
#include "unt_LotteryVar.h"
#include "unt_ResultTools.h"
#include "unt_ShareFunc.h"
#include "unt_TextFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {
namespace {
// Shared set-up for both tables. The view does not take ownership of the model, which therefore
// needs a parent of its own; the constructor gives it the dialog.
QTableView* ListView(QWidget* parent, const char* name, TFuncTableModel* m) {
    auto* t = new QTableView(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setModel(m);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(20);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setColumnWidth(0, 60);
    // Column widths can only be set once the model has supplied the columns, hence after setModel.
    // The width is measured from a sample bet text plus 16 pixels. It matters for the three-column
    // merged list; in the two-column source list this is the last column, which stretches anyway.
    t->setColumnWidth(1, t->fontMetrics().horizontalAdvance(QStringLiteral("00 00 00 00 00 + 00 00")) + 16);
    return t;
}
const QString kSaveFilter = QStringLiteral("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*");
} // namespace

// Lays out sources on the left, the merge button in the middle and merged bets on the right, then
// wires the buttons. The models are created before the views because ListView sizes columns that
// must already exist.
TfrmAllInOne::TfrmAllInOne(QWidget* parent) : TfrmFileBase(parent) {
    setObjectName("frmAllInOne");
    setWindowTitle(QStringLiteral("合并投注"));
    auto* v = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    srcModel = new TFuncTableModel({QStringLiteral("注号"), QStringLiteral("投注号码")}, this);
    destModel = new TFuncTableModel({QStringLiteral("注号"), QStringLiteral("投注号码"), QStringLiteral("计数")}, this);
    auto* left = new QVBoxLayout;
    lvwResult = ListView(this, "lvwResult", srcModel);
    left->addWidget(lvwResult, 1);
    auto* lb = new QHBoxLayout;
    // Adds a button to whichever layout is passed, so one helper serves the vertical middle column
    // and the horizontal rows alike.
    auto btn = [this](QBoxLayout* l, const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        l->addWidget(b);
        return b;
    };
    QPushButton* bAdd = btn(lb, QStringLiteral("添加"), "btnAdd");
    QPushButton* bCur = btn(lb, QStringLiteral("投注结果"), "btnCurResult");
    QPushButton* bClr = btn(lb, QStringLiteral("清除"), "btnClear");
    QPushButton* bSaveSrc = btn(lb, QStringLiteral("保存"), "btnSaveSource");
    left->addLayout(lb);
    lists->addLayout(left, 1);
    auto* mid = new QVBoxLayout;
    mid->addStretch();
    QPushButton* bMerge = btn(mid, QStringLiteral("合并投注 >>"), "btnMerge");
    mid->addStretch();
    lists->addLayout(mid);
    auto* right = new QVBoxLayout;
    lvwDest = ListView(this, "lvwDest", destModel);
    right->addWidget(lvwDest, 1);
    auto* rb = new QHBoxLayout;
    edtMin = new QSpinBox(this);
    edtMin->setObjectName("edtMin");
    edtMin->setRange(1, 10000);
    edtMin->setValue(1);
    edtMax = new QSpinBox(this);
    edtMax->setObjectName("edtMax");
    edtMax->setRange(1, 10000);
    edtMax->setValue(9);
    // The two limits are independent boxes. Changing them does not filter the list on screen; they
    // are read when btnReturnClick picks the bets to write.
    const QString hint = QStringLiteral("某单注在本次合并投注的所有投注结果中出现的次数.");
    edtMin->setToolTip(hint);
    edtMax->setToolTip(hint);
    rb->addWidget(edtMin);
    rb->addWidget(new QLabel(QStringLiteral("≤计数≤"), this));
    rb->addWidget(edtMax);
    QPushButton* bSaveDst = btn(rb, QStringLiteral("保存"), "btnSaveDest");
    right->addLayout(rb);
    lists->addLayout(right, 1);
    v->addLayout(lists, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    QPushButton* bReturn = btn(bottom, QStringLiteral("返回投注 >>"), "btnReturn");
    QPushButton* bCancel = btn(bottom, QStringLiteral("取消"), "btnCancel");
    QPushButton* bHelp = btn(bottom, QStringLiteral("帮助"), "btnHelp");
    v->addLayout(bottom);

    connect(bAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(bCur, &QPushButton::clicked, this, [this] { btnCurResultClick(); });
    connect(bClr, &QPushButton::clicked, this, [this] {
        Merge.ClearSources();
        RefreshSources();
    });
    connect(bSaveSrc, &QPushButton::clicked, this, [this] { btnSaveSourcesClick(); });
    connect(bMerge, &QPushButton::clicked, this, [this] { btnMergeClick(); });
    connect(bSaveDst, &QPushButton::clicked, this, [this] { btnSaveMergedClick(); });
    // The dialog closes as accepted only after the result has been written; on a refusal it stays
    // open with its lists intact.
    connect(bReturn, &QPushButton::clicked, this, [this] {
        if (btnReturnClick()) accept();
    });
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    setProperty("HelpContext", help::Merge);
    connect(bHelp, &QPushButton::clicked, this, [] { TLotControl::ShowHelp(help::Merge); });
    // Sorting is done on the data in Merge rather than by the view, so the row numbers in column 0
    // keep running from 1 after a sort.
    connect(lvwDest->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { SortColumn(c); });
    resize(760, 480);
}

// The cell function indexes Merge.Sources without a bounds test, so the row count passed here must
// match it. Call this after every change to the sources.
void TfrmAllInOne::RefreshSources() {
    srcModel->SetRows(int(Merge.Sources.size()), [this](int r, int c) {
        const TChipSourceSet& s = Merge.Sources[size_t(r)];
        return c == 0 ? QString::number(s.ChipNo) : TResultTools::MaskText(s.Mask);
    });
}

// Merged and Counts are parallel: row r shows the bet from one and its count from the other, so
// both need the same length and order.
void TfrmAllInOne::RefreshMerged() {
    destModel->SetRows(int(Merge.Merged.size()), [this](int r, int c) {
        if (c == 0) return QString::number(r + 1);
        if (c == 1) return TResultTools::MaskText(Merge.Merged[size_t(r)]);
        return QString::number(Merge.Counts[size_t(r)]);
    });
}

// Reads one file into the sources and returns false after a warning if reading threw. The
// temporary work file is TempTZFile when set, otherwise "~TempTZ.tmp" as resolved by TAppPath.
bool TfrmAllInOne::AddFile(const QString& file) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = true;
    try {
        Merge.AddFile(file, TempTZFile.isEmpty() ? TAppPath::Resolve("~TempTZ.tmp") : TempTZFile);
    } catch (const std::exception& e) {
        // The wait cursor has to go before the warning box opens. The flag then keeps the normal
        // path from restoring it a second time, since override cursors are stacked.
        ok = false;
        QApplication::restoreOverrideCursor();
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，投注结果文件读取失败！\r\n") + file, this);
    }
    if (ok) QApplication::restoreOverrideCursor();
    // Done after a failure too, so the list shows whatever Merge holds by then.
    RefreshSources();
    return ok;
}

void TfrmAllInOne::btnAddClick() {
    QString file;
    if (OpenFileDialog(QStringLiteral("投注结果文件(*.txt)|*.txt|投注结果文件(*.slf)|*.slf|超级媒体文件(*.slm)|*.slm"), ChipDir,
                       false, file))
        AddFile(file);
}

// Saves the current result to a work file and adds that, so it takes the same route as a file
// picked by the user. Without a current result nothing happens.
void TfrmAllInOne::btnCurResultClick() {
    TChipStream* s = TResultTools::Result();
    if (!s) return;
    const QString file = TAppPath::Resolve("~Result.txt");
    s->SaveToFile(file);
    AddFile(file);
}

void TfrmAllInOne::btnMergeClick() {
    // The test counts sources, not bets: one source alone is refused, however many bets it
    // contains.
    if (Merge.Sources.size() < 2) {
        TShareFunc::ShowInfoBox(QStringLiteral("当前投注结果小于2注，无法进行合并处理！"), this);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TfrmProgress& progress = *TfrmProgress::Instance();
    Merge.Merge(progress);
    progress.close();
    QApplication::restoreOverrideCursor();
    // The merge produces a fresh order, so the old sort marks no longer apply and the next header
    // click starts again at mark 1.
    for (int& m : SortMarks) m = 0;
    RefreshMerged();
}

// Sorts by bet (1) or count (2); the running number in column 0 is ignored. Repeated clicks on one
// column alternate its mark 1, 2, 1, and SortMerged gets true for mark 2. Example: after two
// clicks on column 2, a click on column 1 clears that mark and begins with mark 1.
void TfrmAllInOne::SortColumn(int column) {
    if (column < 1 || column > 2) return;
    const int mark = SortMarks[column] == 1 ? 2 : 1;
    for (int& m : SortMarks) m = 0;
    SortMarks[column] = mark;
    Merge.SortMerged(column, mark == 2);
    RefreshMerged();
}

void TfrmAllInOne::btnSaveSourcesClick() {
    QString file;
    if (!SaveFileDialog(kSaveFilter, ChipDir, QString(), "txt", file)) return;
    const QStringList l = Merge.SourceLines();
    // join puts breaks only between lines, so one more is added to end the last line. An empty
    // list writes empty text instead of a lone line break.
    TTextFile::WriteGbk(file, l.isEmpty() ? QString() : l.join("\r\n") + "\r\n");
}

void TfrmAllInOne::btnSaveMergedClick() {
    QString file;
    if (!SaveFileDialog(kSaveFilter, ChipDir, QString(), "txt", file)) return;
    const QStringList l = Merge.MergedLines();
    TTextFile::WriteGbk(file, l.isEmpty() ? QString() : l.join("\r\n") + "\r\n");
}

// Replaces the current result with the merged bets whose count lies between the two limits.
// Returns false, leaving the result untouched, when nothing has been merged or there is no current
// result.
bool TfrmAllInOne::btnReturnClick() {
    if (Merge.Merged.empty()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，合并后的投注结果为空！"), this);
        return false;
    }
    TChipStream* s = TResultTools::Result();
    if (!s) return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The undo step must be taken before WriteMasks, while the stream still holds the old bets.
    TResultTools::SaveUndoStep();
    TResultTools::WriteMasks(*s, Merge.Selected(edtMin->value(), edtMax->value()));
    QApplication::restoreOverrideCursor();
    Accepted = true;
    return true;
}

// ---- back-number replacement ------------------------------------------------------------------

TfrmBlueReplace::TfrmBlueReplace(QWidget* parent) : TfrmBase(parent) {
    setObjectName("frmBlueReplace");
    setWindowTitle(QStringLiteral("后区批量替换"));
    auto* v = new QVBoxLayout(this);
    auto* grid = new QGroupBox(QStringLiteral("后区号码"), this);
    auto* gh = new QHBoxLayout(grid);
    // Index i stands for back number i + 1, a shift that SelectedBacks and SetSelectedBacks rely
    // on. The buttons are checkable but not exclusive, so several can be down together.
    for (int i = 0; i < 12; ++i) {
        auto* b = new QToolButton(grid);
        b->setObjectName(QStringLiteral("ballBack%1").arg(i + 1));
        b->setText(QString::asprintf("%02d", i + 1));
        b->setCheckable(true);
        b->setStyleSheet("QToolButton:checked { background: #3060d0; color: white; }");
        gh->addWidget(b);
        ballBack[i] = b;
    }
    v->addWidget(grid);
    auto* mid = new QHBoxLayout;
    lstSpecCode = new QListWidget(this);
    lstSpecCode->setObjectName("lstSpecCode");
    mid->addWidget(lstSpecCode, 1);
    auto* bv = new QVBoxLayout;
    auto btn = [this, bv](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        bv->addWidget(b);
        return b;
    };
    QPushButton* bAdd = btn(QStringLiteral("添加"), "btnAdd");
    QPushButton* bRep = btn(QStringLiteral("替换"), "btnReplace");
    QPushButton* bDel = btn(QStringLiteral("删除"), "btnDelete");
    QPushButton* bClr = btn(QStringLiteral("全清"), "btnClear");
    bv->addStretch();
    mid->addLayout(bv);
    v->addLayout(mid, 1);
    chkReReplace = new QCheckBox(QStringLiteral("使用选择的后区号码逐个循环替换投注结果"), this);
    chkReReplace->setObjectName("chkReReplace");
    v->addWidget(chkReReplace);
    rdbReplaceAll = new QRadioButton(QStringLiteral("替换全部投注结果"), this);
    rdbReplaceAll->setObjectName("rdbReplaceAll");
    // Both radio buttons share the dialog as parent, which makes them exclude each other without a
    // button group.
    rdbReplaceAll->setChecked(true);
    rdbReplaceSelect = new QRadioButton(QStringLiteral("只替换当前选择的投注结果"), this);
    rdbReplaceSelect->setObjectName("rdbReplaceSelect");
    v->addWidget(rdbReplaceAll);
    v->addWidget(rdbReplaceSelect);
    auto* bh = new QHBoxLayout;
    bh->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName("btnOK");
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    bh->addWidget(ok);
    bh->addWidget(cancel);
    v->addLayout(bh);
    connect(bAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(bRep, &QPushButton::clicked, this, [this] { btnReplaceClick(); });
    // Deleting an item also takes it out of its list widget; with no current item this deletes a
    // null pointer, which does nothing.
    connect(bDel, &QPushButton::clicked, this, [this] { delete lstSpecCode->currentItem(); });
    connect(bClr, &QPushButton::clicked, lstSpecCode, &QListWidget::clear);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 360);
}

// The numbers come out in ascending order whatever the order of clicking: 11 pressed before 3
// gives 3, 11.
QList<int> TfrmBlueReplace::SelectedBacks() const {
    QList<int> l;
    for (int i = 0; i < 12; ++i)
        if (ballBack[i]->isChecked()) l << i + 1;
    return l;
}

// Replaces the whole selection: numbers not in the list are switched off, and values outside 1 to
// 12 have no button and are ignored.
void TfrmBlueReplace::SetSelectedBacks(const QList<int>& backs) {
    for (int i = 0; i < 12; ++i) ballBack[i]->setChecked(backs.contains(i + 1));
}

void TfrmBlueReplace::btnAddClick() {
    const QList<int> b = SelectedBacks();
    if (b.size() < 2) {
        TShareFunc::ShowInfoBox(QStringLiteral("对不起!您选择的后区号码不能小于2个。"), this);
        return;
    }
    // One click may append several entries, and existing ones are neither compared nor removed.
    lstSpecCode->addItems(TBlueReplace::PairItems(b));
}

// Unlike btnAddClick, puts all selected numbers into the one current entry: 3, 7 and 11 become "03
// 07 11". Without a current entry nothing changes.
void TfrmBlueReplace::btnReplaceClick() {
    const QList<int> b = SelectedBacks();
    if (b.size() < 2) {
        TShareFunc::ShowInfoBox(QStringLiteral("对不起!您选择的后区号码不能小于2个。"), this);
        return;
    }
    if (QListWidgetItem* it = lstSpecCode->currentItem()) {
        QStringList t;
        for (int n : b) t << QString::asprintf("%02d", n);
        it->setText(t.join(' '));
    }
}

// Returns the entry texts in list order, top to bottom, including any duplicates.
QStringList TfrmBlueReplace::Items() const {
    QStringList l;
    for (int i = 0; i < lstSpecCode->count(); ++i) l << lstSpecCode->item(i)->text();
    return l;
}

} // namespace dv
