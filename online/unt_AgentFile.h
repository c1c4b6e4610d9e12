#pragma once
// The agent file "user.dat" that an agent's copy of the program carries in the program folder
// (read only), and the agent name of member accounts, which may also come from "user_http.dat".
#include <QString>

namespace dv {

// What the agent file customises (all keys of section "SYSTEM").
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

    // The home-page button shows: an address and "1" as the fifth character of VisibleRule.
    bool HomePageVisible() const;
};

class TAgentFile {
public:
    static QString FileName();      // <program folder>/user.dat
    static QString HttpFileName();  // <program folder>/user_http.dat

    // The record of the file; a missing or unreadable file gives every default. The agent name
    // is unscrambled with the key; a text that is not scrambled gives no name. The home page
    // defaults to homePage; SaleUrlRoot stays empty when the file gives none.
    static TAgentOEM Load(const QString& fileName, const QString& key, const QString& homePage);

    // The agent name of a member account: "HMAgent" of "user.dat", else "lunaq" for agent 0 and
    // "Soft_<id>" for another; without "user.dat" the same from "user_http.dat", whose "agent"
    // is scrambled ("0" meaning none); neither file: empty.
    static QString GetAgentName(const QString& key);
    static constexpr const char* kDefaultAgentName = "lunaq";
};

} // namespace dv
