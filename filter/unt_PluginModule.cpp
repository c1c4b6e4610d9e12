/*
 * Keeps one loaded QLibrary per path string in a mutex-guarded table of weak references, so the
 * callers' shared pointers decide when it unloads. Pinned modules get an extra strong reference in
 * a static vector.
 */
#include "unt_PluginModule.h"

#include <QHash>
#include <QLibrary>
#include <QMutex>

#include <vector>

namespace dv {
namespace {
QMutex g_mutex;
QHash<QString, std::weak_ptr<QLibrary>>& modules() {
    static QHash<QString, std::weak_ptr<QLibrary>> m;
    return m;
}
std::vector<std::shared_ptr<QLibrary>>& pinned() {
    static std::vector<std::shared_ptr<QLibrary>> p;
    return p;
}
} // namespace

std::shared_ptr<QLibrary> TPluginModule::Load(const QString& path, QString* error) {
    QMutexLocker lock(&g_mutex);
    // An expired entry locks to null; the library is then loaded afresh and the insert below
    // replaces the dead entry.
    if (auto existing = modules().value(path).lock()) return existing;
    auto* lib = new QLibrary(path);
    if (!lib->load()) {
        if (error) *error = lib->errorString();
        delete lib;
        return nullptr;
    }
    // Destroying a QLibrary does not unload it, so the deleter must do that first.
    std::shared_ptr<QLibrary> module(lib, [](QLibrary* l) {
        l->unload();
        delete l;
    });
    modules().insert(path, module);
    return module;
}

void TPluginModule::Pin(const std::shared_ptr<QLibrary>& module) {
    if (!module) return;
    QMutexLocker lock(&g_mutex);
    pinned().push_back(module);
}

} // namespace dv
