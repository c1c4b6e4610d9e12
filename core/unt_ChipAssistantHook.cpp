/*
 * Holds one replaceable callback that opens the assistant window and calls it on request; while
 * none is set, a message box with the fallback text appears instead.
 */
#include "unt_ChipAssistantHook.h"

#include "unt_ShareFunc.h"

namespace dv {
namespace {
// A function-local static exists by the first call, even one made during start-up of other
// globals.
TChipAssistantHook::Assistant& hook() {
    static TChipAssistantHook::Assistant h;
    return h;
}
} // namespace

void TChipAssistantHook::Set(Assistant h) { hook() = std::move(h); }
bool TChipAssistantHook::Installed() { return bool(hook()); }

void TChipAssistantHook::ShowChipAssistant(const QString& name, const QString& param) {
    if (!hook()) {
        TShareFunc::ShowInfoBox(MissingText());
        return;
    }
    hook()(name, param);
}

} // namespace dv
