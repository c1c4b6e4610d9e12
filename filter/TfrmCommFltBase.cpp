/*
 * Builds the rows of the common-condition frame and converts them to and from condition text.
 * Controls are created under numbered object names, and InitFrame collects them into arrays
 * indexed by row minus one, which the other methods depend on. Ticking a row goes through the
 * virtual RowClicked, so a derived frame can add its own enabling. GetFilterText and SetFilterText
 * are the two directions of the conversion, and the batch assistant uses both to send the ticked
 * rows through a filter and back.
 */
#include "TfrmCommFltBase.h"

#include "ComFltForm.h"
#include "Filter_Comm_Base.h"
#include "TfrmBatFltSet.h"
#include "unt_FltDialogHooks.h"
#include "unt_Filter_Base.h"
#include "unt_LotFunc.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {
namespace {
// One assistant is shared by all frames. As a function-local static it is built on first use, so
// it can be set before any frame exists.
TfrmCommFltBase::FltAssistant& assistant() {
    static TfrmCommFltBase::FltAssistant a;
    return a;
}
} // namespace

void TfrmCommFltBase::SetFltAssistant(FltAssistant a) { assistant() = std::move(a); }

TfrmCommFltBase::TfrmCommFltBase(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCommFlt"));
    setToolTip(Hint());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    FHeader = new QHBoxLayout;
    auto* select = new QPushButton(QStringLiteral("选择"), this);
    select->setObjectName(QStringLiteral("btnSelectFltA"));
    auto* canErr = new QPushButton(QStringLiteral("容错"), this);
    canErr->setObjectName(QStringLiteral("btnCanErrA"));
    auto* aide = new QPushButton(QStringLiteral("↓批量过滤助手"), this);
    aide->setObjectName(QStringLiteral("btnBatFltAide"));
    FHeader->addWidget(select);
    FHeader->addWidget(canErr);
    FHeader->addStretch();
    FHeader->addWidget(aide);
    outer->addLayout(FHeader);
    connect(select, &QPushButton::clicked, this, [this] { btnSelectFltAClick(); });
    connect(canErr, &QPushButton::clicked, this, [this] { btnCanErrAClick(); });
    connect(aide, &QPushButton::clicked, this, [this] { btnBatFltAideClick(); });

    FGrid = new QGridLayout;
    FGrid->setHorizontalSpacing(4);
    FGrid->setVerticalSpacing(2);
    const auto& items = CommFltItems();
    for (int i = 1; i <= kRows; ++i) {
        const TCommFltItem& it = items[size_t(i - 1)];
        auto* chk = new QCheckBox(this);
        chk->setObjectName(QStringLiteral("chkComm%1").arg(i));
        chk->setProperty("Hint", it.Name);
        chk->setToolTip(it.Name);
        auto* mn = new QComboBox(this);
        mn->setObjectName(QStringLiteral("cbxMin%1").arg(i));
        auto* lbl = new QLabel(QStringLiteral("≤%1≤").arg(it.Name), this);
        lbl->setObjectName(QStringLiteral("lblCommFlt%1").arg(i));
        lbl->setAlignment(Qt::AlignCenter);
        lbl->setCursor(Qt::PointingHandCursor);
        lbl->installEventFilter(this);
        auto* mx = new QComboBox(this);
        mx->setObjectName(QStringLiteral("cbxMax%1").arg(i));
        auto* err = new QCheckBox(QStringLiteral("容错"), this);
        err->setObjectName(QStringLiteral("chkCanErr%1").arg(i));
        for (QWidget* w : {static_cast<QWidget*>(mn), static_cast<QWidget*>(mx), static_cast<QWidget*>(err)})
            w->setEnabled(false);
        FGrid->addWidget(chk, i - 1, 0);
        FGrid->addWidget(mn, i - 1, 1);
        FGrid->addWidget(lbl, i - 1, 2);
        FGrid->addWidget(mx, i - 1, 3);
        FGrid->addWidget(err, i - 1, 4);
    }
    outer->addLayout(FGrid);
    outer->addStretch();
    // During construction a virtual call would not reach a derived class anyway. A derived frame
    // that adds controls has to call its own InitFrame at the end of its constructor.
    TfrmCommFltBase::InitFrame();
}

TfrmCommFltBase::~TfrmCommFltBase() = default;

bool TfrmCommFltBase::OwnEnabled(const QWidget* w) { return w && !w->testAttribute(Qt::WA_Disabled); }

QString TfrmCommFltBase::ItemName(int i) const {
    return FComm[i - 1] ? FComm[i - 1]->property("Hint").toString() : QString();
}

void TfrmCommFltBase::FillRangeCombo(QComboBox* combo, int from, int to, int value) {
    // Refilling changes the current index, which would otherwise reach the handler connected in
    // InitFrame and mark the project as modified.
    const QSignalBlocker block(combo);
    combo->clear();
    for (int v = from; v <= to; ++v) combo->addItem(QString::number(v));
    // A value outside from..to is not found, so the index becomes -1 and nothing is selected.
    combo->setCurrentIndex(combo->findText(QString::number(value)));
}

void TfrmCommFltBase::InitFrame() {
    const auto& items = CommFltItems();
    for (int i = 1; i <= kRows; ++i) {
        auto* chk = findChild<QCheckBox*>(QStringLiteral("chkComm%1").arg(i));
        auto* mn = findChild<QComboBox*>(QStringLiteral("cbxMin%1").arg(i));
        auto* mx = findChild<QComboBox*>(QStringLiteral("cbxMax%1").arg(i));
        auto* err = findChild<QCheckBox*>(QStringLiteral("chkCanErr%1").arg(i));
        auto* lbl = findChild<QLabel*>(QStringLiteral("lblCommFlt%1").arg(i));
        // Must be read before the array is overwritten. InitFrame runs again for a derived frame,
        // and without this test every signal would be connected twice.
        const bool first = FComm[i - 1] == nullptr;
        FComm[i - 1] = chk;
        FMin[i - 1] = mn;
        FMax[i - 1] = mx;
        FCanErr[i - 1] = err;
        FLabel[i - 1] = lbl;
        if (!chk || !mn || !mx) continue;
        // The sums offer their range from the smallest reachable value; the other rows the
        // indicator's whole range.
        const TCommFltItem& it = items[size_t(i - 1)];
        const int id = TLotFunc::GetIndexID(it.Name);
        int lo = 0, hi = 0;
        TLotFunc::GetIndexRange(id, lo, hi, i == 3 || i == 4);
        FillRangeCombo(mn, lo, hi, it.DefaultMin);
        FillRangeCombo(mx, lo, hi, it.DefaultMax);
        if (first) {
            // toggled also fires when code changes the tick, so UncheckAll and SetFilterText
            // update the enabling of a row without further calls.
            connect(chk, &QCheckBox::toggled, this, [this, i] { chkComm1Click(i); });
            for (QComboBox* c : {mn, mx})
                connect(c, &QComboBox::currentIndexChanged, this, [] { ProjModified = true; });
        }
    }
}

void TfrmCommFltBase::chkComm1Click(int row) { RowClicked(row); }

void TfrmCommFltBase::RowClicked(int i) {
    const bool on = FComm[i - 1]->isChecked();
    FMin[i - 1]->setEnabled(on);
    FMax[i - 1]->setEnabled(on);
    // The tolerant box needs both the row's tick and the total tolerance; its own tick is kept
    // while it is disabled.
    FCanErr[i - 1]->setEnabled(on && FCanErrEnabled);
    ProjModified = true;
}

void TfrmCommFltBase::SetCanErrEnabled(bool flag) {
    FCanErrEnabled = flag;
    // Runs the click action for each row because the new flag changes what a ticked row may
    // enable. This also sets ProjModified.
    for (int i = 1; i <= kRows; ++i) RowClicked(i);
}

void TfrmCommFltBase::btnSelectFltAClick() {
    // The first row decides for all: if it is unticked, every row gets ticked, whatever state the
    // others were in.
    const bool on = !FComm[0]->isChecked();
    for (int i = 1; i <= kRows; ++i) FComm[i - 1]->setChecked(on);
}

void TfrmCommFltBase::btnCanErrAClick() {
    const bool on = !FCanErr[0]->isChecked();
    // Disabled boxes change as well; GetErrItems leaves them out.
    for (int i = 1; i <= kRows; ++i) FCanErr[i - 1]->setChecked(on);
}

void TfrmCommFltBase::UncheckAll() {
    for (int i = 1; i <= kRows; ++i) FComm[i - 1]->setChecked(false);
}

QString TfrmCommFltBase::GetFilterText() const {
    QString text;
    for (int i = 1; i <= kRows; ++i) {
        if (!FComm[i - 1]->isChecked()) continue;
        // A row gives zone prefix, name, colon, minimum, tilde, maximum and semicolon. With the
        // prefix "R|", a row X from 3 to 7 becomes "R|X:3~7;".
        text += GetItemZone(i) + ItemName(i) + u':' + FMin[i - 1]->currentText() + u'~' +
                FMax[i - 1]->currentText() + u';';
    }
    return text;
}

bool TfrmCommFltBase::CheckRanges(bool showMessage) {
    for (int i = 1; i <= kRows; ++i) {
        if (!FComm[i - 1] || !FComm[i - 1]->isChecked()) continue;
        bool okMin = false, okMax = false;
        const int min = FMin[i - 1]->currentText().trimmed().toInt(&okMin);
        const int max = FMax[i - 1]->currentText().trimmed().toInt(&okMax);
        // A row whose texts are not both numbers is passed over, so an empty selection is no range
        // error here. The comparison is numeric: 9 and 10 pass, although "10" sorts before "9" as
        // text.
        if (!okMin || !okMax || max >= min) continue;
        if (showMessage) TShareFunc::ShowWarningBox(QStringLiteral("对不起，最小范围值不能最大范围值，请重新设置！"), this);
        FMin[i - 1]->setFocus();
        return false;
    }
    return true;
}

// Names are joined with a closing bar each, as in "X|Y|", which is the form SetErrItems searches
// for. An unticked row is left out even if its tolerant box is still ticked.
QString TfrmCommFltBase::GetErrItems() const {
    QString list;
    for (int i = 1; i <= kRows; ++i) {
        if (FComm[i - 1]->isChecked() && OwnEnabled(FCanErr[i - 1]) && FCanErr[i - 1]->isChecked())
            list += ItemName(i) + u'|';
    }
    return list;
}

void TfrmCommFltBase::SetErrItems(const QString& list) {
    for (int i = 1; i <= kRows; ++i) FCanErr[i - 1]->setChecked(list.contains(ItemName(i) + u'|'));
}

void TfrmCommFltBase::SelectText(QComboBox* combo, const QString& text) {
    combo->setCurrentIndex(combo->findText(text));
}

void TfrmCommFltBase::SetFilterText(const QString& text) {
    // A loaded set's text was unpacked to lone CRs: every line break form ends a row.
    const QStringList lines = SplitTextLines(QString(text).replace(u';', QStringLiteral("\r\n")));
    for (int i = 1; i <= kRows; ++i) {
        const QString name = ItemName(i);
        QString line;
        bool found = false;
        for (const QString& l : lines) {
            // The name must start the line or follow a bar, and a colon must follow it, so a
            // longer name with the same beginning does not match. If a name occurs twice, the
            // first line wins.
            if (l.startsWith(name + u':') || l.contains(u'|' + name + u':')) {
                line = l;
                found = true;
                break;
            }
        }
        // Rows without a line are unticked but keep their former minimum and maximum.
        FComm[i - 1]->setChecked(found);
        if (!found) continue;
        // The prefix goes to the zone hook including its bar, then it is cut off. A line without a
        // bar leaves the row's zone as it was.
        const int bar = int(line.indexOf(u'|'));
        if (bar >= 0) {
            SetItemZone(i, line.left(bar + 1));
            line = line.mid(bar + 1);
        }
        const int c = int(line.indexOf(u':'));
        const int d = int(line.indexOf(u'~'));
        // For "X:3~7" the colon is at 1 and the tilde at 3, so the minimum is the one character
        // from 2 and the maximum starts at 4. Without a tilde d is -1, both texts are empty and
        // the selections are cleared.
        SelectText(FMin[i - 1], d > c ? line.mid(c + 1, d - c - 1).trimmed() : QString());
        SelectText(FMax[i - 1], d > c ? line.mid(d + 1, 10).trimmed() : QString());
    }
}

bool TfrmCommFltBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        // A QLabel has no clicked signal, so releases on the row labels are caught here. Returning
        // true ends the event's handling.
        for (int i = 1; i <= kRows; ++i) {
            if (watched == FLabel[i - 1]) {
                lblCommFlt1Click(i);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCommFltBase::lblCommFlt1Click(int i) {
    const QString answer = ShowFltAssistant(GetItemZone(i) + ItemName(i), 0);
    const int t = int(answer.indexOf(u'~'));
    // An answer without a tilde leaves the row untouched. "3~7" selects 3 and 7, and a number the
    // boxes do not offer clears the selection.
    if (t < 0) return;
    SelectText(FMin[i - 1], answer.left(t).trimmed());
    SelectText(FMax[i - 1], answer.mid(t + 1, 10).trimmed());
}

QString TfrmCommFltBase::ShowFltAssistant(const QString& text, int helpContext) {
    // A frame-specific assistant first, else the one the statistics side installed.
    if (assistant()) return assistant()(Hint(), text, helpContext);
    return TFltDialogHooks::ShowFltAssistant(Hint(), text, helpContext);
}

std::unique_ptr<TFilter> TfrmCommFltBase::CreateFilter() {
    // The base frame's rows carry no indicator library of their own.
    return std::make_unique<TCommFilter>();
}

// The base frame has no zones: prefixes in loaded text are dropped, and written text carries none.
void TfrmCommFltBase::SetItemZone(int, const QString&) {}
QString TfrmCommFltBase::GetItemZone(int) const { return QString(); }

void TfrmCommFltBase::btnBatFltAideClick() {
    const QString text = GetFilterText();
    if (text.isEmpty()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，请选择要处理的常用过滤项目！"));
        return;
    }
    // Splitting drops the semicolons, so each entry is one row's condition in the form that
    // SetFilterText can find again.
    QStringList lines = text.split(u';', Qt::SkipEmptyParts);
    TBatFltSet set;
    // Cancelling the settings dialog ends the command before a filter is created.
    if (!TfrmBatFltSetBase::Execute(&TfrmBatFltSet::CreateForm, set)) return;
    std::unique_ptr<TFilter> filter = CreateFilter();
    const int32_t n = filter->BatchFit(lines, set);
    if (n > 0) {
        // BatchFit works on the list itself, so its lines are read back into the rows. The final
        // semicolon restores the form GetFilterText produces. With a count of 0 or less the rows
        // stay as they are.
        SetFilterText(lines.join(u';') + u';');
        TShareFunc::ShowInfoBox(QStringLiteral("批量过滤助手完成，本次成功更新 %1 条过滤条件的参数值！").arg(n));
    }
}

} // namespace dv
