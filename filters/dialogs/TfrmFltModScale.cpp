/*
 * Lets the user pick a divisor, tick remainders with a count for each, and set how many of these
 * conditions must hold. Ticking a box, by hand or by code, reaches chkMod1Click, which frees the
 * row's count combo and has the counts rebuilt. The divisor decides which rows are offered, so
 * LineToControls sets it before it ticks a row. GetAideText writes the part of a line before the
 * colon, and LineToControls reads the same form back. Choosing a past draw fills in the row counts
 * and leaves the ticks alone.
 */
#include "TfrmFltModScale.h"

#include "TCheckGroup.h"
#include "TModScaleFilter.h"
#include "unt_AChipFunc.h"
#include "unt_CatalogueDialogs.h"
#include "unt_HelpContext.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

TfrmFltModScale::TfrmFltModScale(QWidget* parent) : TfrmCondCountBase(parent) {
    setObjectName(QStringLiteral("frmFltModScale"));
    setWindowTitle(QStringLiteral("余数比例过滤"));
    FltName = QStringLiteral("余数比例");
    HelpContext = help::ModScaleFilter;

    auto* editor = new QWidget(this);
    auto* v = new QVBoxLayout(editor);
    v->setContentsMargins(0, 0, 0, 0);
    auto* grp = new QGroupBox(QStringLiteral("过滤设置(&S)"), editor);
    grp->setObjectName(QStringLiteral("grpSetting"));
    auto* g = new QVBoxLayout(grp);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("①选择除数："), grp));
    cbxDiv = TCatalogueDialogs::Combo(grp, "cbxDiv", TCatalogueDialogs::NumberItems(2, 10), QStringLiteral("10"));
    head->addWidget(cbxDiv);
    chkIncludeSpec = new QCheckBox(QStringLiteral("包含后区"), grp);
    chkIncludeSpec->setObjectName(QStringLiteral("chkIncludeSpec"));
    head->addWidget(chkIncludeSpec);
    head->addSpacing(12);
    head->addWidget(new QLabel(QStringLiteral("历史期号："), grp));
    cbxIssue = new QComboBox(grp);
    cbxIssue->setObjectName(QStringLiteral("cbxIssue"));
    cbxIssue->setMinimumContentsLength(8);
    cbxIssue->setMaxVisibleItems(20);
    head->addWidget(cbxIssue);
    head->addStretch();
    g->addLayout(head);
    g->addWidget(new QLabel(QStringLiteral("②选择余数个数："), grp));
    auto* rows = new QGridLayout;
    rows->setVerticalSpacing(2);
    for (int r = 0; r < kRemainders; ++r) {
        auto* box = new QCheckBox(QStringLiteral("余%1").arg(r), grp);
        box->setObjectName(QStringLiteral("chkMod%1").arg(r));
        box->setProperty("Tag", r);
        auto* count = TCatalogueDialogs::Combo(grp, "", TCatalogueDialogs::NumberItems(0, 7));
        count->setObjectName(QStringLiteral("cbxMod%1").arg(r));
        // Five remainders stand below each other, then a second block starts three columns on:
        // remainder 7 goes to row 2 with its box in column 3 and its combo in column 4. Column 2
        // stays free as the gap between the blocks.
        rows->addWidget(box, r % 5, (r / 5) * 3);
        rows->addWidget(count, r % 5, (r / 5) * 3 + 1);
    }
    rows->setColumnMinimumWidth(2, 24);
    rows->setColumnStretch(6, 1);
    g->addLayout(rows);
    for (int r = 0; r < kRemainders; ++r) {
        TRow& row = FRows[size_t(r)];
        row.Mod = grp->findChild<QCheckBox*>(QStringLiteral("chkMod%1").arg(r));
        row.Count = grp->findChild<QComboBox*>(QStringLiteral("cbxMod%1").arg(r));
        FCondBoxes << row.Mod;
        connect(row.Mod, &QCheckBox::toggled, this, [this, r] { chkMod1Click(r); });
    }
    auto* tools = new QHBoxLayout;
    tools->addStretch();
    btnSelectAll = TCatalogueDialogs::Button(grp, "btnSelectAll", QStringLiteral("全选"));
    tools->addWidget(btnSelectAll);
    g->addLayout(tools);
    g->addWidget(CountPanel(grp, QStringLiteral("③以上所选条件正确个数：")));
    auto* countTools = new QHBoxLayout;
    countTools->addStretch();
    btnCountSelectAll = TCatalogueDialogs::Button(grp, "btnCountSelectAll", QStringLiteral("全选"));
    countTools->addWidget(btnCountSelectAll);
    g->addLayout(countTools);
    v->addWidget(grp);
    v->addStretch();
    SetEditor(editor);

    // the user's choices only: a divisor or issue selected by code changes no row
    connect(cbxDiv, &QComboBox::activated, this, &TfrmFltModScale::cbxDivChange);
    connect(cbxIssue, &QComboBox::activated, this, &TfrmFltModScale::cbxIssueChange);
    connect(btnSelectAll, &QPushButton::clicked, this, &TfrmFltModScale::btnSelectAllClick);
    connect(btnCountSelectAll, &QPushButton::clicked, this, &TfrmFltModScale::btnCountSelectAllClick);
    // Selecting by code does not fire activated, so the first state is set by hand: all boxes
    // unticked and the count combos disabled until their box is ticked.
    cbxDivChange();
    resize(760, 500);
}

std::unique_ptr<TFilter> TfrmFltModScale::CreateFilter() { return std::make_unique<TModScaleFilter>(); }

int TfrmFltModScale::Divisor() const {
    int32_t d = 0;
    return ParseInt32(cbxDiv->currentText(), d) ? d : 0;
}

void TfrmFltModScale::showEvent(QShowEvent* event) {
    TfrmCondCountBase::showEvent(event);
    FormShow();
}

void TfrmFltModScale::FormShow() {
    const QStringList issues = SplitTextLines(TLotIssueOne::GetIssueList(true));
    cbxIssue->clear();
    for (const QString& i : issues)
        if (!i.trimmed().isEmpty()) cbxIssue->addItem(i.trimmed());
    // The list runs newest first, so the entry after CurIssue is the draw before it: with CurIssue
    // at index 0, index 1 is chosen. When CurIssue is missing or last, the first entry is taken,
    // and an empty list leaves no choice.
    const int cur = cbxIssue->findText(CurIssue);
    cbxIssue->setCurrentIndex(cur >= 0 && cur + 1 < cbxIssue->count() ? cur + 1 : (cbxIssue->count() > 0 ? 0 : -1));
}

// Ticks below the divisor are kept; only the rows from it upwards are cleared. With divisor 3 the
// rows 0 to 2 stay usable and 3 to 9 are unticked, set back to the first count and disabled.
void TfrmFltModScale::OfferRemainders() {
    const int d = Divisor();
    for (int r = 0; r < kRemainders; ++r) {
        const TRow& row = Row(r);
        if (r >= d) {
            row.Mod->setChecked(false);
            row.Count->setCurrentIndex(0);
        }
        row.Mod->setEnabled(r < d);
        row.Count->setEnabled(r < d && row.Mod->isChecked());
    }
}

void TfrmFltModScale::cbxDivChange() {
    for (const TRow& row : FRows) {
        row.Mod->setChecked(false);
        row.Count->setCurrentIndex(0);
    }
    OfferRemainders();
    RebuildCounts();
}

void TfrmFltModScale::chkMod1Click(int remainder) {
    const TRow& row = Row(remainder);
    row.Count->setEnabled(row.Mod->isChecked() && row.Mod->isEnabled());
    RebuildCounts();
}

void TfrmFltModScale::cbxIssueChange() {
    const QString draw = TLotIssue::GetResultByOffset(cbxIssue->currentText(), 0, true);
    TBinChipD codes{};
    try {
        TAChipFunc::StrToCodes(draw, codes);
    } catch (const std::exception&) {
        return; // a stored draw that does not read shows nothing
    }
    const int d = Divisor();
    if (d <= 0 || codes[0] == 0) return;
    std::array<int, kRemainders> counts{};
    const int n = LotNumCount(codes, chkIncludeSpec->isChecked());
    for (int i = 0; i < n; ++i)
        if (codes[size_t(i)] != 0) ++counts[size_t(codes[size_t(i)] % d)];
    // The combo items start at 0, so the count is also the index. With divisor 3 the numbers 03 06
    // 10 11 20 leave 0 0 1 2 2, which sets rows 0, 1 and 2 to 2, 1 and 2.
    for (int r = 0; r < d && r < kRemainders; ++r) Row(r).Count->setCurrentIndex(counts[size_t(r)]);
}

void TfrmFltModScale::btnSelectAllClick() {
    // Remainder 0 decides for all rows: ticked, it clears them; unticked, it has each offered one
    // ticked.
    const bool on = !Row(0).Mod->isChecked();
    for (const TRow& row : FRows)
        if (row.Mod->isEnabled()) row.Mod->setChecked(on);
}

void TfrmFltModScale::btnCountSelectAllClick() {
    const bool on = !chkgrpVal->IsChecked(0);
    chkgrpVal->SetAllChecked(on);
}

QString TfrmFltModScale::GetAideText() {
    QStringList statements;
    for (int r = 0; r < kRemainders; ++r) {
        const TRow& row = Row(r);
        if (row.Mod->isChecked() && row.Mod->isEnabled()) statements << QString::number(r) + u'=' + row.Count->currentText();
    }
    if (statements.isEmpty()) return {};
    return (chkIncludeSpec->isChecked() ? QStringLiteral("B") : QStringLiteral("R")) + cbxDiv->currentText() + u'|'
           + statements.join(u',');
}

void TfrmFltModScale::LineToControls(const QString& line) {
    if (line.size() <= 1) return;
    chkIncludeSpec->setChecked(line[0] == u'B');
    const int colon = int(line.indexOf(u':'));
    // R10|0=1,3=2:1,2 is cut to 10|0=1,3=2 here: the counts after the colon and the zone letter
    // go, and the bar then stands at index 2.
    const QString conds = (colon < 0 ? line : line.left(colon)).mid(1);
    const int bar = int(conds.indexOf(u'|'));
    TCatalogueDialogs::SelectText(cbxDiv, (bar < 0 ? conds : conds.left(bar)).trimmed());
    // only remainders below the divisor are offered, so no line names one it cannot have
    for (const TRow& row : FRows) row.Mod->setChecked(false);
    // The divisor was selected by code, so cbxDivChange has not run and the rows must be offered
    // here before the loop asks isEnabled.
    OfferRemainders();
    for (const QString& st : conds.mid(bar + 1, 100).split(u',', Qt::SkipEmptyParts)) {
        if (bar < 0) break;
        const int eq = int(st.indexOf(u'='));
        int32_t r = 0;
        // Statements without a number before the equals sign, or with a remainder outside the
        // offered rows, are skipped; the range test stands before Row(r) to keep the index valid.
        if (eq < 1 || !ParseInt32(st.left(eq), r) || r < 0 || r >= kRemainders || !Row(r).Mod->isEnabled()) continue;
        Row(r).Mod->setChecked(true);
        TCatalogueDialogs::SelectText(Row(r).Count, st.mid(eq + 1).trimmed());
    }
    // Comes last, because each tick above runs RebuildCounts through chkMod1Click.
    ShowCounts(colon < 0 ? QString() : line.mid(colon + 1));
}

bool TModScaleFilter::EditSettings() {
    // The dialog keeps its own caption; the type's name is the key of its files.
    TfrmFltModScale dialog;
    dialog.FltName = FltName;
    dialog.LoadFilterText(FltText, true);
    TModalSeam::Exec(&dialog);
    // FltText is replaced only after an accepted dialog; cancelling returns false and keeps the
    // old text.
    if (dialog.Cancelled) return false;
    FltText = dialog.SaveFilterText();
    return true;
}

} // namespace dv
