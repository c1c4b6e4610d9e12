/*
 * Builds the shared part of dialogs whose condition is a head plus a list of ticked values, and
 * converts between that pair and a "head:values" line. The head comes from GetLineHead and
 * SetLineHead, which a derived type overrides or which forward to two stored functions; the values
 * come from chkgrpVal. ControlsToLine joins the two parts and LineToControls splits them at the
 * first colon. The assistant is asked about the head and answers with a range that is applied to
 * the value items.
 */
#include "TfrmFzValFltBase.h"

#include "TCheckGroup.h"
#include "unt_CatalogueDialogs.h"
#include "unt_FltDialogHooks.h"
#include "unt_ShareFunc.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

TfrmFzValFltBase::TfrmFzValFltBase(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFzValFltBase"));
    setWindowTitle(QStringLiteral("分组过滤"));
    CheckDuplicates = true;

    // The group box goes straight into pnlEditor, without SetEditor: that call is left to the
    // derived type, whose controls EditorHost directs into pnlHead.
    grpbFilter = new QGroupBox(QStringLiteral("过滤设置(&S)"), pnlEditor);
    grpbFilter->setObjectName(QStringLiteral("grpbFilter"));
    pnlEditor->layout()->addWidget(grpbFilter);
    auto* lay = new QVBoxLayout(grpbFilter);

    pnlItem = new QWidget(grpbFilter);
    pnlItem->setObjectName(QStringLiteral("pnlItem"));
    auto* itemRow = new QHBoxLayout(pnlItem);
    itemRow->setContentsMargins(0, 0, 0, 0);
    lblFZType = new QLabel(QStringLiteral("[过滤项目]"), pnlItem);
    cbxFZType = new QComboBox(pnlItem);
    cbxFZType->setObjectName(QStringLiteral("cbxFZType"));
    cbxFZType->setMinimumWidth(150);
    itemRow->addWidget(lblFZType);
    itemRow->addWidget(cbxFZType, 1);
    lay->addWidget(pnlItem);

    // Stays empty here; its layout is made now so that a type's head controls have a place between
    // the item row and the values.
    pnlHead = new QWidget(grpbFilter);
    pnlHead->setObjectName(QStringLiteral("pnlHead"));
    auto* headLay = new QVBoxLayout(pnlHead);
    headLay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(pnlHead);

    auto* valRow = new QHBoxLayout;
    lblVal = new QLabel(QStringLiteral("[保留范围]"), grpbFilter);
    lblVal->setObjectName(QStringLiteral("lblVal"));
    btnAllVal = new QToolButton(grpbFilter);
    btnAllVal->setObjectName(QStringLiteral("btnAllVal"));
    btnAllVal->setText(QStringLiteral("全选"));
    btnRevVal = new QToolButton(grpbFilter);
    btnRevVal->setObjectName(QStringLiteral("btnRevVal"));
    btnRevVal->setText(QStringLiteral("反选"));
    valRow->addWidget(lblVal);
    valRow->addStretch();
    valRow->addWidget(btnAllVal);
    valRow->addWidget(btnRevVal);
    lay->addLayout(valRow);
    chkgrpVal = new TCheckGroup(QString(), grpbFilter);
    chkgrpVal->setObjectName(QStringLiteral("chkgrpVal"));
    chkgrpVal->SetRange(0, 7, 8);
    lay->addWidget(chkgrpVal);

    FButtonRow = new QHBoxLayout;
    btnResultStat = new QPushButton(QStringLiteral("结果统计"), grpbFilter);
    btnResultStat->setObjectName(QStringLiteral("btnResultStat"));
    // Keeps Enter in the dialog from pressing this button; AddEditorButton does the same for added
    // push buttons.
    btnResultStat->setAutoDefault(false);
    btnResultStat->setVisible(false);
    FButtonRow->addWidget(btnResultStat);
    // The stretch must remain the last entry of the row, since AddEditorButton counts on it.
    FButtonRow->addStretch();
    lay->addLayout(FButtonRow);
    lay->addStretch();

    connect(btnAllVal, &QToolButton::clicked, this, &TfrmFzValFltBase::btnAllValClick);
    connect(btnRevVal, &QToolButton::clicked, this, &TfrmFzValFltBase::btnRevValClick);
}

QWidget* TfrmFzValFltBase::EditorHost() const { return pnlHead; }

void TfrmFzValFltBase::AddEditorButton(QWidget* button) {
    button->setParent(grpbFilter);
    if (auto* b = qobject_cast<QPushButton*>(button)) b->setAutoDefault(false);
    // Inserts just before the closing stretch. With btnResultStat and the stretch the count is 2,
    // so the first added button goes to index 1 and the next to 2, keeping the order of the calls.
    FButtonRow->insertWidget(FButtonRow->count() - 1, button);
}

void TfrmFzValFltBase::SetHeadConversion(GetHeadFn getHead, SetHeadFn setHead) {
    FGetHead = std::move(getHead);
    FSetHead = std::move(setHead);
}

// With neither an override nor a stored function the head is empty, and ControlsToLine then yields
// no line.
QString TfrmFzValFltBase::GetLineHead(bool ask) { return FGetHead ? FGetHead(ask) : QString(); }

void TfrmFzValFltBase::SetLineHead(const QString& head) {
    if (FSetHead) FSetHead(head);
}

void TfrmFzValFltBase::SetValueItems(const QStringList& items, int columns) { chkgrpVal->SetItems(items, columns); }

void TfrmFzValFltBase::SetValueRange(int from, int to, int columns) { chkgrpVal->SetRange(from, to, columns); }

void TfrmFzValFltBase::LineToControls(const QString& line) {
    const int p = int(line.indexOf(u':'));
    if (p < 1) return;
    // The head is set before the values, so a type whose SetLineHead refills the value items still
    // gets its ticks afterwards. In "abc:1,3" the colon at 3 gives the head "abc" and the values
    // "1,3"; later colons would stay in the value part.
    SetLineHead(line.left(p));
    SetCheckedValues(line.mid(p + 1, 100));
}

QString TfrmFzValFltBase::ControlsToLine() {
    const QString head = GetLineHead(true);
    // Stops before the values are read, so a missing head and missing values do not bring two
    // warnings at once.
    if (head.isEmpty()) return {};
    const QString values = GetCheckedValues(true);
    if (values.isEmpty()) return {};
    return head + u':' + values;
}

QString TfrmFzValFltBase::GetCheckedValues(bool ask) {
    const QString values = chkgrpVal->CheckedTexts(true).join(u',');
    // The warning depends on ask, so a caller can test for ticked values without a message.
    if (values.isEmpty() && ask) TShareFunc::ShowWarningBox(NoValueText(), this);
    return values;
}

void TfrmFzValFltBase::SetCheckedValues(const QString& values) { chkgrpVal->CheckTokens(values); }

QString TfrmFzValFltBase::GetAideText() { return GetLineHead(true); }

void TfrmFzValFltBase::btnAllValClick() { chkgrpVal->SetAllChecked(true); }

void TfrmFzValFltBase::btnRevValClick() { chkgrpVal->InvertAll(); }

void TfrmFzValFltBase::btnHisFltClick() {
    // The ticked values play no part in the question. When the head is empty the type has already
    // warned, so leaving quietly is enough.
    const QString aide = GetAideText();
    if (aide.isEmpty()) return;
    const QString answer = TFltDialogHooks::ShowFltAssistant(windowTitle(), aide, HelpContext);
    int32_t min = 0, max = 0;
    if (!TCatalogueDialogs::ParseAssistantRange(answer, min, max)) return;
    // Both ends count: for a range of 2 to 4 the test accepts 2, 3 and 4. An unreadable answer
    // returns earlier and keeps the ticks.
    chkgrpVal->CheckValues([min, max](int v) { return v >= min && v <= max; });
}

} // namespace dv
