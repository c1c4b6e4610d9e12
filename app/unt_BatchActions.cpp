#include "unt_BatchActions.h"

#include "TfrmBaseBatchFlt.h"
#include "TfrmHisCondBase.h"
#include "TfrmMainBase.h"
#include "unt_MainContext.h"
#include "unt_ModalSeam.h"
#include "unt_ResultTools.h"

namespace dv {
namespace {

// The result and its undo ring belong to the running window's context; they are looked up at
// every run because the window may have made them anew.
void SetHostFor(TfrmMainBase* main) {
    TMainContext* c = TMainContext::Current();
    TfrmBaseBatchFlt::THost host;
    host.Result = c ? c->ResultStream.get() : nullptr;
    host.UnDo = c ? c->UnDoList.get() : nullptr;
    host.ShowResultPage = [main] { TResultTools::ShowResultPage(main, 1, true); };
    TfrmBaseBatchFlt::SetHost(host);
}

template <class Dialog>
void RunDialog(TfrmMainBase* main) {
    SetHostFor(main);
    Dialog dlg(main);
    TModalSeam::Exec(&dlg);
    TfrmBaseBatchFlt::SetHost({});
}

} // namespace

void InstallBatchActions(TfrmMainBase* main) {
    main->SetActionHandler("actBatchFilter", [main] { RunDialog<TfrmBatchFlt>(main); });
    main->SetActionHandler("actBatBatFilter", [main] { RunDialog<TfrmBatBatFlt>(main); });
    TfrmHisCondBase::InstallServices();
}

} // namespace dv
