/*
 * Edits a condition made of indicator rows, each with a value list and a zone, plus the list of
 * how many ticked rows may hold. One path turns the ticked rows into text and appends the counts
 * after a colon; the reverse path takes such a line apart and sets the rows again. The value boxes
 * are read-only: they are filled from a line, a picker, the filter assistant or the batch fit.
 * Rows are numbered from 1 in control names and method arguments, while the arrays behind them
 * start at 0, hence the k - 1 throughout.
 */
#include "TfrmSupComm.h"

#include "ComFltForm.h"
#include "TSupCommFilter.h"
#include "TfrmBatFltSet.h"
#include "TfrmSetFltBound.h"
#include "unt_CatalogueDialogs.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_LotFunc.h"
#include "unt_ShareFunc.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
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

// A range (a~b) of an assistant or a fit as every integer from a to b.
bool rangeList(const QString& answer, QString& list) {
    // Fails with the list untouched when the text does not parse, when the ends are reversed or
    // when they lie more than 1000 apart. 2~4 passes and 7~7 is a list of one, but 0~-1 is
    // refused. The difference is taken in 64 bits, as two extreme 32-bit ends could overflow.
    int32_t a = 0, b = 0;
    if (!TCatalogueDialogs::ParseAssistantRange(answer, a, b) || b < a || int64_t(b) - a > 1000) return false;
    list = TLtcFuncBase::MakeRangeList(a, b);
    return true;
}
} // namespace

const std::array<TfrmSupComm::TRowDef, TfrmSupComm::kRows>& TfrmSupComm::Rows() {
    // The indicator name is the key of a row: it is written into the condition lines, matched
    // again by RowOf and passed to the assistant, the batch fit and the range lookup. Changing one
    // makes existing lines lose that row on loading. The caption is only shown and may be shorter
    // than the name. A row's position gives its number, and the select-all and back-zone buttons
    // take their lead from the first row.
    static const std::array<TRowDef, kRows> rows = {{
        {"奇号个数", "奇号个数：", true},     {"大号个数", "大号个数：", true},
        {"号码和值", "号码和值：", true},     {"尾数和值", "尾数和值：", true},
        {"最大号码", "最大号码：", true},     {"最小号码", "最小号码：", true},
        {"奇号连续", "奇号连续：", true},     {"偶号连续", "偶号连续：", true},
        {"极号间距", "极号间距：", true},     {"最大邻号间距", "最大邻距：", false},
        {"最小邻号间距", "最小邻距：", false}, {"AC值", "AC 值：", true},
        {"连号个数", "连号个数：", false},     {"连号组数", "连号组数：", false},
        {"质号个数", "质号个数：", true},     {"尾数组数", "尾数组数：", true},
    }};
    return rows;
}

int TfrmSupComm::RowOf(const QString& indicator) {
    // The name must match exactly. Since rows count from 1, 0 is free to mean that none was found.
    for (int k = 1; k <= kRows; ++k)
        if (QString::fromUtf8(Rows()[size_t(k - 1)].Indicator) == indicator) return k;
    return 0;
}

TfrmSupComm::TfrmSupComm(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmSupComm"));
    setWindowTitle(QStringLiteral("高级常规过滤"));
    HelpContext = help::SupCommFilter;

    auto* editor = new QWidget(this);
    auto* v = new QVBoxLayout(editor);
    v->setContentsMargins(0, 0, 0, 0);
    grpItem = new QGroupBox(QStringLiteral("过滤设置(&S)"), editor);
    grpItem->setObjectName(QStringLiteral("grpItem"));
    auto* grid = new QGridLayout(grpItem);
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(4);
    for (int k = 1; k <= kRows; ++k) {
        const TRowDef& d = Rows()[size_t(k - 1)];
        auto* item = new QCheckBox(grpItem);
        item->setObjectName(QStringLiteral("chkItem%1").arg(k));
        item->setToolTip(QString::fromUtf8(d.Indicator));
        auto* caption = new QLabel(QString::fromUtf8(d.Caption), grpItem);
        caption->setObjectName(QStringLiteral("lblCaption%1").arg(k));
        caption->setProperty("Tag", k);
        caption->setCursor(Qt::PointingHandCursor);
        caption->setToolTip(QStringLiteral("过滤助手"));
        // A QLabel has no clicked signal, so its clicks are picked up in eventFilter.
        caption->installEventFilter(this);
        auto* code = new QLineEdit(grpItem);
        code->setObjectName(QStringLiteral("edtCode%1").arg(k));
        code->setReadOnly(true);
        code->setMinimumWidth(150);
        // a long list is read from its start
        connect(code, &QLineEdit::textChanged, code, [code] { code->setCursorPosition(0); });
        auto* set = smallButton(grpItem, QStringLiteral("btnSet%1").arg(k), QStringLiteral("选号"), k);
        auto* blue = new QCheckBox(QStringLiteral("后区"), grpItem);
        blue->setObjectName(QStringLiteral("chkBlue%1").arg(k));
        blue->setEnabled(d.BackZone);
        grid->addWidget(item, k - 1, 0);
        grid->addWidget(caption, k - 1, 1);
        grid->addWidget(code, k - 1, 2);
        grid->addWidget(set, k - 1, 3);
        grid->addWidget(blue, k - 1, 4);
        connect(set, &QToolButton::clicked, this, [this, k] { btnSet1Click(k); });
    }
    grid->setColumnStretch(2, 1);
    // the rows' controls by name, as the group holds them
    for (int k = 1; k <= kRows; ++k) {
        // The lookup depends on the object names given in the loop above; a name changed in one
        // place only would leave a null pointer here, which the other methods use without a test.
        TRow& r = FRows[size_t(k - 1)];
        r.Item = grpItem->findChild<QCheckBox*>(QStringLiteral("chkItem%1").arg(k));
        r.Caption = grpItem->findChild<QLabel*>(QStringLiteral("lblCaption%1").arg(k));
        r.Code = grpItem->findChild<QLineEdit*>(QStringLiteral("edtCode%1").arg(k));
        r.Set = grpItem->findChild<QToolButton*>(QStringLiteral("btnSet%1").arg(k));
        r.Blue = grpItem->findChild<QCheckBox*>(QStringLiteral("chkBlue%1").arg(k));
    }
    v->addWidget(grpItem);

    auto* counts = new QHBoxLayout;
    counts->addWidget(new QLabel(QStringLiteral("以上所选条件正确个数："), editor));
    edtCodeVal = new QLineEdit(editor);
    edtCodeVal->setObjectName(QStringLiteral("edtCodeVal"));
    edtCodeVal->setReadOnly(true);
    counts->addWidget(edtCodeVal, 1);
    btnSelectCode = TCatalogueDialogs::Button(editor, "btnSelectCode", QStringLiteral("设置"));
    counts->addWidget(btnSelectCode);
    v->addLayout(counts);
    auto* tools = new QHBoxLayout;
    btnSelectAll = smallButton(editor, QStringLiteral("btnSelectAll"), QStringLiteral("全"), 0);
    btnIncludeBlue = smallButton(editor, QStringLiteral("btnIncludeBlue"), QStringLiteral("后区"), 0);
    btnBatSet = TCatalogueDialogs::Button(editor, "btnBatSet", QStringLiteral("↓批量设置"));
    btnSelectAll->setToolTip(QStringLiteral("全部选择或取消"));
    btnIncludeBlue->setToolTip(QStringLiteral("全部包含或不含后区"));
    btnBatSet->setToolTip(QStringLiteral("按历史开奖号码设置所选条件的条件值"));
    tools->addWidget(btnSelectAll);
    tools->addWidget(btnIncludeBlue);
    tools->addStretch();
    tools->addWidget(btnBatSet);
    v->addLayout(tools);
    SetEditor(editor);

    connect(btnSelectAll, &QToolButton::clicked, this, &TfrmSupComm::btnSelectAllClick);
    connect(btnIncludeBlue, &QToolButton::clicked, this, &TfrmSupComm::btnIncludeBlueClick);
    connect(btnSelectCode, &QPushButton::clicked, this, &TfrmSupComm::btnSelectCodeClick);
    connect(btnBatSet, &QPushButton::clicked, this, &TfrmSupComm::btnBatSetClick);
    resize(860, 640);
}

// Each call makes a new filter, which the caller owns.
std::unique_ptr<TFilter> TfrmSupComm::CreateFilter() { return std::make_unique<TSupCommFilter>(); }

bool TfrmSupComm::eventFilter(QObject* watched, QEvent* event) {
    // The left button's release on a row's caption opens the assistant for that row and is
    // consumed here. Other events go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int k = 1; k <= kRows; ++k)
            if (watched == Row(k).Caption) {
                lblCaption1Click(k);
                return true;
            }
    }
    return TfrmSupFltBase::eventFilter(watched, event);
}

QString TfrmSupComm::GetAideText() {
    QStringList parts;
    for (int k = 1; k <= kRows; ++k) {
        const TRow& r = Row(k);
        if (!r.Item->isChecked()) continue;
        // A ticked row without values ends the whole text instead of being left out, so a
        // condition is never built from only some of the ticked rows. The focus moves to the box
        // that is empty.
        if (r.Code->text().isEmpty()) {
            TShareFunc::ShowInfoBox(NoValuesText(), this);
            r.Code->setFocus();
            return {};
        }
        // The back zone needs a box that is both ticked and enabled; a tick on a disabled box is
        // written as R-.
        const QString zone = r.Blue->isChecked() && r.Blue->isEnabled() ? QStringLiteral("B-") : QStringLiteral("R-");
        // Row 3 with its back box ticked and the values 70,71 becomes B-号码和值|70,71.
        parts << zone + QString::fromUtf8(Rows()[size_t(k - 1)].Indicator) + u'|' + r.Code->text();
    }
    if (parts.isEmpty()) {
        TShareFunc::ShowInfoBox(NoRowText(), this);
        return {};
    }
    return parts.join(u'/');
}

QString TfrmSupComm::ControlsToLine() {
    const QString aide = GetAideText();
    // The user has already been told why the text is empty, so no second message is shown.
    if (aide.isEmpty()) return {};
    if (edtCodeVal->text().isEmpty()) {
        TShareFunc::ShowInfoBox(NoCountsText(), this);
        return {};
    }
    return aide + u':' + edtCodeVal->text();
}

void TfrmSupComm::LineToControls(const QString& line) {
    // The first colon parts the rows from the counts. A line without one is read as rows only and
    // leaves the counts box empty.
    const int colon = int(line.indexOf(u':'));
    edtCodeVal->setText(colon < 0 ? QString() : line.mid(colon + 1));
    // Every row is reset first; otherwise rows that the new line does not name would keep the
    // state of the line shown before.
    for (const TRow& r : FRows) {
        r.Item->setChecked(false);
        r.Code->clear();
        r.Blue->setChecked(false);
    }
    for (const QString& part : (colon < 0 ? line : line.left(colon)).split(u'/', Qt::SkipEmptyParts)) {
        // In R-号码和值|70,71 the dash is at 1 and the bar at 6, so the name is the 4 characters from
        // position 2. Only the first dash counts, so a minus sign among the values does no harm. A
        // part without a dash, or without a bar behind it, is skipped.
        const int dash = int(part.indexOf(u'-')), bar = int(part.indexOf(u'|'));
        if (dash < 0 || bar <= dash) continue;
        const int k = RowOf(part.mid(dash + 1, bar - dash - 1));
        if (k == 0) continue; // an indicator of no row
        const TRow& r = Row(k);
        r.Item->setChecked(true);
        r.Code->setText(part.mid(bar + 1));
        r.Blue->setChecked(part.startsWith(u'B'));
    }
}

void TfrmSupComm::btnSelectAllClick() {
    // Row 1 decides for the whole group: if it is ticked, all rows are cleared, otherwise all are
    // ticked. A mixed selection thus becomes uniform with one click.
    const bool on = !Row(1).Item->isChecked();
    for (const TRow& r : FRows) r.Item->setChecked(on);
}

void TfrmSupComm::btnIncludeBlueClick() {
    // Row 1 leads here too, which works because its back box is enabled in the table. Disabled
    // boxes keep their state.
    const bool on = !Row(1).Blue->isChecked();
    for (const TRow& r : FRows)
        if (r.Blue->isEnabled()) r.Blue->setChecked(on);
}

void TfrmSupComm::btnSet1Click(int row) {
    // The picker's limits come from the indicator itself, by way of its ID; when no range is found
    // the row stays as it is.
    const int id = TLotFunc::GetIndexID(QString::fromUtf8(Rows()[size_t(row - 1)].Indicator));
    int min = 0, max = 0;
    if (!TLotFunc::GetIndexRange(id, min, max, true)) return;
    QString text;
    TfrmSetFltBound::SelectValues(min, max, text, Row(row).Code->text());
    Row(row).Code->setText(text);
}

void TfrmSupComm::btnSelectCodeClick() {
    QString text;
    // The upper limit is the number of rows in the dialog, not the number ticked at the moment.
    TfrmSetFltBound::SelectValues(0, kRows, text, edtCodeVal->text());
    edtCodeVal->setText(text);
}

void TfrmSupComm::lblCaption1Click(int row) {
    const TRow& r = Row(row);
    // The assistant is asked with zone and name joined by a bar, as in R|奇号个数, not by the dash
    // used in condition lines.
    const QString zone = r.Blue->isChecked() ? QStringLiteral("B|") : QStringLiteral("R|");
    const QString answer = TFltDialogHooks::ShowFltAssistant(
        QStringLiteral("常用过滤"), zone + QString::fromUtf8(Rows()[size_t(row - 1)].Indicator), 0);
    QString list;
    // An answer that is no usable range keeps the row's present list.
    if (rangeList(answer, list)) r.Code->setText(list);
}

void TfrmSupComm::btnHisFltClick() {
    // Here the assistant gets all ticked rows together, so its range applies to the counts and not
    // to one row's values. GetAideText shows its own message when a row is incomplete.
    const QString aide = GetAideText();
    if (aide.isEmpty()) return;
    const QString answer = TFltDialogHooks::ShowFltAssistant(windowTitle(), aide, HelpContext);
    QString list;
    if (rangeList(answer, list)) edtCodeVal->setText(list);
}

void TfrmSupComm::btnBatSetClick() {
    // The common filter reads only lines with a range: each line gets one that no fit gives
    // (min above max), so a line the fit rewrote is told from one it left.
    QStringList lines;
    // Holds the dialog row of each entry in lines, since unticked rows leave gaps. With rows 1, 3
    // and 12 ticked, the entry at index 2 belongs to row 12.
    QList<int> rows;
    for (int k = 1; k <= kRows; ++k) {
        const TRow& r = Row(k);
        // Unlike GetAideText this accepts a ticked row without values, because the fit is there to
        // supply them.
        if (!r.Item->isChecked()) continue;
        const bool back = r.Blue->isChecked() && r.Blue->isEnabled();
        lines << (back ? QStringLiteral("B|") : QStringLiteral("R|")) + QString::fromUtf8(Rows()[size_t(k - 1)].Indicator)
                     + QStringLiteral(":0~-1");
        rows << k;
    }
    if (lines.isEmpty()) {
        TShareFunc::ShowWarningBox(NoBatchRowText(), this);
        return;
    }
    TBatFltSet set;
    if (!TfrmBatFltSetBase::Execute(&TfrmBatFltSet::CreateForm, set)) return;
    TCommFilter common;
    // BatchFit works on this copy, so that lines stays as it was for the comparison below. That
    // comparison pairs entries by index and relies on the order being kept.
    QStringList fitted = lines;
    const int32_t n = common.BatchFit(fitted, set);
    if (n <= 0) return;
    for (int i = 0; i < fitted.size(); ++i) {
        if (fitted[i] == lines[i]) continue;
        QString list;
        // From R|奇号个数:2~4 the part after the colon is 2~4, and row 1 receives the list of 2, 3 and
        // 4. A range that rangeList refuses leaves the row alone.
        if (rangeList(fitted[i].mid(fitted[i].indexOf(u':') + 1), list)) Row(rows[i]).Code->setText(list);
    }
    TShareFunc::ShowInfoBox(QStringLiteral("批量设置完成，本次成功更新 %1 条过滤条件的参数值！").arg(n), this);
}

// The filter's own method, defined next to the dialog it opens. The dialog lives on the stack for
// the length of the call, and EditFilter's result is handed on unchanged.
bool TSupCommFilter::EditSettings() {
    TfrmSupComm dialog;
    return TfrmFltBase::EditFilter(*this, dialog);
}

} // namespace dv
