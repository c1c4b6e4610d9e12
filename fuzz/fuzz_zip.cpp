// Downloaded packages: whatever the archive says, nothing is written outside the folder it
// is unpacked into.
#include "fuzz_support.h"
#include "unt_ZipInstall.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString base = dvfuzz::Folder() + "/zip";
    // Emptied for each input, or files of an earlier package would be blamed on this one.
    QDir(base).removeRecursively();
    // Makes "zip" along with "into"; WriteInput creates no folders, so this has to come first.
    QDir().mkpath(base + "/into");
    const QString zip = dvfuzz::WriteInput(data, size, "zip/package.zip");
    QString error;
    QStringList installed;
    dv::TZipLimits limits;
    limits.MaxEntryBytes = 1 << 20;
    limits.MaxTotalBytes = 4 << 20;
    // The result is ignored: a package that is refused halfway must pass the checks below as well.
    dv::TZipInstall::Unpack(zip, base + "/into", &error, {}, &installed, limits);
    // Beside the folder only the package itself.
    const QStringList beside = QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // entryList sorts by name, so "into" comes before "package.zip".
    if (beside != QStringList({"into", "package.zip"})) dvfuzz::Fail("unpacking wrote beside its folder", beside.join(", "));
    QDirIterator it(base + "/into", QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // Links are listed but not followed, so the walk stays inside the folder.
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        if (fi.isSymLink()) dvfuzz::Fail("unpacking made a link", fi.filePath());
    }
    return 0;
}
