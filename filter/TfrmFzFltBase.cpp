/*
 * Converts a condition line of the form [K-|D-]head:values to dialog controls and back.
 * LineToControls takes off the prefix, gives the head to SetLineHead and the rest to SetValueText;
 * ControlsToLine joins the same pieces again. The head part comes from overridden virtuals or from
 * the callbacks kept by SetHeadConversion, so these have to be in place before a line is loaded or
 * built. The value list lives in edtValue, which a loaded line, the value picker and the filter
 * assistant overwrite.
 */
#include "TfrmFzFltBase.h"

#include "TfrmSetFltBound.h"
#include "unt_Filter_Base.h"
#include "unt_FltDialogHooks.h"
#include "unt_LotFunc.h"
#include "unt_ShareFunc.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dv {
namespace {
// "a~b" read as two integers (the part after "~" is at most `after` characters); false when
// either is not an integer.
bool ParseRange(const QString& text, int after, int64_t& a, int64_t& b) {
    // "3~12" gives a = 3 and b = 12. Both are written after both parts have parsed, so a failed
    // call leaves the caller's values alone.
    const int p = int(text.indexOf(u'~'));
    if (p < 0) return false;
    int32_t x = 0, y = 0;
    if (!ParseInt32(text.left(p), x) || !ParseInt32(text.mid(p + 1, after), y)) return false;
    a = x;
    b = y;
    return true;
}

// Empty for a reversed range or one whose ends lie kMaxExpandedValues or more apart: 0~99999 is
// expanded, 0~100000 is refused. The difference is taken in 64 bits because two 32-bit ends can
// lie further apart than an int can hold.
QString RangeList(int64_t a, int64_t b) {
    if (b < a || b - a >= TfrmFzFltBase::kMaxExpandedValues) return {};
    return TLtcFuncBase::MakeRangeList(int(a), int(b));
}
} // namespace

TfrmFzFltBase::TfrmFzFltBase(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFzFltBase"));
    setWindowTitle(QStringLiteral("分组过滤"));
    CheckDuplicates = true;

    grpbFilter = new QGroupBox(QStringLiteral("过滤设置(&S)"), pnlEditor);
    grpbFilter->setObjectName(QStringLiteral("grpbFilter"));
    pnlEditor->layout()->addWidget(grpbFilter);
    auto* lay = new QVBoxLayout(grpbFilter);
    // Radio buttons with the same parent exclude each other, so the head controls get a panel of
    // their own and cannot disturb the keep/delete pair, whose parent is grpbFilter.
    pnlHead = new QWidget(grpbFilter);
    pnlHead->setObjectName(QStringLiteral("pnlHead"));
    auto* headLay = new QVBoxLayout(pnlHead);
    headLay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(pnlHead);

    auto* opRow = new QHBoxLayout;
    lblOperation = new QLabel(QStringLiteral("[过滤操作]"), grpbFilter);
    rdbKeep = new QRadioButton(QStringLiteral("保留"), grpbFilter);
    rdbKeep->setObjectName(QStringLiteral("rdbKeep"));
    rdbDelete = new QRadioButton(QStringLiteral("滤除"), grpbFilter);
    rdbDelete->setObjectName(QStringLiteral("rdbDelete"));
    rdbKeep->setChecked(true);
    opRow->addWidget(lblOperation);
    opRow->addWidget(rdbKeep);
    opRow->addWidget(rdbDelete);
    opRow->addStretch();
    lay->addLayout(opRow);

    pnlRange = new QWidget(grpbFilter);
    pnlRange->setObjectName(QStringLiteral("pnlRange"));
    auto* rangeRow = new QHBoxLayout(pnlRange);
    rangeRow->setContentsMargins(0, 0, 0, 0);
    cbxMin = new QComboBox(pnlRange);
    cbxMin->setObjectName(QStringLiteral("cbxMin"));
    cbxMax = new QComboBox(pnlRange);
    cbxMax->setObjectName(QStringLiteral("cbxMax"));
    FillRangeCombo(cbxMin, 0, 0, 12);
    FillRangeCombo(cbxMax, 0, 0, 12);
    rangeRow->addWidget(new QLabel(QStringLiteral("[过滤范围]"), pnlRange));
    rangeRow->addWidget(cbxMin);
    rangeRow->addWidget(new QLabel(QStringLiteral("-"), pnlRange));
    rangeRow->addWidget(cbxMax);
    rangeRow->addWidget(new QLabel(QStringLiteral("符合条件注"), pnlRange));
    rangeRow->addStretch();
    lay->addWidget(pnlRange);
    pnlRange->setVisible(false);

    auto* valueRow = new QHBoxLayout;
    edtValue = new QLineEdit(grpbFilter);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    btnSelectValue = new QPushButton(QStringLiteral("设置"), grpbFilter);
    btnSelectValue->setObjectName(QStringLiteral("btnSelectValue"));
    // Without this, Enter in the value edit could press the button, as push buttons in a dialog
    // are auto-default.
    btnSelectValue->setAutoDefault(false);
    valueRow->addWidget(edtValue, 1);
    valueRow->addWidget(btnSelectValue);
    lay->addLayout(valueRow);
    lay->addStretch();

    connect(btnSelectValue, &QPushButton::clicked, this, &TfrmFzFltBase::btnSelectValueClick);
}

QWidget* TfrmFzFltBase::EditorHost() const { return pnlHead; }

void TfrmFzFltBase::ShowRangeCombos(bool show) { pnlRange->setVisible(show); }

void TfrmFzFltBase::SetHeadConversion(GetHeadFn getHead, SetHeadFn setHead, ItemNameFn itemName) {
    FGetHead = std::move(getHead);
    FSetHead = std::move(setHead);
    FItemName = std::move(itemName);
}

// With no callback set the head is empty, which ControlsToLine treats as "no line".
QString TfrmFzFltBase::GetLineHead(bool ask) { return FGetHead ? FGetHead(ask) : QString(); }

void TfrmFzFltBase::SetLineHead(const QString& head) {
    if (FSetHead) FSetHead(head);
}

QString TfrmFzFltBase::GetItemName() { return FItemName ? FItemName() : QString(); }

QString TfrmFzFltBase::GetValueText() { return edtValue->text(); }

void TfrmFzFltBase::SetValueText(const QString& text) {
    int64_t a = 0, b = 0;
    if (text.contains(u'~') && ParseRange(text, 10, a, b)) {
        const QString list = RangeList(a, b);
        // a range too large or reversed stays as it was written
        edtValue->setText(list.isEmpty() ? text : list);
        return;
    }
    edtValue->setText(text);
}

QString TfrmFzFltBase::ControlsToLine() {
    const QString head = GetLineHead(true);
    if (head.isEmpty()) return {};
    QString line = head + u':' + GetValueText();
    // isHidden is true for a widget hidden itself, not for one whose window is not shown yet. A
    // type that hides rdbKeep therefore gets lines without a prefix.
    if (!rdbKeep->isHidden()) line.prepend(rdbKeep->isChecked() ? QStringLiteral("K-") : QStringLiteral("D-"));
    return line;
}

// A line without a colon, or starting with one, changes nothing. "K-abc:2~4" checks rdbKeep, sets
// the head "abc" and shows 2, 3 and 4. A prefix letter other than K or k selects rdbDelete; a line
// without a prefix leaves the choice as it was.
void TfrmFzFltBase::LineToControls(const QString& line) {
    if (line.indexOf(u':') <= 0) return;
    QString s = line;
    if (s.size() > 1 && s[1] == u'-') {
        const bool keep = s[0] == u'K' || s[0] == u'k';
        rdbKeep->setChecked(keep);
        rdbDelete->setChecked(!keep);
        s.remove(0, 2);
    }
    const int p = int(s.indexOf(u':'));
    SetLineHead(p < 0 ? s : s.left(p));
    SetValueText(p < 0 ? QString() : s.mid(p + 1));
}

void TfrmFzFltBase::btnSelectValueClick() {
    int min = 0, max = 0;
    if (!TLotFunc::GetIndexRange(TLotFunc::GetIndexID(GetItemName()), min, max, false)) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，请先选择过滤项目！"), this);
        return;
    }
    QString text;
    TfrmSetFltBound::SelectValues(min, max, text, edtValue->text());
    edtValue->setText(text);
}

void TfrmFzFltBase::btnHisFltClick() {
    const QString aide = GetAideText();
    if (aide.isEmpty()) return;
    const QString answer = TFltDialogHooks::ShowFltAssistant(windowTitle(), aide, HelpContext);
    int64_t a = 0, b = 0;
    // Cancelled, unreadable, reversed or too large answers leave edtValue untouched.
    if (answer.isEmpty() || !ParseRange(answer, 100, a, b)) return;
    const QString list = RangeList(a, b);
    if (!list.isEmpty()) edtValue->setText(list);
}

} // namespace dv
