/*
 * Connects the assistant windows to the main window's filter set, result and result page through
 * callbacks they can use later.
 */
#include "unt_AssistantActions.h"

#include "TfrmFltAssistant.h"
#include "TfrmFltErrAssistant.h"
#include "TfrmHitSort.h"
#include "TfrmMainBase.h"
#include "unt_ChipAssistantHook.h"
#include "unt_FilterFactory.h"
#include "unt_MainContext.h"

#include <QPointer>

namespace dv {

void InstallAssistantActions(TfrmMainBase* main) {
    TFltAssistant::InstallServices();
    TfrmFltErrAssistant::InstallServices();
    TChipAssistantHook::Set([](const QString& name, const QString& param) { TChipAssistant::ShowChipAssistant(name, param); });
    // The window's filter set and result, for as long as the window has them.
    TfrmFltErrAssistant::SetFilterFactory([]() -> TFilterFactoryBase* {
        // The context is looked up at each call instead of being captured, so a replaced filter
        // set is found and a missing context gives null.
        TMainContext* c = TMainContext::Current();
        return c ? c->FilterFactory.get() : nullptr;
    });
    TfrmHitSort::SetResultStream([]() -> TChipStream* {
        TMainContext* c = TMainContext::Current();
        return c ? c->ResultStream.get() : nullptr;
    });
    // QPointer turns null once the window is destroyed, so a late reload does nothing.
    TfrmHitSort::SetResultReload([main = QPointer<TfrmMainBase>(main)] {
        if (main) main->ShowResultPage(QString(), 1, true);
    });
}

} // namespace dv
