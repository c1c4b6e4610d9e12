#pragma once
// Temporary files of saves: a save writes a hidden file beside its target and renames it over
// the target at the end. A run that is killed on the way leaves that file behind; the program
// removes such files of its own at start.
#include <QString>
#include <QStringList>

namespace dv {

class TWorkFiles {
public:
    // The mkstemp template of a temporary file beside target: ".<name>.dvsave-XXXXXX".
    static QString TempTemplate(const QString& target);
    // Whether the file name is one of the program's temporary files: the hidden save files
    // above and the "~<name>.saving" parts of project saves.
    static bool IsOwnTemporary(const QString& fileName);
    // Removes the program's temporary files below the program folder (all of them: only this
    // instance works there) and directly inside each other folder (only those not changed for
    // minAgeOutsideSecs: another program folder's instance may be saving there right now).
    // Symbolic links are not followed. Returns the number of files removed.
    static int RemoveStale(const QString& programFolder, const QStringList& otherFolders,
                           qint64 minAgeOutsideSecs = 3600);
    // The folders the file dialogs remember (the settings' "SYSTEM" section), for RemoveStale.
    static QStringList RememberedFolders();
};

} // namespace dv
