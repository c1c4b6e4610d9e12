/*
 * Translates between seven position lists and a pattern string with one character per position.
 * The feature chosen in cbxType decides the coding, so it has to be selected, and the lists filled
 * through SetItems, before SetPattern is called. A user's choice in a position list is passed on
 * through DoChange. The type list is not connected here.
 */
#include "TfraChipEigen.h"

#include "unt_CatalogueDialogs.h"
#include "unt_LotFunc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace dv {

using D = TCatalogueDialogs;

namespace {
bool threeClasses(int id) { return id == 73 || id == 76; }
} // namespace

TfraChipEigen::TfraChipEigen(QWidget* parent) : TfraChipBase(parent) {
    setObjectName(QStringLiteral("fraChipEigen1"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->addWidget(D::Label(this, QStringLiteral("过滤类型：")), 0, 0);
    cbxType = D::Combo(this, "cbxType", {});
    grid->addWidget(cbxType, 0, 1);
    static const char* const names[7] = {"前区一", "前区二", "前区三", "前区四", "前区五", "后区一", "后区二"};
    for (int i = 1; i <= 7; ++i) {
        grid->addWidget(D::Label(this, QStringLiteral("%1 %2").arg(i, 2, 10, QChar(u'0')).arg(QString::fromUtf8(names[i - 1]))),
                        i, 0);
        auto* c = D::Combo(this, "", {});
        // InitFrame finds the list by this name, so both places must use the same one.
        c->setObjectName(QStringLiteral("cbxChip%1").arg(i));
        c->setMinimumWidth(150);
        grid->addWidget(c, i, 1);
        connect(c, &QComboBox::currentIndexChanged, this, [this] { DoChange(); });
    }
    grid->setColumnStretch(2, 1);
    // Runs last because it looks up the lists created above; the class is named since virtual
    // dispatch in a constructor would not reach a derived override anyway.
    TfraChipEigen::InitFrame(QString());
}

void TfraChipEigen::InitFrame(const QString& issue) {
    TfraChipBase::InitFrame(issue);
    for (int i = 1; i <= 7; ++i) FChips[i - 1] = findChild<QComboBox*>(QStringLiteral("cbxChip%1").arg(i));
}

void TfraChipEigen::SetItems(const QStringList& items) {
    for (QComboBox* c : FChips) D::FillCombo(c, items);
}

// An id outside 71-77 becomes -1, which GetPattern and SetPattern then code as two classes.
int TfraChipEigen::FeatureId() const {
    const int id = TLotFunc::GetIndexID(cbxType->currentText());
    return id >= 71 && id <= 77 ? id : -1;
}

QString TfraChipEigen::GetPattern() const {
    const bool three = threeClasses(FeatureId());
    QString p;
    for (QComboBox* c : FChips) {
        // Hidden lists add no character, so the pattern is shorter than seven when some are
        // hidden.
        if (c->isHidden()) continue;
        const int i = c->currentIndex();
        if (i <= 0) p += u'*'; // no selection reads as any
        else if (three) p += i == 1 ? u'0' : i == 2 ? u'1' : u'2';
        else p += i == 1 ? u'1' : u'0';
    }
    return p;
}

void TfraChipEigen::SetPattern(const QString& pattern) {
    const bool three = threeClasses(FeatureId());
    for (int i = 0; i < 7 && i < pattern.size(); ++i) {
        const QChar ch = pattern[i];
        int index = 0;
        if (ch == u'*') index = 0;
        else if (three) index = ch == u'0' ? 1 : ch == u'1' ? 2 : 3;
        else index = ch == u'1' ? 1 : 2;
        // A class the list does not hold clears the selection, and GetPattern then reads that as
        // any.
        FChips[i]->setCurrentIndex(index < FChips[i]->count() ? index : -1);
    }
}

} // namespace dv
