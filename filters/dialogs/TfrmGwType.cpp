/*
 * Edits one last-digit type condition by turning a text line into widget states and back. A line
 * holds a position mask, an indicator, one character per class row and the accepted counts, as in
 * "YYYYYnn-号码和值|1*0**2:2,3". LineToControls sets the boxes, whose toggled signals run chk1Click to
 * enable the choices and show the counts that fit. ControlsToLine reads the same boxes through
 * Pattern and Counts, and the latter leaves out hidden boxes. The assistant and generator buttons
 * send parts of that text, so a change of format must reach all of them.
 */
#include "TfrmGwType.h"

#include "TGwTypeFilter.h"
#include "TfraLotCodeCheck2.h"
#include "unt_CatalogueDialogs.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_HisCondGen.h"
#include "unt_ShareFunc.h"
#include "dv_plugin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {
namespace {
struct TClassRow {
    const char* Hint;              // the class's name (the "图" button's hint)
    const char* Choices[3][2];     // radio buttons: class character, caption; the first is the default
};
// The row order is the character order of the pattern, so moving a row changes what existing lines
// mean. In "1*0**2" row 1 is 奇数, row 3 is 合数 and row 6 is 大号, while rows 2, 4 and 5 take no part.
// A class with two choices fills its third entry with nulls, which end the loops over Choices.
const TClassRow kRows[TfrmGwType::kClasses] = {
    {"奇偶", {{"1", "奇数"}, {"0", "偶数"}, {nullptr, nullptr}}},
    {"大小", {{"1", "大数"}, {"0", "小数"}, {nullptr, nullptr}}},
    {"质合", {{"1", "质数"}, {"0", "合数"}, {nullptr, nullptr}}},
    {"阴阳", {{"1", "阴码"}, {"0", "阳码"}, {nullptr, nullptr}}},
    {"012路", {{"0", "０路"}, {"1", "１路"}, {"2", "２路"}}},
    {"大中小号", {{"2", "大号"}, {"1", "中号"}, {"0", "小号"}}},
};
} // namespace

TfrmGwType::TfrmGwType(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmGwType"));
    setWindowTitle(QStringLiteral("frmGwType"));
    FltName = QStringLiteral("尾数类型");
    HelpContext = help::GwTypeFilter;

    auto* editor = new QWidget(this);
    auto* v = new QVBoxLayout(editor);
    v->setContentsMargins(0, 0, 0, 0);
    auto* grpPos = new QGroupBox(QStringLiteral("①选择号码位"), editor);
    fraLotCodeCheck21 = new TfraLotCodeCheck2(grpPos);
    (new QVBoxLayout(grpPos))->addWidget(fraLotCodeCheck21);
    v->addWidget(grpPos);

    auto* itemRow = new QHBoxLayout;
    itemRow->addWidget(new QLabel(QStringLiteral("②过滤指标："), editor));
    cbxItem = new QComboBox(editor);
    cbxItem->setObjectName(QStringLiteral("cbxItem"));
    cbxItem->setMaxVisibleItems(20);
    cbxItem->setMinimumContentsLength(8);
    itemRow->addWidget(cbxItem);
    itemRow->addStretch();
    v->addLayout(itemRow);

    auto* grpType = new QGroupBox(QStringLiteral("③    以上指标的尾数类型"), editor);
    grpType->setObjectName(QStringLiteral("grpType"));
    auto* grid = new QGridLayout(grpType);
    grid->setVerticalSpacing(1);
    // k counts from 1 in the object names, the Tag values and the slots' arguments, while the
    // arrays are indexed with k - 1.
    for (int k = 1; k <= kClasses; ++k) {
        const TClassRow& def = kRows[k - 1];
        auto* box = new QCheckBox(QString::fromUtf8(def.Hint) + u'：', grpType);
        box->setObjectName(QStringLiteral("chk%1").arg(k));
        box->setProperty("Tag", k);
        // Each row needs a panel of its own: radio buttons exclude each other among siblings of
        // one parent, so a shared parent would allow a single choice for all six rows.
        auto* panel = new QWidget(grpType);
        panel->setObjectName(QStringLiteral("pnl%1").arg(k));
        auto* pl = new QHBoxLayout(panel);
        pl->setContentsMargins(0, 0, 0, 0);
        for (int c = 0; c < 3 && def.Choices[c][0]; ++c) {
            auto* r = TCatalogueDialogs::Radio(panel, "", QString::fromUtf8(def.Choices[c][1]));
            // Radio() finds the button by this name, built from the row and the class character,
            // for example "rdb62" for 大号 in row 6.
            r->setObjectName(QStringLiteral("rdb%1%2").arg(k).arg(QString::fromLatin1(def.Choices[c][0])));
            // One choice is set from the start, so ticking a row gives Pattern a real character at
            // once.
            r->setChecked(c == 0);
            pl->addWidget(r);
        }
        pl->addStretch();
        auto* stat = new QToolButton(grpType);
        stat->setText(QStringLiteral("图"));
        stat->setMinimumWidth(24);
        stat->setObjectName(QStringLiteral("btnStat%1").arg(k));
        stat->setProperty("Tag", k);
        stat->setToolTip(QString::fromUtf8(def.Hint));
        stat->setProperty("Hint", QString::fromUtf8(def.Hint));
        grid->addWidget(box, k - 1, 0);
        grid->addWidget(panel, k - 1, 1);
        grid->addWidget(stat, k - 1, 2);
        FChecks[size_t(k - 1)] = box;
        FPanels[size_t(k - 1)] = panel;
        FStats[size_t(k - 1)] = stat;
        // code that ticks a row shows it as a click does
        connect(box, &QCheckBox::toggled, this, [this, k] { chk1Click(k); });
        connect(stat, &QToolButton::clicked, this, [this, k] { btnStat1Click(k); });
    }
    grid->setColumnStretch(1, 1);
    btnAllSelectType = TCatalogueDialogs::Button(grpType, "btnAllSelectType", QStringLiteral("选择"));
    grid->addWidget(btnAllSelectType, kClasses, 2);
    v->addWidget(grpType);

    auto* grpCount = new QGroupBox(QStringLiteral("④以上所选条件正确个数"), editor);
    grpCount->setObjectName(QStringLiteral("grpCount"));
    auto* cl = new QHBoxLayout(grpCount);
    // Seven boxes, 0 to 6, because none or all of the six rows may agree.
    for (int n = 0; n <= kClasses; ++n) {
        auto* c = new QCheckBox(QString::number(n), grpCount);
        c->setObjectName(QStringLiteral("chkCount%1").arg(n));
        cl->addWidget(c);
    }
    cl->addStretch();
    btnAllSelectCount = TCatalogueDialogs::Button(grpCount, "btnAllSelectCount", QStringLiteral("全选"));
    cl->addWidget(btnAllSelectCount);
    for (int n = 0; n <= kClasses; ++n)
        FCounts[size_t(n)] = grpCount->findChild<QCheckBox*>(QStringLiteral("chkCount%1").arg(n));
    v->addWidget(grpCount);

    auto* tools = new QHBoxLayout;
    tools->addStretch();
    btnHisConn = TCatalogueDialogs::Button(editor, "btnHisConn", QStringLiteral("历史生成"));
    tools->addWidget(btnHisConn);
    v->addLayout(tools);
    v->addStretch();
    SetEditor(editor);

    connect(btnAllSelectType, &QPushButton::clicked, this, &TfrmGwType::btnAllSelectTypeClick);
    connect(btnAllSelectCount, &QPushButton::clicked, this, &TfrmGwType::btnAllSelectCountClick);
    connect(btnHisConn, &QPushButton::clicked, this, &TfrmGwType::btnHisConnClick);
    // toggled fires only on a change, so the untouched rows are brought into step by hand: the
    // panels become disabled and only count 0 stays shown.
    for (int k = 1; k <= kClasses; ++k) chk1Click(k);
    // The indicators are filled here already, so that LineToControls finds items to select before
    // the dialog is first shown.
    FormShow();
    resize(820, 540);
}

std::unique_ptr<TFilter> TfrmGwType::CreateFilter() { return std::make_unique<TGwTypeFilter>(); }

void TfrmGwType::showEvent(QShowEvent* event) {
    TfrmSupFltBase::showEvent(event);
    FormShow();
}

void TfrmGwType::FormShow() {
    // a line shown before keeps its indicator
    if (cbxItem->count() > 0) return;
    TCatalogueDialogs::FillCombo(cbxItem, THisCondGen::SumItems());
}

// The search is limited to the row's panel. A character the row lacks gives null, as Radio(1, '2')
// does because no "rdb12" exists, so callers test the result.
QRadioButton* TfrmGwType::Radio(int row, QChar c) const {
    return FPanels[size_t(row - 1)]->findChild<QRadioButton*>(QStringLiteral("rdb%1%2").arg(row).arg(c));
}

// With m rows ticked at most m can agree, so boxes 0 to m are shown. Going from three ticked rows
// to two hides box 3 but keeps its tick, which counts again once a third row is ticked.
void TfrmGwType::chk1Click(int row) {
    FPanels[size_t(row - 1)]->setEnabled(RowBox(row)->isChecked());
    int m = 0;
    for (QCheckBox* b : FChecks)
        if (b->isChecked()) ++m;
    for (int n = 0; n <= kClasses; ++n) CountBox(n)->setVisible(n <= m);
}

// The result has exactly six characters, since an unticked row still writes "*" and so keeps the
// later rows in their places.
QString TfrmGwType::Pattern() const {
    QString out;
    for (int k = 1; k <= kClasses; ++k) {
        QChar c = u'*';
        if (RowBox(k)->isChecked())
            for (int i = 0; i < 3 && kRows[k - 1].Choices[i][0]; ++i) {
                const QChar ch = QLatin1Char(kRows[k - 1].Choices[i][0][0]);
                if (QRadioButton* r = Radio(k, ch); r && r->isChecked()) c = ch;
            }
        out += c;
    }
    return out;
}

// isHidden() asks whether the box itself was hidden by chk1Click. isVisible() would also be false
// for every box while the dialog is not on screen, and the counts would then come out empty.
QString TfrmGwType::Counts() const {
    QStringList out;
    for (QCheckBox* c : FCounts)
        if (c->isChecked() && !c->isHidden()) out << c->text();
    return out.join(u',');
}

QString TfrmGwType::MaskAndItem() const { return fraLotCodeCheck21->GetPosMask() + u'-' + cbxItem->currentText(); }

// The position check comes first, so with both parts unset only the message about positions
// appears. An empty string tells the caller that there is no line to take.
QString TfrmGwType::ControlsToLine() {
    if (!fraLotCodeCheck21->GetPosMask().contains(u'Y')) {
        TShareFunc::ShowInfoBox(TCatalogueDialogs::NoPositionText(), this);
        return {};
    }
    const QString counts = Counts();
    if (counts.isEmpty()) {
        TShareFunc::ShowInfoBox(IncompleteText(), this);
        return {};
    }
    return MaskAndItem() + u'|' + Pattern() + u':' + counts;
}

// The line is cut from the left at the first "-", "|" and ":". For "YYYYYnn-号码和值|1*0**2:2,3" this
// gives the mask "YYYYYnn", the indicator "号码和值", the pattern "1*0**2" and the counts "2,3".
void TfrmGwType::LineToControls(const QString& line) {
    QString rest = line;
    const int dash = int(rest.indexOf(u'-'));
    // without a mask the filter takes all seven positions, and so does the frame then
    fraLotCodeCheck21->SetPosMask(dash >= 0 ? rest.left(dash) : QStringLiteral("YYYYYYY"));
    if (dash >= 0) rest = rest.mid(dash + 1);
    const int bar = int(rest.indexOf(u'|'));
    TCatalogueDialogs::SelectText(cbxItem, bar < 0 ? rest : rest.left(bar));
    // Without "|" the whole rest is the indicator, and the empty tail unticks every row and every
    // count.
    const QString tail = bar < 0 ? QString() : rest.mid(bar + 1);
    const int colon = int(tail.indexOf(u':'));
    const QString pattern = colon < 0 ? tail : tail.left(colon);
    for (int k = 1; k <= kClasses; ++k) {
        // a row past the pattern's end takes no part, as "*"
        const QChar c = k <= pattern.size() ? pattern[k - 1] : QChar(u'*');
        // A change here runs chk1Click through toggled, so the panel and the visible counts follow
        // the loaded pattern.
        RowBox(k)->setChecked(c != u'*');
        if (c != u'*')
            if (QRadioButton* r = Radio(k, c)) r->setChecked(true);
    }
    // Commas on both sides make each caption match a whole token: ",2,3," contains ",2,", while
    // "12" ticks neither 1 nor 2.
    const QString counts = u',' + (colon < 0 ? QString() : tail.mid(colon + 1, 100)) + u',';
    for (QCheckBox* c : FCounts) c->setChecked(counts.contains(u',' + c->text() + u','));
}

// The keys must equal the Hint texts in kRows, because btnStat1Click looks the legend up by the
// button's hint. An unknown hint gives an empty string.
QString TfrmGwType::Legend(const QString& hint) {
    static const QHash<QString, QString> legends = {
        {QStringLiteral("奇偶"), QStringLiteral("[1,0表示：奇,偶]")},
        {QStringLiteral("大小"), QStringLiteral("[1,0表示：大,小]")},
        {QStringLiteral("质合"), QStringLiteral("[1,0表示：质,合]")},
        {QStringLiteral("阴阳"), QStringLiteral("[1,0表示：阴,阳]")},
        {QStringLiteral("012路"), QStringLiteral("[0,1,2表示：０路,１路,２路]")},
        {QStringLiteral("大中小号"), QStringLiteral("[2,1,0表示：大,中,小]")},
    };
    return legends.value(hint);
}

// The class name and its legend take the place of the pattern, for example
// "YYYYYnn-号码和值|奇偶[1,0表示：奇,偶]".
void TfrmGwType::btnStat1Click(int row) {
    const QString hint = StatButton(row)->property("Hint").toString();
    TFltDialogHooks::ShowFltAssistant(QStringLiteral("过滤指标尾数类型"), MaskAndItem() + u'|' + hint + Legend(hint), HelpContext);
}

// Box 0 decides for all seven: if it is unticked all get ticked, otherwise all are cleared. Hidden
// boxes change too, but Counts leaves them out.
void TfrmGwType::btnAllSelectCountClick() {
    const bool on = !CountBox(0)->isChecked();
    for (QCheckBox* c : FCounts) c->setChecked(on);
}

// Row 1 decides the new state of all rows, and each row that changes runs chk1Click.
void TfrmGwType::btnAllSelectTypeClick() {
    const bool on = !RowBox(1)->isChecked();
    for (QCheckBox* b : FChecks) b->setChecked(on);
}

// An answer that gives no range leaves the ticks alone. A range of 2 to 4 ticks 2, 3 and 4 and
// clears 0, 1, 5 and 6, replacing the earlier choice.
void TfrmGwType::btnHisFltClick() {
    const QString answer = TFltDialogHooks::ShowFltAssistant(windowTitle(), MaskAndItem() + u'|' + Pattern(), HelpContext);
    int32_t a = 0, b = 0;
    if (!TCatalogueDialogs::ParseAssistantRange(answer, a, b)) return;
    for (int n = 0; n <= kClasses; ++n) CountBox(n)->setChecked(n >= a && n <= b);
}

// The generator gets only the mask and the counts, for example "YYYYYnn-2,3"; the indicator and
// the pattern are not sent.
void TfrmGwType::btnHisConnClick() {
    TCatalogueDialogs::AddGeneratedLines(*this, DV_COMM_HIS_COND_GW_TYPE, fraLotCodeCheck21->GetPosMask() + u'-' + Counts(),
                                         HelpContext);
}

bool TGwTypeFilter::EditSettings() {
    TfrmGwType dialog;
    return TfrmFltBase::EditFilter(*this, dialog);
}

} // namespace dv
