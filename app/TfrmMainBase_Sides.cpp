// The window's filter side and result list: created with the window, reached through the
// base's operations that other windows call.
#include "TfrmMainBase.h"

#include "TfraFltSide.h"
#include "TfraResultSide.h"
#include "TfrmProgress.h"
#include "unt_FilterAction.h"
#include "unt_LotteryVar.h"
#include "unt_MainContext.h"

#include "unt_ChipStream.h"

#include <QLabel>
#include <QLayout>

namespace dv {

void TfrmMainBase::CreateSides() {
    if (!fraFltSide_) {
        fraFltSide_ = new TfraFltSide(this, FilterArea());
        FilterArea()->layout()->addWidget(fraFltSide_);
        SetFilterSide(fraFltSide_);
    }
    if (!fraResultSide_) {
        fraResultSide_ = new TfraResultSide(this, ResultArea());
        ResultArea()->layout()->addWidget(fraResultSide_);
        SetResultSide(fraResultSide_);
    }
}

void TfrmMainBase::InitSidePanels() {
    if (fraFltSide_) fraFltSide_->InitPanels();
    if (fraResultSide_) {
        fraResultSide_->BuildFuncPluginMenu();
        fraResultSide_->ShowResultPage(QString(), 1, true);
    }
}

void TfrmMainBase::BindSupFltControls() {
    if (fraFltSide_) fraFltSide_->BindSupFltControls();
}

bool TfrmMainBase::DoFilter(QString& message) {
    if (!ctx_ || !ctx_->ResultStream || !ctx_->FilterFactory) return false;
    const QString before = fraResultSide_ ? fraResultSide_->lblResultCount->text() : QString::number(ctx_->ResultStream->TotalBets);
    const TFilterAction::TResult r = TFilterAction::Run(*ctx_->ResultStream, *ctx_->FilterFactory, TempTZFile, FltTZFile,
                                                        *TfrmProgress::Instance(), before);
    message = r.Message;
    return r.Outcome == TFilterAction::TOutcome::Done;
}

void TfrmMainBase::ShowResultPage(const QString& file, int page, bool refreshCounts) {
    if (fraResultSide_) fraResultSide_->ShowResultPage(file, page, refreshCounts);
}

void TfrmMainBase::ShowResultCount() {
    if (fraResultSide_) fraResultSide_->ShowResultCount();
}

bool TfrmMainBase::SaveUnDoStep() { return fraResultSide_ && fraResultSide_->SaveUnDoStep(); }

bool TfrmMainBase::BuildFilterFactory() { return fraFltSide_ && fraFltSide_->BuildFilterFactory(); }

} // namespace dv
