/*
 * Connects menu actions and filter-dialog hooks to the statistics windows. It is run once the main
 * window exists; the handlers it stores do the work later, when they are triggered. Those that
 * need the result look it up at that time instead of keeping a pointer, because the stream can be
 * replaced in between.
 */
#include "unt_ResultStatActions.h"

#include "TfrmAnlyse.h"
#include "TfrmMTStat.h"
#include "TfrmMainBase.h"
#include "TfrmResultStat.h"
#include "unt_ChipStream.h"
#include "unt_FltDialogHooks.h"
#include "unt_HelpContext.h"
#include "unt_ModalSeam.h"
#include "unt_ResultStat.h"
#include "unt_ResultTools.h"
#include "unt_ShareFunc.h"

#include <QPointer>

namespace dv {

void InstallResultStatActions(TfrmMainBase* main) {
    main->SetActionHandler(QStringLiteral("mnuMediaStat"), [main] { TfrmMTStat::ShowMediaStat(main); });
    main->SetActionHandler(QStringLiteral("actResultCodeStat"), [main] {
        TChipStream* s = TResultTools::Result();
        // Covers both a missing stream and one without bets, so the analysis window is opened only
        // with something to analyse.
        if (!s || s->TotalBets <= 0) {
            TShareFunc::ShowWarningBox(QStringLiteral("对不起，投注结果为空，请先进行投注操作！"));
            return;
        }
        int64_t top = 1, bottom = 1;
        // Without a selection the analysis starts at record 1; the reset also covers a lookup that
        // changed top before failing.
        if (!TResultTools::SelectedRange(top, bottom)) top = 1;
        TfrmAnlyse::ShowResultAnlyse(top, *s, main);
    });
    // From the result menu: the first indicator over all positions.
    main->SetActionHandler(QStringLiteral("mnuItem1"), [main] {
        TChipStream* s = TResultTools::Result();
        if (!s) return;
        TfrmResultStat::ShowResultStat(QString::fromUtf8(TResultStat::Tabs().front().Caption), QStringLiteral("YYYYYYY"),
                                       help::ResultStat, *s, main);
    });
    // The media filter's assistant: the media statistics beside the dialog that asks.
    TFltDialogHooks::SetMediaStat([] { TfrmMTStat::ShowTool(TModalSeam::OwnerWindow()); });
    // The "结果统计" buttons of the filter dialogs.
    TFltDialogHooks::SetResultStat([main = QPointer<TfrmMainBase>(main)](const QString& name, const QString& mask,
                                                                        int helpContext) {
        // This hook is stored outside the window and may outlive it; the guarded pointer it
        // captured then reads as null instead of dangling.
        TChipStream* s = TResultTools::Result();
        if (!s || !s->HasChips(true)) return;
        TfrmResultStat::ShowResultStat(name, mask, helpContext, *s, main);
    });
}

} // namespace dv
