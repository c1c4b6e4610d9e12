/*
 * Edits a condition on how often chosen last digits occur, using one check group for the digits
 * and one for the allowed counts. GetAideText builds the part before the colon from a
 * seven-character mask, a one-character counting mark and the digits; ControlsToLine adds the
 * counts. LineToControls reads the same layout by position, so mask length and mark must stay in
 * step in both directions. The assistant gets the part before the colon and its answer goes to the
 * counts.
 */
#include "TfrmGwCountFlt.h"

#include "TCheckGroup.h"
#include "TGwCountFilter.h"
#include "TfrmFzValFltBase.h"
#include "unt_CatalogueDialogs.h"
#include "unt_Filter_Base.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_ShareFunc.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

using D = TCatalogueDialogs;

namespace {
QToolButton* tool(QWidget* parent, const char* name, const QString& text, int tag) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setProperty("Tag", tag);
    return b;
}
} // namespace

TfrmGwCountFlt::TfrmGwCountFlt(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmGwCountFlt"));
    setWindowTitle(QStringLiteral("尾数个数"));
    HelpContext = help::GwCountFilter;

    grpbFilter = new QGroupBox(QStringLiteral("过滤设置(&S)"));
    grpbFilter->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QVBoxLayout(grpbFilter);
    auto* head = new QHBoxLayout;
    head->addWidget(D::Label(grpbFilter, QStringLiteral("选择尾数值：")));
    head->addStretch();
    btnSelectAll = tool(grpbFilter, "btnSelectAll", QStringLiteral("全选"), 0);
    btnClearAll = tool(grpbFilter, "btnClearAll", QStringLiteral("全清"), 1);
    btnRevSelect = tool(grpbFilter, "btnRevSelect", QStringLiteral("反选"), 2);
    for (QToolButton* b : {btnSelectAll, btnClearAll, btnRevSelect}) head->addWidget(b);
    lay->addLayout(head);
    lstSum = new TCheckGroup(QString(), grpbFilter);
    lstSum->setObjectName(QStringLiteral("lstSum"));
    lstSum->SetRange(0, 9, 6);
    lay->addWidget(lstSum);
    lay->addWidget(D::Label(grpbFilter, QStringLiteral("以上尾数值出现个数：")));
    chkgrpVal = new TCheckGroup(QString(), grpbFilter);
    chkgrpVal->setObjectName(QStringLiteral("chkgrpVal"));
    // Counts run from 0 to 7 because the mask covers at most seven numbers.
    chkgrpVal->SetRange(0, 7, 8);
    lay->addWidget(chkgrpVal);
    chkIncludeSpec = new QCheckBox(QStringLiteral("包含后区号码"), grpbFilter);
    chkIncludeSpec->setObjectName(QStringLiteral("chkIncludeSpec"));
    lay->addWidget(chkIncludeSpec);
    auto* inc = new QHBoxLayout;
    inc->addWidget(D::Label(grpbFilter, QStringLiteral("重复尾数计数方式：")));
    rdbIsInc = D::Radio(grpbFilter, "rdbIsInc", QStringLiteral("累加"));
    rdbNoInc = D::Radio(grpbFilter, "rdbNoInc", QStringLiteral("不累加"));
    // One mode has to be preset, because GetAideText looks at rdbIsInc alone and treats anything
    // else as "不累加".
    rdbNoInc->setChecked(true);
    inc->addWidget(rdbIsInc);
    inc->addWidget(rdbNoInc);
    inc->addStretch();
    lay->addLayout(inc);
    lay->addStretch();
    SetEditor(grpbFilter);

    connect(btnSelectAll, &QToolButton::clicked, this, [this] { lstSum->SetAllChecked(true); });
    connect(btnClearAll, &QToolButton::clicked, this, [this] { lstSum->SetAllChecked(false); });
    connect(btnRevSelect, &QToolButton::clicked, this, [this] { lstSum->InvertAll(); });
}

QString TfrmGwCountFlt::GetAideText() {
    const QString digits = lstSum->CheckedTexts(false).join(u',');
    // Warns here, so that ControlsToLine and the assistant button share the same message and need
    // none of their own for missing digits.
    if (digits.isEmpty()) {
        TShareFunc::ShowWarningBox(NoDigitText(), this);
        return {};
    }
    // Digits 1, 3 and 5 with both options at their defaults give "YYYYYnn\1,3,5". The mask fills
    // positions 0 to 6, the mark is at 7 and the digits start at 8.
    return (chkIncludeSpec->isChecked() ? QStringLiteral("YYYYYYY") : QStringLiteral("YYYYYnn"))
         + (rdbIsInc->isChecked() ? u'/' : u'\\') + digits;
}

QString TfrmGwCountFlt::ControlsToLine() {
    const QString aide = GetAideText();
    if (aide.isEmpty()) return {};
    // Reached only with at least one digit ticked, so at most one of the two warnings appears.
    const QString counts = chkgrpVal->CheckedTexts(true).join(u',');
    if (counts.isEmpty()) {
        TShareFunc::ShowWarningBox(TfrmFzValFltBase::NoValueText(), this);
        return {};
    }
    return aide + u':' + counts;
}

void TfrmGwCountFlt::LineToControls(const QString& line) {
    // There is no early return for a short or empty line: whatever does not match exactly falls
    // back to front numbers only and "不累加".
    chkIncludeSpec->setChecked(line.left(7) == u"YYYYYYY");
    const bool every = line.mid(7, 1) == u"/";
    rdbIsInc->setChecked(every);
    rdbNoInc->setChecked(!every);
    // Cleared first because the loop below only sets ticks; digits of the previously shown line
    // would otherwise remain.
    lstSum->SetAllChecked(false);
    // For "YYYYYnn\1,3,5:1,2" this is "1,3,5:1,2" with the colon at 5, so the loop sees 1, 3 and 5
    // and the counts are "1,2".
    const QString rest = line.mid(8);
    const int colon = int(rest.indexOf(u':'));
    for (const QString& item : (colon < 0 ? rest : rest.left(colon)).split(u',')) {
        int32_t d = 0;
        // Blank, non-numeric and out-of-range items are skipped one by one; the remaining digits
        // still load.
        if (item.trimmed().isEmpty() || !ParseInt32(item, d) || d < 0 || d > 9) continue;
        lstSum->SetChecked(lstSum->IndexOf(QString::number(d)), true);
    }
    // Without a colon an empty list is passed, so counts from an earlier line do not survive.
    chkgrpVal->CheckTokens(colon < 0 ? QString() : rest.mid(colon + 1));
}

std::unique_ptr<TFilter> TfrmGwCountFlt::CreateFilter() { return std::make_unique<TGwCountFilter>(); }

void TfrmGwCountFlt::btnHisFltClick() {
    // GetAideText runs first as an argument, so a missing digit is reported before the assistant
    // call is made.
    TCatalogueDialogs::AskAssistantChecks(windowTitle(), GetAideText(), HelpContext, chkgrpVal);
}

bool TGwCountFilter::EditSettings() {
    TfrmGwCountFlt dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
