/*
 * Turns one sum-parity condition into a text line and back, using an item list, a position mask
 * and two radio buttons. GetAideText builds the part before the colon and is shared:
 * ControlsToLine adds the parity digit to it, and btnHisFltClick passes it to the assistant. An
 * empty head means that no usable position was chosen, and both callers then stop. EditSettings
 * opens a new dialog for each edit of a filter.
 */
#include "TfrmFltSumOdd.h"

#include "TSumOddFilter.h"
#include "TfraLotCodeCheck.h"
#include "unt_CatalogueDialogs.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dv {

using D = TCatalogueDialogs;

TfrmFltSumOdd::TfrmFltSumOdd(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFltSumOdd"));
    setWindowTitle(QStringLiteral("号码和值奇偶过滤"));
    HelpContext = help::SumOddFilter;
    btnBatFltAide->setVisible(false); // the type fits no line
    btnHisErr->setVisible(false);

    grpbFilter = new QGroupBox(QStringLiteral("过滤设置(&S)"));
    grpbFilter->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QVBoxLayout(grpbFilter);
    auto* itemRow = new QHBoxLayout;
    itemRow->addWidget(D::Label(grpbFilter, QStringLiteral("[过滤项目]")));
    cbxFZType = D::Combo(grpbFilter, "cbxFZType", {"号码和值", "邻号间距和", "尾号位积和"});
    itemRow->addWidget(cbxFZType, 1);
    lay->addLayout(itemRow);
    fraCheck = D::PositionFrame(grpbFilter);
    lay->addWidget(fraCheck);
    auto* parity = new QHBoxLayout;
    parity->addWidget(D::Label(grpbFilter, QStringLiteral("[保留结果]")));
    rdbOdd = D::Radio(grpbFilter, "rdbOdd", QStringLiteral("奇数"));
    rdbEven = D::Radio(grpbFilter, "rdbEven", QStringLiteral("偶数"));
    rdbOdd->setChecked(true);
    parity->addWidget(rdbOdd);
    parity->addWidget(rdbEven);
    parity->addStretch();
    lay->addLayout(parity);
    lay->addStretch();
    SetEditor(grpbFilter);
}

QString TfrmFltSumOdd::GetAideText() {
    return D::ItemMaskHead(cbxFZType->currentText(), fraCheck, true, this, NoPositionText());
}

QString TfrmFltSumOdd::ControlsToLine() {
    const QString head = GetAideText();
    if (head.isEmpty()) return {};
    return head + (rdbOdd->isChecked() ? QStringLiteral(":1") : QStringLiteral(":0"));
}

// For 号码和值|YYYYYnn:1 the bar is at index 4, so the item is the first four characters. In the rest
// the colon is at 7, which gives the mask YYYYYnn, and the digit 1 selects odd. A line without a
// bar leaves the controls as they are.
void TfrmFltSumOdd::LineToControls(const QString& line) {
    const int bar = int(line.indexOf(u'|'));
    if (bar < 0) return;
    D::SelectText(cbxFZType, line.left(bar));
    const QString rest = line.mid(bar + 1, 500);
    const int colon = int(rest.indexOf(u':'));
    fraCheck->SetPosMask(colon < 0 ? rest : rest.left(colon));
    // A missing colon or another digit selects even.
    const bool odd = colon >= 0 && rest.mid(colon + 1, 1) == u"1";
    rdbOdd->setChecked(odd);
    rdbEven->setChecked(!odd);
}

std::unique_ptr<TFilter> TfrmFltSumOdd::CreateFilter() { return std::make_unique<TSumOddFilter>(); }

void TfrmFltSumOdd::btnHisFltClick() {
    const QString aide = GetAideText();
    if (!aide.isEmpty()) TFltDialogHooks::ShowFltAssistant(windowTitle(), aide, 0);
}

bool TSumOddFilter::EditSettings() {
    TfrmFltSumOdd dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
