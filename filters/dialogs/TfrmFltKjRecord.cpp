/*
 * Offers five tick boxes, for 5 down to 1 front numbers shared with a past draw, and stores the
 * ticked ones as short codes. Box index i stands for 5 - i shared numbers, and the constructor,
 * the writer and the reader all rely on that same mapping.
 */
#include "TfrmFltKjRecord.h"

#include "TKjRecFilter.h"
#include "unt_HelpContext.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace dv {

TfrmFltKjRecord::TfrmFltKjRecord(QWidget* parent) : TfrmFltKjBase(parent) {
    setObjectName(QStringLiteral("frmFltKjRecord"));
    setWindowTitle(QStringLiteral("开奖记录过滤"));
    HelpContext = help::KjRecFilter;
    auto* group = new QGroupBox(QStringLiteral("过滤设置(&S)"));
    group->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QVBoxLayout(group);
    for (int i = 0; i < 5; ++i) {
        const int hits = 5 - i;
        QString wins;
        // Lists the results a box covers, with 2, 1 and 0 back numbers: for 5 hits the caption
        // ends in "5+2,5+1,5+0".
        for (int b = 2; b >= 0; --b) wins += QStringLiteral("%1%2+%3").arg(b < 2 ? QStringLiteral(",") : QString()).arg(hits).arg(b);
        chkDis[size_t(i)] = new QCheckBox(QStringLiteral("滤除与任一开奖结果中%1个前区号码的投注结果（%2）").arg(hits).arg(wins), group);
        chkDis[size_t(i)]->setObjectName(QStringLiteral("chkDis%1").arg(i + 1));
        lay->addWidget(chkDis[size_t(i)]);
    }
    lay->addStretch(1);
    SetEditor(group);
}

// Ticking the first and third box gives "D5;D3;"; no tick gives an empty text.
QString TfrmFltKjRecord::GetConditionText() {
    QString text;
    for (int i = 0; i < 5; ++i)
        if (chkDis[size_t(i)]->isChecked()) text += QStringLiteral("D%1;").arg(5 - i);
    return text;
}

// A plain search is enough because the numbers have one digit, so no code can be the start of
// another. An empty text clears all boxes.
void TfrmFltKjRecord::SetConditionText(const QString& text, bool) {
    for (int i = 0; i < 5; ++i) chkDis[size_t(i)]->setChecked(text.contains(QStringLiteral("D%1").arg(5 - i)));
}

std::unique_ptr<TFilter> TfrmFltKjRecord::CreateFilter() { return std::make_unique<TKjRecFilter>(); }

bool TKjRecFilter::EditSettings() {
    TfrmFltKjRecord dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
