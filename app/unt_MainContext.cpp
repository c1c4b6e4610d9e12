/*
 * Owns the objects that live as long as the main window and publishes the current context and its
 * database through global pointers. Constructing a context makes it the current one, the Create
 * methods then fill its members, and the destructor frees the window's objects first and the
 * database last. The undo list and the chip are handed a raw pointer to the result stream, so
 * Release frees both before the stream.
 */
#include "unt_MainContext.h"

#include "TdmLottery.h"
#include "unt_Chip.h"
#include "unt_ChipStream.h"
#include "unt_ExtIniFile.h"
#include "unt_FilterFactory.h"
#include "unt_DataServer.h"
#include "unt_LotteryVar.h"
#include "unt_OnlineConfig.h"
#include "unt_UnDoList.h"

#include <QFile>

namespace dv {
namespace {
TMainContext* g_current = nullptr;
}

TMainContext::TMainContext() { g_current = this; }

TMainContext::~TMainContext() {
    Release();
    ReleaseDatabase();
    // Only the context that is still registered clears the pointer; one constructed later has
    // already put itself there and must stay reachable.
    if (g_current == this) g_current = nullptr;
}

TMainContext* TMainContext::Current() { return g_current; }

bool TMainContext::CreateDatabase(const QString& databaseFile) {
    Database = std::make_unique<TdmLottery>();
    ::dmLottery = Database.get();
    return Database->OpenDatabase(databaseFile);
}

void TMainContext::CreateFilterFactory() { FilterFactory = std::make_unique<TFilterFactory>(); }

void TMainContext::CreateUnDoList() {
    UnDoList = std::make_unique<TUnDoList>(ResultStream.get());
    if (::IniFile) UnDoList->ApplySettings(*::IniFile);
}

void TMainContext::CreateResultStream(const QString& path) {
    QFile::remove(path);
    ResultStream = std::make_unique<TChipStream>(path);
    // An undo list made earlier still holds the address of the previous stream, which the
    // assignment above has just destroyed.
    if (UnDoList) UnDoList->SetStream(ResultStream.get());
}

void TMainContext::CreateChip() {
    Chip = std::make_unique<TChip>();
    Chip->SetResultStream(ResultStream.get());
}

void TMainContext::Release() {
    Chip.reset();
    FilterFactory.reset();
    UnDoList.reset();
    ResultStream.reset();
    ::IniFile.reset();
    LoadedLibraries.clear();
    ServerList.clear();
}

void TMainContext::ReleaseDatabase() {
    // The global is cleared before the object goes, and only when it points at this database, so
    // one installed by somebody else is left alone.
    if (::dmLottery == Database.get()) ::dmLottery = nullptr;
    Database.reset();
}

QStringList TMainContext::DefaultServerList() { return TDataServer::ServerList(QString()); }

QString TMainContext::AgentNameKey() const {
    const QString shipped = TOnlineConfig::AgentKey();
    return ::IniFile ? ::IniFile->ReadString("SYSTEM", "AgentKey", shipped) : shipped;
}

} // namespace dv
