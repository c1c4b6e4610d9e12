// Filter-set files: bet projects (".kqp") and single-filter files (".flt"). What loads is saved
// and loads again to the same filters.
#include "fuzz_support.h"
#include "unt_ExtIniFile.h"
#include "unt_FilterFactory.h"

#include <QFile>
#include <utility>
#include <vector>

namespace {
std::vector<std::pair<QString, int32_t>> filtersOf(const dv::TFilterFactory& f) {
    std::vector<std::pair<QString, int32_t>> out;
    for (int i = 0; i < f.GetCount(); ++i) out.emplace_back(f.GetFilter(i)->FltName, f.GetFilter(i)->Index);
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool init = [] {
        // No plug-in is registered: unknown names stay filters of unknown type.
        dv::TFilterFactory::SetPluginLookup([](const QString&) { return QString(); });
        return true;
    }();
    (void)init;
    const QString in = dvfuzz::WriteInput(data, size, "in.kqp");
    dv::TFilterFactory f;
    if (!f.LoadFromFile(in)) return 0;
    const auto first = filtersOf(f);
    const QString out = dvfuzz::Folder() + "/out.kqp";
    QFile::remove(out);
    QString error;
    if (!f.SaveToFile(out, &error)) {
        // Only a name that cannot be written so that it reads back may be refused.
        for (const auto& [name, index] : first)
            if (!TExtIniFile::KeyProblem(name).isEmpty()) return 0;
        dvfuzz::Fail("a loaded filter set cannot be saved", error);
    }
    dv::TFilterFactory g;
    if (!g.LoadFromFile(out, &error)) dvfuzz::Fail("a saved filter set does not load", error);
    if (filtersOf(g) != first) dvfuzz::Fail("a saved filter set loads as other filters", TExtIniFile::ForPath(out)->Lines().join("\n"));
    return 0;
}
