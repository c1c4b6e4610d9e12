// The result tools bound to the main window's actions.
#include "unt_ResultTools.h"

#include "TfrmAllInOne.h"
#include "TfrmFltCallback.h"
#include "TfrmMainBase.h"
#include "TfrmProgress.h"
#include "TfrmRandSelect.h"
#include "TfrmResultPrint.h"
#include "TfrmShotQuery.h"
#include "TfrmValidate26.h"
#include "unt_ChipStream.h"
#include "unt_FltDialogHooks.h"
#include "unt_ModalSeam.h"
#include "unt_ResultMerge.h"
#include "unt_ShareFunc.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QRadioButton>

namespace dv {
namespace {
// The one function object lives as a static inside this accessor, so every caller shares it. It
// stays empty until SetSelectedRange stores a range function, which is why the callers test it
// before calling it.
std::function<bool(int64_t&, int64_t&)>& SelectionHook() {
    static std::function<bool(int64_t&, int64_t&)> hook;
    return hook;
}
} // namespace

void TResultTools::SetSelectedRange(std::function<bool(int64_t&, int64_t&)> range) { SelectionHook() = std::move(range); }

// Gives false when no range function is stored, and top and bottom then keep the caller's values.
bool TResultTools::SelectedRange(int64_t& top, int64_t& bottom) {
    return SelectionHook() && SelectionHook()(top, bottom);
}

// Returns true only when the replacement ran. An empty result, a dismissed dialog, no chosen items
// or an item that cannot be converted end it with the result unchanged.
bool TResultTools::RunBlueReplace(TfrmMainBase* main) {
    TChipStream* s = Result();
    if (!s || s->RecordCount <= 0) {
        TShareFunc::ShowWarningBox(QStringLiteral("对不起，投注结果为空，不能执行该操作！"));
        return false;
    }
    TfrmBlueReplace dlg(main);
    if (TModalSeam::Exec(&dlg) != QDialog::Accepted) return false;
    const QStringList items = dlg.Items();
    if (items.isEmpty()) {
        TShareFunc::ShowInfoBox(QStringLiteral("请选择进行替换的后区号码！"));
        return false;
    }
    int64_t first = 0, last = s->RecordCount - 1;
    // The hook gives two row numbers that count from 1, in either order, while records count from
    // 0. For a = 5 and b = 3 the range becomes first = 2 to last = 4. Without a hook, or when it
    // returns false, the range stays the whole result.
    if (dlg.rdbReplaceSelect->isChecked() && SelectionHook()) {
        int64_t a = 0, b = 0;
        if (SelectionHook()(a, b)) {
            first = std::min(a, b) - 1;
            last = std::max(a, b) - 1;
        }
    }
    // All items are converted before the undo step is saved, so a throw here leaves neither a
    // changed result nor an extra undo step.
    std::vector<uint64_t> backs;
    try {
        for (const QString& it : items) backs.push_back(TBlueReplace::ItemBackMask(it));
    } catch (...) {
        TShareFunc::ShowWarningBox(QStringLiteral("请选择进行替换的后区号码！"));
        return false;
    }
    const bool cyclic = dlg.chkReReplace->isChecked();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The undo step must come before Replace, which works on the stream in place.
    SaveUndoStep();
    TBlueReplace::Replace(*s, backs, first, last, cyclic);
    ShowResultPage(main, 1, true);
    QApplication::restoreOverrideCursor();
    return true;
}

void TResultTools::RunValidate26(TfrmMainBase* main) {
    TChipStream* s = Result();
    if (!s) return;
    // Saved before the split below, so the undo step holds the result with its compound bets still
    // whole.
    SaveUndoStep();
    TfrmProgress& progress = *TfrmProgress::Instance();
    // Only a result with compound bets is split. The page is shown again afterwards, so the grid
    // matches the records before the dialog opens.
    if (s->CompoundCount > 0) s->UnCombineChips(progress);
    ShowResultPage(main, 1, true);
    progress.close();
    TfrmValidate26 dlg(main);
    TModalSeam::Exec(&dlg);
}

void TResultTools::Install(TfrmMainBase* main) {
    // The filter dialogs' statistics count the current result of this window.
    QPointer<TfrmMainBase> window(main);
    // These callbacks are handed to the filter dialogs' hooks and may be called after the window
    // is gone. The QPointer turns null when the window is destroyed, and the refresh is then
    // skipped.
    TFltDialogHooks::SetResultHost({[] { return Result(); }, [](IProgressSink& p) { return SplitResult(p); },
                                    [window] {
                                        if (window) ShowResultPage(window, 1, true);
                                    }});
    // Each handler below builds its dialog on the stack, so the dialog ends with the handler and
    // the next run starts with a new one.
    main->SetActionHandler("actPrint", [main] {
        TChipStream* s = Result();
        if (!s || !s->HasChips(true)) return;
        TfrmResultPrint dlg(main, main);
        TModalSeam::Exec(&dlg);
    });
    main->SetActionHandler("actQueryWinResult", [main] {
        TfrmShotQuery dlg(main);
        TModalSeam::Exec(&dlg);
    });
    main->SetActionHandler("actResultUnite", [main] {
        TfrmAllInOne dlg(main);
        TModalSeam::Exec(&dlg);
        if (dlg.Accepted) ShowResultPage(main, 1, true);
    });
    main->SetActionHandler("actFltCallback", [main] {
        TfrmFltCallback dlg(main, main);
        TModalSeam::Exec(&dlg);
    });
    main->SetActionHandler("actRandSelect", [main] {
        TfrmRandSelect dlg(main, main);
        TModalSeam::Exec(&dlg);
    });
    main->SetActionHandler("actResultAdjust", [main] { RunBlueReplace(main); });
    main->SetActionHandler("actResultSpecShotFlt", [main] { RunValidate26(main); });
    // A new bet or a loaded result makes the rejected bets of the last run meaningless.
    for (const char* name : {"actChip", "actLoadResult"})
        if (QAction* a = main->Action(QString::fromLatin1(name)))
            QObject::connect(a, &QAction::triggered, main, [] { DiscardRejected(); });
}

} // namespace dv
