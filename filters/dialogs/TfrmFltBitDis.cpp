/*
 * Lets the user choose which values each of the five circular gaps between front numbers may take,
 * and how many of the chosen conditions may hold. A row is a tick box, a read-only value field and
 * two buttons; a changed tick runs chkDis1Click, which enables or greys the row and has the base
 * rebuild the count items. GetAideText and CheckRows supply the rows when a line is made, and
 * LineToControls takes a line apart again. Ticks have to be set before counts, because every
 * rebuild leaves the count items unticked.
 */
#include "TfrmFltBitDis.h"

#include "TBitDisFilter.h"
#include "TCheckGroup.h"
#include "TfrmSetFltBound.h"
#include "unt_CatalogueDialogs.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_ShareFunc.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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

// "a-b" as every integer from a to b; any other text as it stands.
QString expandRange(const QString& values) {
    const int dash = int(values.indexOf(u'-'));
    if (dash < 0) return values;
    int32_t a = 0, b = 0;
    // The order of the tests matters: b < a is ruled out before the width b - a is taken. "0-30"
    // becomes the 31 values 0 to 30, while "5-2" and "0-2000" come back unchanged.
    if (!ParseInt32(values.left(dash), a) || !ParseInt32(values.mid(dash + 1), b) || b < a || b - a > 1000) return values;
    return TLtcFuncBase::MakeRangeList(a, b);
}
} // namespace

TfrmFltBitDis::TfrmFltBitDis(QWidget* parent) : TfrmCondCountBase(parent) {
    setObjectName(QStringLiteral("frmFltBitDis"));
    setWindowTitle(QStringLiteral("位势间距"));
    FltName = QStringLiteral("位势间距");
    HelpContext = help::BitDisFilter;

    auto* editor = new QWidget(this);
    auto* v = new QVBoxLayout(editor);
    v->setContentsMargins(0, 0, 0, 0);
    auto* grp = new QGroupBox(QStringLiteral("过滤设置(&S)"), editor);
    grp->setObjectName(QStringLiteral("grpSetting"));
    auto* g = new QVBoxLayout(grp);
    auto* note = new QLabel(QStringLiteral("[注意]\n1.号码间距为两相邻号码之差减1，如12与16的间距为16-12-1=3\n"
                                           "2.35与01视为相连，即间距为0"),
                            grp);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setStyleSheet(QStringLiteral("color: #004080;"));
    g->addWidget(note);
    g->addWidget(new QLabel(QStringLiteral("下列前区号码间距范围："), grp));
    auto* rows = new QGridLayout;
    rows->setVerticalSpacing(2);
    // Gap 1 is the one that closes the circle, from the fifth number round to the first; gaps 2 to
    // 5 lie between neighbours. The index k - 1 ties each caption to its row.
    static const char* const kNames[kGaps] = {"(D5-D1)", "(D1-D2)", "(D2-D3)", "(D3-D4)", "(D4-D5)"};
    for (int k = 1; k <= kGaps; ++k) {
        auto* box = new QCheckBox(QStringLiteral("间距%1：").arg(k), grp);
        box->setObjectName(QStringLiteral("chkDis%1").arg(k));
        box->setProperty("Tag", k);
        auto* val = new QLineEdit(grp);
        val->setObjectName(QStringLiteral("edtDisVal%1").arg(k));
        // Typing is shut out, so values arrive only from the picker, the assistant or a line that
        // is read in.
        val->setReadOnly(true);
        // a long list is read from its start
        connect(val, &QLineEdit::textChanged, val, [val] { val->setCursorPosition(0); });
        auto* set = smallButton(grp, QStringLiteral("btnSetDis%1").arg(k), QStringLiteral("选"), k);
        auto* stat = smallButton(grp, QStringLiteral("btnStat%1").arg(k), QStringLiteral("图"), k);
        stat->setToolTip(QStringLiteral("间距%1走势").arg(k));
        rows->addWidget(box, k - 1, 0);
        rows->addWidget(new QLabel(QString::fromLatin1(kNames[k - 1]), grp), k - 1, 1);
        rows->addWidget(val, k - 1, 2);
        rows->addWidget(set, k - 1, 3);
        rows->addWidget(stat, k - 1, 4);
    }
    rows->setColumnStretch(2, 1);
    g->addLayout(rows);
    for (int k = 1; k <= kGaps; ++k) {
        TRow& r = FRows[size_t(k - 1)];
        // The widgets are looked up by the object names given in the loop above, so both places
        // must use the same names. findChild gives null for a name it does not find, and
        // chkDis1Click uses these pointers without a test.
        r.Dis = grp->findChild<QCheckBox*>(QStringLiteral("chkDis%1").arg(k));
        r.Val = grp->findChild<QLineEdit*>(QStringLiteral("edtDisVal%1").arg(k));
        r.Set = grp->findChild<QToolButton*>(QStringLiteral("btnSetDis%1").arg(k));
        r.Stat = grp->findChild<QToolButton*>(QStringLiteral("btnStat%1").arg(k));
        FCondBoxes << r.Dis;
        // code that ticks a box rebuilds the row as a click does
        connect(r.Dis, &QCheckBox::toggled, this, [this, k] { chkDis1Click(k); });
        connect(r.Set, &QToolButton::clicked, this, [this, k] { btnSetDis1Click(k); });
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
    connect(btnSelectAll, &QPushButton::clicked, this, &TfrmFltBitDis::btnSelectAllClick);
    // No box has changed yet, so no signal has run the row handler. These calls grey out the
    // unticked rows and build the first count items, and they must follow CountPanel, which sets
    // up the counts group.
    for (int k = 1; k <= kGaps; ++k) chkDis1Click(k);
    resize(760, 480);
}

std::unique_ptr<TFilter> TfrmFltBitDis::CreateFilter() { return std::make_unique<TBitDisFilter>(); }

void TfrmFltBitDis::chkDis1Click(int row) {
    const TRow& r = Row(row);
    const bool on = r.Dis->isChecked();
    r.Val->setEnabled(on);
    r.Set->setEnabled(on);
    r.Stat->setEnabled(on);
    RebuildCounts();
}

// The first row decides for all: with only rows 2 and 4 ticked, one click ticks all five and the
// next clears them. Each box that really changes sends toggled, so its row and the counts follow
// without further calls here.
void TfrmFltBitDis::btnSelectAllClick() {
    const bool on = !Row(1).Dis->isChecked();
    for (const TRow& r : FRows) r.Dis->setChecked(on);
}

// Rows 1 and 3 ticked with "0,1,2" and "2,3,4" give "1=0,1,2|3=2,3,4". An unticked row may still
// hold values, but they stay out of the text; with no tick the result is empty.
QString TfrmFltBitDis::GetAideText() {
    QStringList parts;
    for (int k = 1; k <= kGaps; ++k)
        if (Row(k).Dis->isChecked()) parts << QString::number(k) + u'=' + Row(k).Val->text();
    return parts.join(u'|');
}

// Stops at the first ticked row whose values are empty or blank. The focus goes to the row's pick
// button, since its value field cannot be typed in.
bool TfrmFltBitDis::CheckRows() {
    for (const TRow& r : FRows)
        if (r.Dis->isChecked() && r.Val->text().trimmed().isEmpty()) {
            TShareFunc::ShowInfoBox(NoValuesText(), this);
            r.Set->setFocus();
            return false;
        }
    return true;
}

// For "1=0,1,2|3=2-4:1,2" rows 1 and 3 are ticked, "2-4" is written out as single values, and
// counts 1 and 2 are ticked among the items 0 to 2. Without a colon the whole line is read as
// conditions and no count is ticked.
void TfrmFltBitDis::LineToControls(const QString& line) {
    for (const TRow& r : FRows) r.Dis->setChecked(false);
    const int colon = int(line.indexOf(u':'));
    for (const QString& cond : (colon < 0 ? line : line.left(colon)).split(u'|', Qt::SkipEmptyParts)) {
        const int eq = int(cond.indexOf(u'='));
        int32_t k = 0;
        // eq < 1 covers both a missing "=" and an empty gap number. Such a condition, or one with
        // a gap outside 1 to 5, is skipped and the rest are still read.
        if (eq < 1 || !ParseInt32(cond.left(eq), k) || k < 1 || k > kGaps) continue;
        Row(k).Dis->setChecked(true);
        Row(k).Val->setText(expandRange(cond.mid(eq + 1)));
    }
    // Has to come last: ticking the rows above rebuilt the count items and would have wiped any
    // count ticked earlier.
    ShowCounts(colon < 0 ? QString() : line.mid(colon + 1));
}

void TfrmFltBitDis::btnSetDis1Click(int row) {
    // every gap a bet can have: 01 02 03 04 05 leaves 30 round the circle
    QString text;
    TfrmSetFltBound::SelectValues(0, kMaxCircleGap, text, Row(row).Val->text());
    Row(row).Val->setText(text);
}

void TfrmFltBitDis::btnStat1Click(int row) {
    const QString answer = TFltDialogHooks::ShowFltAssistant(QStringLiteral("位势间距走势"), QStringLiteral("间距%1").arg(row), HelpContext);
    int32_t a = 0, b = 0;
    // An answer that is no range, or one that runs backwards, leaves the row's values as they
    // were.
    if (!TCatalogueDialogs::ParseAssistantRange(answer, a, b) || b < a) return;
    Row(row).Val->setText(TLtcFuncBase::MakeRangeList(a, b));
}

bool TBitDisFilter::EditSettings() {
    TfrmFltBitDis dialog;
    return TfrmFltBase::EditFilter(*this, dialog);
}

} // namespace dv
