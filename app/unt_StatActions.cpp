/*
 * Binds three main-window actions to the statistics windows they open, after installing the
 * history statistics services, so these are in place before a handler can run.
 */
#include "unt_StatActions.h"

#include "TfrmChipAssistant.h"
#include "TfrmHisStat.h"
#include "TfrmMainBase.h"
#include "TfrmStatConfig.h"

namespace dv {

void InstallStatActions(TfrmMainBase* main) {
    TfrmHisStat::InstallServices();
    main->SetActionHandler(QStringLiteral("actDataStatView"), [] { TfrmHisStat::Show(); });
    main->SetActionHandler(QStringLiteral("actSysStatConfig"), [main] { TfrmStatConfig::ShowStatConfig(main); });
    main->SetActionHandler(QStringLiteral("actChipAssistant"), [main] { TfrmChipAssistant::ShowChipAssistant(main); });
}

} // namespace dv
