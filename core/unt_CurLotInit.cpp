/*
 * Fills the global state the lottery model starts from: the connection string, the game record,
 * the work file paths and the display settings. InitCurrentLottery runs the three steps, and the
 * last of them opens the shared settings store and reads the bet folder and the two display
 * switches from it. The two path helpers only turn text into text and can be called on their own.
 */
#include "unt_CurLotInit.h"

#include "unt_AppPath.h"
#include "unt_CurLotDef.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_ShareFunc.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Relative names of the work files, as the program's code knows them.
struct WorkFile {
    QString* target;
    const char* name;
};
// Holds the addresses of the global path variables, so one loop in InitProgramPaths can fill them.
const WorkFile kWorkFiles[] = {
    {&TempTZFile, "~TempTZ.tmp"},     {&TempTZ2File, "~TempTZ2.tmp"},   {&CurTZFile, "~CurTZ.tmp"},
    {&FltTZFile, "~FltTZ.tmp"},       {&LastProjFile, "LastProj.tmp"},  {&LastBatFile, "LastBat.tmp"},
    {&LastBBFile, "LastBB.tmp"},      {&FltCheckFile, "~FltCheck.htm"}, {&KQMTSetFile, "data\\KQMTSet.mtm"},
    {&KQCompSetFile, "data\\KQCompSet.mtm"},
};
} // namespace

void TLotteryInit::InitCurrentLottery() {
    BuildDbConnectionString();
    SetLotteryDefinition();
    InitProgramPaths();
}

void TLotteryInit::BuildDbConnectionString() {
    // SQLite keeps no password: the file is opened as it is.
    DbFileName = dv::TAppPath::Resolve(QStringLiteral("Data\\dazezo.db"));
    // The closing semicolon marks the end of the path for DatabaseFileOf.
    ConnectionString = QStringLiteral("Driver=QSQLITE;Data Source=") + DbFileName + u';';
}

QString TLotteryInit::DatabaseFileOf(const QString& connectionString) {
    const QString key = QStringLiteral("Data Source=");
    const qsizetype at = connectionString.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0) return {};
    const qsizetype from = at + key.size();
    // Without a semicolon the rest of the string is the path. "Driver=QSQLITE;Data
    // Source=D:/a.db;" gives "D:/a.db".
    const qsizetype end = connectionString.indexOf(u';', from);
    return connectionString.mid(from, end < 0 ? -1 : end - from);
}

void TLotteryInit::SetLotteryDefinition() {
    LotteryInfo.LotID = 23529;
    LotteryInfo.LotName = QStringLiteral("超级大乐透");
    LotteryInfo.FrontCount = 5;
    LotteryInfo.FrontMin = 1;
    LotteryInfo.FrontMax = 35;
    LotteryInfo.BackCount = 2;
    LotteryInfo.BackMin = 1;
    LotteryInfo.BackMax = 12;
}

QString TLotteryInit::ChipFolderOf(const QString& setting) {
    QString dir = setting.trimmed();
    if (dir.isEmpty()) {
        dir = dv::TAppPath::Resolve(QStringLiteral("User\\"));
    } else {
        // Done before the test for a relative path, so that test and the closing slash check see
        // one kind of separator. "D:\Bets" becomes "D:/Bets/".
        dir.replace(u'\\', u'/');
        if (QFileInfo(dir).isRelative()) dir = dv::TAppPath::Resolve(dir);
    }
    if (!dir.endsWith(u'/')) dir += u'/';
    return dir;
}

void TLotteryInit::InitProgramPaths() {
    HelpFile = TShareFunc::AppFilePath(QStringLiteral("dazezo.chm"));
    for (const WorkFile& w : kWorkFiles) *w.target = dv::TAppPath::Resolve(QString::fromUtf8(w.name));
    // Has to be set before the reads below, which go through it.
    IniFile = TExtIniFile::AppSettings();
    const QString sys = QStringLiteral("SYSTEM");
    const QString dir = ChipFolderOf(IniFile->ReadString(sys, QStringLiteral("DefaultChipDir"), QString()));
    ChipDir = dir;
    // File dialogs start in it, so it exists from the first start on.
    QDir().mkpath(dir);
    // The default true also applies when the stored text is neither "1" nor "0".
    ShowChipInfo = IniFile->ReadBool(sys, QStringLiteral("ShowChipInfo"), true);
    ShowFltInfo = IniFile->ReadBool(sys, QStringLiteral("ShowFltInfo"), true);
}
