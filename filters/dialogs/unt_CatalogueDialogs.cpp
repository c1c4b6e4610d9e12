#include "unt_CatalogueDialogs.h"

#include "TfrmHisCondBase.h"
#include "TfrmSupFltBase.h"
#include "unt_Filter_Base.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace dv {

bool TCatalogueDialogs::ParseAssistantRange(const QString& answer, int32_t& min, int32_t& max) {
    const int p = int(answer.indexOf(u'~'));
    if (p < 1) return false;
    return ParseInt32(answer.left(p), min) && ParseInt32(answer.mid(p + 1, 100), max);
}

bool TCatalogueDialogs::AddGeneratedLines(TfrmSupFltBase& dialog, int code, const QString& initText, int helpContext) {
    QString lines;
    if (!TfrmHisCondBase::RunHisCondForm(code, initText, helpContext, lines) || lines.trimmed().isEmpty()) return false;
    dialog.AddCondLines(lines);
    return true;
}

void TCatalogueDialogs::FillCombo(QComboBox* combo, const QStringList& items, const QString& selected) {
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(selected.isNull() ? (items.isEmpty() ? -1 : 0) : int(items.indexOf(selected)));
}

void TCatalogueDialogs::SelectText(QComboBox* combo, const QString& text) { combo->setCurrentIndex(combo->findText(text)); }

QStringList TCatalogueDialogs::NumberItems(int from, int to, bool twoDigits) {
    QStringList out;
    for (int v = from; v <= to; ++v) out << (twoDigits ? QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')) : QString::number(v));
    return out;
}

QComboBox* TCatalogueDialogs::Combo(QWidget* parent, const char* name, const QStringList& items, const QString& selected) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    FillCombo(c, items, selected);
    return c;
}

QPushButton* TCatalogueDialogs::Button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QRadioButton* TCatalogueDialogs::Radio(QWidget* parent, const char* name, const QString& text) {
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

QLabel* TCatalogueDialogs::Label(QWidget* parent, const QString& text, const char* name) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace dv
