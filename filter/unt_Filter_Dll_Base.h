#pragma once
// The part of a plug-in filter that maps the filter operations onto a plug-in library's exports.
#include "dv_plugin.h"
#include "unt_Filter_Base.h"

#include <QString>
#include <memory>

class QLibrary;

namespace dv {

class TDllFilterBase : public TFilter {
public:
    TDllFilterBase();
    ~TDllFilterBase() override; // clears the entries and frees the module

    // The library's exports, each null when it is not exported.
    struct TEntries {
        dv_ssq_execute_fn SsqExecute = nullptr;
        dv_ssq_debug_fn SsqDebug = nullptr;
        dv_flt_open_fn Open = nullptr;       // "FltOpen" or "SsqOpen"
        dv_flt_prepare_fn Prepare = nullptr; // "FltPrepare" or "SsqPrepare"
        dv_get_text_fn GetFilterStr = nullptr;
        dv_set_text_fn SetFilterStr = nullptr;
        dv_flt_execute_fn FltExecute = nullptr;
        dv_flt_debug_fn FltDebug = nullptr;
        dv_set_bchip_f_fn FltSetBChipF = nullptr;
        dv_set_bchip_d_fn FltSetBChipD = nullptr;
        dv_bat_flt_cond_setter_fn BatFltCondFunc = nullptr;
        dv_get_stat_val_fn GetSomeStatVal = nullptr;
        dv_comm_call_setter_fn SetCommCallFunc = nullptr;
    };

    QString DllPath;
    std::shared_ptr<QLibrary> Module; // shared with other users of the same file
    TEntries Entries;
    // Why the library is not usable (empty once it is bound); such a filter fails preparation.
    QString LoadError;

    // Loads the library and binds its exports.
    virtual void BindEntries() = 0;
    void ClearEntries();
    // True when the library is loaded and has a check entry.
    bool IsBound() const { return Entries.FltExecute || Entries.SsqExecute; }

    // "GetSomeStatVal" when exported; else the answer is left as it was.
    void GetStatValues(int32_t kind, const QString& draws, QString& answer, const QString& settings);

    void CheckChip(const TBetText& text, int32_t& own, int32_t& super) override;
    void ExplainChip(const TBetText& text, bool showAll, TDebugResult& result) override;
    bool EditSettings() override;
    bool CheckSettings() override { return true; }
    bool PrepareConditions() override;
    // No worker copies: a plug-in keeps its state in its module, so it runs on one thread.

    // Texts across the plug-in boundary.
    static QByteArray ToPlugin(const QString& text);
    static QString FromPlugin(const char* text);
    // The native id of the program's main window, 0 when there is none.
    static dv_window_handle AppWindowHandle();

private:
    void HandOverBet();
};

} // namespace dv
