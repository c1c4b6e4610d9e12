/*
 * Loads a plug-in library, resolves its entries by name and calls them. RunPlugin is the complete
 * path: build the object, stop with a message if the module or ShowMain is absent, pass the
 * connection string, then call ShowMain. SetADOConnStr is optional, because its wrapper returns 0
 * when the entry was not found.
 */
#include "unt_DllFuncBase.h"

#include "unt_AppPath.h"
#include "unt_Filter_Dll_Base.h"
#include "unt_LotteryVar.h"
#include "unt_PluginModule.h"
#include "unt_ShareFunc.h"

#include <QDir>
#include <QLibrary>

namespace dv {

namespace {
QString AbsolutePluginPath(const QString& path) {
    const QString p = path.trimmed();
    // A second character ":" marks a drive path such as "C:\a.dll" even where QDir would not call
    // it absolute.
    if ((p.size() > 1 && p[1] == u':') || QDir::isAbsolutePath(p)) return p;
    return TAppPath::Locate(p);
}
} // namespace

TDllFuncBase::TDllFuncBase(const QString& path) : DllPath(AbsolutePluginPath(path)) {
    Module = TPluginModule::Load(DllPath);
    if (!Module) return;
    SetADOConnStr = reinterpret_cast<dv_set_conn_str_fn>(Module->resolve("SetADOConnStr"));
    SetADOConn = reinterpret_cast<void*>(Module->resolve("SetADOConn"));
    ShowMain = reinterpret_cast<dv_show_main_fn>(Module->resolve("ShowMain"));
}

TDllFuncBase::~TDllFuncBase() {
    // The entries point into the library's code, so they are cleared before this object gives up
    // its reference to the module.
    ClearEntries();
    Module.reset();
}

bool TDllFuncBase::IsLoaded() const { return Module != nullptr; }

void TDllFuncBase::ClearEntries() {
    SetADOConnStr = nullptr;
    SetADOConn = nullptr;
    ShowMain = nullptr;
}

int32_t TDllFuncBase::CallSetADOConnStr(const QString& text) {
    if (!SetADOConnStr) return 0;
    return SetADOConnStr(TDllFilterBase::ToPlugin(text).constData());
}

int32_t TDllFuncBase::CallShowMain(dv_window_handle window) {
    if (!ShowMain) return 0;
    return ShowMain(window);
}

bool TDllFuncBase::RunPlugin(const QString& path) {
    TDllFuncBase plugin(path);
    if (!plugin.IsLoaded()) {
        TShareFunc::ShowInfoBox(QStringLiteral("对不起，功能文件没有成功装入!\r\n") + plugin.DllPath);
        return false;
    }
    if (!plugin.ShowMain) {
        TShareFunc::ShowInfoBox(QStringLiteral("对不起，定位应用入口函数失败!\r\n") + plugin.DllPath);
        return false;
    }
    plugin.CallSetADOConnStr(ConnectionString);
    plugin.CallShowMain(TDllFilterBase::AppWindowHandle());
    return true;
}

} // namespace dv
