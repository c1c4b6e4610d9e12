#pragma once
// Start-up of the lottery model: game definition, database connection, paths and settings.
#include <QString>

class TLotteryInit {
public:
    // BuildDbConnectionString, SetLotteryDefinition, InitProgramPaths, in that order.
    static void InitCurrentLottery();
    static void BuildDbConnectionString();
    static void SetLotteryDefinition();
    static void InitProgramPaths();
    // The folder of the "DefaultChipDir" setting as the file dialogs use it: "\" read as "/", a
    // relative folder under the program folder, empty the program folder's "user/"; ends in "/".
    static QString ChipFolderOf(const QString& setting);
    // The database file named by a connection string of BuildDbConnectionString's form.
    static QString DatabaseFileOf(const QString& connectionString);
};
