/*
 * Edits a condition that gives each of seven positions its own set of last digits and ticks how
 * many positions must hit. The digit lists are kept in lstGwCode and turned into text and back by
 * a pair of shared helpers, while chkgrpVal holds the counts. The two halves are joined by a
 * colon, and the assistant is asked about the digit half only.
 */
#include "TfrmGwMatch.h"

#include "TCheckGroup.h"
#include "TGwMatchFilter.h"
#include "TfrmFzValFltBase.h"
#include "unt_CatalogueDialogs.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_ShareFunc.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace dv {

using D = TCatalogueDialogs;

TfrmGwMatch::TfrmGwMatch(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmGwMatch"));
    setWindowTitle(QStringLiteral("尾数匹配过滤"));
    HelpContext = help::GwMatchFilter;

    grpbFilter = new QGroupBox(QStringLiteral("过滤设置(&S)"));
    grpbFilter->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QVBoxLayout(grpbFilter);
    lay->addWidget(D::Label(grpbFilter, QStringLiteral("① 设置每位尾数：")));
    // The captions follow the positions, five front and then two back. DigitLists is handed
    // lstGwCode, which saving and loading use later, so reordering the captions alone would
    // mislabel the stored groups.
    lay->addWidget(D::DigitLists(grpbFilter, QStringLiteral("lstGwCode"),
                                 {"1 前区一", "2 前区二", "3 前区三", "4 前区四", "5 前区五", "1 后区一", "2 后区二"},
                                 lstGwCode));
    lay->addWidget(D::Label(grpbFilter, QStringLiteral("② 设置命中尾数个数：")));
    chkgrpVal = new TCheckGroup(QString(), grpbFilter);
    chkgrpVal->setObjectName(QStringLiteral("chkgrpVal"));
    chkgrpVal->SetRange(0, 7, 8);
    lay->addWidget(chkgrpVal);
    lay->addStretch();
    SetEditor(grpbFilter);
}

QString TfrmGwMatch::GetAideText() {
    const QString groups = D::DigitGroupsText(lstGwCode, false);
    if (groups.isEmpty()) TShareFunc::ShowWarningBox(QStringLiteral("对不起，请至少选择一个尾数值！"), this);
    return groups;
}

QString TfrmGwMatch::ControlsToLine() {
    const QString counts = chkgrpVal->CheckedTexts(true).join(u',');
    // Counts are checked before digits although they stand last in the line; with both missing,
    // only the warning about the counts appears.
    if (counts.isEmpty()) {
        TShareFunc::ShowWarningBox(TfrmFzValFltBase::NoValueText(), this);
        return {};
    }
    const QString groups = GetAideText();
    return groups.isEmpty() ? QString() : groups + u':' + counts;
}

void TfrmGwMatch::LineToControls(const QString& line) {
    const int colon = int(line.indexOf(u':'));
    // Only a missing colon is refused. A line that starts with one still loads, with an empty text
    // for the digit groups.
    if (colon < 0) return;
    D::ShowDigitGroups(line.left(colon), lstGwCode);
    chkgrpVal->CheckTokens(line.mid(colon + 1));
}

std::unique_ptr<TFilter> TfrmGwMatch::CreateFilter() { return std::make_unique<TGwMatchFilter>(); }

void TfrmGwMatch::btnHisFltClick() {
    TCatalogueDialogs::AskAssistantChecks(windowTitle(), GetAideText(), HelpContext, chkgrpVal);
}

bool TGwMatchFilter::EditSettings() {
    TfrmGwMatch dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
