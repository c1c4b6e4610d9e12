/*
 * Holds a tens and a units list for each of seven positions and converts them to and from a
 * pattern laid out like a bet text. InitFrame fills FTens and FUnits by object name, and the other
 * methods rely on that. Two further lists copy their index to a whole column when the user picks
 * from them; data does not flow back from the positions to them. Each position list that changes
 * calls DoChange, so a column change may notify several times.
 */
#include "TfraLotDsChip2.h"

#include "unt_CatalogueDialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace dv {

using D = TCatalogueDialogs;

namespace {
// The star comes first, so index 0 means any digit and digit d sits at index d + 1.
QStringList digits(int to) { return QStringList{QStringLiteral("*")} + D::NumberItems(0, to); }
QString text(const QComboBox* c) { return c ? c->currentText() : QString(); }
} // namespace

TfraLotDsChip2::TfraLotDsChip2(QWidget* parent) : TfraChipBase(parent) {
    setObjectName(QStringLiteral("fraChip"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->addWidget(D::Label(this, QStringLiteral("[号码选择]")), 0, 0);
    grid->addWidget(D::Label(this, QStringLiteral("十位")), 0, 1, Qt::AlignCenter);
    grid->addWidget(D::Label(this, QStringLiteral("个位")), 0, 2, Qt::AlignCenter);
    static const char* const names[7] = {"前区一", "前区二", "前区三", "前区四", "前区五", "后区一", "后区二"};
    for (int i = 1; i <= 7; ++i) {
        grid->addWidget(D::Label(this, QStringLiteral("%1 %2").arg(i, 2, 10, QChar(u'0')).arg(QString::fromUtf8(names[i - 1]))),
                        i, 0);
        // Tens go up to 3 in front and 1 in back, so the back lists are shorter than the list for
        // all.
        auto* tens = D::Combo(this, "", digits(i <= 5 ? 3 : 1));
        tens->setObjectName(QStringLiteral("cbxCode%1").arg(i));
        auto* units = D::Combo(this, "", digits(9));
        units->setObjectName(QStringLiteral("cbxCodeGw%1").arg(i));
        grid->addWidget(tens, i, 1);
        grid->addWidget(units, i, 2);
        connect(tens, &QComboBox::currentIndexChanged, this, [this] { DoChange(); });
        connect(units, &QComboBox::currentIndexChanged, this, [this] { DoChange(); });
    }
    grid->addWidget(D::Label(this, QStringLiteral("全部")), 8, 0);
    cbxCodeAll = D::Combo(this, "cbxCodeAll", digits(3));
    cbxCodeGwAll = D::Combo(this, "cbxCodeGwAll", digits(9));
    grid->addWidget(cbxCodeAll, 8, 1);
    grid->addWidget(cbxCodeGwAll, 8, 2);
    grid->setColumnStretch(3, 1);
    // the user's choice only: setting the frame's text leaves the "all" combos alone
    connect(cbxCodeAll, &QComboBox::activated, this, [this] { cbxCodeAllChange(); });
    connect(cbxCodeGwAll, &QComboBox::activated, this, [this] { cbxCodeGwAllChange(); });
    // Called after all lists exist, because it finds them by name.
    TfraLotDsChip2::InitFrame(QString());
}

void TfraLotDsChip2::InitFrame(const QString& issue) {
    TfraChipBase::InitFrame(issue);
    for (int i = 1; i <= 7; ++i) {
        FTens[i - 1] = findChild<QComboBox*>(QStringLiteral("cbxCode%1").arg(i));
        FUnits[i - 1] = findChild<QComboBox*>(QStringLiteral("cbxCodeGw%1").arg(i));
    }
}

QString TfraLotDsChip2::GetChipText() const {
    QString s;
    // Five groups of three characters, then "+ " and two pairs with a blank between, make 22
    // characters as long as every list has a selection.
    for (int i = 0; i < 5; ++i) s += text(FTens[i]) + text(FUnits[i]) + u' ';
    s += QStringLiteral("+ ") + text(FTens[5]) + text(FUnits[5]) + u' ' + text(FTens[6]) + text(FUnits[6]);
    return s;
}

bool TfraLotDsChip2::SetChipText(const QString& chipText) {
    QString t = chipText;
    // *3 ** ** ** *8 + ** ** shrinks to 14 characters, two per position; position 5 then reads
    // indexes 8 and 9, the star and the 8.
    t.remove(u' ').remove(u'+');
    for (int i = 1; i <= 7 && i <= t.size(); ++i) {
        D::SelectText(FTens[i - 1], t.mid(2 * i - 2, 1));
        D::SelectText(FUnits[i - 1], t.mid(2 * i - 1, 1));
    }
    return true;
}

void TfraLotDsChip2::cbxCodeAllChange() {
    const int index = cbxCodeAll->currentIndex();
    // Tens digit 3 has index 4; a back list with only *, 0 and 1 lacks it and falls back to the
    // star.
    for (QComboBox* c : FTens) c->setCurrentIndex(index < c->count() ? index : 0);
}

void TfraLotDsChip2::cbxCodeGwAllChange() {
    const int index = cbxCodeGwAll->currentIndex();
    for (QComboBox* c : FUnits) c->setCurrentIndex(index < c->count() ? index : 0);
}

void TfraLotDsChip2::ResetAll() {
    cbxCodeAll->setCurrentIndex(0);
    cbxCodeGwAll->setCurrentIndex(0);
    // Setting an index by code does not emit activated, so the columns have to be reset by direct
    // calls.
    cbxCodeAllChange();
    cbxCodeGwAllChange();
}

} // namespace dv
