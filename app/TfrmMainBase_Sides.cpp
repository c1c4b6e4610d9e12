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
#include <QSet>
#include <QTabBar>
#include <QTabWidget>

namespace dv {

void TfrmMainBase::CreateSides() {
    // The null checks let a second call leave existing sides as they are. FilterArea() and
    // ResultArea() must have their layouts by then, because both are used unchecked.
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

// Does nothing for a side that CreateSides has not made yet, so it belongs after it.
void TfrmMainBase::InitSidePanels() {
    if (fraFltSide_) fraFltSide_->InitPanels();
    if (fraResultSide_) {
        fraResultSide_->BuildFuncPluginMenu();
        fraResultSide_->ShowResultPage(QString(), 1, true);
    }
}

// Works in three steps: list the blocks in the wanted order, read the present focus chain, then
// relink the widgets that Tab can reach.
void TfrmMainBase::ArrangeTabOrder() {
    QList<QWidget*> blocks;
    auto add = [&](const char* name) {
        // A name that is not found is left out, so a window without that block still gets an
        // order.
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name))) blocks << w;
    };
    add("pnlChipArea");
    add("btnChipMenu");
    add("btnChip");
    // The filter side's page tabs before the page they show.
    if (fraFltSide_ && fraFltSide_->pgcFilter) blocks << fraFltSide_->pgcFilter->tabBar();
    add("pnlFltArea");
    add("btnFltMenu");
    add("btnFilter");
    add("pnlResultArea");
    add("pnlBBS");
    add("pnlTop");
    add("tbrMain");
    QList<QWidget*> chain;
    // The chain is a ring, so the walk ends on coming back to this window. It is copied in full
    // before setTabOrder starts to change it.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) chain << w;
    // Inside a block the order stays as it was built; a widget that hands its focus on is passed
    // over by Tab, its proxy takes its place.
    QList<QWidget*> order;
    // Blocks can lie inside one another; a widget stays with the first block that claims it.
    QSet<QWidget*> placed;
    for (QWidget* block : blocks)
        for (QWidget* w : chain)
            if ((w == block || block->isAncestorOf(w)) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()
                && !placed.contains(w)) {
                placed.insert(w);
                order << w;
            }
    // Starts at 1 because each call links a widget to the one before it; with fewer than two
    // widgets nothing is linked.
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void TfrmMainBase::BindSupFltControls() {
    if (fraFltSide_) fraFltSide_->BindSupFltControls();
}

// False has two meanings: without a context, stream or factory nothing ran and message is
// untouched; otherwise message holds the text of a run that did not end as Done.
bool TfrmMainBase::DoFilter(QString& message) {
    if (!ctx_ || !ctx_->ResultStream || !ctx_->FilterFactory) return false;
    // Taken before Run, which works on the same stream.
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
