/*
 * Runs a filter whose logic lives in a plug-in library, calling it through a table of entries that
 * may each be null. The settings text goes in before the library prepares or opens its dialog;
 * each bet is then checked or explained through the Flt entry, or through the Ssq entry when the
 * Flt one is missing. Texts cross the boundary as GBK bytes, and counts and flags that come back
 * are normalised before use.
 */
#include "unt_Filter_Dll_Base.h"

#include "unt_TextFile.h"

#include <QApplication>
#include <QLibrary>
#include <QMainWindow>
#include <QWidget>

#include <algorithm>

// The bet buffers are handed over by reinterpret_cast, so a size mismatch has to stop the build.
// Field order is not covered by this check.
static_assert(sizeof(dv_bin_chip_f) == sizeof(TBinChipF));
static_assert(sizeof(dv_bin_chip_d) == sizeof(TBinChipD));

namespace dv {
namespace {

// The host pointer carries the TDebugResult through the C struct; a call without it is dropped.
// Any nonzero verdict is stored as 1.
void DV_PLUGIN_CALL AddDebugLine(dv_debug_result* r, const char* caption, const char* value, int32_t verdict) {
    if (!r || !r->host) return;
    auto* result = static_cast<TDebugResult*>(r->host);
    TOneDebugResult line;
    line.Caption = TDllFilterBase::FromPlugin(caption);
    line.Value = TDllFilterBase::FromPlugin(value);
    line.Verdict = verdict != 0 ? 1 : 0;
    result->Lines.append(line);
}

void DV_PLUGIN_CALL SetDebugText(dv_debug_result* r, const char* text) {
    if (!r || !r->host) return;
    static_cast<TDebugResult*>(r->host)->Text = TDllFilterBase::FromPlugin(text);
}

// Only the low byte decides: 0x100 gives false, 0x101 gives true.
inline bool AsBool(int32_t v) { return (uint32_t(v) & 0xFFu) != 0; }
inline int32_t AsCount(int32_t v) { return std::max<int32_t>(0, v); }

} // namespace

TDllFilterBase::TDllFilterBase() = default;

TDllFilterBase::~TDllFilterBase() {
    // The entries point into the library's code, so they go before this filter gives up its hold
    // on the module.
    ClearEntries();
    Module.reset();
}

void TDllFilterBase::ClearEntries() { Entries = TEntries(); }

QByteArray TDllFilterBase::ToPlugin(const QString& text) {
    // Bet texts are plain ASCII: no encoder needed for the per-bet calls.
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    // Characters below 0x80 have the same bytes in GBK, so the shortcut changes the cost and not
    // the result.
    return ascii ? text.toLatin1() : TTextFile::ToGbk(text);
}

QString TDllFilterBase::FromPlugin(const char* text) {
    if (!text) return QString();
    return TTextFile::FromGbk(QByteArray(text));
}

dv_window_handle TDllFilterBase::AppWindowHandle() {
    QWidget* w = QApplication::activeWindow();
    if (!w) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMainWindow*>(top)) {
                w = top;
                break;
            }
        }
    }
    return w ? dv_window_handle(w->window()->winId()) : 0;
}

void TDllFilterBase::HandOverBet() {
    // At most one form is handed over, and it must happen before the Flt entry runs on the same
    // bet.
    if (Entries.FltSetBChipF) Entries.FltSetBChipF(reinterpret_cast<const dv_bin_chip_f*>(&FltChipF));
    else if (Entries.FltSetBChipD) Entries.FltSetBChipD(reinterpret_cast<const dv_bin_chip_d*>(&FltChipD));
}

// The second count stays as the caller set it; without either entry the own count is 0.
void TDllFilterBase::CheckChip(const TBetText& text, int32_t& own, int32_t&) {
    own = 0;
    if (Entries.FltExecute) {
        HandOverBet();
        own = AsCount(Entries.FltExecute(ToPlugin(text.Text()).constData()));
    } else if (Entries.SsqExecute) {
        own = AsCount(Entries.SsqExecute(ToPlugin(text.Text()).constData()));
    }
}

void TDllFilterBase::ExplainChip(const TBetText& text, bool showAll, TDebugResult& result) {
    TFilter::ExplainChip(text, showAll, result);
    if (Entries.FltDebug) {
        HandOverBet();
        dv_debug_result r{};
        r.size = sizeof r;
        r.host = &result;
        r.add_line = AddDebugLine;
        r.set_text = SetDebugText;
        r.err_count = 0;
        Entries.FltDebug(&r, ToPlugin(text.Text()).constData(), showAll ? 1 : 0);
        // The plug-in's count replaces the one the base class left, with a negative value taken as
        // 0.
        result.ErrCount = AsCount(r.err_count);
    } else if (Entries.SsqDebug) {
        result.Text = FromPlugin(Entries.SsqDebug(ToPlugin(text.Text()).constData(), showAll ? 1 : 0));
    }
}

bool TDllFilterBase::PrepareConditions() {
    // A library that is not there must not turn into a filter that passes every bet.
    if (!IsBound()) return false;
    if (Entries.SetFilterStr) Entries.SetFilterStr(ToPlugin(FltText).constData());
    return Entries.Prepare ? AsBool(Entries.Prepare()) : true;
}

bool TDllFilterBase::EditSettings() {
    if (!IsBound()) return false;
    if (Entries.SetFilterStr) Entries.SetFilterStr(ToPlugin(FltText).constData());
    if (!Entries.Open) return false;
    const bool ok = AsBool(Entries.Open(AppWindowHandle()));
    // A cancelled dialog leaves FltText as it was.
    if (ok && Entries.GetFilterStr) FltText = FromPlugin(Entries.GetFilterStr());
    return ok;
}

void TDllFilterBase::GetStatValues(int32_t kind, const QString& draws, QString& answer, const QString& settings) {
    if (!Entries.GetSomeStatVal) return;
    answer = FromPlugin(Entries.GetSomeStatVal(kind, ToPlugin(draws).constData(), ToPlugin(settings).constData()));
}

} // namespace dv
