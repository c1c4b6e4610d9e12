/*
 * Edits condition lines made of front numbers, a colon and a min-max range, and holds the helpers
 * that overlay dialogs share. The constructor first strips the base filter dialog down with
 * PrepareOverlayDialog, then builds the editor and gives it to SetEditor. LineToControls and
 * ControlsToLine convert between one line and the controls.
 */
#include "TfrmFZDJSet.h"
#include "unt_HelpContext.h"

#include "TfraLotFsChip.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dv {

void PrepareOverlayDialog(TfrmSupFltBase& d, const QString& caption) {
    d.FltName = caption;
    d.setWindowTitle(caption);
    // A bet method is no filter: no tolerance, no simulation, no assistants.
    for (QWidget* w : std::initializer_list<QWidget*>{d.chkCanErr, d.edtCanErr1, d.edtCanErr2, d.Label6, d.chkCanSupErr,
                                                      d.edtCanSupErr1, d.edtCanSupErr2, d.lblSupErr, d.btnHisErr,
                                                      d.btnHisFlt, d.btnBatFltAide, d.lblInfo})
        if (w) w->hide();
    // Hiding the tab keeps the page in pageFlt, so tabFltValidate and the indexes of the other
    // tabs stay valid.
    if (d.pageFlt && d.tabFltValidate) d.pageFlt->setTabVisible(d.pageFlt->indexOf(d.tabFltValidate), false);
    // Unlike the widgets hidden above, btnLoad and btnSave are used without a null test, so the
    // base constructor must have created both.
    d.btnLoad->setText(QStringLiteral("调出条件"));
    d.btnSave->setText(QStringLiteral("保存条件"));
}

namespace {
void selectText(QComboBox* c, const QString& text) {
    // A text that is not in the list gives -1, and the list keeps its present choice.
    const int i = c->findText(text.trimmed(), Qt::MatchExactly);
    if (i >= 0) c->setCurrentIndex(i);
}
} // namespace

QHBoxLayout* AddOverlayRange(QWidget* editor, const QString& between, int top, int min, int max,
                             QComboBox*& cbxMin, QComboBox*& cbxMax) {
    // The row has no parent yet: the caller must add it to a layout, which then owns it. The lists
    // and the label already belong to editor.
    auto* row = new QHBoxLayout;
    cbxMin = new QComboBox(editor);
    cbxMin->setObjectName(QStringLiteral("cbxMin"));
    cbxMax = new QComboBox(editor);
    cbxMax->setObjectName(QStringLiteral("cbxMax"));
    for (int i = 0; i <= top; ++i) {
        cbxMin->addItem(QString::number(i));
        cbxMax->addItem(QString::number(i));
    }
    // min and max are used as indexes, which works because the items start at 0; both must lie
    // within 0..top.
    cbxMin->setCurrentIndex(min);
    cbxMax->setCurrentIndex(max);
    row->addWidget(cbxMin);
    row->addWidget(new QLabel(between, editor));
    row->addWidget(cbxMax);
    row->addStretch(1);
    return row;
}

void ShowOverlayRange(const QString& range, QComboBox* cbxMin, QComboBox* cbxMax) {
    const qsizetype dash = range.indexOf(u'-');
    // "1-3" sets both lists, while "2" sets only the minimum and leaves the maximum as it was.
    selectText(cbxMin, dash < 0 ? range : range.left(dash));
    if (dash >= 0) selectText(cbxMax, range.mid(dash + 1, 10));
}

TfrmFZDJSet::TfrmFZDJSet(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFZDJSet"));
    PrepareOverlayDialog(*this, QStringLiteral("分组叠加投注"));
    HelpContext = help::OverlayGroups;
    auto* editor = new QWidget(this);
    auto* v = new QVBoxLayout(editor);
    v->setContentsMargins(0, 0, 0, 0);
    fraChip = new TfraLotFsChip(editor);
    fraChip->setObjectName(QStringLiteral("fraChip"));
    fraChip->InitFrame(CurIssue);
    fraChip->pnlBaseCode->setTitle(QStringLiteral("[号码选择]"));
    fraChip->pnlSpecCode->hide();
    v->addWidget(fraChip);
    // The row comes back with a stretch at its end, so the two buttons added below sit at the
    // right edge.
    QHBoxLayout* row = AddOverlayRange(editor, QStringLiteral("≤复式猜中≤"), 5, 1, 3, cbxMin, cbxMax);
    auto* all = new QPushButton(QStringLiteral("号码全选"), editor);
    all->setObjectName(QStringLiteral("btnSelectAll"));
    auto* none = new QPushButton(QStringLiteral("号码全清"), editor);
    none->setObjectName(QStringLiteral("btnClearAll"));
    connect(all, &QPushButton::clicked, this, [this] { fraChip->SelectZone(1); });
    connect(none, &QPushButton::clicked, this, [this] { fraChip->ClearZone(1); });
    row->addWidget(all);
    row->addWidget(none);
    v->addLayout(row);
    SetEditor(editor);
}

void TfrmFZDJSet::LineToControls(const QString& line) {
    const qsizetype colon = line.indexOf(u':');
    // Covers both a line without a colon (-1) and one that starts with it (0); the controls then
    // keep what they show.
    if (colon < 1) return;
    fraChip->SetFrontText(line.left(colon));
    ShowOverlayRange(line.mid(colon + 1), cbxMin, cbxMax);
}

QString TfrmFZDJSet::ControlsToLine() {
    const QString numbers = fraChip->GetFrontText();
    if (numbers.isEmpty()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，请先选择该组的号码！"), this);
        // The empty string tells the caller that no line was made; the user has already been
        // warned.
        return QString();
    }
    return numbers + u':' + cbxMin->currentText() + u'-' + cbxMax->currentText();
}

} // namespace dv
