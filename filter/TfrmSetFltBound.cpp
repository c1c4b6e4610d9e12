/*
 * Lets the user tick numbers out of a range and turns the ticks into comma-separated text.
 * SelectValues drives a run: Fill builds one checkable item per value and restores the earlier
 * ticks, the buttons change check states, and TickedText reads them back after OK. The check
 * states in chkValue are the only record of the choice. The quick-set controls merely describe a
 * rule, which Matches evaluates for the panel picked in cbxSetType and QuickSetClick applies to
 * the list.
 */
#include "TfrmSetFltBound.h"

#include "unt_LotFunc.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {
namespace {
QPushButton* Button(QWidget* parent, const char* name, const QString& text, int tag) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // The tag travels as a dynamic property, which the click handler of the three selection
    // buttons reads back to tell them apart.
    b->setProperty("Tag", tag);
    return b;
}
} // namespace

TfrmSetFltBound::TfrmSetFltBound(QWidget* parent) : TfrmFileBase(parent) {
    setObjectName(QStringLiteral("frmSetFltBound"));
    setWindowTitle(QStringLiteral("设置号码范围"));
    auto* outer = new QHBoxLayout(this);

    auto* pick = new QGroupBox(QStringLiteral("选择号码"), this);
    auto* pickLay = new QVBoxLayout(pick);
    chkValue = new QListWidget(pick);
    chkValue->setObjectName(QStringLiteral("chkValue"));
    chkValue->setViewMode(QListView::IconMode);
    chkValue->setFlow(QListView::LeftToRight);
    chkValue->setResizeMode(QListView::Adjust);
    chkValue->setGridSize(QSize(52, 24));
    // Icon mode lets items be dragged about by default; Static pins them to the grid.
    chkValue->setMovement(QListView::Static);
    pickLay->addWidget(chkValue);
    auto* selRow = new QHBoxLayout;
    auto* all = Button(pick, "btnAllSelect", QStringLiteral("全选"), 0);
    auto* none = Button(pick, "btnAllClear", QStringLiteral("全清"), 1);
    auto* inv = Button(pick, "btnUnSelect", QStringLiteral("反选"), 2);
    for (QPushButton* b : {all, none, inv}) {
        selRow->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, b] { SelectButtonClick(b->property("Tag").toInt()); });
    }
    pickLay->addLayout(selRow);
    outer->addWidget(pick, 1);

    auto* right = new QVBoxLayout;
    auto* quick = new QGroupBox(QStringLiteral("快速设置"), this);
    auto* quickLay = new QVBoxLayout(quick);
    cbxSetType = new QComboBox(quick);
    cbxSetType->setObjectName(QStringLiteral("cbxSetType"));
    cbxSetType->addItems({QStringLiteral("范围选择"), QStringLiteral("尾数选择"), QStringLiteral("尾数类型")});
    quickLay->addWidget(cbxSetType);

    pnlBoundSet = new QWidget(quick);
    pnlBoundSet->setObjectName(QStringLiteral("pnlBoundSet"));
    auto* boundLay = new QHBoxLayout(pnlBoundSet);
    boundLay->setContentsMargins(0, 0, 0, 0);
    cbxMin = new QComboBox(pnlBoundSet);
    cbxMin->setObjectName(QStringLiteral("cbxMin"));
    cbxMax = new QComboBox(pnlBoundSet);
    cbxMax->setObjectName(QStringLiteral("cbxMax"));
    boundLay->addWidget(cbxMin);
    boundLay->addWidget(new QLabel(QStringLiteral("-"), pnlBoundSet));
    boundLay->addWidget(cbxMax);
    quickLay->addWidget(pnlBoundSet);

    pnlGwSet = new QWidget(quick);
    pnlGwSet->setObjectName(QStringLiteral("pnlGwSet"));
    auto* gwLay = new QGridLayout(pnlGwSet);
    gwLay->setContentsMargins(0, 0, 0, 0);
    // Digit d sits in row d / 5, column d % 5, so 7 goes to row 1, column 2. The caption doubles
    // as the value that Matches looks for.
    for (int d = 0; d <= 9; ++d) {
        auto* c = new QCheckBox(QString::number(d), pnlGwSet);
        c->setObjectName(QStringLiteral("chkgrpGwVal%1").arg(d));
        chkgrpGwVal << c;
        gwLay->addWidget(c, d / 5, d % 5);
    }
    quickLay->addWidget(pnlGwSet);

    pnlGwType = new QWidget(quick);
    pnlGwType->setObjectName(QStringLiteral("pnlGwType"));
    auto* typeLay = new QGridLayout(pnlGwType);
    typeLay->setContentsMargins(0, 0, 0, 0);
    // MatchUnitsClass addresses these boxes by index, so the order is fixed: each even index and
    // the next one form a pair of opposites, shown side by side on one row.
    const QStringList kinds = {QStringLiteral("奇"), QStringLiteral("偶"), QStringLiteral("大"), QStringLiteral("小"),
                               QStringLiteral("质"), QStringLiteral("合"), QStringLiteral("阴"), QStringLiteral("阳")};
    for (int k = 0; k < kinds.size(); ++k) {
        auto* c = new QCheckBox(kinds[k], pnlGwType);
        c->setObjectName(QStringLiteral("chkgrpGwType%1").arg(k));
        chkgrpGwType << c;
        typeLay->addWidget(c, k / 2, k % 2);
    }
    quickLay->addWidget(pnlGwType);

    auto* quickRow = new QHBoxLayout;
    const struct { const char* name; const char* text; } qb[] = {
        {"btnOnlySelect", "仅选"}, {"btnAddSelect", "追选"}, {"btnClearSelect", "清除\n所选"}};
    // The position in qb is the tag passed to QuickSetClick, so reordering the entries would swap
    // what the buttons do.
    for (int t = 0; t < 3; ++t) {
        auto* b = new QToolButton(quick);
        b->setObjectName(QString::fromLatin1(qb[t].name));
        b->setText(QString::fromUtf8(qb[t].text));
        b->setProperty("Tag", t);
        b->setMinimumSize(44, 40);
        quickRow->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, t] { QuickSetClick(t); });
    }
    quickLay->addLayout(quickRow);
    quickLay->addStretch();
    right->addWidget(quick, 1);

    auto* ok = Button(this, "btnOK", QStringLiteral("确定(&O)"), 0);
    auto* cancel = Button(this, "btnCancel", QStringLiteral("取消(&C)"), 0);
    ok->setDefault(true);
    right->addWidget(ok);
    right->addWidget(cancel);
    outer->addLayout(right);
    connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbxSetType, &QComboBox::currentIndexChanged, this, [this](int i) { ShowPanel(i); });
    // The combo box already stood at its first entry before the signal was connected, so the first
    // panel has to be chosen by hand; otherwise all three would show.
    ShowPanel(cbxSetType->currentIndex());
    resize(520, 360);
}

void TfrmSetFltBound::ShowPanel(int index) {
    pnlBoundSet->setVisible(index == 0);
    pnlGwSet->setVisible(index == 1);
    pnlGwType->setVisible(index == 2);
}

// Can be called again, since it clears everything first. With min above max the lists stay empty
// and btnOKClick then refuses to close.
void TfrmSetFltBound::Fill(int min, int max, const QString& current) {
    cbxMin->clear();
    cbxMax->clear();
    chkValue->clear();
    // The added commas make each test match a whole entry: "11,12" becomes ",11,12,", which holds
    // ",11," but not ",1,". Entries must therefore be written without blanks around them.
    const QString cur = u',' + current + u',';
    for (int v = min; v <= max; ++v) {
        const QString t = QString::number(v);
        cbxMin->addItem(t);
        cbxMax->addItem(t);
        auto* item = new QListWidgetItem(t, chkValue);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(cur.contains(u',' + t + u',') ? Qt::Checked : Qt::Unchecked);
    }
    // Starts with the full range, so a range quick-set matches every value until the user narrows
    // it.
    cbxMin->setCurrentIndex(0);
    cbxMax->setCurrentIndex(cbxMax->count() - 1);
}

// Fill adds the values in rising order, so the text is ascending whatever the order of clicking;
// nothing ticked gives an empty string.
QString TfrmSetFltBound::TickedText() const {
    QStringList out;
    for (int i = 0; i < chkValue->count(); ++i)
        if (chkValue->item(i)->checkState() == Qt::Checked) out << chkValue->item(i)->text();
    return out.join(u',');
}

void TfrmSetFltBound::btnOKClick() {
    // The dialog stays open on an empty choice, so an accepted run always yields at least one
    // value.
    if (TickedText().isEmpty()) {
        TShareFunc::ShowInfoBox(QStringLiteral("请选择至少一个号码值！"));
        return;
    }
    accept();
}

void TfrmSetFltBound::SelectButtonClick(int tag) {
    for (int i = 0; i < chkValue->count(); ++i) {
        QListWidgetItem* it = chkValue->item(i);
        // Tag 2 flips each item by its own state, so the ticks 1 and 3 in 1..4 become 2 and 4.
        const bool on = tag == 0 ? true : tag == 1 ? false : it->checkState() != Qt::Checked;
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

// Skips disabled boxes but not hidden ones: ticks on a panel that is out of view are kept, and
// count again once its type is chosen.
QString TfrmSetFltBound::GetCheckGroupText(const QList<QCheckBox*>& group) const {
    QStringList out;
    for (QCheckBox* c : group)
        if (!c->testAttribute(Qt::WA_Disabled) && c->isChecked()) out << c->text().trimmed();
    return out.join(u',');
}

// A value passes when any one of its four classes is ticked, not all of them. With 奇 and 大 ticked,
// 11 passes as odd and 16 as big, while 12 fails since its last digit 2 is neither. With no box
// ticked nothing passes.
bool TfrmSetFltBound::MatchUnitsClass(int value) const {
    const int d = value % 10;
    auto on = [this](int k) { return chkgrpGwType[k]->isChecked(); };
    const bool odd = d % 2 == 1;
    const bool big = d >= 5;
    const bool prime = TLotFunc::IsNumberKind(d, 6);
    // The digits 0, 3, 4, 6 and 7 count as 阴, the other five as 阳.
    const bool yin = d == 0 || d == 3 || d == 4 || d == 6 || d == 7;
    return (odd ? on(0) : on(1)) || (big ? on(2) : on(3)) || (prime ? on(4) : on(5)) || (yin ? on(6) : on(7));
}

bool TfrmSetFltBound::Matches(int value) const {
    switch (cbxSetType->currentIndex()) {
    case 0:
        // Both ends are included; a lower bound above the upper one matches nothing.
        return cbxMin->currentText().toInt() <= value && value <= cbxMax->currentText().toInt();
    case 1:
        // A plain substring test is enough because each entry is a single digit: with "0,3"
        // ticked, 13 and 20 match and 14 does not.
        return GetCheckGroupText(chkgrpGwVal).contains(QString::number(value % 10));
    default:
        return MatchUnitsClass(value);
    }
}

void TfrmSetFltBound::QuickSetClick(int tag) {
    for (int i = 0; i < chkValue->count(); ++i) {
        QListWidgetItem* it = chkValue->item(i);
        const bool match = Matches(it->text().toInt());
        // Tag 0 rewrites every item, the other tags touch matches only. With 1 and 2 ticked and
        // the range 2-4, tag 0 leaves 2,3,4, tag 1 gives 1,2,3,4 and tag 2 leaves 1.
        if (tag == 0) it->setCheckState(match ? Qt::Checked : Qt::Unchecked);
        else if (match) it->setCheckState(tag == 1 ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmSetFltBound::SelectValues(int min, int max, QString& text, const QString& current) {
    TfrmSetFltBound dlg;
    dlg.Fill(min, max, current);
    // Cancel hands current back untouched, while OK rebuilds the text from the list, dropping
    // entries outside min..max: "40,3" with 1..33 comes back as "3". The same string may serve as
    // text and current, as it is written last.
    text = TModalSeam::Exec(&dlg) == QDialog::Accepted ? dlg.TickedText() : current;
}

} // namespace dv
