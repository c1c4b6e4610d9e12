/*
 * Edits a number range for each of seven positions, five in front and two behind, and how many of
 * these ranges a bet may meet. Ticking a position, by hand or by code, reaches chkDis1Click, which
 * frees its two combos and its trend button and has the counts rebuilt. GetAideText writes the
 * ticked rows, LineToControls reads them back, and CheckRows refuses a ticked row without a usable
 * range. Rows are numbered from 1 outside and stored from 0, a shift that Row hides.
 */
#include "TfrmFltPosCode.h"

#include "TPosCodeFilter.h"
#include "unt_CatalogueDialogs.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_ShareFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {
namespace {
// A small button that is as wide as its text.
QToolButton* smallButton(QWidget* parent, const QString& name, const QString& text, int tag) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setProperty("Tag", tag);
    b->setMinimumWidth(24);
    return b;
}

// Selects the number in the combo, whatever its leading zeros; none when it is no item.
void selectNumber(QComboBox* combo, const QString& text) {
    int32_t v = 0;
    // 06 becomes 6 and finds that item; 36 in a front combo finds none, and the index -1 leaves
    // the box blank for CheckRows to notice.
    combo->setCurrentIndex(ParseInt32(text, v) ? combo->findText(QString::number(v)) : -1);
}
} // namespace

TfrmFltPosCode::TfrmFltPosCode(QWidget* parent) : TfrmCondCountBase(parent) {
    setObjectName(QStringLiteral("frmFltPosCode"));
    setWindowTitle(QStringLiteral("位势号码"));
    FltName = QStringLiteral("位势号码");
    HelpContext = help::PosCodeFilter;

    auto* editor = new QWidget(this);
    auto* v = new QVBoxLayout(editor);
    v->setContentsMargins(0, 0, 0, 0);
    auto* grp = new QGroupBox(QStringLiteral("过滤设置(&S)"), editor);
    grp->setObjectName(QStringLiteral("grpSetting"));
    auto* g = new QVBoxLayout(grp);
    g->addWidget(new QLabel(QStringLiteral("下列号码范围："), grp));
    auto* rows = new QGridLayout;
    rows->setVerticalSpacing(2);
    for (int k = 1; k <= kPositions; ++k) {
        // Positions 6 and 7 are the back numbers: their captions count from 1 again and their
        // combos end at 12 instead of 35.
        const bool front = k <= 5;
        auto* box = new QCheckBox(front ? QStringLiteral("前区%1：").arg(k) : QStringLiteral("后区%1：").arg(k - 5), grp);
        box->setObjectName(QStringLiteral("chkDis%1").arg(k));
        box->setProperty("Tag", k);
        const QStringList items = TCatalogueDialogs::NumberItems(1, front ? 35 : 12);
        auto* mn = TCatalogueDialogs::Combo(grp, "", items, QStringLiteral("6"));
        mn->setObjectName(QStringLiteral("cbxMinDis%1").arg(k));
        auto* mx = TCatalogueDialogs::Combo(grp, "", items, front ? QStringLiteral("15") : QStringLiteral("9"));
        mx->setObjectName(QStringLiteral("cbxMaxDis%1").arg(k));
        auto* stat = smallButton(grp, QStringLiteral("btnStat%1").arg(k), QStringLiteral("图"), k);
        stat->setToolTip(QStringLiteral("第%1位号码走势").arg(k));
        rows->addWidget(box, k - 1, 0);
        rows->addWidget(mn, k - 1, 1);
        rows->addWidget(new QLabel(QStringLiteral("－"), grp), k - 1, 2);
        rows->addWidget(mx, k - 1, 3);
        rows->addWidget(stat, k - 1, 4);
    }
    rows->setColumnStretch(5, 1);
    g->addLayout(rows);
    for (int k = 1; k <= kPositions; ++k) {
        TRow& r = FRows[size_t(k - 1)];
        r.Dis = grp->findChild<QCheckBox*>(QStringLiteral("chkDis%1").arg(k));
        r.Min = grp->findChild<QComboBox*>(QStringLiteral("cbxMinDis%1").arg(k));
        r.Max = grp->findChild<QComboBox*>(QStringLiteral("cbxMaxDis%1").arg(k));
        r.Stat = grp->findChild<QToolButton*>(QStringLiteral("btnStat%1").arg(k));
        FCondBoxes << r.Dis;
        connect(r.Dis, &QCheckBox::toggled, this, [this, k] { chkDis1Click(k); });
        connect(r.Stat, &QToolButton::clicked, this, [this, k] { btnStat1Click(k); });
    }
    auto* tools = new QHBoxLayout;
    tools->addStretch();
    btnSelectAll = TCatalogueDialogs::Button(grp, "btnSelectAll", QStringLiteral("选择"));
    tools->addWidget(btnSelectAll);
    g->addLayout(tools);
    g->addWidget(CountPanel(grp, QStringLiteral("以上所选条件正确个数：")));
    v->addWidget(grp);
    v->addStretch();
    SetEditor(editor);
    connect(btnSelectAll, &QPushButton::clicked, this, &TfrmFltPosCode::btnSelectAllClick);
    // The boxes start unticked and have fired no signal, so each row is disabled by hand.
    for (int k = 1; k <= kPositions; ++k) chkDis1Click(k);
    resize(760, 480);
}

std::unique_ptr<TFilter> TfrmFltPosCode::CreateFilter() { return std::make_unique<TPosCodeFilter>(); }

void TfrmFltPosCode::chkDis1Click(int row) {
    const TRow& r = Row(row);
    const bool on = r.Dis->isChecked();
    r.Min->setEnabled(on);
    r.Max->setEnabled(on);
    r.Stat->setEnabled(on);
    RebuildCounts();
}

void TfrmFltPosCode::btnSelectAllClick() {
    // Position 1 decides: ticked, all seven are cleared; otherwise all are ticked.
    const bool on = !Row(1).Dis->isChecked();
    for (const TRow& r : FRows) r.Dis->setChecked(on);
}

QString TfrmFltPosCode::GetAideText() {
    QStringList parts;
    for (int k = 1; k <= kPositions; ++k) {
        const TRow& r = Row(k);
        // Position 6 with 1 to 4 is written 6=1-4, so back positions keep their running number.
        // The order of the two ends is not tested here but in CheckRows.
        if (r.Dis->isChecked()) parts << QString::number(k) + u'=' + r.Min->currentText() + u'-' + r.Max->currentText();
    }
    return parts.join(u'|');
}

bool TfrmFltPosCode::CheckRows() {
    for (const TRow& r : FRows) {
        if (!r.Dis->isChecked()) continue;
        int32_t mn = 0, mx = 0;
        // A combo without a choice has empty text, which does not parse.
        const bool chosen = ParseInt32(r.Min->currentText(), mn) && ParseInt32(r.Max->currentText(), mx);
        // a number read back that is no item leaves its box without a choice
        if (!chosen || !CheckRange(mn, mx, true)) {
            // Shown only for a missing choice, as CheckRange was not reached then; chopped(1)
            // takes the colon off the caption, so 前区3： is named 前区3.
            if (!chosen) TShareFunc::ShowWarningBox(QStringLiteral("对不起，请选择%1的号码范围！").arg(r.Dis->text().chopped(1)), this);
            r.Min->setFocus();
            return false;
        }
    }
    return true;
}

void TfrmFltPosCode::LineToControls(const QString& line) {
    for (const TRow& r : FRows) r.Dis->setChecked(false);
    const int colon = int(line.indexOf(u':'));
    for (const QString& cond : (colon < 0 ? line : line.left(colon)).split(u'|', Qt::SkipEmptyParts)) {
        const int eq = int(cond.indexOf(u'='));
        int32_t k = 0;
        // The position is checked before Row(k) turns it into an array index; a condition such as
        // 8=1-5 is skipped and the others are still read.
        if (eq < 1 || !ParseInt32(cond.left(eq), k) || k < 1 || k > kPositions) continue;
        const TRow& r = Row(k);
        r.Dis->setChecked(true);
        const QString range = cond.mid(eq + 1, 100);
        const int dash = int(range.indexOf(u'-'));
        selectNumber(r.Min, dash < 0 ? range : range.left(dash));
        // A range without a dash, as in 5=30, sets the lowest number and leaves the highest blank,
        // so the row stays ticked but CheckRows stops on it.
        selectNumber(r.Max, dash < 0 ? QString() : range.mid(dash + 1));
    }
    // Comes after the ticks, since each change of a box runs RebuildCounts through chkDis1Click.
    ShowCounts(colon < 0 ? QString() : line.mid(colon + 1));
}

void TfrmFltPosCode::btnStat1Click(int row) {
    const QString answer = TFltDialogHooks::ShowFltAssistant(QStringLiteral("号码走势"), QStringLiteral("第%1位").arg(row), HelpContext);
    int32_t a = 0, b = 0;
    // An answer that is no range leaves the row as it was.
    if (!TCatalogueDialogs::ParseAssistantRange(answer, a, b)) return;
    selectNumber(Row(row).Min, QString::number(a));
    selectNumber(Row(row).Max, QString::number(b));
}

bool TPosCodeFilter::EditSettings() {
    TfrmFltPosCode dialog;
    return TfrmFltBase::EditFilter(*this, dialog);
}

} // namespace dv
