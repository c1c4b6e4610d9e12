/*
 * Lays out the dialog for two statistics over a betting result and runs them: hits per front
 * number in a range of records, drawn as bars, and occurrences of one-, two- or three-number
 * combinations, shown in a sortable list. The statistics button runs the count that belongs to the
 * visible tab. TResultAnlyse reads the shared FResult stream, while the methods here check input,
 * handle progress and the busy cursor, and fill the widgets only after a successful count. The
 * export writes rows already in the list, so StatCombos has to run before it has anything to
 * write.
 */
#include "TfrmAnlyse.h"

#include "TJorviListView.h"
#include "TfrmProgress.h"
#include "unt_ChipStream.h"
#include "unt_CurLotDef.h"
#include "unt_HelpContext.h"
#include "unt_LotteryVar.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"
#include "unt_SmartChip.h"
#include "unt_StatChart.h"
#include "unt_TextFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dv {
namespace {
// Above this many records the count shows the progress window (it can then be cancelled).
constexpr int64_t kProgressRecords = 2'000'000;
} // namespace

// FResult is kept as a reference, so the caller's stream must outlive the dialog. The widgets
// belong to Qt parents and need no deletion here.
TfrmAnlyse::TfrmAnlyse(TChipStream& result, QWidget* parent) : TfrmFileBase(parent), FResult(result) {
    setObjectName(QStringLiteral("frmAnlyse"));
    setWindowTitle(QStringLiteral("投注结果统计"));
    setProperty("HelpContext", help::ResultAnlyse);
    auto* root = new QVBoxLayout(this);
    pgcAnlyse = new QTabWidget(this);
    pgcAnlyse->setObjectName(QStringLiteral("pgcAnlyse"));
    root->addWidget(pgcAnlyse, 1);

    // ---- page one: single numbers
    auto* page1 = new QWidget(pgcAnlyse);
    auto* v1 = new QVBoxLayout(page1);
    auto* grpRange = new QGroupBox(QStringLiteral("统计范围(&Z)"), page1);
    grpRange->setObjectName(QStringLiteral("grpRange"));
    auto* hr = new QHBoxLayout(grpRange);
    rdbRange = new QRadioButton(QStringLiteral("从第："), grpRange);
    rdbRange->setObjectName(QStringLiteral("rdbRange"));
    edtStart = new QLineEdit(grpRange);
    edtStart->setObjectName(QStringLiteral("edtStart"));
    edtEnd = new QLineEdit(grpRange);
    edtEnd->setObjectName(QStringLiteral("edtEnd"));
    for (QLineEdit* e : {edtStart, edtEnd}) e->setMaximumWidth(90);
    rdbAll = new QRadioButton(QStringLiteral("全部投注结果"), grpRange);
    rdbAll->setObjectName(QStringLiteral("rdbAll"));
    // Both range buttons share grpRange as parent, which makes them exclusive: checking this one
    // leaves rdbRange off until the user picks it.
    rdbAll->setChecked(true);
    hr->addWidget(rdbRange);
    hr->addWidget(edtStart);
    hr->addWidget(new QLabel(QStringLiteral("到第"), grpRange));
    hr->addWidget(edtEnd);
    hr->addWidget(new QLabel(QStringLiteral("注"), grpRange));
    hr->addSpacing(24);
    hr->addWidget(rdbAll);
    hr->addStretch(1);
    v1->addWidget(grpRange);

    auto* grpResult = new QGroupBox(QStringLiteral("统计结果"), page1);
    grpResult->setObjectName(QStringLiteral("grpResult"));
    auto* vr = new QVBoxLayout(grpResult);
    auto* totals = new QHBoxLayout;
    // Adds a caption and a read-only edit to the totals row and returns the edit. Captions contain
    // Chinese text and are decoded as UTF-8; the object names are plain ASCII, so Latin-1 is
    // enough for them.
    auto field = [&](const char* caption, const char* name) {
        auto* e = new QLineEdit(grpResult);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setMinimumWidth(100);
        totals->addWidget(new QLabel(QString::fromUtf8(caption), grpResult));
        totals->addWidget(e, 1);
        return e;
    };
    edtTotalBets = field("总注数：", "edtTotalBets");
    edtMoney = field("总金额：", "edtMoney");
    edtSingle = field("单式注数：", "edtSingle");
    edtCompound = field("复式注数：", "edtCompound");
    vr->addLayout(totals);
    chtCode = new TStatChartView(grpResult);
    chtCode->setObjectName(QStringLiteral("chtCode"));
    chtCode->SetTitle(QStringLiteral("单码出号统计"));
    chtCode->setMinimumHeight(300);
    vr->addWidget(chtCode, 1);
    v1->addWidget(grpResult, 1);
    pgcAnlyse->addTab(page1, QStringLiteral(" 单码出号统计 "));

    // ---- page two: combinations
    auto* page2 = new QWidget(pgcAnlyse);
    auto* v2 = new QVBoxLayout(page2);
    auto* kinds = new QHBoxLayout;
    // The figures in the captions are the ways to choose from 35 numbers: 35 singles, 35*34/2 =
    // 595 pairs and 35*34*33/6 = 6545 triples. They are fixed text and must be changed by hand if
    // the number range changes.
    rdbCode1 = new QRadioButton(QStringLiteral("单码（35个）"), page2);
    rdbCode1->setObjectName(QStringLiteral("rdbCode1"));
    rdbCode2 = new QRadioButton(QStringLiteral("二码（595个）"), page2);
    rdbCode2->setObjectName(QStringLiteral("rdbCode2"));
    rdbCode2->setChecked(true);
    rdbCode3 = new QRadioButton(QStringLiteral("三码（6545个）"), page2);
    rdbCode3->setObjectName(QStringLiteral("rdbCode3"));
    chkOnlyHit = new QCheckBox(QStringLiteral("只显示已出号组合码"), page2);
    chkOnlyHit->setObjectName(QStringLiteral("chkOnlyHit"));
    for (QWidget* w : {static_cast<QWidget*>(rdbCode1), static_cast<QWidget*>(rdbCode2),
                       static_cast<QWidget*>(rdbCode3)})
        kinds->addWidget(w);
    kinds->addSpacing(24);
    kinds->addWidget(chkOnlyHit);
    kinds->addStretch(1);
    v2->addLayout(kinds);
    lvwCombo = new TJorviListView(page2);
    lvwCombo->setObjectName(QStringLiteral("lvwCombo"));
    lvwCombo->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("组合号码"), QStringLiteral("出现次数"),
                               QStringLiteral("所占比例(%)")});
    // The two whole-number columns share kind 1 and the percentage column gets kind 2; the
    // combination text in column 1 keeps the list's default.
    lvwCombo->SetColumnKind(0, 1);
    lvwCombo->SetColumnKind(2, 1);
    lvwCombo->SetColumnKind(3, 2);
    lvwCombo->header()->resizeSection(0, 70);
    lvwCombo->header()->resizeSection(1, 130);
    lvwCombo->header()->resizeSection(2, 110);
    lvwCombo->header()->resizeSection(3, 110);
    lvwCombo->header()->setStretchLastSection(false);
    v2->addWidget(lvwCombo, 1);
    auto* exp = new QHBoxLayout;
    exp->addWidget(new QLabel(QStringLiteral("（点击表格标题可进行排序）"), page2));
    exp->addStretch(1);
    exp->addWidget(new QLabel(QStringLiteral("导出前"), page2));
    cbxExportCount = new QComboBox(page2);
    cbxExportCount->setObjectName(QStringLiteral("cbxExportCount"));
    // Being editable, the box can hold any typed text, which is why btnExportClick parses
    // currentText() instead of relying on the index. Index 2 preselects "30".
    cbxExportCount->setEditable(true);
    cbxExportCount->addItems({"10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "200", "500", "1000"});
    cbxExportCount->setCurrentIndex(2);
    exp->addWidget(cbxExportCount);
    exp->addWidget(new QLabel(QStringLiteral("条组合号码"), page2));
    btnExport = new QPushButton(QStringLiteral("导出"), page2);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    exp->addWidget(btnExport);
    v2->addLayout(exp);
    pgcAnlyse->addTab(page2, QStringLiteral(" 多码组合统计 "));

    // ---- buttons
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    btnStat = new QPushButton(QStringLiteral("统计"), this);
    btnStat->setObjectName(QStringLiteral("btnStat"));
    btnStat->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("关 闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnHelp = new QPushButton(QStringLiteral("帮助"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    row->addWidget(btnStat);
    row->addWidget(btnClose);
    row->addWidget(btnHelp);
    root->addLayout(row);

    connect(btnStat, &QPushButton::clicked, this, &TfrmAnlyse::btnStatClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { TLotControl::ShowHelp(help::ResultAnlyse); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });

    // Only the end of the range is filled here, with the last record number; ShowResultAnlyse
    // supplies the start.
    edtEnd->setText(QString::number(FResult.RecordCount));
    resize(860, 600);
}

// The dialog lives on the stack and is gone once the modal call returns. The start number is only
// put into the edit: "all" stays checked, so the user must still choose the range button for it to
// count.
void TfrmAnlyse::ShowResultAnlyse(int64_t startRecord, TChipStream& result, QWidget* parent) {
    TfrmAnlyse dlg(result, parent);
    dlg.edtStart->setText(QString::number(startRecord));
    TModalSeam::Exec(&dlg);
}

void TfrmAnlyse::btnStatClick() {
    // A click that arrives while a job is running is dropped, so two counts never work on FResult
    // at the same time through this button.
    if (TJobScope::Running()) return;
    if (pgcAnlyse->currentIndex() == 0) StatCodes();
    else StatCombos();
}

// Every early return comes before the chart and the totals are touched, so after a bad range, a
// cancel or a read error the previous figures stay visible.
void TfrmAnlyse::StatCodes() {
    int64_t first = 0, last = 0;
    QString message;
    if (!TResultAnlyse::ReadRange(rdbAll->isChecked(), edtStart->text(), edtEnd->text(), FResult.RecordCount, first,
                                  last, message)) {
        TShareFunc::ShowWarningBox(message, this);
        return;
    }
    // Declared after the range check and held until the method returns, so the job still counts as
    // running while a read error is being shown.
    TJobScope job;
    // The range is inclusive, hence the + 1: records 1 to 2,000,000 make exactly the limit and
    // show no window, while 2,000,001 records do.
    const bool big = last - first + 1 > kProgressRecords;
    TfrmProgress* progress = big ? TfrmProgress::Instance() : nullptr;
    if (progress) progress->SetInfo(QStringLiteral("正在统计投注结果，请稍等 ..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TCodeCounts counts;
    // The cast gives both branches the common type IProgressSink&; the null pointer is never
    // dereferenced, because small ranges take NullProgress().
    const TScanResult r = TResultAnlyse::CountCodes(FResult, first, last, counts,
                                                    progress ? static_cast<IProgressSink&>(*progress) : NullProgress());
    // The window is closed and the cursor restored before any of the returns below. Qt stacks
    // override cursors, so a path that skipped the restore would leave the wait cursor on.
    if (progress) progress->close();
    QApplication::restoreOverrideCursor();
    // Tested before Ok so that a user's own cancel ends quietly instead of raising the error box.
    if (r.Cancelled) return;
    if (!r.Ok) {
        TShareFunc::ShowWarningBox(QStringLiteral("请输入正确的统计范围！\r\n") + r.Error, this);
        return;
    }
    chtCode->ClearSeries();
    // Counters is indexed by the number itself, so entry 0 is not drawn. Labels are padded to two
    // digits: 7 becomes "07".
    for (int n = 1; n <= 35; ++n)
        chtCode->AddPoint(TStatChartView::kBarSeries, QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')),
                          double(counts.Counters[size_t(n)]));
    chtCode->Refresh();
    edtTotalBets->setText(QString::number(counts.TotalBets));
    edtMoney->setText(QString::number(counts.Money()));
    edtCompound->setText(QString::number(counts.CompoundRecords));
    edtSingle->setText(QString::number(counts.SingleRecords));
}

// Counts over the whole result; the range on page one has no influence. With no records it returns
// silently and leaves the list as it was.
void TfrmAnlyse::StatCombos() {
    if (FResult.RecordCount <= 0) return;
    const int k = rdbCode1->isChecked() ? 1 : rdbCode3->isChecked() ? 3 : 2;
    TJobScope job;
    // Unlike StatCodes, this count shows the progress window for a result of any size.
    TfrmProgress& progress = *TfrmProgress::Instance();
    progress.SetInfo(QStringLiteral("正在生成统计图表，请稍等 ..."));
    TComboCounts counts;
    const TScanResult r = TResultAnlyse::CountCombos(FResult, k, counts, progress);
    if (!r.Ok) {
        progress.close();
        if (!r.Cancelled) TShareFunc::ShowWarningBox(QStringLiteral("对不起，投注结果读取失败！\r\n") + r.Error, this);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList& texts = TResultAnlyse::ComboTexts(k);
    QList<QTreeWidgetItem*> items;
    items.reserve(int(counts.Counts.size()));
    // Counts and the texts for the same k are read with one index, so both must keep the same
    // order of combinations. The row number is q + 1 even when empty rows are skipped: counts 4,
    // 0, 2 with "only hit" checked give rows 1 and 3.
    for (size_t q = 0; q < counts.Counts.size(); ++q) {
        const int64_t c = counts.Counts[q];
        if (c == 0 && chkOnlyHit->isChecked()) continue;
        auto* it = new QTreeWidgetItem(QStringList{QString::number(q + 1), texts[int(q)], QString::number(c),
                                                   TResultAnlyse::PercentText(c, counts.TotalBets)});
        it->setData(0, TJorviListView::StateIndexRole, int(q));
        for (int col : {0, 2, 3}) it->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        items << it;
    }
    // All rows are built first and added in one call with repainting off, which matters with up to
    // 6545 of them. clear() deletes the old items, and the list then owns the new ones.
    lvwCombo->setUpdatesEnabled(false);
    lvwCombo->clear();
    lvwCombo->addTopLevelItems(items);
    lvwCombo->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    progress.close();
}

// Takes the rows as they are currently sorted, so clicking a header changes which combinations are
// exported. The shorter of n and the list decides: 30 requested from 12 rows writes 12, and an
// empty list still passes an empty text to the writer.
bool TfrmAnlyse::ExportRows(const QString& file, int n, QString* error) const {
    QString text;
    for (int i = 0; i < lvwCombo->topLevelItemCount() && i < n; ++i) text += lvwCombo->topLevelItem(i)->text(1) + QStringLiteral("\r\n");
    return TTextFile::WriteGbk(file, text, error);
}

bool TfrmAnlyse::btnExportClick() {
    if (TJobScope::Running()) return false;
    int n = 0;
    if (!TResultAnlyse::ReadExportCount(cbxExportCount->currentText(), n)) {
        TShareFunc::ShowWarningBox(TResultAnlyse::BadExportCountText(), this);
        cbxExportCount->setFocus();
        return false;
    }
    QString file;
    // When no file is chosen the method returns false without a message; only a failed write is
    // reported.
    if (!SaveFileDialog(QStringLiteral("投注结果文件(*.txt)|*.txt"), QString(),
                        LotteryInfo.LotName + QStringLiteral("投注结果.txt"), QStringLiteral("txt"), file))
        return false;
    QString error;
    if (!ExportRows(file, n, &error)) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，导出失败！\r\n") + error, this);
        return false;
    }
    return true;
}

} // namespace dv
