/*
 * Shows one draw in seven drop-down lists and turns the lists into a bet text and back. A change
 * in a list runs the base class's DoChange, which refreshes the info label and calls the callback.
 * Code that moves several lists at once raises loading_ first, so their index signals are
 * swallowed and one DoChange follows at the end.
 */
#include "TfraLotDsChip.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace dv {
namespace {
QStringList NumItems(int n) {
    QStringList l;
    for (int i = 1; i <= n; ++i) l << QString::asprintf("%02d", i);
    return l;
}
} // namespace

TfraLotDsChip::TfraLotDsChip(QWidget* parent) : TfraChipBase(parent) {
    setObjectName("fraLotDsChip");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    static const char* const kLabels[7] = {"01 前区一", "02 前区二", "03 前区三", "04 前区四",
                                           "05 前区五", "06 后区一", "07 后区二"};
    // Start positions, zero-based: the frame opens on 01 02 03 04 05 + 01 02. They are set before
    // the signal is connected, so building the frame reports no change.
    static const int kDesign[7] = {0, 1, 2, 3, 4, 0, 1};
    for (int i = 0; i < 7; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(kLabels[i]), this), i, 0);
        auto* c = new QComboBox(this);
        c->setObjectName(QStringLiteral("cbxCode%1").arg(i + 1));
        c->addItems(NumItems(i < 5 ? 35 : 12));
        c->setCurrentIndex(kDesign[i]);
        grid->addWidget(c, i, 1);
        cbxCode_[i] = c;
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!loading_) DoChange();
        });
    }
    auto* box = new QGroupBox(QStringLiteral("[号码选择]"), this);
    auto* h = new QHBoxLayout(box);
    h->addWidget(new QLabel(QStringLiteral("全"), box));
    cbxCodeAll_ = new QComboBox(box);
    cbxCodeAll_->setObjectName("cbxCodeAll");
    cbxCodeAll_->addItems(NumItems(35));
    cbxCodeAll_->setCurrentIndex(-1);
    h->addWidget(cbxCodeAll_);
    grid->addWidget(box, 7, 0, 1, 2);
    // activated fires for a user's choice only, and also when the same entry is picked again,
    // which currentIndexChanged would miss.
    connect(cbxCodeAll_, &QComboBox::activated, this, [this](int index) {
        loading_ = true;
        // A number beyond the back zone leaves the back lists as they were.
        for (QComboBox* c : cbxCode_)
            if (index >= 0 && index < c->count()) c->setCurrentIndex(index);
        loading_ = false;
        DoChange();
    });
}

void TfraLotDsChip::InitFrame(const QString& issue) {
    TfraChipBase::InitFrame(issue);
    // The lists are looked up by the object names given in the constructor, so the names and this
    // pattern must change together.
    for (int i = 0; i < 7; ++i)
        if (auto* c = findChild<QComboBox*>(QStringLiteral("cbxCode%1").arg(i + 1))) cbxCode_[i] = c;
}

QString TfraLotDsChip::GetChipText() const {
    QString s;
    for (int i = 0; i < 5; ++i) s += cbxCode_[i]->currentText() + " ";
    return s + "+ " + cbxCode_[5]->currentText() + " " + cbxCode_[6]->currentText();
}

bool TfraLotDsChip::SetChipText(const QString& text) {
    QString t = text;
    t.remove(' ').remove('+');
    loading_ = true;
    // List i reads the two characters at 2 * i: "01 02 03 04 05 + 01 02" shrinks to
    // "01020304050102", and list 5 takes characters 10 and 11, "01".
    for (int i = 0; i < 7 && i < t.size(); ++i) cbxCode_[i]->setCurrentIndex(cbxCode_[i]->findText(t.mid(2 * i, 2)));
    loading_ = false;
    DoChange();
    return !t.isEmpty();
}

} // namespace dv
