/*
 * Builds a three-page dialog that reduces the current bet result by random choice, by range or
 * count, or by deleting rows. The start button gathers the widgets into one parameter object and
 * lets TRandSelectFunc::Run work on the shared result stream; afterwards the main window's list is
 * refreshed, or the field at fault gets the focus. Widget object names matter beyond lookup: they
 * are the keys of the saved settings and the way a refused run names its field. Settings are read
 * at the end of construction and written whenever the dialog finishes.
 */
#include "TfrmRandSelect.h"
#include "unt_HelpContext.h"
#include "unt_SmartChip.h"

#include "TfrmMainBase.h"
#include "TfrmProgress.h"
#include "unt_ChipStream.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_ResultTools.h"
#include "unt_ShareFunc.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dv {
namespace {
// Section of the settings file shared by LoadSettings and SaveSettings; both must use the same
// one.
const char* const kSection = "frmRandSelect";

// The name given here is also the settings key and what btnStartClick searches for, so renaming a
// field loses its saved value. The pattern also accepts an empty field, so users of the text must
// expect one.
QLineEdit* NumEdit(QWidget* parent, const char* name, const char* text) {
    auto* e = new QLineEdit(QString::fromLatin1(text), parent);
    e->setObjectName(QString::fromLatin1(name));
    // Digits only, as the key filter of the other number edits.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    e->setMaximumWidth(80);
    return e;
}
// Radio buttons with the same parent exclude each other in Qt. The parent passed here therefore
// decides the group: the money choice, the scope choice and the custom page are three independent
// ones.
QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}
} // namespace

// The order of the addTab calls fixes the page numbers 0, 1 and 2. These go to Run as Page and
// into the settings as an index, so a new page in between would change the meaning of both.
TfrmRandSelect::TfrmRandSelect(TfrmMainBase* main, QWidget* parent) : TfrmBase(parent), main_(main) {
    setObjectName("frmRandSelect");
    setWindowTitle(QStringLiteral("自由选注"));
    setProperty("HelpContext", help::RandSelect);
    auto* v = new QVBoxLayout(this);
    pageType = new QTabWidget(this);
    pageType->setObjectName("pageType");
    v->addWidget(pageType);

    // random
    auto* p1 = new QWidget(pageType);
    auto* v1 = new QVBoxLayout(p1);
    auto* gMoney = new QGroupBox(QStringLiteral("投注总金额(&M)"), p1);
    auto* gm = new QGridLayout(gMoney);
    rdbMoneyNoLimit = Radio(gMoney, "rdbMoneyNoLimit", QStringLiteral("不限制投注金额"));
    rdbMoneyLimit = Radio(gMoney, "rdbMoneyLimit", QStringLiteral("限定投注金额为"));
    rdbMoneyLimit->setChecked(true);
    edtMoney1 = NumEdit(gMoney, "edtMoney1", "2000");
    gm->addWidget(rdbMoneyNoLimit, 0, 0, 1, 3);
    gm->addWidget(rdbMoneyLimit, 1, 0);
    gm->addWidget(edtMoney1, 1, 1);
    gm->addWidget(new QLabel(QStringLiteral("元"), gMoney), 1, 2);
    // Connected after the button was checked, so no signal came for that; the edit is enabled from
    // the start and already agrees with it.
    connect(rdbMoneyLimit, &QRadioButton::toggled, edtMoney1, &QWidget::setEnabled);
    v1->addWidget(gMoney);
    auto* gScope = new QGroupBox(QStringLiteral("选注范围(&S)"), p1);
    auto* gs = new QVBoxLayout(gScope);
    rdbAll = Radio(gScope, "rdbAll", QStringLiteral("从所有投注结果中随机选择"));
    rdbJiShu = Radio(gScope, "rdbJiShu", QStringLiteral("从所有奇数序号投注结果中选择"));
    rdbOuShu = Radio(gScope, "rdbOuShu", QStringLiteral("从所有偶数序号投注结果中选择"));
    rdbEquality = Radio(gScope, "rdbEquality", QStringLiteral("从所有投注结果中均匀选择"));
    rdbAll->setChecked(true);
    for (QRadioButton* r : {rdbAll, rdbJiShu, rdbOuShu, rdbEquality}) gs->addWidget(r);
    v1->addWidget(gScope);
    v1->addStretch();
    pageType->addTab(p1, QStringLiteral(" 随机选注 "));

    // custom
    auto* p2 = new QWidget(pageType);
    auto* g2 = new QGridLayout(p2);
    rdbFromTo = Radio(p2, "rdbFromTo", QStringLiteral("选择第"));
    rdbFromTo->setChecked(true);
    edtFromID = NumEdit(p2, "edtFromID", "1");
    edtToID = NumEdit(p2, "edtToID", "1");
    g2->addWidget(rdbFromTo, 0, 0);
    g2->addWidget(edtFromID, 0, 1);
    g2->addWidget(new QLabel(QStringLiteral("至第"), p2), 0, 2);
    g2->addWidget(edtToID, 0, 3);
    g2->addWidget(new QLabel(QStringLiteral("注"), p2), 0, 4);
    rdbChipCount = Radio(p2, "rdbChipCount", QStringLiteral("选择单个注数为："));
    edtChipCountMin = NumEdit(p2, "edtChipCountMin", "1");
    edtChipCountMax = NumEdit(p2, "edtChipCountMax", "999");
    g2->addWidget(rdbChipCount, 1, 0);
    g2->addWidget(edtChipCountMin, 1, 1);
    g2->addWidget(new QLabel(QStringLiteral("至"), p2), 1, 2);
    g2->addWidget(edtChipCountMax, 1, 3);
    g2->addWidget(new QLabel(QStringLiteral("的注"), p2), 1, 4);
    g2->setRowStretch(2, 1);
    pageType->addTab(p2, QStringLiteral(" 自定义选注 "));

    // delete rows
    auto* p3 = new QWidget(pageType);
    auto* v3 = new QVBoxLayout(p3);
    auto* gDel = new QGroupBox(QStringLiteral("删除指定行数"), p3);
    auto* gd = new QGridLayout(gDel);
    gd->addWidget(new QLabel(QStringLiteral("删除指定第"), gDel), 0, 0);
    edtRowID = NumEdit(gDel, "edtRowID", "1");
    gd->addWidget(edtRowID, 0, 1);
    gd->addWidget(new QLabel(QStringLiteral("行"), gDel), 0, 2);
    lstRows = new QListWidget(gDel);
    lstRows->setObjectName("lstRows");
    lstRows->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Spans three rows and three columns, which leaves column 3 for the buttons, one beside each
    // row.
    gd->addWidget(lstRows, 1, 0, 3, 3);
    auto* bAdd = new QPushButton(QStringLiteral("添加"), gDel);
    auto* bDel = new QPushButton(QStringLiteral("删除"), gDel);
    auto* bClr = new QPushButton(QStringLiteral("清空"), gDel);
    bAdd->setObjectName("btnAddRow");
    bDel->setObjectName("btnDelRow");
    bClr->setObjectName("btnClearRows");
    gd->addWidget(bAdd, 1, 3);
    gd->addWidget(bDel, 2, 3);
    gd->addWidget(bClr, 3, 3);
    v3->addWidget(gDel);
    pageType->addTab(p3, QStringLiteral("自定义过滤"));
    connect(bAdd, &QPushButton::clicked, this, [this] { AddRow(); });
    // Deleting an item also takes it out of the list widget. selectedItems() returns its own list
    // of pointers, so the loop is not disturbed by the shrinking selection.
    connect(bDel, &QPushButton::clicked, this, [this] { qDeleteAll(lstRows->selectedItems()); });
    connect(bClr, &QPushButton::clicked, lstRows, &QListWidget::clear);

    auto* bh = new QHBoxLayout;
    bh->addStretch();
    auto* bStart = new QPushButton(QStringLiteral("开始选注"), this);
    bStart->setObjectName("btnStart");
    bStart->setDefault(true);
    auto* bClose = new QPushButton(QStringLiteral("关 闭"), this);
    auto* bHelp = new QPushButton(QStringLiteral("帮 助"), this);
    bHelp->setObjectName("btnHelp");
    bh->addWidget(bStart);
    bh->addWidget(bClose);
    bh->addWidget(bHelp);
    v->addLayout(bh);
    connect(bStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
    // reject() leads to done(), so closing also stores the settings.
    connect(bClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(bHelp, &QPushButton::clicked, this, [] { TLotControl::ShowHelp(help::RandSelect); });
    // Comes last because it reads and sets widgets of all pages.
    LoadSettings();
    resize(460, 340);
}

// The row texts go through AddRowNumber together with the new entry, and the list is then rebuilt
// from what it leaves in rows. Rebuilding drops the selection.
void TfrmRandSelect::AddRow() {
    QStringList rows;
    for (int i = 0; i < lstRows->count(); ++i) rows << lstRows->item(i)->text();
    TRandSelectFunc::AddRowNumber(rows, edtRowID->text());
    lstRows->clear();
    lstRows->addItems(rows);
}

// Collects the values of all pages, whichever is open; Page tells Run which of them apply. Numbers
// are passed as the typed text, unconverted, so judging them is left to Run.
TRandSelectParams TfrmRandSelect::Params() const {
    TRandSelectParams p;
    p.Page = pageType->currentIndex();
    p.MoneyLimit = rdbMoneyLimit->isChecked();
    p.Money = edtMoney1->text();
    // All is the fallback when none of the other three is checked, so the scope always has a
    // value.
    p.Scope = rdbJiShu->isChecked() ? TRandSelectParams::Odd
              : rdbOuShu->isChecked() ? TRandSelectParams::Even
              : rdbEquality->isChecked() ? TRandSelectParams::Spread
                                         : TRandSelectParams::All;
    p.FromTo = rdbFromTo->isChecked();
    p.FromID = edtFromID->text();
    p.ToID = edtToID->text();
    p.CountMin = edtChipCountMin->text();
    p.CountMax = edtChipCountMax->text();
    for (int i = 0; i < lstRows->count(); ++i) p.Rows << lstRows->item(i)->text();
    return p;
}

// With no result to cut down it returns false without a message. A refusal shows the warning from
// Run, while success refreshes the list first and then reports the counts before and after.
bool TfrmRandSelect::btnStartClick() {
    TChipStream* s = TResultTools::Result();
    if (!s) return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TfrmProgress& progress = *TfrmProgress::Instance();
    progress.SetAnimate(true);
    // The undo step is passed as a callback, so Run decides when, and whether, it is taken.
    // Params() is evaluated before Run starts, so later changes to the widgets do not affect it.
    const TRandSelectOutcome out = TRandSelectFunc::Run(*s, Params(), progress, [] { TResultTools::SaveUndoStep(); });
    // The progress window and the wait cursor are put away before either outcome is handled, so
    // the message boxes below appear with the normal pointer.
    progress.SetAnimate(false);
    progress.close();
    QApplication::restoreOverrideCursor();
    if (!out.Done) {
        // FocusEdit carries an object name, which must match one given in the constructor;
        // selecting the text lets the user type over it at once.
        if (auto* e = findChild<QLineEdit*>(out.FocusEdit)) {
            e->setFocus();
            e->selectAll();
        }
        TShareFunc::ShowWarningBox(out.Warning, this);
        return false;
    }
    TResultTools::ShowResultPage(main_, 1, true);
    TShareFunc::ShowInfoBox(TRandSelectFunc::ReportText(out.Before, out.After), this);
    return true;
}

// Without a settings file the values from the constructor stay.
void TfrmRandSelect::LoadSettings() {
    if (!::IniFile) return;
    TExtIniFile& ini = *::IniFile;
    // With nothing saved the dialog opens on index 2, the page for deleting rows.
    pageType->setCurrentIndex(ini.ReadInteger(kSection, "pageType", 2));
    for (QRadioButton* r : findChildren<QRadioButton*>()) {
        const bool def = r->isChecked();
        // Only a true value is applied: checking one button clears the others of its group,
        // whereas clearing one directly would leave the choice open. If rdbAll was saved as false
        // and rdbOuShu as true, rdbAll is passed over and then cleared when rdbOuShu is checked.
        if (ini.ReadBool(kSection, r->objectName(), def)) r->setChecked(true);
    }
    // Brings the edit in line with the loaded choice even if the button never changed state and so
    // sent no signal.
    edtMoney1->setEnabled(rdbMoneyLimit->isChecked());
    // The present text is the default, so a field without a saved value keeps its starting number,
    // such as 2000 for the money.
    for (QLineEdit* e : {edtMoney1, edtFromID, edtToID, edtChipCountMin, edtChipCountMax})
        e->setText(ini.ReadString(kSection, e->objectName(), e->text()));
}

void TfrmRandSelect::SaveSettings() {
    if (!::IniFile) return;
    TExtIniFile& ini = *::IniFile;
    ini.WriteInteger(kSection, "pageType", pageType->currentIndex());
    // Stores the unchecked buttons as well, so that an old true of a button no longer chosen is
    // overwritten.
    for (QRadioButton* r : findChildren<QRadioButton*>()) ini.WriteBool(kSection, r->objectName(), r->isChecked());
    for (QLineEdit* e : {edtMoney1, edtFromID, edtToID, edtChipCountMin, edtChipCountMax})
        ini.WriteString(kSection, e->objectName(), e->text());
}

// accept(), reject() and closing a visible dialog all pass through here, which makes it the one
// place to save.
void TfrmRandSelect::done(int r) {
    SaveSettings();
    TfrmBase::done(r);
}

} // namespace dv
