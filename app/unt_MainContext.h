#pragma once
// The program-wide objects that the main window creates when it is created and frees when it
// closes, kept in one place so their order of creation and release is explicit.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace dv {

// What the agent file "user.dat" customises (all keys of section "SYSTEM").
struct TAgentOEM {
    int AgentID = 0;
    QString AgentName;
    QString SoftName;
    QString VisibleRule = QStringLiteral("011101");
    QString HomePageUrl;
    QString HomePageCaption = QStringLiteral("Vantiro首页");
    QString VersionType = QStringLiteral("0");
    QString SaleUrlRoot;
    QString MiUrl;
    QString KjUrl;
    QString HMAgent;
};

class TMainContext {
public:
    TMainContext();
    ~TMainContext();
    TMainContext(const TMainContext&) = delete;
    TMainContext& operator=(const TMainContext&) = delete;

    // Online check wanted ("chkCheckInternet").
    bool CheckNet = true;
    // Data-server roots and the one in use.
    QStringList ServerList;
    QString ServerRoot;
    // Hardware address of the first network adapter, sent with server requests.
    QString LocalNetAddr;
    // Plug-in libraries already loaded (their paths).
    QStringList LoadedLibraries;
    TAgentOEM AgentOEM;

    // The six built-in data-server roots used when the settings name none.
    static QStringList DefaultServerList();
};

} // namespace dv
