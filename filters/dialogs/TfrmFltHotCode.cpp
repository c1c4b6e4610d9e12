/*
 * Shows which front numbers were hot, warm or cold over a chosen number of draws, and lets the
 * user limit how many of each class a bet may hold. The three rows are driven by one constant
 * table, and a row's index ties together its table entry, widgets, handlers and code in the text.
 * Changing the draw count recomputes the numbers shown, which are for information: the condition
 * text carries just the draw count and the ranges of the ticked rows.
 */
#include "TfrmFltHotCode.h"

#include "THotCodeFilter.h"
#include "unt_CatalogueDialogs.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

namespace {
// One class of numbers with its texts, default range and frequency bounds. Code, Edit, Min and Max
// are plain ASCII and are read with fromLatin1; the other texts are Chinese and must go through
// fromUtf8, or they would come out garbled.
struct TRow {
    const char* Code;
    const char* Caption;
    const char* Count;
    const char* Numbers;
    const char* Edit;
    const char* Name; // the assistant's item: "热号", ...
    const char* Min;
    const char* Max;
    int Hi, Lo;       // the class in tenths of the average frequency
};
// The bounds follow the captions: 15 stands for 1.5 times the average and 5 for 0.5 times.
// Neighbouring rows share a bound, so the classes leave no gap; the 10000 of the hot row, a
// thousand times the average, acts as no upper limit. The array order is the row index used
// throughout the dialog.
const TRow kRows[3] = {
    {"RH", "热号：在选择期数内出号概率为平均概率1.5倍以上的号码", "≤热号个数≤", "热号号码：", "edtHotCode", "热号", "1", "4", 10000, 15},
    {"WH", "温号：在选择期数内出号概率为平均概率0.5～1.5倍的号码", "≤温号个数≤", "温号号码：", "edtWarmCode", "温号", "1", "3", 15, 5},
    {"LH", "冷号：在选择期数内出号概率为平均概率0.5倍以下的号码", "≤冷号个数≤", "冷号号码：", "edtCoolCode", "冷号", "1", "3", 5, 0},
};
} // namespace

// The row must be 0 to 2, as the table is indexed without a check.
QString TfrmFltHotCode::RowCode(int row) { return QString::fromLatin1(kRows[row].Code); }

TfrmFltHotCode::TfrmFltHotCode(QWidget* parent) : TfrmFltKjBase(parent) {
    setObjectName(QStringLiteral("frmFltHotCode"));
    setWindowTitle(QStringLiteral("冷温热过滤"));
    HelpContext = help::HotCodeFilter;

    auto* group = new QGroupBox(QStringLiteral("过滤设置(&S)"));
    group->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QVBoxLayout(group);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(TCatalogueDialogs::Label(group, QStringLiteral("统计期数：")));
    cbxIssueCount1 = TCatalogueDialogs::Combo(group, "cbxIssueCount1", TCatalogueDialogs::NumberItems(1, 100), QStringLiteral("20"));
    countRow->addWidget(cbxIssueCount1);
    countRow->addWidget(TCatalogueDialogs::Label(group, QStringLiteral("期（从最近一期倒数）")));
    countRow->addStretch(1);
    lay->addLayout(countRow);

    const QStringList counts = TCatalogueDialogs::NumberItems(0, 7);
    // Builds the rows from the table. Object names count from 1 while the arrays count from 0, so
    // row 0 owns chkCode1, cbxMin1 and btnHisFlt1.
    for (int k = 0; k < 3; ++k) {
        const TRow& r = kRows[k];
        auto* box = new QGroupBox(group);
        auto* grid = new QGridLayout(box);
        chkCode[size_t(k)] = new QCheckBox(QString::fromUtf8(r.Caption), box);
        chkCode[size_t(k)]->setObjectName(QStringLiteral("chkCode%1").arg(k + 1));
        chkCode[size_t(k)]->setToolTip(QString::fromLatin1(r.Code));
        grid->addWidget(chkCode[size_t(k)], 0, 0, 1, 6);
        grid->addWidget(TCatalogueDialogs::Label(box, QStringLiteral("保留范围：")), 1, 0);
        cbxMin[size_t(k)] = TCatalogueDialogs::Combo(box, "", counts, QString::fromLatin1(r.Min));
        cbxMin[size_t(k)]->setObjectName(QStringLiteral("cbxMin%1").arg(k + 1));
        cbxMax[size_t(k)] = TCatalogueDialogs::Combo(box, "", counts, QString::fromLatin1(r.Max));
        cbxMax[size_t(k)]->setObjectName(QStringLiteral("cbxMax%1").arg(k + 1));
        grid->addWidget(cbxMin[size_t(k)], 1, 1);
        grid->addWidget(TCatalogueDialogs::Label(box, QString::fromUtf8(r.Count)), 1, 2);
        grid->addWidget(cbxMax[size_t(k)], 1, 3);
        grid->setColumnStretch(4, 1);
        grid->addWidget(TCatalogueDialogs::Label(box, QString::fromUtf8(r.Numbers)), 2, 0);
        edtCode[size_t(k)] = new QLineEdit(box);
        edtCode[size_t(k)]->setObjectName(QString::fromLatin1(r.Edit));
        edtCode[size_t(k)]->setReadOnly(true);
        grid->addWidget(edtCode[size_t(k)], 2, 1, 1, 4);
        btnHisFlt[size_t(k)] = TCatalogueDialogs::Button(box, "", QStringLiteral("历史"));
        btnHisFlt[size_t(k)]->setObjectName(QStringLiteral("btnHisFlt%1").arg(k + 1));
        btnHisFlt[size_t(k)]->setToolTip(QString::fromUtf8(r.Name));
        grid->addWidget(btnHisFlt[size_t(k)], 2, 5);
        lay->addWidget(box);
        // k is captured by value, so each row's handler keeps its own index after the loop has
        // moved on.
        connect(chkCode[size_t(k)], &QCheckBox::toggled, this, [this, k] { chkCodeClick(k); });
        connect(btnHisFlt[size_t(k)], &QPushButton::clicked, this, [this, k] { btnHisFltClick(k); });
        // A new box is unticked and has sent no toggled signal, so this call is what disables the
        // range combos at the start.
        chkCodeClick(k);
    }
    auto* note = TCatalogueDialogs::Label(group, QStringLiteral("说明：以上冷温热号统计不包含后区号码！"));
    note->setStyleSheet(QStringLiteral("color: #000080;"));
    lay->addWidget(note);
    lay->addStretch(1);
    SetEditor(group);
    connect(cbxIssueCount1, &QComboBox::currentIndexChanged, this, &TfrmFltHotCode::cbxIssueCount1Change);
    // The default of 20 draws was chosen before the connect, so the number edits need this first
    // fill.
    cbxIssueCount1Change();
}

// Asks TLotIssue once per class, with the same issue and draw count but that row's bounds. A count
// that is missing or not a positive number leaves the edits unchanged.
void TfrmFltHotCode::cbxIssueCount1Change() {
    const int n = cbxIssueCount1->currentText().toInt();
    if (n <= 0) return;
    // Override cursors are stacked, so this one must be matched by the restore below; the early
    // return therefore comes before it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int k = 0; k < 3; ++k) {
        edtCode[size_t(k)]->setText(TLotIssue::GetHotCodes(CurIssue, n, kRows[k].Hi, kRows[k].Lo));
        edtCode[size_t(k)]->setCursorPosition(0); // the numbers from the first one on
    }
    QApplication::restoreOverrideCursor();
}

// Disabling keeps the chosen values, so unticking and ticking a row again brings its range back.
void TfrmFltHotCode::chkCodeClick(int row) {
    const bool on = chkCode[size_t(row)]->isChecked();
    cbxMin[size_t(row)]->setEnabled(on);
    cbxMax[size_t(row)]->setEnabled(on);
}

// With 20 draws, hot 1 to 4 and cold 1 to 3 ticked, the text is "LWR:20", "RH:1~4" and "LH:1~3",
// each ended by CR LF. With no row ticked the result is empty, even though a draw count is chosen.
QString TfrmFltHotCode::GetConditionText() {
    QString rows;
    for (int k = 0; k < 3; ++k)
        if (chkCode[size_t(k)]->isChecked())
            rows += RowCode(k) + u':' + cbxMin[size_t(k)]->currentText() + u'~' + cbxMax[size_t(k)]->currentText()
                    + QStringLiteral("\r\n");
    if (rows.isEmpty()) return {};
    return QStringLiteral("LWR:") + cbxIssueCount1->currentText() + QStringLiteral("\r\n") + rows;
}

// Reads the text by fixed positions: the draw count starts at 4, after "LWR:", and in "RH:1~4" the
// minimum is at 3 and the maximum at 5. This works because the counts offered run from 0 to 7 and
// so take one digit; a wider range would need real splitting.
void TfrmFltHotCode::SetConditionText(const QString& text, bool) {
    const QStringList lines = SplitTextLines(TSupFilter::UnpackCondText(text));
    if (lines.isEmpty()) return;
    TCatalogueDialogs::SelectText(cbxIssueCount1, lines.first().mid(4).trimmed());
    // The text names just the ticked rows, so all boxes are cleared first. Ticking one below also
    // enables its combos through chkCodeClick; rows not named keep their old range, disabled.
    for (QCheckBox* b : chkCode) b->setChecked(false);
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        for (int k = 0; k < 3; ++k) {
            if (line.left(2) != RowCode(k)) continue;
            chkCode[size_t(k)]->setChecked(true);
            TCatalogueDialogs::SelectText(cbxMin[size_t(k)], line.mid(3, 1));
            TCatalogueDialogs::SelectText(cbxMax[size_t(k)], line.mid(5, 1));
        }
    }
}

std::unique_ptr<TFilter> TfrmFltHotCode::CreateFilter() { return std::make_unique<THotCodeFilter>(); }

// The assistant's item joins draw count and class name, for example "20期热号". The button works for
// an unticked row too, and the row's two range combos are handed over along with the item.
void TfrmFltHotCode::btnHisFltClick(int row) {
    const QString aide = cbxIssueCount1->currentText() + QStringLiteral("期") + QString::fromUtf8(kRows[row].Name);
    TCatalogueDialogs::AskAssistantRange(windowTitle(), aide, HelpContext, cbxMin[size_t(row)], cbxMax[size_t(row)]);
}

// The dialog lives on the stack for this one edit, so nothing may keep a pointer to it or its
// widgets after the return.
bool THotCodeFilter::EditSettings() {
    TfrmFltHotCode dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
