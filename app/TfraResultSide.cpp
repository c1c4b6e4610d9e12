/*
 * Shows the current bet result page by page in a table and carries out what the user does to it:
 * editing, sorting, splitting, shrinking, undo, loading, saving and running function plug-ins. The
 * bets live in the context's ResultStream, with CurTZFile as its work file; the table model holds
 * just the page on show. A typical command looks up the stream, saves an undo step where one is
 * due, changes the stream and then calls ShowResultPage, which refills the table and sets the undo
 * actions. Commands that change the result leave at once while a TJobScope is running, because a
 * long job may still be at work on the same stream. The commands reach the user through the pop-up
 * menu and through handlers hung on the main window's actions.
 */
#include "TfraResultSide.h"

#include "TfrmChipEdit.h"
#include "TfrmDllFltManage.h"
#include "TfrmProgress.h"
#include "unt_AChipFunc.h"
#include "unt_AppPath.h"
#include "unt_ChipStream.h"
#include "unt_CurLotDef.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"
#include "unt_ModalSeam.h"
#include "unt_ResultModel.h"
#include "unt_ResultTools.h"
#include "unt_ShareFunc.h"
#include "unt_UnDoList.h"
#include "dv_plugin.h"
#include "unt_Chip.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace dv {
namespace {

const QString kEmptyResult = QStringLiteral("投注结果为空，请先进行投注操作！");
const QString kOpenFailed = QStringLiteral("对不起，打开文件失败！\r\n文件格式错误或文件已损坏！");
const QString kUnDoFailed = QStringLiteral("打开文件失败！\r\n文件格式错误或文件已损坏！");
const QString kSaveFailed = QStringLiteral("对不起，投注结果保存失败！");
const QString kSaved = QStringLiteral("投注结果保存成功！");

// A shrink put in by tests; none: the current bet project's.
TfraResultSide::ShrinkRoutine& shrinkOverride() {
    // The static lives inside the function, so it is built on first use and does not depend on the
    // start-up order of other files. Setter and reader share this one object.
    static TfraResultSide::ShrinkRoutine r;
    return r;
}

// The shrink of the current bet project (the context's Chip), once the project is built.
TfraResultSide::ShrinkRoutine shrinkRoutine() {
    // A routine that was put in wins over the project's own. The lambda looks up the context when
    // it is called, not when it is made, so a project that changed in between is picked up.
    // Without a project it returns 0, which the caller does not take for a cancel: there, negative
    // values alone mean that.
    if (shrinkOverride()) return shrinkOverride();
    return [](int mode, const QString& extra) -> int64_t {
        TMainContext* c = TMainContext::Current();
        if (!c || !c->Chip) return 0;
        c->Chip->Progress = TfrmProgress::Instance();
        return c->Chip->ShrinkResult(mode, extra);
    };
}

// The two file exceptions carry their text in Message(), so they are tried first. Any other
// exception falls back to what(), read as UTF-8.
QString errorText(const std::exception& e) {
    if (auto* s = dynamic_cast<const EChipStreamError*>(&e)) return s->Message();
    if (auto* f = dynamic_cast<const EFileError*>(&e)) return f->Message();
    return QString::fromUtf8(e.what());
}

// The function plug-in's entry: the result's work file and the main window.
using RunAppFn = int32_t(DV_PLUGIN_CALL*)(const char* resultFile, dv_window_handle window);

} // namespace

// The routine is shared by every panel in the process and stays until the next call. Passing an
// empty one brings back the shrink of the bet project.
void TfraResultSide::SetShrinkRoutine(ShrinkRoutine routine) { shrinkOverride() = std::move(routine); }

// Builds the table, the count line, the paging row and the pop-up, and then hooks up the main
// window. The window's own actions must exist by now: the menu fetches them by name, and a name
// that is not found gets no entry.
TfraResultSide::TfraResultSide(TfrmMainBase* main, QWidget* parent) : QWidget(parent), FMain(main) {
    setObjectName("fraResultSide");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(3);

    FModel = new TResultModel(this);
    lstResult = new QTableView(this);
    lstResult->setObjectName("lstResult");
    lstResult->setToolTip(QStringLiteral("投注结果"));
    lstResult->setModel(FModel);
    lstResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The selection is one unbroken block, so a top and a bottom row describe it fully.
    // SelectedRows, deleting and copying rely on that; with free multi-selection they would also
    // take in the unselected rows between.
    lstResult->setSelectionMode(QAbstractItemView::ContiguousSelection);
    lstResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstResult->verticalHeader()->hide();
    lstResult->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lstResult->verticalHeader()->setDefaultSectionSize(lstResult->fontMetrics().height() + 6);
    lstResult->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    lstResult->horizontalHeader()->setStretchLastSection(true);
    lstResult->setColumnWidth(0, 70);
    lstResult->setContextMenuPolicy(Qt::CustomContextMenu);
    lstResult->setWordWrap(false);
    v->addWidget(lstResult, 1);

    auto* counts = new QHBoxLayout;
    counts->addWidget(new QLabel(QStringLiteral("共："), this));
    lblResultCount = new QLabel(QStringLiteral("0"), this);
    lblResultCount->setObjectName("lblResultCount");
    counts->addWidget(lblResultCount);
    counts->addWidget(new QLabel(QStringLiteral("注  页数："), this));
    lblTotalPage = new QLabel(QStringLiteral("0"), this);
    lblTotalPage->setObjectName("lblTotalPage");
    counts->addWidget(lblTotalPage);
    counts->addStretch(1);
    v->addLayout(counts);

    auto* paging = new QHBoxLayout;
    btnPriorPage = new QPushButton(QStringLiteral("<<上页"), this);
    btnPriorPage->setObjectName("btnPriorPage");
    btnNextPage = new QPushButton(QStringLiteral("下页>>"), this);
    btnNextPage->setObjectName("btnNextPage");
    edtCurPage = new QLineEdit(QStringLiteral("1"), this);
    edtCurPage->setObjectName("edtCurPage");
    edtCurPage->setMaximumWidth(60);
    // The pattern also accepts an empty box, so btnPriorPageClick still has to check that the text
    // is a number.
    edtCurPage->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d*"), edtCurPage));
    btnJumpPage = new QPushButton(QStringLiteral("跳到"), this);
    btnJumpPage->setObjectName("btnJumpPage");
    // Tag is the step added to the page number in the edit: -1 back, 1 forward, 0 for a jump to
    // the typed page. That lets the three buttons and the Return key share one handler.
    btnPriorPage->setProperty("Tag", -1);
    btnNextPage->setProperty("Tag", 1);
    btnJumpPage->setProperty("Tag", 0);
    paging->addWidget(btnPriorPage);
    paging->addWidget(btnNextPage);
    paging->addStretch(1);
    paging->addWidget(edtCurPage);
    paging->addWidget(btnJumpPage);
    v->addLayout(paging);

    for (QPushButton* b : {btnPriorPage, btnNextPage, btnJumpPage})
        connect(b, &QPushButton::clicked, this, [this, b] { btnPriorPageClick(b->property("Tag").toInt()); });
    connect(edtCurPage, &QLineEdit::returnPressed, this, [this] { btnPriorPageClick(0); });
    connect(lstResult, &QTableView::doubleClicked, this, [this] { actChipEditExecute(); });
    connect(lstResult, &QTableView::customContextMenuRequested, this, &TfraResultSide::ShowPopup);

    // The result pop-up.
    popResult = new QMenu(this);
    popResult->setObjectName("popResult");
    actChipEdit = MakeAction("actChipEdit", QStringLiteral("投注编辑(&E)"));
    connect(actChipEdit, &QAction::triggered, this, &TfraResultSide::actChipEditExecute);
    popResult->addAction(actChipEdit);
    QAction* add = MakeAction("actChipAdd", QStringLiteral("添加投注"));
    connect(add, &QAction::triggered, this, &TfraResultSide::actChipAddExecute);
    popResult->addAction(add);
    actChipDeleteSelect = MakeAction("actChipDeleteSelect", QStringLiteral("删除选中注"));
    connect(actChipDeleteSelect, &QAction::triggered, this, &TfraResultSide::actChipDeleteSelectExecute);
    popResult->addAction(actChipDeleteSelect);
    QAction* copy = MakeAction("mnuCopyResult", QStringLiteral("复制选中注(&C)"));
    connect(copy, &QAction::triggered, this, &TfraResultSide::mnuCopyResultClick);
    popResult->addAction(copy);
    popResult->addSeparator();
    QAction* split = MakeAction("actResultUnCombine", QStringLiteral("分解复式"));
    connect(split, &QAction::triggered, this, &TfraResultSide::actResultUnCombineExecute);
    popResult->addAction(split);
    QAction* join = MakeAction("actResultCombine", QStringLiteral("合成复式"));
    connect(join, &QAction::triggered, this, &TfraResultSide::actResultCombineExecute);
    join->setVisible(false); // nothing to join in this game
    popResult->addAction(join);
    QMenu* sort = popResult->addMenu(QStringLiteral("投注结果排序"));
    sort->setObjectName("mnuResultSort");
    const struct { const char* name; const char* caption; int tag; } sorts[] = {
        {"mnuSortByText", "按字母顺序", 1},
        {"mnuSortByCountUp", "按投注注数(由小到大)", 21},
        {"mnuSortByCountDown", "按投注注数(由大到小)", 22},
    };
    for (const auto& s : sorts) {
        QAction* a = MakeAction(QString::fromLatin1(s.name), QString::fromUtf8(s.caption), s.tag);
        // The tag is copied into the lambda because s refers to an entry of a local array that is
        // gone when the constructor returns.
        connect(a, &QAction::triggered, this, [this, t = s.tag] { actResultSortExecute(t); });
        sort->addAction(a);
    }
    QAction* shuffle = MakeAction("actResultRandSort", QStringLiteral("乱序重排"));
    connect(shuffle, &QAction::triggered, this, &TfraResultSide::actResultRandSortExecute);
    popResult->addAction(shuffle);
    QMenu* shrink = popResult->addMenu(QStringLiteral("投注结果缩水"));
    shrink->setObjectName("mnuResultShrink");
    const struct { const char* name; const char* caption; int tag; } shrinks[] = {
        {"mnuShrink54", "中5保4缩水", 1},
        {"mnuShrink53", "中5保3缩水", 2},
        {"mnuShrink52", "中5保2缩水", 3},
    };
    for (const auto& s : shrinks) {
        QAction* a = MakeAction(QString::fromLatin1(s.name), QString::fromUtf8(s.caption), s.tag);
        connect(a, &QAction::triggered, this, [this, t = s.tag] { actResultFreeShrinkExecute(t); });
        shrink->addAction(a);
    }
    popResult->addSeparator();
    QMenu* sendTo = popResult->addMenu(QStringLiteral("保存到"));
    sendTo->setObjectName("mnuResultSendTo");
    QAction* toDir = MakeAction("actResultSaveToDir", QStringLiteral("指定文件夹"));
    connect(toDir, &QAction::triggered, this, &TfraResultSide::actResultSaveToDirExecute);
    sendTo->addAction(toDir);
    // A "-" stands for a separator. The other names are actions owned by the main window, so their
    // enabled state here follows the window's.
    for (const char* n : {"actLoadResult", "actSaveResult", "-", "actUnDo", "actReDo", "actLoadFltChip", "-",
                          "actRandSelect", "actResultClear"}) {
        if (QString::fromLatin1(n) == "-") popResult->addSeparator();
        else if (QAction* a = FMain->Action(QString::fromLatin1(n))) popResult->addAction(a);
    }
    // The result tools of other windows.
    popResult->addSeparator();
    for (const char* n : {"actPrint", "actQueryWinResult", "actResultUnite", "actFltCallback", "actResultCodeStat",
                          "mnuItem1"})
        if (QAction* a = FMain->Action(QString::fromLatin1(n))) popResult->addAction(a);
    const struct { const char* name; const char* caption; } tools[] = {
        {"actResultAdjust", "后区投注结果替换"},
        {"actResultSpecShotFlt", "150注校验选注"},
    };
    for (const auto& t : tools) {
        QAction* a = MakeAction(QString::fromLatin1(t.name), QString::fromUtf8(t.caption));
        // These entries do no work themselves: a click passes the name on to the main window,
        // which runs what belongs to it.
        connect(a, &QAction::triggered, this, [this, n = QString::fromLatin1(t.name)] { FMain->Trigger(n); });
        popResult->addAction(a);
    }
    mnuDllApp = popResult->addMenu(QStringLiteral("功能插件"));
    mnuDllApp->setObjectName("mnuDllApp");

    // The window's actions run the methods of this panel, so the same code answers wherever such
    // an action is shown. The handlers hold a plain this and are usable only while the panel
    // lives.
    FMain->SetActionHandler("actUnDo", [this] { actUnDoExecute(); });
    FMain->SetActionHandler("actReDo", [this] { actReDoExecute(); });
    FMain->SetActionHandler("actLoadFltChip", [this] { actLoadFltChipExecute(); });
    FMain->SetActionHandler("actResultClear", [this] { actResultClearExecute(); });
    FMain->SetActionHandler("actLoadResult", [this] { actLoadResultExecute(); });
    FMain->SetActionHandler("actSaveResult", [this] { actSaveResultExecute(); });
    FMain->SetActionHandler("actChipResultToFs", [this] { actChipResultToFsExecute(); });
    // Nothing is known of the undo ring yet, so both start disabled. SaveUnDoStep and
    // ShowResultPage enable them later.
    SetUnDoEnabled(false);
    SetReDoEnabled(false);

    // The result tools of other windows reload this list and read its selection.
    TResultTools::SetShowResultPage([](TfrmMainBase* m, int page, bool refresh) {
        if (m) m->ShowResultPage(QString(), page, refresh);
    });
    // The callback is stored outside the panel and may outlive it. The QPointer turns null when
    // the panel is destroyed, and the caller then gets false. The record numbers count from 1 and
    // mean something only when true is returned, since they are written before the check.
    TResultTools::SetSelectedRange([side = QPointer<TfraResultSide>(this)](int64_t& top, int64_t& bottom) {
        if (!side) return false;
        int a = -1, b = -1;
        side->SelectedRows(a, b);
        top = side->FModel->RecordNumber(a);
        bottom = side->FModel->RecordNumber(b);
        return a >= 0 && top > 0 && bottom > 0;
    });
}

TfraResultSide::~TfraResultSide() = default;

// The panel owns the action. The tag travels as the action's data, and the name becomes its object
// name.
QAction* TfraResultSide::MakeAction(const QString& name, const QString& caption, int tag) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setData(tag);
    return a;
}

// Looked up anew on each call rather than kept, since the context and its stream can be replaced.
// Null when either is absent, so callers check before use.
TChipStream* TfraResultSide::Stream() const {
    TMainContext* c = TMainContext::Current();
    return c ? c->ResultStream.get() : nullptr;
}

QString TfraResultSide::ResultCountText() const { return lblResultCount->text(); }

void TfraResultSide::SetUnDoEnabled(bool on) {
    if (QAction* a = FMain->Action("actUnDo")) a->setEnabled(on);
}
void TfraResultSide::SetReDoEnabled(bool on) {
    if (QAction* a = FMain->Action("actReDo")) a->setEnabled(on);
}

// ---- pages ----------------------------------------------------------------------------------

void TfraResultSide::ShowEmptyResult() {
    // Empties the view alone; the stream and its file stay as they are.
    FModel->ShowEmpty();
    lblResultCount->setText(QStringLiteral("0"));
}

// The file is only tested for existence; the bets come from the stream. The page goes into the
// edit as given, so callers keep it in range. If reading fails, the table is emptied before the
// warning, so no rows of an earlier page stay on show.
void TfraResultSide::ShowResultPage(const QString& file, int page, bool refreshCounts) {
    const QString path = file.isEmpty() ? CurTZFile : file;
    TChipStream* s = Stream();
    if (!s || !QFileInfo::exists(path)) return;
    try {
        FModel->ShowPage(*s, page);
    } catch (const std::exception& e) {
        FModel->ShowEmpty();
        TShareFunc::ShowWarningBox(errorText(e));
    }
    // The first row becomes current, which gives editing, adding and deleting a row to work on
    // right after a reload.
    lstResult->setCurrentIndex(FModel->index(0, 1));
    lstResult->scrollToTop();
    edtCurPage->setText(QString::number(page));
    // Turning pages leaves the totals alone, so paging passes false here and saves the recount.
    if (refreshCounts) ShowResultCount();
    // Whoever changed the result, the two undo actions say what the ring still offers.
    if (TMainContext* c = TMainContext::Current(); c && c->UnDoList) {
        SetUnDoEnabled(c->UnDoList->CanUnDo());
        SetReDoEnabled(c->UnDoList->CanReDo());
    }
}

void TfraResultSide::ShowResultCount() {
    TChipStream* s = Stream();
    if (!s) return;
    // TotalBets counts single bets, so a compound record adds as many as it contains. It can
    // therefore be higher than the number of records.
    lblResultCount->setText(QString::number(s->TotalBets));
    lblTotalPage->setText(QString::number(s->GetPageCount()));
}

// Must be called before the change, since it stores the result as it is now. The return value says
// whether undo can bring that state back, and the undo action is switched to match. The redo
// action is left to the ShowResultPage that follows the change.
bool TfraResultSide::SaveUnDoStep() {
    TMainContext* c = TMainContext::Current();
    if (!c || !c->UnDoList) return false;
    bool ok = false;
    try {
        ok = c->UnDoList->SaveStep();
    } catch (const std::exception& e) {
        // Without a snapshot the change still goes ahead; the user learns that undo cannot reach it.
        TShareFunc::ShowWarningBox(QStringLiteral("无法保存投注结果的恢复点：") + errorText(e));
    }
    SetUnDoEnabled(ok);
    return ok;
}

void TfraResultSide::btnPriorPageClick(int tag) {
    if (TJobScope::Running()) return; // a long job is under way: its result comes first
    bool ok = false;
    int target = edtCurPage->text().trimmed().toInt(&ok);
    if (!ok) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，请输入正确的页码！"));
        return;
    }
    // The step is added first and the sum is then brought into range. On page 10 of 10 the next
    // button gives 11, cut to 10; on page 1 the previous button gives 0, raised to 1. With no
    // pages at all, 1 + 1 is cut to 0 and ends as 1, so the page never falls below 1.
    target += tag;
    if (target > 0) target = std::min(target, lblTotalPage->text().toInt());
    if (target <= 0) target = 1;
    edtCurPage->setText(QString::number(target));
    ShowResultPage(CurTZFile, target, false);
}

int TfraResultSide::CurrentRow() const {
    const QModelIndex i = lstResult->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TfraResultSide::SelectedRows(int& top, int& bottom) const {
    // Starts from the current row and widens to the selection: current row 4 with rows 2 to 6
    // selected gives 2 and 6. With nothing selected both ends are the current row, and with no
    // current row either both are -1, which callers test for.
    top = bottom = CurrentRow();
    const QModelIndexList rows = lstResult->selectionModel()->selectedRows();
    for (const QModelIndex& i : rows) {
        if (top < 0 || i.row() < top) top = i.row();
        if (i.row() > bottom) bottom = i.row();
    }
}

void TfraResultSide::ShowPopup(const QPoint& pos) {
    if (TJobScope::Running()) return; // a long job is under way: its result comes first
    const QModelIndex at = lstResult->indexAt(pos);
    // A single line of fewer than 4 characters is taken as the sign of an empty result, and no
    // menu appears. The same length test below decides whether the clicked row holds a bet.
    if (FModel->LineCount() == 1 && FModel->Value(0).size() < 4) return; // empty result
    const bool onBet = at.isValid() && FModel->Value(at.row()).size() > 3;
    actChipEdit->setEnabled(onBet);
    actChipDeleteSelect->setEnabled(onBet);
    // A block of several rows is kept on a right click, so delete and copy can work on it.
    // Otherwise the clicked row becomes the current one, because the editing commands go by the
    // current row and not by the mouse position.
    if (at.isValid() && lstResult->selectionModel()->selectedRows().size() <= 1) {
        lstResult->setCurrentIndex(FModel->index(at.row(), 1));
        lstResult->selectRow(at.row());
    }
    popResult->popup(lstResult->viewport()->mapToGlobal(pos));
}

// ---- editing --------------------------------------------------------------------------------

bool TfraResultSide::EditBetText(const QString& text, QString& result) {
    TfrmChipEdit dlg(FMain);
    dlg.SetChipText(text);
    // The text is taken only when the dialog was accepted and its own Cancelled flag is clear. An
    // edit that comes back blank also returns false, so callers treat it like a cancel.
    if (TModalSeam::Exec(&dlg) != QDialog::Accepted || dlg.Cancelled) return false;
    result = dlg.GetChipText().trimmed();
    return !result.isEmpty();
}

void TfraResultSide::actChipEditExecute() {
    if (TJobScope::Running()) return; // a long job is under way: its result comes first
    TChipStream* s = Stream();
    const int row = CurrentRow();
    if (!s || row < 0 || FModel->Value(row).size() <= 3) return;
    const QString old = FModel->Value(row).trimmed();
    const qint64 i = FModel->RecordNumber(row);
    // Record numbers count from 1 while the stream's index counts from 0, hence the i - 1 below.
    // The upper check catches a row whose number no longer fits the stream.
    if (i < 1 || i > s->RecordCount) return;
    QString now;
    if (!EditBetText(old, now)) return;
    try {
        // Both texts are counted before the record is written, so an exception while counting
        // leaves the stream untouched.
        const int c = TAChipFunc::GetStrChipCount(old);
        const int n = TAChipFunc::GetStrChipCount(now);
        s->PutChipText(i - 1, now);
        // The total moves by the difference: with 100 bets, replacing a compound of 6 by a single
        // bet hands over 100 + 1 - 6 = 95. The sum is made in 64 bits so that it cannot overflow
        // before StoreCounter receives it.
        TChipStreamBase::StoreCounter(s->TotalBets, int64_t(s->TotalBets) + n - c);
        // A record of more than one bet counts as a compound. Compound to single takes one off,
        // single to compound adds one, and compound to compound does both and ends where it began.
        if (c > 1) s->CompoundCount = std::max(0, s->CompoundCount - 1);
        if (n > 1) ++s->CompoundCount;
        s->WriteHeader();
        // The row is filled from the record read back, not from what was typed, so the list shows
        // the bet in the form the stream holds.
        FModel->SetValue(row, TAChipFunc::BinChipToStr(s->GetChip(i - 1)));
        lblResultCount->setText(QString::number(s->TotalBets));
    } catch (const std::exception& e) {
        TShareFunc::ShowWarningBox(errorText(e));
    }
}

void TfraResultSide::actChipAddExecute() {
    if (TJobScope::Running()) return; // a long job is under way: its result comes first
    TChipStream* s = Stream();
    if (!s || !s->HasChips(true)) return;
    const int row = CurrentRow();
    QString now;
    // The dialog opens on the current bet as a starting point, or on the first row when none is
    // current.
    if (!EditBetText(FModel->Value(std::max(row, 0)).trimmed(), now)) return;
    const int lastPage = std::max(1, lblTotalPage->text().toInt());
    try {
        s->AppendChipText(now);
    } catch (const std::exception& e) {
        TShareFunc::ShowWarningBox(errorText(e));
        return;
    }
    ShowResultPage(CurTZFile, lastPage, true);
    const int last = FModel->LineCount() - 1;
    lstResult->setCurrentIndex(FModel->index(last, 1));
    lstResult->selectRow(last);
}

void TfraResultSide::actChipDeleteSelectExecute() {
    if (TJobScope::Running()) return; // a long job is under way: its result comes first
    TChipStream* s = Stream();
    // A first row with a record number below 1 means that the table holds no real bets, so there
    // is nothing to delete and no undo step is spent.
    if (!s || FModel->LineCount() == 0 || FModel->RecordNumber(0) < 1) return;
    int top = 0, bottom = 0;
    SelectedRows(top, bottom);
    if (top < 0) return;
    SaveUnDoStep();
    try {
        // The model's numbers are turned into indexes from 0: rows numbered 11 to 13 pass 10 and
        // 12.
        s->DeleteChips(FModel->RecordNumber(top) - 1, FModel->RecordNumber(bottom) - 1);
    } catch (const std::exception& e) {
        TShareFunc::ShowWarningBox(errorText(e));
    }
    // Deleting can remove the page on show. From page 5, with 4 pages left, the list goes to page
    // 4; the inner max keeps page 1 when no page is left. The reload also follows a failed delete,
    // so the table matches the stream.
    int page = std::max(1, edtCurPage->text().toInt());
    page = std::min(page, std::max(1, s->GetPageCount()));
    ShowResultPage(CurTZFile, page, true);
}

void TfraResultSide::mnuCopyResultClick() {
    // This only reads the model's rows, so it needs no check for a running job. Lines are put
    // together from the bottom row up, and each ends with a line break, the last one too.
    if (FModel->LineCount() == 0 || FModel->RecordNumber(0) < 1) return;
    int top = 0, bottom = 0;
    SelectedRows(top, bottom);
    if (top < 0) return;
    QString text;
    for (int r = bottom; r >= top; --r) text += FModel->Value(r) + "\r\n";
    QApplication::clipboard()->setText(text);
}

void TfraResultSide::actResultClearExecute() {
    if (TJobScope::Running()) return; // a long job is under way: its result comes first
    TChipStream* s = Stream();
    if (!s) return;
    // The question comes before the snapshot, so a refusal costs no undo step.
    if (TShareFunc::AskBox(QStringLiteral("确实要清除全部投注结果吗？")) != QMessageBox::Yes) return;
    SaveUnDoStep();
    try {
        s->Clear();
    } catch (const std::exception& e) {
        TShareFunc::ShowWarningBox(errorText(e));
    }
    ShowResultPage(CurTZFile, 1, true);
}

void TfraResultSide::actResultUnCombineExecute() {
    if (TJobScope::Running()) return; // a long job is under way: its result comes first
    // The scope is made after Running() was asked; the other way round the method would find its
    // own job and give up. It ends with the method on every way out, exceptions included.
    TJobScope job;
    TChipStream* s = Stream();
    if (!s) return;
    TfrmProgress* progress = TfrmProgress::Instance();
    try {
        s->UnCombineChips(*progress);
    } catch (const std::exception& e) {
        // The progress window is closed ahead of the message, so it does not stay open while the
        // box waits for an answer.
        progress->close();
        TShareFunc::ShowWarningBox(errorText(e));
    }
    progress->close();
    ShowResultPage(CurTZFile, 1, true);
}

void TfraResultSide::actResultCombineExecute() {
    if (TJobScope::Running()) return; // a long job is under way: its result comes first
    if (TChipStream* s = Stream()) s->CombineChips();
    ShowResultPage(CurTZFile, 1, true);
}

void TfraResultSide::actResultSortExecute(int tag) {
    if (TJobScope::Running()) return; // a long job is under way: its result comes first
    TJobScope job;
    TChipStream* s = Stream();
    // Fewer than two records have no order to change, so neither the work nor the reload is
    // needed.
    if (!s || s->RecordCount < 2) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        s->SortChips(tag);
    } catch (const std::exception& e) {
        // Override cursors stack, so each way out has to restore exactly once. Here it happens
        // before the box, or the user would answer it under a wait cursor.
        QApplication::restoreOverrideCursor();
        TShareFunc::ShowWarningBox(errorText(e));
        return;
    }
    QApplication::restoreOverrideCursor();
    ShowResultPage(CurTZFile, 1, true);
}

void TfraResultSide::actResultRandSortExecute() {
    if (TJobScope::Running()) return; // a long job is under way: its result comes first
    TJobScope job;
    TChipStream* s = Stream();
    if (!s || s->RecordCount < 2) return;
    try {
        s->Shuffle();
    } catch (const std::exception& e) {
        TShareFunc::ShowWarningBox(errorText(e));
        return;
    }
    // Shuffling changes the order alone, so the counts need no refresh.
    ShowResultPage(CurTZFile, 1, false);
}

// Splits the compounds into single bets, runs the shrink on them and reports the count before and
// after. The tag of the menu entry is passed on as the shrink mode.
void TfraResultSide::actResultFreeShrinkExecute(int tag) {
    if (TJobScope::Running()) return; // a long job is under way: its result comes first
    TJobScope job;
    TChipStream* s = Stream();
    if (!s || !QFileInfo::exists(CurTZFile) || (FModel->LineCount() <= 2 && FModel->Value(0).trimmed().isEmpty())) {
        TShareFunc::ShowInfoBox(kEmptyResult);
        return;
    }
    const ShrinkRoutine shrink = shrinkRoutine();
    // The undo step lets the user go back after a shrink that succeeded. The held copy below
    // covers the run that did not, and is gone when the method ends.
    SaveUnDoStep();
    TfrmProgress* progress = TfrmProgress::Instance();
    // The split works on the result itself: a copy of the result as it was waits beside it, so
    // that a cancel or a failure gives back the compounds, not their single bets.
    const QString held = CurTZFile + ".shrink";
    bool restore = false;
    QString message, failure;
    try {
        // The header is written first, so that the copied file agrees with the stream's present
        // counters.
        s->WriteHeader();
        s->CopyToFile(held, false);
        // False from the split means that the user stopped it. The result may be partly split by
        // then, so it is put back.
        if (!s->UnCombineChips(*progress)) {
            restore = true;
            message = QStringLiteral("缩水操作被用户取消！");
        } else {
            // A negative count is a cancel and puts the held copy back; zero or more is the number
            // of bets left. The count before is read from the label, which has not been refreshed
            // since the split began and so still shows the old total.
            const int64_t n = shrink(tag, FMain->GetShrinkParam(1));
            restore = n < 0;
            message = n < 0 ? QStringLiteral("缩水操作被用户取消！")
                            : QStringLiteral("缩水处理前：%1 注\r\n缩水处理后：%2 注").arg(ResultCountText()).arg(n);
        }
    } catch (const std::exception& e) {
        // If the exception came before the held copy was made, the split had not started either
        // and there is nothing to put back.
        restore = QFileInfo::exists(held);
        failure = errorText(e);
    }
    progress->close();
    if (restore) {
        try {
            s->CopyFromFile(held);
        } catch (const std::exception& e) {
            // A failed restore is added to the first error on a new line, so one box tells both.
            failure += (failure.isEmpty() ? QString() : QStringLiteral("\r\n")) + errorText(e);
        }
    }
    // Removed only after the restore has read it. The list is then reloaded ahead of the message,
    // so the user sees the final result behind the box.
    QFile::remove(held);
    ShowResultPage(CurTZFile, 1, true);
    // ShowChipInfo can silence the summary, but a failure is shown regardless.
    if (!failure.isEmpty()) TShareFunc::ShowWarningBox(failure);
    else if (ShowChipInfo) TShareFunc::ShowInfoBox(message);
}

// ---- undo -----------------------------------------------------------------------------------

void TfraResultSide::actUnDoExecute() { StepUnDoRing(false); }
void TfraResultSide::actReDoExecute() { StepUnDoRing(true); }

// The reload sets both actions from what the ring still offers, so a step that did nothing or
// failed never leaves the other action enabled on its own.
void TfraResultSide::StepUnDoRing(bool forward) {
    if (TJobScope::Running()) return; // a long job is under way: its result comes first
    TJobScope job;
    TMainContext* c = TMainContext::Current();
    if (!c || !c->UnDoList) return;
    try {
        if (forward) c->UnDoList->ReDo();
        else c->UnDoList->UnDo();
    } catch (const std::exception&) {
        TShareFunc::ShowWarningBox(kUnDoFailed);
    }
    ShowResultPage(CurTZFile, 1, true);
}

void TfraResultSide::actChipResultToFsExecute() {
    if (TJobScope::Running()) return; // a long job is under way: its result comes first
    TChipStream* s = Stream();
    if (!s || s->TotalBets <= 0) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，当前投注结果为空，无法执行还原操作！"));
        return;
    }
    QString u;
    // Only reads the stream: the bets come back as one compound text, which goes into the main
    // window's compound selection. The result stays as it is.
    s->GetUnionText(u);
    if (u.isEmpty()) return;
    FMain->SetCompoundText(u);
    TShareFunc::ShowInfoBox(QStringLiteral("投注结果还原完毕，结果如下：\r\n\r\n投注复式：") + u + "\r\n"
                            + QStringLiteral("投注信息：") + TAChipFunc::GetStrChipInfo(u));
}

// ---- files ----------------------------------------------------------------------------------

bool TfraResultSide::LoadResultFile(const QString& file, bool binary) {
    if (TJobScope::Running()) return false; // a long job is under way: its result comes first
    TJobScope job;
    TChipStream* s = Stream();
    if (!s) return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = true;
    // The stream parses the whole file before it replaces anything; the snapshot is taken only
    // then, so a file that fails costs no step of undo.
    s->BeforeReplace = [this] { SaveUnDoStep(); };
    try {
        // The binary form is used for the filter's own file, the other for files the user picks.
        // Either way an exception ends in the same fixed message.
        if (binary) s->LoadBinFile(file);
        else s->LoadFromFile(file);
    } catch (const std::exception&) {
        ok = false;
    }
    // The stream lives on after this call, so the callback is taken off again. Left in place, a
    // later load on the same stream, such as the one in RunFuncPlugin, would save an extra undo
    // step.
    s->BeforeReplace = nullptr;
    QApplication::restoreOverrideCursor();
    ShowResultPage(CurTZFile, 1, true);
    if (!ok) TShareFunc::ShowWarningBox(kOpenFailed);
    return ok;
}

void TfraResultSide::actLoadResultExecute() {
    if (TJobScope::Running()) return; // a long job is under way: its result comes first
    // Loading and saving share this ini key. Saving alone updates it; without an ini file, both
    // start in ChipDir.
    const QString folder = ::IniFile ? ::IniFile->ReadString("SYSTEM", "ChipResultPath", ChipDir) : ChipDir;
    const QString file = FMain->OpenFileDialog(
        QStringLiteral("投注结果文件(*.txt)|*.txt|投注结果文件(*.slf)|*.slf|超级媒体文件(*.slm)|*.slm"), folder);
    if (file.isEmpty() || !QFileInfo::exists(file)) return;
    LoadResultFile(file, false);
}

void TfraResultSide::actSaveResultExecute() {
    if (TJobScope::Running()) return; // a long job is under way: its result comes first
    TChipStream* s = Stream();
    if (!s || !s->HasChips(true)) return;
    const QString folder = ::IniFile ? ::IniFile->ReadString("SYSTEM", "ChipResultPath", ChipDir) : ChipDir;
    const QString file = FMain->SaveFileDialog(QStringLiteral("投注结果文件(*.txt)|*.txt|投注结果文件(*.slf)|*.slf"), folder,
                                               LotteryInfo.LotName + CurIssue + QStringLiteral("投注结果"), "txt");
    if (file.isEmpty() || !QFileInfo::exists(CurTZFile)) return;
    try {
        if (::IniFile) ::IniFile->WriteString("SYSTEM", "ChipResultPath", QFileInfo(file).absolutePath() + "/");
    } catch (const std::exception&) {
        // only the folder of the next dialog
    }
    try {
        s->SaveToFile(file);
    } catch (const std::exception&) {
        TShareFunc::ShowWarningBox(kSaveFailed);
        return;
    }
    TShareFunc::ShowInfoBox(kSaved);
}

void TfraResultSide::actResultSaveToDirExecute() {
    if (TJobScope::Running()) return; // a long job is under way: its result comes first
    TChipStream* s = Stream();
    if (!s) return;
    QFileDialog dlg(this, QStringLiteral("请选择目录"), ChipDir);
    dlg.setObjectName(QStringLiteral("dlgSelectDir"));
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    if (TModalSeam::Exec(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    QString dir = dlg.selectedFiles().first();
    // A root folder already ends with a slash, so one is added only where it is missing. The name
    // is then built from the lottery name and the issue in brackets.
    if (!dir.endsWith('/')) dir += '/';
    const QString file = dir + LotteryInfo.LotName + "(" + CurIssue + ")" + ".txt";
    try {
        s->SaveTextFile(file);
    } catch (const std::exception&) {
        TShareFunc::ShowWarningBox(kSaveFailed);
        return;
    }
    TShareFunc::ShowInfoBox(kSaved + "\r\n" + file);
}

void TfraResultSide::actLoadFltChipExecute() {
    if (TJobScope::Running()) return; // a long job is under way: its result comes first
    if (!QFileInfo::exists(FltTZFile)) return;
    // Going through LoadResultFile gives the filtered bets the same undo step and reload as a file
    // the user opens.
    LoadResultFile(FltTZFile, true);
}

// ---- function plug-ins ----------------------------------------------------------------------

int TfraResultSide::BuildFuncPluginMenu() {
    // Starts from an empty menu, so it can be called again after plug-ins were registered without
    // doubling entries. The return value counts the registered plug-ins, not the fixed entries
    // added after them.
    mnuDllApp->clear();
    if (!::IniFile) return 0;
    QStringList keys;
    ::IniFile->ReadSection(QStringLiteral("功能插件"), keys);
    int n = 0;
    for (const QString& key : keys) {
        // The value is a list of fields parted by "&_&", and the third is the library path:
        // "a&_&b&_&Tools.dll" gives "Tools.dll". An entry with fewer than three fields ends the
        // reading.
        const QStringList fields = ::IniFile->ReadString(QStringLiteral("功能插件"), key, QString()).split("&_&");
        if (fields.size() < 3) break;
        QString path = fields.at(2).trimmed();
        // A drive letter such as "C:" is tested by hand because Qt does not see it as absolute on
        // systems other than Windows. Every other relative path goes through TAppPath.
        if (!(path.size() > 1 && path.at(1) == ':') && !QFileInfo(path).isAbsolute()) path = TAppPath::Locate(path);
        QAction* a = mnuDllApp->addAction(key);
        a->setProperty("Hint", path);
        // FuncPluginMenuClick runs the library only for an entry whose data is 0.
        a->setData(0);
        a->setProperty("FuncPlugin", true);
        connect(a, &QAction::triggered, this, [this, a] { FuncPluginMenuClick(a); });
        ++n;
    }
    // The two companion programs of the league pages run through "功能插件" (kept hidden: this
    // game has no league data), and the manager registers further function plug-ins.
    if (n > 0) mnuDllApp->addSeparator();
    const struct { const char* name; const char* caption; const char* hint; } companions[] = {
        {"mnuMatchInfo", "比赛信息维护", "MatchInfo.dll"},
        {"mnuTeamInfo", "球队地图", "TeamInfo.dll"},
    };
    for (const auto& c : companions) {
        QAction* a = mnuDllApp->addAction(QString::fromUtf8(c.caption));
        a->setObjectName(QString::fromLatin1(c.name));
        a->setProperty("Hint", QString::fromLatin1(c.hint));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, a] {
            if (QAction* run = FMain->Action("actRunDllFunc")) {
                // The shared action reads no argument, so the library name is placed on it as a
                // property before it is triggered.
                run->setProperty("Hint", a->property("Hint"));
                run->trigger();
            }
        });
    }
    QAction* manage = mnuDllApp->addAction(QStringLiteral("功能插件管理"));
    manage->setObjectName("mnuFuncDllManage");
    connect(manage, &QAction::triggered, this, [this] {
        if (TJobScope::Running()) return;
        // Function plug-ins need no restart: the menu shows what was registered at once.
        if (TfrmDllFltManage::Execute(1, FMain) == QDialog::Accepted) BuildFuncPluginMenu();
    });
    return n;
}

void TfraResultSide::FuncPluginMenuClick(QAction* item) {
    if (TJobScope::Running()) return; // a long job is under way: its result comes first
    TJobScope job;
    TChipStream* s = Stream();
    if (!s || !item) return;
    // One step covers both the split and the plug-in's changes, so a single undo brings back the
    // compounds.
    SaveUnDoStep();
    TfrmProgress* progress = TfrmProgress::Instance();
    try {
        s->UnCombineChips(*progress);
    } catch (const std::exception& e) {
        progress->close();
        TShareFunc::ShowWarningBox(errorText(e));
        return;
    }
    // The plug-in runs while this method still holds the job scope, which keeps the panel's other
    // commands off the stream and its file.
    if (item->data().toInt() == 0) RunFuncPlugin(item->property("Hint").toString());
    progress->close();
}

bool TfraResultSide::RunFuncPlugin(const QString& path) {
    TMainContext* c = TMainContext::Current();
    if (!c || !c->ResultStream) return false;
    const QString failed = QStringLiteral("过滤模块没有成功装入，文件被破坏或丢失!\r\n") + path;
    QLibrary lib(path);
    // The library and its entry are found before any file is moved, so a missing or broken plug-in
    // leaves the result untouched.
    auto run = lib.load() ? reinterpret_cast<RunAppFn>(lib.resolve("RunApp")) : nullptr;
    if (!run) {
        TShareFunc::ShowErrorBox(failed);
        return false;
    }
    TfrmProgress::Instance()->close();
    TChipStream& stream = *c->ResultStream;
    // The plug-in gets the work file to itself: the stream's own file steps aside under another
    // name (the stream keeps it open), the plug-in works on a copy at the work file's name, and
    // what it leaves is taken in only when it is a sound bet stream.
    const QString aside = CurTZFile + ".held", output = CurTZFile + ".plugin";
    QString problem;
    try {
        stream.WriteHeader();
        // QFile::rename does not overwrite, so a file left from an earlier run has to go first or
        // the move would fail.
        QFile::remove(aside);
        if (!QFile::rename(CurTZFile, aside)) throw EChipFileError(CurTZFile, QStringLiteral("无法移动投注结果文件！"));
        stream.CopyToFile(CurTZFile, false);
    } catch (const std::exception& e) {
        // The work file had already stepped aside, so a partial copy at its name is deleted to
        // make room and the original is moved back.
        if (QFileInfo::exists(aside)) {
            QFile::remove(CurTZFile);
            QFile::rename(aside, CurTZFile);
        }
        TShareFunc::ShowWarningBox(errorText(e));
        return false;
    }
    // The bytes are kept in a variable because the plug-in receives a bare pointer into them,
    // which must stay valid for the whole call.
    const QByteArray file = QFile::encodeName(CurTZFile);
    run(file.constData(), dv_window_handle(FMain->winId()));
    // From here on run points into a library that may be gone and must not be called again.
    lib.unload();
    QFile::remove(output);
    // The order matters: the plug-in's file must leave the work file's name before the original
    // can return to it. The original is back in place before the load, since the stream goes on
    // working with it.
    const bool moved = QFile::rename(CurTZFile, output);
    QFile::rename(aside, CurTZFile);
    try {
        // If nothing could be moved, there is no output to read. The exception leads to the same
        // message as an unreadable file, and the stream keeps the bets it had.
        if (!moved) throw EChipFileError(CurTZFile, QStringLiteral("功能插件删除了投注结果文件！"));
        stream.LoadBinFile(output); // checked whole before it replaces anything
    } catch (const std::exception& e) {
        problem = errorText(e);
    }
    QFile::remove(output);
    ShowResultPage(CurTZFile, 1, false);
    lblResultCount->setText(QString::number(FModel->RecordNumber(0) > 0 ? FModel->LineCount() : 0));
    if (!problem.isEmpty())
        TShareFunc::ShowWarningBox(QStringLiteral("功能插件写回的投注结果无法读取，投注结果已恢复原样。\r\n") + problem);
    // True says that the plug-in was run, even when what it wrote was refused and the user was
    // warned.
    return true;
}

} // namespace dv
