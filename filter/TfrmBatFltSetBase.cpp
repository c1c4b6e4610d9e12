/*
 * Lets the user choose reference draws or bets, a coverage share and an outlier switch, and packs
 * them into a TBatFltSet. Execute fills the form through PrepareShow, runs it modally and reads
 * the widgets after OK. The issue boxes feed BuildIssueQuery, whose rows land in grdIssue, while
 * the second tab keeps typed or imported bets in lstChip. btnOKClick parses every line from
 * GetReferenceBets before storing the text in FResultText, so Execute can parse the same lines
 * again. FResultIssues runs parallel to those lines when they come from grdIssue and is empty
 * otherwise.
 */
#include "TfrmBatFltSetBase.h"
#include "unt_HelpContext.h"
#include "unt_SmartChip.h"

#include "TdmLottery.h"
#include "TfrmFltBase.h"
#include "TfrmInput.h"
#include "unt_AChipFunc.h"
#include "unt_ExtIniFile.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace dv {
namespace {
const QString kSection = QStringLiteral("BatFltSet");

// Prefers the shared IniFile when it is set. A file error yields null and both callers test for
// it: the dialog then opens with its defaults, and OK closes it without saving the two choices.
std::shared_ptr<TExtIniFile> Settings() {
    if (IniFile) return IniFile;
    try {
        return TExtIniFile::AppSettings();
    } catch (const EFileError&) {
        return nullptr;
    }
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

TfrmBatFltSetBase::TfrmBatFltSetBase(QWidget* parent) : TfrmFileBase(parent) {
    setObjectName(QStringLiteral("frmBatFltSet"));
    setWindowTitle(QStringLiteral("批量过滤助手设置"));
    auto* outer = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("批量过滤助手设置"), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    outer->addWidget(heading);
    outer->addWidget(new QLabel(QStringLiteral("根据历史开奖号码设置当前全部过滤条件的过滤参数值。"), this));
    auto* outlier = new QLabel(QStringLiteral("离群值：与其他开奖号码的指标值相距很远的个别值，排除后过滤范围更集中。"), this);
    outlier->setWordWrap(true);
    outer->addWidget(outlier);
    auto* cover = new QLabel(QStringLiteral("有效覆盖范围：设置后的过滤条件至少要覆盖参考号码的百分比。"), this);
    cover->setWordWrap(true);
    outer->addWidget(cover);

    auto* rateRow = new QHBoxLayout;
    auto* rateLabel = new QLabel(QStringLiteral("有效覆盖范围(&V)："), this);
    edtOverlayRate = new QSpinBox(this);
    edtOverlayRate->setObjectName(QStringLiteral("edtOverlayRate"));
    // QSpinBox clamps to this range, so a stored 0 becomes 1 and a stored 150 becomes 100.
    edtOverlayRate->setRange(1, 100);
    edtOverlayRate->setValue(100);
    rateLabel->setBuddy(edtOverlayRate);
    rateRow->addWidget(rateLabel);
    rateRow->addWidget(edtOverlayRate);
    rateRow->addWidget(new QLabel(QStringLiteral("%"), this));
    rateRow->addStretch();
    chkDeleteSup = new QCheckBox(QStringLiteral("自动排除离群值(&L)"), this);
    chkDeleteSup->setObjectName(QStringLiteral("chkDeleteSup"));
    rateRow->addWidget(chkDeleteSup);
    outer->addLayout(rateRow);

    // Tab order matters: GetReferenceBets takes index 1 as the bet list and any other index as the
    // draws.
    pageChip = new QTabWidget(this);
    pageChip->setObjectName(QStringLiteral("pageChip"));
    // page 1: draws of an issue range
    auto* kj = new QWidget(pageChip);
    auto* kjLay = new QVBoxLayout(kj);
    auto* range = new QHBoxLayout;
    cbxIssueMin = new QComboBox(kj);
    cbxIssueMin->setObjectName(QStringLiteral("cbxIssueMin"));
    cbxIssueMax = new QComboBox(kj);
    cbxIssueMax->setObjectName(QStringLiteral("cbxIssueMax"));
    auto* refresh = Button(kj, "btnRefreshKj", QStringLiteral("刷新"));
    range->addWidget(new QLabel(QStringLiteral("从"), kj));
    range->addWidget(cbxIssueMin);
    range->addWidget(new QLabel(QStringLiteral("到"), kj));
    range->addWidget(cbxIssueMax);
    range->addWidget(refresh);
    range->addStretch();
    kjLay->addLayout(range);
    grdIssue = new QTableWidget(kj);
    grdIssue->setObjectName(QStringLiteral("grdIssue"));
    grdIssue->setColumnCount(2);
    grdIssue->setHorizontalHeaderLabels({QStringLiteral("期号"), QStringLiteral("开奖号码")});
    grdIssue->horizontalHeader()->setStretchLastSection(true);
    grdIssue->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdIssue->verticalHeader()->setVisible(false);
    kjLay->addWidget(grdIssue);
    pageChip->addTab(kj, QStringLiteral("历史开奖号码"));
    // page 2: a list of bets
    auto* man = new QWidget(pageChip);
    auto* manLay = new QHBoxLayout(man);
    lstChip = new QListWidget(man);
    lstChip->setObjectName(QStringLiteral("lstChip"));
    lstChip->setSelectionMode(QAbstractItemView::ExtendedSelection);
    manLay->addWidget(lstChip);
    auto* side = new QVBoxLayout;
    lblChipListInfo = new QLabel(QStringLiteral("0/0"), man);
    lblChipListInfo->setObjectName(QStringLiteral("lblChipListInfo"));
    auto* del = Button(man, "btnDeleteChip", QStringLiteral("删除"));
    auto* clr = Button(man, "btnClearChip", QStringLiteral("清空"));
    auto* load = Button(man, "btnLoadChip", QStringLiteral("导入"));
    auto* input = Button(man, "btnInput1", QStringLiteral("录入"));
    side->addWidget(lblChipListInfo);
    for (QPushButton* b : {input, load, del, clr}) side->addWidget(b);
    side->addStretch();
    manLay->addLayout(side);
    pageChip->addTab(man, QStringLiteral("指定开奖号码"));
    outer->addWidget(pageChip, 1);

    auto* buttons = new QHBoxLayout;
    auto* ok = Button(this, "btnOK", QStringLiteral("确定(&O)"));
    auto* cancel = Button(this, "btnCancel", QStringLiteral("取消(&C)"));
    auto* help = Button(this, "btnHelp", QStringLiteral("帮助(&H)"));
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    outer->addLayout(buttons);
    resize(560, 520);

    connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setProperty("HelpContext", help::BatchFitting);
    connect(help, &QPushButton::clicked, this, [] { TLotControl::ShowHelp(help::BatchFitting); });
    connect(refresh, &QPushButton::clicked, this, [this] { btnRefreshKjClick(); });
    // Any change of either box reruns the query. The connections exist before FillIssues runs,
    // which is why it blocks the signals of both boxes.
    connect(cbxIssueMin, &QComboBox::currentIndexChanged, this, [this] { btnRefreshKjClick(); });
    connect(cbxIssueMax, &QComboBox::currentIndexChanged, this, [this] { btnRefreshKjClick(); });
    connect(del, &QPushButton::clicked, this, [this] { btnDeleteChipClick(); });
    connect(clr, &QPushButton::clicked, this, [this] { btnClearChipClick(); });
    connect(load, &QPushButton::clicked, this, [this] { btnLoadChipClick(); });
    connect(input, &QPushButton::clicked, this, [this] { btnInput1Click(); });
    connect(lstChip, &QListWidget::currentRowChanged, this, [this] { UpdateChipListInfo(); });

    // creation: the span of the range and the remembered choices
    if (auto ini = Settings()) {
        // The span belongs to the LotStat section and is only read here; the other two choices are
        // written back by btnOKClick.
        FDefaultIssues = ini->ReadInteger(QStringLiteral("LotStat"), QStringLiteral("DefaultIssues"), 30);
        chkDeleteSup->setChecked(ini->ReadBool(kSection, QStringLiteral("DeleteSup"), false));
        edtOverlayRate->setValue(ini->ReadInteger(kSection, QStringLiteral("OverlayRate"), 100));
    }
}

TfrmBatFltSetBase::~TfrmBatFltSetBase() = default;

void TfrmBatFltSetBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    PrepareShow();
}

// The body runs once per dialog. Execute calls it before the modal loop, so the later call from
// showEvent finds FShown set and leaves the range alone. The boxes must be filled before the
// refresh, because the query reads their text.
void TfrmBatFltSetBase::PrepareShow() {
    if (FShown) return;
    FShown = true;
    FillIssues();
    btnRefreshKjClick();
}

void TfrmBatFltSetBase::FillIssues() {
    // Clearing, filling and selecting could each emit currentIndexChanged and run the query on a
    // half-set range; PrepareShow runs it once afterwards.
    const QSignalBlocker b1(cbxIssueMin), b2(cbxIssueMax);
    cbxIssueMin->clear();
    cbxIssueMax->clear();
    const QStringList issues = dmLottery ? TLotIssueOne::GetIssueList(true).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                                         : QStringList();
    cbxIssueMin->addItems(issues);
    cbxIssueMax->addItems(issues);
    if (issues.isEmpty()) return;
    const int cur = int(issues.indexOf(CurIssue));
    // The upper box takes the entry after CurIssue, held to the last one, or the first entry when
    // CurIssue is not in the list.
    const int maxIndex = cur < 0 ? 0 : std::min(cur + 1, int(issues.size()) - 1);
    cbxIssueMax->setCurrentIndex(maxIndex);
    // Both ends count, hence the minus one: with CurIssue at index 0, 100 issues and a span of 30,
    // the upper box gets index 1 and the lower box index 30. With only 10 issues the lower box
    // stops at index 9. A stored span below 1 counts as 1.
    cbxIssueMin->setCurrentIndex(std::min(maxIndex + std::max(FDefaultIssues, 1) - 1, int(issues.size()) - 1));
}

// The way round the boxes are set decides the sorting: the lower issue in the first box lists the
// draws ascending, otherwise the ends are swapped and the list descends. The comparison is on
// text, so it follows numeric order only for issues of equal length.
QString TfrmBatFltSetBase::BuildIssueQuery(QVariantList& params) {
    QString lo = cbxIssueMin->currentText().trimmed();
    QString hi = cbxIssueMax->currentText().trimmed();
    const bool ascending = lo < hi;
    if (!ascending) std::swap(lo, hi);
    QString sql = QStringLiteral("SELECT *, Result || ' + ' || Result2 AS KjCode FROM FL_Issue "
                                 "WHERE LotIssue >= ? AND LotIssue <= ? AND Result IS NOT NULL AND Result <> ''");
    // The values must stand in the order of the question marks, since the caller binds them by
    // position; the lottery id is therefore appended together with its clause.
    params = {lo, hi};
    if (WithLotteryId()) {
        sql += QStringLiteral(" AND LotteryID = ?");
        params << LotteryInfo.LotID;
    }
    sql += ascending ? QStringLiteral(" ORDER BY LotIssue ASC") : QStringLiteral(" ORDER BY LotIssue DESC");
    return sql;
}

void TfrmBatFltSetBase::btnRefreshKjClick() {
    // Emptied before any check, so a closed database or a failed query leaves no rows of an
    // earlier range for GetReferenceBets to pick up.
    grdIssue->setRowCount(0);
    if (!dmLottery || !dmLottery->IsOpen()) return;
    QVariantList params;
    const QString sql = BuildIssueQuery(params);
    QSqlQuery q(dmLottery->conShare());
    if (!q.prepare(sql)) return;
    for (const QVariant& p : params) q.addBindValue(p);
    if (!q.exec()) return;
    int row = 0;
    while (q.next()) {
        grdIssue->insertRow(row);
        grdIssue->setItem(row, 0, new QTableWidgetItem(q.value(QStringLiteral("LotIssue")).toString()));
        grdIssue->setItem(row, 1, new QTableWidgetItem(q.value(QStringLiteral("KjCode")).toString().trimmed()));
        ++row;
    }
}

// Collects the bets of the tab in front, joined with CR LF. FResultIssues is cleared first, so
// issues from an earlier attempt cannot end up beside a typed list. Empty text comes back only
// after a warning, which is why btnOKClick returns without a message.
QString TfrmBatFltSetBase::GetReferenceBets() {
    QStringList lines;
    FResultIssues.clear();
    if (pageChip->currentIndex() == 1) {
        for (int i = 0; i < lstChip->count(); ++i) lines << lstChip->item(i)->text();
    } else {
        // a draw without back numbers has no bet text (NULL joined with text stays NULL)
        for (int i = 0; i < grdIssue->rowCount(); ++i) {
            const QString code = grdIssue->item(i, 1)->text().trimmed();
            // A skipped row adds neither bet nor issue, so the same index in both lists means the
            // same draw.
            if (code.isEmpty()) continue;
            lines << code;
            FResultIssues << grdIssue->item(i, 0)->text().trimmed();
        }
    }
    const QString text = lines.join(QStringLiteral("\r\n"));
    if (text.trimmed().isEmpty()) TShareFunc::ShowWarningBox(QStringLiteral("对不起，开奖号码不能为空！"));
    return text;
}

// Empty or unreadable bets leave the dialog open; a failure to save the two choices is only
// reported and the dialog still accepts.
void TfrmBatFltSetBase::btnOKClick() {
    const QString text = GetReferenceBets();
    if (text.trimmed().isEmpty()) return;
    // Every reference bet must read as a bet before the dialog closes.
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        try {
            TBinChipF chip;
            // The parsed chip is dropped here; only the exception matters, and the first line that
            // raises one ends the check.
            TAChipFunc::StrToBinChip(line, chip);
        } catch (const EConvertError& e) {
            TShareFunc::ShowErrorBox(e.message());
            return;
        }
    }
    if (auto ini = Settings()) {
        try {
            ini->WriteBool(kSection, QStringLiteral("DeleteSup"), chkDeleteSup->isChecked());
            ini->WriteInteger(kSection, QStringLiteral("OverlayRate"), edtOverlayRate->value());
        } catch (const EFileError& e) {
            TShareFunc::ShowErrorBox(e.Message());
        }
    }
    FResultText = text;
    accept();
}

bool TfrmBatFltSetBase::Execute(CreateFn create, TBatFltSet& set) {
    // The dialog may have a parent widget and still be owned here: a deleted QObject removes
    // itself from its parent, so it is not deleted twice.
    std::unique_ptr<TfrmBatFltSetBase> dlg(create(QApplication::activeWindow()));
    dlg->PrepareShow();
    // Nothing has been written to the set up to this point, so leaving here keeps the caller's
    // values.
    if (TModalSeam::Exec(dlg.get()) != QDialog::Accepted || dlg->FResultText.isEmpty()) return false;
    set.ChipList = dlg->FResultText.split(QStringLiteral("\r\n"));
    set.DeleteSup = dlg->chkDeleteSup->isChecked();
    // The share is kept in ten-thousandths: 95 percent becomes 9500 and 100 percent becomes 10000.
    // Rounding catches a product that falls just under the whole number.
    set.OverlayRate = std::llround(dlg->edtOverlayRate->value() / 100.0 * 10000);
    QString lo = dlg->cbxIssueMin->currentText().trimmed();
    QString hi = dlg->cbxIssueMax->currentText().trimmed();
    // The boxes may hold the range either way round; the set receives it low to high. Both ends
    // are filled even when the bets came from the list tab.
    if (lo > hi) std::swap(lo, hi);
    set.IssueMin = lo;
    set.IssueMax = hi;
    set.Chips.clear();
    for (const QString& line : set.ChipList) {
        TBinChipF chip;
        // btnOKClick has already parsed these lines, split at the same separator, so no conversion
        // error is expected. Chips keeps the order of ChipList.
        TAChipFunc::StrToBinChip(line, chip);
        set.Chips.push_back(chip);
    }
    // Filters that need each draw's own issue (missing counts, the draw before) read them here.
    set.Issues = dlg->FResultIssues.size() == set.ChipList.size() ? dlg->FResultIssues : QStringList();
    return true;
}

void TfrmBatFltSetBase::btnLoadChipClick() {
    QString file;
    if (!OpenFileDialog(QStringLiteral("投注结果文件(*.txt)|*.txt|投注结果文件(*.slf)|*.slf"), ChipDir, false, file) ||
        file.isEmpty())
        return;
    QStringList lines;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    LoadBetFile(file, lines);
    QGuiApplication::restoreOverrideCursor();
    QStringList good;
    int dropped = 0;
    for (const QString& l : lines) {
        // A single bet such as 01 02 03 04 05 + 01 02 takes 14 + 3 + 5 = 22 characters. Only the
        // length is tested here; the content is parsed on OK.
        if (l.size() == 22) good << l;
        else ++dropped;
    }
    // Tested before the list is touched, so a file without usable lines cannot empty it.
    if (good.isEmpty()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，要导入的文件中没有任何合法的单式结果！"));
        return;
    }
    // The question comes up only when the list already holds bets. Without clearing, the new bets
    // go behind the old ones, and duplicates are kept.
    if (lstChip->count() > 0 && TfrmFltBase::AskClearBeforeLoad()) lstChip->clear();
    lstChip->addItems(good);
    UpdateChipListInfo();
    // The message appears only when lines were left out, and gives the number kept: 100 lines with
    // 3 of another length report 97.
    if (dropped > 0)
        TShareFunc::ShowInfoBox(QStringLiteral("文件导入完毕，本次共导入合法单式结果 %1 条！").arg(good.size()));
}

void TfrmBatFltSetBase::btnInput1Click() {
    TfrmInput* input = TfrmInput::Instance();
    input->setWindowTitle(QStringLiteral("输入投注"));
    input->SetPrompt(QStringLiteral("请按数字格式输入一个单式投注结果，例如：\r\n● 01 02 03 04 05 + 01 02"));
    // The input form comes from Instance(), so title, prompt and value are set on every call and
    // do not depend on an earlier use.
    input->SetValue(QString());
    input->Cancelled = true;
    if (!input->Execute() || input->GetValue().isEmpty()) return;
    QString grouped;
    TAChipFunc::CommaToGroupedStr(input->GetValue(), grouped);
    // Only a bet that reads as one single bet goes into the list, written the program's way.
    QString canonical;
    try {
        TBinChipF chip;
        TAChipFunc::StrToBinChip(grouped, chip);
        canonical = TAChipFunc::BinChipToStr(chip);
    } catch (const EConvertError& e) {
        TShareFunc::ShowErrorBox(e.message());
        return;
    }
    // The same length rule as for imported lines: in that layout a sixth front number would make
    // 25 characters and be refused.
    if (canonical.size() != 22) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，请输入一个单式投注结果！"));
        return;
    }
    lstChip->addItem(canonical);
    UpdateChipListInfo();
}

void TfrmBatFltSetBase::btnDeleteChipClick() {
    // A QListWidgetItem takes itself out of its list when deleted, and selectedItems returns a
    // separate list, so the deletions do not disturb the loop.
    qDeleteAll(lstChip->selectedItems());
    UpdateChipListInfo();
}

void TfrmBatFltSetBase::btnClearChipClick() {
    lstChip->clear();
    UpdateChipListInfo();
}

// currentRow counts from 0 and is -1 without a current row, so the third of ten bets shows 3/10
// and no current row shows 0/10. Adding bets changes the total without necessarily changing the
// current row, so the methods that edit the list call this themselves.
void TfrmBatFltSetBase::UpdateChipListInfo() {
    lblChipListInfo->setText(QStringLiteral("%1/%2").arg(lstChip->currentRow() + 1).arg(lstChip->count()));
}

} // namespace dv
