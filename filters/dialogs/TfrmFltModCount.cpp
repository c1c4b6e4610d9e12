/*
 * Sets up a condition on how many numbers of a bet leave chosen remainders when divided by a
 * chosen divisor. The divisor decides which remainder items exist, and the ticked remainders
 * decide the list of matching numbers shown. GetAideText builds the part of the line before the
 * counts, which the assistant uses as well, and ControlsToLine adds the allowed counts. Reading a
 * line must follow the same dependency: divisor first, then remainders.
 */
#include "TfrmFltModCount.h"

#include "TCheckGroup.h"
#include "TModCountFilter.h"
#include "TfrmFzValFltBase.h"
#include "unt_CatalogueDialogs.h"
#include "unt_Filter_Base.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_ShareFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dv {

using D = TCatalogueDialogs;

TfrmFltModCount::TfrmFltModCount(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFltModCount"));
    setWindowTitle(QStringLiteral("余数过滤"));
    HelpContext = help::ModCountFilter;

    grpbFilter = new QGroupBox(QStringLiteral("过滤设置(&S)"));
    grpbFilter->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QVBoxLayout(grpbFilter);
    auto* divRow = new QHBoxLayout;
    divRow->addWidget(D::Label(grpbFilter, QStringLiteral("第1步：选择除数：")));
    cbxDiv = D::Combo(grpbFilter, "cbxDiv", D::NumberItems(3, 19), QStringLiteral("10"));
    divRow->addWidget(cbxDiv);
    divRow->addStretch();
    lay->addLayout(divRow);
    ckgMod = new TCheckGroup(QStringLiteral("第2步：选择余数(&M)"), grpbFilter);
    ckgMod->setObjectName(QStringLiteral("ckgMod"));
    lay->addWidget(ckgMod);
    auto* codesRow = new QHBoxLayout;
    codesRow->addWidget(D::Label(grpbFilter, QStringLiteral("可能号码：")));
    edtCodes = new QLineEdit(grpbFilter);
    edtCodes->setObjectName(QStringLiteral("edtCodes"));
    edtCodes->setReadOnly(true);
    codesRow->addWidget(edtCodes, 1);
    lay->addLayout(codesRow);
    auto* calcRow = new QHBoxLayout;
    calcRow->addWidget(D::Label(grpbFilter, QStringLiteral("第3步：计数方式：")));
    rdbReCalc = D::Radio(grpbFilter, "rdbReCalc", QStringLiteral("累加"));
    rdbOnceCalc = D::Radio(grpbFilter, "rdbOnceCalc", QStringLiteral("不累加"));
    rdbReCalc->setChecked(true);
    calcRow->addWidget(rdbReCalc);
    calcRow->addWidget(rdbOnceCalc);
    calcRow->addStretch();
    lay->addLayout(calcRow);
    auto* step4 = new QGroupBox(QStringLiteral("第4步：设置余数个数保留范围(&C)"), grpbFilter);
    auto* s4 = new QVBoxLayout(step4);
    s4->addWidget(D::Label(step4, QStringLiteral("[保留个数范围]")));
    chkgrpVal = new TCheckGroup(QString(), step4);
    chkgrpVal->setObjectName(QStringLiteral("chkgrpVal"));
    chkgrpVal->SetRange(0, 7, 8);
    s4->addWidget(chkgrpVal);
    auto* blueRow = new QHBoxLayout;
    blueRow->addWidget(D::Label(step4, QStringLiteral("[是否包含蓝球]")));
    chkBlue = new QCheckBox(QStringLiteral("包含后区号码"), step4);
    chkBlue->setObjectName(QStringLiteral("chkBlue"));
    blueRow->addWidget(chkBlue);
    blueRow->addStretch();
    s4->addLayout(blueRow);
    lay->addWidget(step4);
    lay->addStretch();
    SetEditor(grpbFilter);

    // Runs before the connects, so the remainder items and the number list are filled once for the
    // default divisor 10.
    cbxDivChange();
    connect(cbxDiv, &QComboBox::currentIndexChanged, this, &TfrmFltModCount::cbxDivChange);
    connect(ckgMod, &TCheckGroup::Changed, this, &TfrmFltModCount::ckgModChange);
}

// Gives 0 for a text that is no positive number; callers treat 0 as having no divisor, which also
// keeps the modulo in ckgModChange from dividing by zero.
int TfrmFltModCount::Divisor() const {
    int32_t d = 0;
    return ParseInt32(cbxDiv->currentText(), d) && d > 0 ? d : 0;
}

void TfrmFltModCount::showEvent(QShowEvent* event) {
    TfrmSupFltBase::showEvent(event);
    // the remainder items follow the divisor (a shown dialog keeps what the user ticked)
    if (ckgMod->Count() != Divisor()) cbxDivChange();
}

// The largest remainder is one less than the divisor, so 10 gives 0 to 9. The number list is
// refreshed directly afterwards, as it depends on both divisor and ticks.
void TfrmFltModCount::cbxDivChange() {
    ckgMod->SetRange(0, Divisor() - 1, 6);
    ckgModChange();
}

// Lists the front numbers 01 to 35 whose remainder is ticked. With divisor 10 and remainders 1 and
// 3 that is 01 03 11 13 21 23 31 33. Back numbers are not listed, even when their box is ticked.
void TfrmFltModCount::ckgModChange() {
    const int d = Divisor();
    QStringList codes;
    if (d > 0) {
        const QStringList ticked = ckgMod->CheckedTexts(false);
        for (int n = 1; n <= 35; ++n)
            if (ticked.contains(QString::number(n % d))) codes << QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
    }
    edtCodes->setText(codes.join(u' '));
}

// Builds mask, bar, divisor, mark and remainders, for example "YYYYYnn|10/1,3". The last two mask
// characters stand for the back numbers, and the mark is a slash for cumulative counting or a
// backslash for the other way. Without a ticked remainder it warns and returns an empty text.
QString TfrmFltModCount::GetAideText() {
    const QString remainders = ckgMod->CheckedTexts(false).join(u',');
    if (remainders.isEmpty()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，请先选择要统计的余数！"), this);
        return {};
    }
    const QString mask = chkBlue->isChecked() ? QStringLiteral("YYYYYYY") : QStringLiteral("YYYYYnn");
    return mask + u'|' + cbxDiv->currentText() + (rdbOnceCalc->isChecked() ? u'\\' : u'/') + remainders;
}

// Adds the allowed counts after a colon, as in "YYYYYnn|10/1,3:1,2". An empty aide text has
// already shown its own warning, so the method just stops and the user sees one message at a time.
QString TfrmFltModCount::ControlsToLine() {
    const QString aide = GetAideText();
    if (aide.isEmpty()) return {};
    const QString counts = chkgrpVal->CheckedTexts(true).join(u',');
    if (counts.isEmpty()) {
        TShareFunc::ShowWarningBox(TfrmFzValFltBase::NoValueText(), this);
        return {};
    }
    return aide + u':' + counts;
}

// Takes a line apart in the order it was built. In "YYYYYnn|10/1,3:1,2" the part after the bar has
// its mark at 2, giving divisor 10, remainders "1,3" and counts "1,2". A line whose bar comes
// before position 6 has no full mask and is ignored.
void TfrmFltModCount::LineToControls(const QString& line) {
    const int bar = int(line.indexOf(u'|'));
    if (bar < 6) return;
    // Position 6 is the seventh mask character, the last back number: Y in "YYYYYYY", n in
    // "YYYYYnn".
    chkBlue->setChecked(line.mid(6, 1) == u"Y");
    const QString rest = line.mid(bar + 1, 500);
    // The slash alone decides: a line with no mark at all is read as not cumulative.
    const bool once = !rest.contains(u'/');
    rdbReCalc->setChecked(!once);
    rdbOnceCalc->setChecked(once);
    const int mark = int(once ? rest.indexOf(u'\\') : rest.indexOf(u'/'));
    const QString divisor = mark < 0 ? rest.section(u':', 0, 0) : rest.left(mark);
    {
        // Blocked so that selecting the divisor does not run cbxDivChange by itself; the call
        // below runs it once, also when the divisor stays the same. It has to come before the
        // remainders are ticked, because it sets up the items to tick.
        const QSignalBlocker block(cbxDiv);
        D::SelectText(cbxDiv, divisor.trimmed());
    }
    cbxDivChange(); // the remainder items of the line's divisor
    const QString afterMark = mark < 0 ? QString() : rest.mid(mark + 1);
    const int colon = int(afterMark.indexOf(u':'));
    ckgMod->CheckTokens(colon < 0 ? afterMark : afterMark.left(colon));
    const int lineColon = int(rest.indexOf(u':'));
    // A line without a colon passes an empty text as its counts, and at most 100 characters are
    // read after one.
    chkgrpVal->CheckTokens(lineColon < 0 ? QString() : rest.mid(lineColon + 1, 100));
}

std::unique_ptr<TFilter> TfrmFltModCount::CreateFilter() { return std::make_unique<TModCountFilter>(); }

void TfrmFltModCount::btnHisFltClick() {
    TCatalogueDialogs::AskAssistantChecks(windowTitle(), GetAideText(), HelpContext, chkgrpVal);
}

bool TModCountFilter::EditSettings() {
    TfrmFltModCount dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
