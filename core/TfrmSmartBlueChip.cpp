/*
 * Lets the user choose a pick method, a number of past issues and an index, and turns them into
 * back numbers. The constructor builds the controls and then fills the method list through
 * SetMethods, which a derived dialog can call again with its own captions. The checked radio
 * button is the state that drives the rest: MethodClick enables or disables the parameters by its
 * tag, and Pick and ShowHistory branch on its index. OK merely closes the dialog; the picking
 * itself happens when Pick is called, from the values the controls then hold.
 */
#include "TfrmSmartBlueChip.h"

#include "unt_ChipAssistantHook.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"
#include "unt_SmartChip.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace dv {

TfrmSmartBlueChip::TfrmSmartBlueChip(QWidget* parent) : TfrmBase(parent) {
    setObjectName(QStringLiteral("frmSmartBlueChip"));
    setWindowTitle(QStringLiteral("蓝球智能选号"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* lay = new QVBoxLayout(this);

    grpMethod = new QGroupBox(QStringLiteral("选号方法"), this);
    grpMethod->setObjectName(QStringLiteral("grpMethod"));
    m_MethodLayout = new QVBoxLayout(grpMethod);
    lay->addWidget(grpMethod);

    grpParam = new QGroupBox(QStringLiteral("参数设置(&S)"), this);
    grpParam->setObjectName(QStringLiteral("grpParam"));
    auto* pl = new QGridLayout(grpParam);
    pl->addWidget(new QLabel(QStringLiteral("统计期数："), grpParam), 0, 0);
    cbxIssueCount = new QComboBox(grpParam);
    cbxIssueCount->setObjectName(QStringLiteral("cbxIssueCount"));
    for (int i = 1; i <= 50; ++i) cbxIssueCount->addItem(QString::number(i));
    // Item texts start at 1 while indexes start at 0, so index 19 preselects 20 issues.
    cbxIssueCount->setCurrentIndex(19);
    pl->addWidget(cbxIssueCount, 0, 1);
    pl->addWidget(new QLabel(QStringLiteral("中奖指数："), grpParam), 1, 0);
    tkbChip1 = new QSlider(Qt::Horizontal, grpParam);
    tkbChip1->setObjectName(QStringLiteral("tkbChip1"));
    tkbChip1->setRange(1, 10);
    tkbChip1->setValue(3);
    tkbChip1->setTickPosition(QSlider::TicksBelow);
    pl->addWidget(tkbChip1, 1, 1);
    lblPosition = new QLabel(QString::number(tkbChip1->value()), grpParam);
    // The label gets its first text from the slider directly, as the value was set before this
    // connection existed. Using the label as context ends the connection with it.
    connect(tkbChip1, &QSlider::valueChanged, lblPosition, [this](int v) { lblPosition->setNum(v); });
    pl->addWidget(lblPosition, 1, 2);
    lay->addWidget(grpParam);

    lblNote = new QLabel(QStringLiteral("注意：智能选号的准确性与您系统的历史开奖记录数据相关，请及时更新该数据！"), this);
    lblNote->setWordWrap(true);
    lay->addWidget(lblNote);

    auto* row = new QHBoxLayout;
    btnHistory = new QPushButton(QStringLiteral("历史命中"), this);
    btnHistory->setObjectName(QStringLiteral("btnHistory"));
    btnOK = new QPushButton(QStringLiteral("开始选号"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("关 闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    row->addWidget(btnHistory);
    row->addStretch(1);
    row->addWidget(btnOK);
    row->addWidget(btnClose);
    lay->addLayout(row);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // The lambda makes a virtual call, so a derived dialog's ShowHistory runs without connecting
    // the button again.
    connect(btnHistory, &QPushButton::clicked, this, [this] { ShowHistory(); });

    // Needs grpMethod, m_MethodLayout and grpParam, so it can't move above their creation.
    SetMethods({QStringLiteral("Vantiro幸运蓝球选号"), QStringLiteral("蓝球常规智能选号")}, {0, 0});
}

void TfrmSmartBlueChip::SetMethods(const QStringList& captions, const QList<int>& tags) {
    // Deleting a button also takes it out of the group box and the layout, so the list can be
    // rebuilt in place. Pointers obtained earlier through Methods() dangle after this.
    qDeleteAll(m_Methods);
    m_Methods.clear();
    for (int i = 0; i < captions.size(); ++i) {
        auto* r = new QRadioButton(captions[i], grpMethod);
        r->setObjectName(QStringLiteral("rdbMethod%1").arg(i + 1));
        // value(i) yields 0 when tags is shorter than captions, which leaves the parameters
        // enabled for that method.
        r->setProperty("Tag", tags.value(i));
        // A switch toggles two buttons, one off and one on; reacting to the "on" alone gives one
        // update per switch.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) MethodClick();
        });
        m_MethodLayout->addWidget(r);
        m_Methods << r;
    }
    if (!m_Methods.isEmpty()) m_Methods.first()->setChecked(true);
    // Checking the first button already triggers this, but an empty list has no button to do so;
    // then the index is -1 and the parameters end up enabled.
    MethodClick();
}

void TfrmSmartBlueChip::MethodClick() {
    const int i = MethodIndex();
    grpParam->setEnabled(i < 0 || m_Methods[i]->property("Tag").toInt() != 1);
}

int TfrmSmartBlueChip::MethodIndex() const {
    for (int i = 0; i < m_Methods.size(); ++i)
        if (m_Methods[i]->isChecked()) return i;
    return -1;
}

void TfrmSmartBlueChip::SetMethodIndex(int i) {
    // An index out of range keeps the present choice. A change goes through toggled and so
    // refreshes the parameter group too.
    if (i >= 0 && i < m_Methods.size()) m_Methods[i]->setChecked(true);
}

int TfrmSmartBlueChip::IssueCount() const { return cbxIssueCount->currentText().toInt(); }
int TfrmSmartBlueChip::Position() const { return tkbChip1->value(); }

// The slider position is shifted differently per method: at the initial 3, the first method gets 4
// and the other gets 2. Over the slider's range 1-10 that means 2-11 and 0-9. With no method
// checked the second branch is taken.
QString TfrmSmartBlueChip::Pick() {
    if (MethodIndex() == 0) return TLotIssue::PickGoldenBack(CurIssue, IssueCount(), Position() + 1, QStringLiteral("1,3,5"), 12);
    return TSmartChip::PickBackByCount(CurIssue, IssueCount(), Position() - 1);
}

void TfrmSmartBlueChip::ShowHistory() {
    // Passes the raw slider position, not the shifted one used in Pick; the initial settings give
    // "[20,3]".
    const QString param = QStringLiteral("[%1,%2]").arg(IssueCount()).arg(Position());
    TChipAssistantHook::ShowChipAssistant(
        MethodIndex() == 0 ? QStringLiteral("Vantiro幸运蓝球") : QStringLiteral("蓝球常规智能选号"), param);
}

} // namespace dv
