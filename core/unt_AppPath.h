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
    // Tests stand in a folder of their own for the shipped data; empty: beside the executable.
    static void OverrideShippedDataFolder(const QString& folder);
    // A file (or folder) to read, for a stored or shipped relative path: the first that exists of
    // the path as stored and its lower-case folder form, under the program folder, then beside
    // the executable. None exists: the program folder's form (what Resolve gives).
    static QString Locate(const QString& relative);
    // Fills a new program folder from the shipped data: only the program's own top folders,
    // never the executable or whatever else stands beside it; files already there stay.
    static void FillFromShipped(const QString& shipped, const QString& folder);
};

} // namespace dv
