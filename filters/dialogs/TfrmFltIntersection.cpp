/*
 * Collects compounds from the ball grid or from a file into the condition list and can write that
 * list out again. The chip text of the grid is itself the line, so no format is added or parsed
 * here. Delete and keep share the dialog: SetKeepMode changes just how the note looks, while the
 * window caption decides which filter CreateFilter makes.
 */
#include "TfrmFltIntersection.h"

#include "TIntersectDeleteFilter.h"
#include "TfraLotFsChip.h"
#include "unt_CatalogueDialogs.h"
#include "unt_CompoundLists.h"
#include "unt_HelpContext.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace dv {

TfrmFltIntersection::TfrmFltIntersection(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFltIntersection"));
    setWindowTitle(QStringLiteral("交集过滤"));
    HelpContext = help::IntersectFilter;
    CheckDuplicates = false;
    // set without an own tolerance range
    for (QWidget* w : std::initializer_list<QWidget*>{chkCanErr, edtCanErr1, edtCanErr2, Label6}) w->hide();
    lblInfo->setText(DeleteNote());

    auto* group = new QGroupBox(QStringLiteral("过滤设置(&S)"));
    group->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QVBoxLayout(group);
    fraChip = new TfraLotFsChip(group);
    fraChip->setObjectName(QStringLiteral("fraChip"));
    fraChip->InitFrame(CurIssue);
    lay->addWidget(fraChip);
    auto* buttons = new QHBoxLayout;
    btnSelectAll = TCatalogueDialogs::Button(group, "btnSelectAll", QStringLiteral("号码全选"));
    btnClearAll = TCatalogueDialogs::Button(group, "btnClearAll", QStringLiteral("号码全清"));
    btnLoadFile = TCatalogueDialogs::Button(group, "btnLoadFile", QStringLiteral("导入文件"));
    btnSaveFile = TCatalogueDialogs::Button(group, "btnSaveFile", QStringLiteral("保存文件"));
    for (QPushButton* b : {btnSelectAll, btnClearAll, btnLoadFile, btnSaveFile}) buttons->addWidget(b);
    lay->addLayout(buttons);
    SetEditor(group);
    // no assistants for a list of compounds, no batch aide, no own range to assist
    for (QWidget* w : std::initializer_list<QWidget*>{btnHisFlt, btnBatFltAide, btnHisErr}) w->hide();

    // Both buttons act on the picks of the ball grid and leave the lines already in the list
    // alone.
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { fraChip->SelectAll(); });
    connect(btnClearAll, &QPushButton::clicked, this, [this] { fraChip->ClearAll(); });
    connect(btnLoadFile, &QPushButton::clicked, this, &TfrmFltIntersection::btnLoadFileClick);
    connect(btnSaveFile, &QPushButton::clicked, this, &TfrmFltIntersection::btnSaveFileClick);
}

// Switches the text and colour of the note, blue for keep and red for delete. It does not touch
// the caption, so calling it alone does not change what CreateFilter returns.
void TfrmFltIntersection::SetKeepMode(bool keep) {
    lblInfo->setText(keep ? KeepNote() : DeleteNote());
    lblInfo->setStyleSheet(keep ? QStringLiteral("color: #000080;") : QStringLiteral("color: #a00000;"));
}

QString TfrmFltIntersection::ControlsToLine() { return fraChip->GetChipText(); }

// An empty line leaves the current picks in place instead of clearing the grid.
void TfrmFltIntersection::LineToControls(const QString& line) {
    if (!line.isEmpty()) fraChip->SetChipText(line);
}

// The constructor's caption "交集过滤" is not the keep caption, so an untouched dialog makes a delete
// filter. For a keep filter the caption must be set, to exactly this text, before the call.
std::unique_ptr<TFilter> TfrmFltIntersection::CreateFilter() {
    if (windowTitle() == QStringLiteral("交集保留")) return std::make_unique<TIntersectKeepFilter>();
    return std::make_unique<TIntersectDeleteFilter>();
}

// The import comes before the question about clearing, so a failed import leaves the list as it
// was. The question is asked only when there are lines to lose: with 3 lines present and 2
// imported, the list ends with 2 or with 5.
void TfrmFltIntersection::btnLoadFileClick() {
    QStringList bets;
    if (!TCompoundLists::ImportBets(this, bets)) return;
    if (!FLines.isEmpty() && AskClearBeforeLoad()) FLines.clear();
    FLines += bets;
    RefreshCondList(-1);
}

// Exports the lines of the list; picks on the grid that have not been added to it are not written.
void TfrmFltIntersection::btnSaveFileClick() {
    if (FLines.isEmpty()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，投注集合为空！"), this);
        return;
    }
    TCompoundLists::ExportBets(this, FLines, QStringLiteral("交集投注结果.txt"));
}

// The mode is read from the filter, where an FDeleteMode of 0 means keep, so the note matches the
// filter being edited.
bool TIntersectDeleteFilter::EditSettings() {
    TfrmFltIntersection dlg;
    dlg.SetKeepMode(FDeleteMode == 0);
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
