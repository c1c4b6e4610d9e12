#pragma once
// Loaded plug-in libraries, shared by path. Qt unloads a library for every QLibrary on the same
// file as soon as one of them unloads it, so the program holds one object per file and
// unloads it only when its last user lets go.
#include <QString>
#include <memory>

class QLibrary;

namespace dv {

class TPluginModule {
public:
    // The loaded library at path; null (with the loader's reason) when it cannot be loaded.
    static std::shared_ptr<QLibrary> Load(const QString& path, QString* error = nullptr);
    // Keeps the library loaded until the program ends.
    static void Pin(const std::shared_ptr<QLibrary>& module);
};

} // namespace dv
