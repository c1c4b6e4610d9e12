/*
 * Provides the positional number entry: seven read-only edits, each filled by its own picker
 * button, plus a button that opens a trend menu for that position. The edits themselves hold the
 * data; GetChipText joins them and SetChipText spreads a text over them again. InitFrame must have
 * run before either is used, because it fills the edit pointers, and the constructor sees to that.
 * Picking and clearing report through DoChange, while SetChipText stays silent.
 */
#include "TfraBitChip.h"

#include "TfraLotFsChip.h"
#include "TfrmSelectBall.h"
#include "unt_AChipFunc.h"
#include "unt_FltDialogHooks.h"
#include "unt_ModalSeam.h"

#include <QAction>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace dv {

TfraBitChip::TfraBitChip(QWidget* parent) : TfraChipBase(parent) {
    setObjectName(QStringLiteral("fraBitChip"));
    static const char* const rows[] = {"01 前区一", "02 前区二", "03 前区三", "04 前区四",
                                       "05 前区五", "06 后区一", "07 后区二"};
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(3);
    // Positions count from 1 throughout, so the arrays have eight places and index 0 stays null;
    // only the label table and the grid rows use p - 1.
    for (int p = 1; p <= 7; ++p) {
        grid->addWidget(new QLabel(QString::fromUtf8(rows[p - 1]), this), p - 1, 0);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edtCode%1").arg(p));
        edit->setReadOnly(true);
        grid->addWidget(edit, p - 1, 1);
        auto* pick = new QPushButton(QStringLiteral("选号"), this);
        pick->setObjectName(QStringLiteral("btnCode%1").arg(p));
        pick->setProperty("Tag", p);
        pick->setAutoDefault(false);
        connect(pick, &QPushButton::clicked, this, [this, p] { btnCodeClick(p); });
        grid->addWidget(pick, p - 1, 2);
        auto* stat = new QPushButton(QStringLiteral("图"), this);
        stat->setObjectName(QStringLiteral("btnStat%1").arg(p));
        stat->setProperty("Tag", p);
        stat->setAutoDefault(false);
        stat->setFixedWidth(30);
        connect(stat, &QPushButton::clicked, this, [this, p] { btnStatClick(p); });
        grid->addWidget(stat, p - 1, 3);
        btnCode[size_t(p)] = pick;
        btnStat[size_t(p)] = stat;
    }
    grid->setRowStretch(7, 1);
    pmnTrend = new QMenu(this);
    pmnTrend->setObjectName(QStringLiteral("pmnTrend"));
    for (const char* item : {"号码走势", "尾数走势", "奇偶走势", "质合走势", "012路走势", "尾数大小"}) {
        QAction* a = pmnTrend->addAction(QString::fromUtf8(item));
        a->setToolTip(a->text()); // the item's hint names the trend page
        connect(a, &QAction::triggered, this, [this, a] { ShowTrend(a->toolTip()); });
    }
    // Must come after the edits are created. A virtual call in a constructor runs this class's own
    // version, which is the one needed here.
    InitFrame(QString());
}

void TfraBitChip::InitFrame(const QString& issue) {
    TfraChipBase::InitFrame(issue);
    // The edits are found by object name, so the names given in the constructor must keep the form
    // "edtCode1" to "edtCode7".
    for (int p = 1; p <= 7; ++p) edtCode[size_t(p)] = findChild<QLineEdit*>(QStringLiteral("edtCode%1").arg(p));
}

// Empty positions are kept, so the result has exactly six commas between groups: "01 02" in the
// first position alone gives "01 02,,,,,,".
QString TfraBitChip::GetChipText() const {
    QStringList parts;
    for (int p = 1; p <= 7; ++p) parts << edtCode[size_t(p)]->text();
    return parts.join(u',');
}

bool TfraBitChip::SetChipText(const QString& text) {
    const QStringList parts = (text + u',').split(u',');
    // Missing groups empty their edits: "01,02" fills positions 1 and 2 and clears 3 to 7. Groups
    // after the seventh are dropped.
    for (int p = 1; p <= 7; ++p) edtCode[size_t(p)]->setText(parts.value(p - 1));
    return true;
}

// Groups that cannot be converted to a compound give an empty info text instead of an exception.
QString TfraBitChip::GetInfoText() const {
    try {
        QString chip;
        TAChipFunc::GroupsToChipStr(GetChipText(), chip);
        return TAChipFunc::GetStrChipInfo(chip);
    } catch (const EConvertError&) {
        return QString();
    }
}

void TfraBitChip::ClearAll() {
    for (int p = 1; p <= 7; ++p) edtCode[size_t(p)]->clear();
    DoChange();
}

void TfraBitChip::btnCodeClick(int p) {
    if (p < 1 || p > 7) return;
    TfrmSelectBall dlg(this);
    dlg.setWindowTitle(QStringLiteral("选择投注号码"));
    // Positions 1 to 5 use zone 0, positions 6 and 7 zone 1.
    dlg.SetZone(p > 5 ? 1 : 0);
    dlg.SetSelected(edtCode[size_t(p)]->text());
    if (TModalSeam::Exec(&dlg) != QDialog::Accepted) return;
    edtCode[size_t(p)]->setText(dlg.GetSelected());
    DoChange();
}

void TfraBitChip::btnStatClick(int p) {
    // The seven buttons share one menu whose items know no position. It is remembered before
    // popup, which returns without waiting for a choice.
    m_TrendPos = p;
    pmnTrend->popup(QCursor::pos());
}

void TfraBitChip::ShowTrend(const QString& hint) {
    TFltDialogHooks::ShowFltAssistant(hint, QStringLiteral("第%1位").arg(m_TrendPos), 0);
}

} // namespace dv
