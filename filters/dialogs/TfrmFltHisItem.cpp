/*
 * Lets the user pick an earlier issue and an indicator, and turns the pair into one condition line
 * and back. A change of issue repaints the disabled ball grid with that issue's draw, while the
 * indicator goes into the line as its display text. The issue is stored as its position in the
 * combo, so reading a line depends on the combo holding its issues in the same order. The "全部"
 * button skips the controls-to-line path and appends its lines straight to FLines. The filter's
 * own EditSettings, at the end, runs the dialog on the filter.
 */
#include "TfrmFltHisItem.h"

#include "THisItemFilter.h"
#include "TfraLotDsChip.h"
#include "TfrmFltCodeInherit.h"
#include "unt_CatalogueDialogs.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_LotIssue.h"
#include "unt_ShareFunc.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

// These texts are both the combo's items and the second half of a saved line, so rewording one
// changes the line format, while moving one only changes the order shown and the order of bulk
// adding. The list is built on the first call and the returned reference stays valid afterwards.
const QStringList& TfrmFltHisItem::ItemNames() {
    static const QStringList names = {
        "奇号个数", "偶号个数", "质号个数", "大号个数", "小号个数", "大奇号个数", "小奇号个数", "大偶号个数", "小偶号个数",
        "号码和值", "尾数和值", "邻号间距和", "尾号位积和", "奇号和值", "偶号和值", "质号和值", "大号和值", "小号和值",
        "号码和值尾", "一区和值", "二区和值", "三区和值", "四区和值", "五区和值", "除3余数和", "除4余数和", "除5余数和",
        "除6余数和", "除7余数和", "除8余数和", "除9余数和", "首位和值", "连号个数", "奇号连续", "偶号连续", "最大升序连号",
        "最大奇号连续", "最大偶号连续", "最大质号连续", "最大邻号间距", "最小邻号间距", "AC值", "最大号码", "最小号码",
        "极号间距", "尾数组数", "号码散度"};
    return names;
}

TfrmFltHisItem::TfrmFltHisItem(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFltHisItem"));
    setWindowTitle(QStringLiteral("历史指标排除过滤"));
    HelpContext = help::HisItemFilter;
    CheckDuplicates = true;
    btnHisFlt->setText(QStringLiteral("历史走势"));
    btnBatFltAide->hide(); // the type has no batch aide
    lblInfo->setText(QStringLiteral("注：与以上历史项目值相同的投注将被滤除"));

    auto* group = new QGroupBox(QStringLiteral("过滤设置(&S)"));
    group->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QVBoxLayout(group);
    auto* issueRow = new QHBoxLayout;
    issueRow->addWidget(TCatalogueDialogs::Label(group, QStringLiteral("滤除与")));
    cbxHisIssue = TCatalogueDialogs::Combo(group, "cbxHisIssue", TfrmFltCodeInherit::EarlierIssues());
    issueRow->addWidget(cbxHisIssue, 1);
    issueRow->addWidget(TCatalogueDialogs::Label(group, QStringLiteral("期开奖结果：")));
    lay->addLayout(issueRow);
    fraChip = new TfraLotDsChip(group);
    fraChip->setObjectName(QStringLiteral("fraChip"));
    fraChip->setEnabled(false); // shows the issue's draw; the issue chooses it
    lay->addWidget(fraChip);
    auto* itemRow = new QHBoxLayout;
    cbxFzType = TCatalogueDialogs::Combo(group, "cbxFzType", ItemNames());
    itemRow->addWidget(cbxFzType, 1);
    itemRow->addWidget(TCatalogueDialogs::Label(group, QStringLiteral("相同的投注结果")));
    btnAddAll = TCatalogueDialogs::Button(group, "btnAddAll", QStringLiteral("全部 =>"));
    itemRow->addWidget(btnAddAll);
    lay->addLayout(itemRow);
    auto* note = TCatalogueDialogs::Label(group, QStringLiteral("注意：以上所有过滤项目均不包含后区开奖结果（只对前区开奖结果进行统计计算）。"));
    note->setWordWrap(true);
    // a wrapped label asks for its height only once it has a width: keep room for two lines
    note->setMinimumHeight(2 * note->fontMetrics().lineSpacing() + 4);
    note->setStyleSheet(QStringLiteral("color: #000080;"));
    lay->addWidget(note);
    lay->addStretch(1);
    SetEditor(group);

    connect(cbxHisIssue, &QComboBox::currentIndexChanged, this, &TfrmFltHisItem::cbxHisIssueChange);
    connect(btnAddAll, &QPushButton::clicked, this, &TfrmFltHisItem::btnAddAllClick);
    // The combo got its items before the connect above, so the first issue raised no call here;
    // without this the ball grid would start without a draw.
    cbxHisIssueChange();
}

void TfrmFltHisItem::cbxHisIssueChange() {
    const QString issue = cbxHisIssue->currentText();
    // The frame is set up even for an empty issue, but a result is looked up only for a real one.
    // Offset 0 means the issue itself, not a neighbour.
    fraChip->InitFrame(issue);
    if (!issue.isEmpty()) fraChip->SetChipText(TLotIssue::GetResultByOffset(issue, 0, true));
}

QString TfrmFltHisItem::GetAideText() { return cbxFzType->currentText(); }

QString TfrmFltHisItem::ControlsToLine() {
    // The index is -1 when the combo is empty, or after LineToControls met a position outside the
    // list. The empty return tells the caller that there is no line.
    if (cbxHisIssue->currentIndex() < 0) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，没有可供选择的历史开奖期号！"), this);
        return {};
    }
    return QStringLiteral("G%1:").arg(cbxHisIssue->currentIndex()) + cbxFzType->currentText();
}

// Reverses ControlsToLine. For "G3:AC值" the colon is at 2, so the one character after the G gives
// position 3 and the rest selects the indicator. A line without a colon, or starting with one,
// leaves the controls as they are.
void TfrmFltHisItem::LineToControls(const QString& line) {
    const int colon = int(line.indexOf(u':'));
    if (colon < 1) return;
    bool ok = false;
    const int generation = line.mid(1, colon - 1).toInt(&ok);
    // A position that is no number or lies past the end clears the choice, so the dialog does not
    // silently show some other draw.
    cbxHisIssue->setCurrentIndex(ok && generation < cbxHisIssue->count() ? generation : -1);
    TCatalogueDialogs::SelectText(cbxFzType, line.mid(colon + 1, 500));
}

std::unique_ptr<TFilter> TfrmFltHisItem::CreateFilter() { return std::make_unique<THisItemFilter>(); }

void TfrmFltHisItem::btnHisFltClick() { TFltDialogHooks::ShowFltAssistant(windowTitle(), GetAideText(), HelpContext); }

// The names are appended in list order behind whatever is already there. Lines already present are
// skipped, so a second click for the same issue adds nothing, and lines of other issues stay.
void TfrmFltHisItem::btnAddAllClick() {
    if (cbxHisIssue->currentIndex() < 0) return;
    const QString head = QStringLiteral("G%1:").arg(cbxHisIssue->currentIndex());
    for (const QString& name : ItemNames())
        if (!FLines.contains(head + name, Qt::CaseInsensitive)) FLines.append(head + name);
    RefreshCondList(int(FLines.size()) - 1);
    lstFilterClick();
}

bool THisItemFilter::EditSettings() {
    TfrmFltHisItem dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
