#pragma once
// A function plug-in: a library with its own work, started from the main window's menu.
#include "dv_plugin.h"

#include <QString>
#include <memory>

class QLibrary;

namespace dv {

class TDllFuncBase {
public:
    // Loads the library at once (a relative path lies below the program folder).
    explicit TDllFuncBase(const QString& path);
    ~TDllFuncBase(); // clears the entries and frees the module
    TDllFuncBase(const TDllFuncBase&) = delete;
    TDllFuncBase& operator=(const TDllFuncBase&) = delete;

    QString DllPath;
    std::shared_ptr<QLibrary> Module;
    dv_set_conn_str_fn SetADOConnStr = nullptr;
    void* SetADOConn = nullptr; // looked up, never called
    dv_show_main_fn ShowMain = nullptr;

    bool IsLoaded() const;
    void ClearEntries();

    // 0 when not exported.
    int32_t CallSetADOConnStr(const QString& text);
    int32_t CallShowMain(dv_window_handle window);

    // Loads the plug-in, hands it the database connection and runs it, then frees it. Load and
    // lookup failures are reported in message boxes; false then.
    static bool RunPlugin(const QString& path);
};

} // namespace dv
