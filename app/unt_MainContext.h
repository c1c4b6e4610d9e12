#pragma once
// The program-wide objects that the main window creates when it is created and frees when it
// closes, kept in one place so that their order of creation and release is explicit. While the
// window lives, the modules' own global names (dmLottery, ...) point at the objects held here.
#include "unt_AgentFile.h"
#include "unt_daigou.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class TChip;
class TChipStream;
class TdmLottery;
class TExtIniFile;
class TUnDoList;

namespace dv {

class TFilterFactory;

class TMainContext {
public:
    TMainContext();
    ~TMainContext();
    TMainContext(const TMainContext&) = delete;
    TMainContext& operator=(const TMainContext&) = delete;

    // The context of the running main window (nullptr outside its life).
    static TMainContext* Current();

    // Online check wanted ("chkCheckInternet").
    bool CheckNet = true;
    // Data-server roots and the one in use.
    QStringList ServerList;
    QString ServerRoot;
    // Hardware address of the first network adapter, sent with server requests.
    QString LocalNetAddr;
    // Whether a data server accepted the start report in this run.
    bool StartReportAccepted = false;
    // Plug-in libraries already loaded (their paths).
    QStringList LoadedLibraries;
    TAgentOEM AgentOEM;
    // The member of the purchase service logged in (none until a login).
    TCurUserInfo CurUser;
    // Page and local folder of the advertising banner.
    QString AdPage;
    QString AdFolder;
    // Addresses and values the start report's answer may replace (defaults: data/online.ini).
    QString SaleUrlRoot;        // purchase web site
    QString BroadcastUrl;       // broadcast page ...
    QDateTime BroadcastModified; // ... and its Last-Modified (invalid: unknown)
    QString SoftLinkXml;        // forum-link list
    QString SoftLinkUrl;        // "分析推荐讨论区"
    QString UserAskUrl;         // "我要提问"
    int LoopMinutes = 30;       // between two ticks of the loop timer

    std::unique_ptr<TdmLottery> Database;
    // The current bet project of the window.
    std::unique_ptr<TChip> Chip;
    // The filter set of the window's filter side.
    std::unique_ptr<TFilterFactory> FilterFactory;
    std::unique_ptr<TUnDoList> UnDoList;
    // The current result on "~CurTZ.tmp".
    std::unique_ptr<TChipStream> ResultStream;

    // Opens the database file; a failure is not reported here (later queries report theirs).
    // False when the file cannot be opened as the draw database; the reason is the module's last error.
    bool CreateDatabase(const QString& databaseFile);
    void CreateFilterFactory();
    // The undo ring on the result, enabled and deep as the settings say.
    void CreateUnDoList();
    void CreateChip();
    // A new, empty result on a freshly deleted work file; throws when the file cannot be made.
    void CreateResultStream(const QString& path);
    // Frees the objects in the order the window's closing gives; the database goes last, after
    // the window's own common-condition frame.
    void Release();
    void ReleaseDatabase();

    // The built-in data-server roots (of "data/online.ini") used when the settings name none.
    static QStringList DefaultServerList();
    // The key of the agent-name and remembered-password scrambling: setting "AgentKey", else the
    // key of "data/online.ini".
    QString AgentNameKey() const;
};

} // namespace dv
