#pragma once
// Unpacking of a downloaded zip package into a folder. Every entry is checked before anything is
// written: a name that is absolute, holds "..", "\", ":" (a drive) or a control character, a
// link, an encrypted entry, or a size over the caps refuses the whole package. The entries are
// unpacked into a staging folder beside the targets and only then moved over the old files.
#include <QString>
#include <QStringList>
#include <functional>

namespace dv {

struct TZipLimits {
    qint64 MaxEntryBytes = 0;  // 0: the configured caps
    qint64 MaxTotalBytes = 0;
};

class TZipInstall {
public:

    // Unpacks the package into the folder; false with the reason in error. installed gets the
    // paths written, relative to the folder. progress gets 0-100.
    static bool Unpack(const QString& zipFile, const QString& folder, QString* error,
                       std::function<void(int percent)> progress = {}, QStringList* installed = nullptr,
                       TZipLimits limits = TZipLimits());
    // Whether an entry name may be unpacked (a name ending in "/" is a folder).
    static bool IsSafeEntryName(const QString& name);
};

} // namespace dv
