/*
 * Shows media recommendations and how well they hit the draws, on three tabs: by issue, by media,
 * and summed over many media. The constructor builds the widgets and connects them; FormShow then
 * fills the lists once, brings the stored hits up to date and loads the first two tabs. Those tabs
 * query again when one of their lists changes, while the third stays empty until its button or
 * sort list is used. FMediaRows and FAllRows keep the last results of the second and third tabs,
 * and the media summary and template saving work from them. Status texts are held per tab.
 */
#include "TfrmMTStat.h"

#include "TdmLottery.h"
#include "TfrmProgress.h"
#include "unt_HelpContext.h"
#include "unt_LotteryVar.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"
#include "unt_StatChart.h"
#include "unt_StatHtml.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace dv {
namespace {

// The model is handed back through the reference and is a child of the grid, so it lives exactly
// as long as the grid and the caller must not delete it. The number of headings fixes the column
// count, so rows appended later have to supply their cells in the same order.
QTableView* MakeGrid(QWidget* parent, const char* name, QStandardItemModel*& model, const QStringList& heads) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    model = new QStandardItemModel(0, int(heads.size()), grid);
    model->setHorizontalHeaderLabels(heads);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// When items are given, Qt makes the first one current at once. The sort lists therefore start at
// index 0 before any signal is connected, and no query runs during construction.
QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items = {}) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setMinimumContentsLength(9);
    return c;
}

// A database null shows as an empty cell. Values are stored as text even when right-aligned as
// numbers, so sorting the model itself would put "10" before "9"; the order has to come from the
// query.
QStandardItem* Cell(const QVariant& v, bool number = false) {
    auto* it = new QStandardItem(v.isNull() ? QString() : v.toString());
    if (number) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return it;
}

// Runs a statement; False with the database's message.
bool Open(QSqlQuery& q, const TRangeSQL& s, QString& error) {
    // Both the data module and its connection are tested before a query object is built on that
    // connection. The caller gets a fixed message here, since there is no database error to report
    // yet.
    if (!::dmLottery || !::dmLottery->IsOpen()) {
        error = QStringLiteral("数据库未打开！");
        return false;
    }
    q = QSqlQuery(::dmLottery->conShare());
    // Forward-only has to be set before exec to take effect. It saves the driver from caching
    // rows, and the callers only step through with next(), so none of them may seek backwards.
    q.setForwardOnly(true);
    bool ok = q.prepare(s.SQL);
    // Values are bound by position, so Params must be in the order of the placeholders in the SQL.
    // If prepare failed, exec is skipped and lastError still describes the prepare failure.
    for (const QVariant& p : s.Params) q.addBindValue(p);
    ok = ok && q.exec();
    if (!ok) error = q.lastError().text();
    return ok;
}

// Takes a list joined by CR LF and returns the trimmed entries, dropping blank ones: "A\r\n \r\nB
// " gives "A" and "B". A text without entries gives an empty list, which FormShow handles by
// selecting nothing.
QStringList Lines(const QString& text) {
    QStringList out;
    for (const QString& l : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (!l.trimmed().isEmpty()) out << l.trimmed();
    return out;
}

} // namespace

TfrmMTStat::TfrmMTStat(QWidget* parent) : TfrmBase(parent) {
    setObjectName(QStringLiteral("frmMTStat"));
    setWindowTitle(QStringLiteral("媒体数据统计分析"));
    setProperty("HelpContext", help::MediaStat);
    auto* root = new QVBoxLayout(this);
    auto* head = new QLabel(QStringLiteral("媒体统计"), this);
    head->setObjectName(QStringLiteral("lblHead"));
    QFont hf = head->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.3);
    head->setFont(hf);
    root->addWidget(head);
    pgcStat = new QTabWidget(this);
    pgcStat->setObjectName(QStringLiteral("pgcStat"));
    root->addWidget(pgcStat, 1);

    // ---- one issue
    auto* p1 = new QWidget(pgcStat);
    auto* v1 = new QVBoxLayout(p1);
    auto* r1 = new QHBoxLayout;
    cbxIssue = MakeList(p1, "cbxIssue");
    // The index of the chosen entry goes straight to TMediaStat::IssueQuery as the sort key.
    // Reordering or inserting entries here means changing that query too; the same holds for
    // cbxMediaSort with MediaQuery and cbxAllSort with AllMedia.
    cbxIssueSort = MakeList(p1, "cbxIssueSort", {"媒体名称", "命中号码个数", "复式注数"});
    chkIssueDesc = new QCheckBox(QStringLiteral("降序"), p1);
    chkIssueDesc->setObjectName(QStringLiteral("chkIssueDesc"));
    chkIssueDesc->setChecked(true);
    lblDraw = new QLabel(QStringLiteral("开奖结果："), p1);
    lblDraw->setObjectName(QStringLiteral("lblDraw"));
    r1->addWidget(new QLabel(QStringLiteral("期号："), p1));
    r1->addWidget(cbxIssue);
    r1->addSpacing(12);
    r1->addWidget(new QLabel(QStringLiteral("排序："), p1));
    r1->addWidget(cbxIssueSort);
    r1->addWidget(chkIssueDesc);
    r1->addSpacing(24);
    r1->addWidget(lblDraw);
    r1->addStretch(1);
    v1->addLayout(r1);
    grdIssue = MakeGrid(p1, "grdIssue", mdlIssue, {"媒体名称", "媒体推荐", "复式注数", "命中个数", "红球命中"});
    grdIssue->setColumnWidth(0, 140);
    grdIssue->setColumnWidth(1, 300);
    v1->addWidget(grdIssue, 1);
    pgcStat->addTab(p1, QStringLiteral(" 单个期号统计 "));

    // ---- one media
    auto* p2 = new QWidget(pgcStat);
    auto* v2 = new QVBoxLayout(p2);
    auto* r2 = new QHBoxLayout;
    cbxMedia = MakeList(p2, "cbxMedia");
    cbxMediaFrom = MakeList(p2, "cbxMediaFrom");
    cbxMediaTo = MakeList(p2, "cbxMediaTo");
    cbxMediaSort = MakeList(p2, "cbxMediaSort", {"期号", "命中号码个数", "复式注数", "二等奖奖金"});
    chkMediaDesc = new QCheckBox(QStringLiteral("降序"), p2);
    chkMediaDesc->setObjectName(QStringLiteral("chkMediaDesc"));
    chkMediaDesc->setChecked(true);
    btnAdvance = new QPushButton(QStringLiteral("高级"), p2);
    btnAdvance->setObjectName(QStringLiteral("btnAdvance"));
    r2->addWidget(new QLabel(QStringLiteral("媒体名称："), p2));
    r2->addWidget(cbxMedia);
    r2->addSpacing(12);
    r2->addWidget(new QLabel(QStringLiteral("期号范围："), p2));
    r2->addWidget(cbxMediaFrom);
    r2->addWidget(new QLabel(QStringLiteral("至"), p2));
    r2->addWidget(cbxMediaTo);
    r2->addSpacing(12);
    r2->addWidget(new QLabel(QStringLiteral("排序："), p2));
    r2->addWidget(cbxMediaSort);
    r2->addWidget(chkMediaDesc);
    r2->addStretch(1);
    r2->addWidget(btnAdvance);
    v2->addLayout(r2);
    grdMedia = MakeGrid(p2, "grdMedia", mdlMedia, {"期号", "开奖结果", "媒体推荐结果", "注数", "命中", "二等奖金"});
    grdMedia->setColumnWidth(1, 180);
    grdMedia->setColumnWidth(2, 260);
    v2->addWidget(grdMedia, 3);
    auto* lower = new QHBoxLayout;
    chtMedia = new TStatChartView(p2);
    chtMedia->setObjectName(QStringLiteral("chtMedia"));
    chtMedia->SetTitle(QStringLiteral("命中号码个数走势图"));
    chtMedia->setMinimumHeight(200);
    lower->addWidget(chtMedia, 1);
    auto* grpSum = new QGroupBox(QStringLiteral("统计汇总情况"), p2);
    grpSum->setObjectName(QStringLiteral("grpMediaSum"));
    auto* gs = new QVBoxLayout(grpSum);
    lblHitRange = new QLabel(QStringLiteral("媒体命中范围："), grpSum);
    lblHitRange->setObjectName(QStringLiteral("lblHitRange"));
    lblBonusRange = new QLabel(QStringLiteral("二等奖金范围："), grpSum);
    lblBonusRange->setObjectName(QStringLiteral("lblBonusRange"));
    btnMediaSum = new QPushButton(QStringLiteral("统计汇总"), grpSum);
    btnMediaSum->setObjectName(QStringLiteral("btnMediaSum"));
    gs->addWidget(lblHitRange);
    gs->addWidget(lblBonusRange);
    gs->addStretch(1);
    gs->addWidget(btnMediaSum);
    grpSum->setMinimumWidth(220);
    lower->addWidget(grpSum);
    v2->addLayout(lower, 2);
    pgcStat->addTab(p2, QStringLiteral(" 单个媒体统计 "));

    // ---- all media
    auto* p3 = new QWidget(pgcStat);
    auto* v3 = new QVBoxLayout(p3);
    auto* r3 = new QHBoxLayout;
    cbxAllSort = MakeList(p3, "cbxAllSort", {"媒体名称", "推荐次数", "平均推荐注数", "最小命中个数", "最大命中个数"});
    chkAllDesc = new QCheckBox(QStringLiteral("降序"), p3);
    chkAllDesc->setObjectName(QStringLiteral("chkAllDesc"));
    chkAllDesc->setChecked(true);
    r3->addWidget(new QLabel(QStringLiteral("排序："), p3));
    r3->addWidget(cbxAllSort);
    r3->addWidget(chkAllDesc);
    r3->addStretch(1);
    v3->addLayout(r3);
    auto* filters = new QGridLayout;
    // Builds one filter box: a check box that enables its two limit inputs, which start disabled
    // to match the unticked box. The inputs are created on the page first and moved into the group
    // here. The last argument is a running position in a grid two columns wide, so 3 lands in row
    // 1, column 1.
    auto group = [&](const char* caption, const char* chkName, QWidget* a, QWidget* b, int col) {
        auto* g = new QGroupBox(p3);
        auto* gl = new QHBoxLayout(g);
        auto* chk = new QCheckBox(QString::fromUtf8(caption), g);
        chk->setObjectName(QString::fromLatin1(chkName));
        a->setParent(g);
        b->setParent(g);
        gl->addWidget(chk);
        gl->addWidget(a, 1);
        gl->addWidget(new QLabel(QStringLiteral("至"), g));
        gl->addWidget(b, 1);
        a->setEnabled(false);
        b->setEnabled(false);
        connect(chk, &QCheckBox::toggled, a, &QWidget::setEnabled);
        connect(chk, &QCheckBox::toggled, b, &QWidget::setEnabled);
        filters->addWidget(g, col / 2, col % 2);
        return chk;
    };
    auto edit = [&](const char* name, const char* value) {
        auto* e = new QLineEdit(QString::fromLatin1(value), p3);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    cbxAllFrom = MakeList(p3, "cbxAllFrom");
    cbxAllTo = MakeList(p3, "cbxAllTo");
    // These are only starting values. btnAllSumClick reads a pair of limits only when the check
    // box of its group is ticked.
    edtBonusMin = edit("edtBonusMin", "100000");
    edtBonusMax = edit("edtBonusMax", "5000000");
    edtTimesMin = edit("edtTimesMin", "1");
    edtTimesMax = edit("edtTimesMax", "100");
    edtCountMin = edit("edtCountMin", "1");
    edtCountMax = edit("edtCountMax", "9999");
    chkIssueRange = group("期号范围(&I)", "chkIssueRange", cbxAllFrom, cbxAllTo, 0);
    chkBonusRange = group("二等奖金范围(&M)", "chkBonusRange", edtBonusMin, edtBonusMax, 1);
    chkTimesRange = group("推荐次数范围(&T)", "chkTimesRange", edtTimesMin, edtTimesMax, 2);
    chkCountRange = group("推荐注数范围(&C)", "chkCountRange", edtCountMin, edtCountMax, 3);
    v3->addLayout(filters);
    auto* r4 = new QHBoxLayout;
    r4->addStretch(1);
    btnAllSum = new QPushButton(QStringLiteral("统计汇总"), p3);
    btnAllSum->setObjectName(QStringLiteral("btnAllSum"));
    btnSaveModal = new QPushButton(QStringLiteral("保存为模板"), p3);
    btnSaveModal->setObjectName(QStringLiteral("btnSaveModal"));
    r4->addWidget(btnAllSum);
    r4->addWidget(btnSaveModal);
    v3->addLayout(r4);
    grdAll = MakeGrid(p3, "grdAll", mdlAll, {"媒体名称", "推荐次数", "平均推荐注数", "最小命中个数", "最大命中个数"});
    grdAll->setColumnWidth(0, 160);
    v3->addWidget(grdAll, 1);
    pgcStat->addTab(p3, QStringLiteral(" 高级媒体统计 "));

    stbInfo = new QStatusBar(this);
    stbInfo->setObjectName(QStringLiteral("stbInfo"));
    stbInfo->setSizeGripEnabled(false);
    root->addWidget(stbInfo);

    // A change of a list queries again; "降序" alone does not (it counts at the next query).
    connect(cbxIssue, &QComboBox::currentIndexChanged, this, [this] { ShowIssuePage(); });
    connect(cbxIssueSort, &QComboBox::currentIndexChanged, this, [this] { ShowIssuePage(); });
    for (QComboBox* c : {cbxMedia, cbxMediaFrom, cbxMediaTo, cbxMediaSort})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { ShowMediaPage(); });
    // activated fires only for a choice by the user, and also when the same entry is picked again.
    // Picking the current sort once more is thus a way to apply a changed "降序", and setting the
    // index from code starts no summary.
    connect(cbxAllSort, &QComboBox::activated, this, [this] { btnAllSumClick(); });
    connect(btnAdvance, &QPushButton::clicked, this, &TfrmMTStat::btnAdvanceClick);
    connect(btnMediaSum, &QPushButton::clicked, this, [this] { btnMediaSumClick(); });
    connect(btnAllSum, &QPushButton::clicked, this, [this] { btnAllSumClick(); });
    connect(btnSaveModal, &QPushButton::clicked, this, [this] { btnSaveModalClick(); });
    // The mask keeps the index within 0 to 3: the tabs give 0, 1 and 2, and the -1 that Qt sends
    // when no tab is current becomes 3. ShowStatus uses the same mapping when it stores a text.
    connect(pgcStat, &QTabWidget::currentChanged, this, [this](int page) { stbInfo->showMessage(FStatus[page & 3]); });
    resize(980, 680);
}

// The window lives on the stack, so it is gone when Exec returns. The explicit FormShow sets
// FShown, which keeps showEvent from filling it a second time.
void TfrmMTStat::ShowMediaStat(QWidget* parent) {
    TfrmMTStat w(parent);
    // Filled before it is shown, so that a scripted run sees the same window.
    w.FormShow();
    TModalSeam::Exec(&w);
}

// Keeps at most one non-modal window. Closing it deletes it, the QPointer then turns null by
// itself, and the next call builds a fresh one with newly read lists. While a window exists, the
// owner passed in is ignored and the existing window is brought to the front.
TfrmMTStat* TfrmMTStat::ShowTool(QWidget* owner) {
    static QPointer<TfrmMTStat> tool;
    if (!tool) {
        tool = new TfrmMTStat(owner);
        tool->setAttribute(Qt::WA_DeleteOnClose);
        tool->setModal(false);
        // Changing window flags hides a widget in Qt, so this has to come before show().
        tool->setWindowFlag(Qt::Window);
    }
    tool->show(); // fills the window the first time
    tool->raise();
    tool->activateWindow();
    return tool;
}

QString TfrmMTStat::TemplateFile() { return TShareFunc::AppFilePath(QStringLiteral("Data\\KQMTSet.mtm")); }

// Stores the text for its page and displays it only if that page is in front. A page filled in the
// background shows its text later, when the tab change handler reads FStatus.
void TfrmMTStat::ShowStatus(int page, const QString& text) {
    FStatus[page & 3] = text;
    if (pgcStat->currentIndex() == page) stbInfo->showMessage(text);
}

// Show events come again each time the window is shown after being hidden; FShown limits the
// filling to the first one.
void TfrmMTStat::showEvent(QShowEvent* e) {
    TfrmBase::showEvent(e);
    if (!FShown) FormShow();
}

// Fills the lists, updates the hits and loads two pages, once per window. FShown is set before the
// work starts, so a show event arriving meanwhile cannot start it again.
void TfrmMTStat::FormShow() {
    if (FShown) return;
    FShown = true;
    // Without the blockers, each clear, addItems and setCurrentIndex below could run a page query
    // on half-filled lists. They last until the function returns, which is why both pages are
    // loaded explicitly at the end. cbxAllFrom and cbxAllTo need none, as no handler is connected
    // to their index changes.
    const QSignalBlocker b1(cbxIssue), b2(cbxMedia), b3(cbxMediaFrom), b4(cbxMediaTo);
    const QStringList issues = Lines(TLotIssueOne::GetIssueList(true));
    for (QComboBox* c : {cbxIssue, cbxMediaFrom, cbxMediaTo, cbxAllFrom, cbxAllTo}) {
        c->clear();
        c->addItems(issues);
    }
    // An issue remembered in CurIssue is preferred. If it is not in the list, indexOf gives -1 and
    // the first entry, the newest issue, is taken; with no issues at all nothing is selected.
    const int cur = issues.indexOf(CurIssue.trimmed());
    cbxIssue->setCurrentIndex(cur >= 0 ? cur : (issues.isEmpty() ? -1 : 0));
    // Newest first: the from lists start at the oldest issue, the to lists at the newest.
    for (QComboBox* c : {cbxMediaFrom, cbxAllFrom}) c->setCurrentIndex(int(issues.size()) - 1);
    for (QComboBox* c : {cbxMediaTo, cbxAllTo}) c->setCurrentIndex(issues.isEmpty() ? -1 : 0);
    cbxMedia->clear();
    cbxMedia->addItems(Lines(TMediaFunc::GetMediaNames()));
    cbxMedia->setCurrentIndex(cbxMedia->count() > 0 ? 0 : -1);

    // With a job already running, the window keeps its filled lists but shows no results yet.
    // FShown stays set, so showing it again does not retry; changing a list or pressing a button
    // loads the pages.
    if (TJobScope::Running()) return;
    {
        // The inner block ends the job scope before the pages are loaded. The hits are updated
        // first so that both page queries read the new values.
        TJobScope job;
        TfrmProgress& progress = *TfrmProgress::Instance();
        progress.SetInfo(QStringLiteral("正在统计媒体命中情况，请稍等 ..."));
        TMediaFunc::UpdateMediaHits(&progress);
        progress.close();
    }
    ShowIssuePage();
    ShowMediaPage();
}

// Reloads the first tab from its lists. Old rows are removed before anything can fail, so an error
// or an empty issue leaves an empty grid and never the rows of another issue.
void TfrmMTStat::ShowIssuePage() {
    mdlIssue->removeRows(0, mdlIssue->rowCount());
    const QString issue = cbxIssue->currentText();
    TLotIssueInfo info;
    if (!issue.isEmpty()) TLotIssueOne::GetIssueInfo(issue, info, true);
    // Set before the test for an empty issue, so that the label does not keep the draw of an
    // earlier selection.
    lblDraw->setText(QStringLiteral("开奖结果：") + TMediaStat::DrawText(info.Result, info.Result2));
    if (issue.isEmpty()) return;
    QSqlQuery q;
    QString error;
    if (!Open(q, TMediaStat::IssueQuery(issue, cbxIssueSort->currentIndex(), chkIssueDesc->isChecked()), error)) {
        ShowStatus(0, error);
        return;
    }
    while (q.next())
        mdlIssue->appendRow({Cell(q.value(0)), Cell(q.value(1)), Cell(q.value(2), true), Cell(q.value(3), true),
                             Cell(q.value(4), true)});
    ShowStatus(0, QStringLiteral("第 %1 期共有 %2 条媒体推荐").arg(issue).arg(mdlIssue->rowCount()));
}

// Refills the grid and FMediaRows together, one entry per row in the same order. Both are cleared
// first, so after a failed query or with no media chosen FMediaRows is empty, and btnMediaSumClick
// relies on that to refuse a summary.
void TfrmMTStat::ShowMediaPage() {
    mdlMedia->removeRows(0, mdlMedia->rowCount());
    FMediaRows.clear();
    const QString media = cbxMedia->currentText();
    if (media.isEmpty()) return;
    QSqlQuery q;
    QString error;
    if (!Open(q, TMediaStat::MediaQuery(media, cbxMediaFrom->currentText(), cbxMediaTo->currentText(),
                                        cbxMediaSort->currentIndex(), chkMediaDesc->isChecked()),
              error)) {
        ShowStatus(1, error);
        return;
    }
    while (q.next()) {
        const QString issue = q.value(0).toString();
        mdlMedia->appendRow({Cell(issue), Cell(TMediaStat::DrawText(q.value(1).toString(), q.value(2).toString())),
                             Cell(q.value(3)), Cell(q.value(4), true), Cell(q.value(5), true), Cell(q.value(6), true)});
        // Columns 5 and 6 of the query are the hits and the second prize. A null in either is
        // shown as an empty cell but converts to 0 here, so it enters the ranges of the summary as
        // 0.
        FMediaRows.push_back({issue, q.value(5).toInt(), q.value(6).toLongLong()});
    }
    ShowStatus(1, QStringLiteral("%1 共有 %2 条已开奖的推荐").arg(media).arg(mdlMedia->rowCount()));
}

// Runs RecalcMediaHits, where opening the window runs UpdateMediaHits, then reloads the first two
// tabs. The third tab keeps its earlier summary until it is asked for again. Nothing happens while
// another job runs.
void TfrmMTStat::btnAdvanceClick() {
    if (TJobScope::Running()) return;
    {
        TJobScope job;
        TfrmProgress& progress = *TfrmProgress::Instance();
        progress.SetInfo(QStringLiteral("正在重新统计媒体命中情况，请稍等 ..."));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        TMediaFunc::RecalcMediaHits(&progress);
        QApplication::restoreOverrideCursor();
        progress.close();
    }
    ShowIssuePage();
    ShowMediaPage();
}

// Queries again first, so that a changed "降序", which does not reload by itself, is taken into
// account. The chart takes its points in grid order, so the chosen sort also decides the order
// along the axis. On an empty result the chart and both labels keep their previous content.
bool TfrmMTStat::btnMediaSumClick() {
    ShowMediaPage();
    if (FMediaRows.empty()) {
        TShareFunc::ShowWarningBox(QStringLiteral("统计汇总是出错，可能数据为空！"), this);
        return false;
    }
    chtMedia->ClearSeries();
    int64_t bonusLow = 5000000, bonusHigh = 0;
    // Both limits start from the first row, which exists because of the empty test above. Hits of
    // 3, 5 and 2 move them from 3 - 3 to 3 - 5 and then to 2 - 5.
    int hitLow = FMediaRows.front().MatchNum, hitHigh = hitLow;
    for (const TMediaRow& r : FMediaRows) {
        chtMedia->AddPoint(0, stathtml::IssueLabel(r.Issue), r.MatchNum);
        bonusLow = std::min(bonusLow, r.Bonus2);
        bonusHigh = std::max(bonusHigh, r.Bonus2);
        hitLow = std::min(hitLow, r.MatchNum);
        hitHigh = std::max(hitHigh, r.MatchNum);
    }
    chtMedia->Refresh();
    lblBonusRange->setText(QStringLiteral("二等奖金范围：%1 - %2").arg(bonusLow).arg(bonusHigh));
    lblHitRange->setText(QStringLiteral("媒体命中范围：%1 - %2").arg(hitLow).arg(hitHigh));
    return true;
}

// Gathers the filter, runs the summary and replaces grid and FAllRows only on success. After a bad
// number or a failed query the previous result stays, and it can still be saved as a template.
bool TfrmMTStat::btnAllSumClick() {
    TAllMediaFilter f;
    f.UseIssues = chkIssueRange->isChecked();
    f.IssueFrom = cbxAllFrom->currentText();
    f.IssueTo = cbxAllTo->currentText();
    struct Field {
        QCheckBox* box;
        QLineEdit* edit;
        int64_t* value;
        const char* name;
    };
    f.UseBonus = chkBonusRange->isChecked();
    f.UseTimes = chkTimesRange->isChecked();
    f.UseCount = chkCountRange->isChecked();
    // Each entry ties a check box and an edit to the member of f that receives the number. The
    // order sets which wrong input is reported first, since checking stops at the first one.
    const Field fields[] = {
        {chkBonusRange, edtBonusMin, &f.BonusMin, "二等奖金范围"}, {chkBonusRange, edtBonusMax, &f.BonusMax, "二等奖金范围"},
        {chkTimesRange, edtTimesMin, &f.TimesMin, "推荐次数范围"}, {chkTimesRange, edtTimesMax, &f.TimesMax, "推荐次数范围"},
        {chkCountRange, edtCountMin, &f.CountMin, "推荐注数范围"}, {chkCountRange, edtCountMax, &f.CountMax, "推荐注数范围"},
    };
    for (const Field& x : fields) {
        // Text in a switched-off range is never parsed, so a leftover such as "abc" there does not
        // block the summary. With the range ticked, the same text brings a warning that names the
        // range and quotes the text, and the edit gets the focus with its content selected.
        if (!x.box->isChecked()) continue;
        if (!TMediaStat::ReadNumber(x.edit->text(), *x.value)) {
            TShareFunc::ShowWarningBox(
                QStringLiteral("对不起，“%1”中的“%2”不是正确的整数数字！").arg(QString::fromUtf8(x.name), x.edit->text()), this);
            x.edit->setFocus();
            x.edit->selectAll();
            return false;
        }
    }
    std::vector<TMediaSummary> rows;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = TMediaStat::AllMedia(f, cbxAllSort->currentIndex(), chkAllDesc->isChecked(), rows, &error);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        TShareFunc::ShowWarningBox(QStringLiteral("统计汇总是出错，可能数据为空！\r\n") + error, this);
        return false;
    }
    // Kept beside the grid because the template is written from these rows. They hold the average
    // unrounded, while the grid shows two decimals, 12.5 as "12.50".
    FAllRows = std::move(rows);
    mdlAll->removeRows(0, mdlAll->rowCount());
    for (const TMediaSummary& r : FAllRows)
        mdlAll->appendRow({Cell(r.MediaName), Cell(qlonglong(r.MtTimes), true),
                           Cell(QString::number(r.CountAvg, 'f', 2), true), Cell(r.ShotMin, true), Cell(r.ShotMax, true)});
    ShowStatus(2, QStringLiteral("共有 %1 个媒体").arg(FAllRows.size()));
    return true;
}

// Saves the rows of the last successful summary. Filters or sorting changed since then have no
// effect until the summary is run again.
bool TfrmMTStat::btnSaveModalClick() {
    if (FAllRows.empty()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，没有可以保存的媒体统计结果，请先进行统计汇总！"), this);
        return false;
    }
    ModalRequest r;
    r.kind = ModalKind::Input;
    r.caption = QStringLiteral("新建模板");
    r.text = QStringLiteral("请输入新模板的名称：          ");
    r.owner = this;
    const QString name = TModalSeam::Ask(r).text.trimmed();
    // A name that is empty after trimming ends the action quietly, without a message.
    if (name.isEmpty()) return false;
    const QString file = TemplateFile();
    // The question appears only when the file already has a template of that name; any answer but
    // Yes leaves the file as it is.
    if (TMediaStat::TemplateExists(file, name)
        && TShareFunc::AskBox(QStringLiteral("该模板已经存在，要替换它吗？"), QMessageBox::Yes | QMessageBox::No, this)
               != QMessageBox::Yes)
        return false;
    QStringList skipped;
    QString error;
    if (!TMediaStat::SaveTemplate(file, name, FAllRows, &skipped, &error)) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，模板保存失败！\r\n") + error, this);
        return false;
    }
    // Skipped names do not count as failure: the template has been saved without them, the user is
    // told which ones are left out, and the result is still true.
    if (!skipped.isEmpty())
        TShareFunc::ShowWarningBox(QStringLiteral("以下媒体的名称无法作为模板的项目保存，已跳过：\r\n") + skipped.join(QStringLiteral("\r\n")),
                                   this);
    ShowStatus(2, QStringLiteral("模板“%1”已保存").arg(name));
    return true;
}

} // namespace dv
