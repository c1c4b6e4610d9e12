/*
 * Sorts the numbers 1 to 35 into twelve grades and edits a filter on the sum of the grades in a
 * bet. The read-only edits are the only store of the grades: GetAideText writes them out,
 * LineToControls fills them, and the picker moves numbers between grade 0 and one other grade.
 * NormaliseGrades turns whatever the edits hold into a clean split, using bit masks, so that no
 * number is in two grades and none is left out.
 */
#include "TfrmFltCodeGrade2.h"

#include "TCodeGradeFilter.h"
#include "TfraLotFsChip.h"
#include "TfrmSelectBall.h"
#include "unt_AChipFunc_Ltc.h"
#include "unt_CatalogueDialogs.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_ModalSeam.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dv {

namespace {
constexpr uint64_t kAllFront = (uint64_t(1) << 35) - 1; // numbers 1-35 as bits 0-34

// Number n becomes bit n - 1, so "03 05" gives 4 + 16 = 20. Repeated numbers fall on the same bit,
// and those outside 1 to 35 are dropped, which also keeps the shift in range.
uint64_t NumberMask(const QString& text) {
    uint64_t m = 0;
    for (int n : TfraLotFsChip::ReadNumbers(text))
        if (n >= 1 && n <= 35) m |= uint64_t(1) << (n - 1);
    return m;
}

// The way back from NumberMask: 20 gives "03 05", in rising order with two digits each, and an
// empty mask gives an empty text.
QString NumberText(uint64_t mask) {
    QStringList out;
    for (int n = 1; n <= 35; ++n)
        if (mask & (uint64_t(1) << (n - 1))) out << QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
    return out.join(u' ');
}
} // namespace

TfrmFltCodeGrade2::TfrmFltCodeGrade2(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFltCodeGrade2"));
    setWindowTitle(QStringLiteral("frmFltCodeGrade2"));
    HelpContext = help::CodeGradeFilter;
    btnBatFltAide->hide(); // the type has no batch aide

    auto* group = new QGroupBox(QStringLiteral("过滤设置(&S)"));
    group->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QVBoxLayout(group);
    auto* grades = new QGroupBox(QStringLiteral("[号码等级设置]"), group);
    auto* grid = new QGridLayout(grades);
    grid->setVerticalSpacing(3);
    for (int g = 0; g < 12; ++g) {
        const QString caption = g < 10 ? QStringLiteral("等级分= %1 分号码：").arg(g) : QStringLiteral("等级分= %1分号码：").arg(g);
        grid->addWidget(TCatalogueDialogs::Label(grades, caption), g, 0);
        edtCode[size_t(g)] = new QLineEdit(grades);
        edtCode[size_t(g)]->setObjectName(QStringLiteral("edtCode%1").arg(g));
        edtCode[size_t(g)]->setReadOnly(true);
        edtCode[size_t(g)]->setMinimumWidth(300);
        grid->addWidget(edtCode[size_t(g)], g, 1);
        // Grade 0 gets no picker because it takes what the other grades leave; its entry in
        // btnCode stays null.
        if (g == 0) {
            grid->addWidget(TCatalogueDialogs::Label(grades, QStringLiteral("(自动分配)")), g, 2);
            continue;
        }
        btnCode[size_t(g)] = TCatalogueDialogs::Button(grades, "", QStringLiteral("选择号码"));
        btnCode[size_t(g)]->setObjectName(QStringLiteral("btnCode%1").arg(g));
        grid->addWidget(btnCode[size_t(g)], g, 2);
        connect(btnCode[size_t(g)], &QPushButton::clicked, this, [this, g] { btnCodeClick(g); });
    }
    lay->addWidget(grades);

    lay->addLayout(TCatalogueDialogs::KeepDeleteRow(group, rdbKeep, rdbDelete, false, QStringLiteral("[过滤操作]"),
                                                    QStringLiteral("符合条件注")));
    auto* range = new QHBoxLayout;
    const QStringList sums = TCatalogueDialogs::NumberItems(0, 77);
    cbxMin = TCatalogueDialogs::Combo(group, "cbxMin", sums, QStringLiteral("2"));
    cbxMax = TCatalogueDialogs::Combo(group, "cbxMax", sums, QStringLiteral("48"));
    range->addWidget(cbxMin);
    range->addWidget(TCatalogueDialogs::Label(group, QStringLiteral("≤号码等级分和值≤")));
    range->addWidget(cbxMax);
    range->addWidget(TCatalogueDialogs::Label(group, QStringLiteral("(注意：不包括后区)")));
    range->addStretch(1);
    lay->addLayout(range);
    lay->addStretch(1);
    SetEditor(group);
    // With all edits still empty, this puts all 35 numbers into grade 0. It needs the twelve edits
    // to exist.
    NormaliseGrades({});
}

// Grades in the given order claim their numbers first, and those missing from it follow by rising
// number. With the order 3, 1 and the texts "05 06" in grade 3 and "05 07" in grade 1, grade 3
// keeps 05 and 06, grade 1 is left with 07, and grade 0 ends with the other 32.
void TfrmFltCodeGrade2::NormaliseGrades(const QList<int>& order) {
    QList<int> all = order;
    for (int g = 0; g < 12; ++g)
        if (!all.contains(g)) all << g;
    std::array<uint64_t, 12> masks{};
    uint64_t taken = 0;
    for (int g : all) {
        if (g < 0 || g > 11) continue;
        // Only numbers that no earlier grade has claimed are taken, which is what keeps the grades
        // apart.
        masks[size_t(g)] = NumberMask(edtCode[size_t(g)]->text()) & ~taken;
        taken |= masks[size_t(g)];
    }
    uint64_t others = 0;
    for (int g = 1; g < 12; ++g) others |= masks[size_t(g)];
    // Grade 0 is worked out afresh as the remainder, whatever its edit said, so the twelve masks
    // together cover all 35 numbers.
    masks[0] = kAllFront & ~others;
    for (int g = 0; g < 12; ++g) ShowGrade(g, NumberText(masks[size_t(g)]));
}

void TfrmFltCodeGrade2::ShowGrade(int grade, const QString& numbers) {
    QLineEdit* e = edtCode[size_t(grade)];
    e->setText(numbers);
    e->setCursorPosition(0); // a long grade from its first number on, all of it in the hint
    e->setToolTip(numbers);
}

// The picker offers only the numbers of grade 0 and of this grade, so none can be taken from a
// third one. With "01 02 04" in grade 0 and "03" here, picking 02 and 03 leaves "01 04" in grade
// 0. Both edits are written together, so the split stays whole without NormaliseGrades; a
// cancelled picker changes neither.
void TfrmFltCodeGrade2::btnCodeClick(int grade) {
    if (grade < 1 || grade > 11) return;
    QString pool;
    TAChipFuncLtc::UnionNumStr(edtCode[0]->text(), edtCode[size_t(grade)]->text(), pool);
    TfrmSelectBall picker(this);
    picker.SetZone(0);
    picker.SetEnabledBalls(pool, true);
    picker.SetSelected(edtCode[size_t(grade)]->text());
    if (TModalSeam::Exec(&picker) != QDialog::Accepted) return;
    const QString picked = picker.GetSelected();
    QString rest;
    TAChipFuncLtc::DiffNumStr(pool, picked, rest);
    ShowGrade(grade, picked);
    ShowGrade(0, rest);
}

// All twelve grades are written, empty ones as "5=" for example. Commas can part the grades
// because the numbers inside one are parted by spaces.
QString TfrmFltCodeGrade2::GetAideText() {
    QStringList items;
    for (int g = 0; g < 12; ++g) items << QStringLiteral("%1=").arg(g) + edtCode[size_t(g)]->text();
    return items.join(u',');
}

QString TfrmFltCodeGrade2::ControlsToLine() {
    if (!CheckRange(cbxMin->currentText().toInt(), cbxMax->currentText().toInt(), true)) return {};
    return (rdbDelete->isChecked() ? QStringLiteral("D-") : QStringLiteral("K-")) + GetAideText() + u'|'
           + cbxMin->currentText() + u'-' + cbxMax->currentText();
}

// In "D-0=01 02,1=03|2-48" the text after the bar gives 2 and 48, and the text before it, less its
// first two characters, gives the grades. Looking for the dash only behind the bar keeps the one
// in the prefix out of the way.
void TfrmFltCodeGrade2::LineToControls(const QString& line) {
    const int bar = int(line.indexOf(u'|'));
    const QString range = bar < 0 ? QString() : line.mid(bar + 1);
    const int dash = int(range.indexOf(u'-'));
    TCatalogueDialogs::SelectText(cbxMin, (dash < 0 ? range : range.left(dash)).trimmed());
    TCatalogueDialogs::SelectText(cbxMax, dash < 0 ? QString() : range.mid(dash + 1, 10).trimmed());
    // the filter deletes for "D-" and "d-", keeps for any other letter
    const bool del = !line.isEmpty() && (line[0] == u'D' || line[0] == u'd');
    rdbDelete->setChecked(del);
    rdbKeep->setChecked(!del);
    QList<int> order;
    for (const QString& part : (bar < 0 ? line : line.left(bar)).mid(2).split(u',')) {
        const QString item = part.trimmed();
        const int eq = int(item.indexOf(u'='));
        if (item.isEmpty() || eq < 0) continue;
        bool ok = false;
        const int g = item.left(eq).toInt(&ok);
        // Comparing with the plain spelling of the number refuses forms that toInt would accept,
        // such as "03" or "+3".
        if (!ok || g < 0 || g > 11 || item.left(eq) != QString::number(g)) continue; // no edit of that name
        edtCode[size_t(g)]->setText(item.mid(eq + 1));
        order << g;
    }
    // The texts were stored as they stood in the line. Now the grade named first keeps a number
    // that several name, and grade 0 is filled up.
    NormaliseGrades(order);
}

std::unique_ptr<TFilter> TfrmFltCodeGrade2::CreateFilter() { return std::make_unique<TCodeGradeFilter>(); }

void TfrmFltCodeGrade2::btnHisFltClick() {
    TCatalogueDialogs::AskAssistantRange(windowTitle(), GetAideText(), HelpContext, cbxMin, cbxMax);
}

bool TCodeGradeFilter::EditSettings() {
    TfrmFltCodeGrade2 dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
