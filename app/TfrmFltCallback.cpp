/*
 * Lists the bets read from FltTZFile and lets the user tick, sort, delete, save or recover them.
 * The model holds the bets and their ticks, and its CountsChanged signal drives the two labels.
 * Clicking a bet copies it to the ball grid, and a query goes the other way, ticking bets by the
 * numbers set in the grid. Recovering moves control to the result stream and then to the result
 * page.
 */
#include "TfrmFltCallback.h"

#include "TfraLotDsChip.h"
#include "TfrmMainBase.h"
#include "unt_AChipFunc.h"
#include "unt_ChipStream.h"
#include "unt_FltCallback.h"
#include "unt_LotteryVar.h"
#include "unt_ResultTools.h"
#include "unt_ShareFunc.h"
#include "unt_TextFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dv {

TfrmFltCallback::TfrmFltCallback(TfrmMainBase* main, QWidget* parent) : TfrmFileBase(parent), main_(main) {
    setObjectName("frmFltCallback");
    setWindowTitle(QStringLiteral("过滤回收"));
    auto* h = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* info = new QHBoxLayout;
    lblTotal = new QLabel("0", this);
    lblTotal->setObjectName("lblTotal");
    lblSelect = new QLabel("0", this);
    lblSelect->setObjectName("lblSelect");
    info->addWidget(new QLabel(QStringLiteral("下面的注在本次过滤中被滤除（总计"), this));
    info->addWidget(lblTotal);
    info->addWidget(new QLabel(QStringLiteral("注， 你选择了"), this));
    info->addWidget(lblSelect);
    info->addWidget(new QLabel(QStringLiteral("注）"), this));
    info->addStretch();
    left->addLayout(info);
    lstFilterTZ = new QTableView(this);
    lstFilterTZ->setObjectName("lstFilterTZ");
    model = new TFltCallbackModel(this);
    lstFilterTZ->setModel(model);
    lstFilterTZ->horizontalHeader()->hide();
    lstFilterTZ->verticalHeader()->hide();
    lstFilterTZ->verticalHeader()->setDefaultSectionSize(20);
    lstFilterTZ->setShowGrid(false);
    left->addWidget(lstFilterTZ, 1);
    h->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* box = new QGroupBox(QStringLiteral("号码选择："), this);
    auto* bv = new QVBoxLayout(box);
    fraChip = new TfraLotDsChip(box);
    fraChip->setObjectName("fraChip");
    bv->addWidget(fraChip);
    auto* q = new QHBoxLayout;
    auto* btnQuery = new QPushButton(QStringLiteral("查询选择"), box);
    auto* btnClear = new QPushButton(QStringLiteral("清除选择"), box);
    q->addWidget(btnQuery);
    q->addWidget(btnClear);
    bv->addLayout(q);
    right->addWidget(box);
    auto* g = new QGridLayout;
    // Captures the local g by reference, so it may be used only inside this constructor.
    auto add = [&](const QString& caption, const char* name, int r, int c) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        g->addWidget(b, r, c);
        return b;
    };
    QPushButton* btnCallback = add(QStringLiteral("回 收"), "btnCallback", 0, 0);
    QPushButton* btnSort = add(QStringLiteral("排 序"), "btnSort", 0, 1);
    QPushButton* btnDelete = add(QStringLiteral("删 除"), "btnDelete", 1, 0);
    QPushButton* btnSave = add(QStringLiteral("保 存"), "btnSave", 1, 1);
    QPushButton* btnAll = add(QStringLiteral("全选"), "btnAll", 2, 0);
    QPushButton* btnNone = add(QStringLiteral("全清"), "btnNone", 2, 1);
    QPushButton* btnClose = add(QStringLiteral("关 闭"), "btnClose", 3, 1);
    // The two buttons share one handler, which reads this property: 1 ticks all bets, 0 clears
    // them.
    btnAll->setProperty("Tag", 1);
    btnNone->setProperty("Tag", 0);
    right->addLayout(g);
    right->addStretch();
    h->addLayout(right);

    btnQuery->setObjectName("btnQuery");
    btnClear->setObjectName("btnClear");
    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { model->CheckAll(false); });
    connect(btnCallback, &QPushButton::clicked, this, [this] { btnCallbackClick(); });
    connect(btnSort, &QPushButton::clicked, this, [this] { model->SortByText(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { model->DeleteChecked(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    for (QPushButton* b : {btnAll, btnNone})
        connect(b, &QPushButton::clicked, this, [this, b] { model->CheckAll(b->property("Tag").toInt() == 1); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before LoadList below, so counts signalled while loading already reach the labels.
    connect(model, &TFltCallbackModel::CountsChanged, this, [this] { UpdateLabels(); });
    connect(lstFilterTZ, &QTableView::clicked, this, [this](const QModelIndex& ix) {
        const int64_t i = model->ItemAt(ix);
        // A negative index is passed over, so such a click leaves the numbers in the grid alone.
        if (i >= 0) fraChip->SetChipText(model->ItemText(i));
    });

    LoadList();
    fraChip->InitFrame(CurIssue);
    resize(720, 480);
}

void TfrmFltCallback::LoadList() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model->Load(FltTZFile);
    QApplication::restoreOverrideCursor();
    // The column count depends on the length of the loaded text, so it is worked out again after
    // each load.
    Relayout();
}

void TfrmFltCallback::UpdateLabels() {
    lblTotal->setText(QString::number(model->ItemCount()));
    lblSelect->setText(QString::number(model->CheckedCount()));
}

void TfrmFltCallback::Relayout() {
    // Only the first bet is measured; the layout relies on the others having about the same
    // length.
    const int len = model->ItemCount() > 0 ? int(model->ItemText(0).size()) : 0;
    const int w = lstFilterTZ->viewport()->width();
    // Integer division: a viewport of 600 and bets of 20 characters give 600 / 200 = 3 columns,
    // and an empty list gives 600 / 80 = 7.
    model->SetColumns(len > 0 ? w / (10 * len) : w / 80);
    const int cols = model->Columns();
    // Measures a run of zeros as long as a bet, but at least 8, so short or absent bets still get
    // a usable width.
    const int need = lstFilterTZ->fontMetrics().horizontalAdvance(QString(std::max(len, 8), QChar('0'))) + 34;
    // Columns share the viewport evenly but never shrink below need, so the table may scroll
    // sideways instead of cutting text. With cols at 0 the loop body is skipped, and with it the
    // division.
    for (int c = 0; c < cols; ++c) lstFilterTZ->setColumnWidth(c, std::max(need, w / cols));
}

void TfrmFltCallback::showEvent(QShowEvent* e) {
    TfrmFileBase::showEvent(e);
    // The viewport gets its real width only once the dialog is laid out for showing, so the
    // columns set in the constructor are recalculated here.
    Relayout();
}

void TfrmFltCallback::resizeEvent(QResizeEvent* e) {
    TfrmFileBase::resizeEvent(e);
    Relayout();
}

void TfrmFltCallback::btnQueryClick() {
    TBinChipF c{};
    try {
        TAChipFunc::StrToBinChip(fraChip->GetChipText(), c);
    } catch (...) {
        // Grid text that cannot be converted ends the query quietly, with all ticks unchanged.
        return;
    }
    model->TickSubChips(ChipMask(c));
}

void TfrmFltCallback::btnSaveClick() {
    QString file;
    if (!SaveFileDialog(QStringLiteral("文本文件(*.txt)|*.txt"), ChipDir, QStringLiteral("过滤结果"), "txt", file)) return;
    const QStringList l = model->Lines();
    // join puts breaks only between lines, so the last one gets its own; "A" and "B" become
    // "A\r\nB\r\n". An empty list writes an empty text, not a blank line.
    TTextFile::WriteGbk(file, l.isEmpty() ? QString() : l.join("\r\n") + "\r\n");
}

void TfrmFltCallback::btnCallbackClick() {
    TChipStream* s = TResultTools::Result();
    // With no result stream, or with its file gone from disk, there is nothing to recover into,
    // and the click has no effect.
    if (!s || !QFileInfo::exists(s->FileName())) return;
    if (model->CheckedCount() == 0) {
        TShareFunc::ShowInfoBox(QStringLiteral("对不起，请先选择您要回收的投注！"), this);
        return;
    }
    // Must come before Recover, which changes the result, and after the checks above, so that a
    // refused click leaves no undo step.
    TResultTools::SaveUndoStep();
    const int64_t n = model->Recover(*s, FltTZFile);
    // Recovering can change which bet comes first in the list, and the column widths are measured
    // from that one.
    Relayout();
    TResultTools::ShowResultPage(main_, 1, true);
    TShareFunc::ShowInfoBox(QStringLiteral("本次总计回收投注数：") + QString::number(n) + QStringLiteral("注"), this);
}

} // namespace dv
