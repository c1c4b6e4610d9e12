/*
 * Edits a filter that keeps or deletes bets by how many odd, big and prime numbers they hold. The
 * three combos and the tick box for the back numbers make up a four-character pattern in
 * GetAideText, and ControlsToLine puts the keep or delete prefix before it. LineToControls reads
 * the same characters back by fixed position, so the writing and reading sides must change
 * together.
 */
#include "TfrmFltCodeCount.h"

#include "TCodeCountFilter.h"
#include "unt_CatalogueDialogs.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dv {

using D = TCatalogueDialogs;

TfrmFltCodeCount::TfrmFltCodeCount(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFltCodeCount"));
    setWindowTitle(QStringLiteral("号码组合过滤"));
    HelpContext = help::CodeCountFilter;
    btnBatFltAide->setVisible(false); // the type fits no line

    grpbFilter = new QGroupBox(QStringLiteral("过滤设置(&S)"));
    grpbFilter->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QVBoxLayout(grpbFilter);
    lay->addLayout(D::KeepDeleteRow(grpbFilter, rdbKeep, rdbDelete, true, QStringLiteral("[过滤操作]"),
                                    QStringLiteral("符合以下组合条件的投注")));
    chkIncludeSpec = new QCheckBox(QStringLiteral("包含后区号码"), grpbFilter);
    chkIncludeSpec->setObjectName(QStringLiteral("chkIncludeSpec"));
    lay->addWidget(chkIncludeSpec);
    lay->addWidget(D::Label(grpbFilter, QStringLiteral("[号码组合]")));
    auto* grid = new QGridLayout;
    // Each item has to stay one character long, because LineToControls cuts one character per
    // count.
    const QStringList items = QStringList{QStringLiteral("*")} + D::NumberItems(0, 6);
    const char* const names[3] = {"cbxCount1", "cbxCount2", "cbxCount3"};
    const QString captions[3] = {QStringLiteral("奇号个数："), QStringLiteral("大号个数："), QStringLiteral("质号个数：")};
    // Pointers to the member pointers let the loop fill the three members. The order odd, big,
    // prime is also the order of the counts in the line.
    QComboBox** combos[3] = {&cbxCount1, &cbxCount2, &cbxCount3};
    for (int i = 0; i < 3; ++i) {
        *combos[i] = D::Combo(grpbFilter, names[i], items);
        grid->addWidget(D::Label(grpbFilter, captions[i]), i, 0);
        grid->addWidget(*combos[i], i, 1);
    }
    grid->setColumnStretch(2, 1);
    lay->addLayout(grid);
    auto* note = D::Label(grpbFilter, QStringLiteral("过滤说明：“*” 号为通配符，表示为任何值均可（匹配）。"));
    note->setWordWrap(true);
    lay->addWidget(note);
    lay->addStretch();
    SetEditor(grpbFilter);
}

// With the box unticked and the combos at 1, * and 2 this gives "\1*2"; ticking the box changes
// only the first character to "/".
QString TfrmFltCodeCount::GetAideText() {
    return (chkIncludeSpec->isChecked() ? QStringLiteral("/") : QStringLiteral("\\")) + cbxCount1->currentText()
         + cbxCount2->currentText() + cbxCount3->currentText();
}

QString TfrmFltCodeCount::ControlsToLine() { return D::KeepPrefix(rdbKeep->isChecked()) + GetAideText(); }

void TfrmFltCodeCount::LineToControls(const QString& line) {
    // A line whose first "-" is not its second character is ignored and the controls stay as they
    // are. In "D-\1*2" the positions are 0 for the letter, 2 for the slash and 3 to 5 for the
    // counts; mid past the end of a shorter line gives an empty text.
    if (line.indexOf(u'-') != 1) return;
    const bool keep = D::IsKeepLine(line);
    rdbKeep->setChecked(keep);
    rdbDelete->setChecked(!keep);
    chkIncludeSpec->setChecked(line.mid(2, 1) == u"/");
    D::SelectText(cbxCount1, line.mid(3, 1));
    D::SelectText(cbxCount2, line.mid(4, 1));
    D::SelectText(cbxCount3, line.mid(5, 1));
}

std::unique_ptr<TFilter> TfrmFltCodeCount::CreateFilter() { return std::make_unique<TCodeCountFilter>(); }

void TfrmFltCodeCount::btnHisFltClick() { TFltDialogHooks::ShowFltAssistant(windowTitle(), GetAideText(), HelpContext); }

bool TCodeCountFilter::EditSettings() {
    TfrmFltCodeCount dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
