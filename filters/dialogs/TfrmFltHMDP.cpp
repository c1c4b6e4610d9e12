/*
 * Edits conditions of the form "if number A is drawn, this many numbers of group B may come with
 * it". A is picked in a combo, B on a ball grid and the allowed counts as ticks, and a line joins
 * them as A|B:counts. The grid depends on A, so cbxCodeAChange has to run whenever A changes and
 * before B is filled in. The assistant button sends A and B off and turns the range that comes
 * back into ticks.
 */
#include "TfrmFltHMDP.h"

#include "TCheckGroup.h"
#include "THMDPFilter.h"
#include "TfraLotFsChip.h"
#include "TfrmFltXSXK.h"
#include "unt_CatalogueDialogs.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace dv {

TfrmFltHMDP::TfrmFltHMDP(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFltHMDP"));
    setWindowTitle(QStringLiteral("号码搭配过滤"));
    HelpContext = help::HMDPFilter;
    btnBatFltAide->hide(); // the type has no batch aide

    auto* group = new QGroupBox(QStringLiteral("[条件设置]"));
    group->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QGridLayout(group);
    lay->addWidget(TCatalogueDialogs::Label(group, QStringLiteral("号 码 A ：")), 0, 0);
    // The entries must be two characters wide, because LineToControls accepts a line only with "|"
    // at index 2.
    cbxCodeA = TCatalogueDialogs::Combo(group, "cbxCodeA", TCatalogueDialogs::NumberItems(1, 35, true));
    auto* aRow = new QHBoxLayout;
    aRow->addWidget(cbxCodeA);
    aRow->addStretch(1);
    lay->addLayout(aRow, 0, 1);
    auto* explain = TCatalogueDialogs::Label(group, QStringLiteral("如果投注结果中出现号码A，则号码组合B中号码的出号个数为（不包括后区号码）："));
    explain->setWordWrap(true);
    lay->addWidget(explain, 1, 0, 1, 2);
    lay->addWidget(TCatalogueDialogs::Label(group, QStringLiteral("号 码 B ：")), 2, 0, Qt::AlignTop);
    fraChip = new TfraLotFsChip(group);
    fraChip->setObjectName(QStringLiteral("fraChip"));
    fraChip->InitFrame(CurIssue);
    // B covers front numbers only, as the explanation above it tells the user, so the back part of
    // the grid is hidden.
    fraChip->pnlSpecCode->hide();
    lay->addWidget(fraChip, 2, 1);
    chkgrpVal = new TCheckGroup(QString(), group);
    chkgrpVal->setObjectName(QStringLiteral("chkgrpVal"));
    chkgrpVal->SetRange(0, 6, 7);
    lay->addWidget(chkgrpVal, 3, 0, 1, 2);
    btnHisStat = TCatalogueDialogs::Button(group, "btnHisStat", QStringLiteral("同出号码"));
    auto* statRow = new QHBoxLayout;
    statRow->addStretch(1);
    statRow->addWidget(btnHisStat);
    lay->addLayout(statRow, 4, 0, 1, 2);
    lay->setRowStretch(5, 1);
    SetEditor(group);

    connect(cbxCodeA, &QComboBox::currentIndexChanged, this, &TfrmFltHMDP::cbxCodeAChange);
    // currentIndexChanged stays silent when the user picks the same entry again, while activated
    // fires for that too. A new choice by hand therefore runs the slot twice, so the slot must
    // stay harmless to repeat.
    connect(cbxCodeA, &QComboBox::activated, this, &TfrmFltHMDP::cbxCodeAChange);
    connect(btnHisStat, &QPushButton::clicked, this, &TfrmFltHMDP::btnHisStatClick);
    // The combo was filled before the signals were connected, so the grid has not yet been matched
    // to the first A.
    cbxCodeAChange();
}

void TfrmFltHMDP::cbxCodeAChange() { EnableAllButA(fraChip, cbxCodeA->currentText()); }

// ask controls only the warning; an empty result means no tick in either case. Ticks with the
// texts 0, 1 and 3 give "0,1,3".
QString TfrmFltHMDP::GetCheckedCounts(bool ask) {
    const QString counts = chkgrpVal->CheckedTexts(true).join(u',');
    if (counts.isEmpty() && ask) TShareFunc::ShowWarningBox(QStringLiteral("对不起，请至少选择一个以上保留值！"), this);
    return counts;
}

QString TfrmFltHMDP::ControlsToLine() {
    const QString b = fraChip->GetChipText();
    if (b.isEmpty()) {
        TShareFunc::ShowWarningBox(NoBText(), this);
        return {};
    }
    const QString counts = GetCheckedCounts(true);
    if (counts.isEmpty()) return {};
    return cbxCodeA->currentText() + u'|' + b + u':' + counts;
}

void TfrmFltHMDP::LineToControls(const QString& line) {
    // In "05|" followed by B, the bar stands at index 2, A is "05" and the rest starts at index 3.
    // Any other position leaves the controls alone.
    if (line.indexOf(u'|') != 2) return;
    TCatalogueDialogs::SelectText(cbxCodeA, line.left(2));
    // Called directly because SelectText raises no index change if A is already the current entry.
    // It comes before SetFrontText so that the grid fits this A when B is set.
    cbxCodeAChange();
    const QString rest = line.mid(3);
    const int colon = int(rest.indexOf(u':'));
    // Without a colon the whole rest counts as B, and the ticks are given an empty list.
    fraChip->SetFrontText(colon < 0 ? rest : rest.left(colon));
    chkgrpVal->CheckTokens(colon < 0 ? QString() : rest.mid(colon + 1, 100));
}

std::unique_ptr<TFilter> TfrmFltHMDP::CreateFilter() { return std::make_unique<THMDPFilter>(); }

void TfrmFltHMDP::btnHisFltClick() {
    const QString b = fraChip->GetChipText();
    if (b.isEmpty()) {
        TShareFunc::ShowWarningBox(NoBText(), this);
        return;
    }
    int32_t min = 0, max = 0;
    // An answer that yields no range ends the click here, with the ticks as they were.
    if (!TCatalogueDialogs::ParseAssistantRange(
            TFltDialogHooks::ShowFltAssistant(windowTitle(), cbxCodeA->currentText() + u'|' + b, HelpContext), min, max))
        return;
    // Both ends belong to the range: 1 to 3 accepts 1, 2 and 3 and refuses 0 and 4.
    chkgrpVal->CheckValues([min, max](int v) { return v >= min && v <= max; });
}

void TfrmFltHMDP::btnHisStatClick() { TFltDialogHooks::ShowStatItem(kStatItem); }

bool THMDPFilter::EditSettings() {
    TfrmFltHMDP dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
