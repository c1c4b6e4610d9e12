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
    // The database file named by a connection string of BuildDbConnectionString's form.
    static QString DatabaseFileOf(const QString& connectionString);
};
