/*
 * Edits a condition that fixes a divisor, the remainders allowed in each of seven positions and
 * how many positions must match. The divisor governs the rest: cbxDivChange enables only the
 * remainders it can leave, and GetAideText writes only those. LineToControls therefore sets the
 * divisor before the groups. Choosing an issue replaces the remainder ticks with those of its
 * draw, and the issue list is loaded when the dialog is first shown.
 */
#include "TfrmPosModFlt.h"

#include "TCheckGroup.h"
#include "TPosModFilter.h"
#include "TfrmFzValFltBase.h"
#include "dv_plugin.h"
#include "unt_AChipFunc.h"
#include "unt_CatalogueDialogs.h"
#include "unt_Filter_Base.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

using D = TCatalogueDialogs;

TfrmPosModFlt::TfrmPosModFlt(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmPosModFlt"));
    setWindowTitle(QStringLiteral("定位余数"));
    HelpContext = help::PosModFilter;

    grpbFilter = new QGroupBox(QStringLiteral("过滤设置(&S)"));
    grpbFilter->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QVBoxLayout(grpbFilter);
    auto* top = new QHBoxLayout;
    top->addWidget(D::Label(grpbFilter, QStringLiteral("① 设置除数：")));
    cbxDiv = D::Combo(grpbFilter, "cbxDiv", D::NumberItems(3, 10), QStringLiteral("9"));
    top->addWidget(cbxDiv);
    top->addSpacing(16);
    top->addWidget(D::Label(grpbFilter, QStringLiteral("期号：")));
    cbxIssue = D::Combo(grpbFilter, "cbxIssue", {});
    cbxIssue->setMinimumWidth(100);
    top->addWidget(cbxIssue);
    top->addStretch();
    lay->addLayout(top);
    lay->addWidget(D::Label(grpbFilter, QStringLiteral("② 设置每位余数：")));
    lay->addWidget(D::DigitLists(grpbFilter, QStringLiteral("lstMod"),
                                 {"1 前区一", "2 前区二", "3 前区三", "4 前区四", "5 前区五", "6 后区一", "7 后区二"}, lstMod));
    lay->addWidget(D::Label(grpbFilter, QStringLiteral("③ 设置余数个数：")));
    chkgrpVal = new TCheckGroup(QString(), grpbFilter);
    chkgrpVal->setObjectName(QStringLiteral("chkgrpVal"));
    chkgrpVal->SetRange(0, 7, 8);
    lay->addWidget(chkgrpVal);
    auto* buttons = new QHBoxLayout;
    btnHisConn = D::Button(grpbFilter, "btnHisConn", QStringLiteral("历史生成"));
    buttons->addWidget(btnHisConn);
    buttons->addStretch();
    lay->addLayout(buttons);
    lay->addStretch();
    SetEditor(grpbFilter);

    // Applies the starting divisor by hand, since the signal is connected only afterwards: with 9,
    // items 0 to 8 are enabled.
    cbxDivChange();
    connect(cbxDiv, &QComboBox::currentIndexChanged, this, &TfrmPosModFlt::cbxDivChange);
    // the user's choice of an issue ticks its remainders, filling the list does not
    connect(cbxIssue, &QComboBox::activated, this, &TfrmPosModFlt::cbxIssueChange);
    connect(btnHisConn, &QPushButton::clicked, this, &TfrmPosModFlt::btnHisConnClick);
}

// Zero stands for no usable divisor. cbxDivChange then disables every item, and cbxIssueChange
// stops before it would divide by zero.
int TfrmPosModFlt::Divisor() const {
    int32_t d = 0;
    return ParseInt32(cbxDiv->currentText(), d) && d > 0 ? d : 0;
}

void TfrmPosModFlt::showEvent(QShowEvent* event) {
    TfrmSupFltBase::showEvent(event);
    // The flag keeps a second show from filling the list again and losing the chosen issue.
    if (!FIssuesFilled) FillIssues();
}

void TfrmPosModFlt::FillIssues() {
    FIssuesFilled = true;
    const QStringList issues = SplitTextLines(TLotIssueOne::GetIssueList(true));
    const QSignalBlocker block(cbxIssue);
    cbxIssue->clear();
    for (const QString& i : issues)
        if (!i.trimmed().isEmpty()) cbxIssue->addItem(i.trimmed());
    const int cur = cbxIssue->findText(CurIssue);
    // Takes the entry below the current issue. If that issue is last or not found, the first entry
    // is selected, and an empty list gets -1. With five entries, a current index of 1 selects 2
    // and a current index of 4 selects 0.
    cbxIssue->setCurrentIndex(cur >= 0 && cur + 1 < cbxIssue->count() ? cur + 1 : (cbxIssue->count() ? 0 : -1));
}

void TfrmPosModFlt::cbxDivChange() {
    const int d = Divisor();
    // An item's index is taken as its remainder, so divisor 5 enables items 0 to 4.
    for (TCheckGroup* l : lstMod)
        for (int i = 0; i < l->Count(); ++i) l->SetItemEnabled(i, i < d);
}

void TfrmPosModFlt::cbxIssueChange() {
    const QString draw = TLotIssue::GetResultByOffset(cbxIssue->currentText(), 0, true);
    const int d = Divisor();
    if (draw.trimmed().isEmpty() || d <= 0) return;
    TBinChipD codes{};
    // A draw text that cannot be converted throws, and the ticks then stay as they were.
    try {
        TAChipFunc::StrToCodes(draw, codes);
    } catch (const std::exception&) {
        return;
    }
    for (int k = 0; k < 7; ++k) {
        // With divisor 9 the number 23 leaves 5, so the item "5" is ticked and the others are
        // cleared. The contains test needs remainders of one digit: a divisor above 10 could leave
        // 12, which would tick both "1" and "2".
        const QString r = QString::number(codes[k] % d);
        TCheckGroup* l = lstMod[k];
        for (int i = 0; i < l->Count(); ++i) l->SetChecked(i, r.contains(l->ItemText(i)));
    }
}

QString TfrmPosModFlt::GetAideText() {
    // a remainder the divisor cannot leave (its item is disabled) is no part of the line
    const QString groups = D::DigitGroupsText(lstMod, true);
    if (groups.isEmpty()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，请至少选择一个余数值！"), this);
        return {};
    }
    return cbxDiv->currentText() + u'/' + groups;
}

// The counts are checked before GetAideText is called, so a dialog with neither part set shows one
// warning and not two.
QString TfrmPosModFlt::ControlsToLine() {
    const QString counts = chkgrpVal->CheckedTexts(true).join(u',');
    if (counts.isEmpty()) {
        TShareFunc::ShowWarningBox(TfrmFzValFltBase::NoValueText(), this);
        return {};
    }
    const QString aide = GetAideText();
    return aide.isEmpty() ? QString() : aide + u':' + counts;
}

void TfrmPosModFlt::LineToControls(const QString& line) {
    const int slash = int(line.indexOf(u'/'));
    // The divisor has one or two digits, so a slash anywhere else means another format, and the
    // controls keep their state.
    if (slash != 1 && slash != 2) return;
    {
        // Blocked so that the enabling runs once, by the call below, which is also made when the
        // divisor did not change.
        const QSignalBlocker block(cbxDiv);
        D::SelectText(cbxDiv, line.left(slash));
    }
    cbxDivChange(); // the enabling follows the loaded divisor
    // For "9/0,123,,,,,:1,2" the rest is "0,123,,,,,:1,2"; the part before the colon goes to the
    // positions and "1,2" to the counts.
    const QString rest = line.mid(slash + 1);
    const int colon = int(rest.indexOf(u':'));
    D::ShowDigitGroups(colon < 0 ? rest : rest.left(colon), lstMod);
    chkgrpVal->CheckTokens(colon < 0 ? QString() : rest.mid(colon + 1));
}

std::unique_ptr<TFilter> TfrmPosModFlt::CreateFilter() { return std::make_unique<TPosModFilter>(); }

void TfrmPosModFlt::btnHisFltClick() {
    TCatalogueDialogs::AskAssistantChecks(windowTitle(), GetAideText(), HelpContext, chkgrpVal);
}

void TfrmPosModFlt::btnHisConnClick() {
    // The generator takes "|" after the divisor and no remainders, for example "9|1,2". No count
    // is required here, so "9|" can be sent.
    const QString init = cbxDiv->currentText() + u'|' + chkgrpVal->CheckedTexts(false).join(u',');
    D::AddGeneratedLines(*this, DV_COMM_HIS_COND_POS_MOD, init, HelpContext);
}

bool TPosModFilter::EditSettings() {
    TfrmPosModFlt dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
