/*
 * Keeps one process-wide slot for each window that the filter dialogs can open, so that the
 * dialogs need no link to the window's owner. An owner installs a function in its slot; a dialog
 * then calls the matching Show or Pick method, which forwards to the function or, when the slot is
 * empty, shows a message box and returns an empty answer. The main window's current result is
 * reached the same way through a small set of callbacks. The slots have no lock, so installing and
 * calling must not overlap on different threads.
 */
#include "unt_FltDialogHooks.h"

#include "unt_ShareFunc.h"

namespace dv {
namespace {
// Each slot is a function-local static, built on first use, so a hook can be installed even while
// other static objects are still being constructed.
TFltDialogHooks::FltAssistant& fltHook() { static TFltDialogHooks::FltAssistant h; return h; }
TFltDialogHooks::ErrAssistant& errHook() { static TFltDialogHooks::ErrAssistant h; return h; }
TFltDialogHooks::DrawPicker& drawHook() { static TFltDialogHooks::DrawPicker h; return h; }
TFltDialogHooks::StatWindow& statHook() { static TFltDialogHooks::StatWindow h; return h; }
TFltDialogHooks::ResultStat& resultStatHook() { static TFltDialogHooks::ResultStat h; return h; }
TFltDialogHooks::MediaStat& mediaHook() { static TFltDialogHooks::MediaStat h; return h; }
TFltDialogHooks::HitSort& hitSortHook() { static TFltDialogHooks::HitSort h; return h; }
// Same function type as the slot above but separate storage, so the two hit windows are installed
// and tested independently.
TFltDialogHooks::HitSort& hitResultHook() { static TFltDialogHooks::HitSort h; return h; }
} // namespace

void TFltDialogHooks::SetFltAssistant(FltAssistant hook) { fltHook() = std::move(hook); }
void TFltDialogHooks::SetErrAssistant(ErrAssistant hook) { errHook() = std::move(hook); }
void TFltDialogHooks::SetDrawPicker(DrawPicker hook) { drawHook() = std::move(hook); }
void TFltDialogHooks::SetStatWindow(StatWindow hook) { statHook() = std::move(hook); }
void TFltDialogHooks::SetResultStat(ResultStat hook) { resultStatHook() = std::move(hook); }
void TFltDialogHooks::SetMediaStat(MediaStat hook) { mediaHook() = std::move(hook); }
void TFltDialogHooks::SetHitSort(HitSort hook) { hitSortHook() = std::move(hook); }
void TFltDialogHooks::SetHitResult(HitSort hook) { hitResultHook() = std::move(hook); }

bool TFltDialogHooks::HasFltAssistant() { return bool(fltHook()); }
bool TFltDialogHooks::HasErrAssistant() { return bool(errHook()); }
bool TFltDialogHooks::HasDrawPicker() { return bool(drawHook()); }
bool TFltDialogHooks::HasStatWindow() { return bool(statHook()); }
bool TFltDialogHooks::HasResultStat() { return bool(resultStatHook()); }
bool TFltDialogHooks::HasMediaStat() { return bool(mediaHook()); }
bool TFltDialogHooks::HasHitSort() { return bool(hitSortHook()); }
bool TFltDialogHooks::HasHitResult() { return bool(hitResultHook()); }

QString TFltDialogHooks::ShowFltAssistant(const QString& caption, const QString& aideText, int helpContext) {
    if (!fltHook()) {
        TShareFunc::ShowInfoBox(FltAssistantMissingText());
        // Callers get the same empty string here as after a cancel, so they need no separate case
        // for a missing window.
        return {};
    }
    return fltHook()(caption, aideText, helpContext);
}

QString TFltDialogHooks::ShowFilterErr(TFilter& filter, const QString& fltName, int helpContext) {
    if (!errHook()) {
        TShareFunc::ShowInfoBox(ErrAssistantMissingText());
        return {};
    }
    return errHook()(filter, fltName, helpContext);
}

QString TFltDialogHooks::PickDraw() {
    if (!drawHook()) {
        TShareFunc::ShowInfoBox(DrawPickerMissingText());
        return {};
    }
    // The first pair of parentheses fetches the slot, the second calls the function in it.
    return drawHook()();
}

void TFltDialogHooks::ShowResultStat(const QString& item, const QString& mask, int helpContext) {
    if (!resultStatHook()) {
        TShareFunc::ShowInfoBox(ResultStatMissingText());
        return;
    }
    resultStatHook()(item, mask, helpContext);
}

void TFltDialogHooks::ShowMediaStat() {
    if (!mediaHook()) {
        TShareFunc::ShowInfoBox(MediaStatMissingText());
        return;
    }
    mediaHook()();
}

} // namespace dv

namespace dv {

void TFltDialogHooks::ShowStatItem(int itemId) {
    if (!statHook()) {
        TShareFunc::ShowInfoBox(StatWindowMissingText());
        return;
    }
    statHook()(itemId);
}

} // namespace dv

namespace dv {

void TFltDialogHooks::ShowHitSort(const QString& compounds) {
    if (!hitSortHook()) {
        TShareFunc::ShowInfoBox(HitSortMissingText());
        return;
    }
    hitSortHook()(compounds);
}

void TFltDialogHooks::ShowHitResult(const QString& compounds) {
    if (!hitResultHook()) {
        // Both hit windows share one not-available text.
        TShareFunc::ShowInfoBox(HitSortMissingText());
        return;
    }
    hitResultHook()(compounds);
}

} // namespace dv

namespace dv {
namespace {
TFltDialogHooks::TResultHost& resultHost() {
    static TFltDialogHooks::TResultHost h;
    return h;
}
} // namespace

// Replaces all three callbacks together; a default-built host clears them.
void TFltDialogHooks::SetResultHost(TResultHost host) { resultHost() = std::move(host); }
// Hands out the live slot, not a copy, so a later SetResultHost shows through the reference. Split
// and Reload may be empty, and calling an empty std::function throws, so test them first.
const TFltDialogHooks::TResultHost& TFltDialogHooks::ResultHost() { return resultHost(); }
// Null has two sources: no host is installed, or the installed callback itself returns null.
TChipStream* TFltDialogHooks::CurrentResult() { return resultHost().Result ? resultHost().Result() : nullptr; }

} // namespace dv
