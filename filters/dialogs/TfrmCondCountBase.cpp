/*
 * Shared part of dialogs whose condition line ends in a list of allowed counts. CountPanel must
 * run first, since it creates the check group the other methods use. RebuildCounts offers the
 * possible counts, ShowCounts ticks those of a stored line, and ControlsToLine joins the text from
 * GetAideText with the ticked counts.
 */
#include "TfrmCondCountBase.h"

#include "TCheckGroup.h"
#include "unt_CatalogueDialogs.h"
#include "unt_FltDialogHooks.h"
#include "unt_ShareFunc.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

TfrmCondCountBase::TfrmCondCountBase(QWidget* parent) : TfrmSupFltBase(parent) {}

QWidget* TfrmCondCountBase::CountPanel(QWidget* parent, const QString& caption) {
    auto* panel = new QWidget(parent);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(caption, panel));
    chkgrpVal = new TCheckGroup(QString(), panel);
    chkgrpVal->setObjectName(QStringLiteral("chkgrpVal"));
    v->addWidget(chkgrpVal);
    auto* row = new QHBoxLayout;
    btnHisConn = TCatalogueDialogs::Button(panel, "btnHisConn", QStringLiteral("历史生成"));
    btnHisConn->hide();
    row->addStretch();
    row->addWidget(btnHisConn);
    v->addLayout(row);
    connect(btnHisConn, &QPushButton::clicked, this, &TfrmCondCountBase::btnHisConnClick);
    return panel;
}

void TfrmCondCountBase::RebuildCounts() {
    int m = 0;
    // A ticked but disabled condition is not counted; with three left the group offers 0 to 3.
    for (QCheckBox* b : FCondBoxes)
        if (b->isChecked() && b->isEnabled()) ++m;
    // This replaces the boxes and drops their ticks, so ShowCounts has to come after it.
    chkgrpVal->SetRange(0, m, 10);
}

void TfrmCondCountBase::ShowCounts(const QString& counts) { chkgrpVal->CheckTokens(counts.left(100)); }

QString TfrmCondCountBase::CountsText() const { return chkgrpVal->CheckedTexts(false).join(u','); }

// An empty result means no line was made: CheckRows failed, or a part was missing and the user was
// told. Otherwise counts 0 and 2 give the text, a colon and 0,2.
QString TfrmCondCountBase::ControlsToLine() {
    if (!CheckRows()) return {};
    const QString counts = CountsText();
    const QString aide = GetAideText();
    if (counts.isEmpty() || aide.isEmpty()) {
        TShareFunc::ShowInfoBox(IncompleteText(), this);
        return {};
    }
    return aide + u':' + counts;
}

void TfrmCondCountBase::btnHisFltClick() {
    if (!CheckRows()) return;
    TCatalogueDialogs::AskAssistantChecks(TypeKey(), GetAideText(), HelpContext, chkgrpVal);
}

void TfrmCondCountBase::btnHisConnClick() { TCatalogueDialogs::AddGeneratedLines(*this, HisConnCode, QString(), HelpContext); }

} // namespace dv
