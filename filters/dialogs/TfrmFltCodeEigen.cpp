/*
 * Edits a filter that matches bets against a feature, such as odd or even, with one class or a
 * wildcard per position. The type combo of the chip frame decides which classes its position lists
 * offer, and cbxTypeChange reloads them whenever the feature changes. A line is the prefix, the
 * feature's name, a colon and the frame's pattern. When a line is read, the feature must be set
 * before the pattern, since the pattern is chosen from that feature's lists.
 */
#include "TfrmFltCodeEigen.h"

#include "TCodeEigenFilter.h"
#include "TfraChipEigen.h"
#include "dv_plugin.h"
#include "unt_CatalogueDialogs.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_LotteryVar.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dv {

using D = TCatalogueDialogs;

// The order must match the table in FeatureItems, which is reached by the index of the name. The
// names are also written into lines, so a renamed feature would no longer match lines made with
// the old name.
QStringList TfrmFltCodeEigen::FeatureNames() {
    return {"数字奇偶特征", "数字质合特征", "数字012路特征", "尾号质合特征", "尾号大小特征", "尾号012路特征", "尾号阴阳特征"};
}

QStringList TfrmFltCodeEigen::FeatureItems(const QString& feature) {
    static const QList<QStringList> items = {
        {"任意", "奇号(01,03...)", "偶号(02,04...)"},
        {"任意", "质号(01,02...)", "合号(04,06...)"},
        {"任意", "0路(03,06...)", "1路(01,04...)", "2路(02,05...)"},
        {"任意", "质尾号(1,2,3,5,7)", "合尾号(0,4,6,8,9)"},
        {"任意", "大尾号(5,6,7,8,9)", "小尾号(0,1,2,3,4)"},
        {"任意", "0路(0,3,6,9)", "1路(1,4,7)", "2路(2,5,8)"},
        {"任意", "阴码(3,4,6,7,0)", "阳码(1,2,5,8,9)"},
    };
    const int i = int(FeatureNames().indexOf(feature));
    // A name not in the list has index -1 and gets an empty list instead of reading outside the
    // table. The third name, for instance, has index 2 and gets four items: the wildcard entry and
    // three remainder classes.
    return i < 0 ? QStringList{} : items[i];
}

TfrmFltCodeEigen::TfrmFltCodeEigen(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFltCodeEigen"));
    setWindowTitle(QStringLiteral("数字特征过滤"));
    HelpContext = help::CodeEigenFilter;
    CheckDuplicates = true;
    btnBatFltAide->setVisible(false); // the type fits no line
    lblInfo->setText(QStringLiteral("注：符合以上条件的投注将被滤除"));

    grpbFilter = new QGroupBox(QStringLiteral("过滤设置(&S)"));
    grpbFilter->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QHBoxLayout(grpbFilter);
    fraChipEigen1 = new TfraChipEigen(grpbFilter);
    fraChipEigen1->InitFrame(CurIssue);
    lay->addWidget(fraChipEigen1);
    auto* side = new QVBoxLayout;
    side->addWidget(D::Label(grpbFilter, QStringLiteral("[过滤操作]")));
    side->addLayout(D::KeepDeleteRow(grpbFilter, rdbKeep, rdbDelete, true));
    side->addWidget(D::Label(grpbFilter, QStringLiteral("符合以上格式的投注")));
    auto* note = D::Label(grpbFilter, QStringLiteral("[过滤说明]\n* 号为通配符，表示任何字符号码均可（匹配）。"));
    note->setWordWrap(true);
    side->addWidget(note);
    side->addStretch();
    btnHisConn = D::Button(grpbFilter, "btnHisConn", QStringLiteral("历史生成"));
    side->addWidget(btnHisConn);
    lay->addLayout(side, 1);
    SetEditor(grpbFilter);

    QComboBox* type = fraChipEigen1->cbxType;
    D::FillCombo(type, FeatureNames());
    // Filling the combo happens before the signal is connected, so the lists of the first feature
    // are loaded by this direct call.
    cbxTypeChange();
    connect(type, &QComboBox::currentIndexChanged, this, &TfrmFltCodeEigen::cbxTypeChange);
    connect(btnHisConn, &QPushButton::clicked, this, &TfrmFltCodeEigen::btnHisConnClick);
}

void TfrmFltCodeEigen::cbxTypeChange() { fraChipEigen1->SetItems(FeatureItems(fraChipEigen1->cbxType->currentText())); }

QString TfrmFltCodeEigen::GetAideText() {
    return fraChipEigen1->cbxType->currentText() + u':' + fraChipEigen1->GetPattern();
}

QString TfrmFltCodeEigen::ControlsToLine() { return D::KeepPrefix(rdbKeep->isChecked()) + GetAideText(); }

// "K-数字奇偶特征:1*0****" sets keep, loses its first two characters, and is then split at the colon,
// index 6, into the feature and "1*0****". A line without a prefix counts as delete. A line
// without a colon sets only keep or delete and leaves feature and pattern alone.
void TfrmFltCodeEigen::LineToControls(const QString& line) {
    rdbDelete->setChecked(true);
    QString s = line;
    if (s.mid(1, 1) == u"-") {
        rdbKeep->setChecked(D::IsKeepLine(s));
        s.remove(0, 2);
    }
    const int colon = int(s.indexOf(u':'));
    if (colon < 0) return;
    QComboBox* type = fraChipEigen1->cbxType;
    {
        // the lists are reset here even when the feature stays the same
        const QSignalBlocker block(type);
        D::SelectText(type, s.left(colon));
    }
    cbxTypeChange();
    // Comes after the lists are reloaded, as a pattern set earlier would be lost with the old
    // items. At most 100 characters are passed on.
    fraChipEigen1->SetPattern(s.mid(colon + 1, 100));
}

std::unique_ptr<TFilter> TfrmFltCodeEigen::CreateFilter() { return std::make_unique<TCodeEigenFilter>(); }

void TfrmFltCodeEigen::btnHisFltClick() { TFltDialogHooks::ShowFltAssistant(windowTitle(), GetAideText(), HelpContext); }

void TfrmFltCodeEigen::btnHisConnClick() {
    // The request carries the name of the feature alone, not the pattern set at the moment.
    D::AddGeneratedLines(*this, DV_COMM_HIS_COND_EIGEN, fraChipEigen1->cbxType->currentText(), HelpContext);
}

bool TCodeEigenFilter::EditSettings() {
    TfrmFltCodeEigen dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
