/*
 * Edits a rule that ties one number A to a group of B numbers, either demanding or forbidding
 * them. The combo for A steers the ball grid: cbxCodeAChange passes the new A on so that it cannot
 * be picked as its own B. ControlsToLine writes A, the relation sign and the grid's text one after
 * another, and LineToControls cuts them apart by fixed positions, so both must keep the same
 * layout.
 */
#include "TfrmFltXSXK.h"

#include "TXsxkFilter.h"
#include "TfraLotFsChip.h"
#include "unt_CatalogueDialogs.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dv {

void EnableAllButA(TfraLotFsChip* grid, const QString& a) {
    // A selected B ball that becomes A stops counting as selected once it is disabled.
    grid->SetFrontEnabled(a, false);
}

TfrmFltXSXK::TfrmFltXSXK(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFltXSXK"));
    setWindowTitle(QStringLiteral("号码生克过滤"));
    HelpContext = help::XsxkFilter;
    btnHisFlt->setText(QStringLiteral("历史统计"));
    btnBatFltAide->hide(); // the type has no batch aide

    auto* group = new QGroupBox(QStringLiteral("[条件设置]"));
    group->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QGridLayout(group);
    lay->addWidget(TCatalogueDialogs::Label(group, QStringLiteral("号 码 A ：")), 0, 0);
    // Item texts have to be two characters wide (07, not 7), because LineToControls takes the
    // first two characters of a line as A.
    cbxCodeA = TCatalogueDialogs::Combo(group, "cbxCodeA", TCatalogueDialogs::NumberItems(1, 35, true));
    auto* aRow = new QHBoxLayout;
    aRow->addWidget(cbxCodeA);
    aRow->addStretch(1);
    lay->addLayout(aRow, 0, 1);
    lay->addWidget(TCatalogueDialogs::Label(group, QStringLiteral("生克关系：")), 1, 0);
    rdbXS = TCatalogueDialogs::Radio(group, "rdbXS", QStringLiteral("相生（出A号则必出任一B号）"));
    rdbXK = TCatalogueDialogs::Radio(group, "rdbXK", QStringLiteral("相克（出A号则必不出任一B号）"));
    rdbXS->setChecked(true);
    auto* rel = new QVBoxLayout;
    rel->addWidget(rdbXS);
    rel->addWidget(rdbXK);
    lay->addLayout(rel, 1, 1);
    lay->addWidget(TCatalogueDialogs::Label(group, QStringLiteral("号 码 B ：")), 2, 0, Qt::AlignTop);
    fraChip = new TfraLotFsChip(group);
    fraChip->setObjectName(QStringLiteral("fraChip"));
    fraChip->InitFrame(CurIssue);
    fraChip->pnlSpecCode->hide();
    fraChip->btnSmart[1]->hide();
    lay->addWidget(fraChip, 2, 1);
    auto* note = TCatalogueDialogs::Label(group, QStringLiteral("[过滤说明] 号码生克过滤不包含后区号码！"));
    note->setStyleSheet(QStringLiteral("color: #000080;"));
    lay->addWidget(note, 3, 0, 1, 2);
    lay->setRowStretch(4, 1);
    SetEditor(group);

    connect(cbxCodeA, &QComboBox::currentIndexChanged, this, &TfrmFltXSXK::cbxCodeAChange);
    // The signal is connected after the combo is filled, so the grid is brought in line with the
    // first A by this direct call.
    cbxCodeAChange();
}

void TfrmFltXSXK::cbxCodeAChange() { EnableAllButA(fraChip, cbxCodeA->currentText()); }

QString TfrmFltXSXK::ControlsToLine() {
    const QString b = fraChip->GetChipText();
    // An empty B is the one refusal here: the user is warned and the empty result means no line.
    if (b.isEmpty()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，至少需要选择一个号码B！"), this);
        return {};
    }
    return cbxCodeA->currentText() + (rdbXS->isChecked() ? QStringLiteral("生") : QStringLiteral("克")) + b;
}

void TfrmFltXSXK::LineToControls(const QString& line) {
    if (line.isEmpty()) return;
    // "07生01 12 33" splits into "07" at 0, the sign at 2 and the B numbers from 3.
    TCatalogueDialogs::SelectText(cbxCodeA, line.left(2));
    // Called directly because the combo sends no signal when A is already the current item. It
    // comes before SetFrontText so that the B numbers meet a grid already set for this A.
    cbxCodeAChange();
    // A line without "生" is shown as "克", so exactly one of the two buttons ends up checked.
    const bool xs = line.contains(QStringLiteral("生"));
    rdbXS->setChecked(xs);
    rdbXK->setChecked(!xs);
    fraChip->SetFrontText(line.mid(3, 100));
}

std::unique_ptr<TFilter> TfrmFltXSXK::CreateFilter() { return std::make_unique<TXsxkFilter>(); }

// Opens a statistics item instead of the assistant, hence the changed button caption; nothing
// flows back into the controls.
void TfrmFltXSXK::btnHisFltClick() { TFltDialogHooks::ShowStatItem(kStatItem); }

bool TXsxkFilter::EditSettings() {
    TfrmFltXSXK dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
