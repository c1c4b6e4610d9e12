/*
 * Lets the user filter the current bet result by neighbour counts, or look at those counts in a
 * table. The constructor builds four pages whose indexes matter: 0 is the standard check, 1 is
 * hidden, 2 is the fast check and 3 the statistics. btnOKClick chooses the run by that index and
 * hands it the stream from TResultTools::Result(), then has the result page shown anew.
 * btnStatClick reads the same stream and keeps its figures in stat_, statMasks_ and avg_, from
 * which the table makes its texts on demand. Settings are loaded at the end of the constructor and
 * written in done().
 */
#include "TfrmValidate26.h"
#include "unt_HelpContext.h"
#include "unt_SmartChip.h"

#include "TfrmMainBase.h"
#include "TfrmProgress.h"
#include "unt_ChipStream.h"
#include "unt_ExtIniFile.h"
#include "unt_FuncTableModel.h"
#include "unt_LotteryVar.h"
#include "unt_ResultTools.h"
#include "unt_ShareFunc.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace dv {
namespace {
const char* const kSection = "TfrmValidate26";
QSpinBox* Spin(QWidget* parent, const QString& name, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    // The range has to come before the value: a new QSpinBox ends at 99 and would cut the default
    // 150 down to 99.
    s->setRange(0, 99999999);
    s->setValue(value);
    return s;
}
} // namespace

TfrmValidate26::TfrmValidate26(QWidget* parent) : TfrmBase(parent) {
    setObjectName("frmValidate26");
    setWindowTitle(QStringLiteral("162注校验选注"));
    setProperty("HelpContext", help::Validate26);
    auto* v = new QVBoxLayout(this);
    pgcFlt = new QTabWidget(this);
    pgcFlt->setObjectName("pgcFlt");
    v->addWidget(pgcFlt);

    auto* pgStd = new QWidget(pgcFlt);
    auto* g = new QGridLayout(pgStd);
    for (int r = 0; r < 4; ++r) {
        // Rows run downwards in k: r = 0 is k = 4 and r = 3 is k = 1. The object names count from
        // 1, so chkShot1 belongs to k = 4. They also serve as ini keys, so renaming one loses its
        // stored value.
        const int k = 4 - r;
        chkShot[r] = new QCheckBox(QStringLiteral("匹配  %1 个前区号码的投注结果个数：").arg(k), pgStd);
        chkShot[r]->setObjectName(QStringLiteral("chkShot%1").arg(r + 1));
        edtShotA[r] = Spin(pgStd, QStringLiteral("edtShot%1a").arg(r + 1), 0);
        edtShotB[r] = Spin(pgStd, QStringLiteral("edtShot%1b").arg(r + 1), r == 0 ? 150 : 0);
        g->addWidget(chkShot[r], r, 0);
        g->addWidget(edtShotA[r], r, 1);
        g->addWidget(new QLabel(QStringLiteral("至"), pgStd), r, 2);
        g->addWidget(edtShotB[r], r, 3);
        auto enable = [this, r](bool on) {
            edtShotA[r]->setEnabled(on);
            edtShotB[r]->setEnabled(on);
        };
        connect(chkShot[r], &QCheckBox::toggled, this, enable);
        // A new check box is unchecked and sends no toggled signal, so the starting state is set
        // by hand. Later LoadSettings ticks the stored boxes and the signal enables their ranges.
        enable(false);
    }
    g->setRowStretch(4, 1);
    pgcFlt->addTab(pgStd, QStringLiteral(" 标准150注校验选注 "));
    // The base's condition-list page has no use here; it keeps its place so stored indexes stay valid.
    pgcFlt->addTab(new QWidget(pgcFlt), QString());
    pgcFlt->setTabVisible(1, false);

    auto* fast = new QWidget(pgcFlt);
    auto* fv = new QVBoxLayout(fast);
    auto* note = new QLabel(QStringLiteral("在全部投注结果中，如果存在一等奖注（猜中5个前区号码），则其对应的猜中4个前区号码"
                                           "（不考虑后区号码）的投注结果个数范围为："),
                            fast);
    note->setWordWrap(true);
    fv->addWidget(note);
    auto* fh = new QHBoxLayout;
    edtFastMin = Spin(fast, "edtFastMin", 20);
    edtFastMax = Spin(fast, "edtFastMax", 48);
    fh->addWidget(edtFastMin);
    fh->addWidget(new QLabel(QStringLiteral("≤ 个数 ≤"), fast));
    fh->addWidget(edtFastMax);
    fh->addStretch();
    fv->addLayout(fh);
    fv->addStretch();
    pgcFlt->addTab(fast, QStringLiteral(" 快速150注校验选注"));

    auto* st = new QWidget(pgcFlt);
    auto* sv = new QVBoxLayout(st);
    auto* sh = new QHBoxLayout;
    sh->addWidget(new QLabel(QStringLiteral("结果注数："), st));
    lblCount = new QLabel("0", st);
    lblCount->setObjectName("lblCount");
    sh->addWidget(lblCount);
    sh->addWidget(new QLabel(QStringLiteral("注"), st));
    sh->addStretch();
    auto* btnStat = new QPushButton(QStringLiteral("开始统计"), st);
    btnStat->setObjectName("btnStat");
    sh->addWidget(btnStat);
    sv->addLayout(sh);
    lvwStat = new QTableView(st);
    lvwStat->setObjectName("lvwStat");
    // Columns 1 to 4 stand for k = 4 down to 1, so column col shows the count for k = 5 - col. The
    // row function in btnStatClick relies on this order.
    statModel = new TFuncTableModel({QStringLiteral("      投注号码"), QStringLiteral("[ 匹配4前个数 ]"),
                                     QStringLiteral("[ 匹配3前个数 ]"), QStringLiteral("[ 匹配2前个数 ]"),
                                     QStringLiteral("[ 匹配1前个数 ]")},
                                    this);
    lvwStat->setModel(statModel);
    lvwStat->verticalHeader()->hide();
    lvwStat->verticalHeader()->setDefaultSectionSize(20);
    lvwStat->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // This must follow the call for all sections, which would otherwise set column 0 back to
    // Stretch. The fixed width is measured from a sample bet text in the table's own font.
    lvwStat->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    lvwStat->setColumnWidth(0, lvwStat->fontMetrics().horizontalAdvance(QStringLiteral("00 00 00 00 00 + 00 00")) + 16);
    sv->addWidget(lvwStat);
    pgcFlt->addTab(st, QStringLiteral("校验结果统计"));
    connect(btnStat, &QPushButton::clicked, this, [this] { btnStatClick(); });

    grpErr = new QGroupBox(QStringLiteral("容错"), this);
    grpErr->setObjectName("grpErr");
    grpErr->setCheckable(true);
    grpErr->setChecked(false);
    auto* eh = new QHBoxLayout(grpErr);
    edtErrMin = Spin(grpErr, "edtErrMin", 0);
    edtErrMax = Spin(grpErr, "edtErrMax", 0);
    edtErrMin->setRange(0, 4);
    edtErrMax->setRange(0, 4);
    eh->addWidget(new QLabel(QStringLiteral("容错个数："), grpErr));
    eh->addWidget(edtErrMin);
    eh->addWidget(new QLabel(QStringLiteral("至"), grpErr));
    eh->addWidget(edtErrMax);
    eh->addStretch();
    v->addWidget(grpErr);
    // Page 3 only counts, so the tolerance group is greyed out there.
    connect(pgcFlt, &QTabWidget::currentChanged, this, [this](int i) { grpErr->setEnabled(i != 3); });

    auto* bh = new QHBoxLayout;
    bh->addStretch();
    auto* ok = new QPushButton(QStringLiteral("开始校验选注"), this);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("关 闭"), this);
    close->setObjectName("btnClose");
    auto* help = new QPushButton(QStringLiteral("帮 助"), this);
    help->setObjectName("btnHelp");
    bh->addWidget(ok);
    bh->addWidget(close);
    bh->addWidget(help);
    v->addLayout(bh);
    // The dialog closes only after a completed run; on false it stays open with its input intact.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (btnOKClick()) accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { TLotControl::ShowHelp(help::Validate26); });
    resize(620, 440);
    // Loading comes last because it writes into the widgets built above and relies on their signal
    // connections.
    LoadSettings();
    if (TChipStream* s = TResultTools::Result()) lblCount->setText(QString::number(s->RecordCount));
}

TfrmValidate26::~TfrmValidate26() = default;

void TfrmValidate26::showEvent(QShowEvent* e) {
    // The result may have changed since the dialog was built, so the count is read again at each
    // showing.
    if (TChipStream* s = TResultTools::Result()) lblCount->setText(QString::number(s->RecordCount));
    TfrmBase::showEvent(e);
}

// QDialog leads both accept and reject through done, so the settings are kept after a cancel too.
void TfrmValidate26::done(int r) {
    SaveSettings();
    TfrmBase::done(r);
}

void TfrmValidate26::LoadSettings() {
    if (!::IniFile) return;
    TExtIniFile& ini = *::IniFile;
    pgcFlt->setCurrentIndex(ini.ReadInteger(kSection, "pageFlt", 3));
    // Page 1 is hidden; a stored 1 falls back to the standard page.
    if (pgcFlt->currentIndex() == 1) pgcFlt->setCurrentIndex(0);
    edtFastMin->setValue(ini.ReadInteger(kSection, "edtFastMin", 20));
    edtFastMax->setValue(ini.ReadInteger(kSection, "edtFastMax", 48));
    for (int r = 0; r < 4; ++r) {
        chkShot[r]->setChecked(ini.ReadBool(kSection, chkShot[r]->objectName(), false));
        edtShotA[r]->setValue(ini.ReadInteger(kSection, edtShotA[r]->objectName(), 0));
        // The defaults repeat those of the constructor and should be changed together: 0 to 150
        // for k = 4, 0 to 0 for the others.
        edtShotB[r]->setValue(ini.ReadInteger(kSection, edtShotB[r]->objectName(), r == 0 ? 150 : 0));
    }
    // currentChanged is not sent when the stored page is already the current one, so the group's
    // state is set here as well.
    grpErr->setEnabled(pgcFlt->currentIndex() != 3);
}

void TfrmValidate26::SaveSettings() {
    if (!::IniFile) return;
    TExtIniFile& ini = *::IniFile;
    ini.WriteInteger(kSection, "pageFlt", pgcFlt->currentIndex());
    ini.WriteInteger(kSection, "edtFastMin", edtFastMin->value());
    ini.WriteInteger(kSection, "edtFastMax", edtFastMax->value());
    for (int r = 0; r < 4; ++r) {
        ini.WriteBool(kSection, chkShot[r]->objectName(), chkShot[r]->isChecked());
        ini.WriteInteger(kSection, edtShotA[r]->objectName(), edtShotA[r]->value());
        ini.WriteInteger(kSection, edtShotB[r]->objectName(), edtShotB[r]->value());
    }
}

bool TfrmValidate26::btnOKClick() {
    TChipStream* s = TResultTools::Result();
    if (!s) return false;
    TfrmProgress& progress = *TfrmProgress::Instance();
    int64_t kept = 0;
    bool ok = false;
    if (pgcFlt->currentIndex() == 0) {
        std::vector<TShotCond> conds;
        // Only ticked rows become conditions, in rising k. With rows 0 and 2 ticked, the list
        // holds k = 2 and then k = 4; with none ticked it is empty.
        for (int r = 3; r >= 0; --r) // k = 1, 2, 3, 4
            if (chkShot[r]->isChecked()) conds.push_back({4 - r, edtShotA[r]->value(), edtShotB[r]->value()});
        ok = TValidate26Func::RunStandard(*s, conds, grpErr->isChecked(), edtErrMin->value(), edtErrMax->value(),
                                          progress, &kept);
    } else {
        // Every page other than 0 leads here, the statistics page included. The tolerance values
        // are not passed on.
        ok = TValidate26Func::RunFast(*s, edtFastMin->value(), edtFastMax->value(), progress, &kept);
    }
    // Closed before ok is tested, so the progress window also goes away after a failed or
    // cancelled run.
    progress.close();
    if (!ok) return false;
    // The cast gives null when the parent is not a main window. TotalBets is read below after the
    // run, so the report shows the new total.
    TResultTools::ShowResultPage(qobject_cast<TfrmMainBase*>(parentWidget()), 1, true);
    LastReport = QStringLiteral("处理后总投注数为：") + QString::number(s->TotalBets) + QStringLiteral("注");
    TShareFunc::ShowInfoBox(LastReport, this);
    return true;
}

void TfrmValidate26::btnStatClick() {
    TChipStream* s = TResultTools::Result();
    if (!s) return;
    lblCount->setText(QString::number(s->RecordCount));
    // The table is emptied before stat_ changes, because its row function indexes stat_ and
    // statMasks_ directly and must not be asked for rows that are gone.
    statModel->SetRows(0, {});
    if (s->RecordCount <= 0) return;
    TfrmProgress& progress = *TfrmProgress::Instance();
    progress.SetInfo(QStringLiteral("正在进行150注校验结果统计处理，请稍等 ..."));
    progress.SetPosition(0);
    const std::vector<uint64_t> masks = TResultTools::ReadMasks(*s);
    TValidate26Func::CountNeighbours(masks, stat_);
    const bool cancelled = progress.Cancelled();
    progress.close();
    // A cancelled count drops its figures; the table is already empty from the reset above.
    if (cancelled) {
        stat_.clear();
        return;
    }
    // avg_ is a member and still holds the last run's averages, so it is cleared before it serves
    // as the sum.
    for (int64_t& a : avg_) a = 0;
    for (const TNeighbourCounts& c : stat_)
        for (int k = 1; k <= 4; ++k) avg_[k] += c[size_t(k)];
    const int64_t n = int64_t(stat_.size());
    // Whole-number division drops the fraction: a sum of 7 over 3 bets shows as 2.
    for (int k = 1; k <= 4; ++k) avg_[k] /= n;
    statMasks_ = masks;
    // One row more than there are bets: row n, the last, holds the averages. For column 1 the
    // function reads index 4, for column 4 index 1. It looks into the members at each call, so
    // stat_ and statMasks_ must stay unchanged and equally long while these rows are set.
    statModel->SetRows(int(n + 1), [this, n](int row, int col) -> QString {
        if (row == n) return col == 0 ? QStringLiteral("平均匹配个数：") : QString::number(avg_[5 - col]);
        return col == 0 ? TResultTools::MaskText(statMasks_[size_t(row)])
                        : QString::number(stat_[size_t(row)][size_t(5 - col)]);
    });
}

} // namespace dv
