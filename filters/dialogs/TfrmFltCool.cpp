/*
 * Edits conditions that limit how many numbers of a chosen compound may occur in a bet.
 * ControlsToLine and LineToControls translate between the ball grid with its two range combos and
 * the text of a line. The grid offers the numbers of CurChipText, widened by those of a line being
 * loaded. Statistics, sorting and export work on the compounds of the lines in FLines, not on what
 * the grid shows at the moment; import adds lines to that same list.
 */
#include "TfrmFltCool.h"

#include "TCoolFilter.h"
#include "TfraLotFsChip.h"
#include "unt_AChipFunc.h"
#include "unt_CatalogueDialogs.h"
#include "unt_CatalogueLines.h"
#include "unt_CompoundLists.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

namespace {
// Gives 0 when BetMask refuses the text and drops the reason, so an unreadable text simply adds no
// numbers to the union in EnableCodes.
uint64_t MaskOf(const QString& text) {
    uint64_t mask = 0;
    QString why;
    return TCatalogueLines::BetMask(text, mask, why) ? mask : 0;
}
} // namespace

TfrmFltCool::TfrmFltCool(QWidget* parent) : TfrmSupFltBase(parent) {
    setObjectName(QStringLiteral("frmFltCool"));
    setWindowTitle(QStringLiteral("冷号过滤"));
    HelpContext = help::CoolFilter;
    CheckDuplicates = true;

    auto* group = new QGroupBox(QStringLiteral("过滤设置(&S)"));
    group->setObjectName(QStringLiteral("grpbFilter"));
    auto* lay = new QVBoxLayout(group);
    lay->addWidget(TCatalogueDialogs::Label(group, QStringLiteral("[过滤设置]")));
    fraChip = new TfraLotFsChip(group);
    fraChip->setObjectName(QStringLiteral("fraChip"));
    fraChip->InitFrame(CurIssue);
    lay->addWidget(fraChip);
    auto* range = new QHBoxLayout;
    const QStringList counts = TCatalogueDialogs::NumberItems(0, 7);
    cbxMin = TCatalogueDialogs::Combo(group, "cbxMin", counts, QStringLiteral("0"));
    cbxMax = TCatalogueDialogs::Combo(group, "cbxMax", counts, QStringLiteral("2"));
    range->addWidget(cbxMin);
    range->addWidget(TCatalogueDialogs::Label(group, QStringLiteral("≤ 冷号个数 ≤")));
    range->addWidget(cbxMax);
    range->addStretch(1);
    lay->addLayout(range);
    lblNote = TCatalogueDialogs::Label(group, QStringLiteral("注意：冷号只能在原投注号码中选择，原投注复式中未包含的号码在冷号选择中不可用！"),
                                       "lblNote");
    lblNote->setWordWrap(true);
    lblNote->setStyleSheet(QStringLiteral("color: #000080;"));
    lay->addWidget(lblNote);
    auto* buttons = new QHBoxLayout;
    btnResultStat = TCatalogueDialogs::Button(group, "btnResultStat", QStringLiteral("结果统计"));
    btnHitSort = TCatalogueDialogs::Button(group, "btnHitSort", QStringLiteral("分布工具"));
    btnLoadFile = TCatalogueDialogs::Button(group, "btnLoadFile", QStringLiteral("导入文件"));
    btnSaveFile = TCatalogueDialogs::Button(group, "btnSaveFile", QStringLiteral("导出文件"));
    for (QPushButton* b : {btnResultStat, btnHitSort, btnLoadFile, btnSaveFile}) buttons->addWidget(b);
    lay->addLayout(buttons);
    SetEditor(group);

    connect(btnResultStat, &QPushButton::clicked, this, &TfrmFltCool::btnResultStatClick);
    connect(btnHitSort, &QPushButton::clicked, this, &TfrmFltCool::btnHitSortClick);
    connect(btnLoadFile, &QPushButton::clicked, this, &TfrmFltCool::btnLoadFileClick);
    connect(btnSaveFile, &QPushButton::clicked, this, &TfrmFltCool::btnSaveFileClick);
    // Limits the grid to the main compound from the start; loading a line later calls this again
    // with that line's numbers.
    EnableCodes(QString());
}

void TfrmFltCool::EnableCodes(const QString& extra) {
    // The two sets are joined bit by bit. If the main compound holds 01 to 10 and the line holds
    // 05 and 12, then 01 to 10 and 12 can be picked.
    const uint64_t mask = MaskOf(CurChipText) | MaskOf(extra);
    fraChip->SetEnabledCodes(mask ? TAChipFunc::MaskToStr(mask) : QString(), true);
}

// An empty result means that no line can be made. The tests run one after another and return at
// once, so the user sees the first problem only.
QString TfrmFltCool::ControlsToLine() {
    const QString chip = fraChip->GetChipText();
    if (chip.isEmpty()) {
        TShareFunc::ShowWarningBox(NoCompoundText(), this);
        return {};
    }
    // An index of -1 means nothing is selected. This must be caught before the toInt calls below,
    // where an empty text would become 0 and pass for a real bound.
    if (cbxMin->currentIndex() < 0 || cbxMax->currentIndex() < 0) {
        TShareFunc::ShowWarningBox(NoRangeText(), this);
        return {};
    }
    if (!CheckRange(cbxMin->currentText().toInt(), cbxMax->currentText().toInt(), true)) return {};
    return chip + u':' + cbxMin->currentText() + u'~' + cbxMax->currentText();
}

void TfrmFltCool::LineToControls(const QString& line) {
    const int colon = int(line.indexOf(u':'));
    // A line without a colon, or with nothing before it, leaves the controls as they were.
    if (colon < 1) return;
    const QString chip = line.left(colon);
    // Has to come before SetChipText: a number of the line that is not in the main compound must
    // be made available before it can be set.
    EnableCodes(chip);
    fraChip->SetChipText(chip);
    const QString range = line.mid(colon + 1, 100);
    const int tilde = int(range.indexOf(u'~'));
    // A range "0~2" has its tilde at 1, giving "0" and "2". A range without a tilde, such as "3",
    // goes to the minimum, and the maximum is given an empty text.
    TCatalogueDialogs::SelectText(cbxMin, (tilde < 0 ? range : range.left(tilde)).trimmed());
    TCatalogueDialogs::SelectText(cbxMax, tilde < 0 ? QString() : range.mid(tilde + 1, 10).trimmed());
}

QString TfrmFltCool::GetAideText() {
    const QString chip = fraChip->GetChipText();
    if (chip.isEmpty()) TShareFunc::ShowWarningBox(NoCompoundText(), this);
    return chip;
}

std::unique_ptr<TFilter> TfrmFltCool::CreateFilter() { return std::make_unique<TCoolFilter>(); }

void TfrmFltCool::btnHisFltClick() {
    const QString aide = GetAideText();
    if (aide.isEmpty()) return;
    TCatalogueDialogs::AskAssistantRange(windowTitle(), aide, HelpContext, cbxMin, cbxMax);
}

QStringList TfrmFltCool::CompoundList() const { return TCompoundLists::CompoundsOf(FLines); }

void TfrmFltCool::btnResultStatClick() { TCompoundLists::ShowHitStat(CompoundList()); }

void TfrmFltCool::btnHitSortClick() { TCompoundLists::ShowHitSort(CompoundList()); }

void TfrmFltCool::btnLoadFileClick() {
    QStringList bets;
    if (!TCompoundLists::ImportBets(this, bets)) return;
    const QString range = cbxMin->currentText() + u'~' + cbxMax->currentText();
    QStringList lines;
    // Up to three characters leave room for just one two-digit number, which occurs in a bet at
    // most once, hence 0~1. Longer texts take the range now set in the combos, for example 0~2.
    for (const QString& bet : bets) lines << bet + u':' + (bet.size() > 3 ? range : QStringLiteral("0~1"));
    // The question comes only after a successful import and only if there are lines to lose.
    // Answering no keeps them, and the imported lines follow behind.
    if (!FLines.isEmpty() && AskClearBeforeLoad()) FLines.clear();
    FLines += lines;
    RefreshCondList(-1);
}

void TfrmFltCool::btnSaveFileClick() { TCompoundLists::ExportBets(this, CompoundList(), QStringLiteral("双色球投注结果.txt")); }

bool TCoolFilter::EditSettings() {
    TfrmFltCool dlg;
    return TfrmFltBase::EditFilter(*this, dlg);
}

} // namespace dv
