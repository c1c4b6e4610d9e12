/*
 * Lets the user tick bet-count classes and give each one a range of hits and a range of
 * tolerances, then hands the ticked classes over as a list. The constructor builds one grid row
 * per class, and the widgets themselves are the only store: GetShotSets, SaveText and LoadText
 * work directly on them. The text from ClassHint ties these together, since it labels a class in
 * the file, finds it again on loading and is cut into the bet-count limits. Loading does not check
 * the values, so a bad one surfaces when OK runs GetShotSets.
 */
#include "TfrmSupFltShotSet.h"

#include "unt_CatalogueDialogs.h"
#include "unt_Filter_Base.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"
#include "unt_TextFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dv {
namespace {
// Entry i of this table and of kHints describes class i + 1, so both must keep the same order.
const char* const kCaptions[TfrmSupFltShotSet::kClasses] = {
    "单注推荐投注",        "2-16 注复式推荐",      "17-32 注复式推荐",    "33-64 注复式推荐",
    "65-128 注复式推荐",   "129-256 注复式推荐",   "257-512 注复式推荐",  "513-1024 注复式推荐",
    "1025-4096 注复式推荐", "4097-10000 注复式推荐", "1万-5万 注复式推荐", "5万以上 注复式推荐"};
// These texts are data as well as tooltips: after a change to one, files saved earlier no longer
// match that class.
const char* const kHints[TfrmSupFltShotSet::kClasses] = {"1-1",      "2-16",      "17-32",      "33-64",
                                                          "65-128",   "129-256",   "257-512",    "513-1024",
                                                          "1025-4096", "4097-10000", "10000-50000", "50000-99999999"};

QString rangeMessage() { return QStringLiteral("对不起，最小范围值不能最大范围值，请重新设置！"); }
} // namespace

// Classes are numbered from 1 while the array starts at 0, so class 2 gives kHints[1], "2-16". A
// number outside 1 to 12 gives a null string.
QString TfrmSupFltShotSet::ClassHint(int sizeClass) {
    return (sizeClass >= 1 && sizeClass <= kClasses) ? QString::fromLatin1(kHints[sizeClass - 1]) : QString();
}

TfrmSupFltShotSet::TfrmSupFltShotSet(QWidget* parent) : TfrmFileBase(parent) {
    setObjectName(QStringLiteral("frmSupFltShotSet"));
    setWindowTitle(QStringLiteral("媒体命中范围批量设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    grpSet = new QGroupBox(QStringLiteral("条件范围设置(&S)"), this);
    grpSet->setObjectName(QStringLiteral("grpSet"));
    auto* grid = new QGridLayout(grpSet);
    const QStringList items = TCatalogueDialogs::NumberItems(0, 7);
    for (int i = 0; i < kClasses; ++i) {
        const int n = i + 1;
        const TChipShotSet d = TMediaFiles::DefaultShotSet(n);
        auto* chk = new QCheckBox(QString::fromUtf8(kCaptions[i]), grpSet);
        chk->setObjectName(QStringLiteral("chkChipCount%1").arg(n));
        chk->setToolTip(QString::fromLatin1(kHints[i]));
        chkChipCount[size_t(i)] = chk;
        // Called only within this pass of the loop, so capturing n by reference holds. A default
        // outside 0 to 7 would leave the list without a selection.
        auto combo = [&](const char* base, int value) {
            QComboBox* c = TCatalogueDialogs::Combo(grpSet, "", items, QString::number(value));
            c->setObjectName(QString::fromLatin1(base) + QString::number(n));
            return c;
        };
        cbxShotMin[size_t(i)] = combo("cbxShotMin", d.HitMin);
        cbxShotMax[size_t(i)] = combo("cbxShotMax", d.HitMax);
        cbxErrMin[size_t(i)] = combo("cbxErrMin", d.TolMin);
        cbxErrMax[size_t(i)] = combo("cbxErrMax", d.TolMax);
        int col = 0;
        grid->addWidget(chk, i, col++);
        grid->addWidget(cbxShotMin[size_t(i)], i, col++);
        grid->addWidget(new QLabel(QStringLiteral("≤命中场数≤"), grpSet), i, col++);
        grid->addWidget(cbxShotMax[size_t(i)], i, col++);
        grid->addItem(new QSpacerItem(16, 1), i, col++);
        grid->addWidget(cbxErrMin[size_t(i)], i, col++);
        grid->addWidget(new QLabel(QStringLiteral("≤容错场数≤"), grpSet), i, col++);
        grid->addWidget(cbxErrMax[size_t(i)], i, col++);
        connect(chk, &QCheckBox::toggled, this, [this, i] { UpdateEnabled(i); });
        // A new box starts unchecked and has emitted no toggled signal, so the row's lists must be
        // disabled here once.
        UpdateEnabled(i);
    }
    rdbSelected = TCatalogueDialogs::Radio(this, "rdbSelected", QStringLiteral("选中媒体"));
    rdbAll = TCatalogueDialogs::Radio(this, "rdbAll", QStringLiteral("全部媒体"));
    // Both radio buttons have the dialog as parent, so Qt keeps them exclusive; SelectedOnly
    // therefore starts out false.
    rdbAll->setChecked(true);
    btnLoad = TCatalogueDialogs::Button(this, "btnLoad", QStringLiteral("调 出"));
    btnSave = TCatalogueDialogs::Button(this, "btnSave", QStringLiteral("保 存"));
    btnOK = TCatalogueDialogs::Button(this, "btnOK", QStringLiteral("确 定"));
    btnCancel = TCatalogueDialogs::Button(this, "btnCancel", QStringLiteral("取 消"));
    // Button switches autoDefault off, so Enter goes to OK even while another of these buttons has
    // the focus.
    btnOK->setDefault(true);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(grpSet);
    auto* row = new QHBoxLayout;
    row->addWidget(rdbSelected);
    row->addWidget(rdbAll);
    row->addStretch();
    for (QPushButton* b : {btnLoad, btnSave, btnOK, btnCancel}) row->addWidget(b);
    lay->addLayout(row);
    connect(btnOK, &QPushButton::clicked, this, &TfrmSupFltShotSet::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSave, &QPushButton::clicked, this, &TfrmSupFltShotSet::btnSaveClick);
    connect(btnLoad, &QPushButton::clicked, this, &TfrmSupFltShotSet::btnLoadClick);
}

void TfrmSupFltShotSet::UpdateEnabled(int i) {
    const bool on = chkChipCount[size_t(i)]->isChecked();
    for (QComboBox* c : {cbxShotMin[size_t(i)], cbxShotMax[size_t(i)], cbxErrMin[size_t(i)], cbxErrMax[size_t(i)]})
        c->setEnabled(on);
}

bool TfrmSupFltShotSet::SelectedOnly() const { return rdbSelected->isChecked(); }

// Stops at the first fault, so on false the list may already hold earlier classes and must not be
// used. With no box checked it returns true and an empty list. With showMessage false the warnings
// are dropped, but the focus still moves.
bool TfrmSupFltShotSet::GetShotSets(TArrChipShotSet& sets, bool showMessage) {
    sets.clear();
    for (int i = 0; i < kClasses; ++i) {
        if (!chkChipCount[size_t(i)]->isChecked()) continue;
        QComboBox* boxes[4] = {cbxShotMin[size_t(i)], cbxShotMax[size_t(i)], cbxErrMin[size_t(i)], cbxErrMax[size_t(i)]};
        int32_t v[4] = {};
        for (int k = 0; k < 4; ++k) {
            if (!ParseInt32(boxes[k]->currentText(), v[k])) {
                // A class without a value would set nothing sensible: it is chosen first.
                if (showMessage) TShareFunc::ShowWarningBox(QStringLiteral("对不起，请为“%1”选择命中场数和容错场数！").arg(chkChipCount[size_t(i)]->text()), this);
                boxes[k]->setFocus();
                return false;
            }
        }
        // Index 0 pairs the hit minimum with its maximum, index 2 does so for the tolerances.
        // Equal ends pass: 3 to 3 is valid, while 3 to 2 is refused and the lower list gets the
        // focus.
        for (int k : {0, 2}) {
            if (v[k] > v[k + 1]) {
                if (showMessage) TShareFunc::ShowWarningBox(rangeMessage(), this);
                boxes[k]->setFocus();
                return false;
            }
        }
        // Class 2 has the hint "2-16", which becomes CountMin 2 and CountMax 16.
        const QStringList counts = ClassHint(i + 1).split(u'-');
        TChipShotSet s;
        s.CountMin = counts.value(0).toInt();
        s.CountMax = counts.value(1).toInt();
        s.HitMin = v[0];
        s.HitMax = v[1];
        s.TolMin = v[2];
        s.TolMax = v[3];
        sets.push_back(s);
    }
    return true;
}

// The list built here is thrown away: the call only checks the input and keeps the dialog open on
// a fault. The values stay in the widgets, where GetShotSets can read them after accept.
void TfrmSupFltShotSet::btnOKClick() {
    TArrChipShotSet sets;
    if (!GetShotSets(sets)) return;
    accept();
}

QString TfrmSupFltShotSet::SaveText() const {
    QString out;
    for (int i = 0; i < kClasses; ++i) {
        if (!chkChipCount[size_t(i)]->isChecked()) continue;
        // Class 2 with hits 1 to 3 and tolerances 0 to 1 gives "2-16|1-3:0-1".
        out += ClassHint(i + 1) + u'|' + cbxShotMin[size_t(i)]->currentText() + u'-' + cbxShotMax[size_t(i)]->currentText()
             + u':' + cbxErrMin[size_t(i)]->currentText() + u'-' + cbxErrMax[size_t(i)]->currentText()
             + QStringLiteral("\r\n");
    }
    return out;
}

void TfrmSupFltShotSet::LoadText(const QString& text) {
    // Classes the text does not name keep their old list values behind the unchecked box.
    for (QCheckBox* c : chkChipCount) c->setChecked(false);
    // A semicolon ends an entry just as a line break does, so several classes may stand on one
    // line.
    const QStringList lines = TTextFile::SplitLines(QString(text).replace(u';', u'\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        const int bar = int(line.indexOf(u'|'));
        if (bar < 0) continue;
        // The whole count range names the class ("1-1" is not the start of "1-100").
        const QString hint = line.left(bar).trimmed();
        for (int i = 0; i < kClasses; ++i) {
            if (hint != ClassHint(i + 1)) continue;
            const QString rest = line.mid(bar + 1);
            const int colon = int(rest.indexOf(u':'));
            const QString hit = colon < 0 ? rest : rest.left(colon);
            // Without a colon, as in "2-16|1-3", the hits are set and both tolerance lists end up
            // unselected, which GetShotSets then refuses.
            const QString tol = colon < 0 ? QString() : rest.mid(colon + 1);
            chkChipCount[size_t(i)]->setChecked(true);
            // A value that is not among the items clears the selection instead of keeping the old
            // one. If a class is named twice, the later line wins.
            TCatalogueDialogs::SelectText(cbxShotMin[size_t(i)], hit.section(u'-', 0, 0).trimmed());
            TCatalogueDialogs::SelectText(cbxShotMax[size_t(i)], hit.section(u'-', 1, 1).trimmed());
            TCatalogueDialogs::SelectText(cbxErrMin[size_t(i)], tol.section(u'-', 0, 0).trimmed());
            TCatalogueDialogs::SelectText(cbxErrMax[size_t(i)], tol.section(u'-', 1, 1).trimmed());
        }
    }
}

void TfrmSupFltShotSet::btnSaveClick() {
    QString file;
    if (!SaveFileDialog(QStringLiteral("文本文件(*.txt)|*.txt"), ChipDir, windowTitle(), QStringLiteral("txt"), file)) return;
    QString error;
    if (!TTextFile::WriteGbk(file, SaveText(), &error))
        TShareFunc::ShowErrorBox(QStringLiteral("对不起，保存文件失败！\r\n") + error, this);
}

void TfrmSupFltShotSet::btnLoadClick() {
    QString file;
    if (!OpenFileDialog(QStringLiteral("文本文件(*.txt)|*.txt"), ChipDir, false, file)) return;
    bool ok = false;
    const QString text = TTextFile::ReadGbk(file, &ok);
    // LoadText begins by unchecking the boxes, so returning before it keeps the user's settings
    // when the file cannot be read.
    if (!ok) {
        TShareFunc::ShowErrorBox(QStringLiteral("对不起，打开文件失败！\r\n文件格式错误或文件已损坏！"), this);
        return;
    }
    LoadText(text);
}

} // namespace dv
