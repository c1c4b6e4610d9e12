#pragma once
// The one place that knows where the program folder is and how stored paths map onto it.
#include <QString>

namespace dv {

class TAppPath {
public:
    // DEDIVANTIRO_HOME when set; else the executable's folder when writable; else the user's
    // data folder, filled from the shipped data on first use. Always ends without a slash.
    static QString ProgramFolder();
    // Forgets the cached folder (tests change DEDIVANTIRO_HOME between cases).
    static void Reset();
    // A stored relative path ("Data\dazezo.mdb", "Com\Flt\a.dll") as a path under the program
    // folder: "\" becomes "/", the program's own top folders are lower case.
    static QString Resolve(const QString& relative);
    // Only the normalisation of Resolve, without the folder in front.
    static QString Normalize(const QString& relative);
    // The folder the shipped data was copied to by the build (beside the executable).
    static QString ShippedDataFolder();
};

} // namespace dv
