// The bet side of the concrete main window: number entry, method pages and the bet action.
#include "TfrmMain.h"

#include "TfraBetPage.h"
#include "TfraBitChip.h"
#include "TfraLotFsChip.h"
#include "TfrmProgress.h"
#include "unt_AChipFunc.h"
#include "unt_Chip.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"
#include "unt_ShareFunc.h"
#include "unt_UnDoList.h"
#include "unt_WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <new>

namespace dv {
namespace {

QString chipSummary(const QString& text) {
    try {
        return TAChipFunc::GetStrChipInfo(text);
    } catch (const EConvertError&) {
        return QString();
    }
}

} // namespace

void TfrmMain::CreateBetSide() {
    pgBet_ = new TfraBetPage(BetArea());
    BetArea()->layout()->addWidget(pgBet_);
    connect(pgBet_, &TfraBetPage::codePageChanged, this, [this] {
        if (isVisible()) RefreshChipStatus();
    });
    SetActionHandler("actChip", [this] { actChipExecute(); });
    SetActionHandler("actCodeSelectAll", [this] { pgBet_->fraChip->SelectAll(); });
    SetActionHandler("actCodeClearAll", [this] { pgBet_->fraChip->ClearAll(); });
    SetActionHandler("actCodeRandom", [this] { pgBet_->fraChip->RandomPick(); });
    SetActionHandler("actCodeSmart", [this] { pgBet_->fraChip->SmartPick(); });
    SetActionHandler("mnuDataRefreshIssue", [this] { pgBet_->mnuDataRefreshIssueClick(); });
    SetActionHandler("actFsDaiGou", [this] { actFsDaiGouExecute(); });
    if (QAction* buy = Action("actFsDaiGou")) {
        connect(pgBet_->btnFsDaiGou, &QPushButton::clicked, buy, &QAction::trigger);
        connect(buy, &QAction::enabledChanged, pgBet_->btnFsDaiGou, &QPushButton::setEnabled);
    }
}

void TfrmMain::AfterFormShow() {
    pgBet_->fraChip->SetOnChange([this] { RefreshChipStatus(); });
    pgBet_->fraBitChip->SetOnChange([this] { RefreshChipStatus(); });
    RefreshChipStatus();
    pgBet_->cbxIssue->setFocus();
    ProjModified = false;
}

void TfrmMain::RefreshChipStatus() {
    CurChipText = GetCompoundText();
    if (auto* stp = findChild<QLabel*>(QStringLiteral("stpChip")))
        stp->setText(QStringLiteral("原式：") + chipSummary(CurChipText));
    ProjModified = true;
}

QString TfrmMain::GetShrinkParam(int) { return QString(); }
QString TfrmMain::GetCompoundText() { return pgBet_->GetCompoundText(); }
QString TfrmMain::GetSelectionText() const { return pgBet_->GetSelectionText(); }
QString TfrmMain::GetChipMethod() { return pgBet_->GetChipMethod(); }

QString TfrmMain::CheckCompoundText(const QString& text) {
    // The positional page reads its own form; the ball grid wants numbers it has.
    return pgBet_->IsPositional() ? QString() : TfraLotFsChip::CheckInputText(text);
}

bool TfrmMain::SetCompoundText(const QString& text) {
    const bool ok = pgBet_->SetCompoundText(text);
    if (auto* stp = findChild<QLabel*>(QStringLiteral("stpChip")))
        stp->setText(QStringLiteral("原式：") + chipSummary(GetCompoundText()));
    return ok;
}

bool TfrmMain::FillChip() {
    TChip& chip = *Context().Chip;
    const bool ok = pgBet_->FillChip(chip);
    ShareProgress()->setVisible(false);
    return ok;
}

bool TfrmMain::ShowChip() {
    const bool ok = pgBet_->ShowChip(*Context().Chip);
    // A loaded set changes the balls without a click: the status line and the current numbers
    // follow, and whether the project counts as changed stays the caller's business.
    const bool modified = ProjModified;
    RefreshChipStatus();
    ProjModified = modified;
    return ok;
}

void TfrmMain::actChipExecute() {
    if (pgBet_->IsShrinkPage() && pgBet_->IsPositional()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，位势选号不能跟缩水投注组合使用！"), this);
        return;
    }
    // A wheel file that is not installed is made on the spot (with progress), so the shrink
    // page needs no download first.
    RunChipAction();
}

void TfrmMain::RunChipAction() {
    if (TJobScope::Running()) return;
    TJobScope job; // the expansion may show progress: nothing else starts meanwhile
    TChip& chip = *Context().Chip;
    chip.SetResultStream(Context().ResultStream.get());
    if (!FillChip()) {
        TShareFunc::ShowWarningBox(chip.LastError.isEmpty() ? QStringLiteral("对不起，投注条件设置错误！") : chip.LastError,
                                   this);
        return;
    }
    // The project's own compound checks, before the snapshot: a refused compound leaves no
    // undo step behind.
    if (!chip.SetCompound(chip.ChipText)) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，投注复式错误！"), this);
        return;
    }
    if (!chip.CheckBackCodes()) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，[后区]投注复式错误！"), this);
        return;
    }
    int64_t n = -1;
    {
        TWaitCursor wait;
        // The snapshot is taken once the bets are made, just before they replace the result.
        chip.BeforeResultChange = [this] { SaveUnDoStep(); };
        TfrmProgress* progress = TfrmProgress::Instance();
        chip.Progress = progress;
        try {
            n = chip.Execute();
        } catch (const EConvertError& e) {
            n = -1;
            chip.LastError = e.message();
        } catch (const std::bad_alloc&) {
            n = -1;
            chip.LastError = QStringLiteral("执行投注操作时内存不足，请减少号码个数后重试！");
        } catch (const std::exception& e) {
            n = -1;
            chip.LastError = QStringLiteral("执行投注操作时出错：") + QString::fromStdString(e.what());
        }
        chip.Progress = &NullProgress();
        chip.BeforeResultChange = nullptr;
        progress->hide();
        // A refused bet changed nothing: the list stays on what it shows.
        if (n > 0) ShowResultPage(CurTZFile, 1, true);
        if (auto* stp = findChild<QLabel*>(QStringLiteral("stpChip")))
            stp->setText(QStringLiteral("原式：") + chipSummary(CurChipText));
    }
    if (n > 0) {
        if (ShowChipInfo)
            TShareFunc::ShowInfoBox(QStringLiteral("投注原式：") + chipSummary(CurChipText) + QStringLiteral("\r\n处理后为：")
                                        + QString::number(n) + QStringLiteral(" 注\r\n\r\n您可以使用条件过滤对投注结果进行进一步优化。"),
                                    this);
    } else {
        TShareFunc::ShowWarningBox(chip.LastError, this);
    }
}

} // namespace dv
