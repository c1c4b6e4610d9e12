#pragma once
// Program-wide values of the lottery model: game definition (LotteryInfo, unt_CurLotDef.h),
// database, settings file, default bet folder, display switches, help file, the work files.
// TLotteryInit::InitCurrentLottery fills them when the main window is created.
#include <QString>
#include <memory>

class TExtIniFile;

// Connection of the draw-history database: "Driver=QSQLITE;Data Source=<file>;".
extern QString ConnectionString;
// The database file itself (<program folder>/data/dazezo.db).
extern QString DbFileName;
// The settings file "dazezo.ini" of the program folder.
extern std::shared_ptr<TExtIniFile> IniFile;
// Default folder of the bet-file dialogs, with a trailing "/".
extern QString ChipDir;
extern bool ShowChipInfo;
extern bool ShowFltInfo;
extern QString HelpFile;
// The issue and the compound bet text chosen in the main window.
extern QString CurIssue;
extern QString CurChipText;
extern bool ProjModified;

// Work files: relative names until start-up, absolute paths in the program folder after it.
extern QString TempTZFile;    // "~TempTZ.tmp"
extern QString TempTZ2File;   // "~TempTZ2.tmp"
extern QString CurTZFile;     // "~CurTZ.tmp", the current result
extern QString FltTZFile;     // "~FltTZ.tmp", bets rejected by the last filter run
extern QString LastProjFile;  // "LastProj.tmp"
extern QString LastBatFile;   // "LastBat.tmp"
extern QString LastBBFile;    // "LastBB.tmp"
extern QString FltCheckFile;  // "~FltCheck.htm"
extern QString KQMTSetFile;   // "data\KQMTSet.mtm"
extern QString KQCompSetFile; // "data\KQCompSet.mtm"

// Texts of the product's own configuration (report header, About box).
struct TProductInfo {
    QString ProductName = QStringLiteral("dediVantiro");
    QString VendorName = QStringLiteral("dediVantiro 开发组");
    QString Phone = QStringLiteral("电话：未公布    传真：未公布");
    QString Web = QStringLiteral("网址：dedivantiro.example    电子邮件：support@dedivantiro.example");
    QString Messenger = QStringLiteral("即时通讯：未公布");
    QString HomePage = QStringLiteral("https://dedivantiro.example/");
    QString Contact = QStringLiteral("联系方式：support@dedivantiro.example");
};
extern TProductInfo ProductInfo;
