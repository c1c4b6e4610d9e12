#pragma once
// The plug-in filter: a filter of the factory backed by a plug-in library, and the routines the
// program hands to every plug-in (the service callback and the batch-fitting dialog).
#include "unt_Filter_Dll_Base.h"
#include "unt_LotteryDef.h"

#include <QString>
#include <functional>
#include <memory>

namespace dv {

class TDllFilter : public TDllFilterBase {
public:
    // Loads the library at path and binds it at once. A library that cannot be loaded or has
    // no check entry is reported in a message box and leaves a filter that fails preparation.
    static std::unique_ptr<TDllFilter> CreateDll(const QString& name, const QString& path);

    void BindEntries() override;

    // Makes the factory build plug-in filters with CreateDll and find their registrations
    // whatever the letter case of the name (the program does so at start).
    static void RegisterWithFactory();

    // ---- the service callback ------------------------------------------------------------
    // The answer to one service request of a plug-in (codes as in dv_plugin.h).
    static QString CommCall(int32_t code, const QString& text, const QString& text2, int32_t helpContext);
    // The windows behind the codes register here; a code without a handler says that the
    // function is not available yet. An empty handler removes the code's handler.
    using CommHandler = std::function<QString(const QString& text, const QString& text2, int32_t helpContext)>;
    static void SetCommHandler(int32_t code, CommHandler handler);
    // The C routine handed to plug-ins through "SetCommCallFunc".
    static dv_comm_call_func CommCallFunc();

    // ---- the batch-fitting dialog --------------------------------------------------------
    // Shows the batch-fitting dialog and fills the set on OK. By default the program's own
    // dialog; a runner replaces it (an empty one restores it).
    using BatchFitRunner = std::function<bool(TBatFltSet& set)>;
    static void SetBatchFitRunner(BatchFitRunner runner);
    static bool PluginBatFltCond(TBatFltSet& set);
    // The C routine handed to plug-ins through "BatFltCondFunc".
    static dv_bat_flt_cond_func BatFltCondFunc();

    // The text shown for a service whose window the program does not offer yet.
    static QString NotAvailableText() { return QStringLiteral("对不起，该功能暂不可用！"); }
};

} // namespace dv
