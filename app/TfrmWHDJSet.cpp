/*
 * Edits one tail group as a line of the form digits, colon, range, such as "137:1-4". The
 * constructor builds the ten digit boxes and the two range boxes and hands them to the base as its
 * editor. LineToControls and ControlsToLine are the two directions of the same format, so a change
 * to one needs the same change in the other.
 */
#include "TfrmWHDJSet.h"
#include "unt_HelpContext.h"

#include "TfrmFZDJSet.h"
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

TfrmWHDJSet::TfrmWHDJSet(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmWHDJSet"));
    PrepareOverlayDialog(*this, QStringLiteral("尾号叠加投注"));
    HelpContext = help::TailOverlay;
    auto* editor = new QWidget(this);
    auto* v = new QVBoxLayout(editor);
    v->setContentsMargins(0, 0, 0, 0);
    auto* grp = new QGroupBox(QStringLiteral("选择尾号(&T)"), editor);
    grp->setObjectName(QStringLiteral("grpTail"));
    auto* g = new QGridLayout(grp);
    for (int d = 0; d <= 9; ++d) {
        auto* box = new QCheckBox(QString::number(d), grp);
        box->setObjectName(QStringLiteral("chkTail%1").arg(d));
        // Four boxes to a row: digit 7 lands in row 1, column 3, and digit 9 in row 2, column 1.
        g->addWidget(box, d / 4, d % 4);
        chkTail[size_t(d)] = box;
    }
    v->addWidget(grp);
    auto* buttons = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("号码全选"), editor);
    all->setObjectName(QStringLiteral("btnSelectAll"));
    all->setProperty("Tag", 0);
    auto* none = new QPushButton(QStringLiteral("号码全清"), editor);
    none->setObjectName(QStringLiteral("btnClearAll"));
    none->setProperty("Tag", 1);
    connect(all, &QPushButton::clicked, this, [this] { SelectDigits(0); });
    connect(none, &QPushButton::clicked, this, [this] { SelectDigits(1); });
    buttons->addStretch(1);
    buttons->addWidget(all);
    buttons->addWidget(none);
    v->addLayout(buttons);
    v->addWidget(new QLabel(QStringLiteral("以上尾号出现总次数范围："), editor));
    v->addLayout(AddOverlayRange(editor, QStringLiteral("≤尾号个数≤"), 6, 1, 4, cbxMin, cbxMax));
    SetEditor(editor);
}

void TfrmWHDJSet::SelectDigits(int tag) {
    // Tag 0 checks the boxes; any other value clears them.
    for (QCheckBox* box : chkTail) box->setChecked(tag == 0);
}

void TfrmWHDJSet::LineToControls(const QString& line) {
    const qsizetype colon = line.indexOf(u':');
    // Without a colon, or with no digits before it, the line is ignored and the controls keep
    // their state.
    if (colon < 1) return;
    const QString digits = line.left(colon);
    // Captions are single digits, so a plain text search is enough: "137" checks 1, 3 and 7 and
    // unchecks the rest.
    for (QCheckBox* box : chkTail) box->setChecked(digits.contains(box->text().trimmed()));
    ShowOverlayRange(line.mid(colon + 1), cbxMin, cbxMax);
}

QString TfrmWHDJSet::ControlsToLine() {
    QString digits;
    // The boxes are walked from 0 to 9, so the digits come out in rising order whatever the order
    // of the clicks.
    for (QCheckBox* box : chkTail)
        if (box->isChecked()) digits += box->text().trimmed();
    if (digits.isEmpty()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，请先选择尾号！"), this);
        // An empty text stands for no line, after the user has been warned.
        return QString();
    }
    return digits + u':' + cbxMin->currentText() + u'-' + cbxMax->currentText();
}

} // namespace dv
