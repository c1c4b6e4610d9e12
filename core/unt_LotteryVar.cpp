/*
 * Defines the program-wide variables in one place and gives each the value it holds before
 * start-up code fills in the rest. Until then IniFile is a null pointer and must not be
 * dereferenced, and strings without an initialiser are empty.
 */
#include "unt_LotteryVar.h"

#include "unt_ExtIniFile.h"

QString ConnectionString;
QString DbFileName;
std::shared_ptr<TExtIniFile> IniFile;
QString ChipDir = QStringLiteral("user/");
bool ShowChipInfo = true;
bool ShowFltInfo = true;
QString HelpFile;
QString CurIssue;
QString CurChipText;
bool ProjModified = false;

QString TempTZFile = QStringLiteral("~TempTZ.tmp");
QString TempTZ2File = QStringLiteral("~TempTZ2.tmp");
QString CurTZFile = QStringLiteral("~CurTZ.tmp");
QString FltTZFile = QStringLiteral("~FltTZ.tmp");
QString LastProjFile = QStringLiteral("LastProj.tmp");
QString LastBatFile = QStringLiteral("LastBat.tmp");
QString LastBBFile = QStringLiteral("LastBB.tmp");
QString FltCheckFile = QStringLiteral("~FltCheck.htm");
QString KQMTSetFile = QStringLiteral("data\\KQMTSet.mtm");
QString KQCompSetFile = QStringLiteral("data\\KQCompSet.mtm");

TProductInfo ProductInfo;
