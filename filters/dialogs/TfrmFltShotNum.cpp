/*
 * Edits a list in which each line pairs one compound with its own allowed hit counts. The grid
 * supplies the head of a line and the base dialog the counts, while the statistics, the sorting
 * tool and the export work on the compounds taken from FLines. Import goes the other way and must
 * add counts to bare bets before they can join the list.
 */
#include "TfrmFltShotNum.h"

#include "TCheckGroup.h"
#include "TShotNumFilter.h"
#include "TfraLotFsChip.h"
#include "unt_CatalogueDialogs.h"
#include "unt_CompoundLists.h"
#include "unt_HelpContext.h"
#include "unt_ShareFunc.h"

#include <QLabel>
#include <QPushButton>

namespace dv {

TfrmFltShotNum::TfrmFltShotNum(QWidget* parent) : TfrmFzValFltBase(parent) {
    setObjectName(QStringLiteral("frmFltShotNum"));
    setWindowTitle(QStringLiteral("号码匹配过滤"));
    HelpContext = help::ShotNumFilter;
    pnlItem->hide();
    lblVal->setText(QStringLiteral("号码命中（匹配）个数"));
    SetValueRange(0, 7, 6);

    fraChip = new TfraLotFsChip;
    fraChip->setObjectName(QStringLiteral("fraChip"));
    fraChip->InitFrame(QString());
    SetEditor(fraChip);

    btnResultStat->setVisible(true);
    btnLoadFile = TCatalogueDialogs::Button(grpbFilter, "btnLoadFile", QStringLiteral("导入文件"));
    btnHitSort = TCatalogueDialogs::Button(grpbFilter, "btnHitSort", QStringLiteral("分布工具"));
    btnSaveFile = TCatalogueDialogs::Button(grpbFilter, "btnSaveFile", QStringLiteral("导出文件"));
    for (QPushButton* b : {btnLoadFile, btnHitSort, btnSaveFile}) AddEditorButton(b);

    connect(btnResultStat, &QPushButton::clicked, this, &TfrmFltShotNum::btnResultStatClick);
    connect(btnHitSort, &QPushButton::clicked, this, &TfrmFltShotNum::btnHitSortClick);
    connect(btnLoadFile, &QPushButton::clicked, this, &TfrmFltShotNum::btnLoadFileClick);
    connect(btnSaveFile, &QPushButton::clicked, this, &TfrmFltShotNum::btnSaveFileClick);
}

QString TfrmFltShotNum::GetLineHead(bool ask) {
    const QString chip = fraChip->GetChipText();
    if (chip.isEmpty() && ask) TShareFunc::ShowWarningBox(NoCompoundText(), this);
    // An empty grid gives an empty head whether or not the warning is shown.
    return chip;
}

void TfrmFltShotNum::SetLineHead(const QString& head) { fraChip->SetChipText(head); }

std::unique_ptr<TFilter> TfrmFltShotNum::CreateFilter() { return std::make_unique<TShotNumFilter>(); }

QStringList TfrmFltShotNum::CompoundList() const { return TCompoundLists::CompoundsOf(FLines); }

void TfrmFltShotNum::btnResultStatClick() { TCompoundLists::ShowHitStat(CompoundList()); }

void TfrmFltShotNum::btnHitSortClick() { TCompoundLists::ShowHitSort(CompoundList()); }

void TfrmFltShotNum::btnLoadFileClick() {
    QStringList bets;
    if (!TCompoundLists::ImportBets(this, bets)) return;
    // Imported bets take the counts ticked now, read without a warning. With none ticked they get
    // 1,2,3, so no line is left without counts.
    QString values = GetCheckedValues(false);
    if (values.isEmpty()) values = QStringLiteral("1,2,3");
    QStringList lines;
    // A bet of three characters or fewer has no room for two two-digit numbers and can be hit at
    // most once, so "05" becomes "05:0,1" whatever is ticked. Longer bets take the shared counts.
    for (const QString& bet : bets) lines << bet + u':' + (bet.size() > 3 ? values : QStringLiteral("0,1"));
    // Clearing waits until the new lines are ready, and declining it appends them to the old ones.
    if (!FLines.isEmpty() && AskClearBeforeLoad()) FLines.clear();
    FLines += lines;
    RefreshCondList(-1);
}

void TfrmFltShotNum::btnSaveFileClick() {
    TCompoundLists::ExportBets(this, CompoundList(), QStringLiteral("双色球投注结果.txt"));
}

bool TShotNumFilter::EditSettings() {
    TfrmFltShotNum dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
